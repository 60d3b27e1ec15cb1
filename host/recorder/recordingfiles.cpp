// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/recordingfiles.h"

#include "media/mediawriter.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace orvanta::host {

// Works out a recording's pixel size and its file names. reserveOutputPath changes the disk,
// creating the folder and an empty file, and companionPath splits a name into stem and suffix by
// the same rule, so companions of a numbered recording carry its number.
QSize recordingSize(QSizeF windowPoints, qreal devicePixelRatio, int maxLongEdge)
{
    int w = int(devicePixelRatio * windowPoints.width());
    int h = int(devicePixelRatio * windowPoints.height());
    if (w > maxLongEdge || h > maxLongEdge) {
        // For example, 3000 x 2002 with a limit of 1920 has a ratio of 1.5625 and becomes 1920 x
        // 1281; the return then lowers the height to 1280.
        const double ratio = double(std::max(w, h)) / maxLongEdge;
        w = int(w / ratio);
        h = int(h / ratio);
    }
    return {w - w % 2, h - h % 2};
}

QString companionPath(const QString &path, const QString &suffix)
{
    const QFileInfo info(path);
    const QString stem = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(stem + suffix);
}

QString reserveOutputPath(const QString &path, const QStringList &companionSuffixes)
{
    const QFileInfo info(QDir::cleanPath(path));
    QDir folder = info.dir();
    if (!folder.mkpath(QStringLiteral(".")))
        throw MediaError(QStringLiteral("cannot create the folder %1").arg(folder.path()));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? stem : QStringLiteral("%1 (%2)").arg(stem).arg(n);
        const QString candidate = folder.filePath(name + suffix);
        bool companionTaken = false;
        for (const QString &other : companionSuffixes)
            companionTaken = companionTaken || QFileInfo::exists(folder.filePath(name + other));
        // A taken companion rules out the whole number, so the files keep one stem: an existing
        // talk.m4a moves talk.mp4 on to "talk (2).mp4".
        if (companionTaken)
            continue;
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        // Only a taken name is worth another number; an error such as a missing permission ends
        // the search.
        if (errno != EEXIST)
            throw MediaError(QStringLiteral("cannot create %1: %2").arg(candidate, QString::fromLocal8Bit(std::strerror(errno))));
    }
    throw MediaError(QStringLiteral("no free file name for %1").arg(path));
}

} // namespace orvanta::host
