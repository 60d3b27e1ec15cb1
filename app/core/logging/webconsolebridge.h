// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {

/// WebConsoleLog for views. A WebEngineView logs its page's console through Qt's category
/// "js" by itself; one that handles onJavaScriptConsoleMessage itself passes the message
/// on here so it keeps the same limit:
/// `onJavaScriptConsoleMessage: (level, message, lineNumber, sourceID) =>
///      WebConsoleLog.message(level, message, lineNumber, sourceID)`.
class WebConsoleBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WebConsoleLog)
    QML_SINGLETON
public:
    using QObject::QObject;

    /// level: WebEngineView's JavaScriptConsoleMessageLevel (0 info, 1 warning, 2 error).
    Q_INVOKABLE static void message(int level, const QString &message, int lineNumber, const QString &sourceId);
};

} // namespace orvanta::app
