// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace orvanta::app {

class Scheduler;

/// The log category (and record tag) of web pages' console messages.
inline constexpr const char *kWebConsoleCategory = "orvanta.web.console";

/// How many console messages one page may write per window, and the window.
inline constexpr int kWebConsoleLimit = 20;
inline constexpr qint64 kWebConsoleWindowMs = 10'000;

/// The rate rule of web console messages, pure: per key (a page), the first `limit`
/// messages of a window pass; the window starts with the key's first message and lasts
/// `windowMs`; what comes later in the window is only counted, and the count is handed
/// out once when the window has ended. Keys without an open window cost nothing.
class ConsoleRateLimiter {
public:
    struct Suppressed {
        QString key;
        int count = 0;
        bool operator==(const Suppressed &) const = default;
    };
    struct Decision {
        /// Whether this message may be written.
        bool write = false;
        /// Windows that had ended by now with messages held back, oldest first; their
        /// summaries belong before this message.
        std::vector<Suppressed> ended;
    };

    explicit ConsoleRateLimiter(int limit = kWebConsoleLimit, qint64 windowMs = kWebConsoleWindowMs, int maxKeys = 64);

    /// One message of key at time now (milliseconds on a monotonic clock).
    Decision admit(QString key, qint64 now);
    /// Ends every window whose time is up at now; returns those that held messages back.
    std::vector<Suppressed> expire(qint64 now);
    /// When the first window holding messages back ends; none when there is none.
    std::optional<qint64> nextDeadline() const;
    /// Open windows (for tests: keys are forgotten when their window ends).
    int openWindows() const { return int(m_windows.size()); }

private:
    struct Window {
        qint64 start = 0;
        int written = 0;
        int suppressed = 0;
    };
    int m_limit;
    qint64 m_windowMs;
    int m_maxKeys;
    QHash<QString, Window> m_windows;
};

/// Where web pages' console messages are logged: at debug level under
/// "[orvanta.web.console] ", at most kWebConsoleLimit per page per kWebConsoleWindowMs,
/// then, when the window ends, one record "N console messages suppressed (page)".
/// Thread-safe. The Qt message handler sends it the messages of the category "js" that
/// come from web content (WebEngineView's default console handler); a view with its own
/// javaScriptConsoleMessage handler can call message() or the QML singleton WebConsoleLog.
class WebConsoleLog {
public:
    using Clock = std::function<qint64()>;

    /// scheduler runs the end-of-window summaries; without one they are written only when
    /// the next console message or flush() comes.
    WebConsoleLog(Clock clock, Scheduler *scheduler);

    /// The process-wide instance: a monotonic clock, summaries on timers of the
    /// application's thread.
    static WebConsoleLog &instance();

    /// One console message. level: the console call ("console.error", "console.warn",
    /// "console.log"), written as given; source: the script's URL; line: its line (0 when
    /// unknown). Written as "[orvanta.web.console] " + level + " " + source + ":" + line +
    /// ": " + text, the text cut at 1000 characters.
    void message(const QString &level, const QString &text, const QString &source, int line);
    /// Writes the summaries of the windows that have ended.
    void flush();

    /// The rate key of a script's URL: the origin of an http(s) page, the file's URL
    /// for a local page, one shared key for anything else.
    static QString pageKey(const QString &source);

private:
    void schedule(qint64 deadline);
    static void writeSummaries(const std::vector<ConsoleRateLimiter::Suppressed> &ended);

    Clock m_clock;
    Scheduler *m_scheduler;
    std::mutex m_mutex;
    ConsoleRateLimiter m_limiter;
    std::optional<qint64> m_scheduled;
};

} // namespace orvanta::app
