// SPDX-License-Identifier: GPL-3.0-or-later
// A Markdown file saved on disk → the presenter screen's stage shows the new text: the
// time from the save to the first frame with the new text, over 50 saves (the 300 ms
// quiet period included). Needs an X server (scripts/testenv.sh).
#include "core/navigation/shellpages.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/data/slotrepo.h"
#include "features/workspace/data/workspacerepo.h"
#include "core/state/hostendpoint.h"
#include "main/entry.h"
#include "support/awaittask.h"
#include "support/eventloop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace orvanta;
using namespace orvanta::app;

namespace {

// Overwrites the same path in place, as an editor's plain save does. The file is closed when the
// function returns, so the whole text has reached it by then. A failed open ends the program,
// because the figures would mean nothing.
void write(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(text);
}

// Only the number in the heading differs between two saves; the eight sections stay the same, so
// each reload has the same amount of text to lay out.
QByteArray document(int n)
{
    QByteArray text = "# Save " + QByteArray::number(n) + "\n\n";
    for (int i = 1; i <= 8; ++i)
        text += "## Section " + QByteArray::number(i)
            + "\n\nSome text of a talk, a few lines long, "
              "the way a presenter writes it.\n\n- one\n- two\n- three\n\n";
    return text;
}

// Goes from the slot's stage to its document view and then to the text item, and reads the text
// that item really holds. Until the stage, view and text item exist it gives an empty string, so
// it can be polled during loading.
QString stageText(QQuickView &view)
{
    auto *stage = view.rootObject()->findChild<QQuickItem *>("slotStage")->property("stage").value<QQuickItem *>();
    auto *doc = stage ? stage->property("documentView").value<QQuickItem *>() : nullptr;
    auto *text = doc ? doc->findChild<QQuickItem *>("markdownText") : nullptr;
    return text ? text->property("document").value<QTextDocument *>()->toPlainText()
                : QString();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir data;
    QTemporaryDir files;
    // Set before the scope is built, so the repositories keep their data in the temporary folder
    // and leave the user's own workspaces alone.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    channel::Messenger messenger;
    auto scope = std::make_unique<AppScope>();
    HostEndpoint::install(*scope, messenger.app());
    AppScope::setCurrent(scope.get());
    // The configuration loads asynchronously, and the active workspace is set only once that has
    // finished.
    orvanta::test::waitUntil([&] { return !scope->get<AppConfigNotifier>().isLoading(); });
    const Workspace w = orvanta::test::awaitTask(scope->get<WorkspaceRepo>().create("Bench", std::nullopt, "slate"));
    orvanta::test::awaitTask(scope->get<AppConfigNotifier>().setActiveWorkspace(w.id()));
    const QString path = files.filePath("talk.md");
    write(path, document(0));
    const Slot slot
        = orvanta::test::awaitTask(scope->get<SlotRepo>().add(w.id(), "Talk", SlotType::markdown, path, std::nullopt));
    // The presenter screen loaded below shows the selected slot, so the selection has to be made
    // first.
    scope->get<UserSelectedSlotIdProvider>().set(slot.id());

    {
        // The view lives in its own block so that it is destroyed before the scope its QML works
        // with.
        QQuickView view;
        prepareQmlEngine(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1440, 900);
        scope->get<FrameScheduler>().attach(&view);
        view.setSource(ShellPages::presenterScreen());
        view.show();
        // Save 0 has to be on the stage before the clock runs; otherwise the first sample would
        // include loading the screen.
        if (!QTest::qWaitForWindowExposed(&view)
            || !orvanta::test::waitUntil([&] { return stageText(view).contains("Save 0"); }, 10000))
            qFatal("the stage never showed the document");

        bool framed = false;
        QObject::connect(&view, &QQuickWindow::frameSwapped, [&] { framed = true; });
        constexpr int kSaves = 50;
        std::vector<double> ms;
        std::vector<double> toSignal; // save → reload signal (the watcher and its quiet period)
        QElapsedTimer t;
        // Uses the same clock as the save loop, so each value is the time since the latest save
        // began.
        QObject::connect(&scope->get<HotReloadSignalProvider>(), &SlotCounter::bumped,
            [&](const QString &) { toSignal.push_back(t.nsecsElapsed() / 1e6); });
        for (int i = 1; i <= kSaves; ++i) {
            // The line break closes the number: "Save 1" alone would also be found in "Save 10".
            const QString marker = QStringLiteral("Save %1\n").arg(i);
            // Started before the write, so writing the file is part of the measured time.
            t.start();
            write(path, document(i));
            if (!orvanta::test::waitUntil([&] { return stageText(view).contains(marker); }, 5000))
                qFatal("save %d never reached the stage", i);
            // Cleared only after the new text is in the document. A frame swapped earlier may have
            // been drawn from the old text and must not end the measurement.
            framed = false;
            orvanta::test::waitUntil([&] { return framed; }, 1000);
            ms.push_back(t.nsecsElapsed() / 1e6);
            // Apart from each other by more than the quiet period.
            orvanta::test::waitUntil([] { return false; }, 50);
        }
        std::sort(ms.begin(), ms.end());
        std::sort(toSignal.begin(), toSignal.end());
        // 50 is even, so the median is the mean of the 25th and 26th values. For p95, 0.95 * 50 =
        // 47.5 is rounded up to 48, which is index 47.
        const double median = (ms[kSaves / 2 - 1] + ms[kSaves / 2]) / 2;
        const double p95 = ms[size_t(std::ceil(0.95 * kSaves)) - 1];
        std::printf("save to stage, %d saves: median %.1f ms, p95 %.1f ms, min %.1f ms, max %.1f ms\n", kSaves, median,
            p95, ms.front(), ms.back());
        // The number of signals need not equal the number of saves, so its own size is used for
        // the indexes and printed beside them.
        if (!toSignal.empty())
            std::printf("of which save to reload signal: median %.1f ms, p95 %.1f ms (%zu signals)\n",
                toSignal[toSignal.size() / 2], toSignal[size_t(std::ceil(0.95 * toSignal.size())) - 1],
                toSignal.size());
    }
    // The view is already gone here, while the messenger and the application still exist for
    // whatever the scope does as it closes.
    scope.reset();
    return 0;
}
