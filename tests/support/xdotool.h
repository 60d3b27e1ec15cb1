// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drives the real binary's window as a person would, through xdotool on the test X server.
#include "support/eventloop.h"

#include <QProcess>
#include <QStringList>

namespace orvanta::test {

inline void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

inline bool xdotool(const QStringList &args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

inline void keys(const QStringList &names)
{
    for (const QString &k : names) {
        xdotool({ "key", "--clearmodifiers", k });
        pause(250);
    }
}

inline void type(const QString &text)
{
    xdotool({ "type", "--delay", "30", text });
    pause(200);
}

} // namespace orvanta::test
