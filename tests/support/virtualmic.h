// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test speech and the virtual microphone of scripts/testenv.sh. Targets that include
// this define ORVANTA_SOURCE_DIR (the checkout, where scripts/vmic lives).

#include "support/eventloop.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace orvanta::test {

struct VirtualMic {
    static QString script() { return QStringLiteral(ORVANTA_SOURCE_DIR "/scripts/vmic"); }

    /// True when scripts/testenv.sh started the private PulseAudio server.
    static bool available() { return !qEnvironmentVariableIsEmpty("PULSE_SERVER"); }

    /// Writes flite speech of the sentences (1.2 s apart, faint noise floor) as a 48 kHz
    /// mono WAV. Needs flite and sox only, not the server.
    static bool makeSpeech(const QString &out, const QStringList &sentences)
    {
        return QProcess::execute(script(), QStringList { QStringLiteral("speech"), out } + sentences) == 0;
    }

    /// Noise floor only, for silence that voice detectors treat as silence.
    static bool makeSilence(const QString &out, double seconds)
    {
        return QProcess::execute(script(), { QStringLiteral("silence"), out, QString::number(seconds) }) == 0;
    }

    /// Starts a player into the virtual microphone that is already running when the test
    /// writes raw 48 kHz mono 16-bit samples to it, so a tone leaves it with its small
    /// buffer only. Real-time scheduled where allowed: on a busy machine the player must
    /// not be what comes late.
    static bool startPlayer(QProcess &player)
    {
        const QStringList pacat { QStringLiteral("pacat"), QStringLiteral("-d"), QStringLiteral("vmic_in"),
            QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
            QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10") };
        const QStringList fifo { QStringLiteral("-f"), QStringLiteral("10") };
        if (QProcess::execute(QStringLiteral("chrt"), fifo + QStringList { QStringLiteral("true") }) == 0)
            player.start(QStringLiteral("chrt"), fifo + pacat);
        else
            player.start(pacat.first(), pacat.mid(1));
        return player.waitForStarted();
    }

    /// Plays a WAV into the virtual microphone, running the event loop meanwhile.
    static bool play(const QString &wav, int timeoutMs = 60000)
    {
        QProcess player;
        player.start(script(), { QStringLiteral("play"), wav });
        if (!player.waitForStarted())
            return false;
        if (!waitUntil([&] { return player.state() == QProcess::NotRunning; }, timeoutMs))
            return false;
        return player.exitStatus() == QProcess::NormalExit && player.exitCode() == 0;
    }
};

/// Lower-case words of a text without punctuation.
inline QStringList wordsOf(const QString &text)
{
    QString clean;
    for (QChar c : text.toLower())
        clean += (c.isLetterOrNumber() || c == u'\'') ? c : u' ';
    return clean.split(u' ', Qt::SkipEmptyParts);
}

/// Share of the reference words (counted with repeats) that the hypothesis contains.
inline double wordRecall(const QStringList &reference, const QStringList &hypothesis)
{
    if (reference.isEmpty())
        return 1.0;
    QStringList pool = hypothesis;
    int found = 0;
    for (const QString &w : reference) {
        if (pool.removeOne(w))
            ++found;
    }
    return double(found) / double(reference.size());
}

} // namespace orvanta::test
