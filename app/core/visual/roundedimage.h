// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace orvanta::app {

/// The local image file at path scaled to cover sizePx (its excess cropped around the
/// centre), its corners rounded by cornerRadiusPx (half the shorter side: a circle). Null when
/// readLocalImage cannot read it.
QImage roundedCoverImage(const QString &path, QSize sizePx, qreal cornerRadiusPx);

/// A local image (a logo, an avatar) covering the item, with rounded corners, made into one
/// image when the source or size changes: it draws on every scene graph, shader effects do
/// not. status follows Image's values (Null, Ready, Loading, Error).
class RoundedImage : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(int status READ status NOTIFY statusChanged)
public:
    enum Status { Null = 0, Ready = 1, Loading = 2, Error = 3 };
    Q_ENUM(Status)

    explicit RoundedImage(QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    int status() const { return m_status; }

Q_SIGNALS:
    void sourceChanged();
    void cornerRadiusChanged();
    void statusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void reload();
    void load();
    void setStatus(Status status);

    QUrl m_source;
    qreal m_cornerRadius = 0;
    Status m_status = Null;
    QImage m_image;
    bool m_newImage = false;
    bool m_loadQueued = false;
};

} // namespace orvanta::app
