// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery sheet and the recordings list in a real window, driven with the mouse and
// the keyboard, on real files. Saves screenshots in a light and a dark preset under
// ./screenshots.
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "core/theme/themeobject.h"
#include "core/theme/themepresetregistry.h"
#include "features/recording/application/recordingsessionstores.h"
#include "main/entry.h"
#include "recordingsfakes.h"
#include "support/eventloop.h"
#include "support/pixels.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using namespace std::chrono_literals;
using orvanta::test::sceneRect;
using orvanta::test::waitUntil;

namespace {

// Each test writes real files into a temporary folder, mounts a small QML page in a view, then
// reads item properties or sends key and mouse events. The fixture holds what they share: the
// scope, the folder and the view. SetUp fills the scope before mount builds the page on it, and
// openSheet stores the outcome in RecoverySheetController before it opens the sheet. Popups, focus
// and folder scans settle through the event loop, so checks that follow an action usually wait
// with waitUntil. The test parameter picks the theme preset and becomes part of the screenshot
// names.
QString screenshotDir()
{
    const QString dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

// Creates a file of exactly size bytes and returns its path, so it can be used inline to fill a
// RecordingOutput. The content is filler; the tests look at name, size and age.
QString writeFile(const QString &path, qint64 size, int minutesAgo = 0)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
    // setFileTime works only on an open file, so this has to come before close. With minutesAgo 7
    // the time is moved by -420 seconds.
    f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime);
    f.close();
    return path;
}

// The page under test. The word recordingsFolder is a placeholder that mount replaces with a
// quoted path, and the list alias lets a test change the folder after loading. The sheet is
// parented to the window's overlay, so its width follows the window: at 1000 pixels min(540, 952)
// gives 540.
const char *kPage = R"(import QtQuick
import QtQuick.Controls
import Orvanta.App

Rectangle {
    color: Theme.pageBackground
    property alias list: list
    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: list.implicitHeight
        RecordingsListView {
            id: list
            objectName: "recordingsList"
            width: 560
            folder: recordingsFolder
        }
    }
    RecoverySheet {
        id: sheet
        objectName: "recoverySheet"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(540, parent.width - 48)
    }
}
)";

