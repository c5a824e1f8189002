#include "core/timers.h"

#include <QTimer>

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
        m_timer.setSingleShot(isSingleShot());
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
