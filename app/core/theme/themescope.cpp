// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/themescope.h"

#include "core/state/appscope.h"
#include "core/theme/themeobject.h"

#include <QQuickItem>

namespace orvanta::app {

namespace {

// Finds the theme in effect for an object by linking its scope to the scope of its nearest
// ancestor. Creating a scope also creates the ancestor's, whose constructor does the same, so the
// chain reaches the root. theme() asks upwards along this chain, while themeChanged travels
// downwards and stops at a scope with a theme of its own.
bool isPopup(const QObject *object)
{
    return object && object->inherits("QQuickPopup");
}

} // namespace

ThemeScope::ThemeScope(QObject *attachee)
    : QObject(attachee)
    , m_attachee(attachee)
{
    // Items and popups can change parents later, which changes the ancestor. Popups are recognised
    // by class name only, so their signal is connected by string and relink() has to remain a
    // slot.
    if (auto *item = qobject_cast<QQuickItem *>(attachee))
        connect(item, &QQuickItem::parentChanged, this, &ThemeScope::relink);
    else if (isPopup(attachee))
        connect(attachee, SIGNAL(parentChanged()), this, SLOT(relink()));
    relink();
}

ThemeScope *ThemeScope::qmlAttachedProperties(QObject *object)
{
    return new ThemeScope(object);
}

QObject *ThemeScope::ancestorOf(QObject *object) const
{
    if (isPopup(object))
        return object->property("parent").value<QQuickItem *>();
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        // A popup's own item sits in the window overlay; its theme is the popup's.
        if (isPopup(item->parent()))
            return item->parent();
        return item->parentItem();
    }
    return object ? object->parent() : nullptr;
}

void ThemeScope::relink()
{
    // Taken before the old link is dropped, so that a move between ancestors with the same theme
    // emits nothing.
    ThemeObject *before = theme();
    // Without this the former ancestor would go on sending its changes here.
    disconnect(m_inheritedLink);
    m_inherited.clear();
    if (QObject *ancestor = ancestorOf(m_attachee)) {
        m_inherited = qobject_cast<ThemeScope *>(qmlAttachedPropertiesObject<ThemeScope>(ancestor, true));
        if (m_inherited)
            m_inheritedLink = connect(m_inherited, &ThemeScope::themeChanged, this, [this] {
                if (!m_explicit)
                    Q_EMIT themeChanged();
            });
    }
    if (theme() != before)
        Q_EMIT themeChanged();
}

ThemeObject *ThemeScope::theme() const
{
    // The QPointer reads null once the theme set here is destroyed, and the lookup then moves on
    // to the ancestor.
    if (m_explicit)
        return m_explicit;
    if (m_inherited)
        return m_inherited->theme();
    if (AppScope::current())
        return ThemeSingleton::create(nullptr, nullptr);
    // Views shown without a running application (component tests) get the default preset.
    static PresetTheme *const fallback = new PresetTheme();
    return fallback;
}

void ThemeScope::setTheme(ThemeObject *theme)
{
    if (theme == m_explicit)
        return;
    // Compares effective themes: explicitly setting the theme already inherited emits no signal.
    ThemeObject *before = this->theme();
    m_explicit = theme;
    if (this->theme() != before)
        Q_EMIT themeChanged();
}

void ThemeScope::resetTheme()
{
    setTheme(nullptr);
}

} // namespace orvanta::app
