// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/value.h"

#include <QStringList>

namespace orvanta::channel {

std::optional<bool> Value::toBool() const
{
    if (auto p = std::get_if<bool>(&m_data))
        return *p;
    return std::nullopt;
}

std::optional<std::int64_t> Value::toInt() const
{
    if (auto p = std::get_if<std::int64_t>(&m_data))
        return *p;
    return std::nullopt;
}

std::optional<double> Value::toDouble() const
{
    if (auto p = std::get_if<double>(&m_data))
        return *p;
    // Lets a number sent as an integer be read as a double. Beyond 2^53 it may be rounded:
    // 9007199254740993 gives 9007199254740992.
    if (auto p = std::get_if<std::int64_t>(&m_data))
        return static_cast<double>(*p);
    return std::nullopt;
}

std::optional<QString> Value::toText() const
{
    if (auto p = std::get_if<QString>(&m_data))
        return *p;
    return std::nullopt;
}

std::optional<QByteArray> Value::toBytes() const
{
    if (auto p = std::get_if<QByteArray>(&m_data))
        return *p;
    return std::nullopt;
}

const Value &Value::operator[](const QString &key) const
{
    // Shared fallback for a missing key or a value that is no map, so lookups can be chained: on a
    // null value, v["a"]["b"] is null too. A found entry is a reference into this value's map and
    // must not outlive it.
    static const Value null;
    if (auto map = asMap()) {
        if (auto it = map->find(key); it != map->end())
            return it->second;
    }
    return null;
}

QString toDebugText(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return QStringLiteral("null");
    case Value::Type::Bool:
        return *value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case Value::Type::Int:
        return QString::number(*value.toInt());
    case Value::Type::Double:
        // 17 significant digits tell any two doubles apart: 0.1 prints as 0.10000000000000001,
        // while 2.0 prints as 2, like an integer.
        return QString::number(*value.toDouble(), 'g', 17);
    case Value::Type::Text:
        return QLatin1Char('"') + *value.toText() + QLatin1Char('"');
    case Value::Type::Bytes:
        return QStringLiteral("bytes(%1)").arg(value.toBytes()->size());
    case Value::Type::List: {
        QStringList parts;
        for (const auto &item : *value.asList())
            parts << toDebugText(item);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Value::Type::Map: {
        QStringList parts;
        for (const auto &[k, v] : *value.asMap())
            parts << QLatin1Char('"') + k + QStringLiteral("\": ") + toDebugText(v);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    }
    return {};
}

} // namespace orvanta::channel
