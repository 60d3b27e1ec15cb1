// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/domain/webpolicy.h"

#include <QDir>
#include <QFileInfo>

namespace orvanta::app::stage {

namespace {

// Decides where a page's navigations go and which folder a local page may read, from the text of
// paths and URLs alone. decideNavigation tries its cases in order and the first match wins. This
// prefix test needs cleaned paths, so its callers run QDir::cleanPath first.
bool isBelow(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // The slash keeps siblings out: "/docs/ab" starts with "/docs/a" but not with "/docs/a/".
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(base) && path.size() > base.size();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(-1) == b.port(-1);
}

} // namespace

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

NavigationVerdict decideNavigation(const NavigationFacts &facts)
{
    // Only a click in the main frame of a page already shown is judged further.
    if (!facts.mainFrame || facts.cause != NavigationCause::UserClick || facts.from.isEmpty())
        return NavigationVerdict::Follow;
    if (facts.to.isLocalFile()) {
        // Cleaning resolves "..": with "/docs/a" granted, "/docs/a/../b.html" becomes
        // "/docs/b.html" and is refused.
        const QString target = QDir::cleanPath(facts.to.toLocalFile());
        return facts.from.isLocalFile() && isBelow(target, QDir::cleanPath(facts.grantFolder))
            ? NavigationVerdict::Follow
            : NavigationVerdict::Refuse;
    }
    if (!facts.from.isLocalFile() && sameOrigin(facts.from, facts.to))
        return NavigationVerdict::Follow;
    // A local page's web links end here too, while a "mailto:" link is refused.
    return isWebAddress(facts.to) ? NavigationVerdict::OpenInBrowser : NavigationVerdict::Refuse;
}

bool opensNewWindowInBrowser(const QUrl &url, bool userInitiated)
{
    return userInitiated && isWebAddress(url);
}

QString webGrantFolder(const QString &htmlPath, const QString &grantedFolder)
{
    const QString page = QDir::cleanPath(htmlPath);
    const QString granted = QDir::cleanPath(grantedFolder);
    if (!grantedFolder.isEmpty() && isBelow(page, granted))
        return granted;
    return QFileInfo(page).path();
}

} // namespace orvanta::app::stage
