// SPDX-License-Identifier: GPL-3.0-or-later
// The video holds the window's content below its menu bar, and keeps its last frame while a
// menu of that bar is open.
#include "mediaprobe.h"
#include "recorderfixture.h"

#include <QQuickItem>

using namespace orvanta;
using namespace orvanta::test;
using channel::MethodResult;
using channel::Value;

namespace {

// A page whose header is a red menu bar 40 px high over a content area in `fill`.
const QByteArray kMenuScene = R"(
import QtQuick
import QtQuick.Controls
Page {
    property color fill: "blue"
    property bool animate: false
    header: MenuBar {
        objectName: "bar"
        background: Rectangle { implicitHeight: 40; color: "red" }
        Menu {
            objectName: "fileMenu"
            title: "File"
            MenuItem { text: "Open a long menu item" }
            MenuItem { text: "Another item" }
        }
    }
    Rectangle { anchors.fill: parent; color: fill }
}
)";

} // namespace

class RecorderContentArea : public RecorderFixture {
protected:
    void SetUp() override
    {
        dir.setAutoRemove(!qEnvironmentVariableIsSet("ORVANTA_KEEP_TEST_FILES"));
        openWindow(QSize(1440, 900), kMenuScene);
    }
    QObject *menu() { return window->rootObject()->findChild<QObject *>(QStringLiteral("fileMenu")); }
    void setFill(const char *colour) { window->rootObject()->setProperty("fill", QColor(QLatin1String(colour))); }
};

TEST_F(RecorderContentArea, TheVideoIsTheContentBelowTheMenuBar)
{
    ASSERT_EQ(startRecording("content.mp4"), MethodResult::success(Value()));
    recordUntilWritten(800);
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();
    const QString path = dir.filePath("content.mp4");
    const ProbeResult p = probe(path);
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    EXPECT_EQ(p.video["width"], 1440);
    EXPECT_EQ(p.video["height"], 860);
    const QImage frame = frameAt(path, 0.4, QSize(1440, 860));
    ASSERT_FALSE(frame.isNull());
    for (const QPoint at : { QPoint(5, 0), QPoint(700, 1), QPoint(1435, 430), QPoint(720, 859) })
        EXPECT_TRUE(near(frame.pixelColor(at), Qt::blue)) << at.x() << "," << at.y() << " "
                                                           << frame.pixelColor(at).name().toStdString();
}

TEST_F(RecorderContentArea, AnOpenMenuLeavesTheLastFrameInTheVideo)
{
    ASSERT_NE(menu(), nullptr);
    ASSERT_EQ(startRecording("menu.mp4"), MethodResult::success(Value()));
    QElapsedTimer clock;
    clock.start();
    letTimePass(700);
    QMetaObject::invokeMethod(menu(), "open");
    ASSERT_TRUE(waitUntil([&] { return menu()->property("opened").toBool(); }, 30000));
    const double openedAt = clock.elapsed() / 1000.0;
    setFill("yellow"); // under the menu, while it is open
    letTimePass(1000);
    const double closingAt = clock.elapsed() / 1000.0;
    QMetaObject::invokeMethod(menu(), "close");
    ASSERT_TRUE(waitUntil([&] { return !menu()->property("visible").toBool(); }, 30000));
    letTimePass(800);
    const double end = clock.elapsed() / 1000.0;
    const MethodResult stopped = call("stop");
    ASSERT_TRUE(stopped.ok()) << stopped.error.message.toStdString();

    const QString path = dir.filePath("menu.mp4");
    // The clock started when the start was answered, a little after the first frame.
    const QImage during = frameAt(path, (openedAt + closingAt) / 2, QSize(1440, 860));
    ASSERT_FALSE(during.isNull());
    for (const QPoint at : { QPoint(20, 20), QPoint(100, 60), QPoint(900, 500) })
        EXPECT_TRUE(near(during.pixelColor(at), Qt::blue)) << "no menu and no change while it is open, at " << at.x()
                                                           << "," << at.y() << " " << during.pixelColor(at).name().toStdString();
    const QImage after = frameAt(path, end - 0.2, QSize(1440, 860));
    ASSERT_FALSE(after.isNull());
    EXPECT_TRUE(near(after.pixelColor(100, 60), Qt::yellow)) << after.pixelColor(100, 60).name().toStdString();
    // Mostly half-second repeats: ffmpeg's own command line guesses a rate so low that it
    // re-times frames 1/30 s apart into one slot, so the frames are checked at their times.
    QString errors;
    EXPECT_TRUE(decodesCleanly(path, &errors)) << errors.toStdString();
}
