// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/recording/data/nativerecorder.h"

#include "core/state/appscope.h"
#include "core/state/hostendpoint.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/platformexception.h>
#include <orvanta/channel/protocol.h>

#include <stdexcept>

namespace orvanta::app {

using channel::Value;
using channel::ValueMap;
namespace proto = channel::protocol::recorder;

Json jsonOf(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return Json(nullptr);
    case Value::Type::Bool:
        return Json(*value.toBool());
    case Value::Type::Int:
        return Json(*value.toInt());
    case Value::Type::Double:
        return Json(*value.toDouble());
    case Value::Type::Text:
        return json::text(*value.toText());
    case Value::Type::Bytes:
        return Json(value.toBytes()->toBase64().toStdString());
    case Value::Type::List: {
        Json list = Json::array();
        for (const Value &item : *value.asList())
            list.push_back(jsonOf(item));
        return list;
    }
    case Value::Type::Map: {
        Json map = Json::object();
        for (const auto &[key, item] : *value.asMap())
            map[key.toStdString()] = jsonOf(item);
        return map;
    }
    }
    return Json(nullptr);
}

std::unique_ptr<NativeRecorder> NativeRecorder::create(AppScope &scope)
{
    return std::make_unique<NativeRecorder>(scope.get<HostEndpoint>().channels());
}

NativeRecorder::NativeRecorder(channel::Endpoint &host)
    : m_endpoint(&host)
    , m_channel(host, channel::names::recorder)
{
}

RecorderEvents::RecorderEvents(std::unique_ptr<channel::EventSubscription> events)
    : m_events(std::move(events))
{
    connect(m_events.get(), &channel::EventSubscription::event, this, [this](const Value &event) {
        // Other kinds of event may come from a newer host; they are not ours to read.
        const std::optional<QString> kind = event[proto::event].toText();
        if (kind == proto::droppingFrames)
            Q_EMIT droppingFrames();
        if (kind == proto::microphoneSilent)
            Q_EMIT microphoneSilent(event[proto::device].toText().value_or(QString()));
        if (kind == proto::microphoneSound)
            Q_EMIT microphoneSound();
        if (kind == proto::diskSpaceShort || kind == proto::diskLow) {
            const int minutes = int(event[proto::minutesLeft].toInt().value_or(0));
            if (kind == proto::diskLow)
                Q_EMIT diskLow(minutes);
            else
                Q_EMIT diskSpaceShort(minutes);
        }
        if (kind == proto::stopped) {
            // An event that does not read as a stop's reply cannot end the recording here.
            try {
                const RecordingOutput output = RecordingOutput::fromJson(jsonOf(event));
                Q_EMIT stopped(event[proto::reason].toText().value_or(QString()), output);
            } catch (const std::exception &) {
            }
        }
        if (kind != proto::failed)
            return;
        Q_EMIT failed(event[proto::reason].toText().value_or(QString()), event[proto::path].toText().value_or(QString()));
    });
}

std::unique_ptr<RecorderEvents> NativeRecorder::events()
{
    if (!m_events)
        m_events = channel::EventStream::create(*m_endpoint, channel::names::recorderEvents);
    return std::make_unique<RecorderEvents>(m_events->listen());
}

QCoro::Task<Value> NativeRecorder::call(QString method, Value arguments)
{
    const channel::MethodResult result = co_await m_channel.invoke(method, arguments);
    co_return channel::PlatformException::check(result, m_channel, method);
}

QCoro::Task<> NativeRecorder::start(QString outputPath, bool audioSidecar, int maxLongEdge, qint64 averageBitRate)
{
    // Built outside the co_await: GCC 12 cannot take braced lists inside coroutines there.
    ValueMap arguments;
    arguments[proto::outputPath] = outputPath;
    arguments[proto::audioSidecar] = audioSidecar;
    arguments[proto::maxLongEdge] = maxLongEdge;
    arguments[proto::averageBitRate] = std::int64_t(averageBitRate);
    co_await call(proto::start, Value(std::move(arguments)));
}

QCoro::Task<> NativeRecorder::pause()
{
    co_await call(proto::pause);
}

QCoro::Task<> NativeRecorder::resume()
{
    co_await call(proto::resume);
}

QCoro::Task<> NativeRecorder::chapter(QString key, QString title)
{
    ValueMap arguments;
    arguments[proto::key] = key;
    arguments[proto::title] = title;
    co_await call(proto::chapter, Value(std::move(arguments)));
}

QCoro::Task<RecordingOutput> NativeRecorder::stop()
{
    const Value reply = co_await call(proto::stop);
    if (reply.isNull())
        throw std::logic_error("Native stop returned null");
    co_return RecordingOutput::fromJson(jsonOf(reply));
}

} // namespace orvanta::app
