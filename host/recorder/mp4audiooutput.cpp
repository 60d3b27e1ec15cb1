// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/mp4audiooutput.h"

#include "common/logcategories.h"

#include <QDebug>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <memory>

namespace orvanta::host {

// Feeds encoded audio packets into the shared MP4 writer as one track, turning its MediaError into
// false or AudioError. add must succeed before packets are written, and the encoder it keeps is
// not owned, so it must outlive the writing.
bool Mp4AudioOutput::add(const AVCodecContext *encoder)
{
    try {
        m_stream = m_file.addStream(encoder);
        m_encoder = encoder;
        return true;
    } catch (const MediaError &error) {
        qCWarning(lcRecorder).noquote() << "audio stream:" << error.text();
        return false;
    }
}

void Mp4AudioOutput::writeAudioPacket(const AVPacket *packet)
{
    if (m_stream < 0)
        throw AudioError(QStringLiteral("the MP4 has no audio track"));
    // writePacket sets the stream index and shifts and rescales the timestamps in place; the clone
    // keeps the caller's packet unchanged.
    std::unique_ptr<AVPacket, void (*)(AVPacket *)> copy(
        av_packet_clone(packet), [](AVPacket *p) { av_packet_free(&p); });
    if (!copy)
        throw AudioError(QStringLiteral("out of memory"));
    try {
        m_file.writePacket(m_stream, copy.get(), m_encoder);
    } catch (const MediaError &error) {
        throw AudioError(error.text());
    }
}

} // namespace orvanta::host
