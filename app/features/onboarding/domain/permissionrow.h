// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/permissions/domain/permissiongrant.h"
#include "features/permissions/domain/permissionkind.h"

#include <QList>
#include <QString>

namespace orvanta::app {

/// One row of the permission step: what it says, and what its right side shows for a grant.
struct PermissionRowDef {
    PermissionKind kind;
    QString title;
    QString text;
    QString badge; ///< "Required" or "Optional"
    bool optional = false; ///< only the optional row can be skipped
};

/// The three rows in order.
const QList<PermissionRowDef> &permissionRows();

/// The right side of a row for a grant.
struct PermissionRowControls {
    QString primaryButton {}; ///< filled button that requests; empty for none
    QString skipButton {}; ///< text button "Skip"; empty for none
    QString openSettingsButton {}; ///< outlined "Open Settings"; empty for none
    QString retryButton {}; ///< text button that requests again ("Try again", "Enable"); empty for none
    QString chipLabel {};
    QString chipIcon {}; ///< Material icon name; empty for none
    QString chipColorRole {}; ///< token of the chip's text and icon
    QString chipBackgroundRole {}; ///< token of the chip's fill; empty for the neutral chip
    friend bool operator==(const PermissionRowControls &, const PermissionRowControls &) = default;
};

PermissionRowControls permissionRowControls(PermissionGrant grant, bool optionalRow);

} // namespace orvanta::app
