// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/aacencoder.h"
#include "audio/audiotrackinput.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvanta::host {

/// A file stream that takes AAC packets whose times are 48 kHz ticks of the file's own
/// timeline (zero = the file's start). Throws AudioError when writing fails.
class AudioPacketOutput {
public:
    virtual ~AudioPacketOutput() = default;
    virtual void writeAudioPacket(const AVPacket *packet) = 0;
};

/// One AAC encoder whose packets several inputs can share: the microphone is encoded once
/// and the same packets go to the MP4 and the sidecar as long as both place each buffer
/// at the same time. Ticks are 48 kHz ticks of adjusted time.
class SharedAacStream {
public:
    SharedAacStream();
    ~SharedAacStream();

    const AVCodecContext *context() const { return m_encoder.context(); }

    /// The packets that became ready when this buffer was placed at `at`: encoded now,
    /// or the ones of the last placement when it was the same buffer at the same tick.
    /// nullopt when the same buffer was placed at another tick (the caller must then use
    /// its own encoder). Throws AudioError.
    std::optional<std::vector<AVPacket *>> place(std::int64_t at, const SampleBuffer &buffer);
    /// Ends the stream; tail() then holds its last packets. Throws AudioError.
    void flush();
    bool flushed() const { return m_encoder.flushed(); }
    const std::vector<AVPacket *> &tail() const { return m_tail; }

    /// Inputs that still take packets from this stream.
    int users = 0;
    /// Buffers encoded, for the figures of the benchmark.
    std::int64_t encodedBuffers = 0;

private:
    void clear(std::vector<AVPacket *> &packets);
    AacEncoder m_encoder;
    std::vector<AVPacket *> m_last;
    std::vector<AVPacket *> m_tail;
    std::int64_t m_lastAt = 0;
    std::shared_ptr<const std::vector<std::int16_t>> m_lastSamples; // held, so its address is not reused
};

/// An AAC track input of one file (the MP4's or the sidecar's) fed from a shared stream,
/// falling back to an encoder of its own when its timing departs from the shared one.
class EncodedAudioInput : public AudioTrackInput {
public:
    EncodedAudioInput(std::shared_ptr<SharedAacStream> stream, AudioPacketOutput &output);
    ~EncodedAudioInput() override;

    /// The adjusted time at which the file's timeline starts.
    void setOrigin(MediaTime origin);
    bool hasOrigin() const { return m_origin.has_value(); }

    bool isReadyForMoreMediaData() const override { return !m_finished; }
    bool append(const SampleBuffer &buffer) override;
    void markAsFinished() override;

    /// The text of the last write failure.
    const std::optional<QString> &lastError() const { return m_lastError; }
    /// Whether this input had to leave the shared stream.
    bool usesOwnEncoder() const { return m_ownStream != nullptr; }

private:
    void write(const std::vector<AVPacket *> &packets);
    void leave();

    std::shared_ptr<SharedAacStream> m_stream;
    std::shared_ptr<SharedAacStream> m_ownStream;
    AudioPacketOutput &m_output;
    std::optional<std::int64_t> m_origin;
    std::optional<QString> m_lastError;
    bool m_finished = false;
    bool m_attached = true;
};

} // namespace orvanta::host
