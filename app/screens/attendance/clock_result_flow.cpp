/*
 * Walks the user from the answer to a punch, through the result dialog, to at most one follow-up.
 * `runClockResultFlow` parses the answer, waits for the choice and takes the first branch that
 * fits both the choice and the follow-up type. The coroutine holds its arguments by value, but the
 * screen is a bare pointer, so a guard is tested after the first dialog and again after the
 * holiday-work post.
 */
#include "screens/attendance/clock_result_flow.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/failure_text.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/attendance/model/punch_answer.h"
#include "ui/clock/clock_modal_text.h"
#include "ui/clock/clock_result_modal.h"

#include <QPointer>
#include <QWidget>

namespace {

// The pointer turns null once the widget is destroyed, and `isVisible` is also false when a parent
// is hidden, so a screen on a hidden page counts as gone.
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
        // The refusal takes the shape of a server answer, so the caller reads both outcomes
        // through `PunchAnswer::fromJson`.
        kjson::Object failed;
        failed["ok"] = false;
        failed["error"] = kjson::jstr(kFailureText(error));
        co_return failed;
    }
}

} // namespace

QCoro::Task<void> runClockResultFlow(QWidget *context, kjson::Object answer, QString lang,
                                     ClockOpenRequest openRequest, ClockOpenUrl openUrl)
{
    QPointer<QWidget> guard(context);
    const PunchAnswer punch = PunchAnswer::fromJson(answer);
    std::optional<kjson::Object> flow;
    if (punch.followUp)
        flow = punch.followUp->block;
    const QString variant = clockResultVariant(answer);
    QCoro::Task<std::optional<ClockResultChoice>> shown =
        showClockResultModal(context, punch.successBody, flow, lang, punch.successTitle, variant);
    const std::optional<ClockResultChoice> choice = co_await std::move(shown);
    if (!stillShown(guard) || !choice || !punch.followUp)
        co_return;
    // Refers into `punch`, which lives in the coroutine frame, so it stays valid across the waits
    // below.
    const PunchFollowUp &followUp = *punch.followUp;
    const QString &type = followUp.type;
    const bool primary = *choice == ClockResultChoice::primary;

    // The early choice leads here whatever the type: with "shortfall_report", early opens an
    // overtime request while primary goes on to the next branch.
    if ((primary && type == QLatin1String("overtime_request")) ||
        *choice == ClockResultChoice::early) {
        kjson::Object prefill;
        prefill["kind"] = "overtime";
        if (!punch.eventDate.isEmpty())
            prefill["date"] = kjson::jstr(punch.eventDate);
        // Only a number is handed over, unchanged; a text of digits is not.
        if (followUp.minutes)
            prefill["minutes"] = *followUp.minutes;
        QCoro::Task<void> opening = openRequest(std::move(prefill));
        co_await std::move(opening);
        co_return;
    }
    if ((primary && type == QLatin1String("shortfall_report")) ||
        *choice == ClockResultChoice::shortfall) {
        const QString &url = followUp.shortfallUrl;
        // Without a link the flow ends here quietly.
        if (!url.isEmpty()) {
            QCoro::Task<void> opening = openUrl(kClockAbsoluteUrl(url));
            co_await std::move(opening);
        }
        co_return;
    }
    if (*choice == ClockResultChoice::justification) {
        const QString &url = followUp.justificationUrl;
        if (!url.isEmpty()) {
            QCoro::Task<void> opening = openUrl(kClockAbsoluteUrl(url));
            co_await std::move(opening);
        }
        co_return;
    }
    if (primary && type == QLatin1String("holiday_work_request")) {
        QCoro::Task<kjson::Object> requesting = requestHolidayWork();
        const kjson::Object reply = co_await std::move(requesting);
        // `context` is used again below, so the guard must be tested after this wait too.
        if (!stillShown(guard))
            co_return;
        kjson::Object blocking;
        blocking["blocking"] = true;
        const PunchAnswer holiday = PunchAnswer::fromJson(reply);
        // When `ok` is false the title comes from the local texts and the body is the error
        // message.
        const QString noticeTitle =
            holiday.ok ? holiday.successTitle
                       : kClockModalText(QStringLiteral("clock_notice_title"), lang);
        const QString noticeBody = holiday.ok ? holiday.successBody : holiday.error;
        QCoro::Task<std::optional<ClockResultChoice>> notice = showClockResultModal(
            context, noticeBody, blocking, lang, noticeTitle, QStringLiteral("in"));
        const std::optional<ClockResultChoice> ignored = co_await std::move(notice);
        Q_UNUSED(ignored);
    }
}
