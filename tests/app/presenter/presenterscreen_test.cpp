// SPDX-License-Identifier: GPL-3.0-or-later
// The real presenter screen in a real window on the real configuration store: the stage
// per slot, the Markdown stage's look, heading offsets, scroll restore, the header buttons
// while recording and the recovery sheet hook.
#include "core/navigation/shellpages.h"
#include "core/notices/noticequeue.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/derivedproviders.h"
#include "core/state/framescheduler.h"
#include "core/state/recordingstatenotifier.h"
#include "core/theme/previewthemeprovider.h"
#include "core/theme/themeobject.h"
#include "countingtargets.h"
#include "features/chrome/application/chromedrawernotifier.h"
#include "features/presenter/application/presenterscreenstate.h"
#include "features/presenter/application/webcamfullstage.h"
#include "features/recording/application/recordingsessionstores.h"
#include "features/shortcuts/application/actiontargets.h"
#include "features/sidebar/application/sidebarstatenotifier.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/stage/application/markdowndocumentbinding.h"
#include "features/stageview/application/stagestate.h"
#include "features/stageview/application/tocviewstate.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "support/pixels.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace orvanta;
using namespace orvanta::app;
using orvanta::test::waitUntil;

using orvanta::test::inkIs;
using orvanta::test::sceneRect;

namespace {

// Runs the presenter screen in an X11 window and checks it by item properties, scene geometry,
// grabbed pixels and the providers' values. A test usually creates a workspace and Markdown slots,
// selects one, calls mount() and waits until the stage shows that slot's document. Mouse events go
// to positions computed from the scene, so layout and animations must have settled before a click.
// The providers in the scope are the shared state: tests change them directly and read back what
// the screen reported.
const QString kDeck = QStringLiteral(ORVANTA_TEST_DATA "/markdown/deck.md");

QString screenshotDir()
{
    const QString dir = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

// SetUp prepares the scope but opens no window. Tests call mount() themselves, mostly after their
// slots are in place, and the item helpers dereference the view, so they are usable only after
// that.
class PresenterWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under the test X server";
        ASSERT_TRUE(data.isValid() && files.isValid());
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        // Created after the data directory variable is set, so the store starts on an empty
        // temporary directory.
        scope = std::make_unique<AppScope>();
        HostEndpoint::install(*scope, messenger.app());
        AppScope::setCurrent(scope.get());
        // Replaced before any window is mounted, so the header buttons reach the counting object.
        // The scope owns it; the pointer is only for reading the counters.
        targets = &scope->override<ActionTargets>(std::make_unique<orvanta::test::CountingTargets>());
        scope->get<ThemeSingleton>().setBlendDuration(0);
        ASSERT_TRUE(waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); }));
        // Slot files are written into this directory, so an image that the deck names relative to
        // itself has to lie beside them.
        QDir().mkpath(files.filePath("img"));
        QFile::copy(QStringLiteral(ORVANTA_TEST_DATA "/markdown/img/chart.png"), files.filePath("img/chart.png"));
    }
    void TearDown() override
    {
        // The items in the view use the scope, so the view is destroyed first.
        view.reset();
        scope.reset();
        AppScope::setCurrent(nullptr);
        qunsetenv("XDG_DATA_HOME");
    }

    void mount()
    {
        // An assertion here returns only from mount(), and the calling test goes on. Attaching the
        // frame scheduler comes before setSource, so it already knows the window when the screen
        // is built.
        view = std::make_unique<QQuickView>();
        prepareQmlEngine(*view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(1280, 800);
        scope->get<FrameScheduler>().attach(view.get());
        view->setSource(ShellPages::presenterScreen());
        ASSERT_EQ(view->status(), QQuickView::Ready) << view->errors().value(0).toString().toStdString();
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    Workspace activeWorkspace()
    {
        Workspace w = orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create("Acme", std::nullopt, "slate"));
        orvanta::test::awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
        return w;
    }
    Slot addMarkdown(const QString &workspaceId, const QString &title, const QByteArray &text)
    {
        // The title doubles as the file name, so a second slot with the same title in one test
        // would overwrite the first one's text.
        const QString path = files.filePath(title + ".md");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // Closed before the slot is added, so the full text is on disk when the stage or the
        // outline reads it.
        f.close();
        return orvanta::test::awaitTask(
            scope->get<SlotRepo>().add(workspaceId, title, SlotType::markdown, path, std::nullopt));
    }
    static QByteArray readDeck()
    {
        QFile f(kDeck);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    static QByteArray longDocument()
    {
        // One title and twelve sections of three paragraphs. The sections get slugs from section-1
        // to section-12, which the tests use to recognise this document and to jump in it.
        QByteArray text = "# Long\n\n";
        for (int i = 1; i <= 12; ++i) {
            text += "## Section " + QByteArray::number(i) + "\n\n";
            for (int p = 0; p < 3; ++p)
                text += "A paragraph of filler text that takes a few lines on the stage so that the document "
                        "is many screens long and scrolling has somewhere to go.\n\n";
        }
        return text;
    }
    void select(const QString &slotId) { scope->get<UserSelectedSlotIdProvider>().set(slotId); }

    // Follows QObject parents only. Delegates of repeaters may not be reachable that way and are
    // looked up with visualItem() instead.
    QQuickItem *item(const QString &name) const { return view->rootObject()->findChild<QQuickItem *>(name); }
    QQuickItem *stage() const
    {
        // The slotStage item must exist, but its stage property may be empty, so callers have to
        // expect null.
        return view->rootObject()->findChild<QQuickItem *>("slotStage")->property("stage").value<QQuickItem *>();
    }
    QQuickItem *documentView() const
    {
        // Null without a stage and also while the stage shows an error, which one test relies on.
        QQuickItem *s = stage();
        return s ? s->property("documentView").value<QQuickItem *>() : nullptr;
    }
    // Dereferences the document view, so it may be called only once showsDocumentOf() has been
    // true or the document is known to be there.
    QQuickItem *flickable() const { return documentView()->property("flickable").value<QQuickItem *>(); }
    /// The stage of this slot shows its document, and the heading offsets of this
    /// document (named by one of its slugs) are published.
    bool showsDocumentOf(const QString &slotId, const QString &slug) const
    {
        // The slot id alone is not enough, because the offsets are shared between stages and may
        // still be the previous document's. The slug must therefore be one that the previous
        // document lacks, such as section-1 against quarterly-review.
        QQuickItem *s = stage();
        return s && s->property("slotId").toString() == slotId && documentView()
            && scope->get<stageview::StageHeadingOffsetsProvider>().value().contains(slug);
    }
    QColor token(const QString &name) const
    {
        return scope->get<ThemeSingleton>().tokens().value(name).value<QColor>();
    }
    QImage grab()
    {
        // The condition is never true, so this is a pause of 150 ms in which events are handled
        // and pending frames can be drawn. The result is ignored on purpose.
        waitUntil([] { return false; }, 150);
        return view->grabWindow();
    }
    QQuickItem *textEdit() const { return documentView()->findChild<QQuickItem *>("markdownText"); }
    /// Scene rectangle of the block holding this text.
    QRect blockRect(const QString &needle) const
    {
        QQuickItem *text = textEdit();
        QTextDocument *doc = text->property("document").value<QTextDocument *>();
        // The first match in document order wins: "Section 1" also occurs in "Section 10", but the
        // shorter heading comes earlier, and for a repeated heading the early one is returned.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            if (b.text().contains(needle)) {
                // The layout gives document coordinates; mapping them through the text item
                // includes the current scroll position. A rectangle taken before scrolling is
                // therefore stale afterwards.
                const QRectF r = doc->documentLayout()->blockBoundingRect(b);
                return text->mapRectToScene(r).toAlignedRect();
            }
        // Marks the test as failed without stopping it; the empty rectangle lets the remaining
        // checks run.
        ADD_FAILURE() << "no block with " << needle.toStdString();
        return {};
    }
    void scrollTo(double y)
    {
        // Sets the position at once, without an animation, then handles events so that bindings
        // and scroll reports can follow.
        flickable()->setProperty("contentY", y);
        orvanta::test::drainEvents();
    }

    QTemporaryDir data;
    QTemporaryDir files;
    channel::Messenger messenger;
    std::unique_ptr<AppScope> scope;
    orvanta::test::CountingTargets *targets = nullptr;
    std::unique_ptr<QQuickView> view;
};

} // namespace

