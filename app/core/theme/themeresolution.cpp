// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/themeresolution.h"

#include "core/theme/themealgorithms.h"
#include "core/theme/themepresetregistry.h"

namespace orvanta::app {

// Works out the token set to draw by going from a configuration to its active workspace, to that
// workspace's override, to a preset or custom colours. A missing workspace, a missing override or
// an unknown preset key ends at the default preset. previewTokens first chooses between the saved,
// first-run and edited configurations and applies the accent hue shift, which resolveSavedTokens
// leaves out.
TokensRef toAppTokens(const ThemeTokens &tokens)
{
    static_assert(ThemeTokens::kCount == AppTokens::kCount);
    return std::make_shared<const AppTokens>(tokens.colors(), FrameShape::circle);
}

TokensRef resolveBaseTokens(const std::optional<ThemeOverride> &themeOverride)
{
    if (themeOverride) {
        if (const auto *preset = themeOverride->asPreset()) {
            // An unknown key does not return here; control falls through to the default preset
            // below.
            if (const auto *d = ThemePresetRegistry::byName(preset->name))
                return d->tokens;
        } else if (const auto *custom = themeOverride->asCustom()) {
            return toAppTokens(custom->tokens);
        }
    }
    return ThemePresetRegistry::defaultPreset().tokens;
}

const Workspace *activeWorkspaceOf(const AppConfig &config)
{
    const auto &id = config.activeWorkspaceId();
    if (!id)
        return nullptr;
    for (const auto &w : config.workspaces())
        if (w.id() == *id)
            return &w;
    return nullptr;
}

TokensRef resolveSavedTokens(const AppConfig &config)
{
    const Workspace *active = activeWorkspaceOf(config);
    return resolveBaseTokens(active ? active->themeOverride() : std::nullopt);
}

TokensRef previewTokens(const std::optional<AppConfig> &saved, const std::optional<SettingsPreviewInput> &settings)
{
    // Static, so the pointer taken to it below stays valid and it is built only once.
    static const AppConfig firstRun = AppConfig::firstRun();
    const AppConfig *chosen = saved ? &*saved : &firstRun;
    // Unsaved edits show only while the workspace selected in settings is the active one. The
    // selection must be tested for a value first, because two empty optionals compare equal.
    if (settings && settings->isDirty && settings->selectedWorkspaceId
        && settings->selectedWorkspaceId == settings->working.activeWorkspaceId())
        chosen = &settings->working;
    const Workspace *ws = activeWorkspaceOf(*chosen);
    if (!ws)
        return ThemePresetRegistry::defaultPreset().tokens;
    return applyAccentHueShift(resolveBaseTokens(ws->themeOverride()), ws->accentHueShift());
}

} // namespace orvanta::app
