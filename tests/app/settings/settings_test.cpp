// SPDX-License-Identifier: GPL-3.0-or-later
// The settings form against the real configuration store: validation, dirty and clean,
// saving, the theme preview, the recording blocks, deleting and the branding copies.
#include "core/notices/noticequeue.h"
#include "core/state/recordingstatenotifier.h"
#include "core/theme/previewthemeprovider.h"
#include "core/theme/themepresetregistry.h"
#include "features/settings/application/brandingupload.h"
#include "features/settings/application/settingscommands.h"
#include "features/settings/application/settingsformnotifier.h"
#include "features/settings/application/settingsscreenmodel.h"
#include "features/settings/application/settingsselection.h"
#include "features/settings/application/workspacesettingsmodel.h"
#include "features/settings/domain/configoperations.h"
#include "features/settings/domain/settingsrules.h"
#include "core/errors/errors.h"
#include "features/settings/domain/validation.h"
#include "features/slots/data/slotrepo.h"
#include "features/workspace/data/workspacerepo.h"
#include "support/configfixtures.h"
#include "support/liveconfig.h"
#include "support/smalldisk.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace orvanta;
using namespace orvanta::app;
using namespace orvanta::app::settings;
using orvanta::test::awaitTask;
using orvanta::test::waitUntil;

namespace {

// The plain tests call validation, merging, display texts and branding rules directly on
// configuration values, while the SettingsForm tests run the same rules through a live store.
// Edits go through updateWorking into a working copy; save merges them into the current
// configuration, validates and publishes, and discard goes back to what is published. The fixture
// starts with two stored workspaces, Acme active and Globex not, and many checks rest on that
// difference. Store calls are coroutines that awaitTask runs to their end. The last test adds a
// host with a scripted file picker and follows a picked image from copy to removal.
AppConfig twoWorkspaces()
{
    Workspace a = test::workspace("a", "Acme");
    Workspace b = test::workspace("b", "Globex");
    return AppConfig({ .workspaces = { a, b }, .activeWorkspaceId = QStringLiteral("a") });
}

// Sets two policy fields and keeps the rest. Nothing is validated here, so tests can build states
// such as 25 fps. An id that isn't found gives back an equal configuration.
AppConfig withPolicy(const AppConfig &c, const QString &id, int fps, const QString &pattern)
{
    return withSelectedWorkspace(c, id, [&](const Workspace &w) {
        return w.copyWith({ .recordingPolicy = w.recordingPolicy().copyWith({ .frameRate = fps, .fileNamingPattern = pattern }) });
    });
}

AppConfig renamed(const AppConfig &c, const QString &id, const QString &name)
{
    return withSelectedWorkspace(c, id, [&](const Workspace &w) { return w.copyWith({ .name = name }); });
}

// Stores an identity even when both parts are absent or blank; removing an empty one is left to
// prepareForSave.
AppConfig withIdentity(const AppConfig &c, std::optional<QString> name, std::optional<QString> title)
{
    return withGlobalPresenterIdentity(c, [&](const auto &) {
        return std::optional<PresenterIdentity>(PresenterIdentity({ .displayName = name, .title = title }));
    });
}

} // namespace

TEST(SettingsValidation, EveryRuleAndItsMessage)
{
    const AppConfig base = twoWorkspaces();
    // The expected lists are compared in order, so the order of the rules is checked too. A name
    // is compared trimmed and without regard to case: "  gLOBEX " clashes with Globex, while
    // "ACME" is a's own name and passes. An unknown selection falls back to the active workspace,
    // so "zzz" reports the error of a.
    struct Case {
        const char *what;
        AppConfig config;
        std::optional<QString> selected;
        QList<ValidationError> expected;
    } cases[] = {
        { "valid", base, "a", {} },
        { "empty name", renamed(base, "a", ""), "a", { { "workspace.name", "Workspace name is required" } } },
        { "three spaces", renamed(base, "a", "   "), "a",
            { { "workspace.name", "Workspace name cannot be only whitespace" } } },
        { "other's name in other case with spaces", renamed(base, "a", "  gLOBEX "), "a",
            { { "workspace.name", "A workspace with this name already exists" } } },
        { "own name in other case", renamed(base, "a", "ACME"), "a", {} },
        { "frame rate 25", withPolicy(base, "a", 25, "{date}_{time}"), "a",
            { { "recording.frameRate", "Frame rate must be 24 or 30" } } },
        { "slot title pattern accepted", withPolicy(base, "a", 24, "{slot-title}_{date}"), "a", {} },
        { "unknown pattern", withPolicy(base, "a", 30, "{date}"), "a",
            { { "recording.fileNamingPattern", "Unknown file naming pattern" } } },
        { "only the target is validated", renamed(base, "b", ""), "a", {} },
        { "unknown selection falls back to the active workspace", renamed(base, "a", ""), "zzz",
            { { "workspace.name", "Workspace name is required" } } },
        { "80 characters", withIdentity(base, QString(80, 'x'), QString(80, 'y')), "a", {} },
        { "81 characters", withIdentity(base, QString(81, 'x'), QString(81, 'y')), "a",
            { { "presenter.displayName", "Display name must be 80 characters or fewer" },
                { "presenter.title", "Title must be 80 characters or fewer" } } },
        { "errors in rule order", withPolicy(renamed(base, "a", ""), "a", 60, "x"), "a",
            { { "workspace.name", "Workspace name is required" }, { "recording.frameRate", "Frame rate must be 24 or 30" },
                { "recording.fileNamingPattern", "Unknown file naming pattern" } } },
        { "no target: workspace rules skipped", AppConfig(), std::nullopt, {} },
    };
    // A failed EXPECT doesn't stop the loop, and the case's name is printed to tell which row
    // failed.
    for (const auto &c : cases)
        EXPECT_EQ(validate(c.config, c.selected), c.expected) << c.what;
}