TEST_F(PresenterWindow, EmptyStageWithoutASlot)
{
    // Mounted without a workspace or a slot, which is what brings up the empty stage.
    mount();
    ASSERT_TRUE(waitUntil([&] { return item("emptyStage") && item("emptyStage")->isVisible(); }));
    EXPECT_EQ(item("emptyStageTitle")->property("text").toString(), "No slot selected");
    EXPECT_EQ(item("emptyStageBody")->property("text").toString(), "Pick a document on the left to present it here.");
    QQuickItem *icon = item("emptyStageIcon");
    EXPECT_EQ(icon->property("text").toString(), QString(QChar(0xe41b)));
    EXPECT_EQ(icon->property("font").value<QFont>().pixelSize(), 64);
    const QColor iconColour = icon->property("color").value<QColor>();
    EXPECT_NEAR(iconColour.alphaF(), 0.4, 0.01);
    // rgb() leaves out the transparency, so the hue is compared with the token here and the alpha
    // of 0.4 is checked by itself above.
    EXPECT_EQ(iconColour.rgb(), token("onSurfaceVariant").rgb());

    const QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-empty.png");
    const QColor surface = token("surface");
    const QRect stageArea = sceneRect(item("stageArea"));
    // Scene coordinates are used directly as pixel positions, which holds as long as the window is
    // drawn at a scale of 1.
    EXPECT_EQ(QColor(shot.pixel(stageArea.center().x(), stageArea.bottom() - 10)), surface);
    EXPECT_TRUE(inkIs(shot, sceneRect(item("emptyStageTitle")), surface, token("onSurface"), 8));
    // The sidebar column is the open width.
    EXPECT_EQ(item("sidebarArea")->width(), 260);
    EXPECT_EQ(stageArea.left(), 260);
    // Captions are off: the subtitle layer is hidden.
    EXPECT_FALSE(item("ccSubtitle")->isVisible());
}

