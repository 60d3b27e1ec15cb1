// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/data/nativerecorder.h"

#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/platformexception.h>

#include <stdexcept>

namespace orvanta::app {

using channel::Value;
using channel::ValueMap;
namespace rec = channel::contracts::recorder;

namespace {

// Translates between the app and the host's recorder channel: requests go out as typed coroutine
// calls and events come back as Qt signals. The commands share call, which turns a failed result
// into an exception, so a normal return means the host answered with success. A decoded event is
// visited by EventSignal, which emits the matching signal. The reply to a stop and the stopped
// event both pass through outputOf, so listeners and callers get the same shape.
RecordingOutput outputOf(const rec::StopReply &reply)
{
    RecordingOutput output;
    output.mp4 = reply.mp4;
    // The host counts whole milliseconds: 61500 stands for 1 min 1.5 s.
    output.duration = std::chrono::milliseconds(reply.durationMs);
    output.m4a = reply.m4a;
    output.sidecarFailureReason = reply.sidecarFailureReason;
    output.vtt = reply.vtt;
    output.chapters = reply.chapters;
    output.chapterCount = reply.chapterCount;
    return output;
}

/// Emits the signal of one event.
struct EventSignal {
    // Not owned: the visitor is built for one event and gone after the visit.
    RecorderEvents *events;
    // std::visit needs an overload for each kind of decoded event, so a kind added to the contract
    // does not compile until it is handled here.
    void operator()(const rec::Failed &e) const { Q_EMIT events->failed(e.reason, e.path); }
    void operator()(const rec::DroppingFrames &) const { Q_EMIT events->droppingFrames(); }
    void operator()(const rec::MicrophoneSilent &e) const { Q_EMIT events->microphoneSilent(e.device); }
    void operator()(const rec::MicrophoneSound &) const { Q_EMIT events->microphoneSound(); }
    void operator()(const rec::DiskSpaceShort &e) const { Q_EMIT events->diskSpaceShort(e.minutesLeft); }
    void operator()(const rec::DiskLow &e) const { Q_EMIT events->diskLow(e.minutesLeft); }
    void operator()(const rec::Stopped &e) const { Q_EMIT events->stopped(e.reason, outputOf(e.output)); }
};

} // namespace

std::unique_ptr<NativeRecorder> NativeRecorder::create(AppScope &scope)
{
    return std::make_unique<NativeRecorder>(scope.get<HostEndpoint>().channels());
}

NativeRecorder::NativeRecorder(channel::Endpoint &host)
    : m_channel(host)
    , m_events(host)
{
}

RecorderEvents::RecorderEvents(std::unique_ptr<channel::EventSubscription> events)
    : m_events(std::move(events))
{
    connect(m_events.get(), &channel::EventSubscription::event, this, [this](const Value &value) {
        // Kinds a newer host may send are not ours to read; neither is a stopped event
        // that does not read as a stop's reply: it cannot end the recording here.
        if (const auto event = rec::decodeEvent(value))
            std::visit(EventSignal { this }, event.value());
    });
}

std::unique_ptr<RecorderEvents> NativeRecorder::events()
{
    return std::make_unique<RecorderEvents>(m_events.listen());
}

// The request is taken by value so that it lives in the coroutine frame across the await, whatever
// happens to the caller's copy.
template <typename M> QCoro::Task<typename M::Reply> NativeRecorder::call(typename M::Request request)
{
    const auto result = co_await m_channel.call<M>(request);
    // This check comes first so that coded host errors keep their own exception type; what is
    // still not ok afterwards becomes ConfigFormatError, and result.value is read only once both
    // checks have passed.
    channel::PlatformException::throwIfFailed(result, rec::channelName(), M::name());
    if (!result.ok())
        throw ConfigFormatError(result.error.message.toStdString());
    co_return *result.value;
}

QCoro::Task<> NativeRecorder::start(QString outputPath, bool audioSidecar, int maxLongEdge, qint64 averageBitRate)
{
    rec::StartRequest request;
    request.outputPath = outputPath;
    request.audioSidecar = audioSidecar;
    request.maxLongEdge = maxLongEdge;
    request.averageBitRate = averageBitRate;
    // The reply is dropped, but awaiting it makes completion mean that the host has answered and
    // lets its errors reach the caller.
    co_await call<rec::Start>(request);
}

QCoro::Task<> NativeRecorder::pause()
{
    co_await call<rec::Pause>();
}

QCoro::Task<> NativeRecorder::resume()
{
    co_await call<rec::Resume>();
}

QCoro::Task<> NativeRecorder::chapter(QString key, QString title)
{
    const rec::ChapterRequest request { key, title };
    co_await call<rec::Chapter>(request);
}

QCoro::Task<RecordingOutput> NativeRecorder::stop()
{
    const std::optional<rec::StopReply> reply = co_await call<rec::Stop>();
    // An ok result can still carry no stop reply, and call does not check for that; dereferencing
    // the empty optional below would be undefined.
    if (!reply)
        throw std::logic_error("Native stop returned null");
    co_return outputOf(*reply);
}

} // namespace orvanta::app
