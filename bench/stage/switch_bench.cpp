// SPDX-License-Identifier: GPL-3.0-or-later
// Switching the presenter screen's stage to a large real Markdown document: the time from
// the switch to the first frame showing its first screen, on its first show and when shown
// again, and the longest time the GUI thread did not answer meanwhile (the longest gap of
// a 1 ms timer); and how long after the stage's scroll stops the outline's highlight moves
// on screen. Also renders hostile structures and prints their times. Needs an X server
// (scripts/testenv.sh). The document: ORVANTA_BENCH_DOC, else the large API reference of the
// test corpus.
#include "core/navigation/shellpages.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "features/sidebar/application/tocoutlinepanelmodel.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/stage/markdown/markdownrenderer.h"
#include "features/stageview/application/stagestate.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "support/awaittask.h"
#include "support/eventloop.h"
#include "window/scenerenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

using namespace orvanta;
using namespace orvanta::app;

namespace {

void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text);
}

QQuickItem *stageText(QQuickView &view)
{
    auto *stage = view.rootObject()->findChild<QQuickItem *>("slotStage")->property("stage").value<QQuickItem *>();
    auto *doc = stage ? stage->property("documentView").value<QQuickItem *>() : nullptr;
    return doc ? doc->findChild<QQuickItem *>("markdownText") : nullptr;
}

bool showsText(QQuickView &view, const QString &needle)
{
    QQuickItem *text = stageText(view);
    if (!text || !text->isVisible())
        return false;
    auto *doc = text->property("document").value<QTextDocument *>();
    return doc && doc->toRawText().left(4096).simplified().contains(needle);
}

