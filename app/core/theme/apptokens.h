// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/tokenlist.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvanta::app {

/// Outline of the presenter frame in the webcam overlay.
enum class FrameShape { circle };

/// Index of each colour token, in the fixed token order.
enum class Token : std::size_t {
#define ORVANTA_TOKEN_ENUM(name, a, b, c, d) name,
    ORVANTA_THEME_TOKENS(ORVANTA_TOKEN_ENUM)
#undef ORVANTA_TOKEN_ENUM
};

/// The 40 named colours (32-bit ARGB, alpha in the top byte) every screen draws with, and
/// the frame shape. Immutable; presets are shared instances, so identity is meaningful.
class AppTokens {
public:
    static constexpr std::size_t kCount = 40;
    using Colors = std::array<std::uint32_t, kCount>;

    explicit AppTokens(const Colors &argb, FrameShape shape = FrameShape::circle)
        : m_argb(argb)
        , m_shape(shape)
    {
    }

    /// The token names in order; they equal the stored token keys.
    static const std::array<QString, kCount> &names();

    std::uint32_t operator[](Token t) const { return m_argb[static_cast<std::size_t>(t)]; }
    const Colors &colors() const { return m_argb; }
    FrameShape frameShape() const { return m_shape; }

#define ORVANTA_TOKEN_GETTER(name, a, b, c, d)                                                                         \
    std::uint32_t name() const                                                                                         \
    {                                                                                                                  \
        return (*this)[Token::name];                                                                                   \
    }
    ORVANTA_THEME_TOKENS(ORVANTA_TOKEN_GETTER)
#undef ORVANTA_TOKEN_GETTER

    /// A copy with the two workspace-accent tokens replaced (the hue shift's operation).
    AppTokens copyWith(std::uint32_t workspaceAccent, std::uint32_t workspaceAccentSubtle) const;

    /// Blends towards other channel by channel; without other the result is this set.
    AppTokens lerp(const AppTokens *other, double t) const;

    friend bool operator==(const AppTokens &, const AppTokens &) = default;

private:
    Colors m_argb;
    FrameShape m_shape;
};

/// A shared, immutable token set. Presets hand out their own instance so that identity
/// tells a preset from an equal-valued copy.
using TokensRef = std::shared_ptr<const AppTokens>;

} // namespace orvanta::app
