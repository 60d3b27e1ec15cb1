// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/recorderhandler.h"

#include "common/windowguard.h"

#include <orvanta/channel/contracts/recorder.h>

namespace orvanta::host {

namespace rec = channel::contracts::recorder;
using channel::contracts::acceptRequest;
using channel::contracts::answer;

using channel::Value;
using channel::ValueMap;

namespace {

// Connects a window's recorder to two channels: commands arrive on one and are answered there, and
// what the recorder reports by itself goes out on the other. The constructor creates the recorder,
// joins its signals to the event stream and only then begins to take calls. Each call passes the
// window check, is matched by name and ends in a reply, which for start and stop is sent from the
// recorder's callback. A null recorder is a normal state that every command has to allow for.
rec::StopReply stopReplyOf(const RecorderStopReply &reply)
{
    rec::StopReply out;
    out.mp4 = reply.mp4;
    out.durationMs = reply.durationMs;
    out.sidecarRequested = reply.sidecarRequested;
    out.m4a = reply.m4a;
    out.sidecarFailureReason = reply.sidecarFailureReason;
    out.vtt = reply.vtt;
    out.chapters = reply.chapters;
    out.chapterCount = int(reply.chapterCount);
    return out;
}

} // namespace

RecorderHandler::RecorderHandler(channel::Endpoint &endpoint, QPointer<QWindow> window)
    : m_window(std::move(window))
    , m_channel(endpoint, rec::channelName())
    , m_events(endpoint, rec::eventChannelName())
{
    m_events.setStreamHandler(&m_eventsHandler);
    // The cast also gives null for a null window. Nothing creates a recorder later, so it then
    // stays null for the handler's whole life.
    if (auto *quick = qobject_cast<QQuickWindow *>(m_window.data())) {
        m_recorder = std::make_unique<WindowRecorder>(quick);
        const channel::contracts::EventSender<rec::Contract> events(m_eventsHandler);
        // The recorder is both sender and context, so these connections end with it, and a signal
        // emitted on another thread is delivered on the recorder's own. The lambdas hold a copy of
        // the event sender, not this.
        QObject::connect(m_recorder.get(), &WindowRecorder::recordingFailed, m_recorder.get(),
            [events](const QString &reason, const QString &path) {
                events.send(rec::Failed { reason, path });
            });
        QObject::connect(m_recorder.get(), &WindowRecorder::droppingFrames, m_recorder.get(),
            [events] { events.send(rec::DroppingFrames {}); });
        QObject::connect(m_recorder.get(), &WindowRecorder::microphoneSilence, m_recorder.get(),
            [events](bool silent, const QString &device) {
                // One signal becomes two events; only the silent one names the device.
                if (silent)
                    events.send(rec::MicrophoneSilent { device });
                else
                    events.send(rec::MicrophoneSound {});
            });
        QObject::connect(m_recorder.get(), &WindowRecorder::diskSpaceShort, m_recorder.get(),
            [events](int minutes) { events.send(rec::DiskSpaceShort { minutes }); });
        QObject::connect(m_recorder.get(), &WindowRecorder::diskLow, m_recorder.get(),
            [events](int minutes) { events.send(rec::DiskLow { minutes }); });
        QObject::connect(m_recorder.get(), &WindowRecorder::stoppedForDiskSpace, m_recorder.get(),
            [events](const RecorderStopReply &reply) {
                // No call is waiting for this stop, so the whole reply travels in the event, with
                // the reason beside it.
                events.send(rec::Stopped { rec::diskAlmostFull, stopReplyOf(reply) });
            });
    }
    m_channel.setMethodCallHandler(
        [this](const channel::MethodCall &call, const channel::MethodResultSink &result) { handle(call, result); });
}

RecorderHandler::~RecorderHandler()
{
    // The call handler captures this and the event channel holds the address of a member, so both
    // are detached before the members are destroyed.
    m_channel.setMethodCallHandler({});
    m_events.setStreamHandler(nullptr);
}

void RecorderHandler::handle(const channel::MethodCall &call, const channel::MethodResultSink &result)
{
    // Runs before the name is looked at, so status and unknown methods stop here too.
    if (!ensureWindow(m_window, result))
        return;
    if (call.method == rec::Start::name())
        return start(call.arguments, result);
    if (call.method == rec::Stop::name())
        return stop(result);
    if (call.method == rec::Pause::name()) {
        // Without a recorder, pause, resume and chapter do nothing and still report success; start
        // and stop report an error.
        if (m_recorder)
            m_recorder->pause();
        return result.success();
    }
    if (call.method == rec::Resume::name()) {
        if (m_recorder)
            m_recorder->resume();
        return result.success();
    }
    if (call.method == rec::Chapter::name())
        return chapter(call.arguments, result);
    if (call.method == rec::Status::name()) {
        // Without a recorder this answers false, false, 0 and 0.
        return answer<rec::Status>(result,
            rec::StatusReply {
                .isRecording = m_recorder && m_recorder->isRecording(),
                .isPaused = m_recorder && m_recorder->isPaused(),
                .frames = m_recorder ? m_recorder->frameCount() : std::int64_t { 0 },
                .writtenMs = m_recorder ? m_recorder->writtenMs() : std::int64_t { 0 },
            });
    }
    result.notImplemented();
}

void RecorderHandler::start(const Value &arguments, const channel::MethodResultSink &result)
{
    const auto request = acceptRequest<rec::Start>(arguments, result);
    if (!request)
        return;
    RecorderStartOptions options;
    options.outputPath = request->outputPath;
    options.audioSidecar = request->audioSidecar;
    options.maxLongEdge = request->maxLongEdge;
    options.averageBitRate = request->averageBitRate;
    // Checked after the arguments, so a malformed request is turned down first.
    if (!m_recorder)
        return result.error(rec::startFailed, RecorderError::windowNotFound().description());
    // The callback may run after this method has returned, so it keeps its own copy of result. An
    // empty error means the start succeeded.
    m_recorder->start(options, [result](std::optional<RecorderError> error) {
        if (error)
            result.error(rec::startFailed, error->description());
        else
            result.success();
    });
}

void RecorderHandler::chapter(const Value &arguments, const channel::MethodResultSink &result)
{
    const auto request = acceptRequest<rec::Chapter>(arguments, result);
    if (!request)
        return;
    if (m_recorder)
        m_recorder->markChapter(request->key, request->title);
    result.success();
}

void RecorderHandler::stop(const channel::MethodResultSink &result)
{
    if (!m_recorder)
        return result.error(rec::stopFailed, RecorderError::notRecording().description());
    m_recorder->stop([result](std::variant<RecorderStopReply, RecorderError> outcome) {
        if (auto *error = std::get_if<RecorderError>(&outcome)) {
            // This failure has its own code and sends the payload instead of the description, so
            // the caller can tell it from other failed stops.
            if (error->kind() == RecorderError::Kind::SidecarWriterFailed)
                return result.error(rec::sidecarFailed, error->payload());
            return result.error(rec::stopFailed, error->description());
        }
        // The error case has returned above, so std::get cannot throw here.
        answer<rec::Stop>(result, stopReplyOf(std::get<RecorderStopReply>(outcome)));
    });
}

} // namespace orvanta::host
