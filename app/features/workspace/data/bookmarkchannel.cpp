// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/workspace/data/bookmarkchannel.h"

#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/protocol.h>

namespace orvanta::app {

using channel::MethodResult;
using channel::Value;
using channel::ValueList;
using channel::ValueMap;
namespace proto = channel::protocol::bookmarks;
namespace finderProto = channel::protocol::finder;

namespace {

const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("BookmarkChannel"), lcWorkspace());
    return logger;
}

/// A coded host failure mapped to the bookmark error family; p is the path of the call.
[[noreturn]] void throwBookmarkError(const channel::MethodError &e, const QString &p)
{
    if (e.code == QLatin1String("createFailed"))
        throw BookmarkError::createFailed(p, e.message);
    if (e.code == QLatin1String("resolveFailed"))
        throw BookmarkError::resolveFailed(e.message);
    if (e.code == QLatin1String("accessDenied"))
        throw BookmarkError::accessDenied(p, e.message);
    throw BookmarkError::unknown(e.code, e.message);
}

/// Success value, or nothing for an empty answer; coded failures go to onError.
template <typename OnError> std::optional<Value> successOrNone(const MethodResult &r, OnError onError)
{
    switch (r.kind) {
    case MethodResult::Kind::Success:
        if (r.value.isNull())
            return std::nullopt;
        return r.value;
    case MethodResult::Kind::Error:
        onError(r.error);
        return std::nullopt;
    case MethodResult::Kind::NotImplemented:
        break;
    }
    throw UnexpectedReplyError("The host does not implement this call");
}

} // namespace

SecurityScopedBookmark bookmarkFromPickerReply(const Value &reply)
{
    const auto data = reply[proto::bookmarkData].toText();
    const auto path = reply[proto::resolvedPath].toText();
    if (!reply.asMap() || !data || !path)
        throw UnexpectedReplyError("The picker answer lacks bookmarkData or resolvedPath");
    const bool stale = reply[proto::isStale].toBool().value_or(false);
    return SecurityScopedBookmark({ *data, *path, stale });
}

BookmarkChannel::BookmarkChannel(channel::Endpoint &host)
    : m_channel(host, channel::names::bookmarks)
{
}

