// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/markdown/imagecache.h"

#include <QFileInfo>

#include <algorithm>

namespace orvanta::app::stage {

namespace {

// Remembers the decoded images of recently shown documents and hands one back only while its file
// still has the stamp it was stored with. store() builds a whole document entry and puts it at the
// front of a list, dropping entries from the back; find() looks a document up by key and checks
// width, size and time. Files are examined before the mutex is taken, and the mutex then guards
// the list.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return { info.size(), info.lastModified() };
}

} // namespace

DecodedImageCache &DecodedImageCache::shared()
{
    static DecodedImageCache cache;
    return cache;
}

std::optional<QImage> DecodedImageCache::find(const QString &document, const QString &path, qreal maxWidth)
{
    // The file is looked at outside the lock: a slow disk holds up no other document.
    const FileStamp now = stampOf(path);
    std::lock_guard lock(m_mutex);
    const auto doc = std::find_if(m_documents.begin(), m_documents.end(), [&](const Document &d) { return d.key == document; });
    if (doc == m_documents.end() || doc->maxWidth != maxWidth)
        return std::nullopt;
    const auto it = doc->images.constFind(path);
    if (it == doc->images.cend() || it->fileSize != now.size || it->modified != now.modified)
        return std::nullopt;
    return it->image;
}

void DecodedImageCache::store(const QString &document, const QHash<QString, QImage> &images, qreal maxWidth)
{
    Document entry { document, maxWidth, {}, 0 };
    for (auto it = images.cbegin(); it != images.cend(); ++it) {
        const FileStamp stamp = stampOf(it.key());
        entry.images.insert(it.key(), { it.value(), stamp.size, stamp.modified });
        entry.bytes += it.value().sizeInBytes();
    }
    std::lock_guard lock(m_mutex);
    std::erase_if(m_documents, [&](const Document &d) { return d.key == document; });
    // The earlier entry is gone by now, so a document too big to keep leaves nothing behind.
    if (entry.bytes > kMaxBytes)
        return;
    m_documents.push_front(std::move(entry));
    qint64 total = 0;
    int count = 0;
    for (auto it = m_documents.begin(); it != m_documents.end();) {
        // Dropped entries still count: with documents of 50, 60 and 10 MiB, newest first, the
        // second reaches 110 and goes, and so does the third at 120.
        total += it->bytes;
        if (++count > kDocuments || total > kMaxBytes)
            it = m_documents.erase(it);
        else
            ++it;
    }
}

void DecodedImageCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_documents.clear();
}

} // namespace orvanta::app::stage
