// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;

namespace orvanta::host {

/// One audio file (M4A for the sidecar) written as a fragmented file while recording, so
/// that a process killed mid-write leaves a playable file, and made a regular file when
/// finished. The file is created exclusively: an existing file is never overwritten.
class AudioFileWriter {
public:
    /// Creates the file (and its folder). format: FFmpeg muxer name, "ipod" for M4A.
    /// Throws AudioError, also when a file already exists at path.
    AudioFileWriter(QString path, const char *format);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter &) = delete;
    AudioFileWriter &operator=(const AudioFileWriter &) = delete;

    /// Adds the one audio stream with the (opened) encoder's parameters.
    void addStream(const AVCodecContext *encoder);
    bool needsGlobalHeader() const;
    /// Writes the header. Throws AudioError.
    void start();
    /// Writes a packet whose times are 48 kHz ticks of this file's timeline. Throws AudioError.
    void write(const AVPacket *packet);
    /// Writes the trailer and rewrites the file as a regular one. Throws AudioError; the
    /// fragmented file stays playable when only the rewrite fails.
    void finish();

    const QString &path() const { return m_path; }
    bool isStarted() const { return m_started; }

private:
    QString m_path;
    QString m_format;
    std::int64_t m_priming = 0;
    std::int64_t m_end = -1; // end of the last packet written, 48 kHz ticks
    std::mutex m_mutex;
    AVFormatContext *m_context = nullptr;
    AVPacket *m_scratch = nullptr;
    bool m_started = false;
    bool m_finished = false;
};

/// Copies the streams of a (fragmented) file into a regular file of the given format at
/// target, without re-encoding. Audio streams are moved earlier by their encoder's priming
/// (48 kHz ticks), which a fragmented file cannot trim, so the regular file's edit list
/// cuts it again; when audioEndTicks is given, the last audio packet ends there (the
/// padding of the last frame is cut the same way). Throws AudioError; target is removed
/// on failure. beforeHeader, when given, may add to the output (chapters) before its header.
void remuxToRegularFile(const QString &source, const QString &target, const char *format,
                        std::int64_t audioPrimingTicks = 0, std::int64_t audioEndTicks = -1,
                        const std::function<void(AVFormatContext *)> &beforeHeader = {});

} // namespace orvanta::host
