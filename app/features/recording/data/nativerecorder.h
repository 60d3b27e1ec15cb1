// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/recording/domain/recordingoutput.h"

#include <orvanta/channel/contracts/recorder.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace orvanta::app {

class AppScope;

/// One listener of the host's recorder events. Destroying it unsubscribes.
class RecorderEvents : public QObject {
    Q_OBJECT
public:
    explicit RecorderEvents(std::unique_ptr<channel::EventSubscription> events);

Q_SIGNALS:
    /// The recording ended by itself on the host (writing failed); path: the file holding
    /// what was written before (empty when none).
    void failed(const QString &reason, const QString &path);
    /// The recording goes on but leaves out many frames: the computer is too busy.
    void droppingFrames();
    /// The microphone seems silent (device: its name, may be empty); sound returned.
    void microphoneSilent(const QString &device);
    void microphoneSound();
    /// At start: the disk holds about minutesLeft minutes of this recording (less than 10).
    void diskSpaceShort(int minutesLeft);
    /// Less than 2 minutes of recording fit on the disk.
    void diskLow(int minutesLeft);
    /// The host stopped and finished the recording by itself (reason: "diskAlmostFull");
    /// output as a stop's reply.
    void stopped(const QString &reason, const RecordingOutput &output);

private:
    std::unique_ptr<channel::EventSubscription> m_events;
};

/// Client of the host's recorder channel. Holds no state. A coded error of the host
/// arrives as channel::PlatformException; other failures pass through unchanged.
class NativeRecorder {
public:
    explicit NativeRecorder(channel::Endpoint &host);
    /// The scope's client, on the host channels of the running app. It lives for the whole
    /// run, so a reply that arrives after any screen closed still finds it.
    static std::unique_ptr<NativeRecorder> create(AppScope &scope);

    /// Starts recording the window into outputPath; completes once it runs.
    QCoro::Task<> start(QString outputPath, bool audioSidecar, int maxLongEdge, qint64 averageBitRate);
    QCoro::Task<> pause();
    QCoro::Task<> resume();
    /// The stage now shows the slot key, titled title: a chapter of the recording begins.
    QCoro::Task<> chapter(QString key, QString title);
    /// Stops and answers what was written; a null reply fails with std::logic_error
    /// "Native stop returned null".
    QCoro::Task<RecordingOutput> stop();
    /// Subscribes to "orvanta/recorder_events"; the stream is shared by all listeners.
    std::unique_ptr<RecorderEvents> events();

private:
    /// The reply of M; a reply of the wrong shape fails as ConfigFormatError.
    template <typename M> QCoro::Task<typename M::Reply> call(typename M::Request request = {});
    channel::contracts::Client<channel::contracts::recorder::Contract> m_channel;
    channel::contracts::EventClient<channel::contracts::recorder::Contract> m_events;
};

} // namespace orvanta::app
