// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/timestamp.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace orvanta::app {

/// The editable tree: migrations, channel replies and tests build and change it.
using Json = nlohmann::ordered_json;

/// A value of the wrong JSON type, or a malformed time stamp: ends a load, but is not an
/// application error (its message is shown as it stands).
class ConfigFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Text that is not JSON; the parser's own words, shown as they stand.
class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class JsonKind { string, integer, boolean, number, array, object };

/// A read-only view of one JSON value, either in a parsed document (the fast path config.json
/// takes) or in an editable tree. Records read through it, so one reader serves both.
class JsonIn {
public:
    JsonIn(const Json &tree) : m_tree(&tree) {} // NOLINT: a tree is read as it stands

    bool isNull() const;
    bool isString() const;
    bool isInteger() const; ///< signed or unsigned
    bool isUnsigned() const; ///< an integer above the signed range
    bool isReal() const;
    bool isNumber() const;
    bool isBoolean() const;
    bool isArray() const;
    bool isObject() const;
    /// The kind as error texts name it ("string", "number", "object", …).
    const char *typeName() const;

    std::string_view textView() const;
    QString text() const;
    std::int64_t int64() const;
    std::uint64_t uint64() const;
    double real() const;
    bool boolean() const;
    /// The value in compact JSON, for error texts.
    std::string dump() const;

    /// The member under key (the last one when a key repeats), or none.
    std::optional<JsonIn> find(const char *key) const;
    std::vector<JsonIn> elements() const;

private:
    friend class JsonDocument;
    JsonIn() = default;

    const Json *m_tree = nullptr;
    // A parsed document's element (a document pointer and a tape index), kept opaque so
    // that the parser's large header stays out of every record's includes.
    alignas(8) unsigned char m_element[16] {};
};

/// Parsed JSON text; its views live as long as it does.
class JsonDocument {
public:
    /// Fails with JsonParseError on text that is not JSON.
    explicit JsonDocument(const QByteArray &bytes);
    ~JsonDocument();
    JsonDocument(const JsonDocument &) = delete;
    JsonDocument &operator=(const JsonDocument &) = delete;

    JsonIn root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace json {

const char *kindName(JsonKind kind);

/// The value under key; missing or null fails with ConfigError.parseFailed naming the key
/// and the kind, a value of another kind with ConfigFormatError.
JsonIn required(JsonIn map, const char *key, JsonKind kind);
/// The value under key, or none when the key is missing or null.
std::optional<JsonIn> optional(JsonIn map, const char *key);
/// Fails with ConfigFormatError unless value is of the kind.
void expectKind(JsonIn value, const char *key, JsonKind kind);
/// Fails with ConfigFormatError unless value is a JSON object.
void expectObject(JsonIn value, const char *what);

QString toText(JsonIn value);
/// Integers only; a fractional number or one outside int's range is a ConfigFormatError.
int toInt(JsonIn value, const char *key);
/// Integers and reals.
double toReal(JsonIn value);

QString requiredText(JsonIn map, const char *key);
int requiredInt(JsonIn map, const char *key);
bool requiredBool(JsonIn map, const char *key);
Timestamp requiredDateTime(JsonIn map, const char *key);
/// A text under key, or none when missing or null.
std::optional<QString> optionalText(JsonIn map, const char *key);

inline Json text(const QString &value)
{
    return Json(value.toStdString());
}

} // namespace json

} // namespace orvanta::app
