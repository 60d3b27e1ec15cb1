// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace orvanta::app {

class AppScope;
class ShellRouter;

/// Feeds the configuration's state (appConfigProvider) to the shell's router and the saved
/// configuration to the preview theme. Tests replace it to drive the router by hand.
class ShellConfigBinding : public QObject {
    Q_OBJECT
public:
    explicit ShellConfigBinding(AppScope &scope)
        : m_scope(scope)
    {
    }
    /// Starts feeding the router; called once by the shell.
    virtual void attach(ShellRouter &router);

protected:
    AppScope &m_scope;
};

} // namespace orvanta::app
