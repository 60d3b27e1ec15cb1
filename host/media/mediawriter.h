// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/ffmpeg.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace orvanta::host {

/// A failure inside FFmpeg or the file system, with FFmpeg's own text.
class MediaError : public std::runtime_error {
public:
    explicit MediaError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};


/// One MP4 file being written as a fragmented MP4, so that a process killed mid-write
/// leaves a playable file. Streams are added before start(); packets may then come from
/// any thread (the video encoder now, the microphone encoder later).
class MediaWriter {
public:
    /// Opens nothing yet; path must already exist (reserved) or be creatable.
    explicit MediaWriter(QString path);
    ~MediaWriter();
    MediaWriter(const MediaWriter &) = delete;
    MediaWriter &operator=(const MediaWriter &) = delete;

    /// Adds a stream with the encoder's parameters; returns its index. hevc streams are
    /// tagged hvc1. The encoder must have been opened.
    int addStream(const AVCodecContext *encoder);
    /// Whether encoders must put their parameter sets in a global header.
    bool needsGlobalHeader() const;
    /// Writes the file header. Throws MediaError.
    void start();
    /// Writes one packet whose times are in the encoder's time base (rescaled here).
    /// Fragments are cut every half second of media and written out at once. After the
    /// first failed write (a full disk) nothing more is written and every call throws
    /// MediaError with the same reason.
    void writePacket(int stream, AVPacket *packet, const AVCodecContext *encoder);
    /// Writes the trailer and closes the file. Throws MediaError. After a failed write the
    /// file is cut back to its last whole fragment, so it stays playable.
    void finish();

    /// Called once, on the writing thread, with the reason of the first failed write.
    void setFailureHandler(std::function<void(const QString &reason)> handler);
    /// Called on the writing thread after each fragment reached the file with the time (µs
    /// of the file's timeline) up to which the file now plays.
    void setWrittenHandler(std::function<void(std::int64_t us)> handler);
    /// The reason of the first failed write, if any (any thread).
    std::optional<QString> writeFailure() const;

    const QString &path() const { return m_path; }

    /// What the final rewrite needs to trim the audio track: the encoder's priming and the
    /// end of the last audio packet, in 48 kHz ticks (end -1: no audio).
    struct AudioTrim {
        std::int64_t priming = 0;
        std::int64_t end = -1;
    };
    AudioTrim audioTrim() const;

private:
    void writeLocked(int stream, AVPacket *packet, const AVCodecContext *encoder);
    void cutFragmentLocked();
    /// Remembers a failed write, tells the handler and throws.
    [[noreturn]] void failLocked(int code);
    void giveLocked(AVPacket *packet, AVRational timeBase);
    void writeHeldVideoLocked();
    void notePendingEnd(const AVPacket *packet, AVRational timeBase);
    void syncLoop();

    QString m_path;
    mutable std::mutex m_mutex;
    AVFormatContext *m_context = nullptr;
    bool m_started = false;
    bool m_finished = false;
    int m_audioStream = -1;
    bool m_audioStarted = false;
    AudioTrim m_audioTrim;
    std::function<void(const QString &)> m_failureHandler;
    std::optional<QString> m_writeFailure;
    std::int64_t m_wholeSize = 0; // bytes on disk after the last successful write
    std::function<void(std::int64_t)> m_writtenHandler;
    std::int64_t m_pendingEndUs = 0; // end of the packets given to the muxer
    AVPacket *m_heldVideo = nullptr;  // the newest frame, until the next one gives its length
    AVRational m_heldTimeBase { 1, 1'000'000 };
    std::chrono::steady_clock::time_point m_lastCut;
    // Written fragments reach the disk about once a second, off the writing threads.
    std::thread m_syncThread;
    std::condition_variable m_syncWake;
    bool m_syncStop = false;
};

} // namespace orvanta::host
