// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/slot.h"

#include <QList>
#include <QString>

namespace orvanta::app {

/// True for an absolute URI (a scheme, no fragment) whose scheme in lower case is "https".
bool isAbsoluteHttpsUrl(const QString &text);

/// Checks title, URL or local file in that order; throws SlotValidationError. The caller
/// looked at the file system: sourceIsFile says whether a local source is a regular file.
void validateSlot(const Slot &slot, bool sourceIsFile);

/// The slots sorted by displayOrder (stable: equal orders keep list order).
QList<Slot> sortedByDisplayOrder(QList<Slot> items);

/// The slots in the given order, numbered 1 to n.
QList<Slot> numbered(const QList<Slot> &inOrder);

} // namespace orvanta::app
