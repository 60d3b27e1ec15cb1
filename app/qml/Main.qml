// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQml.Models
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvanta.App

// OrvantaApp: the root page. Menus on top, the routed content on the root navigator
// inside the root focus, the theme from the previewed tokens.
Page {
    id: root
    objectName: "orvantaRoot"

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.colorScheme.primary
    Material.accent: Theme.colorScheme.primary
    Material.background: Theme.pageBackground
    Material.foreground: Theme.colorScheme.onSurface
    font.family: "Inter"

    background: Rectangle {
        color: Theme.pageBackground
    }

    header: MenuBar {
        id: menuBar
        objectName: "appMenuBar"

        Instantiator {
            model: AppMenus.menus
            delegate: Menu {
                id: menu
                required property var modelData
                required property int index
                readonly property int menuIndex: index
                title: modelData.title
                objectName: "menu:" + modelData.title

                Instantiator {
                    model: menu.modelData.items
                    delegate: AppMenuItem {
                        menuIndex: menu.menuIndex
                    }
                    onObjectAdded: (i, item) => menu.insertItem(i, item)
                    onObjectRemoved: (i, item) => menu.removeItem(item)
                }
            }
            onObjectAdded: (i, m) => menuBar.insertMenu(i, m)
            onObjectRemoved: (i, m) => menuBar.removeMenu(m)
        }
    }

    FocusScope {
        id: appRootFocus
        objectName: "AppRootFocus"
        anchors.fill: parent
        focus: true

        StackView {
            id: rootNavigator
            objectName: "rootNavigator"
            anchors.fill: parent
            focus: true
            initialItem: Loader {
                objectName: "routedContent"
                source: Shell.screenUrl
            }
        }
    }

    SnackBarHost {}

    // The add-workspace dialog for Ctrl+N and File > New Workspace outside settings.
    AddWorkspaceDialog {
        id: addWorkspaceDialog
        objectName: "globalAddWorkspaceDialog"
    }
    Connections {
        target: SettingsCommands
        function onAddWorkspaceDialogRequested() {
            addWorkspaceDialog.openFresh()
        }
    }

    // The application shortcut map, for the whole window.
    Instantiator {
        model: ShortcutMap.bindings
        delegate: Shortcut {
            required property var modelData
            required property int index
            sequence: modelData.sequence
            context: Qt.WindowShortcut
            autoRepeat: true
            onActivated: ShortcutMap.activate(index)
        }
    }
    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.WindowShortcut
        onActivated: AppMenus.quit()
    }

    QuestionDialog {
        id: quitUnsavedDialog
        objectName: "quitUnsavedChangesDialog"
        title: "Unsaved changes"
        text: "You have unsaved changes. Discard them?"
        keepText: "Keep editing"
        confirmText: "Discard"
        onAnswered: confirmed => QuitController.answerUnsavedChanges(confirmed)
    }

    Connections {
        target: QuitController
        function onUnsavedChangesAsked() {
            quitUnsavedDialog.open()
        }
    }

    Connections {
        target: RootNavigator
        function onPushRequested(page) {
            rootNavigator.push(page)
        }
    }

    Component.onCompleted: {
        // The attached tooltips (one shared per engine) show slot titles, paths and page
        // errors: plain text, never markup (the style's default detects rich text).
        const tip = ToolTip.toolTip
        if (tip && tip.contentItem && tip.contentItem.textFormat !== undefined)
            tip.contentItem.textFormat = Text.PlainText
        RootNavigator.attach(rootNavigator)
        appRootFocus.forceActiveFocus()
    }
}
