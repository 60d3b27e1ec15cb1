// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/appconfig.h"
#include "features/settings/domain/validation.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>

namespace orvanta::app {
class AppScope;
class AppConfigNotifier;
class PreviewThemeProvider;
}

namespace orvanta::app::settings {

class SettingsSelectedWorkspaceIdNotifier;

/// The settings form's state: the working copy every control edits, and whether it holds
/// an edit.
struct SettingsFormState {
    AppConfig working;
    bool isDirty = false;
    friend bool operator==(const SettingsFormState &, const SettingsFormState &) = default;
};

/// settingsFormProvider: the working copy of the whole configuration. While clean it
/// follows every published configuration; an edit makes it dirty until save or discard.
/// It feeds the theme preview with the working copy and the settings selection.
class SettingsFormNotifier : public QObject {
    Q_OBJECT
public:
    explicit SettingsFormNotifier(AppScope &scope);
    SettingsFormNotifier(AppConfigNotifier &config, SettingsSelectedWorkspaceIdNotifier &selection,
        PreviewThemeProvider *preview);
    ~SettingsFormNotifier() override;

    const SettingsFormState &state() const { return m_state; }
    const AppConfig &working() const { return m_state.working; }
    bool isDirty() const { return m_state.isDirty; }

    /// Applies the edit; a result equal to the working copy changes nothing.
    void updateWorking(const std::function<AppConfig(const AppConfig &)> &transform);
    /// Back to the saved configuration (first-run without one), clean.
    void discard();
    /// Writes the working copy (empty identity removed, the active workspace stamped) and
    /// becomes clean with it. A failed write reaches the caller and leaves the state dirty.
    QCoro::Task<> save();

Q_SIGNALS:
    void changed();

private:
    AppConfig savedOrFirstRun() const;
    void setState(SettingsFormState state);
    void feedPreview();

    AppConfigNotifier &m_config;
    SettingsSelectedWorkspaceIdNotifier &m_selection;
    PreviewThemeProvider *m_preview;
    SettingsFormState m_state;
};

/// validationErrorsProvider: validate(working, selection), recomputed on either change.
class ValidationErrorsProvider : public QObject {
    Q_OBJECT
public:
    explicit ValidationErrorsProvider(AppScope &scope);
    ValidationErrorsProvider(SettingsFormNotifier &form, SettingsSelectedWorkspaceIdNotifier &selection);

    const QList<ValidationError> &value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    SettingsFormNotifier &m_form;
    SettingsSelectedWorkspaceIdNotifier &m_selection;
    QList<ValidationError> m_value;
};

} // namespace orvanta::app::settings
