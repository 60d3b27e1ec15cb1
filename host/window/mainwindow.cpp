// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/mainwindow.h"

#include "window/logcategories.h"

#include <QDebug>

namespace orvanta::host {

MainWindow::MainWindow(QElapsedTimer sinceStart)
{
    setTitle(QStringLiteral("Orvanta"));
    resize(kInitialSize);
    setMinimumSize(kMinimumSize);
    setColor(Qt::white);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &QQuickWindow::frameSwapped, this, [this, connection, sinceStart] {
        disconnect(*connection);
        if (sinceStart.isValid())
            qCInfo(lcWindow).noquote() << "first frame" << sinceStart.elapsed() << "ms after start";
        Q_EMIT firstFrameShown();
    });
}

} // namespace orvanta::host
