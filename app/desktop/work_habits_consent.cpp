/*
 * Holds the server's answer on consent for one account and derives from it whether events may be
 * collected. `refresh` and `choose` fill the flags, and the readers combine them with
 * `m_isCurrent` at each call. Each request keeps a ticket of `m_requests`; an account change, a
 * newer choice or a refusal ends it, and its late answer is then ignored. Whoever ends a request
 * also resets its busy flag, because the ended coroutine leaves that alone.
 */
#include "desktop/work_habits_consent.h"

#include "core/config.h"

#include <QCryptographicHash>
#include <QPointer>

namespace {

constexpr qint64 kRefreshGapSecs = 600;

QString habitText(const kjson::Value *value)
{
    return value && value->is_string() ? kjson::qstr(value->get_string()) : QString();
}

// The status text counts only in an answer whose "ok" is true.
WorkHabitsStatus statusOfAnswer(const kjson::Object &answer)
{
    if (!kjson::isTrue(kjson::at(answer, "ok")))
        return WorkHabitsStatus::unavailable;
    return workHabitsStatusOf(habitText(kjson::at(answer, "status")));
}

} // namespace

// A change of either part gives another scope, so after a new token the collector finds its old
// queue file to be foreign and removes it.
QString kHabitScopeOf(const KHabitAccount &account)
{
    const QByteArray text = (account.baseUrl + QLatin1Char('|') + account.token).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

WorkHabitsConsent::WorkHabitsConsent(Fetch fetchStatus, Send sendChoice, IsCurrent isCurrent,
                                     Now now, QObject *parent)
    : QObject(parent), m_fetch(std::move(fetchStatus)), m_send(std::move(sendChoice)),
      m_isCurrent(std::move(isCurrent)), m_now(std::move(now))
{
    if (!m_now)
        m_now = [] { return QDateTime::currentDateTimeUtc(); };
    // The account is the one `setAccount` gives (its change ends every run); the language
    // changes nothing of an answer.
    m_accounts.setFollowsContext(false);
    m_requests.setFollowsContext(false);
}

// Since `m_isCurrent` is asked at each read, the result can fall to unavailable without
// `changed()`, while the stored status is kept.
WorkHabitsStatus WorkHabitsConsent::status() const
{
    return m_isCurrent() ? m_storedStatus : WorkHabitsStatus::unavailable;
}

// The server's flag alone is not enough: an outdated notice, an open question or a choice being
// saved also holds collection back.
bool WorkHabitsConsent::collect() const
{
    return canEnable() && m_collectFlag && !m_askFlag && !m_saving &&
           status() == WorkHabitsStatus::on;
}

bool WorkHabitsConsent::ask() const
{
    return available() && m_askFlag && !m_dismissed;
}

std::optional<QUrl> WorkHabitsConsent::page() const
{
    return available() ? m_profilePage : std::nullopt;
}

std::optional<QUrl> WorkHabitsConsent::profileUri(const kjson::Value *text)
{
    if (!text || !text->is_string())
        return std::nullopt;
    const QUrl url(kjson::qstr(text->get_string()), QUrl::StrictMode);
    const QUrl core(KConfig::coreBaseUrl());
    // `port(443)` gives 443 when the address names no port, so both a bare host and ":443" pass,
    // while ":8443" does not.
    if (!url.isValid() || url.scheme() != u"https" || url.host() != core.host() ||
        url.port(443) != 443 || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QString path = url.path();
    if (path != u"/modules/profile/work_habits" && path != u"/modules/profile/work_habits.php")
        return std::nullopt;
    return url;
}

void WorkHabitsConsent::setAccount(std::optional<KHabitAccount> account)
{
    if (account == m_account)
        return;
    m_account = std::move(account);
    m_accounts.drop();
    m_requests.drop();
    // Lets the new account refresh at once instead of waiting out the gap of the previous one.
    m_lastRefresh.reset();
    m_loaded = m_dismissed = m_consentCurrent = m_collectFlag = m_askFlag = m_saving = m_loading =
        false;
    m_storedStatus = WorkHabitsStatus::unavailable;
    m_profilePage.reset();
    Q_EMIT changed();
}

QCoro::Task<void> WorkHabitsConsent::refresh()
{
    if (!m_account || !m_isCurrent() || m_loading || m_saving)
        co_return;
    const QDateTime now = m_now();
    // 599 seconds after the last request nothing is sent, after 600 it is. A negative gap, from a
    // clock set back, does not block either.
    if (m_lastRefresh && m_lastRefresh->secsTo(now) < kRefreshGapSecs &&
        m_lastRefresh->secsTo(now) >= 0)
        co_return;
    QPointer guard(this);
    const KLoadTicket request = m_requests.current();
    // Set before the request, so a failed one also starts the gap.
    m_lastRefresh = now;
    m_loading = true;
    std::optional<kjson::Object> answer;
    try {
        QCoro::Task<kjson::Object> pending = m_fetch();
        answer = co_await std::move(pending);
    } catch (...) {
        answer.reset();
    }
    // `m_loading` is left as it is here: whoever ended the request has cleared it, and it may
    // already belong to a newer refresh.
    if (!guard || !request)
        co_return;
    if (answer) {
        if (m_isCurrent()) {
            const kjson::Object &reply = *answer;
            m_consentCurrent =
                habitText(kjson::at(reply, "consent_version")) == QLatin1String(kConsentVersion);
            m_storedStatus = statusOfAnswer(reply);
            m_askFlag = kjson::isTrue(kjson::at(reply, "ask"));
            m_collectFlag = kjson::isTrue(kjson::at(reply, "collect"));
            m_profilePage = profileUri(kjson::at(reply, "page"));
        }
    } else {
        m_storedStatus = WorkHabitsStatus::unavailable;
        m_collectFlag = m_askFlag = false;
        m_profilePage.reset();
    }
    m_loading = false;
    m_loaded = true;
    Q_EMIT changed();
}

QCoro::Task<bool> WorkHabitsConsent::choose(WorkHabitsChoice choice, KLoadTicket account)
{
    const bool enabling = choice == WorkHabitsChoice::on || choice == WorkHabitsChoice::resume;
    // Only turning on or resuming needs the current notice; other choices go through with an
    // outdated one.
    if (!m_account || !available() || m_saving || !account.newest() || (enabling && !canEnable()))
        co_return false;
    QPointer guard(this);
    // Ends a refresh still under way, whose older answer could otherwise overwrite the choice. It
    // will not clear `m_loading` any more, so that happens here.
    const KLoadTicket request = m_requests.next();
    m_loading = false;
    m_saving = true;
    // Collection stops at once while a choice is being saved.
    m_collectFlag = false;
    Q_EMIT changed();

    std::optional<kjson::Object> answer;
    try {
        QCoro::Task<kjson::Object> pending = m_send(choice);
        answer = co_await std::move(pending);
    } catch (...) {
        answer.reset();
    }
    if (!guard)
        co_return false;
    bool taken = false;
    // When the choice is not taken, the stored status stays but `m_collectFlag` remains false
    // until a later answer sets it.
    if (answer && request && m_isCurrent()) {
        const WorkHabitsStatus now = statusOfAnswer(*answer);
        if (now != WorkHabitsStatus::unavailable) {
            taken = true;
            m_storedStatus = now;
            m_askFlag = false;
            m_collectFlag = now == WorkHabitsStatus::on;
        }
    }
    // After an account change `setAccount` has already cleared `m_saving`, which may by now stand
    // for a choice of the new account.
    if (request) {
        m_saving = false;
        Q_EMIT changed();
    }
    co_return taken;
}

void WorkHabitsConsent::dismissNotice(const KLoadTicket &account)
{
    if (!account.newest() || !m_isCurrent())
        return;
    m_dismissed = true;
    Q_EMIT changed();
}

void WorkHabitsConsent::refuseCollection(const KLoadTicket &request, const QString &statusText)
{
    if (!request)
        return;
    // Drops a refresh under way as well, so its answer cannot switch collection back on after the
    // refusal.
    m_requests.drop();
    m_loading = m_collectFlag = m_askFlag = false;
    m_storedStatus = workHabitsStatusOf(statusText);
    // A server that refuses collection while reporting it on is not trusted with "on".
    if (m_storedStatus == WorkHabitsStatus::on)
        m_storedStatus = WorkHabitsStatus::unavailable;
    Q_EMIT changed();
}
