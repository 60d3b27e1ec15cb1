// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/configrepo.h"
#include "core/errors/errors.h"
#include "core/notices/noticequeue.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "core/state/framescheduler.h"
#include "core/state/workspacefolderaccess.h"
#include "support/awaittask.h"
#include "support/configfixtures.h"
#include "support/logcapture.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvanta::app;
using namespace orvanta::test;

namespace {

// The timer is a local of the coroutine, so it lives in the coroutine frame and survives the
// suspension. A delay of 0 still suspends once, because the single-shot timer needs a turn of the
// event loop to fire.
QCoro::Task<> sleepMs(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await qCoro(timer).waitForTimeout();
}

/// Real file work, with an optional delay per save and a journal of what ran when.
class JournalRepo : public ConfigRepo {
public:
    using ConfigRepo::ConfigRepo;
    // Gets "begin", "end" or "failed" plus the presenter's display name, so a test can compare the
    // whole order of saves as one list.
    std::vector<std::string> journal;
    // Each save takes the front entry and removes it; once the list is empty, further saves wait 0
    // ms.
    std::vector<int> delays; // per save, in request order of execution
    int running = 0;
    // High-water mark of running. It stays at 1 as long as no save begins before the previous one
    // has ended or failed.
    int maxRunning = 0;

    // The config is taken by value so that the coroutine holds its own copy across both
    // suspensions, whatever the caller does with its object.
    QCoro::Task<> save(AppConfig config) override
    {
        const int delay = delays.empty() ? 0 : delays.front();
        if (!delays.empty())
            delays.erase(delays.begin());
        // A config without a presenter identity is journalled as "?". When an identity is present,
        // its display name must be set, since it is dereferenced unchecked.
        const std::string name = config.globalSettings().presenterIdentity()
                                     ? config.globalSettings().presenterIdentity()->displayName()->toStdString()
                                     : "?";
        journal.push_back("begin " + name);
        // Counted before the first suspension, so a second save entering during the delay would
        // raise the maximum to 2.
        maxRunning = std::max(maxRunning, ++running);
        QCoro::Task<> wait = sleepMs(delay);
        co_await std::move(wait);
        // The real write starts only after the delay, so a save that has journalled "begin" but is
        // still waiting has not touched the file.
        QCoro::Task<> write = ConfigRepo::save(config);
        // The count must drop on the error path too, or later saves would look overlapped. The
        // rethrow lets the caller see the failure just as with the plain repository.
        try {
            co_await std::move(write);
        } catch (...) {
            --running;
            journal.push_back("failed " + name);
            throw;
        }
        --running;
        journal.push_back("end " + name);
    }
};

// Records the calls in order and does no folder work. QCoro tasks start eagerly and these bodies
// never suspend, so an entry is there as soon as the method is called, even before its task is
// awaited.
class FakeFolderAccess : public WorkspaceFolderAccess {
public:
    std::vector<std::string> calls;
    bool failWithBookmarkError = false;
    QCoro::Task<QString> resolveStorageFolder(Workspace w) override
    {
        calls.push_back("resolve " + w.name().toStdString());
        // Thrown after the call is recorded. The exception is stored in the task and surfaces
        // where the task is awaited, not at the call itself.
        if (failWithBookmarkError)
            throw BookmarkError::resolveFailed(QStringLiteral("gone"));
        co_return QStringLiteral("/folders/") + w.id();
    }
    QCoro::Task<> releaseStorageFolder(Workspace w) override
    {
        calls.push_back("release " + w.name().toStdString());
        // Makes the function a coroutine; without it the body would have to build and return a
        // task itself.
        co_return;
    }
};

// The same index gives equal configs, which the tests rely on when they compare a saved value with
// a fresh named(1). For index 1 the presenter is "Saved 1" and the active workspace is ws_0, named
// "Workspace 0 v1".
AppConfig named(int index)
{
    return generatedConfig(index, 2, 1);
}

// Members are destroyed in reverse order, so the scope goes before the log capture and the
// temporary folder. The two raw pointers refer to fakes handed over to the scope and must not be
// deleted here.
class ConfigStateTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    QString configPath() const { return dir.filePath("config.json"); }
    LogCapture log;
    AppScope scope;
    JournalRepo *repo = nullptr;
    FakeFolderAccess *folders = nullptr;

