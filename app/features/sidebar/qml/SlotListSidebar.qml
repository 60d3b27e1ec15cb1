// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Orvanta.Sidebar
import Orvanta.Core

// The slot list sidebar in its three layouts: open (260), rail (72) and hidden (6, the peek
// tab). Its state comes from SidebarStateStore; the tiles and their actions from
// SidebarSlotsModel.
Rectangle {
    id: sidebar
    objectName: "slotListSidebar"

    /// The add button was pressed (the sidebar opens its add sheet too).
    signal addRequested()

    readonly property string state_: SidebarStateStore.state
    color: Theme.tokens.surfaceContainer
    clip: true


    SidebarSlotsModel { id: slots }

    Rectangle {
        z: 5
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.tokens.outline
    }

    // ---- open ----
    ColumnLayout {
        id: openLayout
        objectName: "sidebarOpenLayout"
        visible: sidebar.state_ === "open"
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        // Workspace header.
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Rectangle {
                    objectName: "sidebarWorkspaceMonogram"
                    width: 40
                    height: 40
                    radius: 8
                    visible: logo.status !== Image.Ready
                    gradient: Gradient {
                        orientation: Gradient.Vertical
                        GradientStop { position: 0; color: Theme.tokens.primaryContainer }
                        GradientStop { position: 1; color: Theme.tokens.primary }
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: Format.monogram(Identity.workspaceName)
                        font.family: "Manrope"
                        font.pixelSize: 18
                        font.weight: 800
                        color: Theme.tokens.onPrimary
                    }
                }
                Image {
                    id: logo
                    width: 40
                    height: 40
                    visible: status === Image.Ready
                    source: Format.fileUrl(Identity.workspaceLogoPath)
                    fillMode: Image.PreserveAspectCrop
                    sourceSize: Qt.size(80, 80)
                    cache: false
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: openLayout.width - 16 - 40 - 12 - 16
                    Text {
                        objectName: "sidebarWorkspaceName"
                        textFormat: Text.PlainText
                        width: parent.width
                        text: slots.workspaceName
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: Theme.text.labelLarge.font.family
                        font.pixelSize: Theme.text.labelLarge.font.pixelSize
                        font.weight: 700
                        color: Theme.tokens.onSurface
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: SidebarTexts.workspaceCaption
                        font.family: Theme.text.labelSmall.font.family
                        font.pixelSize: 11
                        color: Theme.tokens.onSurfaceVariant
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.tokens.outlineVariant
            }
        }

        Flickable {
            id: listScroll
            objectName: "sidebarListScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: listColumn.implicitHeight + 12
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: listColumn
                width: listScroll.width
                topPadding: 8

                SidebarSectionHeader {
                    width: parent.width - 8
                    title: slots.headerText
                    addName: SidebarTexts.addSlot
                    onAddClicked: {
                        addSheet.openAdd()
                        sidebar.addRequested()
                    }
                }

                Column {
                    objectName: "sidebarEmptyNote"
                    visible: slots.count === 0
                    width: parent.width
                    topPadding: 24
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Theme.icon("folder")
                        font.family: Theme.iconFont.family
                        font.pixelSize: 32
                        color: Theme.tokens.onSurfaceVariant
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: parent.width
                        text: SidebarTexts.emptyNote
                        horizontalAlignment: Text.AlignHCenter
                        lineHeight: 1.5
                        font: Theme.text.bodySmall.font
                        color: Theme.tokens.onSurfaceVariant
                    }
                }

                Column {
                    id: tiles
                    objectName: "sidebarTiles"
                    width: parent.width - 16
                    x: 8
                    property int dragIndex: -1
                    property real dragStartY: 0
                    property real dragOffset: 0

                    function centres() {
                        var out = []
                        for (var i = 0; i < tileRepeater.count; ++i) {
                            var t = tileRepeater.itemAt(i)
                            out.push(t.mapToItem(null, 0, t.height / 2).y - (i === dragIndex ? dragOffset : 0))
                        }
                        return out
                    }

                    Repeater {
                        id: tileRepeater
                        model: slots
                        SlotTile {
                            id: tileItem
                            width: tiles.width
                            slotId: model.slotId
                            title: model.title
                            typeChip: model.typeChip
                            number: model.number
                            active: model.active
                            locked: model.locked
                            isUrl: model.isUrl
                            canDelete: slots.canDelete
                            readonly property bool dragging: tiles.dragIndex === index
                            z: dragging ? 2 : 0
                            transform: Translate { y: tileItem.dragging ? tiles.dragOffset : 0 }
                            Rectangle {
                                // The lifted surface under a dragged tile.
                                z: -1
                                anchors.fill: parent
                                anchors.bottomMargin: 2
                                radius: 8
                                color: tileItem.dragging ? Theme.tokens.surfaceContainerHighest : "transparent"
                                Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.OutCubic } }
                            }
                            onSelectRequested: slots.select(slotId)
                            onEditRequested: editSheet.openFor(slotId)
                            onDuplicateRequested: slots.duplicate(slotId)
                            onDeleteRequested: slots.requestDelete(slotId)
                            onMoveRequested: (delta) => slots.move(index, delta < 0 ? index - 1 : index + 2)
                            onDragStarted: (y) => { tiles.dragIndex = index; tiles.dragStartY = y; tiles.dragOffset = 0 }
                            onDragMoved: (y) => tiles.dragOffset = y - tiles.dragStartY
                            onDragEnded: (y) => {
                                const from = index
                                const gap = SidebarSlotsModel.gapAt(tiles.centres(), y)
                                tiles.dragIndex = -1
                                tiles.dragOffset = 0
                                slots.move(from, gap)
                            }
                        }
                    }
                }

                TocOutlinePanel {
                    objectName: "tocPanel-" + slots.activeSlotId
                    visible: slots.activeSlotId.length > 0 && shown
                    width: parent.width
                    topPadding: 8
                    slotId: slots.activeSlotId
                    slotTitle: slots.activeSlotTitle
                    // The rows fit below the tiles where there is room, so the highlighted
                    // row the list keeps in view is in view; else they scroll in 160.
                    maxListHeight: Math.max(160, listScroll.height - y - 32 - topPadding - 12)
                }
            }
        }

        PrivacyBadge {
            Layout.fillWidth: true
            Layout.margins: 12
            variant: "openText"
        }
    }

    // ---- rail ----
    ColumnLayout {
        id: railLayout
        objectName: "sidebarRail"
        visible: sidebar.state_ === "semiOpen"
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        HoverHandler {
            id: railHover
            onHoveredChanged: if (!hovered) SidebarStateStore.pointerLeftRail()
        }

        Item { Layout.preferredHeight: 20 }
        WorkspaceIdentityBadge {
            Layout.alignment: Qt.AlignHCenter
            sidebarState: SidebarStateStore.state
        }
        Item { Layout.preferredHeight: 18 }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.tokens.outlineVariant
        }
        ListView {
            objectName: "sidebarRailList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            spacing: 6
            model: slots
            delegate: Item {
                width: ListView.view.width
                height: 40
                SlotIconButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    slotId: model.slotId
                    title: model.title
                    number: model.number
                    active: model.active
                    onClicked: slots.select(slotId)
                }
            }
        }
        PrivacyBadge {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            variant: "semiOpenIcon"
        }
        Item { Layout.preferredHeight: 12 }
        ToolButton {
            objectName: "sidebarExpandButton"
            Layout.alignment: Qt.AlignHCenter
            focusPolicy: Qt.TabFocus
            Accessible.name: SidebarTexts.expandSidebar
            ToolTip.visible: hovered
            ToolTip.text: SidebarTexts.expandSidebar
            ToolTip.delay: 500
            contentItem: Text {
                textFormat: Text.PlainText
                text: Theme.icon("chevron_right")
                font.family: Theme.iconFont.family
                font.pixelSize: 22
                color: Theme.tokens.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: SidebarStateStore.expand()
        }
        ToolButton {
            objectName: "sidebarHideButton"
            Layout.alignment: Qt.AlignHCenter
            focusPolicy: Qt.TabFocus
            Accessible.name: SidebarTexts.hideSidebar
            ToolTip.visible: hovered
            ToolTip.text: SidebarTexts.hideSidebar
            ToolTip.delay: 500
            contentItem: Text {
                textFormat: Text.PlainText
                text: Theme.icon("chevron_left")
                font.family: Theme.iconFont.family
                font.pixelSize: 22
                color: Theme.tokens.onSurfaceVariant
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: SidebarStateStore.hideSidebar()
        }
        Item { Layout.preferredHeight: 12 }
    }

    // ---- hidden ----
    SidebarPeekTab {
        visible: sidebar.state_ === "hidden"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
    }

    AddSlotSheet {
        id: addSheet
        parent: Overlay.overlay
        anchors.centerIn: parent
    }
    EditSlotSheet {
        id: editSheet
        parent: Overlay.overlay
        anchors.centerIn: parent
    }

    Dialog {
        id: confirmDelete
        objectName: "deleteSlotDialog"
        property string slotId
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        contentItem: Text {
            id: confirmText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.text.bodyMedium.font
            color: Theme.tokens.onSurfaceVariant
        }
        footer: DialogButtonBox {
            Button {
                text: SidebarTexts.cancel
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                text: SidebarTexts.deleteItem
                Material.foreground: Theme.tokens.error
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: slots.confirmDelete(slotId)
    }
    Connections {
        target: slots
        function onDeleteConfirmationRequested(slotId, title, question) {
            confirmDelete.slotId = slotId
            confirmDelete.title = title
            confirmText.text = question
            confirmDelete.open()
        }
    }
}