TEST_F(PresenterWindow, MarkdownStageDrawsTheStyleSheet)
{
    const Workspace w = activeWorkspace();
    const Slot deck = addMarkdown(w.id(), "Deck", readDeck());
    // Selected before mounting, so the first stage that is built is already the one for this slot.
    select(deck.id());
    mount();
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(deck.id(), "quarterly-review"); }));
    // The published map has one entry per slug, and the deck has three different ones.
    EXPECT_EQ(scope->get<stageview::StageHeadingOffsetsProvider>().value().size(), 3);

    const QColor surface = token("surface");
    QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-markdown-top.png");
    const QRect stageArea = sceneRect(item("stageArea"));
    // A point near the lower left corner of the stage lies outside the centred text column, so it
    // shows the plain background.
    EXPECT_EQ(QColor(shot.pixel(stageArea.left() + 20, stageArea.bottom() - 20)), surface);
    // The 720 column sits centred in the stage, 64 below its top.
    const QRect h1 = blockRect("Quarterly Review");
    EXPECT_EQ(h1.top(), 64);
    // Two pixels of tolerance allow for the rounding of two rectangles to whole pixels and for
    // centres of odd widths.
    EXPECT_NEAR(h1.center().x(), stageArea.center().x(), 2);
    EXPECT_TRUE(inkIs(shot, h1, surface, token("onSurface"), 8)) << "h1 in onSurface";
    const QRect results = blockRect("Results");
    // The left part of the line: the webcam bubble's size selector may sit at its right end.
    EXPECT_TRUE(inkIs(shot, results.adjusted(0, 0, -300, 0), surface, token("onSurface"), 8)) << "h2 in onSurface";
    EXPECT_GT(h1.height(), results.height()) << "h1 is larger than h2";

    // Lower blocks: bring the quote and the code block into view.
    scrollTo(blockRect("Quotes are set").top() - stageArea.top() - 100 + flickable()->property("contentY").toDouble());
    // The positions of the first picture no longer fit after scrolling, so both the picture and
    // the block rectangles are taken again.
    shot = grab();
    shot.save(screenshotDir() + "/presenter-markdown-middle.png");
    EXPECT_TRUE(inkIs(shot, blockRect("Quotes are set"), surface, token("onSurfaceVariant"), 8))
        << "quote in onSurfaceVariant";
    // Measured after the scroll, in the same coordinates as the new picture. The pixel near its
    // right end lies beyond the short line of code, on the frame's fill.
    const QRect code = blockRect("int main");
    // The code block's frame is filled with surfaceContainer around the text.
    EXPECT_EQ(QColor(shot.pixel(code.right() - 4, code.center().y())), token("surfaceContainer"));
    EXPECT_TRUE(inkIs(shot, code.adjusted(0, 0, -300, 0), token("surfaceContainer"), token("onSurface"), 8));

    // The chart image (solid green in the fixture) shows below "Chart".
    scrollTo(scope->get<stageview::StageHeadingOffsetsProvider>().value().value("chart"));
    shot = grab();
    shot.save(screenshotDir() + "/presenter-markdown-chart.png");
    // Every fourth pixel in both directions is sampled, one in sixteen, so more than 1000 hits
    // stand for roughly 16,000 pixels of exactly this colour. Blended edge pixels do not count,
    // and stray ones cannot reach the limit.
    int green = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            green += shot.pixelColor(x, y) == QColor(0x22, 0x88, 0x44);
    EXPECT_GT(green, 1000);
}

TEST_F(PresenterWindow, HeadingOffsetsAreTheLaidOutPositionsAndJumpsGoThere)
{
    const Workspace w = activeWorkspace();
    // Two headings share a text (and so a slug) early and late in the document.
    const Slot deck = addMarkdown(w.id(), "Deck", readDeck() + "## Notes\n\nEarly.\n\n" + longDocument() + "## Notes\n\nLate.\n");
    select(deck.id());
    mount();
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(deck.id(), "quarterly-review"); }));
    orvanta::test::drainEvents();

    auto *binding = documentView()->property("binding").value<stage::MarkdownDocumentBinding *>();
    const auto &offsets = scope->get<stageview::StageHeadingOffsetsProvider>().value();
    QQuickItem *text = textEdit();
    QTextDocument *doc = text->property("document").value<QTextDocument *>();
    // Without this the loop below would have nothing to compare and would pass on an empty
    // document.
    ASSERT_FALSE(binding->headings().isEmpty());
    // The shared map keeps the last of the headings that share a slug.
    QHash<QString, int> lastBlock;
    // A later heading overwrites an earlier one with the same slug, which rebuilds the rule of the
    // shared map from the binding's own list.
    for (const auto &h : binding->headings())
        lastBlock[h.slug] = h.blockNumber;
    for (auto it = lastBlock.cbegin(); it != lastBlock.cend(); ++it) {
        const QRectF r = doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(it.value()));
        // Position in the scroll content: the text's top plus the block's top.
        EXPECT_NEAR(offsets.value(it.key()), text->y() + r.top(), 1.0) << it.key().toStdString();
    }
    EXPECT_GT(offsets.value("results"), 64 + 28 * 7 + 40) << "the wrapped paragraph pushes it below the estimate";

    // An outline jump animates to the heading and clears the request.
    auto &jumps = scope->get<stageview::TocJumpRequestNotifier>();
    jumps.requestJump({ 2, "Section 3", QString("section-3") }, deck.id());
    // The request is cleared only when the animation has arrived, which is why the scroll position
    // can be compared right after this wait.
    ASSERT_TRUE(waitUntil([&] { return !jumps.value().has_value(); }));
    EXPECT_NEAR(flickable()->property("contentY").toDouble(), offsets.value("section-3"), 0.5);
    EXPECT_NEAR(blockRect("Section 3").top(), sceneRect(item("stageArea")).top(), 1.0) << "heading at the stage top";
    // The reported offset is a separate value from the flickable's position and may come a little
    // later, so it has its own wait.
    ASSERT_TRUE(waitUntil([&] {
        return qAbs(scope->get<stageview::StageScrollOffsetProvider>().value() - offsets.value("section-3")) < 0.5;
    })) << "scroll reported";

    // The first of two headings that share a slug, not the last the shared map holds.
    jumps.requestJump({ 2, "Notes", QString("notes") }, deck.id(), 0);
    // The zero passed with the request names the entry in the outline, since the slug alone cannot
    // tell the two "Notes" apart.
    ASSERT_TRUE(waitUntil([&] { return !jumps.value().has_value(); }));
    EXPECT_NEAR(blockRect("Notes").top(), sceneRect(item("stageArea")).top(), 1.0) << "the early heading at the top";
    // The shared offset belongs to the late heading. Lying more than 1000 above it shows that the
    // jump did not use the shared map.
    EXPECT_LT(flickable()->property("contentY").toDouble(), offsets.value("notes") - 1000);

    // An id without an offset only clears the request.
    const double before = flickable()->property("contentY").toDouble();
    jumps.requestJump({ 2, "Gone", QString("nowhere") }, deck.id());
    // No wait here: with nothing to animate, the request is dropped within the call and the
    // position stays as it was.
    EXPECT_FALSE(jumps.value().has_value());
    EXPECT_EQ(flickable()->property("contentY").toDouble(), before);
    // Another slot's request is left for that slot's stage.
    jumps.requestJump({ 2, "Section 1", QString("section-1") }, "other-slot");
    // Events are handled first to give this stage a chance to react; only then does a request that
    // is still pending mean that it was left alone.
    orvanta::test::drainEvents();
    EXPECT_TRUE(jumps.value().has_value());
}

