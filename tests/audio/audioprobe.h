// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Looks at media files with the ffprobe and ffmpeg command lines, as a user's player would.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <vector>

namespace orvanta::test {

inline QByteArray runTool(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

/// ffprobe's streams and format of a file (empty object when it cannot be read).
inline QJsonObject probeJson(const QString &file)
{
    int code = 0;
    const QByteArray out = runTool(QStringLiteral("ffprobe"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                    QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"), file},
                                   &code);
    return code == 0 ? QJsonDocument::fromJson(out).object() : QJsonObject{};
}

inline QJsonObject firstStream(const QJsonObject &probed, const QString &type)
{
    for (const QJsonValue &s : probed.value(QStringLiteral("streams")).toArray()) {
        if (s.toObject().value(QStringLiteral("codec_type")).toString() == type)
            return s.toObject();
    }
    return {};
}

/// The file's audio decoded to 48 kHz mono 16-bit, as a player would play it from its
/// start (edit lists applied).
inline std::vector<std::int16_t> decodeAudio(const QString &file, int *exitCode = nullptr)
{
    const QByteArray raw = runTool(QStringLiteral("ffmpeg"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                    QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-f"),
                                    QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"),
                                    QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-")},
                                   exitCode);
    std::vector<std::int16_t> samples(std::size_t(raw.size()) / 2);
    std::memcpy(samples.data(), raw.constData(), samples.size() * 2);
    return samples;
}

/// The file's audio decoded as above, but placed by its timestamps from the file's time
/// zero: a late start or a hole shows as silence, as a player would play it beside video.
inline std::vector<std::int16_t> decodeAudioOnTimeline(const QString &file)
{
    const QByteArray raw = runTool(QStringLiteral("ffmpeg"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                    QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-af"),
                                    QStringLiteral("aresample=async=1:first_pts=0"), QStringLiteral("-f"),
                                    QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"),
                                    QStringLiteral("-ar"), QStringLiteral("48000"), QStringLiteral("-")});
    std::vector<std::int16_t> samples(std::size_t(raw.size()) / 2);
    std::memcpy(samples.data(), raw.constData(), samples.size() * 2);
    return samples;
}

/// A sound file's samples as 48 kHz mono 16-bit (through sox).
inline std::vector<std::int16_t> readWav(const QString &path)
{
    const QByteArray raw = runTool(QStringLiteral("sox"),
                                   {path, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                                    QStringLiteral("48000"), QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-b"),
                                    QStringLiteral("16"), QStringLiteral("-e"), QStringLiteral("signed-integer"),
                                    QStringLiteral("-")});
    std::vector<std::int16_t> s(std::size_t(raw.size()) / 2);
    std::memcpy(s.data(), raw.constData(), s.size() * 2);
    return s;
}

/// MD5 of every audio packet, in order (the encoded data itself, not its times).
inline QStringList packetHashes(const QString &file)
{
    const QByteArray out = runTool(QStringLiteral("ffprobe"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                    QStringLiteral("a:0"), QStringLiteral("-show_entries"), QStringLiteral("packet=data_hash"),
                                    QStringLiteral("-show_data_hash"), QStringLiteral("MD5"), QStringLiteral("-of"),
                                    QStringLiteral("csv=p=0"), file});
    return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts);
}

/// Root mean square of samples [from, from + count).
inline double rms(const std::vector<std::int16_t> &s, std::size_t from, std::size_t count)
{
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = from; i < std::min(s.size(), from + count); ++i, ++n)
        sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

/// Normalised cross-correlation of b against a at the best lag within ±maxLag samples
/// (b shifted by the returned lag); both are compared over a's length.
inline double bestCorrelation(const std::vector<float> &a, const std::vector<float> &b, int maxLag, int *lagOut = nullptr)
{
    double best = -1;
    int bestLag = 0;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double ab = 0, aa = 0, bb = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const long j = long(i) + lag;
            if (j < 0 || j >= long(b.size()))
                continue;
            ab += double(a[i]) * b[std::size_t(j)];
            aa += double(a[i]) * a[i];
            bb += double(b[std::size_t(j)]) * b[std::size_t(j)];
        }
        const double c = (aa > 0 && bb > 0) ? ab / std::sqrt(aa * bb) : 0;
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    if (lagOut)
        *lagOut = bestLag;
    return best;
}

/// A signal's short-time energy envelope: RMS of each window of `window` samples.
inline std::vector<float> envelope(const std::vector<std::int16_t> &s, std::size_t window)
{
    std::vector<float> e;
    for (std::size_t i = 0; i + window <= s.size(); i += window)
        e.push_back(float(rms(s, i, window)));
    return e;
}

} // namespace orvanta::test
