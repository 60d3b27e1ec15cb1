// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shortcuts/application/shortcutactions.h"

#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "features/recording/application/recordingcontroller.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/shortcuts/domain/shortcutdescriptor.h"

#include "core/logging/logcategories.h"
#include "core/logging/taggedlogger.h"

#include <stdexcept>

namespace orvanta::app {

// Runs the action for an intent unless a recording blocks it. dispatch() passes the current
// recording state to isSuppressed() and, if the intent may run, visits it with ActionVisitor,
// which calls the recording controller for toggle and stop and the action targets for the rest.
// The blocking rule is read from the shortcut table, so an intent type without a descriptor there
// throws out of dispatch() and its action does not run.
bool isSuppressed(const Intent &intent, RecState state)
{
    const auto all = allShortcuts();
    // Compares the intent's type, not its payload: a switch to slot 7 matches the first slot
    // descriptor, whose flag and label then stand for every position.
    const auto it = std::find_if(
        all.begin(), all.end(), [&](const ShortcutDescriptor &d) { return d.intent.index() == intent.index(); });
    if (it == all.end())
        throw std::logic_error(("No ShortcutDescriptor for " + intentTypeName(intent)).toStdString());
    // Any state but idle counts as recording.
    if (!it->suppressedDuringRecording || state == RecState::idle)
        return false;
    static const TaggedLogger log(QStringLiteral("ShortcutActions"), lcShortcuts());
    log.i(QStringLiteral("Shortcut suppressed during recording: ") + it->label);
    return true;
}

namespace {

// std::visit needs an overload for each alternative, so a new intent type must get one here.
struct ActionVisitor {
    RecordingController &recording;
    ActionTargets &targets;

    // ToggleRecordingAction
    void operator()(const ToggleRecordingIntent &) const { recording.toggle(); }
    // StopRecordingAction
    void operator()(const StopRecordingIntent &) const { recording.stop(); }
    // SwitchToSlotAction
    void operator()(const SwitchToSlotIntent &i) const { targets.switchToSlot(i.position); }
    // OpenSettingsAction
    void operator()(const OpenSettingsIntent &) const { targets.openSettings(); }
    // CycleSidebarAction
    void operator()(const CycleSidebarIntent &) const { targets.cycleSidebar(); }
    // NewWorkspaceAction
    void operator()(const NewWorkspaceIntent &) const { targets.showAddWorkspaceDialog(); }
    // ToggleWebcamFullstageAction
    void operator()(const ToggleWebcamFullstageIntent &) const { targets.toggleWebcamFullstage(); }
};

} // namespace

ShortcutActions::ShortcutActions(AppScope &scope)
    : m_recording(scope.get<RecordingStateNotifier>())
    , m_controller(scope.get<RecordingController>())
    , m_targets(scope.get<ActionTargets>())
{
}

bool ShortcutActions::dispatch(const Intent &intent)
{
    if (isSuppressed(intent, m_recording.value()))
        return false;
    std::visit(ActionVisitor { m_controller, m_targets }, intent);
    // True means not suppressed, not that something changed: switching to slot 9 of 3 does nothing
    // and still returns true.
    return true;
}

} // namespace orvanta::app
