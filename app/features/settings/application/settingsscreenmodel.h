// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {
class AppScope;
}

namespace orvanta::app::settings {

class SettingsFormNotifier;
class SettingsSelectedWorkspaceIdNotifier;
class SettingsRailSectionNotifier;
class ValidationErrorsProvider;

/// One settings screen: its rail, Save and Cancel, and the rules that activate, add and
/// delete workspaces. Selection, section and working copy outlive it (scope objects).
class SettingsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The working copy holds an edit.
    Q_PROPERTY(bool dirty READ dirty NOTIFY formChanged)
    /// A save is in progress.
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    /// Save is enabled: dirty, no validation error, not saving.
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)
    /// "workspace", "presenter", "permissions", "shortcuts" or "about".
    Q_PROPERTY(QString section READ section NOTIFY sectionChanged)
    /// The workspace selected in the rail (empty: none).
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    /// The selection names a workspace of the working copy.
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY railChanged)
    /// Rail rows in creation order: maps of id, number, label, active, selected, accessibleName.
    Q_PROPERTY(QVariantList railRows READ railRows NOTIFY railChanged)
public:
    explicit SettingsScreenModel(QObject *parent = nullptr);
    SettingsScreenModel(AppScope &scope, QObject *parent = nullptr);

    bool dirty() const;
    bool saving() const { return m_saving; }
    bool canSave() const;
    QString section() const;
    QString selectedId() const;
    bool hasSelection() const;
    QVariantList railRows() const;

    /// Shows a section.
    Q_INVOKABLE void setSection(const QString &name);
    /// Selects a workspace (and the workspace section).
    Q_INVOKABLE void selectWorkspace(const QString &id);
    /// Makes the workspace active (blocked while recording; asks about unsaved changes).
    Q_INVOKABLE void activate(const QString &id);
    /// Opens the add-workspace dialog (blocked while recording; asks about unsaved changes).
    Q_INVOKABLE void addWorkspace();
    /// Deletes the selected workspace after the name-typing confirmation.
    Q_INVOKABLE void deleteSelected();
    /// Save (button and Ctrl+S).
    Q_INVOKABLE void save();
    /// Cancel (button, back arrow, Escape).
    Q_INVOKABLE void cancel();
    /// The unsaved-changes dialog's answer: true discards.
    Q_INVOKABLE void answerUnsavedChanges(bool discard);

    QCoro::Task<> handleSave();
    QCoro::Task<> handleCancel();
    QCoro::Task<> handleActivate(QString id);
    QCoro::Task<> handleAdd();
    QCoro::Task<> handleDelete();

Q_SIGNALS:
    void formChanged();
    void savingChanged();
    void canSaveChanged();
    void sectionChanged();
    void selectionChanged();
    void railChanged();
    /// The screen closes itself (pops from the navigator).
    void closeRequested();
    /// The view shows the unsaved-changes dialog and answers with answerUnsavedChanges.
    void unsavedChangesAsked();
    void unsavedChangesAnswered(bool discard);
    /// The view opens its add-workspace dialog.
    void addWorkspaceDialogRequested();

private:
    /// Resolves unsaved changes: true when clean or the user chose Discard (then discarded).
    QCoro::Task<bool> resolveUnsavedChanges();
    bool recording() const;
    void setSaving(bool saving);

    AppScope &m_scope;
    SettingsFormNotifier &m_form;
    SettingsSelectedWorkspaceIdNotifier &m_selection;
    SettingsRailSectionNotifier &m_section;
    ValidationErrorsProvider &m_errors;
    bool m_saving = false;
    bool m_lastCanSave = false;
};

} // namespace orvanta::app::settings
