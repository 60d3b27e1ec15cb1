// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The recorder in a process of its own (tests/host/recorder/crashhelper.cpp), for the
// tests that kill it.
#include "support/eventloop.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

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

} // namespace orvanta::test
