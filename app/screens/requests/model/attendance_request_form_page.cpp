/*
 * Reads the server's answer for the attendance request form, along with the small records inside
 * it, the reply to a filed request and the values of a new one. The page is built in two phases:
 * the containers that matter for the request kind are checked first, then field tables copy the
 * members into the page and its nested parts. Each table pairs a member with its JSON key, so a
 * new flat field needs a member and one table entry. A new list or map should also get a line in
 * the shape check if a wrong shape is to fail the load. No state is shared between calls.
 */
#include "screens/requests/model/attendance_request_form_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/requests/model/request_detail_page.h"

namespace {

/// Fails when `value` is there, not null and not a map; `what` names it in the error.
void requireMap(const kjson::Value *value, const char *what)
{
    // Absent and null pass, since the form treats both as not sent. So {"person": null} is
    // accepted, while {"person": "x"} or {"person": []} throws.
    if (value && !value->is_null() && !value->is_object())
        throw KShapeError(std::string("not an object: ") + what);
}

/// Fails when `value` is there, not null and not a list; `what` names it in the error.
void requireList(const kjson::Value *value, const char *what)
{
    // The list counterpart: null and [] pass, while {} or a text throws. Only the container is
    // tested here, not its entries.
    if (value && !value->is_null() && !value->is_array())
        throw KShapeError(std::string("not a list: ") + what);
}

// Tests the containers the given kind uses before anything is read. Outer maps are tested ahead of
// the lists inside them, so the error names the outermost member that is wrong.
void checkShapes(const kjson::Object &page, const QString &kind)
{
    // These keys are tested for every kind, before the kind is looked at.
    for (const char *key : {"person", "labels"})
        requireMap(kjson::at(page, key), key);
    for (const char *key : {"presets", "recent"})
        requireList(kjson::at(page, key), key);
    // `flow` is optional in a looser way: if it is no map it is passed over, but once it is a map
    // its `steps` must be a list, null or absent.
    if (const kjson::Object *flow = kjson::obj(kjson::at(page, "flow")))
        requireList(kjson::at(*flow, "steps"), "flow.steps");
    // Only the members of the current kind are tested. An overtime answer with an odd `trip`, for
    // example, is not rejected for it.
    if (kind == u"overtime") {
        for (const char *key : {"values", "summary", "authorized_by", "early"})
            requireMap(kjson::at(page, key), key);
        requireList(kjson::at(page, "suggestions"), "suggestions");
        // `summary` has passed the map test above, so the lookup for `rows` works on a map or on
        // nothing.
        requireList(kjson::at(kjson::object(page, "summary"), "rows"), "summary.rows");
    } else if (kind == u"correction") {
        for (const char *key : {"requested", "original", "field_labels"})
            requireMap(kjson::at(page, key), key);
    } else {
        // Every kind other than "overtime" and "correction" lands here, an unknown or empty one
        // included, so absence is the default form.
        for (const char *key : {"date_mode", "paid_leave", "substitute", "trip"})
            requireMap(kjson::at(page, key), key);
        for (const char *key : {"types", "periods"})
            requireList(kjson::at(page, key), key);
        // Held in a local because two lookups follow and each returns a pointer into this object.
        const kjson::Object leave = kjson::object(page, "paid_leave");
        requireList(kjson::at(leave, "balance"), "paid_leave.balance");
        requireList(kjson::at(leave, "durations"), "paid_leave.durations");
    }
}

} // namespace

