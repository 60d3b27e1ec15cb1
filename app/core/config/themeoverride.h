// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/themetokens.h"

#include <variant>

namespace orvanta::app {

/// A workspace's theme choice: one of the presets by key.
struct ThemeOverridePreset {
    QString name;
    friend bool operator==(const ThemeOverridePreset &, const ThemeOverridePreset &) = default;
};

/// A workspace's own colours and the preset they started from.
struct ThemeOverrideCustom {
    ThemeTokens tokens;
    QString basePreset;
    friend bool operator==(const ThemeOverrideCustom &, const ThemeOverrideCustom &) = default;
};

/// The closed family of theme overrides, told apart in JSON by "$type".
class ThemeOverride {
public:
    ThemeOverride(ThemeOverridePreset p)
        : m_kind(std::move(p))
    {
    }
    ThemeOverride(ThemeOverrideCustom c)
        : m_kind(std::move(c))
    {
    }

    static ThemeOverride preset(const QString &name) { return ThemeOverridePreset { name }; }
    static ThemeOverride custom(const ThemeTokens &tokens, const QString &basePreset)
    {
        return ThemeOverrideCustom { tokens, basePreset };
    }

    bool isPreset() const { return std::holds_alternative<ThemeOverridePreset>(m_kind); }
    bool isCustom() const { return std::holds_alternative<ThemeOverrideCustom>(m_kind); }
    const ThemeOverridePreset *asPreset() const { return std::get_if<ThemeOverridePreset>(&m_kind); }
    const ThemeOverrideCustom *asCustom() const { return std::get_if<ThemeOverrideCustom>(&m_kind); }
    const std::variant<ThemeOverridePreset, ThemeOverrideCustom> &kind() const { return m_kind; }

    static ThemeOverride fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    friend bool operator==(const ThemeOverride &, const ThemeOverride &) = default;

private:
    std::variant<ThemeOverridePreset, ThemeOverrideCustom> m_kind;
};

std::size_t qHash(const ThemeOverride &v, std::size_t seed = 0);

} // namespace orvanta::app
