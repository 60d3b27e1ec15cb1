// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"
#include "main/appexport.h"

#include <QList>
#include <QString>

namespace orvanta::app {

/// True for an absolute URI (a scheme, no fragment) whose scheme in lower case is "https".
ORVANTA_APP_EXPORT bool isAbsoluteHttpsUrl(const QString &text);

/// Checks title, URL or local file in that order; throws SlotValidationError.
ORVANTA_APP_EXPORT void validateSlot(const Slot &slot);

/// The slots sorted by displayOrder (stable: equal orders keep list order).
ORVANTA_APP_EXPORT QList<Slot> sortedByDisplayOrder(QList<Slot> items);

/// The slots in the given order, numbered 1 to n.
ORVANTA_APP_EXPORT QList<Slot> numbered(const QList<Slot> &inOrder);

} // namespace orvanta::app
