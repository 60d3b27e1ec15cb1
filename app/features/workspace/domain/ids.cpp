// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/workspace/domain/ids.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace orvanta::app {

namespace {
// Turns numbers into base-36 text and builds ids from it: the current time in microseconds comes
// first and random characters follow, so two ids made in the same microsecond can still differ.
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

quint64 nowMicros()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return quint64(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}
} // namespace

QString toBase36(quint64 value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString out;
    // Remainders come out lowest digit first, hence the prepend: 71 gives 'z' (35), then '1', so
    // "1z".
    while (value) {
        out.prepend(QLatin1Char(kDigits[value % 36]));
        value /= 36;
    }
    return out;
}

QString newWorkspaceId()
{
    QString id = toBase36(nowMicros());
    for (int i = 0; i < 4; ++i)
        id += QLatin1Char(kDigits[QRandomGenerator::global()->bounded(36)]);
    return id;
}

QString newSlotId()
{
    // The bound is exclusive, and 36^5 is 60,466,176, so the number fits in five digits.
    const quint64 random = QRandomGenerator::global()->bounded(0xFFFFFF);
    return QStringLiteral("slot_") + toBase36(nowMicros()) + QLatin1Char('_')
           + toBase36(random).rightJustified(5, QLatin1Char('0'));
}

} // namespace orvanta::app
