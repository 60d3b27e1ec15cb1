// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/appscope.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace orvanta::app {

/// Per-slot counters: every increment asks the slot's stage to do something once.
/// Used for URL reload requests and for live reloads of local sources.
class SlotCounter : public QObject {
    Q_OBJECT
public:
    int valueFor(const QString &slotId) const { return m_values.value(slotId); }
    void bump(const QString &slotId);
Q_SIGNALS:
    void bumped(const QString &slotId);

private:
    QHash<QString, int> m_values;
};

/// Live-reload signal per slot: bumped when a slot's local source changed on disk.
class HotReloadSignalProvider : public SlotCounter {
    Q_OBJECT
public:
    explicit HotReloadSignalProvider(AppScope &) { }
};

} // namespace orvanta::app
