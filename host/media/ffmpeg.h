// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// What every FFmpeg user in the host shares: error text and owners for its handles.
namespace orvanta::host {

/// FFmpeg's description of an error code.
inline QString ffmpegErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

namespace ffmpeg {

/// Throws Error("<what>: <FFmpeg's text>") for a failed FFmpeg call.
template <typename Error> void check(int code, const char *what)
{
    if (code < 0)
        throw Error(QStringLiteral("%1: %2").arg(QLatin1String(what), ffmpegErrorText(code)));
}

/// Opens the file and writes the header of a fragmented MP4 whose fragments of about
/// `fragmentUs` are flushed as written, so a killed process leaves a playable file.
template <typename Error>
void startFragmentedMp4(
    AVFormatContext *context, const QString &path, const char *fragmentUs, const char *openWhat, const char *headerWhat)
{
    check<Error>(avio_open(&context->pb, path.toUtf8().constData(), AVIO_FLAG_WRITE), openWhat);
    AVDictionary *options = nullptr;
    av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    av_dict_set(&options, "frag_duration", fragmentUs, 0);
    av_dict_set(&options, "flush_packets", "1", 0);
    const int result = avformat_write_header(context, &options);
    av_dict_free(&options);
    check<Error>(result, headerWhat);
}

struct InputCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct OutputCloser {
    void operator()(AVFormatContext *c) const
    {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct PacketFree {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};

} // namespace ffmpeg
} // namespace orvanta::host
