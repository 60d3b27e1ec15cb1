// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/jsonread.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace orvanta::app {

/// Writes JSON text straight from the records, laid out exactly as a tree dumped with an
/// indent of two spaces, so config.json keeps its bytes while saving skips building a tree.
class JsonWriter {
public:
    explicit JsonWriter(std::size_t reserve = 0) { m_out.reserve(reserve); }

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    /// Names the next value of the open object.
    JsonWriter &key(const char *name);

    void value(const QString &text);
    void value(const char *text);
    void value(bool flag);
    void value(int number) { value(std::int64_t(number)); }
    void value(std::uint32_t number) { value(std::int64_t(number)); }
    void value(std::int64_t number);
    void value(double number);

    template<class T>
    void member(const char *name, const T &v)
    {
        key(name);
        value(v);
    }

    const std::string &text() const { return m_out; }
    std::string take() { return std::move(m_out); }

private:
    void beforeValue();
    void newline(std::size_t depth);
    void string(const QString &text);

    struct Open {
        bool first = true;
    };
    std::string m_out;
    std::vector<Open> m_open;
    bool m_afterKey = false;
};

/// The record as an editable tree, through the same writer config.json is written with.
template<class Record>
Json toJsonTree(const Record &record)
{
    JsonWriter out;
    record.write(out);
    return Json::parse(out.text());
}

} // namespace orvanta::app
