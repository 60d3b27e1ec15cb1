// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/securityscopedbookmark.h"

#include <orvanta/channel/contracts/bookmarks.h>
#include <orvanta/channel/contracts/finder.h>
#include <orvanta/channel/platformexception.h>

#include <QCoro/QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

namespace orvanta::app {

class AppScope;

/// The answer was not of the shape the protocol promises.
class UnexpectedReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A resolved bookmark: the path and whether the host found it stale.
struct BookmarkResolution {
    QString path;
    bool isStale = false;
    friend bool operator==(const BookmarkResolution &, const BookmarkResolution &) = default;
};

/// Client of the host's bookmarks channel. Host failures become BookmarkErrors.
class BookmarkChannel {
public:
    explicit BookmarkChannel(channel::Endpoint &host);
    static std::unique_ptr<BookmarkChannel> create(AppScope &scope);
    virtual ~BookmarkChannel() = default;

    /// Bookmark data (Base64) for a path.
    virtual QCoro::Task<QString> create(QString path);
    /// Resolves bookmark data; the host opens access to the path until stopAccessing.
    virtual QCoro::Task<BookmarkResolution> resolve(QString bookmarkData);
    /// Closes access the host opened; never fails (failures are logged).
    virtual QCoro::Task<> stopAccessing(QString path);
    /// The folder panel; none when the user cancelled.
    virtual QCoro::Task<std::optional<SecurityScopedBookmark>> createBookmarkFromPicker(
        std::optional<QString> prompt = std::nullopt, std::optional<QString> message = std::nullopt,
        std::optional<QString> initialPath = std::nullopt);

protected:
    channel::contracts::Client<channel::contracts::bookmarks::Contract> m_channel;
};

/// The host's folder, image and document panels; host failures pass through as PlatformException.
class FileSystemBridge {
public:
    explicit FileSystemBridge(channel::Endpoint &host);
    static std::unique_ptr<FileSystemBridge> create(AppScope &scope);
    virtual ~FileSystemBridge() = default;

    virtual QCoro::Task<std::optional<SecurityScopedBookmark>> pickFolderWithBookmark();
    virtual QCoro::Task<std::optional<SecurityScopedBookmark>> pickImageWithBookmark(
        QStringList allowedExtensions, QString purpose);
    /// The document panel: the chosen file's path, or none when the user cancelled. No
    /// bookmark is made: the caller decides whether the file needs one.
    virtual QCoro::Task<std::optional<QString>> pickFile(
        QStringList allowedExtensions, QString typeLabel, std::optional<QString> initialFolder);

private:
    channel::contracts::Client<channel::contracts::bookmarks::Contract> m_channel;
};

/// Shows a file selected in the file manager; host failures pass through as PlatformException.
class FinderRevealer {
public:
    explicit FinderRevealer(channel::Endpoint &host);
    static std::unique_ptr<FinderRevealer> create(AppScope &scope);
    virtual ~FinderRevealer() = default;

    virtual QCoro::Task<> reveal(QString path);

private:
    channel::contracts::Client<channel::contracts::finder::Contract> m_channel;
};

/// Reads a picker answer: bookmarkData and resolvedPath must be texts; isStale optional.
SecurityScopedBookmark bookmarkFromPickerReply(const channel::Value &reply);

} // namespace orvanta::app
