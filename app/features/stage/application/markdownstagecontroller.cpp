// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/stage/application/markdownstagecontroller.h"

#include "core/state/appscope.h"
#include "core/state/framescheduler.h"
#include "features/slots/application/slotcontenthandle.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/stageview/application/stagestate.h"
#include "features/stageview/application/tocviewstate.h"

#include <algorithm>

namespace orvanta::app::stage {

// Runs a Markdown document's stage between the view and the state shared through the scope.
// Nothing works until start() has run, either from the scope constructor or from
// componentComplete(). Text changes arrive through the content handle. The view answers with
// layoutMeasured(), whose offsets wait in m_pendingOffsets until publishLayout() shares them and
// then performs the one-time scroll restore or returns to the place held before a reload. Scroll
// reports are debounced before they are stored, and outline jumps stay open until the view calls
// jumpFinished().
MarkdownStageController::MarkdownStageController(QObject *parent)
    : QObject(parent)
{
}

// The slot id is stored before start(), which uses it to look up the saved scroll offset, the
// content and the source path.
MarkdownStageController::MarkdownStageController(AppScope &scope, QString slotId, QObject *parent)
    : QObject(parent)
{
    m_scope = &scope;
    m_slotId = std::move(slotId);
    start();
}

MarkdownStageController::~MarkdownStageController() = default;

void MarkdownStageController::setSlotId(const QString &id)
{
    // Setting the same id again stays harmless after the start, because this return comes before
    // the assertion.
    if (m_slotId == id)
        return;
    Q_ASSERT_X(!m_started, "MarkdownStageController", "a stage belongs to one slot");
    m_slotId = id;
    Q_EMIT slotIdChanged();
}

void MarkdownStageController::componentComplete()
{
    m_scope = AppScope::current();
    // Without a current scope the stage stays unstarted: m_content and m_debounce remain null,
    // which the getters and scrolled() check for.
    if (m_scope)
        start();
}

bool MarkdownStageController::loading() const
{
    return !m_content || m_content->loading();
}

bool MarkdownStageController::hasError() const
{
    return m_content && m_content->hasError();
}

QString MarkdownStageController::errorText() const
{
    return m_content ? m_content->errorText() : QString();
}

QString MarkdownStageController::content() const
{
    return m_content ? m_content->content() : QString();
}

void MarkdownStageController::setMaxScroll(double value)
{
    // qFuzzyCompare is relative and hardly ever matches when one side is 0. Adding 1 to both makes
    // tiny differences near zero count as equal: 0 and 1e-13 match as 1 and 1.0000000000001.
    if (qFuzzyCompare(m_maxScroll + 1.0, value + 1.0))
        return;
    m_maxScroll = value;
    Q_EMIT maxScrollChanged();
}

void MarkdownStageController::start()
{
    m_started = true;
    // Read once here, because publishScroll() later writes the reader's new position to the same
    // provider.
    m_preserved = m_scope->get<stageview::PreservedSlotScrollOffsetProvider>().offsetFor(m_slotId);
    m_debounce = std::make_unique<SingleShot>(m_scope->get<Scheduler>());

    m_content = std::make_unique<SlotContentHandle>(*m_scope);
    // Connected before setSlotId() below, so that a change raised during that call is handled too.
    connect(m_content.get(), &SlotContentHandle::changed, this, [this] {
        // Loading and error states replace the document view.
        if (m_content->loading() || m_content->hasError())
            m_attached = false;
        // New text in the view on screen (a live reload): the reader keeps their place.
        else if (m_attached && m_restored)
            m_reloadY = m_lastY;
        Q_EMIT contentChanged();
    });
    m_content->setSlotId(m_slotId);

    connect(&m_scope->get<SlotsProvider>(), &SlotsProvider::changed, this, &MarkdownStageController::updateSourcePath);
    updateSourcePath();
    connect(&m_scope->get<stageview::TocJumpRequestNotifier>(), &stageview::TocJumpRequestNotifier::changed, this,
        &MarkdownStageController::onJumpRequest);

    // Common start, after the first frame: this stage owns the shared stage values now.
    m_scope->get<FrameScheduler>().afterNextFrame(this, [this] {
        // The shared values are emptied before publishLayout() runs, otherwise this stage's own
        // offsets would be wiped. A layout measured before this frame has waited in
        // m_pendingOffsets and goes out now.
        m_scope->get<stageview::StageScrollOffsetProvider>().reset();
        m_scope->get<stageview::StageHeadingOffsetsProvider>().clear();
        m_startDone = true;
        publishLayout();
    });
    Q_EMIT contentChanged();
}

void MarkdownStageController::updateSourcePath()
{
    const auto found = m_scope->get<SlotsProvider>().find(m_slotId);
    const QString path = found ? found->source() : QString();
    if (path == m_sourcePath)
        return;
    m_sourcePath = path;
    Q_EMIT sourcePathChanged();
}

void MarkdownStageController::layoutMeasured(const QVariantMap &documentOffsets, const QVariantMap &repeated)
{
    if (!m_scope)
        return;
    m_attached = true;
    QVariantMap offsets;
    for (auto it = documentOffsets.begin(); it != documentOffsets.end(); ++it)
        offsets.insert(it.key(), kDocumentTop + it.value().toDouble());
    // A later measurement replaces one still waiting. If two arrive before the frame, the first
    // callback publishes the newer one and the second finds nothing pending.
    m_pendingOffsets = offsets;
    m_pendingRepeated = repeated;
    if (m_startDone)
        m_scope->get<FrameScheduler>().afterNextFrame(this, [this] { publishLayout(); });
}

void MarkdownStageController::publishLayout()
{
    if (!m_pendingOffsets)
        return;
    QMap<QString, double> offsets;
    for (auto it = m_pendingOffsets->begin(); it != m_pendingOffsets->end(); ++it)
        offsets.insert(it.key(), it.value().toDouble());
    m_pendingOffsets.reset();
    // m_pendingRepeated still holds tops within the document, so kDocumentTop is added here; the
    // plain offsets already got it in layoutMeasured(). A top of 100 becomes 164.
    m_repeated.clear();
    for (auto it = m_pendingRepeated.cbegin(); it != m_pendingRepeated.cend(); ++it)
        for (const QVariant &top : it->toList())
            m_repeated[it.key()].push_back(kDocumentTop + top.toDouble());
    m_scope->get<stageview::StageHeadingOffsetsProvider>().setOffsets(offsets);
    if (m_reloadY && m_attached) {
        // Taking the value out makes this a single jump per reload. Clamping covers a text that
        // became shorter: a place of 800 with a maxScroll of 500 ends at 500.
        const double y = clampScroll(*std::exchange(m_reloadY, std::nullopt));
        Q_EMIT jumpTo(y);
        m_scope->get<stageview::StageScrollOffsetProvider>().set(y);
        return;
    }
    if (m_restored || !m_attached)
        return;
    if (m_preserved && *m_preserved > 0) {
        const double y = clampScroll(*m_preserved);
        Q_EMIT jumpTo(y);
        m_scope->get<stageview::StageScrollOffsetProvider>().set(y);
    }
    // Also set when there was no offset to restore. From here on publishScroll() may overwrite the
    // preserved offset; earlier, the view's initial position would have replaced the reader's
    // saved place.
    m_restored = true;
}

void MarkdownStageController::scrolled(double y)
{
    if (!m_debounce)
        return;
    m_lastY = y;
    // The callback reads m_lastY instead of a captured y, so it publishes the latest position.
    m_debounce->restart(kScrollDebounceMs, [this] { publishScroll(); });
}

void MarkdownStageController::publishScroll()
{
    m_scope->get<stageview::StageScrollOffsetProvider>().set(m_lastY);
    if (m_restored)
        m_scope->get<stageview::PreservedSlotScrollOffsetProvider>().setFor(m_slotId, m_lastY);
}

void MarkdownStageController::onJumpRequest()
{
    auto &jumps = m_scope->get<stageview::TocJumpRequestNotifier>();
    const auto &request = jumps.value();
    if (!request || request->slotId != m_slotId)
        return;
    const QMap<QString, double> &offsets = m_scope->get<stageview::StageHeadingOffsetsProvider>().value();
    const auto it = offsets.find(request->entry.id.value_or(QString()));
    // A jump that cannot be carried out is cleared at once, since no animation will follow to end
    // it.
    if (it == offsets.end() || !m_attached) {
        jumps.clear();
        return;
    }
    m_jumpNumber = request->number;
    // The chosen one of headings that share the slug (the shared map holds the last).
    const QList<double> tops = m_repeated.value(it.key());
    // Occurrences count from zero: with tops 164 and 900, occurrence 1 goes to 900. A slug that is
    // not repeated has an empty list and falls back to the shared offset.
    Q_EMIT animateTo(clampScroll(request->occurrence < tops.size() ? tops.at(request->occurrence) : *it));
}

void MarkdownStageController::jumpFinished()
{
    if (!m_jumpNumber || !m_scope)
        return;
    const int number = *std::exchange(m_jumpNumber, std::nullopt);
    auto &jumps = m_scope->get<stageview::TocJumpRequestNotifier>();
    // A newer request that arrived during the animation stays for its own handling.
    if (jumps.value() && jumps.value()->number == number)
        jumps.clear();
}

double MarkdownStageController::clampScroll(double y) const
{
    // A document shorter than the viewport can give a negative maxScroll, and std::clamp needs its
    // upper bound not below the lower one. With -120 the bound becomes 0, and so does the result.
    return std::clamp(y, 0.0, std::max(0.0, m_maxScroll));
}

} // namespace orvanta::app::stage
