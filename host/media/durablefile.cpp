// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/durablefile.h"

#include "media/ffmpeg.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvanta::host {

namespace {

// Flushes a finished file to disk and turns failures into readable text. The FileOperations
// returned by system() passes syncFile to syncPath, which answers no value on success and
// otherwise a message built from errno by systemText. writeFailureReason works apart from that
// path, on FFmpeg codes.
QString systemText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

std::optional<QString> syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("cannot open %1: %2").arg(path, systemText(errno));
    std::optional<QString> failure;
    // The text is built before close(), which may itself change errno.
    if (::fsync(fd) != 0)
        failure = QStringLiteral("cannot flush %1 to disk: %2").arg(path, systemText(errno));
    ::close(fd);
    return failure;
}

class SystemFileOperations final : public FileOperations {
public:
    std::optional<QString> syncFile(const QString &path) override { return syncPath(path, O_RDONLY); }
};

} // namespace

std::shared_ptr<FileOperations> FileOperations::system()
{
    // One stateless object serves all callers; the static is initialised once, even with several
    // threads.
    static const auto instance = std::make_shared<SystemFileOperations>();
    return instance;
}

QString writeFailureReason(int ffmpegCode)
{
    // AVERROR negates an errno value, so these cases match FFmpeg's negative return codes.
    switch (ffmpegCode) {
    case AVERROR(ENOSPC):
        return QStringLiteral("No space left on the device");
    case AVERROR(EDQUOT):
        return QStringLiteral("The disk quota is used up");
    case AVERROR(EIO):
        return QStringLiteral("The disk reported an input/output error");
    default:
        return QStringLiteral("The recording could not be written: ") + ffmpegErrorText(ffmpegCode);
    }
}

} // namespace orvanta::host
