// SPDX-License-Identifier: GPL-3.0-or-later
#include "bookmarks/bookmarkrecord.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace orvanta::host {

namespace {
// Packs a path and its file identity into a small binary record, and reads such a record back.
// encode and decode must agree on the field order and on little-endian numbers. identityOf
// supplies the device and inode that go into a record or are compared with it later.
constexpr char kMagic[4] = {'O', 'V', 'B', 'M'};
constexpr qsizetype kMaxPathBytes = 64 * 1024;
} // namespace

QByteArray BookmarkRecord::encode() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData(kMagic, 4);
    s << kVersion << quint64(device) << quint64(inode);
    const QByteArray utf8 = path.toUtf8();
    // The length prefix lets decode know the path's size: "/a" gives 25 fixed bytes plus 2, so 27
    // in all.
    s << quint32(utf8.size());
    s.writeRawData(utf8.constData(), int(utf8.size()));
    return out;
}

std::optional<BookmarkRecord> BookmarkRecord::decode(const QByteArray &data)
{
    // 25 bytes is the size of a record with an empty path; the size test also keeps memcmp inside
    // the data.
    if (data.size() < 4 + 1 + 8 + 8 + 4 || std::memcmp(data.constData(), kMagic, 4) != 0)
        return std::nullopt;
    QDataStream s(data.sliced(4));
    s.setByteOrder(QDataStream::LittleEndian);
    quint8 version = 0;
    quint64 device = 0, inode = 0;
    quint32 size = 0;
    s >> version >> device >> inode >> size;
    // The limit is tested before the buffer below is allocated, since size comes from the data and
    // could claim up to 4 GiB.
    if (version != kVersion || s.status() != QDataStream::Ok || size > kMaxPathBytes)
        return std::nullopt;
    QByteArray utf8(qsizetype(size), Qt::Uninitialized);
    // Bytes left over after the path make the record invalid too.
    if (s.readRawData(utf8.data(), int(size)) != int(size) || !s.atEnd())
        return std::nullopt;
    BookmarkRecord r;
    r.path = QString::fromUtf8(utf8);
    r.device = device;
    r.inode = inode;
    if (!r.path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    return r;
}

std::optional<FileIdentity> identityOf(const QString &path, QString *failure)
{
    struct stat st {};
    // stat follows symbolic links, so the identity is that of the target.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (failure)
            *failure = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

} // namespace orvanta::host
