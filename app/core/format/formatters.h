// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace orvanta::app {

/// How long ago t was, relative to now: "just now", "12s ago", "5 min ago", "3h ago",
/// "yesterday", "4d ago", "2w ago".
QString formatRelative(const QDateTime &t, const QDateTime &now);
/// formatRelative against the current time.
QString formatRelative(const QDateTime &t);

/// A byte count as "512 B", "2 KB", "1.0 MB", "1.5 GB".
QString formatBytes(qint64 bytes);

} // namespace orvanta::app
