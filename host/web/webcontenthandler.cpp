// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webcontenthandler.h"

#include "common/logcategories.h"

#include <orvanta/channel/contracts/webcontent.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace orvanta::host {

namespace web = channel::contracts::webContent;
using channel::contracts::acceptRequest;

// Serves the web content channel: it admits local pages to the guard's grants, withdraws them, and
// passes web addresses to the system browser. beginPage turns a request into a PageGrant, makes
// sure the guard is installed and answers with the grant's id, which the caller sends back to end
// the page. The opener and the profile source can be replaced through the constructor; empty ones
// fall back to the desktop's browser and the default engine profile.
WebContentHandler::WebContentHandler(channel::Endpoint &endpoint, UrlOpener opener, ProfileSource profile)
    : m_channel(endpoint, web::channelName())
    , m_opener(opener ? std::move(opener) : [](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_profile(profile ? std::move(profile) : [] { return QQuickWebEngineProfile::defaultProfile(); })
{
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (call.method == web::BeginPage::name()) {
            beginPage(call.arguments, result);
        } else if (call.method == web::EndPage::name()) {
            const auto request = acceptRequest<web::EndPage>(call.arguments, result);
            if (!request)
                return;
            // Removing an id that is unknown or already ended changes nothing, so a repeated call
            // also succeeds.
            m_guard.removeGrant(int(request->page));
            result.success();
        } else if (call.method == web::OpenExternal::name()) {
            const auto request = acceptRequest<web::OpenExternal>(call.arguments, result);
            if (!request)
                return;
            // Strict mode makes a malformed address invalid instead of letting QUrl repair it.
            const QUrl url(request->url, QUrl::StrictMode);
            const QString scheme = url.scheme();
            if (!url.isValid() || url.host().isEmpty()
                || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
                result.error(web::invalidArgs, QStringLiteral("Only web addresses open in the browser"));
                return;
            }
            if (!m_opener(url)) {
                result.error(QStringLiteral("OPEN_FAILED"), QStringLiteral("No web browser could be started"));
                return;
            }
            qCInfo(lcWeb) << "Opened in the web browser:" << url.toDisplayString(QUrl::RemoveQuery);
            result.success();
        } else {
            result.notImplemented();
        }
    });
}

WebContentHandler::~WebContentHandler()
{
    // The handler captures this, and m_channel, declared first, is destroyed last. Clearing it
    // here keeps a call from reaching the other members once they are gone.
    m_channel.setMethodCallHandler({});
}

void WebContentHandler::beginPage(const channel::Value &args, const channel::MethodResultSink &result)
{
    const auto request = acceptRequest<web::BeginPage>(args, result);
    if (!request)
        return;
    PageGrant grant;
    // An empty folder is accepted and leaves the grant's folder empty.
    if (const QString &folder = request->folder; !folder.isEmpty()) {
        const QFileInfo info(folder);
        if (!info.isAbsolute() || !info.isDir()) {
            result.error(web::invalidArgs, QStringLiteral("Not a folder: ") + folder);
            return;
        }
        // Grants are compared as canonical paths, so symbolic links are resolved before the folder
        // is stored.
        grant.folder = info.canonicalFilePath();
    }
    for (const QString &path : request->protectedFolders) {
        if (QFileInfo(path).isAbsolute())
            grant.protectedFolders.append(canonicalPathOnDisk(path));
    }
    // The profile source runs on every call that gets this far, but install keeps the first
    // non-null profile. After a null one the guard stays uninstalled, so a later page can try
    // again.
    m_guard.install(m_profile());
    if (!m_guard.installed()) {
        result.error(QStringLiteral("NO_ENGINE"), QStringLiteral("The web engine is not available"));
        return;
    }
    const int id = m_guard.addGrant(std::move(grant));
    channel::contracts::answer<web::BeginPage>(result, { id });
}

} // namespace orvanta::host
