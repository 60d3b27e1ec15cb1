// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/jsonread.h"

#include "core/errors/errors.h"

#include <simdjson.h>

#include <cstring>
#include <limits>
#include <type_traits>

namespace orvanta::app {

namespace dom = simdjson::dom;

namespace {

// Gives one reading interface over two kinds of JSON: a simdjson document, quick to read, and an
// editable tree. A JsonIn holds either a pointer to a tree node or the raw bytes of a simdjson
// element, and its methods test for the tree first. The json functions on top check kinds and turn
// a missing, mistyped or out-of-range value into an exception that names the key. Views own
// nothing, so the document or tree must outlive them. Elements are copied as bytes, which this
// assertion permits.
static_assert(std::is_trivially_copyable_v<dom::element>);
// Stops the build if a simdjson element outgrows 16 bytes or needs stricter alignment than 8.
static_assert(sizeof(dom::element) <= 16 && alignof(dom::element) <= 8);

const char *treeTypeName(const Json &value)
{
    return value.is_number() ? "number" : value.type_name();
}

// Copies the bytes into a real element instead of casting the pointer, which would break the
// aliasing rules.
dom::element elementOf(const unsigned char *raw)
{
    dom::element e;
    std::memcpy(static_cast<void *>(&e), raw, sizeof(dom::element));
    return e;
}

} // namespace

// The parser owns the memory that root and the views taken from it point into, so the two live and
// die together.
struct JsonDocument::Impl {
    dom::parser parser;
    dom::element root;
};

JsonDocument::JsonDocument(const QByteArray &bytes) : d(std::make_unique<Impl>())
{
    // The last argument lets simdjson copy the input into a buffer with the padding it needs,
    // which a QByteArray does not promise.
    const auto error = d->parser.parse(bytes.constData(), std::size_t(bytes.size()), true).get(d->root);
    if (error)
        throw JsonParseError(std::string("parse error: ") + simdjson::error_message(error));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
JsonDocument::~JsonDocument() = default;

JsonIn JsonDocument::root() const
{
    JsonIn view;
    std::memcpy(view.m_element, &d->root, sizeof(dom::element));
    return view;
}

bool JsonIn::isNull() const
{
    if (m_tree)
        return m_tree->is_null();
    const dom::element e = elementOf(m_element);
    return e.is_null();
}

bool JsonIn::isString() const
{
    if (m_tree)
        return m_tree->is_string();
    const dom::element e = elementOf(m_element);
    return e.is_string();
}

// Goes by how the number was written: 3 is an integer, 3.0 is not.
bool JsonIn::isInteger() const
{
    if (m_tree)
        return m_tree->is_number_integer();
    const dom::element e = elementOf(m_element);
    return e.type() == dom::element_type::INT64 || e.type() == dom::element_type::UINT64;
}

// True only for integers above the int64 maximum. simdjson uses UINT64 just for those, but the
// tree marks 5 as unsigned too, hence the extra comparison.
bool JsonIn::isUnsigned() const
{
    if (m_tree)
        return m_tree->is_number_unsigned()
               && m_tree->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max());
    const dom::element e = elementOf(m_element);
    return e.type() == dom::element_type::UINT64;
}

bool JsonIn::isReal() const
{
    if (m_tree)
        return m_tree->is_number_float();
    const dom::element e = elementOf(m_element);
    return e.type() == dom::element_type::DOUBLE;
}

bool JsonIn::isNumber() const
{
    return isInteger() || isReal();
}

bool JsonIn::isBoolean() const
{
    if (m_tree)
        return m_tree->is_boolean();
    const dom::element e = elementOf(m_element);
    return e.is_bool();
}

bool JsonIn::isArray() const
{
    if (m_tree)
        return m_tree->is_array();
    const dom::element e = elementOf(m_element);
    return e.is_array();
}

bool JsonIn::isObject() const
{
    if (m_tree)
        return m_tree->is_object();
    const dom::element e = elementOf(m_element);
    return e.is_object();
}

const char *JsonIn::typeName() const
{
    if (m_tree)
        return treeTypeName(*m_tree);
    const dom::element e = elementOf(m_element);
    switch (e.type()) {
    case dom::element_type::ARRAY: return "array";
    case dom::element_type::OBJECT: return "object";
    case dom::element_type::STRING: return "string";
    case dom::element_type::BOOL: return "boolean";
    case dom::element_type::NULL_VALUE: return "null";
    default: return "number";
    }
}

// Points into the document or tree without copying. The value must be a string; the simdjson
// branch does not check.
std::string_view JsonIn::textView() const
{
    if (m_tree)
        return m_tree->get_ref<const std::string &>();
    const dom::element e = elementOf(m_element);
    return std::string_view(e.get_string().value_unsafe());
}

QString JsonIn::text() const
{
    const std::string_view s = textView();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Test isUnsigned first: a larger value wraps to a negative number here.
std::int64_t JsonIn::int64() const
{
    if (m_tree)
        return m_tree->get<std::int64_t>();
    const dom::element e = elementOf(m_element);
    return e.type() == dom::element_type::UINT64 ? std::int64_t(e.get_uint64().value_unsafe())
                                                  : e.get_int64().value_unsafe();
}

std::uint64_t JsonIn::uint64() const
{
    if (m_tree)
        return m_tree->get<std::uint64_t>();
    const dom::element e = elementOf(m_element);
    return e.type() == dom::element_type::UINT64 ? e.get_uint64().value_unsafe()
                                                  : std::uint64_t(e.get_int64().value_unsafe());
}

double JsonIn::real() const
{
    if (m_tree)
        return m_tree->get<double>();
    // An integer is accepted too: simdjson converts it, so 3 reads as 3.0.
    const dom::element e = elementOf(m_element);
    return e.get_double().value_unsafe();
}

bool JsonIn::boolean() const
{
    if (m_tree)
        return m_tree->get<bool>();
    const dom::element e = elementOf(m_element);
    return e.get_bool().value_unsafe();
}

std::string JsonIn::dump() const
{
    if (m_tree)
        return m_tree->dump();
    const dom::element e = elementOf(m_element);
    return simdjson::minify(e);
}

std::optional<JsonIn> JsonIn::find(const char *key) const
{
    if (m_tree) {
        auto it = m_tree->find(key);
        if (it == m_tree->end())
            return std::nullopt;
        return JsonIn(*it);
    }
    const dom::element e = elementOf(m_element);
    dom::object object;
    if (e.get_object().get(object))
        return std::nullopt;
    std::optional<JsonIn> found;
    const std::string_view wanted(key);
    // Runs to the end instead of stopping at the first match, so the last of several equal keys
    // wins: {"a":1,"a":2} yields 2 for a.
    for (const dom::key_value_pair member : object) {
        if (member.key == wanted) {
            found = JsonIn();
            std::memcpy(found->m_element, &member.value, sizeof(dom::element));
        }
    }
    return found;
}

std::vector<JsonIn> JsonIn::elements() const
{
    std::vector<JsonIn> out;
    if (m_tree) {
        out.reserve(m_tree->size());
        for (const Json &child : *m_tree)
            out.push_back(JsonIn(child));
        return out;
    }
    const dom::element e = elementOf(m_element);
    dom::array array;
    // In a simdjson document, anything but an array gives an empty list, so callers that must tell
    // the two apart check the kind first.
    if (e.get_array().get(array))
        return out;
    out.reserve(array.size());
    for (const dom::element child : array) {
        JsonIn view;
        std::memcpy(view.m_element, &child, sizeof(dom::element));
        out.push_back(view);
    }
    return out;
}

namespace json {

namespace {

bool isKind(JsonIn value, JsonKind kind)
{
    switch (kind) {
    case JsonKind::string:
        return value.isString();
    case JsonKind::integer:
        return value.isInteger();
    case JsonKind::boolean:
        return value.isBoolean();
    case JsonKind::number:
        return value.isNumber();
    case JsonKind::array:
        return value.isArray();
    case JsonKind::object:
        return value.isObject();
    }
    return false;
}

// Says "real number" where typeName gives just "number", so that 2.5 in place of an integer gets a
// message that explains itself.
[[noreturn]] void typeError(JsonIn value, const char *key, const char *expected)
{
    throw ConfigFormatError(std::string("type error: \"") + key + "\" must be " + expected + ", got "
                            + (value.isReal() ? "real number" : value.typeName()));
}

} // namespace

const char *kindName(JsonKind kind)
{
    // Indexed by the enum value, so the names must stay in JsonKind's order.
    static constexpr const char *names[] = {"string", "integer", "boolean", "number", "array", "object"};
    return names[static_cast<int>(kind)];
}

void expectKind(JsonIn value, const char *key, JsonKind kind)
{
    if (!isKind(value, kind))
        typeError(value, key, kindName(kind));
}

void expectObject(JsonIn value, const char *what)
{
    expectKind(value, what, JsonKind::object);
}

// Treats null like a missing key, and the readers below inherit that. The kind is left for the
// caller to check.
std::optional<JsonIn> optional(JsonIn map, const char *key)
{
    std::optional<JsonIn> value = map.find(key);
    if (!value || value->isNull())
        return std::nullopt;
    return value;
}

// Missing or null raises ConfigError; present but of the wrong kind raises ConfigFormatError.
JsonIn required(JsonIn map, const char *key, JsonKind kind)
{
    const std::optional<JsonIn> value = optional(map, key);
    if (!value)
        throw ConfigError::parseFailed(QString::fromLatin1(kindName(kind)), QString::fromUtf8(key));
    expectKind(*value, key, kind);
    return *value;
}

QString toText(JsonIn value)
{
    return value.text();
}

int toInt(JsonIn value, const char *key)
{
    expectKind(value, key, JsonKind::integer);
    // Must come before int64: 18446744073709551615 would wrap to -1 there and pass the range test
    // below.
    if (value.isUnsigned())
        typeError(value, key, "an integer in range");
    const auto v = value.int64();
    // Rejects what an int cannot hold, such as 2147483648, instead of cutting it short.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        typeError(value, key, "an integer in range");
    return int(v);
}

// Checks no kind itself, so the caller has to make sure the value is a number.
double toReal(JsonIn value)
{
    return value.real();
}

QString requiredText(JsonIn map, const char *key)
{
    return toText(required(map, key, JsonKind::string));
}

int requiredInt(JsonIn map, const char *key)
{
    return toInt(required(map, key, JsonKind::integer), key);
}

bool requiredBool(JsonIn map, const char *key)
{
    return required(map, key, JsonKind::boolean).boolean();
}

Timestamp requiredDateTime(JsonIn map, const char *key)
{
    return Timestamp::parse(requiredText(map, key));
}

// Only absence gives none; a value that is present but not a string still throws.
std::optional<QString> optionalText(JsonIn map, const char *key)
{
    const std::optional<JsonIn> value = optional(map, key);
    if (!value)
        return std::nullopt;
    expectKind(*value, key, JsonKind::string);
    return toText(*value);
}

} // namespace json

} // namespace orvanta::app
