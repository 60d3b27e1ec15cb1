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
/// `fragmentUs` are flushed as written, so a killed process leaves a playable file. With
/// no fragmentUs the caller cuts each fragment (av_write_frame with no packet).
template <typename Error>
void startFragmentedMp4(
    AVFormatContext *context, const QString &path, const char *fragmentUs, const char *openWhat, const char *headerWhat)
{
    check<Error>(avio_open(&context->pb, path.toUtf8().constData(), AVIO_FLAG_WRITE), openWhat);
    AVDictionary *options = nullptr;
    if (fragmentUs) {
        av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
        av_dict_set(&options, "frag_duration", fragmentUs, 0);
    } else {
        av_dict_set(&options, "movflags", "frag_custom+empty_moov+default_base_moof", 0);
        // Packets come per track, not interleaved: the muxer must not make the first one it
        // sees start at zero (it would move the other track before zero). Times are never
        // negative here, and the finished file gets its edit lists from the finishing.
        av_dict_set(&options, "avoid_negative_ts", "make_non_negative", 0);
        av_dict_set(&options, "use_editlist", "0", 0);
    }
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
