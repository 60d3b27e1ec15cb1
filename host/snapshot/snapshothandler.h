// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <orvanta/channel/methodchannel.h>

#include <QPointer>
#include <QWindow>

namespace orvanta::host {

/// Answers "orvanta/window_capture": "captureWindow" gives the window as PNG bytes at its
/// full pixel size. Holds the window weakly.
class SnapshotHandler {
public:
    SnapshotHandler(channel::Endpoint &endpoint, QPointer<QWindow> window);
    ~SnapshotHandler();
    SnapshotHandler(const SnapshotHandler &) = delete;
    SnapshotHandler &operator=(const SnapshotHandler &) = delete;

private:
    QPointer<QWindow> m_window;
    channel::MethodChannel m_channel;
};

} // namespace orvanta::host
