#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

#include <QCoro/QCoroTask>

#include <boost/json.hpp>

#include <exception>
#include <functional>
#include <optional>

/// Runs a task to its end inside the test, spinning the event loop; rethrows its exception.
template <typename T> T kAwait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
inline void kAwait(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

/// Runs a task and returns the exception it ended with (nullptr when it succeeded).
template <typename T> std::exception_ptr kAwaitError(QCoro::Task<T> task)
{
    try {
        QCoro::waitFor(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

/// The bytes of tests/fixtures/<relativePath>; fails the test when missing.
QByteArray kFixture(const QString &relativePath);
/// A fixture parsed as JSON.
boost::json::value kFixtureJson(const QString &relativePath);
/// The path of a file in the sample workspace server's data folder.
QString kSampleDataDir();

/// Spins the event loop until `condition` holds or `timeoutMs` passes.
bool kWaitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
