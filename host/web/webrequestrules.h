// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace orvanta::host {

/// What a shown local page may read: its folder (canonical, no trailing slash) and, below
/// it, folders it must never reach (the app's own data and logs).
struct PageGrant {
    QString folder;
    QStringList protectedFolders;
};

/// The parts of a web request the rules look at.
struct WebRequestFacts {
    QUrl requestUrl;
    /// The top-level page the request is made for.
    QUrl firstPartyUrl;
    /// The origin that started the request; empty for the browser's own loads.
    QUrl initiator;
};

/// Canonical form of an absolute path: symbolic links and "." / ".." resolved. Paths
/// that do not exist keep their cleaned form.
using CanonicalPath = std::function<QString(const QString &)>;
QString canonicalPathOnDisk(const QString &path);

/// True when path lies in folder or is folder itself (both canonical).
bool isInsideFolder(const QString &path, const QString &folder);

/// Loopback, private, link-local and unspecified addresses, and the names "localhost"
/// and "*.localhost".
bool isPrivateNetworkHost(const QString &host);

/// Whether a request may go ahead. A file: request is allowed only for a local page that
/// lies in a granted folder, only inside that grant, never into a hidden entry below it
/// nor into a protected folder. A local page may not reach private network addresses.
/// Everything else is left as the engine decides.
bool allowWebRequest(const WebRequestFacts &facts, const QList<PageGrant> &grants, const CanonicalPath &canonical);

} // namespace orvanta::host