    void SetUp() override
    {
        // Both overrides are installed before a test asks the scope for the notifier, so the
        // notifier works with the fakes from its first load.
        repo = &scope.override<ConfigRepo>(std::make_unique<JournalRepo>(folder()));
        folders = &scope.override<WorkspaceFolderAccess>(std::make_unique<FakeFolderAccess>());
    }
    AppConfigNotifier &notifier() { return scope.get<AppConfigNotifier>(); }
    // A test that needs a prepared config.json writes it before its first call to this or to
    // notifier(). The ASSERT leaves only this helper: after a timeout the test is marked failed
    // but its body goes on.
    void waitLoaded()
    {
        ASSERT_TRUE(waitUntil([&] { return !notifier().isLoading(); }));
    }
    // Returns an empty array both for a missing file and for an empty one; use QFile::exists to
    // tell them apart.
    QByteArray fileText() const
    {
        QFile f(configPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Blocks until the notifier's task is finished and passes on its exception, so the state can
    // be checked on the next line.
    void save(const AppConfig &c) { awaitTask(notifier().save(c)); }
};

} // namespace

TEST_F(ConfigStateTest, StartsLoadingThenHoldsTheFirstRunConfiguration)
{
    AppConfigNotifier &n = notifier();
    QSignalSpy changed(&n, &AppConfigNotifier::stateChanged);
    EXPECT_TRUE(n.state().isLoading());
    EXPECT_FALSE(scope.get<ActiveWorkspaceIdProvider>().value());
    EXPECT_TRUE(scope.get<ActiveWorkspaceProvider>().value().isLoading());
    waitLoaded();
    ASSERT_TRUE(n.state().hasData());
    EXPECT_EQ(*n.state().data(), AppConfig::firstRun());
    // One signal covers the whole step from loading to data.
    EXPECT_EQ(changed.count(), 1);
    // Loading the first-run defaults does not write them; the file appears only with a save.
    EXPECT_FALSE(QFile::exists(configPath()));
    EXPECT_FALSE(scope.get<GlobalPresenterIdentityProvider>().value());
    // Data holding nullopt means loaded with nothing selected, which is distinct from the loading
    // state checked earlier.
    EXPECT_EQ(scope.get<ActiveWorkspaceProvider>().value(), ActiveWorkspaceProvider::Value::data(std::nullopt));
}

TEST_F(ConfigStateTest, LoadFailureIsFinalAndChangesAreRefused)
{
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    // Closing flushes the bytes to disk before the notifier reads the file.
    f.close();
    AppConfigNotifier &n = notifier();
    // A plain try block is used because the error code is checked as well as the type. The change
    // is asked for while the load is still pending.
    try {
        awaitTask(n.setActiveWorkspace(QStringLiteral("x")));
        ADD_FAILURE() << "accepted while loading";
    } catch (const ConfigError &e) {
        EXPECT_EQ(e.code(), "notLoaded");
    }
    waitLoaded();
    ASSERT_TRUE(n.state().hasError());
    EXPECT_TRUE(n.isFailed());
    EXPECT_NE(n.errorText().indexOf(QStringLiteral("parse error")), -1) << n.errorText().toStdString();
    // The workspace provider passes the load error on, while the id provider has no error state
    // and just stays empty.
    EXPECT_TRUE(scope.get<ActiveWorkspaceProvider>().value().hasError());
    EXPECT_FALSE(scope.get<ActiveWorkspaceIdProvider>().value());
    EXPECT_THROW(awaitTask(n.setActiveWorkspace(QStringLiteral("x"))), ConfigError);
    // Neither the failed load nor the two refused changes may touch the broken file, so the user's
    // bytes are still there.
    EXPECT_EQ(fileText(), "{ not json");
}

TEST_F(ConfigStateTest, SaveWritesThenPublishesAndAFailedSaveChangesNothing)
{
    waitLoaded();
    AppConfigNotifier &n = notifier();
    QSignalSpy changed(&n, &AppConfigNotifier::stateChanged);
    save(named(1));
    EXPECT_EQ(*n.state().data(), named(1));
    EXPECT_EQ(fileText(), ConfigRepo::encode(named(1)));
    EXPECT_EQ(changed.count(), 1);
    save(named(1));
    EXPECT_EQ(changed.count(), 1) << "an equal value is not a change";

    // A directory of this name makes the next save throw. Since the state is published only after
    // a successful write, state, file and signal count must all stay at named(1).
    QDir().mkpath(configPath() + ".tmp");
    EXPECT_THROW(save(named(2)), orvanta::io::FileSystemError);
    EXPECT_EQ(*n.state().data(), named(1));
    EXPECT_EQ(fileText(), ConfigRepo::encode(named(1)));
    EXPECT_EQ(changed.count(), 1);
    QDir(configPath() + ".tmp").removeRecursively();
    save(named(3)); // the queue goes on after a failure
    EXPECT_EQ(*n.state().data(), named(3));
}

TEST_F(ConfigStateTest, ARestoredPreviousCopyIsToldInASnackBar)
{
    // The second save leaves named(1) as the previous copy. When the main file is then torn, the
    // load has to come back with named(1), not with named(2).
    ConfigRepo::saveFile(configPath(), named(1));
    ConfigRepo::saveFile(configPath(), named(2));
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{\"torn");
    f.close();
    waitLoaded();
    EXPECT_EQ(*notifier().state().data(), named(1));
    const auto &snack = scope.get<NoticeQueue>().currentSnackBar();
    ASSERT_TRUE(snack);
    // Only the start is compared, because the name of the kept file goes on after the dash.
    EXPECT_TRUE(snack->text.startsWith("Your settings file could not be read; the previous copy was restored and the "
                                       "unreadable file kept as config.json.unreadable-"))
        << snack->text.toStdString();
}

TEST_F(ConfigStateTest, TheFirstSaveOverANewerVersionsFileKeepsItAndSaysSo)
{
    QByteArray newer = ConfigRepo::encode(named(1));
    // This depends on the exact spelling and spacing of the encoded text. If that changed,
    // replace() would leave the bytes alone and the file would no longer count as newer.
    newer.replace("\"schemaVersion\": 2", "\"schemaVersion\": 9");
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(newer);
    f.close();
    waitLoaded();
    EXPECT_EQ(*notifier().state().data(), named(1));
    // Reading the newer file is silent; the copy and its notice come only with the first save that
    // would overwrite it.
    EXPECT_FALSE(scope.get<NoticeQueue>().currentSnackBar());
    save(named(2));
    const auto &snack = scope.get<NoticeQueue>().currentSnackBar();
    ASSERT_TRUE(snack);
    EXPECT_EQ(snack->text, "Settings were made by a newer Orvanta; a copy was kept as config.json.backup-v9");
    QFile backup(configPath() + ".backup-v9");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), newer);
}

