// SPDX-License-Identifier: GPL-3.0-or-later
// The two permission clients against a scripted host on the real channel.
#include "core/errors/errors.h"
#include "core/state/appscope.h"
#include "features/permissions/application/permissionsstatusprovider.h"
#include "features/permissions/data/permissionsbridge.h"
#include "features/permissions/data/permissionschannel.h"
#include "features/permissions/data/unexpectedpermissionsreply.h"
#include "features/permissions/domain/permissiongrant.h"
#include "features/permissions/domain/permissionkind.h"
#include "support/awaittask.h"
#include "support/logcapture.h"

#include <orvanta/channel/channelnames.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace orvanta;
using namespace orvanta::app;
using channel::MethodCall;
using channel::MethodResult;
using channel::MethodResultSink;
using channel::Value;
using channel::ValueList;
using channel::ValueMap;
using orvanta::test::awaitTask;

namespace {

/// The host side of "orvanta/permissions": answers every call with `answer` and records it.
struct ScriptedHost {
    // Declared before the channel, because members are initialised in declaration order and the
    // channel is built from this messenger.
    channel::Messenger messenger;
    channel::MethodChannel channel { messenger.host(), channel::names::permissions };
    // Read when a call arrives, so a test sets it before making the request, and it stays in force
    // until replaced.
    MethodResult answer = MethodResult::success({});
    // Calls are recorded before they are answered, so the last element is the latest request even
    // when the answer is an error.
    std::vector<MethodCall> calls;

    ScriptedHost()
    {
        // The handler captures this, so the host object has to stay at the same address for as
        // long as calls can arrive.
        channel.setMethodCallHandler([this](const MethodCall &call, const MethodResultSink &result) {
            calls.push_back(call);
            switch (answer.kind) {
            case MethodResult::Kind::Success:
                result.success(answer.value);
                break;
            case MethodResult::Kind::Error:
                result.error(answer.error.code, answer.error.message);
                break;
            case MethodResult::Kind::NotImplemented:
                result.notImplemented();
                break;
            }
        });
    }
};

// Wraps a word in the reply shape the client expects. It takes a Value and not a string, so that
// cases can also send null or a boolean as the status.
Value status(Value word)
{
    return ValueMap { { "status", std::move(word) } };
}

/// A request's outcome: the grant, or the user message of the PermissionError.
struct Outcome {
    // Empty when the request threw. Together with the error text this lets one equality check
    // cover both kinds of result.
    std::optional<PermissionGrant> grant;
    QString error;
    friend bool operator==(const Outcome &, const Outcome &) = default;
};

// Calls the request method with the given name and turns the result into a comparable value. Names
// other than the first two fall through to speech recognition. Only PermissionError is caught, so
// an exception of an unrelated type escapes and fails the test.
Outcome requestOutcome(PermissionsChannel &client, const char *method)
{
    try {
        // The conversion to std::string makes this compare the characters; comparing two const
        // char pointers would compare addresses.
        QCoro::Task<PermissionGrant> task = std::string(method) == "requestScreenRecording"
            ? client.requestScreenRecording()
            : std::string(method) == "requestMicrophone" ? client.requestMicrophone()
                                                         : client.requestSpeechRecognition();
        // The wait has to happen inside the try block, since a failure of the task surfaces here.
        return { awaitTask(std::move(task)), {} };
    } catch (const PermissionError &e) {
        return { std::nullopt, e.userMessage() };
    }
}

// Tells whether a captured line that matches the text was logged at error level. The same text at
// another level does not count.
bool loggedError(const orvanta::test::LogCapture &logs, const char *text)
{
    for (const auto &r : logs.matching(text))
        if (r.level == "error")
            return true;
    return false;
}

} // namespace

