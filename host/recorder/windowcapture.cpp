// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/windowcapture.h"

#include "recorder/cameraviews.h"
#include "recorder/recordingsession.h"
#include "webcam/cameracapture.h"
#include "webcam/webcampreviewitem.h"

#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlListReference>
#include <QQuickItem>
#include <QSGRendererInterface>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#ifndef GL_BGRA
// OpenGL ES headers need not define this name; it is used below for desktop OpenGL.
#define GL_BGRA 0x80E1
#endif

namespace orvanta::host {

// What the window's hooks and the camera threads share. The OpenGL hooks hold it by shared pointer
// rather than holding the WindowCapture, so a hook still running never touches a destroyed object.
// The camera listeners hold it weakly.
struct WindowCapture::Hub {
    // Guards session, pixelSize and menus.
    std::mutex mutex;
    std::shared_ptr<RecordingSession> session;
    QSize pixelSize;
    // The menu bar's menus (read while the GUI thread waits for the scene graph's sync).
    std::vector<QPointer<QObject>> menus;
    // Added to on the render thread, read and zeroed on the GUI thread.
    std::atomic<std::int64_t> renderNs { 0 };
    // The camera captures the window shows, heard on their own threads. Their listeners
    // take cameraMutex under the capture's own lock, so no capture is called while it is held.
    std::mutex cameraMutex;
    // The same session as above under its own lock, so a camera frame does not wait for the
    // window's hooks.
    std::shared_ptr<RecordingSession> cameraSession;
    // Holding a token keeps its listener registered; the key stops a capture shown in two places
    // from being heard twice.
    std::map<const CameraCapture *, std::shared_ptr<void>> listening; // GUI or render thread, one at a time

    // The caller gets its own reference, so a detach in the middle of a read-back cannot destroy
    // the session under it.
    std::shared_ptr<RecordingSession> current(QSize *size)
    {
        std::lock_guard lock(mutex);
        *size = pixelSize;
        return session;
    }

    /// Where the window shows the camera now; listens to captures it has not heard yet.
    static void noteCameras(const std::shared_ptr<Hub> &hub, QQuickWindow *window, RecordingSession &session)
    {
        const std::vector<ShownCamera> shown = shownCamerasOf(window);
        std::vector<CameraPlacement> placements;
        for (const ShownCamera &camera : shown) {
            // Placements are collected for captures already heard as well, since a view can move
            // from frame to frame.
            placements.push_back(camera.placement);
            const std::shared_ptr<CameraCapture> &capture = camera.view->capture();
            if (hub->listening.contains(capture.get()))
                continue;
            // The hub holds the token, so a strong pointer in the callback could keep the two
            // alive through each other.
            std::weak_ptr<Hub> weak = hub;
            hub->listening.emplace(capture.get(), capture->listen([weak](const QImage &frame) {
                const auto h = weak.lock();
                if (!h)
                    return;
                // Held through the submit: once stopListening has cleared cameraSession under this
                // lock, no listener is still handing a frame to it.
                std::lock_guard lock(h->cameraMutex);
                if (h->cameraSession)
                    h->cameraSession->submitCameraFrame(frame);
            }));
        }
        // Sent even when empty, so a camera that is no longer shown loses its place.
        session.setCameraPlacements(std::move(placements));
    }

