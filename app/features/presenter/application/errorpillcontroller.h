// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/time/scheduler.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {

class AppScope;
class NoticeQueue;

/// The presenter screen's view of the error pills in the notice queue: each pill goes 8 s
/// after the controller first shows it (pills raised while no presenter screen exists wait
/// in the queue and get their full 8 s once shown), or when closed. Declare one per screen;
/// its timers end with it.
class ErrorPillController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The pills on screen, oldest first: maps with "id" and "text".
    Q_PROPERTY(QVariantList pills READ pills NOTIFY pillsChanged)
public:
    static constexpr int kPillLifetimeMs = 8000;

    /// Uses the running application's scope.
    explicit ErrorPillController(QObject *parent = nullptr);
    ErrorPillController(NoticeQueue &queue, Scheduler &scheduler, QObject *parent = nullptr);
    ~ErrorPillController() override;

    QVariantList pills() const;
    /// Close button: the pill goes now and its timer is cancelled.
    Q_INVOKABLE void dismiss(quint64 id);
    /// Pills with a running timer.
    int timersRunning() const { return int(m_timers.size()); }

Q_SIGNALS:
    void pillsChanged();

private:
    void follow();

    NoticeQueue &m_queue;
    Scheduler &m_scheduler;
    QHash<quint64, Scheduler::TimerId> m_timers;
};

} // namespace orvanta::app
