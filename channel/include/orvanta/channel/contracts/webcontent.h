// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

// orvanta/web_content: the guard in front of every page the stage shows.
namespace orvanta::channel::contracts::webContent {

// Describes three calls on one method channel as types: each call pairs its method name with a
// request struct, an encodeRequest for the sending side and a decodeRequest for the receiving
// side. Decoders return Decoded, so a message of the wrong shape can come back as a failure
// instead of a value. A page number received in the beginPage reply has the same 64-bit type as
// the one an endPage request carries, so it can be passed on unchanged.
inline QString channelName() { return names::webContent; }

inline const QString beginPage = QStringLiteral("beginPage");
inline const QString endPage = QStringLiteral("endPage");
inline const QString openExternal = QStringLiteral("openExternal");

inline const QString folder = QStringLiteral("folder");
inline const QString protectedFolders = QStringLiteral("protectedFolders");
inline const QString page = QStringLiteral("page");
inline const QString url = QStringLiteral("url");

inline const QString invalidArgs = QStringLiteral("INVALID_ARGS");
inline const QString malformedReply = QStringLiteral("malformedReply");

const ContractTable &table();

struct BeginPageRequest {
    /// Empty for a web page.
    QString folder {};
    // List equality depends on order, so requests holding {a, b} and {b, a} compare unequal.
    QStringList protectedFolders {};
    friend bool operator==(const BeginPageRequest &, const BeginPageRequest &) = default;
};
struct BeginPageReply {
    // The initialiser gives a default-constructed reply a defined number, which the defaulted
    // comparison reads.
    std::int64_t page = 0;
    friend bool operator==(const BeginPageReply &, const BeginPageReply &) = default;
};
struct EndPageRequest {
    std::int64_t page = 0;
    friend bool operator==(const EndPageRequest &, const EndPageRequest &) = default;
};
struct OpenExternalRequest {
    QString url {};
    friend bool operator==(const OpenExternalRequest &, const OpenExternalRequest &) = default;
};

// Unlike the other two calls, this one carries data back, so it declares a reply codec of its own
// instead of deriving from NoReply.
struct BeginPage {
    using Request = BeginPageRequest;
    using Reply = BeginPageReply;
    static QString name() { return beginPage; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
    static Value encodeReply(const Reply &reply);
    static Decoded<Reply> decodeReply(const Value &reply);
};

struct EndPage : NoReply {
    using Request = EndPageRequest;
    static QString name() { return endPage; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

struct OpenExternal : NoReply {
    using Request = OpenExternalRequest;
    static QString name() { return openExternal; }
    static Value encodeRequest(const Request &request);
    static Decoded<Request> decodeRequest(const Value &arguments);
};

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::webContent; }
};

} // namespace orvanta::channel::contracts::webContent
