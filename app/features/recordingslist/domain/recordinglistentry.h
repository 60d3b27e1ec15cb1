// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvanta::app {

/// One video file found in a recordings folder, with the sidecar audio and the caption
/// transcript written beside it. The name follows from the path and takes no part in
/// equality.
struct RecordingListEntry {
    QString path; ///< absolute path of the ".mp4"
    QString name; ///< its last path component
    qint64 sizeBytes = 0;
    QDateTime modified;
    std::optional<QString> m4aPath; ///< same path with ".m4a", when that file exists
    std::optional<qint64> m4aSizeBytes;
    std::optional<QString> vttPath; ///< same path with ".vtt", when that file exists
    std::optional<qint64> vttSizeBytes;

    friend bool operator==(const RecordingListEntry &a, const RecordingListEntry &b)
    {
        return a.path == b.path && a.sizeBytes == b.sizeBytes && a.modified == b.modified && a.m4aPath == b.m4aPath
            && a.m4aSizeBytes == b.m4aSizeBytes && a.vttPath == b.vttPath && a.vttSizeBytes == b.vttSizeBytes;
    }
};

size_t qHash(const RecordingListEntry &entry, size_t seed = 0);

} // namespace orvanta::app