    /// Stops listening (GUI thread, the render thread's connection gone).
    void stopListening()
    {
        // Tokens are released after cameraMutex is. Releasing them under it would take the two
        // locks in the opposite order to a listener and could deadlock.
        std::map<const CameraCapture *, std::shared_ptr<void>> tokens;
        {
            std::lock_guard lock(cameraMutex);
            cameraSession.reset();
        }
        tokens.swap(listening);
        tokens.clear();
    }
};

namespace {

// The page's header: the window's menu bar, which the video leaves out.
QQuickItem *headerOf(QQuickWindow *window)
{
    // The first direct child with a header property decides, even if that property holds null.
    for (QQuickItem *child : window->contentItem()->childItems()) {
        const QVariant header = child->property("header");
        if (header.isValid())
            return header.value<QQuickItem *>();
    }
    return nullptr;
}

// Scales points to pixels. toAlignedRect rounds outwards, hence the clipping: an 801x601 window at
// 1.25 is 1001x751 pixels, and with a 30-point header the area runs from y 37.5 to 751.25, is
// widened to 37 to 752, then cut to 714 rows from 37.
QRect contentPixelsOf(QQuickWindow *window)
{
    const QRectF area = WindowCapture::contentAreaOf(window);
    const qreal dpr = window->devicePixelRatio();
    return QRectF(area.topLeft() * dpr, area.size() * dpr).toAlignedRect().intersected(QRect(QPoint(), WindowCapture::pixelSizeOf(window)));
}

// Empty without a header or a menus list, which then counts as no menu open. QPointer turns a menu
// destroyed later into null.
std::vector<QPointer<QObject>> menusOf(QQuickWindow *window)
{
    std::vector<QPointer<QObject>> menus;
    QQuickItem *header = headerOf(window);
    if (!header)
        return menus;
    const QQmlListReference list(header, "menus");
    if (!list.isValid())
        return menus;
    for (qsizetype i = 0; i < list.count(); ++i)
        if (QObject *menu = list.at(i))
            menus.emplace_back(menu);
    return menus;
}

bool anyMenuOpen(const std::vector<QPointer<QObject>> &menus)
{
    return std::any_of(menus.begin(), menus.end(), [](const QPointer<QObject> &menu) {
        return menu && menu->property("visible").toBool();
    });
}

// Render thread, right after the scene graph recorded its frame and before the swap.
void readBack(QQuickWindow *window, std::int64_t *spentNs, const std::shared_ptr<RecordingSession> &session, QSize size)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context || size.isEmpty() || !session->wantsFrame())
        return;
    // Taken before the copy, so the frame's time does not include the read-back.
    const auto renderedAt = RecordingSession::Clock::now();
    QElapsedTimer timer;
    timer.start();
    const bool gles = context->isOpenGLES();
    // The format must match the glReadPixels call below: OpenGL ES guarantees RGBA, while ARGB32
    // lies in memory as B, G, R, A on little-endian machines.
    QImage buffer = session->takeBuffer(size, gles ? QImage::Format_RGBA8888 : QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull())
        return;
    // Makes the commands recorded so far execute, so the back buffer holds the frame.
    window->beginExternalCommands();
    QOpenGLFunctions *gl = context->functions();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
    // Rows of 4-byte pixels are already multiples of 4, so OpenGL adds no padding and they match
    // QImage's lines (1001 pixels, 4004 bytes).
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, size.width(), size.height(), gles ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE, buffer.bits());
    window->endExternalCommands();
    // OpenGL returns the bottom row first; the flag says so, where the grab path passes false.
    session->submitContent(std::move(buffer), true, renderedAt);
    *spentNs += timer.nsecsElapsed();
}

} // namespace

QSize WindowCapture::pixelSizeOf(const QQuickWindow *window)
{
    return (QSizeF(window->size()) * window->devicePixelRatio()).toSize();
}

QRectF WindowCapture::contentAreaOf(QQuickWindow *window)
{
    const QRectF whole(QPointF(), QSizeF(window->size()));
    QQuickItem *header = headerOf(window);
    if (!header || !header->isVisible() || header->height() <= 0)
        return whole;
    // Mapped to the scene, so an offset of the header itself counts too.
    const qreal top = header->mapToScene(QPointF(0, header->height())).y();
    // With 2 points or less left below the header the whole window is used: in a 600-point window,
    // a header ending at 598 is ignored, one ending at 30 leaves 570.
    if (top <= 0 || top >= whole.height() - 2)
        return whole;
    return QRectF(0, top, whole.width(), whole.height() - top);
}

WindowCapture::WindowCapture(QQuickWindow *window)
    : m_window(window)
    , m_hub(std::make_shared<Hub>())
{
}

WindowCapture::~WindowCapture()
{
    detach();
}

void WindowCapture::choosePath()
{
    m_hub->renderNs = 0;
    // With the window gone, the path chosen earlier stays.
    if (!m_window)
        return;
    switch (m_window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::OpenGL:
        m_path = CapturePath::GlReadBack;
        break;
    case QSGRendererInterface::Software:
        m_path = CapturePath::SoftwareGrab;
        break;
    default:
        m_path = CapturePath::WindowGrab;
        break;
    }
}