TEST_F(PresenterWindow, ScrollIsRestoredOncePerSlotAfterSwitching)
{
    const Workspace w = activeWorkspace();
    const Slot a = addMarkdown(w.id(), "Long", longDocument());
    const Slot b = addMarkdown(w.id(), "Deck", readDeck());
    select(a.id());
    mount();
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(a.id(), "section-1"); }));
    // Kept only to compare addresses after the switch. The item may be gone by then, so it must
    // not be dereferenced.
    QQuickItem *stageA = stage();
    scrollTo(800);
    auto &preserved = scope->get<stageview::PreservedSlotScrollOffsetProvider>();
    // The switch has to wait until the offset is stored under the slot's id, otherwise there would
    // be nothing to return to.
    ASSERT_TRUE(waitUntil([&] { return preserved.offsetFor(a.id()) == 800.0; }));
    EXPECT_EQ(scope->get<stageview::StageScrollOffsetProvider>().value(), 800.0);

    select(b.id());
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(b.id(), "quarterly-review"); }));
    EXPECT_NE(stage(), stageA) << "a new stage for another slot";
    EXPECT_EQ(flickable()->property("contentY").toDouble(), 0.0) << "B starts at the top";
    // The shared offset follows the new stage down to 0, while the 800 of the first slot stays in
    // the preserved map.
    EXPECT_EQ(scope->get<stageview::StageScrollOffsetProvider>().value(), 0.0);

    select(a.id());
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(a.id(), "section-1"); }));
    // Restoring comes after the document and its offsets are there, so it is waited for
    // separately. The same number is stored and set back, so exact equality is expected.
    ASSERT_TRUE(waitUntil([&] { return flickable()->property("contentY").toDouble() == 800.0; }));
    EXPECT_EQ(scope->get<stageview::StageScrollOffsetProvider>().value(), 800.0);
    const QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-restored.png");

    // A preserved offset beyond the end is clamped to the end.
    preserved.setFor(b.id(), 100000);
    select(b.id());
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(b.id(), "quarterly-review"); }));
    QQuickItem *flick = flickable();
    // The furthest position shows the document's last line at the bottom: a content height of 1500
    // in a view 800 high would give 700.
    const double maxScroll = flick->property("contentHeight").toDouble() - flick->height();
    // If the deck fitted on the stage, the limit would be 0 and the clamp could not be told from a
    // plain start at the top.
    ASSERT_GT(maxScroll, 0);
    ASSERT_TRUE(waitUntil([&] { return flick->property("contentY").toDouble() == maxScroll; }));
    EXPECT_EQ(scope->get<stageview::StageScrollOffsetProvider>().value(), maxScroll);
}

TEST_F(PresenterWindow, SettingsButtonIsGoneAndInertWhileRecording)
{
    activeWorkspace();
    mount();
    QQuickItem *settings = item("settingsHeaderButton");
    QQuickItem *sidebar = item("sidebarHeaderButton");
    ASSERT_TRUE(settings && sidebar);
    const QRect stageArea = sceneRect(item("stageArea"));
    // Placement: 40 × 40, sidebar button left 16 top 20, settings button right 16 top 20.
    EXPECT_EQ(sceneRect(sidebar), QRect(stageArea.left() + 16, 20, 40, 40));
    // QRect::right() is the last pixel inside, so 1 is added to get the edge. For a stage whose
    // last pixel is 1279, the button starts at 1280 - 16 - 40 = 1224.
    EXPECT_EQ(sceneRect(settings), QRect(stageArea.right() + 1 - 16 - 40, 20, 40, 40));
    EXPECT_EQ(sidebar->property("iconName").toString(), "menu_open");

    const QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-header-buttons.png");
    const QRect s = sceneRect(settings);
    // The leftmost column at half height is on the border and away from the rounded corners.
    EXPECT_EQ(QColor(shot.pixel(s.left(), s.center().y())).rgb(), token("outlineVariant").rgb()) << "1 px border";
    EXPECT_TRUE(inkIs(shot, s.adjusted(8, 8, -8, -8), token("surface"), token("onSurfaceVariant"), 8)) << "gear icon";

    // Remembered while the button is shown, so later clicks land on the same spot after it has
    // been hidden.
    const QPoint settingsCentre = s.center();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, settingsCentre);
    EXPECT_EQ(targets->settingsOpened, 1);

    auto &recording = scope->get<RecordingStateNotifier>();
    // The order matters: the first round starts a recording and the second pauses that same one,
    // without a stop in between.
    for (auto enter : { &RecordingStateNotifier::start, &RecordingStateNotifier::pause }) {
        (recording.*enter)();
        ASSERT_TRUE(waitUntil([&] { return !settings->isVisible(); }));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, settingsCentre);
        EXPECT_EQ(targets->settingsOpened, 1)
            << "not clickable while " << recStateText(recording.value()).toStdString();
        // The control for the check above: a click in the same state does arrive at the sidebar
        // button, so the missing settings click is not due to lost input.
        const int cycles = targets->sidebarCycles;
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(sidebar).center());
        EXPECT_EQ(targets->sidebarCycles, cycles + 1) << "the sidebar button still works";
    }
    const QImage recordingShot = grab();
    // The two pixels are in one column, one at the old button's centre and one 20 below its lower
    // edge, where there is only background.
    EXPECT_EQ(QColor(recordingShot.pixel(s.center())), QColor(recordingShot.pixel(s.center().x(), s.bottom() + 20)))
        << "nothing drawn where the button was";
    recording.stop();
    ASSERT_TRUE(waitUntil([&] { return settings->isVisible(); }));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, settingsCentre);
    // One click before the recording and one after it; the two in between left no trace.
    EXPECT_EQ(targets->settingsOpened, 2);
}

