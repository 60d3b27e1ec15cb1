// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/webconsolebridge.h"

#include "core/logging/webconsolelog.h"

namespace orvanta::app {

// Translates a web view's numeric console level into the name of a console call and forwards the
// message to the shared WebConsoleLog, which limits the rate.
void WebConsoleBridge::message(int level, const QString &message, int lineNumber, const QString &sourceId)
{
    const QString call = level >= 2 ? QStringLiteral("console.error")
        : level == 1                ? QStringLiteral("console.warn")
                                    : QStringLiteral("console.log");
    WebConsoleLog::instance().message(call, message, sourceId, lineNumber);
}

} // namespace orvanta::app
