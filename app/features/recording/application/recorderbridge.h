// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"
#include "core/logging/taggedlogger.h"
#include "features/recording/domain/recstate.h"
#include "main/appexport.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace orvanta::app {

class NativeRecorder;
class RecordingStateNotifier;
class RecordingWarningNotifier;
class RecoverySheetController;

/// The presenter screen's link from the recording state to the native recorder: every
/// change of the state (previous → next) starts one run that nobody waits for; runs are
/// not serialised. Lives while the presenter screen is mounted.
class ORVANTA_APP_EXPORT RecorderBridge : public QObject {
    Q_OBJECT
public:
    struct Deps {
        RecordingStateNotifier &state;
        NativeRecorder &recorder;
        RecordingWarningNotifier &warning;
        RecoverySheetController &recoverySheet;
        /// The active workspace, read once per start (none while loading or failed).
        std::function<std::optional<Workspace>()> activeWorkspace;
        /// The active slot's title, read once per start.
        std::function<std::optional<QString>()> activeSlotTitle;
        /// Pushes an error pill (the notices' pill stack).
        std::function<void(const QString &)> pushErrorPill;
    };

    explicit RecorderBridge(Deps deps);

    /// The work for one change of state; exposed so tests can await it.
    QCoro::Task<> run(RecState from, RecState to);

private:
    QCoro::Task<> startRecording();
    QCoro::Task<> stopRecording();

    Deps m_deps;
    TaggedLogger m_log;
    RecState m_previous;
};

} // namespace orvanta::app