TEST_F(PresenterWindow, ControlBarInTheDrawerDrivesTheScreen)
{
    activeWorkspace();
    mount();
    auto &drawer = scope->get<chrome::ChromeDrawerNotifier>();
    drawer.openOnHover();
    QQuickItem *panel = item("chromeDrawerPanel");
    ASSERT_TRUE(panel);
    // The panel slides in, and the positions measured below are right only when it has come to
    // rest at 0.
    ASSERT_TRUE(waitUntil([&] { return panel->x() == 0.0; }, 5000));
    // The drawer sits at the stage's right edge, 400 high and vertically centred.
    const QRect stageArea = sceneRect(item("stageArea"));
    const QRect body = sceneRect(item("chromeDrawerBody"));
    // Both values are last pixels inside their rectangles, so their difference is the margin of 12
    // without the usual 1.
    EXPECT_EQ(body.right(), stageArea.right() - 12);
    EXPECT_EQ(body.height(), 400);
    EXPECT_EQ(body.center().y(), stageArea.center().y());

    // Idle: the stop button's square is empty but kept.
    EXPECT_FALSE(item("stopButton")->isVisible());
    // The slot keeps its size while the button is hidden, so the other buttons do not move when a
    // recording starts.
    EXPECT_EQ(sceneRect(item("stopSlot")).size(), QSize(48, 48));

    auto *state = view->rootObject()->findChild<PresenterScreenState *>("presenterScreenState");
    ASSERT_TRUE(state);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(item("microphoneButton")).center());
    EXPECT_TRUE(state->microphoneMuted());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(item("recordButton")).center());
    // The state changes within the click, while the stop button follows through the bindings and
    // is waited for.
    EXPECT_EQ(scope->get<RecordingStateNotifier>().value(), RecState::recording);
    EXPECT_TRUE(waitUntil([&] { return item("stopButton")->isVisible(); }));
    grab().save(screenshotDir() + "/presenter-drawer-recording.png");
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(item("stopButton")).center());
    EXPECT_EQ(scope->get<RecordingStateNotifier>().value(), RecState::idle);
}

TEST_F(PresenterWindow, RecoverySheetOpensOnAStopAndOutsideClicksDoNotCloseIt)
{
    activeWorkspace();
    mount();
    auto &controller = scope->get<RecoverySheetController>();
    // Setting the outcome directly stands in for a recording that failed, so no recorder is
    // needed.
    controller.set(StopOutcomeFailed { "The recorder stopped unexpectedly" });
    // Looked up as a plain QObject and read through properties, so the test does not require the
    // sheet to be an item.
    QObject *sheet = view->rootObject()->findChild<QObject *>("recoverySheet");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
    EXPECT_EQ(sheet->property("title").toString(), "Recording failed");
    grab().save(screenshotDir() + "/presenter-recovery-sheet.png");

    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(10, 10));
    // Without handling events first, the sheet would look open merely because the click had not
    // been worked off.
    orvanta::test::drainEvents();
    EXPECT_TRUE(sheet->property("opened").toBool()) << "not dismissed by a click outside";
    EXPECT_TRUE(controller.value().has_value());

    auto *close = view->rootObject()->findChild<QQuickItem *>("recoverySheetClose");
    ASSERT_TRUE(close);
    // The button must be laid out before its centre is used; with no width the click would go to
    // the wrong place.
    ASSERT_TRUE(waitUntil([&] { return close->isVisible() && close->width() > 0; }));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(close).center());
    ASSERT_TRUE(waitUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_FALSE(controller.value().has_value()) << "closing clears the outcome";
}

TEST_F(PresenterWindow, UnreadableSourceShowsTheErrorInPlaceOfTheDocument)
{
    const Workspace w = activeWorkspace();
    const Slot gone = addMarkdown(w.id(), "Gone", "# Soon gone\n");
    // The file goes after the slot has been saved and before the screen opens, so the very first
    // load already fails.
    QFile::remove(gone.source());
    select(gone.id());
    mount();
    ASSERT_TRUE(waitUntil([&] { return item("markdownStageError") && item("markdownStageError")->isVisible(); }));
    // The stage itself exists, but the error takes the place of the document view instead of lying
    // over it.
    EXPECT_EQ(documentView(), nullptr);
    EXPECT_EQ(item("markdownStageErrorTitle")->property("text").toString(), "Failed to load content");
    EXPECT_EQ(item("markdownStageErrorText")->property("text").toString(), "Slot file not found.");
    const QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-markdown-error.png");
    EXPECT_TRUE(inkIs(shot, sceneRect(item("markdownStageErrorTitle")), token("surface"), token("onSurface"), 8));

    // The file comes back and a live reload reads it: the document replaces the error.
    QFile f(gone.source());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# Back again\n");
    // Closed before the reload signal, so the stage cannot read a file that is still empty.
    f.close();
    scope->get<HotReloadSignalProvider>().bump(gone.id());
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(gone.id(), "back-again"); }));
    EXPECT_FALSE(item("markdownStageError")->isVisible());
}

// The slot list sidebar and the outline panel in the presenter screen, used with the mouse.

namespace {

// Repeaters' delegates hang in the visual tree, not always under their QObject parent.
void visualItems(QQuickItem *root, QList<QQuickItem *> &out)
{
    // Adds the item itself and then each subtree in child order, so a parent stands before its
    // children and siblings keep their order.
    out.append(root);
    for (QQuickItem *child : root->childItems())
        visualItems(child, out);
}

QQuickItem *visualItem(QQuickView &view, const QString &name)
{
    QList<QQuickItem *> all;
    // Starts at the window's content item and not at the root object, so items placed beside the
    // page are found too. The first match is returned whether visible or not, and null when there
    // is none.
    visualItems(view.contentItem(), all);
    for (QQuickItem *i : all)
        if (i->objectName() == name)
            return i;
    return nullptr;
}

} // namespace

