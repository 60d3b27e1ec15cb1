// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace orvanta::app {

/// The caption locales in order; captions use the one at index 0.
inline const QStringList kCaptionLocales = { QStringLiteral("en-US"), QStringLiteral("hu-HU") };

/// The label the caption button shows for a locale: the part before the first "-" in
/// upper case ("en-US" → "EN"); "—" when there is nothing to show.
QString captionLocaleLabel(const QString &locale);

/// Cuts a running transcript into the two subtitle lines. The current chunk is the text
/// after the committed part; a commit moves it up to the previous line. A transcript
/// shorter than the committed part belongs to a new recognition run and starts over.
class CaptionChunker {
public:
    /// Turning captions on: nothing committed, no transcript yet (the lines stay).
    void restart();
    /// A transcript arrived: the current chunk becomes its uncommitted part, trimmed.
    void onTranscript(const QString &transcript);
    /// The chunk timer fired: a non-empty current chunk moves up. Returns whether the
    /// lines changed; an empty current chunk commits nothing.
    bool commit();
    /// Turning captions off: both lines empty.
    void clearLines();

    const QString &currentChunk() const { return m_current; }
    const QString &previousChunk() const { return m_previous; }
    const QString &lastTranscript() const { return m_lastTranscript; }
    qsizetype committedLength() const { return m_committedLength; }

private:
    QString m_current;
    QString m_previous;
    QString m_lastTranscript;
    qsizetype m_committedLength = 0;
};

} // namespace orvanta::app
