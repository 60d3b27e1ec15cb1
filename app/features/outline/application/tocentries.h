// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/providerfamily.h"
#include "features/outline/domain/tocentry.h"

#include <QObject>

#include <memory>

namespace orvanta::app {
class AppScope;
class SlotsProvider;
} // namespace orvanta::app

namespace orvanta::app::outline {

class SlotOutlineProvider;
class SlotOutlineFamily;
class WebviewTocEntriesProvider;

/// tocEntriesProvider(slotId): the outline shown for a slot. A URL slot's comes from its
/// live page, any other's from its source text (empty while loading or after an error);
/// empty for a slot that is not in the list.
class TocEntriesProvider : public QObject {
    Q_OBJECT
public:
    TocEntriesProvider(AppScope &scope, QString slotId);
    const QList<TocEntry> &value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    void recompute();

    SlotsProvider &m_slots;
    SlotOutlineFamily &m_outlines;
    WebviewTocEntriesProvider &m_web;
    QString m_slotId;
    std::shared_ptr<SlotOutlineProvider> m_outline;
    QList<TocEntry> m_value;
};

class TocEntriesFamily : public ProviderFamily<QString, TocEntriesProvider> {
public:
    explicit TocEntriesFamily(AppScope &scope);
};

} // namespace orvanta::app::outline
