// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/application/markdowndocumentbinding.h"

#include "core/errors/errorhandlers.h"
#include "core/state/background.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

namespace orvanta::app::stage {

MarkdownDocumentBinding::MarkdownDocumentBinding(QObject *parent)
    : QObject(parent)
{
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(0);
    connect(&m_stepTimer, &QTimer::timeout, this, &MarkdownDocumentBinding::continueRender);
    const MarkdownStyle defaults;
    m_onSurface = defaults.onSurface;
    m_onSurfaceVariant = defaults.onSurfaceVariant;
    m_primary = defaults.primary;
    m_surfaceContainer = defaults.surfaceContainer;
    m_outline = defaults.outline;
}

void MarkdownDocumentBinding::setTarget(DocumentCanvas *target)
{
    if (m_target == target)
        return;
    QObject::disconnect(m_documentConnection);
    m_target = target;
    if (m_target)
        m_documentConnection
            = connect(m_target, &DocumentCanvas::documentChanged, this, &MarkdownDocumentBinding::watchLayout);
    watchLayout();
    Q_EMIT targetChanged();
    scheduleRender();
}

void MarkdownDocumentBinding::watchLayout()
{
    QObject::disconnect(m_layoutConnection);
    // Re-measure whenever the layout changes size (width changes, images, fonts).
    if (m_target)
        m_layoutConnection = connect(m_target->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, &MarkdownDocumentBinding::scheduleMeasure);
}

void MarkdownDocumentBinding::setMarkdown(const QString &markdown)
{
    if (m_markdown == markdown)
        return;
    m_markdown = markdown;
    Q_EMIT markdownChanged();
    scheduleRender();
}

void MarkdownDocumentBinding::setSourcePath(const QString &path)
{
    if (m_sourcePath == path)
        return;
    m_sourcePath = path;
    Q_EMIT sourcePathChanged();
    scheduleRender();
}

void MarkdownDocumentBinding::setColour(QColor &field, const QColor &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT styleChanged();
    scheduleRender();
}

void MarkdownDocumentBinding::scheduleRender()
{
    // Several properties change together when a view is built: render once.
    if (m_renderPending)
        return;
    m_renderPending = true;
    QTimer::singleShot(0, this, &MarkdownDocumentBinding::render);
}

namespace {
// Rendering time per step at most. Laying out what a step added costs several times more
// (a step of 2 ms took 13-30 ms in all on a 260 KB reference), so the budget is cut until
// a whole step takes kStepTarget: with a frame between two steps the GUI thread then
// answers within about 30 ms.
constexpr std::chrono::milliseconds kStepBudget { 2 };
constexpr std::chrono::milliseconds kStepTarget { 8 };
// Sources at least this long are parsed on a worker thread.
constexpr qsizetype kParseInBackgroundChars = 32 * 1024;
// Learnt from the steps before, of any view: the next stage's first step is short too.
std::chrono::nanoseconds stepBudget = kStepBudget;
} // namespace

std::chrono::nanoseconds nextRenderStepBudget(std::chrono::nanoseconds budget, std::chrono::nanoseconds stepTook,
    std::chrono::nanoseconds stepTarget, std::chrono::nanoseconds maxBudget)
{
    const double ratio = stepTook.count() > 0 ? double(stepTarget.count()) / double(stepTook.count()) : 1.5;
    const auto next = std::chrono::nanoseconds(qint64(double(budget.count()) * std::min(ratio, 1.5)));
    // Never nothing: a step renders one block at least anyway.
    return std::clamp(next, std::chrono::nanoseconds(std::chrono::microseconds(50)), maxBudget);
}

void MarkdownDocumentBinding::render()
{
    m_renderPending = false;
    m_job.reset();
    m_backDocument.reset();
    const int generation = ++m_generation;
    if (!m_target) {
        m_rendering = false;
        return;
    }
    m_rendering = true;
    // A long source is parsed on a worker thread (cmark and the outline's scan: about 20 ms
    // for 260 KB); a short one at once, so it shows in the same frame. Images are always
    // decoded on a worker: one may take seconds.
    if (m_markdown.size() >= kParseInBackgroundChars) {
        launchGuarded(parseThenRender(generation, m_markdown, nullptr));
        return;
    }
    std::shared_ptr<ParsedMarkdown> parsed = ParsedMarkdown::parse(m_markdown);
    if (parsed->hasImages())
        launchGuarded(parseThenRender(generation, {}, std::move(parsed)));
    else
        startRender(std::move(parsed));
}

QCoro::Task<> MarkdownDocumentBinding::parseThenRender(
    int generation, QString markdown, std::shared_ptr<ParsedMarkdown> parsed)
{
    QPointer<MarkdownDocumentBinding> self(this);
    QCoro::Task<std::shared_ptr<ParsedMarkdown>> preparing = runInBackground(*QThreadPool::globalInstance(),
        [markdown, parsed, sourcePath = m_sourcePath, maxWidth = style().maxWidth]() mutable {
            if (!parsed)
                parsed = ParsedMarkdown::parse(markdown);
            if (parsed->hasImages())
                parsed->decodeImages(sourcePath, maxWidth);
            return parsed;
        });
    std::shared_ptr<ParsedMarkdown> prepared = co_await std::move(preparing);
    if (self && generation == m_generation)
        startRender(std::move(prepared));
}

MarkdownStyle MarkdownDocumentBinding::style() const
{
    MarkdownStyle style;
    style.onSurface = m_onSurface;
    style.onSurfaceVariant = m_onSurfaceVariant;
    style.primary = m_primary;
    style.surfaceContainer = m_surfaceContainer;
    style.outline = m_outline;
    return style;
}

void MarkdownDocumentBinding::startRender(std::shared_ptr<ParsedMarkdown> source)
{
    if (!m_target) {
        m_rendering = false;
        return;
    }
    // The first render grows on screen, first screen first; later ones replace the page.
    if (m_target->document()->isEmpty()) {
        m_jobDocument = m_target->document();
    } else {
        m_backDocument = m_target->makeDocument();
        m_jobDocument = m_backDocument.get();
    }
    m_job = std::make_unique<MarkdownRenderJob>(*m_jobDocument, std::move(source), style(), m_sourcePath);
    continueRender();
}

void MarkdownDocumentBinding::continueRender()
{
    if (!m_job)
        return;
    if (!m_jobDocument) {
        m_job.reset(); // the view went away
        m_rendering = false;
        return;
    }
    QElapsedTimer clock;
    clock.start();
    const bool done = m_job->step(stepBudget);
    stepBudget
        = nextRenderStepBudget(stepBudget, std::chrono::nanoseconds(clock.nsecsElapsed()), kStepTarget, kStepBudget);
    if (!done) {
        // A timer, not a posted call: posted calls run back to back in one pass of the
        // event loop, so input, timers and frames would wait for the whole render.
        m_stepTimer.start();
        return;
    }
    m_headings = m_job->headings();
    m_job.reset();
    m_rendering = false;
    if (m_backDocument && m_target)
        m_target->setDocument(std::move(m_backDocument));
    m_backDocument.reset();
    ++m_revision;
    Q_EMIT rendered();
    scheduleMeasure();
}

void MarkdownDocumentBinding::scheduleMeasure()
{
    if (m_measurePending)
        return;
    m_measurePending = true;
    QTimer::singleShot(0, this, &MarkdownDocumentBinding::measure);
}

void MarkdownDocumentBinding::measure()
{
    m_measurePending = false;
    // Half a document would put the headings it lacks nowhere.
    if (!m_target || m_rendering)
        return;
    QVariantMap offsets;
    QHash<QString, QVariantList> all;
    for (const auto &[slug, top] : measureHeadings(*m_target->document(), m_headings)) {
        offsets.insert(slug, top);
        all[slug].push_back(top);
    }
    QVariantMap repeated;
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it->size() > 1)
            repeated.insert(it.key(), *it);
    if (offsets != m_headingOffsets || repeated != m_repeatedHeadingOffsets) {
        m_headingOffsets = offsets;
        m_repeatedHeadingOffsets = repeated;
        Q_EMIT headingOffsetsChanged();
    }
    Q_EMIT measured();
}

} // namespace orvanta::app::stage
