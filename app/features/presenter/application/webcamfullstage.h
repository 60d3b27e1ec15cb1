// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/scopesingleton.h"


#include <array>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace orvanta::app {

class AppScope;

/// webcamFullstageProvider: the camera fills the stage. Starts false.
class WebcamFullstageController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WebcamFullstage)
    QML_SINGLETON
    Q_PROPERTY(bool fullstage READ value NOTIFY changed)
public:
    // No default constructor: QML would prefer it to create() and make a second instance.
    explicit WebcamFullstageController(AppScope &) { }
    static WebcamFullstageController *create(QQmlEngine *, QJSEngine *)
    {
        return scopeSingleton<WebcamFullstageController>();
    }

    bool value() const { return m_value; }
    void toggle();

Q_SIGNALS:
    void changed();

private:
    bool m_value = false;
};

/// lastCameraFrameProvider: the camera picture captured for the full-stage flash, or none.
/// Holds one picture at a time.
class LastCameraFrame : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LastCameraFrame)
    QML_SINGLETON
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY changed)
public:
    explicit LastCameraFrame(AppScope &) { }
    static LastCameraFrame *create(QQmlEngine *, QJSEngine *) { return scopeSingleton<LastCameraFrame>(); }

    const QImage &image() const { return m_image; }
    bool hasFrame() const { return !m_image.isNull(); }
    void set(QImage image);
    Q_INVOKABLE void clear() { set({}); }

Q_SIGNALS:
    void changed();

private:
    QImage m_image;
};

/// The keys of the two camera pictures on screen: the small overlay's and the full stage's.
enum class CameraFrameKey { small, fullstage };

/// Which item holds each camera picture now (the keyed boundaries register themselves).
class CameraFrameRegistry {
public:
    explicit CameraFrameRegistry(AppScope &) { }
    CameraFrameRegistry() = default;
    void set(CameraFrameKey key, QQuickItem *item) { m_items[std::size_t(key)] = item; }
    void remove(CameraFrameKey key, QQuickItem *item)
    {
        if (m_items[std::size_t(key)] == item)
            m_items[std::size_t(key)] = nullptr;
    }
    /// The item for the key while it is on screen (in a window and visible), else null.
    QQuickItem *onScreen(CameraFrameKey key) const;

private:
    std::array<QPointer<QQuickItem>, 2> m_items;
};

/// The element wrapping a camera view so the full-stage action can capture it: key
/// "smallCameraFrameKey" or "fullstageCameraFrameKey".
class CameraFrameBoundary : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)
public:
    explicit CameraFrameBoundary(QQuickItem *parent = nullptr);
    ~CameraFrameBoundary() override;
    QString key() const { return m_key; }
    void setKey(const QString &key);

Q_SIGNALS:
    void keyChanged();

private:
    CameraFrameRegistry &m_registry;
    QString m_key;
};

/// The captured camera picture drawn to cover the item (CapturedFrameCover's image).
class CapturedFrameView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CapturedFrameView(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

private:
    LastCameraFrame &m_frame;
};

/// ToggleWebcamFullstageAction: captures the camera picture now on screen, keeps it for the
/// flash and toggles full stage. One capture at a time: a toggle while one runs is ignored.
class ToggleWebcamFullstageAction : public QObject {
    Q_OBJECT
public:
    explicit ToggleWebcamFullstageAction(AppScope &scope);
    ToggleWebcamFullstageAction(
        WebcamFullstageController &fullstage, LastCameraFrame &frame, CameraFrameRegistry &registry);

    /// Runs the action (the suppression rule was checked by the caller).
    void run();
    bool busy() const { return m_busy; }

private:
    void finish(QImage image);

    WebcamFullstageController &m_fullstage;
    LastCameraFrame &m_frame;
    CameraFrameRegistry &m_registry;
    bool m_busy = false;
};

} // namespace orvanta::app
