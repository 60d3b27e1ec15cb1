// SPDX-License-Identifier: GPL-3.0-or-later
#include <orvanta/channel/contracts/bookmarks.h>
#include <orvanta/channel/contracts/finder.h>
#include <orvanta/channel/contracts/lifecycle.h>
#include <orvanta/channel/contracts/permissions.h>
#include <orvanta/channel/contracts/recorder.h>
#include <orvanta/channel/contracts/speech.h>
#include <orvanta/channel/contracts/webcam.h>
#include <orvanta/channel/contracts/webcontent.h>
#include <orvanta/channel/contracts/windowcapture.h>

#include <gtest/gtest.h>

#include <functional>

using namespace orvanta::channel;
using namespace orvanta::channel::contracts;

namespace {

/// Every map key a value uses, at any depth.
void collectKeys(const Value &value, QStringList &keys)
{
    // The recursion ends at a value that is neither map nor list: it fails both tests and adds
    // nothing. For {a: [{b: 1}], c: 2} the map branch adds a, the list branch reaches the inner
    // map and adds b, and c follows.
    if (const ValueMap *map = value.asMap())
        for (const auto &[key, item] : *map) {
            // Repeats are kept, so a key that occurs in two maps is listed twice and checked
            // twice. That costs a second lookup and changes no verdict.
            keys << key;
            collectKeys(item, keys);
        }
    // A list has no keys of its own, but its items may be maps, so it still has to be walked.
    if (const ValueList *list = value.asList())
        for (const Value &item : *list)
            collectKeys(item, keys);
}

// The check runs one way: a key on the wire must stand in the table, but a table key that no case
// puts on the wire goes unreported here. An encoded value without maps, such as plain text or
// null, passes with nothing to look up.
void expectKeysListed(const Value &encoded, const ContractTable &table, const QString &what)
{
    QStringList keys;
    collectKeys(encoded, keys);
    // EXPECT rather than ASSERT lets the loop go on, so one run names all the unlisted keys of a
    // value and not just the first.
    for (const QString &key : keys)
        EXPECT_TRUE(table.keys.contains(key)) << what.toStdString() << " uses " << key.toStdString()
                                              << ", not in the table of " << table.channel.toStdString();
}

/// One encode→decode case: the decoded value equals the original, and the wire uses only
/// keys the contract's table lists.
struct RoundTrip {
    // The label serves twice: as the trace around the case and as the argument that check puts
    // into its own messages.
    QString what;
    // Type erasure lets cases with unrelated request, reply and event types share one vector. The
    // typed value lives inside the closure.
    std::function<void(const QString &)> check;
};

// M can't be deduced from the parameters, so callers name it, and in return value can be written
// as a bare braced list: { std::nullopt } becomes M::Request without naming the type. A new case
// needs a Request that can be copied and compared with ==.
template <Method M> RoundTrip request(const ContractTable &table, typename M::Request value)
{
    // The table is captured by reference and the value by copy. The closure runs long after this
    // function has returned, so the table passed in must outlive the vector of cases.
    return { M::name() + QStringLiteral(" request"), [&table, value](const QString &what) {
                const Value encoded = M::encodeRequest(value);
                const Decoded<typename M::Request> decoded = M::decodeRequest(encoded);
                // The ASSERT returns from this lambda alone, so a case that fails to decode skips
                // its own remaining checks and the test goes on with the next case. It also keeps
                // value() from being called on a failed decode.
                ASSERT_TRUE(decoded.ok()) << what.toStdString() << ": " << decoded.failure().message.toStdString();
                // A field the encoder forgets comes back as its default, so a case notices the
                // loss only when its value differs from that default. That is why a recorder start
                // case uses 1280 and 8'000'000, where decoding fills in 1920 and 12'000'000 for
                // absent keys.
                EXPECT_TRUE(decoded.value() == value) << what.toStdString();
                expectKeysListed(encoded, table, what);
            } };
}

// The counterpart of request for the answer's direction. Where Reply is optional, std::nullopt is
// a legitimate answer: it must decode with ok() true and an empty value, and not as a failure.
template <Method M> RoundTrip reply(const ContractTable &table, typename M::Reply value)
{
    return { M::name() + QStringLiteral(" reply"), [&table, value](const QString &what) {
                const Value encoded = M::encodeReply(value);
                const Decoded<typename M::Reply> decoded = M::decodeReply(encoded);
                // As in request, a failure ends this case and not the whole test.
                ASSERT_TRUE(decoded.ok()) << what.toStdString() << ": " << decoded.failure().message.toStdString();
                EXPECT_TRUE(decoded.value() == value) << what.toStdString();
                expectKeysListed(encoded, table, what);
            } };
}

// Events have no Method type to supply the codec, so encode and decode are passed in. T is deduced
// from value, which is why the recorder cases wrap each kind in rec::Event: its kinds share one
// encoder and one decoder.
template <typename T, typename Encode, typename Decode>
RoundTrip event(const ContractTable &table, const QString &what, T value, Encode encode, Decode decode)
{
    // The two callables are copied into the closure along with the value, so lambdas written
    // inline in the list of cases remain usable when check runs. The table is again held by
    // reference.
    return { what, [&table, value, encode, decode](const QString &w) {
                const Value encoded = encode(value);
                // The result type is left to the decoder, as each event family decodes to a type
                // of its own.
                const auto decoded = decode(encoded);
                ASSERT_TRUE(decoded.ok()) << w.toStdString() << ": " << decoded.failure().message.toStdString();
                EXPECT_TRUE(decoded.value() == value) << w.toStdString();
                expectKeysListed(encoded, table, w);
            } };
}

// Used both as a Stop reply and inside a Stopped event, because the event carries the same
// structure. Its fields are set to telling values so that a lost one breaks the comparison.
recorder::StopReply fullStopReply()
{
    recorder::StopReply r;
    // The space and the brackets check that a path travels as it is, without escaping.
    r.mp4 = QStringLiteral("/r/talk (2).mp4");
    // 61'234 ms is 61.234 s. A codec that went through whole seconds would bring back 61'000 and
    // fail the comparison.
    r.durationMs = 61'234;
    // A sidecar that was asked for and then failed: the flag and the failure reason go together
    // here.
    r.sidecarRequested = true;
    r.sidecarFailureReason = QStringLiteral("append failed");
    r.vtt = QStringLiteral("/r/talk (2).vtt");
    r.chapters = QStringLiteral("/r/talk (2).chapters.vtt");
    r.chapterCount = 3;
    return r;
}

} // namespace

