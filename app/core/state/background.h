// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvanta::app {

/// Runs f on the pool and completes on the awaiting (GUI) thread with its result, or
/// rethrows what it threw. f must own everything it touches (capture by value).
template<typename F>
QCoro::Task<std::invoke_result_t<F>> runInBackground(QThreadPool &pool, F f)
{
    using R = std::invoke_result_t<F>;
    using Value = std::conditional_t<std::is_void_v<R>, bool, R>;
    // The failure travels as a value: a future holding an exception counts as cancelled.
    struct Outcome {
        std::optional<Value> value;
        std::exception_ptr error;
    };
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    pool.start([promise, f = std::move(f)]() mutable {
        Outcome outcome;
        try {
            if constexpr (std::is_void_v<R>) {
                f();
                outcome.value = true;
            } else {
                outcome.value.emplace(f());
            }
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    Outcome outcome = co_await future;
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<R>)
        co_return std::move(*outcome.value);
}

} // namespace orvanta::app
