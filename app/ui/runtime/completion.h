#pragma once

#include <QCoreApplication>

#include <coroutine>
#include <memory>
#include <optional>

/// A one-shot result that one coroutine awaits and other code completes later (the navigator
/// completes a push when its page is popped, the overlay host an open overlay when it closes).
/// Copies share one state. The first `complete` wins; later ones are ignored. The waiting
/// coroutine is resumed from the event loop, never from inside `complete`, so the code that
/// completes (a pop inside a key handler, a destructor) never runs the waiter's continuation
/// re-entrantly. UI thread.
///
/// Resumptions still waiting when the application object goes run before it is gone, so that
/// no coroutine is left suspended (and its frame unreleased) at exit.
void kResumeLater(std::coroutine_handle<> waiter);

template <typename T>
class KCompletion {
public:
    KCompletion() : m_state(std::make_shared<State>()) {}

    void complete(T value) const
    {
        if (m_state->value)
            return;
        m_state->value.emplace(std::move(value));
        if (const auto waiter = std::exchange(m_state->waiter, {}))
            kResumeLater(waiter);
    }
    [[nodiscard]] bool isDone() const { return m_state->value.has_value(); }

    auto operator co_await() const noexcept
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> waiter) noexcept
            {
                // One waiter only: a second one would never be resumed.
                Q_ASSERT_X(!state->waiter, "KCompletion", "awaited twice");
                state->waiter = waiter;
            }
            T await_resume() { return std::move(*state->value); }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state;
};
