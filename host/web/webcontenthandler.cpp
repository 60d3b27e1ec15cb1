// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webcontenthandler.h"

#include "common/logcategories.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/protocol.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

namespace orvanta::host {

namespace proto = channel::protocol::webContent;

namespace {

const QString kInvalidArgs = QStringLiteral("INVALID_ARGS");

} // namespace

WebContentHandler::WebContentHandler(channel::Endpoint &endpoint, UrlOpener opener, ProfileSource profile)
    : m_channel(endpoint, channel::names::webContent)
    , m_opener(opener ? std::move(opener) : [](const QUrl &url) { return QDesktopServices::openUrl(url); })
    , m_profile(profile ? std::move(profile) : [] { return QQuickWebEngineProfile::defaultProfile(); })
{
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (call.method == proto::beginPage) {
            beginPage(call.arguments, result);
        } else if (call.method == proto::endPage) {
            const auto page = call.arguments[proto::page].toInt();
            if (!page) {
                result.error(kInvalidArgs, QStringLiteral("endPage requires a page"));
                return;
            }
            m_guard.removeGrant(int(*page));
            result.success();
        } else if (call.method == proto::openExternal) {
            const QUrl url(call.arguments[proto::url].toText().value_or(QString()), QUrl::StrictMode);
            const QString scheme = url.scheme();
            if (!url.isValid() || url.host().isEmpty()
                || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
                result.error(kInvalidArgs, QStringLiteral("Only web addresses open in the browser"));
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
    m_channel.setMethodCallHandler({});
}

void WebContentHandler::beginPage(const channel::Value &args, const channel::MethodResultSink &result)
{
    if (!args.isNull() && !args.asMap()) {
        result.error(kInvalidArgs, QStringLiteral("beginPage takes a map"));
        return;
    }
    PageGrant grant;
    if (const auto folder = args[proto::folder].toText(); folder && !folder->isEmpty()) {
        const QFileInfo info(*folder);
        if (!info.isAbsolute() || !info.isDir()) {
            result.error(kInvalidArgs, QStringLiteral("Not a folder: ") + *folder);
            return;
        }
        grant.folder = info.canonicalFilePath();
    }
    if (const auto *list = args[proto::protectedFolders].asList()) {
        for (const auto &item : *list) {
            if (const auto path = item.toText(); path && QFileInfo(*path).isAbsolute())
                grant.protectedFolders.append(canonicalPathOnDisk(*path));
        }
    }
    m_guard.install(m_profile());
    if (!m_guard.installed()) {
        result.error(QStringLiteral("NO_ENGINE"), QStringLiteral("The web engine is not available"));
        return;
    }
    const int id = m_guard.addGrant(std::move(grant));
    result.success(channel::ValueMap { { proto::page, id } });
}

} // namespace orvanta::host
