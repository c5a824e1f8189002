/*
 * Makes timers and tells their time, each through a function that can be replaced. Both functions
 * are kept in function-local statics, and an empty one selects the real timer or the steady clock.
 * `singleShot` and `sleep` get their timer from `make`, so an installed factory governs them too.
 */
#include "core/timers.h"

#include <QCoro/QCoroSignal>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

/// A timer on the event loop's clock.
class KRealTimer final : public KTimer {
public:
    explicit KRealTimer(QObject *parent) : KTimer(parent)
    {
        connect(&m_timer, &QTimer::timeout, this, &KTimer::timeout);
    }
    void start() override
    {
        // Settings reach the `QTimer` only here, so a change made while it runs waits for the next
        // start.
        m_timer.setSingleShot(isSingleShot());
        m_timer.setTimerType(isPrecise() ? Qt::PreciseTimer : Qt::CoarseTimer);
        m_timer.start(interval());
    }
    void stop() override { m_timer.stop(); }
    [[nodiscard]] bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

KTimers::Factory &factory()
{
    static KTimers::Factory f;
    return f;
}

KTimers::Now &nowSource()
{
    static KTimers::Now n;
    return n;
}

qint64 steadyMs()
{
    // Started on first use, so only differences between readings carry meaning.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

KTimer *KTimers::make(QObject *parent)
{
    if (const Factory &f = factory())
        return f(parent);
    return new KRealTimer(parent);
}

void KTimers::setFactory(Factory f)
{
    factory() = std::move(f);
}

qint64 KTimers::now()
{
    if (const Now &n = nowSource())
        return n();
    return steadyMs();
}

void KTimers::setNow(Now now)
{
    nowSource() = std::move(now);
}

void KTimers::singleShot(std::chrono::milliseconds delay, QObject *context,
                         std::function<void()> fn)
{
    KTimer *timer = make(context);
    timer->setSingleShot(true);
    // The timer is its own connection context: when `context` deletes its child timer, `fn` goes
    // with it uncalled.
    QObject::connect(timer, &KTimer::timeout, timer, [timer, fn = std::move(fn)] {
        // Deferred, because the timer is still emitting and owns the running lambda.
        timer->deleteLater();
        fn();
    });
    timer->start(delay);
}

QCoro::Task<void> KTimers::sleep(std::chrono::milliseconds delay)
{
    // Without a parent, the timer belongs to the coroutine frame and lives until the wait ends.
    std::unique_ptr<KTimer> timer(make(nullptr));
    timer->setSingleShot(true);
    timer->setInterval(delay);
    KTimer *watched = timer.get();
    timer->start();
    co_await qCoro(watched, &KTimer::timeout);
}
