// SPDX-License-Identifier: GPL-3.0-or-later
// Uncaught failures end up as one UnknownError record each and the program goes on.
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/logging/loghandler.h"
#include "support/eventloop.h"
#include "support/logcapture.h"

#include <QCoro/QCoroTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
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

// Lets exceptions and messages escape from QML handlers, timers, coroutines and Qt logging, then
// reads the captured records to see how each was reported. The tests depend on main, which creates
// the guarded application and installs the log handler before they run. Most failures surface only
// while the event loop turns, so those tests wait for a record or a counter before they check. The
// coroutine here suspends for 5 ms first, so its exception is thrown from the event loop and not
// inside the call that started it.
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
    // The engine is guarded before the component exists, so the first click is already covered.
    guardQmlEngine(*view.engine());
    QQmlComponent component(view.engine());
    // The URL given with the source is what the error text later names, hence the search for
    // button.qml below.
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
    // An item made by create() has no visual parent; without this one it would not be part of the
    // window and would get no clicks.
    root->setParentItem(view.contentItem());
    view.resize(200, 100);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int i = 1; i <= 2; ++i) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
        // The count must equal the number of clicks so far, so a click that logs twice fails here
        // as surely as one that logs nothing.
        ASSERT_TRUE(waitUntil([&] { return log.matching("[UnknownError]").size() == std::size_t(i); }));
        // The handler adds to clicks before it throws, so the value proves that the second click
        // still reached it.
        EXPECT_EQ(root->property("clicks").toInt(), i) << "the application keeps handling clicks";
    }
    const auto records = log.matching("[UnknownError]");
    EXPECT_EQ(records[0].level, "error");
    EXPECT_NE(records[0].text.find("button broke"), std::string::npos) << records[0].text;
    EXPECT_NE(records[0].text.find("button.qml"), std::string::npos) << records[0].text;
    // The caller owns what create() returns, and a visual parent does not take ownership.
    delete root;
}

TEST(ErrorHandlers, ExceptionEscapingAnEventHandlerIsLoggedAndTheLoopGoesOn)
{
    LogCapture log;
    int after = 0;
    QTimer::singleShot(0, [] { throw std::logic_error("handler failure"); });
    // Fires after the throwing timer, so it can only count if the loop outlived the exception.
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
    // The wait ends at the first unknown error whatever its text; the next line then asks for the
    // exact message.
    ASSERT_TRUE(waitUntil([&] { return !log.matching("[UnknownError]").empty(); }));
    EXPECT_EQ(log.matching("[UnknownError] coroutine failure").size(), 1u);
}

TEST(ErrorHandlers, QtMessagesKeepTheirLevelAndNeverBecomeUnknownErrors)
{
    LogCapture log;
    qDebug("plain debug");
    qInfo("plain info");
    qWarning("plain warning");
    qCritical("critical failure");
    // Built by hand to give the message a file, a line and the category "qml", as a QML binding
    // warning has. The expected text carries that position, while the plain messages show only
    // their tag.
    QMessageLogger("qrc:/qt/qml/Orvanta/App/qml/Main.qml", 12, nullptr, "qml").warning("binding warning");
    const auto records = log.records();
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].level, "debug");
    EXPECT_EQ(records[0].text, "[Qt] plain debug");
    EXPECT_EQ(records[1].level, "info");
    EXPECT_EQ(records[1].text, "[Qt] plain info");
    EXPECT_EQ(records[2].level, "warning");
    EXPECT_EQ(records[3].level, "error") << "a critical message is an error record";
    EXPECT_EQ(records[3].text, "[Qt] critical failure");
    EXPECT_EQ(records[4].level, "warning");
    EXPECT_EQ(records[4].text, "[qml] qrc:/qt/qml/Orvanta/App/qml/Main.qml:12: binding warning");
    EXPECT_TRUE(log.matching("UnknownError").empty());
}

TEST(ErrorHandlers, CategoriesBecomeTags)
{
    // The capture comes first so that both records below land in it.
    LogCapture log;
    static const QLoggingCategory category("orvanta.test");
    qCWarning(category) << "tagged";
    qCCritical(category) << "tagged critical";
    const auto records = log.records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].text, "[orvanta.test] tagged");
    EXPECT_EQ(records[1].level, "error");
    EXPECT_TRUE(log.matching("UnknownError").empty());
}

TEST(ErrorHandlers, WebConsoleFloodsBecomeTwentyDebugRecordsPerPage)
{
    LogCapture log;
    // What WebEngineView's default console handler sends: category "js", the script's URL
    // as the file, console.error as a critical message.
    for (int i = 0; i < 5000; ++i)
        QMessageLogger("https://flood.test/app.js", 3, nullptr, "js").critical("console error %d", i);
    for (int i = 0; i < 5; ++i)
        QMessageLogger("https://other.test/", 9, nullptr, "js").warning("other page");
    const auto records = log.records();
    // 20 of the 5000 flood messages plus all 5 from the other page, which stays under its own
    // limit of 20.
    ASSERT_EQ(records.size(), 25u);
    for (const auto &r : records)
        EXPECT_EQ(r.level, "debug") << r.text;
    EXPECT_EQ(records[0].text, "[orvanta.web.console] console.error https://flood.test/app.js:3: console error 0");
    EXPECT_EQ(log.matching("https://flood.test/app.js:3").size(), 20u);
    EXPECT_EQ(records[24].text, "[orvanta.web.console] console.warn https://other.test/:9: other page");
    EXPECT_TRUE(log.matching("UnknownError").empty());

    // When the page's window ends, one line tells how many were held back.
    ASSERT_TRUE(waitUntil([&] { return !log.matching("console messages suppressed").empty(); }, 15000));
    const auto summary = log.matching("console messages suppressed");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].level, "debug");
    // 5000 sent less 20 written leaves 4980. The other page held nothing back and gets no summary.
    EXPECT_EQ(summary[0].text, "[orvanta.web.console] 4980 console messages suppressed (https://flood.test)");
}

TEST(ErrorHandlers, QmlConsoleCallsAreOrdinaryRecords)
{
    LogCapture log;
    // Same category "js" as the web pages above, but a qrc: source. It keeps its warning level and
    // its [js] tag and is not counted against a page.
    QMessageLogger("qrc:/qt/qml/Orvanta/App/qml/Main.qml", 4, nullptr, "js").warning("from the app's QML");
    const auto records = log.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].level, "warning");
    EXPECT_EQ(records[0].text, "[js] qrc:/qt/qml/Orvanta/App/qml/Main.qml:4: from the app's QML");
}

int main(int argc, char **argv)
{
    // Windows and timers need an application object, so it is created before any test runs.
    GuardedApplication<QGuiApplication> app(argc, argv);
    installLogHandler();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
