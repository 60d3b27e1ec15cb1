// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors/apperror.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace orvanta::app {

// Gives an application error its stack text and its log record: constructing an AppError captures
// a trace when none is passed in, then logs at once. The trace stops at 64 frames, is empty when
// the symbol list cannot be had, and numbers its lines from 0 after the skipped frames.
QString captureStackTrace(int skipFrames)
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    std::unique_ptr<char *, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
    if (!symbols)
        return {};
    QString out;
    for (int i = skipFrames; i < count; ++i) {
        // "lib(mangled+0x1f) [0x...]": demangle the part between '(' and '+'.
        QString line = QString::fromLocal8Bit(symbols.get()[i]);
        const qsizetype open = line.indexOf(QLatin1Char('('));
        const qsizetype plus = line.indexOf(QLatin1Char('+'), open);
        // A frame without a symbol, "lib(+0x1f)", has open 3 and plus 4; 4 > 4 fails, so the line
        // stays as it is.
        if (open >= 0 && plus > open + 1) {
            const QByteArray mangled = line.mid(open + 1, plus - open - 1).toLatin1();
            int status = 0;
            std::unique_ptr<char, decltype(&std::free)> plain(
                abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
            if (status == 0 && plain)
                line = line.left(open + 1) + QString::fromUtf8(plain.get()) + line.mid(plus);
        }
        out += QStringLiteral("  #") + QString::number(i - skipFrames) + QLatin1Char(' ') + line + QLatin1Char('\n');
    }
    return out;
}

// Keeps the typeName pointer, not a copy, so the text must outlive the error. Copying an error
// does not run this body, so it logs nothing more.
AppError::AppError(const char *typeName, QString code, QString technicalDetail, QString userMessage,
                   QString stackTrace)
    : m_typeName(typeName)
    , m_code(std::move(code))
    , m_technicalDetail(std::move(technicalDetail))
    , m_userMessage(std::move(userMessage))
    , m_stackTrace(stackTrace.isEmpty() ? captureStackTrace(3) : std::move(stackTrace))
{
    // Runs before the subclass's own members exist, so the record can draw only on the fields set
    // above.
    TaggedLogger(QString::fromLatin1(m_typeName), lcErrors()).e(m_technicalDetail, LoggedError::from(*this));
}

QString errorText(const std::exception_ptr &error)
{
    return LoggedError::from(error).text;
}

} // namespace orvanta::app
