// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvanta::host {

/// Our own bookmark: enough to find a file again and to notice it was replaced.
/// Travels as Base64 of a small versioned binary record.
struct BookmarkRecord {
    static constexpr quint8 kVersion = 1;

    QString path; ///< Absolute, clean path.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    QByteArray encode() const;
    static std::optional<BookmarkRecord> decode(const QByteArray &data);
    friend bool operator==(const BookmarkRecord &, const BookmarkRecord &) = default;
};

/// The file system's identity of a path now, or the system's description of the failure.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};
std::optional<FileIdentity> identityOf(const QString &path, QString *failure);

} // namespace orvanta::host
