// SPDX-License-Identifier: GPL-3.0-or-later
// Uncaught failures end up as one UnknownError record each and the program goes on.
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "support/eventloop.h"
#include "support/logcapture.h"

#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvanta::app;
using namespace orvanta::test;

namespace {

QCoro::Task<> failingLater()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(5);
    co_await qCoro(timer).waitForTimeout();
    throw std::runtime_error("coroutine failure");
}

} // namespace

TEST(ErrorHandlers, ThrowingClickHandlerInQmlLogsOneUnknownErrorPerClick)
{
    LogCapture log;
    QQuickView view;
    guardQmlEngine(*view.engine());
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        Rectangle {
            width: 200; height: 100; color: "white"
            property int clicks: 0
            MouseArea { anchors.fill: parent; onClicked: { parent.clicks++; throw new Error("button broke") } }
        })",
                      QUrl(QStringLiteral("file:///button.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    auto *root = qobject_cast<QQuickItem *>(component.create());
    ASSERT_TRUE(root);
    root->setParentItem(view.contentItem());
    view.resize(200, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int i = 1; i <= 2; ++i) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
        ASSERT_TRUE(waitUntil([&] { return log.matching("[UnknownError]").size() == std::size_t(i); }));
        EXPECT_EQ(root->property("clicks").toInt(), i) << "the application keeps handling clicks";
    }
    const auto records = log.matching("[UnknownError]");
    EXPECT_EQ(records[0].level, "error");
    EXPECT_NE(records[0].text.find("button broke"), std::string::npos) << records[0].text;
    EXPECT_NE(records[0].text.find("button.qml"), std::string::npos) << records[0].text;
    delete root;
}

TEST(ErrorHandlers, ExceptionEscapingAnEventHandlerIsLoggedAndTheLoopGoesOn)
{
    LogCapture log;
    int after = 0;
    QTimer::singleShot(0, [] { throw std::logic_error("handler failure"); });
    QTimer::singleShot(10, [&] { ++after; });
    ASSERT_TRUE(waitUntil([&] { return after == 1; }));
    const auto records = log.matching("[UnknownError]");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].text.find("handler failure"), std::string::npos);
}

TEST(ErrorHandlers, FailureOfAnUnawaitedCoroutineIsLogged)
{
    LogCapture log;
    launchGuarded(failingLater());
    ASSERT_TRUE(waitUntil([&] { return !log.matching("[UnknownError]").empty(); }));
    EXPECT_EQ(log.matching("[UnknownError] coroutine failure").size(), 1u);
}

TEST(ErrorHandlers, QtMessagesGoToTheLogAndCriticalOnesBecomeErrors)
{
    LogCapture log;
    qInfo("plain info");
    qWarning("plain warning");
    qCritical("critical failure");
    const auto records = log.records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].level, "info");
    EXPECT_NE(records[0].text.find("plain info"), std::string::npos);
    EXPECT_EQ(records[1].level, "warning");
    EXPECT_EQ(records[2].level, "error");
    EXPECT_NE(records[2].text.find("[UnknownError]"), std::string::npos);
    EXPECT_NE(records[2].text.find("critical failure"), std::string::npos);
}

int main(int argc, char **argv)
{
    GuardedApplication<QGuiApplication> app(argc, argv);
    setupErrorHandlers();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
