/*
 * Keeps the monthly report's page, its form fields and its busy flag, and talks to the report's
 * endpoint for loading, saving, uploading and PDFs. A load hands the parsed answer to `apply`,
 * which replaces the page and starts a new field generation. Saves collect their values through
 * the one-argument `fieldText`, which notes each name read, and then pass through `send`, so the
 * reads must come before the post. After success `send` forgets the typed values it saved and runs
 * the reloader, if one is set.
 */
#include "screens/monthly_report/mr_state.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/monthly_report/model/endpoints.h"
#include "viewers/pdf_preview_page.h"

#include <QPointer>

#include <utility>

KMonthlyReportState::KMonthlyReportState(const kjson::Object &args, QObject *parent)
    : QObject(parent), m_month(kjson::str(args, "month"))
{
}

void KMonthlyReportState::setPdfLang(const QString &lang)
{
    if (lang == m_pdfLang)
        return;
    m_pdfLang = lang;
    Q_EMIT shapeChanged();
}

// `std::exchange` stores the new value and returns the old one, so the signal goes out only on a
// real change.
void KMonthlyReportState::setOverrideOpen(bool open)
{
    if (std::exchange(m_overrideOpen, open) != open)
        Q_EMIT shapeChanged();
}

void KMonthlyReportState::setTargetsOpen(bool open)
{
    if (std::exchange(m_targetsOpen, open) != open)
        Q_EMIT shapeChanged();
}

void KMonthlyReportState::setLaborOpen(bool open)
{
    if (std::exchange(m_laborOpen, open) != open)
        Q_EMIT shapeChanged();
}

// Empty until the first page has arrived, since the labels come with the page.
QString KMonthlyReportState::t(std::string_view key) const
{
    return m_page ? m_page->t(key) : QString();
}

// Generation 3 and `ov_sales` give "3|ov_sales", so a name read under one page never finds an
// entry stored under another.
QString KMonthlyReportState::fieldKey(const QString &name) const
{
    return QString::number(m_gen) + QLatin1Char('|') + name;
}

// The first call in a generation stores `initial`; later calls return what is stored, so a rebuilt
// widget keeps the typed text and ignores its new `initial`.
QString KMonthlyReportState::fieldText(const QString &name, const QString &initial)
{
    const QString key = fieldKey(name);
    const auto found = m_fields.constFind(key);
    if (found != m_fields.constEnd())
        return *found;
    m_fields.insert(key, initial);
    return initial;
}

// Reading has a side effect: the name joins `m_sent`, which the next `send` takes as the list of
// fields it is saving.
QString KMonthlyReportState::fieldText(const QString &name) const
{
    m_sent.insert(name);
    return m_fields.value(fieldKey(name));
}

// `m_changed` uses the bare name, without the generation, which lets the text outlive a reload.
void KMonthlyReportState::setFieldText(const QString &name, const QString &text)
{
    m_fields.insert(fieldKey(name), text);
    m_changed.insert(name, text);
}

void KMonthlyReportState::setBusy(bool busy)
{
    if (std::exchange(m_busy, busy) != busy)
        Q_EMIT busyChanged(busy);
}

// Only stores the month and asks for a reload; the old page stays until `apply` runs.
void KMonthlyReportState::setMonth(const QString &month)
{
    if (month.isEmpty() || month == m_month)
        return;
    m_month = month;
    Q_EMIT reloadRequested();
}

QCoro::Task<void> KMonthlyReportState::load(KLoadTicket ticket)
{
    m_error = nullptr;
    setBusy(true);
    kjson::Object query;
    // With no month chosen the query omits it, and `apply` adopts the month the answer names.
    if (!m_month.isEmpty())
        query["month"] = kjson::jstr(m_month);
    QCoro::Task<kjson::Object> request = KApi::instance().get(
        area::monthly_report::endpoints::kMonthlyReportPage.url(), std::move(query));
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // A dead ticket: the screen closed or a newer load runs; nothing of this is touched.
    if (!ticket)
        co_return;
    if (!answer) {
        m_error = answer.failure();
        // A save may still be running, so a failed load clears the busy flag only when nothing is
        // being sent.
        setBusy(m_sending);
        answer.rethrow();
    }
    apply(area::monthly_report::MonthlyReportPage::fromJson(answer.take()));
}

void KMonthlyReportState::apply(area::monthly_report::MonthlyReportPage page)
{
    // Unsaved text belongs to one month: it is dropped on a switch and kept when the same month
    // reloads.
    if (!m_page || page.month != m_page->month)
        m_changed.clear();
    m_month = page.month;
    // Only the first page sets the language; a choice already made survives reloads.
    if (m_pdfLang.isEmpty())
        m_pdfLang = page.pdfLang;
    m_overrideOpen = page.override.current;
    // Each new page resets the open flags from its own data, whatever was toggled before. The
    // targets open when the total has none and the month is not confirmed.
    m_targetsOpen = !page.deptSummary.total.hasTarget && !page.confirmed;
    m_laborOpen = page.labor && !page.labor->active;
    m_page = std::move(page);
    // The generation must rise before the typed texts are put back, because `fieldKey` builds
    // their keys from it.
    ++m_gen;
    m_fields.clear();
    // What was typed and not yet saved stays over the new page's values.
    for (auto field = m_changed.constBegin(); field != m_changed.constEnd(); ++field)
        m_fields.insert(fieldKey(field.key()), field.value());
    m_busy = m_sending;
    Q_EMIT pageChanged();
    // Sent even if the flag is unchanged, so widgets built on `pageChanged` also learn it.
    Q_EMIT busyChanged(m_busy);
}