TEST(SettingsConfigOperations, EditsReplaceInPlaceAndUnknownIdsChangeNothing)
{
    const AppConfig base = twoWorkspaces();
    // An id that isn't found and no id at all are both quiet no-ops, so callers get no sign that
    // an edit was lost.
    EXPECT_EQ(withSelectedWorkspace(base, QStringLiteral("nope"), [](const Workspace &w) { return w.copyWith({ .name = "X" }); }), base);
    EXPECT_EQ(withSelectedWorkspace(base, std::nullopt, [](const Workspace &w) { return w.copyWith({ .name = "X" }); }), base);
    const AppConfig edited = renamed(base, "b", "Initech");
    EXPECT_EQ(edited.workspaces().at(1).name(), "Initech");
    EXPECT_EQ(edited.workspaces().at(0), base.workspaces().at(0));
    // Unlike an edit by id, an edit of the active workspace throws when there is none.
    EXPECT_THROW(withActiveWorkspace(AppConfig(), [](const Workspace &w) { return w; }), std::logic_error);
    EXPECT_EQ(activeWorkspaceOrNull(base)->id(), "a");
    // The lookup gives null for an unknown id; it does not fall back to the active workspace as
    // validate does.
    EXPECT_FALSE(selectedWorkspaceOrNull(base, QStringLiteral("zzz")));
}

