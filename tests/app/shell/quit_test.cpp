// SPDX-License-Identifier: GPL-3.0-or-later
// The one way out, against the real configuration store and the host's lifecycle channel:
// a signal discards unsaved settings and writes every queued save before the host is told
// to quit; a user's quit asks about unsaved settings first.
#include "features/settings/application/settingsformnotifier.h"
#include "features/settings/domain/configoperations.h"
#include "features/shell/application/quitcontroller.h"
#include "features/workspace/data/workspacerepo.h"
#include "support/liveconfig.h"
#include "window/lifecyclehandler.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::awaitTask;
using orvanta::test::waitUntil;

namespace {

// Joins the app's quit logic to a host lifecycle handler over one messenger. The callback merely
// counts, so a test can see when, and how often, the host is told to quit without the process
// ending.
struct Quit : orvanta::test::LiveConfig {
    int quits = 0;
    host::LifecycleHandler lifecycle { messenger.host(), [this] { ++quits; } };
    Workspace acme;

    void SetUp() override
    {
        LiveConfig::SetUp();
        acme = awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "krellinLight"));
        awaitTask(config().setActiveWorkspace(acme.id()));
        scope->get<QuitController>(); // listens from the start, as in the program
        // The listener registers over the channel and may not be there yet when the controller
        // returns, so tests start after the host can see it.
        ASSERT_TRUE(waitUntil([&] { return lifecycle.hasListener(); }));
    }
    settings::SettingsFormNotifier &form() { return scope->get<settings::SettingsFormNotifier>(); }
    // Changes the form's working copy and not the store. The form becomes dirty while config.json
    // still says "Acme", which is the gap these tests look at.
    void editName(const QString &name)
    {
        form().updateWorking([&](const AppConfig &c) {
            return settings::withSelectedWorkspace(c, acme.id(), [&](const Workspace &w) { return w.copyWith({ .name = name }); });
        });
    }
    QString nameOnDisk()
    {
        QFile f(data.filePath("orvanta/config.json"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object()["workspaces"].toArray().at(0).toObject()["name"].toString();
    }
};

} // namespace

TEST_F(Quit, ASignalDiscardsUnsavedSettingsAndWritesQueuedSavesBeforeTheHostQuits)
{
    editName("Unsaved edit");
    std::function<Workspace(const Workspace &)> rename
        = [](const Workspace &w) { return w.copyWith({ .name = QStringLiteral("Queued save") }); };
    // Held without awaiting, so the save is still outstanding when the quit request comes. The
    // quit has to wait for it by itself; the test awaits the task after the checks.
    QCoro::Task<Workspace> queued = scope->get<WorkspaceRepo>().update(acme.id(), std::move(rename));
    ASSERT_TRUE(lifecycle.requestQuit("signal"));
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }, 10000));
    EXPECT_EQ(nameOnDisk(), "Queued save") << "the queued save reached the disk before the quit";
    EXPECT_FALSE(form().isDirty());
    EXPECT_TRUE(scope->get<QuitController>().quitting());
    awaitTask(std::move(queued));
    // A second request while on the way out starts nothing new.
    lifecycle.requestQuit("window");
    orvanta::test::drainEvents();
    EXPECT_EQ(quits, 1);
}

TEST_F(Quit, TheUsersQuitAsksAboutUnsavedSettingsAndKeepEditingCancelsIt)
{
    auto &quit = scope->get<QuitController>();
    editName("Unsaved edit");
    int asked = 0;
    bool discard = false;
    // The answer is posted to the event loop, so it arrives after the signal has returned and not
    // from inside its emission. The flag is captured by reference and read at that moment, which
    // lets the test change its answer between the two rounds.
    QObject::connect(&quit, &QuitController::unsavedChangesAsked, &quit, [&] {
        ++asked;
        QMetaObject::invokeMethod(&quit, [&] { quit.answerUnsavedChanges(discard); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(lifecycle.requestQuit("window"));
    ASSERT_TRUE(waitUntil([&] { return asked == 1; }));
    // The count rises before the posted answer is delivered. Draining the queue makes sure Keep
    // editing has been handled before the checks that nothing quit.
    orvanta::test::drainEvents();
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(form().isDirty()) << "Keep editing keeps the edit";
    EXPECT_FALSE(quit.quitting());

    discard = true;
    // The second round enters through the controller directly and not through the host, and must
    // ask again because the edit is still there.
    quit.requestQuit();
    ASSERT_TRUE(waitUntil([&] { return quits == 1; }, 10000));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(form().isDirty());
    // Discarding dropped the edit; had the quit saved it, the file would say "Unsaved edit".
    EXPECT_EQ(nameOnDisk(), "Acme");
}
