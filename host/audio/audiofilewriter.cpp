// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/audiofilewriter.h"

#include "media/ffmpeg.h"

#include "audio/aacencoder.h"
#include "audio/samplebuffer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstdio>
#include <memory>

namespace orvanta::host {

namespace {

// Writes encoded audio to a new file in two passes. The calls go addStream, start, write for each
// packet, then finish. While recording, the file is made of fragments; finish() closes it, copies
// the packets without re-encoding into a regular file beside it and renames that over the first.
// The mutex guards the started and finished flags and the muxer while start, write and finish use
// them.
constexpr auto check = &ffmpeg::check<AudioError>;

using ffmpeg::InputCloser;
using ffmpeg::OutputCloser;
using ffmpeg::PacketFree;

} // namespace

AudioFileWriter::AudioFileWriter(QString path, const char *format)
    : m_path(std::move(path))
    , m_format(QLatin1String(format))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath()); // a failure shows when the file is created
    QFile file(m_path);
    // NewOnly creates the file or fails in one step, which claims the name without overwriting an
    // existing file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AudioError(file.exists() ? QStringLiteral("a file already exists at %1").arg(m_path)
                                       : QStringLiteral("cannot create %1: %2").arg(m_path, file.errorString()));
    file.close();
    const int created = avformat_alloc_output_context2(&m_context, nullptr, format, m_path.toUtf8().constData());
    m_scratch = av_packet_alloc();
    if (created < 0 || !m_scratch) {
        QFile::remove(m_path);
        check(created < 0 ? created : AVERROR(ENOMEM), "cannot create the audio file muxer");
    }
}

AudioFileWriter::~AudioFileWriter()
{
    if (m_context) {
        if (m_context->pb)
            avio_closep(&m_context->pb); // fragments already on disk stay playable
        avformat_free_context(m_context);
    }
    av_packet_free(&m_scratch);
}

// Needs an opened encoder, whose padding is known by then, and has to run before start() writes
// the header. The priming is kept for finish().
void AudioFileWriter::addStream(const AVCodecContext *encoder)
{
    AVStream *stream = avformat_new_stream(m_context, nullptr);
    if (!stream)
        throw AudioError(QStringLiteral("cannot add the audio stream"));
    check(avcodec_parameters_from_context(stream->codecpar, encoder), "cannot copy the audio parameters");
    stream->time_base = AVRational { 1, kMicrophoneRate };
    m_priming = encoder->initial_padding;
}

bool AudioFileWriter::needsGlobalHeader() const
{
    return m_context->oformat->flags & AVFMT_GLOBALHEADER;
}

void AudioFileWriter::start()
{
    std::lock_guard lock(m_mutex);
    // Fragments of about a second: a crash loses at most that much.
    ffmpeg::startFragmentedMp4<AudioError>(
        m_context, m_path, "1000000", "cannot open the audio file", "cannot write the audio file header");
    m_started = true;
}

void AudioFileWriter::write(const AVPacket *packet)
{
    std::lock_guard lock(m_mutex);
    if (!m_started || m_finished)
        throw AudioError(QStringLiteral("the audio file is not open"));
    // The scratch packet shares the data but has its own times, so rescaling leaves the caller's
    // packet as it was.
    check(av_packet_ref(m_scratch, packet), "cannot copy an audio packet");
    // Kept in microphone-rate ticks, before rescaling; finish() uses it to cut the last packet to
    // its real length.
    if (packet->pts != AV_NOPTS_VALUE)
        m_end = std::max(m_end, packet->pts + packet->duration);
    m_scratch->stream_index = 0;
    // The muxer may choose another time base when it writes the header, so it is read back from
    // the stream.
    av_packet_rescale_ts(m_scratch, AVRational { 1, kMicrophoneRate }, m_context->streams[0]->time_base);
    const int written = av_write_frame(m_context, m_scratch); // one stream: no interleaving needed
    av_packet_unref(m_scratch);
    check(written, "cannot write an audio packet");
}

void AudioFileWriter::finish()
{
    {
        // The lock covers only the closing. The slow copy runs without it, and a write() meanwhile
        // throws at once because m_finished is set.
        std::lock_guard lock(m_mutex);
        if (!m_started || m_finished)
            return;
        m_finished = true;
        const int trailer = av_write_trailer(m_context);
        // Closed before either result is checked, so a failed trailer does not leave the file
        // open.
        const int closed = avio_closep(&m_context->pb);
        check(trailer, "cannot finish the audio file");
        check(closed, "cannot close the audio file");
    }
    // Same extension, so the muxer knows the file type.
    const QString regular = m_path + QStringLiteral(".tmp.") + QFileInfo(m_path).suffix();
    // take.m4a is copied to take.m4a.tmp.m4a. The first file is untouched until the rename, so a
    // failure here leaves the recording in its fragmented form.
    remuxToRegularFile(m_path, regular, m_format.toLatin1().constData(), m_priming, m_end);
    if (std::rename(QFile::encodeName(regular).constData(), QFile::encodeName(m_path).constData()) != 0) {
        QFile::remove(regular);
        throw AudioError(QStringLiteral("cannot replace the fragmented audio file"));
    }
}

