// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {

/// The state of the delete-workspace confirmation: Delete is allowed only when the typed
/// text is the workspace's name exactly (case and spaces included, nothing trimmed).
class NameTypeConfirmation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The name the user must type.
    Q_PROPERTY(QString workspaceName READ workspaceName WRITE setWorkspaceName NOTIFY changed)
    /// Deleting it leaves no workspace.
    Q_PROPERTY(bool lastWorkspace READ lastWorkspace WRITE setLastWorkspace NOTIFY changed)
    /// What the user typed.
    Q_PROPERTY(QString typed READ typed WRITE setTyped NOTIFY changed)
    /// Delete is enabled.
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString lastWorkspaceWarning READ lastWorkspaceWarning CONSTANT)
    Q_PROPERTY(QString explanation READ explanation CONSTANT)

public:
    using QObject::QObject;

    QString workspaceName() const { return m_name; }
    void setWorkspaceName(const QString &name);
    bool lastWorkspace() const { return m_last; }
    void setLastWorkspace(bool last);
    QString typed() const { return m_typed; }
    void setTyped(const QString &typed);
    bool canDelete() const { return m_typed == m_name; }

    static QString title() { return QStringLiteral("Delete workspace?"); }
    static QString lastWorkspaceWarning()
    {
        return QStringLiteral("This is your only workspace. Deleting it will reset the app to first-run state.");
    }
    static QString explanation()
    {
        return QStringLiteral("This will remove the workspace from your app. Files on disk will NOT be deleted. Type "
                              "the workspace name below to confirm.");
    }

Q_SIGNALS:
    void changed();

private:
    QString m_name;
    bool m_last = false;
    QString m_typed;
};

} // namespace orvanta::app
