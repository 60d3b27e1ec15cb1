// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/transcriptwriter.h"

#include "common/logcategories.h"

#include <QSaveFile>

#include <algorithm>

namespace orvanta::host {

namespace {

// Writes captions to a WebVTT file as they arrive and trims it to the video's length at the end.
// begin sets the path and clears the state; add escapes the text, orders the times, creates the
// file with the first usable cue and keeps a copy of each written cue in m_cues. finish closes the
// file and, when cues had to be cut, renders it anew from that copy. Both ways of writing share
// cueBlock and kHeader, so the format stays the same.
QByteArray cueBlock(std::size_t number, const TranscriptWriter::Cue &cue)
{
    return (QString::number(number) + QLatin1Char('\n') + vttTimestamp(cue.startMs) + QStringLiteral(" --> ")
        + vttTimestamp(cue.endMs) + QLatin1Char('\n') + cue.text + QStringLiteral("\n\n"))
        .toUtf8();
}

const QByteArray kHeader = QByteArrayLiteral("WEBVTT\n\n");

} // namespace

QString vttTimestamp(std::int64_t ms)
{
    ms = std::max<std::int64_t>(0, ms);
    // 3723004 ms gives 01:02:03.004; the widths are minimums, so 100 hours or more still print in
    // full.
    return QStringLiteral("%1:%2:%3.%4")
        .arg(ms / 3'600'000, 2, 10, QLatin1Char('0'))
        .arg((ms / 60'000) % 60, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

QString vttCueText(const QString &text)
{
    QString out = text.simplified();
    // "&" goes first, or the ampersands of the entities added below would be escaped again.
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

QByteArray TranscriptWriter::render(const std::vector<Cue> &cues)
{
    QByteArray data = kHeader;
    for (std::size_t i = 0; i < cues.size(); ++i)
        data += cueBlock(i + 1, cues[i]);
    return data;
}

std::vector<TranscriptWriter::Cue> TranscriptWriter::plainCues() const
{
    std::vector<Cue> cues = m_cues;
    for (Cue &cue : cues) {
        // "&" last, so "&amp;lt;" stays "&lt;".
        cue.text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        cue.text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        cue.text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
    return cues;
}

void TranscriptWriter::begin(const QString &path)
{
    m_path = path;
    m_file.reset();
    m_cues.clear();
    m_failed = false;
}

bool TranscriptWriter::add(std::int64_t startMs, std::int64_t endMs, const QString &text)
{
    Cue cue;
    cue.text = vttCueText(text);
    // Blank text or an unset path counts as success; after a failure every call returns false
    // until begin.
    if (cue.text.isEmpty() || m_path.isEmpty() || m_failed)
        return !m_failed;
    const std::int64_t previousEnd = m_cues.empty() ? 0 : m_cues.back().endMs;
    cue.startMs = std::max(startMs, previousEnd);
    // With a previous end of 5000, a cue of 4800 to 4900 becomes 5000 to 5001.
    cue.endMs = std::max(endMs, cue.startMs + 1);
    if (!m_file) {
        m_file = std::make_unique<QFile>(m_path);
        // The name was claimed with the MP4's; nothing else may be overwritten.
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly) || m_file->write(kHeader) != kHeader.size()) {
            qCWarning(lcRecorder).noquote() << "transcript: cannot create" << m_path << m_file->errorString();
            m_file.reset();
            m_failed = true;
            return false;
        }
    }
    const QByteArray block = cueBlock(m_cues.size() + 1, cue);
    if (m_file->write(block) != block.size() || !m_file->flush()) {
        qCWarning(lcRecorder).noquote() << "transcript: cannot write" << m_path << m_file->errorString();
        m_failed = true;
        return false;
    }
    // Stored only once written and flushed, so a cue's number is its index here plus one.
    m_cues.push_back(std::move(cue));
    return true;
}

std::optional<QString> TranscriptWriter::finish(std::int64_t durationMs)
{
    if (!m_file)
        return std::nullopt;
    m_file->close();
    m_file.reset();
    std::vector<Cue> kept = cuesWithin(m_cues, durationMs);
    // Equal count and equal ends mean nothing was cut, and the file stays as it is.
    if (kept.size() != m_cues.size()
        || !std::equal(
            kept.begin(), kept.end(), m_cues.begin(), [](const Cue &a, const Cue &b) { return a.endMs == b.endMs; })) {
        // QSaveFile replaces the target only on commit, so a failed rewrite leaves the uncut
        // transcript in place.
        QSaveFile file(m_path);
        const QByteArray data = render(kept);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
            qCWarning(lcRecorder).noquote() << "transcript: cannot cut to the video's end" << m_path;
        m_cues = std::move(kept);
    }
    return m_path;
}

} // namespace orvanta::host
