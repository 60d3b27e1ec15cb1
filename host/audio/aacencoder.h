// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace orvanta::host {

/// A failure of the audio encoder or an audio file, with FFmpeg's or the system's text.
class AudioError : public std::runtime_error {
public:
    explicit AudioError(const QString &text, bool writerFailed = false)
        : std::runtime_error(text.toStdString()), m_writerFailed(writerFailed)
    {
    }
    QString text() const { return QString::fromStdString(what()); }
    /// The writer refused its input or did not start (as opposed to a system error).
    bool writerFailed() const { return m_writerFailed; }

private:
    bool m_writerFailed = false;
};


/// FFmpeg's native AAC encoder at 48 kHz mono 128 kbit/s, fed with 16-bit samples placed
/// on a continuous timeline of 48 kHz ticks. Samples placed after the end of the previous
/// ones leave a gap that is filled with silence (a gap in an AAC track would shift what
/// follows); samples placed before it start at its end. Packet times are ticks on that
/// timeline (the first packet starts one frame early: the encoder's priming).
class AacEncoder {
public:
    static constexpr int kBitRate = 128000;
    using PacketSink = std::function<void(AVPacket *)>;

    /// Throws AudioError when the encoder cannot be opened.
    explicit AacEncoder(bool globalHeader = true);
    ~AacEncoder();
    AacEncoder(const AacEncoder &) = delete;
    AacEncoder &operator=(const AacEncoder &) = delete;

    const AVCodecContext *context() const { return m_context; }

    /// Places samples at tick `at` and passes every packet that became ready to sink.
    void feed(std::int64_t at, std::span<const std::int16_t> samples, const PacketSink &sink);
    /// Encodes what is left (the last frame padded with silence) and ends the stream.
    void flush(const PacketSink &sink);
    bool flushed() const { return m_flushed; }
    /// Tick of the first sample, once one was fed.
    std::optional<std::int64_t> origin() const { return m_origin; }
    /// Tick right after the last sample fed.
    std::int64_t end() const { return m_next; }

private:
    void push(const float *data, std::size_t count, const PacketSink &sink);
    void encodeFrame(AVFrame *frame, const PacketSink &sink);

    AVCodecContext *m_context = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    std::vector<float> m_pending; // less than one frame of samples
    std::optional<std::int64_t> m_origin;
    std::int64_t m_next = 0;        // timeline tick after the last fed sample
    std::int64_t m_framePts = 0;    // timeline tick of m_pending's first sample
    bool m_flushed = false;
};

} // namespace orvanta::host
