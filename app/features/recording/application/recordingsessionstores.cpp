// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/application/recordingsessionstores.h"

namespace orvanta::app {

// Keeps the last recording warning and the last stop outcome in memory, one value each: set
// replaces the old value and signals every time, while clear signals only when a value was held.
void RecordingWarningNotifier::set(RecordingError error)
{
    m_value.emplace(std::move(error));
    Q_EMIT changed();
}

void RecordingWarningNotifier::clear()
{
    if (!m_value)
        return;
    m_value.reset();
    Q_EMIT changed();
}

void RecoverySheetController::set(RecordingStopOutcome outcome)
{
    m_value = std::move(outcome);
    Q_EMIT changed();
}

void RecoverySheetController::clear()
{
    if (!m_value)
        return;
    m_value.reset();
    Q_EMIT changed();
}

QCoro::Task<bool> RecordingHistoryRepo::wasSlotUsedRecently(QString)
{
    co_return false;
}

} // namespace orvanta::app
