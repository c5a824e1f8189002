#pragma once

#include "core/single_instance.h"

#include "core/json.h"
#include "ui/runtime/ticket_source.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

/// The module hub: the modules the signed-in user may open in the current workspace, the
/// badge counts the shells show, pending approvals, the workspace's web address, and whether
/// the mobile shell shows the clock-in button and the user has the chat product. Loaded from
/// "modules.php", shown first from the page snapshot "modules".
///
/// Owned by the composition root (`KServices`); UI thread. Observers follow `changed()` (with a
/// context object). `refresh` never throws; concurrent calls share one load. `clear` (sign-out)
/// drops whatever a load still in flight brings back.
class KHub final : public QObject, public KSingleInstance<KHub> {
    Q_OBJECT
public:
    KHub() = default;

    [[nodiscard]] const QList<kjson::Object> &modules() const { return m_modules; }
    [[nodiscard]] const QHash<QString, qint64> &badges() const { return m_badges; }
    [[nodiscard]] const QHash<QString, qint64> &approvalCounts() const { return m_approvalCounts; }
    [[nodiscard]] const QList<kjson::Object> &extraApprovals() const { return m_extraApprovals; }
    [[nodiscard]] const QString &webUrl() const { return m_webUrl; }
    [[nodiscard]] bool clockButton() const { return m_clockButton; }
    [[nodiscard]] bool hasChat() const { return m_hasChat; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    /// The number of the sign-in the hub shows (every `clear` begins a new one).
    [[nodiscard]] int generation() const { return m_signIns.seq(); }

    /// Loads (snapshot first while nothing is loaded, then the server); joins a load in
    /// flight. Completes when that load ends; never throws.
    QCoro::Task<void> refresh();
    /// Waits for the first load when none has ended yet (route handlers that ask `has`).
    /// False when the hub went away meanwhile.
    QCoro::Task<bool> ensureLoaded();
    /// Whether a module of that key is listed.
    [[nodiscard]] bool has(const QString &key) const;
    /// The badge count of the key, 0 when absent.
    [[nodiscard]] qint64 badge(const QString &key) const;
    /// Adds `delta` to the "notifications" badge, kept between 0 and 2^30; notifies.
    void bump(qint64 delta);
    /// The count of the first extra approval kind with that key, 0 when none.
    [[nodiscard]] qint64 approvalExtra(const QString &key) const;
    /// Empties the hub for a sign-out (the web address stays), forgets the load in flight,
    /// emits `cleared()` (the web menu empties itself on it), then notifies.
    void clear();

Q_SIGNALS:
    void changed();
    void cleared();

private:
    class Load;
    QCoro::Task<void> runLoad(std::shared_ptr<Load> load);
    /// Applies an answer; false (and nothing applied) when its shape is wrong.
    bool take(const kjson::Object &answer, bool clock);

    QList<kjson::Object> m_modules;
    QHash<QString, qint64> m_badges;
    QHash<QString, qint64> m_approvalCounts;
    QList<kjson::Object> m_extraApprovals;
    QString m_webUrl;
    bool m_clockButton = false;
    bool m_hasChat = false;
    bool m_loaded = false;
    std::shared_ptr<Load> m_pending;
    /// The sign-ins: `clear` (the sign-out) ends the loads of the one before. Only `newest()` is
    /// read: the hub is made again by the sign-in, not by a change of language.
    KTicketSource m_signIns;
    QByteArray m_lastJson;
};
