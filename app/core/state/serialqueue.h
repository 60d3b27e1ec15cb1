// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>

#include <deque>
#include <memory>

namespace orvanta::app {

/// Lets coroutines on one thread take turns, first come first served. A turn is held by
/// the Turn object that turn() completes with, and passes on when it is destroyed.
class SerialQueue {
    struct State {
        bool busy = false;
        std::deque<std::shared_ptr<QPromise<void>>> waiting;
    };

public:
    class Turn {
    public:
        Turn() = default;
        explicit Turn(std::shared_ptr<State> s) : m_state(std::move(s)) {}
        Turn(Turn &&other) noexcept = default;
        Turn &operator=(Turn &&other) noexcept
        {
            release();
            m_state = std::move(other.m_state);
            return *this;
        }
        ~Turn() { release(); }
        void release()
        {
            auto s = std::move(m_state);
            if (!s)
                return;
            if (s->waiting.empty()) {
                s->busy = false;
                return;
            }
            // The turn passes straight to the next waiter; it resumes from the event loop.
            auto next = std::move(s->waiting.front());
            s->waiting.pop_front();
            next->finish();
        }

    private:
        std::shared_ptr<State> m_state;
    };

    /// Completes with the turn once every earlier caller has released theirs.
    QCoro::Task<Turn> turn()
    {
        auto state = m_state;
        if (!state->busy) {
            state->busy = true;
            co_return Turn(state);
        }
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        QFuture<void> ready = promise->future();
        state->waiting.push_back(std::move(promise));
        co_await ready;
        co_return Turn(state);
    }

    bool busy() const { return m_state->busy; }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace orvanta::app
