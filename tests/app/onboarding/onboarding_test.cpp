// SPDX-License-Identifier: GPL-3.0-or-later
// The first-run flow's rules and its completion against the real configuration store.
#include "core/errors/errors.h"
#include "core/notices/noticequeue.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "features/onboarding/application/canadvanceprovider.h"
#include "features/onboarding/application/onboardingcompletion.h"
#include "features/onboarding/application/onboardingflow.h"
#include "features/onboarding/application/onboardingnotifier.h"
#include "features/onboarding/domain/completionrules.h"
#include "features/onboarding/domain/onboardingpresets.h"
#include "features/onboarding/domain/permissionrow.h"
#include "features/permissions/data/permissionschannel.h"
#include "features/workspace/data/bookmarkchannel.h"
#include "features/workspace/data/workspacerepo.h"
#include "support/liveconfig.h"
#include "support/logcapture.h"

#include <orvanta/channel/channelnames.h>

#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using channel::MethodCall;
using channel::MethodResultSink;
using channel::Value;
using channel::ValueMap;
using orvanta::test::awaitTask;

namespace {

// Builds a draft with only the fields the step rules and the summary read. The name goes into
// Fields as given, without passing through the notifier's setter, so a name of spaces can be
// tested as it stands. Grants left out stay unknown, which does not matter to the workspace step
// but would close the permission step.
OnboardingDraft draftWith(std::optional<QString> name, bool folder, PermissionGrant screen = PermissionGrant::unknown,
    PermissionGrant mic = PermissionGrant::unknown, PermissionGrant speech = PermissionGrant::unknown)
{
    OnboardingDraft::Fields f;
    f.workspaceName = name;
    if (folder)
        f.storageFolderBookmark = SecurityScopedBookmark({ .bookmarkData = "b", .resolvedPath = "/tmp" });
    f.screenRecordingGrant = screen;
    f.microphoneGrant = mic;
    f.speechRecognitionGrant = speech;
    return OnboardingDraft(f);
}

} // namespace

