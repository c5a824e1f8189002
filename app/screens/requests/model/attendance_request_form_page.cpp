#include "screens/requests/model/attendance_request_form_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/requests/model/request_detail_page.h"

namespace {

/// Fails when `value` is there, not null and not a map; `what` names it in the error.
void requireMap(const kjson::Value *value, const char *what)
{
    if (value && !value->is_null() && !value->is_object())
        throw KShapeError(std::string("not an object: ") + what);
}

/// Fails when `value` is there, not null and not a list; `what` names it in the error.
void requireList(const kjson::Value *value, const char *what)
{
    if (value && !value->is_null() && !value->is_array())
        throw KShapeError(std::string("not a list: ") + what);
}

void checkShapes(const kjson::Object &page, const QString &kind)
{
    for (const char *key : {"person", "labels"})
        requireMap(kjson::at(page, key), key);
    for (const char *key : {"presets", "recent"})
        requireList(kjson::at(page, key), key);
    if (const kjson::Object *flow = kjson::obj(kjson::at(page, "flow")))
        requireList(kjson::at(*flow, "steps"), "flow.steps");
    if (kind == u"overtime") {
        for (const char *key : {"values", "summary", "authorized_by", "early"})
            requireMap(kjson::at(page, key), key);
        requireList(kjson::at(page, "suggestions"), "suggestions");
        requireList(kjson::at(kjson::object(page, "summary"), "rows"), "summary.rows");
    } else if (kind == u"correction") {
        for (const char *key : {"requested", "original", "field_labels"})
            requireMap(kjson::at(page, key), key);
    } else {
        for (const char *key : {"date_mode", "paid_leave", "substitute", "trip"})
            requireMap(kjson::at(page, key), key);
        for (const char *key : {"types", "periods"})
            requireList(kjson::at(page, key), key);
        const kjson::Object leave = kjson::object(page, "paid_leave");
        requireList(kjson::at(leave, "balance"), "paid_leave.balance");
        requireList(kjson::at(leave, "durations"), "paid_leave.durations");
    }
}

QList<RequestFormOption> optionsOf(const kjson::Object &page, std::string_view key)
{
    QList<RequestFormOption> out;
    for (const kjson::Object &item : kjson::objects(page, key))
        out.append({kjson::str(item, "value"), kjson::str(item, "label")});
    return out;
}

QList<RequestFormFigure> figuresOf(const kjson::Object &block, std::string_view key)
{
    QList<RequestFormFigure> out;
    for (const kjson::Object &item : kjson::objects(block, key))
        out.append(
            {kjson::str(item, "label"), kjson::str(item, "value"), kjson::isTrue(item, "strong")});
    return out;
}

} // namespace

