// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvanta::host {

/// Keeps the computer from sleeping and the screen from blanking while asked to.
///
/// Asks the desktop portal (org.freedesktop.portal.Inhibit) on the session bus; where no
/// portal answers, takes a logind "sleep:idle" block lock on the system bus and an
/// org.freedesktop.ScreenSaver inhibition on the session bus, whichever of the two is there.
/// Every call is asynchronous and buses are connected off the GUI thread, so a hung bus
/// never stalls the caller. Failures are logged (orvanta.power) and otherwise ignored.
class SleepInhibitor : public QObject {
    Q_OBJECT
public:
    /// Makes a bus connection. May block (a hung bus), so it runs on a thread of its own,
    /// once, when the bus is first needed.
    using ConnectBus = std::function<QDBusConnection()>;

    /// The user's session bus and the system bus.
    explicit SleepInhibitor(QObject *parent = nullptr);
    /// Buses made by these, when first needed.
    SleepInhibitor(ConnectBus sessionBus, ConnectBus systemBus, QObject *parent = nullptr);
    /// Buses already connected (or a never connected one, which counts as missing).
    SleepInhibitor(QDBusConnection sessionBus, QDBusConnection systemBus, QObject *parent = nullptr);
    /// Releases what is held; an inhibition granted after this is released when it arrives.
    ~SleepInhibitor() override;

    /// GUI thread. Repeating the current state does nothing. Turning off while a request is
    /// still unanswered releases its inhibition as soon as it is granted.
    void setInhibited(bool on);
    /// Whether an inhibition is held now: granted, and not released since.
    bool isInhibited() const;

Q_SIGNALS:
    /// isInhibited() changed.
    void inhibitedChanged(bool inhibited);

private:
    struct Hold;
    struct Bus {
        ConnectBus connect;
        std::optional<QDBusConnection> connection; // set once connected (or failed to)
        bool connecting = false;
        std::vector<std::function<void()>> waiting;
    };

    void whenConnected(Bus &bus, std::function<void()> then);
    void askPortal(const std::shared_ptr<Hold> &hold);
    void askLogindAndScreenSaver(const std::shared_ptr<Hold> &hold);
    void askLogind(const std::shared_ptr<Hold> &hold);
    void askScreenSaver(const std::shared_ptr<Hold> &hold);
    void fallbackAnswered(const std::shared_ptr<Hold> &hold);
    void report();

    Bus m_session;
    Bus m_system;
    bool m_wanted = false;
    bool m_reported = false;
    std::shared_ptr<Hold> m_current;
};

} // namespace orvanta::host
