// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orvanta::app {

// Stored by name; the name lists are in declaration order.

enum class SlotType { html, url, markdown };
enum class SidebarState { open, semiOpen, hidden };
enum class RecordingQuality { low, standard, high };

const std::array<QString, 3> &slotTypeNames();
const std::array<QString, 3> &sidebarStateNames();
const std::array<QString, 3> &recordingQualityNames();

QString nameOf(SlotType v);
QString nameOf(SidebarState v);
QString nameOf(RecordingQuality v);

std::optional<SlotType> slotTypeFromName(const QString &name);
std::optional<SidebarState> sidebarStateFromName(const QString &name);
std::optional<RecordingQuality> recordingQualityFromName(const QString &name);

/// Longest output edge in pixels.
int maxLongEdge(RecordingQuality q);
/// Average video bit rate in bits per second.
int averageBitRate(RecordingQuality q);

} // namespace orvanta::app