AttendanceRequestFormPage AttendanceRequestFormPage::fromJson(const kjson::Object &answer,
                                                              const QString &kind)
{
    checkShapes(answer, kind);
    static constexpr auto kAttendanceRequestFormPageFields =
        std::tuple{kfield::text(&AttendanceRequestFormPage::date, "date"),
                   kfield::text(&AttendanceRequestFormPage::attendanceType, "attendance_type"),
                   kfield::text(&AttendanceRequestFormPage::absencePeriod, "absence_period"),
                   kfield::text(&AttendanceRequestFormPage::title, "title"),
                   kfield::text(&AttendanceRequestFormPage::eyebrow, "eyebrow"),
                   kfield::text(&AttendanceRequestFormPage::subtitle, "subtitle"),
                   kfield::text(&AttendanceRequestFormPage::selfHint, "self_hint")};
    AttendanceRequestFormPage page =
        kfield::read<AttendanceRequestFormPage>(answer, kAttendanceRequestFormPageFields);

    const kjson::Object person = kjson::object(answer, "person");
    page.person = {kjson::str(person, "name"), kjson::str(person, "email"),
                   kjson::str(person, "code"), kjson::str(person, "avatar")};
    const kjson::Object labels = kjson::object(answer, "labels");
    page.labels = {kjson::str(labels, "date"), kjson::str(labels, "reason"),
                   kjson::str(labels, "comment"), kjson::str(labels, "submit")};
    if (const kjson::Object *existing = kjson::obj(kjson::at(answer, "existing")))
        page.existing =
            Existing{kjson::str(*existing, "message"), kjson::str(*existing, "status_label"),
                     kjson::str(*existing, "cta"), kjson::str(*existing, "kind"),
                     kjson::integer(*existing, "id")};

    page.typeLabel = kjson::str(answer, "type_label");
    page.typeHint = kjson::str(answer, "type_hint");
    page.types = optionsOf(answer, "types");
    page.periodTypes = kjson::textList(kjson::at(answer, "period_types"));
    page.rangeTypes = kjson::textList(kjson::at(answer, "range_types"));
    page.periodLabel = kjson::str(answer, "period_label");
    page.periodHint = kjson::str(answer, "period_hint");
    page.periods = optionsOf(answer, "periods");
    const kjson::Object dateMode = kjson::object(answer, "date_mode");
    page.dateMode = {kjson::str(dateMode, "label"),       kjson::str(dateMode, "single"),
                     kjson::str(dateMode, "range"),       kjson::str(dateMode, "hint"),
                     kjson::str(dateMode, "start"),       kjson::str(dateMode, "end"),
                     kjson::str(dateMode, "single_label")};
    page.remoteHint = kjson::str(answer, "remote_hint");
    const kjson::Object substitute = kjson::object(answer, "substitute");
    page.substitute = {kjson::str(substitute, "label"), kjson::str(substitute, "hint")};
    const kjson::Object trip = kjson::object(answer, "trip");
    page.trip = {kjson::str(trip, "title"),
                 kjson::str(trip, "destination"),
                 kjson::str(trip, "destination_hint"),
                 kjson::str(trip, "destination_placeholder"),
                 kjson::str(trip, "distance"),
                 kjson::str(trip, "distance_hint"),
                 kjson::str(trip, "highway"),
                 kjson::str(trip, "return"),
                 kjson::str(trip, "return_hint")};
    const kjson::Object leave = kjson::object(answer, "paid_leave");
    PaidLeave &paid = page.paidLeave;
    paid.hasBalance = kjson::isTrue(leave, "has_balance");
    paid.balance = figuresOf(leave, "balance");
    paid.balanceTitle = kjson::str(leave, "balance_title");
    paid.notAvailable = kjson::str(leave, "not_available");
    paid.unavailable = kjson::str(leave, "unavailable");
    paid.nextGrant = kjson::str(leave, "next_grant");
    paid.external = kjson::isTrue(leave, "external");
    paid.durationTitle = kjson::str(leave, "duration_title");
    paid.durationHint = kjson::str(leave, "duration_hint");
    for (const kjson::Object &item : kjson::objects(leave, "durations")) {
        const kjson::Value *minutes = kjson::at(item, "minutes");
        paid.durations.append({kjson::str(item, "label"), minutes && !minutes->is_null(),
                               kjson::integer(minutes), kjson::isTrue(item, "full_day")});
    }
    paid.dailyMinutes = kjson::integer(leave, "daily_minutes", 480);

    page.prefillHint = kjson::str(answer, "prefill_hint");
    const kjson::Object requested = kjson::object(answer, "requested");
    page.requestedIn = kjson::str(requested, "in");
    page.requestedOut = kjson::str(requested, "out");
    const kjson::Object original = kjson::object(answer, "original");
    page.originalIn = kjson::str(original, "in");
    page.originalOut = kjson::str(original, "out");
    const kjson::Object fieldLabels = kjson::object(answer, "field_labels");
    page.fieldLabels = {
        kjson::str(fieldLabels, "original_in"), kjson::str(fieldLabels, "original_out"),
        kjson::str(fieldLabels, "requested_in"), kjson::str(fieldLabels, "requested_out")};

    page.canCreate = kjson::isTrue(answer, "can_create");
    page.blockedMessage = kjson::str(answer, "blocked_message");
    const kjson::Object values = kjson::object(answer, "values");
    page.values = {kjson::str(values, "reason_text"), kjson::str(values, "authorized_by"),
                   kjson::str(values, "comment")};
    const kjson::Object summary = kjson::object(answer, "summary");
    page.summary = {kjson::str(summary, "title"), kjson::str(summary, "hint"),
                    kjson::str(summary, "status_label"), figuresOf(summary, "rows")};
    page.suggestionsTitle = kjson::str(answer, "suggestions_title");
    page.suggestionsHint = kjson::str(answer, "suggestions_hint");
    for (const kjson::Object &item : kjson::objects(answer, "suggestions"))
        page.suggestions.append({kjson::str(item, "date"), kjson::str(item, "label"),
                                 kjson::str(item, "period"),
                                 int(kjson::integer(kjson::at(item, "minutes")))});
    const kjson::Object authorizedBy = kjson::object(answer, "authorized_by");
    page.authorizedBy = {kjson::str(authorizedBy, "label"), kjson::str(authorizedBy, "hint"),
                         kjson::str(authorizedBy, "placeholder"),
                         kjson::strings(kjson::at(authorizedBy, "suggestions"))};
    const kjson::Object early = kjson::object(answer, "early");
    page.early.label = kjson::str(early, "label");
    page.early.hint = kjson::str(early, "hint");
    page.early.normalLabel = kjson::str(early, "normal_label");
    page.early.withMinutes = kjson::integer(kjson::at(early, "with_minutes"));
    page.early.onlyMinutes = kjson::integer(kjson::at(early, "only_minutes"));
    page.early.onlyAvailable = kjson::isTrue(early, "only_available");
    const kjson::Object filed = kjson::object(early, "existing");
    if (!filed.empty())
        page.early.existing = Early::Filed{kjson::integer(kjson::at(filed, "minutes")),
                                           kjson::str(filed, "status_label")};

    page.reasonHint = kjson::str(answer, "reason_hint");
    page.reasonPlaceholder = kjson::str(answer, "reason_placeholder");
    page.presetsHint = kjson::str(answer, "presets_hint");
    for (const kjson::Object &item : kjson::objects(answer, "presets"))
        page.presets.append(
            {kjson::str(item, "label"), kjson::str(item, "reason"), kjson::str(item, "comment")});
    page.recentTitle = kjson::str(answer, "recent_title");
    page.recentEmpty = kjson::str(answer, "recent_empty");
    for (const kjson::Object &item : kjson::objects(answer, "recent"))
        page.recent.append({kjson::str(item, "title"), kjson::str(item, "sub"),
                            kjson::str(item, "status"), kjson::str(item, "status_label"),
                            kjson::str(item, "kind"), kjson::integer(kjson::at(item, "id"))});
    if (const kjson::Object *flow = kjson::obj(kjson::at(answer, "flow"))) {
        Flow steps{kjson::str(*flow, "title"), {}};
        for (const kjson::Object &step : kjson::objects(*flow, "steps"))
            steps.steps.append({kjson::str(step, "title"), kjson::str(step, "hint")});
        page.flow = std::move(steps);
    }
    return page;
}

RequestFormFiled RequestFormFiled::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "message"), kjson::integer(kjson::at(answer, "request_id"))};
}

NewAttendanceRequest NewAttendanceRequest::fromJson(const kjson::Object &values)
{
    NewAttendanceRequest request;
    request.kind = kjson::str(values, "kind");
    if (request.kind.isEmpty())
        request.kind = QStringLiteral("absence");
    request.date = kjson::str(values, "date");
    request.attendanceType = kjson::str(values, "attendance_type");
    const kjson::Value *minutes = kjson::at(values, "minutes");
    request.minutes = minutes && minutes->is_number() ? int(kjson::integer(minutes)) : 0;
    return request;
}
