// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/outline/domain/tocentry.h"
#include "features/outline/domain/tocslug.h"
#include "features/stage/application/markdowndocumentbinding.h"
#include "features/stage/markdown/documentcanvas.h"
#include "features/stage/markdown/htmlfragment.h"
#include "features/stage/markdown/imagecache.h"
#include "features/stage/markdown/markdownrenderer.h"
#include "main/entry.h"
#include "support/eventloop.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

using namespace orvanta::app;
using namespace orvanta::app::stage;

namespace {

// Used both to read the text and as the document path, against whose folder relative image paths
// are resolved.
const QString kFixture = QStringLiteral(ORVANTA_TEST_DATA "/markdown/deck.md");

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the file does
// not open, the test is marked failed and carries on with an empty text.
QString readFixture()
{
    QFile f(kFixture);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll());
}

/// First fragment whose text contains the needle.
QTextFragment findFragment(const QTextDocument &doc, const QString &needle)
{
    // A fragment is a run of one character format, so a needle that crosses a format change, such
    // as from plain to bold, is not found. The result is then an invalid fragment.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(needle))
                return it.fragment();
    return {};
}

} // namespace

TEST(TocSlug, FollowsTheAnchorRules)
{
    // Spaces and dashes together collapse into one dash and are trimmed at the ends, so "  A -- B
    // " gives "a-b". Accented letters are dropped, not replaced by plain ones: "Café Müller" gives
    // "caf-mller". A title with nothing left gives an empty slug.
    const std::vector<std::pair<QString, QString>> cases = {
        { "Hello, World!", "hello-world" },
        { "  A -- B  ", "a-b" },
        { "Café Müller", "caf-mller" },
        { "Q3 results: 2025", "q3-results-2025" },
        { "---", "" },
        { "", "" },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(outline::slugify(in), out) << in.toStdString();
}

TEST(MarkdownRenderer, RendersGithubFlavouredBlocksWithTheStyleSheet)
{
    QTextDocument doc;
    MarkdownStyle style;
    const auto headings = renderMarkdown(doc, readFixture(), style, kFixture);

    // Fatal, because the lines below index into the list.
    ASSERT_EQ(headings.size(), 3);
    EXPECT_EQ(headings[0].slug, "quarterly-review");
    EXPECT_EQ(headings[1].slug, "results");
    EXPECT_EQ(headings[2].level, 3);

    // blockNumber ties a rendered heading to its block in the document, which is how its format is
    // reached here.
    const QTextBlock h1 = doc.findBlockByNumber(headings[0].blockNumber);
    EXPECT_EQ(h1.text(), "Quarterly Review");
    EXPECT_EQ(h1.charFormat().fontFamilies().toStringList().value(0), "Manrope");
    EXPECT_EQ(h1.charFormat().property(QTextFormat::FontPixelSize).toInt(), 40);
    EXPECT_EQ(h1.blockFormat().bottomMargin(), 24);

    // The search is case-sensitive, so it passes over the title "Quarterly Review" and finds the
    // bold words in the body.
    const QTextFragment body = findFragment(doc, "quarterly review");
    EXPECT_EQ(body.charFormat().fontWeight(), 700);
    EXPECT_EQ(body.charFormat().fontFamilies().toStringList().value(0), "Inter");

    // Table with its header row, task markers, strike-through, inline code, link.
    QTextTable *table = nullptr;
    // Looks at direct children of the root frame, so a table nested in another frame would not be
    // found; with several, the last one wins.
    for (QTextFrame *f : doc.rootFrame()->childFrames())
        if (auto *t = qobject_cast<QTextTable *>(f))
            table = t;
    ASSERT_NE(table, nullptr);
    // The header counts as a row: one header and two body rows.
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), "Q3");
    // The mask drops any vertical alignment bits, which share the same flags value.
    EXPECT_EQ(
        table->cellAt(1, 1).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // A task marker is a ballot box character followed by a tab, checked for a done task and empty
    // for an open one.
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("\u2611\tShip the onboarding")));
    EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("\u2610\tFix every most bugs")));
    EXPECT_TRUE(findFragment(doc, "every").charFormat().fontStrikeOut());
    EXPECT_EQ(findFragment(doc, "inline code").charFormat().background().color(), style.surfaceContainer);
    EXPECT_EQ(findFragment(doc, "https://example.com").charFormat().anchorHref(), "https://example.com");
    EXPECT_TRUE(findFragment(doc, "Quotes are set").charFormat().fontItalic());
    EXPECT_EQ(findFragment(doc, "int main").charFormat().fontFamilies().toStringList().value(0), "JetBrains Mono");

    // A script is neither run nor shown.
    EXPECT_FALSE(doc.toPlainText().contains("never run"));
    EXPECT_FALSE(doc.toPlainText().contains("<script"));
}