TEST(PermissionsChannel, HostAnswersMapToGrantsOrDenial)
{
    ScriptedHost host;
    PermissionsChannel client(host.messenger.app());
    const auto grant = [](PermissionGrant g) { return Outcome { g, {} }; };
    // Builds the outcome of a thrown PermissionError. The name is that of the permission, such as
    // "microphone", and not of the method called.
    const auto denied = [](const char *name) {
        return Outcome { std::nullopt, QStringLiteral("Permission \"%1\" is required.").arg(QLatin1String(name)) };
    };
    struct Case {
        const char *method;
        MethodResult answer;
        Outcome expected;
        const char *log; // a line the client logs, if any
    };
    // A host that answers "denied" still yields a grant value; only a failed or malformed exchange
    // throws. Missing, null and unrecognised words all become unknown, and matching is
    // case-sensitive, so "Granted" is unknown too. A status that is not a string, or a reply that
    // is not a map, ends as a PermissionError with a logged line.
    const Case cases[] = {
        { "requestScreenRecording", MethodResult::success(status(Value("granted"))), grant(PermissionGrant::granted),
            nullptr },
        { "requestMicrophone", MethodResult::success(status(Value("denied"))), grant(PermissionGrant::denied),
            nullptr },
        { "requestSpeechRecognition", MethodResult::success(status(Value("restricted"))),
            grant(PermissionGrant::restricted), nullptr },
        { "requestSpeechRecognition", MethodResult::success(status(Value("unknown"))), grant(PermissionGrant::unknown),
            nullptr },
        { "requestMicrophone", MethodResult::success(status(Value("authorized"))), grant(PermissionGrant::unknown),
            nullptr },
        { "requestMicrophone", MethodResult::success(status(Value("Granted"))), grant(PermissionGrant::unknown),
            nullptr },
        { "requestMicrophone", MethodResult::success(ValueMap {}), grant(PermissionGrant::unknown), nullptr },
        { "requestMicrophone", MethodResult::success(Value()), grant(PermissionGrant::unknown), nullptr },
        { "requestMicrophone", MethodResult::success(status(Value())), grant(PermissionGrant::unknown), nullptr },
        { "requestMicrophone", MethodResult::success(status(Value(true))), denied("microphone"),
            "[PermissionsChannel] requestMicrophone unexpected error" },
        { "requestScreenRecording", MethodResult::success(Value("granted")), denied("screenRecording"),
            "[PermissionsChannel] requestScreenRecording unexpected error" },
        { "requestSpeechRecognition",
            MethodResult::failure("missingUsageDescription", "NSSpeechRecognitionUsageDescription is absent"),
            denied("speechRecognition"),
            "[PermissionsChannel] requestSpeechRecognition failed: missingUsageDescription — "
            "NSSpeechRecognitionUsageDescription is absent" },
        { "requestMicrophone", MethodResult::failure("noWindow", "Window deallocated"), denied("microphone"),
            "[PermissionsChannel] requestMicrophone failed: noWindow — Window deallocated" },
        { "requestScreenRecording", MethodResult::notImplemented(), denied("screenRecording"),
            "[PermissionsChannel] requestScreenRecording failed: notImplemented" },
    };
    for (const Case &c : cases) {
        host.answer = c.answer;
        // A new capture for each case keeps a line logged by an earlier case from satisfying this
        // one.
        orvanta::test::LogCapture logs;
        EXPECT_EQ(requestOutcome(client, c.method), c.expected) << c.method;
        // The method names in the table double as the names sent over the channel, so the same
        // string selects the call and checks it.
        EXPECT_EQ(host.calls.back().method, c.method);
        // The request methods send no arguments at all, not an empty map.
        EXPECT_TRUE(host.calls.back().arguments.isNull());
        if (c.log) {
            EXPECT_TRUE(loggedError(logs, c.log)) << c.log;
        }
    }
}

