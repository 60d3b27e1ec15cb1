// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/webcontent.h"

namespace orvanta::channel::contracts::webContent {

// Encodes the requests that begin and end a page and open an external address. The beginPage reply
// and the endPage request carry a page number under the same key, and both decoders insist on it.
// Other missing fields become empty values.
const ContractTable &table()
{
    static const ContractTable t { channelName(), { beginPage, endPage, openExternal },
        { folder, protectedFolders, page, url } };
    return t;
}

Value BeginPage::encodeRequest(const Request &request)
{
    return ValueMap { { folder, request.folder }, { protectedFolders, read::textList(request.protectedFolders) } };
}

Decoded<BeginPageRequest> BeginPage::decodeRequest(const Value &arguments)
{
    // Null arguments count as a request without fields, giving an empty folder and an empty list;
    // any other value that is not a map is refused.
    if (!arguments.isNull() && !arguments.asMap())
        return DecodeFailure { invalidArgs, QStringLiteral("beginPage takes a map") };
    return BeginPageRequest { arguments[folder].toText().value_or(QString()),
        read::texts(arguments[protectedFolders]).value_or(QStringList()) };
}

Value BeginPage::encodeReply(const Reply &reply)
{
    return ValueMap { { page, reply.page } };
}

// The page has no default, since an invented number could not be told from a real one.
Decoded<BeginPageReply> BeginPage::decodeReply(const Value &reply)
{
    const std::optional<std::int64_t> p = reply[page].toInt();
    if (!p)
        return DecodeFailure { malformedReply, QStringLiteral("beginPage answered without a page") };
    return BeginPageReply { *p };
}

Value EndPage::encodeRequest(const Request &request)
{
    return ValueMap { { page, request.page } };
}

// Fails when the page is absent or not an integer, so a request never goes on with a made-up page.
Decoded<EndPageRequest> EndPage::decodeRequest(const Value &arguments)
{
    const std::optional<std::int64_t> p = arguments[page].toInt();
    if (!p)
        return DecodeFailure { invalidArgs, QStringLiteral("endPage requires a page") };
    return EndPageRequest { *p };
}

Value OpenExternal::encodeRequest(const Request &request)
{
    return ValueMap { { url, request.url } };
}

Decoded<OpenExternalRequest> OpenExternal::decodeRequest(const Value &arguments)
{
    // A missing address is no web address: the host refuses it like any other.
    return OpenExternalRequest { arguments[url].toText().value_or(QString()) };
}

} // namespace orvanta::channel::contracts::webContent