// `kind` only selects the shape checks. The reading below is the same for all kinds, so members
// that belong to another kind's form simply keep their defaults when the server leaves them out.
AttendanceRequestFormPage AttendanceRequestFormPage::fromJson(const kjson::Object &answer,
                                                              const QString &kind)
{
    using Page = AttendanceRequestFormPage;
    // Must stay first: a throw here leaves before any page exists, so callers never see a
    // half-filled one.
    checkShapes(answer, kind);
    // Only top-level keys belong in this table. The nested parts have tables of their own because
    // keys such as "label", "hint" and "title" recur in several objects with a different target
    // each time.
    static constexpr auto kPageFields =
        std::tuple{kfield::text(&Page::date, "date"),
                   kfield::text(&Page::attendanceType, "attendance_type"),
                   kfield::text(&Page::absencePeriod, "absence_period"),
                   kfield::text(&Page::title, "title"),
                   kfield::text(&Page::eyebrow, "eyebrow"),
                   kfield::text(&Page::subtitle, "subtitle"),
                   kfield::text(&Page::selfHint, "self_hint"),
                   kfield::text(&Page::typeLabel, "type_label"),
                   kfield::text(&Page::typeHint, "type_hint"),
                   kfield::records(&Page::types, "types"),
                   kfield::textList(&Page::periodTypes, "period_types"),
                   kfield::textList(&Page::rangeTypes, "range_types"),
                   kfield::text(&Page::periodLabel, "period_label"),
                   kfield::text(&Page::periodHint, "period_hint"),
                   kfield::records(&Page::periods, "periods"),
                   kfield::text(&Page::remoteHint, "remote_hint"),
                   kfield::text(&Page::prefillHint, "prefill_hint"),
                   kfield::isTrue(&Page::canCreate, "can_create"),
                   kfield::text(&Page::blockedMessage, "blocked_message"),
                   kfield::text(&Page::suggestionsTitle, "suggestions_title"),
                   kfield::text(&Page::suggestionsHint, "suggestions_hint"),
                   kfield::records(&Page::suggestions, "suggestions"),
                   kfield::text(&Page::reasonHint, "reason_hint"),
                   kfield::text(&Page::reasonPlaceholder, "reason_placeholder"),
                   kfield::text(&Page::presetsHint, "presets_hint"),
                   kfield::records(&Page::presets, "presets"),
                   kfield::text(&Page::recentTitle, "recent_title"),
                   kfield::text(&Page::recentEmpty, "recent_empty"),
                   kfield::records(&Page::recent, "recent")};
    static constexpr auto kPersonFields =
        std::tuple{kfield::text(&Person::name, "name"), kfield::text(&Person::email, "email"),
                   kfield::text(&Person::code, "code"), kfield::text(&Person::avatar, "avatar")};
    static constexpr auto kLabelFields = std::tuple{
        kfield::text(&Labels::date, "date"), kfield::text(&Labels::reason, "reason"),
        kfield::text(&Labels::comment, "comment"), kfield::text(&Labels::submit, "submit")};
    // This describes a request that already exists for the form; it is read further down only when
    // the server sends an object.
    static constexpr auto kExistingFields = std::tuple{
        kfield::text(&Existing::message, "message"),
        kfield::text(&Existing::statusLabel, "status_label"), kfield::text(&Existing::cta, "cta"),
        kfield::text(&Existing::kind, "kind"), kfield::integer(&Existing::id, "id")};
    static constexpr auto kDateModeFields =
        std::tuple{kfield::text(&DateMode::label, "label"),
                   kfield::text(&DateMode::single, "single"),
                   kfield::text(&DateMode::range, "range"),
                   kfield::text(&DateMode::hint, "hint"),
                   kfield::text(&DateMode::start, "start"),
                   kfield::text(&DateMode::end, "end"),
                   kfield::text(&DateMode::singleLabel, "single_label")};
    static constexpr auto kSubstituteFields = std::tuple{kfield::text(&Substitute::label, "label"),
                                                         kfield::text(&Substitute::hint, "hint")};
    // The key "return" maps to `returnLabel`, as `return` is a reserved word in C++ and cannot
    // name a member.
    static constexpr auto kTripFields =
        std::tuple{kfield::text(&Trip::title, "title"),
                   kfield::text(&Trip::destination, "destination"),
                   kfield::text(&Trip::destinationHint, "destination_hint"),
                   kfield::text(&Trip::destinationPlaceholder, "destination_placeholder"),
                   kfield::text(&Trip::distance, "distance"),
                   kfield::text(&Trip::distanceHint, "distance_hint"),
                   kfield::text(&Trip::highway, "highway"),
                   kfield::text(&Trip::returnLabel, "return"),
                   kfield::text(&Trip::returnHint, "return_hint")};
    // `daily_minutes` is the one number here with a fallback other than zero: 480 minutes, which
    // is 8 hours of 60 minutes.
    static constexpr auto kPaidLeaveFields =
        std::tuple{kfield::isTrue(&PaidLeave::hasBalance, "has_balance"),
                   kfield::records(&PaidLeave::balance, "balance"),
                   kfield::text(&PaidLeave::balanceTitle, "balance_title"),
                   kfield::text(&PaidLeave::notAvailable, "not_available"),
                   kfield::text(&PaidLeave::unavailable, "unavailable"),
                   kfield::text(&PaidLeave::nextGrant, "next_grant"),
                   kfield::isTrue(&PaidLeave::external, "external"),
                   kfield::text(&PaidLeave::durationTitle, "duration_title"),
                   kfield::text(&PaidLeave::durationHint, "duration_hint"),
                   kfield::records(&PaidLeave::durations, "durations"),
                   kfield::integer(&PaidLeave::dailyMinutes, "daily_minutes").orElse(480)};
    // The members of this table and the next sit directly in the page, not in a nested struct.
    // Both objects use the keys "in" and "out", so they need separate tables to keep requested and
    // original times apart.
    static constexpr auto kRequestedFields = std::tuple{kfield::text(&Page::requestedIn, "in"),
                                                        kfield::text(&Page::requestedOut, "out")};
    static constexpr auto kOriginalFields =
        std::tuple{kfield::text(&Page::originalIn, "in"), kfield::text(&Page::originalOut, "out")};
    static constexpr auto kFieldLabelFields =
        std::tuple{kfield::text(&FieldLabels::originalIn, "original_in"),
                   kfield::text(&FieldLabels::originalOut, "original_out"),
                   kfield::text(&FieldLabels::requestedIn, "requested_in"),
                   kfield::text(&FieldLabels::requestedOut, "requested_out")};
    static constexpr auto kValueFields =
        std::tuple{kfield::text(&Values::reasonText, "reason_text"),
                   kfield::text(&Values::authorizedBy, "authorized_by"),
                   kfield::text(&Values::comment, "comment")};
    static constexpr auto kSummaryFields =
        std::tuple{kfield::text(&Summary::title, "title"), kfield::text(&Summary::hint, "hint"),
                   kfield::text(&Summary::statusLabel, "status_label"),
                   kfield::records(&Summary::rows, "rows")};
    // These suggestions are plain texts, read with `strings`, whereas the page's own `suggestions`
    // are records with several members.
    static constexpr auto kAuthorizedByFields = std::tuple{
        kfield::text(&AuthorizedBy::label, "label"), kfield::text(&AuthorizedBy::hint, "hint"),
        kfield::text(&AuthorizedBy::placeholder, "placeholder"),
        kfield::strings(&AuthorizedBy::suggestions, "suggestions")};
    // The nested "existing" object is not in this table; it is optional and is read separately
    // after the rest.
    static constexpr auto kEarlyFields =
        std::tuple{kfield::text(&Early::label, "label"),
                   kfield::text(&Early::hint, "hint"),
                   kfield::text(&Early::normalLabel, "normal_label"),
                   kfield::integer(&Early::withMinutes, "with_minutes"),
                   kfield::integer(&Early::onlyMinutes, "only_minutes"),
                   kfield::isTrue(&Early::onlyAvailable, "only_available")};
    static constexpr auto kFiledFields =
        std::tuple{kfield::integer(&Early::Filed::minutes, "minutes"),
                   kfield::text(&Early::Filed::statusLabel, "status_label")};

    // Creates the page, so it has to run before the `fill` calls, which write into parts of this
    // same object.
    Page page = kfield::read<Page>(answer, kPageFields);
    kfield::fill(kjson::object(answer, "person"), kPersonFields, page.person);
    kfield::fill(kjson::object(answer, "labels"), kLabelFields, page.labels);
    // A missing, null or wrongly shaped `existing` leaves the member unset without an error, as
    // the shape check does not cover it. An empty object still counts as present and gives a
    // record with default members.
    if (const kjson::Object *existing = kjson::obj(kjson::at(answer, "existing")))
        page.existing = kfield::read<Existing>(*existing, kExistingFields);
    kfield::fill(kjson::object(answer, "date_mode"), kDateModeFields, page.dateMode);
    kfield::fill(kjson::object(answer, "substitute"), kSubstituteFields, page.substitute);
    kfield::fill(kjson::object(answer, "trip"), kTripFields, page.trip);
    kfield::fill(kjson::object(answer, "paid_leave"), kPaidLeaveFields, page.paidLeave);
    // Target is the page itself, already filled from the first table. This works because the
    // tables name different members, so neither call here replaces a value read earlier.
    kfield::fill(kjson::object(answer, "requested"), kRequestedFields, page);
    kfield::fill(kjson::object(answer, "original"), kOriginalFields, page);
    kfield::fill(kjson::object(answer, "field_labels"), kFieldLabelFields, page.fieldLabels);
    kfield::fill(kjson::object(answer, "values"), kValueFields, page.values);
    kfield::fill(kjson::object(answer, "summary"), kSummaryFields, page.summary);
    kfield::fill(kjson::object(answer, "authorized_by"), kAuthorizedByFields, page.authorizedBy);
    // Kept in a local since it feeds both its own table and the lookup of the nested record.
    const kjson::Object early = kjson::object(answer, "early");
    kfield::fill(early, kEarlyFields, page.early);
    // An empty object counts as none here, so {"existing": {}} leaves the member unset, unlike the
    // page's own `existing` above.
    const kjson::Object filed = kjson::object(early, "existing");
    if (!filed.empty())
        page.early.existing = kfield::read<Early::Filed>(filed, kFiledFields);
    // Set only when the server sends a map. A map without steps still yields a flow, with its
    // title and an empty list. The braces fill `Flow` by position: title first, then steps.
    if (const kjson::Object *flow = kjson::obj(kjson::at(answer, "flow")))
        page.flow = Flow{kjson::str(*flow, "title"),
                         kfield::listOf<RequestFormStep>(kjson::at(*flow, "steps"))};
    return page;
}

