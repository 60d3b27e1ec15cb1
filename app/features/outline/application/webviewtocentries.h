// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/appscope.h"
#include "features/outline/domain/tocentry.h"

#include <QHash>
#include <QObject>

namespace orvanta::app::outline {

/// Outline read from the live page of a web slot, per slot id.
class WebviewTocEntriesProvider : public QObject {
    Q_OBJECT
public:
    explicit WebviewTocEntriesProvider(AppScope &) { }
    QList<TocEntry> entriesFor(const QString &slotId) const { return m_entries.value(slotId); }
    void set(const QString &slotId, QList<TocEntry> entries);
Q_SIGNALS:
    void changed(const QString &slotId);

private:
    QHash<QString, QList<TocEntry>> m_entries;
};

} // namespace orvanta::app::outline
