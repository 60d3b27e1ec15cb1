// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/webcamplacement.h"
#include "features/recording/domain/recordingoutput.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace orvanta::app {

class AppScope;
class ActiveWorkspaceProvider;
class CaptionController;
class RecordingStateNotifier;
class RecoverySheetController;
class WebcamControlChannel;

/// The presenter screen's own state, one per screen (declare one in the screen): the webcam
/// and microphone flags, the captions, the recording controls' view of the recording state,
/// the webcam placement and its saving, the recorder bridge and the recovery sheet hook. It
/// lives exactly as long as the screen; creating it installs the webcam control handler and
/// the recorder bridge, destroying it removes both and stops the captions (a recording in
/// progress goes on).
class PresenterScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// "idle", "recording" or "paused".
    Q_PROPERTY(QString recordingState READ recordingState NOTIFY recordingStateChanged)
    /// A recording runs or is paused.
    Q_PROPERTY(bool recordingActive READ recordingActive NOTIFY recordingStateChanged)
    /// The settings header button is shown and takes clicks (never while recording or paused).
    Q_PROPERTY(bool settingsAvailable READ settingsAvailable NOTIFY recordingStateChanged)
    /// The webcam overlay (or the full-stage webcam) is visible.
    Q_PROPERTY(bool webcamShown READ webcamShown NOTIFY webcamShownChanged)
    /// The microphone button shows its muted look; nothing else reads it.
    Q_PROPERTY(bool microphoneMuted READ microphoneMuted NOTIFY microphoneMutedChanged)
    /// Live captions are running.
    Q_PROPERTY(bool captionsOn READ captionsOn NOTIFY captionsOnChanged)
    /// The caption language under the caption button ("EN").
    Q_PROPERTY(QString captionLanguageLabel READ captionLanguageLabel CONSTANT)
    /// The screen's caption controller: chunks for the subtitle, the caption button's tooltip.
    Q_PROPERTY(orvanta::app::CaptionController *captions READ captions CONSTANT)
    Q_MOC_INCLUDE("features/captions/application/captioncontroller.h")
    /// The sidebar is in its open state (the sidebar header button shows the menu-open icon).
    Q_PROPERTY(bool sidebarOpen READ sidebarOpen NOTIFY workspaceChanged)
    /// Width of the sidebar column for the sidebar state: 260, 72 or 6.
    Q_PROPERTY(int sidebarWidth READ sidebarWidth NOTIFY workspaceChanged)
    /// The webcam placement shown: the active workspace's, or the default without one.
    Q_PROPERTY(double webcamDx READ webcamDx NOTIFY workspaceChanged)
    Q_PROPERTY(double webcamDy READ webcamDy NOTIFY workspaceChanged)
    Q_PROPERTY(double webcamScale READ webcamScale NOTIFY workspaceChanged)
    /// The overlay starts in the bottom-right corner (the placement is exactly the default).
    Q_PROPERTY(bool webcamStartsBottomRight READ webcamStartsBottomRight NOTIFY workspaceChanged)
    /// The size step shown as selected: the placement's scale snapped to S, M or L.
    Q_PROPERTY(double webcamStep READ webcamStep NOTIFY workspaceChanged)
    /// The size steps, smallest first: maps with "label" and "scale".
    Q_PROPERTY(QVariantList webcamSteps READ webcamSteps CONSTANT)
    /// The size selector is offered (only while no recording runs or is paused).
    Q_PROPERTY(bool sizeSelectorOffered READ settingsAvailable NOTIFY recordingStateChanged)
    /// The recovery sheet is open.
    Q_PROPERTY(bool recoverySheetOpen READ recoverySheetOpen NOTIFY recoverySheetChanged)

public:
    /// Uses the running application's scope.
    explicit PresenterScreenState(QObject *parent = nullptr);
    explicit PresenterScreenState(AppScope &scope, QObject *parent = nullptr);
    ~PresenterScreenState() override;

    QString recordingState() const;
    bool recordingActive() const;
    bool settingsAvailable() const { return !recordingActive(); }
    bool webcamShown() const { return m_webcamShown; }
    bool microphoneMuted() const { return m_microphoneMuted; }
    bool captionsOn() const;
    QString captionLanguageLabel() const;
    CaptionController *captions() const { return m_captions; }
    bool sidebarOpen() const;
    int sidebarWidth() const;
    WebcamPlacement webcamPlacement() const;
    double webcamDx() const { return webcamPlacement().dx(); }
    double webcamDy() const { return webcamPlacement().dy(); }
    double webcamScale() const { return webcamPlacement().scale(); }
    bool webcamStartsBottomRight() const;
    double webcamStep() const;
    static QVariantList webcamSteps();
    bool recoverySheetOpen() const { return m_recoverySheetOpen; }

    /// Webcam button: hides the webcam at once and stops the camera, or asks for the camera
    /// to start (the webcam shows again when the host reports "cameraReady").
    Q_INVOKABLE void toggleWebcam();
    /// Microphone button: flips the muted look.
    Q_INVOKABLE void toggleMicrophone();
    /// Caption button: captions on or off.
    Q_INVOKABLE void toggleCaptions();
    /// Record button: dispatches ToggleRecordingIntent, like its key.
    Q_INVOKABLE void toggleRecording();
    /// Stop button: dispatches StopRecordingIntent, like its key.
    Q_INVOKABLE void stopRecording();
    /// Settings header button.
    Q_INVOKABLE void openSettings();
    /// Sidebar header button.
    Q_INVOKABLE void cycleSidebar();
    /// Top-left of the overlay when it first shows in a stage of this size.
    Q_INVOKABLE QPointF webcamStartPosition(double stageWidth, double stageHeight) const;
    /// A drag of the overlay ended at this top-left position.
    Q_INVOKABLE void saveWebcamPosition(double dx, double dy);
    /// A size step of the overlay was picked.
    Q_INVOKABLE void saveWebcamScale(double scale);
    /// The recovery sheet closed.
    Q_INVOKABLE void recoverySheetClosed();

    /// Saves the placement with the active workspace (nothing without one or when unchanged).
    QCoro::Task<> savePlacement(WebcamPlacement next);

Q_SIGNALS:
    void recordingStateChanged();
    void webcamShownChanged();
    void microphoneMutedChanged();
    void captionsOnChanged();
    void workspaceChanged();
    void recoverySheetChanged();
    /// Open the recovery sheet now (its outcome just became set).
    void recoverySheetRequested();

private:
    void setWebcamShown(bool shown);
    void onCameraReady();
    void onRecoverySheetChanged();

    AppScope &m_scope;
    RecordingStateNotifier &m_recording;
    ActiveWorkspaceProvider &m_workspace;
    RecoverySheetController &m_recoverySheet;
    WebcamControlChannel &m_webcamControl;
    CaptionController *m_captions;
    bool m_webcamShown = true;
    bool m_microphoneMuted = false;
    bool m_recoverySheetOpen = false;
    bool m_hadOutcome = false;
};

} // namespace orvanta::app