// The longest time between two ticks of a 1 ms timer while it runs.
class GapWatch {
public:
    GapWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double stopMs()
    {
        m_timer.stop();
        return m_longest / 1e6;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Set on the render thread.
QElapsedTimer sceneClock;
QElapsedTimer renderClock;
std::atomic<qint64> longestSyncNs { 0 };
std::atomic<qint64> longestRenderNs { 0 };

// Selects slot, waits for the first frame that shows needle; prints and returns the time.
double switchTo(AppScope &scope, QQuickView &view, const QString &slot, const QString &needle, const char *what)
{
    bool framed = false;
    const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { framed = true; });
    GapWatch gaps;
    QElapsedTimer t;
    longestSyncNs = 0;
    longestRenderNs = 0;
    gaps.start();
    t.start();
    scope.get<UserSelectedSlotIdProvider>().set(slot);
    if (!orvanta::test::waitUntil([&] { return showsText(view, needle); }, 60000)) {
        QQuickItem *text = stageText(view);
        const QString shown
            = text ? text->property("document").value<QTextDocument *>()->toRawText().left(200) : QString();
        qFatal("the stage never showed %s (\"%s\"; shows \"%s\")", what, qPrintable(needle), qPrintable(shown));
    }
    framed = false;
    orvanta::test::waitUntil([&] { return framed; }, 2000);
    const double ms = t.nsecsElapsed() / 1e6;
    // What still runs after the first screen (the rest of the layout) counts for the gaps.
    orvanta::test::waitUntil([] { return false; }, 1500);
    const double gap = gaps.stopMs();
    QObject::disconnect(connection);
    std::printf("%-32s first screen %7.1f ms, longest GUI gap %6.1f ms; scene graph: sync %5.1f ms, render %5.1f ms\n",
        what, ms, gap, longestSyncNs / 1e6, longestRenderNs / 1e6);
    return ms;
}

// Scrolls the stage as a flick that ends on a heading would (a step per frame), then waits
// for the frame that shows that heading highlighted in the outline; prints the times from
// the last scroll step to that frame.
void highlightDelays(AppScope &scope, QQuickView &view)
{
    auto *stage = view.rootObject()->findChild<QQuickItem *>("slotStage")->property("stage").value<QQuickItem *>();
    auto *documentView = stage ? stage->property("documentView").value<QQuickItem *>() : nullptr;
    auto *flickable = documentView ? documentView->property("flickable").value<QQuickItem *>() : nullptr;
    auto *outline = view.rootObject()->findChild<outline::TocOutlinePanelModel *>();
    const QMap<QString, double> offsets = scope.get<stageview::StageHeadingOffsetsProvider>().value();
    if (!flickable || !outline)
        qFatal("no stage or outline to scroll");
    if (offsets.size() < 40) {
        std::printf("outline highlight: the document has too few headings to measure\n");
        return;
    }
    QList<double> tops = offsets.values();
    std::sort(tops.begin(), tops.end());
    QList<double> delays;
    QList<double> published;
    QElapsedTimer t;
    double publishedAt = 0;
    int missed = 0;
    const auto publishing = QObject::connect(&scope.get<stageview::StageScrollOffsetProvider>(),
        &stageview::StageScrollOffsetProvider::changed, &view, [&] { publishedAt = t.nsecsElapsed() / 1e6; });
    for (int i = 1; i <= 8; ++i) {
        const double target = tops[i * tops.size() / 10] + 4;
        const double from = flickable->property("contentY").toDouble();
        const int before = outline->highlightedIndex();
        for (int step = 1; step <= 10; ++step) {
            if (step > 1)
                orvanta::test::waitUntil([] { return false; }, 16);
            flickable->setProperty("contentY", from + (target - from) * (1 - std::pow(1 - step / 10.0, 3)));
        }
        t.start();
        if (!orvanta::test::waitUntil([&] { return outline->highlightedIndex() != before; }, 2000)) {
            ++missed;
            continue;
        }
        bool framed = false;
        const auto connection = QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { framed = true; });
        orvanta::test::waitUntil([&] { return framed; }, 1000);
        QObject::disconnect(connection);
        delays << t.nsecsElapsed() / 1e6;
        published << publishedAt;
        orvanta::test::waitUntil([] { return false; }, 300);
    }
    QObject::disconnect(publishing);
    if (missed > 0)
        std::printf("%-32s did not move within 2 s after %d of 8 scrolls\n", "highlight after scroll stops", missed);
    if (delays.isEmpty())
        return;
    std::sort(delays.begin(), delays.end());
    std::sort(published.begin(), published.end());
    std::printf("%-32s median %6.1f ms, longest %6.1f ms (%lld scrolls); the scroll offset is published after "
                "%.1f ms (median)\n",
        "highlight after scroll stops", delays[delays.size() / 2], delays.last(), qlonglong(delays.size()),
        published[published.size() / 2]);
}

// Renders text into a document of no window and lays it out: the work alone.
void detached(const char *name, const QString &text)
{
    QTextDocument document;
    document.setTextWidth(720);
    QElapsedTimer t;
    t.start();
    stage::renderMarkdown(document, text, stage::MarkdownStyle(), QString());
    const double renderMs = t.nsecsElapsed() / 1e6;
    document.documentLayout()->documentSize();
    std::printf("%-36s render %8.1f ms, layout %8.1f ms\n", name, renderMs, t.nsecsElapsed() / 1e6 - renderMs);
}

void hostile()
{
    struct Case {
        const char *name;
        QString text;
    };
    const Case cases[] = {
        { "\">\" x 100000 + \" x\"", QString(">").repeated(100000) + " x" },
        { "\"- \" x 100000 + \"x\"", QString("- ").repeated(100000) + "x" },
        { "\"* \" x 100000 + \"x\"", QString("* ").repeated(100000) + "x" },
        { "one line of 100000 \"*\"", QString("*").repeated(100000) },
    };
    for (const Case &c : cases)
        detached(qPrintable(QStringLiteral("hostile ") + QString::fromUtf8(c.name)), c.text);
}

} // namespace

