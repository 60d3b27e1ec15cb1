// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookmarks/bookmarkshandler.h"

#include "bookmarks/bookmarkrecord.h"
#include "common/windowguard.h"

#include <orvanta/channel/contracts/bookmarks.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace orvanta::host {

namespace bm = channel::contracts::bookmarks;
using channel::contracts::acceptRequest;
using channel::contracts::answer;

using channel::MethodCall;
using channel::MethodResultSink;
using channel::Value;
using channel::ValueMap;

namespace {

/// Readable for a file; readable and enterable for a folder.
bool canOpen(const QString &path)
{
    // access() takes the path as bytes in the file system's encoding, so the QString is converted
    // first.
    const QByteArray native = QFile::encodeName(path);
    // A path that does not exist is not a folder, so it is tested for R_OK alone and access()
    // refuses it.
    const int mode = QFileInfo(path).isDir() ? (R_OK | X_OK) : R_OK;
    return ::access(native.constData(), mode) == 0;
}

// Stands in when an image request carries no extension list. A list that is present but empty does
// not fall back to these.
const QStringList kDefaultImageExtensions
    = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("svg") };

} // namespace

// Shared by createBookmark() and replyWithPick(). The record stores the device and inode found
// now, which resolveBookmark() later compares with what is at the path then.
std::optional<QByteArray> makeBookmark(const QString &path, QString *failure)
{
    if (path.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("The path is empty");
        return std::nullopt;
    }
    // Relative paths are taken from the root, not from the working directory, so the result does
    // not depend on where the process was started: "docs/../a.md" becomes "/a.md".
    const QString absolute = QDir::cleanPath(QDir(QDir::rootPath()).absoluteFilePath(path));
    // The file must exist at this moment, since a bookmark without an identity could not show
    // later that the file was replaced.
    auto id = identityOf(absolute, failure);
    if (!id)
        return std::nullopt;
    BookmarkRecord record { absolute, id->device, id->inode };
    return record.encode().toBase64();
}

BookmarksHandler::BookmarksHandler(
    channel::Endpoint &endpoint, QPointer<QWindow> window, std::unique_ptr<FilePicker> picker, AccessCheck canOpenPath)
    : m_channel(endpoint, bm::channelName())
    , m_window(std::move(window))
    , m_picker(std::move(picker))
    , m_canOpen(canOpenPath ? std::move(canOpenPath) : AccessCheck(canOpen))
{
    // The lambda captures this, so the destructor has to take the handler off the channel again.
    m_channel.setMethodCallHandler(
        [this](const MethodCall &call, const MethodResultSink &result) { handle(call, result); });
}

BookmarksHandler::~BookmarksHandler()
{
    m_channel.setMethodCallHandler({});
}

void BookmarksHandler::handle(const MethodCall &call, const MethodResultSink &result)
{
    // Checked before the method name is looked at, so once the window is gone even an unknown
    // method gets the window error instead of notImplemented.
    if (!ensureWindow(m_window, result))
        return;
    // Anything but a map counts as an empty map.
    const Value args = call.arguments.asMap() ? call.arguments : Value(ValueMap {});
    if (call.method == bm::CreateBookmark::name())
        createBookmark(args, result);
    else if (call.method == bm::ResolveBookmark::name())
        resolveBookmark(args, result);
    else if (call.method == bm::StopAccessing::name())
        stopAccessing(args, result);
    else if (call.method == bm::CreateBookmarkFromPicker::name())
        pickFolder(args, result);
    else if (call.method == bm::CreateImageBookmarkFromPicker::name())
        pickImage(args, result);
    else if (call.method == bm::PickFile::name())
        pickFile(args, result);
    else
        result.notImplemented();
}

void BookmarksHandler::createBookmark(const Value &args, const MethodResultSink &result)
{
    const auto request = acceptRequest<bm::CreateBookmark>(args, result);
    if (!request)
        return;
    QString failure;
    // The failure text passes through makeBookmark() from identityOf() and ends up as the message
    // of the error reply.
    auto data = makeBookmark(request->path, &failure);
    if (!data) {
        result.error(bm::createFailed, failure);
        return;
    }
    answer<bm::CreateBookmark>(result, QString::fromLatin1(*data));
}

