// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotcounter.h"

namespace orvanta::app {

// Raises the slot's count, from 0 for a new id, before signalling, so listeners read the new
// value.
void SlotCounter::bump(const QString &slotId)
{
    m_values[slotId] += 1;
    Q_EMIT bumped(slotId);
}

} // namespace orvanta::app
