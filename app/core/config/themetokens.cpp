// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/themetokens.h"

#include <QHashFunctions>

#include <cstring>

namespace orvanta::app {

// Keeps the colours as a plain array and gives each position its meaning through one key table,
// which reading, writing and lookup by name all walk in step with the array. Moving a name
// therefore changes which colour an index means as well as the JSON order, and adding one needs
// kCount raised too.
const std::array<const char *, ThemeTokens::kCount> &ThemeTokens::keys()
{
    static const std::array<const char *, kCount> names{
        "primary", "primaryContainer", "primaryAccent", "onPrimary", "onPrimaryContainer", "surface",
        "surfaceContainer", "surfaceContainerHigh", "surfaceContainerHighest", "onSurface", "onSurfaceVariant",
        "bodyText", "outline", "outlineVariant", "recording", "paused", "workspaceAccent", "onWorkspaceAccent",
        "workspaceAccentSubtle", "customerLogo", "customerName", "presenterName", "presenterTitle",
        "presenterAvatar", "chromeGhost", "chromeHoverReveal", "chromeActiveRecording", "slotRowDefault",
        "slotRowActive", "slotRowDragTarget", "slotDragHandleIdle", "slotDragHandleHovered", "privacyBadgeFill",
        "privacyBadgeOn", "subtitleRowCurrent", "subtitleRowFading", "subtitleBackground", "themePresetSwatch",
        "themePresetSwatchActive", "themeTokenEditorRowFill"};
    return names;
}

// Scans the table for an exact, case-sensitive match; key must not be null because strcmp reads
// it. A stored colour may itself be 0, so 0 alone does not prove that the key is unknown.
std::uint32_t ThemeTokens::value(const char *key) const
{
    const auto &k = keys();
    for (std::size_t i = 0; i < kCount; ++i)
        if (std::strcmp(k[i], key) == 0)
            return m_colors[i];
    return 0;
}

// No default is filled in for a colour: each key is asked for with json::required.
ThemeTokens ThemeTokens::fromJson(JsonIn json)
{
    Colors colors{};
    const auto &k = keys();
    for (std::size_t i = 0; i < kCount; ++i) {
        // A colour is the low 32 bits, as ARGB colour values are everywhere.
        colors[i] = std::uint32_t(json::required(json, k[i], JsonKind::integer).uint64());
    }
    return ThemeTokens(colors);
}

void ThemeTokens::write(JsonWriter &out) const
{
    out.beginObject();
    const auto &k = keys();
    for (std::size_t i = 0; i < kCount; ++i)
        out.member(k[i], m_colors[i]);
    out.endObject();
}

std::size_t qHash(const ThemeTokens &v, std::size_t seed)
{
    return qHashRange(v.colors().begin(), v.colors().end(), seed);
}

} // namespace orvanta::app
