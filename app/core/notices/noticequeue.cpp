// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/notices/noticequeue.h"

#include "core/state/appscope.h"

#include <QVariantMap>

namespace orvanta::app {

// Runs two separate flows of notices that share one id counter. Snack bars go through a first-in,
// first-out queue into a single current slot, and the slot's timer calls dismissSnackBar, which
// pulls in the next one until the queue is empty. Error pills skip queue and timer and stay listed
// until dismissed by id.
NoticeQueue::NoticeQueue(AppScope &scope)
    : NoticeQueue(scope.get<Scheduler>())
{
}

NoticeQueue::NoticeQueue(Scheduler &scheduler)
    : m_scheduler(scheduler)
    , m_timer(scheduler)
{
}

void NoticeQueue::showSnackBar(const QString &text, int durationMs)
{
    enqueue({ .kind = Notice::Kind::snackBar, .text = text, .durationMs = durationMs });
}

void NoticeQueue::showErrorSnackBar(const QString &text, int durationMs)
{
    enqueue({ .kind = Notice::Kind::errorSnackBar, .text = text, .durationMs = durationMs });
}

quint64 NoticeQueue::pushErrorPill(const QString &text)
{
    Notice pill { .id = m_nextId++, .kind = Notice::Kind::errorPill, .text = text };
    m_pills.append(pill);
    Q_EMIT pillPushed(pill);
    Q_EMIT pillsChanged();
    return pill.id;
}

void NoticeQueue::dismissSnackBar()
{
    if (!m_current)
        return;
    m_timer.cancel();
    m_current.reset();
    // The slot is refilled before the signal, so listeners go straight from the old bar to the
    // next without seeing an empty state between them.
    showNext();
    Q_EMIT snackBarChanged();
}

void NoticeQueue::dismissPill(quint64 id)
{
    const auto removed = m_pills.removeIf([id](const Notice &n) { return n.id == id; });
    if (removed > 0)
        Q_EMIT pillsChanged();
}

QVariantList NoticeQueue::pillsForQml() const
{
    QVariantList list;
    for (const Notice &pill : m_pills)
        list.append(QVariantMap { { QStringLiteral("id"), pill.id }, { QStringLiteral("text"), pill.text } });
    return list;
}

void NoticeQueue::enqueue(Notice notice)
{
    notice.id = m_nextId++;
    m_waiting.push_back(std::move(notice));
    // A bar that has to wait changes nothing on screen, so no signal is sent. Two bars of 4000 ms
    // queued together show at about 0 and 4000.
    if (m_current)
        return;
    showNext();
    Q_EMIT snackBarChanged();
}

// Leaves m_current as the next waiting snack bar (or none) with its timer running.
void NoticeQueue::showNext()
{
    if (m_waiting.empty())
        return;
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_timer.restart(m_current->durationMs, [this] { dismissSnackBar(); });
}

} // namespace orvanta::app
