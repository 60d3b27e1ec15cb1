// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/methodchannel.h>

#include <QPointer>
#include <QWindow>

namespace orvanta::host {

/// Handlers that hold the window weakly answer this once it is gone.
inline const QString kNoWindowCode = QStringLiteral("NO_WINDOW");
inline const QString kNoWindowCodePermissions = QStringLiteral("noWindow");
inline const QString kNoWindowMessage = QStringLiteral("Window deallocated");

/// True when the window still exists; otherwise answers the call with the given code.
inline bool ensureWindow(const QPointer<QWindow> &window, const channel::MethodResultSink &result,
                         const QString &code = kNoWindowCode)
{
    if (window)
        return true;
    result.error(code, kNoWindowMessage);
    return false;
}

} // namespace orvanta::host