int main(int argc, char **argv)
{
    // The renderer the application would choose here (QT_QUICK_BACKEND picks another).
    orvanta::host::applySceneRenderer(orvanta::host::chooseSceneRenderer(orvanta::host::sceneRendererFacts()));
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QString docPath = qEnvironmentVariable("ORVANTA_BENCH_DOC", QStringLiteral(ORVANTA_CORPUS "/node-api-fs.md"));
    QFile doc(docPath);
    if (!doc.open(QIODevice::ReadOnly))
        qFatal("no document at %s", qPrintable(docPath));
    const QByteArray big = doc.readAll();
    hostile();
    detached("the document, without a window", QString::fromUtf8(big));

    QTemporaryDir data;
    QTemporaryDir files;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    channel::Messenger messenger;
    auto scope = std::make_unique<AppScope>();
    HostEndpoint::install(*scope, messenger.app());
    AppScope::setCurrent(scope.get());
    orvanta::test::waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); });
    const Workspace w = orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create("Bench", std::nullopt, "slate"));
    orvanta::test::awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
    // A document named in the environment stays where it is, so its images resolve.
    const bool named = qEnvironmentVariableIsSet("ORVANTA_BENCH_DOC");
    const QString bigPath = named ? QFileInfo(docPath).absoluteFilePath() : files.filePath("reference.md");
    if (!named)
        write(bigPath, big);
    QStringList small;
    for (int i = 1; i <= 4; ++i) {
        const QString path = files.filePath(QStringLiteral("small%1.md").arg(i));
        write(path, "# Small " + QByteArray::number(i) + "\n\nA short page.\n");
        small << orvanta::test::awaitTask(scope->get<SlotRepo>().add(w.id(), QStringLiteral("Small %1").arg(i),
                                              SlotType::markdown, path, std::nullopt))
                     .id();
    }
    const QString bigSlot = orvanta::test::awaitTask(
        scope->get<SlotRepo>().add(w.id(), "Reference", SlotType::markdown, bigPath, std::nullopt))
                                .id();
    scope->get<UserSelectedSlotIdProvider>().set(small[0]);
    // The first words of the document's text, as the stage shows them.
    QTextDocument probe;
    stage::renderMarkdown(probe, QString::fromUtf8(big.left(4096)), stage::MarkdownStyle(), QString());
    const QString needle = probe.toRawText().simplified().left(12);

    QQuickView view;
    prepareQmlEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1440, 900);
    scope->get<FrameScheduler>().attach(&view);
    view.setSource(ShellPages::presenterScreen());
    // The scene graph's share: the longest sync (the GUI thread waits through it) and the
    // longest render of a frame, on the render thread.
    QObject::connect(
        &view, &QQuickWindow::beforeSynchronizing, &view, [] { sceneClock.start(); }, Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::afterSynchronizing, &view,
        [] { longestSyncNs = std::max<qint64>(longestSyncNs, sceneClock.nsecsElapsed()); }, Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::beforeRendering, &view, [] { renderClock.start(); }, Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::afterRendering, &view,
        [] { longestRenderNs = std::max<qint64>(longestRenderNs, renderClock.nsecsElapsed()); }, Qt::DirectConnection);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view)
        || !orvanta::test::waitUntil([&] { return showsText(view, "Small 1"); }, 10000))
        qFatal("the stage never showed the first slot");

    std::printf("document: %s, %lld bytes\n", qPrintable(docPath), qlonglong(big.size()));
    switchTo(*scope, view, bigSlot, needle, "large document, first show");
    switchTo(*scope, view, small[1], "Small 2", "small document");
    switchTo(*scope, view, bigSlot, needle, "large document, shown again");
    switchTo(*scope, view, small[2], "Small 3", "small document");
    switchTo(*scope, view, small[3], "Small 4", "small document");
    switchTo(*scope, view, small[0], "Small 1", "small document");
    switchTo(*scope, view, bigSlot, needle, "large document, after 4 others");
    highlightDelays(*scope, view);
    return 0;
}
