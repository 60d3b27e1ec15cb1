// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/application/recordingcontroller.h"

#include "core/config/enums.h"
#include "core/errors/errorhandlers.h"
#include "core/logging/logcategories.h"
#include "core/errors/errors.h"
#include "core/notices/noticequeue.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "core/state/recordingstatenotifier.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/recording/data/nativerecorder.h"
#include "features/recording/domain/outputpath.h"
#include "features/slots/application/slotselection.h"
#include "features/workspace/data/workspacerepo.h"

#include <orvanta/channel/contracts/recorder.h>
#include <orvanta/channel/platformexception.h>

#include <QCoro/QCoroTimer>
#include <QPointer>

namespace orvanta::app {

namespace {

// Turns requests to record, pause and stop into calls on the native recorder, made one at a time.
// A request changes the visible state at once and launches a run, which waits for its turn in the
// queue before it touches the host. The state is thus what the user asked for, while
// m_nativeActive tells whether the host really has a recording open; the two may differ while work
// is queued. Recorder events can end a recording from the host's side, and m_endedByHost then
// keeps a stop still in flight from reporting it again. Slot changes become chapter marks through
// the same queue.
QString messageOf(const channel::PlatformException &error)
{
    return error.message().isEmpty() ? error.code() : error.message();
}

// Gives no folder when the path is empty or when either repository call throws an AppError, so a
// failed release also discards a path already found. The workspace is moved only into the last
// call, because the first one still needs it.
QCoro::Task<std::optional<QString>> resolvedStorageFolder(AppScope &scope, Workspace workspace)
{
    WorkspaceRepo &repo = scope.get<WorkspaceRepo>();
    try {
        QCoro::Task<QString> resolving = repo.resolveStorageFolder(workspace);
        const QString path = co_await std::move(resolving);
        // The active workspace keeps the folder's access open for as long as it is active;
        // this look-up only needed the path.
        QCoro::Task<> releasing = repo.releaseStorageFolder(std::move(workspace));
        co_await std::move(releasing);
        co_return path.isEmpty() ? std::nullopt : std::optional(path);
    } catch (const AppError &) {
        co_return std::nullopt;
    }
}

std::optional<RecordingController::ShownSlot> shownSlotOf(const ActiveSlotProvider &active)
{
    const std::optional<Slot> &slot = active.value();
    return slot ? std::optional(RecordingController::ShownSlot { slot->id(), slot->title() }) : std::nullopt;
}

} // namespace

// The functions look the workspace and slot up when called, not here, so each start sees what is
// active at that moment. They hold the scope by reference, so it must outlive this controller. The
// workspace is handed out as a copy, which stays valid while a start is suspended.
RecordingController::RecordingController(AppScope &scope)
    : RecordingController(Deps {
        .state = scope.get<RecordingStateNotifier>(),
        .recorder = scope.get<NativeRecorder>(),
        .warning = scope.get<RecordingWarningNotifier>(),
        .recoverySheet = scope.get<RecoverySheetController>(),
        .notices = scope.get<NoticeQueue>(),
        .activeWorkspace = [&scope]() -> std::optional<Workspace> {
            const Workspace *w = scope.get<ActiveWorkspaceProvider>().workspace();
            return w ? std::optional(*w) : std::nullopt;
        },
        .activeSlotTitle = [&scope]() -> std::optional<QString> {
            const std::optional<Slot> slot = scope.get<ActiveSlotProvider>().value();
            return slot ? std::optional(slot->title()) : std::nullopt;
        },
        .storageFolder = [&scope](Workspace workspace) { return resolvedStorageFolder(scope, std::move(workspace)); },
    })
{
    ActiveSlotProvider &active = scope.get<ActiveSlotProvider>();
    connect(&active, &ActiveSlotProvider::changed, this, [this, &active] { slotShown(shownSlotOf(active)); });
    // The signal tells only of later changes, so the slot already shown is read here; otherwise a
    // first recording without a slot change would have no first chapter.
    m_shown = shownSlotOf(active);
}

RecordingController::RecordingController(Deps deps)
    : m_deps(std::move(deps))
    // The tag the recorder's log lines have always carried, so log readers keep working.
    , m_log(QStringLiteral("PresenterScreen.recorder"), lcRecording())
{
}

RecordingController::~RecordingController() = default;

void RecordingController::withdrawSilenceNotice()
{
    // The member is emptied before the pill is dismissed, so a second call finds nothing and does
    // no harm.
    if (m_silenceNotice)
        m_deps.notices.dismissPill(*std::exchange(m_silenceNotice, std::nullopt));
}

void RecordingController::droppingFramesOnHost()
{
    if (!m_nativeActive)
        return;
    m_log.w(QStringLiteral("The host is dropping frames of the recording"));
    m_deps.notices.pushErrorPill(QStringLiteral("Recording is dropping frames: the computer is too busy"));
}

// Handles a failure the host reports by itself. A run of pause or resume still queued then finds
// m_nativeActive false and ends without calling the recorder, and a stop in flight finds
// m_endedByHost set and reports nothing more.
void RecordingController::recordingFailedOnHost(const QString &reason, const QString &path)
{
    m_log.w(QStringLiteral("Recording failed on the host: %1 (kept: %2)").arg(reason, path));
    if (!m_nativeActive)
        return; // nothing of ours was recording
    m_nativeActive = false;
    m_endedByHost = true;
    withdrawSilenceNotice();
    // Whatever pause or resume was asked for meanwhile, nothing records any more.
    m_deps.state.set(RecState::idle);
    // An empty path means that no file was kept, which the outcome carries as none rather than as
    // an empty string.
    m_deps.recoverySheet.set(
        StopOutcomeFailed { reason, path.isEmpty() ? std::nullopt : std::optional(path) });
    m_deps.notices.pushErrorPill(QStringLiteral("Recording failed: ") + reason);
}

// Unlike a failure, this end comes with a finished output, so it goes through the same report as a
// stop by the user. Only the disk-almost-full reason adds a note for the recovery sheet.
void RecordingController::recordingStoppedOnHost(const QString &reason, const RecordingOutput &output)
{
    if (!m_nativeActive)
        return;
    m_log.w(QStringLiteral("The host stopped the recording: %1").arg(reason));
    m_nativeActive = false;
    m_endedByHost = true;
    withdrawSilenceNotice();
    m_deps.state.set(RecState::idle);
    reportStopped(output,
        reason == channel::contracts::recorder::diskAlmostFull
            ? QStringLiteral("The disk is almost full, so the recording was stopped.")
            : QString());
}

// From idle this starts, from recording it pauses and from paused it resumes.
void RecordingController::toggle()
{
    if (m_deps.state.value() == RecState::recording)
        request(RecState::paused);
    else
        request(RecState::recording);
}

void RecordingController::stop()
{
    if (m_deps.state.value() != RecState::idle)
        request(RecState::idle);
}

void RecordingController::start()
{
    if (m_deps.state.value() != RecState::recording)
        request(RecState::recording);
}

void RecordingController::pause()
{
    if (m_deps.state.value() == RecState::recording)
        request(RecState::paused);
}

// Waits for a turn in the queue and gives it back on return, so the caller goes on after the work
// queued ahead of it.
QCoro::Task<> RecordingController::settled()
{
    QCoro::Task<SerialQueue::Turn> waiting = m_queue.turn();
    SerialQueue::Turn turn = co_await std::move(waiting);
}

void RecordingController::request(RecState to)
{
    const RecState from = m_deps.state.value();
    if (from == to)
        return;
    // Set before the run is launched, so a second press is judged against the new state: two quick
    // toggles from idle ask for recording and then for paused.
    m_deps.state.set(to);
    // The silent-microphone notice is about a running recording only.
    if (to != RecState::recording)
        withdrawSilenceNotice();
    if (from == RecState::idle) {
        // The run marks this slot itself once the host has started, so slotShown must not mark it
        // a second time.
        m_marked = m_shown;
        // The clock waits for the host; a stop still finishing makes that noticeable.
        m_deps.state.setStartPending(true, m_stopsUnderWay > 0);
    }
    // Counted before the run is launched and taken off when it ends. A start requested while one
    // stop is finishing therefore sees 1 and tells the clock that it has to wait.
    if (to == RecState::idle)
        ++m_stopsUnderWay;
    // The first chapter is fixed now, not when the run gets its turn. If the user starts on slot A
    // and moves to slot B while the start is queued, the run marks A and the markChapter launched
    // for B comes after it.
    launchGuarded(run(from, to, from == RecState::idle ? m_shown : std::nullopt));
}

void RecordingController::slotShown(std::optional<ShownSlot> slot)
{
    m_shown = std::move(slot);
    // Only the last marked slot is compared, so going from A to B and back to A gives a new
    // chapter each time. A change while idle is just remembered for the next start.
    if (!m_shown || m_deps.state.value() == RecState::idle || m_marked == m_shown)
        return;
    m_marked = m_shown;
    launchGuarded(markChapter(*m_shown));
}

QCoro::Task<> RecordingController::markChapter(ShownSlot slot)
{
    QPointer<RecordingController> self(this);
    QCoro::Task<SerialQueue::Turn> waiting = m_queue.turn();
    SerialQueue::Turn turn = co_await std::move(waiting);
    // The start queued ahead may have failed, or the host may have ended the recording, while this
    // waited for its turn.
    if (!self || !m_nativeActive)
        co_return;
    try {
        QCoro::Task<> marking = m_deps.recorder.chapter(slot.id, slot.title);
        co_await std::move(marking);
    } catch (const channel::PlatformException &error) {
        // The recording goes on without this chapter (a host from before chapters).
        if (self)
            m_log.w(QStringLiteral("Chapter mark failed: %1").arg(messageOf(error)));
    }
}

// Does the native work for one change of state. The turn is held until the coroutine ends, so a
// pause cannot reach the host before the start ahead of it has been answered. Recorder errors end
// here: a failed start puts the state back to idle, and a failed stop goes to the recovery sheet.
QCoro::Task<> RecordingController::run(RecState from, RecState to, std::optional<ShownSlot> firstChapter)
{
    QPointer<RecordingController> self(this);
    // Whichever way this ends, a start is answered and a stop is over.
    struct Done {
        QPointer<RecordingController> self;
        RecState from, to;
        // Runs on every way out, the early returns included, so the count raised in request is
        // always balanced while the controller lives.
        ~Done()
        {
            if (!self)
                return;
            if (to == RecState::idle)
                --self->m_stopsUnderWay;
            if (from == RecState::idle && to == RecState::recording)
                self->m_deps.state.setStartPending(false);
        }
    } done { self, from, to };
    QCoro::Task<SerialQueue::Turn> waiting = m_queue.turn();
    SerialQueue::Turn turn = co_await std::move(waiting);
    // The native work always begins from the event loop, after the caller has seen the
    // new state, whatever the queue looked like.
    QCoro::Task<> yielding = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(yielding);
    // The controller may be destroyed during a wait, so members are used after one only when the
    // guarded pointer still holds.
    if (!self)
        co_return;
    // A start that failed left nothing open on the host: the pause, resume or stop that
    // was queued behind it has nothing to act on.
    if (from != RecState::idle && !m_nativeActive)
        co_return;
    try {
        if (from == RecState::idle && to == RecState::recording) {
            co_await startRecording(std::move(firstChapter));
        } else if (from == RecState::recording && to == RecState::paused) {
            QCoro::Task<> pausing = m_deps.recorder.pause();
            co_await std::move(pausing);
        } else if (from == RecState::paused && to == RecState::recording) {
            QCoro::Task<> resuming = m_deps.recorder.resume();
            co_await std::move(resuming);
        } else if (to == RecState::idle) {
            co_await stopRecording();
        }
    } catch (const channel::PlatformException &error) {
        if (!self)
            co_return;
        const QString message = messageOf(error);
        // All three texts go into one arg call, so a "%1" inside the host's message is not taken
        // for a placeholder.
        m_log.w(
            QStringLiteral("Native recorder error (%1 → %2): %3").arg(recStateText(from), recStateText(to), message));
        if (from == RecState::idle && to == RecState::recording) {
            failStart(message);
        } else if (m_endedByHost) {
            // Already reported when the host ended the recording.
        } else if (to == RecState::idle) {
            m_nativeActive = false;
            m_deps.recoverySheet.set(StopOutcomeFailed { message });
            m_deps.notices.pushErrorPill(QStringLiteral("Recording failed: ") + message);
        }
    }
}

QCoro::Task<> RecordingController::startRecording(std::optional<ShownSlot> firstChapter)
{
    QPointer<RecordingController> self(this);
    m_deps.warning.clear();
    const std::optional<Workspace> workspace = m_deps.activeWorkspace ? m_deps.activeWorkspace() : std::nullopt;
    if (!workspace) {
        m_log.w(QStringLiteral("No active workspace snapshot — cannot start recording"));
        co_return;
    }
    // Read before the folder look-up suspends, so a slot change during that wait does not alter
    // the title used for the file.
    const std::optional<QString> title = m_deps.activeSlotTitle ? m_deps.activeSlotTitle() : std::nullopt;
    std::optional<QString> storage;
    if (m_deps.storageFolder) {
        QCoro::Task<std::optional<QString>> resolving = m_deps.storageFolder(*workspace);
        storage = co_await std::move(resolving);
        if (!self)
            co_return;
    }
    const std::optional<QString> path = recording::buildOutputPath(*workspace, storage, title);
    if (!path) {
        // Nothing can be written: the state goes back to idle and the user learns why.
        m_log.w(QStringLiteral("No workspace storage folder bookmark — cannot start recording"));
        failStart(RecordingError::outputFolderNotConfigured().userMessage());
        co_return;
    }
    // Left set from an earlier recording, this would make stopRecording return without reporting
    // the new one.
    m_endedByHost = false;
    // Connected once and kept for later recordings; connecting on every start would show each
    // warning several times.
    if (!m_events) {
        // Subscribed with the first recording: the host's channels exist by then (a scope
        // without a host, as in tests, may never record).
        m_events = m_deps.recorder.events();
        connect(m_events.get(), &RecorderEvents::failed, this, &RecordingController::recordingFailedOnHost);
        connect(m_events.get(), &RecorderEvents::droppingFrames, this, &RecordingController::droppingFramesOnHost);
        connect(m_events.get(), &RecorderEvents::microphoneSilent, this, [this](const QString &device) {
            // A pause withdraws the notice, so an event that arrives while paused must not bring
            // it back.
            if (!m_nativeActive || m_deps.state.value() != RecState::recording)
                return;
            m_log.w(QStringLiteral("The microphone seems silent: %1").arg(device));
            // The member remembers one pill only, so the old one has to go before its handle is
            // overwritten.
            withdrawSilenceNotice();
            m_silenceNotice = m_deps.notices.pushErrorPill(device.isEmpty()
                    ? QStringLiteral("Your microphone seems silent")
                    : QStringLiteral("Your microphone seems silent (%1)").arg(device));
        });
        connect(m_events.get(), &RecorderEvents::microphoneSound, this, &RecordingController::withdrawSilenceNotice);
        connect(m_events.get(), &RecorderEvents::diskSpaceShort, this, [this](int minutes) {
            // The state is checked here, not m_nativeActive, so the warning also gets through
            // while the host has yet to answer the start.
            if (m_deps.state.value() == RecState::idle)
                return;
            m_log.w(QStringLiteral("Room for about %1 minutes of recording").arg(minutes));
            m_deps.notices.pushErrorPill(
                QStringLiteral("About %1 minutes of space left for this recording").arg(minutes));
        });
        connect(m_events.get(), &RecorderEvents::diskLow, this, [this](int minutes) {
            if (!m_nativeActive)
                return;
            m_log.w(QStringLiteral("Disk almost full: room for about %1 minutes of recording").arg(minutes));
            m_deps.notices.pushErrorPill(
                QStringLiteral("Disk almost full: about %1 minutes of recording left").arg(minutes));
        });
        connect(m_events.get(), &RecorderEvents::stopped, this, &RecordingController::recordingStoppedOnHost);
    }
    const RecordingPolicy &policy = workspace->recordingPolicy();
    QCoro::Task<> starting = m_deps.recorder.start(*path, policy.audioSidecar(), maxLongEdge(policy.recordingQuality()),
        averageBitRate(policy.recordingQuality()));
    co_await std::move(starting);
    if (!self)
        co_return;
    // Set only after the host has answered; until then the handlers for failures, stops and
    // dropped frames ignore their events.
    m_nativeActive = true;
    if (firstChapter) {
        // Caught here because run would take the exception for a failed start and set the state to
        // idle while the host is recording.
        try {
            QCoro::Task<> marking = m_deps.recorder.chapter(firstChapter->id, firstChapter->title);
            co_await std::move(marking);
        } catch (const channel::PlatformException &error) {
            if (self)
                m_log.w(QStringLiteral("Chapter mark failed: %1").arg(messageOf(error)));
        }
    }
}

// Nothing records: the state must not claim otherwise, and the user learns why.
void RecordingController::failStart(const QString &message)
{
    m_nativeActive = false;
    // Set directly rather than through request, which would launch a stop for a recording that
    // does not exist.
    m_deps.state.set(RecState::idle);
    m_deps.notices.pushErrorPill(QStringLiteral("Recording failed: ") + message);
}

// The state is already idle here, but m_nativeActive stays true until the host answers, so a
// failure reported by the host meanwhile is still handled. An exception from the recorder passes
// to run, which reports it.
QCoro::Task<> RecordingController::stopRecording()
{
    QPointer<RecordingController> self(this);
    QCoro::Task<RecordingOutput> stopping = m_deps.recorder.stop();
    const RecordingOutput output = co_await std::move(stopping);
    // A recording the host stopped by itself was reported when it did.
    if (!self || m_endedByHost)
        co_return;
    m_nativeActive = false;
    reportStopped(output, QString());
}

void RecordingController::reportStopped(const RecordingOutput &output, const QString &note)
{
    // Whole seconds by integer division: a count of 2500 is logged as 2s.
    m_log.i(QStringLiteral("Recording stopped: mp4=%1 m4a=%2 duration=%3s")
                .arg(output.mp4, output.m4a.value_or(QStringLiteral("(disabled)")))
                .arg(output.duration.count() / 1000));
    // A failed sidecar does not make the recording a failure: it raises a warning and a pill, and
    // the sheet below still gets a success with the video.
    if (output.sidecarFailureReason) {
        const QString reason = *output.sidecarFailureReason;
        m_deps.warning.set(RecordingError::sidecarFailed(reason));
        m_deps.notices.pushErrorPill(QStringLiteral("Audio sidecar failed: %1 — video saved OK").arg(reason));
        m_log.w(QStringLiteral("Audio sidecar failed: %1").arg(reason));
    }
    m_deps.recoverySheet.set(StopOutcomeSuccess { output, note });
}

} // namespace orvanta::app
