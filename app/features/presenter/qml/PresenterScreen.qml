// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Presenter
import Orvanta.Captions
import Orvanta.Chrome
import Orvanta.Core
import Orvanta.RecordingsList
import Orvanta.Sidebar
import Orvanta.Stage

// The main screen: the sidebar column on the left and the stage area with its layers.
// Later parts fill the named layers; their z order is the stack order.
Rectangle {
    id: screen
    objectName: "PresenterScreen"

    property alias screenState: screenState
    property alias stageArea: stageArea

    color: Theme.tokens.surface

    PresenterScreenState {
        id: screenState
        objectName: "presenterScreenState"
        onRecoverySheetRequested: recoverySheet.open()
        onRecoverySheetChanged: {
            if (!screenState.recoverySheetOpen && recoverySheet.opened)
                recoverySheet.close()
        }
    }

    // The slot list sidebar takes this column.
    Rectangle {
        id: sidebarArea
        objectName: "sidebarArea"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: screenState.sidebarWidth
        color: Theme.tokens.surfaceContainer

        SlotListSidebar {
            anchors.fill: parent
        }
    }

    Item {
        id: stageArea
        objectName: "stageArea"
        anchors.left: sidebarArea.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        clip: true

        // 1: the active slot, or the empty stage.
        SlotStage {
            id: slotStage
            z: 1
            anchors.fill: parent
        }

        // 2: sidebar header button.
        HeaderAction {
            objectName: "sidebarHeaderButton"
            z: 2
            x: 16
            y: 20
            iconName: screenState.sidebarOpen ? "menu_open" : "menu"
            onClicked: screenState.cycleSidebar()
        }

        // 3: settings header button, gone while recording or paused (it keeps its place).
        ConfidentialSurfaceGate {
            z: 3
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 20
            width: 40
            height: 40
            gated: !screenState.settingsAvailable

            HeaderAction {
                objectName: "settingsHeaderButton"
                iconName: "settings"
                visible: screenState.settingsAvailable
                enabled: screenState.settingsAvailable
                onClicked: screenState.openSettings()
            }
        }

        // 4: the draggable webcam overlay.
        DraggableOverlay {
            id: webcamOverlayLayer
            objectName: "webcamOverlayLayer"
            z: 4
            anchors.fill: parent
            childWidth: webcamOverlay.width
            childHeight: webcamOverlay.height
            margin: 32
            initialPosition: screenState.webcamStartsBottomRight ? null : Qt.point(screenState.webcamDx, screenState.webcamDy)
            // Stays alive while hidden, so its camera view goes on existing.
            shown: screenState.webcamShown && !WebcamFullstage.fullstage
            onDragEnded: (x, y) => screenState.saveWebcamPosition(x, y)

            WebcamOverlay {
                id: webcamOverlay
                sizeScale: screenState.webcamScale
                sizeSelectorOffered: screenState.sizeSelectorOffered
                steps: screenState.webcamSteps
                selectedStep: screenState.webcamStep
                roomAbove: webcamOverlayLayer.childY >= 48
                onStepChosen: scale => screenState.saveWebcamScale(scale)
            }
        }

        // 5: the full-stage webcam (not hit-testable).
        Item {
            id: fullstageWebcamLayer
            objectName: "fullstageWebcamLayer"
            z: 5
            anchors.fill: parent
            enabled: false

            Loader {
                objectName: "fullstageLoader"
                anchors.fill: parent
                active: screenState.webcamShown && WebcamFullstage.fullstage
                sourceComponent: Component { FullstageWebcam { } }
            }
        }

        // 6-7: the chrome drawer with the control bar, its peek tab and edge hover zone.
        Item {
            id: chromeLayer
            objectName: "chromeLayer"
            z: 6
            anchors.fill: parent

            ControlBarModel {
                id: controlBar
                webcamShown: screenState.webcamShown
                microphoneMuted: screenState.microphoneMuted
            }
            ChromeEdgeHoverZone {
                anchors.fill: parent
            }
            ChromePeekTab {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                recording: controlBar.recording
            }
            ChromeDrawer {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                controls: controlBar
                captionsOn: screenState.captionsOn
                captionLanguageLabel: screenState.captionLanguageLabel
                captionTooltip: screenState.captions.tooltip
                onToggleCaptions: screenState.toggleCaptions()
                onToggleWebcam: screenState.toggleWebcam()
                onToggleMicrophone: screenState.toggleMicrophone()
            }
        }

        // 8: the full-stage transition flash (not hit-testable).
        Item {
            id: transitionLayer
            objectName: "transitionLayer"
            z: 8
            anchors.fill: parent
            enabled: false

            FullstageTransitionOverlay {
                anchors.fill: parent
            }
        }

        // 9: error pills.
        Item {
            id: errorPillLayer
            objectName: "errorPillLayer"
            z: 9
            anchors.fill: parent

            ErrorPillStack {
                anchors.fill: parent
            }
        }

        // 10: live captions.
        CCSubtitle {
            objectName: "ccSubtitle"
            z: 10
            visible: screenState.captions.captionsOn
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 120
            width: parent.width - 96
            currentChunk: screenState.captions.currentChunk
            previousChunk: screenState.captions.previousChunk
        }
    }

    // Over the row's left edge: brings the hidden sidebar out.
    SidebarEdgeHoverZone {
        z: 20
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
    }

    // Shown after every stop; a click outside does not close it.
    RecoverySheet {
        id: recoverySheet
        objectName: "recoverySheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(540, screen.width - 48)
        onClosed: screenState.recoverySheetClosed()
    }
}