TEST_F(PresenterWindow, ClickingATileSwitchesTheStage)
{
    const Workspace w = activeWorkspace();
    const Slot a = addMarkdown(w.id(), "Long", longDocument());
    const Slot b = addMarkdown(w.id(), "Deck", readDeck());
    select(a.id());
    mount();
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(a.id(), "section-1"); }));
    QQuickItem *tile = nullptr;
    // The tile is looked up anew on each try, because delegates may be created or replaced while
    // the list fills. The pointer from the successful try is the one that gets clicked.
    ASSERT_TRUE(waitUntil([&] {
        tile = visualItem(*view, "slotTile-" + b.id());
        return tile && tile->isVisible() && tile->width() > 0;
    }));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(tile).center());
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(b.id(), "quarterly-review"); }));
    // The click sets the selection, and the active slot is derived from it; the stage has already
    // followed.
    EXPECT_EQ(scope->get<ActiveSlotIdProvider>().value(), b.id());
    ASSERT_TRUE(waitUntil([&] { return visualItem(*view, "tocPanel-" + b.id()) != nullptr; }))
        << "the outline follows the slot on stage";
}

TEST_F(PresenterWindow, OutlineEntriesJumpToTheirHeadingAndTheHighlightFollowsTheScroll)
{
    const Workspace w = activeWorkspace();
    const Slot deck = addMarkdown(w.id(), "Deck", readDeck() + longDocument());
    select(deck.id());
    mount();
    ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(deck.id(), "section-3"); }));
    // An outline row, found by the text it shows.
    auto entryNamed = [&](const QString &text) -> QQuickItem * {
        QList<QQuickItem *> all;
        visualItems(view->contentItem(), all);
        // The object name narrows the search to this slot's outline, and the text of a direct
        // child picks the row. This keeps the test independent of the row's index.
        for (QQuickItem *i : all) {
            if (!i->objectName().startsWith("tocEntry-" + deck.id() + "-"))
                continue;
            for (QQuickItem *child : i->childItems())
                if (child->property("text").toString() == text)
                    return i;
        }
        return nullptr;
    };
    QQuickItem *entry = nullptr;
    // The assignment inside the condition is intended: it keeps the row that was found and fails
    // the try when there is none.
    ASSERT_TRUE(waitUntil([&] { return (entry = entryNamed("Section 3")) && entry->isVisible(); }));
    QQuickItem *list = item("sidebarListScroll");
    ASSERT_TRUE(list);
    // Bring the entry into view in the sidebar's scroll area (a Flickable) once the outline
    // has its final rows, then click it.
    auto *content = list->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(content);
    QRect last;
    // Each try places the entry near the middle of the list: at 900 in the content of a list 400
    // high, it scrolls to 700, and never below 0. The position is set again every time, since rows
    // may still be added above.
    ASSERT_TRUE(waitUntil([&] {
        list->setProperty("contentY", qMax(0.0, entry->mapToItem(content, QPointF(0, 0)).y() - list->height() / 2));
        waitUntil([] { return false; }, 150);
        const QRect now = sceneRect(entry);
        // Settled means the same rectangle in two tries 150 ms apart, with its centre inside the
        // visible list. The first try has nothing to compare with but an empty rectangle.
        const bool settled = now == last && sceneRect(list).contains(now.center());
        last = now;
        return settled;
    }));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(entry).center());
    const auto &offsets = scope->get<stageview::StageHeadingOffsetsProvider>().value();
    // The jump is animated, so the position is polled. The message reports where the stage stopped
    // and whether the request is still pending.
    ASSERT_TRUE(waitUntil([&] {
        return qAbs(flickable()->property("contentY").toDouble() - offsets.value("section-3")) < 1.0;
    })) << "stage at "
        << flickable()->property("contentY").toDouble() << ", heading at " << offsets.value("section-3")
        << ", jump pending " << scope->get<stageview::TocJumpRequestNotifier>().value().has_value();
    EXPECT_NEAR(blockRect("Section 3").top(), sceneRect(item("stageArea")).top(), 1.0) << "heading at the stage top";
    ASSERT_TRUE(waitUntil([&] { return entry->property("highlighted").toBool(); })) << "the clicked heading is lit";

    // Scrolling the stage by hand moves the highlight to the heading on top.
    scrollTo(offsets.value("section-7") + 5);
    // The stage was scrolled 5 past this heading, which makes it the last one reached. Its row is
    // looked up again by text.
    QQuickItem *seven = entryNamed("Section 7");
    ASSERT_TRUE(seven);
    ASSERT_TRUE(waitUntil([&] { return seven->property("highlighted").toBool(); }));
    // The highlight moves from one row to the other; the clicked entry does not keep it.
    EXPECT_FALSE(entry->property("highlighted").toBool());
}

