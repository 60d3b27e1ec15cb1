// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

// orvanta/bookmarks: bookmarks of files and folders, and the host's file panels.
namespace orvanta::channel::contracts::bookmarks {

// Gives each method of one channel a typed face: plain request and reply structs, plus a
// descriptor struct that ties them to a wire name and to the functions converting them to and from
// channel values. A caller passes a descriptor to Client::call, which sends name() with the
// encoded request and reads the answer through decodeReply. On the host, acceptRequest and answer
// work with the same descriptor, so both ends share one spelling of names and keys. An empty
// optional as a reply is a regular outcome and stays apart from a DecodeFailure.
inline QString channelName() { return names::bookmarks; }

// The descriptors below return these texts from name(), so a changed text no longer matches a peer
// that still uses the old one.
inline const QString createBookmark = QStringLiteral("createBookmark");
inline const QString resolveBookmark = QStringLiteral("resolveBookmark");
inline const QString stopAccessing = QStringLiteral("stopAccessing");
inline const QString createBookmarkFromPicker = QStringLiteral("createBookmarkFromPicker");
inline const QString createImageBookmarkFromPicker = QStringLiteral("createImageBookmarkFromPicker");
inline const QString pickFile = QStringLiteral("pickFile");

// Several request and reply fields share these names. Inside such a struct the bare name means the
// field, so code there has to write bookmarks::path to reach the key.
inline const QString path = QStringLiteral("path");
inline const QString bookmarkData = QStringLiteral("bookmarkData");
inline const QString resolvedPath = QStringLiteral("resolvedPath");
inline const QString isStale = QStringLiteral("isStale");
inline const QString initialPath = QStringLiteral("initialPath");
inline const QString message = QStringLiteral("message");
inline const QString prompt = QStringLiteral("prompt");
inline const QString allowedExtensions = QStringLiteral("allowedExtensions");
inline const QString purpose = QStringLiteral("purpose");
inline const QString typeLabel = QStringLiteral("typeLabel");

// A host error reaches the caller as Kind::Error with its code in CallResult::error, where it can
// be compared with these texts.
inline const QString badArguments = QStringLiteral("badArguments");
inline const QString createFailed = QStringLiteral("createFailed");
inline const QString resolveFailed = QStringLiteral("resolveFailed");
inline const QString accessDenied = QStringLiteral("accessDenied");
inline const QString pickerFailed = QStringLiteral("pickerFailed");
/// The badArguments message of resolveBookmark, also for Base64 that is not a bookmark.
inline const QString invalidBookmarkData = QStringLiteral("bookmarkData missing or invalid base64");

// Returned by reference, and allTables() deals in pointers to such tables, so the object has to
// outlive whoever holds one.
const ContractTable &table();

/// Reply failures on the caller's side carry this code.
inline const QString malformedReply = QStringLiteral("malformedReply");

struct CreateRequest {
    QString path {};
    friend bool operator==(const CreateRequest &, const CreateRequest &) = default;
};
/// Bookmark data (Base64), or none for a null answer.
using CreateReply = std::optional<QString>;

struct ResolveRequest {
    QString bookmarkData {};
    friend bool operator==(const ResolveRequest &, const ResolveRequest &) = default;
};
// A stale bookmark is still a successful resolution, so a caller has to look at isStale as well as
// at whether there is a value.
struct Resolution {
    QString resolvedPath {};
    bool isStale = false;
    friend bool operator==(const Resolution &, const Resolution &) = default;
};
/// None for a null answer.
using ResolveReply = std::optional<Resolution>;

// Unlike in CreateRequest, the path may be absent. No path and an empty path are two different
// requests and compare unequal.
struct StopAccessingRequest {
    std::optional<QString> path {};
    friend bool operator==(const StopAccessingRequest &, const StopAccessingRequest &) = default;
};

// With all fields optional, the default argument of Client::call is a meaningful request: it
// leaves prompt, message and starting folder unset.
struct FolderPickerRequest {
    std::optional<QString> prompt {};
    std::optional<QString> message {};
    std::optional<QString> initialPath {};
    friend bool operator==(const FolderPickerRequest &, const FolderPickerRequest &) = default;
};
// An unset extension list differs from a set list without entries, so test the optional before
// looking at its contents.
struct ImagePickerRequest {
    std::optional<QStringList> allowedExtensions {};
    std::optional<QString> purpose {};
    friend bool operator==(const ImagePickerRequest &, const ImagePickerRequest &) = default;
};
// Joins what createBookmark and resolveBookmark answer separately, so one call yields both the
// data to keep and the path to use.
struct PickedBookmark {
    QString bookmarkData {};
    QString resolvedPath {};
    bool isStale = false;
    friend bool operator==(const PickedBookmark &, const PickedBookmark &) = default;
};
/// None when the user cancelled.
using PickerReply = std::optional<PickedBookmark>;

struct PickFileRequest {
    std::optional<QStringList> allowedExtensions {};
    std::optional<QString> typeLabel {};
    std::optional<QString> initialPath {};
    friend bool operator==(const PickFileRequest &, const PickFileRequest &) = default;
};
/// The chosen file's path, or none when the user cancelled.
using PickFileReply = std::optional<QString>;

// Has the two aliases and five static functions the Method concept asks for. A signature that
// strays from it is reported where the struct is used, at Client::call or acceptRequest, not here.
struct CreateBookmark {
    using Request = CreateRequest;
    using Reply = CreateReply;
    static QString name() { return createBookmark; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};

// A null answer ends as Kind::Success, because decoding it worked. CallResult::value is then a set
// optional holding an empty ResolveReply, so callers check both levels before reading
// resolvedPath.
struct ResolveBookmark {
    using Request = ResolveRequest;
    using Reply = ResolveReply;
    static QString name() { return resolveBookmark; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};

// NoReply reads whatever comes back as None, so this call cannot end as Kind::Malformed; Error and
// NotImplemented remain possible.
struct StopAccessing : NoReply {
    using Request = StopAccessingRequest;
    static QString name() { return stopAccessing; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

// Only the reply half of a method: without Request and name() it does not satisfy Method itself. A
// change here alters the replies of both descriptors derived from it.
struct PickerReplyCodec {
    using Reply = PickerReply;
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};

struct CreateBookmarkFromPicker : PickerReplyCodec {
    using Request = FolderPickerRequest;
    static QString name() { return createBookmarkFromPicker; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

struct CreateImageBookmarkFromPicker : PickerReplyCodec {
    using Request = ImagePickerRequest;
    static QString name() { return createImageBookmarkFromPicker; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

// Answers with a bare path and no bookmark data, which is why it has its own reply functions
// instead of deriving from PickerReplyCodec.
struct PickFile {
    using Request = PickFileRequest;
    using Reply = PickFileReply;
    static QString name() { return pickFile; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::bookmarks; }
};

} // namespace orvanta::channel::contracts::bookmarks