TEST(OnboardingRules, NextIsAllowedPerStep)
{
    using G = PermissionGrant;
    using S = OnboardingStep;
    // The rows share a single EXPECT_EQ, so why is the text that tells which of them failed.
    struct Case {
        S step;
        OnboardingDraft draft;
        bool allowed;
        const char *why;
    };
    // The permission step asks for an answer to each of the three requests, not for a yes: denied,
    // denied, skipped passes, while granted, unknown, granted does not. The workspace step needs
    // both a folder and a name with something other than spaces in it.
    const Case cases[] = {
        { S::presenterIdentity, OnboardingDraft(), true, "name and title are optional" },
        { S::workspace, draftWith("Acme", true), true, "name and folder" },
        { S::workspace, draftWith("Acme", false), false, "no folder" },
        { S::workspace, draftWith("   ", true), false, "name of spaces" },
        { S::workspace, draftWith(std::nullopt, true), false, "no name" },
        { S::permissionRequests, draftWith("A", true, G::granted, G::granted, G::granted), true, "all granted" },
        { S::permissionRequests, draftWith("A", true, G::denied, G::denied, G::skipped), true,
            "denied and skipped count" },
        { S::permissionRequests, draftWith("A", true, G::granted, G::granted, G::restricted), true,
            "restricted counts" },
        { S::permissionRequests, draftWith("A", true, G::granted, G::unknown, G::granted), false, "one unknown" },
        { S::permissionRequests, OnboardingDraft(), false, "nothing asked" },
        { S::completion, draftWith("A", true, G::granted, G::granted, G::granted), false, "never on the last step" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(canAdvance({ c.step, c.draft }), c.allowed) << c.why;
}

TEST(OnboardingRules, NotifierMovesWithinTheFourStepsAndProviderFollows)
{
    AppScope scope;
    OnboardingNotifier notifier(scope);
    // Built once and read again after each change below, so the value has to follow the notifier
    // instead of being fixed at construction.
    CanAdvanceProvider canAdvanceNow(notifier);
    EXPECT_TRUE(canAdvanceNow.value());
    notifier.back(); // nothing before the first step
    EXPECT_EQ(notifier.state().step, OnboardingStep::presenterIdentity);
    notifier.next();
    EXPECT_EQ(notifier.state().step, OnboardingStep::workspace);
    EXPECT_FALSE(canAdvanceNow.value());
    notifier.setWorkspaceName("  Acme Corp  ");
    EXPECT_EQ(notifier.state().draft.workspaceName(), "Acme Corp");
    // copyWith takes a function per field, and that function returns an optional, which keeps
    // "leave this field alone" apart from "set it to nothing". The name set just before must
    // survive this copy, or canAdvanceNow would stay false.
    notifier.updateDraft([](const OnboardingDraft &d) {
        return d.copyWith({ .storageFolderBookmark
            = [] { return std::optional(SecurityScopedBookmark({ .bookmarkData = "b", .resolvedPath = "/tmp" })); } });
    });
    EXPECT_TRUE(canAdvanceNow.value());
    // A name of spaces is stored as no name at all, not as an empty string, so later readers need
    // only test has_value().
    notifier.setWorkspaceName("   ");
    EXPECT_FALSE(notifier.state().draft.workspaceName().has_value());
    // Two calls lead from workspace through permissionRequests to completion, and the other three
    // must change nothing. The draft has no name at this point, yet next() still moves: it does
    // not ask canAdvance, so a caller that wants the rule kept has to check it first.
    for (int i = 0; i < 5; ++i)
        notifier.next();
    EXPECT_EQ(notifier.state().step, OnboardingStep::completion); // never past the last step
    // Called without an argument, jumpTo goes to the workspace step, here backwards from
    // completion.
    notifier.jumpTo();
    EXPECT_EQ(notifier.state().step, OnboardingStep::workspace);
}

TEST(OnboardingRules, PermissionRowsShowControlsAndChipsPerGrant)
{
    using G = PermissionGrant;
    // An empty string in one of the button columns means the row does not offer that button.
    struct Case {
        G grant;
        bool optional;
        const char *primary, *skip, *openSettings, *retry, *chip;
    };
    // The unknown grant appears twice because optional changes its buttons: a required row offers
    // only "Request", an optional one "Enable" and "Skip". Denied is the only grant that leads to
    // the settings, and restricted leaves nothing to press. A skipped row can still be turned on,
    // through the retry button labelled "Enable".
    const Case cases[] = {
        { G::unknown, false, "Request", "", "", "", "Not requested" },
        { G::unknown, true, "Enable", "Skip", "", "", "Not requested" },
        { G::granted, false, "", "", "", "", "Granted" },
        { G::denied, false, "", "", "Open Settings", "Try again", "Denied" },
        { G::restricted, true, "", "", "", "", "Restricted" },
        { G::skipped, true, "", "", "", "Enable", "Skipped" },
    };
    for (const Case &c : cases) {
        const PermissionRowControls r = permissionRowControls(c.grant, c.optional);
        EXPECT_EQ(r.primaryButton, c.primary);
        EXPECT_EQ(r.skipButton, c.skip);
        EXPECT_EQ(r.openSettingsButton, c.openSettings);
        EXPECT_EQ(r.retryButton, c.retry);
        EXPECT_EQ(r.chipLabel, c.chip);
    }
}

TEST(OnboardingRules, SummaryAndPresetTables)
{
    // Keys are gathered in table order, so a reordered table fails here as well. The checks by
    // index below rely on that order.
    QStringList keys;
    for (const PresetDef &p : onboardingPresets())
        keys << p.key;
    EXPECT_EQ(keys, QStringList({ "macOSHigLight", "krellinLight", "krellinDark", "monochromeDark" }));
    // The stored key stays; the card reads as a desktop of this system.
    EXPECT_EQ(onboardingPresets()[0], (PresetDef { "macOSHigLight", "System Light", "Clean desktop aesthetic" }));
    EXPECT_EQ(onboardingPresets()[2].tagline, "Cool slate, developer eyes");
    EXPECT_EQ(onboardingPresetLabel("krellinDark"), "Krellin Dark");
    // An unknown key gets the label of the first preset, the same one a draft without a choice
    // falls back to.
    EXPECT_EQ(onboardingPresetLabel("nope"), "System Light");
    EXPECT_EQ(OnboardingDraft().presetKeyOrDefault(), "macOSHigLight");

    // Parts come in the order screen, microphone, speech, each with a glyph, the name of a colour
    // role and a label. The label starts with a space because it follows the glyph, and a skipped
    // grant also says so in words.
    const auto parts = permissionSummary(
        draftWith("A", true, PermissionGrant::granted, PermissionGrant::denied, PermissionGrant::skipped));
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], (PermissionSummaryPart { "✓", "primary", " Screen" }));
    EXPECT_EQ(parts[1], (PermissionSummaryPart { "✕", "error", " Mic" }));
    EXPECT_EQ(parts[2], (PermissionSummaryPart { "⏭", "onSurfaceVariant", " Speech Skipped" }));

    OnboardingDraft::Fields f;
    f.presenterDisplayName = "   ";
    EXPECT_FALSE(identityFromDraft(OnboardingDraft(f)).has_value()); // spaces count as empty
    // The name is trimmed to "Jo", and the title of spaces is dropped, so the result equals an
    // identity built with a display name alone.
    f.presenterDisplayName = " Jo ";
    f.presenterTitle = "  ";
    EXPECT_EQ(identityFromDraft(OnboardingDraft(f)), PresenterIdentity({ .displayName = "Jo" }));
}

