// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recorder/windowrecorder.h"

#include <orvanta/channel/eventchannel.h>
#include <orvanta/channel/singlelistener.h>
#include <orvanta/channel/methodchannel.h>

#include <QPointer>
#include <QWindow>

#include <memory>

namespace orvanta::host {

/// Answers "orvanta/recorder": start, pause, resume, chapter, stop, status, and sends what happens
/// to a recording by itself on "orvanta/recorder_events" (docs/channels.md). Holds the
/// recorder strongly and the window weakly.
class RecorderHandler {
public:
    RecorderHandler(channel::Endpoint &endpoint, QPointer<QWindow> window);
    ~RecorderHandler();
    RecorderHandler(const RecorderHandler &) = delete;
    RecorderHandler &operator=(const RecorderHandler &) = delete;

    /// The recorder, or null when the window is not a Qt Quick window.
    WindowRecorder *recorder() const { return m_recorder.get(); }

private:
    void handle(const channel::MethodCall &call, const channel::MethodResultSink &result);
    void start(const channel::Value &arguments, const channel::MethodResultSink &result);
    void stop(const channel::MethodResultSink &result);
    void chapter(const channel::Value &arguments, const channel::MethodResultSink &result);

    QPointer<QWindow> m_window;
    std::unique_ptr<WindowRecorder> m_recorder;
    channel::MethodChannel m_channel;
    channel::SingleListenerStream m_eventsHandler; // events sent while nobody listens are dropped
    channel::EventChannel m_events;
};

} // namespace orvanta::host
