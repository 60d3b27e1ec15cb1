// SPDX-License-Identifier: GPL-3.0-or-later
// The inhibitor against real buses: two private dbus-daemons (a session and a "system" one)
// with stand-in portal, logind and screen saver services that record what they were asked.
#include "power/sleepinhibitor.h"

#include "support/eventloop.h"
#include "support/standinbuses.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

using namespace orvanta::host;
using namespace orvanta::test;

namespace {

/// Keeps the power log's lines while alive, as "<level> <text>".
class PowerLog {
public:
    // Qt takes a plain function pointer as its message handler, so the handler and all it stores
    // are static. The lines are therefore shared by all instances, and only one PowerLog may exist
    // at a time.
    PowerLog() { s_previous = qInstallMessageHandler(&PowerLog::handle); }
    ~PowerLog()
    {
        // The old handler comes back before the lines are cleared. The next test then starts
        // counting from zero.
        qInstallMessageHandler(s_previous);
        std::lock_guard lock(s_mutex);
        s_lines.clear();
    }
    int count(const QString &fragment) const
    {
        // A message can be logged from any thread, so each access to the lines takes the lock.
        std::lock_guard lock(s_mutex);
        // Counts lines that contain the fragment, not occurrences. A fragment that begins with the
        // level, such as "info keeping", also checks the level.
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
        // The category pointer can be null, so it is tested before it is compared.
        if (context.category && QByteArray(context.category) == "orvanta.power") {
            static const std::map<QtMsgType, QString> levels { { QtDebugMsg, QStringLiteral("debug") },
                { QtInfoMsg, QStringLiteral("info") }, { QtWarningMsg, QStringLiteral("warning") },
                { QtCriticalMsg, QStringLiteral("critical") }, { QtFatalMsg, QStringLiteral("fatal") } };
            std::lock_guard lock(s_mutex);
            s_lines << levels.at(type) + u' ' + text;
        }
        // Passed on outside the lock, and for other categories too, so the messages still reach
        // the normal output.
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// The two ways to keep the system awake: the portal alone, or logind together with the screen
// saver when there is no portal.
enum class Backend { portal, logindAndScreenSaver };

class SleepInhibitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // missing bus.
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
    // The portal case offers one service and the other case two. Tests for both therefore multiply
    // by offered().size() instead of using fixed call counts.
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
        // The explicit list type turns the three different pointers into StandIn pointers.
        // Services that were not offered are null and are left out.
        for (StandIn *s : std::initializer_list<StandIn *> { portal.get(), logind.get(), screenSaver.get() })
            if (s)
                out.push_back(s);
        return out;
    }
    // Reaches just the services offered so far, so it must come after offer().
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
    // The sum over all services, across all takes and inhibitors of the test. With logind and the
    // screen saver, two takes give 4.
    std::size_t inhibitCalls() const
    {
        return (portal ? portal->calls.size() : 0) + (logind ? logind->calls.size() : 0)
            + (screenSaver ? screenSaver->calls.size() : 0);
    }
    /// Every offered service's grants, in the order given: whether each is still held.
    bool liveAre(const std::vector<bool> &expected) const
    {
        // A service that was not offered counts as matching, so with no service at all this is
        // true for any list.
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
    // Repeating the same state must not send a second request; the single portal call below checks
    // this.
    inhibitor->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return inhibitor->isInhibited(); }, patience)) << log.all().toStdString();
    ASSERT_EQ(portal->calls.size(), 1u);
    EXPECT_EQ(portal->calls[0].window, QString());
    EXPECT_EQ(portal->calls[0].flags, 4u | 8u);
    EXPECT_EQ(portal->calls[0].options, (QVariantMap { { QStringLiteral("reason"), QStringLiteral("Recording") } }));
    EXPECT_EQ(log.count(QStringLiteral("info keeping the system awake while recording (portal)")), 1);

    inhibitor->setInhibited(false);
    inhibitor->setInhibited(false);
    // The state drops at once, without waiting for the service to hear of the release.
    EXPECT_FALSE(inhibitor->isInhibited());
    ASSERT_TRUE(waitUntil([&] { return !portal->closed.isEmpty(); }, patience));
    // The wait above ends with the first close. Handling the remaining events gives a second,
    // unwanted close the chance to show up before the lists are compared.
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
    // Waits for the log line that names both services, so both grants are in before the calls are
    // compared.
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
    // Each cookie handed out must come back once and in the same order.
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

    // The second take must try again and log its own warning, so the count has to reach 1 and then
    // 2.
    for (int take = 1; take <= 2; ++take) {
        inhibitor->setInhibited(true);
        ASSERT_TRUE(waitUntil(
            [&] { return log.count(QStringLiteral("warning cannot keep the system awake while recording")) == take; },
            patience))
            << log.all().toStdString();
        EXPECT_FALSE(inhibitor->isInhibited());
        // Without this the next setInhibited(true) would repeat the current state instead of
        // starting a new take.
        inhibitor->setInhibited(false);
    }
    const QString all = log.all();
    for (const char *service : { "portal: ", "logind: ", "screen saver: " })
        EXPECT_TRUE(all.contains(QLatin1String(service))) << service << "\n" << all.toStdString();
    // The state never became true, so neither the change signal nor the release message may
    // appear.
    EXPECT_FALSE(changed);
    EXPECT_EQ(log.count(QStringLiteral("no longer keeping")), 0);
}

