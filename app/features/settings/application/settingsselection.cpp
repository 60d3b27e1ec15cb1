// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/settingsselection.h"

#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"

namespace orvanta::app::settings {

// Holds the workspace and the section that the settings screen shows. Both setters ignore an equal
// value, so changed() always means a real change.
SettingsSelectedWorkspaceIdNotifier::SettingsSelectedWorkspaceIdNotifier(AppScope &scope)
    : SettingsSelectedWorkspaceIdNotifier(scope.get<AppConfigNotifier>())
{
}

SettingsSelectedWorkspaceIdNotifier::SettingsSelectedWorkspaceIdNotifier(AppConfigNotifier &config)
    : m_config(config)
{
    connect(&m_config, &AppConfigNotifier::stateChanged, this, &SettingsSelectedWorkspaceIdNotifier::follow);
    follow();
}

// Runs at construction and on each configuration change. A held selection stays put when the
// active workspace changes; only an empty one is filled.
void SettingsSelectedWorkspaceIdNotifier::follow()
{
    if (m_value)
        return;
    // Without a configuration the selection stays empty, and the next stateChanged tries again.
    if (const auto *config = m_config.state().data())
        set(config->activeWorkspaceId());
}

void SettingsSelectedWorkspaceIdNotifier::set(std::optional<QString> id)
{
    if (id == m_value)
        return;
    m_value = std::move(id);
    Q_EMIT changed();
}

void SettingsRailSectionNotifier::set(SettingsRailSection section)
{
    if (section == m_value)
        return;
    m_value = section;
    Q_EMIT changed();
}

} // namespace orvanta::app::settings
