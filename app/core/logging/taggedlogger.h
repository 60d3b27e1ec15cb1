// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>
#include <memory>

namespace spdlog {
class logger;
}

namespace orvanta::app {

enum class LogLevel { debug, info, warning, error };

/// An error attached to a record: its text form and, when known, its stack trace.
struct LoggedError {
    QString text;
    QString stackTrace;
    static LoggedError from(const std::exception_ptr &error);
    static LoggedError from(const std::exception &error);
};

/// One logger per class or provider; every record reads "[" + tag + "] " + message.
/// Without an explicit sink it writes to the process-wide logger at the time of each
/// record, so loggers made before setupLogging() still reach both sinks.
class TaggedLogger {
public:
    explicit TaggedLogger(QString tag, std::shared_ptr<spdlog::logger> sink = nullptr);

    const QString &tag() const { return m_tag; }

    void d(const QString &message) const;
    void i(const QString &message) const;
    void w(const QString &message) const;
    void w(const QString &message, const LoggedError &error) const;
    void e(const QString &message, const LoggedError &error) const;

    void log(LogLevel level, const QString &message, const LoggedError *error = nullptr) const;

private:
    QString m_tag;
    std::shared_ptr<spdlog::logger> m_sink;
};

} // namespace orvanta::app
