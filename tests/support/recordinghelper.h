// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The recorder in a process of its own (tests/host/recorder/crashhelper.cpp), for the
// tests that kill it.
#include "support/eventloop.h"

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvanta::test {

/// Starts program with args (the helper, or a wrapper such as taskset around it) and waits
/// until it says it records; out collects what it printed. False when it never did.
inline bool startRecordingHelper(QProcess &helper, const QString &program, const QStringList &args, QByteArray &out,
    int timeoutMs = 30000)
{
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(program, args);
    if (!helper.waitForStarted())
        return false;
    waitUntil(
        [&] {
            out += helper.readAllStandardOutput();
            return out.contains("RECORDING") || helper.state() == QProcess::NotRunning;
        },
        timeoutMs);
    return out.contains("RECORDING");
}

/// The helper's last progress line: frames encoded, ms the file on disk plays, ms since it
/// said it records (-1 each before the first line).
struct HelperProgress {
    int encoded = -1;
    qint64 writtenMs = -1;
    qint64 elapsedMs = -1;
};

/// Every progress line the helper printed, in order.
inline std::vector<HelperProgress> progressLines(const QByteArray &out)
{
    static const QRegularExpression line(QStringLiteral("ENCODED (\\d+) WRITTEN (\\d+) ELAPSED (\\d+)"));
    std::vector<HelperProgress> lines;
    for (const QByteArray &l : out.trimmed().split('\n')) {
        const auto m = line.match(QString::fromUtf8(l));
        if (m.hasMatch())
            lines.push_back({ m.captured(1).toInt(), m.captured(2).toLongLong(), m.captured(3).toLongLong() });
    }
    return lines;
}

inline HelperProgress lastProgress(const QByteArray &out)
{
    const std::vector<HelperProgress> lines = progressLines(out);
    return lines.empty() ? HelperProgress {} : lines.back();
}

/// Reads the helper's progress until done(progress) holds or the helper ends; false when
/// it never did within timeoutMs.
template<typename Done>
bool waitForProgress(QProcess &helper, QByteArray &out, Done done, int timeoutMs = 60000)
{
    return waitUntil(
        [&] {
            out += helper.readAllStandardOutput();
            return done(lastProgress(out)) || helper.state() == QProcess::NotRunning;
        },
        timeoutMs)
        && done(lastProgress(out));
}

} // namespace orvanta::test
