// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/codec.h"

#include <QStringDecoder>

#include <bit>
#include <cstring>

namespace orvanta::channel {

namespace {

// Turns values, method calls and reply envelopes into a compact byte form and back. Writing
// appends a tag byte, then a payload that is either fixed in width or led by a variable-length
// size; lists and maps recurse through writeValue. Reading goes through Reader, a cursor whose
// steps yield nothing on short or bad input, so a failure anywhere rejects the whole message. The
// tag numbers are the wire format: renumbering them breaks peers built with the old ones.
enum Tag : quint8 { Null = 0, False, True, Int, Double, Text, Bytes, List, Map };

// Writes seven bits per byte, lowest first, with the top bit set while more follow. 300 becomes AC
// 02; zero still takes one byte, which is why the loop tests at its end.
void writeSize(QByteArray &out, quint64 size)
{
    do {
        quint8 byte = size & 0x7f;
        size >>= 7;
        if (size)
            byte |= 0x80;
        out.append(char(byte));
    } while (size);
}

// The number's memory goes out unconverted, so the wire order is little-endian and Reader::fixed
// can copy it straight back. The 64-bit integer 1 is 01 followed by seven zero bytes.
template<typename T>
void writeFixed(QByteArray &out, T v)
{
    static_assert(std::endian::native == std::endian::little, "codec assumes a little-endian host");
    char buf[sizeof(T)];
    std::memcpy(buf, &v, sizeof(T));
    out.append(buf, sizeof(T));
}

void writeText(QByteArray &out, const QString &s)
{
    // The size counts UTF-8 bytes, not QString units, so it has to be taken after the conversion:
    // a lone é has size 1 in the string but is written as 02 C3 A9.
    const QByteArray utf8 = s.toUtf8();
    writeSize(out, quint64(utf8.size()));
    out.append(utf8);
}

// The list [null, true] comes out as 07 02 00 02: tag, count, then each item with its own tag.
void writeValue(QByteArray &out, const Value &v)
{
    switch (v.type()) {
    case Value::Type::Null:
        out.append(char(Null));
        break;
    case Value::Type::Bool:
        out.append(char(*v.toBool() ? True : False));
        break;
    case Value::Type::Int:
        out.append(char(Int));
        writeFixed(out, *v.toInt());
        break;
    case Value::Type::Double:
        out.append(char(Double));
        writeFixed(out, *v.toDouble());
        break;
    case Value::Type::Text:
        out.append(char(Text));
        writeText(out, *v.toText());
        break;
    case Value::Type::Bytes: {
        out.append(char(Bytes));
        const QByteArray b = *v.toBytes();
        writeSize(out, quint64(b.size()));
        out.append(b);
        break;
    }
    case Value::Type::List:
        out.append(char(List));
        writeSize(out, v.asList()->size());
        for (const auto &item : *v.asList())
            writeValue(out, item);
        break;
    case Value::Type::Map:
        out.append(char(Map));
        writeSize(out, v.asMap()->size());
        // Keys go out without a tag, since only text can be a key; {"a": null} is 08 01 01 61 00.
        for (const auto &[key, item] : *v.asMap()) {
            writeText(out, key);
            writeValue(out, item);
        }
        break;
    }
}

// Cursor over borrowed bytes, which must outlive it. A failed read may leave the position part-way
// through an item, so callers give up on the message rather than retry.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_pos == m_bytes.size(); }
    qsizetype left() const { return m_bytes.size() - m_pos; }

    std::optional<quint8> byte()
    {
        if (atEnd())
            return std::nullopt;
        return quint8(m_bytes[m_pos++]);
    }

    // Reverses writeSize. At most ten bytes are read (shifts 0 to 63); a tenth that still
    // announces more is refused, as is input that ends inside the number.
    std::optional<quint64> size()
    {
        quint64 result = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            auto b = byte();
            if (!b)
                return std::nullopt;
            result |= quint64(*b & 0x7f) << shift;
            if (!(*b & 0x80))
                return result;
        }
        return std::nullopt;
    }

