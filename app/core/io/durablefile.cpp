// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/durablefile.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanta::app {

namespace {

// Replaces a file's content so that a crash leaves either the old or the new version under its
// name. The bytes go to a temporary file beside the target, are synced, and are renamed over it;
// then the folder is synced. A failure up to the rename throws and leaves the target's content as
// it was, while later ones, and those of the .previous copy, are only logged.
const TaggedLogger &logger()
{
    static const TaggedLogger instance(QStringLiteral("DurableFile"), lcIo());
    return instance;
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The default err reads errno at the call, so a caller that must close a descriptor first saves
// errno and passes it in.
[[noreturn]] void fail(const QString &operation, const QString &path, int err = errno)
{
    throw FileSystemError(operation, path, systemReason(err));
}

// write() may take fewer bytes than asked: of 10 bytes with 4 taken, data moves on by 4 and the
// loop retries the other 6. Empty input writes nothing and leaves an empty file.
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

/// The system's failure text, or empty.
QString syncFolder(const QString &folder)
{
    // Syncing a file does not store its name; the folder needs its own fsync, or a power loss
    // could undo the rename.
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
    // Bounds the walk, so links that point at each other end in ELOOP rather than an endless loop.
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(QFile::encodeName(current).constData(), buffer, sizeof buffer - 1);
        if (n < 0)
            return current; // not a link (or not there): this is the file
        // readlink() adds no terminating zero, so the length has to come from n.
        const QString target = QFile::decodeName(QByteArray(buffer, n));
        // A relative target counts from the link's own folder: /a/b/link pointing to ../c becomes
        // /a/b/../c, then /a/c.
        current = QDir::cleanPath(QDir::isAbsolutePath(target) ? target
                                                               : QFileInfo(current).absolutePath() + u'/' + target);
    }
    throw FileSystemError(QStringLiteral("follow links"), path, systemReason(ELOOP));
}

// Locks a separate file because the rename gives the target a new inode, and a lock on the old one
// would no longer exclude anyone. Blocks until the lock is free. A second DurableLock on the same
// target waits even within one process, so code already holding one must call writeDurably with
// options.lock off.
DurableLock::DurableLock(const QString &target)
{
    const QString name = target + QStringLiteral(".lock");
    m_fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        fail(QStringLiteral("open lock"), name);
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        // Saved before close() can change it. The close is needed here because a constructor that
        // throws never reaches its destructor.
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
    // rename() would replace a symbolic link itself, so the real file is found first and the link
    // survives. The lock and temporary names also derive from this resolved path.
    const QString target = resolveSymlinks(path);
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        throw FileSystemError(QStringLiteral("create folder"), folder, QStringLiteral("mkpath failed"));
    // Declared before cleanup, so it is destroyed after it: the temporary file is gone before the
    // lock is released.
    std::optional<DurableLock> lock;
    if (options.lock)
        lock.emplace(target);

    // In the target's folder, because rename() cannot cross file systems.
    const QString tmp = target + QStringLiteral(".tmp");
    const QByteArray tmpName = QFile::encodeName(tmp);
    const QByteArray targetName = QFile::encodeName(target);
    // Under the lock nobody else uses this name: a leftover of a crash is simply replaced.
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail(QStringLiteral("open"), tmp);
    // A half-written copy on a full disk would only hold the space the next write needs.
    struct RemoveUnlessRenamed {
        const QByteArray &name;
        bool renamed = false;
        ~RemoveUnlessRenamed()
        {
            if (!renamed)
                ::unlink(name.constData());
        }
    } cleanup {tmpName};
    try {
        writeAll(fd, bytes, tmp);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // Must come before the rename, or a crash could leave the target's name on data that never
    // reached the disk.
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        fail(QStringLiteral("sync"), tmp, err);
    }
    if (::close(fd) != 0)
        fail(QStringLiteral("close"), tmp);

    // The new content is complete on disk and the target is still the old file; if the callback
    // throws, the replacement is abandoned.
    if (options.beforeReplace)
        options.beforeReplace(target);

    // On a first write there is no target, hence nothing to keep.
    if (options.keepPrevious && ::access(targetName.constData(), F_OK) == 0) {
        // A second name for the file about to be replaced, so the target never disappears;
        // made under a temporary name and renamed, so .previous is always whole.
        const QByteArray previous = targetName + ".previous";
        // link() fails if its new name exists, so a leftover from an earlier run has to go first.
        const QByteArray linking = previous + ".tmp";
        ::unlink(linking.constData());
        if (::link(targetName.constData(), linking.constData()) != 0) {
            logger().w(QStringLiteral("Could not keep the previous copy of ") + target + QStringLiteral(": ")
                       + systemReason(errno));
        } else {
            if (::rename(linking.constData(), previous.constData()) != 0)
                logger().w(QStringLiteral("Could not keep the previous copy of ") + target + QStringLiteral(": ")
                           + systemReason(errno));
            // rename() does nothing when both names are already the same file.
            ::unlink(linking.constData());
        }
    }

    if (::rename(tmpName.constData(), targetName.constData()) != 0)
        fail(QStringLiteral("rename"), target);
    // Stops cleanup from unlinking the temporary name, which the rename has just used up.
    cleanup.renamed = true;
    // The new file is in place: from here on the write has happened.
    if (const QString failure = syncFolder(folder); !failure.isEmpty())
        logger().w(QStringLiteral("Saved ") + target + QStringLiteral(" but could not sync its folder: ") + failure);
}

} // namespace orvanta::app
