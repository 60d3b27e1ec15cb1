// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/workspace.h"

#include <orvanta/channel/channelnames.h>
#include <orvanta/channel/messenger.h>
#include <orvanta/channel/eventchannel.h>
#include <orvanta/channel/singlelistener.h>
#include <orvanta/channel/methodchannel.h>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvanta::test {

// Builds workspaces for path tests and plays the host's side of the recorder channels. A method
// call is logged in `calls`, looked up in `answers` and turned into a closure that owns its reply
// sink; the closure runs at once or waits in `held`. A test therefore fills `answers` and sets
// `holdReplies` before it triggers the call. Events travel the other way, through `eventsHandler`.
inline app::Workspace workspaceWith(std::optional<QString> storage,
    app::RecordingQuality quality = app::RecordingQuality::high, bool sidecar = true, QString pattern = "{date}_{time}")
{
    using namespace orvanta::app;
    Workspace::Fields f;
    f.id = "w1";
    f.name = "Acme Corp.";
    if (storage)
        f.storageFolderBookmark = SecurityScopedBookmark({ "data", *storage, false });
    RecordingPolicy::Fields p;
    p.audioSidecar = sidecar;
    p.fileNamingPattern = pattern;
    p.recordingQuality = quality;
    f.recordingPolicy = RecordingPolicy(p);
    return Workspace(f);
}

/// The host's recorder channel, scripted: records calls and answers from a table
/// (success with no value for methods not in it).
struct ScriptedRecorderHost {
    // Declared first because both channels are built from messenger.host(). Members are destroyed
    // in reverse order, so `events` also goes before the `eventsHandler` it was given a pointer
    // to.
    channel::Messenger messenger;
    channel::MethodChannel channel { messenger.host(), channel::names::recorder };
    channel::SingleListenerStream eventsHandler; // what a test sends reaches the listener
    channel::EventChannel events { messenger.host(), channel::names::recorderEvents };
    std::vector<std::pair<QString, channel::Value>> calls;
    std::map<QString, channel::MethodResult> answers;
    /// While set, answers wait in `held` until releaseHeld() (a host call still opening).
    bool holdReplies = false;
    std::vector<std::function<void()>> held;

    ScriptedRecorderHost()
    {
        using channel::MethodResult;
        events.setStreamHandler(&eventsHandler);
        channel.setMethodCallHandler([this](const channel::MethodCall &call, channel::MethodResultSink result) {
            calls.emplace_back(call.method, call.arguments);
            const auto it = answers.find(call.method);
            // The result is picked when the call arrives and copied into the closure, so changing
            // `answers` later does not alter a reply already held.
            const MethodResult r = it == answers.end() ? MethodResult::success(channel::Value()) : it->second;
            // std::function needs a copyable target; the shared pointer gives it one even if the
            // sink itself can only be moved.
            auto answer = [r, sink = std::make_shared<channel::MethodResultSink>(std::move(result))]() mutable {
                if (r.kind == MethodResult::Kind::Success)
                    sink->success(r.value);
                else if (r.kind == MethodResult::Kind::Error)
                    sink->error(r.error.code, r.error.message);
                else
                    sink->notImplemented();
            };
            if (holdReplies)
                held.push_back(std::move(answer));
            else
                answer();
        });
    }
    void releaseHeld()
    {
        // Taking the list out first lets a reply trigger a new call: that call appends to the
        // emptied `held`, not to the vector being walked. `holdReplies` stays as it was.
        auto waiting = std::move(held);
        held.clear();
        for (auto &answer : waiting)
            answer();
    }
    QStringList methods() const
    {
        QStringList m;
        for (const auto &c : calls)
            m << c.first;
        return m;
    }
};

} // namespace orvanta::test