namespace {

/// The permissions host answering every request with one scripted reply.
struct ScriptedPermissionsHost {
    channel::MethodChannel channel;
    channel::MethodResult answer = channel::MethodResult::success(ValueMap { { "status", Value("granted") } });
    explicit ScriptedPermissionsHost(channel::Endpoint &host)
        : channel(host, channel::names::permissions)
    {
        // The handler holds this object's address, so the object must not move while the channel
        // is in use; the fixture keeps it behind a unique_ptr. answer is read at each call, which
        // lets a test change the reply between two requests.
        channel.setMethodCallHandler([this](const MethodCall &, const MethodResultSink &r) {
            if (answer.ok())
                r.success(answer.value);
            else
                r.error(answer.error.code, answer.error.message);
        });
    }
};

/// The real store, bookmarks host and repository, with the flow's objects from the scope.
struct Flow : orvanta::test::LiveConfig {
    // A directory of its own for each test, removed with the fixture, so the bookmark points at a
    // path that exists.
    QTemporaryDir folder;
    std::unique_ptr<ScriptedPermissionsHost> permissionsHost;

    void SetUp() override
    {
        LiveConfig::SetUp();
        permissionsHost = std::make_unique<ScriptedPermissionsHost>(messenger.host());
    }
    // These come from the same scope as the completion, so what fillDraft writes to the notifier
    // is what run() later stores.
    OnboardingNotifier &notifier() { return scope->get<OnboardingNotifier>(); }
    OnboardingFlow &flow() { return scope->get<OnboardingFlow>(); }
    NoticeQueue &notices() { return scope->get<NoticeQueue>(); }

    /// Fills the draft as the steps would: identity, workspace with a real folder bookmark.
    void fillDraft(const QString &name, const QString &displayName = "Jordan Avery")
    {
        notifier().setPresenterDisplayName(displayName);
        notifier().setPresenterTitle("Consultant");
        notifier().setWorkspaceName(name);
        // Made by the bookmark channel for the real folder, unlike the placeholder "b" of the
        // draft-only tests, because completion passes it on to the real repository.
        const QString data = awaitTask(scope->get<BookmarkChannel>().create(folder.path()));
        const SecurityScopedBookmark bookmark({ .bookmarkData = data, .resolvedPath = folder.path() });
        notifier().updateDraft([&](const OnboardingDraft &d) {
            return d.copyWith({ .storageFolderBookmark = [&] { return std::optional(bookmark); } });
        });
    }
};

} // namespace

