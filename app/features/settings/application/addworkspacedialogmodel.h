// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/securityscopedbookmark.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvanta::app {
class AppScope;
}

namespace orvanta::app::settings {

/// The add-workspace dialog: name, optional folder, preset, and creating the workspace
/// (saved at once, selected in settings, not made active).
class AddWorkspaceDialogModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    /// "A workspace with this name already exists", or empty.
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    /// The chosen folder's path, or "Default (app-managed)".
    Q_PROPERTY(QString folderText READ folderText NOTIFY changed)
    Q_PROPERTY(QString presetKey READ presetKey WRITE setPresetKey NOTIFY changed)
    /// Maps of key and label in registry order.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)
public:
    explicit AddWorkspaceDialogModel(QObject *parent = nullptr);
    AddWorkspaceDialogModel(AppScope &scope, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString nameError() const;
    QString folderText() const;
    QString presetKey() const { return m_presetKey; }
    void setPresetKey(const QString &key);
    static QVariantList presets();
    bool submitting() const { return m_submitting; }
    QString errorText() const { return m_error; }
    bool canSubmit() const;

    /// Back to the opening state (empty name, default folder, the active workspace's preset).
    Q_INVOKABLE void reset();
    Q_INVOKABLE void chooseFolder();
    Q_INVOKABLE void submit();

    QCoro::Task<> submitTask();

Q_SIGNALS:
    void changed();
    /// The workspace was created; the dialog closes.
    void created(const QString &workspaceId);

private:
    QCoro::Task<> chooseFolderTask();
    AppScope &m_scope;
    QString m_name;
    std::optional<SecurityScopedBookmark> m_folder;
    QString m_presetKey;
    bool m_submitting = false;
    QString m_error;
};

} // namespace orvanta::app::settings
