// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orvanta.Chrome
import Orvanta.Core

// The control drawer at the stage's right edge: an 84-wide column along the edge with the
// 400-high drawer centred in it, sliding in from the right when the drawer opens.
Item {
    id: drawerColumn
    objectName: "chromeDrawer"
    required property ControlBarModel controls
    property bool captionsOn: false
    property string captionLanguageLabel: ""
    property string captionTooltip: ""

    signal toggleCaptions()
    signal toggleWebcam()
    signal toggleMicrophone()

    width: 84
    clip: true

    // Linear progress; the curve is applied to it, so closing retraces the opening path.
    property real progress: ChromeDrawerNotifier.isOpen ? 1 : 0
    Behavior on progress {
        NumberAnimation { duration: ChromeDrawerNotifier.isOpen ? 200 : 220 }
    }
    readonly property real slide: 1 - Math.pow(1 - progress, 3)

    Item {
        id: drawer
        objectName: "chromeDrawerPanel"
        width: drawerColumn.width
        height: 400
        anchors.verticalCenter: parent.verticalCenter
        x: (1 - drawerColumn.slide) * width
        visible: drawerColumn.progress > 0

        GhostableChrome {
            id: ghost
            objectName: "chromeDrawerGhost"
            anchors.fill: parent
            controls: drawerColumn.controls

            SoftShadow {
                anchors.fill: body
                cornerRadius: body.radius
                horizontalOffset: -2
                verticalOffset: 4
                blurRadius: 12
                color: Qt.rgba(0, 0, 0, 0.1)
            }
            Rectangle {
                id: body
                objectName: "chromeDrawerBody"
                anchors.right: parent.right
                anchors.rightMargin: 12
                width: 72
                height: parent.height
                radius: 16
                color: Theme.tokens.surfaceContainerHigh
                border.width: 1
                border.color: Theme.tokens.outlineVariant

                HoverHandler {
                    onHoveredChanged: hovered ? ChromeDrawerNotifier.cancelPendingClose()
                                              : ChromeDrawerNotifier.closeOnExit()
                    onPointChanged: if (hovered) ChromeDrawerNotifier.cancelPendingClose()
                }
                ControlBar {
                    anchors.fill: parent
                    controls: drawerColumn.controls
                    captionsOn: drawerColumn.captionsOn
                    captionLanguageLabel: drawerColumn.captionLanguageLabel
                    captionTooltip: drawerColumn.captionTooltip
                    onToggleCaptions: drawerColumn.toggleCaptions()
                    onToggleWebcam: drawerColumn.toggleWebcam()
                    onToggleMicrophone: drawerColumn.toggleMicrophone()
                }
            }
        }
    }
}
