// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

namespace orvanta::app::recording {

/// The control bar's clock: minutes within the hour and seconds, both two digits ("02:03"
/// for 1 h 2 min 3 s); hours are not shown.
QString formatElapsed(std::chrono::milliseconds elapsed);

} // namespace orvanta::app::recording
