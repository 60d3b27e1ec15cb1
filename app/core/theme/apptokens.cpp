// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/apptokens.h"

#include <algorithm>
#include <cmath>

namespace orvanta::app {

// Supplies the token names and derives new token sets, leaving the source set untouched. The names
// expand from the same macro list as the Token enum, so an index means the same token in both.
const std::array<QString, AppTokens::kCount> &AppTokens::names()
{
    static const std::array<QString, kCount> list = {
#define ORVANTA_TOKEN_NAME(name, a, b, c, d) QStringLiteral(#name),
        ORVANTA_THEME_TOKENS(ORVANTA_TOKEN_NAME)
#undef ORVANTA_TOKEN_NAME
    };
    return list;
}

AppTokens AppTokens::copyWith(std::uint32_t workspaceAccent, std::uint32_t workspaceAccentSubtle) const
{
    Colors argb = m_argb;
    argb[static_cast<std::size_t>(Token::workspaceAccent)] = workspaceAccent;
    argb[static_cast<std::size_t>(Token::workspaceAccentSubtle)] = workspaceAccentSubtle;
    return AppTokens(argb, m_shape);
}

namespace {

std::uint32_t lerpChannel(std::uint32_t a, std::uint32_t b, double t)
{
    // Working in double lets b lie below a without unsigned wrap: 200 to 100 at 0.25 gives 175.
    // The clamp covers a t outside 0 to 1.
    const double v = double(a) + (double(b) - double(a)) * t;
    return std::uint32_t(std::clamp(std::lround(v), 0L, 255L));
}

std::uint32_t lerpColor(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    // Alpha is blended like the colour channels.
    for (int shift : { 24, 16, 8, 0 })
        out |= lerpChannel((a >> shift) & 0xFF, (b >> shift) & 0xFF, t) << shift;
    return out;
}

} // namespace

AppTokens AppTokens::lerp(const AppTokens *other, double t) const
{
    if (!other)
        return *this;
    Colors argb {};
    for (std::size_t i = 0; i < kCount; ++i)
        argb[i] = lerpColor(m_argb[i], other->m_argb[i], t);
    // The shape is not blended, as circle is its only value.
    return AppTokens(argb, FrameShape::circle);
}

} // namespace orvanta::app
