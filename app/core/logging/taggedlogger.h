// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/logging/logcategories.h"

#include <QString>

#include <exception>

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
/// Records go through Qt's logging under the category of the logger's area
/// (core/logging/logcategories.h), so logging rules filter them like any other, and reach
/// the console and the log file through the one message handler (core/logging/loghandler.h).
/// An error record is a critical message to Qt.
class TaggedLogger {
public:
    explicit TaggedLogger(QString tag, const QLoggingCategory &category = lcApp());

    const QString &tag() const { return m_tag; }
    const QLoggingCategory &category() const { return *m_category; }

    void d(const QString &message) const;
    void i(const QString &message) const;
    void w(const QString &message) const;
    void w(const QString &message, const LoggedError &error) const;
    void e(const QString &message, const LoggedError &error) const;

    void log(LogLevel level, const QString &message, const LoggedError *error = nullptr) const;

private:
    QString m_tag;
    const QLoggingCategory *m_category;
};

} // namespace orvanta::app
