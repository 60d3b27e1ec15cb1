// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/loghandler.h"

#include "core/logging/webconsolelog.h"

#include <QScopeGuard>

#include <spdlog/spdlog.h>

namespace orvanta::app {

namespace {

// Marks a TaggedLogger's record, whose text carries its tag already; compared by address.
constexpr char kTaggedRecord[] = "TaggedLogger";

// Qt sends a message made while its handler runs to stderr alone, so a record made inside
// the handler (the web console's) is written directly instead.
thread_local bool t_inHandler = false;

LogLevel levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::debug;
    case QtInfoMsg:
        return LogLevel::info;
    case QtWarningMsg:
        return LogLevel::warning;
    case QtCriticalMsg:
    case QtFatalMsg:
        return LogLevel::error;
    }
    return LogLevel::error;
}

void writeRecord(LogLevel level, const QString &text)
{
    static constexpr spdlog::level::level_enum kLevels[]
        = { spdlog::level::debug, spdlog::level::info, spdlog::level::warn, spdlog::level::err };
    const QByteArray utf8 = text.toUtf8();
    spdlog::default_logger_raw()->log(
        kLevels[static_cast<int>(level)], spdlog::string_view_t(utf8.constData(), std::size_t(utf8.size())));
}

/// A console message of web content: WebEngineView's default console handler writes them
/// under the category "js" with the script's URL as the file. QML's own console calls use
/// the same category with a qrc: or .qml file of the app.
bool fromWebConsole(const QMessageLogContext &context)
{
    if (!context.category || qstrcmp(context.category, "js") != 0)
        return false;
    const QLatin1String file(context.file ? context.file : "");
    return !file.startsWith(QLatin1String("qrc:")) && !file.endsWith(QLatin1String(".qml"));
}

QString consoleLevel(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("console.debug");
    case QtInfoMsg:
        return QStringLiteral("console.log");
    case QtWarningMsg:
        return QStringLiteral("console.warn");
    case QtCriticalMsg:
    case QtFatalMsg:
        return QStringLiteral("console.error");
    }
    return QStringLiteral("console.log");
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    t_inHandler = true;
    const auto leave = qScopeGuard([] { t_inHandler = false; });
    if (context.function == kTaggedRecord) {
        writeRecord(levelOf(type), message);
    } else if (type != QtFatalMsg && fromWebConsole(context)) {
        WebConsoleLog::instance().message(
            consoleLevel(type), message, QString::fromUtf8(context.file ? context.file : ""), context.line);
    } else {
        QString text = message;
        if (context.file && *context.file)
            text = QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line)
                + QStringLiteral(": ") + message;
        const QString tag = context.category && qstrcmp(context.category, "default") != 0
            ? QString::fromUtf8(context.category)
            : QStringLiteral("Qt");
        writeRecord(levelOf(type), QLatin1Char('[') + tag + QStringLiteral("] ") + text);
    }
    if (type == QtFatalMsg)
        spdlog::default_logger_raw()->flush(); // Qt aborts next
}

} // namespace

QtMessageHandler installLogHandler()
{
    return qInstallMessageHandler(messageHandler);
}

QtMsgType messageType(LogLevel level)
{
    static constexpr QtMsgType kTypes[] = { QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg };
    return kTypes[static_cast<int>(level)];
}

void sendTaggedRecord(QtMsgType type, const char *category, const QString &text)
{
    if (t_inHandler) {
        writeRecord(levelOf(type), text);
        return;
    }
    const QMessageLogContext context(nullptr, 0, kTaggedRecord, category);
    qt_message_output(type, context, text);
}

} // namespace orvanta::app
