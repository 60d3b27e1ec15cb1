// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/themeobject.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

namespace orvanta::app {

/// The theme of a subtree. `ThemeScope.theme` on any item is the theme set on it or on the
/// nearest ancestor (a popup's contents count as children of the item the popup was
/// declared in), else the window's `Theme`. A page that draws itself with a theme of its
/// own sets `ThemeScope.theme` on its root; shared pieces read `ThemeScope.theme`.
class ThemeScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ThemeScope is an attached property")
    QML_ATTACHED(ThemeScope)
    /// The theme in effect here.
    Q_PROPERTY(orvanta::app::ThemeObject *theme READ theme WRITE setTheme RESET resetTheme NOTIFY themeChanged)
public:
    explicit ThemeScope(QObject *attachee);

    static ThemeScope *qmlAttachedProperties(QObject *object);

    ThemeObject *theme() const;
    void setTheme(ThemeObject *theme);
    void resetTheme();

Q_SIGNALS:
    void themeChanged();

private Q_SLOTS:
    void relink();

private:
    QObject *ancestorOf(QObject *object) const;

    QObject *m_attachee;
    QPointer<ThemeObject> m_explicit;
    QPointer<ThemeScope> m_inherited;
    QMetaObject::Connection m_inheritedLink;
};

} // namespace orvanta::app
