// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/apptokens.h"

#include <QString>

#include <optional>
#include <variant>

namespace orvanta::app {

// What the theme reads of the configuration. The configuration records convert to these
// views; the rules below stay pure and independent of the store.

/// A workspace's theme override as the theme sees it: none, a preset key, or custom ARGB.
struct ThemeSourcePreset {
    QString name;
    friend bool operator==(const ThemeSourcePreset &, const ThemeSourcePreset &) = default;
};
struct ThemeSourceCustom {
    AppTokens::Colors argb;
    friend bool operator==(const ThemeSourceCustom &, const ThemeSourceCustom &) = default;
};
using ThemeSource = std::variant<std::monostate, ThemeSourcePreset, ThemeSourceCustom>;

/// The theme-relevant part of one workspace.
struct WorkspaceThemeView {
    QString id;
    ThemeSource source;
    int accentHueShift = 0;
    friend bool operator==(const WorkspaceThemeView &, const WorkspaceThemeView &) = default;
};

/// The theme-relevant part of a configuration: its active workspace, if one exists.
struct ConfigThemeView {
    std::optional<WorkspaceThemeView> activeWorkspace;
    QString activeWorkspaceId; ///< empty when none
    friend bool operator==(const ConfigThemeView &, const ConfigThemeView &) = default;
};

/// What the settings form contributes to the preview: its working configuration, whether
/// it has unsaved changes, and the workspace selected in settings.
struct SettingsPreviewInput {
    ConfigThemeView working;
    bool isDirty = false;
    std::optional<QString> selectedWorkspaceId;
    friend bool operator==(const SettingsPreviewInput &, const SettingsPreviewInput &) = default;
};

/// ARGB integers (alpha in the top byte) to a token set with the circle frame.
ORVANTA_APP_EXPORT TokensRef toAppTokens(const AppTokens::Colors &argb);

/// The override's token set without hue shift; unknown keys and no override give the
/// default preset's own instance.
ORVANTA_APP_EXPORT TokensRef resolveBaseTokens(const ThemeSource &source);

/// resolveBaseTokens of the configuration's active workspace (no hue shift).
ORVANTA_APP_EXPORT TokensRef resolveSavedTokens(const ConfigThemeView &config);

/// The token set the application is drawn with. saved is none while nothing is loaded
/// (the first-run configuration, which has no active workspace, applies then).
ORVANTA_APP_EXPORT TokensRef previewTokens(const std::optional<ConfigThemeView> &saved,
                                           const std::optional<SettingsPreviewInput> &settings);

} // namespace orvanta::app
