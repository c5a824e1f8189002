#pragma once

#include <QHash>
#include <QString>

#include <memory>

class KTicketSource;

/// What a load's answer belongs to: the interface language, the signed-in account and the
/// workspace when the load began. An answer asked for under another context is not shown.
/// Value; UI thread.
struct KLoadContext {
    QString lang;
    QString account;
    QString workspace;

    /// The context now (language, user id, workspace key and host).
    [[nodiscard]] static KLoadContext current();
    bool operator==(const KLoadContext &other) const = default;
};

/// Ties one request to the source that gave it (a `KLoadCycle`, or a `KTicketSource` of an
/// owner without widgets): true while the source exists, no newer request of the ticket's lane
/// has started and, unless the source says otherwise, the language, account and workspace are
/// those the request began under. A request coroutine checks it after every `co_await` and
/// touches nothing of its owner when it is false. The host's own load has the empty lane;
/// a side ticket (`side("search")`) names its lane. Copyable; UI thread.
class KLoadTicket {
public:
    KLoadTicket() = default;

    [[nodiscard]] bool alive() const;
    explicit operator bool() const { return alive(); }
    [[nodiscard]] int seq() const { return m_seq; }
    /// The source still exists and no newer request of the ticket's lane has started.
    [[nodiscard]] bool newest() const;
    /// The side lane of the ticket; empty for the host's own load.
    [[nodiscard]] const QString &lane() const { return m_lane; }
    /// The language, account or workspace changed since the request began (and the source
    /// follows them).
    [[nodiscard]] bool contextChanged() const;

private:
    friend class KTicketSource;
    struct Lanes;
    KLoadTicket(std::weak_ptr<const Lanes> lanes, int seq, bool followsContext, QString lane);

    std::weak_ptr<const Lanes> m_lanes;
    int m_seq = 0;
    bool m_followsContext = true;
    QString m_lane;
    KLoadContext m_context;
};

/// The request numbers of one owner: its own load (`next()`) and named side lanes
/// (`side("search")`), each superseding only the earlier tickets of its lane. The tickets follow
/// the language, account and workspace unless `setFollowsContext(false)`. A `KLoadCycle` keeps
/// one for its host; an owner that is no widget (a state object, a controller, a model) keeps
/// one as a member instead of a private request counter: `KLoadTicket ticket = m_tickets.next();`
/// before the request, `if (!ticket) co_return;` after every `co_await`. The source going away
/// kills every ticket it gave. Not copyable; UI thread.
class KTicketSource {
public:
    KTicketSource();
    ~KTicketSource();
    KTicketSource(const KTicketSource &) = delete;
    KTicketSource &operator=(const KTicketSource &) = delete;

    /// The ticket of a new request of the owner's own load: earlier ones die, side lanes keep
    /// theirs.
    [[nodiscard]] KLoadTicket next();
    /// The ticket of a new request on the side lane `lane`: earlier tickets of that lane die,
    /// the load and other lanes keep theirs.
    [[nodiscard]] KLoadTicket side(const QString &lane);
    /// A ticket of the own load now, without starting another: it lives as long as the newest
    /// ticket of `next()` (or, before the first, until the first). For the steps that belong to
    /// the request in flight (a join, a timer or a file step of the same run) and for the
    /// owner whose runs are begun by `next()` and whose steps are many.
    [[nodiscard]] KLoadTicket current() const;
    /// Kills the ticket of the own load in flight without starting another.
    void drop();
    /// Kills the ticket of `lane` in flight without starting another (the query was cleared,
    /// the preview closed).
    void dropSide(const QString &lane);
    /// The newest request number of the own load (0 before the first).
    [[nodiscard]] int seq() const;
    /// The newest request number of the side lane `lane` (0 before its first).
    [[nodiscard]] int sideSeq(const QString &lane) const;
    /// Whether a language, account or workspace change kills a ticket (default true); it
    /// applies to the tickets given after the call.
    void setFollowsContext(bool follows) { m_followsContext = follows; }
    [[nodiscard]] bool followsContext() const { return m_followsContext; }

private:
    std::shared_ptr<KLoadTicket::Lanes> m_lanes;
    bool m_followsContext = true;
};
