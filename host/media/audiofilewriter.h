// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/durablefile.h"
#include "media/mediawriter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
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
    /// Creates the file (and its folder). format: FFmpeg muxer name, "ipod" for M4A;
    /// packet times count ticksPerSecond. Throws MediaError, also when a file already
    /// exists at path. fileOperations: how the finished file reaches the disk.
    AudioFileWriter(QString path, const char *format,
                    std::shared_ptr<FileOperations> fileOperations = FileOperations::system(),
                    int ticksPerSecond = 48'000);
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter &) = delete;
    AudioFileWriter &operator=(const AudioFileWriter &) = delete;

    /// Adds the one audio stream with the (opened) encoder's parameters.
    void addStream(const AVCodecContext *encoder);
    bool needsGlobalHeader() const;
    /// Writes the header. Throws MediaError.
    void start();
    /// Writes a packet whose times are ticks of this file's timeline. Throws MediaError.
    void write(const AVPacket *packet);
    /// Writes the trailer and makes the file a regular one in place. Throws MediaError when
    /// the trailer fails. When only that last step fails, the fragmented file stays (it
    /// plays) and finish succeeds.
    void finish();

    const QString &path() const { return m_path; }
    bool isStarted() const { return m_started; }

private:
    QString m_path;
    QString m_format;
    std::shared_ptr<FileOperations> m_fileOperations;
    int m_ticksPerSecond;
    std::int64_t m_priming = 0;
    std::int64_t m_end = -1; // end of the last packet written, in ticks
    std::mutex m_mutex;
    AVFormatContext *m_context = nullptr;
    AVPacket *m_scratch = nullptr;
    bool m_started = false;
    bool m_finished = false;
};

} // namespace orvanta::host
