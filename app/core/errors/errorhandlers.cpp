// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors/errorhandlers.h"

#include "core/errors/errors.h"
#include "core/logging/taggedlogger.h"

#include <QQmlEngine>
#include <QQmlError>

namespace orvanta::app {

namespace {

bool fromQml(const QMessageLogContext &context)
{
    const QLatin1String category(context.category ? context.category : "");
    const QLatin1String file(context.file ? context.file : "");
    // console.* calls (category "js") are records the page chose to write, not failures.
    if (category == QLatin1String("js"))
        return false;
    return category == QLatin1String("qml") || file.endsWith(QLatin1String(".qml")) || file.endsWith(QLatin1String(".js"));
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const bool failure = type == QtCriticalMsg || type == QtFatalMsg || (type == QtWarningMsg && fromQml(context));
    QString text = message;
    if (context.file && *context.file)
        text = QString::fromUtf8(context.file) + QLatin1Char(':') + QString::number(context.line) + QStringLiteral(": ")
               + message;
    if (failure) {
        reportUncaught(std::make_exception_ptr(ToolkitFailure(text.toStdString())));
        return;
    }
    const QString tag = context.category && qstrcmp(context.category, "default") != 0
                            ? QString::fromUtf8(context.category)
                            : QStringLiteral("Qt");
    const LogLevel level = type == QtDebugMsg  ? LogLevel::debug
                           : type == QtInfoMsg ? LogLevel::info
                                               : LogLevel::warning;
    TaggedLogger(tag).log(level, text);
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
