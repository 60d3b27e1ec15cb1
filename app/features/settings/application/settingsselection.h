// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/settings/domain/validation.h"

#include <QObject>

#include <optional>

namespace orvanta::app {
class AppScope;
class AppConfigNotifier;
}

namespace orvanta::app::settings {

/// settingsSelectedWorkspaceIdProvider: the workspace the settings rail has selected.
/// Starts with the saved active workspace and takes the newest one while nothing is selected.
class SettingsSelectedWorkspaceIdNotifier : public QObject {
    Q_OBJECT
public:
    explicit SettingsSelectedWorkspaceIdNotifier(AppScope &scope);
    explicit SettingsSelectedWorkspaceIdNotifier(AppConfigNotifier &config);

    const std::optional<QString> &value() const { return m_value; }
    void set(std::optional<QString> id);

Q_SIGNALS:
    void changed();

private:
    void follow();
    AppConfigNotifier &m_config;
    std::optional<QString> m_value;
};

/// settingsRailSectionProvider: the part of settings shown on the right.
class SettingsRailSectionNotifier : public QObject {
    Q_OBJECT
public:
    explicit SettingsRailSectionNotifier(AppScope &) { }
    SettingsRailSection value() const { return m_value; }
    void set(SettingsRailSection section);

Q_SIGNALS:
    void changed();

private:
    SettingsRailSection m_value = SettingsRailSection::workspace;
};

} // namespace orvanta::app::settings
