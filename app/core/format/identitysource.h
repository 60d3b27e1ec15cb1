// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app {

class AppScope;
class ActiveWorkspaceProvider;
class GlobalPresenterIdentityProvider;

/// What the identity marks show by default: the active workspace (name, logo) and the
/// global presenter identity.
class IdentitySource : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Identity)
    QML_SINGLETON
    /// A workspace is active.
    Q_PROPERTY(bool hasWorkspace READ hasWorkspace NOTIFY workspaceChanged)
    /// The active workspace's name.
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY workspaceChanged)
    /// Path of the active workspace's logo file; empty without a logo.
    Q_PROPERTY(QString workspaceLogoPath READ workspaceLogoPath NOTIFY workspaceChanged)
    /// The presenter's display name, or null.
    Q_PROPERTY(QVariant presenterDisplayName READ presenterDisplayName NOTIFY presenterChanged)
    /// The presenter's title, or null.
    Q_PROPERTY(QVariant presenterTitle READ presenterTitle NOTIFY presenterChanged)
public:
    explicit IdentitySource(AppScope &scope);
    static IdentitySource *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<IdentitySource>(); }

    bool hasWorkspace() const;
    QString workspaceName() const;
    QString workspaceLogoPath() const;
    QVariant presenterDisplayName() const;
    QVariant presenterTitle() const;

Q_SIGNALS:
    void workspaceChanged();
    void presenterChanged();

private:
    ActiveWorkspaceProvider &m_workspace;
    GlobalPresenterIdentityProvider &m_presenter;
};

} // namespace orvanta::app
