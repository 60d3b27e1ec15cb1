// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/themealgorithms.h"

#include <algorithm>
#include <cmath>

namespace orvanta::app {

// Does colour arithmetic on packed ARGB values and uses it to judge or alter whole token sets. The
// hue shift goes to hue, saturation and lightness and back, and is applied to the two accent
// tokens. Brightness depends on which instance is passed, with luminance as the fallback.
std::uint32_t shiftHue(std::uint32_t argb, int degrees)
{
    if (degrees == 0)
        return argb;
    const double alpha = ((argb >> 24) & 0xFF) / 255.0;
    const double r = ((argb >> 16) & 0xFF) / 255.0;
    const double g = ((argb >> 8) & 0xFF) / 255.0;
    const double b = (argb & 0xFF) / 255.0;
    const double mx = std::max({ r, g, b });
    const double mn = std::min({ r, g, b });
    const double delta = mx - mn;
    const double lightness = (mx + mn) / 2;
    double saturation = 0;
    // White has lightness 1, which would make the divisor 0.
    if (lightness != 1.0)
        saturation = std::clamp(delta / (1 - std::abs(2 * lightness - 1)), 0.0, 1.0);
    double hue = 0;
    if (delta != 0) {
        // The largest channel sets the base angle: red 0, green 120, blue 240. Red 1, green 0,
        // blue 0.5 gives -30; negative angles are brought into range after the rotation.
        if (mx == r)
            hue = 60 * std::fmod((g - b) / delta, 6.0);
        else if (mx == g)
            hue = 60 * ((b - r) / delta + 2);
        else
            hue = 60 * ((r - g) / delta + 4);
    }
    if (delta == 0 || saturation == 0)
        return argb; // a grey has no hue to rotate
    // fmod keeps the sign, so -50 stays negative and becomes 310 below.
    hue = std::fmod(hue + degrees, 360.0);
    if (hue < 0)
        hue += 360;

    // chroma is the spread between the largest and smallest channel, x the middle one's height
    // above the smallest, and m the smallest itself. Pure red turned by 120 has chroma 1, x 0 and
    // m 0, which gives pure green.
    const double chroma = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double x = chroma * (1 - std::abs(std::fmod(hue / 60, 2.0) - 1));
    const double m = lightness - chroma / 2;
    double rr, gg, bb;
    if (hue < 60)
        rr = chroma, gg = x, bb = 0;
    else if (hue < 120)
        rr = x, gg = chroma, bb = 0;
    else if (hue < 180)
        rr = 0, gg = chroma, bb = x;
    else if (hue < 240)
        rr = 0, gg = x, bb = chroma;
    else if (hue < 300)
        rr = x, gg = 0, bb = chroma;
    else
        rr = chroma, gg = 0, bb = x;
    auto channel = [](double v) { return std::uint32_t(std::clamp(std::lround(v * 255), 0L, 255L)); };
    return channel(alpha) << 24 | channel(rr + m) << 16 | channel(gg + m) << 8 | channel(bb + m);
}

double relativeLuminance(std::uint32_t argb)
{
    auto lin = [](std::uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so the result runs from 0 for black to 1 for white.
    return 0.2126 * lin((argb >> 16) & 0xFF) + 0.7152 * lin((argb >> 8) & 0xFF) + 0.0722 * lin(argb & 0xFF);
}

Brightness deriveBrightness(const TokensRef &tokens)
{
    // This compares pointers, so an equal-valued copy of a preset goes on to the luminance test.
    for (const auto &p : ThemePresetRegistry::all())
        if (p.tokens == tokens)
            return p.brightness;
    const double l = relativeLuminance(tokens->surface());
    // Equivalent to a luminance above about 0.337.
    return (l + 0.05) * (l + 0.05) > 0.15 ? Brightness::light : Brightness::dark;
}

TokensRef applyAccentHueShift(const TokensRef &base, int shift)
{
    // Returning base itself keeps a preset recognisable to deriveBrightness().
    if (shift == 0)
        return base;
    return std::make_shared<const AppTokens>(
        base->copyWith(shiftHue(base->workspaceAccent(), shift), shiftHue(base->workspaceAccentSubtle(), shift)));
}

} // namespace orvanta::app