TEST_F(Flow, RequestFailingWithAPermissionErrorMarksTheRowDeniedAndShowsTheMessage)
{
    // The request task handles this failure itself, so awaiting it does not throw. The row becomes
    // denied and not unknown, which counts as an answer and lets the user go on.
    permissionsHost->answer = channel::MethodResult::failure("missingUsageDescription", "absent");
    awaitTask(flow().requestTask(PermissionKind::speechRecognition));
    EXPECT_EQ(notifier().state().draft.speechRecognitionGrant(), PermissionGrant::denied);
    ASSERT_TRUE(notices().currentSnackBar().has_value());
    EXPECT_EQ(notices().currentSnackBar()->text, "Permission \"speechRecognition\" is required.");
    EXPECT_EQ(notices().currentSnackBar()->kind, Notice::Kind::errorSnackBar);
    EXPECT_EQ(flow().permissionRows()[2].toMap()["chipLabel"], "Denied");

    // An answer that maps to unknown leaves the row "Not requested".
    permissionsHost->answer = channel::MethodResult::success(ValueMap { { "status", Value("maybe") } });
    // This is a successful reply with an unfamiliar status, not an error. The grant stays unknown,
    // so the permission step still waits for an answer.
    awaitTask(flow().requestTask(PermissionKind::microphone));
    EXPECT_EQ(notifier().state().draft.microphoneGrant(), PermissionGrant::unknown);
    EXPECT_EQ(flow().permissionRows()[1].toMap()["chipLabel"], "Not requested");
}

TEST_F(Flow, CompletionCreatesTheWorkspaceStoresTheIdentityAndActivates)
{
    fillDraft("Acme Corp");
    bool closed = false;
    // Connected before run(), because the signal arrives while the run is awaited. Only the
    // completion is started here; the flow has to pass its end on as closeRequested.
    QObject::connect(&flow(), &OnboardingFlow::closeRequested, [&] { closed = true; });
    EXPECT_TRUE(current().workspaces().isEmpty()); // nothing written before "Start recording"
    awaitTask(scope->get<OnboardingCompletion>().run());
    ASSERT_EQ(current().workspaces().size(), 1);
    const Workspace &w = current().workspaces().first();
    EXPECT_EQ(w.name(), "Acme Corp");
    EXPECT_EQ(w.storageFolderBookmark()->resolvedPath(), folder.path());
    // fillDraft picks no theme, so the workspace gets the draft's default preset.
    EXPECT_EQ(w.themeOverride(), ThemeOverride::preset("macOSHigLight"));
    EXPECT_EQ(current().activeWorkspaceId(), w.id());
    EXPECT_FALSE(current().globalSettings().showOnboarding());
    EXPECT_EQ(current().globalSettings().presenterIdentity(),
        PresenterIdentity({ .displayName = "Jordan Avery", .title = "Consultant" }));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(scope->get<OnboardingCompletion>().running());
}

