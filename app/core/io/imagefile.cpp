// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/imagefile.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta::app {

QImage readLocalImage(const QString &path, const std::function<QSize(QSize)> &decodeSize)
{
    // Opened without blocking and checked on the open file: a named pipe or a device
    // would hang the reader, and a check on the name could be raced by a swap.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxImageBytes) {
        ::close(fd);
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(int(kMaxImagePixels * 4 / (1024 * 1024)));
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxImagePixels)
        return {};
    if (decodeSize) {
        if (const QSize scaled = decodeSize(size); scaled.isValid() && scaled != size)
            reader.setScaledSize(scaled);
    }
    return reader.read();
}

} // namespace orvanta::app
