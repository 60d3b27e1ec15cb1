// SPDX-License-Identifier: GPL-3.0-or-later
// Stop-to-final for long recordings: synthesises fragmented MP4s (HEVC + AAC, fragments
// of half a second, as the recorder writes them) of 1, 10 and 60 minutes by copying a
// short encoded clip, then times finishing each in place and checks the result with
// ffprobe. Prints minutes, size, time to finish, the finished duration and whether the
// file is a regular MP4. ORVANTA_BENCH_MINUTES="1,10" picks the lengths. Asserts nothing.
#include "media/mp4finish.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool run(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList { "-v", "error", "-y" } + args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        std::printf("ffmpeg failed: %s\n", p.readAllStandardError().constData());
    return p.exitCode() == 0;
}

QJsonObject probe(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), { "-v", "error", "-show_format", "-of", "json", path });
    p.waitForFinished(-1);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object()[QStringLiteral("format")].toObject();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    std::printf("encoding a 10 s clip (1440x900 HEVC at 1 Mbit/s, AAC 128 kbit/s)...\n");
    if (!run({ "-f", "lavfi", "-i", "testsrc2=size=1440x900:rate=30", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
            "-t", "10", "-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error:keyint=60", "-b:v", "1M",
            "-c:a", "aac", "-b:a", "128k", clip }))
        return 1;
    QList<int> lengths = { 1, 10, 60 };
    if (qEnvironmentVariableIsSet("ORVANTA_BENCH_MINUTES")) {
        lengths.clear();
        for (const QString &m : qEnvironmentVariable("ORVANTA_BENCH_MINUTES").split(u','))
            lengths << m.toInt();
    }
    for (int minutes : lengths) {
        const QString path = dir.filePath(QStringLiteral("long-%1.mp4").arg(minutes));
        if (!run({ "-stream_loop", "-1", "-i", clip, "-t", QString::number(minutes * 60), "-c", "copy", "-movflags",
                "frag_keyframe+empty_moov+default_base_moof", "-frag_duration", "500000", path }))
            return 1;
        const qint64 size = QFile(path).size();
        // The recorder flushes its file about once a second while recording, so at the stop
        // only the last second is unwritten: flush the copy before timing.
        orvanta::host::FileOperations::system()->syncFile(path);
        QElapsedTimer timer;
        timer.start();
        const auto failure = orvanta::host::finishFragmentedMp4InPlace(
            path, orvanta::host::Mp4FinishOptions { 1024, -1, -1, {}, {} }, *orvanta::host::FileOperations::system());
        const double ms = timer.nsecsElapsed() / 1e6;
        const QJsonObject format = probe(path);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        std::printf("%3d min, %6.1f MB: finished in place in %7.1f ms (%s); ffprobe duration %.3f s, %s\n", minutes,
            size / 1048576.0, ms, failure ? qPrintable(*failure) : "ok",
            format[QStringLiteral("duration")].toString().toDouble(),
            format[QStringLiteral("format_name")].toString().toUtf8().constData());
        QFile::remove(path);
    }
    return 0;
}
