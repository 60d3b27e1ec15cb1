// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

namespace orvanta::app::recordingslist {

/// The recovery sheet's own byte format: "512 B", "1.5 KB", "10 KB", "118 MB"; below 1 "0 B".
QString sheetBytes(qint64 bytes);
/// The recovery sheet's duration: "mm:ss" under an hour, else "hh:mm:ss" (seconds cut).
QString sheetDuration(std::chrono::milliseconds duration);
/// A path as the list shows it: longer than 48 characters → "…" + its last 45.
QString shortenedPath(const QString &path);
/// "+<k> more recording<s> in folder." for entries the list leaves out.
QString moreRecordingsLine(int notShown);
/// The path with its extension (after the last dot of the file name) replaced by ext
/// (".m4a"), or ext appended when the name has none.
QString withExtension(const QString &path, const QString &ext);

namespace texts {
inline const QString notConfigured = QStringLiteral("Output folder not configured. Set it in workspace settings.");
inline const QString loadFailed = QStringLiteral("Failed to load recordings.");
inline const QString retry = QStringLiteral("Retry");
inline const QString empty = QStringLiteral("No recordings yet. Press Ctrl+R to start your first one.");
inline const QString showInFolder = QStringLiteral("Show in Folder");
inline const QString savedPartPath = QStringLiteral("Saved part");
inline const QString showAudioInFolder = QStringLiteral("Show audio in Folder");
inline const QString showTranscriptInFolder = QStringLiteral("Show transcript in Folder");
inline const QString stoppedTitle = QStringLiteral("Recording stopped");
inline const QString failedTitle = QStringLiteral("Recording failed");
inline const QString durationLabel = QStringLiteral("Duration");
inline const QString videoLabel = QStringLiteral("Video (.mp4)");
inline const QString audioLabel = QStringLiteral("Audio (.m4a)");
inline const QString transcriptLabel = QStringLiteral("Transcript (.vtt)");
inline const QString chaptersLabel = QStringLiteral("Chapters");
inline const QString pending = QStringLiteral("…");
inline const QString sizesFailed = QStringLiteral("Could not read file sizes.");
inline const QString discard = QStringLiteral("Discard");
inline const QString openFolder = QStringLiteral("Open Folder");
inline const QString close = QStringLiteral("Close");
inline const QString cancel = QStringLiteral("Cancel");
inline const QString discardTitle = QStringLiteral("Discard this recording?");
inline const QString discardText = QStringLiteral("This cannot be undone.");
} // namespace texts

} // namespace orvanta::app::recordingslist
