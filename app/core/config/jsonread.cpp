// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/config/jsonread.h"

#include "core/errors/errors.h"

#include <limits>

namespace orvanta::app::json {

namespace {

bool isKind(const Json &value, JsonKind kind)
{
    switch (kind) {
    case JsonKind::string:
        return value.is_string();
    case JsonKind::integer:
        return value.is_number_integer();
    case JsonKind::boolean:
        return value.is_boolean();
    case JsonKind::number:
        return value.is_number();
    case JsonKind::array:
        return value.is_array();
    case JsonKind::object:
        return value.is_object();
    }
    return false;
}

[[noreturn]] void typeError(const Json &value, const char *key, const char *expected)
{
    throw ConfigFormatError(std::string("type error: \"") + key + "\" must be " + expected + ", got "
                            + (value.is_number_float() ? "real number" : value.type_name()));
}

} // namespace

const char *kindName(JsonKind kind)
{
    static constexpr const char *names[] = {"string", "integer", "boolean", "number", "array", "object"};
    return names[static_cast<int>(kind)];
}

void expectKind(const Json &value, const char *key, JsonKind kind)
{
    if (!isKind(value, kind))
        typeError(value, key, kindName(kind));
}

void expectObject(const Json &value, const char *what)
{
    expectKind(value, what, JsonKind::object);
}

const Json *optional(const Json &map, const char *key)
{
    auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json &required(const Json &map, const char *key, JsonKind kind)
{
    const Json *value = optional(map, key);
    if (!value)
        throw ConfigError::parseFailed(QString::fromLatin1(kindName(kind)), QString::fromUtf8(key));
    expectKind(*value, key, kind);
    return *value;
}

QString toText(const Json &value)
{
    const auto &s = value.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

int toInt(const Json &value, const char *key)
{
    expectKind(value, key, JsonKind::integer);
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<int>::max()))
            typeError(value, key, "an integer in range");
        return int(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        typeError(value, key, "an integer in range");
    return int(v);
}

double toReal(const Json &value)
{
    return value.get<double>();
}

QString requiredText(const Json &map, const char *key)
{
    return toText(required(map, key, JsonKind::string));
}

int requiredInt(const Json &map, const char *key)
{
    return toInt(required(map, key, JsonKind::integer), key);
}

bool requiredBool(const Json &map, const char *key)
{
    return required(map, key, JsonKind::boolean).get<bool>();
}

Timestamp requiredDateTime(const Json &map, const char *key)
{
    return Timestamp::parse(requiredText(map, key));
}

std::optional<QString> optionalText(const Json &map, const char *key)
{
    const Json *value = optional(map, key);
    if (!value)
        return std::nullopt;
    expectKind(*value, key, JsonKind::string);
    return toText(*value);
}

} // namespace orvanta::app::json