class SleepInhibitorBackendTest : public SleepInhibitorTest, public ::testing::WithParamInterface<Backend> { };

TEST_P(SleepInhibitorBackendTest, GrantsThatComeAfterTheyWereCalledOffAreGivenBack)
{
    offer(GetParam());
    holdAnswers();
    // One call for the portal, two for logind with the screen saver.
    const std::size_t callsPerTake = offered().size();
    auto inhibitor = makeInhibitor();

    // on, off, on: all before any answer.
    inhibitor->setInhibited(true);
    // The request has to reach the service before it is called off; otherwise there would be no
    // late grant to give back.
    ASSERT_TRUE(waitUntil([&] { return inhibitCalls() == callsPerTake; }, patience)) << log.all().toStdString();
    inhibitor->setInhibited(false);
    inhibitor->setInhibited(true);
    ASSERT_TRUE(waitUntil([&] { return inhibitCalls() == 2 * callsPerTake; }, patience)) << log.all().toStdString();
    EXPECT_FALSE(inhibitor->isInhibited());

    answerHeld();
    // The first grant belongs to the take that was called off and must be released, while the
    // second is kept: false, then true.
    ASSERT_TRUE(waitUntil(
        [&] {
            return liveAre({ false, true }) && inhibitor->isInhibited();
        },
        patience))
        << log.all().toStdString();
    // Handles what is still queued and looks again, so a late release that hit the second grant
    // would be noticed.
    orvanta::test::drainEvents();
    EXPECT_TRUE(liveAre({ false, true }));

    // off before the answer of a third take.
    inhibitor->setInhibited(false);
    // The off before this releases the second grant, and this asks for a third. That one is called
    // off before its answer, so in the end all three grants must be released.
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
    // Destroying the inhibitor without switching it off first must release the grant as well.
    held.reset();
    ASSERT_TRUE(waitUntil([&] { return liveAre({ false }); }, patience));

    holdAnswers();
    auto waiting = makeInhibitor();
    waiting->setInhibited(true);
    // Twice the number of services, because the calls of the first inhibitor are still counted.
    ASSERT_TRUE(waitUntil([&] { return inhibitCalls() == 2 * offered().size(); }, patience)) << log.all().toStdString();
    // Destroyed while its request is unanswered. The grant sent by answerHeld() arrives after the
    // object is gone and must still be given back.
    waiting.reset();
    answerHeld();
    ASSERT_TRUE(waitUntil([&] { return liveAre({ false, false }); }, patience)) << log.all().toStdString();
}

// Runs both parameterised tests once for each backend, four runs in all; the lambda supplies the
// readable suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, SleepInhibitorBackendTest,
    ::testing::Values(Backend::portal, Backend::logindAndScreenSaver),
    [](const auto &info) { return info.param == Backend::portal ? "Portal" : "LogindAndScreenSaver"; });

