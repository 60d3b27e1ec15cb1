// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real D-Bus buses of a test's own (a private dbus-daemon each) and stand-in portal, logind
// and screen saver services that record what they were asked, for code that keeps the
// computer awake.

#include "power/sleepinhibitor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace orvanta::test {

inline constexpr int patience = 20000;

inline QString uniqueName(const QString &role)
{
    // Qt keeps connections by name for the whole process and would hand back an existing one for a
    // repeated name. The counter is shared by all roles: "portal" then "logind" give
    // power-test-portal-1 and power-test-logind-2.
    static int next = 0;
    return QStringLiteral("power-test-%1-%2").arg(role).arg(++next);
}

/// A dbus-daemon of the test's own, with no activatable services.
class PrivateBus {
public:
    PrivateBus()
    {
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        // A private bus: anyone may own any name and send anything; no service is activatable.
        config.write(QStringLiteral("<busconfig>\n"
                                    "  <type>session</type>\n"
                                    "  <listen>unix:dir=%1</listen>\n"
                                    "  <auth>EXTERNAL</auth>\n"
                                    "  <policy context=\"default\">\n"
                                    "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                    "    <allow eavesdrop=\"true\"/>\n"
                                    "    <allow own=\"*\"/>\n"
                                    "  </policy>\n"
                                    "</busconfig>\n")
                         .arg(m_dir.path())
                         .toUtf8());
        // Flushes the file to disk before the daemon reads it.
        config.close();
        // With --nofork the daemon stays this QProcess's own child, so the destructor can
        // terminate it.
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address"),
                QStringLiteral("--nofork") });
        // Output may arrive in pieces, so this waits for a full line. It gives up when the daemon
        // exits or stays silent for the whole timeout; with nothing printed, the address stays
        // empty.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(patience)) { }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        for (const QString &name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    QString address() const { return m_address; }

    QDBusConnection connect(const QString &role) { return QDBusConnection::connectToBus(m_address, named(role)); }

    /// Connects when called (on whatever thread), as the inhibitor's own buses do.
    host::SleepInhibitor::ConnectBus connector(const QString &role)
    {
        // Captures copies, so the function can run on another thread without touching this object.
        // The name is fixed here, so calling the result twice yields the same connection.
        return [address = m_address, name = named(role)] { return QDBusConnection::connectToBus(address, name); };
    }

private:
    QString named(const QString &role)
    {
        m_names << uniqueName(role);
        return m_names.last();
    }

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

/// Answers at once, or keeps every call until answerHeld() while holdAnswers is set.
class StandIn : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    explicit StandIn(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
    }
    bool holdAnswers = false;
    void answerHeld()
    {
        // Empties the list before sending, so no call is answered twice. Replies go out in the
        // order the calls came.
        for (const auto &[call, answer] : std::exchange(m_held, {}))
            m_bus.send(call.createReply(answer));
    }

protected:
    /// True when the answer was kept for later.
    bool kept(const QVariant &answer)
    {
        if (!holdAnswers)
            return false;
        // Tells Qt not to send the slot's return value, so the empty value or 0 returned after
        // kept() never reaches the caller.
        setDelayedReply(true);
        m_held.push_back({ message(), answer });
        return true;
    }

    QDBusConnection m_bus;
    std::vector<std::pair<QDBusMessage, QVariant>> m_held;
};

class StandInPortalRequest : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")
public:
    explicit StandInPortalRequest(QStringList *closed, QObject *parent)
        : QObject(parent)
        , m_closed(closed)
    {
    }
public Q_SLOTS:
    // The object path the call was sent to identifies the request being closed.
    void Close() { *m_closed << message().path(); }

private:
    QStringList *m_closed;
};

class StandInPortal : public StandIn {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Inhibit")
public:
    using StandIn::StandIn;
    struct Call {
        QString window;
        uint flags;
        QVariantMap options;
    };
    std::vector<Call> calls;
    QStringList requests; // in the order granted
    QStringList closed;

    std::vector<bool> live() const
    {
        std::vector<bool> out;
        for (const QString &r : requests)
            out.push_back(!closed.contains(r));
        return out;
    }

public Q_SLOTS:
    QDBusObjectPath Inhibit(const QString &window, uint flags, const QVariantMap &options)
    {
        calls.push_back({ window, flags, options });
        // The call is already counted, so the first request ends in /1.
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/test/%1").arg(calls.size());
        // Registered before the path is handed out, so a Close() can find it.
        m_bus.registerObject(path, new StandInPortalRequest(&closed, this), QDBusConnection::ExportAllSlots);
        requests << path;
        if (kept(QVariant::fromValue(QDBusObjectPath(path))))
            return {};
        return QDBusObjectPath(path);
    }
};

class StandInLogind : public StandIn {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    using StandIn::StandIn;
    ~StandInLogind() override
    {
        for (int fd : m_readEnds)
            ::close(fd);
    }
    std::vector<QStringList> calls;

    /// Per lock handed out: whether some copy of it is still open.
    std::vector<bool> live() const
    {
        std::vector<bool> out;
        for (int fd : m_readEnds) {
            pollfd p { fd, POLLIN, 0 };
            // Nothing is ever written to the pipe, so poll reports a hang-up only once the last
            // write end is closed.
            out.push_back(!(::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)));
        }
        return out;
    }

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        calls.push_back({ what, who, why, mode });
        int ends[2];
        // Close-on-exec keeps child processes from inheriting a write end, which would make a
        // released lock look held.
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("no pipe"));
            return {};
        }
        m_readEnds.push_back(ends[0]);
        // The descriptor object duplicates the fd it is given. The original must be closed next,
        // or this process would hold the lock open itself.
        const QDBusUnixFileDescriptor lock(ends[1]);
        ::close(ends[1]);
        if (kept(QVariant::fromValue(lock)))
            return {};
        return lock;
    }

private:
    std::vector<int> m_readEnds;
};

class StandInScreenSaver : public StandIn {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    using StandIn::StandIn;
    std::vector<QStringList> calls;
    std::vector<uint> cookies;
    std::vector<uint> uninhibited;

    std::vector<bool> live() const
    {
        std::vector<bool> out;
        // A cookie counts as live until it shows up in uninhibited; with cookies 100 and 101 and
        // 100 given back, the result is false, true.
        for (uint c : cookies)
            out.push_back(std::count(uninhibited.begin(), uninhibited.end(), c) == 0);
        return out;
    }

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls.push_back({ application, reason });
        // The size is read before the push, so cookies run 100, 101 and so on.
        cookies.push_back(uint(100 + cookies.size()));
        if (kept(QVariant::fromValue(cookies.back())))
            return 0;
        return cookies.back();
    }
    void UnInhibit(uint cookie) { uninhibited.push_back(cookie); }
};

} // namespace orvanta::test
