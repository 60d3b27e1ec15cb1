// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorder/recorderhandler.h"

#include "common/windowguard.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/protocol.h>

namespace orvanta::host {

namespace proto = channel::protocol::recorder;

using channel::Value;
using channel::ValueMap;

namespace {

const QString kInvalidArgs = QStringLiteral("INVALID_ARGS");

ValueMap stopReplyMap(const RecorderStopReply &reply)
{
    ValueMap map {
        { proto::mp4, reply.mp4 },
        { proto::durationMs, reply.durationMs },
    };
    if (reply.sidecarRequested)
        map[proto::m4a] = reply.m4a ? Value(*reply.m4a) : Value();
    if (reply.sidecarFailureReason)
        map[proto::sidecarFailureReason] = *reply.sidecarFailureReason;
    map[proto::vtt] = reply.vtt ? Value(*reply.vtt) : Value();
    map[proto::chapters] = reply.chapters ? Value(*reply.chapters) : Value();
    map[proto::chapterCount] = reply.chapterCount;
    return map;
}

} // namespace

RecorderHandler::RecorderHandler(channel::Endpoint &endpoint, QPointer<QWindow> window)
    : m_window(std::move(window))
    , m_channel(endpoint, channel::names::recorder)
    , m_events(endpoint, channel::names::recorderEvents)
{
    m_events.setStreamHandler(&m_eventsHandler);
    if (auto *quick = qobject_cast<QQuickWindow *>(m_window.data())) {
        m_recorder = std::make_unique<WindowRecorder>(quick);
        QObject::connect(m_recorder.get(), &WindowRecorder::recordingFailed, m_recorder.get(),
            [this](const QString &reason, const QString &path) {
                m_eventsHandler.send(ValueMap {
                    { proto::event, proto::failed },
                    { proto::reason, reason },
                    { proto::path, path },
                });
            });
        QObject::connect(m_recorder.get(), &WindowRecorder::droppingFrames, m_recorder.get(),
            [this] { m_eventsHandler.send(ValueMap { { proto::event, proto::droppingFrames } }); });
        QObject::connect(m_recorder.get(), &WindowRecorder::microphoneSilence, m_recorder.get(),
            [this](bool silent, const QString &device) {
                if (silent)
                    m_eventsHandler.send(ValueMap { { proto::event, proto::microphoneSilent }, { proto::device, device } });
                else
                    m_eventsHandler.send(ValueMap { { proto::event, proto::microphoneSound } });
            });
        QObject::connect(m_recorder.get(), &WindowRecorder::diskSpaceShort, m_recorder.get(), [this](int minutes) {
            m_eventsHandler.send(ValueMap { { proto::event, proto::diskSpaceShort }, { proto::minutesLeft, minutes } });
        });
        QObject::connect(m_recorder.get(), &WindowRecorder::diskLow, m_recorder.get(), [this](int minutes) {
            m_eventsHandler.send(ValueMap { { proto::event, proto::diskLow }, { proto::minutesLeft, minutes } });
        });
        QObject::connect(m_recorder.get(), &WindowRecorder::stoppedForDiskSpace, m_recorder.get(),
            [this](const RecorderStopReply &reply) {
                ValueMap event = stopReplyMap(reply);
                event[proto::event] = proto::stopped;
                event[proto::reason] = proto::diskAlmostFull;
                m_eventsHandler.send(std::move(event));
            });
    }
    m_channel.setMethodCallHandler(
        [this](const channel::MethodCall &call, const channel::MethodResultSink &result) { handle(call, result); });
}

RecorderHandler::~RecorderHandler()
{
    m_channel.setMethodCallHandler({});
    m_events.setStreamHandler(nullptr);
}

void RecorderHandler::handle(const channel::MethodCall &call, const channel::MethodResultSink &result)
{
    if (!ensureWindow(m_window, result))
        return;
    if (call.method == proto::start)
        return start(call.arguments, result);
    if (call.method == proto::stop)
        return stop(result);
    if (call.method == proto::pause) {
        if (m_recorder)
            m_recorder->pause();
        return result.success();
    }
    if (call.method == proto::resume) {
        if (m_recorder)
            m_recorder->resume();
        return result.success();
    }
    if (call.method == proto::chapter)
        return chapter(call.arguments, result);
    if (call.method == proto::status) {
        return result.success(ValueMap {
            { proto::isRecording, m_recorder && m_recorder->isRecording() },
            { proto::isPaused, m_recorder && m_recorder->isPaused() },
            { proto::frames, m_recorder ? m_recorder->frameCount() : std::int64_t { 0 } },
            { proto::writtenMs, m_recorder ? m_recorder->writtenMs() : std::int64_t { 0 } },
        });
    }
    result.notImplemented();
}

void RecorderHandler::start(const Value &arguments, const channel::MethodResultSink &result)
{
    const ValueMap *map = arguments.asMap();
    const std::optional<QString> outputPath = map ? arguments[proto::outputPath].toText() : std::nullopt;
    if (!map || map->empty() || !outputPath)
        return result.error(kInvalidArgs, QStringLiteral("start requires outputPath"));
    RecorderStartOptions options;
    options.outputPath = *outputPath;
    options.audioSidecar = arguments[proto::audioSidecar].toBool().value_or(false);
    const std::int64_t maxLongEdge = arguments[proto::maxLongEdge].toInt().value_or(1920);
    if (maxLongEdge <= 0 || maxLongEdge > 1'000'000)
        return result.error(kInvalidArgs, QStringLiteral("maxLongEdge must be a positive number of pixels"));
    options.maxLongEdge = int(maxLongEdge);
    options.averageBitRate = arguments[proto::averageBitRate].toInt().value_or(12'000'000);
    if (!m_recorder)
        return result.error(QStringLiteral("START_FAILED"), RecorderError::windowNotFound().description());
    m_recorder->start(options, [result](std::optional<RecorderError> error) {
        if (error)
            result.error(QStringLiteral("START_FAILED"), error->description());
        else
            result.success();
    });
}

void RecorderHandler::chapter(const Value &arguments, const channel::MethodResultSink &result)
{
    const std::optional<QString> title = arguments.asMap() ? arguments[proto::title].toText() : std::nullopt;
    if (!title)
        return result.error(kInvalidArgs, QStringLiteral("chapter requires a title"));
    // Without a key the title tells the slots apart.
    const QString key = arguments[proto::key].toText().value_or(*title);
    if (m_recorder)
        m_recorder->markChapter(key, *title);
    result.success();
}

void RecorderHandler::stop(const channel::MethodResultSink &result)
{
    if (!m_recorder)
        return result.error(QStringLiteral("STOP_FAILED"), RecorderError::notRecording().description());
    m_recorder->stop([result](std::variant<RecorderStopReply, RecorderError> outcome) {
        if (auto *error = std::get_if<RecorderError>(&outcome)) {
            if (error->kind() == RecorderError::Kind::SidecarWriterFailed)
                return result.error(QStringLiteral("SIDECAR_FAILED"), error->payload());
            return result.error(QStringLiteral("STOP_FAILED"), error->description());
        }
        result.success(stopReplyMap(std::get<RecorderStopReply>(outcome)));
    });
}

} // namespace orvanta::host
