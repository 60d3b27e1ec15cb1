// SPDX-License-Identifier: GPL-3.0-or-later
#include "permissions/permissionshandler.h"

#include "common/windowguard.h"

#include <orvanta/channel/contracts/permissions.h>

namespace orvanta::host {

namespace perm = channel::contracts::permissions;
using channel::contracts::answer;

// Turns each incoming permissions call into an answer on its result sink. The constructor installs
// a callback that runs handle(), which checks the window first and then picks a branch by method
// name. The microphone request is answered later, when the probe reports back; the other branches
// answer before handle() returns. A query and a speech request use the same model lookup, so they
// agree while the installed models stay the same.
PermissionsHandler::PermissionsHandler(channel::Endpoint &endpoint, QPointer<QWindow> window)
    : PermissionsHandler(endpoint, std::move(window), Options())
{
}

PermissionsHandler::PermissionsHandler(channel::Endpoint &endpoint, QPointer<QWindow> window, Options options)
    : m_channel(endpoint, perm::channelName())
    , m_window(std::move(window))
    , m_options(std::move(options))
{
    m_channel.setMethodCallHandler(
        [this](const channel::MethodCall &call, const channel::MethodResultSink &result) { handle(call, result); });
}

PermissionsHandler::~PermissionsHandler()
{
    // The installed callback holds a bare this; swapping in an empty one before the members go
    // keeps later calls from reaching a destroyed handler.
    m_channel.setMethodCallHandler({});
}

bool PermissionsHandler::speechModelInstalled() const
{
    return m_options.speechModels.find(m_options.speechLocale).has_value();
}

void PermissionsHandler::handle(const channel::MethodCall &call, const channel::MethodResultSink &result)
{
    if (!ensureWindow(m_window, result, kNoWindowCodePermissions))
        return;
    const QString &method = call.method;
    if (method == perm::QueryAll::name()) {
        answer<perm::QueryAll>(result,
            perm::Snapshot { .screenRecording = true,
                .microphone = MicrophoneProbe::inputListed(),
                .speechRecognition = speechModelInstalled() });
    } else if (method == perm::RequestScreenRecording::name()) {
        answer<perm::RequestScreenRecording>(result, { perm::granted });
    } else if (method == perm::RequestMicrophone::name()) {
        // The sink is captured by value because the probe answers after handle() has returned.
        // With the default limit, an opener still hanging after 3000 ms gives denied.
        m_options.microphone.probe(&m_context, [result](bool opened) {
            answer<perm::RequestMicrophone>(result, { opened ? perm::granted : perm::denied });
        });
    } else if (method == perm::RequestSpeechRecognition::name()) {
        // Nothing to ask: without a model nobody can allow it, which is "restricted".
        answer<perm::RequestSpeechRecognition>(result, { speechModelInstalled() ? perm::granted : perm::restricted });
    } else if (method == perm::OpenSettingsPane::name()) {
        openSettingsPane(call.arguments, result);
    } else {
        result.notImplemented();
    }
}

void PermissionsHandler::openSettingsPane(
    const channel::Value &arguments, const channel::MethodResultSink &result) const
{
    const QString pane = perm::OpenSettingsPane::decodeRequest(arguments)->pane;
    // A known pane can still fail below: the screen capture pane passes this check, but
    // candidates() is empty for it, so the caller gets openFailed, not invalidPane.
    if (pane != perm::screenCapturePane && pane != perm::microphonePane && pane != perm::speechRecognitionPane) {
        result.error(perm::invalidPane, QStringLiteral("Unknown pane: ") + pane);
        return;
    }
    if (!m_options.settings.open(pane)) {
        result.error(perm::openFailed, QStringLiteral("No settings app opens the pane ") + pane);
        return;
    }
    result.success();
}

} // namespace orvanta::host
