// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/taggedlogger.h"

#include "core/errors/apperror.h"

#include <spdlog/spdlog.h>

namespace orvanta::app {

// Turns log calls into single tagged text records and hands them to spdlog. The one-letter methods
// only choose a level; log() builds the text, appends an attached error and picks the logger. The
// from() overloads prepare that error, the pointer version by rethrowing and passing what it
// catches to the other.
LoggedError LoggedError::from(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return from(e);
    } catch (...) {
        return {QStringLiteral("unknown exception"), {}};
    }
}

LoggedError LoggedError::from(const std::exception &error)
{
    // The dynamic type decides: an AppError also yields its stack trace, while other exceptions
    // keep only their what() text.
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return {QString::fromUtf8(app->what()), app->stackTrace()};
    return {QString::fromUtf8(error.what()), {}};
}

TaggedLogger::TaggedLogger(QString tag, std::shared_ptr<spdlog::logger> sink)
    : m_tag(std::move(tag)), m_sink(std::move(sink))
{
}

void TaggedLogger::d(const QString &message) const
{
    log(LogLevel::debug, message);
}

void TaggedLogger::i(const QString &message) const
{
    log(LogLevel::info, message);
}

void TaggedLogger::w(const QString &message) const
{
    log(LogLevel::warning, message);
}

void TaggedLogger::w(const QString &message, const LoggedError &error) const
{
    log(LogLevel::warning, message, &error);
}

void TaggedLogger::e(const QString &message, const LoggedError &error) const
{
    log(LogLevel::error, message, &error);
}

void TaggedLogger::log(LogLevel level, const QString &message, const LoggedError *error) const
{
    // Indexed by LogLevel, so the order must match the enumerators: warning has value 2 and
    // selects spdlog::level::warn.
    static constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::debug, spdlog::level::info,
                                                            spdlog::level::warn, spdlog::level::err};
    std::string text = '[' + m_tag.toStdString() + "] " + message.toStdString();
    if (error) {
        text += " | error: " + error->text.toStdString();
        if (!error->stackTrace.isEmpty())
            text += "\n" + error->stackTrace.toStdString();
    }
    spdlog::logger *sink = m_sink ? m_sink.get() : spdlog::default_logger_raw();
    // Passed as a plain string view, so braces in a message are not read as format fields.
    sink->log(kLevels[static_cast<int>(level)], spdlog::string_view_t(text));
}

} // namespace orvanta::app
