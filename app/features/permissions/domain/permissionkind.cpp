// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/permissions/domain/permissionkind.h"

namespace orvanta::app {

QString permissionName(PermissionKind kind)
{
    switch (kind) {
    case PermissionKind::screenRecording:
        return QStringLiteral("screenRecording");
    case PermissionKind::microphone:
        return QStringLiteral("microphone");
    case PermissionKind::speechRecognition:
        break;
    }
    return QStringLiteral("speechRecognition");
}

QString settingsPaneName(PermissionKind kind)
{
    // The host names the screen pane after what the system calls it.
    if (kind == PermissionKind::screenRecording)
        return QStringLiteral("screenCapture");
    return permissionName(kind);
}

} // namespace orvanta::app
