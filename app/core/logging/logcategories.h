// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace orvanta::app {

// One category per area of the app, as the host has one per component: QT_LOGGING_RULES
// turns app and host records on or off alike, and a TaggedLogger keeps its tag inside.
Q_DECLARE_LOGGING_CATEGORY(lcApp) // orvanta.app: records of no one area
Q_DECLARE_LOGGING_CATEGORY(lcConfig) // orvanta.config
Q_DECLARE_LOGGING_CATEGORY(lcState) // orvanta.state
Q_DECLARE_LOGGING_CATEGORY(lcErrors) // orvanta.errors: the errors' own records
Q_DECLARE_LOGGING_CATEGORY(lcLogging) // orvanta.logging
Q_DECLARE_LOGGING_CATEGORY(lcQml) // orvanta.qml: the app's QML console output
Q_DECLARE_LOGGING_CATEGORY(lcWebConsole) // orvanta.web.console
Q_DECLARE_LOGGING_CATEGORY(lcWorkspace) // orvanta.workspace
Q_DECLARE_LOGGING_CATEGORY(lcSlots) // orvanta.slots
Q_DECLARE_LOGGING_CATEGORY(lcRecording) // orvanta.recording
Q_DECLARE_LOGGING_CATEGORY(lcRecordings) // orvanta.recordings
Q_DECLARE_LOGGING_CATEGORY(lcPermissions) // orvanta.permissions
Q_DECLARE_LOGGING_CATEGORY(lcOnboarding) // orvanta.onboarding
Q_DECLARE_LOGGING_CATEGORY(lcShell) // orvanta.shell
Q_DECLARE_LOGGING_CATEGORY(lcShortcuts) // orvanta.shortcuts
Q_DECLARE_LOGGING_CATEGORY(lcSidebar) // orvanta.sidebar

} // namespace orvanta::app
