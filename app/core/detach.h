#pragma once

#include "core/error_hook.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

namespace kdetail {
template <typename T>
QCoro::Task<void> watchDetached(QCoro::Task<T> task, QString context)
{
    try {
        co_await std::move(task);
    } catch (...) {
        KErrorHook::report(context, std::current_exception());
    }
}
} // namespace kdetail

/// Lets a started task run on without anyone awaiting it: the one way the program fires and
/// forgets a coroutine. Its result is dropped; a failure it lets out goes to the error hook
/// with `context` (what was running, e.g. "refreshing the module hub") instead of vanishing.
/// UI thread.
template <typename T>
void kDetach(QCoro::Task<T> task, QString context)
{
    kdetail::watchDetached(std::move(task), std::move(context));
}