TEST(PermissionsChannel, OpeningAPaneSendsItsNameAndSwallowsHostErrors)
{
    ScriptedHost host;
    PermissionsChannel client(host.messenger.app());
    // The scripted host still has its default answer here, a success with no value, which the
    // client accepts.
    awaitTask(client.openSettingsPane("microphone"));
    EXPECT_EQ(host.calls.back().method, "openSettingsPane");
    EXPECT_EQ(host.calls.back().arguments, Value(ValueMap { { "pane", Value("microphone") } }));

    // From here on the host refuses, so the call below shows that the error ends up in the log and
    // not with the caller.
    host.answer = MethodResult::failure("invalidPane", "Unknown pane: nope");
    orvanta::test::LogCapture logs;
    EXPECT_NO_THROW(awaitTask(client.openSettingsPane("nope")));
    EXPECT_TRUE(
        loggedError(logs, "[PermissionsChannel] openSettingsPane(nope) failed: invalidPane — Unknown pane: nope"));
}

TEST(PermissionsBridge, QueryAllReadsTheThreeFlags)
{
    ScriptedHost host;
    PermissionsBridge bridge(host.messenger.app());
    struct Case {
        Value reply;
        PermissionsSnapshot expected;
    };
    // A flag that is absent from the reply is left as in a default snapshot. A reply with only the
    // microphone set to true therefore equals a snapshot built with just that field, and an empty
    // map equals the default one.
    const Case cases[] = {
        { ValueMap {}, PermissionsSnapshot() },
        { ValueMap { { "screenRecording", Value(true) }, { "microphone", Value(false) },
              { "speechRecognition", Value(true) } },
            PermissionsSnapshot({ .screenRecording = true, .microphone = false, .speechRecognition = true }) },
        { ValueMap { { "microphone", Value(true) } }, PermissionsSnapshot({ .microphone = true }) },
    };
    for (const Case &c : cases) {
        host.answer = MethodResult::success(c.reply);
        EXPECT_EQ(awaitTask(bridge.queryAll()), c.expected);
        EXPECT_EQ(host.calls.back().method, "queryAll");
    }
}

TEST(PermissionsBridge, FailuresBecomeChannelErrorsOrPassOn)
{
    ScriptedHost host;
    PermissionsBridge bridge(host.messenger.app());
    // Runs one query against the given answer and joins the user message and the technical detail
    // into one string. The explicit return type is needed because the two return statements have
    // different types. If the query does not throw, the fixed text at the end makes the comparison
    // fail with a readable value.
    const auto queryError = [&](MethodResult answer) -> QString {
        host.answer = std::move(answer);
        try {
            awaitTask(bridge.queryAll());
        } catch (const PlatformChannelError &e) {
            return e.userMessage() + " | " + e.technicalDetail();
        }
        return "no PlatformChannelError";
    };
    const QString couldNotRead = "Couldn't read permission status.";
    // A success without a value is treated as a failed query, unlike an empty map, which is a
    // valid reply.
    EXPECT_EQ(queryError(MethodResult::success({})), couldNotRead + " | permissionsQueryFailed: Native returned null");
    EXPECT_EQ(queryError(MethodResult::failure("noWindow", "Window deallocated")),
        couldNotRead + " | permissionsQueryFailed: Window deallocated");
    // With an empty host message the detail falls back to the error code, here "boom".
    EXPECT_EQ(queryError(MethodResult::failure("boom", "")), couldNotRead + " | permissionsQueryFailed: boom");

    // A reply of the wrong shape has its own exception type: "yes" is not a boolean, and a list is
    // not a map.
    host.answer = MethodResult::success(ValueMap { { "microphone", Value("yes") } });
    EXPECT_THROW(awaitTask(bridge.queryAll()), UnexpectedPermissionsReply);
    host.answer = MethodResult::success(ValueList {});
    EXPECT_THROW(awaitTask(bridge.queryAll()), UnexpectedPermissionsReply);

    // Opening a pane: the kind's pane name goes out; errors surface.
    struct PaneCase {
        PermissionKind kind;
        const char *pane;
    };
    // Replaces the list reply left over from the check above, so that the pane calls are answered
    // with a success.
    host.answer = MethodResult::success({});
    // The screen recording kind is sent as "screenCapture"; the other two kinds go out under their
    // own names.
    for (const PaneCase c : { PaneCase { PermissionKind::screenRecording, "screenCapture" },
             PaneCase { PermissionKind::microphone, "microphone" },
             PaneCase { PermissionKind::speechRecognition, "speechRecognition" } }) {
        awaitTask(bridge.openSystemSettings(c.kind));
        EXPECT_EQ(host.calls.back().arguments, Value(ValueMap { { "pane", Value(c.pane) } }));
    }
    host.answer = MethodResult::failure("invalidPane", "Unknown pane: x");
    try {
        awaitTask(bridge.openSystemSettings(PermissionKind::microphone));
        // Without this the test would pass when no exception is thrown, because the checks sit in
        // the catch block.
        ADD_FAILURE() << "expected a failure";
    } catch (const PlatformChannelError &e) {
        // The factory gets "x" while the host said "Unknown pane: x", so equal user messages show
        // that this text does not depend on the detail. The detail itself carries the host's
        // message.
        EXPECT_EQ(e.userMessage(), PlatformChannelError::openSystemSettingsFailed("x").userMessage());
        EXPECT_EQ(e.technicalDetail(), "openSystemSettingsFailed: Unknown pane: x");
    }
}