// Runs one text with HTML mixed into it through the renderer and checks three things: which words
// remain, which formats the tags turned into, and what became of the two images.
TEST(MarkdownRenderer, RealWorldHtmlShowsItsSafeSubset)
{
    QTemporaryDir dir;
    QImage logo(400, 100, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(dir.filePath("logo.png")));
    // The shapes of real READMEs: a centred header with a logo, comments, keys, notes.
    const QString markdown = QStringLiteral(
        "<!-- introduced_in=v0.10.0 -->\n"
        "<p align=\"center\">\n  <img src=\"logo.png\" alt=\"Logo\" width=\"200\">\n  <br>\n  <b>Fast</b> &amp; small\n</p>\n\n"
        "Press <kbd>Ctrl</kbd>+<kbd>R</kbd> to record; E = mc<sup>2</sup>, H<sub>2</sub>O; <em>really</em>.<br>Next line.\n\n"
        "<details>\n<summary>More</summary>\n\nHidden text shown open.\n\n</details>\n\n"
        "<style>p { color: red }</style>\n\n"
        "<div><span class=\"x\">kept text</span> <iframe src=\"https://example.com\">frame text</iframe></div>\n\n"
        "Inline <!-- a note --> comment and <img src=\"https://example.com/x.png\"> remote image.\n");
    QTextDocument doc;
    // readme.md is not created; its path serves to place logo.png in the same folder.
    renderMarkdown(doc, markdown, MarkdownStyle {}, dir.filePath("readme.md"));
    const QString text = doc.toPlainText();
    // Covers tags, comments, an undecoded entity, and the contents of style and iframe, which must
    // go together with their tags.
    for (const char *hidden : { "introduced_in", "<!--", "a note", "color: red", "frame text", "<p", "<b>", "<kbd>",
             "<details>", "<span", "&amp;" })
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden << " in\n" << text.toStdString();
    for (const char *shown : { "Fast & small", "Ctrl", "More", "Hidden text shown open.", "kept text", "Next line." })
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << " missing from\n" << text.toStdString();

    EXPECT_EQ(findFragment(doc, "Fast").charFormat().fontWeight(), 700);
    QTextBlock fast;
    // Alignment belongs to the block, not the fragment, so the block is searched for separately.
    // The loop has no break and keeps the last match.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains("Fast"))
            fast = b;
    EXPECT_EQ(fast.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(findFragment(doc, "Ctrl").charFormat().fontFamilies().toStringList().value(0), "JetBrains Mono");
    // The first visible "2" is the exponent in mc2, since the one in H2O comes later and the
    // digits in the comment and the width attribute are not shown. This therefore checks the
    // superscript.
    EXPECT_EQ(findFragment(doc, "2").charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_TRUE(findFragment(doc, "really").charFormat().fontItalic());
    EXPECT_EQ(findFragment(doc, "More").charFormat().fontWeight(), 700);
    // The raw text keeps the line separator character, which toPlainText would turn into a
    // newline. That tells a br inside a paragraph from the start of a new paragraph.
    EXPECT_TRUE(doc.toRawText().contains(QStringLiteral("record; E = mc2, H2O; really.") + QChar(QChar::LineSeparator) + "Next line."))
        << doc.toRawText().toStdString();
    // The local logo is a picture; the remote one is never fetched: a broken mark.
    std::vector<QTextImageFormat> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.push_back(it.fragment().charFormat().toImageFormat());
    ASSERT_EQ(images.size(), 2u);
    // The picture keeps its own width of 400: the tag's width of 200 is not applied, and 400
    // already fits the column.
    EXPECT_EQ(images[0].width(), 400);
    EXPECT_EQ(images[1].width(), 48);
}

TEST(MarkdownRenderer, ResolvesRelativeImagesAndMarksBrokenOnes)
{
    QTextDocument doc;
    renderMarkdown(doc, readFixture(), MarkdownStyle {}, kFixture);
    std::vector<QTextImageFormat> images;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                auto f = it.fragment().charFormat().toImageFormat();
                // Counts only images whose names carry the renderer's own prefix.
                if (f.name().startsWith("orvanta-image:"))
                    images.push_back(f);
            }
    ASSERT_EQ(images.size(), 2u);
    // 1440 × 480 fitted into the 720 column keeps its aspect.
    EXPECT_EQ(images[0].width(), 720);
    EXPECT_EQ(images[0].height(), 240);
    // The image format carries the resolved path in a user property, which shows that the relative
    // path was joined to the fixture's folder.
    EXPECT_TRUE(images[0].property(QTextFormat::UserProperty).toString().endsWith("markdown/img/chart.png"));
    EXPECT_EQ(images[1].width(), 48); // broken-image mark
}

namespace {

// The stage's document view on its own, 1200 × 800.
class MarkdownView : public ::testing::Test {
protected:
    // Loads the view without showing it, so that each test can set the source path and the text
    // before the first frame. root stays null if loading fails, and the test body is then skipped.
    void SetUp() override
    {
        // Has to precede setSource, because the QML file's module imports are resolved while it
        // loads.
        view.engine()->addImportPath("qrc:/qt/qml");
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1200, 800);
        view.setSource(QUrl("qrc:/qt/qml/Orvanta/Stage/features/stage/qml/MarkdownView.qml"));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        root = view.rootObject();
    }

    QQuickView view;
    QQuickItem *root = nullptr;
};

} // namespace