TEST_F(ConfigStateTest, SavesRunOneAtATimeInRequestOrder)
{
    waitLoaded();
    AppConfigNotifier &n = notifier();
    // The first save is the slowest. If they ran side by side, "Saved 2" with its 0 ms would end
    // before "Saved 1" with its 60 ms.
    repo->delays = {60, 0, 20};
    std::vector<std::string> published;
    // Reads the state while the signal is being emitted, so the list holds what a listener sees at
    // each change.
    QObject::connect(&n, &AppConfigNotifier::stateChanged, [&] {
        published.push_back(n.state().data()->globalSettings().presenterIdentity()->displayName()->toStdString());
    });
    bool done[3] = {};
    // The task is moved into the coroutine's frame, but the flag is held by reference and must
    // outlive it.
    auto track = [](QCoro::Task<> t, bool &flag) -> QCoro::Task<> {
        co_await std::move(t);
        flag = true;
    };
    // Each task starts as it is created, so the three saves are requested in the order a, b, c
    // before any of them is awaited.
    QCoro::Task<> a = track(n.save(named(1)), done[0]);
    QCoro::Task<> b = track(n.save(named(2)), done[1]);
    QCoro::Task<> c = track(n.save(named(3)), done[2]);
    ASSERT_TRUE(waitUntil([&] { return done[0] && done[1] && done[2]; }));
    EXPECT_EQ(repo->maxRunning, 1);
    EXPECT_EQ(repo->journal, (std::vector<std::string>{"begin Saved 1", "end Saved 1", "begin Saved 2", "end Saved 2",
                                                       "begin Saved 3", "end Saved 3"}));
    EXPECT_EQ(published, (std::vector<std::string>{"Saved 1", "Saved 2", "Saved 3"}));
    EXPECT_EQ(fileText(), ConfigRepo::encode(named(3)));
}

TEST_F(ConfigStateTest, SetActiveWorkspaceEndsOnboardingAndKeepsQueuedChanges)
{
    waitLoaded();
    AppConfigNotifier &n = notifier();
    save(named(0));
    ASSERT_TRUE(n.state().data()->globalSettings().showOnboarding());
    repo->delays = {40};
    bool first = false;
    auto track = [](QCoro::Task<> t, bool &flag) -> QCoro::Task<> {
        co_await std::move(t);
        flag = true;
    };
    // A save still writing when the activation is asked for is not overwritten by it.
    QCoro::Task<> pending = track(n.save(named(0).copyWith({.workspaces = generatedConfig(0, 3, 1).workspaces()})), first);
    awaitTask(n.setActiveWorkspace(QStringLiteral("ws_2")));
    // The activation finished behind the earlier save, so that one must be done by now.
    EXPECT_TRUE(first);
    const AppConfig &c = *n.state().data();
    EXPECT_EQ(c.activeWorkspaceId(), QStringLiteral("ws_2"));
    EXPECT_FALSE(c.globalSettings().showOnboarding());
    EXPECT_EQ(c.workspaces().size(), 3);
    // A separate repository reads the file again, which shows that the merged result was written
    // and not just held in memory.
    EXPECT_EQ(awaitTask(ConfigRepo(folder()).load()), c);
    EXPECT_EQ(scope.get<ActiveWorkspaceIdProvider>().activeWorkspaceIdText(), "ws_2");
}

