// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {

/// The formatting helpers and identity-mark rules for views.
class FormatBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Format)
    QML_SINGLETON
public:
    using QObject::QObject;

    /// Initials of a display name (null or undefined: "?").
    Q_INVOKABLE static QString initials(const QVariant &displayName);
    /// Relative time of t ("5 min ago").
    Q_INVOKABLE static QString relative(const QDateTime &t);
    /// Byte size text ("1.5 GB").
    Q_INVOKABLE static QString bytes(qint64 n);
    /// Whether the identity labels show at all: a name that is not blank.
    Q_INVOKABLE static bool showsIdentity(const QVariant &displayName);
    /// Whether the identity labels show the title: a title that is not blank.
    Q_INVOKABLE static bool showsTitle(const QVariant &title);
    /// The workspace monogram: first character upper-cased, "?" for an empty name.
    Q_INVOKABLE static QString monogram(const QString &workspaceName);
    /// What the workspace badge shows for a sidebar state: "nothing", "badge" or "badgeAndName".
    Q_INVOKABLE static QString badgeMode(bool hasWorkspace, const QString &sidebarState);
    /// A file URL for a local path; empty for an empty path.
    Q_INVOKABLE static QUrl fileUrl(const QString &path);
};

} // namespace orvanta::app