TEST_F(MarkdownView, HeadingOffsetsAreTheLaidOutPositions)
{
    // Set ahead of the text, so that the base for relative images is known when the text arrives.
    root->setProperty("sourcePath", kFixture);
    root->setProperty("markdown", readFixture());
    view.show();

    auto *binding = root->property("binding").value<MarkdownDocumentBinding *>();
    ASSERT_NE(binding, nullptr);
    // Rendering and measuring go on after the property is set, so all three headings are waited
    // for before any offset is read.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return binding->headingOffsets().size() == 3; }));
    orvanta::test::drainEvents();

    auto *text = root->findChild<QQuickItem *>("markdownText");
    ASSERT_NE(text, nullptr);
    const QVariantMap offsets = binding->headingOffsets();
    // Offsets are in document coordinates, so the first heading is at zero whatever margin the
    // view puts above the text.
    EXPECT_EQ(offsets.value("quarterly-review").toDouble(), 0.0);
    // The long paragraph wraps, so "Results" sits far lower than a line-count guess.
    QTextDocument *td = text->property("document").value<QTextDocument *>();
    for (const auto &h : binding->headings()) {
        // Just below each offset the view finds its heading's text.
        const int hit = td->documentLayout()->hitTest(QPointF(4, offsets.value(h.slug).toDouble() + 6), Qt::FuzzyHit);
        EXPECT_EQ(td->findBlock(hit).blockNumber(), h.blockNumber) << h.slug.toStdString();
    }
    EXPECT_GT(offsets.value("results").toDouble(), 200.0);

    const QImage shot = view.grabWindow();
    // The picture is saved only when the variable names a folder; the pixel check below runs
    // either way.
    if (const QByteArray out = qgetenv("ORVANTA_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(QString::fromLocal8Bit(out) + "/markdown.png");
    EXPECT_EQ(shot.pixelColor(20, 20), QColor("#F7F7F5")); // surface around the column
}

TEST_F(MarkdownView, LowerBlocksRenderToo)
{
    root->setProperty("sourcePath", kFixture);
    root->setProperty("markdown", readFixture());
    view.show();
    auto *binding = root->property("binding").value<MarkdownDocumentBinding *>();
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return binding->headingOffsets().size() == 3; }));
    const qreal chart = binding->headingOffsets().value("chart").toDouble();
    // Scrolls by the measured offset itself, so a wrong offset would leave the chart out of the
    // picture as well.
    root->setProperty("contentY", chart);
    orvanta::test::drainEvents();
    const QImage shot = view.grabWindow();
    if (const QByteArray out = qgetenv("ORVANTA_SCREENSHOT_DIR"); !out.isEmpty())
        shot.save(QString::fromLocal8Bit(out) + "/markdown-lower.png");
    // The fixture's chart is solid green: it must show below the "Chart" heading.
    int green = 0;
    // Samples every fourth pixel both ways, one in sixteen. The chart at 720 × 240 has 172800
    // pixels, so about 10800 samples when wholly in view; more than 1000 allows for part of it
    // being cut off.
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            green += shot.pixelColor(x, y) == QColor(0x22, 0x88, 0x44);
    EXPECT_GT(green, 1000);
}

