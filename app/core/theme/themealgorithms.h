// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/apptokens.h"
#include "core/theme/themepresetregistry.h"

#include <cstdint>

namespace orvanta::app {

/// Rotates the hue of an ARGB colour by whole degrees in HSL; greys and 0 keep the colour.
std::uint32_t shiftHue(std::uint32_t argb, int degrees);

/// Light or dark: a preset instance answers its declared brightness; any other set is
/// judged by the WCAG relative luminance of its surface.
Brightness deriveBrightness(const TokensRef &tokens);

/// WCAG 2.0 relative luminance of an ARGB colour (alpha ignored).
double relativeLuminance(std::uint32_t argb);

/// base, or a copy with both workspace-accent tokens rotated when shift is not 0.
TokensRef applyAccentHueShift(const TokensRef &base, int shift);

} // namespace orvanta::app