TEST_F(Flow, CompletionAfterAnEarlierFailedAttemptUpdatesInsteadOfDuplicating)
{
    // An earlier attempt created the workspace (another case) and failed afterwards.
    const Workspace earlier = awaitTask(scope->get<WorkspaceRepo>().create("acme corp", std::nullopt, "krellinDark"));
    // The name differs from the earlier workspace only in case and must still match it. The
    // display name is blank, to show that such an identity is not stored.
    fillDraft("Acme Corp", "   ");
    notifier().setThemePreset("monochromeDark");
    awaitTask(scope->get<OnboardingCompletion>().run());
    ASSERT_EQ(current().workspaces().size(), 1);
    const Workspace &w = current().workspaces().first();
    // The same id shows that the earlier workspace was updated: name, folder and theme are
    // replaced while its identity stays.
    EXPECT_EQ(w.id(), earlier.id());
    EXPECT_EQ(w.name(), "Acme Corp");
    EXPECT_EQ(w.storageFolderBookmark()->resolvedPath(), folder.path());
    EXPECT_EQ(w.themeOverride(), ThemeOverride::preset("monochromeDark"));
    EXPECT_EQ(current().activeWorkspaceId(), earlier.id());
    EXPECT_FALSE(current().globalSettings().presenterIdentity().has_value()); // blank name: none stored
}

TEST_F(Flow, DuplicateNameFromTheRepositoryReturnsToTheWorkspaceStep)
{
    fillDraft("Acme");
    // Three steps from presenterIdentity to completion, so that the return to the workspace step
    // is a visible move.
    for (int i = 0; i < 3; ++i)
        notifier().next();
    ASSERT_EQ(notifier().state().step, OnboardingStep::completion);
    // A repository stand-in: the real one finds the duplicate itself before creating.
    OnboardingCompletion completion(notifier(), config(), notices(),
        { [](QString name, std::optional<QString>, QString) -> QCoro::Task<Workspace> {
             // The co_return after the throw is not reached, but its presence makes the lambda a
             // coroutine. The error is then kept in the task and surfaces when the completion
             // awaits it, as with a real repository call.
             throw WorkspaceError::duplicateName(name);
             co_return Workspace();
         },
            [](Workspace w) -> QCoro::Task<Workspace> { co_return w; } });
    bool closed = false;
    QObject::connect(&completion, &OnboardingCompletion::finished, [&] { closed = true; });
    awaitTask(completion.run());
    EXPECT_FALSE(closed);
    EXPECT_EQ(notifier().state().step, OnboardingStep::workspace);
    EXPECT_EQ(notifier().state().draft.workspaceName(), "Acme"); // draft intact
    ASSERT_TRUE(notices().currentSnackBar().has_value());
    EXPECT_EQ(notices().currentSnackBar()->text, WorkspaceError::duplicateName("Acme").userMessage());
    EXPECT_FALSE(completion.running());
    EXPECT_TRUE(current().workspaces().isEmpty());
}

TEST_F(Flow, OtherFailuresAskToTryAgainAndStayOnTheStep)
{
    fillDraft("Acme");
    for (int i = 0; i < 3; ++i)
        notifier().next();
    OnboardingCompletion completion(notifier(), config(), notices(),
        { [](QString, std::optional<QString>, QString) -> QCoro::Task<Workspace> {
             // A workspace error other than a duplicate name: going back to the name would not
             // help, so the step stays at completion for another try.
             throw WorkspaceError::scaffoldFailed("/x", "disk full");
             co_return Workspace();
         },
            [](Workspace w) -> QCoro::Task<Workspace> { co_return w; } });
    awaitTask(completion.run());
    EXPECT_EQ(notifier().state().step, OnboardingStep::completion);
    EXPECT_EQ(notices().currentSnackBar()->text,
        "Couldn't finish setup: " + WorkspaceError::scaffoldFailed("/x", "disk full").userMessage()
            + ". Please try again.");
}

namespace {

/// The folder panel's answers, scripted: a folder, a cancel, or a failure.
struct ScriptedBookmarks : BookmarkChannel {
    using BookmarkChannel::BookmarkChannel;
    std::function<std::optional<SecurityScopedBookmark>()> answer;
    // Counted before answer() runs, so picks that throw are included in the total.
    int calls = 0;
    QCoro::Task<std::optional<SecurityScopedBookmark>> createBookmarkFromPicker(
        std::optional<QString> prompt, std::optional<QString> message, std::optional<QString> initialPath) override
    {
        ++calls;
        EXPECT_FALSE(prompt || message || initialPath); // onboarding sends no keys
        co_return answer();
    }
};

} // namespace

