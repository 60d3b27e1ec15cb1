// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvanta::app {

/// Where a draggable overlay sits in its area: first placed at its initial position (or the
/// bottom-right corner inside the margin), always clamped into the area, moved by drags, and
/// moved by half a size change so its centre stays put.
class DraggableOverlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF area READ area WRITE setArea NOTIFY areaChanged)
    Q_PROPERTY(QSizeF childSize READ childSize WRITE setChildSize NOTIFY childSizeChanged)
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY marginChanged)
    /// A point, or null for the bottom-right corner. Read when the first position is taken.
    Q_PROPERTY(QVariant initialPosition READ initialPosition WRITE setInitialPosition NOTIFY initialPositionChanged)
    /// Top-left of the child; (0, 0) until the area has a size.
    Q_PROPERTY(double x READ x NOTIFY positionChanged)
    Q_PROPERTY(double y READ y NOTIFY positionChanged)
    Q_PROPERTY(bool placed READ placed NOTIFY positionChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)
public:
    using QObject::QObject;

    QSizeF area() const { return m_area; }
    void setArea(const QSizeF &area);
    QSizeF childSize() const { return m_child; }
    void setChildSize(const QSizeF &size);
    double margin() const { return m_margin; }
    void setMargin(double margin);
    QVariant initialPosition() const;
    void setInitialPosition(const QVariant &position);
    double x() const { return m_position.value_or(QPointF()).x(); }
    double y() const { return m_position.value_or(QPointF()).y(); }
    bool placed() const { return m_position.has_value(); }
    bool dragging() const { return m_dragging; }

    /// Pan start.
    Q_INVOKABLE void beginDrag();
    /// Pan update: the pointer's whole movement since the pan started.
    Q_INVOKABLE void dragTo(double translationX, double translationY);
    /// Pan end: reports the position through dragEnded.
    Q_INVOKABLE void endDrag();
    /// Pan cancelled: the position stays, nothing is reported.
    Q_INVOKABLE void cancelDrag();

Q_SIGNALS:
    void areaChanged();
    void childSizeChanged();
    void marginChanged();
    void initialPositionChanged();
    void positionChanged();
    void draggingChanged();
    void dragEnded(double x, double y);

private:
    void layout();
    void setPosition(QPointF position);
    void setDragging(bool dragging);

    QSizeF m_area;
    QSizeF m_child;
    double m_margin = 0;
    std::optional<QPointF> m_initial;
    std::optional<QPointF> m_position;
    QPointF m_lastTranslation;
    bool m_dragging = false;
};

} // namespace orvanta::app
