// SPDX-License-Identifier: GPL-3.0-or-later
// The inhibitor against real buses: two private dbus-daemons (a session and a "system" one)
// with stand-in portal, logind and screen saver services that record what they were asked.
#include "power/sleepinhibitor.h"

#include "support/eventloop.h"

#include <gtest/gtest.h>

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

#include <mutex>

using namespace orvanta::host;
using orvanta::test::waitUntil;

namespace {

constexpr int patience = 20000;

QString uniqueName(const QString &role)
{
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
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--print-address"),
                QStringLiteral("--nofork") });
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
    SleepInhibitor::ConnectBus connector(const QString &role)
    {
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
        for (const auto &[call, answer] : std::exchange(m_held, {}))
            m_bus.send(call.createReply(answer));
    }

protected:
    /// True when the answer was kept for later.
    bool kept(const QVariant &answer)
    {
        if (!holdAnswers)
            return false;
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
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/test/%1").arg(calls.size());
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
            out.push_back(!(::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP)));
        }
        return out;
    }

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        calls.push_back({ what, who, why, mode });
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("no pipe"));
            return {};
        }
        m_readEnds.push_back(ends[0]);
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
        for (uint c : cookies)
            out.push_back(std::count(uninhibited.begin(), uninhibited.end(), c) == 0);
        return out;
    }

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls.push_back({ application, reason });
        cookies.push_back(uint(100 + cookies.size()));
        if (kept(QVariant::fromValue(cookies.back())))
            return 0;
        return cookies.back();
    }
    void UnInhibit(uint cookie) { uninhibited.push_back(cookie); }
};

/// Keeps the power log's lines while alive, as "<level> <text>".
class PowerLog {
public:
    PowerLog() { s_previous = qInstallMessageHandler(&PowerLog::handle); }
    ~PowerLog()
    {
        qInstallMessageHandler(s_previous);
        std::lock_guard lock(s_mutex);
        s_lines.clear();
    }
    int count(const QString &fragment) const
    {
        std::lock_guard lock(s_mutex);
        return int(s_lines.filter(fragment).size());
    }
    QString all() const
    {
        std::lock_guard lock(s_mutex);
        return s_lines.join(u'\n');
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && QByteArray(context.category) == "orvanta.power") {
            static const std::map<QtMsgType, QString> levels { { QtDebugMsg, QStringLiteral("debug") },
                { QtInfoMsg, QStringLiteral("info") }, { QtWarningMsg, QStringLiteral("warning") },
                { QtCriticalMsg, QStringLiteral("critical") }, { QtFatalMsg, QStringLiteral("fatal") } };
            std::lock_guard lock(s_mutex);
            s_lines << levels.at(type) + u' ' + text;
        }
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

enum class Backend { portal, logindAndScreenSaver };

class SleepInhibitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(session.address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_FALSE(system.address().isEmpty()) << "dbus-daemon did not start";
    }