TEST_F(PresenterWindow, SidebarStatesInALightAndADarkPreset)
{
    for (const char *preset : { "krellinLight", "krellinDark" }) {
        Workspace w = orvanta::test::awaitTask(
            scope->get<WorkspaceRepo>().create(QString("Acme ") + preset, std::nullopt, QString::fromLatin1(preset)));
        // Awaited before the theme is fed below, because the colours are taken from the
        // configuration that names this workspace as active.
        orvanta::test::awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
        // The shell feeds the theme from the saved configuration; here the test does.
        scope->get<PreviewThemeProvider>().setSavedConfiguration(*scope->get<AppConfigNotifier>().state().data());
        // The preset is part of the title and therefore of the file name, so the second round does
        // not write over the files of the first.
        const Slot deck = addMarkdown(w.id(), QString("Deck") + preset, readDeck());
        addMarkdown(w.id(), QString("Appendix") + preset, longDocument());
        select(deck.id());
        // The window is mounted only in the first round. The second one switches workspace, theme
        // and slot in the open window.
        if (!view)
            mount();
        auto &sidebar = scope->get<sidebar::SidebarStateNotifier>();
        // The list is in the order in which cycleState() steps through the states, starting from
        // open. After three calls the sidebar is open again.
        for (const char *state : { "open", "semiOpen", "hidden" }) {
            ASSERT_TRUE(waitUntil([&] { return showsDocumentOf(deck.id(), "quarterly-review"); }));
            ASSERT_TRUE(waitUntil([&] { return sidebar.stateName() == QLatin1String(state); }, 30000))
                << "state " << state << " is " << sidebar.stateName().toStdString();
            // The column's width is animated towards the value of the notifier, so the picture
            // waits until both agree.
            ASSERT_TRUE(waitUntil([&] { return item("sidebarArea")->width() == sidebar.width(); }, 30000));
            grab().save(screenshotDir() + QString("/sidebar-%1-%2.png").arg(preset, state));
            sidebar.cycleState();
        }
        // Back to open for the next preset.
        ASSERT_TRUE(waitUntil([&] { return sidebar.stateName() == QLatin1String("open"); }, 30000));
    }
}

TEST_F(PresenterWindow, ErrorPillsShowAtTheTopAndClose)
{
    mount();
    auto &notices = scope->get<NoticeQueue>();
    notices.pushErrorPill("Recording failed: Output folder not configured. Set it in workspace settings.");
    notices.pushErrorPill("Audio sidecar failed: disk full — video saved OK");
    ASSERT_TRUE(waitUntil([&] {
        // Existing is not enough: the pill needs a height before the positions below mean
        // anything.
        QQuickItem *p = visualItem(*view, "errorPill");
        return p && p->isVisible() && p->height() > 0;
    }));
    QList<QQuickItem *> all;
    visualItems(view->contentItem(), all);
    QList<QQuickItem *> pills;
    // Both pills have the same object name, so they are collected in tree order, which is the
    // order in which they were pushed.
    for (QQuickItem *i : all)
        if (i->objectName() == "errorPill")
            pills << i;
    ASSERT_EQ(pills.size(), 2);
    // Until the column is laid out both pills may lie on top of each other, so the measurements
    // wait for the second to be below the first.
    ASSERT_TRUE(waitUntil([&] { return sceneRect(pills[1]).top() > sceneRect(pills[0]).bottom(); }));
    const QRect stageArea = sceneRect(item("stageArea"));
    const QRect first = sceneRect(pills[0]);
    EXPECT_EQ(first.top(), 16);
    EXPECT_EQ(first.width(), 520);
    EXPECT_NEAR(first.center().x(), stageArea.center().x(), 1);
    // bottom() is the last pixel inside the first pill; 1 leads to the edge and 8 is the gap
    // between pills.
    EXPECT_EQ(sceneRect(pills[1]).top(), first.bottom() + 1 + 8);

    const QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-error-pills.png");
    const QColor error = scope->get<ThemeSingleton>().colorScheme().value("error").value<QColor>();
    // Six pixels in from the left edge, at half height, only the pill's own fill is expected and
    // no text or icon.
    EXPECT_EQ(QColor(shot.pixel(first.left() + 6, first.center().y())).rgb(), error.rgb());

    // The first match in the tree belongs to the first pill, so the second message is the one that
    // must remain.
    QQuickItem *close = visualItem(*view, "errorPillClose");
    ASSERT_TRUE(close);
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(close).center());
    ASSERT_TRUE(waitUntil([&] { return notices.pills().size() == 1; }));
    EXPECT_EQ(notices.pills().first().text, "Audio sidecar failed: disk full — video saved OK");
}