TEST(PermissionGrant, MarksAndColours)
{
    struct Case {
        PermissionGrant grant;
        const char *mark;
        const char *role;
    };
    // Denied and restricted share the error colour and differ only by mark, and skipped shares the
    // neutral colour of unknown.
    for (const Case c :
        { Case { PermissionGrant::unknown, "?", "onSurfaceVariant" }, Case { PermissionGrant::granted, "✓", "primary" },
            Case { PermissionGrant::denied, "✕", "error" }, Case { PermissionGrant::restricted, "⛔", "error" },
            Case { PermissionGrant::skipped, "⏭", "onSurfaceVariant" } }) {
        EXPECT_EQ(grantMark(c.grant), QString::fromUtf8(c.mark));
        EXPECT_EQ(grantMarkColorRole(c.grant), c.role);
    }
}

TEST(PermissionsStatusProvider, AsksWhenWatchedAndAgainAfterBeingDropped)
{
    ScriptedHost host;
    PermissionsBridge bridge(host.messenger.app());
    // Declared after the bridge it refers to, so it is destroyed first.
    PermissionsStatusProvider provider(bridge);
    // Loading is also the state before anyone watches, so it does not mean that a request is under
    // way.
    EXPECT_TRUE(provider.state().isLoading());
    EXPECT_TRUE(host.calls.empty()); // nobody watches yet

    host.answer = MethodResult::success(ValueMap { { "microphone", Value(true) } });
    // The returned handle keeps the provider watched; giving it up with reset ends the watch.
    auto watch = provider.watch();
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return provider.state().hasData(); }));
    EXPECT_EQ(*provider.state().data(), PermissionsSnapshot({ .microphone = true }));
    // Exactly one call shows that starting to watch asks the host once and that reading the state
    // does not ask again.
    EXPECT_EQ(host.calls.size(), 1u);

    // A refresh asks again and shows what the host says now.
    host.answer = MethodResult::failure("noWindow", "Window deallocated");
    // The answer was changed first, so the repeated query fails and the error takes the place of
    // the earlier snapshot.
    provider.invalidate();
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return provider.state().hasError(); }));
    EXPECT_EQ(host.calls.size(), 2u);

    // Leaving and coming back asks again.
    watch.reset();
    EXPECT_TRUE(provider.state().isLoading());
    // This answer differs from the first one, so a snapshot kept from the earlier watch could not
    // pass the check below.
    host.answer = MethodResult::success(ValueMap { { "screenRecording", Value(true) } });
    watch = provider.watch();
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return provider.state().hasData(); }));
    // The microphone flag from the first reply is gone: a new reply replaces the snapshot and is
    // not merged into it.
    EXPECT_EQ(*provider.state().data(), PermissionsSnapshot({ .screenRecording = true }));
    EXPECT_EQ(host.calls.size(), 3u);
}
