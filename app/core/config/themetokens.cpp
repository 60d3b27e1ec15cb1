// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/themetokens.h"

#include <QHashFunctions>

#include <cstring>

namespace orvanta::app {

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

std::uint32_t ThemeTokens::value(const char *key) const
{
    const auto &k = keys();
    for (std::size_t i = 0; i < kCount; ++i)
        if (std::strcmp(k[i], key) == 0)
            return m_colors[i];
    return 0;
}

ThemeTokens ThemeTokens::fromJson(const Json &json)
{
    Colors colors{};
    const auto &k = keys();
    for (std::size_t i = 0; i < kCount; ++i) {
        const Json &v = json::required(json, k[i], JsonKind::integer);
        // A colour is the low 32 bits, as ARGB colour values are everywhere.
        colors[i] = v.is_number_unsigned() ? std::uint32_t(v.get<std::uint64_t>())
                                           : std::uint32_t(v.get<std::int64_t>());
    }
    return ThemeTokens(colors);
}

Json ThemeTokens::toJson() const
{
    Json out = Json::object();
    const auto &k = keys();
    for (std::size_t i = 0; i < kCount; ++i)
        out[k[i]] = m_colors[i];
    return out;
}

std::size_t qHash(const ThemeTokens &v, std::size_t seed)
{
    return qHashRange(v.colors().begin(), v.colors().end(), seed);
}

} // namespace orvanta::app
