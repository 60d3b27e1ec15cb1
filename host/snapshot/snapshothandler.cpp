// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot/snapshothandler.h"

#include "common/windowguard.h"

#include <orvanta/channel/contracts/windowcapture.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QThreadPool>

namespace orvanta::host {

namespace capture = channel::contracts::windowCapture;

// Answers a method call with a PNG of the window. The handler checks the window and the method
// name, grabs the image on the calling thread, then hands image and result sink to a pool thread,
// which encodes and answers. So the answer may come after the handler has returned.
SnapshotHandler::SnapshotHandler(channel::Endpoint &endpoint, QPointer<QWindow> window)
    : m_window(std::move(window)), m_channel(endpoint, capture::channelName())
{
    m_channel.setMethodCallHandler([this](const channel::MethodCall &call, const channel::MethodResultSink &result) {
        if (!ensureWindow(m_window, result))
            return;
        if (call.method != capture::CaptureWindow::name())
            return result.notImplemented();
        QImage image;
        // A Qt Quick window renders its own content; other windows are read from their screen.
        // Without a screen the image stays null and the capture error below answers.
        if (auto *quick = qobject_cast<QQuickWindow *>(m_window.data()))
            image = quick->grabWindow();
        else if (QScreen *screen = m_window->screen())
            image = screen->grabWindow(m_window->winId()).toImage();
        if (image.isNull())
            return result.error(capture::captureFailed, QStringLiteral("Window capture returned no image"));
        // One point is one pixel in the file: the image keeps its full pixel size.
        image.setDevicePixelRatio(1.0);
        // Compressing a large window takes tens of milliseconds: not on the GUI thread.
        QThreadPool::globalInstance()->start([image, result] {
            // Uses only the captured copies, not this, so the job may outlive the handler.
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG") || png.isEmpty())
                return result.error(capture::encodeFailed, QStringLiteral("Could not encode PNG"));
            channel::contracts::answer<capture::CaptureWindow>(result, { png });
        });
    });
}

SnapshotHandler::~SnapshotHandler()
{
    // The handler captured this, so the channel must let go of it first.
    m_channel.setMethodCallHandler({});
}

} // namespace orvanta::host
