// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonwrite.h"

#include "core/config/jsonread.h"

#include <array>
#include <cstdint>

namespace orvanta::app {

/// The 40 custom colours (32-bit ARGB, alpha in the top byte) as stored in a custom theme
/// override, in their fixed order.
class ThemeTokens {
public:
    static constexpr std::size_t kCount = 40;
    using Colors = std::array<std::uint32_t, kCount>;

    ThemeTokens()
        : m_colors {}
    {
    }
    explicit ThemeTokens(const Colors &colors)
        : m_colors(colors)
    {
    }

    /// The stored keys in writing order.
    static const std::array<const char *, kCount> &keys();

    const Colors &colors() const { return m_colors; }
    std::uint32_t at(std::size_t index) const { return m_colors[index]; }
    /// The colour under a stored key; 0 for an unknown key.
    std::uint32_t value(const char *key) const;

    static ThemeTokens fromJson(JsonIn json);
    void write(JsonWriter &out) const;
    Json toJson() const { return toJsonTree(*this); }

    friend bool operator==(const ThemeTokens &, const ThemeTokens &) = default;

private:
    Colors m_colors;
};

std::size_t qHash(const ThemeTokens &v, std::size_t seed = 0);

} // namespace orvanta::app
