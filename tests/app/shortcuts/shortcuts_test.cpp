// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/shortcuts/application/shortcutactions.h"
#include "features/shortcuts/domain/shortcutdescriptor.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

using namespace orvanta::app;

namespace {

/// Records which targets the actions reached.
class FakeTargets final : public ActionTargets {
public:
    // Holds one short name per call in order of arrival, with arguments folded in, such as
    // "slot5". Comparing the whole list thus checks target, argument, order and the absence of
    // extra calls.
    QStringList calls;
    void switchToSlot(int n) override { calls << QStringLiteral("slot%1").arg(n); }
    void openSettings() override { calls << "settings"; }
    void cycleSidebar() override { calls << "sidebar"; }
    void showAddWorkspaceDialog() override { calls << "newWorkspace"; }
    void toggleWebcamFullstage() override { calls << "webcam"; }
};

/// The suppression lines among the captured records, as "level text". The
/// configuration loads on another thread and may log while a capture is alive.
QStringList suppressionLines(const orvanta::test::LogCapture &log)
{
    QStringList out;
    // Level and text are joined so that one string comparison covers both.
    for (const auto &r : log.matching("Shortcut suppressed"))
        out << QString::fromStdString(r.level + " " + r.text);
    return out;
}

// Member order matters, because members are initialised in declaration order: the scope first,
// then the fake targets, and only then the ShortcutActions that should reach them. The scope is
// handed ownership of the fake, and the three references are usable only while it lives.
struct Fixture {
    AppScope scope;
    FakeTargets &targets = scope.override<ActionTargets>(std::make_unique<FakeTargets>());
    RecordingStateNotifier &recording = scope.get<RecordingStateNotifier>();
    ShortcutActions &actions = scope.get<ShortcutActions>();
};

} // namespace

TEST(Shortcuts, ListGlyphsAndSequencesInOrder)
{
    // Glyph and sequence are separate columns because they can differ: the headshot row shows
    // Shift before Ctrl in its glyph, while the portable sequence text puts Ctrl first.
    struct Row {
        const char *glyph;
        const char *sequence;
        const char *label;
        bool suppressed;
    } expected[] = {
        { "Ctrl+R", "Ctrl+R", "Start / Pause / Resume Recording", false },
        { "Ctrl+.", "Ctrl+.", "Stop Recording", false },
        { "Ctrl+,", "Ctrl+,", "Open Settings", true },
        { "Ctrl+N", "Ctrl+N", "New Workspace", true },
        { "Ctrl+\\", "Ctrl+\\", "Toggle Sidebar", false },
        { "Shift+Ctrl+H", "Ctrl+Shift+H", "Toggle Full-Stage Headshot", false },
        { "Ctrl+1", "Ctrl+1", "Switch to Slot 1", false },
        { "Ctrl+2", "Ctrl+2", "Switch to Slot 2", false },
        { "Ctrl+3", "Ctrl+3", "Switch to Slot 3", false },
        { "Ctrl+4", "Ctrl+4", "Switch to Slot 4", false },
        { "Ctrl+5", "Ctrl+5", "Switch to Slot 5", false },
        { "Ctrl+6", "Ctrl+6", "Switch to Slot 6", false },
        { "Ctrl+7", "Ctrl+7", "Switch to Slot 7", false },
        { "Ctrl+8", "Ctrl+8", "Switch to Slot 8", false },
        { "Ctrl+9", "Ctrl+9", "Switch to Slot 9", false },
    };
    const auto all = allShortcuts();
    // The loop below runs to all.size() and indexes expected with it, so a longer list would read
    // past the 15 rows; ASSERT ends the test before that.
    ASSERT_EQ(all.size(), 15u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].keystrokeGlyph(), expected[i].glyph) << i;
        // PortableText is spelled the same on each platform and in each language, which keeps the
        // expected strings fixed.
        EXPECT_EQ(all[i].keySequence().toString(QKeySequence::PortableText), expected[i].sequence) << i;
        EXPECT_EQ(all[i].label, expected[i].label) << i;
        EXPECT_EQ(all[i].suppressedDuringRecording, expected[i].suppressed) << i;
    }
    EXPECT_EQ(all[0].description, "Cycles recording state: idle → recording → paused.");
    EXPECT_EQ(all[5].description, "Expands the webcam to fill the stage, or returns it to the draggable pill.");
    // Six general shortcuts come first, so slot n is at index n + 5 and slot 9 at index 14.
    EXPECT_EQ(all[14].description, "Activates the slot at visual position 9.");
    EXPECT_EQ(all[14].intent, Intent(SwitchToSlotIntent { 9 }));
    EXPECT_EQ(intentTypeName(all[5].intent), "ToggleWebcamFullstageIntent");
}

