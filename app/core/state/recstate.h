// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvanta::app {

/// Where a recording stands.
enum class RecState { idle, recording, paused };

/// "RecState." followed by the value name, as log lines print it.
inline QString recStateText(RecState s)
{
    switch (s) {
    case RecState::idle:
        return QStringLiteral("RecState.idle");
    case RecState::recording:
        return QStringLiteral("RecState.recording");
    case RecState::paused:
        return QStringLiteral("RecState.paused");
    }
    return {};
}

} // namespace orvanta::app
