// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace orvanta::host {

/// The file-system steps that make a finished file survive a power cut. The recorder's
/// writers go through this seam, so tests can watch the order of the steps or make one fail.
class FileOperations {
public:
    virtual ~FileOperations() = default;
    /// Flushes the file's data to disk; answers the system's failure text, or none.
    virtual std::optional<QString> syncFile(const QString &path) = 0;

    /// The real file system.
    static std::shared_ptr<FileOperations> system();
};

/// A clear reason for a failed write, from an FFmpeg error code ("No space left on the
/// device" rather than the bare system text).
QString writeFailureReason(int ffmpegCode);

} // namespace orvanta::host
