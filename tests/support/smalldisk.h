// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real, small file system (tmpfs) that fills up: writes past its size fail with "No
// space left on device", as on a full disk. Mounting needs root, which the test machines
// have; elsewhere the test using it is skipped with the reason.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace orvanta::test {

class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes)
    {
        if (::geteuid() != 0) {
            m_error = QStringLiteral("mounting a small disk needs root");
            return;
        }
        const QString options = QStringLiteral("size=%1,mode=0755").arg(bytes);
        if (::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.toLatin1().constData())
            != 0) {
            m_error = QStringLiteral("mount failed: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    bool needsRoot() const { return ::geteuid() != 0; }
    const QString &error() const { return m_error; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }
    /// Takes all the space left with a file of that name; true once the disk is full.
    bool fill(const QString &name) const
    {
        const int fd = ::open(QFile::encodeName(filePath(name)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

} // namespace orvanta::test

/// Skips the test without root, fails it when root cannot mount.
#define ORVANTA_REQUIRE_SMALL_DISK(disk)                                                                   \
    do {                                                                                                   \
        if ((disk).needsRoot())                                                                            \
            GTEST_SKIP() << (disk).error().toStdString();                                                  \
        ASSERT_TRUE((disk).mounted()) << (disk).error().toStdString();                                     \
    } while (false)
