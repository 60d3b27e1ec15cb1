// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app {

/// Digits and lower-case letters.
QString toBase36(quint64 value);

/// Workspace (and welcome slot) id: base-36 microseconds since the epoch followed by four
/// random base-36 characters.
QString newWorkspaceId();

/// Slot id: "slot_" + base-36 microseconds + "_" + a random number below 0xFFFFFF in
/// base 36, zero-padded to five characters.
QString newSlotId();

} // namespace orvanta::app
