/*
 * Turns route arguments, filter picks and side switches into the one query that loads and saves
 * send, and keeps what came back. `apply` and `switchSide` only change the query and emit
 * `reloadRequested`; a listener has to start `load` with a ticket. `load` and `saveForecast` share
 * a pattern: clear the error, go busy, await the request, and stop at a dead ticket before
 * touching any member again.
 */
#include "screens/monthly_report/mr_list_state.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "screens/monthly_report/model/endpoints.h"

#include <utility>

KMonthlyReportListState::KMonthlyReportListState(const kjson::Object &args, QObject *parent)
    : QObject(parent)
{
    for (const char *key : {"month", "side", "scope", "dept", "cat", "status"}) {
        const QString value = kjson::str(args, key);
        if (!value.isEmpty())
            m_q[key] = kjson::jstr(value);
    }
}

QString KMonthlyReportListState::side() const
{
    return m_page ? m_page->side : QString();
}

QString KMonthlyReportListState::t(std::string_view key) const
{
    // A string view need not end in a zero, so its length goes along.
    return m_page ? m_page->t(QString::fromUtf8(key.data(), qsizetype(key.size()))) : QString();
}

void KMonthlyReportListState::setBusy(bool busy)
{
    if (std::exchange(m_busy, busy) != busy)
        Q_EMIT busyChanged(busy);
}

QCoro::Task<void> KMonthlyReportListState::load(KLoadTicket ticket)
{
    m_error = nullptr;
    setBusy(true);
    // Copied, as the request takes its query by move while `m_q` is needed for later loads.
    kjson::Object query = m_q;
    QCoro::Task<kjson::Object> request = KApi::instance().get(
        area::monthly_report::endpoints::kMonthlyReportListPage.url(), std::move(query));
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(request));
    // A dead ticket leaves even the busy flag alone, and a failure is not thrown either.
    if (!ticket)
        co_return;
    if (!outcome) {
        // Stored, and the busy flag cleared, before the rethrow, since nothing after it runs.
        m_error = outcome.failure();
        setBusy(false);
        outcome.rethrow();
    }
    const kjson::Object answer = outcome.take();
    area::monthly_report::MonthlyReportListPage page =
        area::monthly_report::MonthlyReportListPage::fromJson(answer);
    // The filters stay as they were sent; month, side and scope follow the page.
    m_q["month"] = kjson::jstr(page.month);
    m_q["side"] = kjson::jstr(page.side);
    m_q["scope"] = kjson::jstr(page.scope);
    m_sel.clear();
    m_sel.insert(QStringLiteral("month"), page.month);
    m_sel.insert(QStringLiteral("dept"), page.filterDept);
    m_sel.insert(QStringLiteral("cat"), page.filterCat);
    m_sel.insert(QStringLiteral("status"), page.filterStatus);
    m_page = std::move(page);
    // Set without its signal, so that listeners of `pageChanged` already read `busy()` as false;
    // the signal follows by hand.
    m_busy = false;
    Q_EMIT pageChanged();
    Q_EMIT busyChanged(false);
}

void KMonthlyReportListState::select(const QString &key, const QString &value)
{
    // A pick made during a load would be wiped when the page resets the choices.
    if (m_busy)
        return;
    m_sel.insert(key, value);
    Q_EMIT selectionChanged();
}

void KMonthlyReportListState::apply()
{
    for (const char *key : kChoices) {
        const QString value = m_sel.value(QString::fromLatin1(key));
        if (value.isEmpty())
            m_q.erase(key);
        else
            m_q[key] = kjson::jstr(value);
    }
    Q_EMIT reloadRequested();
}

void KMonthlyReportListState::switchSide(const QString &side)
{
    const kjson::Value *month = m_q.if_contains("month");
    // `month` points into `m_q`, so its value is copied before `clear` destroys it.
    const std::optional<kjson::Value> kept = month ? std::optional(*month) : std::nullopt;
    m_q.clear();
    if (kept)
        m_q["month"] = *kept;
    m_q["side"] = kjson::jstr(side);
    Q_EMIT reloadRequested();
}

QCoro::Task<void> KMonthlyReportListState::saveForecast(KLoadTicket ticket, kjson::Object fields)
{
    m_error = nullptr;
    setBusy(true);
    // The month shown goes with the editor's fields, the query with the address.
    fields.erase("month");
    const kjson::Value *month = m_q.if_contains("month");
    // The body carries `month` in any case, as null when the query has none.
    fields["month"] = month ? *month : kjson::Value(nullptr);
    kjson::Value body(std::move(fields));
    kjson::Object query = m_q;
    QCoro::Task<kjson::Object> request =
        KApi::instance().post(area::monthly_report::endpoints::kMonthlyReportListPage.url(),
                              std::move(body), std::move(query));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket)
        co_return;
    if (!answer) {
        m_error = answer.failure();
        setBusy(false);
        answer.rethrow();
    }
    const QString message = kjson::str(*answer, "message");
    if (!message.isEmpty())
        Q_EMIT snack(message);
    // The state is still busy here, so `load` emits no second `busyChanged(true)`, and its end
    // clears the flag for both steps.
    QCoro::Task<void> loading = load(ticket);
    co_await std::move(loading);
}
