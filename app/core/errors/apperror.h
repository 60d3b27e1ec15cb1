// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

namespace orvanta::app {

/// The stack of the calling thread as text, one frame a line.
QString captureStackTrace(int skipFrames = 1);

/// Base of every failure the application reports. Built only through the subclasses'
/// named factories, each of which logs the error once, at creation. Its text form (what())
/// is its type name; the user sees userMessage().
class AppError : public std::exception {
public:
    /// One sentence for the user.
    const QString &userMessage() const { return m_userMessage; }
    /// Short machine-oriented description written to the log.
    const QString &technicalDetail() const { return m_technicalDetail; }
    /// Where the error was created.
    const QString &stackTrace() const { return m_stackTrace; }
    /// The factory that made it ("parseFailed", ...), for callers that branch on the case.
    const QString &code() const { return m_code; }
    /// The class name, also the log tag.
    const char *typeName() const noexcept { return m_typeName; }
    const char *what() const noexcept override { return m_typeName; }

protected:
    AppError(const char *typeName, QString code, QString technicalDetail, QString userMessage, QString stackTrace = {});

private:
    const char *m_typeName;
    QString m_code;
    QString m_technicalDetail;
    QString m_userMessage;
    QString m_stackTrace;
};

/// The text form of any failure: an application error's type name, another exception's
/// message.
QString errorText(const std::exception_ptr &error);

} // namespace orvanta::app
