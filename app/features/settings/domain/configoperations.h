// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"
#include "core/config/timestamp.h"

#include <functional>
#include <optional>

namespace orvanta::app::settings {

/// AppConfigActiveWorkspace: the first workspace whose id is activeWorkspaceId, or none.
std::optional<Workspace> activeWorkspaceOrNull(const AppConfig &config);
/// Replaces the active workspace by change(it) in place. Throws std::logic_error
/// "withActiveWorkspace called without an active workspace" when there is none.
AppConfig withActiveWorkspace(const AppConfig &config, const std::function<Workspace(const Workspace &)> &change);

/// AppConfigSelectedWorkspace: the first workspace with this id, or none.
std::optional<Workspace> selectedWorkspaceOrNull(const AppConfig &config, const std::optional<QString> &id);
/// Replaces the workspace with this id by change(it) in place; no id or no match changes
/// nothing.
AppConfig withSelectedWorkspace(const AppConfig &config, const std::optional<QString> &id,
    const std::function<Workspace(const Workspace &)> &change);

/// AppConfigGlobalPresenter: sets the identity to change(current); none removes it.
AppConfig withGlobalPresenterIdentity(const AppConfig &config,
    const std::function<std::optional<PresenterIdentity>(const std::optional<PresenterIdentity> &)> &change);

/// What Save writes: a fully empty presenter identity removed and the active workspace's
/// updatedAt set to now.
AppConfig prepareForSave(const AppConfig &working, const Timestamp &now);

/// The form's edits laid onto the configuration as it is now: every field where working
/// differs from base (what the form was built from) takes the working value, every other
/// field keeps the current one. Workspaces removed meanwhile stay removed, workspaces added
/// meanwhile stay, a workspace the form added is appended; the order is the current one.
AppConfig mergeSettingsEdit(const AppConfig &base, const AppConfig &working, const AppConfig &current);

} // namespace orvanta::app::settings