TEST(OnboardingFolderPick, ChosenCancelledAndFailedPicks)
{
    channel::Messenger messenger;
    AppScope scope;
    HostEndpoint::install(scope, messenger.app());
    // The scripted channel goes in before the flow is fetched, so that the flow finds it in the
    // scope.
    auto &bookmarks = scope.override<BookmarkChannel>(std::make_unique<ScriptedBookmarks>(messenger.app()));
    auto &flow = scope.get<OnboardingFlow>();
    auto &notifier = scope.get<OnboardingNotifier>();
    auto &notices = scope.get<NoticeQueue>();
    const SecurityScopedBookmark chosen({ .bookmarkData = "b", .resolvedPath = "/home/me/Recordings" });

    bookmarks.answer = [&] { return std::optional(chosen); };
    awaitTask(flow.pickFolderTask());
    EXPECT_EQ(notifier.state().draft.storageFolderBookmark(), chosen);
    EXPECT_EQ(notifier.storageFolderPath(), "/home/me/Recordings");

    // Cancelling is an empty optional, not an error: the earlier folder stays and no notice
    // appears.
    bookmarks.answer = [] { return std::optional<SecurityScopedBookmark>(); };
    awaitTask(flow.pickFolderTask());
    EXPECT_EQ(notifier.state().draft.storageFolderBookmark(), chosen) << "cancelling changes nothing";
    EXPECT_FALSE(notices.currentSnackBar().has_value());

    bookmarks.answer
        = []() -> std::optional<SecurityScopedBookmark> { throw BookmarkError::unknown("pickerFailed", "no display"); };
    awaitTask(flow.pickFolderTask());
    ASSERT_TRUE(notices.currentSnackBar().has_value());
    EXPECT_EQ(notices.currentSnackBar()->text, BookmarkError::unknown("pickerFailed", "no display").userMessage());
    // The queue shows one snack bar at a time, so without this the next message would wait behind
    // and the check below would still see the old one.
    notices.dismissSnackBar();

    // An exception that is not a BookmarkError gets a fixed text and a log entry, and the pick
    // task does not pass it on.
    bookmarks.answer = []() -> std::optional<SecurityScopedBookmark> { throw std::runtime_error("boom"); };
    orvanta::test::LogCapture logs;
    awaitTask(flow.pickFolderTask());
    ASSERT_TRUE(notices.currentSnackBar().has_value());
    EXPECT_EQ(notices.currentSnackBar()->text, "Could not open the folder picker.");
    EXPECT_EQ(notices.currentSnackBar()->durationMs, 4000);
    EXPECT_FALSE(logs.matching("[FirstWorkspaceStep] Unexpected folder pick error").empty());
    EXPECT_EQ(bookmarks.calls, 4);
}

TEST_F(Flow, AnUnexpectedFailureIsShownAndThenReachesTheGlobalHandler)
{
    fillDraft("Acme");
    OnboardingCompletion completion(notifier(), config(), notices(),
        { [](QString, std::optional<QString>, QString) -> QCoro::Task<Workspace> {
             throw std::runtime_error("disk on fire");
             co_return Workspace();
         },
            [](Workspace w) -> QCoro::Task<Workspace> { co_return w; } });
    orvanta::test::LogCapture logs;
    // Unlike the workspace errors above, which run() handles itself, this one is thrown on to the
    // caller after the notice is shown. running() must be false again even on this path.
    EXPECT_THROW(awaitTask(completion.run()), std::runtime_error);
    EXPECT_FALSE(completion.running());
    EXPECT_EQ(notices().currentSnackBar()->text,
        "Couldn't finish setup: Something went wrong during setup.. Please try again.");
    EXPECT_FALSE(logs.matching("[OnboardingCompletionStep] Unexpected error during onboarding completion").empty());
}