TEST(MarkdownRenderer, HeadingsAreKeyedByTheOutlinesIds)
{
    // Each rendered heading carries the id the outline gives its source line, whatever
    // inline markup the line holds; headings the outline does not list get no key.
    const QString md = QStringLiteral("# See [the docs](https://example.org)\n\n"
                                      "## Fish &amp; Chips\n\n"
                                      "### The `main()` function\n\n"
                                      "Underlined *title*\n"
                                      "------------------\n\n"
                                      "> # Quoted\n\n"
                                      "- ## In a list\n\n"
                                      "##### Too deep\n");
    QTextDocument doc;
    const QList<RenderedHeading> headings = renderMarkdown(doc, md, MarkdownStyle {}, QString());
    QStringList keys;
    for (const RenderedHeading &h : headings)
        keys << h.slug;
    QStringList outline;
    for (const outline::TocEntry &e : outline::extractMarkdownToc(md))
        outline << e.id.value_or(QString());
    // The ids come from the source line and not from the shown text: the link's address stays in
    // with its punctuation removed, and "&amp;" leaves "amp".
    EXPECT_EQ(outline,
        (QStringList { "see-the-docshttpsexampleorg", "fish-amp-chips", "the-main-function", "underlined-title" }))
        << outline.join(", ").toStdString();
    // The three empty keys belong to the quoted heading, the one in a list and the level five one.
    // They are rendered but have no entry in the outline.
    EXPECT_EQ(keys, (QStringList { outline[0], outline[1], outline[2], outline[3], "", "", "" }))
        << keys.join(", ").toStdString();
    // Only keyed headings are measured.
    const auto measured = measureHeadings(doc, headings);
    // Four of the seven rendered headings have a key, and they keep their document order.
    ASSERT_EQ(measured.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(measured[i].first, outline[i]);
}

// Nesting this deep would exhaust the stack if each level cost a call, so the depth must be
// bounded. Text below the bound still has to appear on the page.
TEST(MarkdownRenderer, HostileNestingRendersFlatWithoutCrashing)
{
    const struct {
        const char *name;
        QString text;
        QString shown; // text that must be on the page
    } cases[] = {
        { "100 000 quote markers", QStringLiteral(">").repeated(100000) + QStringLiteral(" deep quote"), "deep quote" },
        { "100 000 dash list markers", QStringLiteral("- ").repeated(100000) + QStringLiteral("deep dash"), "deep dash" },
        { "100 000 star list markers", QStringLiteral("* ").repeated(100000) + QStringLiteral("deep star"), "deep star" },
        { "a line of 100 000 stars", QStringLiteral("*").repeated(100000) + QStringLiteral("\n\nafter the stars"),
            "after the stars" },
        { "100 000 nested emphasis", QStringLiteral("*a ").repeated(100000) + QStringLiteral("deep emphasis"),
            "deep emphasis" },
        { "100 000 nested links", QStringLiteral("[").repeated(100000) + QStringLiteral("deep link"), "deep link" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        QElapsedTimer timer;
        timer.start();
        renderMarkdown(doc, c.text, MarkdownStyle {}, QString());
        // The time is printed for information; no limit is asserted.
        std::printf("%s: rendered in %lld ms\n", c.name, static_cast<long long>(timer.elapsed()));
        // On failure only the last 80 characters are printed, because the whole page may hold 100
        // 000 markers.
        EXPECT_TRUE(doc.toPlainText().contains(c.shown)) << doc.toPlainText().right(80).toStdString();
        // The outline reads the same text in a pass of its own, so it has to cope with the same
        // nesting.
        EXPECT_NO_THROW(outline::markdownTocByLine(c.text));
    }
}

TEST(MarkdownRenderer, ImagesThatCannotBeShownSafelyAreBrokenAtOnce)
{
    QTemporaryDir dir;
    // Opening a pipe that has no writer blocks, so the reader must recognise it before opening it
    // the ordinary way.
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = dir.filePath("device.png");
    // The link has an image's name but leads to a device that delivers bytes without end, so the
    // check has to look at the target and not at the name.
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString huge = dir.filePath("huge.png");
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte above the limit, the smallest size that must be refused.
        ASSERT_TRUE(f.resize(kMaxImageBytes + 1)); // sparse: nothing is written
    }
    // A bitmap header announcing 20000 × 20000 pixels (400 megapixels) and no pixels.
    const QString giant = dir.filePath("giant.bmp");
    {
        QImage small(4, 4, QImage::Format_RGB32);
        small.fill(Qt::red);
        ASSERT_TRUE(small.save(giant, "BMP"));
        QFile f(giant);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // At four bytes a pixel, 20000 × 20000 would take 1.6 GB, so the size has to be judged
        // from the header before any pixels are allocated.
        const qint32 side = 20000;
        // The width follows the 14-byte file header and the 4-byte length of the info header,
        // hence offset 18; the height comes four bytes later at 22.
        std::memcpy(bytes.data() + 18, &side, 4); // width (little-endian)
        std::memcpy(bytes.data() + 22, &side, 4); // height
        // readAll left the position at the end, so without the seek the patched bytes would be
        // appended after the intact header.
        f.seek(0);
        f.write(bytes);
    }
    const QString good = dir.filePath("good.png");
    {
        QImage picture(2000, 1000, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        ASSERT_TRUE(picture.save(good));
    }
    for (const QString &path : { fifo, device, huge, giant }) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(readImageFile(path, 720).isNull());
        // A read stuck on the pipe would hang the test here; the limit catches one that returns
        // but has done far too much work first.
        EXPECT_LT(timer.elapsed(), 1000);
    }
    // 2000 × 1000 scaled to a width of 720 is a factor of 0.36, which gives a height of 360.
    const QImage shown = readImageFile(good, 720);
    EXPECT_EQ(shown.size(), QSize(720, 360)) << "decoded at the size shown";

    // In a document: broken marks, and the one good picture.
    QTextDocument doc;
    renderMarkdown(doc, QStringLiteral("![](pipe.png) ![](device.png) ![](huge.png) ![](giant.bmp) ![](good.png)"),
        MarkdownStyle {}, dir.filePath("deck.md"));
    int images = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                ++images;
    // A refused file still leaves an image in the text, its broken mark, so all five references
    // are counted.
    EXPECT_EQ(images, 5);
}

TEST(MarkdownRenderer, ImagesDecodedBeforehandAreWhatTheRenderShows)
{
    // The stage decodes on a worker and the render on the GUI thread only looks up: once
    // decoded, the files are not read again (here they are gone by then).
    QTemporaryDir dir;
    // One picture is referenced from Markdown, one from an HTML tag and one from inside a script,
    // where it must not count as an image.
    for (const char *name : { "a.png", "b.png", "hidden.png" }) {
        QImage picture(1440, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(dir.filePath(name)));
    }
    const QString source = QStringLiteral(
        "![a](a.png)\n\n<p align=\"center\"><img src=\"b.png\"></p>\n\n<script>x = '<img src=\"hidden.png\">'</script>\n");
    std::shared_ptr<ParsedMarkdown> parsed = ParsedMarkdown::parse(source);
    ASSERT_TRUE(parsed->hasImages());
    // Uses the same document path and the column width of 720, so that the render finds what was
    // decoded here.
    parsed->decodeImages(dir.filePath("deck.md"), 720);
    ASSERT_TRUE(QFile::remove(dir.filePath("a.png")));
    ASSERT_TRUE(QFile::remove(dir.filePath("b.png")));

    QTextDocument doc;
    MarkdownRenderJob job(doc, parsed, MarkdownStyle {}, dir.filePath("deck.md"));
    // The unlimited budget lets the job finish in a single step, so no loop is needed.
    job.step(std::chrono::nanoseconds::max());
    QList<QSizeF> shown;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                shown.push_back(QSizeF(f.toImageFormat().width(), f.toImageFormat().height()));
    // 1440 × 400 fitted to 720 gives 720 × 200. A lookup that failed would show the 48 wide mark
    // instead, and the script's picture would make a third entry.
    EXPECT_EQ(shown, (QList<QSizeF> { QSizeF(720, 200), QSizeF(720, 200) })) << "both shown, at the column's width";
    // HTML without an img tag does not count as having images.
    EXPECT_FALSE(ParsedMarkdown::parse(QStringLiteral("# No pictures\n\n<b>bold</b>"))->hasImages());
}

// Showing a document again reuses what its last show decoded, while the file is the same
// one (size and time) and the column as wide; otherwise the file is read again.
TEST(MarkdownRenderer, ShowingADocumentAgainReusesItsDecodedImagesWhileTheFilesAreUnchanged)
{
    QTemporaryDir dir;
    const QString deck = dir.filePath("deck.md");
    const QString photo = dir.filePath("photo.bmp");
    const auto write = [&](QColor colour, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(photo)); // a bitmap: as many bytes for the same size
    };
    // Goes through a whole show with a fresh parse and a fresh document, so the shared cache is
    // all that can carry pixels from one call to the next. Returns the colour of one inner pixel,
    // or an invalid colour when no image was rendered.
    const auto shown = [&](qreal width) {
        std::shared_ptr<ParsedMarkdown> parsed = ParsedMarkdown::parse(QStringLiteral("![p](photo.bmp)\n"));
        parsed->decodeImages(deck, width);
        QTextDocument doc;
        MarkdownRenderJob job(doc, parsed, MarkdownStyle {}, deck);
        job.step(std::chrono::nanoseconds::max());
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const QTextCharFormat f = it.fragment().charFormat(); f.isImageFormat())
                    return doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>().pixelColor(2, 2);
        return QColor();
    };
    // The cache is shared by the whole process, so entries left by earlier tests are removed
    // first.
    DecodedImageCache::shared().clear();
    write(Qt::darkGreen, QSize(400, 300));
    EXPECT_EQ(shown(720), QColor(Qt::darkGreen));

    // Other pixels behind the same size and time: the kept picture is shown.
    const QDateTime modified = QFileInfo(photo).lastModified();
    write(Qt::darkBlue, QSize(400, 300));
    {
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // With the time restored and the byte count equal, the file looks unchanged to the cache
        // although its pixels differ.
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(shown(720), QColor(Qt::darkGreen)) << "kept";
    // The picture is 400 wide and fits both columns unscaled, so the column width alone makes this
    // a different entry.
    EXPECT_EQ(shown(640), QColor(Qt::darkBlue)) << "another width reads the file";

    // The blue picture is now kept for width 640. The ten extra rows change the byte count, so the
    // entry is dropped even if the file time were too coarse to differ.
    write(Qt::darkRed, QSize(400, 310));
    EXPECT_EQ(shown(640), QColor(Qt::darkRed)) << "a changed file is read again";
}