class RecordingsWindow : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, which is fine with an
        // empty view.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
        AppScope::setCurrent(&scope);
        // Replaces the real revealer, so a click on a folder button leaves a path to check instead
        // of opening a file manager. The scope owns the object; the fixture keeps only a plain
        // pointer.
        revealer = &scope.override<FinderRevealer>(std::make_unique<test::RecordingRevealer>(messenger.app()));
        auto &theme = scope.get<ThemeSingleton>();
        // No blending, so screenshots show the preset's final colours and not a step on the way to
        // them.
        theme.setBlendDuration(0);
        theme.setTarget(ThemePresetRegistry::byName(GetParam())->tokens);
        folder = files.filePath("recordings");
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        // The view goes first because its QML items may use the current scope until they are
        // destroyed.
        view.reset();
        AppScope::setCurrent(nullptr);
    }
    // Loads the page and returns once the window is shown and active. An empty listFolder becomes
    // an empty QML string, which is the list's unconfigured state. Files the list should find on
    // its first scan must be written before this call.
    void mount(const QString &listFolder, QSize size = QSize(1000, 760))
    {
        QFile page(files.filePath("page.qml"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write(QByteArray(kPage).replace("recordingsFolder", ("\"" + listFolder + "\"").toUtf8()));
        page.close();
        view = std::make_unique<QQuickView>();
        prepareQmlEngine(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        scope.get<FrameScheduler>().attach(view.get());
        view->setSource(QUrl::fromLocalFile(page.fileName()));
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->requestActivate();
        // The keyboard tests depend on the active focus item, so the window must be active before
        // they start.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    /// Items by name in the visual tree (popups and repeated rows are not QObject children).
    static QList<QQuickItem *> all(QQuickItem *root, const QString &name)
    {
        // Depth first with the parent before its children, so the first hit is the earliest in
        // tree order.
        QList<QQuickItem *> found;
        if (root->objectName() == name)
            found << root;
        for (QQuickItem *child : root->childItems())
            found << all(child, name);
        return found;
    }
    // Gives null when nothing matches, which is why some callers test the result before they use
    // it.
    QQuickItem *item(const QString &name) const { return all(view->contentItem(), name).value(0); }
    // Searches the QObject tree instead of the visual one. The sheet and its confirmation are
    // popups, not items, so item() can't return them.
    QObject *object(const QString &name) const { return view->rootObject()->findChild<QObject *>(name); }
    QQuickItem *focused() const { return view->activeFocusItem(); }
    void shot(const QString &what)
    {
        // Lets pending changes reach the scene before it is grabbed.
        test::drainEvents();
        view->grabWindow().save(screenshotDir() + QStringLiteral("/recordings-%1-%2.png").arg(GetParam(), what));
    }
    void openSheet(RecordingStopOutcome outcome)
    {
        // The outcome is stored first, so the sheet already has its content when it opens.
        scope.get<RecoverySheetController>().set(std::move(outcome));
        QObject *sheet = object("recoverySheet");
        QMetaObject::invokeMethod(sheet, "open");
        // A popup's opened turns true only after its enter transition, so later clicks hit items
        // at their final place.
        ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(view.get(), k);
        test::drainEvents();
    }

    // Declared before the scope because the revealer in the scope refers to this messenger's
    // endpoint; members are destroyed in reverse order.
    channel::Messenger messenger;
    AppScope scope;
    QTemporaryDir files;
    QString folder;
    test::RecordingRevealer *revealer = nullptr;
    std::unique_ptr<QQuickView> view;
};

TEST_P(RecordingsWindow, SuccessSheetWithWarningDiscardsEveryFileFromTheKeyboard)
{
    mount(QString());
    RecordingOutput out;
    // 123456 / 1024 is 120.56, shown rounded as 121 KB. The 512 byte transcript stays under 1024
    // and is shown in bytes.
    out.mp4 = writeFile(folder + "/2026-03-01_12-00-00.mp4", 123456);
    out.m4a = writeFile(folder + "/2026-03-01_12-00-00.m4a", 1536);
    out.vtt = writeFile(folder + "/2026-03-01_12-00-00.vtt", 512);
    out.chapters = writeFile(folder + "/2026-03-01_12-00-00.chapters.vtt", 90);
    out.chapterCount = 3;
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds, shown as 01:02:03.
    out.duration = 3723000ms;
    out.sidecarFailureReason = "the microphone went away";
    // Stopped by the host on an almost full disk: the sheet says why.
    openSheet(StopOutcomeSuccess { out, "The disk is almost full, so the recording was stopped." });
    ASSERT_TRUE(waitUntil([&] { return item("videoSizeValue")->property("text").toString() == "121 KB"; }));
    EXPECT_EQ(object("recoverySheet")->property("title").toString(), "Recording stopped");
    EXPECT_TRUE(item("recoverySheetMessage")->isVisible());
    EXPECT_EQ(item("recoverySheetMessage")->property("text").toString(),
        "The disk is almost full, so the recording was stopped.");
    EXPECT_EQ(item("durationValue")->property("text").toString(), "01:02:03");
    EXPECT_EQ(item("transcriptSizeValue")->property("text").toString(), "512 B");
    EXPECT_EQ(item("chapterCountValue")->property("text").toString(), "3");
    EXPECT_TRUE(item("chapterCountValue")->isVisible());
    EXPECT_TRUE(item("sidecarWarning")->isVisible());
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "recoverySheetClose"; }));
    shot("sheet-success");

    // Tab to Discard; the confirmation's Cancel keeps everything.
    key(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), "recoverySheetDiscard");
    EXPECT_EQ(focused()->property("text").toString(), "Discard");
    key(Qt::Key_Return);
    QObject *confirm = object("discardConfirmation");
    ASSERT_TRUE(waitUntil([&] { return confirm->property("opened").toBool(); }));
    // Cancel has the focus at first, so the Return that follows must not delete anything.
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "discardCancel"; }));
    shot("discard-confirmation");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !confirm->property("visible").toBool(); }));
    EXPECT_TRUE(QFile::exists(out.mp4));
    EXPECT_TRUE(scope.get<RecoverySheetController>().value().has_value());

    // Discard again, this time confirmed with the mouse.
    QQuickItem *discard = item("recoverySheetDiscard");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(discard).center());
    ASSERT_TRUE(waitUntil([&] { return confirm->property("opened").toBool(); }));
    QQuickItem *yes = item("discardConfirm");
    ASSERT_TRUE(yes);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(yes).center());
    // The controller is emptied and the files are deleted in separate steps, so each gets its own
    // wait.
    ASSERT_TRUE(waitUntil([&] { return !scope.get<RecoverySheetController>().value().has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return !QFile::exists(out.mp4); }));
    // These three have no wait of their own: they must be gone by the time the mp4 is.
    EXPECT_FALSE(QFile::exists(*out.m4a));
    EXPECT_FALSE(QFile::exists(*out.vtt));
    EXPECT_FALSE(QFile::exists(*out.chapters));
}

