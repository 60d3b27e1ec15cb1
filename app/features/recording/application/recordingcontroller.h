// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"
#include "core/logging/taggedlogger.h"
#include "core/state/recstate.h"
#include "core/state/serialqueue.h"
#include "features/recording/domain/recordingoutput.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

namespace orvanta::app {

class AppScope;
class NativeRecorder;
class RecorderEvents;
class NoticeQueue;
class RecordingStateNotifier;
class RecordingWarningNotifier;
class RecoverySheetController;

/// The one owner of recording control for the whole run: the control bar, the menus and
/// the shortcuts call it. Each request flips the recording state at once (the UI answers
/// without waiting for the host) and queues the native work; the native calls run one at
/// a time in request order, so a stop asked for while a start is still opening ends that
/// recording once it is open.
class RecordingController : public QObject {
    Q_OBJECT
public:
    struct Deps {
        RecordingStateNotifier &state;
        NativeRecorder &recorder;
        RecordingWarningNotifier &warning;
        RecoverySheetController &recoverySheet;
        NoticeQueue &notices;
        /// The active workspace, read once per start (none while loading or failed).
        std::function<std::optional<Workspace>()> activeWorkspace;
        /// The active slot's title, read once per start.
        std::function<std::optional<QString>()> activeSlotTitle;
        /// The workspace's resolved storage folder (the app-managed default included);
        /// none or empty when it cannot be resolved.
        std::function<QCoro::Task<std::optional<QString>>(Workspace)> storageFolder;
    };

    /// A slot as a chapter names it.
    struct ShownSlot {
        QString id;
        QString title;
        friend bool operator==(const ShownSlot &, const ShownSlot &) = default;
    };

    /// Follows the active slot, so every recording gets its chapters.
    explicit RecordingController(AppScope &scope);
    /// Learns the shown slot only through slotShown.
    explicit RecordingController(Deps deps);
    ~RecordingController() override;

    /// Recording pauses; otherwise a recording starts (from idle) or resumes (from paused).
    void toggle();
    /// Any running or paused recording stops.
    void stop();
    /// From idle: starts a recording. From paused: resumes. Recording: nothing.
    void start();
    /// From recording: pauses. Otherwise nothing.
    void pause();

    /// The stage now shows slot (none: no slot). While a recording runs, is paused or is
    /// opening, a chapter titled with it begins; the host places it on the recording's
    /// timeline (a mark made while paused at the resume). A recording's first chapter is
    /// the slot shown when it was started.
    void slotShown(std::optional<ShownSlot> slot);

    /// Completes once every native call requested so far has finished (tests, shutdown).
    QCoro::Task<> settled();
    /// A native recording is open on the host as far as this controller knows.
    bool nativeActive() const { return m_nativeActive; }

private:
    void request(RecState to);
    QCoro::Task<> run(RecState from, RecState to, std::optional<ShownSlot> firstChapter = std::nullopt);
    QCoro::Task<> startRecording(std::optional<ShownSlot> firstChapter);
    QCoro::Task<> markChapter(ShownSlot slot);
    QCoro::Task<> stopRecording();
    void failStart(const QString &message);
    /// The host leaves out many frames of the running recording: a pill says so.
    void droppingFramesOnHost();
    /// Takes the silent-microphone notice away (sound returned, a pause, a stop).
    void withdrawSilenceNotice();
    /// The host ended the recording by itself (writing failed).
    void recordingFailedOnHost(const QString &reason, const QString &path);
    /// The host stopped and finished the recording by itself (the disk was almost full).
    void recordingStoppedOnHost(const QString &reason, const RecordingOutput &output);
    /// A finished recording: the log line, the sidecar's failure if any, the sheet.
    void reportStopped(const RecordingOutput &output, const QString &note);

    Deps m_deps;
    TaggedLogger m_log;
    SerialQueue m_queue;
    int m_pending = 0;
    int m_stopsUnderWay = 0; // stops asked for whose native work has not ended
    std::optional<quint64> m_silenceNotice; // the silent-microphone pill on screen
    bool m_nativeActive = false;
    std::optional<ShownSlot> m_shown;
    std::optional<ShownSlot> m_marked; // the last chapter asked for in this recording
    // Set when the host ended the recording itself, until the next start: a stop that
    // was already on its way then has nothing left to report.
    bool m_endedByHost = false;
    std::unique_ptr<RecorderEvents> m_events;
};

} // namespace orvanta::app