TEST(HtmlFragment, ReadsTagsTextAndReferencesWithoutFailing)
{
    using html::Token;
    const auto tokens = html::tokenize(
        u"a <!-- gone --> b <p ALIGN=center class='x y' hidden>c &lt;d&gt; &#169;&#x263A;</p> 1 < 2 <br/> <x <? pi ?><!DOCTYPE html>e");
    // Fatal, because the checks below index up to the ninth token.
    ASSERT_EQ(tokens.size(), 9u);
    // The comment vanishes without splitting the text, so the spaces on both of its sides remain
    // next to each other.
    EXPECT_EQ(tokens[0].text, "a  b ");
    EXPECT_EQ(tokens[1].kind, Token::Kind::Open);
    EXPECT_EQ(tokens[1].name, "p");
    // Attribute names are lowered, so ALIGN is found as align. Values may be bare or quoted, and
    // the quotes are not kept.
    EXPECT_EQ(tokens[1].attributes.value("align"), "center");
    EXPECT_EQ(tokens[1].attributes.value("class"), "x y");
    // An attribute without a value is still listed, so its presence can be tested.
    EXPECT_TRUE(tokens[1].attributes.contains("hidden"));
    // Named, decimal and hexadecimal references are decoded, and the decoded "<d>" stays text
    // instead of being read as a tag.
    EXPECT_EQ(tokens[2].text, QStringLiteral("c <d> \u00a9\u263a"));
    EXPECT_EQ(tokens[3].kind, Token::Kind::Close);
    // A "<" followed by a space does not open a tag. The single space after the br is token 6,
    // which is why the next check is on token 7.
    EXPECT_EQ(tokens[4].text, " 1 < 2 ");
    EXPECT_EQ(tokens[5].name, "br");
    EXPECT_TRUE(tokens[5].selfClosing);
    // As a browser reads it: "<x" opens a tag that the "?>" closes; the doctype goes.
    EXPECT_EQ(tokens[7].name, "x");
    EXPECT_EQ(tokens[8].text, "e");
    // References that cannot be resolved stay as written: an unknown name, code point zero, half
    // of a surrogate pair, and one without its semicolon.
    EXPECT_EQ(html::decodeEntities(u"&bogus; &#0; &#xD800; &amp"), "&bogus; &#0; &#xD800; &amp");
}

