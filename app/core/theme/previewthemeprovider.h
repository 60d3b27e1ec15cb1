// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/themeresolution.h"

#include <QObject>

namespace orvanta::app {

class AppScope;

/// previewThemeProvider: the token set the application is drawn with, a pure function of
/// the saved configuration and the settings form's working copy.
class PreviewThemeProvider : public QObject {
    Q_OBJECT
public:
    explicit PreviewThemeProvider(AppScope &scope);

    /// The current token set (a preset's own instance when no shift applies).
    TokensRef value() const { return m_value; }

    /// The saved configuration; none while it is not loaded.
    void setSavedConfiguration(std::optional<AppConfig> saved);
    /// The settings form's contribution; none while no settings form exists.
    void setSettingsInput(std::optional<SettingsPreviewInput> settings);

Q_SIGNALS:
    /// The token set changed by value.
    void changed();

private:
    void recompute();
    std::optional<AppConfig> m_saved;
    std::optional<SettingsPreviewInput> m_settings;
    TokensRef m_value;
};

} // namespace orvanta::app
