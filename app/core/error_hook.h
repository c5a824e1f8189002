#pragma once

#include <QString>

#include <exception>
#include <functional>

/// The program's error hook: every top-level catch-all hands what it caught here, with a short
/// context ("running the app bootstrap"). Listeners run in the order they were added; the
/// problem-report log adds itself at start-up. Without listeners the error is logged.
/// UI thread.
namespace KErrorHook {

using Listener = std::function<void(const QString &context, std::exception_ptr error)>;

/// Reports an error to every listener.
void report(const QString &context, std::exception_ptr error);
/// Adds a listener; returns its id for `remove`.
int addListener(Listener listener);
/// Adds a listener in front of the others.
int prependListener(Listener listener);
void remove(int id);

/// The readable text of an exception: its `what()` (or "unknown error").
QString describe(std::exception_ptr error);

} // namespace KErrorHook
