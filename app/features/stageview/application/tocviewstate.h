// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/appscope.h"
#include "features/outline/domain/tocentry.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace orvanta::app::stageview {

/// A request to scroll the stage to an outline entry. The number makes two requests
/// for the same entry different, so choosing an entry twice jumps twice. Ids repeat when
/// heading texts do: occurrence says which of the entries with this id was chosen.
struct TocJumpRequest {
    QString slotId;
    outline::TocEntry entry;
    int number = 0;
    int occurrence = 0;
    friend bool operator==(const TocJumpRequest &, const TocJumpRequest &) = default;
};

/// The pending jump request; the stage of its slot handles and clears it.
class TocJumpRequestNotifier : public QObject {
    Q_OBJECT
public:
    explicit TocJumpRequestNotifier(AppScope &) { }
    const std::optional<TocJumpRequest> &value() const { return m_value; }
    void requestJump(const outline::TocEntry &entry, const QString &slotId, int occurrence = 0);
    void clear();
Q_SIGNALS:
    void changed();

private:
    int m_counter = 0;
    std::optional<TocJumpRequest> m_value;
};

/// Whether a slot's outline panel is open and where its keyboard cursor is.
struct TocPanelSlotState {
    bool isExpanded = true;
    int selectedIndex = 0;
    friend bool operator==(const TocPanelSlotState &, const TocPanelSlotState &) = default;
};

class TocPanelStateNotifier : public QObject {
    Q_OBJECT
public:
    explicit TocPanelStateNotifier(AppScope &) { }
    TocPanelSlotState forSlot(const QString &slotId) const { return m_states.value(slotId); }
    void setExpanded(const QString &slotId, bool expanded);
    void setSelectedIndex(const QString &slotId, int index);
Q_SIGNALS:
    void changed(const QString &slotId);

private:
    QHash<QString, TocPanelSlotState> m_states;
};

} // namespace orvanta::app::stageview
