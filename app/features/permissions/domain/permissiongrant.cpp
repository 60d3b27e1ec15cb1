// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/permissions/domain/permissiongrant.h"

namespace orvanta::app {

// Turns the host's status word into a PermissionGrant and a grant into the name, mark and colour
// token shown for it. The three display functions switch over every enumerator without a default,
// so a compiler that warns about unhandled enumerators can point out a new one.
PermissionGrant grantFromStatus(const std::optional<QString> &status)
{
    // An empty optional equals no word, so it needs no check of its own. The match is exact and
    // case-sensitive: "Granted" gives unknown, and so does "skipped", which is not a host answer.
    if (status == QLatin1String("granted"))
        return PermissionGrant::granted;
    if (status == QLatin1String("denied"))
        return PermissionGrant::denied;
    if (status == QLatin1String("restricted"))
        return PermissionGrant::restricted;
    return PermissionGrant::unknown;
}

QString grantName(PermissionGrant grant)
{
    switch (grant) {
    // Leaves the switch for the final return, which also serves a value outside the enumerators.
    case PermissionGrant::unknown:
        break;
    case PermissionGrant::granted:
        return QStringLiteral("granted");
    case PermissionGrant::denied:
        return QStringLiteral("denied");
    case PermissionGrant::restricted:
        return QStringLiteral("restricted");
    case PermissionGrant::skipped:
        return QStringLiteral("skipped");
    }
    return QStringLiteral("unknown");
}

QString grantMark(PermissionGrant grant)
{
    switch (grant) {
    case PermissionGrant::unknown:
        break;
    case PermissionGrant::granted:
        return QStringLiteral("✓");
    case PermissionGrant::denied:
        return QStringLiteral("✕");
    case PermissionGrant::restricted:
        return QStringLiteral("⛔");
    case PermissionGrant::skipped:
        return QStringLiteral("⏭");
    }
    return QStringLiteral("?");
}

QString grantMarkColorRole(PermissionGrant grant)
{
    switch (grant) {
    case PermissionGrant::granted:
        return QStringLiteral("primary");
    case PermissionGrant::denied:
    // Shares the colour of denied; only the mark tells the two apart.
    case PermissionGrant::restricted:
        return QStringLiteral("error");
    case PermissionGrant::unknown:
    case PermissionGrant::skipped:
        break;
    }
    return QStringLiteral("onSurfaceVariant");
}

} // namespace orvanta::app
