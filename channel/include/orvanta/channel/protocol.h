// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Method names, argument and reply keys and error codes of the channels, defined once for
// the client and the host handler. docs/channels.md describes what each one means.
namespace orvanta::channel::protocol {

namespace bookmarks {
// Holds the words that travel inside channel messages, grouped in one namespace per channel area.
// A caller puts a method name in a MethodCall and its arguments in a map under these keys, and the
// handler compares and looks up the same constants. Each constant's text equals its identifier,
// and matching is exact and case-sensitive. The same word may appear in several namespaces, so use
// the constants qualified.
inline const QString createBookmark = QStringLiteral("createBookmark");
inline const QString resolveBookmark = QStringLiteral("resolveBookmark");
inline const QString stopAccessing = QStringLiteral("stopAccessing");
inline const QString createBookmarkFromPicker = QStringLiteral("createBookmarkFromPicker");
inline const QString createImageBookmarkFromPicker = QStringLiteral("createImageBookmarkFromPicker");
inline const QString pickFile = QStringLiteral("pickFile");

// Map keys start here. Looking up an absent key in a Value map yields a null Value, and its typed
// views are then empty, so a misspelt key looks like an omitted argument instead of raising an
// error.
inline const QString path = QStringLiteral("path");
inline const QString bookmarkData = QStringLiteral("bookmarkData");
inline const QString resolvedPath = QStringLiteral("resolvedPath");
inline const QString isStale = QStringLiteral("isStale");
inline const QString initialPath = QStringLiteral("initialPath");
inline const QString message = QStringLiteral("message");
inline const QString prompt = QStringLiteral("prompt");
inline const QString allowedExtensions = QStringLiteral("allowedExtensions");
inline const QString purpose = QStringLiteral("purpose");
inline const QString typeLabel = QStringLiteral("typeLabel");
} // namespace bookmarks

namespace finder {
inline const QString reveal = QStringLiteral("reveal");
// Same text as bookmarks::path but a separate constant; importing both namespaces with
// using-directives makes a plain path ambiguous.
inline const QString path = QStringLiteral("path");
} // namespace finder

namespace lifecycle {
inline const QString quit = QStringLiteral("quit");
inline const QString event = QStringLiteral("event");
inline const QString quitRequested = QStringLiteral("quitRequested");
inline const QString reason = QStringLiteral("reason");
// Keep this qualified: the C library also declares a global signal, and a using-directive for this
// namespace can make the bare name ambiguous.
inline const QString signal = QStringLiteral("signal");
inline const QString window = QStringLiteral("window");
} // namespace lifecycle

namespace webContent {
inline const QString beginPage = QStringLiteral("beginPage");
inline const QString endPage = QStringLiteral("endPage");
inline const QString openExternal = QStringLiteral("openExternal");

// Keys from here on; the three names above are methods.
inline const QString folder = QStringLiteral("folder");
inline const QString protectedFolders = QStringLiteral("protectedFolders");
inline const QString page = QStringLiteral("page");
inline const QString url = QStringLiteral("url");
} // namespace webContent

namespace recorder {
// These six are methods called on the recorder channel, while the event words further down travel
// on orvanta/recorder_events.
inline const QString start = QStringLiteral("start");
inline const QString stop = QStringLiteral("stop");
inline const QString pause = QStringLiteral("pause");
inline const QString resume = QStringLiteral("resume");
inline const QString status = QStringLiteral("status");
// One letter away from chapters below: this is the method, whereas chapters is a key in the stop
// reply.
inline const QString chapter = QStringLiteral("chapter");

inline const QString outputPath = QStringLiteral("outputPath");
inline const QString audioSidecar = QStringLiteral("audioSidecar");
inline const QString maxLongEdge = QStringLiteral("maxLongEdge");
inline const QString averageBitRate = QStringLiteral("averageBitRate");
// chapter
inline const QString title = QStringLiteral("title");
inline const QString key = QStringLiteral("key");

// The stop reply (read on the application side through its map form).
inline const QString mp4 = QStringLiteral("mp4");
inline const QString m4a = QStringLiteral("m4a");
inline const QString durationMs = QStringLiteral("durationMs");
// A different key from reason, which belongs to the event maps, so looking up one never finds the
// other.
inline const QString sidecarFailureReason = QStringLiteral("sidecarFailureReason");
inline const QString vtt = QStringLiteral("vtt");
inline const QString chapters = QStringLiteral("chapters");
inline const QString chapterCount = QStringLiteral("chapterCount");
// status
inline const QString isRecording = QStringLiteral("isRecording");
// Kept apart from isRecording, so a status reply can carry the two flags independently.
inline const QString isPaused = QStringLiteral("isPaused");
inline const QString frames = QStringLiteral("frames");
inline const QString writtenMs = QStringLiteral("writtenMs");
// orvanta/recorder_events: one map per event
inline const QString event = QStringLiteral("event");
inline const QString failed = QStringLiteral("failed");
inline const QString droppingFrames = QStringLiteral("droppingFrames");
inline const QString microphoneSilent = QStringLiteral("microphoneSilent");
inline const QString microphoneSound = QStringLiteral("microphoneSound");
inline const QString device = QStringLiteral("device");
// This, diskLow and diskAlmostFull are three distinct words; a comparison with one does not match
// the others.
inline const QString diskSpaceShort = QStringLiteral("diskSpaceShort");
inline const QString diskLow = QStringLiteral("diskLow");
inline const QString minutesLeft = QStringLiteral("minutesLeft");
/// The recording ended by itself and was finished like a stop (reason says why).
inline const QString stopped = QStringLiteral("stopped");
inline const QString diskAlmostFull = QStringLiteral("diskAlmostFull");
// Read together with stopped to learn why the recording ended. It has the same text as
// lifecycle::reason but sits in another channel's maps.
inline const QString reason = QStringLiteral("reason");
inline const QString path = QStringLiteral("path");
} // namespace recorder

} // namespace orvanta::channel::protocol
