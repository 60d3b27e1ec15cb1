// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/entry.h"

#include "main/appservices.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

namespace orvanta::app {

QUrl rootPageUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Orvanta/App/qml/Main.qml"));
}

bool runApp(QQuickView &view, channel::Endpoint &hostChannels)
{
    AppServices::install(&hostChannels);
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(rootPageUrl());
    if (view.status() != QQuickView::Ready) {
        for (const auto &e : view.errors())
            qCritical().noquote() << "[OrvantaApp]" << e.toString();
        return false;
    }
    return true;
}

} // namespace orvanta::app
