// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/domain/elapsedtext.h"

namespace orvanta::app::recording {

// Formats elapsed time as two-digit minutes and seconds, dropping part seconds and raising
// negative input to zero; 3,723,000 ms gives 3723 s, then 62 % 60 = 2 and 3, so "02:03".
QString formatElapsed(std::chrono::milliseconds elapsed)
{
    const qint64 totalSeconds = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
    const qint64 minutes = (totalSeconds / 60) % 60;
    const qint64 seconds = totalSeconds % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

} // namespace orvanta::app::recording
