// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <optional>
#include <mutex>

namespace orvanta::app::stage {

/// The images decoded for the documents shown last, so showing one of them again does not
/// decode its images again. An image is reused while its file keeps its size and time and
/// it was decoded for the same width. Thread-safe: documents decode on worker threads.
class DecodedImageCache {
public:
    static constexpr int kDocuments = 3;
    static constexpr qint64 kMaxBytes = 96LL << 20;

    /// The one the stage uses.
    static DecodedImageCache &shared();

    /// The image at path as decoded for document at maxWidth, if the file is unchanged.
    std::optional<QImage> find(const QString &document, const QString &path, qreal maxWidth);
    /// Keeps document's decoded images (by path), as the newest; the oldest documents go
    /// beyond kDocuments or kMaxBytes.
    void store(const QString &document, const QHash<QString, QImage> &images, qreal maxWidth);
    void clear();

private:
    struct Image {
        QImage image;
        qint64 fileSize = -1;
        QDateTime modified;
    };
    struct Document {
        QString key;
        qreal maxWidth = 0;
        QHash<QString, Image> images;
        qint64 bytes = 0;
    };
    std::mutex m_mutex;
    std::list<Document> m_documents; // newest first
};

} // namespace orvanta::app::stage
