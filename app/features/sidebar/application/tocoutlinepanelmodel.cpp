// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/sidebar/application/tocoutlinepanelmodel.h"

#include "core/state/appscope.h"
#include "features/outline/application/tocentries.h"
#include "features/stageview/application/stagestate.h"
#include "features/stageview/application/tocviewstate.h"

#include <algorithm>

namespace orvanta::app::outline {

// Feeds the outline panel of one slot: its heading rows, the highlighted heading, the keyboard
// selection and the expanded state. setSlotId() acquires the slot's entries, and takeEntries()
// passes them to the rows and refreshes what depends on them. Scrolling or moved headings only
// recompute the highlight. Selection and expansion are kept per slot in the shared panel notifier,
// so they are read from there each time, while activate() stores the selection and then requests a
// jump.
TocOutlinePanelModel::TocOutlinePanelModel(QObject *parent)
    : TocOutlinePanelModel(AppScope::require(), parent)
{
}

TocOutlinePanelModel::TocOutlinePanelModel(AppScope &scope, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_family(scope.get<TocEntriesFamily>())
    , m_panel(scope.get<stageview::TocPanelStateNotifier>())
    , m_jumps(scope.get<stageview::TocJumpRequestNotifier>())
    , m_offsets(scope.get<stageview::StageHeadingOffsetsProvider>())
    , m_scroll(scope.get<stageview::StageScrollOffsetProvider>())
    , m_rows(this)
{
    connect(&m_offsets, &stageview::StageHeadingOffsetsProvider::changed, this, &TocOutlinePanelModel::updateHighlight);
    connect(&m_scroll, &stageview::StageScrollOffsetProvider::changed, this, &TocOutlinePanelModel::updateHighlight);
    // The notifier serves every slot, so changes for other ids are filtered out.
    connect(&m_panel, &stageview::TocPanelStateNotifier::changed, this, [this](const QString &id) {
        if (id == m_slotId)
            Q_EMIT panelStateChanged();
    });
}

TocOutlinePanelModel::~TocOutlinePanelModel() = default;

void TocOutlinePanelModel::setSlotId(const QString &id)
{
    if (id == m_slotId)
        return;
    // The old provider may live on through another holder, and its changes would otherwise still
    // reach takeEntries().
    if (m_entries)
        disconnect(m_entries.get(), nullptr, this, nullptr);
    m_slotId = id;
    m_entries = id.isEmpty() ? nullptr : m_family.acquire(id);
    if (m_entries)
        connect(m_entries.get(), &TocEntriesProvider::changed, this, &TocOutlinePanelModel::takeEntries);
    Q_EMIT slotChanged();
    // Connecting does not deliver the present value, so it is fetched once by hand.
    takeEntries();
}

void TocOutlinePanelModel::takeEntries()
{
    static const QList<TocEntry> none;
    m_rows.setEntries(m_entries ? m_entries->value() : none);
    Q_EMIT entriesChanged();
    updateHighlight();
    // The selection is clamped to the entry count, so it can change here although the stored state
    // did not.
    Q_EMIT panelStateChanged();
}

void TocOutlinePanelModel::updateHighlight()
{
    // Asked for by every row shown, so computed once per change, not per read.
    const int next = highlightedEntryIndex(list(), m_offsets.value(), m_scroll.value()).value_or(-1);
    if (next == m_highlighted)
        return;
    m_highlighted = next;
    Q_EMIT highlightChanged();
}

void TocOutlinePanelModel::setSlotTitle(const QString &title)
{
    if (title == m_slotTitle)
        return;
    m_slotTitle = title;
    Q_EMIT slotChanged();
}

QString TocOutlinePanelModel::headerText() const
{
    return QStringLiteral("Outline · ") + m_slotTitle;
}

bool TocOutlinePanelModel::shown() const
{
    return list().size() >= 3;
}

int TocOutlinePanelModel::count() const
{
    return int(list().size());
}

int TocOutlinePanelModel::highlightedIndex() const
{
    return m_highlighted;
}

int TocOutlinePanelModel::selectedIndex() const
{
    // With no entries the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (list().isEmpty())
        return 0;
    // Only the reading is clamped: a stored 7 with 5 entries reads as 4, and the stored value
    // stays.
    return std::clamp(m_panel.forSlot(m_slotId).selectedIndex, 0, count() - 1);
}

bool TocOutlinePanelModel::expanded() const
{
    return m_panel.forSlot(m_slotId).isExpanded;
}

QString TocOutlinePanelModel::toggleName() const
{
    return expanded() ? QStringLiteral("Collapse outline") : QStringLiteral("Expand outline");
}

void TocOutlinePanelModel::toggleExpanded()
{
    if (!m_slotId.isEmpty())
        m_panel.setExpanded(m_slotId, !expanded());
}

void TocOutlinePanelModel::moveSelection(int delta)
{
    if (m_slotId.isEmpty() || list().isEmpty())
        return;
    // Steps from the clamped index: a stored 7 with 5 entries and a delta of -1 gives 3.
    m_panel.setSelectedIndex(m_slotId, std::clamp(selectedIndex() + delta, 0, count() - 1));
}

void TocOutlinePanelModel::activateSelected()
{
    activate(selectedIndex());
}

void TocOutlinePanelModel::activate(int index)
{
    if (index < 0 || index >= count())
        return;
    const QList<TocEntry> &entries = list();
    const TocEntry entry = entries.at(index);
    // Headings can share an id, so the jump also says which one is meant: for the ids a, b, a,
    // index 2 gives occurrence 1 and index 0 gives 0.
    const int occurrence
        = int(std::count_if(entries.begin(), entries.begin() + index, [&](const TocEntry &e) { return e.id == entry.id; }));
    m_panel.setSelectedIndex(m_slotId, index);
    m_jumps.requestJump(entry, m_slotId, occurrence);
}

} // namespace orvanta::app::outline