TEST_F(ConfigStateTest, DerivedProvidersFollowTheConfiguration)
{
    waitLoaded();
    auto &id = scope.get<ActiveWorkspaceIdProvider>();
    auto &identity = scope.get<GlobalPresenterIdentityProvider>();
    QSignalSpy idChanged(&id, &ActiveWorkspaceIdProvider::changed);
    QSignalSpy identityChanged(&identity, &GlobalPresenterIdentityProvider::changed);
    save(named(1));
    EXPECT_EQ(id.value(), QStringLiteral("ws_0"));
    EXPECT_EQ(identity.value()->displayName(), QStringLiteral("Saved 1"));
    // Only the workspaces are emptied; activeWorkspaceId is still ws_0. The id provider follows
    // the id alone and does not check that the workspace exists, so it stays quiet.
    save(named(1).copyWith({.workspaces = QList<Workspace>{}}));
    EXPECT_EQ(idChanged.count(), 1) << "the id did not change";
    EXPECT_EQ(identityChanged.count(), 1);
    // An explicit nullopt clears a field, whereas a field left out of copyWith keeps its old
    // value.
    save(named(1).copyWith({.activeWorkspaceId = std::nullopt,
                            .globalSettings = named(1).globalSettings().copyWith({.presenterIdentity = std::nullopt})}));
    EXPECT_FALSE(id.value());
    EXPECT_FALSE(identity.value());
    EXPECT_EQ(idChanged.count(), 2);
    EXPECT_EQ(identityChanged.count(), 2);
}

TEST_F(ConfigStateTest, ActiveWorkspacePairsResolveAndReleasePerValue)
{
    waitLoaded();
    auto &active = scope.get<ActiveWorkspaceProvider>();
    QSignalSpy changed(&active, &ActiveWorkspaceProvider::changed);
    const AppConfig base = named(1); // active ws_0 "Workspace 0 v1"
    save(base);
    ASSERT_TRUE(active.workspace());
    EXPECT_EQ(active.workspaceId(), "ws_0");
    // The selected value is there straight after the save, but the resolve is deferred, so the
    // test has to wait for it.
    ASSERT_TRUE(waitUntil([&] { return folders->calls.size() == 1; }));
    EXPECT_EQ(folders->calls, (std::vector<std::string>{"resolve Workspace 0 v1"}));

    // Another workspace changes: the selected value is equal, nothing runs again.
    QList<Workspace> list = base.workspaces();
    list[1] = list[1].copyWith({.name = QStringLiteral("Other renamed")});
    save(base.copyWith({.workspaces = list}));
    // Gives a wrongly scheduled resolve the chance to run before the counts are checked.
    drainEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(folders->calls.size(), 1u);

    // Renaming the active workspace releases the old value and resolves the new one once.
    list[0] = list[0].copyWith({.name = QStringLiteral("Renamed")});
    save(base.copyWith({.workspaces = list}));
    // One earlier resolve plus a release and a new resolve make three calls. The release carries
    // the old name, because it acts on the old value and not on the current one.
    ASSERT_TRUE(waitUntil([&] { return folders->calls.size() == 3; }));
    drainEvents();
    EXPECT_EQ(folders->calls, (std::vector<std::string>{"resolve Workspace 0 v1", "release Workspace 0 v1",
                                                        "resolve Renamed"}));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ConfigStateTest, DanglingActiveIdWarnsOncePerRecomputation)
{
    waitLoaded();
    auto &active = scope.get<ActiveWorkspaceProvider>();
    save(named(1));
    const AppConfig dangling = named(1).copyWith({.activeWorkspaceId = QStringLiteral("gone")});
    save(dangling);
    // An id with no matching workspace counts as no selection, not as an error.
    EXPECT_EQ(active.value(), ActiveWorkspaceProvider::Value::data(std::nullopt));
    const std::string warning = "[activeWorkspaceProvider] activeWorkspaceId gone not found in workspaces list — "
                                "treating as null";
    EXPECT_EQ(log.matching(warning).size(), 1u);
    save(dangling.copyWith({.globalSettings = GlobalSettings()}));
    EXPECT_EQ(log.matching(warning).size(), 1u) << "selected value unchanged: no recomputation";
    // The provider only treats the id as null; the stored configuration keeps it.
    EXPECT_EQ(notifier().state().data()->activeWorkspaceId(), QStringLiteral("gone"));
}