// Selecting and copying must work far from the top too, so the document is made long and the drag
// starts around its 1500th block.
TEST_F(MarkdownView, TextIsSelectedWithTheMouseAndCopiedWithTheKeyboardAnywhereInALongDocument)
{
    QString markdown = "# Long\n\n";
    for (int i = 1; i <= 2000; ++i)
        markdown += QStringLiteral("Paragraph %1 of the talk.\n\n").arg(i);
    root->setProperty("markdown", markdown);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto *binding = root->property("binding").value<MarkdownDocumentBinding *>();
    // The revision is raised once a page is complete; 2000 paragraphs may need a while, hence the
    // long timeout.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return binding->revision() > 0; }, 20000));
    auto *text = root->findChild<QQuickItem *>("markdownText");
    QTextDocument *document = text->property("document").value<QTextDocument *>();

    // Far down the document: drag across two paragraphs.
    const QTextBlock target = document->findBlockByNumber(1500);
    const QRectF block = document->documentLayout()->blockBoundingRect(target);
    // The block's rectangle is in document coordinates and the text item has its own y inside the
    // scrolled content, so the two are added. Taking off 100 leaves the block that far below the
    // top edge.
    root->setProperty("contentY", text->y() + block.top() - 100);
    orvanta::test::drainEvents();
    // Mapped after the scroll, because scene positions change with it.
    const QPointF from = text->mapToScene(block.topLeft() + QPointF(2, 10));
    // Ten pixels past the bottom of the block, which lies in the following paragraph.
    const QPointF to = text->mapToScene(block.topLeft() + QPointF(60, block.height() + 10));
    QTest::mousePress(&view, Qt::LeftButton, {}, from.toPoint());
    // Moves by way of the halfway point, so that the view sees a drag in progress and not just a
    // release somewhere else.
    QTest::mouseMove(&view, ((from + to) / 2).toPoint());
    QTest::mouseMove(&view, to.toPoint());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to.toPoint());
    const QString selected = text->property("selectedText").toString();
    EXPECT_TRUE(selected.startsWith(target.text().left(10))) << selected.toStdString();
    EXPECT_TRUE(selected.contains(u'\n')) << "two paragraphs";
    // The same gesture could be taken for a flick of the page, so the position must be where it
    // was set.
    EXPECT_NEAR(root->property("contentY").toDouble(), text->y() + block.top() - 100, 1.0) << "selecting does not scroll";

    // Emptied first, so that an earlier copy cannot make the comparison pass.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), selected);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // Select all covers the whole document, including the parts that have not been scrolled into
    // view.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), document->toPlainText());
}

