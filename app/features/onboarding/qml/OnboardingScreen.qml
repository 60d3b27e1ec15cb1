// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Orvanta.Onboarding
import Orvanta.Core

// The first-run flow: chrome, the current step (cross-fading), the navigation row.
// It closes itself (off the root navigator) on "Discard & exit" and on completion.
Rectangle {
    id: screen
    objectName: "OnboardingScreen"
    color: Theme.tokens.surface

    function close() {
        if (StackView.view)
            StackView.view.pop()
    }

    Connections {
        target: Onboarding
        function onCloseRequested() { screen.close() }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OnboardingChrome {
            Layout.fillWidth: true
            onDiscardRequested: screen.close()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Repeater {
                id: steps
                model: [
                    "PresenterIdentityStep.qml", "FirstWorkspaceStep.qml",
                    "PermissionRequestsStep.qml", "OnboardingCompletionStep.qml"
                ]
                Flickable {
                    id: page
                    required property string modelData
                    required property int index
                    readonly property bool current: OnboardingNotifier.stepIndex === index
                    objectName: "step" + index
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: loader.height + 80
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    opacity: current ? 1 : 0
                    visible: opacity > 0
                    enabled: current
                    Behavior on opacity { NumberAnimation { duration: 250 } }

                    Loader {
                        id: loader
                        y: 40
                        width: Math.min(680, page.width - 48)
                        x: (page.width - width) / 2
                        source: page.modelData
                    }
                    onCurrentChanged: if (current && loader.item) Qt.callLater(loader.item.activate)
                    Connections {
                        target: loader.item
                        ignoreUnknownSignals: true
                        function onAnswered() { nextButton.forceActiveFocus() }
                    }
                    Component.onCompleted: if (current && loader.item) Qt.callLater(loader.item.activate)
                }
            }
        }

        Rectangle {
            objectName: "navigationRow"
            visible: OnboardingNotifier.stepIndex < 3
            Layout.fillWidth: true
            implicitHeight: 72
            color: Theme.tokens.surfaceContainer

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                OnboardingButton {
                    objectName: "backButton"
                    kind: "text"
                    text: Onboarding.texts.back
                    enabled: OnboardingNotifier.stepIndex > 0
                    onClicked: OnboardingNotifier.back()
                }
                Item { Layout.fillWidth: true }
                OnboardingButton {
                    id: nextButton
                    objectName: "nextButton"
                    text: Onboarding.texts.next
                    enabled: CanAdvanceProvider.value
                    onClicked: OnboardingNotifier.next()
                }
            }
        }
    }
}
