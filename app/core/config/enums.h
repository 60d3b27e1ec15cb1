// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main/appexport.h"

#include <QString>

#include <array>
#include <optional>

namespace orvanta::app {

// Stored by name; the name lists are in declaration order.

enum class SlotType { html, url, markdown };
enum class SidebarState { open, semiOpen, hidden };
enum class RecordingQuality { low, standard, high };

ORVANTA_APP_EXPORT const std::array<QString, 3> &slotTypeNames();
ORVANTA_APP_EXPORT const std::array<QString, 3> &sidebarStateNames();
ORVANTA_APP_EXPORT const std::array<QString, 3> &recordingQualityNames();

ORVANTA_APP_EXPORT QString nameOf(SlotType v);
ORVANTA_APP_EXPORT QString nameOf(SidebarState v);
ORVANTA_APP_EXPORT QString nameOf(RecordingQuality v);

ORVANTA_APP_EXPORT std::optional<SlotType> slotTypeFromName(const QString &name);
ORVANTA_APP_EXPORT std::optional<SidebarState> sidebarStateFromName(const QString &name);
ORVANTA_APP_EXPORT std::optional<RecordingQuality> recordingQualityFromName(const QString &name);

/// Longest output edge in pixels.
ORVANTA_APP_EXPORT int maxLongEdge(RecordingQuality q);
/// Average video bit rate in bits per second.
ORVANTA_APP_EXPORT int averageBitRate(RecordingQuality q);

} // namespace orvanta::app
