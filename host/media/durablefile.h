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
    /// Each answers the system's failure text, or none.
    virtual std::optional<QString> syncFile(const QString &path) = 0;
    virtual std::optional<QString> rename(const QString &from, const QString &to) = 0;
    virtual std::optional<QString> syncFolder(const QString &folder) = 0;

    /// The real file system.
    static std::shared_ptr<FileOperations> system();
};

/// Replaces target with the finished file at temp: temp's data reaches the disk before the
/// rename and the folder entry after it, so a power cut leaves either the old file
/// (the crash-safe fragmented copy) or the whole new one. Answers the failure text of the
/// first step that failed; temp is then left for the caller to remove.
std::optional<QString> replaceDurably(FileOperations &ops, const QString &temp, const QString &target);

/// A clear reason for a failed write, from an FFmpeg error code ("No space left on the
/// device" rather than the bare system text).
QString writeFailureReason(int ffmpegCode);

} // namespace orvanta::host