// Streams are created in the source's order, so a stream index means the same on both sides. A
// negative audioEndTicks turns off trimming, and a priming of zero or less turns off the shift.
void remuxToRegularFile(const QString &source, const QString &target, const char *format,
    std::int64_t audioPrimingTicks, std::int64_t audioEndTicks, const std::function<void(AVFormatContext *)> &beforeHeader)
{
    AVFormatContext *rawIn = nullptr;
    check(avformat_open_input(&rawIn, source.toUtf8().constData(), nullptr, nullptr), "cannot reopen the audio file");
    std::unique_ptr<AVFormatContext, InputCloser> in(rawIn);
    check(avformat_find_stream_info(in.get(), nullptr), "cannot read the audio file");

    AVFormatContext *rawOut = nullptr;
    check(avformat_alloc_output_context2(&rawOut, nullptr, format, target.toUtf8().constData()),
        "cannot create the audio file muxer");
    std::unique_ptr<AVFormatContext, OutputCloser> out(rawOut);
    // Does nothing for a code of zero or more. Otherwise the output is closed before the partial
    // target is deleted, and check() throws.
    auto fail = [&](int code, const char *what) {
        if (code < 0) {
            out.reset();
            QFile::remove(target);
            check(code, what);
        }
    };
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        AVStream *s = avformat_new_stream(out.get(), nullptr);
        if (!s)
            fail(AVERROR(ENOMEM), "cannot add a stream");
        fail(avcodec_parameters_copy(s->codecpar, in->streams[i]->codecpar), "cannot copy stream parameters");
        s->time_base = in->streams[i]->time_base;
    }
    if (beforeHeader)
        beforeHeader(out.get());
    fail(avio_open(&out->pb, target.toUtf8().constData(), AVIO_FLAG_WRITE), "cannot open the final audio file");
    fail(avformat_write_header(out.get(), nullptr), "cannot write the audio file header");
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    // The last audio packet is held back until the end is known, to give it its real length.
    std::unique_ptr<AVPacket, PacketFree> heldAudio(av_packet_alloc());
    bool holding = false;
    auto writeHeld = [&](bool last) {
        if (!holding)
            return;
        holding = false;
        AVStream *to = out->streams[heldAudio->stream_index];
        if (last && audioEndTicks >= 0) {
            const std::int64_t end = av_rescale_q(audioEndTicks, AVRational { 1, kMicrophoneRate }, to->time_base);
            // With the last packet at 47104, 1024 long, and the end at 48000, its duration becomes
            // 896. An end outside the packet changes nothing.
            if (end > heldAudio->pts && end < heldAudio->pts + heldAudio->duration)
                heldAudio->duration = end - heldAudio->pts;
        }
        fail(av_interleaved_write_frame(out.get(), heldAudio.get()), "cannot write a packet");
    };
    for (;;) {
        const int read = av_read_frame(in.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        fail(read, "cannot read the audio file");
        AVStream *from = in->streams[packet->stream_index];
        AVStream *to = out->streams[packet->stream_index];
        if (from->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && audioPrimingTicks > 0) {
            // Moves audio earlier by the encoder's priming: at 1/48000, 1024 ticks turn a pts of 0
            // into -1024. The shift is in the source's time base, so it has to come before the
            // rescaling below.
            const std::int64_t shift
                = av_rescale_q(audioPrimingTicks, AVRational { 1, kMicrophoneRate }, from->time_base);
            if (packet->pts != AV_NOPTS_VALUE)
                packet->pts -= shift;
            if (packet->dts != AV_NOPTS_VALUE)
                packet->dts -= shift;
        }
        av_packet_rescale_ts(packet.get(), from->time_base, to->time_base);
        packet->pos = -1;
        if (from->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            // A newer audio packet proves the held one was not the last, so it goes out untrimmed.
            // Packets of other streams may have passed it meanwhile; the interleaving writer puts
            // them in order.
            writeHeld(false);
            av_packet_move_ref(heldAudio.get(), packet.get());
            holding = true;
            continue;
        }
        fail(av_interleaved_write_frame(out.get(), packet.get()), "cannot write a packet");
        av_packet_unref(packet.get());
    }
    writeHeld(true);
    fail(av_write_trailer(out.get()), "cannot finish the audio file");
    // Closing flushes what is still buffered, so its result can be the first sign of a full disk.
    fail(avio_closep(&out->pb), "cannot close the audio file");
}

} // namespace orvanta::host
