// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/encodedaudioinput.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace orvanta::host {

// Encodes microphone buffers to AAC once and hands the packets to several files. SharedAacStream
// keeps the packets of its latest placement, and EncodedAudioInput moves them to its file's
// timeline and passes them to its output. An input whose timing departs goes on with a stream of
// its own. The users count tells which input is the last and must flush the encoder.
SharedAacStream::SharedAacStream() = default;

SharedAacStream::~SharedAacStream()
{
    clear(m_last);
    clear(m_tail);
}

void SharedAacStream::clear(std::vector<AVPacket *> &packets)
{
    for (AVPacket *p : packets)
        av_packet_free(&p);
    packets.clear();
}

std::optional<std::vector<AVPacket *>> SharedAacStream::place(std::int64_t at, const SampleBuffer &buffer)
{
    // Sameness is the address of the sample block, not its content. A block placed at 4800 and
    // asked for again at 4800 returns the stored packets; at 4810 it returns nullopt. The stream
    // still owns the packets it returns.
    if (buffer.samples == m_lastSamples)
        return at == m_lastAt ? std::optional(m_last) : std::nullopt;
    clear(m_last);
    m_lastSamples = buffer.samples;
    m_lastAt = at;
    ++encodedBuffers;
    m_encoder.feed(at, *buffer.samples, [this](AVPacket *p) { m_last.push_back(av_packet_clone(p)); });
    return m_last;
}

void SharedAacStream::flush()
{
    if (m_encoder.flushed())
        return;
    m_encoder.flush([this](AVPacket *p) { m_tail.push_back(av_packet_clone(p)); });
}

EncodedAudioInput::EncodedAudioInput(std::shared_ptr<SharedAacStream> stream, AudioPacketOutput &output)
    : m_stream(std::move(stream)), m_output(output)
{
    ++m_stream->users;
}

EncodedAudioInput::~EncodedAudioInput()
{
    leave();
}

// Called from append(), markAsFinished() and the destructor; m_attached makes sure the count drops
// once per input.
void EncodedAudioInput::leave()
{
    if (m_attached) {
        m_attached = false;
        --m_stream->users;
    }
}

void EncodedAudioInput::setOrigin(MediaTime origin)
{
    m_origin = origin.convertedTo(kMicrophoneRate).value();
}

void EncodedAudioInput::write(const std::vector<AVPacket *> &packets)
{
    // The packets may be shared with another file, so the times are changed on a separate
    // reference. With an origin of 48000, a pts of 96000 becomes 48000.
    AVPacket *shifted = av_packet_alloc();
    try {
        for (const AVPacket *p : packets) {
            av_packet_ref(shifted, p);
            if (shifted->pts != AV_NOPTS_VALUE)
                shifted->pts -= *m_origin;
            if (shifted->dts != AV_NOPTS_VALUE)
                shifted->dts -= *m_origin;
            m_output.writeAudioPacket(shifted);
            av_packet_unref(shifted);
        }
    } catch (...) {
        av_packet_free(&shifted);
        throw;
    }
    av_packet_free(&shifted);
}

bool EncodedAudioInput::append(const SampleBuffer &buffer)
{
    if (m_finished || !buffer.isValid())
        return false;
    const std::int64_t at = buffer.pts.convertedTo(kMicrophoneRate).value();
    // Without setOrigin(), the first buffer's tick becomes the file's zero.
    if (!m_origin)
        m_origin = at;
    try {
        if (m_attached) {
            if (auto packets = m_stream->place(at, buffer)) {
                write(*packets);
                return true;
            }
            // Placed elsewhere than the other file placed it: encode for this file alone.
            leave();
            // m_attached stays false from here, so this input does not return to the shared
            // stream.
            m_ownStream = std::make_shared<SharedAacStream>();
        }
        write(*m_ownStream->place(at, buffer));
        return true;
    } catch (const AudioError &error) {
        m_lastError = error.text();
        return false;
    }
}

void EncodedAudioInput::markAsFinished()
{
    if (m_finished)
        return;
    // Set before flushing, so a failed flush is not repeated and later appends are refused.
    m_finished = true;
    try {
        if (m_ownStream) {
            m_ownStream->flush();
            write(m_ownStream->tail());
        } else if (m_attached) {
            // The last user ends the stream; an input leaving early (a failed sidecar) while
            // the other still records gets no tail.
            if (!m_stream->flushed() && m_stream->users == 1)
                m_stream->flush();
            // Without an origin no buffer was placed and there is nothing to shift the tail by.
            if (m_stream->flushed() && m_origin)
                write(m_stream->tail());
        }
    } catch (const AudioError &error) {
        m_lastError = error.text();
    }
    // Comes last because the test for the last user above must still count this input.
    leave();
}

} // namespace orvanta::host
