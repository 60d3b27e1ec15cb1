// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bookmarks/filepicker.h"

#include <orvanta/channel/methodchannel.h>

#include <QMap>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

namespace orvanta::host {

/// Answers "orvanta/bookmarks": makes bookmarks for paths, resolves them (opening access,
/// which here means checking the path is readable, and remembering it until
/// stopAccessing), and runs the folder, image and document panels. Holds the window weakly.
class BookmarksHandler {
public:
    /// Whether this user may open the path. Root passes every permission check, so tests
    /// that need a refusal substitute this.
    using AccessCheck = std::function<bool(const QString &path)>;

    BookmarksHandler(channel::Endpoint &endpoint, QPointer<QWindow> window, std::unique_ptr<FilePicker> picker,
                     AccessCheck canOpen = {});
    ~BookmarksHandler();
    BookmarksHandler(const BookmarksHandler &) = delete;
    BookmarksHandler &operator=(const BookmarksHandler &) = delete;

    /// Paths whose access is open, by path (the window's activeBookmarkUrls).
    const QMap<QString, QString> &activeBookmarkUrls() const { return m_active; }

    void handle(const channel::MethodCall &call, const channel::MethodResultSink &result);

private:
    void createBookmark(const channel::Value &args, const channel::MethodResultSink &result);
    void resolveBookmark(const channel::Value &args, const channel::MethodResultSink &result);
    void stopAccessing(const channel::Value &args, const channel::MethodResultSink &result);
    void pickFolder(const channel::Value &args, const channel::MethodResultSink &result);
    void pickImage(const channel::Value &args, const channel::MethodResultSink &result);
    void pickFile(const channel::Value &args, const channel::MethodResultSink &result);
    void replyWithPick(const std::optional<QString> &path, const channel::MethodResultSink &result);

    channel::MethodChannel m_channel;
    QPointer<QWindow> m_window;
    std::unique_ptr<FilePicker> m_picker;
    AccessCheck m_canOpen;
    QMap<QString, QString> m_active;
};

/// Makes bookmark data for a path, or the system's description of the failure.
std::optional<QByteArray> makeBookmark(const QString &path, QString *failure);

} // namespace orvanta::host
