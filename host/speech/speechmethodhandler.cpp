// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechmethodhandler.h"

#include "speech/speecherror.h"
#include "speech/speechrecognizer.h"

#include <orvanta/channel/contracts/speech.h>

namespace orvanta::host {

namespace speech = channel::contracts::speech;

// Turns method calls on the speech channel into calls on a shared recognizer and reports the
// outcome through the result sink. The constructor registers one handler that picks a branch by
// method name, and the two static helpers decode arguments for it without touching object state.
// The destructor unregisters the handler.
QString SpeechMethodHandler::localeOf(const channel::Value &arguments)
{
    return speech::Start::decodeRequest(arguments)->locale.value_or(QString::fromLatin1(kDefaultLocale));
}

std::optional<QStringList> SpeechMethodHandler::documentTextsOf(const channel::Value &arguments)
{
    const channel::contracts::Decoded<speech::SetDocumentsRequest> request
        = speech::SetDocuments::decodeRequest(arguments);
    if (!request)
        return std::nullopt;
    QStringList result;
    for (const QString &text : request->texts) {
        // Trimming serves only the test; kept texts retain their outer spaces. A list of nothing
        // but blanks gives an empty list, not none, and setDocuments then returns to the general
        // model.
        if (!text.trimmed().isEmpty())
            result << text;
    }
    return result;
}

SpeechMethodHandler::SpeechMethodHandler(channel::Endpoint &endpoint, std::shared_ptr<SpeechRecognizer> recognizer)
    : m_channel(endpoint, speech::channelName())
{
    m_channel.setMethodCallHandler(
        [recognizer](const channel::MethodCall &call, const channel::MethodResultSink &result) {
            if (call.method == speech::Start::name()) {
                try {
                    // While recognition is already on, start returns without switching locale, and
                    // the caller still gets success.
                    recognizer->start(localeOf(call.arguments));
                    result.success();
                } catch (const SpeechError &e) {
                    result.error(speech::startFailed, e.description());
                }
            } else if (call.method == speech::SetDocuments::name()) {
                if (!channel::contracts::acceptRequest<speech::SetDocuments>(call.arguments, result))
                    return;
                // The dereference relies on the check above, since documentTextsOf gives none for
                // arguments that do not decode.
                recognizer->setDocuments(*documentTextsOf(call.arguments));
                result.success();
            } else if (call.method == speech::Stop::name()) {
                recognizer->stop();
                result.success();
            } else {
                result.notImplemented();
            }
        });
}

SpeechMethodHandler::~SpeechMethodHandler()
{
    m_channel.setMethodCallHandler({});
}

} // namespace orvanta::host
