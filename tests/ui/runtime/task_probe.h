#pragma once

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

/// Keeps the outcome of a task that the test does not await directly; empty until it ends.
template <typename T>
std::shared_ptr<std::optional<T>> kTrack(QCoro::Task<T> task)
{
    auto out = std::make_shared<std::optional<T>>();
    task.then([out](T value) { *out = std::move(value); });
    return out;
}
