// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/recording/domain/recordingoutput.h"

#include <orvanta/channel/methodchannel.h>

#include <QCoro/QCoroTask>

#include <memory>

namespace orvanta::app {

class AppScope;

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

private:
    QCoro::Task<channel::Value> call(QString method, channel::Value arguments = {});
    channel::MethodChannel m_channel;
};

/// JSON form of a channel value (maps, lists, texts, numbers, booleans, null; bytes as Base64).
Json jsonOf(const channel::Value &value);

} // namespace orvanta::app