RequestFormOption RequestFormOption::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{kfield::text(&RequestFormOption::value, "value"),
                                               kfield::text(&RequestFormOption::label, "label")};
    return kfield::read<RequestFormOption>(item, kFields);
}

RequestFormFigure RequestFormFigure::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestFormFigure::label, "label"),
                   kfield::text(&RequestFormFigure::value, "value"),
                   kfield::isTrue(&RequestFormFigure::strong, "strong")};
    return kfield::read<RequestFormFigure>(item, kFields);
}

// The key "minutes" feeds two members, one for its presence and one for its value. This keeps
// {"minutes": 0} distinct from an entry without minutes, although `minutes` itself is 0 in both
// cases.
RequestFormDuration RequestFormDuration::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestFormDuration::label, "label"),
                   kfield::rule(&RequestFormDuration::hasMinutes, "minutes", kjson::has),
                   kfield::integer(&RequestFormDuration::minutes, "minutes"),
                   kfield::isTrue(&RequestFormDuration::fullDay, "full_day")};
    return kfield::read<RequestFormDuration>(item, kFields);
}

RequestFormSuggestion RequestFormSuggestion::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestFormSuggestion::date, "date"),
                   kfield::text(&RequestFormSuggestion::label, "label"),
                   kfield::text(&RequestFormSuggestion::period, "period"),
                   kfield::integer(&RequestFormSuggestion::minutes, "minutes")};
    return kfield::read<RequestFormSuggestion>(item, kFields);
}

