// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace orvanta::channel {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<QString, Value>;

/// One message value: null, bool, 64-bit int, double, UTF-8 text, bytes, list or text-keyed map.
class Value {
public:
    enum class Type { Null, Bool, Int, Double, Text, Bytes, List, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : m_data(b) {}
    Value(int i) : m_data(std::int64_t{i}) {}
    Value(std::int64_t i) : m_data(i) {}
    Value(double d) : m_data(d) {}
    Value(const char *utf8) : m_data(QString::fromUtf8(utf8)) {}
    Value(QString s) : m_data(std::move(s)) {}
    Value(QByteArray b) : m_data(std::move(b)) {}
    Value(ValueList l) : m_data(std::move(l)) {}
    Value(ValueMap m) : m_data(std::move(m)) {}

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Typed views: empty when the value holds another type, so handlers can treat a
    // wrong-typed argument exactly like a missing one.
    std::optional<bool> toBool() const;
    std::optional<std::int64_t> toInt() const;
    /// A double, or an int widened to double.
    std::optional<double> toDouble() const;
    std::optional<QString> toText() const;
    std::optional<QByteArray> toBytes() const;
    const ValueList *asList() const { return std::get_if<ValueList>(&m_data); }
    const ValueMap *asMap() const { return std::get_if<ValueMap>(&m_data); }

    /// Member of a map value; null when this is not a map or the key is absent.
    const Value &operator[](const QString &key) const;

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray, ValueList, ValueMap> m_data;
};

/// Debug text of a value, for logs and test failure messages.
QString toDebugText(const Value &value);

} // namespace orvanta::channel
