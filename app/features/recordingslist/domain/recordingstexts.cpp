// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recordingslist/domain/recordingstexts.h"

namespace orvanta::app::recordingslist {

// Formats sizes, durations, paths and counts for display and derives sidecar paths, in functions
// that share no state.
QString sheetBytes(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("0 B");
    static const char *const units[] = { "B", "KB", "MB", "GB", "TB" };
    double v = double(bytes);
    int i = 0;
    // 1536 is divided once and becomes "1.5 KB"; the bound on i keeps the index inside units, so
    // larger values stay in TB.
    while (v >= 1024 && i < 4) {
        v /= 1024;
        ++i;
    }
    if (i == 0)
        return QString::number(bytes) + QStringLiteral(" B");
    return QString::number(v, 'f', v < 10 ? 1 : 0) + QLatin1Char(' ') + QLatin1String(units[i]);
}

QString sheetDuration(std::chrono::milliseconds duration)
{
    // Negative durations count as zero; 3,725,000 ms gives 3725 seconds and so "01:02:05".
    const qint64 total = std::max<qint64>(0, duration.count() / 1000);
    const qint64 h = total / 3600;
    const qint64 m = (total / 60) % 60;
    const qint64 s = total % 60;
    auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (h == 0)
        return two(m) + QLatin1Char(':') + two(s);
    return two(h) + QLatin1Char(':') + two(m) + QLatin1Char(':') + two(s);
}

QString shortenedPath(const QString &path)
{
    if (path.size() <= 48)
        return path;
    return QStringLiteral("…") + path.right(45);
}

QString moreRecordingsLine(int notShown)
{
    return QStringLiteral("+%1 more recording%2 in folder.")
        .arg(notShown)
        .arg(notShown == 1 ? QString() : QStringLiteral("s"));
}

QString withExtension(const QString &path, const QString &ext)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name or at the start of the file name is no extension: "/a.b/c" becomes
    // "/a.b/c.m4a" and "/r/.mp4" becomes "/r/.mp4.m4a".
    if (dot <= slash + 1)
        return path + ext;
    return path.left(dot) + ext;
}

} // namespace orvanta::app::recordingslist
