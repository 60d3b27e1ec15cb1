// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app {

/// Size at which the log file is rotated, at start and during a run.
inline constexpr qint64 kLogRotationBytes = 5 * 1024 * 1024;

/// $XDG_STATE_HOME/orvanta/logs, else $HOME/.local/state/orvanta/logs, else /tmp/orvanta/logs.
QString logFolder();

/// Shifts orvanta.log to orvanta.log.1 (and .1-.4 one up, dropping .5) when it has reached
/// the rotation size. Returns false when a rename failed (the reason is logged).
bool rotateLogs(const QString &folder, qint64 rotationBytes = kLogRotationBytes);

/// Installs the one message handler (installLogHandler) and makes it write every record to
/// the console and to folder/orvanta.log (appended), after rotating. The file is rotated
/// again whenever a record brings it to rotationBytes (RotatingLogFileSink), so it stays
/// bounded during a run. When the folder cannot be made, logging continues on the console
/// alone. Returns the log file path, or an empty text when only the console is used.
QString setupLogging(const QString &folder = logFolder(), qint64 rotationBytes = kLogRotationBytes);

} // namespace orvanta::app
