// SPDX-License-Identifier: GPL-3.0-or-later
#include "power/sleepinhibitor.h"

#include "common/logcategories.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QPointer>
#include <QThread>

namespace orvanta::host {

namespace {

// Takes sleep and idle inhibitions over D-Bus and gives them back. setInhibited(true) creates a
// Hold and passes it to askPortal(); a portal error leads on to logind and the screen saver
// together. Reply callbacks share the Hold, and each one that receives a grant after the release,
// or after the inhibitor is gone, hands it straight back. report() compares what is held with what
// was last announced, so the signal fires only on a change.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString reason = QStringLiteral("Recording");

// The portal's flags: 4 suspend, 8 idle.
constexpr uint portalSuspendAndIdle = 4 | 8;

// A call on a bus that is not there fails like any other call, so one path handles both.
QDBusPendingCall callOn(const QDBusConnection &bus, const QDBusMessage &msg)
{
    if (!bus.isConnected())
        return QDBusPendingCall::fromError(
            QDBusError(QDBusError::Disconnected, QStringLiteral("not connected to the bus")));
    return bus.asyncCall(msg);
}

// Runs `done(watcher)` on this thread when the call is answered. The watcher is not owned
// by the inhibitor: a reply that comes after it was destroyed must still be released.
template <typename Done> void whenAnswered(const QDBusPendingCall &call, Done done)
{
    // A call that had already failed still makes its watcher emit finished, from the event loop,
    // so connecting after construction misses nothing.
    auto *watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, done = std::move(done)] {
        // Deletion is deferred because the watcher is still emitting its signal and done() reads
        // the reply from it.
        watcher->deleteLater();
        done(*watcher);
    });
}

// The text is kept as a bare pointer until the reply comes, so pass a string literal.
void callAndLogFailure(const QDBusConnection &bus, const QDBusMessage &msg, const char *what)
{
    whenAnswered(callOn(bus, msg), [what](const QDBusPendingCall &call) {
        if (call.isError())
            qCWarning(lcPower).noquote() << what << "failed:" << call.error().message();
    });
}

