// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>

namespace orvanta::app {

/// The three system permissions the app needs, in the order settings lists them.
enum class PermissionKind { screenRecording, microphone, speechRecognition };

inline constexpr std::array<PermissionKind, 3> kPermissionKinds { PermissionKind::screenRecording,
    PermissionKind::microphone, PermissionKind::speechRecognition };

/// The permission's name as requests and errors spell it ("screenRecording", ...).
QString permissionName(PermissionKind kind);
/// The settings pane the host opens for it ("screenCapture", "microphone", "speechRecognition").
QString settingsPaneName(PermissionKind kind);

} // namespace orvanta::app
