// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/durablefile.h"
#include "media/textcue.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvanta::host {

/// A chapter as the finished file's index carries it: a start and a title.
struct FinishChapter {
    std::int64_t startMs = 0;
    QString title;
};

/// What the sample tables cannot tell: the audio encoder's priming, which the fragments
/// carry moved later by that much (a fragment cannot start before zero), and where the
/// audio really ends, both in 48 kHz ticks of the recording's timeline (end -1: the last
/// packet's end).
struct Mp4FinishOptions {
    std::int64_t audioPrimingTicks = 0;
    std::int64_t audioEndTicks = -1;
    /// The recording's end in microseconds: no track is shown past it (the last frame's
    /// guessed length would), -1: each track's own end.
    std::int64_t endUs = -1;
    std::vector<FinishChapter> chapters;
    /// Captions (plain text) for a text track, cut to the end like the transcript's.
    std::vector<TextCue> captions;
};

/// Makes a fragmented MP4 (an empty `moov` with `mvex`, then `moof`/`mdat` pairs) a
/// regular one without copying its media: a complete `moov` (sample tables, the audio's
/// edit list, chapters; with captions an `mdat` of timed text before it and a `tx3g` text
/// track) is appended after the last fragment and flushed, then the
/// superseded boxes become `free` boxes, the first `moov` first, then each `moof`. At every
/// moment the file plays. A torn box at the end (a crash while a fragment was written) is
/// cut off first. Answers the failure text; the file is then still the fragmented one.
std::optional<QString> finishFragmentedMp4InPlace(
    const QString &path, const Mp4FinishOptions &options, FileOperations &operations);

} // namespace orvanta::host
