#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <boost/json.hpp>

class QNetworkReply;

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class KServices;

namespace kdetail {
// QCoro::waitFor never returns when the task ends with an exception, so the helpers below
// await a wrapper that always completes and carries the exception out.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
};
template <typename T>
QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(task));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}
struct VoidOutcome {
    std::exception_ptr error;
};
inline QCoro::Task<VoidOutcome> capture(QCoro::Task<void> task)
{
    VoidOutcome outcome;
    try {
        co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}
} // namespace kdetail

/// Runs a task to its end inside the test, spinning the event loop; rethrows its exception.
template <typename T>
T kAwait(QCoro::Task<T> task)
{
    auto outcome = QCoro::waitFor(kdetail::capture(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}
inline void kAwait(QCoro::Task<void> task)
{
    if (const std::exception_ptr error = QCoro::waitFor(kdetail::capture(std::move(task))).error)
        std::rethrow_exception(error);
}

/// Runs a task and returns the exception it ended with (nullptr when it succeeded).
template <typename T>
std::exception_ptr kAwaitError(QCoro::Task<T> task)
{
    return QCoro::waitFor(kdetail::capture(std::move(task))).error;
}

/// The bytes of tests/fixtures/<relativePath>; fails the test when missing.
QByteArray kFixture(const QString &relativePath);
/// A fixture parsed as JSON.
boost::json::value kFixtureJson(const QString &relativePath);
/// The path of a file in the sample workspace server's data folder.
QString kSampleDataDir();
/// Waits for `reply` to finish (a local event loop), then gives its body and, when asked, its
/// HTTP status; the reply is deleted later. For tests that talk to a loopback server directly.
QByteArray kReplyBody(QNetworkReply *reply, int *status = nullptr);
/// A shared sample menu file (`relative` below the data folder, e.g.
/// "api/mobile/brisel/v1/web_menu.php.json") as the sample server answers it: the areas' own
/// entries merged in. Null when the file is missing or no JSON.
boost::json::value kSampleMenuJson(const QString &relative);
/// The checkout the tests were built from (for its scripts).
QString kSourceDir();

/// The bytes of a PNG picture of `size` filled with `color`, for image answers.
QByteArray kPng(const QColor &color, QSize size = QSize(40, 20));

/// Spins the event loop until `condition` holds or `timeoutMs` passes.
bool kWaitFor(const std::function<bool()> &condition, int timeoutMs = 5000);

/// A test composition root over its own temporary data directory, for tests that need the live
/// services (the transport, the preferences) but no particular data. Make it after the
/// application object, e.g. as a member of the test class.
class KTestRoot {
public:
    KTestRoot();
    ~KTestRoot();
    KTestRoot(const KTestRoot &) = delete;
    KTestRoot &operator=(const KTestRoot &) = delete;

    [[nodiscard]] KServices &services() const { return *m_services; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_services;
};

/// Runs the work the event loop has queued (posted events, zero-time timers, deferred
/// deletions) until a pass finds nothing more, so a negative check sees the end state.
void kDrainEvents();

/// Drains the event loop, waits until every request the shared HTTP transport has in flight
/// (event streams aside) has its answer, and drains again, until a pass starts nothing new:
/// whatever the program sent by now has reached the server and its answer has been handled,
/// so a check for what did not happen sees the end state. No wall-clock wait: it returns at
/// once when nothing is in flight. False when an answer is still missing after `timeoutMs`
/// (an answer the test holds).
[[nodiscard]] bool kSettle(int timeoutMs = 5000);

/// `kSettle` for a test that holds answers back on purpose: settles until at most `held`
/// requests are still open, so a request the test did not expect keeps the count above and the
/// check fails; each held one has reached its server (a handler that keeps the exchange has it).
/// False when more than `held` answers are still missing after `timeoutMs`.
[[nodiscard]] bool kSettleHolding(int held, int timeoutMs = 5000);

/// The requests of the shared HTTP transport still waiting for their answer, event streams
/// aside.
[[nodiscard]] int kOpenRequests();

/// The controls under `root` a user can activate (buttons, check boxes, links, tabs, list and
/// table items, anything that offers the press action) that are shown but carry no accessible
/// name, found by walking `root`'s accessibility tree (its `QAccessibleInterface`s, as a
/// screen reader sees them). Each reads "<role> <object name or class> in <parent>".
[[nodiscard]] QStringList kUnnamedControls(QWidget *root);

/// The accessible names of the shown controls under `root` a user can activate (as above).
[[nodiscard]] QStringList kNamedControls(QWidget *root);

/// Counts the answers the shared HTTP transport received for one path (or for every path when
/// it is empty) from its creation on, so a test can wait until a held or delayed answer
/// reached the client before checking what did not happen.
class KAnswerCounter final {
public:
    explicit KAnswerCounter(QString path = {});
    ~KAnswerCounter();
    KAnswerCounter(const KAnswerCounter &) = delete;
    KAnswerCounter &operator=(const KAnswerCounter &) = delete;
    [[nodiscard]] int count() const { return m_count; }

private:
    QString m_path;
    int m_count = 0;
    QMetaObject::Connection m_connection;
};
