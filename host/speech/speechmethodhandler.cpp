// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechmethodhandler.h"

#include "speech/speecherror.h"
#include "speech/speechrecognizer.h"

#include <orvanta/channel/channelnames.h>

namespace orvanta::host {

// Turns calls on the speech method channel into calls on the recogniser and answers each through
// its result sink. The constructor installs one handler that picks the action by method name, and
// the two static readers first pull the arguments out of the untyped value. The destructor
// replaces that handler with an empty one.
QString SpeechMethodHandler::localeOf(const channel::Value &arguments)
{
    if (std::optional<QString> locale = arguments[QStringLiteral("locale")].toText())
        return *locale;
    return QString::fromLatin1(kDefaultLocale);
}

std::optional<QStringList> SpeechMethodHandler::documentTextsOf(const channel::Value &arguments)
{
    const channel::Value &texts = arguments[QStringLiteral("texts")];
    const channel::ValueList *list = texts.asList();
    // Not a list is a bad call, while an empty list is valid and returns recognition to the
    // general model.
    if (!list)
        return std::nullopt;
    QStringList result;
    for (const channel::Value &item : *list) {
        // Blank texts are skipped but kept ones stay untrimmed: [" a ", "  "] gives [" a "], and a
        // list of blanks alone acts like an empty one.
        if (std::optional<QString> text = item.toText(); text && !text->trimmed().isEmpty())
            result << *text;
    }
    return result;
}

SpeechMethodHandler::SpeechMethodHandler(channel::Endpoint &endpoint, std::shared_ptr<SpeechRecognizer> recognizer)
    : m_channel(endpoint, channel::names::speech)
{
    // The lambda's own shared pointer keeps the recogniser alive as long as the handler exists.
    m_channel.setMethodCallHandler(
        [recognizer](const channel::MethodCall &call, const channel::MethodResultSink &result) {
            if (call.method == QLatin1String("start")) {
                try {
                    // A start while already running also answers success, and the first locale
                    // stays.
                    recognizer->start(localeOf(call.arguments));
                    result.success();
                } catch (const SpeechError &e) {
                    result.error(QStringLiteral("START_FAILED"), e.description());
                }
            } else if (call.method == QLatin1String("setDocuments")) {
                std::optional<QStringList> texts = documentTextsOf(call.arguments);
                if (!texts) {
                    result.error(QStringLiteral("INVALID_ARGS"), QStringLiteral("setDocuments requires texts"));
                    return;
                }
                recognizer->setDocuments(*texts);
                result.success();
            } else if (call.method == QLatin1String("stop")) {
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
