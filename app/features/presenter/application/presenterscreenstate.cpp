// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/application/presenterscreenstate.h"

#include "core/errors/errorhandlers.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "core/state/recordingstatenotifier.h"
#include "features/captions/application/captioncontroller.h"
#include "features/captions/application/documenttextfeed.h"
#include "features/captions/data/nativespeech.h"
#include "features/presenter/data/webcamcontrolchannel.h"
#include "features/presenter/application/webcamfullstage.h"
#include "features/presenter/domain/overlayrules.h"
#include "features/presenter/domain/webcamplacementrules.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/shortcuts/application/shortcutactions.h"
#include "features/sidebar/application/sidebarstatenotifier.h"
#include "features/workspace/data/workspacerepo.h"

#include <QPointer>
#include <QVariantMap>

namespace orvanta::app {

namespace {

/// Stores only the placement, on the workspace as it is when the save runs, so a slot,
/// sidebar or bookmark change that lands meanwhile is kept.
QCoro::Task<> savePlacementOf(WorkspaceRepo *repo, QString workspaceId, WebcamPlacement placement)
{
    std::function<Workspace(const Workspace &)> change
        = [placement](const Workspace &stored) { return stored.copyWith({ .webcamPlacement = placement }); };
    QCoro::Task<Workspace> update = repo->update(std::move(workspaceId), std::move(change));
    co_await std::move(update);
}

} // namespace

PresenterScreenState::PresenterScreenState(QObject *parent)
    : PresenterScreenState(AppScope::require(), parent)
{
}

// Gathers what the presenter screen shows and forwards what it asks for. Recording, workspace,
// sidebar and caption state stay with their own objects; the getters read them live, and the
// connections below pass their changes on as this object's signals. The scope is kept by reference
// and has to outlive the screen.
PresenterScreenState::PresenterScreenState(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_recording(scope.get<RecordingStateNotifier>())
    , m_workspace(scope.get<ActiveWorkspaceProvider>())
    , m_recoverySheet(scope.get<RecoverySheetController>())
    , m_webcamControl(scope.get<WebcamControlChannel>())
    , m_captions(new CaptionController(scope.get<NativeSpeech>(), this, &scope.get<DocumentTextFeed>()))
{
    // An outcome already present counts as seen, because onRecoverySheetChanged requests the sheet
    // only on a change from none to some.
    m_hadOutcome = m_recoverySheet.value().has_value();
    connect(&m_recording, &RecordingStateNotifier::changed, this, &PresenterScreenState::recordingStateChanged);
    connect(&m_workspace, &ActiveWorkspaceProvider::changed, this, &PresenterScreenState::workspaceChanged);
    // The sidebar's state is published before it is stored: the column follows at once.
    connect(&m_scope.get<sidebar::SidebarStateNotifier>(), &sidebar::SidebarStateNotifier::changed, this,
        &PresenterScreenState::workspaceChanged);
    connect(&m_recoverySheet, &RecoverySheetController::changed, this, &PresenterScreenState::onRecoverySheetChanged);
    connect(m_captions, &CaptionController::captionsOnChanged, this, &PresenterScreenState::captionsOnChanged);

    // The guarded pointer turns null when this object is destroyed, so a late call does nothing.
    // Passing this also gives the destructor the key for removeHandler.
    m_webcamControl.installHandler(this, [self = QPointer<PresenterScreenState>(this)] {
        if (self)
            self->onCameraReady();
    });
    // The full-stage shortcut acts while this screen exists.
    m_scope.get<ActionTargets>().setWebcamFullstageToggler(
        [action = &m_scope.get<ToggleWebcamFullstageAction>()] { action->run(); });
}

// Undoes both registrations, because the channel and the action targets belong to the scope and
// can outlive this screen. The empty function takes the toggler away.
PresenterScreenState::~PresenterScreenState()
{
    m_webcamControl.removeHandler(this);
    m_scope.get<ActionTargets>().setWebcamFullstageToggler({});
    // The caption controller (a child) stops the captions when it goes.
}

QString PresenterScreenState::recordingState() const
{
    // Keeps what follows the first dot: "a.b" gives "b", and a text without a dot gives an empty
    // string.
    return recStateText(m_recording.value()).section(QLatin1Char('.'), 1);
}

bool PresenterScreenState::recordingActive() const
{
    // Every state other than idle counts as active, including one added to RecState later.
    return m_recording.value() != RecState::idle;
}

bool PresenterScreenState::captionsOn() const
{
    return m_captions->captionsOn();
}

QString PresenterScreenState::captionLanguageLabel() const
{
    return m_captions->localeLabel();
}

bool PresenterScreenState::sidebarOpen() const
{
    // Changes are announced through workspaceChanged, which the constructor connects to this
    // notifier as well.
    return m_scope.get<sidebar::SidebarStateNotifier>().isOpen();
}

int PresenterScreenState::sidebarWidth() const
{
    return m_scope.get<sidebar::SidebarStateNotifier>().width();
}

WebcamPlacement PresenterScreenState::webcamPlacement() const
{
    // Also the base for saving: saveWebcamPosition and saveWebcamScale copy this placement and
    // replace only their own fields.
    return presenter::shownPlacement(m_workspace.workspace());
}

bool PresenterScreenState::webcamStartsBottomRight() const
{
    // Tests the same condition under which webcamStartPosition falls back to the corner, so the
    // two agree.
    return !presenter::initialOverlayPosition(webcamPlacement()).has_value();
}

double PresenterScreenState::webcamStep() const
{
    // Snaps the returned value only; the stored scale is left as it is.
    return presenter::snapScaleToStep(webcamScale());
}

// The steps are wrapped in maps so that QML can read them without a registered type; the order of
// kScaleSteps is kept.
QVariantList PresenterScreenState::webcamSteps()
{
    QVariantList steps;
    for (const presenter::ScaleStep &step : presenter::kScaleSteps)
        steps.append(QVariantMap { { QStringLiteral("label"), QString::fromLatin1(step.label) },
            { QStringLiteral("scale"), step.scale } });
    return steps;
}

QPointF PresenterScreenState::webcamStartPosition(double stageWidth, double stageHeight) const
{
    // Read once, so that the position and the scale come from the same placement. Only the
    // fallback depends on the stage size.
    const WebcamPlacement placement = webcamPlacement();
    return presenter::initialOverlayPosition(placement).value_or(
        presenter::bottomRightOverlayPosition(QSizeF(stageWidth, stageHeight), placement.scale()));
}

void PresenterScreenState::setWebcamShown(bool shown)
{
    // An unchanged value emits nothing, so repeated camera-ready calls cause no further signals.
    if (m_webcamShown == shown)
        return;
    m_webcamShown = shown;
    Q_EMIT webcamShownChanged();
}

// Hiding takes effect at once, while showing waits for onCameraReady. Until then m_webcamShown
// stays false, so another call takes the start branch again.
void PresenterScreenState::toggleWebcam()
{
    if (m_webcamShown) {
        setWebcamShown(false);
        m_webcamControl.stopCamera();
    } else {
        // The overlay comes back only once frames arrive ("cameraReady").
        m_webcamControl.startCamera();
    }
}

void PresenterScreenState::onCameraReady()
{
    setWebcamShown(true);
}

void PresenterScreenState::toggleMicrophone()
{
    m_microphoneMuted = !m_microphoneMuted;
    Q_EMIT microphoneMutedChanged();
}

void PresenterScreenState::toggleCaptions()
{
    m_captions->toggle();
}

// Sends an intent instead of touching m_recording; the resulting state comes back through
// recordingStateChanged.
void PresenterScreenState::toggleRecording()
{
    m_scope.get<ShortcutActions>().dispatch(ToggleRecordingIntent {});
}

void PresenterScreenState::stopRecording()
{
    m_scope.get<ShortcutActions>().dispatch(StopRecordingIntent {});
}

void PresenterScreenState::openSettings()
{
    // The button is gone while recording; a click that raced the change does nothing.
    if (settingsAvailable())
        m_scope.get<ActionTargets>().openSettings();
}

void PresenterScreenState::cycleSidebar()
{
    m_scope.get<ActionTargets>().cycleSidebar();
}

// Without a target nothing is written. The workspace id is taken before the save is awaited, so
// the write keeps its target even if another workspace becomes active meanwhile.
QCoro::Task<> PresenterScreenState::savePlacement(WebcamPlacement next)
{
    std::optional<Workspace> target = presenter::placementSaveTarget(m_workspace.workspace(), next);
    if (!target)
        co_return;
    QCoro::Task<> save = savePlacementOf(&m_scope.get<WorkspaceRepo>(), target->id(), next);
    co_await std::move(save);
}

// Replaces the position and carries the shown scale over. The save is not awaited here, so
// returning does not mean it is stored.
void PresenterScreenState::saveWebcamPosition(double dx, double dy)
{
    const WebcamPlacement next = webcamPlacement().copyWith({ .dx = dx, .dy = dy });
    launchGuarded(savePlacement(next));
}

// The counterpart of saveWebcamPosition: the scale changes and the position carries over.
void PresenterScreenState::saveWebcamScale(double scale)
{
    const WebcamPlacement next = webcamPlacement().copyWith({ .scale = scale });
    launchGuarded(savePlacement(next));
}

void PresenterScreenState::onRecoverySheetChanged()
{
    const auto &outcome = m_recoverySheet.value();
    // Stores the new presence and yields the old one. None to some opens the sheet, some to none
    // closes it, and one outcome replacing another does neither.
    const bool had = std::exchange(m_hadOutcome, outcome.has_value());
    if (outcome && !had) {
        m_recoverySheetOpen = true;
        Q_EMIT recoverySheetChanged();
        Q_EMIT recoverySheetRequested();
    } else if (!outcome && m_recoverySheetOpen) {
        // Cleared elsewhere (the sheet's own actions): the sheet goes.
        m_recoverySheetOpen = false;
        Q_EMIT recoverySheetChanged();
    }
}

void PresenterScreenState::recoverySheetClosed()
{
    // The flag drops before clear(), so if clearing triggers onRecoverySheetChanged, that finds
    // the sheet closed and does not signal a second time.
    if (m_recoverySheetOpen) {
        m_recoverySheetOpen = false;
        Q_EMIT recoverySheetChanged();
    }
    m_recoverySheet.clear();
}

} // namespace orvanta::app
