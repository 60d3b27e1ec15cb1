// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recordingslist/data/recordingfiles.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/state/background.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

namespace orvanta::app::recordingslist {

namespace {

// Works out which files belong to a recording, reads their sizes and deletes them. The two list
// builders derive the sibling names from the video's path without looking at the disk, so their
// lists may name files that do not exist, and deleteSilently skips those. Size reading and
// deletion run on the global thread pool with copies of their input.
const TaggedLogger &sheetLog()
{
    static const TaggedLogger instance(QStringLiteral("RecoverySheet"), lcRecordings());
    return instance;
}

// A missing path or a folder counts as 0 too.
qint64 sizeOrZero(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

} // namespace

QStringList filesOf(const RecordingOutput &output)
{
    QStringList files { output.mp4 };
    if (output.m4a)
        files << *output.m4a;
    if (output.vtt)
        files << *output.vtt;
    if (output.chapters)
        files << *output.chapters;
    // What the reply does not name still belongs to the recording: a sidecar that failed
    // half-way, a transcript or chapters file, a copy left by an interrupted finish.
    const QFileInfo info(output.mp4);
    // Just the last suffix is cut: "/r/talk.v2.mp4" gives "/r/talk.v2", hence "/r/talk.v2.m4a" and
    // "/r/talk.v2.chapters.vtt".
    const QString stem = info.dir().filePath(info.completeBaseName());
    for (const QString &suffix : { QStringLiteral(".m4a"), QStringLiteral(".vtt"), QStringLiteral(".chapters.vtt") })
        files << stem + suffix;
    // Appended to the full name, as in "talk.mp4.tmp", not to the stem.
    files << output.mp4 + QStringLiteral(".tmp");
    // Files named by the reply usually match the derived names and would otherwise be listed
    // twice.
    files.removeDuplicates();
    return files;
}

QStringList filesOfSavedPart(const QString &savedPath)
{
    const QFileInfo info(savedPath);
    const QString stem = info.dir().filePath(info.completeBaseName());
    return { savedPath, stem + QStringLiteral(".m4a"), stem + QStringLiteral(".vtt") };
}

QCoro::Task<FileSizes> loadFileSizes(RecordingOutput output)
{
    QCoro::Task<FileSizes> loading = runInBackground(*QThreadPool::globalInstance(), [output] {
        FileSizes sizes;
        sizes.video = sizeOrZero(output.mp4);
        // An absent file leaves its size unset, while 0 stands for a named file that is empty or
        // could not be read.
        if (output.m4a)
            sizes.audio = sizeOrZero(*output.m4a);
        if (output.vtt)
            sizes.transcript = sizeOrZero(*output.vtt);
        return sizes;
    });
    co_return co_await std::move(loading);
}

QCoro::Task<> deleteSilently(QStringList paths)
{
    QCoro::Task<QStringList> deleting = runInBackground(*QThreadPool::globalInstance(), [paths] {
        QStringList failures;
        for (const QString &path : paths) {
            QFile file(path);
            // exists() follows links and is false for one whose target is gone; the second test
            // lets such a link be removed as well.
            if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
                continue;
            if (!file.remove())
                failures << QStringLiteral("Discard could not delete %1: %2").arg(path, file.errorString());
        }
        return failures;
    });
    const QStringList failures = co_await std::move(deleting);
    // The pool job just collects the texts; they are logged here, after the wait.
    for (const QString &failure : failures)
        sheetLog().w(failure);
}

} // namespace orvanta::app::recordingslist
