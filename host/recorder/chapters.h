// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvanta::host {

/// A chapter as marked while recording: from startMs on the recording's timeline (paused
/// time cut out) the stage shows the slot key, titled title. It ends where the next begins.
struct ChapterMark {
    std::int64_t startMs = 0;
    QString key;
    QString title;
    friend bool operator==(const ChapterMark &, const ChapterMark &) = default;
};

/// A finished chapter, as the files carry it.
struct Chapter {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    QString title;
    friend bool operator==(const Chapter &, const Chapter &) = default;
};

/// A switch shorter than this renames the current chapter instead of starting one.
inline constexpr std::int64_t kChapterRenameMs = 2000;

/// The chapters after the stage switched to mark.key at mark.startMs: the first chapter
/// starts at 0; a switch less than kChapterRenameMs after the current chapter began
/// renames it (its start stays); neighbours showing the same slot merge into the first.
std::vector<ChapterMark> withChapterMark(std::vector<ChapterMark> chapters, ChapterMark mark);

/// The chapters of a recording of durationMs: each ends where the next begins, the last at
/// the end; chapters starting at or after the end are dropped.
std::vector<Chapter> finishedChapters(const std::vector<ChapterMark> &chapters, std::int64_t durationMs);

/// The WebVTT chapters file (the form of `<track kind="chapters">`).
QByteArray chaptersVtt(const std::vector<Chapter> &chapters);

/// Writes the chapters file at path, which must not exist. Returns the path, or none when
/// it cannot be written (logged).
std::optional<QString> writeChaptersVtt(const QString &path, const std::vector<Chapter> &chapters);

} // namespace orvanta::host
