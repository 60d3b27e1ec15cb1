// SPDX-License-Identifier: GPL-3.0-or-later
// Captions on screen under a real X server: the real recogniser, fed a flite sentence
// from a file instead of the microphone, drives the subtitle through the channels.
#include "support/eventloop.h"
#include "support/virtualmic.h"

#include "core/state/appscope.h"
#include "features/captions/application/captioncontroller.h"
#include "core/state/hostendpoint.h"
#include "speech/speechrecognizer.h"
#include "speech/wavfileinput.h"
#include "window/hostchannels.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using orvanta::app::AppScope;
using orvanta::app::HostEndpoint;
using orvanta::app::CaptionController;
using orvanta::host::HostChannels;
using orvanta::host::WavFileInput;
using orvanta::test::VirtualMic;
using orvanta::test::waitUntil;
using orvanta::test::wordRecall;
using orvanta::test::wordsOf;

namespace {

// Used twice: as the text spoken into the sound file and as the reference the shown words are
// scored against.
const QString kSentence = QStringLiteral("Good morning everyone and thank you for joining this call.");

// Searches by objectName. A missing item is reported without ending the test and comes back as
// null, so check the result before using it.
QQuickItem *item(QQuickView &view, const char *name)
{
    auto *found = view.rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    EXPECT_TRUE(found) << name;
    return found;
}

void click(QQuickView &view, QQuickItem *target)
{
    // The centre is mapped from the item's own coordinates to the scene's, which are those of the
    // view that gets the click. The item's position in its parent would miss when it is nested.
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
}

void screenshot(QQuickView &view, const QString &name)
{
    view.grabWindow().save(QStringLiteral(ORVANTA_TEST_OUTPUT_DIR "/") + name);
}

} // namespace

TEST(CaptionsOnScreen, SubtitleShowsTheSpokenChunkMovesItUpInSilenceAndClearsWhenOff)
{
    // Declared first so that the folder, which is deleted with this object, outlasts the input
    // reading the file in it.
    QTemporaryDir dir;
    const QString wav = dir.filePath("speech.wav");
    ASSERT_TRUE(VirtualMic::makeSpeech(wav, { kSentence }));

    orvanta::channel::Messenger messenger;
    AppScope scope;
    // Done before setSource, so the scope and its host endpoint are in place when the QML objects
    // are created.
    AppScope::setCurrent(&scope);
    HostEndpoint::install(scope, messenger.app());
    QQuickView view;
    HostChannels::Devices devices;
    devices.speechAudio = std::make_unique<WavFileInput>(wav, 1.0);
    HostChannels channels(messenger.host(), &view, std::move(devices));
    // The input was moved into the channels, so it is fetched back from the recogniser. The cast
    // holds because this test supplied that very type.
    auto &input = static_cast<WavFileInput &>(channels.speechRecognizer().audioInput());

    // Imports are resolved while the source loads, so the path must be added first.
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setSource(QUrl::fromLocalFile(QStringLiteral(ORVANTA_HARNESS)));
    ASSERT_EQ(view.status(), QQuickView::Ready);
    view.show();
    // Clicks and window grabs need a window that is really on screen; show alone only asks for
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    auto *controller = view.rootObject()->findChild<CaptionController *>(QStringLiteral("captionController"));
    ASSERT_TRUE(controller);
    QQuickItem *stage = item(view, "stage");
    QQuickItem *subtitle = item(view, "ccSubtitle");
    QQuickItem *current = item(view, "ccCurrentChunk");
    QQuickItem *previous = item(view, "ccPreviousChunk");
    QQuickItem *button = item(view, "ccButtonIcon");
    QQuickItem *label = item(view, "ccLocaleLabel");
    // The lookups above only report a missing item, so this stops the test before a null one is
    // used.
    ASSERT_TRUE(stage && subtitle && current && previous && button && label);
    EXPECT_EQ(label->property("text").toString(), "EN");
    EXPECT_FALSE(subtitle->isVisible());
    EXPECT_EQ(item(view, "ccButton")->property("tooltip").toString(), "Enable captions");

    click(view, button);
    ASSERT_TRUE(waitUntil([&] { return controller->captionsOn(); }));
    EXPECT_TRUE(subtitle->isVisible());
    EXPECT_EQ(item(view, "ccButton")->property("tooltip").toString(), "Disable captions");
    // Near the bottom of the stage: 120 px below it, 48 px from each side.
    const QRectF box = subtitle->mapRectToItem(stage, subtitle->boundingRect());
    // The box is in stage coordinates, so the gaps are plain differences: on a stage 1280 wide it
    // would run from 48 to 1232.
    EXPECT_DOUBLE_EQ(stage->height() - box.bottom(), 120.0);
    EXPECT_DOUBLE_EQ(box.left(), 48.0);
    EXPECT_DOUBLE_EQ(stage->width() - box.right(), 48.0);

    // Spoken words reach the bottom line.
    QStringList shown;
    // Each commit replaces the previous line, so a sentence spread over several ticks is never
    // there whole at the end. Every new line is collected here, and the check skips a line that is
    // signalled again.
    QObject::connect(controller, &CaptionController::chunksChanged, [&] {
        if (!controller->previousChunk().isEmpty() && !shown.contains(controller->previousChunk()))
            shown << controller->previousChunk();
    });
    ASSERT_TRUE(waitUntil([&] { return !controller->currentChunk().isEmpty(); }, 15000));
    EXPECT_TRUE(current->isVisible());
    EXPECT_EQ(current->property("text").toString(), controller->currentChunk());
    screenshot(view, "captions-speaking.png");

    // After the speech, at most one 3 s tick later, the chunk has moved up.
    ASSERT_TRUE(waitUntil([&] { return !input.isRunning(); }, 20000));
    ASSERT_TRUE(waitUntil(
        [&] { return controller->currentChunk().isEmpty() && !controller->previousChunk().isEmpty(); }, 8000));
    orvanta::test::drainEvents();
    EXPECT_FALSE(current->isVisible());
    EXPECT_TRUE(previous->isVisible());
    EXPECT_EQ(previous->property("text").toString(), controller->previousChunk());
    screenshot(view, "captions-silence.png");
    // The collected lines are scored together. Half is enough, because a recogniser may mishear
    // words and an exact match would make the test brittle.
    const double recall = wordRecall(wordsOf(kSentence), wordsOf(shown.join(u' ')));
    EXPECT_GE(recall, 0.5) << shown.join(u'|').toStdString();

    click(view, button);
    ASSERT_TRUE(waitUntil([&] { return !controller->captionsOn(); }));
    orvanta::test::drainEvents();
    EXPECT_FALSE(subtitle->isVisible());
    EXPECT_EQ(controller->currentChunk(), "");
    EXPECT_EQ(controller->previousChunk(), "");
    // Checked besides visibility, since a hidden item could still hold old text and show it when
    // captions are next turned on.
    EXPECT_EQ(current->property("text").toString(), "");
    EXPECT_EQ(previous->property("text").toString(), "");
    EXPECT_FALSE(channels.speechRecognizer().isRunning());

    // The scope is a local of this test, so the global pointer must be cleared before it goes
    // away.
    AppScope::setCurrent(nullptr);
}