TEST(Contracts, EncodeThenDecodeGivesTheSameValue)
{
    namespace bm = bookmarks;
    namespace rec = recorder;
    namespace perm = permissions;
    // Methods with optional parts appear both filled and empty, since an absent value takes a
    // different path through the codec than a present one. The capture reply starts with byte
    // 0x89, which is not valid UTF-8 in that place, so bytes passed through text would not come
    // back equal. The cases share no state, so their order is free.
    const std::vector<RoundTrip> cases = {
        request<bm::CreateBookmark>(bm::table(), { QStringLiteral("/home/a/Talk ünï.pdf") }),
        reply<bm::CreateBookmark>(bm::table(), QStringLiteral("T1ZCTQE=")),
        reply<bm::CreateBookmark>(bm::table(), std::nullopt),
        request<bm::ResolveBookmark>(bm::table(), { QStringLiteral("T1ZCTQE=") }),
        reply<bm::ResolveBookmark>(bm::table(), bm::Resolution { QStringLiteral("/a"), true }),
        reply<bm::ResolveBookmark>(bm::table(), std::nullopt),
        request<bm::StopAccessing>(bm::table(), { QStringLiteral("/a") }),
        request<bm::StopAccessing>(bm::table(), { std::nullopt }),
        request<bm::CreateBookmarkFromPicker>(bm::table(), {}),
        request<bm::CreateBookmarkFromPicker>(
            bm::table(), { QStringLiteral("Use"), QStringLiteral("Pick the folder"), QStringLiteral("/home") }),
        reply<bm::CreateBookmarkFromPicker>(bm::table(), bm::PickedBookmark { "ZGF0YQ==", "/pics", false }),
        reply<bm::CreateBookmarkFromPicker>(bm::table(), std::nullopt),
        request<bm::CreateImageBookmarkFromPicker>(
            bm::table(), { QStringList { "png", "svg" }, QStringLiteral("background") }),
        request<bm::CreateImageBookmarkFromPicker>(bm::table(), { QStringList {}, std::nullopt }),
        request<bm::PickFile>(
            bm::table(), { QStringList { "pdf" }, QStringLiteral("Documents"), QStringLiteral("/w") }),
        request<bm::PickFile>(bm::table(), {}),
        reply<bm::PickFile>(bm::table(), QStringLiteral("/w/a.pdf")),
        reply<bm::PickFile>(bm::table(), std::nullopt),
        request<finder::Reveal>(finder::table(), { QStringLiteral("/r/talk.mp4") }),
        request<lifecycle::Quit>(lifecycle::table(), {}),
        event(
            lifecycle::table(), QStringLiteral("quitRequested"), lifecycle::QuitRequested { lifecycle::signal },
            [](const auto &e) { return lifecycle::encodeEvent(e); }, lifecycle::decodeEvent),
        request<webContent::BeginPage>(webContent::table(), { QStringLiteral("/w/site"), { "/data", "/logs" } }),
        request<webContent::BeginPage>(webContent::table(), {}),
        reply<webContent::BeginPage>(webContent::table(), { 7 }),
        request<webContent::EndPage>(webContent::table(), { 7 }),
        request<webContent::OpenExternal>(webContent::table(), { QStringLiteral("https://example.org/a?b=c") }),
        request<speech::Start>(speech::table(), { QStringLiteral("en-US") }),
        request<speech::Start>(speech::table(), { std::nullopt }),
        request<speech::Stop>(speech::table(), {}),
        request<speech::SetDocuments>(speech::table(), { { "Quarterly results", "Zweite Folie" } }),
        request<speech::SetDocuments>(speech::table(), { {} }),
        event(
            speech::table(), QStringLiteral("transcript"), speech::Transcript { QStringLiteral("hello there") },
            [](const auto &e) { return speech::encodeEvent(e); }, speech::decodeEvent),
        request<rec::Start>(rec::table(), { QStringLiteral("/r/talk.mp4"), true, 1280, 8'000'000 }),
        request<rec::Start>(rec::table(), { QStringLiteral("/r/talk.mp4") }),
        request<rec::Chapter>(rec::table(), { QStringLiteral("slot-2"), QStringLiteral("Results") }),
        reply<rec::Stop>(rec::table(), fullStopReply()),
        reply<rec::Stop>(rec::table(), rec::StopReply { QStringLiteral("/r/a.mp4"), 10 }),
        reply<rec::Stop>(rec::table(), std::nullopt),
        reply<rec::Status>(rec::table(), { true, false, 120, 3'500 }),
        event(rec::table(), QStringLiteral("failed"),
            rec::Event { rec::Failed { QStringLiteral("No space left on the device"), QStringLiteral("/r/a.mp4") } },
            rec::encodeEvent, rec::decodeEvent),
        event(rec::table(), QStringLiteral("droppingFrames"), rec::Event { rec::DroppingFrames {} }, rec::encodeEvent,
            rec::decodeEvent),
        event(rec::table(), QStringLiteral("microphoneSilent"), rec::Event { rec::MicrophoneSilent { "USB mic" } },
            rec::encodeEvent, rec::decodeEvent),
        event(rec::table(), QStringLiteral("microphoneSound"), rec::Event { rec::MicrophoneSound {} }, rec::encodeEvent,
            rec::decodeEvent),
        event(rec::table(), QStringLiteral("diskSpaceShort"), rec::Event { rec::DiskSpaceShort { 7 } },
            rec::encodeEvent, rec::decodeEvent),
        event(rec::table(), QStringLiteral("diskLow"), rec::Event { rec::DiskLow { 1 } }, rec::encodeEvent,
            rec::decodeEvent),
        event(rec::table(), QStringLiteral("stopped"),
            rec::Event { rec::Stopped { rec::diskAlmostFull, fullStopReply() } }, rec::encodeEvent, rec::decodeEvent),
        reply<perm::QueryAll>(perm::table(), perm::Snapshot { true, false, true }),
        reply<perm::QueryAll>(perm::table(), std::nullopt),
        reply<perm::RequestMicrophone>(perm::table(), { perm::denied }),
        reply<perm::RequestSpeechRecognition>(perm::table(), { std::nullopt }),
        request<perm::OpenSettingsPane>(perm::table(), { perm::microphonePane }),
        reply<windowCapture::CaptureWindow>(windowCapture::table(), { QByteArray("\x89PNG\r\n", 6) }),
        request<webcam::StartCamera>(webcam::table(), {}),
        request<webcam::CameraReady>(webcam::table(), {}),
    };
    for (const RoundTrip &c : cases) {
        // The trace also labels failures raised deeper down, in expectKeysListed, and ends with
        // each turn of the loop.
        SCOPED_TRACE(c.what.toStdString());
        c.check(c.what);
    }
    // View parameters belong to no method or event and their decoder returns a plain value instead
    // of a Decoded, so they don't fit RoundTrip and are compared directly.
    const webcam::ViewParameters round { true };
    EXPECT_EQ(webcam::decodeViewParameters(webcam::encode(round)), round);
    // A value that is not a map gives the default parameters. This decoder has no way to report a
    // failure, so falling back is its whole error handling.
    EXPECT_EQ(webcam::decodeViewParameters(Value(3)), webcam::ViewParameters {});
}

namespace {

template <typename T> DecodeFailure failureOf(const Decoded<T> &decoded)
{
    return decoded.ok() ? DecodeFailure { QStringLiteral("(decoded)"), {} } : decoded.failure();
}

} // namespace

TEST(Contracts, MalformedInputIsATypedFailure)
{
    // One wrong shape serves several decoders: a list where a map is needed. The text below does
    // the same for others.
    const Value notAMap = ValueList { 1, 2 };
    const Value text = QStringLiteral("x");
    // The recorder has a constant of its own for this code. The Stop reply and the Stopped event
    // both use it, as the event's decoder passes on the failure of the reply nested in it.
    const QString recorderMalformed = recorder::malformedReply;
    struct Case {
        const char *what;
        // Decoding happens while the vector is built, so the loop below only compares stored
        // results.
        DecodeFailure got;
        DecodeFailure expected;
    };
    // A required key of the wrong type counts as missing: {} and {outputPath: 1} both give "start
    // requires outputPath", and the page "1" is not converted to a number. A zero maxLongEdge has
    // the right type but a bad value, so it is refused with its own message instead of falling
    // back to the default. An event kind that isn't recognised gets unknownEvent, apart from the
    // malformed codes, so that a receiver can tell the two situations apart.
    const std::vector<Case> cases = {
        // Requests the host rejects, with the coded error it answers.
        { "createBookmark without path", failureOf(bookmarks::CreateBookmark::decodeRequest(notAMap)),
            { "badArguments", "path missing" } },
        { "resolveBookmark with int data",
            failureOf(bookmarks::ResolveBookmark::decodeRequest(ValueMap { { "bookmarkData", 5 } })),
            { "badArguments", "bookmarkData missing or invalid base64" } },
        { "reveal of a list", failureOf(finder::Reveal::decodeRequest(notAMap)),
            { "INVALID_ARGS", "reveal requires a path" } },
        { "beginPage of text", failureOf(webContent::BeginPage::decodeRequest(text)),
            { "INVALID_ARGS", "beginPage takes a map" } },
        { "endPage without page", failureOf(webContent::EndPage::decodeRequest(ValueMap { { "page", "1" } })),
            { "INVALID_ARGS", "endPage requires a page" } },
        { "setDocuments without list", failureOf(speech::SetDocuments::decodeRequest(ValueMap { { "texts", "a" } })),
            { "INVALID_ARGS", "setDocuments requires texts" } },
        { "start with empty map", failureOf(recorder::Start::decodeRequest(ValueMap {})),
            { "INVALID_ARGS", "start requires outputPath" } },
        { "start with int outputPath", failureOf(recorder::Start::decodeRequest(ValueMap { { "outputPath", 1 } })),
            { "INVALID_ARGS", "start requires outputPath" } },
        { "start with zero edge",
            failureOf(recorder::Start::decodeRequest(ValueMap { { "outputPath", "/a.mp4" }, { "maxLongEdge", 0 } })),
            { "INVALID_ARGS", "maxLongEdge must be a positive number of pixels" } },
        { "chapter without title", failureOf(recorder::Chapter::decodeRequest(ValueMap { { "key", "k" } })),
            { "INVALID_ARGS", "chapter requires a title" } },
        // Replies and events the application cannot read.
        { "createBookmark reply of int", failureOf(bookmarks::CreateBookmark::decodeReply(Value(3))),
            { "malformedReply", "createBookmark answered something other than text" } },
        { "resolve reply without isStale",
            failureOf(bookmarks::ResolveBookmark::decodeReply(ValueMap { { "resolvedPath", "/a" } })),
            { "malformedReply", "resolveBookmark answered without resolvedPath or isStale" } },
        { "picker reply of text", failureOf(bookmarks::CreateBookmarkFromPicker::decodeReply(text)),
            { "malformedReply", "The picker answer lacks bookmarkData or resolvedPath" } },
        { "pickFile reply with empty path", failureOf(bookmarks::PickFile::decodeReply(ValueMap { { "path", "" } })),
            { "malformedReply", "pickFile answered without a path" } },
        { "beginPage reply without page", failureOf(webContent::BeginPage::decodeReply(ValueMap {})),
            { "malformedReply", "beginPage answered without a page" } },
        { "transcript of int", failureOf(speech::decodeEvent(Value(4))),
            { "malformedEvent", "Transcript event is not text: 4" } },
        { "queryAll reply of list", failureOf(permissions::QueryAll::decodeReply(notAMap)),
            { "malformedReply", "queryAll: reply is not a map" } },
        { "queryAll with text flag",
            failureOf(permissions::QueryAll::decodeReply(ValueMap { { "microphone", "yes" } })),
            { "malformedReply", "queryAll: microphone is not a boolean" } },
        { "status of int", failureOf(permissions::RequestMicrophone::decodeReply(ValueMap { { "status", 1 } })),
            { "malformedReply", "status is not text" } },
        { "stop reply of text", failureOf(recorder::Stop::decodeReply(text)),
            { recorderMalformed, "The stop reply is not a map" } },
        { "stop reply without durationMs", failureOf(recorder::Stop::decodeReply(ValueMap { { "mp4", "/a.mp4" } })),
            { recorderMalformed, "The stop reply lacks mp4 or durationMs" } },
        { "stop reply with int vtt",
            failureOf(recorder::Stop::decodeReply(ValueMap { { "mp4", "/a" }, { "durationMs", 1 }, { "vtt", 2 } })),
            { recorderMalformed, "The stop reply's vtt is not text" } },
        { "stopped event with bad output",
            failureOf(recorder::decodeEvent(ValueMap { { "event", "stopped" }, { "reason", "diskAlmostFull" } })),
            { recorderMalformed, "The stop reply lacks mp4 or durationMs" } },
        { "recorder event of a newer host", failureOf(recorder::decodeEvent(ValueMap { { "event", "later" } })),
            { "unknownEvent", "Unknown recorder event: later" } },
        { "lifecycle event of another kind", failureOf(lifecycle::decodeEvent(ValueMap { { "event", "x" } })),
            { "unknownEvent", "Not a quitRequested event" } },
        { "capture reply of text", failureOf(windowCapture::CaptureWindow::decodeReply(text)),
            { "malformedReply", "captureWindow answered something other than bytes" } },
    };
    for (const Case &c : cases) {
        // Code and message are compared separately, so a reworded message and a changed code are
        // reported as different things. Both are matched exactly, which means a change of wording
        // must be made here too.
        EXPECT_EQ(c.got.code, c.expected.code) << c.what;
        EXPECT_EQ(c.got.message, c.expected.message) << c.what;
    }
}

TEST(Contracts, LenientRequestsKeepTheirDefaults)
{
    // What the host does with absent or wrong-typed options: defaults, never a failure.
    const auto start
        = recorder::Start::decodeRequest(ValueMap { { "outputPath", "/a.mp4" }, { "audioSidecar", "yes" } });
    // value() below needs a successful decode, so the test stops here if the request was refused.
    ASSERT_TRUE(start.ok());
    // The text "yes" is not read as true: audioSidecar falls back to false, and the two absent
    // numbers become 1920 and 12'000'000. The extra brackets keep the macro from splitting its
    // argument at the commas inside the braces.
    EXPECT_EQ(start.value(), (recorder::StartRequest { "/a.mp4", false, 1920, 12'000'000 }));
    const auto chapter = recorder::Chapter::decodeRequest(ValueMap { { "title", "Intro" } });
    ASSERT_TRUE(chapter.ok());
    // An absent key takes the title's text, so {title: "Intro"} gives key "Intro". The reverse
    // does not hold: a key without a title is refused.
    EXPECT_EQ(chapter->key, QStringLiteral("Intro"));
    // Even a request that is no map at all decodes, leaving the locale unset.
    EXPECT_EQ(speech::Start::decodeRequest(Value(3))->locale, std::nullopt);
    // A pane of the wrong type becomes empty text, so whoever handles the request must expect an
    // empty pane.
    EXPECT_EQ(permissions::OpenSettingsPane::decodeRequest(ValueMap { { "pane", 2 } })->pane, QString());
    // A wrong item is dropped on its own and the rest of the list is kept: {"PDF", 3} gives
    // {"PDF"}. The upper case is left as sent.
    EXPECT_EQ(bookmarks::PickFile::decodeRequest(ValueMap { { "allowedExtensions", ValueList { "PDF", 3 } } })
                  ->allowedExtensions,
        QStringList { "PDF" });
    // The stop reply says whether a sidecar was asked for by sending m4a, null or not.
    const Value noSidecar = recorder::encodeStopReply({ QStringLiteral("/a.mp4"), 5 });
    // Here sidecarRequested keeps its default of false, and the key is left out altogether rather
    // than sent as null.
    EXPECT_FALSE(noSidecar.asMap()->contains(recorder::m4a));
    recorder::StopReply asked { QStringLiteral("/a.mp4"), 5, true };
    EXPECT_TRUE(recorder::encodeStopReply(asked)[recorder::m4a].isNull());
    // Null alone does not prove that the key was sent. Its presence is what carries the request
    // flag, so it is checked on its own.
    EXPECT_TRUE(recorder::encodeStopReply(asked).contains(recorder::m4a));
}

// The round trips would still pass if a key were renamed in the encoder, the decoder and the table
// together. The maps written out here would not match, so a change of the wire form has to be made
// on purpose.
TEST(Contracts, RequestsAndEventsKeepTheirWireForm)
{
    // The maps peers already send and expect, key for key.
    struct Case {
        const char *what;
        Value encoded;
        Value wire;
    };
    // Captions without chapters or a sidecar: the expected map has the vtt path, a null chapters
    // and a chapterCount of 0, but no m4a key.
    recorder::StopReply stop { QStringLiteral("/r/a.mp4"), 1234 };
    stop.vtt = QStringLiteral("/r/a.vtt");
    // Absence has more than one wire form, and peers see the difference. Unset picker options are
    // left out, so pickFile with two of three fields sends two keys, while an empty beginPage
    // folder is still sent as "". Quit sends an empty map, but speech stop and startCamera send a
    // null value.
    const std::vector<Case> cases = {
        { "createBookmark", bookmarks::CreateBookmark::encodeRequest({ "/a" }), ValueMap { { "path", "/a" } } },
        { "folder picker, nothing asked", bookmarks::CreateBookmarkFromPicker::encodeRequest({}), ValueMap {} },
        { "pickFile", bookmarks::PickFile::encodeRequest({ QStringList { "pdf" }, QStringLiteral("Documents"), {} }),
            ValueMap { { "allowedExtensions", ValueList { "pdf" } }, { "typeLabel", "Documents" } } },
        { "quit", lifecycle::Quit::encodeRequest({}), ValueMap {} },
        { "quitRequested", lifecycle::encodeEvent({ lifecycle::window }),
            ValueMap { { "event", "quitRequested" }, { "reason", "window" } } },
        { "beginPage", webContent::BeginPage::encodeRequest({ "", { "/d" } }),
            ValueMap { { "folder", "" }, { "protectedFolders", ValueList { "/d" } } } },
        { "speech start", speech::Start::encodeRequest({ QStringLiteral("en-US") }),
            ValueMap { { "locale", "en-US" } } },
        { "speech stop", speech::Stop::encodeRequest({}), Value() },
        { "transcript", speech::encodeEvent({ "hi" }), Value("hi") },
        { "recorder start", recorder::Start::encodeRequest({ "/a.mp4", true, 1280, 8'000'000 }),
            ValueMap { { "outputPath", "/a.mp4" }, { "audioSidecar", true }, { "maxLongEdge", 1280 },
                { "averageBitRate", 8'000'000 } } },
        { "chapter", recorder::Chapter::encodeRequest({ "k", "T" }), ValueMap { { "key", "k" }, { "title", "T" } } },
        { "stop reply without sidecar", recorder::Stop::encodeReply(stop),
            ValueMap { { "mp4", "/r/a.mp4" }, { "durationMs", 1234 }, { "vtt", "/r/a.vtt" }, { "chapters", Value() },
                { "chapterCount", 0 } } },
        { "diskLow", recorder::encodeEvent(recorder::DiskLow { 2 }),
            ValueMap { { "event", "diskLow" }, { "minutesLeft", 2 } } },
        { "status word", permissions::RequestMicrophone::encodeReply({ permissions::granted }),
            ValueMap { { "status", "granted" } } },
        { "openSettingsPane", permissions::OpenSettingsPane::encodeRequest({ "microphone" }),
            ValueMap { { "pane", "microphone" } } },
        { "startCamera", webcam::StartCamera::encodeRequest({}), Value() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(toDebugText(c.encoded), toDebugText(c.wire)) << c.what;
}
