// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace orvanta::app::stage {

/// How the stage answers a navigation of its page.
enum class NavigationVerdict {
    Follow, ///< the page goes there, as a browser would
    OpenInBrowser, ///< stays where it is; the address opens in the system browser
    Refuse, ///< stays where it is, nothing opens
};

/// What started a navigation, as far as the policy cares.
enum class NavigationCause { UserClick, Other };

struct NavigationFacts {
    QUrl from; ///< the page shown now (empty before the first load)
    QUrl to;
    NavigationCause cause = NavigationCause::Other;
    bool mainFrame = true;
    /// The folder a local page was granted; empty for a web page.
    QString grantFolder;
};

/// The page's own navigations are followed; a click that leaves the page's origin (or,
/// for a local page, its granted folder) opens web addresses in the system browser and
/// goes nowhere for anything else.
NavigationVerdict decideNavigation(const NavigationFacts &facts);

/// A new window the page asks for opens in the system browser only for a web address
/// and only when the user asked for it.
bool opensNewWindowInBrowser(const QUrl &url, bool userInitiated);

/// The folder a local page may read: the folder the user granted for its local
/// references when it holds the page, else the page's own folder.
QString webGrantFolder(const QString &htmlPath, const QString &grantedFolder);

/// True for http and https addresses with a host.
bool isWebAddress(const QUrl &url);

} // namespace orvanta::app::stage
