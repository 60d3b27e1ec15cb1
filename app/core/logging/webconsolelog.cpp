// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/webconsolelog.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"
#include "core/time/scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace orvanta::app {

namespace {

// A page's message is cut here, so one record stays small whatever the page writes.
constexpr qsizetype kMaxMessageChars = 1000;
constexpr qsizetype kMaxSourceChars = 200;

const TaggedLogger &webLogger()
{
    static const TaggedLogger instance(QString::fromLatin1(kWebConsoleCategory), lcWebConsole());
    return instance;
}

QString clipped(const QString &text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    // The result is a little longer than max: 1500 characters cut at 1000 give the first 1000
    // followed by "… (1500 characters)".
    return text.left(max) + QStringLiteral("… (") + QString::number(text.size()) + QStringLiteral(" characters)");
}

/// Timers on the application's thread, whichever thread asks; never cancelled.
class ApplicationThreadScheduler : public Scheduler {
public:
    // Without an application object the callback is dropped and 0 is returned. Otherwise the timer
    // is created in the application's thread: the lambda runs directly when the caller is already
    // there, and is queued to that thread's event loop when not.
    TimerId start(int ms, std::function<void()> callback) override
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return 0;
        QMetaObject::invokeMethod(
            app,
            [ms, callback = std::move(callback)] { QTimer::singleShot(ms, QCoreApplication::instance(), callback); },
            Qt::AutoConnection);
        return ++m_next;
    }
    void cancel(TimerId) override { }

private:
    TimerId m_next = 0;
};

} // namespace

ConsoleRateLimiter::ConsoleRateLimiter(int limit, qint64 windowMs, int maxKeys)
    : m_limit(limit)
    , m_windowMs(windowMs)
    , m_maxKeys(maxKeys)
{
}

// Ended windows are removed first, so a page whose time is just up starts a fresh window with this
// message. With a limit of 20, messages 1 to 20 are written and the 21st onward only raise the
// suppressed count.
ConsoleRateLimiter::Decision ConsoleRateLimiter::admit(QString key, qint64 now)
{
    Decision decision;
    decision.ended = expire(now);
    // Pages that make up new keys share one window once there are many.
    if (!m_windows.contains(key) && m_windows.size() >= m_maxKeys)
        key.clear();
    // The empty key is also what pageKey() returns for sources that are neither web nor file, so
    // those share this window. It can come on top of the other keys: with a maximum of 64 the map
    // holds at most 65 windows.
    auto it = m_windows.find(key);
    if (it == m_windows.end())
        it = m_windows.insert(key, Window { now, 0, 0 });
    if (it->written < m_limit) {
        ++it->written;
        decision.write = true;
    } else {
        ++it->suppressed;
    }
    return decision;
}

std::vector<ConsoleRateLimiter::Suppressed> ConsoleRateLimiter::expire(qint64 now)
{
    std::vector<std::pair<qint64, Suppressed>> ended;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        // A window is over exactly at start + m_windowMs: opened at 0 with 10000 ms, it is open at
        // 9999 and ended at 10000. nextDeadline() uses the same bound, so a flush at the deadline
        // does end the window.
        if (now - it->start < m_windowMs) {
            ++it;
            continue;
        }
        if (it->suppressed > 0)
            ended.push_back({ it->start, Suppressed { it.key(), it->suppressed } });
        it = m_windows.erase(it);
    }
    // QHash iterates in no dependable order; sorting by start, then by key, makes the result
    // repeatable.
    std::stable_sort(ended.begin(), ended.end(), [](const auto &a, const auto &b) {
        return a.first < b.first || (a.first == b.first && a.second.key < b.second.key);
    });
    std::vector<Suppressed> out;
    out.reserve(ended.size());
    for (auto &e : ended)
        out.push_back(std::move(e.second));
    return out;
}

// Windows that held nothing back are left out, since they need no summary and so no timer. They
// stay in the map until the next expire().
std::optional<qint64> ConsoleRateLimiter::nextDeadline() const
{
    std::optional<qint64> first;
    for (const Window &w : m_windows)
        if (w.suppressed > 0 && (!first || w.start + m_windowMs < *first))
            first = w.start + m_windowMs;
    return first;
}

WebConsoleLog::WebConsoleLog(Clock clock, Scheduler *scheduler)
    : m_clock(std::move(clock))
    , m_scheduler(scheduler)
{
}

WebConsoleLog &WebConsoleLog::instance()
{
    // Built before the log that points to it, and therefore destroyed after it.
    static ApplicationThreadScheduler scheduler;
    static WebConsoleLog log(
        [] {
            // Starts on the first reading, so times count milliseconds from there; only
            // differences between them matter to the limiter.
            static const QElapsedTimer started = [] {
                QElapsedTimer t;
                t.start();
                return t;
            }();
            return started.elapsed();
        },
        &scheduler);
    return log;
}

QString WebConsoleLog::pageKey(const QString &source)
{
    const QUrl url(source);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty())
        return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
            .toString();
    if (scheme == QLatin1String("file"))
        return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    return {};
}

void WebConsoleLog::message(const QString &level, const QString &text, const QString &source, int line)
{
    ConsoleRateLimiter::Decision decision;
    std::optional<qint64> deadline;
    {
        // The lock covers only the limiter and the clock reading. It has to be released before
        // schedule(), which takes the same non-recursive mutex.
        std::lock_guard lock(m_mutex);
        decision = m_limiter.admit(pageKey(source), m_clock());
        deadline = m_limiter.nextDeadline();
    }
    writeSummaries(decision.ended);
    if (decision.write) {
        QString record = level + QLatin1Char(' ');
        if (!source.isEmpty())
            record
                += clipped(source, kMaxSourceChars) + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ");
        record += clipped(text, kMaxMessageChars);
        webLogger().d(record);
    }
    if (deadline)
        schedule(*deadline);
}

void WebConsoleLog::flush()
{
    std::vector<ConsoleRateLimiter::Suppressed> ended;
    std::optional<qint64> deadline;
    {
        std::lock_guard lock(m_mutex);
        // Forgets the deadline this call serves. If it stayed set, schedule() would take the next,
        // later deadline as already covered and start no timer for it.
        m_scheduled.reset();
        ended = m_limiter.expire(m_clock());
        deadline = m_limiter.nextDeadline();
    }
    writeSummaries(ended);
    if (deadline)
        schedule(*deadline);
}

void WebConsoleLog::schedule(qint64 deadline)
{
    if (!m_scheduler)
        return;
    qint64 delay = 0;
    {
        std::lock_guard lock(m_mutex);
        // A pending timer due no later covers this deadline: when it runs it schedules
        // the next one.
        if (m_scheduled && *m_scheduled <= deadline)
            return;
        m_scheduled = deadline;
        // The clock may have passed the deadline since it was worked out: deadline 10000 at time
        // 10003 would give -3, so the delay is raised to 1 ms.
        delay = std::max<qint64>(1, deadline - m_clock());
    }
    // A timer already pending for a later deadline is not cancelled; its flush() simply ends
    // whatever is due by then. The callback holds a plain pointer, so this object must outlive its
    // timers.
    m_scheduler->start(int(delay), [this] { flush(); });
}

void WebConsoleLog::writeSummaries(const std::vector<ConsoleRateLimiter::Suppressed> &ended)
{
    for (const auto &s : ended) {
        QString record = QString::number(s.count) + QStringLiteral(" console messages suppressed");
        if (!s.key.isEmpty())
            record += QStringLiteral(" (") + clipped(s.key, kMaxSourceChars) + QLatin1Char(')');
        webLogger().d(record);
    }
}

} // namespace orvanta::app
