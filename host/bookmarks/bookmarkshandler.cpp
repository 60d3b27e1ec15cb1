// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookmarks/bookmarkshandler.h"

#include "bookmarks/bookmarkrecord.h"
#include "common/windowguard.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/protocol.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace orvanta::host {

namespace proto = channel::protocol::bookmarks;

using channel::MethodCall;
using channel::MethodResultSink;
using channel::Value;
using channel::ValueMap;

namespace {

/// Text argument, or none when missing or of another type.
std::optional<QString> textArg(const Value &args, const QString &key)
{
    return args[key].toText();
}

/// Readable for a file; readable and enterable for a folder.
bool canOpen(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int mode = QFileInfo(path).isDir() ? (R_OK | X_OK) : R_OK;
    return ::access(native.constData(), mode) == 0;
}

const QStringList kDefaultImageExtensions
    = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("svg") };

} // namespace

std::optional<QByteArray> makeBookmark(const QString &path, QString *failure)
{
    if (path.isEmpty()) {
        if (failure)
            *failure = QStringLiteral("The path is empty");
        return std::nullopt;
    }
    const QString absolute = QDir::cleanPath(QDir(QDir::rootPath()).absoluteFilePath(path));
    auto id = identityOf(absolute, failure);
    if (!id)
        return std::nullopt;
    BookmarkRecord record { absolute, id->device, id->inode };
    return record.encode().toBase64();
}

BookmarksHandler::BookmarksHandler(
    channel::Endpoint &endpoint, QPointer<QWindow> window, std::unique_ptr<FilePicker> picker, AccessCheck canOpenPath)
    : m_channel(endpoint, channel::names::bookmarks)
    , m_window(std::move(window))
    , m_picker(std::move(picker))
    , m_canOpen(canOpenPath ? std::move(canOpenPath) : AccessCheck(canOpen))
{
    m_channel.setMethodCallHandler(
        [this](const MethodCall &call, const MethodResultSink &result) { handle(call, result); });
}

BookmarksHandler::~BookmarksHandler()
{
    m_channel.setMethodCallHandler({});
}

void BookmarksHandler::handle(const MethodCall &call, const MethodResultSink &result)
{
    if (!ensureWindow(m_window, result))
        return;
    // Anything but a map counts as an empty map.
    const Value args = call.arguments.asMap() ? call.arguments : Value(ValueMap {});
    if (call.method == proto::createBookmark)
        createBookmark(args, result);
    else if (call.method == proto::resolveBookmark)
        resolveBookmark(args, result);
    else if (call.method == proto::stopAccessing)
        stopAccessing(args, result);
    else if (call.method == proto::createBookmarkFromPicker)
        pickFolder(args, result);
    else if (call.method == proto::createImageBookmarkFromPicker)
        pickImage(args, result);
    else if (call.method == proto::pickFile)
        pickFile(args, result);
    else
        result.notImplemented();
}

void BookmarksHandler::createBookmark(const Value &args, const MethodResultSink &result)
{
    const auto path = textArg(args, proto::path);
    if (!path) {
        result.error(QStringLiteral("badArguments"), QStringLiteral("path missing"));
        return;
    }
    QString failure;
    auto data = makeBookmark(*path, &failure);
    if (!data) {
        result.error(QStringLiteral("createFailed"), failure);
        return;
    }
    result.success(QString::fromLatin1(*data));
}

void BookmarksHandler::resolveBookmark(const Value &args, const MethodResultSink &result)
{
    const auto text = textArg(args, proto::bookmarkData);
    std::optional<BookmarkRecord> record;
    if (text) {
        auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        bool ascii = true;
        for (QChar c : *text)
            ascii = ascii && c.unicode() < 0x80;
        if (decoded && ascii && !text->isEmpty())
            record = BookmarkRecord::decode(*decoded);
    }
    if (!record) {
        result.error(QStringLiteral("badArguments"), QStringLiteral("bookmarkData missing or invalid base64"));
        return;
    }
    QString failure;
    auto id = identityOf(record->path, &failure);
    if (!id) {
        result.error(QStringLiteral("resolveFailed"), failure);
        return;
    }
    const bool stale = id->device != record->device || id->inode != record->inode;
    if (!m_canOpen(record->path)) {
        result.error(
            QStringLiteral("accessDenied"), QStringLiteral("startAccessingSecurityScopedResource returned false"));
        return;
    }
    m_active.insert(record->path, record->path);
    result.success(ValueMap { { proto::resolvedPath, record->path }, { proto::isStale, stale } });
}

void BookmarksHandler::stopAccessing(const Value &args, const MethodResultSink &result)
{
    if (const auto path = textArg(args, proto::path))
        m_active.remove(*path);
    result.success();
}

void BookmarksHandler::pickFolder(const Value &args, const MethodResultSink &result)
{
    FolderPickerRequest request;
    request.prompt = textArg(args, proto::prompt).value_or(QStringLiteral("Choose Folder"));
    request.message = textArg(args, proto::message).value_or(QString());
    request.initialFolder = textArg(args, proto::initialPath).value_or(QString());
    replyWithPick(m_picker->pickFolder(request), result);
}

void BookmarksHandler::pickImage(const Value &args, const MethodResultSink &result)
{
    ImagePickerRequest request;
    request.prompt = QStringLiteral("Choose Image");
    request.extensions = kDefaultImageExtensions;
    if (const auto *list = args[proto::allowedExtensions].asList()) {
        QStringList exts;
        for (const Value &v : *list)
            if (auto t = v.toText(); t && !t->isEmpty())
                exts << t->toLower();
        request.extensions = exts;
    }
    replyWithPick(m_picker->pickImage(request), result);
}

void BookmarksHandler::pickFile(const Value &args, const MethodResultSink &result)
{
    FilePickerRequest request;
    request.typeLabel = textArg(args, proto::typeLabel).value_or(QString());
    request.initialFolder = textArg(args, proto::initialPath).value_or(QString());
    if (const auto *list = args[proto::allowedExtensions].asList())
        for (const Value &v : *list)
            if (auto t = v.toText(); t && !t->isEmpty())
                request.extensions << t->toLower();
    const std::optional<QString> chosen = m_picker->pickFile(request);
    // The application decides whether the file needs a bookmark: the path is all it gets.
    if (!chosen)
        result.success();
    else
        result.success(ValueMap { { proto::path, QDir::cleanPath(*chosen) } });
}

void BookmarksHandler::replyWithPick(const std::optional<QString> &path, const MethodResultSink &result)
{
    if (!path) {
        result.success();
        return;
    }
    QString failure;
    auto data = makeBookmark(*path, &failure);
    if (!data) {
        result.error(QStringLiteral("pickerFailed"), failure);
        return;
    }
    result.success(ValueMap { { proto::bookmarkData, QString::fromLatin1(*data) },
        { proto::resolvedPath, QDir::cleanPath(*path) }, { proto::isStale, false } });
}

} // namespace orvanta::host