TEST(SettingsConfigOperations, SaveDropsAnEmptyIdentityAndStampsOnlyTheActiveWorkspace)
{
    // A fixed time passed in, so the stamp can be compared exactly.
    const Timestamp now = Timestamp::fromMicros(1'800'000'000'000'000LL);
    // The edit is made to b, which is not active, and both identity texts are only spaces, which
    // counts as empty.
    const AppConfig working = withIdentity(renamed(twoWorkspaces(), "b", "Initech"), "  ", " ");
    const AppConfig saved = prepareForSave(working, now);
    EXPECT_FALSE(saved.globalSettings().presenterIdentity().has_value());
    // The stamp goes to the active workspace a, although only b was edited; b keeps its old one.
    EXPECT_EQ(saved.workspaces().at(0).updatedAt(), now);
    EXPECT_EQ(saved.workspaces().at(1).updatedAt(), working.workspaces().at(1).updatedAt());
    EXPECT_EQ(saved.workspaces().at(1).name(), "Initech");
    // A named identity stays; without an active workspace nothing is stamped.
    const AppConfig named = withIdentity(AppConfig(), "Ada", std::nullopt);
    EXPECT_EQ(prepareForSave(named, now), named);
}

TEST(SettingsRules, TextsAndOrders)
{
    EXPECT_EQ(hueShiftLabel(0), QString::fromUtf8("+0°"));
    EXPECT_EQ(hueShiftLabel(-5), QString::fromUtf8("-5°"));
    EXPECT_EQ(hueShiftLabel(15), QString::fromUtf8("+15°"));
    EXPECT_EQ(qualityEstimate(RecordingQuality::low, 24), "~38 MB per minute at 24 fps");
    // The figure depends on the quality, not on the frame rate: standard quality gives 90 MB at 24
    // fps as well.
    EXPECT_EQ(qualityEstimate(RecordingQuality::standard, 30), "~90 MB per minute at 30 fps");
    EXPECT_EQ(qualityEstimate(RecordingQuality::high, 30), "~150 MB per minute at 30 fps");
    // These fallbacks are for display only. 25 fps fails validation yet is shown as 30, and the
    // slot title pattern passes validation yet is shown as the date and time one.
    EXPECT_EQ(shownFrameRate(25), 30);
    EXPECT_EQ(shownNamingPattern("{slot-title}_{date}"), "{date}_{time}");
    EXPECT_EQ(railLabel(""), "Untitled");

    // Stored as late, then early. The created time set below moves the first one behind the
    // second, so the rail can't be using the stored order.
    AppConfig c({ .workspaces = { test::workspace("late", "Late"), test::workspace("early", "Early") } });
    c = withSelectedWorkspace(c, QStringLiteral("late"), [](const Workspace &w) {
        return Workspace({ .id = w.id(), .name = w.name(), .createdAt = Timestamp::fromMicros(2'000'000'000'000'000LL) });
    });
    const auto rows = railOrder(c);
    EXPECT_EQ(rows.at(0).id(), "early");
    EXPECT_EQ(rows.at(1).id(), "late");

    // Only the first two words count, so three words give AK.
    const PresenterIdentity threeWords({ .displayName = QStringLiteral("ada king lovelace") });
    EXPECT_EQ(avatarInitials(threeWords, "Acme"), "AK");
    // A blank name that is present gives a question mark. The workspace's name is used only when
    // there is no identity at all.
    EXPECT_EQ(avatarInitials(PresenterIdentity({ .displayName = QStringLiteral("  ") }), "Acme"), "?");
    EXPECT_EQ(avatarInitials(std::nullopt, "acme corp"), "AC");
    EXPECT_EQ(shownPresenterName(std::nullopt, "Acme"), "Acme");
    EXPECT_EQ(shownPresenterName(std::nullopt, ""), "(no name)");
    EXPECT_EQ(logoPlaceholder("acme"), "A");
    EXPECT_EQ(logoPlaceholder(""), "?");
}

TEST(SettingsBranding, ValidationAndCopyBoundaries)
{
    QTemporaryDir dir;
    // The file is closed when f goes out of scope at the return, so its full size is on disk
    // before the copy reads it.
    const auto file = [&](const QString &name, qint64 size) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return path;
    };
    // 1048576 bytes is exactly 1 MB and still allowed; one byte more is refused.
    const QString exact = file("exact.PNG", 1048576);
    const QString over = file("over.png", 1048577);
    const QString bare = file("noext", 10);
    const QString target = dir.filePath("ws");

    // The target folder doesn't exist yet, so the copy has to create it and its assets folder. The
    // extension is written in lower case, PNG becoming png.
    EXPECT_EQ(copyBrandingFile(BrandingAsset::logo, exact, target, "ws1"), target + "/assets/logo-ws1-1.png");
    EXPECT_EQ(QFileInfo(target + "/assets/logo-ws1-1.png").size(), 1048576);
    // A second pick never replaces the first: the old picture stays until the form ends.
    EXPECT_EQ(copyBrandingFile(BrandingAsset::logo, exact, target, "ws1"), target + "/assets/logo-ws1-2.png");
    // The number counts per workspace: ws2 starts at 1 again in the same folder, where ws1 already
    // has two copies.
    EXPECT_EQ(copyBrandingFile(BrandingAsset::logo, exact, target, "ws2"), target + "/assets/logo-ws2-1.png");
    // Turns the outcome into text so that it can be compared in one line. Only BrandingRefused is
    // caught; another exception would fail the test instead of passing for a refusal.
    const auto refusal = [&](BrandingAsset asset, const QString &path) -> std::string {
        try {
            copyBrandingFile(asset, path, target);
        } catch (const BrandingRefused &e) {
            return e.what();
        }
        return "accepted";
    };
    EXPECT_EQ(refusal(BrandingAsset::logo, over), "Logo file is too large. Max 1 MB.");
    EXPECT_EQ(refusal(BrandingAsset::avatar, over), "Avatar file is too large. Max 1 MB.");
    EXPECT_EQ(refusal(BrandingAsset::logo, bare), "Unsupported image format. Use PNG, JPG, or SVG.");
    // This file doesn't exist either, yet the message is about the format, so the format is
    // checked before the file is looked for. The missing logo below has an allowed format and gets
    // as far as the search.
    EXPECT_EQ(refusal(BrandingAsset::avatar, dir.filePath("a.svg")), "Unsupported avatar format. Use PNG or JPG.");
    EXPECT_EQ(refusal(BrandingAsset::logo, dir.filePath("missing.svg")), "File not found.");
    // Without a workspace id the name has only the number, and a source without an extension gets
    // png.
    EXPECT_EQ(brandingCopyPath(BrandingAsset::avatar, "/g", "/x/noext", {}, 3), "/g/assets/avatar-3.png");

    // A copy is told by its path alone: an absolute path, an assets folder, and a logo or avatar
    // name with an optional id and number. None of these files is created here.
    for (const char *copy : { "/w/assets/logo.png", "/w/assets/logo-ab12-3.svg", "/g/assets/avatar.jpg",
             "/g/assets/avatar-7.png" })
        EXPECT_TRUE(isBrandingCopy(copy)) << copy;
    // A user's own logo.png outside an assets folder must not count as a copy, and neither must a
    // name with nothing after the dash or a partial file.
    for (const char *other : { "/w/logo.png", "/w/assets/report.png", "assets/logo.png", "/w/assets/logo-.png",
             "/w/assets/.branding-1.part", "/home/me/Pictures/logo.png" })
        EXPECT_FALSE(isBrandingCopy(other)) << other;
}

TEST(SettingsBranding, ACopyOntoAFullDiskFailsAndLeavesNoPartialFile)
{
    QTemporaryDir dir;
    const QString picked = dir.filePath("logo.png");
    QFile f(picked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(200 * 1024, 'x'));
    f.close();
    // 64 KB of room for a 200 KB picture, which is well under the 1 MB limit, so the copy passes
    // the checks and fails while writing.
    orvanta::test::SmallDisk disk(64 * 1024);
    ORVANTA_REQUIRE_SMALL_DISK(disk);
    try {
        copyBrandingFile(BrandingAsset::logo, picked, disk.path(), "ws1");
        ADD_FAILURE() << "the copy was written";
    } catch (const std::runtime_error &e) {
        // Both kinds of error can land in this handler. A full disk must not be reported as a
        // refusal, which would blame the picked file.
        EXPECT_EQ(dynamic_cast<const BrandingRefused *>(&e), nullptr) << "refused, not failed: " << e.what();
        const std::string what = e.what();
        EXPECT_NE(what.find("Could not copy " + picked.toStdString()), std::string::npos) << what;
        EXPECT_NE(what.find("No space left on device"), std::string::npos) << what;
    }
    // Hidden files are listed too, because partial copies have names that start with a dot.
    EXPECT_EQ(QDir(disk.filePath("assets")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(SettingsBranding, CopiesRemovedWhenTheFormEnds)
{
    const auto logo = [](const QString &path) { return SecurityScopedBookmark({ .bookmarkData = "x", .resolvedPath = path }); };
    const auto withLogo = [&](const AppConfig &c, const QString &id, const QString &path) {
        return withSelectedWorkspace(c, id, [&](const Workspace &w) { return w.copyWith({ .logoBookmark = logo(path) }); });
    };
    // Two workspaces share the older copy of a shared storage folder.
    const AppConfig before = withLogo(withLogo(twoWorkspaces(), "a", "/s/assets/logo.png"), "b", "/s/assets/logo.png");
    const AppConfig after = withLogo(before, "a", "/s/assets/logo-a-2.png");
    const QStringList picked { "/s/assets/logo-a-1.png", "/s/assets/logo-a-2.png" };
    // Of the two picks, a uses the second, so only the first can go. The old logo.png is no longer
    // used by a but b still shows it, so it has to stay.
    EXPECT_EQ(brandingCopiesToRemove(picked, before, after), QStringList { "/s/assets/logo-a-1.png" })
        << "b still shows the old picture";
    const AppConfig bToo = withLogo(after, "b", "/home/me/own.png");
    // Now nobody refers to logo.png, so it goes even though it wasn't picked in this form.
    EXPECT_EQ(brandingCopiesToRemove({}, before, bToo), QStringList { "/s/assets/logo.png" });
    // On Cancel the configuration before and after is the same, so neither pick is in use and both
    // go, while the shared logo.png stays.
    EXPECT_EQ(brandingCopiesToRemove(picked, before, before), picked) << "Cancel";
}

namespace {

// The store, the scope and two saved workspaces that the form tests start from. The members a and
// b are values from the moment of creation, so tests can use them as a baseline for what changed
// later.
struct SettingsForm : test::LiveConfig {
    void SetUp() override
    {
        LiveConfig::SetUp();
        // The base class makes the scope, so it can become the current one only after the base
        // SetUp.
        AppScope::setCurrent(scope.get());
        a = awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "krellinLight"));
        b = awaitTask(scope->get<WorkspaceRepo>().create("Globex", std::nullopt, "krellinLight"));
        // Set explicitly, so the tests don't depend on which workspace is active after two
        // creations.
        awaitTask(config().setActiveWorkspace(a.id()));
        scope->get<PreviewThemeProvider>().setSavedConfiguration(current());
    }
    void TearDown() override
    {
        // The current scope is cleared before the base class tears down what it points to.
        AppScope::setCurrent(nullptr);
        LiveConfig::TearDown();
    }
    SettingsFormNotifier &form() { return scope->get<SettingsFormNotifier>(); }
    SettingsSelectedWorkspaceIdNotifier &selection() { return scope->get<SettingsSelectedWorkspaceIdNotifier>(); }
    // Reads the stored file itself, to show that a save reached the disk and not just the state in
    // memory.
    QJsonObject fileJson()
    {
        QFile f(data.filePath("orvanta/config.json"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // Edits only the form's working copy; nothing is stored until save.
    void setPreset(const QString &id, const QString &key)
    {
        form().updateWorking([&](const AppConfig &c) {
            return withSelectedWorkspace(c, id, [&](const Workspace &w) { return w.copyWith({ .themeOverride = ThemeOverride::preset(key) }); });
        });
    }
    Workspace a, b;
};

} // namespace

TEST_F(SettingsForm, DirtyAndCleanTransitions)
{
    EXPECT_FALSE(form().isDirty());
    EXPECT_EQ(form().working(), current());
    EXPECT_EQ(selection().value(), a.id());
    // An edit that changes nothing is no edit.
    form().updateWorking([](const AppConfig &c) { return c; });
    EXPECT_FALSE(form().isDirty());
    form().updateWorking([&](const AppConfig &c) { return renamed(c, a.id(), "Acme2"); });
    EXPECT_TRUE(form().isDirty());
    // Typing back the saved name leaves the form dirty.
    form().updateWorking([&](const AppConfig &c) { return renamed(c, a.id(), "Acme"); });
    // Dirty records that an edit changed the working copy. It is not a comparison with the saved
    // state, so only save or discard clears it.
    EXPECT_TRUE(form().isDirty());
    // Others' saves are not taken over while dirty; discard takes the newest.
    const Workspace c = awaitTask(scope->get<WorkspaceRepo>().create("Initech", std::nullopt, "krellinLight"));
    // The store now has three workspaces, but the dirty form still works on the two it started
    // with.
    EXPECT_EQ(form().working().workspaces().size(), 2);
    form().discard();
    EXPECT_FALSE(form().isDirty());
    EXPECT_EQ(form().working().workspaces().size(), 3);
    // While clean it follows every publication.
    awaitTask(scope->get<WorkspaceRepo>().deleteWorkspace(c.id()));
    EXPECT_EQ(form().working(), current());
}

TEST_F(SettingsForm, SaveWritesOnceAndStampsTheActiveWorkspace)
{
    // Edits the inactive workspace on purpose, so that the edited and the stamped one are
    // different.
    form().updateWorking([&](const AppConfig &c) { return renamed(c, b.id(), "Globex Renamed"); });
    int publications = 0;
    QObject::connect(&config(), &AppConfigNotifier::stateChanged, [&] { ++publications; });
    const Timestamp before = current().workspaces().at(0).updatedAt();
    awaitTask(form().save());
    // The edit and the new stamp must arrive in a single publication, so listeners don't see a
    // state in between.
    EXPECT_EQ(publications, 1);
    EXPECT_FALSE(form().isDirty());
    EXPECT_EQ(current().workspaces().at(1).name(), "Globex Renamed");
    // b was renamed but keeps its stamp, while a was not edited and gets a newer one.
    EXPECT_EQ(current().workspaces().at(1).updatedAt(), b.updatedAt());
    EXPECT_GT(current().workspaces().at(0).updatedAt().micros(), before.micros());
    EXPECT_EQ(fileJson()["workspaces"].toArray().at(1).toObject()["name"].toString(), "Globex Renamed");
}

// A three way merge: base is what the form started from, working holds its edits, and current is
// what is stored now. A field that differs between base and working comes from the form; the
// others come from current.
TEST(SettingsConfigOperations, MergeTakesOnlyTheFormsEditsOverTheCurrentConfiguration)
{
    const AppConfig base = twoWorkspaces();
    // The pattern {date} would fail validation. The merge accepts it, since merging and validating
    // are separate steps.
    const AppConfig working = withIdentity(withPolicy(renamed(base, "a", "Acme Edited"), "a", 24, "{date}"), "Ann", "CEO");
    // Meanwhile: a's sidebar hidden and a slot added, b deleted, c created.
    AppConfig current = withSelectedWorkspace(base, "a", [](const Workspace &w) {
        return w.copyWith({ .slotList = QList<Slot> { test::slot("s9", 5) }, .sidebarState = SidebarState::hidden });
    });
    current = current.copyWith({ .workspaces = QList<Workspace> { current.workspaces().at(0), test::workspace("c", "Initech") } });

    const AppConfig merged = mergeSettingsEdit(base, working, current);
    ASSERT_EQ(merged.workspaces().size(), 2);
    const Workspace &a = merged.workspaces().at(0);
    EXPECT_EQ(a.name(), "Acme Edited");
    EXPECT_EQ(a.recordingPolicy().frameRate(), 24);
    EXPECT_EQ(a.sidebarState(), SidebarState::hidden) << "not edited in the form: the current value stays";
    // The slot added meanwhile survives, because the form didn't touch the slot list.
    EXPECT_EQ(a.slotList().size(), 1);
    EXPECT_EQ(merged.workspaces().at(1).id(), "c") << "b stays deleted, c stays";
    EXPECT_EQ(merged.globalSettings().presenterIdentity()->displayName(), std::optional<QString>("Ann"));
    EXPECT_EQ(merged.activeWorkspaceId(), std::optional<QString>("a"));

    // A workspace the form added is kept; an edit to a workspace deleted meanwhile is dropped.
    const AppConfig withNew = working.copyWith(
        { .workspaces = QList<Workspace> { working.workspaces().at(0), renamed(base, "b", "Gone").workspaces().at(1),
              test::workspace("d", "Added") } });
    const AppConfig merged2 = mergeSettingsEdit(base, withNew, current);
    QStringList ids;
    for (const Workspace &w : merged2.workspaces())
        ids << w.id();
    // Workspaces that are still stored keep their order and the form's new one comes last. The
    // rename of b is dropped, or the edit would bring a deleted workspace back.
    EXPECT_EQ(ids, (QStringList { "a", "c", "d" }));
    // Nothing edited: the current configuration as it is.
    EXPECT_EQ(mergeSettingsEdit(base, base, current), current);
}

TEST_F(SettingsForm, SaveKeepsWhatChangedElsewhereAndRefusesAMergeThatNoLongerValidates)
{
    form().updateWorking([&](const AppConfig &c) { return withIdentity(renamed(c, a.id(), "Acme Edited"), "Ann", "CEO"); });
    std::function<Workspace(const Workspace &)> hide
        = [](const Workspace &w) { return w.copyWith({ .sidebarState = SidebarState::hidden }); };
    // Both changes are stored while the form is dirty, so its working copy still has b and the old
    // sidebar. Saving that copy as a whole would undo them.
    awaitTask(scope->get<WorkspaceRepo>().update(a.id(), hide));
    awaitTask(scope->get<WorkspaceRepo>().deleteWorkspace(b.id()));
    awaitTask(form().save());
    EXPECT_FALSE(form().isDirty());
    ASSERT_EQ(current().workspaces().size(), 1);
    EXPECT_EQ(current().workspaces().at(0).name(), "Acme Edited");
    EXPECT_EQ(current().workspaces().at(0).sidebarState(), SidebarState::hidden);
    EXPECT_EQ(current().globalSettings().presenterIdentity()->displayName(), std::optional<QString>("Ann"));

    // Another window took the name while the form had it: the save fails and keeps the form.
    form().updateWorking([&](const AppConfig &c) { return renamed(c, a.id(), "Initech"); });
    awaitTask(scope->get<WorkspaceRepo>().create("Initech", std::nullopt, "krellinLight"));
    const AppConfig before = current();
    // The name was free when it was typed. It clashes only in the merged configuration, so
    // validation has to look at the merge and not just at the form.
    const SettingsError e = test::expectThrows<SettingsError>(form().save());
    EXPECT_EQ(e.userMessage(), "A workspace with this name already exists");
    EXPECT_TRUE(form().isDirty());
    // The failed save must store nothing, while the form keeps the edit so the user can choose
    // another name.
    EXPECT_EQ(current(), before);
}

TEST_F(SettingsForm, EveryWriterRunningAtOnceKeepsEveryChangeInAnyOrder)
{
    QTemporaryDir docs;
    // Has to start sorted: next_permutation stops after the last order, so any other start would
    // skip some. Four writers give 4! = 24 rounds.
    std::vector<int> order { 0, 1, 2, 3 };
    int round = 0;
    do {
        ++round;
        const QString name = QStringLiteral("Acme %1").arg(round);
        const QString note = docs.filePath(QStringLiteral("note%1.md").arg(round));
        QFile(note).open(QIODevice::WriteOnly);
        // The values change from round to round, so a lost write shows up as the value of the
        // round before instead of passing by chance.
        const WebcamPlacement placed(WebcamPlacement::Fields { .dx = double(round), .dy = 2.0, .scale = 1.5 });
        const SidebarState sidebar = round % 2 ? SidebarState::semiOpen : SidebarState::hidden;
        const int fps = round % 2 ? 24 : 30;
        // The form is edited first, so every other writer lands while it is open.
        form().updateWorking([&](const AppConfig &c) { return withPolicy(renamed(c, a.id(), name), a.id(), fps, "{date}_{time}"); });
        // The closures capture by reference and the coroutines use those captures after
        // suspending, so this array must live until each task below is done.
        const std::function<QCoro::Task<>()> writers[] = {
            [&]() -> QCoro::Task<> {
                QCoro::Task<> saving = form().save();
                co_await std::move(saving);
            },
            [&]() -> QCoro::Task<> {
                QCoro::Task<Slot> adding = scope->get<SlotRepo>().add(a.id(), name, SlotType::markdown, note, std::nullopt);
                co_await std::move(adding);
            },
            [&]() -> QCoro::Task<> {
                // The sidebar value is captured by copy, so the change function can be run later
                // by the store without relying on the locals of this round.
                std::function<Workspace(const Workspace &)> change
                    = [sidebar](const Workspace &w) { return w.copyWith({ .sidebarState = sidebar }); };
                QCoro::Task<Workspace> updating = scope->get<WorkspaceRepo>().update(a.id(), std::move(change));
                co_await std::move(updating);
            },
            [&]() -> QCoro::Task<> {
                std::function<Workspace(const Workspace &)> change
                    = [placed](const Workspace &w) { return w.copyWith({ .webcamPlacement = placed }); };
                QCoro::Task<Workspace> updating = scope->get<WorkspaceRepo>().update(a.id(), std::move(change));
                co_await std::move(updating);
            },
        };
        std::vector<QCoro::Task<>> running;
        // QCoro tasks start running when they are called, so all four are started before the first
        // is awaited and their writes overlap. The permutation decides who starts first.
        for (int i : order)
            running.push_back(writers[i]());
        for (auto &task : running)
            awaitTask(std::move(task));
        const Workspace &stored = current().workspaces().at(0);
        EXPECT_EQ(stored.name(), name) << "round " << round;
        EXPECT_EQ(stored.recordingPolicy().frameRate(), fps) << "round " << round;
        // Slots from earlier rounds are still in the list, so the new one is searched for by its
        // source.
        EXPECT_TRUE(std::any_of(stored.slotList().begin(), stored.slotList().end(),
            [&](const Slot &s) { return s.source() == note; })) << "round " << round;
        EXPECT_EQ(stored.sidebarState(), sidebar) << "round " << round;
        EXPECT_EQ(stored.webcamPlacement(), placed) << "round " << round;
    } while (std::next_permutation(order.begin(), order.end()));
    // Shows that every order was really tried.
    EXPECT_EQ(round, 24);
}

TEST_F(SettingsForm, PreviewFollowsOnlyTheActiveWorkspaceAndGoesOnDiscard)
{
    auto &preview = scope->get<PreviewThemeProvider>();
    form(); // the form feeds the preview from when it is made
    const auto &dark = ThemePresetRegistry::byName("krellinDark")->tokens;
    const auto &light = ThemePresetRegistry::defaultPreset().tokens;
    // An inactive workspace's edit is not previewed.
    selection().set(b.id());
    setPreset(b.id(), "krellinDark");
    // Compares the tokens and not the pointers, so an equal theme is enough.
    EXPECT_EQ(*preview.value(), *light);
    form().discard();
    // The active workspace's unsaved preset is.
    selection().set(a.id());
    setPreset(a.id(), "krellinDark");
    EXPECT_EQ(*preview.value(), *dark);
    form().discard();
    EXPECT_EQ(*preview.value(), *light);
}

TEST_F(SettingsForm, SwitchingIsBlockedWhileRecordingButNotWhilePaused)
{
    SettingsScreenModel screen(*scope);
    auto &recording = scope->get<RecordingStateNotifier>();
    auto &notices = scope->get<NoticeQueue>();
    recording.start();
    // The call completes without an error; the refusal shows only as a notice and an unchanged
    // active workspace.
    awaitTask(screen.handleActivate(b.id()));
    EXPECT_EQ(current().activeWorkspaceId(), a.id());
    EXPECT_EQ(notices.snackBarText(), "Stop recording first — switching workspaces is blocked during recording.");
    awaitTask(screen.handleAdd());
    recording.pause();
    awaitTask(screen.handleActivate(b.id()));
    EXPECT_EQ(current().activeWorkspaceId(), b.id());
    // The form is clean, so it takes over the new active workspace from the store.
    EXPECT_EQ(form().working().activeWorkspaceId(), b.id());
    recording.stop();
}

TEST_F(SettingsForm, UnsavedChangesAreAskedAboutBeforeSwitching)
{
    SettingsScreenModel screen(*scope);
    // A dirty form is what makes handleActivate ask before it switches.
    form().updateWorking([&](const AppConfig &c) { return renamed(c, a.id(), "Edited"); });
    // Keep editing: nothing switches and the edit stays.
    QObject::connect(&screen, &SettingsScreenModel::unsavedChangesAsked, &screen,
        [&] { QMetaObject::invokeMethod(&screen, [&] { screen.answerUnsavedChanges(false); }, Qt::QueuedConnection); });
    awaitTask(screen.handleActivate(b.id()));
    EXPECT_EQ(current().activeWorkspaceId(), a.id());
    EXPECT_TRUE(form().isDirty());
    // Discard: the edit goes and the switch happens.
    QObject::disconnect(&screen, &SettingsScreenModel::unsavedChangesAsked, nullptr, nullptr);
    QObject::connect(&screen, &SettingsScreenModel::unsavedChangesAsked, &screen,
        [&] { QMetaObject::invokeMethod(&screen, [&] { screen.answerUnsavedChanges(true); }, Qt::QueuedConnection); });
    // The answer is queued instead of given inside the signal, so it arrives after the emit has
    // returned, when the screen is waiting for it.
    awaitTask(screen.handleActivate(b.id()));
    EXPECT_EQ(current().activeWorkspaceId(), b.id());
    EXPECT_FALSE(form().isDirty());
    // The discarded name must not have been stored on the way to the switch.
    EXPECT_EQ(current().workspaces().at(0).name(), "Acme");
}

TEST_F(SettingsForm, DeletingNeedsTheDialogsYesAndKeepsTheFolder)
{
    auto &commands = scope->get<SettingsCommands>();
    SettingsScreenModel screen(*scope);
    selection().set(b.id());
    QStringList asked;
    // Captured by reference, so the one connection answers no the first time and yes after the
    // value is changed.
    bool answer = false;
    QObject::connect(&commands, &SettingsCommands::deleteConfirmationRequested, &commands,
        [&](const QString &name, bool last) {
            asked << name + (last ? "/last" : "");
            QMetaObject::invokeMethod(&commands, [&] { commands.answerDeleteConfirmation(answer); }, Qt::QueuedConnection);
        });
    // Answered with no: both workspaces and the selection stay as they are.
    awaitTask(screen.handleDelete());
    EXPECT_EQ(current().workspaces().size(), 2);
    EXPECT_EQ(selection().value(), b.id());
    answer = true;
    awaitTask(screen.handleDelete());
    // The name has no /last suffix either time, because two workspaces existed at both questions.
    EXPECT_EQ(asked, QStringList({ "Globex", "Globex" }));
    ASSERT_EQ(current().workspaces().size(), 1);
    EXPECT_EQ(current().workspaces().at(0).id(), a.id());
    // Deleting removes the workspace from the configuration but leaves its storage folder on disk.
    EXPECT_TRUE(QDir(WorkspaceRepo::defaultStorageFolder(b.id())).exists());
}

TEST_F(SettingsForm, PresetCardsAskBeforeReplacingCustomColoursAndFrameRateClearsItsError)
{
    WorkspaceSettingsModel model(*scope);
    QStringList asked;
    QObject::connect(&model, &WorkspaceSettingsModel::replaceCustomThemeAsked,
        [&](const QString &key, const QString &text) { asked << key + ": " + text; });
    // The effective card changes nothing.
    model.choosePreset("krellinLight");
    EXPECT_FALSE(form().isDirty());
    // Custom colours based on Krellin Dark: that card is effective; another one asks first.
    const ThemeTokens custom;
    // Writes 25 fps straight into the working copy, going round the model's setter, to get a
    // stored value that the segments can't show.
    form().updateWorking([&](const AppConfig &c) {
        return withSelectedWorkspace(c, a.id(), [&](const Workspace &w) {
            return w.copyWith({ .themeOverride = ThemeOverride::custom(custom, "krellinDark"),
                .recordingPolicy = w.recordingPolicy().copyWith({ .frameRate = 25 }) });
        });
    });
    // The custom theme is based on this preset, so its card counts as the current choice: no
    // question and no loss of the colours.
    model.choosePreset("krellinDark");
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(model.presets().at(2).toMap()["customBadge"].toBool());
    model.choosePreset("monochromeDark");
    EXPECT_EQ(asked, QStringList({ "monochromeDark: You have customized this workspace's theme. Switching to "
                                   "Monochrome Dark will discard your custom colors." }));
    // choosePreset only asked; the custom colours are still there. The replacement happens in
    // applyPreset, after the user agrees.
    EXPECT_TRUE(form().working().workspaces().at(0).themeOverride()->isCustom());
    model.applyPreset("monochromeDark");
    EXPECT_EQ(form().working().workspaces().at(0).themeOverride(), ThemeOverride::preset("monochromeDark"));

    // A stored 25 fps shows the 30 fps segment with the validation error until a segment is chosen.
    EXPECT_EQ(model.frameRate(), 30);
    EXPECT_EQ(model.frameRateError(), "Frame rate must be 24 or 30");
    model.setFrameRate(24);
    EXPECT_EQ(model.frameRateError(), "");
    // Rounded to the nearest whole degree, so -4.6 is shown as -5 and not cut to -4.
    model.setHueShift(-4.6);
    EXPECT_EQ(model.hueLabel(), QString::fromUtf8("-5°"));
    EXPECT_EQ(model.qualityEstimate(), "~90 MB per minute at 24 fps");
}

namespace {

/// The host's open panel answering with a file the test chose.
struct ScriptedPicker : host::FilePicker {
    std::shared_ptr<QString> image = std::make_shared<QString>();
    std::optional<QString> pickFolder(const host::FolderPickerRequest &) override { return std::nullopt; }
    std::optional<QString> pickImage(const host::ImagePickerRequest &) override { return *image; }
};

} // namespace

TEST(SettingsBranding, PickedLogoIsCopiedBookmarkedAndAccessClosed)
{
    QTemporaryDir data, source;
    // Set before the scope is made, so the configuration and the workspace folders land in the
    // temporary directory and not in the user's own data.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    channel::Messenger messenger;
    QWindow window;
    auto picker = std::make_unique<ScriptedPicker>();
    // Taken before the picker is moved on the next line; afterwards the test has no other way to
    // reach the string.
    std::shared_ptr<QString> image = picker->image;
    // The host side and the app side below share one messenger, so a pick travels over the same
    // channel calls as in the running app.
    host::BookmarksHandler host(messenger.host(), &window, std::move(picker));
    AppScope scope;
    HostEndpoint::install(scope, messenger.app());
    // The configuration loads asynchronously, so the first workspace is created only when loading
    // is over.
    ASSERT_TRUE(waitUntil([&] { return !scope.get<AppConfigNotifier>().isLoading(); }));
    const Workspace w = awaitTask(scope.get<WorkspaceRepo>().create("Acme", std::nullopt, "krellinLight"));
    QObject context;

    const auto write = [&](const QString &name, qint64 size) {
        QFile f(source.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return f.fileName();
    };
    *image = write("Brand.PNG", 2048);
    const auto copy = awaitTask(pickBrandingImage(scope, BrandingAsset::logo, w, QPointer<QObject>(&context)));
    ASSERT_TRUE(copy.has_value());
    // The copy lies in the workspace's own folder with its id and the number 1, and Brand.PNG has
    // become png.
    EXPECT_EQ(copy->resolvedPath(), WorkspaceRepo::defaultStorageFolder(w.id()) + "/assets/logo-" + w.id() + "-1.png");
    EXPECT_EQ(QFileInfo(copy->resolvedPath()).size(), 2048);
    EXPECT_FALSE(copy->bookmarkData().isEmpty());
    EXPECT_FALSE(host.activeBookmarkUrls().contains(*image)); // access to the pick is closed

    // Saved, then picked again and cancelled: the saved picture is there byte for byte.
    auto &form = scope.get<SettingsFormNotifier>();
    // Picking only copies the file and returns a bookmark. The form has to be given that bookmark
    // before it counts as an edit.
    const auto useLogo = [&](const SecurityScopedBookmark &logo) {
        form.updateWorking([&](const AppConfig &c) {
            return withSelectedWorkspace(c, w.id(), [&](const Workspace &x) { return x.copyWith({ .logoBookmark = logo }); });
        });
    };
    useLogo(*copy);
    awaitTask(form.save());
    EXPECT_TRUE(QFileInfo::exists(copy->resolvedPath()));
    *image = write("Second.png", 4096);
    const auto second = awaitTask(pickBrandingImage(scope, BrandingAsset::logo, w, QPointer<QObject>(&context)));
    ASSERT_TRUE(second.has_value());
    useLogo(*second);
    form.discard();
    // The saved configuration never pointed to the second copy, so discard can remove it, while
    // the first is still in use.
    EXPECT_FALSE(QFileInfo::exists(second->resolvedPath())) << "Cancel removes the new copy";
    EXPECT_EQ(QFileInfo(copy->resolvedPath()).size(), 2048);
    // Picked and saved: the new copy stays, the one it replaced goes.
    const auto third = awaitTask(pickBrandingImage(scope, BrandingAsset::logo, w, QPointer<QObject>(&context)));
    ASSERT_TRUE(third.has_value());
    useLogo(*third);
    awaitTask(form.save());
    EXPECT_TRUE(QFileInfo::exists(third->resolvedPath()));
    // The old copy goes only now that the save has stored its replacement; until then a cancel
    // would still need it.
    EXPECT_FALSE(QFileInfo::exists(copy->resolvedPath()));

    // Too large: refused with the message, nothing stored.
    *image = write("big.png", 1048577);
    EXPECT_FALSE(awaitTask(pickBrandingImage(scope, BrandingAsset::avatar, std::nullopt, QPointer<QObject>(&context))));
    EXPECT_EQ(scope.get<NoticeQueue>().snackBarText(), "Avatar file is too large. Max 1 MB.");
    // The variable belongs to the whole process, so it is removed to keep later tests from using a
    // folder that is about to be deleted.
    qunsetenv("XDG_DATA_HOME");
}
