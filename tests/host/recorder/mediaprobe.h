// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real media checks for recorded files: ffprobe's view of a file and decoded frames.
#include <QFile>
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

/// The top-level boxes of an MP4 file, as (type, offset, size).
struct TopBox {
    QByteArray type;
    qint64 offset = 0;
    qint64 size = 0;
};
inline std::vector<TopBox> topLevelBoxes(const QString &path)
{
    std::vector<TopBox> boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return boxes;
    const QByteArray bytes = file.readAll();
    auto be = [&](qint64 at, int n) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | quint8(bytes[at + i]);
        return v;
    };
    for (qint64 at = 0; at + 8 <= bytes.size();) {
        qint64 size = qint64(be(at, 4));
        if (size == 1 && at + 16 <= bytes.size())
            size = qint64(be(at + 8, 8));
        if (size < 8 || at + size > bytes.size())
            break;
        boxes.push_back({ bytes.mid(at + 4, 4), at, size });
        at += size;
    }
    return boxes;
}

/// A regular MP4: its boxes span the whole file, no fragment is left and its one index
/// has no fragment declarations.
inline bool isRegularMp4(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    qint64 end = 0;
    int indexes = 0;
    bool fragmentsDeclared = false;
    for (const TopBox &box : topLevelBoxes(path)) {
        end = box.offset + box.size;
        if (box.type == "moof" || box.type == "mfra")
            return false;
        if (box.type == "moov") {
            ++indexes;
            fragmentsDeclared = bytes.mid(box.offset, box.size).contains("mvex");
        }
    }
    return end == bytes.size() && indexes == 1 && !fragmentsDeclared;
}

/// What `ffmpeg -v error -i file -f null -` prints: nothing for a clean file (no option
/// hides timestamp complaints here).
inline QString plainDecodeErrors(const QString &path)
{
    QProcess p;
    p.start("ffmpeg", { "-v", "error", "-i", path, "-f", "null", "-" });
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardError()).trimmed() + (p.exitCode() == 0 ? QString() : QStringLiteral(" (failed)"));
}

/// Colours compared with the tolerance of 4:2:0 limited-range video.
inline bool near(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace orvanta::test