namespace {

// Gives an empty string when the file cannot be opened; the test asserts that the text is not
// empty, so this shows up as a failure.
QString corpusFile(const char *name)
{
    QFile file(QStringLiteral(ORVANTA_TEST_DATA "/corpus/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(MarkdownCorpus, RealDocumentsShowTheirTextNeverTheirMarkup)
{
    // Real public documents: an API reference full of HTML comments and HTML tables, and a
    // README with details blocks.
    struct Case {
        const char *file;
        // A lower bound and not an exact count, so it catches headings lost in bulk.
        int minHeadings;
        QStringList mustShow;
    };
    const Case cases[] = {
        { "node-api-fs.md", 250, { "File system", "fs.access(path[, mode], callback)", "Stability: 2 - Stable" } },
        { "node-readme.md", 10, { "Table of contents", "Current and LTS releases" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString markdown = corpusFile(c.file);
        ASSERT_FALSE(markdown.isEmpty());
        QTextDocument document;
        const auto headings = renderMarkdown(document, markdown, MarkdownStyle {}, QString());
        EXPECT_GE(headings.size(), c.minHeadings);
        // The outline lists levels 1 to 4.
        const auto outlined = std::count_if(headings.begin(), headings.end(), [](const auto &h) { return h.level <= 4; });
        // The renderer and the outline find headings separately. Equal counts show that neither
        // sees one the other misses, for instance inside a comment or a code block.
        EXPECT_EQ(outlined, outline::markdownTocByLine(markdown).size()) << "each outline entry has its heading";
        const QString text = document.toPlainText();
        for (const QString &needle : c.mustShow)
            EXPECT_TRUE(text.contains(needle)) << needle.toStdString();
        // Only a match is printed in context: 200 characters from 80 before it, with the start
        // held at zero when the match is near the beginning.
        for (const char *markup : { "<!--", "-->", "<td>", "<tr>", "<table>", "</table>", "<details>", "<summary>", "</summary>",
                 "<code>", "</code>" })
            EXPECT_FALSE(text.contains(QLatin1String(markup)))
                << markup << ": " << text.mid(std::max<qsizetype>(0, text.indexOf(QLatin1String(markup)) - 80), 200).toStdString();
    }
}

TEST_F(MarkdownView, ANewTextReplacesTheShownPageOnlyWhenItIsComplete)
{
    const auto pageOf = [](const QString &word) {
        QString markdown;
        // Each round adds a paragraph and a list of two points, 4500 blocks in all, enough work to
        // be spread over several steps.
        for (int i = 1; i <= 1500; ++i)
            markdown += QStringLiteral("%1 paragraph %2 of a long page.\n\n- a point\n- another\n\n").arg(word).arg(i);
        return markdown;
    };
    root->setProperty("markdown", pageOf("Alpha"));
    view.show();
    auto *binding = root->property("binding").value<MarkdownDocumentBinding *>();
    // Revision 1 marks the first complete page, so the reload below is over when the number
    // changes.
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return binding->revision() == 1; }, 20000));
    auto *text = root->findChild<QQuickItem *>("markdownText");

    // A live reload: until the new page is complete, the whole old one stays on screen.
    const auto shown = [&] { return text->property("document").value<QTextDocument *>(); };
    // Kept to compare by address: the page is replaced by another document object, not edited in
    // place.
    QTextDocument *before = shown();
    root->setProperty("markdown", pageOf("Beta"));
    int steps = 0;
    QElapsedTimer patience;
    patience.start();
    // The time limit ends the loop if the new page never arrives; the checks after it then fail
    // instead of the test hanging.
    while (binding->revision() == 1 && patience.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Asked again because the events just handled may have completed the new page, and then
        // the old document need not exist any more.
        if (binding->revision() == 1) {
            ASSERT_EQ(shown(), before);
            // Paragraph 1500 is the last one, so finding it shows that the old page is still whole
            // and not cut short.
            ASSERT_TRUE(before->toPlainText().contains("Alpha paragraph 1500 "));
            ++steps;
        }
    }
    // Counts turns of the event loop that ended with the old page still shown. More than one means
    // that the render gave control back in between.
    EXPECT_GT(steps, 1) << "rendered in steps";
    // Compares addresses only; the old document may have been deleted by now and must not be read.
    EXPECT_NE(shown(), before);
    EXPECT_TRUE(text->property("document").value<QTextDocument *>()->toPlainText().contains("Beta paragraph 1500 "));
    EXPECT_FALSE(text->property("document").value<QTextDocument *>()->toPlainText().contains("Alpha"));
}

TEST(MarkdownRenderSteps, TheBudgetShrinksUntilAWholeStepTakesTheTarget)
{
    using std::chrono::microseconds;
    // budget is the time allowed for the last step's work, took is what that step really cost, and
    // next is the budget expected for the following step.
    struct Case {
        const char *name;
        microseconds budget;
        microseconds took;
        microseconds next;
    };
    const microseconds target { 8000 };
    const microseconds most { 2000 };
    // The budget is scaled by target over took: 2000 at 32000 gives 2000 × 8000 / 32000 = 500.
    // Growth stops at half as much again, so 1000 at 2000 gives 1500 and not 4000. The maximum
    // cuts 1800 × 1.5 = 2700 to 2000, and the floor lifts 100 × 8000 / 400000 = 2 to 50. A step
    // that took zero time must not lead to a division by zero.
    const Case cases[] = {
        { "on target", microseconds(1000), microseconds(8000), microseconds(1000) },
        { "four times too long", microseconds(2000), microseconds(32000), microseconds(500) },
        { "quick: grows by half", microseconds(1000), microseconds(2000), microseconds(1500) },
        { "never above the most", microseconds(1800), microseconds(1000), most },
        { "never nothing", microseconds(100), microseconds(400000), microseconds(50) },
        { "took no time", microseconds(1000), microseconds(0), microseconds(1500) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(nextRenderStepBudget(c.budget, c.took, target, most), c.next) << c.name;
}

namespace {
// Counts the canvas's polish passes, which Qt Quick runs before a frame for items that asked for
// one. A rise in the count therefore means that the canvas requested a repaint.
class CountingCanvas : public DocumentCanvas {
public:
    int paints = 0;

protected:
    void updatePolish() override
    {
        ++paints;
        // The base class still does the real work, so the canvas behaves as usual while it is
        // counted.
        DocumentCanvas::updatePolish();
    }
};
} // namespace

TEST(DocumentCanvasPaint, TextAddedBelowThePaintedPartPaintsNothingAgain)
{
    QQuickWindow window;
    window.resize(400, 300);
    CountingCanvas canvas;
    canvas.setParentItem(window.contentItem());
    canvas.setSize(QSizeF(400, 3000));
    // The canvas is 3000 high but only its top 300 count as seen, which leaves room for an edit
    // outside the visible part.
    canvas.setVisibleArea(QRectF(0, 0, 400, 300));
    // Edits the canvas's own document, so the canvas learns of each insertion through that
    // document.
    QTextCursor cursor(canvas.document());
    for (int i = 0; i < 40; ++i)
        cursor.insertText(QStringLiteral("Paragraph %1\n").arg(i));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return canvas.paints > 0; }));
    orvanta::test::drainEvents();
    // Makes sure that the end of the text lies below the visible area; otherwise the append case
    // would rightly repaint.
    ASSERT_GT(canvas.document()->documentLayout()->documentSize().height(), 300.0);
    std::atomic_int synced { 0 }; // frames synchronised, each after the GUI thread's polish
    // With a threaded render loop this signal comes from the render thread, hence the atomic
    // counter and the direct connection, which counts at once without waiting for the GUI event
    // loop.
    QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, [&] { ++synced; }, Qt::DirectConnection);

    struct Case {
        const char *name;
        bool atEnd;
        bool paints;
    };
    const Case cases[] = { { "appended below the seen part", true, false }, { "edited at the top", false, true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so that paints from the case before are not counted.
        const int before = canvas.paints;
        cursor.movePosition(c.atEnd ? QTextCursor::End : QTextCursor::Start);
        cursor.insertText(QStringLiteral("More text\n"));
        if (c.paints) {
            EXPECT_TRUE(orvanta::test::waitUntil([&] { return canvas.paints > before; }));
        } else {
            // A frame polished after the edit is where a repaint would have happened.
            orvanta::test::drainEvents();
            // Read after the pending events are drained, so the frame waited for below is a later
            // one.
            const int syncedBefore = synced;
            // Asks for a frame explicitly: if the edit changes nothing visible, no frame might
            // come and the wait would time out.
            window.update();
            ASSERT_TRUE(orvanta::test::waitUntil([&] { return synced > syncedBefore; }, 30000));
            EXPECT_EQ(canvas.paints, before);
        }
    }
}
