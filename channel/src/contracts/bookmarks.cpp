// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/bookmarks.h"

namespace orvanta::channel::contracts::bookmarks {

namespace {

// Converts bookmark and picker messages between typed structs and the Value maps sent over the
// channel. On the sending side, put() omits unset optional fields; on the receiving side, an
// absent field and a wrong-typed one both read as empty, because Value's typed views return
// nothing for either. Only createBookmark and resolveBookmark requests can fail to decode, with
// badArguments. An unset reply travels as null and decodes back to unset, while a reply of the
// wrong shape becomes a malformedReply failure built here.
DecodeFailure malformed(const char *what)
{
    return { malformedReply, QString::fromLatin1(what) };
}

void put(ValueMap &map, const QString &key, const std::optional<QString> &text)
{
    if (text)
        map.emplace(key, *text);
}

// A list that is set but empty still gets its key; only an unset one is left out.
void put(ValueMap &map, const QString &key, const std::optional<QStringList> &texts)
{
    if (texts)
        map.emplace(key, read::textList(*texts));
}

} // namespace

const ContractTable &table()
{
    // Built on the first call and kept until the program ends, so the address that allTables()
    // stores stays valid. Methods come first, then argument and reply keys; a new constant has to
    // be added here to appear in the table.
    static const ContractTable t { channelName(),
        { createBookmark, resolveBookmark, stopAccessing, createBookmarkFromPicker, createImageBookmarkFromPicker,
            pickFile },
        { path, bookmarkData, resolvedPath, isStale, initialPath, message, prompt, allowedExtensions, purpose,
            typeLabel } };
    return t;
}

Value CreateBookmark::encodeRequest(const Request &request)
{
    return ValueMap { { path, request.path } };
}

Decoded<CreateRequest> CreateBookmark::decodeRequest(const Value &arguments)
{
    // Indexing a Value that is not a map gives null, so arguments of the wrong kind also end up as
    // "path missing". An empty string is still text and passes.
    const std::optional<QString> p = arguments[path].toText();
    if (!p)
        return DecodeFailure { badArguments, QStringLiteral("path missing") };
    return CreateRequest { *p };
}

Value CreateBookmark::encodeReply(const Reply &reply)
{
    return reply ? Value(*reply) : Value();
}

Decoded<CreateReply> CreateBookmark::decodeReply(const Value &reply)
{
    // Null has to be tested before toText(), which is empty for null as well and would turn a
    // valid unset reply into a malformed one.
    if (reply.isNull())
        return CreateReply {};
    const std::optional<QString> text = reply.toText();
    if (!text)
        return malformed("createBookmark answered something other than text");
    return CreateReply { *text };
}

Value ResolveBookmark::encodeRequest(const Request &request)
{
    return ValueMap { { bookmarkData, request.bookmarkData } };
}

Decoded<ResolveRequest> ResolveBookmark::decodeRequest(const Value &arguments)
{
    const std::optional<QString> data = arguments[bookmarkData].toText();
    if (!data)
        return DecodeFailure { badArguments, invalidBookmarkData };
    return ResolveRequest { *data };
}

Value ResolveBookmark::encodeReply(const Reply &reply)
{
    if (!reply)
        return {};
    return ValueMap { { resolvedPath, reply->resolvedPath }, { isStale, reply->isStale } };
}

Decoded<ResolveReply> ResolveBookmark::decodeReply(const Value &reply)
{
    if (reply.isNull())
        return ResolveReply {};
    const std::optional<QString> p = reply[resolvedPath].toText();
    const std::optional<bool> stale = reply[isStale].toBool();
    // Both fields are required here: a map with only resolvedPath "/a" is malformed, and staleness
    // is not assumed.
    if (!p || !stale)
        return malformed("resolveBookmark answered without resolvedPath or isStale");
    return ResolveReply { Resolution { *p, *stale } };
}

Value StopAccessing::encodeRequest(const Request &request)
{
    ValueMap map;
    put(map, path, request.path);
    return map;
}

Decoded<StopAccessingRequest> StopAccessing::decodeRequest(const Value &arguments)
{
    // Decoding cannot fail: a missing path stays unset, mirroring the key that encodeRequest
    // leaves out.
    return StopAccessingRequest { arguments[path].toText() };
}

Value PickerReplyCodec::encodeReply(const Reply &reply)
{
    if (!reply)
        return {};
    return ValueMap { { bookmarkData, reply->bookmarkData }, { resolvedPath, reply->resolvedPath },
        { isStale, reply->isStale } };
}

Decoded<PickerReply> PickerReplyCodec::decodeReply(const Value &reply)
{
    if (reply.isNull())
        return PickerReply {};
    const std::optional<QString> data = reply[bookmarkData].toText();
    const std::optional<QString> p = reply[resolvedPath].toText();
    if (!reply.asMap() || !data || !p)
        return malformed("The picker answer lacks bookmarkData or resolvedPath");
    // Here a missing or non-boolean isStale counts as false, unlike in ResolveBookmark, so
    // bookmarkData "b" with resolvedPath "/a" is enough for a valid reply.
    return PickerReply { PickedBookmark { *data, *p, reply[isStale].toBool().value_or(false) } };
}

Value CreateBookmarkFromPicker::encodeRequest(const Request &request)
{
    ValueMap map;
    put(map, initialPath, request.initialPath);
    put(map, message, request.message);
    put(map, prompt, request.prompt);
    return map;
}

Decoded<FolderPickerRequest> CreateBookmarkFromPicker::decodeRequest(const Value &arguments)
{
    // The values follow the struct's field order, not the order used when encoding. All three have
    // the same type, so swapping two would compile and silently mix them up.
    return FolderPickerRequest { arguments[prompt].toText(), arguments[message].toText(),
        arguments[initialPath].toText() };
}

Value CreateImageBookmarkFromPicker::encodeRequest(const Request &request)
{
    ValueMap map;
    put(map, allowedExtensions, request.allowedExtensions);
    put(map, purpose, request.purpose);
    return map;
}

Decoded<ImagePickerRequest> CreateImageBookmarkFromPicker::decodeRequest(const Value &arguments)
{
    return ImagePickerRequest { read::texts(arguments[allowedExtensions]), arguments[purpose].toText() };
}

Value PickFile::encodeRequest(const Request &request)
{
    ValueMap map;
    put(map, allowedExtensions, request.allowedExtensions);
    put(map, typeLabel, request.typeLabel);
    put(map, initialPath, request.initialPath);
    return map;
}

Decoded<PickFileRequest> PickFile::decodeRequest(const Value &arguments)
{
    return PickFileRequest { read::texts(arguments[allowedExtensions]), arguments[typeLabel].toText(),
        arguments[initialPath].toText() };
}

Value PickFile::encodeReply(const Reply &reply)
{
    if (!reply)
        return {};
    // The path is wrapped in a map, whereas createBookmark replies with bare text; decodeReply
    // looks it up by this key.
    return ValueMap { { path, *reply } };
}

Decoded<PickFileReply> PickFile::decodeReply(const Value &reply)
{
    if (reply.isNull())
        return PickFileReply {};
    const std::optional<QString> p = reply[path].toText();
    // An empty path is rejected like a missing one, so a decoded reply is either unset or holds a
    // non-empty path. The sender has to use an unset reply, not "", when there is no path to give.
    if (!p || p->isEmpty())
        return malformed("pickFile answered without a path");
    return PickFileReply { *p };
}

} // namespace orvanta::channel::contracts::bookmarks
