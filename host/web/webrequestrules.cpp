// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webrequestrules.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace orvanta::host {

// Decides whether a web request may proceed, from path strings and host addresses. allowWebRequest
// is the entry: file requests go to allowFile, which needs one grant covering both page and
// target, while others are refused only when a local context aims at a private host. The path
// checks work on canonical text; for a missing file that is its folder's real path plus its name,
// or just the cleaned path when the folder is missing too.
QString canonicalPathOnDisk(const QString &path)
{
    const QString cleaned = QDir::cleanPath(path);
    const QString canonical = QFileInfo(cleaned).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A missing file: resolve its folder, so a link in the folder part cannot lead out.
    const QFileInfo info(cleaned);
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return folder.isEmpty() ? cleaned : QDir::cleanPath(folder + QLatin1Char('/') + info.fileName());
}

bool isInsideFolder(const QString &path, const QString &folder)
{
    // Without this test an empty folder would be a prefix of everything and contain every absolute
    // path.
    if (folder.isEmpty())
        return false;
    if (path == folder || folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The character after the prefix must be a slash, so "/srv/deck2/a" is not inside "/srv/deck".
    return path.startsWith(folder) && path.size() > folder.size() && path.at(folder.size()) == QLatin1Char('/');
}

bool isPrivateNetworkHost(const QString &rawHost)
{
    QString host = rawHost.toLower();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
        return true;
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    QHostAddress address;
    // Names are not looked up: apart from the localhost forms, a host that is no address literal
    // counts as not private.
    if (!address.setAddress(host))
        return false;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped || address.protocol() == QAbstractSocket::IPv4Protocol) {
        const QHostAddress a(v4);
        static const std::pair<const char *, int> ranges[] = { { "0.0.0.0", 8 }, { "10.0.0.0", 8 },
            { "100.64.0.0", 10 }, { "127.0.0.0", 8 }, { "169.254.0.0", 16 }, { "172.16.0.0", 12 },
            { "192.168.0.0", 16 } };
        for (const auto &[net, bits] : ranges) {
            if (a.isInSubnet(QHostAddress(QLatin1String(net)), bits))
                return true;
        }
        return false;
    }
    return address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast()
        || address.isSiteLocal() || address == QHostAddress(QHostAddress::AnyIPv6);
}

namespace {

bool hasHiddenPartBelow(const QString &path, const QString &folder)
{
    // Only parts below the grant count, so a granted "/srv/.deck" stays readable while
    // "/srv/.deck/.git/config" does not.
    const QString below = path.mid(folder.size());
    const auto parts = below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [](const QString &p) { return p.startsWith(QLatin1Char('.')); });
}

bool isLocalContext(const WebRequestFacts &facts)
{
    return facts.firstPartyUrl.isLocalFile() || facts.initiator.scheme() == QLatin1String("file");
}

bool allowFile(const WebRequestFacts &facts, const QList<PageGrant> &grants, const CanonicalPath &canonical)
{
    // A request without a local top-level page, including one with an empty first party, gets no
    // file.
    if (!facts.firstPartyUrl.isLocalFile())
        return false;
    const QString page = canonical(facts.firstPartyUrl.toLocalFile());
    const QString target = canonical(facts.requestUrl.toLocalFile());
    // Page and target must fit the same grant; a failed check moves on to the next grant, as
    // another may still allow the file.
    for (const PageGrant &grant : grants) {
        if (!isInsideFolder(page, grant.folder) || !isInsideFolder(target, grant.folder))
            continue;
        if (hasHiddenPartBelow(target, grant.folder))
            continue;
        // A protected folder that holds the whole grant was chosen by the user on purpose.
        const bool reachesProtected
            = std::any_of(grant.protectedFolders.begin(), grant.protectedFolders.end(), [&](const QString &p) {
                  // With grant "/srv/app/deck", protecting "/srv/app" has no effect, but
                  // protecting "/srv/app/deck/logs" blocks what lies in there.
                  return !isInsideFolder(grant.folder, p) && isInsideFolder(target, p);
              });
        if (!reachesProtected)
            return true;
    }
    return false;
}

} // namespace

bool allowWebRequest(const WebRequestFacts &facts, const QList<PageGrant> &grants, const CanonicalPath &canonical)
{
    if (facts.requestUrl.scheme() == QLatin1String("file"))
        return allowFile(facts, grants, canonical);
    if (isLocalContext(facts) && isPrivateNetworkHost(facts.requestUrl.host()))
        return false;
    return true;
}

} // namespace orvanta::host
