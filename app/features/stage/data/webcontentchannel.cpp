// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/data/webcontentchannel.h"

#include "core/config/appfolders.h"
#include "core/logging/logsetup.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/platformexception.h>
#include <orvanta/channel/protocol.h>

#include <stdexcept>

namespace orvanta::app {

using channel::Value;
using channel::ValueList;
using channel::ValueMap;
namespace proto = channel::protocol::webContent;

WebContentChannel::WebContentChannel(channel::Endpoint &host)
    : m_channel(host, channel::names::webContent)
{
}

std::unique_ptr<WebContentChannel> WebContentChannel::create(AppScope &scope)
{
    return std::make_unique<WebContentChannel>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<qint64> WebContentChannel::beginPage(QString grantFolder, QStringList protectedFolders)
{
    ValueList folders;
    for (const QString &f : protectedFolders)
        folders.emplace_back(f);
    const Value args = ValueMap { { proto::folder, grantFolder }, { proto::protectedFolders, std::move(folders) } };
    const channel::MethodResult r = co_await m_channel.invoke(proto::beginPage, args);
    const Value reply = channel::PlatformException::check(r, m_channel, proto::beginPage);
    const auto page = reply[proto::page].toInt();
    if (!page)
        throw std::runtime_error("beginPage answered without a page");
    co_return *page;
}

QCoro::Task<> WebContentChannel::endPage(qint64 page)
{
    const Value args = ValueMap { { proto::page, Value(std::int64_t(page)) } };
    const channel::MethodResult r = co_await m_channel.invoke(proto::endPage, args);
    channel::PlatformException::check(r, m_channel, proto::endPage);
}

QCoro::Task<> WebContentChannel::openExternal(QUrl url)
{
    const Value args = ValueMap { { proto::url, url.toString(QUrl::FullyEncoded) } };
    const channel::MethodResult r = co_await m_channel.invoke(proto::openExternal, args);
    channel::PlatformException::check(r, m_channel, proto::openExternal);
}

QStringList protectedAppFolders()
{
    return { applicationSupportFolder(), logFolder() };
}

} // namespace orvanta::app
