// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mainwindow.h"

#include "common/logcategories.h"

#include <QCloseEvent>
#include <QDebug>

namespace orvanta::host {

MainWindow::MainWindow(QElapsedTimer sinceStart)
{
    setTitle(QStringLiteral("Orvanta"));
    resize(kInitialSize);
    setMinimumSize(kMinimumSize);
    setColor(Qt::white);
    // Frames are swapped on the render thread: the connection must break as the first one
    // is signalled, or every swap queued before the handler runs calls it again.
    connect(
        this, &QQuickWindow::frameSwapped, this,
        [this, sinceStart] {
            if (sinceStart.isValid())
                qCInfo(lcWindow).noquote() << "first frame" << sinceStart.elapsed() << "ms after start";
            Q_EMIT firstFrameShown();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeAllowed && m_closeHandler && m_closeHandler()) {
        event->ignore();
        return;
    }
    QQuickView::closeEvent(event);
}

} // namespace orvanta::host
