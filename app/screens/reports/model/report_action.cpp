/*
 * Sends one report action and turns the outcome of the HTTP call into a result the caller can
 * show. The body of a successful answer and the body of a refused call go through the same JSON
 * reader, so both follow one set of rules for success, reason and message. A call that ends with
 * status 0 becomes the offline result, and a refusal without a usable body is rebuilt from the
 * error's code and message. The undo time is stored as the server gave it and bounded only when
 * the caller asks for it.
 */
#include "screens/reports/model/report_action.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/reports/model/endpoints.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The whole part of a number or of a text holding one; none for anything else, non-finite
// values included.
int undoWholeSeconds(const kjson::Value *value)
{
    if (!value || !(value->is_number() || value->is_string()))
        return 0;
    const std::optional<double> n = kjson::num(value);
    if (!n || !std::isfinite(*n))
        return 0;
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    // 12.9 gives 12, and 1e12 gives 2147483647.
    const double whole = std::trunc(*n);
    return int(std::clamp(whole, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// A message that is only a code word is not meant for people.
bool actionCodeWord(const QString &message, const QString &code)
{
    static const QRegularExpression word(QStringLiteral("^[a-z_]+$"));
    // The prefix test also catches codes with digits, such as "erro_404", which the pattern
    // rejects. "not_found" counts as a code word, while "Not found" is kept for its capital and
    // space.
    return message == code || message.startsWith(QLatin1String("erro_")) ||
           word.match(message).hasMatch();
}

} // namespace

std::chrono::seconds ReportActionResult::undoOffer() const
{
    // 0 gives 8, 3 is raised to 8, 12 stays 12 and 90 is cut to 30.
    const int seconds = undoSeconds < 1 ? 8 : undoSeconds;
    return std::chrono::seconds(std::clamp(seconds, 8, 30));
}

ReportActionResult ReportActionResult::offlineResult()
{
    ReportActionResult r;
    r.offline = true;
    return r;
}

ReportActionResult reportActionFromJson(const kjson::Object &answer, int httpStatus)
{
    static const kjson::Object none;
    const kjson::Object *report = kjson::obj(kjson::at(answer, "report"));
    if (!report)
        report = &none;
    // A `reason` of blanks only counts as missing, so `error` gets its turn.
    QString reason = kjson::trimmed(answer, "reason");
    if (reason.isEmpty())
        reason = kjson::trimmed(answer, "error");

    ReportActionResult r;
    const kjson::Value *ok = kjson::at(answer, "ok");
    if (ok)
        r.ok = ok->is_bool() && ok->get_bool();
    else
        r.ok = httpStatus >= 200 && httpStatus < 300 && reason.isEmpty();
    r.message = kjson::trimmed(answer, "message");
    // `error_message` is consulted only for a failure, so `r.ok` has to be settled before this
    // point.
    if (r.message.isEmpty() && !r.ok)
        r.message = kjson::trimmed(answer, "error_message");
    r.status = kjson::trimmed(*report, "status");
    r.statusLabel = kjson::trimmed(*report, "status_label");
    r.badRequest = !r.ok && reason == u"bad_request";
    r.offline = false;
    r.undoSeconds = undoWholeSeconds(kjson::at(answer, "undo_seconds"));
    return r;
}

QCoro::Task<ReportActionResult> reportAction(qint64 id, QString action, kjson::Object extra)
{
    kjson::Object body;
    body["id"] = id;
    body["action"] = kjson::jstr(action);
    // Copied last, so an `extra` entry named "id" or "action" replaces the value set above.
    for (const auto &entry : extra)
        body[entry.key()] = entry.value();

    std::optional<KApiError> failure;
    try {
        const QString url = area::reports::endpoints::kReportViewPage.url();
        const kjson::Object answer = co_await KApi::instance().post(url, kjson::Value(body));
        co_return reportActionFromJson(answer, 200);
    } catch (const KApiError &e) {
        failure = e;
    }
    // Success returns inside the try block, so `failure` holds a value from here on.
    if (failure->status() == 0)
        co_return ReportActionResult::offlineResult();
    if (!failure->body().empty()) {
        ReportActionResult r = reportActionFromJson(failure->body(), failure->status());
        // A refused call whose body still claims `ok` is not taken at its word: it falls through
        // to the result below, where `ok` stays false.
        if (!r.ok)
            co_return r;
    }
    // An error without a code gets one from its status, for example "http_500".
    const QString code = failure->code().isEmpty()
                             ? QStringLiteral("http_%1").arg(failure->status())
                             : failure->code();
    ReportActionResult r;
    r.message = actionCodeWord(failure->message(), code) ? QString() : failure->message();
    r.badRequest = code == u"bad_request";
    co_return r;
}

ReportPostAnswer ReportPostAnswer::fromJson(const kjson::Object &answer)
{
    ReportPostAnswer out;
    const kjson::Value *ok = kjson::at(answer, "ok");
    // `is_bool` is tested before `as_bool`, which accepts only a boolean. A missing `ok`, 0 or the
    // text "false" all leave `refused` false.
    out.refused = ok && ok->is_bool() && !ok->as_bool();
    out.message = kjson::str(answer, "message");
    return out;
}
