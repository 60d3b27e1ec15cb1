// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Method names, argument and reply keys and error codes of the channels, defined once for
// the client and the host handler. docs/channels.md describes what each one means.
namespace orvanta::channel::protocol {

namespace bookmarks {
inline const QString createBookmark = QStringLiteral("createBookmark");
inline const QString resolveBookmark = QStringLiteral("resolveBookmark");
inline const QString stopAccessing = QStringLiteral("stopAccessing");
inline const QString createBookmarkFromPicker = QStringLiteral("createBookmarkFromPicker");
inline const QString createImageBookmarkFromPicker = QStringLiteral("createImageBookmarkFromPicker");

inline const QString path = QStringLiteral("path");
inline const QString bookmarkData = QStringLiteral("bookmarkData");
inline const QString resolvedPath = QStringLiteral("resolvedPath");
inline const QString isStale = QStringLiteral("isStale");
inline const QString initialPath = QStringLiteral("initialPath");
inline const QString message = QStringLiteral("message");
inline const QString prompt = QStringLiteral("prompt");
inline const QString allowedExtensions = QStringLiteral("allowedExtensions");
inline const QString purpose = QStringLiteral("purpose");
} // namespace bookmarks

namespace finder {
inline const QString reveal = QStringLiteral("reveal");
inline const QString path = QStringLiteral("path");
} // namespace finder

} // namespace orvanta::channel::protocol
