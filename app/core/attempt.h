#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

/// The failure held by `failure` as an `E` (a `KApiError` with the server's message), or null
/// when there is none or it is another kind. The exception object lives as long as `failure`.
template <typename E>
[[nodiscard]] const E *kFailureAs(const std::exception_ptr &failure)
{
    if (!failure)
        return nullptr;
    try {
        std::rethrow_exception(failure);
    } catch (const E &error) {
        return &error;
    } catch (...) {
    }
    return nullptr;
}

/// The failure half that both kinds of outcome share.
class KOutcomeFailure {
public:
    /// The failure (null when the task ended well), for a failure text or a report.
    [[nodiscard]] std::exception_ptr failure() const { return m_failure; }
    /// Throws the failure again (a load that lets its cycle show it); nothing without one.
    void rethrow() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }
    /// The failure as an `E` (a `KApiError` with the server's message), or null when it is
    /// none or another kind.
    template <typename E>
    [[nodiscard]] const E *failureAs() const
    {
        return kFailureAs<E>(m_failure);
    }

protected:
    std::exception_ptr m_failure;
};

/// What a task ended with: its value, or the failure it threw. Code that must go on after a
/// failure (restore a button, show a snack bar, keep the old page) awaits `kAttempt(task)` and
/// decides on the outcome in plain code, so no `catch` block decides anything. Value; any
/// thread (it only holds what the task gave).
template <typename T>
class KOutcome final : public KOutcomeFailure {
public:
    /// The outcome of a task that gave `value`.
    static KOutcome of(T value)
    {
        KOutcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    /// The outcome of a task that threw `failure` (never null).
    static KOutcome failed(std::exception_ptr failure)
    {
        KOutcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    [[nodiscard]] bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    /// The value; only when `ok()`.
    [[nodiscard]] T &value() { return *m_value; }
    [[nodiscard]] const T &value() const { return *m_value; }
    /// The value; only when `ok()`.
    [[nodiscard]] T &operator*() { return *m_value; }
    [[nodiscard]] const T &operator*() const { return *m_value; }
    [[nodiscard]] T *operator->() { return &*m_value; }
    [[nodiscard]] const T *operator->() const { return &*m_value; }
    /// Moves the value out; only when `ok()`.
    [[nodiscard]] T take() { return std::move(*m_value); }

private:
    KOutcome() = default;

    std::optional<T> m_value;
};

/// The outcome of a task without a value.
template <>
class KOutcome<void> final : public KOutcomeFailure {
public:
    static KOutcome done() { return KOutcome(); }
    static KOutcome failed(std::exception_ptr failure)
    {
        KOutcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    [[nodiscard]] bool ok() const { return !m_failure; }
    explicit operator bool() const { return ok(); }

private:
    KOutcome() = default;
};

namespace kattempt_detail {
template <typename T>
QCoro::Task<KOutcome<T>> attempt(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    std::optional<T> value;
    try {
        value.emplace(co_await std::move(task));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return KOutcome<T>::failed(std::move(failure));
    KOutcome<T> outcome = KOutcome<T>::of(std::move(*value));
    co_return outcome;
}

inline QCoro::Task<KOutcome<void>> attemptVoid(QCoro::Task<void> task)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return KOutcome<void>::failed(std::move(failure));
    co_return KOutcome<void>::done();
}
} // namespace kattempt_detail

/// Awaits `task` and gives its value or its failure instead of throwing:
///     QCoro::Task<kjson::Object> request = KApi::instance().get(url);
///     KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
///     if (!guard) co_return;
///     if (!answer) { KSnackBar::show(this, failureText(answer.failure()), ...); co_return; }
/// A load that lets its cycle show the failure simply awaits the task (or calls `rethrow()`).
template <typename T>
[[nodiscard]] QCoro::Task<KOutcome<T>> kAttempt(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>)
        return kattempt_detail::attemptVoid(std::move(task));
    else
        return kattempt_detail::attempt<T>(std::move(task));
}

/// Runs `work` now and gives what it returned or the exception it threw, for a step between
/// two awaits that may fail (reading an answer into a page) and whose failure the code after
/// it decides on, as with `kAttempt`.
template <typename F>
[[nodiscard]] auto kAttemptNow(F &&work) -> KOutcome<std::invoke_result_t<F &>>
{
    using T = std::invoke_result_t<F &>;
    try {
        if constexpr (std::is_void_v<T>) {
            std::invoke(work);
            return KOutcome<void>::done();
        } else {
            return KOutcome<T>::of(std::invoke(work));
        }
    } catch (...) {
        return KOutcome<T>::failed(std::current_exception());
    }
}
