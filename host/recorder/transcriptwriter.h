// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/textcue.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta::host {

/// "HH:MM:SS.mmm" of a WebVTT cue timing (hours grow past 99 when needed).
QString vttTimestamp(std::int64_t ms);
/// A caption text as one cue payload: whitespace runs (line breaks included) folded to
/// one space, "&", "<" and ">" escaped, so no text can end the cue or form "-->".
QString vttCueText(const QString &text);

/// The caption transcript of one recording: a WebVTT file beside the MP4, written cue by
/// cue and flushed after each, so a crash keeps what was said so far. The file appears
/// with the first cue; a recording without captions leaves none. Times are on the
/// recording's timeline (paused time cut out). Lives on the GUI thread.
class TranscriptWriter {
public:
    /// Its text as the file carries it (see vttCueText).
    using Cue = TextCue;

    /// A new recording whose transcript, if any, goes to path (a free name the recorder
    /// claimed together with the MP4's).
    void begin(const QString &path);
    /// Appends a cue; an empty text is ignored, times are kept in order (a cue never
    /// starts before the previous one ends) and a cue lasts at least 1 ms. Returns false
    /// when the file cannot be written (the recording goes on).
    bool add(std::int64_t startMs, std::int64_t endMs, const QString &text);
    /// Ends the transcript at the video's duration: cues starting at or after it are
    /// dropped and later ends cut to it (the file is rewritten then). Returns the path
    /// when a transcript was written.
    std::optional<QString> finish(std::int64_t durationMs);
    /// Writing the file failed at some point.
    bool failed() const { return m_failed; }

    const std::vector<Cue> &cues() const { return m_cues; }
    /// The cues with the file's entities undone: the text as shown.
    std::vector<Cue> plainCues() const;
    /// The whole file for these cues.
    static QByteArray render(const std::vector<Cue> &cues);

private:
    QString m_path;
    std::unique_ptr<QFile> m_file;
    std::vector<Cue> m_cues;
    bool m_failed = false;
};

} // namespace orvanta::host
