// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real media checks for recorded files: ffprobe's view of a file and decoded frames.
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace orvanta::test {

struct ProbeResult {
    bool ok = false;
    QString error;
    QJsonObject video;     ///< first video stream
    double duration = 0;   ///< container duration, seconds
    int frames = 0;        ///< decoded frame count (when counted)
};

inline ProbeResult probe(const QString &path, bool countFrames = false)
{
    QProcess p;
    QStringList args{"-v", "error", "-show_streams", "-show_format", "-of", "json"};
    if (countFrames)
        args << "-count_frames";
    p.start("ffprobe", args << path);
    p.waitForFinished(60000);
    ProbeResult r;
    r.error = QString::fromUtf8(p.readAllStandardError());
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const auto &s : root["streams"].toArray())
        if (s.toObject()["codec_type"] == "video" && r.video.isEmpty())
            r.video = s.toObject();
    r.duration = root["format"].toObject()["duration"].toString().toDouble();
    r.frames = r.video["nb_read_frames"].toString().toInt();
    r.ok = p.exitCode() == 0 && !r.video.isEmpty();
    return r;
}

/// Presentation times of the video packets, in seconds, in file order.
inline std::vector<double> frameTimes(const QString &path)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=pts_time", "-of", "csv=p=0", path});
    p.waitForFinished(60000);
    std::vector<double> times;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            times.push_back(line.trimmed().toDouble());
    return times;
}

/// The frame on screen at time seconds (the last one starting at or before it), as RGB;
/// null on failure.
inline QImage frameAt(const QString &path, double seconds, QSize size)
{
    double start = 0;
    for (double t : frameTimes(path))
        if (t <= seconds + 1e-6)
            start = std::max(start, t);
    // Seeking outputs the first frame starting at or after the given time.
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-ss", QString::number(std::max(0.0, start - 0.001), 'f', 4), "-i", path, "-frames:v", "1", "-f",
                       "rawvideo", "-pix_fmt", "rgb24", "-"});
    p.waitForFinished(60000);
    const QByteArray bytes = p.readAllStandardOutput();
    if (bytes.size() != size.width() * size.height() * 3)
        return {};
    return QImage(reinterpret_cast<const uchar *>(bytes.constData()), size.width(), size.height(), size.width() * 3,
                  QImage::Format_RGB888)
        .copy();
}

/// Whether every frame of the file decodes without an error.
inline bool decodesCleanly(const QString &path, QString *errors = nullptr)
{
    QProcess p;
    // Microsecond times out: frames closer than 1/30 s (the one repeated at the stop) would
    // share a time in a frame-rate time base and be reported as an error (passthrough alone
    // still did).
    p.start("ffmpeg", {"-v", "error", "-i", path, "-enc_time_base:v", "1:1000000", "-f", "null", "-"});
    p.waitForFinished(120000);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (errors)
        *errors = err;
    return p.exitCode() == 0 && err.trimmed().isEmpty();
}

/// Colours compared with the tolerance of 4:2:0 limited-range video.
inline bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace orvanta::test
