// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/logging/taggedlogger.h"

#include <QString>
#include <QtGlobal>

namespace orvanta::app {

/// Installs the one path of every record, Qt's message handler: TaggedLogger records, the
/// host's categories, Qt's own messages and web pages' console messages are written to the
/// console and the log file (setupLogging). Qt's messages are records, never failures: each
/// keeps its level (critical and fatal ones at error level) under its category as tag ("Qt"
/// for the default category). Console messages of web content (category "js") go,
/// rate-limited, to WebConsoleLog. Returns the handler it replaced.
QtMessageHandler installLogHandler();

/// The Qt message type of a record level (an error is a critical message).
QtMsgType messageType(LogLevel level);

/// Hands a record whose text already reads "[tag] message" to Qt under category.
void sendTaggedRecord(QtMsgType type, const char *category, const QString &text);

} // namespace orvanta::app
