// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/application/webcamfullstage.h"

#include "core/state/appscope.h"

#include <QPainter>
#include <QQuickWindow>

namespace orvanta::app {

namespace {

// Switches the camera between its small overlay and the full stage, keeping a picture of what was
// on screen for a view to paint. Boundary items register under a key parsed from their name. The
// action looks up the item for the current mode, grabs its window from the event loop, stores the
// cropped picture and then flips the mode. The picture is stored before the mode changes, so
// whoever reacts to the mode already finds the new picture.
std::optional<CameraFrameKey> keyFromName(const QString &name)
{
    if (name == QLatin1String("smallCameraFrameKey"))
        return CameraFrameKey::small;
    if (name == QLatin1String("fullstageCameraFrameKey"))
        return CameraFrameKey::fullstage;
    return std::nullopt;
}

} // namespace

void WebcamFullstageController::toggle()
{
    m_value = !m_value;
    Q_EMIT changed();
}

void LastCameraFrame::set(QImage image)
{
    // Clearing an empty store stays silent, while replacing one picture with another notifies even
    // if both look the same.
    if (m_image.isNull() && image.isNull())
        return;
    // Assigning releases the picture held before.
    m_image = std::move(image);
    Q_EMIT changed();
}

QQuickItem *CameraFrameRegistry::onScreen(CameraFrameKey key) const
{
    QQuickItem *item = m_items[std::size_t(key)];
    // An item without area would give an empty crop, so it counts as off screen. The QPointer
    // reads null once its item is destroyed.
    if (!item || !item->window() || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return nullptr;
    return item;
}

CameraFrameBoundary::CameraFrameBoundary(QQuickItem *parent)
    : QQuickItem(parent)
    , m_registry(AppScope::require().get<CameraFrameRegistry>())
{
}

CameraFrameBoundary::~CameraFrameBoundary()
{
    // The registry compares pointers on removal, so a boundary already replaced under its key
    // leaves the newer entry alone.
    if (const auto key = keyFromName(m_key))
        m_registry.remove(*key, this);
}

void CameraFrameBoundary::setKey(const QString &key)
{
    if (m_key == key)
        return;
    // The old entry must go while m_key still holds the old name. A name that maps to no key is
    // kept as text but registers nothing.
    if (const auto old = keyFromName(m_key))
        m_registry.remove(*old, this);
    m_key = key;
    if (const auto next = keyFromName(m_key))
        m_registry.set(*next, this);
    Q_EMIT keyChanged();
}

CapturedFrameView::CapturedFrameView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_frame(AppScope::require().get<LastCameraFrame>())
{
    connect(&m_frame, &LastCameraFrame::changed, this, [this] { update(); });
}

void CapturedFrameView::paint(QPainter *painter)
{
    const QImage &image = m_frame.image();
    if (image.isNull())
        return;
    // Cover: scale to fill the item, cropping what sticks out, centred.
    const QSizeF box = size();
    // A 1600×900 picture in a 400×400 item is drawn about 711×400 with its left edge near -156, so
    // both sides lose the same amount.
    const QSizeF drawn = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, image);
}

ToggleWebcamFullstageAction::ToggleWebcamFullstageAction(AppScope &scope)
    : ToggleWebcamFullstageAction(
        scope.get<WebcamFullstageController>(), scope.get<LastCameraFrame>(), scope.get<CameraFrameRegistry>())
{
}

ToggleWebcamFullstageAction::ToggleWebcamFullstageAction(
    WebcamFullstageController &fullstage, LastCameraFrame &frame, CameraFrameRegistry &registry)
    : m_fullstage(fullstage)
    , m_frame(frame)
    , m_registry(registry)
{
}

void ToggleWebcamFullstageAction::run()
{
    if (m_busy)
        return;
    const CameraFrameKey key = m_fullstage.value() ? CameraFrameKey::fullstage : CameraFrameKey::small;
    // With nothing to capture the mode still flips, at once, and an earlier picture is dropped.
    if (!m_registry.onScreen(key)) {
        finish({});
        return;
    }
    // The grab runs from the event loop: a toggle asked for meanwhile finds the action busy.
    m_busy = true;
    QMetaObject::invokeMethod(
        this,
        [this, key] {
            QImage picture;
            // The item is looked up again because it may have been hidden or destroyed since run()
            // queued this call; the toggle then goes ahead without a picture.
            if (QQuickItem *boundary = m_registry.onScreen(key)) {
                QQuickWindow *window = boundary->window();
                const QImage shot = window->grabWindow();
                // The shot is in device pixels, the scene in logical ones. At ratio 2 an item at
                // (10, 20) sized 100×50 is cut from (20, 40) at 200×100.
                const qreal ratio = shot.devicePixelRatio();
                const QRectF scene = boundary->mapRectToScene(boundary->boundingRect());
                picture = shot.copy(QRectF(scene.topLeft() * ratio, scene.size() * ratio).toAlignedRect());
            }
            finish(std::move(picture));
        },
        Qt::QueuedConnection);
}

void ToggleWebcamFullstageAction::finish(QImage image)
{
    m_frame.set(std::move(image));
    m_fullstage.toggle();
    // Cleared last, so after a grab a run() called from a slot on either signal is still ignored.
    m_busy = false;
}

} // namespace orvanta::app