QString KMonthlyReportState::actionFailureText(std::exception_ptr error)
{
    return kFailureText(std::move(error));
}

QCoro::Task<void> KMonthlyReportState::post(kjson::Object action)
{
    return send(std::move(action), std::nullopt);
}

QCoro::Task<void> KMonthlyReportState::upload(KMultipartForm form)
{
    return send(std::nullopt, std::move(form));
}

QCoro::Task<void> KMonthlyReportState::send(std::optional<kjson::Object> action,
                                            std::optional<KMultipartForm> form)
{
    // Emptied before the busy check, so the reads of a refused save do not count towards the next
    // one.
    const QSet<QString> read = std::exchange(m_sent, {});
    if (m_busy || m_sending)
        co_return;
    QHash<QString, QString> saving;
    // The values are copied before the first wait, as typing or a new page can change `m_fields`
    // while the request runs.
    for (const QString &name : read)
        saving.insert(name, m_fields.value(fieldKey(name)));
    m_sending = true;
    setBusy(true);
    // The object can be destroyed during a wait; each path checks the guard before touching a
    // member again.
    QPointer<KMonthlyReportState> guard(this);
    kjson::Object answer;
    try {
        const QString url = area::monthly_report::endpoints::kMonthlyReportPage.url();
        if (form) {
            QCoro::Task<kjson::Object> request =
                KApi::instance().postMultipart(url, std::move(*form), kUploadTimeout);
            answer = co_await std::move(request);
        } else {
            // The month shown goes last, whatever the caller put in.
            action->erase("month");
            (*action)["month"] = kjson::jstr(m_month);
            kjson::Value body(std::move(*action));
            QCoro::Task<kjson::Object> request = KApi::instance().post(url, std::move(body));
            answer = co_await std::move(request);
        }
    } catch (...) {
        if (!guard)
            co_return;
        m_sending = false;
        setBusy(false);
        const QString text = actionFailureText(std::current_exception());
        if (!text.isEmpty())
            Q_EMIT snack(text);
        co_return;
    }
    if (!guard)
        co_return;
    // Cleared before the reload, because `apply` copies this flag into `m_busy`.
    m_sending = false;
    // Saved: the server's values show from the next page on (unless typed over meanwhile).
    for (auto field = saving.constBegin(); field != saving.constEnd(); ++field) {
        // If 100 was sent and 120 typed meanwhile, the texts differ and 120 stays as unsaved; if
        // 100 still stands, it is dropped.
        const auto changed = m_changed.constFind(field.key());
        if (changed != m_changed.constEnd() && *changed == field.value())
            m_changed.remove(field.key());
    }
    const QString message = kjson::str(answer, "message");
    if (!message.isEmpty())
        Q_EMIT snack(message);
    setBusy(false);
    if (!m_reloader)
        co_return;
    QCoro::Task<void> reloading = m_reloader();
    co_await std::move(reloading);
}

QCoro::Task<void> KMonthlyReportState::saveOverride()
{
    kjson::Object action;
    action["action"] = "save_override";
    action["override_sales"] = kjson::jstr(fieldText(QStringLiteral("ov_sales")));
    action["override_out"] = kjson::jstr(fieldText(QStringLiteral("ov_out")));
    action["override_source"] = kjson::jstr(fieldText(QStringLiteral("ov_src")));
    return post(std::move(action));
}

QCoro::Task<std::optional<QByteArray>> KMonthlyReportState::fetchPdf(kjson::Object query)
{
    if (m_busy)
        co_return std::nullopt;
    setBusy(true);
    QPointer<KMonthlyReportState> guard(this);
    QString failure;
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> fetching =
            KApi::instance().getBytes(area::monthly_report::endpoints::kMonthlyReportPage.url(),
                                      std::move(query), kPdfTimeout);
        bytes = co_await std::move(fetching);
        // A reply that arrives without an error may still not be a PDF, so the bytes are checked
        // and reported like a failed download.
        if (!KPdfPreviewPage::isPdf(bytes))
            failure = S::t(QStringLiteral("md_pdf_failed"));
    } catch (const KApiError &) {
        failure = kFailureText(std::current_exception(), S::t(QStringLiteral("md_pdf_failed")));
    } catch (...) {
        failure = S::t(QStringLiteral("md_pdf_failed"));
    }
    // `failure` and `bytes` live in the coroutine, so only the members and signals below need the
    // object alive.
    if (!guard)
        co_return std::nullopt;
    setBusy(false);
    if (!failure.isEmpty()) {
        Q_EMIT snack(failure);
        co_return std::nullopt;
    }
    co_return bytes;
}
