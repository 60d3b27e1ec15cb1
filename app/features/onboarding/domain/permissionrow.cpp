// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/onboarding/domain/permissionrow.h"

namespace orvanta::app {

// Supplies the fixed rows of the permission step and works out which buttons and chip a row shows
// for a grant. permissionRowControls() depends only on its two arguments, and a field it does not
// set stays an empty string, which means that part is absent.
const QList<PermissionRowDef> &permissionRows()
{
    static const QList<PermissionRowDef> rows {
        { PermissionKind::screenRecording, QStringLiteral("Screen recording"),
            QStringLiteral("Captures only this app's window — nothing else on your desktop."),
            QStringLiteral("Required"), false },
        { PermissionKind::microphone, QStringLiteral("Microphone"),
            QStringLiteral("Records your voice alongside the screen video."), QStringLiteral("Required"), false },
        { PermissionKind::speechRecognition, QStringLiteral("Speech recognition"),
            QStringLiteral("Optional — runs entirely on-device for live subtitles. Nothing is transmitted."),
            QStringLiteral("Optional"), true },
    };
    return rows;
}

PermissionRowControls permissionRowControls(PermissionGrant grant, bool optionalRow)
{
    const QString neutral = QStringLiteral("onSurfaceVariant");
    switch (grant) {
    case PermissionGrant::unknown:
        // This is the one state with a primary button and the one where optionalRow matters: a
        // required row gets "Request" alone, an optional row gets "Enable" and "Skip".
        return { .primaryButton = optionalRow ? QStringLiteral("Enable") : QStringLiteral("Request"),
            .skipButton = optionalRow ? QStringLiteral("Skip") : QString(),
            .chipLabel = QStringLiteral("Not requested"),
            .chipColorRole = neutral };
    case PermissionGrant::granted:
        return { .chipLabel = QStringLiteral("Granted"),
            .chipIcon = QStringLiteral("check"),
            .chipColorRole = QStringLiteral("primary"),
            .chipBackgroundRole = QStringLiteral("primaryContainer") };
    case PermissionGrant::denied:
        return { .openSettingsButton = QStringLiteral("Open Settings"),
            .retryButton = QStringLiteral("Try again"),
            .chipLabel = QStringLiteral("Denied"),
            .chipIcon = QStringLiteral("cancel"),
            .chipColorRole = QStringLiteral("recording") };
    case PermissionGrant::restricted:
        // No button is set, so a restricted row offers no action, whereas a denied one offers both
        // the settings and a retry.
        return {
            .chipLabel = QStringLiteral("Restricted"), .chipIcon = QStringLiteral("block"), .chipColorRole = neutral
        };
    case PermissionGrant::skipped:
        break;
    }
    // Standing after the switch, this also covers a value outside the enum, which would show as
    // skipped. "Enable" goes into retryButton here, so it is a text button and not the filled one
    // of an unanswered row.
    return { .retryButton = QStringLiteral("Enable"),
        .chipLabel = QStringLiteral("Skipped"),
        .chipIcon = QStringLiteral("skip_next"),
        .chipColorRole = neutral };
}

} // namespace orvanta::app
