// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/encodedaudioinput.h"
#include "media/mediawriter.h"

namespace orvanta::host {

/// The MP4's AAC track: the microphone's packets (host/audio) into the recording's writer.
class Mp4AudioOutput : public AudioPacketOutput {
public:
    explicit Mp4AudioOutput(MediaWriter &file)
        : m_file(file)
    {
    }

    /// Adds the audio stream before the header; false when the writer refuses it.
    bool add(const AVCodecContext *encoder);
    /// Writes a packet of the track. Throws AudioError.
    void writeAudioPacket(const AVPacket *packet) override;

private:
    MediaWriter &m_file;
    const AVCodecContext *m_encoder = nullptr;
    int m_stream = -1;
};

} // namespace orvanta::host
