// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/speech.h"

namespace orvanta::channel::contracts::speech {

// Carries the start and setDocuments requests as maps, but a transcript event as bare text without
// a map or an event name. An event of any other kind is therefore a failure, not an unknown event.
const ContractTable &table()
{
    static const ContractTable t { channelName(), { start, stop, setDocuments }, { locale, texts },
        { eventChannelName() } };
    return t;
}

Value Start::encodeRequest(const Request &request)
{
    ValueMap map;
    // Without a locale the key is left out, and decodeRequest reads the absent key back as no
    // locale.
    if (request.locale)
        map.emplace(locale, *request.locale);
    return map;
}

Decoded<StartRequest> Start::decodeRequest(const Value &arguments)
{
    return StartRequest { arguments[locale].toText() };
}

Value SetDocuments::encodeRequest(const Request &request)
{
    return ValueMap { { texts, read::textList(request.texts) } };
}

Decoded<SetDocumentsRequest> SetDocuments::decodeRequest(const Value &arguments)
{
    // An empty list is a valid request and decodes to no texts; only a missing or non-list value
    // is refused. Entries that are not text are dropped by read::texts.
    std::optional<QStringList> list = read::texts(arguments[texts]);
    if (!list)
        return DecodeFailure { invalidArgs, QStringLiteral("setDocuments requires texts") };
    return SetDocumentsRequest { std::move(*list) };
}

Value encodeEvent(const Transcript &event)
{
    return event.text;
}

Decoded<Transcript> decodeEvent(const Value &event)
{
    std::optional<QString> text = event.toText();
    if (!text)
        return DecodeFailure { malformedEvent, QStringLiteral("Transcript event is not text: ") + toDebugText(event) };
    return Transcript { std::move(*text) };
}

} // namespace orvanta::channel::contracts::speech
