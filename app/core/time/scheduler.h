// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace orvanta::app {

/// One-shot timers behind an interface, so timing rules are tested with a clock the test
/// moves by hand instead of with real waits.
class AppScope;

class Scheduler {
public:
    using TimerId = quint64;
    virtual ~Scheduler() = default;
    /// The scope's scheduler: real timers (tests override it with a ManualScheduler).
    static std::unique_ptr<Scheduler> create(AppScope &);
    /// Runs callback once after ms milliseconds unless cancelled; returns its id (never 0).
    virtual TimerId start(int ms, std::function<void()> callback) = 0;
    /// Cancels a pending timer; unknown or fired ids are ignored.
    virtual void cancel(TimerId id) = 0;
};

/// Real timers on the GUI thread's event loop.
class QtScheduler : public QObject, public Scheduler {
public:
    TimerId start(int ms, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    TimerId m_next = 1;
    QHash<TimerId, QTimer *> m_timers;
};

/// A clock that only moves when told: advance() fires due timers in time order.
class ManualScheduler : public Scheduler {
public:
    TimerId start(int ms, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    void advance(int ms);
    qint64 now() const { return m_now; }
    int pending() const { return int(m_timers.size()); }

private:
    struct Pending {
        qint64 due;
        std::function<void()> callback;
    };
    qint64 m_now = 0;
    TimerId m_next = 1;
    std::map<TimerId, Pending> m_timers;
};

/// A single restartable timer on a scheduler: starting it again cancels the previous run.
class SingleShot {
public:
    explicit SingleShot(Scheduler &scheduler)
        : m_scheduler(&scheduler)
    {
    }
    ~SingleShot() { cancel(); }
    SingleShot(const SingleShot &) = delete;
    SingleShot &operator=(const SingleShot &) = delete;

    void restart(int ms, std::function<void()> callback);
    void cancel();
    bool active() const { return m_id != 0; }

private:
    Scheduler *m_scheduler;
    Scheduler::TimerId m_id = 0;
};

} // namespace orvanta::app
