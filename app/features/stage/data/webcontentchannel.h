// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/contracts/webcontent.h>

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace orvanta::app {

class AppScope;

/// Client of "orvanta/web_content": the host's guard over what shown pages may reach.
/// Coded host failures are thrown as channel::PlatformException.
class WebContentChannel {
public:
    explicit WebContentChannel(channel::Endpoint &host);
    static std::unique_ptr<WebContentChannel> create(AppScope &scope);
    virtual ~WebContentChannel() = default;

    /// A page is about to show; a local page may read grantFolder (empty for a web page)
    /// except the protected folders below it. Returns the page's id for endPage.
    virtual QCoro::Task<qint64> beginPage(QString grantFolder, QStringList protectedFolders);
    virtual QCoro::Task<> endPage(qint64 page);
    /// Hands a web address to the system browser.
    virtual QCoro::Task<> openExternal(QUrl url);

private:
    channel::contracts::Client<channel::contracts::webContent::Contract> m_channel;
};

/// The app's own folders no page may read: its data (configuration, every workspace's
/// assets) and its logs.
QStringList protectedAppFolders();

} // namespace orvanta::app