TEST(Shortcuts, GlyphModifierOrderIsControlAltShiftCommand)
{
    // With all four modifier flags on, the expected string pins the complete order: Meta, Alt,
    // Shift, Ctrl, then the key.
    ShortcutDescriptor d { { Qt::Key_Slash, true, true, true, true }, CycleSidebarIntent {}, "", "", false };
    EXPECT_EQ(d.keystrokeGlyph(), "Meta+Alt+Shift+Ctrl+/");
    // With no modifiers the glyph is the bare key, without a leading plus sign.
    d.activator = { Qt::Key_K, false, false, false, false };
    EXPECT_EQ(d.keystrokeGlyph(), "K");
}

TEST(Suppression, LogsWhileRecordingOrPaused)
{
    struct Case {
        Intent intent;
        RecState state;
        bool suppressed;
        // Null means that the row must produce no suppression line at all.
        const char *logLine;
    } cases[] = {
        { OpenSettingsIntent {}, RecState::paused, true,
            "info [ShortcutActions] Shortcut suppressed during recording: Open Settings" },
        { NewWorkspaceIntent {}, RecState::recording, true,
            "info [ShortcutActions] Shortcut suppressed during recording: New Workspace" },
        { OpenSettingsIntent {}, RecState::idle, false, nullptr },
        { NewWorkspaceIntent {}, RecState::idle, false, nullptr },
        { ToggleRecordingIntent {}, RecState::recording, false, nullptr },
        { StopRecordingIntent {}, RecState::paused, false, nullptr },
        { SwitchToSlotIntent { 7 }, RecState::recording, false, nullptr },
        { CycleSidebarIntent {}, RecState::paused, false, nullptr },
        { ToggleWebcamFullstageIntent {}, RecState::recording, false, nullptr },
    };
    for (const auto &c : cases) {
        // isSuppressed() logs as well as answers, so the capture must be alive before the call. A
        // new one per row keeps earlier lines out of the comparison.
        orvanta::test::LogCapture log;
        EXPECT_EQ(isSuppressed(c.intent, c.state), c.suppressed) << intentTypeName(c.intent).toStdString();
        // Comparing with a one-element list also fails if the same suppression is logged twice.
        if (c.logLine)
            EXPECT_EQ(suppressionLines(log), QStringList { c.logLine });
        else
            EXPECT_TRUE(suppressionLines(log).isEmpty());
    }
}

TEST(Actions, ToggleCyclesIdleRecordingPausedRecording)
{
    Fixture f;
    // The first toggle leaves idle; from then on toggling alternates between recording and paused
    // and does not come back to idle, which takes a stop.
    const RecState expected[] = { RecState::recording, RecState::paused, RecState::recording, RecState::paused };
    for (RecState s : expected) {
        EXPECT_TRUE(f.actions.dispatch(ToggleRecordingIntent {}));
        EXPECT_EQ(f.recording.value(), s);
    }
}

TEST(Actions, StopOnlyWhenNotIdle)
{
    Fixture f;
    QList<RecState> seen;
    // Watching the signal is stricter than reading the value: a stop in idle must not even
    // announce a change, though the value would be idle either way.
    QObject::connect(&f.recording, &RecordingStateNotifier::changed, [&](RecState s) { seen << s; });
    f.actions.dispatch(StopRecordingIntent {});
    EXPECT_TRUE(seen.isEmpty()) << "stop in idle does nothing";
    // Brings the notifier to paused, so the stop below is shown to work from there and not just
    // from recording.
    f.recording.start();
    f.recording.pause();
    f.actions.dispatch(StopRecordingIntent {});
    EXPECT_EQ(f.recording.value(), RecState::idle);
}

TEST(Actions, SuppressedCommandsDoNothingWhileRecording)
{
    Fixture f;
    f.recording.start();
    {
        // The inner block ends the capture after the two suppressed dispatches, one log line for
        // each.
        orvanta::test::LogCapture log;
        // A suppressed intent makes dispatch() return false, and its target is not called.
        EXPECT_FALSE(f.actions.dispatch(NewWorkspaceIntent {}));
        EXPECT_FALSE(f.actions.dispatch(OpenSettingsIntent {}));
        EXPECT_EQ(suppressionLines(log).size(), 2);
    }
    EXPECT_TRUE(f.targets.calls.isEmpty());
    f.recording.stop();
    EXPECT_TRUE(f.actions.dispatch(NewWorkspaceIntent {}));
    EXPECT_TRUE(f.actions.dispatch(OpenSettingsIntent {}));
    // Only the two dispatches made after the stop appear, so suppressed commands are dropped and
    // not replayed once recording ends.
    EXPECT_EQ(f.targets.calls, (QStringList { "newWorkspace", "settings" }));
}

TEST(Actions, EachIntentReachesItsTarget)
{
    Fixture f;
    f.recording.pause();
    // These three intents are not suppressed in any state the suppression table lists for them, so
    // they go straight to their targets.
    f.actions.dispatch(SwitchToSlotIntent { 5 });
    f.actions.dispatch(CycleSidebarIntent {});
    f.actions.dispatch(ToggleWebcamFullstageIntent {});
    EXPECT_EQ(f.targets.calls, (QStringList { "slot5", "sidebar", "webcam" }));
}
