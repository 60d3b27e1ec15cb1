// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/cameracapture.h"

#include <utility>

namespace orvanta::host {

// Runs one frame source on its own thread and hands its frames out along two paths. Listeners are
// called directly on the camera thread, while views receive the newest frame on the GUI thread
// through a one-image mailbox emptied by deliver. want and release keep the set of interested
// views and post start and stop to the source's thread.
CameraCapture::CameraCapture(std::unique_ptr<FrameSource> source)
    : m_source(source.release())
{
    m_thread.setObjectName(QStringLiteral("orvanta-camera"));
    m_source->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_source, &QObject::deleteLater);
    // A mailbox, not a queue: the camera thread keeps only the newest frame and wakes the
    // GUI thread once; a busy GUI thread skips frames instead of working through a backlog.
    connect(
        m_source, &FrameSource::frameReady, this,
        [this](const QImage &frame) {
            {
                // The lock is held while listeners run, so a token being dropped waits for them. A
                // listener must not call listen or drop a token itself, because std::mutex is not
                // recursive.
                std::lock_guard lock(m_listeners->mutex);
                for (const auto &[id, listener] : m_listeners->byId)
                    listener(frame);
            }
            bool wake = false;
            {
                QMutexLocker lock(&m_mailboxMutex);
                // Only a frame that finds the mailbox empty posts a wake-up. If frames 1, 2 and 3
                // arrive before deliver runs, frame 1 posts the call, 2 and 3 replace the image,
                // and views see only 3.
                wake = m_mailbox.isNull();
                m_mailbox = frame;
            }
            if (wake)
                QMetaObject::invokeMethod(this, &CameraCapture::deliver, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    m_thread.start();
}

CameraCapture::~CameraCapture()
{
    QMetaObject::invokeMethod(m_source, [source = m_source] { source->stop(); });
    m_thread.quit();
    // The thread must have ended before its QThread member is destroyed, and no frame callback may
    // still be using this object.
    m_thread.wait();
}

void CameraCapture::deliver()
{
    QImage frame;
    {
        QMutexLocker lock(&m_mailboxMutex);
        // Emptying the mailbox lets the next frame post a wake-up again. The signal is emitted
        // after unlocking, so slow slots do not hold up the camera thread.
        frame = std::exchange(m_mailbox, QImage());
    }
    if (!frame.isNull())
        Q_EMIT frameArrived(frame);
}

std::shared_ptr<void> CameraCapture::listen(Listener listener)
{
    int id = 0;
    {
        std::lock_guard lock(m_listeners->mutex);
        id = m_listeners->nextId++;
        m_listeners->byId.emplace(id, std::move(listener));
    }
    // The token holds a null pointer, but its deleter still runs when the last copy goes, so a
    // caller that ignores the return value unsubscribes at once. The weak pointer lets a token
    // outlive the capture.
    return std::shared_ptr<void>(nullptr, [weak = std::weak_ptr<Listeners>(m_listeners), id](void *) {
        if (const auto listeners = weak.lock()) {
            std::lock_guard lock(listeners->mutex);
            listeners->byId.erase(id);
        }
    });
}

void CameraCapture::want(const void *view)
{
    const bool first = m_wanting.isEmpty();
    m_wanting.insert(view);
    // Opening a camera may block: never on the GUI thread.
    if (first)
        QMetaObject::invokeMethod(m_source, [source = m_source] { source->start(); });
}

void CameraCapture::release(const void *view)
{
    // An unknown or already released view stops here, so a second release cannot stop the source
    // again.
    if (!m_wanting.remove(view) || !m_wanting.isEmpty())
        return;
    QMetaObject::invokeMethod(m_source, [source = m_source] { source->stop(); });
}

} // namespace orvanta::host
