// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>


namespace orvanta::test {

/// Runs the event loop until the predicate holds or the deadline passes.
template<typename Pred>
bool waitUntil(Pred pred, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

/// Runs the event loop for at least ms and returns how many ms really passed. For what
/// needs time itself (a recording's length, a pause): a loaded machine overshoots, so the
/// result is judged against the figure returned, never against ms.
inline qint64 letTimePass(int ms)
{
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(ms);
    return clock.elapsed();
}

/// Delivers everything already queued (queued calls, replies, zero timers).
inline void drainEvents()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace orvanta::test
