// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"

#include "core/state/recstate.h"
#include "features/shortcuts/domain/intents.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace orvanta::app {

class AppScope;
class OrvantaApp;
class RecordingStateNotifier;
class RootNavigator;
class ShortcutActions;

/// One menu item: its label, key text, what choosing it does, and whether it is enabled.
struct MenuItemSpec {
    enum class Role { intent, quit, minimize, zoom, bringAllToFront };
    QString label;
    QString shortcut;
    Role role = Role::intent;
    std::optional<Intent> intent;
    bool enabled = true;
    bool startsGroup = false; ///< a separator comes before it
};

struct MenuSpec {
    QString title;
    std::vector<MenuItemSpec> items;
};

/// The four menus File, View, Recording and Window for a recording state. Without
/// commandsAvailable (splash, boot error) only the quit and window items are enabled.
std::vector<MenuSpec> buildAppMenus(RecState state, bool commandsAvailable = true);

/// The menu bar's model, rebuilt whenever the recording state changes.
class AppMenus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    /// Menus in order: each a map of title and items (label, shortcut, enabled, startsGroup).
    Q_PROPERTY(QVariantList menus READ menus NOTIFY menusChanged)
public:
    explicit AppMenus(AppScope &scope);
    static AppMenus *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<AppMenus>(); }

    QVariantList menus() const { return m_menus; }

    /// The item at (menu, item) was chosen: runs its application action or window command.
    Q_INVOKABLE void trigger(int menu, int item);
    /// The platform's quit command.
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void menusChanged();

private:
    void rebuild();
    AppScope &m_scope;
    RecordingStateNotifier &m_recording;
    ShortcutActions &m_actions;
    RootNavigator &m_navigator;
    OrvantaApp &m_shell;
    std::vector<MenuSpec> m_specs;
    QVariantList m_menus;
};

} // namespace orvanta::app