void BookmarksHandler::resolveBookmark(const Value &args, const MethodResultSink &result)
{
    const auto request = acceptRequest<bm::ResolveBookmark>(args, result);
    if (!request)
        return;
    const QString &text = request->bookmarkData;
    std::optional<BookmarkRecord> record;
    // With this option one invalid character fails the whole decode. The default would skip such
    // characters and could yield a different record.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1() cannot represent characters above 0xFF, so the original text is checked too and
    // not just its converted bytes.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // Empty text is valid Base64 for zero bytes, so it needs its own test here.
    if (decoded && ascii && !text.isEmpty())
        record = BookmarkRecord::decode(*decoded);
    if (!record) {
        result.error(bm::badArguments, bm::invalidBookmarkData);
        return;
    }
    QString failure;
    // The identity is looked up before access is checked, so a missing file is reported as
    // resolveFailed and not as accessDenied.
    auto id = identityOf(record->path, &failure);
    if (!id) {
        result.error(bm::resolveFailed, failure);
        return;
    }
    // A changed identity is reported, not refused: a record with inode 10 whose path now has inode
    // 12 still resolves, with stale set to true.
    const bool stale = id->device != record->device || id->inode != record->inode;
    if (!m_canOpen(record->path)) {
        result.error(bm::accessDenied, QStringLiteral("startAccessingSecurityScopedResource returned false"));
        return;
    }
    // Reached after both checks, so a refused path is not listed. The map keeps one entry per path
    // and does not count: resolving twice and calling stopAccessing once closes the access.
    m_active.insert(record->path, record->path);
    answer<bm::ResolveBookmark>(result, bm::Resolution { record->path, stale });
}

void BookmarksHandler::stopAccessing(const Value &args, const MethodResultSink &result)
{
    // The path must equal the stored one character for character, as it is not cleaned here. A
    // call without a path, or with one that is not open, still succeeds.
    if (const auto path = bm::StopAccessing::decodeRequest(args)->path)
        m_active.remove(*path);
    result.success();
}

void BookmarksHandler::pickFolder(const Value &args, const MethodResultSink &result)
{
    const bm::FolderPickerRequest asked = *bm::CreateBookmarkFromPicker::decodeRequest(args);
    FolderPickerRequest request;
    // The defaults apply to absent fields only; an empty prompt sent by the caller is kept.
    request.prompt = asked.prompt.value_or(QStringLiteral("Choose Folder"));
    request.message = asked.message.value_or(QString());
    request.initialFolder = asked.initialPath.value_or(QString());
    replyWithPick(m_picker->pickFolder(request), result);
}

namespace {

/// Lower-cased, without empty names.
QStringList extensionsOf(const QStringList &names)
{
    // Order and duplicates are kept: "PNG", "", "Svg" gives "png", "svg".
    QStringList exts;
    for (const QString &name : names)
        if (!name.isEmpty())
            exts << name.toLower();
    return exts;
}

} // namespace

void BookmarksHandler::pickImage(const Value &args, const MethodResultSink &result)
{
    const bm::ImagePickerRequest asked = *bm::CreateImageBookmarkFromPicker::decodeRequest(args);
    ImagePickerRequest request;
    request.prompt = QStringLiteral("Choose Image");
    // Absent and empty differ: no list means the default image types, while an empty list is
    // passed on as no extensions at all.
    request.extensions = asked.allowedExtensions ? extensionsOf(*asked.allowedExtensions) : kDefaultImageExtensions;
    replyWithPick(m_picker->pickImage(request), result);
}

void BookmarksHandler::pickFile(const Value &args, const MethodResultSink &result)
{
    const bm::PickFileRequest asked = *bm::PickFile::decodeRequest(args);
    FilePickerRequest request;
    request.typeLabel = asked.typeLabel.value_or(QString());
    request.initialFolder = asked.initialPath.value_or(QString());
    // Unlike pickImage(), an absent list has no default here and reaches the picker empty.
    request.extensions = extensionsOf(asked.allowedExtensions.value_or(QStringList()));
    const std::optional<QString> chosen = m_picker->pickFile(request);
    // The application decides whether the file needs a bookmark: the path is all it gets.
    answer<bm::PickFile>(result, chosen ? std::optional(QDir::cleanPath(*chosen)) : std::nullopt);
}

// The common end of pickFolder() and pickImage(); both reply in the form of
// CreateBookmarkFromPicker.
void BookmarksHandler::replyWithPick(const std::optional<QString> &path, const MethodResultSink &result)
{
    if (!path) {
        // Cancelling is a successful answer without a value, so the caller can tell it from
        // pickerFailed.
        answer<bm::CreateBookmarkFromPicker>(result, std::nullopt);
        return;
    }
    QString failure;
    auto data = makeBookmark(*path, &failure);
    if (!data) {
        result.error(bm::pickerFailed, failure);
        return;
    }
    answer<bm::CreateBookmarkFromPicker>(
        result, bm::PickedBookmark { QString::fromLatin1(*data), QDir::cleanPath(*path), false });
}

} // namespace orvanta::host
