// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/format/formatters.h"

#include <cmath>

namespace orvanta::app {

// Turns elapsed times and byte counts into short labels. Both formatters test limits from the
// smallest up and return at the first match, so the order of the checks matters.
QString formatRelative(const QDateTime &t, const QDateTime &now)
{
    const qint64 ms = t.msecsTo(now);
    // A time in the future, as after a clock change, has no age to show.
    if (ms < 0)
        return QStringLiteral("just now");
    // Integer division drops the remainder: 119 seconds is 1 minute.
    const qint64 seconds = ms / 1000;
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (seconds < 30)
        return QStringLiteral("just now");
    if (minutes < 1)
        return QStringLiteral("%1s ago").arg(seconds);
    if (hours < 1)
        return QStringLiteral("%1 min ago").arg(minutes);
    if (days < 1)
        return QStringLiteral("%1h ago").arg(hours);
    // Means 24 to 48 elapsed hours, whatever the calendar day.
    if (days < 2)
        return QStringLiteral("yesterday");
    if (days < 7)
        return QStringLiteral("%1d ago").arg(days);
    // Weeks are rounded: 10 days give 1w, 11 give 2w.
    return QStringLiteral("%1w ago").arg(std::lround(double(days) / 7.0));
}

QString formatRelative(const QDateTime &t)
{
    return formatRelative(t, QDateTime::currentDateTime());
}

namespace {

QString oneDecimal(double value)
{
    return QString::number(std::round(value * 10.0) / 10.0, 'f', 1);
}

} // namespace

QString formatBytes(qint64 n)
{
    constexpr qint64 kib = 1024;
    if (n < kib)
        return QStringLiteral("%1 B").arg(n);
    // 1536 bytes is 1.5 and rounds to "2 KB".
    if (n < kib * kib)
        return QStringLiteral("%1 KB").arg(std::lround(double(n) / kib));
    if (n < kib * kib * kib)
        return oneDecimal(double(n) / double(kib * kib)) + QStringLiteral(" MB");
    return oneDecimal(double(n) / double(kib * kib * kib)) + QStringLiteral(" GB");
}

} // namespace orvanta::app
