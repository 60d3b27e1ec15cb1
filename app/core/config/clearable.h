// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace orvanta::app {

/// A copyWith argument for a field that can be cleared: left out keeps the field,
/// std::nullopt clears it, a value replaces it.
template<typename T>
class Clearable {
public:
    Clearable() = default;
    Clearable(std::nullopt_t) : m_given(true) {}
    Clearable(T value) : m_given(true), m_value(std::move(value)) {}
    Clearable(std::optional<T> value) : m_given(true), m_value(std::move(value)) {}

    /// The field's new value given its current one.
    std::optional<T> apply(const std::optional<T> &current) const { return m_given ? m_value : current; }

private:
    bool m_given = false;
    std::optional<T> m_value;
};

/// For optional fields that cannot be cleared through copyWith: none keeps.
template<typename T>
std::optional<T> keepOr(const std::optional<T> &given, const std::optional<T> &current)
{
    return given ? given : current;
}

template<typename T>
T keepOr(const std::optional<T> &given, const T &current)
{
    return given ? *given : current;
}

} // namespace orvanta::app
