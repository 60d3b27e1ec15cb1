// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/logging/logcategories.h"

#include "core/logging/webconsolelog.h"

namespace orvanta::app {

// Defines the category functions the header declares, binding each to the name that
// QT_LOGGING_RULES matches. A rule for "orvanta.recording" leaves "orvanta.recordings" alone,
// while "orvanta.recording*" covers both. The web console's name comes from a constant in
// webconsolelog.h, so change it there.
Q_LOGGING_CATEGORY(lcApp, "orvanta.app")
Q_LOGGING_CATEGORY(lcConfig, "orvanta.config")
Q_LOGGING_CATEGORY(lcState, "orvanta.state")
Q_LOGGING_CATEGORY(lcErrors, "orvanta.errors")
Q_LOGGING_CATEGORY(lcLogging, "orvanta.logging")
Q_LOGGING_CATEGORY(lcQml, "orvanta.qml")
Q_LOGGING_CATEGORY(lcWebConsole, kWebConsoleCategory)
Q_LOGGING_CATEGORY(lcWorkspace, "orvanta.workspace")
Q_LOGGING_CATEGORY(lcSlots, "orvanta.slots")
Q_LOGGING_CATEGORY(lcRecording, "orvanta.recording")
Q_LOGGING_CATEGORY(lcRecordings, "orvanta.recordings")
Q_LOGGING_CATEGORY(lcPermissions, "orvanta.permissions")
Q_LOGGING_CATEGORY(lcOnboarding, "orvanta.onboarding")
Q_LOGGING_CATEGORY(lcShell, "orvanta.shell")
Q_LOGGING_CATEGORY(lcShortcuts, "orvanta.shortcuts")
Q_LOGGING_CATEGORY(lcSidebar, "orvanta.sidebar")

} // namespace orvanta::app
