#pragma once

#include "core/json.h"
#include "desktop/work_habits_catalog.h"
#include "ui/runtime/ticket_source.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// The account work habits are bound to: the core workspace's API base URL and the bearer.
struct KHabitAccount {
    QString baseUrl;
    QString token;
    bool operator==(const KHabitAccount &) const = default;
};

/// The owner of an account's queue file without the token itself: the lower-case hex SHA-256
/// of "<base URL>|<token>" (64 characters).
[[nodiscard]] QString kHabitScopeOf(const KHabitAccount &account);

/// The user's consent to work-habit statistics as the server knows it, and the choices the
/// user can make. Nothing of it is stored on the device: it starts `unavailable` and follows
/// the server's answers. Every change ends with `changed()`.
///
/// Owned by `BriselWorkHabits`; UI thread. Requests go through the functions it is built
/// with. Answers that arrive after an account change, a newer choice or a refusal are dropped
/// through the tickets of its requests (`requestTicket`); callers bind themselves to one
/// account through `accountTicket`.
class WorkHabitsConsent final : public QObject {
    Q_OBJECT
public:
    /// The notice the client shows; another version on the server means it changed since.
    static constexpr const char kConsentVersion[] = "2026-12-03b";

    using Fetch = std::function<QCoro::Task<kjson::Object>()>;
    using Send = std::function<QCoro::Task<kjson::Object>(WorkHabitsChoice choice)>;
    using IsCurrent = std::function<bool()>;
    using Now = std::function<QDateTime()>;

    WorkHabitsConsent(Fetch fetchStatus, Send sendChoice, IsCurrent isCurrent, Now now = {},
                      QObject *parent = nullptr);

    [[nodiscard]] WorkHabitsStatus status() const;
    [[nodiscard]] bool available() const { return status() != WorkHabitsStatus::unavailable; }
    [[nodiscard]] bool canEnable() const { return available() && m_consentCurrent; }
    [[nodiscard]] bool collect() const;
    [[nodiscard]] bool ask() const;
    /// The server's page where the user reads the notice and manages the data, when it is one
    /// of the two profile pages on the core host.
    [[nodiscard]] std::optional<QUrl> page() const;
    [[nodiscard]] bool consentCurrent() const { return m_consentCurrent; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    /// Lives until the account changes: a view binds itself to the account it was made under.
    [[nodiscard]] KLoadTicket accountTicket() const { return m_accounts.current(); }
    /// Lives until the account changes, a choice is sent or collection is refused: an upload
    /// begun under it may report a refusal.
    [[nodiscard]] KLoadTicket requestTicket() const { return m_requests.current(); }
    [[nodiscard]] const std::optional<KHabitAccount> &account() const { return m_account; }

    /// Asks the server for the status, at most once in 10 minutes per account, never while a
    /// refresh or a choice runs. Never throws.
    QCoro::Task<void> refresh();
    void setAccount(std::optional<KHabitAccount> account);
    /// Sends a choice made under `account` (the `accountTicket` the caller kept).
    /// True when the server took it; false when refused, failed or out of date. Never throws.
    QCoro::Task<bool> choose(WorkHabitsChoice choice, KLoadTicket account);
    /// Hides the notice for this account until the account changes.
    void dismissNotice(const KLoadTicket &account);
    /// An upload begun under `request` (a `requestTicket`) refused collection (`collect` false)
    /// with this status.
    void refuseCollection(const KLoadTicket &request, const QString &statusText);

    /// `text` as the profile page: https, the core host, port 443, no user, query or fragment,
    /// path "/modules/profile/work_habits" or "/modules/profile/work_habits.php".
    [[nodiscard]] static std::optional<QUrl> profileUri(const kjson::Value *text);

Q_SIGNALS:
    void changed();

private:
    Fetch m_fetch;
    Send m_send;
    IsCurrent m_isCurrent;
    Now m_now;

    std::optional<KHabitAccount> m_account;
    std::optional<QDateTime> m_lastRefresh;
    bool m_loading = false;
    bool m_saving = false;
    bool m_askFlag = false;
    bool m_collectFlag = false;
    bool m_consentCurrent = false;
    bool m_dismissed = false;
    /// The accounts taken; the consent follows its own account, not the interface's context.
    KTicketSource m_accounts;
    bool m_loaded = false;
    WorkHabitsStatus m_storedStatus = WorkHabitsStatus::unavailable;
    std::optional<QUrl> m_profilePage;
    /// The status and choice requests; a choice, a refusal and an account change end the run.
    KTicketSource m_requests;
};
