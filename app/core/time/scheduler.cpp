// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/time/scheduler.h"

#include <QTimer>

namespace orvanta::app {

// Runs callbacks once after a delay, on Qt timers or on a clock moved by advance(). Both
// schedulers number their timers from 1, which leaves 0 free for SingleShot to mean that nothing
// is pending. An entry is removed before its callback runs, so the callback can start or cancel
// timers.
std::unique_ptr<Scheduler> Scheduler::create(AppScope &)
{
    return std::make_unique<QtScheduler>();
}

Scheduler::TimerId QtScheduler::start(int ms, std::function<void()> callback)
{
    const TimerId id = m_next++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    // A coarse timer may fire 5 % early or late: a 100 ms rule would take 95 to 105 ms.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, this, [this, id, timer, callback = std::move(callback)] {
        m_timers.remove(id);
        // Deletion is deferred because the timer is still emitting, and its connection owns the
        // lambda being run.
        timer->deleteLater();
        callback();
    });
    m_timers.insert(id, timer);
    timer->start(ms);
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    if (QTimer *timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
}

Scheduler::TimerId ManualScheduler::start(int ms, std::function<void()> callback)
{
    const TimerId id = m_next++;
    m_timers.emplace(id, Pending{m_now + ms, std::move(callback)});
    return id;
}

void ManualScheduler::cancel(TimerId id)
{
    m_timers.erase(id);
}

void ManualScheduler::advance(int ms)
{
    const qint64 target = m_now + ms;
    for (;;) {
        auto next = m_timers.end();
        // The strict comparison keeps the first match in id order, so timers due at the same time
        // fire in the order they were started.
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_timers.end())
            break;
        // The clock stands at the due time during the callback. With advance(100) from 0, a timer
        // due at 30 that starts another of 50 ms has that one fire at 80, in the same call.
        m_now = next->second.due;
        auto callback = std::move(next->second.callback);
        m_timers.erase(next);
        callback();
    }
    m_now = target;
}

void SingleShot::restart(int ms, std::function<void()> callback)
{
    cancel();
    m_id = m_scheduler->start(ms, [this, callback = std::move(callback)] {
        // Cleared before the callback, which may call restart(); clearing it afterwards would lose
        // the new timer's id.
        m_id = 0;
        callback();
    });
}

void SingleShot::cancel()
{
    if (m_id)
        m_scheduler->cancel(std::exchange(m_id, 0));
}

} // namespace orvanta::app
