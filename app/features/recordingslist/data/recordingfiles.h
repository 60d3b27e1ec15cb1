// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/recording/domain/recordingoutput.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <optional>

namespace orvanta::app::recordingslist {

/// Every file of a recording the app wrote: the video, then the audio sidecar and the
/// caption transcript and the chapters file when there are any, and those beside the
/// video with its name whether the stop reply named them or not (an unfinished sidecar, a
/// leftover ".tmp" of the finish).
QStringList filesOf(const RecordingOutput &output);

/// The files of a recording that failed on the way: the part of the video that was saved,
/// and the audio sidecar and transcript beside it with the same name (the recorder claims
/// those names with the video's, so they belong to it).
QStringList filesOfSavedPart(const QString &savedPath);

/// The sizes the recovery sheet shows; a file that cannot be read counts 0.
struct FileSizes {
    qint64 video = 0;
    std::optional<qint64> audio;
    std::optional<qint64> transcript;
    friend bool operator==(const FileSizes &, const FileSizes &) = default;
};

/// Reads the sizes of output's files off the GUI thread.
QCoro::Task<FileSizes> loadFileSizes(RecordingOutput output);

/// Deletes each existing file, silently: a failure is logged with the tag "RecoverySheet"
/// as "Discard could not delete <path>: <error>" and the rest go on. Off the GUI thread.
QCoro::Task<> deleteSilently(QStringList paths);

} // namespace orvanta::app::recordingslist
