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
    /// Writes the form's edits onto the configuration as it is when the write runs (empty
    /// identity removed, the active workspace stamped), so changes made elsewhere while
    /// the form was open stay, and becomes clean with the result. A failed write, or a
    /// merged result that no longer validates, reaches the caller and leaves it dirty.
    QCoro::Task<> save();
    /// A picture copied for this form; Save keeps it if the saved configuration uses it,
    /// otherwise it goes when the form ends.
    void notePickedCopy(const QString &path);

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
    /// The configuration the edits started from (set by the first edit).
    std::optional<AppConfig> m_base;
    QStringList m_pickedCopies;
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
