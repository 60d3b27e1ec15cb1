// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors/errorhandlers.h"

#include "core/errors/errors.h"
#include "core/logging/taggedlogger.h"
#include "core/logging/webconsolelog.h"

#include <QQmlEngine>
#include <QQmlError>

#include <spdlog/spdlog.h>

namespace orvanta::app {

namespace {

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

/// Qt's messages are records, never failures: each keeps its level (a critical or fatal
/// message is an error record) under its category as tag. Failures are what the global
/// handlers report (guardQmlEngine, GuardedApplication, launchGuarded).
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg && fromWebConsole(context)) {
        WebConsoleLog::instance().message(consoleLevel(type), message, QString::fromUtf8(context.file ? context.file : ""),
                                          context.line);
        return;
    }
    QString text = message;
    if (context.file && *context.file)
        text = QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line) + QStringLiteral(": ")
               + message;
    const QString tag = context.category && qstrcmp(context.category, "default") != 0
                            ? QString::fromUtf8(context.category)
                            : QStringLiteral("Qt");
    const LogLevel level = type == QtDebugMsg     ? LogLevel::debug
                           : type == QtInfoMsg    ? LogLevel::info
                           : type == QtWarningMsg ? LogLevel::warning
                                                  : LogLevel::error;
    TaggedLogger(tag).log(level, text);
    if (type == QtFatalMsg)
        spdlog::default_logger_raw()->flush(); // Qt aborts next
}

QCoro::Task<> guardTask(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

} // namespace

void setupErrorHandlers()
{
    qInstallMessageHandler(messageHandler);
}

void guardQmlEngine(QQmlEngine &engine)
{
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors) {
            // Console output from QML is a record, not a failure.
            if (error.messageType() == QtDebugMsg || error.messageType() == QtInfoMsg) {
                TaggedLogger(QStringLiteral("qml")).i(error.toString());
                continue;
            }
            reportUncaught(std::make_exception_ptr(ToolkitFailure(error.toString().toStdString())));
        }
    });
}

void reportUncaught(std::exception_ptr failure)
{
    const UnknownError logged(std::move(failure));
}

void launchGuarded(QCoro::Task<> task)
{
    guardTask(std::move(task));
}

} // namespace orvanta::app
