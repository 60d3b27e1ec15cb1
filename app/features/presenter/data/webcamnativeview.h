// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {

/// The host's live camera view (view type bundle identifier + "/webcamPreview"), embedded
/// and kept at this item's size. Pointer events pass through it. Empty when the host offers
/// no such view (tests without a host).
class WebcamNativeView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// The host gave a view.
    Q_PROPERTY(bool hasNativeView READ hasNativeView CONSTANT)
    /// The picture is drawn as a circle (the view's "round" property).
    Q_PROPERTY(bool round READ round WRITE setRound NOTIFY roundChanged)
public:
    explicit WebcamNativeView(QQuickItem *parent = nullptr);
    bool hasNativeView() const { return !m_view.isNull(); }
    bool round() const { return m_round; }
    void setRound(bool round);

Q_SIGNALS:
    void roundChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QPointer<QQuickItem> m_view;
    bool m_round = false;
};

} // namespace orvanta::app
