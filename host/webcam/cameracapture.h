// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "webcam/framesource.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThread>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace orvanta::host {

/// One capture of the camera, shared by every preview view: a Linux camera usually streams
/// to one client at a time, so views take their frames from here rather than each opening
/// the camera. The source runs on its own thread ("orvanta-camera") while at least one view
/// wants frames; the newest frame comes back on the GUI thread through frameArrived.
class CameraCapture : public QObject {
    Q_OBJECT
public:
    explicit CameraCapture(std::unique_ptr<FrameSource> source);
    ~CameraCapture() override;

    /// A view wants frames (idempotent per view); the source starts with the first.
    void want(const void *view);
    /// A view no longer wants frames; the source stops after the last.
    void release(const void *view);
    bool running() const { return !m_wanting.isEmpty(); }

    using Listener = std::function<void(const QImage &)>;
    /// Calls listener with each new frame on the camera thread, as it arrives, while the
    /// returned token lives: the recorder composes it into the video without waiting for
    /// the GUI thread. The listener must not block.
    std::shared_ptr<void> listen(Listener listener);

Q_SIGNALS:
    /// The newest frame; frames that came while the GUI thread was busy are skipped.
    void frameArrived(const QImage &frame);

private:
    void deliver();

    struct Listeners {
        std::mutex mutex;
        std::map<int, Listener> byId;
        int nextId = 0;
    };
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
    QMutex m_mailboxMutex;
    QImage m_mailbox;
    QThread m_thread;
    FrameSource *m_source; // lives on m_thread, deleted there
    QSet<const void *> m_wanting;
};

} // namespace orvanta::host
