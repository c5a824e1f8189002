/*
 * Redraws parts of a built view in place. A value holder signals each change, and a text connected
 * to it runs its builder again and swaps its spans; through the same holder it can ask for the
 * lines to be laid out anew. A separate item replaces its child on a timer, by an on/off flag.
 */
#include "kits/tv_factory/factory_v2_live.h"

#include "core/timers.h"

namespace factory_v2 {

void LiveClock::setNow(qint64 now)
{
    if (now == m_now)
        return;
    // Stored before the signal goes out, because refresh() reads now() and not the signal's
    // argument.
    m_now = now;
    Q_EMIT ticked(now);
}

void LiveClock::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

LiveText::LiveText(LiveClock *clock, Builder builder, V2TextStyle style, bool status,
                   QGraphicsItem *parent)
    : V2Item(parent), m_clock(clock), m_builder(std::move(builder)),
      m_text(new V2Text(m_builder ? m_builder(clock ? clock->now() : 0) : QList<V2Span>{}, style,
                        this))
{
    setObjectName(QStringLiteral("fv2-live"));
    setRepaintsItself();
    setSize(m_text->size());
    if (clock) {
        if (status)
            connect(clock, &LiveClock::statusChanged, this, &LiveText::refresh);
        else
            connect(clock, &LiveClock::ticked, this, &LiveText::refresh);
    }
}

qreal LiveText::naturalWidth() const
{
    return m_text->naturalWidth();
}

void LiveText::resize(QSizeF size)
{
    m_text->resize(size);
    // The height is the text's own, read after its resize, so the height asked for is not kept.
    setSize({size.width(), m_text->size().height()});
}

void LiveText::refresh()
{
    if (!m_builder)
        return;
    ++m_refreshes;
    // Width and length are taken from the old text, so both must be read before setSpans()
    // replaces it.
    const bool fitted = m_text->naturalWidth() <= m_text->size().width();
    const qsizetype figures = m_text->text().size();
    m_text->setSpans(m_builder(m_clock ? m_clock->now() : 0));
    // A text that gained a figure (a clock reaching ten hours) and outgrew the box it was laid
    // out in would be cut there; what is cut in a fresh layout too asks nothing.
    if (m_relays && m_clock && fitted && m_text->text().size() > figures &&
        m_text->naturalWidth() > m_text->size().width())
        m_clock->askRelay();
}

Blink::Blink(Builder builder, QGraphicsItem *parent)
    : V2Item(parent), m_builder(std::move(builder)), m_timer(KTimers::make(this))
{
    setObjectName(QStringLiteral("fv2-blink"));
    setRepaintsItself();
    m_timer->setInterval(std::chrono::milliseconds(kPhaseMs));
    connect(m_timer, &KTimer::timeout, this, &Blink::flip);
    m_timer->start();
    place();
}

Blink::~Blink()
{
    m_timer->stop();
}

void Blink::flip()
{
    m_on = !m_on;
    place();
}

void Blink::place()
{
    // A width above 0 is a box already given, and the new child is fitted to it; at width 0 this
    // item takes the child's size instead.
    const QSizeF kept = m_size;
    delete m_child;
    m_child = m_builder ? m_builder(m_on) : nullptr;
    if (m_child) {
        m_child->setParentItem(this);
        if (kept.width() > 0)
            m_child->resize(kept);
        setSize(kept.width() > 0 ? kept : m_child->size());
    }
    update();
}

void Blink::resize(QSizeF size)
{
    setSize(size);
    if (m_child)
        m_child->resize(size);
}

} // namespace factory_v2
