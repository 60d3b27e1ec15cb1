// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/appscope.h"
#include "support/eventloop.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

#include <memory>
#include <stdexcept>

namespace orvanta::test {

/// A fresh state container made current and a QML engine that sees the app's module;
/// creates small components from inline QML.
class QmlFixture {
public:
    QmlFixture()
    {
        app::AppScope::setCurrent(&scope);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    ~QmlFixture()
    {
        items.clear();
        app::AppScope::setCurrent(nullptr);
    }

    /// Creates `import Orvanta.App; <body>`; fails the test on QML errors (returns null).
    std::shared_ptr<QQuickItem> create(const QString &body)
    {
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport Orvanta.App\n" + body).toUtf8(), QUrl(QStringLiteral("inline.qml")));
        QObject *obj = component.create();
        if (!obj) {
            lastErrors = component.errorString();
            qWarning().noquote() << lastErrors;
            return nullptr;
        }
        std::shared_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(obj));
        items.push_back(item);
        return item;
    }

    QQuickItem *find(QQuickItem *root, const QString &name) const
    {
        if (root->objectName() == name)
            return root;
        return root->findChild<QQuickItem *>(name);
    }

    app::AppScope scope;
    QQmlEngine engine;
    QString lastErrors;

private:
    std::vector<std::shared_ptr<QQuickItem>> items;
};

} // namespace orvanta::test
