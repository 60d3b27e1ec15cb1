// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Orvanta.Sidebar
import Orvanta.Core

// The outline of one slot under the slot list: header with the expand button, then the
// entries; the highlighted entry follows the stage, Up/Down/Enter move and jump.
Column {
    id: panel
    property alias slotId: outline.slotId
    property alias slotTitle: outline.slotTitle
    readonly property bool shown: outline.shown
    /// The rows scroll inside a list of at most this height.
    property real maxListHeight: 480

    TocOutlinePanelModel { id: outline }

    Item {
        width: panel.width
        height: shown ? 32 : 0
        visible: panel.shown
        Text {
            objectName: "tocHeader"
            textFormat: Text.PlainText
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: toggle.left
            anchors.verticalCenter: parent.verticalCenter
            text: outline.headerText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.text.labelLarge.font.family
            font.pixelSize: Theme.text.labelLarge.font.pixelSize
            font.weight: 600
            color: Theme.tokens.onSurfaceVariant
        }
        ToolButton {
            id: toggle
            objectName: "tocToggle"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            focusPolicy: Qt.TabFocus
            Accessible.name: outline.toggleName
            contentItem: Text {
                textFormat: Text.PlainText
                text: Theme.icon(outline.expanded ? "expand_less" : "expand_more")
                font.family: Theme.iconFont.family
                font.pixelSize: 18
                color: Theme.tokens.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: outline.toggleExpanded()
        }
    }

    Item {
        id: body
        width: panel.width
        visible: panel.shown
        clip: true
        height: panel.shown && outline.expanded ? list.implicitHeight : 0
        Behavior on height { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

        FocusScope {
            id: list
            objectName: "tocList"
            width: parent.width
            implicitHeight: rows.height
            activeFocusOnTab: panel.shown && outline.expanded
            Accessible.role: Accessible.List
            Accessible.name: outline.headerText

            Keys.onUpPressed: {
                outline.moveSelection(-1)
                rows.positionViewAtIndex(outline.selectedIndex, ListView.Contain)
            }
            Keys.onDownPressed: {
                outline.moveSelection(1)
                rows.positionViewAtIndex(outline.selectedIndex, ListView.Contain)
            }
            Keys.onReturnPressed: outline.activateSelected()
            Keys.onEnterPressed: outline.activateSelected()

            // Makes only the rows in view: a long reference has hundreds of headings.
            ListView {
                id: rows
                width: parent.width
                height: Math.min(contentHeight, panel.maxListHeight)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: false
                model: outline.rows
                ScrollBar.vertical: ScrollBar {}

                delegate: Item {
                    id: row
                    required property int index
                    required property string text
                    required property int indent
                    required property bool bold
                    objectName: "tocEntry-" + panel.slotId + "-" + index
                    readonly property bool highlighted: index === outline.highlightedIndex
                    readonly property bool selected: index === outline.selectedIndex
                    width: ListView.view.width
                    height: label.implicitHeight + 8 + 8
                    Accessible.role: Accessible.ListItem
                    Accessible.name: row.text

                    Rectangle {
                        anchors.fill: parent
                        anchors.topMargin: 4
                        anchors.bottomMargin: 4
                        radius: 4
                        color: row.selected && list.activeFocus ? Theme.tint(Theme.tokens.primary, 0.06)
                             : row.selected ? Theme.tint(Theme.tokens.primary, 0.06) : "transparent"
                        border.width: row.selected && list.activeFocus ? 1 : 0
                        border.color: Theme.tint(Theme.tokens.primary, 0.4)
                    }
                    Rectangle {
                        objectName: "tocEntryBar"
                        x: 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: 2
                        height: 18
                        color: row.highlighted ? Theme.tokens.primary : "transparent"
                    }
                    Text {
                        id: label
                        textFormat: Text.PlainText
                        anchors.left: parent.left
                        anchors.leftMargin: row.indent
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.text
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeight: 1.4
                        font.family: Theme.text.bodySmall.font.family
                        font.pixelSize: Theme.text.bodySmall.font.pixelSize
                        font.weight: row.bold ? 600 : 400
                        color: row.highlighted ? Theme.tokens.primary : Theme.tint(Theme.tokens.onSurface, 0.9)
                    }
                    TapHandler {
                        onTapped: {
                            list.forceActiveFocus()
                            outline.activate(row.index)
                        }
                    }
                }
            }
        }
    }

    // The highlighted row stays in view.
    Connections {
        target: outline
        function onSlotChanged() { rows.positionViewAtBeginning() }
        function onHighlightChanged() {
            if (outline.highlightedIndex >= 0)
                rows.positionViewAtIndex(outline.highlightedIndex, ListView.Contain)
        }
    }
}
