// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/workspace/data/bookmarkchannel.h"

#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

namespace orvanta::app {

namespace bm = channel::contracts::bookmarks;
namespace finder = channel::contracts::finder;
using channel::contracts::CallResult;

namespace {

// Carries bookmark, picker and reveal calls to the host and turns its replies into values or
// exceptions. A method builds a request, awaits the channel and, where it needs an answer, passes
// the result through replyOf, which returns the decoded value or throws. The classes differ in how
// a coded failure surfaces: BookmarkChannel throws a BookmarkError, while FileSystemBridge and
// FinderRevealer throw a PlatformException. In picker replies, null is an ordinary answer meaning
// nothing was picked.
const TaggedLogger &log()
{
    static const TaggedLogger logger(QStringLiteral("BookmarkChannel"), lcWorkspace());
    return logger;
}

/// A coded host failure mapped to the bookmark error family; p is the path of the call.
[[noreturn]] void throwBookmarkError(const channel::MethodError &e, const QString &p)
{
    // Codes are compared in turn, and the path is passed on only for create and access failures,
    // so resolve callers may give an empty one.
    if (e.code == bm::createFailed)
        throw BookmarkError::createFailed(p, e.message);
    if (e.code == bm::resolveFailed)
        throw BookmarkError::resolveFailed(e.message);
    if (e.code == bm::accessDenied)
        throw BookmarkError::accessDenied(p, e.message);
    // An unmatched code is kept in the error together with its message, so the caller can still
    // see what the host reported.
    throw BookmarkError::unknown(e.code, e.message);
}

[[noreturn]] void throwPlatformError(const channel::MethodError &e)
{
    throw channel::PlatformException(e.code, e.message);
}

/// The decoded reply; coded failures go to onError (which throws), a reply of the wrong
/// shape is an UnexpectedReplyError.
template <typename T, typename OnError> T replyOf(const CallResult<T> &r, OnError onError)
{
    using Kind = typename CallResult<T>::Kind;
    // Success is the only way to return; the other kinds end in an exception.
    switch (r.kind) {
    case Kind::Success:
        // Relies on a successful result holding a value. For optional reply types that value may
        // itself be null, which callers check separately.
        return *r.value;
    case Kind::Error:
        onError(r.error);
        // Reached only if onError returns instead of throwing; control then falls to the final
        // throw.
        break;
    case Kind::Malformed:
        throw UnexpectedReplyError(r.error.message.toStdString());
    case Kind::NotImplemented:
        break;
    }
    throw UnexpectedReplyError("The host does not implement this call");
}

SecurityScopedBookmark bookmarkOf(const bm::PickedBookmark &picked)
{
    return SecurityScopedBookmark({ picked.bookmarkData, picked.resolvedPath, picked.isStale });
}

} // namespace

SecurityScopedBookmark bookmarkFromPickerReply(const channel::Value &reply)
{
    const channel::contracts::Decoded<bm::PickerReply> decoded = bm::PickerReplyCodec::decodeReply(reply);
    // Two layers are tested: whether decoding worked, and whether the decoded reply is non-null.
    // Here a null reply is an error, unlike in the picker methods below.
    if (!decoded || !decoded.value())
        throw UnexpectedReplyError("The picker answer lacks bookmarkData or resolvedPath");
    // The first dereference unwraps the decoding result, the second the optional reply.
    return bookmarkOf(**decoded);
}

BookmarkChannel::BookmarkChannel(channel::Endpoint &host)
    : m_channel(host)
{
}

std::unique_ptr<BookmarkChannel> BookmarkChannel::create(AppScope &scope)
{
    return std::make_unique<BookmarkChannel>(scope.get<HostEndpoint>().channels());
}

// The path is taken by value because the coroutine keeps its own copy across the await, and errors
// raised afterwards still name it.
QCoro::Task<QString> BookmarkChannel::create(QString path)
{
    const bm::CreateRequest request { path };
    const auto r = co_await m_channel.call<bm::CreateBookmark>(request);
    // Capturing by reference is fine here: replyOf runs the handler before it returns, while path
    // is still alive in the coroutine.
    const bm::CreateReply data = replyOf(r, [&](const channel::MethodError &e) { throwBookmarkError(e, path); });
    // A call can succeed and still carry null. No bookmark was made then, so it is reported as a
    // failed creation.
    if (!data)
        throw BookmarkError::createFailed(path, QStringLiteral("channel returned null"));
    co_return *data;
}

QCoro::Task<BookmarkResolution> BookmarkChannel::resolve(QString bookmarkData)
{
    const bm::ResolveRequest request { bookmarkData };
    const auto r = co_await m_channel.call<bm::ResolveBookmark>(request);
    // The request holds bookmark data and no path, hence the empty string for the handler.
    const bm::ResolveReply resolution
        = replyOf(r, [](const channel::MethodError &e) { throwBookmarkError(e, QString()); });
    if (!resolution)
        throw BookmarkError::resolveFailed(QStringLiteral("channel returned null"));
    co_return BookmarkResolution { resolution->resolvedPath, resolution->isStale };
}

QCoro::Task<> BookmarkChannel::stopAccessing(QString path)
{
    const bm::StopAccessingRequest request { path };
    const auto r = co_await m_channel.call<bm::StopAccessing>(request);
    // A coded failure is logged and not thrown, so a caller giving up access is not interrupted by
    // it.
    if (r.kind == CallResult<channel::contracts::None>::Kind::Error)
        log().w(QStringLiteral("stopAccessing failed for %1: %2 %3").arg(path, r.error.code, r.error.message));
}

QCoro::Task<std::optional<SecurityScopedBookmark>> BookmarkChannel::createBookmarkFromPicker(
    std::optional<QString> prompt, std::optional<QString> message, std::optional<QString> initialPath)
{
    const bm::FolderPickerRequest request { prompt, message, initialPath };
    const auto r = co_await m_channel.call<bm::CreateBookmarkFromPicker>(request);
    // No path is known before the user picks one, so the word picker fills its place in the error.
    const bm::PickerReply picked
        = replyOf(r, [](const channel::MethodError &e) { throwBookmarkError(e, QStringLiteral("picker")); });
    if (!picked)
        co_return std::nullopt;
    co_return bookmarkOf(*picked);
}

FileSystemBridge::FileSystemBridge(channel::Endpoint &host)
    : m_channel(host)
{
}

std::unique_ptr<FileSystemBridge> FileSystemBridge::create(AppScope &scope)
{
    return std::make_unique<FileSystemBridge>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<std::optional<SecurityScopedBookmark>> FileSystemBridge::pickFolderWithBookmark()
{
    const auto r = co_await m_channel.call<bm::CreateBookmarkFromPicker>(bm::FolderPickerRequest {});
    // The same host call as createBookmarkFromPicker, but with an empty request and with coded
    // failures thrown as PlatformException.
    const bm::PickerReply picked = replyOf(r, throwPlatformError);
    if (!picked)
        co_return std::nullopt;
    co_return bookmarkOf(*picked);
}

QCoro::Task<std::optional<SecurityScopedBookmark>> FileSystemBridge::pickImageWithBookmark(
    QStringList allowedExtensions, QString purpose)
{
    const bm::ImagePickerRequest request { allowedExtensions, purpose };
    const auto r = co_await m_channel.call<bm::CreateImageBookmarkFromPicker>(request);
    const bm::PickerReply picked = replyOf(r, throwPlatformError);
    if (!picked)
        co_return std::nullopt;
    co_return bookmarkOf(*picked);
}

QCoro::Task<std::optional<QString>> FileSystemBridge::pickFile(
    QStringList allowedExtensions, QString typeLabel, std::optional<QString> initialFolder)
{
    const bm::PickFileRequest request { allowedExtensions, typeLabel, initialFolder };
    const auto r = co_await m_channel.call<bm::PickFile>(request);
    // The reply is already an optional path, so a null answer passes straight through as nullopt.
    co_return replyOf(r, throwPlatformError);
}

FinderRevealer::FinderRevealer(channel::Endpoint &host)
    : m_channel(host)
{
}

std::unique_ptr<FinderRevealer> FinderRevealer::create(AppScope &scope)
{
    return std::make_unique<FinderRevealer>(scope.get<HostEndpoint>().channels());
}

QCoro::Task<> FinderRevealer::reveal(QString path)
{
    const finder::RevealRequest request { path };
    const auto r = co_await m_channel.call<finder::Reveal>(request);
    using Kind = CallResult<channel::contracts::None>::Kind;
    // Reveal has no value to return, so the kind is checked directly instead of through replyOf.
    if (r.kind == Kind::Error)
        throw channel::PlatformException(r.error.code, r.error.message);
    if (r.kind == Kind::NotImplemented)
        throw UnexpectedReplyError("The host does not implement reveal");
}

} // namespace orvanta::app