std::int64_t WindowCapture::renderThreadNs() const
{
    return m_hub->renderNs.load();
}

// Needs choosePath first, as the path decides which signals are connected. The hub is filled
// before connecting, so the first hook already finds session, size and menus.
void WindowCapture::attach(std::shared_ptr<RecordingSession> session)
{
    m_session = std::move(session);
    {
        std::lock_guard lock(m_hub->mutex);
        m_hub->session = m_session;
        m_hub->pixelSize = pixelSizeOf(m_window);
        m_hub->menus = menusOf(m_window);
    }
    {
        std::lock_guard lock(m_hub->cameraMutex);
        m_hub->cameraSession = m_session;
    }
    m_session->setContentArea(contentPixelsOf(m_window));
    if (m_path == CapturePath::GlReadBack) {
        auto hub = m_hub;
        QQuickWindow *window = m_window;
        // Whether a menu is open, and where the camera is, are read while the GUI thread
        // waits for the sync, before the frame that shows them is rendered.
        m_syncConnection = connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [hub, window] {
                std::shared_ptr<RecordingSession> session;
                {
                    std::lock_guard lock(hub->mutex);
                    session = hub->session;
                    if (session)
                        session->setContentFrozen(anyMenuOpen(hub->menus));
                }
                // Called after the mutex is released, because it calls into the captures.
                if (session)
                    Hub::noteCameras(hub, window, *session);
            },
            Qt::DirectConnection);
        // Direct, because the read-back needs the OpenGL context that is current on the render
        // thread.
        m_renderConnection = connect(
            window, &QQuickWindow::afterRendering, window,
            [hub, window] {
                QSize size;
                if (auto session = hub->current(&size)) {
                    std::int64_t spent = 0;
                    readBack(window, &spent, session, size);
                    hub->renderNs += spent;
                }
            },
            Qt::DirectConnection);
    } else {
        // With this as the receiver, a signal from a render thread is queued to the GUI thread,
        // where grabWindow has to run.
        m_swapConnection = connect(m_window, &QQuickWindow::frameSwapped, this, &WindowCapture::onFrameSwapped);
    }
    m_window->update(); // the first frame, even when nothing moves
}

void WindowCapture::detach()
{
    {
        // Cleared before disconnecting, so a hook that still fires finds no session and does
        // nothing. Calling detach again is harmless, as the destructor does.
        std::lock_guard lock(m_hub->mutex);
        m_hub->session.reset();
    }
    disconnect(m_renderConnection);
    disconnect(m_syncConnection);
    disconnect(m_swapConnection);
    m_hub->stopListening();
    m_session.reset();
}

void WindowCapture::refresh()
{
    if (!m_session || !m_window)
        return;
    {
        std::lock_guard lock(m_hub->mutex);
        // The next read-back uses this size for its buffer.
        m_hub->pixelSize = pixelSizeOf(m_window);
        m_hub->menus = menusOf(m_window);
    }
    m_session->setContentArea(contentPixelsOf(m_window));
}

void WindowCapture::onFrameSwapped()
{
    if (!m_session || !m_window || m_grabbing)
        return;
    QElapsedTimer timer;
    timer.start();
    {
        std::lock_guard lock(m_hub->mutex);
        m_session->setContentFrozen(anyMenuOpen(m_hub->menus));
    }
    Hub::noteCameras(m_hub, m_window, *m_session);
    // A successful reserve is always followed by submitContent or giveBack below.
    if (m_session->wantsFrame() && m_session->reserve()) {
        const auto renderedAt = RecordingSession::Clock::now();
        // Grabbing can render the window and emit frameSwapped again; the flag makes that nested
        // call return at once.
        m_grabbing = true;
        QImage image = m_window->grabWindow();
        m_grabbing = false;
        // Other formats are converted to 32 bits. A null image has none of these formats either,
        // and stays null for the check below.
        if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32
            && image.format() != QImage::Format_ARGB32)
            image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            m_session->giveBack({});
        else
            m_session->submitContent(std::move(image), false, renderedAt);
    }
    // Reported for frames that were not grabbed too, since the menu and camera checks also take
    // GUI time.
    if (m_guiTime)
        m_guiTime(timer.nsecsElapsed());
}

} // namespace orvanta::host