void closePortalRequest(const QDBusConnection &bus, const QDBusObjectPath &request)
{
    callAndLogFailure(bus,
        QDBusMessage::createMethodCall(
            portalService, request.path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Close")),
        "closing the portal's inhibition");
}

void unInhibitScreenSaver(const QDBusConnection &bus, uint cookie)
{
    QDBusMessage msg
        = QDBusMessage::createMethodCall(screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"));
    msg << cookie;
    callAndLogFailure(bus, msg, "releasing the screen saver's inhibition");
}

} // namespace

// One taking of the inhibition, from setInhibited(true) to setInhibited(false). Replies
// keep it alive; once released, whatever they still grant is given back at once.
struct SleepInhibitor::Hold {
    // Never cleared again: each setInhibited(true) makes a new Hold, so a late reply to an old
    // request cannot touch the current one.
    bool released = false;
    int unanswered = 0;
    QStringList failures;
    // A connection of its own, so that a grant arriving after the inhibitor was destroyed can
    // still be given back.
    std::optional<QDBusConnection> session;
    std::optional<QDBusObjectPath> portalRequest;
    std::optional<QDBusUnixFileDescriptor> logindLock; // logind drops the lock when its last copy closes
    // Optional, so that a cookie of 0 still counts as held.
    std::optional<uint> screenSaverCookie;

    bool holdsAny() const { return portalRequest || logindLock || screenSaverCookie; }

    // Grants that come after the release go back quietly: they were never announced.
    void release()
    {
        // release() may run several times on one Hold: once when turned off, then again for each
        // late reply. Every grant is emptied as it is given back, so none is returned twice.
        if (!released && holdsAny())
            qCInfo(lcPower) << "no longer keeping the system awake";
        released = true;
        if (portalRequest)
            closePortalRequest(*session, *std::exchange(portalRequest, std::nullopt));
        logindLock.reset();
        if (screenSaverCookie)
            unInhibitScreenSaver(*session, *std::exchange(screenSaverCookie, std::nullopt));
    }
};

SleepInhibitor::SleepInhibitor(QObject *parent)
    : SleepInhibitor([] { return QDBusConnection::sessionBus(); }, [] { return QDBusConnection::systemBus(); }, parent)
{
}

SleepInhibitor::SleepInhibitor(ConnectBus sessionBus, ConnectBus systemBus, QObject *parent)
    : QObject(parent)
{
    m_session.connect = std::move(sessionBus);
    m_system.connect = std::move(systemBus);
}

// With the connections already set, whenConnected() runs its step at once and starts no thread.
SleepInhibitor::SleepInhibitor(QDBusConnection sessionBus, QDBusConnection systemBus, QObject *parent)
    : QObject(parent)
{
    m_session.connection = std::move(sessionBus);
    m_system.connection = std::move(systemBus);
}

SleepInhibitor::~SleepInhibitor()
{
    // No signal from a dying object: release without report().
    if (auto hold = std::exchange(m_current, {}))
        hold->release();
}

void SleepInhibitor::setInhibited(bool on)
{
    if (on == m_wanted)
        return;
    m_wanted = on;
    if (on) {
        m_current = std::make_shared<Hold>();
        whenConnected(m_session, [this, hold = m_current] { askPortal(hold); });
        return;
    }
    // m_current is set here, because turning off passes the check above only after turning on. It
    // is emptied before report(), which then sees nothing held.
    std::exchange(m_current, {})->release();
    report();
}

bool SleepInhibitor::isInhibited() const
{
    return m_current && m_current->holdsAny();
}

void SleepInhibitor::whenConnected(Bus &bus, std::function<void()> then)
{
    if (bus.connection) {
        then();
        return;
    }
    // Turning on, off and on again while connecting leaves two steps waiting; the first finds its
    // Hold released and sends nothing.
    bus.waiting.push_back(std::move(then));
    if (bus.connecting)
        return;
    bus.connecting = true;
    // Connecting says hello to the bus and waits for its answer: not on this thread.
    auto connected = std::make_shared<std::optional<QDBusConnection>>();
    // The thread gets a copy of the factory and a shared slot, not this, so it can outlive the
    // inhibitor.
    QThread *thread = QThread::create([make = bus.connect, connected] { *connected = make(); });
    thread->setObjectName(QStringLiteral("orvanta-dbus-connect"));
    // bus is a member of this object; with this as the context, the callback is dropped on
    // destruction and never uses a dangling reference.
    connect(thread, &QThread::finished, this, [&bus, connected] {
        bus.connection = std::move(*connected);
        bus.connecting = false;
        // The connection is stored before the steps run because they dereference it. Taking the
        // list out first leaves the member empty while they run.
        for (auto &then : std::exchange(bus.waiting, {}))
            then();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void SleepInhibitor::askPortal(const std::shared_ptr<Hold> &hold)
{
    if (hold->released)
        return;
    hold->session = *m_session.connection;
    QDBusMessage msg = QDBusMessage::createMethodCall(portalService, QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
    msg << QString() << portalSuspendAndIdle << QVariantMap { { QStringLiteral("reason"), reason } };
    // Calling the portal by name starts it when it is activatable; absent, the bus answers
    // with an error straight away.
    whenAnswered(callOn(*hold->session, msg), [self = QPointer(this), hold](const QDBusPendingCall &call) {
        QDBusPendingReply<QDBusObjectPath> reply = call;
        if (reply.isError()) {
            if (hold->released || !self)
                return;
            hold->failures << QStringLiteral("portal: ") + reply.error().message();
            self->askLogindAndScreenSaver(hold);
            return;
        }
        // Stored before the check, since release() closes only what the Hold contains.
        hold->portalRequest = reply.value();
        if (hold->released || !self) {
            hold->release();
            return;
        }
        qCInfo(lcPower) << "keeping the system awake while recording (portal)";
        self->report();
    });
}

void SleepInhibitor::askLogindAndScreenSaver(const std::shared_ptr<Hold> &hold)
{
    // Set before either request goes out. The first reply makes it 1, the second 0, and a missing
    // bus counts too because its call is answered with an error.
    hold->unanswered = 2;
    askScreenSaver(hold);
    whenConnected(m_system, [this, hold] { askLogind(hold); });
}

void SleepInhibitor::askLogind(const std::shared_ptr<Hold> &hold)
{
    // The count then stays above 0, which does no harm: callbacks of a released Hold return before
    // fallbackAnswered().
    if (hold->released)
        return;
    QDBusMessage msg = QDBusMessage::createMethodCall(logindService, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // A "block" lock forbids sleep while it is held; logind's "delay" mode would only postpone it.
    msg << QStringLiteral("sleep:idle") << QStringLiteral("Orvanta") << reason << QStringLiteral("block");
    whenAnswered(callOn(*m_system.connection, msg), [self = QPointer(this), hold](const QDBusPendingCall &call) {
        QDBusPendingReply<QDBusUnixFileDescriptor> reply = call;
        // A reply without an error can still carry no usable descriptor, and that counts as a
        // failure, since the descriptor is the lock.
        if (reply.isError())
            hold->failures << QStringLiteral("logind: ") + reply.error().message();
        else if (!reply.value().isValid())
            hold->failures << QStringLiteral("logind: no file descriptor in the answer");
        else
            hold->logindLock = reply.value();
        if (hold->released || !self) {
            hold->release();
            return;
        }
        self->fallbackAnswered(hold);
    });
}

void SleepInhibitor::askScreenSaver(const std::shared_ptr<Hold> &hold)
{
    QDBusMessage msg
        = QDBusMessage::createMethodCall(screenSaverService, QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    msg << QStringLiteral("Orvanta") << reason;
    // askPortal() has set the session before any path leads here.
    whenAnswered(callOn(*hold->session, msg), [self = QPointer(this), hold](const QDBusPendingCall &call) {
        QDBusPendingReply<uint> reply = call;
        if (reply.isError())
            hold->failures << QStringLiteral("screen saver: ") + reply.error().message();
        else
            hold->screenSaverCookie = reply.value();
        if (hold->released || !self) {
            hold->release();
            return;
        }
        self->fallbackAnswered(hold);
    });
}

void SleepInhibitor::fallbackAnswered(const std::shared_ptr<Hold> &hold)
{
    // Called before counting, so the first grant is announced without waiting for the other
    // service.
    report();
    if (--hold->unanswered > 0)
        return;
    // Nothing retries from here: m_wanted stays true, so a new attempt takes turning off and on
    // again.
    if (!hold->holdsAny()) {
        qCWarning(lcPower).noquote() << "cannot keep the system awake while recording:"
                                     << hold->failures.join(QStringLiteral("; "));
        return;
    }
    QStringList used;
    if (hold->logindLock)
        used << QStringLiteral("logind");
    if (hold->screenSaverCookie)
        used << QStringLiteral("screen saver");
    // The portal's error is in this list whenever the fallback ran, so it is logged only at debug
    // level once something else holds.
    for (const QString &failure : std::as_const(hold->failures))
        qCDebug(lcPower).noquote() << "not used:" << failure;
    qCInfo(lcPower).noquote() << "keeping the system awake while recording (" + used.join(QStringLiteral(", ")) + ")";
}

void SleepInhibitor::report()
{
    const bool now = isInhibited();
    if (now == m_reported)
        return;
    // Updated before the signal, so a slot that calls setInhibited() gets compared with the new
    // state. If logind and the screen saver both grant, the second report() returns above.
    m_reported = now;
    Q_EMIT inhibitedChanged(now);
}

} // namespace orvanta::host
