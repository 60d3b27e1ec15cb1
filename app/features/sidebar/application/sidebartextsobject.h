// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Offers the sidebar's wording to QML as the singleton SidebarTexts. The engine obtains the object
// through create(), and views then read the properties, each backed by a getter of the same name.
// The engine classes appear only as pointers, so forward declarations are enough.
class QJSEngine;
class QQmlEngine;

namespace orvanta::app::sidebar {

/// The sidebar's fixed texts for the views.
class SidebarTextsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SidebarTexts)
    QML_SINGLETON
    Q_PROPERTY(QString workspaceCaption READ workspaceCaption CONSTANT)
    Q_PROPERTY(QString addSlot READ addSlot CONSTANT)
    Q_PROPERTY(QString emptyNote READ emptyNote CONSTANT)
    /// Tooltip of the rail's expand button, with the cycle shortcut.
    Q_PROPERTY(QString expandSidebar READ expandSidebar CONSTANT)
    Q_PROPERTY(QString hideSidebar READ hideSidebar CONSTANT)
    Q_PROPERTY(QString moreActions READ moreActions CONSTANT)
    Q_PROPERTY(QString edit READ edit CONSTANT)
    Q_PROPERTY(QString duplicate READ duplicate CONSTANT)
    Q_PROPERTY(QString deleteItem READ deleteItem CONSTANT)
    Q_PROPERTY(QString lastSlotTooltip READ lastSlotTooltip CONSTANT)
    Q_PROPERTY(QString cancel READ cancel CONSTANT)
    Q_PROPERTY(QString privacy READ privacy CONSTANT)
    Q_PROPERTY(QString showSidebar READ showSidebar CONSTANT)
public:
    using QObject::QObject;
    // The QML engine calls this when the singleton is first needed and takes ownership of the
    // parentless object.
    static SidebarTextsObject *create(QQmlEngine *, QJSEngine *) { return new SidebarTextsObject; }

    // These getters back CONSTANT properties: no signal tells a binding to read again, so a result
    // must not change while the object lives.
    QString workspaceCaption() const;
    QString addSlot() const;
    QString emptyNote() const;
    QString expandSidebar() const;
    QString hideSidebar() const;
    QString moreActions() const;
    QString edit() const;
    QString duplicate() const;
    QString deleteItem() const;
    QString lastSlotTooltip() const;
    QString cancel() const;
    QString privacy() const;
    QString showSidebar() const;
    /// Accessible name of a rail button: "Slot " + number + ": " + title.
    Q_INVOKABLE static QString railButtonName(int number, const QString &title);
};

} // namespace orvanta::app::sidebar
