// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recordingslist/data/recordingslistloader.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/background.h"
#include "features/recordingslist/domain/recordingstexts.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>

namespace orvanta::app {

namespace {

// Scans one folder for .mp4 files and pairs each with the .m4a and .vtt beside it. load hands
// loadNow to the global thread pool and passes its vector back through the coroutine, while
// loadNow does the blocking file system work on whatever thread calls it. Calls share nothing but
// the logger, which is built on first use.
const TaggedLogger &log()
{
    static const TaggedLogger instance(QStringLiteral("recording.list"), lcRecordings());
    return instance;
}

// The sibling's path and size, when it is a readable regular file.
void sibling(const QString &path, std::optional<QString> &outPath, std::optional<qint64> &outSize)
{
    const QFileInfo info(path);
    // Both outputs are set together or both stay untouched, so an entry has a size exactly when it
    // has a path.
    if (info.isFile()) {
        outPath = path;
        outSize = info.size();
    }
}

} // namespace

std::vector<RecordingListEntry> RecordingsListLoader::loadNow(const QString &folder)
{
    std::vector<RecordingListEntry> entries;
    const QFileInfo dir(folder);
    // A folder that does not exist gives an empty list without a log line; a path that exists but
    // cannot be listed is logged.
    if (!dir.exists())
        return entries;
    if (!dir.isDir() || !dir.isReadable()) {
        log().w(QStringLiteral("Directory.list() failed for %1: not a readable folder").arg(folder));
        return entries;
    }
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QStringLiteral(".mp4")))
            continue;
        const QFileInfo info = it.fileInfo();
        // A link is followed: what counts is the file it points to.
        if (!info.isFile())
            continue;
        const QDateTime modified = info.lastModified();
        if (!modified.isValid() || !info.isReadable()) {
            log().w(QStringLiteral("Failed to stat %1: not readable").arg(path));
            continue;
        }
        RecordingListEntry e;
        e.path = info.absoluteFilePath();
        e.name = info.fileName();
        e.sizeBytes = info.size();
        e.modified = modified;
        // For "/r/a.mp4" these two calls look for "/r/a.m4a" and "/r/a.vtt".
        sibling(recordingslist::withExtension(e.path, QStringLiteral(".m4a")), e.m4aPath, e.m4aSizeBytes);
        sibling(recordingslist::withExtension(e.path, QStringLiteral(".vtt")), e.vttPath, e.vttSizeBytes);
        entries.push_back(std::move(e));
    }
    // Entries with equal times keep the order in which the directory returned them.
    std::stable_sort(entries.begin(), entries.end(),
        [](const RecordingListEntry &a, const RecordingListEntry &b) { return a.modified > b.modified; });
    return entries;
}

QCoro::Task<std::vector<RecordingListEntry>> RecordingsListLoader::load(QString folder)
{
    // The lambda holds its own copy of folder, so the worker does not reach into the coroutine's
    // parameters.
    QCoro::Task<std::vector<RecordingListEntry>> loading
        = runInBackground(*QThreadPool::globalInstance(), [folder] { return loadNow(folder); });
    co_return co_await std::move(loading);
}

} // namespace orvanta::app
