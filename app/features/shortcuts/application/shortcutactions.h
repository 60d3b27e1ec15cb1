// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/recstate.h"
#include "features/shortcuts/domain/intents.h"

#include <QObject>

namespace orvanta::app {

class AppScope;
class ActionTargets;
class RecordingController;
class RecordingStateNotifier;

/// Whether an intent is blocked in this recording state. A blocked command logs
/// "Shortcut suppressed during recording: <label>" (info, tag "ShortcutActions").
bool isSuppressed(const Intent &intent, RecState state);

/// The application actions, one per intent. Key presses, menu items and buttons all
/// dispatch here, so they behave identically.
class ShortcutActions : public QObject {
    Q_OBJECT
public:
    explicit ShortcutActions(AppScope &scope);

    /// Runs the action of the intent (after its suppression check). Returns whether the
    /// action ran, i.e. was not suppressed.
    bool dispatch(const Intent &intent);

private:
    RecordingStateNotifier &m_recording;
    RecordingController &m_controller;
    ActionTargets &m_targets;
};

} // namespace orvanta::app
