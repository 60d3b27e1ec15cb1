// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/audiofilewriter.h"

#include "media/ffmpeg.h"
#include "media/mp4finish.h"

#include "common/logcategories.h"

#include <QDebug>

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

// Writes one audio stream to a fragmented file, then has it made regular in place. The constructor
// claims the path, addStream must precede start so the header has a stream to describe, and write
// works only between start and finish. Those last three share a mutex, so a packet never meets a
// half-written header or trailer.
constexpr auto check = &ffmpeg::check<MediaError>;

using ffmpeg::InputCloser;
using ffmpeg::OutputCloser;
using ffmpeg::PacketFree;

} // namespace

AudioFileWriter::AudioFileWriter(
    QString path, const char *format, std::shared_ptr<FileOperations> fileOperations, int ticksPerSecond)
    : m_path(std::move(path))
    , m_format(QLatin1String(format))
    , m_fileOperations(std::move(fileOperations))
    , m_ticksPerSecond(ticksPerSecond)
{
    QDir().mkpath(QFileInfo(m_path).absolutePath()); // a failure shows when the file is created
    QFile file(m_path);
    // NewOnly makes the existence test and the creation one step; exists() afterwards only picks
    // the message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw MediaError(file.exists() ? QStringLiteral("a file already exists at %1").arg(m_path)
                                       : QStringLiteral("cannot create %1: %2").arg(m_path, file.errorString()));
    file.close();
    const int created = avformat_alloc_output_context2(&m_context, nullptr, format, m_path.toUtf8().constData());
    m_scratch = av_packet_alloc();
    if (created < 0 || !m_scratch) {
        // Without this, the empty file made above would make a later try at the same path fail as
        // already existing.
        QFile::remove(m_path);
        check(created < 0 ? created : AVERROR(ENOMEM), "cannot create the audio file muxer");
    }
}

AudioFileWriter::~AudioFileWriter()
{
    if (m_context) {
        // finish() leaves pb null, so this closes only a file that was started but never finished;
        // no trailer is written then.
        if (m_context->pb)
            avio_closep(&m_context->pb); // fragments already on disk stay playable
        avformat_free_context(m_context);
    }
    av_packet_free(&m_scratch);
}

void AudioFileWriter::addStream(const AVCodecContext *encoder)
{
    AVStream *stream = avformat_new_stream(m_context, nullptr);
    if (!stream)
        throw MediaError(QStringLiteral("cannot add the audio stream"));
    check(avcodec_parameters_from_context(stream->codecpar, encoder), "cannot copy the audio parameters");
    // Only a request: writing the header may change the time base, so write() rescales to the
    // stream's current one.
    stream->time_base = AVRational { 1, m_ticksPerSecond };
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
    ffmpeg::startFragmentedMp4<MediaError>(
        m_context, m_path, "1000000", "cannot open the audio file", "cannot write the audio file header");
    m_started = true;
}

void AudioFileWriter::write(const AVPacket *packet)
{
    std::lock_guard lock(m_mutex);
    if (!m_started || m_finished)
        throw MediaError(QStringLiteral("the audio file is not open"));
    // The caller's packet is const and rescaling changes times, so a second reference to the same
    // data is used.
    check(av_packet_ref(m_scratch, packet), "cannot copy an audio packet");
    // Taken before rescaling, so it stays in ticks: pts 47104 with duration 1024 gives 48128.
    if (packet->pts != AV_NOPTS_VALUE)
        m_end = std::max(m_end, packet->pts + packet->duration);
    m_scratch->stream_index = 0;
    av_packet_rescale_ts(m_scratch, AVRational { 1, m_ticksPerSecond }, m_context->streams[0]->time_base);
    const int written = av_write_frame(m_context, m_scratch); // one stream: no interleaving needed
    // Released before the result is checked, so a throw leaves the scratch packet empty for the
    // next call.
    av_packet_unref(m_scratch);
    check(written, "cannot write an audio packet");
}

// Priming and end are passed on in 1/48000 s: at 24000 ticks per second, 1024 becomes 2048. An end
// of -1, when no packet had a pts, stays -1.
void AudioFileWriter::finish()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_started || m_finished)
            return;
        // Set before the trailer, so a failed finish is not repeated and later writes throw.
        m_finished = true;
        const int trailer = av_write_trailer(m_context);
        // Closed before either result is checked, so a failed trailer still releases the file.
        const int closed = avio_closep(&m_context->pb);
        check(trailer, "cannot finish the audio file");
        check(closed, "cannot close the audio file");
    }
    // Finished where it lies; when that fails the fragmented file is whole and plays.
    if (const std::optional<QString> failure
        = finishFragmentedMp4InPlace(m_path,
              Mp4FinishOptions { av_rescale(m_priming, 48'000, m_ticksPerSecond),
                  m_end < 0 ? -1 : av_rescale(m_end, 48'000, m_ticksPerSecond), -1, {}, {} },
              *m_fileOperations))
        qCWarning(lcRecorder).noquote() << "kept the fragmented audio file:" << *failure;
}

} // namespace orvanta::host
