// SPDX-License-Identifier: GPL-3.0-or-later
#include <orvanta/channel/codec.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace orvanta::channel;

namespace {

// Checks the binary codec from two sides: encoded values must decode to equal ones, and
// hand-written broken bytes must be refused. nested() wraps a number in the given number of
// one-element lists and so serves both sides, since kMaxDepth levels must pass and one more must
// fail. The last test repeats the two checks one layer up, on method calls and reply envelopes.
Value nested(int depth)
{
    Value v = 1;
    for (int i = 0; i < depth; ++i)
        v = ValueList{v};
    return v;
}

} // namespace

TEST(Codec, RoundTripsEveryKindOfValue)
{
    // Covers the ends of the integer range and the empty form of each container. The byte string
    // gives its length of 3 explicitly, because its first byte is zero and would otherwise end it
    // at once.
    const std::vector<Value> cases = {
        Value(),
        true,
        false,
        0,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::int64_t>::max(),
        -0.0,
        3.25,
        std::numeric_limits<double>::infinity(),
        QString(),
        QStringLiteral("Grüße, 世界 🎥"),
        QString(300, QLatin1Char('x')), // length needs two size bytes
        QByteArray(),
        QByteArray("\x00\xff\x80", 3),
        ValueList{},
        ValueList{1, "two", 3.0, Value(), ValueList{false}},
        ValueMap{},
        ValueMap{{"path", "/tmp/a b"}, {"isStale", false}, {"nested", ValueMap{{"k", QByteArray("v")}}}},
        nested(codec::kMaxDepth),
    };
    for (const auto &v : cases) {
        const QByteArray bytes = codec::encode(v);
        auto back = codec::decode(bytes);
        // Stops the test here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << toDebugText(v).toStdString();
        EXPECT_EQ(*back, v) << toDebugText(v).toStdString();
    }
}

TEST(Codec, KeepsIntegerAndRealApart)
{
    // 2 and 2.0 are the same number, so only the decoded type tells them apart. An integer can be
    // read as a double, but a double gives no integer even when it is whole.
    auto i = codec::decode(codec::encode(Value(2)));
    auto d = codec::decode(codec::encode(Value(2.0)));
    EXPECT_EQ(i->type(), Value::Type::Int);
    EXPECT_EQ(d->type(), Value::Type::Double);
    EXPECT_FALSE(d->toInt().has_value());
    EXPECT_EQ(i->toDouble(), 2.0);
}

TEST(Codec, RejectsMalformedInput)
{
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const QByteArray validText = codec::encode(Value("abc"));
    // Lengths are explicit because several inputs hold zero bytes. In the text case the size 0x10
    // promises 16 bytes and only "ab" follows; that literal is split so that "ab" is not read as
    // more hex digits. In the UTF-8 case 0xc3 needs a continuation byte, which 0x28 is not.
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"unknown tag", QByteArray("\x09", 1)},
        {"truncated int", QByteArray("\x03\x01\x02", 3)},
        {"text longer than input", QByteArray("\x05\x10" "ab", 4)},
        {"invalid utf-8", QByteArray("\x05\x02\xc3\x28", 4)},
        {"size varint never ends", QByteArray("\x06\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12)},
        {"list count beyond input", QByteArray("\x07\x7f\x00", 3)},
        {"duplicate map key", QByteArray("\x08\x02\x01k\x00\x01k\x00", 8)},
        {"trailing bytes", validText + QByteArray("\x00", 1)},
        {"too deep", codec::encode(nested(codec::kMaxDepth + 1))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(codec::decode(c.bytes).has_value()) << c.what;
}

TEST(MethodCodec, RoundTripsCallsAndEnvelopes)
{
    const MethodCall call{"resolveBookmark", ValueMap{{"bookmarkData", "AAAA"}}};
    EXPECT_EQ(methodcodec::decodeCall(methodcodec::encodeCall(call)), call);

    auto ok = methodcodec::decodeEnvelope(methodcodec::encodeSuccess(ValueList{1, 2}));
    // Two separate checks: the optional says the envelope could be read, and its `ok` field says
    // the call succeeded.
    ASSERT_TRUE(ok && ok->ok);
    EXPECT_EQ(ok->result, Value(ValueList{1, 2}));

    auto err = methodcodec::decodeEnvelope(methodcodec::encodeError({"NO_WINDOW", "Window deallocated"}));
    ASSERT_TRUE(err && !err->ok);
    EXPECT_EQ(err->error, (MethodError{"NO_WINDOW", "Window deallocated"}));

    EXPECT_FALSE(methodcodec::decodeEnvelope(QByteArray("\x02\x00", 2)));
    EXPECT_FALSE(methodcodec::decodeCall(QByteArray("\x05", 1)));
}
