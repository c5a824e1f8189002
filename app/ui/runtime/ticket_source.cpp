/*
 * Numbers requests and decides later whether an answer may still be used. The source holds the
 * counters by shared pointer, while a ticket keeps a weak pointer, its number and the context it
 * began under. Validity is worked out at each check by comparing these with the present state, so
 * a source keeps no list of its tickets.
 */
#include "ui/runtime/ticket_source.h"

#include "core/session.h"
#include "core/workspace.h"
#include "l10n/s.h"

struct KLoadTicket::Lanes {
    int own = 0;
    QHash<QString, int> side;

    // A lane that never gave a ticket reads as 0 and is not inserted by the lookup.
    [[nodiscard]] int newest(const QString &lane) const
    {
        return lane.isEmpty() ? own : side.value(lane);
    }
};

KLoadContext KLoadContext::current()
{
    KLoadContext context;
    context.lang = S::lang();
    if (KSession::hasInstance())
        context.account = KSession::instance().userId();
    if (KWorkspaceStore::hasInstance()) {
        const KWorkspace &workspace = KWorkspaceStore::instance().current();
        context.workspace = workspace.key() + QLatin1Char('@') + workspace.host();
    }
    return context;
}

KLoadTicket::KLoadTicket(std::weak_ptr<const Lanes> lanes, int seq, bool followsContext,
                         QString lane)
    : m_lanes(std::move(lanes)), m_seq(seq), m_followsContext(followsContext),
      m_lane(std::move(lane)), m_context(KLoadContext::current())
{
}

bool KLoadTicket::newest() const
{
    // The lock fails once the source is destroyed, and also for a default-constructed ticket, so
    // both count as dead.
    const std::shared_ptr<const Lanes> lanes = m_lanes.lock();
    return lanes && lanes->newest(m_lane) == m_seq;
}

bool KLoadTicket::contextChanged() const
{
    return m_followsContext && !(m_context == KLoadContext::current());
}

bool KLoadTicket::alive() const
{
    return newest() && !contextChanged();
}

KTicketSource::KTicketSource() : m_lanes(std::make_shared<KLoadTicket::Lanes>()) {}

KTicketSource::~KTicketSource() = default;

KLoadTicket KTicketSource::next()
{
    return KLoadTicket(m_lanes, ++m_lanes->own, m_followsContext, QString());
}

KLoadTicket KTicketSource::side(const QString &lane)
{
    Q_ASSERT(!lane.isEmpty());
    const int seq = ++m_lanes->side[lane];
    return KLoadTicket(m_lanes, seq, m_followsContext, lane);
}

KLoadTicket KTicketSource::current() const
{
    // Reuses the number without raising it. Before the first next() that number is 0 and matches,
    // until next() makes it 1.
    return KLoadTicket(m_lanes, m_lanes->own, m_followsContext, QString());
}

void KTicketSource::drop()
{
    // If next() gave 3, this makes the counter 4 and ticket 3 no longer matches.
    ++m_lanes->own;
}

void KTicketSource::dropSide(const QString &lane)
{
    ++m_lanes->side[lane];
}

int KTicketSource::seq() const
{
    return m_lanes->own;
}

int KTicketSource::sideSeq(const QString &lane) const
{
    return m_lanes->side.value(lane);
}
