// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/taggedlogger.h"

#include "core/errors/apperror.h"
#include "core/logging/loghandler.h"

namespace orvanta::app {

// Turns exceptions into text with an optional stack trace, and log calls into tagged records for
// the message handler. The level methods all end in log(), which asks the category first, then
// builds the text and hands it to sendTaggedRecord. An exception pointer is rethrown to recover
// its type, so it must not be null; standard exceptions go on to the other overload.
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
    if (const auto *app = dynamic_cast<const AppError *>(&error))
        return {QString::fromUtf8(app->what()), app->stackTrace()};
    return {QString::fromUtf8(error.what()), {}};
}

TaggedLogger::TaggedLogger(QString tag, const QLoggingCategory &category)
    : m_tag(std::move(tag)), m_category(&category)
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
    const QtMsgType type = messageType(level);
    // Checked before the text is built, so a filtered record costs no string work here.
    if (!m_category->isEnabled(type))
        return;
    QString text = QLatin1Char('[') + m_tag + QStringLiteral("] ") + message;
    // With tag "Net", message "failed" and error text "timeout" the record reads "[Net] failed |
    // error: timeout"; a stack trace starts on the next line.
    if (error) {
        text += QStringLiteral(" | error: ") + error->text;
        if (!error->stackTrace.isEmpty())
            text += QLatin1Char('\n') + error->stackTrace;
    }
    sendTaggedRecord(type, m_category->categoryName(), text);
}

} // namespace orvanta::app
