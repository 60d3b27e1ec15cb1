// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/data/webcontentchannel.h"

#include "core/config/appfolders.h"
#include "core/logging/logsetup.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/platformexception.h>

#include <stdexcept>

namespace orvanta::app {

namespace web = channel::contracts::webContent;
using channel::PlatformException;

// Sends requests about shown pages to the host and turns the failures it reports into exceptions.
// Each coroutine packs its arguments into a request, awaits the reply on m_channel and checks it
// before finishing. The id that beginPage returns is what endPage takes, so the two calls belong
// together; openExternal stands alone.
WebContentChannel::WebContentChannel(channel::Endpoint &host)
    : m_channel(host)
{
}

std::unique_ptr<WebContentChannel> WebContentChannel::create(AppScope &scope)
{
    return std::make_unique<WebContentChannel>(scope.get<HostEndpoint>().channels());
}

// Arguments are taken by value because the coroutine suspends at co_await, when a caller's
// temporaries may already be gone.
QCoro::Task<qint64> WebContentChannel::beginPage(QString grantFolder, QStringList protectedFolders)
{
    const web::BeginPageRequest request { grantFolder, protectedFolders };
    const auto r = co_await m_channel.call<web::BeginPage>(request);
    PlatformException::throwIfFailed(r, web::channelName(), web::beginPage);
    // A failure that throwIfFailed let through stops here, because r.value is read next.
    if (!r.ok())
        throw std::runtime_error(r.error.message.toStdString());
    co_return r.value->page;
}

QCoro::Task<> WebContentChannel::endPage(qint64 page)
{
    const web::EndPageRequest request { page };
    const auto r = co_await m_channel.call<web::EndPage>(request);
    PlatformException::throwIfFailed(r, web::channelName(), web::endPage);
}

QCoro::Task<> WebContentChannel::openExternal(QUrl url)
{
    // Percent-encoded for the wire: a space in the path travels as %20.
    const web::OpenExternalRequest request { url.toString(QUrl::FullyEncoded) };
    const auto r = co_await m_channel.call<web::OpenExternal>(request);
    PlatformException::throwIfFailed(r, web::channelName(), web::openExternal);
}

QStringList protectedAppFolders()
{
    return { applicationSupportFolder(), logFolder() };
}

} // namespace orvanta::app
