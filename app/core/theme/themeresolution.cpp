// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/themeresolution.h"

#include "core/theme/themealgorithms.h"
#include "core/theme/themepresetregistry.h"

namespace orvanta::app {

TokensRef toAppTokens(const AppTokens::Colors &argb)
{
    return std::make_shared<const AppTokens>(argb, FrameShape::circle);
}

TokensRef resolveBaseTokens(const ThemeSource &source)
{
    if (const auto *preset = std::get_if<ThemeSourcePreset>(&source)) {
        if (const auto *d = ThemePresetRegistry::byName(preset->name))
            return d->tokens;
    } else if (const auto *custom = std::get_if<ThemeSourceCustom>(&source)) {
        return toAppTokens(custom->argb);
    }
    return ThemePresetRegistry::defaultPreset().tokens;
}

TokensRef resolveSavedTokens(const ConfigThemeView &config)
{
    return config.activeWorkspace ? resolveBaseTokens(config.activeWorkspace->source) : resolveBaseTokens({});
}

TokensRef previewTokens(const std::optional<ConfigThemeView> &saved, const std::optional<SettingsPreviewInput> &settings)
{
    static const ConfigThemeView firstRun;
    const ConfigThemeView *chosen = saved ? &*saved : &firstRun;
    if (settings && settings->isDirty && settings->selectedWorkspaceId
        && *settings->selectedWorkspaceId == settings->working.activeWorkspaceId)
        chosen = &settings->working;
    const auto &ws = chosen->activeWorkspace;
    if (!ws)
        return ThemePresetRegistry::defaultPreset().tokens;
    return applyAccentHueShift(resolveBaseTokens(ws->source), ws->accentHueShift);
}

} // namespace orvanta::app
