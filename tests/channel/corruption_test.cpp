// SPDX-License-Identifier: GPL-3.0-or-later
// Mutated messages must never crash the decoder or a handler, and every call made with
// them still gets exactly one reply.
#include "support/eventloop.h"

#include <orvanta/channel/methodchannel.h>

#include <gtest/gtest.h>

#include <random>

using namespace orvanta::channel;

namespace {

// Builds random values, encodes them, damages the bytes and watches what the receiving side does.
// randomValue() supplies the material and mutate() the damage; one test feeds the result straight
// to the decoder, the other sends it as method calls through a Messenger to a handler. Both
// generators start from fixed seeds, so a failure can be repeated with the same build.
Value randomValue(std::mt19937 &rng, int depth = 0)
{
    // From depth 4 on the range shrinks from 0–7 to 0–5, which leaves out lists and maps, so the
    // recursion ends.
    std::uniform_int_distribution<int> kind(0, depth > 3 ? 5 : 7);
    switch (kind(rng)) {
    case 0:
        return Value();
    case 1:
        return bool(rng() & 1);
    case 2:
        // Widening to 64 bits before applying the sign keeps the full 32-bit magnitude in both
        // directions.
        return std::int64_t(rng()) * (rng() & 1 ? 1 : -1);
    case 3:
        return std::uniform_real_distribution<double>(-1e9, 1e9)(rng);
    case 4:
        return QString::fromUtf8(QByteArray(int(rng() % 12), char('a' + rng() % 26)) + "é");
    case 5:
        return QByteArray(int(rng() % 20), char(rng()));
    case 6: {
        ValueList l;
        for (int i = 0, n = int(rng() % 4); i < n; ++i)
            l.push_back(randomValue(rng, depth + 1));
        return l;
    }
    default: {
        ValueMap m;
        // Keys come from only ten names, so a repeated draw overwrites an entry and the map can
        // end up smaller than n.
        for (int i = 0, n = int(rng() % 4); i < n; ++i)
            m[QStringLiteral("k%1").arg(rng() % 10)] = randomValue(rng, depth + 1);
        return m;
    }
    }
}

// Works on its own copy and applies one to four edits in turn, each on the result of the one
// before. An early truncation can therefore leave nothing for the later edits.
QByteArray mutate(QByteArray bytes, std::mt19937 &rng)
{
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        const int op = int(rng() % 4);
        // An empty message gets position 0, as a modulo by its size would divide by zero.
        // Otherwise the position is always below the size, so truncating at it removes at least
        // one byte.
        const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(rng() % quint64(bytes.size()));
        switch (op) {
        case 0: // flip a bit
            if (!bytes.isEmpty())
                bytes[at] = char(bytes[at] ^ (1 << (rng() % 8)));
            break;
        case 1: // truncate
            bytes.truncate(at);
            break;
        case 2: // insert a random byte
            bytes.insert(at, char(rng()));
            break;
        default: // overwrite with a large size prefix
            if (!bytes.isEmpty())
                bytes[at] = char(0xff);
            break;
        }
    }
    return bytes;
}

} // namespace

TEST(Corruption, DecoderSurvivesThousandsOfMutations)
{
    std::mt19937 rng(20261215);
    int rejected = 0;
    for (int i = 0; i < 20000; ++i) {
        const Value original = randomValue(rng);
        const QByteArray bytes = mutate(codec::encode(original), rng);
        auto decoded = codec::decode(bytes);
        if (!decoded) {
            ++rejected;
            continue;
        }
        // Whatever decodes is a whole value: it re-encodes to stable, decodable bytes.
        const QByteArray again = codec::encode(*decoded);
        auto redecoded = codec::decode(again);
        ASSERT_TRUE(redecoded.has_value());
        // Compares bytes rather than values, which also works for a double mutated into NaN, a
        // number that is not equal to itself.
        EXPECT_EQ(codec::encode(*redecoded), again);
    }
    // Shows that the mutations did reach the decoder's rejecting paths; without it, harmless edits
    // would pass unnoticed.
    EXPECT_GT(rejected, 0);
}

TEST(Corruption, HandlerAnswersEveryMutatedCallExactlyOnce)
{
    Messenger messenger;
    MethodChannel host(messenger.host(), "orvanta/test");
    int handled = 0;
    host.setMethodCallHandler([&](const MethodCall &call, const MethodResultSink &result) {
        ++handled;
        // A handler reading arguments the way real ones do: wrong types count as missing.
        const auto path = call.arguments["path"].toText();
        const auto flag = call.arguments["flag"].toBool();
        if (!path) {
            result.error("badArguments", "path missing");
            return;
        }
        result.success(ValueMap{{"path", *path}, {"flag", flag.value_or(false)}});
    });

    std::mt19937 rng(42);
    constexpr int kCalls = 5000;
    int replies = 0;
    for (int i = 0; i < kCalls; ++i) {
        MethodCall call{"resolve", ValueMap{{"path", "/tmp/x"}, {"flag", true}}};
        // Every third call (0, 3, 6 and so on) carries a random value as its arguments, so the
        // handler also meets arguments that are not a map.
        if (i % 3 == 0)
            call.arguments = randomValue(rng);
        const QByteArray bytes = mutate(methodcodec::encodeCall(call), rng);
        messenger.app().send("orvanta/test", bytes, [&](const QByteArray &reply) {
            ++replies;
            // Replies are always well-formed envelopes (never not-implemented here).
            EXPECT_FALSE(reply.isEmpty());
            EXPECT_TRUE(methodcodec::decodeEnvelope(reply).has_value());
        });
    }
    ASSERT_TRUE(orvanta::test::waitUntil([&] { return replies == kCalls; }, 20000));
    // The wait ends as soon as the count is reached, so a surplus reply still queued is let in
    // here before the count is checked again.
    orvanta::test::drainEvents();
    EXPECT_EQ(replies, kCalls);
    // Only an upper bound: a call too damaged to decode still needs a reply but need not reach the
    // handler.
    EXPECT_LE(handled, kCalls);
}
