// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/jsonwrite.h"

#include <charconv>

namespace orvanta::app {

// Builds indented JSON text in one output string. Keys and values first pass through beforeValue,
// which places the comma, line break and indent according to the stack of open containers; closing
// a container pops that stack. Calls must nest properly: a begin needs its matching end, and
// inside an object a value must follow a key.
void JsonWriter::newline(std::size_t depth)
{
    m_out.push_back('\n');
    m_out.append(depth * 2, ' ');
}

// For an object with members a and b, the first key breaks the line without a comma and clears
// first. Its value then only resets m_afterKey and stays on the key's line. The second key finds
// first already false, so it writes the comma before its own line break.
void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_open.empty())
        return;
    if (!m_open.back().first)
        m_out.push_back(',');
    m_open.back().first = false;
    newline(m_open.size());
}

JsonWriter &JsonWriter::key(const char *name)
{
    beforeValue();
    m_out.push_back('"');
    // The name goes out unescaped, so it must hold no quote, backslash or control character.
    m_out.append(name);
    m_out.append("\": ");
    m_afterKey = true;
    return *this;
}

void JsonWriter::beginObject()
{
    beforeValue();
    m_out.push_back('{');
    m_open.push_back({});
}

void JsonWriter::endObject()
{
    // Read before the pop, because the flag lives in the entry being removed. An empty container
    // closes on its opening line; otherwise the closing brace gets its own line at the parent's
    // depth.
    const bool empty = m_open.back().first;
    m_open.pop_back();
    if (!empty)
        newline(m_open.size());
    m_out.push_back('}');
}

void JsonWriter::beginArray()
{
    beforeValue();
    m_out.push_back('[');
    m_open.push_back({});
}

void JsonWriter::endArray()
{
    // The pop and the line break are the same for both container kinds, so only the brace just
    // appended has to be replaced.
    endObject();
    m_out.back() = ']';
}

void JsonWriter::value(const QString &text)
{
    beforeValue();
    string(text);
}

// Without this overload a string literal would convert to bool, which C++ prefers over building a
// QString, and would be written as true.
void JsonWriter::value(const char *text)
{
    value(QString::fromUtf8(text));
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    m_out.append(flag ? "true" : "false");
}

void JsonWriter::value(std::int64_t number)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters, so the buffer cannot run out.
    // to_chars writes no terminator, hence the append up to its end pointer.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    m_out.append(buffer, end);
}

void JsonWriter::value(double number)
{
    beforeValue();
    // Reals are few; the tree's own formatter keeps their form (2.0, 1e-05, null for NaN).
    m_out.append(Json(number).dump());
}

void JsonWriter::string(const QString &text)
{
    // Escapes as the tree's dumper does: quote, backslash, the short forms, other control
    // characters as \u00xx; everything else, UTF-8 included, as it stands.
    const auto put = [this](unsigned char u) {
        static constexpr char hex[] = "0123456789abcdef";
        switch (u) {
        case '"': m_out.append("\\\""); break;
        case '\\': m_out.append("\\\\"); break;
        case '\b': m_out.append("\\b"); break;
        case '\f': m_out.append("\\f"); break;
        case '\n': m_out.append("\\n"); break;
        case '\r': m_out.append("\\r"); break;
        case '\t': m_out.append("\\t"); break;
        default:
            if (u < 0x20) {
                m_out.append("\\u00");
                // The two hex digits come from the high and low half of the byte: 0x1f gives 1 and
                // f.
                m_out.push_back(hex[u >> 4]);
                m_out.push_back(hex[u & 0xf]);
            } else {
                m_out.push_back(char(u));
            }
        }
    };
    m_out.push_back('"');
    const QChar *chars = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of plain ASCII, the common case, is copied in one go.
        qsizetype j = i;
        for (; j < n; ++j) {
            const char16_t c = chars[j].unicode();
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\')
                break;
        }
        if (j > i) {
            const std::size_t at = m_out.size();
            m_out.resize(at + std::size_t(j - i));
            char *dst = m_out.data() + at;
            for (qsizetype k = i; k < j; ++k)
                *dst++ = char(chars[k].unicode());
            i = j;
        }
        if (i == n)
            break;
        if (chars[i].unicode() < 0x80) {
            put(static_cast<unsigned char>(chars[i].unicode()));
            ++i;
            continue;
        }
        // At the first non-ASCII character the whole rest is converted at once, which keeps
        // surrogate pairs together, and the loop ends. The bytes still go through put, since
        // quotes or control characters may follow later in the text.
        const QByteArray utf8 = QStringView(chars + i, n - i).toUtf8();
        for (const char byte : utf8)
            put(static_cast<unsigned char>(byte));
        break;
    }
    m_out.push_back('"');
}

} // namespace orvanta::app