std::unique_ptr<BookmarkChannel> BookmarkChannel::create(AppScope &scope)
{
    return std::make_unique<BookmarkChannel>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<QString> BookmarkChannel::create(QString path)
{
    const Value args = ValueMap { { proto::path, path } };
    const MethodResult r = co_await m_channel.invoke(proto::createBookmark, args);
    auto v = successOrNone(r, [&](const channel::MethodError &e) { throwBookmarkError(e, path); });
    if (!v)
        throw BookmarkError::createFailed(path, QStringLiteral("channel returned null"));
    const auto text = v->toText();
    if (!text)
        throw UnexpectedReplyError("createBookmark answered something other than text");
    co_return *text;
}

QCoro::Task<BookmarkResolution> BookmarkChannel::resolve(QString bookmarkData)
{
    const Value args = ValueMap { { proto::bookmarkData, bookmarkData } };
    const MethodResult r = co_await m_channel.invoke(proto::resolveBookmark, args);
    auto v = successOrNone(r, [](const channel::MethodError &e) { throwBookmarkError(e, QString()); });
    if (!v)
        throw BookmarkError::resolveFailed(QStringLiteral("channel returned null"));
    const auto path = (*v)[proto::resolvedPath].toText();
    const auto stale = (*v)[proto::isStale].toBool();
    if (!path || !stale)
        throw UnexpectedReplyError("resolveBookmark answered without resolvedPath or isStale");
    co_return BookmarkResolution { *path, *stale };
}

QCoro::Task<> BookmarkChannel::stopAccessing(QString path)
{
    const Value args = ValueMap { { proto::path, path } };
    const MethodResult r = co_await m_channel.invoke(proto::stopAccessing, args);
    if (r.kind == MethodResult::Kind::Error)
        log().w(QStringLiteral("stopAccessing failed for %1: %2 %3").arg(path, r.error.code, r.error.message));
}

QCoro::Task<std::optional<SecurityScopedBookmark>> BookmarkChannel::createBookmarkFromPicker(
    std::optional<QString> prompt, std::optional<QString> message, std::optional<QString> initialPath)
{
    ValueMap args;
    if (initialPath)
        args.emplace(proto::initialPath, *initialPath);
    if (message)
        args.emplace(proto::message, *message);
    if (prompt)
        args.emplace(proto::prompt, *prompt);
    const Value argsValue = std::move(args);
    const MethodResult r = co_await m_channel.invoke(proto::createBookmarkFromPicker, argsValue);
    auto v = successOrNone(r, [](const channel::MethodError &e) { throwBookmarkError(e, QStringLiteral("picker")); });
    if (!v)
        co_return std::nullopt;
    co_return bookmarkFromPickerReply(*v);
}

FileSystemBridge::FileSystemBridge(channel::Endpoint &host)
    : m_channel(host, channel::names::bookmarks)
{
}

std::unique_ptr<FileSystemBridge> FileSystemBridge::create(AppScope &scope)
{
    return std::make_unique<FileSystemBridge>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<std::optional<SecurityScopedBookmark>> FileSystemBridge::pickFolderWithBookmark()
{
    const Value args = ValueMap {};
    const MethodResult r = co_await m_channel.invoke(proto::createBookmarkFromPicker, args);
    auto v
        = successOrNone(r, [](const channel::MethodError &e) { throw channel::PlatformException(e.code, e.message); });
    if (!v)
        co_return std::nullopt;
    co_return bookmarkFromPickerReply(*v);
}

QCoro::Task<std::optional<SecurityScopedBookmark>> FileSystemBridge::pickImageWithBookmark(
    QStringList allowedExtensions, QString purpose)
{
    ValueList exts;
    for (const QString &e : allowedExtensions)
        exts.emplace_back(e);
    const Value args = ValueMap { { proto::allowedExtensions, exts }, { proto::purpose, purpose } };
    const MethodResult r = co_await m_channel.invoke(proto::createImageBookmarkFromPicker, args);
    auto v
        = successOrNone(r, [](const channel::MethodError &e) { throw channel::PlatformException(e.code, e.message); });
    if (!v)
        co_return std::nullopt;
    co_return bookmarkFromPickerReply(*v);
}

QCoro::Task<std::optional<QString>> FileSystemBridge::pickFile(
    QStringList allowedExtensions, QString typeLabel, std::optional<QString> initialFolder)
{
    ValueList exts;
    for (const QString &e : allowedExtensions)
        exts.emplace_back(e);
    ValueMap args { { proto::allowedExtensions, exts }, { proto::typeLabel, typeLabel } };
    if (initialFolder)
        args.emplace(proto::initialPath, *initialFolder);
    const Value argsValue = std::move(args);
    const MethodResult r = co_await m_channel.invoke(proto::pickFile, argsValue);
    auto v
        = successOrNone(r, [](const channel::MethodError &e) { throw channel::PlatformException(e.code, e.message); });
    if (!v)
        co_return std::nullopt;
    const auto path = (*v)[proto::path].toText();
    if (!path || path->isEmpty())
        throw UnexpectedReplyError("pickFile answered without a path");
    co_return *path;
}

FinderRevealer::FinderRevealer(channel::Endpoint &host)
    : m_channel(host, channel::names::finder)
{
}

std::unique_ptr<FinderRevealer> FinderRevealer::create(AppScope &scope)
{
    return std::make_unique<FinderRevealer>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<> FinderRevealer::reveal(QString path)
{
    const Value args = ValueMap { { proto::path, path } };
    const MethodResult r = co_await m_channel.invoke(finderProto::reveal, args);
    if (r.kind == MethodResult::Kind::Error)
        throw channel::PlatformException(r.error.code, r.error.message);
    if (r.kind == MethodResult::Kind::NotImplemented)
        throw UnexpectedReplyError("The host does not implement reveal");
}

} // namespace orvanta::app
