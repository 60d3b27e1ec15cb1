// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace orvanta::io {

/// A file operation that failed: what was done, on which path, and the system's reason.
class FileSystemError : public std::runtime_error {
public:
    FileSystemError(const QString &operation, const QString &path, const QString &reason);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

/// The file a path names once symbolic links are followed (each level, relative links
/// against the link's folder); the path itself when it is no link. The target need not exist.
QString resolveSymlinks(const QString &path);

/// An exclusive lock on target + ".lock", held while alive. The lock file is never removed
/// (removing it would let a second holder lock a new file); closing it, or the process
/// ending in any way, releases the lock. Blocks until the lock is free.
class DurableLock {
public:
    explicit DurableLock(const QString &target);
    ~DurableLock();
    DurableLock(const DurableLock &) = delete;
    DurableLock &operator=(const DurableLock &) = delete;

private:
    int m_fd = -1;
};

struct DurableWriteOptions {
    /// Keep the replaced file as target + ".previous" (a hard link, so the target never
    /// disappears).
    bool keepPrevious = false;
    /// Take the lock on target + ".lock"; false when the caller holds it already.
    bool lock = true;
    /// Called under the lock just before the target is replaced, with the target's path
    /// (the file may not exist). Throwing cancels the write.
    std::function<void(const QString &target)> beforeReplace = {};
};

/// The one way to replace a file durably (tag "DurableFile" in the log):
/// - a symbolic link at path is followed; the file it points to is replaced and the link kept;
/// - target + ".lock" is locked for the whole write (DurableLock), so no second writer, in
///   this process or another, shares the temporary file target + ".tmp";
/// - the bytes go to the temporary file (mode 0600), which is synced, and renamed over the
///   target; with keepPrevious the replaced file is first hard-linked as target + ".previous";
/// - the folder is synced after the rename. The write counts as done once the rename
///   succeeded: a failed folder sync is only logged as a warning.
/// Fails with FileSystemError before the rename; the target is then untouched and the
/// temporary file removed.
void writeDurably(const QString &path, const QByteArray &bytes, const DurableWriteOptions &options = {});

/// Writes bytes as a new file under the first name of nameFor(1), nameFor(2), ...,
/// nameFor(tries) that is free, never replacing a file, not even one another writer makes
/// meanwhile. The names share one folder, which is made when missing. The bytes go to a
/// hidden temporary file there, which is synced and then moved to the name without
/// replacing (the name taken meanwhile: the next one is tried); the folder is synced
/// after, a failure of that only logged. The file gets the usual mode of a new file (the
/// umask applies), as it is the user's. Returns the path written, or none when every name
/// is taken. Fails with FileSystemError; no temporary file is left then.
std::optional<QString> writeNewDurably(const std::function<QString(int n)> &nameFor, const QByteArray &bytes,
                                       int tries = 10000);

} // namespace orvanta::io
