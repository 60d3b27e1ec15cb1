// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/shell/application/appmenus.h"

#include "core/navigation/rootnavigator.h"
#include "core/state/appscope.h"
#include "core/state/recordingstatenotifier.h"
#include "features/shell/application/orvantaapp.h"
#include "features/shell/application/quitcontroller.h"
#include "features/shortcuts/application/shortcutactions.h"
#include "features/shortcuts/domain/shortcutdescriptor.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QKeySequence>
#include <QQuickWindow>
#include <QTimer>

namespace orvanta::app {

namespace {

// Builds the application menus from the recording state and the availability of commands, and
// carries out the item the user picks. buildAppMenus is a plain function of those two inputs;
// AppMenus reruns it whenever either changes and keeps the result twice, as m_specs for acting and
// as m_menus for display. Both lists have the same order, because trigger receives only positions
// and looks them up in m_specs. Shortcut texts for intent items come from the shared shortcut
// list, and an intent without an entry there shows none.
QString glyphFor(const Intent &intent)
{
    for (const auto &d : allShortcuts())
        if (d.intent == intent)
            return d.keystrokeGlyph();
    return {};
}

MenuItemSpec intentItem(const QString &label, const Intent &intent, bool enabled = true, bool startsGroup = false)
{
    return { label, glyphFor(intent), MenuItemSpec::Role::intent, intent, enabled, startsGroup };
}

QString toggleLabel(RecState state)
{
    // Idle leaves the switch and gets the start label below. The same intent serves all three
    // labels.
    switch (state) {
    case RecState::idle:
        break;
    case RecState::recording:
        return QStringLiteral("Pause Recording");
    case RecState::paused:
        return QStringLiteral("Resume Recording");
    }
    return QStringLiteral("Start Recording");
}

} // namespace

std::vector<MenuSpec> buildAppMenus(RecState state, bool commandsAvailable)
{
    // Starting a new workspace needs idle, while stopping needs the opposite, so recording and
    // paused are treated alike for both.
    const bool idle = state == RecState::idle;
    MenuSpec file { QStringLiteral("File"),
        // Blocked like Ctrl+N while a recording runs or is paused.
        { intentItem(QStringLiteral("New Workspace"), NewWorkspaceIntent {}, idle),
            { QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q).toString(QKeySequence::NativeText),
                MenuItemSpec::Role::quit, std::nullopt, true, true } } };
    MenuSpec view { QStringLiteral("View"), { intentItem(QStringLiteral("Toggle Sidebar"), CycleSidebarIntent {}) } };
    MenuSpec recording { QStringLiteral("Recording"),
        { intentItem(toggleLabel(state), ToggleRecordingIntent {}),
            intentItem(QStringLiteral("Stop Recording"), StopRecordingIntent {}, !idle) } };
    // Adds slots 1 to 9 after the two recording commands, at positions 2 to 10. Only slot 1 starts
    // a group, which sets the slots apart from the commands.
    for (int n = 1; n <= 9; ++n)
        recording.items.push_back(
            intentItem(QStringLiteral("Switch to Slot %1").arg(n), SwitchToSlotIntent { n }, true, n == 1));
    MenuSpec window { QStringLiteral("Window"),
        { { QStringLiteral("Minimize"), {}, MenuItemSpec::Role::minimize, std::nullopt, true, false },
            { QStringLiteral("Maximize"), {}, MenuItemSpec::Role::zoom, std::nullopt, true, false },
            { QStringLiteral("Bring All to Front"), {}, MenuItemSpec::Role::bringAllToFront, std::nullopt, true,
                true } } };
    std::vector<MenuSpec> menus { file, view, recording, window };
    // Runs last so that it overrides the enabled values set above. Quit and the window items have
    // other roles and stay usable while commands are unavailable.
    if (!commandsAvailable)
        for (auto &menu : menus)
            for (auto &item : menu.items)
                if (item.role == MenuItemSpec::Role::intent)
                    item.enabled = false;
    return menus;
}

AppMenus::AppMenus(AppScope &scope)
    : m_scope(scope)
    , m_recording(scope.get<RecordingStateNotifier>())
    , m_actions(scope.get<ShortcutActions>())
    , m_navigator(scope.get<RootNavigator>())
    , m_shell(scope.get<OrvantaApp>())
{
    connect(&m_recording, &RecordingStateNotifier::changed, this, &AppMenus::rebuild);
    connect(&m_shell, &OrvantaApp::commandsAvailableChanged, this, &AppMenus::rebuild);
    // The signals report only later changes, so the first menus have to be built here.
    rebuild();
}

void AppMenus::rebuild()
{
    // Indexes sent to trigger refer to this list. Items must not be filtered or reordered while
    // copying them below, or a click would run a different item.
    m_specs = buildAppMenus(m_recording.value(), m_shell.commandsAvailable());
    QVariantList menus;
    for (const auto &m : m_specs) {
        QVariantList items;
        for (const auto &i : m.items)
            items.append(QVariantMap { { QStringLiteral("label"), i.label }, { QStringLiteral("shortcut"), i.shortcut },
                { QStringLiteral("enabled"), i.enabled }, { QStringLiteral("startsGroup"), i.startsGroup } });
        menus.append(QVariantMap { { QStringLiteral("title"), m.title }, { QStringLiteral("items"), items } });
    }
    m_menus = menus;
    // Emitted after both members are replaced, so a listener that reads the menus at once gets the
    // new ones.
    Q_EMIT menusChanged();
}

void AppMenus::quit()
{
    // Leave the menu's event handling before the way out starts.
    QTimer::singleShot(0, this, [this] { m_scope.get<QuitController>().requestQuit(); });
}

void AppMenus::trigger(int menu, int item)
{
    // Negative values are rejected before the casts to an unsigned type, and menu is checked
    // before it is used to reach the items. Positions that don't exist are ignored.
    if (menu < 0 || menu >= int(m_specs.size()) || item < 0 || item >= int(m_specs[std::size_t(menu)].items.size()))
        return;
    // A copy, because dispatching can change the recording state and cause a rebuild, which
    // replaces m_specs while the item is still in use.
    const MenuItemSpec spec = m_specs[std::size_t(menu)].items[std::size_t(item)];
    // Checked against the latest build, so a click on an item that has since been disabled does
    // nothing.
    if (!spec.enabled)
        return;
    QQuickWindow *window = m_navigator.window();
    switch (spec.role) {
    case MenuItemSpec::Role::intent:
        // The intent is present here because intentItem is what creates items of this role, and it
        // always sets one.
        m_actions.dispatch(*spec.intent);
        break;
    case MenuItemSpec::Role::quit:
        quit();
        break;
    case MenuItemSpec::Role::minimize:
        if (window)
            window->showMinimized();
        break;
    case MenuItemSpec::Role::zoom:
        // Works as a toggle: a maximized window goes back to normal, a window in another state is
        // maximized.
        if (window)
            window->visibility() == QWindow::Maximized ? window->showNormal() : window->showMaximized();
        break;
    case MenuItemSpec::Role::bringAllToFront:
        if (window) {
            // Raising changes the stacking order and activation asks for keyboard focus, so both
            // calls are needed.
            window->raise();
            window->requestActivate();
        }
        break;
    }
}

} // namespace orvanta::app
