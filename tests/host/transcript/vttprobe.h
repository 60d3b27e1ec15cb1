// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reads a WebVTT file the way a player does: through ffprobe's WebVTT demuxer.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <vector>

namespace orvanta::test {

// Runs ffprobe on a caption file and turns its JSON packet list into cues, one for each packet and
// in the order printed. probeVtt fills in whatever it could read even when something went wrong,
// so a caller checks ok before relying on the cues.
struct ProbedCue {
    double start = 0;
    double end = 0;
    QString text;
};

struct VttProbe {
    bool ok = false;
    QString error;
    QString format;
    std::vector<ProbedCue> cues;
};

inline VttProbe probeVtt(const QString &path)
{
    VttProbe r;
    QProcess p;
    p.start("ffprobe", { "-v", "error", "-show_format", "-show_packets", "-show_data", "-of", "json", path });
    p.waitForFinished(60000);
    r.error = QString::fromUtf8(p.readAllStandardError());
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    r.format = root["format"].toObject()["format_name"].toString();
    for (const auto &v : root["packets"].toArray()) {
        const QJsonObject packet = v.toObject();
        ProbedCue cue;
        cue.start = packet["pts_time"].toString().toDouble();
        cue.end = cue.start + packet["duration_time"].toString().toDouble();
        // "-show_data" prints a hex dump: "00000000: 6865 6c6c ...  hello..."; take the bytes.
        QByteArray bytes;
        for (const QString &line : packet["data"].toString().split('\n', Qt::SkipEmptyParts)) {
            // Skips the offset (eight digits, colon, space: 10 characters); the next 40 hold up to
            // 16 bytes as eight four-digit groups, each with a space, so the readable column stays
            // out.
            const QString hex = line.mid(10, 40).remove(' ');
            bytes += QByteArray::fromHex(hex.toLatin1());
        }
        cue.text = QString::fromUtf8(bytes);
        r.cues.push_back(cue);
    }
    // If ffprobe never starts, format stays empty and ok is false.
    r.ok = p.exitCode() == 0 && r.error.isEmpty() && r.format == "webvtt";
    return r;
}

} // namespace orvanta::test
