// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recorder/mediawriter.h"

#include <QImage>
#include <QSize>

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace orvanta::host {

struct VideoEncoderSettings {
    QSize size;                 ///< even width and height of the encoded frames
    std::int64_t averageBitRate = 12'000'000;
    int maxKeyFrameInterval = 60;
    int frameRate = 30;         ///< nominal rate for the rate control; times are real
};

/// HEVC (libx265) encoder writing into a MediaWriter. Frames are 32-bit images of any
/// size, scaled and converted to BT.709 limited-range 4:2:0 here. Not thread-safe: one
/// thread feeds it.
class VideoEncoder {
public:
    /// Opens the encoder and adds its stream to writer (before writer.start()). Throws MediaError.
    VideoEncoder(const VideoEncoderSettings &settings, MediaWriter &writer);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    /// Encodes one frame at ptsUs microseconds from the start of the file; times must
    /// increase. bottomUp: rows are stored last row first (OpenGL read-back). Throws MediaError.
    void encode(const QImage &image, bool bottomUp, std::int64_t ptsUs);
    /// Drains the encoder into the writer. Throws MediaError.
    void flush();

    std::int64_t framesEncoded() const { return m_framesEncoded; }

private:
    void convert(const QImage &image, bool bottomUp);
    void drain();

    VideoEncoderSettings m_settings;
    MediaWriter &m_writer;
    AVCodecContext *m_codec = nullptr;
    AVFrame *m_frame = nullptr;
    AVPacket *m_packet = nullptr;
    SwsContext *m_sws = nullptr;
    QSize m_swsSource;
    int m_swsFormat = -1;
    int m_stream = -1;
    std::int64_t m_framesEncoded = 0;
};

} // namespace orvanta::host
