// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "media/mediawriter.h"

#include <QImage>
#include <QRect>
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

/// Scales and converts 32-bit images of any size to the encoder's BT.709 limited-range
/// 4:2:0 frames. Not thread-safe: one thread uses it (the recording's conversion stage).
class FrameConverter {
public:
    explicit FrameConverter(QSize size);
    ~FrameConverter();
    FrameConverter(const FrameConverter &) = delete;
    FrameConverter &operator=(const FrameConverter &) = delete;

    /// A frame of the output size and format, to convert into and hand to the encoder.
    AVFrame *allocateFrame() const;
    /// Converts image (only its area, in top-down pixels, when one is given) into frame
    /// (made writable first). bottomUp: rows are stored last row first (OpenGL read-back).
    /// Throws MediaError.
    void convert(const QImage &image, bool bottomUp, AVFrame *frame, QRect area = {});
    /// Bytes of one converted frame.
    std::int64_t frameBytes() const;

private:
    QSize m_size;
    SwsContext *m_sws = nullptr;
    QSize m_swsSource;
    int m_swsFormat = -1;
};

/// HEVC (libx265) encoder writing into a MediaWriter. Not thread-safe: one thread feeds it.
class VideoEncoder {
public:
    /// libx265's options beside the ultrafast preset (the benchmark's command line uses them too).
    static const char *const kX265Params;

    /// Opens the encoder and adds its stream to writer (before writer.start()). Throws MediaError.
    VideoEncoder(const VideoEncoderSettings &settings, MediaWriter &writer);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder &) = delete;
    VideoEncoder &operator=(const VideoEncoder &) = delete;

    /// Encodes one converted frame (FrameConverter of the same size) at ptsUs microseconds
    /// from the start of the file; times must increase. Throws MediaError.
    void encode(AVFrame *frame, std::int64_t ptsUs);
    /// Drains the encoder into the writer. Throws MediaError.
    void flush();

    std::int64_t framesEncoded() const { return m_framesEncoded; }

private:
    void drain();

    VideoEncoderSettings m_settings;
    MediaWriter &m_writer;
    AVCodecContext *m_codec = nullptr;
    AVPacket *m_packet = nullptr;
    int m_stream = -1;
    std::int64_t m_framesEncoded = 0;
};

} // namespace orvanta::host