    void offerPortal()
    {
        portal = offer<StandInPortal>(session, QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"));
    }
    void offerLogind()
    {
        logind = offer<StandInLogind>(
            system, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"));
    }
    void offerScreenSaver()
    {
        screenSaver = offer<StandInScreenSaver>(
            session, QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"));
    }
    void offer(Backend backend)
    {
        if (backend == Backend::portal) {
            offerPortal();
        } else {
            offerLogind();
            offerScreenSaver();
        }
    }

    std::unique_ptr<SleepInhibitor> makeInhibitor()
    {
        return std::make_unique<SleepInhibitor>(
            session.connector(QStringLiteral("client")), system.connector(QStringLiteral("client")));
    }

    std::vector<StandIn *> offered() const
    {
        std::vector<StandIn *> out;
        for (StandIn *s : std::initializer_list<StandIn *> { portal.get(), logind.get(), screenSaver.get() })
            if (s)
                out.push_back(s);
        return out;
    }
    void holdAnswers()
    {
        for (StandIn *s : offered())
            s->holdAnswers = true;
    }
    void answerHeld()
    {
        for (StandIn *s : offered())
            s->answerHeld();
    }
    std::size_t inhibitCalls() const
    {
        return (portal ? portal->calls.size() : 0) + (logind ? logind->calls.size() : 0)
            + (screenSaver ? screenSaver->calls.size() : 0);
    }
    /// Every offered service's grants, in the order given: whether each is still held.
    bool liveAre(const std::vector<bool> &expected) const
    {
        return (!portal || portal->live() == expected) && (!logind || logind->live() == expected)
            && (!screenSaver || screenSaver->live() == expected);
    }

    PrivateBus session;
    PrivateBus system;
    PowerLog log;
    std::unique_ptr<StandInPortal> portal;
    std::unique_ptr<StandInLogind> logind;
    std::unique_ptr<StandInScreenSaver> screenSaver;

private:
    template <typename T> std::unique_ptr<T> offer(PrivateBus &bus, const QString &service, const QString &path)
    {
        QDBusConnection connection = bus.connect(QStringLiteral("stand-in"));
        EXPECT_TRUE(connection.isConnected());
        auto standIn = std::make_unique<T>(connection);
        EXPECT_TRUE(connection.registerObject(path, standIn.get(), QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(connection.registerService(service));
        return standIn;
    }
};

} // namespace

TEST_F(SleepInhibitorTest, ThePortalAloneIsUsedWhenItIsThere)
{
    offerPortal();
    offerLogind();
    offerScreenSaver();
    auto inhibitor = makeInhibitor();

    inhibitor->setInhibited(true);
    inhibitor->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return inhibitor->isInhibited(); }, patience)) << log.all().toStdString();
    ASSERT_EQ(portal->calls.size(), 1u);
    EXPECT_EQ(portal->calls[0].window, QString());
    EXPECT_EQ(portal->calls[0].flags, 4u | 8u);
    EXPECT_EQ(portal->calls[0].options, (QVariantMap { { QStringLiteral("reason"), QStringLiteral("Recording") } }));
    EXPECT_EQ(log.count(QStringLiteral("info keeping the system awake while recording (portal)")), 1);

    inhibitor->setInhibited(false);
    inhibitor->setInhibited(false);
    EXPECT_FALSE(inhibitor->isInhibited());
    ASSERT_TRUE(waitUntil([&] { return !portal->closed.isEmpty(); }, patience));
    orvanta::test::drainEvents();
    EXPECT_EQ(portal->closed, portal->requests);
    EXPECT_EQ(log.count(QStringLiteral("info no longer keeping the system awake")), 1);
    EXPECT_TRUE(logind->calls.empty());
    EXPECT_TRUE(screenSaver->calls.empty());
}

TEST_F(SleepInhibitorTest, WithoutThePortalLogindAndTheScreenSaverAreBothHeldAndReleased)
{
    offerLogind();
    offerScreenSaver();
    auto inhibitor = makeInhibitor();

    inhibitor->setInhibited(true);
    ASSERT_TRUE(waitUntil(
        [&] {
            return log.count(QStringLiteral("info keeping the system awake while recording (logind, screen saver)"))
                == 1;
        },
        patience))
        << log.all().toStdString();
    EXPECT_TRUE(inhibitor->isInhibited());
    EXPECT_EQ(logind->calls, (std::vector<QStringList> { { "sleep:idle", "Orvanta", "Recording", "block" } }));
    EXPECT_EQ(screenSaver->calls, (std::vector<QStringList> { { "Orvanta", "Recording" } }));
    EXPECT_TRUE(liveAre({ true }));

    inhibitor->setInhibited(false);
    EXPECT_FALSE(inhibitor->isInhibited());
    ASSERT_TRUE(waitUntil([&] { return liveAre({ false }); }, patience));
    EXPECT_EQ(screenSaver->uninhibited, screenSaver->cookies);
    EXPECT_EQ(log.count(QStringLiteral("info no longer keeping the system awake")), 1);
}

TEST_F(SleepInhibitorTest, EitherFallbackAloneIsUsed)
{
    offerScreenSaver();
    // The system bus is not there at all.
    SleepInhibitor inhibitor(
        session.connect(QStringLiteral("client")), QDBusConnection(uniqueName(QStringLiteral("absent"))));

    inhibitor.setInhibited(true);
    ASSERT_TRUE(waitUntil(
        [&] { return log.count(QStringLiteral("info keeping the system awake while recording (screen saver)")) == 1; },
        patience))
        << log.all().toStdString();
    inhibitor.setInhibited(false);
    ASSERT_TRUE(waitUntil([&] { return liveAre({ false }); }, patience));
}

TEST_F(SleepInhibitorTest, WithNothingThereTheFailureIsLoggedAndRecordingGoesOn)
{
    auto inhibitor = makeInhibitor();
    bool changed = false;
    QObject::connect(inhibitor.get(), &SleepInhibitor::inhibitedChanged, [&] { changed = true; });

    for (int take = 1; take <= 2; ++take) {
        inhibitor->setInhibited(true);
        ASSERT_TRUE(waitUntil(
            [&] { return log.count(QStringLiteral("warning cannot keep the system awake while recording")) == take; },
            patience))
            << log.all().toStdString();
        EXPECT_FALSE(inhibitor->isInhibited());
        inhibitor->setInhibited(false);
    }
    const QString all = log.all();
    for (const char *service : { "portal: ", "logind: ", "screen saver: " })
        EXPECT_TRUE(all.contains(QLatin1String(service))) << service << "\n" << all.toStdString();
    EXPECT_FALSE(changed);
    EXPECT_EQ(log.count(QStringLiteral("no longer keeping")), 0);
}

class SleepInhibitorBackendTest : public SleepInhibitorTest, public ::testing::WithParamInterface<Backend> { };

TEST_P(SleepInhibitorBackendTest, GrantsThatComeAfterTheyWereCalledOffAreGivenBack)
{
    offer(GetParam());
    holdAnswers();
    const std::size_t callsPerTake = offered().size();
    auto inhibitor = makeInhibitor();

    // on, off, on: all before any answer.
    inhibitor->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return inhibitCalls() == callsPerTake; }, patience)) << log.all().toStdString();
    inhibitor->setInhibited(false);
    inhibitor->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return inhibitCalls() == 2 * callsPerTake; }, patience)) << log.all().toStdString();
    EXPECT_FALSE(inhibitor->isInhibited());

    answerHeld();
    ASSERT_TRUE(waitUntil(
        [&] {
            return liveAre({ false, true }) && inhibitor->isInhibited();
        },
        patience))
        << log.all().toStdString();
    orvanta::test::drainEvents();
    EXPECT_TRUE(liveAre({ false, true }));

    // off before the answer of a third take.
    inhibitor->setInhibited(false);
    inhibitor->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return inhibitCalls() == 3 * callsPerTake; }, patience)) << log.all().toStdString();
    inhibitor->setInhibited(false);
    answerHeld();
    ASSERT_TRUE(waitUntil([&] { return liveAre({ false, false, false }); }, patience)) << log.all().toStdString();
    EXPECT_FALSE(inhibitor->isInhibited());
}

TEST_P(SleepInhibitorBackendTest, DestroyingTheInhibitorReleasesWhatIsHeldAndWhatIsStillComing)
{
    offer(GetParam());
    auto held = makeInhibitor();
    held->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return log.count(QStringLiteral("info keeping the system awake")) == 1; }, patience))
        << log.all().toStdString();
    ASSERT_TRUE(liveAre({ true }));
    held.reset();
    ASSERT_TRUE(waitUntil([&] { return liveAre({ false }); }, patience));

    holdAnswers();
    auto waiting = makeInhibitor();
    waiting->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return inhibitCalls() == 2 * offered().size(); }, patience)) << log.all().toStdString();
    waiting.reset();
    answerHeld();
    ASSERT_TRUE(waitUntil([&] { return liveAre({ false, false }); }, patience)) << log.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, SleepInhibitorBackendTest,
    ::testing::Values(Backend::portal, Backend::logindAndScreenSaver),
    [](const auto &info) { return info.param == Backend::portal ? "Portal" : "LogindAndScreenSaver"; });

#include "sleepinhibitor_test.moc"
