// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>

namespace orvanta::host {

class RecordingSession;

/// How frames leave the window.
enum class CapturePath {
    GlReadBack,   ///< OpenGL scene graph: read back on the render thread after each frame
    SoftwareGrab, ///< software scene graph: the finished image, on the GUI thread after each frame
    WindowGrab,   ///< any other graphics API: a full grab on the GUI thread (slow)
};

/// The window's side of a recording: after each frame the window renders, the frame goes to
/// the session with what it needs to know of the window: the content below the menu bar,
/// whether a menu of that bar is open (the video then keeps its last frame), and where the
/// window shows a camera (whose frames the session then draws in itself, heard on the
/// camera's thread). GUI thread; the OpenGL hooks run on the render thread while the GUI
/// thread waits for the sync or the frame.
class WindowCapture : public QObject {
    Q_OBJECT
public:
    explicit WindowCapture(QQuickWindow *window);
    ~WindowCapture() override;

    /// What the video shows of window: below its menu bar, in points.
    static QRectF contentAreaOf(QQuickWindow *window);
    /// The window's size in pixels.
    static QSize pixelSizeOf(const QQuickWindow *window);

    /// Chooses the path for the window's graphics API (at each start).
    void choosePath();
    CapturePath path() const { return m_path; }
    /// Hands every frame from now on to session, and asks for a first one.
    void attach(std::shared_ptr<RecordingSession> session);
    void detach();
    /// About 30 times a second: the window's size, menus and content area may have changed.
    void refresh();
    /// Render-thread time spent reading frames back since the last choosePath.
    std::int64_t renderThreadNs() const;
    /// Called with the GUI-thread time of each frame grab.
    void setGuiTimeObserver(std::function<void(std::int64_t ns)> observer) { m_guiTime = std::move(observer); }

private:
    struct Hub;
    void onFrameSwapped();

    QPointer<QQuickWindow> m_window;
    std::shared_ptr<Hub> m_hub;
    std::shared_ptr<RecordingSession> m_session;
    CapturePath m_path = CapturePath::SoftwareGrab;
    QMetaObject::Connection m_renderConnection;
    QMetaObject::Connection m_syncConnection;
    QMetaObject::Connection m_swapConnection;
    bool m_grabbing = false;
    std::function<void(std::int64_t)> m_guiTime;
};

} // namespace orvanta::host
