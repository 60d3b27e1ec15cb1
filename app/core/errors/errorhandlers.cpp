// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/errors/errorhandlers.h"

#include "core/errors/errors.h"
#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"

#include <QQmlEngine>
#include <QQmlError>

namespace orvanta::app {

namespace {

// Turns failures that would otherwise have no catcher, from QML or from coroutines nobody awaits,
// into logged UnknownErrors. Both routes end in reportUncaught. The task is taken by value so that
// this coroutine's frame owns it after launchGuarded has returned.
QCoro::Task<> guardTask(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaught(std::current_exception());
    }
}

} // namespace

void guardQmlEngine(QQmlEngine &engine)
{
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors) {
            // Console output from QML is a record, not a failure.
            if (error.messageType() == QtDebugMsg || error.messageType() == QtInfoMsg) {
                TaggedLogger(QStringLiteral("qml"), lcQml()).i(error.toString());
                continue;
            }
            // Wrapped without being thrown, so one bad entry does not stop the loop over the rest.
            reportUncaught(std::make_exception_ptr(ToolkitFailure(error.toString().toStdString())));
        }
    });
}

// Constructing the UnknownError is the whole report, since the AppError constructor logs; the
// object is then dropped.
void reportUncaught(std::exception_ptr failure)
{
    const UnknownError logged(std::move(failure));
}

void launchGuarded(QCoro::Task<> task)
{
    guardTask(std::move(task));
}

} // namespace orvanta::app
