// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/contracts/lifecycle.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace orvanta::app {

class AppScope;

/// Client of "orvanta/lifecycle": the host asks the application to end (quitRequested),
/// the application tells the host to end the program (quit).
class HostLifecycle : public QObject {
    Q_OBJECT
public:
    explicit HostLifecycle(channel::Endpoint &host);
    static std::unique_ptr<HostLifecycle> create(AppScope &scope);

    /// Ends the program; a coded host error arrives as channel::PlatformException.
    virtual QCoro::Task<> quit();

Q_SIGNALS:
    /// reason: "window" (the close button) or "signal" (logout, shutdown, a terminal).
    void quitRequested(const QString &reason);

private:
    channel::contracts::Client<channel::contracts::lifecycle::Contract> m_channel;
    channel::contracts::EventClient<channel::contracts::lifecycle::Contract> m_stream;
    std::unique_ptr<channel::EventSubscription> m_events;
};

} // namespace orvanta::app
