// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <stdexcept>

class QEvent;
class QObject;
class QQmlEngine;

namespace orvanta::app {

/// A failure the toolkit reported (a QML error in a binding or handler), as an exception
/// so that it can be wrapped like any other.
class ToolkitFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Routes the engine's QML errors into UnknownErrors instead of its own printing.
void guardQmlEngine(QQmlEngine &engine);

/// Turns a failure nothing caught into one logged UnknownError; the program continues.
void reportUncaught(std::exception_ptr failure);

/// Starts a coroutine nobody awaits (an intent from a view, say). Whatever it throws
/// becomes an UnknownError instead of vanishing.
void launchGuarded(QCoro::Task<> task);

/// The application object with a guard around event delivery: an exception escaping an
/// event handler becomes an UnknownError and the event loop goes on. The host builds its
/// QApplication as GuardedApplication<QApplication>.
template <typename Base> class GuardedApplication : public Base {
public:
    using Base::Base;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return Base::notify(receiver, event);
        } catch (...) {
            reportUncaught(std::current_exception());
            return false;
        }
    }
};

} // namespace orvanta::app