TEST_F(ConfigStateTest, BookmarkFailureOfTheResolveIsAWarningOnly)
{
    waitLoaded();
    folders->failWithBookmarkError = true;
    // Asking for the provider creates it before the save, so it is listening when the active
    // workspace arrives. The returned reference is not needed.
    scope.get<ActiveWorkspaceProvider>();
    save(named(1));
    ASSERT_TRUE(waitUntil([&] {
        return !log.matching("[activeWorkspaceProvider] resolveStorageFolder threw BookmarkError — continuing with "
                             "cached path")
                    .empty();
    }));
    // The bookmark error must be caught by the provider and not end up in the log as an unknown
    // error.
    EXPECT_TRUE(log.matching("[UnknownError]").empty());
}

TEST_F(ConfigStateTest, ChangeBeforeTheFrameCancelsTheResolveAndDisposalReleases)
{
    waitLoaded();
    // Built by hand rather than taken from the scope, so that the test can delete it and watch
    // what its destructor does.
    auto *active = new ActiveWorkspaceProvider(notifier(), *folders, scope.get<FrameScheduler>());
    const AppConfig one = named(1);
    const AppConfig two = named(2); // the active workspace's name differs
    // Both values are published before the event loop turns: the first resolve is dropped.
    bool saved = false;
    // The coroutine reaches its captures through the lambda object, so that object must stay alive
    // until the task is finished. Both saves are requested before the first is awaited.
    auto both = [&]() -> QCoro::Task<> {
        QCoro::Task<> a = notifier().save(one);
        QCoro::Task<> b = notifier().save(two);
        co_await std::move(a);
        co_await std::move(b);
        saved = true;
    };
    QCoro::Task<> running = both();
    ASSERT_TRUE(waitUntil([&] { return saved && !folders->calls.empty(); }));
    drainEvents();
    // Either the first value changed before its frame (its resolve is dropped and nothing is
    // owed), or it was resolved in time and is released before the second is resolved.
    const std::vector<std::string> cancelled{"resolve Workspace 0 v2"};
    const std::vector<std::string> paired{"resolve Workspace 0 v1", "release Workspace 0 v1", "resolve Workspace 0 v2"};
    EXPECT_TRUE(folders->calls == cancelled || folders->calls == paired) << folders->calls.size();
    // Taken because the number of calls so far is either 1 or 3, depending on the path taken.
    const std::size_t before = folders->calls.size();
    delete active;
    // No events are processed after the delete, so the release has to be called from within the
    // destructor.
    ASSERT_EQ(folders->calls.size(), before + 1);
    EXPECT_EQ(folders->calls.back(), "release Workspace 0 v2");
}

TEST(FrameScheduler, DefersWorkToTheEndOfTheFrameAndWaitsForDrawnFrames)
{
    FrameScheduler scheduler;
    int ran = 0;
    scheduler.runOutsideFrame(&scheduler, [&] { ++ran; });
    EXPECT_EQ(ran, 1) << "no window, no frame: runs at once";

    QQuickWindow window;
    window.resize(100, 100);
    scheduler.attach(&window);
    bool ranInside = false, ranAfter = false, inFrameSeen = false;
    // The direct connection runs the handler inside the signal's emission, while the frame is
    // still in progress; a queued one would run later and find no frame.
    QObject::connect(
        &window, &QQuickWindow::afterAnimating, &window,
        [&] {
            // Later frames are ignored once a frame has been seen, so the flags describe a single
            // frame.
            if (inFrameSeen)
                return;
            inFrameSeen = scheduler.inFrame();
            scheduler.runOutsideFrame(&scheduler, [&] { ranAfter = true; });
            // Copies the flag straight after the call: it would be true here if the work had run
            // at once instead of being deferred.
            ranInside = ranAfter;
        },
        Qt::DirectConnection);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] { return ranAfter; }));
    EXPECT_TRUE(inFrameSeen);
    EXPECT_FALSE(ranInside);
    EXPECT_FALSE(scheduler.inFrame());

    bool drawn = false;
    scheduler.afterNextFrame(&scheduler, [&] { drawn = true; });
    // Even with the window idle, the callback must not run inside the call; it has to wait for a
    // frame drawn afterwards.
    EXPECT_FALSE(drawn);
    ASSERT_TRUE(waitUntil([&] { return drawn; }));
}
