// SPDX-License-Identifier: GPL-3.0-or-later
#include "permissions/permissionshandler.h"

#include "common/windowguard.h"

#include <orvanta/channel/channelnames.h>

namespace orvanta::host {

using channel::Value;
using channel::ValueMap;

namespace {

Value status(const char *word)
{
    return ValueMap { { QStringLiteral("status"), Value(QString::fromLatin1(word)) } };
}

} // namespace

PermissionsHandler::PermissionsHandler(channel::Endpoint &endpoint, QPointer<QWindow> window)
    : PermissionsHandler(endpoint, std::move(window), Options())
{
}

PermissionsHandler::PermissionsHandler(channel::Endpoint &endpoint, QPointer<QWindow> window, Options options)
    : m_channel(endpoint, channel::names::permissions)
    , m_window(std::move(window))
    , m_options(std::move(options))
{
    m_channel.setMethodCallHandler(
        [this](const channel::MethodCall &call, const channel::MethodResultSink &result) { handle(call, result); });
}

PermissionsHandler::~PermissionsHandler()
{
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
    if (method == QLatin1String("queryAll")) {
        result.success(ValueMap { { QStringLiteral("screenRecording"), Value(true) },
            { QStringLiteral("microphone"), Value(MicrophoneProbe::inputListed()) },
            { QStringLiteral("speechRecognition"), Value(speechModelInstalled()) } });
    } else if (method == QLatin1String("requestScreenRecording")) {
        result.success(status("granted"));
    } else if (method == QLatin1String("requestMicrophone")) {
        m_options.microphone.probe(
            &m_context, [result](bool opened) { result.success(status(opened ? "granted" : "denied")); });
    } else if (method == QLatin1String("requestSpeechRecognition")) {
        // Nothing to ask: without a model nobody can allow it, which is "restricted".
        result.success(status(speechModelInstalled() ? "granted" : "restricted"));
    } else if (method == QLatin1String("openSettingsPane")) {
        openSettingsPane(call.arguments, result);
    } else {
        result.notImplemented();
    }
}

void PermissionsHandler::openSettingsPane(const Value &arguments, const channel::MethodResultSink &result) const
{
    const QString pane = arguments.asMap() ? arguments[QStringLiteral("pane")].toText().value_or(QString()) : QString();
    if (pane != QLatin1String("screenCapture") && pane != QLatin1String("microphone")
        && pane != QLatin1String("speechRecognition")) {
        result.error(QStringLiteral("invalidPane"), QStringLiteral("Unknown pane: ") + pane);
        return;
    }
    if (!m_options.settings.open(pane)) {
        result.error(QStringLiteral("openFailed"), QStringLiteral("No settings app opens the pane ") + pane);
        return;
    }
    result.success();
}

} // namespace orvanta::host
