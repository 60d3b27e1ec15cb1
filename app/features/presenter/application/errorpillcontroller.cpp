// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/application/errorpillcontroller.h"

#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"

#include <QSet>

#include <utility>

namespace orvanta::app {

// Gives each error pill in the notice queue a limited time on screen. The queue holds the pills;
// m_timers maps pill ids to running timers, and follow matches it to the queue at construction and
// on every pillsChanged.
ErrorPillController::ErrorPillController(QObject *parent)
    : ErrorPillController(AppScope::require().get<NoticeQueue>(), AppScope::require().get<Scheduler>(), parent)
{
}

ErrorPillController::ErrorPillController(NoticeQueue &queue, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_queue(queue)
    , m_scheduler(scheduler)
{
    connect(&m_queue, &NoticeQueue::pillsChanged, this, [this] {
        // Runs before the signal is passed on, so timersRunning is up to date when listeners
        // react.
        follow();
        Q_EMIT pillsChanged();
    });
    follow();
}

ErrorPillController::~ErrorPillController()
{
    // The timer callbacks capture this, so none may stay scheduled after destruction.
    for (Scheduler::TimerId timer : std::as_const(m_timers))
        m_scheduler.cancel(timer);
}

QVariantList ErrorPillController::pills() const
{
    return m_queue.pillsForQml();
}

void ErrorPillController::dismiss(quint64 id)
{
    if (const auto it = m_timers.constFind(id); it != m_timers.cend()) {
        m_scheduler.cancel(*it);
        // The entry goes before the queue is told, because the queue's change signal can lead back
        // into follow.
        m_timers.erase(it);
    }
    m_queue.dismissPill(id);
}

void ErrorPillController::follow()
{
    // A timer per pill from the moment it is first seen here; pills gone elsewhere drop theirs.
    QSet<quint64> present;
    for (const Notice &pill : m_queue.pills()) {
        present.insert(pill.id);
        // A pill that has a timer keeps it; otherwise each queue change would restart its 8 s.
        if (!m_timers.contains(pill.id)) {
            const quint64 id = pill.id;
            m_timers.insert(id, m_scheduler.start(kPillLifetimeMs, [this, id] {
                // This timer has already fired, so its entry is removed first and follow does not
                // try to cancel it.
                m_timers.remove(id);
                m_queue.dismissPill(id);
            }));
        }
    }
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (present.contains(it.key())) {
            ++it;
        } else {
            m_scheduler.cancel(it.value());
            it = m_timers.erase(it);
        }
    }
}

} // namespace orvanta::app
