// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/io/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <QLoggingCategory>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta::io {

namespace {

Q_LOGGING_CATEGORY(lcDurableFile, "orvanta.io")

// A Qt category like every other record, so the process's one log handler writes it.
void warn(const QString &message)
{
    qCWarning(lcDurableFile).noquote() << message;
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

[[noreturn]] void fail(const QString &operation, const QString &path, int err = errno)
{
    throw FileSystemError(operation, path, systemReason(err));
}

void writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("write"), path);
        }
        data += n;
        left -= n;
    }
}

// Closes fd in every case.
void writeSyncAndClose(int fd, const QByteArray &bytes, const QString &path)
{
    try {
        writeAll(fd, bytes, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fail(QStringLiteral("sync"), path, err);
    }
    if (::close(fd) != 0)
        fail(QStringLiteral("close"), path);
}

// A half-written copy on a full disk would only hold the space the next write needs.
struct RemoveUnlessMoved {
    const QByteArray &name;
    bool moved = false;
    ~RemoveUnlessMoved()
    {
        if (!moved)
            ::unlink(name.constData());
    }
};

/// True once moved; false with errno set otherwise (EEXIST: the name is taken).
bool moveWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // A file system without that flag: a second name, which is refused when taken.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return false;
    // Nor links (FAT and the like): looking first is all that is left.
    if (::access(to.constData(), F_OK) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

/// The system's failure text, or empty.
QString syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    QString failure;
    if (::fsync(fd) != 0)
        failure = systemReason(errno);
    ::close(fd);
    return failure;
}

} // namespace

FileSystemError::FileSystemError(const QString &operation, const QString &path, const QString &reason)
    : std::runtime_error((operation + QStringLiteral(" failed for ") + path + QStringLiteral(": ") + reason)
                             .toStdString())
    , m_path(path)
{
}

QString resolveSymlinks(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(current).constData(), buffer, sizeof buffer - 1);
        if (n < 0)
            return current; // not a link (or not there): this is the file
        const QString target = QFile::decodeName(QByteArray(buffer, n));
        current = QDir::cleanPath(QDir::isAbsolutePath(target) ? target
                                                               : QFileInfo(current).absolutePath() + u'/' + target);
    }
    throw FileSystemError(QStringLiteral("follow links"), path, systemReason(ELOOP));
}

DurableLock::DurableLock(const QString &target)
{
    const QString name = target + QStringLiteral(".lock");
    m_fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        fail(QStringLiteral("open lock"), name);
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        const int err = errno;
        ::close(m_fd);
        fail(QStringLiteral("lock"), name, err);
    }
}

DurableLock::~DurableLock()
{
    ::close(m_fd); // releases the lock
}

void writeDurably(const QString &path, const QByteArray &bytes, const DurableWriteOptions &options)
{
    const QString target = resolveSymlinks(path);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("create folder"), folder, QStringLiteral("mkpath failed"));
    std::optional<DurableLock> lock;
    if (options.lock)
        lock.emplace(target);

    const QString tmp = target + QStringLiteral(".tmp");
    const QByteArray tmpName = QFile::encodeName(tmp);
    const QByteArray targetName = QFile::encodeName(target);
    // Under the lock nobody else uses this name: a leftover of a crash is simply replaced.
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail(QStringLiteral("open"), tmp);
    RemoveUnlessMoved cleanup {tmpName};
    writeSyncAndClose(fd, bytes, tmp);

    if (options.beforeReplace)
        options.beforeReplace(target);

    if (options.keepPrevious && ::access(targetName.constData(), F_OK) == 0) {
        // A second name for the file about to be replaced, so the target never disappears;
        // made under a temporary name and renamed, so .previous is always whole.
        const QByteArray previous = targetName + ".previous";
        const QByteArray linking = previous + ".tmp";
        ::unlink(linking.constData());
        if (::link(targetName.constData(), linking.constData()) != 0) {
            warn(QStringLiteral("Could not keep the previous copy of ") + target + QStringLiteral(": ")
                 + systemReason(errno));
        } else {
            if (::rename(linking.constData(), previous.constData()) != 0)
                warn(QStringLiteral("Could not keep the previous copy of ") + target + QStringLiteral(": ")
                     + systemReason(errno));
            // rename() does nothing when both names are already the same file.
            ::unlink(linking.constData());
        }
    }

    if (::rename(tmpName.constData(), targetName.constData()) != 0)
        fail(QStringLiteral("rename"), target);
    cleanup.moved = true;
    // The new file is in place: from here on the write has happened.
    if (const QString failure = syncFolder(folder); !failure.isEmpty())
        warn(QStringLiteral("Saved ") + target + QStringLiteral(" but could not sync its folder: ") + failure);
}

std::optional<QString> writeNewDurably(const std::function<QString(int n)> &nameFor, const QByteArray &bytes, int tries)
{
    const QFileInfo first(nameFor(1));
    const QString folder = first.absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("create folder"), folder, QStringLiteral("mkpath failed"));
    // Hidden and of no other writer, so a crash leaves nothing that looks like the user's.
    QByteArray tmpName;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        const QString name = folder + QStringLiteral("/.") + first.fileName() + u'.'
            + QString::number(QRandomGenerator::global()->generate64(), 36) + QStringLiteral(".part");
        tmpName = QFile::encodeName(name);
        fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            fail(QStringLiteral("open"), name);
    }
    RemoveUnlessMoved cleanup {tmpName};
    writeSyncAndClose(fd, bytes, QFile::decodeName(tmpName));

    for (int n = 1; n <= tries; ++n) {
        const QString name = n == 1 ? first.absoluteFilePath() : QFileInfo(nameFor(n)).absoluteFilePath();
        if (!moveWithoutReplacing(tmpName, QFile::encodeName(name))) {
            if (errno == EEXIST)
                continue;
            fail(QStringLiteral("move into place"), name);
        }
        cleanup.moved = true;
        if (const QString failure = syncFolder(QFileInfo(name).absolutePath()); !failure.isEmpty())
            warn(QStringLiteral("Saved ") + name + QStringLiteral(" but could not sync its folder: ") + failure);
        return name;
    }
    return std::nullopt;
}

} // namespace orvanta::io
