// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/captions/domain/captionchunker.h"

namespace orvanta::app {

// Splits a growing transcript into a current and a previous line by remembering how much of it was
// already committed.
QString captionLocaleLabel(const QString &locale)
{
    const QString label = locale.section(u'-', 0, 0).toUpper();
    return label.isEmpty() ? QStringLiteral("—") : label;
}

void CaptionChunker::restart()
{
    m_committedLength = 0;
    m_lastTranscript.clear();
}

void CaptionChunker::onTranscript(const QString &transcript)
{
    if (transcript.size() < m_committedLength)
        m_committedLength = 0;
    m_lastTranscript = transcript;
    // After committing "hello world" (11 characters), the transcript "hello world again" leaves
    // "again" as the current chunk.
    m_current = transcript.mid(m_committedLength).trimmed();
}

bool CaptionChunker::commit()
{
    if (m_current.isEmpty())
        return false;
    m_previous = m_current;
    m_committedLength = m_lastTranscript.size();
    m_current.clear();
    return true;
}

void CaptionChunker::clearLines()
{
    m_current.clear();
    m_previous.clear();
}

} // namespace orvanta::app