    template<typename T>
    std::optional<T> fixed()
    {
        if (left() < qsizetype(sizeof(T)))
            return std::nullopt;
        T v;
        std::memcpy(&v, m_bytes.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return v;
    }

    std::optional<QByteArrayView> chunk()
    {
        auto n = size();
        // Compared as unsigned 64-bit before narrowing, so a huge size cannot turn negative and
        // pass.
        if (!n || *n > quint64(left()))
            return std::nullopt;
        QByteArrayView view = m_bytes.sliced(m_pos, qsizetype(*n));
        m_pos += qsizetype(*n);
        return view;
    }

    std::optional<QString> text()
    {
        auto raw = chunk();
        if (!raw)
            return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder converts only when the QString is built, so hasError() has an answer only
        // after this line. Stateless makes a sequence cut off at the end an error too.
        QString s = decoder(*raw);
        if (decoder.hasError())
            return std::nullopt;
        return s;
    }

    std::optional<Value> value(int depth)
    {
        // The outermost value has depth 0. The limit keeps deeply nested input from exhausting the
        // stack, since each level is a recursive call.
        if (depth > codec::kMaxDepth)
            return std::nullopt;
        auto tag = byte();
        if (!tag)
            return std::nullopt;
        switch (*tag) {
        case Null:
            return Value();
        case False:
            return Value(false);
        case True:
            return Value(true);
        case Int:
            if (auto v = fixed<std::int64_t>())
                return Value(*v);
            return std::nullopt;
        case Double:
            if (auto v = fixed<double>())
                return Value(*v);
            return std::nullopt;
        case Text:
            if (auto s = text())
                return Value(std::move(*s));
            return std::nullopt;
        case Bytes:
            if (auto b = chunk())
                return Value(b->toByteArray());
            return std::nullopt;
        case List: {
            auto n = size();
            // Every item takes at least one byte: a count beyond that is a lie.
            if (!n || *n > quint64(left()))
                return std::nullopt;
            ValueList list;
            list.reserve(*n);
            for (quint64 i = 0; i < *n; ++i) {
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                list.push_back(std::move(*item));
            }
            return Value(std::move(list));
        }
        case Map: {
            auto n = size();
            // An entry takes at least two bytes, one for the key's size and one for the value's
            // tag, so 10 bytes left allow at most 5 entries.
            if (!n || *n > quint64(left()) / 2)
                return std::nullopt;
            ValueMap map;
            for (quint64 i = 0; i < *n; ++i) {
                auto key = text();
                if (!key)
                    return std::nullopt;
                auto item = value(depth + 1);
                if (!item)
                    return std::nullopt;
                // A repeated key rejects the map instead of letting one entry win.
                if (!map.emplace(std::move(*key), std::move(*item)).second)
                    return std::nullopt;
            }
            return Value(std::move(map));
        }
        default:
            return std::nullopt;
        }
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// First byte of a reply or event. An envelope is never empty, even for a null result (00 00),
// which leaves the empty message free to mean "not implemented" or end of stream.
enum EnvelopeTag : quint8 { Success = 0, Failure = 1 };

} // namespace

QByteArray codec::encode(const Value &value)
{
    QByteArray out;
    writeValue(out, value);
    return out;
}

std::optional<Value> codec::decode(QByteArrayView bytes)
{
    Reader r(bytes);
    auto v = r.value(0);
    if (!v || !r.atEnd())
        return std::nullopt;
    return v;
}

QByteArray methodcodec::encodeCall(const MethodCall &call)
{
    QByteArray out;
    writeText(out, call.method);
    writeValue(out, call.arguments);
    return out;
}

std::optional<MethodCall> methodcodec::decodeCall(QByteArrayView bytes)
{
    Reader r(bytes);
    auto method = r.text();
    if (!method)
        return std::nullopt;
    auto args = r.value(0);
    if (!args || !r.atEnd())
        return std::nullopt;
    return MethodCall{std::move(*method), std::move(*args)};
}

QByteArray methodcodec::encodeSuccess(const Value &result)
{
    QByteArray out;
    out.append(char(Success));
    writeValue(out, result);
    return out;
}

QByteArray methodcodec::encodeError(const MethodError &error)
{
    QByteArray out;
    out.append(char(Failure));
    writeText(out, error.code);
    writeText(out, error.message);
    return out;
}

std::optional<methodcodec::Envelope> methodcodec::decodeEnvelope(QByteArrayView bytes)
{
    Reader r(bytes);
    auto tag = r.byte();
    if (!tag)
        return std::nullopt;
    Envelope env;
    if (*tag == Success) {
        auto v = r.value(0);
        if (!v)
            return std::nullopt;
        env.ok = true;
        env.result = std::move(*v);
    } else if (*tag == Failure) {
        auto code = r.text();
        auto message = code ? r.text() : std::nullopt;
        if (!message)
            return std::nullopt;
        env.error = {std::move(*code), std::move(*message)};
    } else {
        return std::nullopt;
    }
    if (!r.atEnd())
        return std::nullopt;
    return env;
}

} // namespace orvanta::channel