RequestFormPreset RequestFormPreset::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestFormPreset::label, "label"),
                   kfield::text(&RequestFormPreset::reason, "reason"),
                   kfield::text(&RequestFormPreset::comment, "comment")};
    return kfield::read<RequestFormPreset>(item, kFields);
}

RequestFormRecent RequestFormRecent::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestFormRecent::title, "title"),
                   kfield::text(&RequestFormRecent::sub, "sub"),
                   kfield::text(&RequestFormRecent::status, "status"),
                   kfield::text(&RequestFormRecent::statusLabel, "status_label"),
                   kfield::text(&RequestFormRecent::kind, "kind"),
                   kfield::integer(&RequestFormRecent::id, "id")};
    return kfield::read<RequestFormRecent>(item, kFields);
}

// Called for the entries of `flow.steps`; the list keeps the server's order, which is the order of
// the steps.
RequestFormStep RequestFormStep::fromJson(const kjson::Object &step)
{
    static constexpr auto kFields = std::tuple{kfield::text(&RequestFormStep::title, "title"),
                                               kfield::text(&RequestFormStep::hint, "hint")};
    return kfield::read<RequestFormStep>(step, kFields);
}

// Reads the reply to a filed request. No shape is checked, so a reply without these members gives
// an empty message and the id 0 rather than an error.
RequestFormFiled RequestFormFiled::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RequestFormFiled::message, "message"),
                   kfield::integer(&RequestFormFiled::requestId, "request_id")};
    return kfield::read<RequestFormFiled>(answer, kFields);
}

// Reads the starting values of a new request from a map of values, then settles the kind.
NewAttendanceRequest NewAttendanceRequest::fromJson(const kjson::Object &values)
{
    // `minutes` alone carries `numberOnly()`, a condition that the other integer fields in these
    // tables do not have.
    static constexpr auto kFields =
        std::tuple{kfield::text(&NewAttendanceRequest::kind, "kind"),
                   kfield::text(&NewAttendanceRequest::date, "date"),
                   kfield::text(&NewAttendanceRequest::attendanceType, "attendance_type"),
                   kfield::integer(&NewAttendanceRequest::minutes, "minutes").numberOnly()};
    NewAttendanceRequest request = kfield::read<NewAttendanceRequest>(values, kFields);
    // Runs after the read because it must see the value that was sent. A missing or empty kind
    // becomes "absence", matching the default branch of the shape check; any other text, even an
    // unknown one, is kept as it is.
    if (request.kind.isEmpty())
        request.kind = QStringLiteral("absence");
    return request;
}
