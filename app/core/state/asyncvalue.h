// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/errors/apperror.h"

#include <QString>

#include <exception>
#include <variant>

namespace orvanta::app {

/// A value that is loading, has arrived, or failed. The failure keeps the exception so
/// callers can tell application errors from others and show the right text.
template <typename T> class AsyncValue {
public:
    struct Loading {
        friend bool operator==(const Loading &, const Loading &) = default;
    };
    struct Failure {
        std::exception_ptr error;
        QString text; ///< Text form for display and logs.
        friend bool operator==(const Failure &a, const Failure &b) { return a.error == b.error && a.text == b.text; }
    };

    AsyncValue()
        : m_state(Loading {})
    {
    }
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value) { return AsyncValue(std::move(value)); }
    static AsyncValue failure(std::exception_ptr error, QString text)
    {
        AsyncValue v;
        v.m_state = Failure { std::move(error), std::move(text) };
        return v;
    }

    bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    bool hasData() const { return std::holds_alternative<T>(m_state); }
    bool hasError() const { return std::holds_alternative<Failure>(m_state); }
    const T *data() const { return std::get_if<T>(&m_state); }
    const Failure *failure() const { return std::get_if<Failure>(&m_state); }

    friend bool operator==(const AsyncValue &, const AsyncValue &) = default;

private:
    explicit AsyncValue(T value)
        : m_state(std::move(value))
    {
    }
    std::variant<Loading, T, Failure> m_state;
};

/// Failures compare by their text: a recomputation that fails the same way is no change.
template <typename T> bool sameValue(const AsyncValue<T> &a, const AsyncValue<T> &b)
{
    if (a.hasError() && b.hasError())
        return a.failure()->text == b.failure()->text;
    return a == b;
}

/// A failure value carrying the exception and its display text.
template <typename T> AsyncValue<T> failedValue(std::exception_ptr error)
{
    QString text = errorText(error);
    return AsyncValue<T>::failure(std::move(error), std::move(text));
}

} // namespace orvanta::app
