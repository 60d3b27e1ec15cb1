// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/config/timestamp.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace orvanta::app {

using Json = nlohmann::ordered_json;

/// A value of the wrong JSON type, or a malformed time stamp: ends a load, but is not an
/// application error (its message is shown as it stands).
class ConfigFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class JsonKind { string, integer, boolean, number, array, object };

namespace json {

const char *kindName(JsonKind kind);

/// The value under key; missing or null fails with ConfigError.parseFailed naming the key
/// and the kind, a value of another kind with ConfigFormatError.
const Json &required(const Json &map, const char *key, JsonKind kind);
/// The value under key, or nullptr when the key is missing or null.
const Json *optional(const Json &map, const char *key);
/// Fails with ConfigFormatError unless value is of the kind.
void expectKind(const Json &value, const char *key, JsonKind kind);
/// Fails with ConfigFormatError unless value is a JSON object.
void expectObject(const Json &value, const char *what);

QString toText(const Json &value);
/// Integers only; a fractional number or one outside int's range is a ConfigFormatError.
int toInt(const Json &value, const char *key);
/// Integers and reals.
double toReal(const Json &value);

QString requiredText(const Json &map, const char *key);
int requiredInt(const Json &map, const char *key);
bool requiredBool(const Json &map, const char *key);
Timestamp requiredDateTime(const Json &map, const char *key);
/// A text under key, or none when missing or null.
std::optional<QString> optionalText(const Json &map, const char *key);

inline Json text(const QString &value)
{
    return Json(value.toStdString());
}

} // namespace json

} // namespace orvanta::app
