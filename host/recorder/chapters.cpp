// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/chapters.h"

#include "recorder/transcriptwriter.h"
#include "common/logcategories.h"

#include <QFile>

namespace orvanta::host {

// Turns stage switches into a WebVTT chapters file. withChapterMark folds one switch into the list
// and keeps the starts ascending from 0; finishedChapters gives the marks their ends once the
// duration is known; writeChaptersVtt stores the text that chaptersVtt builds from them. Nothing
// is kept between calls: the caller holds the list and passes it back in.
std::vector<ChapterMark> withChapterMark(std::vector<ChapterMark> chapters, ChapterMark mark)
{
    if (chapters.empty()) {
        mark.startMs = 0;
        chapters.push_back(std::move(mark));
        return chapters;
    }
    ChapterMark &current = chapters.back();
    if (mark.startMs - current.startMs < kChapterRenameMs) {
        current.key = std::move(mark.key);
        current.title = std::move(mark.title);
        // With A at 0 and B at 10000, a switch back to A at 11500 turns B into A; the two become
        // one chapter from 0, which keeps the first one's title.
        if (chapters.size() >= 2 && chapters[chapters.size() - 2].key == chapters.back().key)
            chapters.pop_back();
        return chapters;
    }
    if (mark.key == current.key) {
        current.title = std::move(mark.title); // the same slot, renamed meanwhile
        return chapters;
    }
    chapters.push_back(std::move(mark));
    return chapters;
}

std::vector<Chapter> finishedChapters(const std::vector<ChapterMark> &chapters, std::int64_t durationMs)
{
    std::vector<Chapter> out;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const std::int64_t start = chapters[i].startMs;
        // Starts ascend as withChapterMark leaves them, so the marks after this one lie past the
        // end too.
        if (start >= durationMs)
            break;
        const std::int64_t end = i + 1 < chapters.size() ? std::min(chapters[i + 1].startMs, durationMs) : durationMs;
        out.push_back({ start, end, chapters[i].title });
    }
    return out;
}

QByteArray chaptersVtt(const std::vector<Chapter> &chapters)
{
    QString text = QStringLiteral("WEBVTT\n\n");
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        const QString title = vttCueText(chapters[i].title);
        text += QString::number(i + 1) + QLatin1Char('\n') + vttTimestamp(chapters[i].startMs)
            + QStringLiteral(" --> ") + vttTimestamp(chapters[i].endMs) + QLatin1Char('\n')
            // An empty payload would end the cue early.
            + (title.isEmpty() ? QStringLiteral("Chapter %1").arg(i + 1) : title) + QStringLiteral("\n\n");
    }
    return text.toUtf8();
}

std::optional<QString> writeChaptersVtt(const QString &path, const std::vector<Chapter> &chapters)
{
    QFile file(path);
    const QByteArray data = chaptersVtt(chapters);
    // The name was claimed with the MP4's; nothing else may be overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(data) != data.size() || !file.flush()) {
        qCWarning(lcRecorder).noquote() << "chapters: cannot write" << path << file.errorString();
        // Open here means this call created the file, so the partial one goes; if the open failed
        // because the name exists, that file stays.
        if (file.isOpen())
            file.remove();
        return std::nullopt;
    }
    return path;
}

} // namespace orvanta::host
