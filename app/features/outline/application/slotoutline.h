// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/asyncvalue.h"
#include "core/state/providerfamily.h"
#include "features/outline/domain/tocentry.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace orvanta::app {
class AppScope;
class SlotsProvider;
class SlotContentFamily;
class SlotContentProvider;
} // namespace orvanta::app

namespace orvanta::app::outline {

/// slotOutlineProvider(slotId): the headings of a local slot's source text (Markdown or
/// HTML); empty for a URL slot or a slot that is not in the list. Follows the slot list
/// and the slot's content; loading or failed while the content is. A long text is scanned
/// on a worker thread; meanwhile the previous outline stays (loading the first time).
class SlotOutlineProvider : public QObject {
    Q_OBJECT
public:
    SlotOutlineProvider(AppScope &scope, QString slotId);
    const AsyncValue<QList<TocEntry>> &value() const { return m_value; }
    /// Computes the value again (after the slot was edited or deleted).
    void invalidate() { recompute(); }

Q_SIGNALS:
    void changed();

private:
    void recompute();
    QCoro::Task<> scanInBackground(int generation, bool markdown, QString text);
    void set(AsyncValue<QList<TocEntry>> value);

    SlotsProvider &m_slots;
    SlotContentFamily &m_contents;
    QString m_slotId;
    std::shared_ptr<SlotContentProvider> m_content;
    AsyncValue<QList<TocEntry>> m_value;
    int m_generation = 0;
};

class SlotOutlineFamily : public ProviderFamily<QString, SlotOutlineProvider> {
public:
    explicit SlotOutlineFamily(AppScope &scope);
};

} // namespace orvanta::app::outline
