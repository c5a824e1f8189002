#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <chrono>

/// Completes `delay` from now (on the program's timers, `KTimers`), or as soon as `owner` is
/// destroyed, whichever comes first; the waiter resumes from the event loop as with
/// `KCompletion`. For a pause in a coroutine of `owner` (a retry, a release delay): once the owner
/// is gone the coroutine goes on to its own guard and ends, instead of staying suspended on a
/// timer (at exit, for good). UI thread.
[[nodiscard]] QCoro::Task<void> kSleepFor(const QObject *owner, std::chrono::milliseconds delay);