TEST_P(RecordingsWindow, FailureSheetClosesWithEnterAndOffersNoFolder)
{
    mount(QString());
    // No saved path is given, so there is no folder to open and no video row to show.
    openSheet(StopOutcomeFailed { "The recorder stopped unexpectedly: disk full" });
    EXPECT_EQ(object("recoverySheet")->property("title").toString(), "Recording failed");
    EXPECT_FALSE(item("recoverySheetOpenFolder")->isEnabled());
    EXPECT_FALSE(item("videoPathRow")->isVisible());
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == "recoverySheetClose"; }));
    shot("sheet-failure");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !object("recoverySheet")->property("visible").toBool(); }));
    // Closing must also clear the stored outcome, not just hide the sheet.
    EXPECT_FALSE(scope.get<RecoverySheetController>().value().has_value());
}

TEST_P(RecordingsWindow, FailureSheetShowsTheSavedPartAndOffersItsFolder)
{
    mount(QString());
    // No file is written at this path: the row and the folder button depend on the path in the
    // outcome alone.
    openSheet(StopOutcomeFailed { "No space left on the device", folder + "/2026-03-01_12-00-00.mp4" });
    EXPECT_TRUE(item("recoverySheetOpenFolder")->isEnabled());
    ASSERT_TRUE(item("savedPartRow")->isVisible());
    EXPECT_FALSE(item("videoPathRow")->isVisible());
    shot("sheet-failure-saved-part");
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !object("recoverySheet")->property("visible").toBool(); }));
}

TEST_P(RecordingsWindow, ListShowsTenRowsTheirSiblingsAndTheRestAsALine)
{
    // Recording 0 is the newest and each next one is 7 minutes older. Numbers 0, 3, 6 and 9 get
    // audio, even numbers get a transcript, so number 0 has both. With 12 recordings and 10 rows,
    // 2 are left for the last line.
    for (int i = 0; i < 12; ++i) {
        const QString stem = folder + QString("/2026-03-01_12-%1-00").arg(i, 2, 10, QChar('0'));
        writeFile(stem + ".mp4", 1024 * 1024 * (i + 1), i * 7);
        if (i % 3 == 0)
            writeFile(stem + ".m4a", 90 * 1024 * (i + 1), i * 7);
        if (i % 2 == 0)
            writeFile(stem + ".vtt", 700 + i, i * 7);
    }
    mount(folder, QSize(1000, 1150));
    ASSERT_TRUE(waitUntil([&] { return item("recordingsMore") && item("recordingsMore")->isVisible(); }));
    EXPECT_EQ(item("recordingsMore")->property("text").toString(), "+2 more recordings in folder.");
    QList<QQuickItem *> rows;
    // Counts visible rows only, since hidden ones can stay in the visual tree.
    for (QQuickItem *i : all(view->contentItem(), "recordingRow"))
        if (i->isVisible())
            rows << i;
    EXPECT_EQ(rows.size(), 10);
    shot("list");

    // The first row's sidecar button shows the audio file.
    QQuickItem *audio = all(rows.front(), "audioLine").value(0);
    ASSERT_TRUE(audio && audio->isVisible());
    QQuickItem *button = nullptr;
    for (QQuickItem *c : audio->childItems())
        if (c->property("tip").toString() == "Show audio in Folder")
            button = c;
    ASSERT_TRUE(button);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(button).center());
    ASSERT_TRUE(waitUntil([&] { return !revealer->revealed.isEmpty(); }));
    EXPECT_EQ(revealer->revealed.front(), folder + "/2026-03-01_12-00-00.m4a");
}

TEST_P(RecordingsWindow, EmptyAndUnconfiguredLists)
{
    // SetUp created this folder and nothing was written to it, so it is configured but empty.
    // Clearing the folder property below must give a different message.
    mount(folder);
    ASSERT_TRUE(waitUntil([&] { return item("recordingsEmpty")->isVisible(); }));
    shot("list-empty");
    view->rootObject()->property("list").value<QObject *>()->setProperty("folder", QString());
    ASSERT_TRUE(waitUntil([&] { return item("recordingsNotConfigured")->isVisible(); }));
}

// Both names must exist in ThemePresetRegistry, because SetUp uses the result of byName without a
// check.
INSTANTIATE_TEST_SUITE_P(Presets, RecordingsWindow, testing::Values("krellinLight", "krellinDark"));

} // namespace