TEST_F(PresenterWindow, WebcamBubbleWithInitialsNameAndTitleDragsAndSizes)
{
    // Saved before the window is mounted. The nested copyWith calls replace only the identity and
    // keep the other settings.
    orvanta::test::awaitTask(scope->get<AppConfigNotifier>().update([](const AppConfig &c) {
        return c.copyWith({ .globalSettings = c.globalSettings().copyWith({ .presenterIdentity
            = PresenterIdentity({ .displayName = QString("Ada Lovelace"), .title = QString("Analyst") }) }) });
    }));
    const Workspace w = activeWorkspace();
    mount();
    QQuickItem *box = visualItem(*view, "draggableBox");
    ASSERT_TRUE(box);
    ASSERT_TRUE(waitUntil([&] { return box->isVisible(); }));
    // With the stage spanning 260 to 1280 and 0 to 800, the medium box of 336 by 382 starts at
    // 1280 - 32 - 336 = 912 and 800 - 32 - 382 = 386.
    const QRect stageArea = sceneRect(item("stageArea"));
    // Default placement: M, bottom-right inside 32.
    EXPECT_EQ(sceneRect(box), QRect(stageArea.right() + 1 - 32 - 336, stageArea.bottom() + 1 - 32 - 382, 336, 382));
    EXPECT_EQ(visualItem(*view, "identityName")->property("text").toString(), "Ada Lovelace");
    EXPECT_EQ(visualItem(*view, "identityTitle")->property("text").toString(), "Analyst");
    EXPECT_EQ(visualItem(*view, "initialsText")->property("text").toString(), "AL");

    QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-webcam-bubble.png");
    const QRect circle = sceneRect(visualItem(*view, "smallCameraFrame"));
    // Sampled 40 pixels in from the circle's left side at half height, left of the letters in the
    // middle.
    EXPECT_EQ(QColor(shot.pixel(circle.left() + 40, circle.center().y())).rgb(), token("presenterAvatar").rgb())
        << "no camera: the initials cover fills the circle";
    EXPECT_TRUE(inkIs(shot, sceneRect(visualItem(*view, "initialsText")), token("presenterAvatar"),
        token("presenterName"), 8));
    EXPECT_TRUE(inkIs(shot, sceneRect(visualItem(*view, "identityName")), token("surface"),
        token("presenterName"), 8));

    // Drag far past the top-left corner: it stops at the edge and that place is saved.
    const QPoint from = sceneRect(box).center();
    // The pointer travels in twenty steps of 60, 1200 in each direction, instead of one leap, so
    // the movement is seen as a drag.
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    for (int i = 1; i <= 20; ++i)
        QTest::mouseMove(view.get(), from - QPoint(i * 60, i * 60));
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from - QPoint(1200, 1200));
    // Both ends are awaited: the placement in the saved workspace and the box on the screen. The
    // workspace may be missing for a moment, hence the null check.
    ASSERT_TRUE(waitUntil([&] {
        const Workspace *now = scope->get<ActiveWorkspaceProvider>().workspace();
        return now && now->webcamPlacement().dx() == 0 && now->webcamPlacement().dy() == 0
            && sceneRect(box).topLeft() == stageArea.topLeft();
    })) << sceneRect(box).x() << "," << sceneRect(box).y();
    Q_UNUSED(w);

    // The size selector shows on hover while idle; L grows the circle around its centre.
    QTest::mouseMove(view.get(), sceneRect(box).center());
    QQuickItem *large = visualItem(*view, "scaleStepL");
    ASSERT_TRUE(large);
    ASSERT_TRUE(waitUntil([&] { return large->isVisible() && large->parentItem()->opacity() > 0; }));
    // The selector fades in; the click waits for full opacity so that it goes to a control that is
    // completely shown.
    ASSERT_TRUE(waitUntil([&] { return visualItem(*view, "webcamSizeSelector")->opacity() == 1.0; }));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, sceneRect(large).center());
    // The letter L stands for scale 3, and the choice is read back from the saved workspace and
    // not from the button.
    ASSERT_TRUE(waitUntil([&] { return scope->get<ActiveWorkspaceProvider>().workspace()->webcamPlacement().scale() == 3.0; }));
    ASSERT_TRUE(waitUntil([&] { return box->width() == 504; }));
    // Growing from 336 to 504 and from 382 to 550 adds 168 each way. Keeping the centre would put
    // the corner at -84, -84 from the stage's, and the clamp brings it back to 0, 0.
    EXPECT_EQ(sceneRect(box).topLeft(), stageArea.topLeft()) << "centre kept, then clamped into the stage";

    // While recording the selector is not offered.
    scope->get<RecordingStateNotifier>().start();
    ASSERT_TRUE(waitUntil([&] { return !visualItem(*view, "webcamSizeSelector")->isVisible(); }));
    scope->get<RecordingStateNotifier>().stop();
}

TEST_F(PresenterWindow, FullstageToggleCapturesOnceAndFlashes)
{
    mount();
    QQuickItem *box = visualItem(*view, "draggableBox");
    ASSERT_TRUE(waitUntil([&] { return box && box->isVisible(); }));
    auto &fullstage = scope->get<WebcamFullstageController>();
    auto &action = scope->get<ToggleWebcamFullstageAction>();
    // Attached before the first run, so it sees every change of the full-stage value.
    QSignalSpy toggles(&fullstage, &WebcamFullstageController::changed);
    // Twice quickly: the second arrives while the first capture runs and is ignored.
    action.run();
    // With the small circle on screen the action first has to take its picture, so it is still
    // busy when run() returns.
    EXPECT_TRUE(action.busy());
    action.run();
    // One change, not two: had the second call been accepted, it would have switched full stage
    // off again.
    ASSERT_TRUE(waitUntil([&] { return toggles.size() == 1; }));
    EXPECT_TRUE(fullstage.value());
    EXPECT_FALSE(action.busy());
    EXPECT_TRUE(scope->get<LastCameraFrame>().hasFrame()) << "the small circle was captured";
    QQuickItem *loader = visualItem(*view, "fullstageLoader");
    ASSERT_TRUE(loader);
    // The full-stage view is created on demand, so its item is awaited by existence before
    // anything in it is read.
    ASSERT_TRUE(waitUntil([&] { return visualItem(*view, "fullstageWebcam") != nullptr; }));
    EXPECT_FALSE(box->isVisible()) << "the small overlay hides during full stage";
    EXPECT_TRUE(waitUntil([&] { return visualItem(*view, "fullstageTransitionContent")->opacity() > 0.5; }));
    const QImage shot = grab();
    shot.save(screenshotDir() + "/presenter-fullstage-flash.png");
    // The flash ends and lets the picture go.
    ASSERT_TRUE(waitUntil([&] { return !scope->get<LastCameraFrame>().hasFrame(); }));
    // The frame is released and the flash faded out before the next picture, which therefore shows
    // the plain full stage.
    ASSERT_TRUE(waitUntil([&] { return visualItem(*view, "fullstageTransitionContent")->opacity() == 0; }));
    grab().save(screenshotDir() + "/presenter-fullstage.png");
    EXPECT_TRUE(visualItem(*view, "fullstageCameraFrame")->isVisible());

    // Webcam hidden: nothing on screen to capture, the toggle still happens.
    view->rootObject()->property("screenState").value<PresenterScreenState *>()->toggleWebcam();
    // Hiding the webcam removes the item altogether, so the action finds nothing to capture.
    ASSERT_TRUE(waitUntil([&] { return visualItem(*view, "fullstageWebcam") == nullptr; }));
    action.run();
    // Checked without a wait: with no picture to take, the toggle happens within run().
    EXPECT_FALSE(fullstage.value());
    EXPECT_FALSE(scope->get<LastCameraFrame>().hasFrame());
}
