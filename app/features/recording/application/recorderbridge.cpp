// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/application/recorderbridge.h"

#include "core/config/enums.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/recording/application/recordingstatenotifier.h"
#include "features/recording/data/nativerecorder.h"
#include "features/recording/domain/outputpath.h"

#include <orvanta/channel/platformexception.h>

namespace orvanta::app {

// Turns recording state changes into calls on the native recorder. Each change is compared with
// the state remembered here, and the pair selects start, pause, resume or stop, run as a
// coroutine. A stop ends in the recovery sheet store, as success from stopRecording() or as
// failure from the catch in run(). Starting needs a workspace and an output path, otherwise no
// call is made.
RecorderBridge::RecorderBridge(Deps deps)
    : m_deps(std::move(deps))
    , m_log(QStringLiteral("PresenterScreen.recorder"))
    , m_previous(m_deps.state.value())
{
    connect(&m_deps.state, &RecordingStateNotifier::changed, this, [this](RecState next) {
        const RecState from = m_previous;
        // Updated before run() starts, because the notifier passes only the new state, and a
        // further change made during the run must see this one as its origin.
        m_previous = next;
        if (from != next)
            launchGuarded(run(from, next));
    });
}

// Pairs not listed, such as idle to paused, do nothing. Exceptions other than PlatformException
// leave this coroutine and reach launchGuarded().
QCoro::Task<> RecorderBridge::run(RecState from, RecState to)
{
    // The bridge can be destroyed while a call is awaited, so members may be touched afterwards
    // only if this pointer is still set.
    QPointer<RecorderBridge> self(this);
    try {
        if (from == RecState::idle && to == RecState::recording)
            co_await startRecording();
        else if (from == RecState::recording && to == RecState::paused)
            co_await m_deps.recorder.pause();
        else if (from == RecState::paused && to == RecState::recording)
            co_await m_deps.recorder.resume();
        else if (to == RecState::idle)
            co_await stopRecording();
    } catch (const channel::PlatformException &error) {
        if (!self)
            co_return;
        // The error code stands in when the host sent no message, so the log and the pill are not
        // left blank.
        const QString message = error.message().isEmpty() ? error.code() : error.message();
        m_log.w(
            QStringLiteral("Native recorder error (%1 → %2): %3").arg(recStateText(from), recStateText(to), message));
        // Only a failed stop reaches the user from here; a failed start, pause or resume is just
        // logged.
        if (to == RecState::idle) {
            m_deps.recoverySheet.set(StopOutcomeFailed { message });
            if (m_deps.pushErrorPill)
                m_deps.pushErrorPill(QStringLiteral("Recording failed: ") + message);
        }
    }
}

QCoro::Task<> RecorderBridge::startRecording()
{
    // Cleared before the checks below, so a warning from the last recording goes away even if this
    // start stops early.
    m_deps.warning.clear();
    const std::optional<Workspace> workspace = m_deps.activeWorkspace ? m_deps.activeWorkspace() : std::nullopt;
    if (!workspace) {
        m_log.w(QStringLiteral("No active workspace snapshot — cannot start recording"));
        co_return;
    }
    // The title is optional: without a callback the path is built from the workspace alone, unlike
    // a missing workspace, which ends the start.
    const std::optional<QString> title = m_deps.activeSlotTitle ? m_deps.activeSlotTitle() : std::nullopt;
    const std::optional<QString> path = recording::buildOutputPath(*workspace, title);
    if (!path) {
        m_log.w(QStringLiteral("No workspace storage folder bookmark — cannot start recording"));
        co_return;
    }
    const RecordingPolicy &policy = workspace->recordingPolicy();
    co_await m_deps.recorder.start(*path, policy.audioSidecar(), maxLongEdge(policy.recordingQuality()),
        averageBitRate(policy.recordingQuality()));
}

QCoro::Task<> RecorderBridge::stopRecording()
{
    QPointer<RecorderBridge> self(this);
    // A PlatformException from this call passes through to run(), which records the failed
    // outcome, so the code below handles only a completed stop.
    const RecordingOutput output = co_await m_deps.recorder.stop();
    if (!self)
        co_return;
    m_log.i(QStringLiteral("Recording stopped: mp4=%1 m4a=%2 duration=%3s")
                .arg(output.mp4, output.m4a.value_or(QStringLiteral("(disabled)")))
                .arg(output.duration.count() / 1000));
    // A failed sidecar does not make the stop a failure: it sets a warning, and the success
    // outcome still follows.
    if (output.sidecarFailureReason) {
        const QString reason = *output.sidecarFailureReason;
        m_deps.warning.set(RecordingError::sidecarFailed(reason));
        if (m_deps.pushErrorPill)
            m_deps.pushErrorPill(QStringLiteral("Audio sidecar failed: %1 — video saved OK").arg(reason));
        m_log.w(QStringLiteral("Audio sidecar failed: %1").arg(reason));
    }
    // Set after the warning, so anything reacting to the outcome can already read it.
    m_deps.recoverySheet.set(StopOutcomeSuccess { output });
}

} // namespace orvanta::app
