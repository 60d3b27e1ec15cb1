// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"
#include "core/theme/apptokens.h"

#include <QString>

#include <optional>

namespace orvanta::app {

/// What the settings form contributes to the preview: its working configuration, whether
/// it has unsaved changes, and the workspace selected in settings.
struct SettingsPreviewInput {
    AppConfig working;
    bool isDirty = false;
    std::optional<QString> selectedWorkspaceId;
    friend bool operator==(const SettingsPreviewInput &, const SettingsPreviewInput &) = default;
};

/// ThemeTokens.toAppTokens: the i-th stored colour becomes the i-th token; circle frame.
TokensRef toAppTokens(const ThemeTokens &tokens);

/// The override's token set without hue shift; unknown keys and no override give the
/// default preset's own instance.
TokensRef resolveBaseTokens(const std::optional<ThemeOverride> &themeOverride);

/// The configuration's active workspace: the one whose id is activeWorkspaceId, or null.
const Workspace *activeWorkspaceOf(const AppConfig &config);

/// resolveBaseTokens of the configuration's active workspace (no hue shift).
TokensRef resolveSavedTokens(const AppConfig &config);

/// The token set the application is drawn with. saved is none while nothing is loaded
/// (the first-run configuration applies then).
TokensRef previewTokens(const std::optional<AppConfig> &saved, const std::optional<SettingsPreviewInput> &settings);

} // namespace orvanta::app
