// SPDX-License-Identifier: GPL-3.0-or-later
#include "webcam/cameracapture.h"

namespace orvanta::host {

CameraCapture::CameraCapture(std::unique_ptr<FrameSource> source)
    : m_source(source.release())
{
    m_thread.setObjectName(QStringLiteral("orvanta-camera"));
    m_source->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_source, &QObject::deleteLater);
    connect(m_source, &FrameSource::frameReady, this, &CameraCapture::frameArrived, Qt::QueuedConnection);
    m_thread.start();
}

CameraCapture::~CameraCapture()
{
    QMetaObject::invokeMethod(m_source, [source = m_source] { source->stop(); });
    m_thread.quit();
    m_thread.wait();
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
    if (!m_wanting.remove(view) || !m_wanting.isEmpty())
        return;
    QMetaObject::invokeMethod(m_source, [source = m_source] { source->stop(); });
}

} // namespace orvanta::host
