#include "screens/attendance/clock_result_flow.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/attendance/model/endpoints.h"
#include "ui/clock/clock_modal_text.h"
#include "ui/clock/clock_result_modal.h"

#include <QPointer>
#include <QWidget>

namespace {

bool stillShown(const QPointer<QWidget> &context)
{
    return context && context->isVisible();
}

/// The holiday-work request: the server's answer, or {ok: false, error: message} when it
/// refused.
QCoro::Task<kjson::Object> requestHolidayWork()
{
    kjson::Object body;
    body["action"] = "create_holiday_work_request";
    try {
        QCoro::Task<kjson::Object> posting =
            KApi::instance().post(area::attendance::endpoints::kAttendance.url(), body);
        kjson::Object answer = co_await std::move(posting);
        co_return answer;
    } catch (const KApiError &error) {
        kjson::Object failed;
        failed["ok"] = false;
        failed["error"] = kjson::jstr(error.message());
        co_return failed;
    }
}

} // namespace

QCoro::Task<void> runClockResultFlow(QWidget *context, kjson::Object answer, QString lang,
                                     ClockOpenRequest openRequest, ClockOpenUrl openUrl)
{
    QPointer<QWidget> guard(context);
    std::optional<kjson::Object> flow;
    if (const kjson::Object *given = kjson::obj(kjson::at(answer, "modal_flow")))
        flow = *given;
    const QString variant = clockResultVariant(answer);
    const QString title = kjson::str(kjson::at(answer, "success_title"));
    const QString body = kjson::str(kjson::at(answer, "success_body"));
    QCoro::Task<std::optional<ClockResultChoice>> shown =
        showClockResultModal(context, body, flow, lang, title, variant);
    const std::optional<ClockResultChoice> choice = co_await std::move(shown);
    if (!stillShown(guard) || !choice || !flow)
        co_return;
    const QString type = kjson::str(kjson::at(*flow, "type"));
    const bool primary = *choice == ClockResultChoice::primary;

    if ((primary && type == QLatin1String("overtime_request")) ||
        *choice == ClockResultChoice::early) {
        kjson::Object prefill;
        prefill["kind"] = "overtime";
        const QString date = kjson::str(kjson::at(answer, "event_date"));
        if (!date.isEmpty())
            prefill["date"] = kjson::jstr(date);
        // Only a number is handed over, unchanged; a text of digits is not.
        if (const kjson::Value *minutes = kjson::at(*flow, "minutes");
            minutes && minutes->is_number())
            prefill["minutes"] = *minutes;
        QCoro::Task<void> opening = openRequest(std::move(prefill));
        co_await std::move(opening);
        co_return;
    }
    if ((primary && type == QLatin1String("shortfall_report")) ||
        *choice == ClockResultChoice::shortfall) {
        const QString url = kjson::str(kjson::at(*flow, "shortfall_url"));
        if (!url.isEmpty()) {
            QCoro::Task<void> opening = openUrl(kClockAbsoluteUrl(url));
            co_await std::move(opening);
        }
        co_return;
    }
    if (*choice == ClockResultChoice::justification) {
        const kjson::Object *pending = kjson::obj(kjson::at(*flow, "justification_pending"));
        const QString url = pending ? kjson::str(kjson::at(*pending, "url")) : QString();
        if (!url.isEmpty()) {
            QCoro::Task<void> opening = openUrl(kClockAbsoluteUrl(url));
            co_await std::move(opening);
        }
        co_return;
    }
    if (primary && type == QLatin1String("holiday_work_request")) {
        QCoro::Task<kjson::Object> requesting = requestHolidayWork();
        const kjson::Object reply = co_await std::move(requesting);
        if (!stillShown(guard))
            co_return;
        kjson::Object blocking;
        blocking["blocking"] = true;
        const bool ok = kjson::isTrue(kjson::at(reply, "ok"));
        const QString noticeTitle =
            ok ? kjson::str(kjson::at(reply, "success_title"))
               : kClockModalText(QStringLiteral("clock_notice_title"), lang);
        const QString noticeBody = ok ? kjson::str(kjson::at(reply, "success_body"))
                                      : kjson::str(kjson::at(reply, "error"));
        QCoro::Task<std::optional<ClockResultChoice>> notice = showClockResultModal(
            context, noticeBody, blocking, lang, noticeTitle, QStringLiteral("in"));
        const std::optional<ClockResultChoice> ignored = co_await std::move(notice);
        Q_UNUSED(ignored);
    }
}
