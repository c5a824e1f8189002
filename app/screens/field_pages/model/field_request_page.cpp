/*
 * Turns the request form's JSON answers into plain values and works out which requests the person
 * cannot file. `FieldRequestPage::fromJson` reads flat members through field tables, then fills
 * the lists, person, balance and reason tags one after another; a `present` or `history` of the
 * wrong shape throws out of it, so no half-filled page is returned. `blocks` later judges from the
 * `person` filled there and asks the server nothing. The link, code and sent readers stand apart
 * and share no state with the page.
 */
#include "screens/field_pages/model/field_request_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

FieldRequestLink FieldRequestLink::fromJson(const kjson::Object &item)
{
    // Each entry ties a member to its JSON key, and the table is built at compile time. A member
    // added to the struct keeps its default until it gets an entry here.
    static constexpr auto kFields =
        std::tuple{kfield::text(&FieldRequestLink::kind, "kind"),
                   kfield::integer(&FieldRequestLink::id, "id").hexText(),
                   kfield::text(&FieldRequestLink::label, "label"),
                   kfield::text(&FieldRequestLink::chip, "chip")};
    return kfield::read<FieldRequestLink>(item, kFields);
}

QList<FieldRequestLink> FieldRequestLink::listOf(const kjson::Object &answer)
{
    QList<FieldRequestLink> out;
    // `objects` tolerates a wrong shape where the page's `shapeList` throws, so a malformed search
    // answer shows as no results instead of a failure.
    for (const kjson::Object &item : kjson::objects(kjson::at(answer, "items")))
        out.append(fromJson(item));
    return out;
}

// The checks are independent and their codes add up, `already_sent` first: overtime already sent
// with 0 minutes recorded gives `already_sent`, then `ot_need_out`.
QStringList FieldRequestPage::blocks(const QString &kind) const
{
    QStringList out;
    const bool sent = kind == u"zangyo"  ? person.hasZangyo
                      : kind == u"yukyu" ? person.hasYukyu
                                         : person.hasAbsence;
    if (sent)
        out.append(QStringLiteral("already_sent"));
    if (kind == u"zangyo" && person.overtimeMinutes <= 0)
        out.append(QStringLiteral("ot_need_out"));
    // An unreliable balance blocks nothing. A reliable one without a number counts as 0 and
    // blocks; 0.5 blocks too, while exactly 1 passes.
    if (kind == u"yukyu" && person.balanceReliable && person.balanceDays.value_or(0) < 1)
        out.append(QStringLiteral("no_balance"));
    return out;
}

FieldRequestCodeAnswer FieldRequestCodeAnswer::fromJson(const kjson::Object &answer)
{
    FieldRequestCodeAnswer out;
    out.person = kjson::str(kjson::at(answer, "mode")) == u"person";
    out.notFound = kjson::str(kjson::at(kjson::object(kjson::at(answer, "labels")), "not_found"));
    return out;
}

FieldRequestSent FieldRequestSent::fromJson(const kjson::Object &answer)
{
    return {kjson::str(kjson::at(answer, "message"))};
}

FieldRequestPage FieldRequestPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&FieldRequestPage::mode, "mode"),
                   kfield::text(&FieldRequestPage::title, "title"),
                   kfield::text(&FieldRequestPage::sel, "sel"),
                   kfield::text(&FieldRequestPage::today, "today"),
                   kfield::isTrue(&FieldRequestPage::notFound, "not_found")};
    static constexpr auto kPersonFields = std::tuple{
        kfield::text(&FieldRequestPerson::name, "name"),
        kfield::text(&FieldRequestPerson::photo, "photo"),
        kfield::text(&FieldRequestPerson::role, "role"),
        kfield::text(&FieldRequestPerson::in, "in"),
        kfield::text(&FieldRequestPerson::out, "out"),
        kfield::text(&FieldRequestPerson::overtimeLabel, "overtime_label"),
        kfield::integer(&FieldRequestPerson::overtimeMinutes, "overtime_minutes").hexText(),
        kfield::isTrue(&FieldRequestPerson::needsOut, "needs_out"),
        kfield::isTrue(&FieldRequestPerson::hasAbsence, "has_absence"),
        kfield::isTrue(&FieldRequestPerson::hasZangyo, "has_zangyo"),
        kfield::isTrue(&FieldRequestPerson::hasYukyu, "has_yukyu")};
    // `remaining` is read twice, as the text to show and as the number `blocks` compares, so a
    // text that is no number can still be shown.
    static constexpr auto kBalanceFields =
        std::tuple{kfield::isTrue(&FieldRequestPerson::balanceReliable, "reliable"),
                   kfield::text(&FieldRequestPerson::balanceText, "remaining"),
                   kfield::maybeReal(&FieldRequestPerson::balanceDays, "remaining")};
    FieldRequestPage page = kfield::read<FieldRequestPage>(answer, kFields);
    for (const kjson::Object &p : kjson::shapeList(answer, "present"))
        page.present.append({kjson::str(p, "sel"), kjson::str(p, "name"), kjson::str(p, "photo")});
    // The values go in by position and are all strings: reordering the members of
    // `FieldRequestEntry` would still compile but mix up the texts.
    for (const kjson::Object &h : kjson::shapeList(answer, "history"))
        page.history.append({kjson::str(h, "kind"), kjson::str(h, "date"), kjson::str(h, "extra"),
                             kjson::str(h, "reason"), kjson::str(h, "linked"),
                             kjson::str(h, "status")});
    page.labels = kjson::textMap(kjson::at(answer, "labels"));

    const kjson::Object p = kjson::object(answer, "person");
    kfield::fill(p, kPersonFields, page.person);
    // Without a balance `balanceReliable` stays false, so `blocks` does not hold the missing
    // number against the person.
    if (const kjson::Object *balance = kjson::obj(kjson::at(p, "balance")))
        kfield::fill(*balance, kBalanceFields, page.person);

    if (const kjson::Object *tags = kjson::obj(kjson::at(answer, "reason_tags"))) {
        for (const auto &entry : *tags) {
            QList<FieldRequestReason> list;
            // A kind whose value is no list still gets its key, with an empty list.
            for (const kjson::Object &tag : kjson::objects(&entry.value()))
                list.append({kjson::str(tag, "label"), kjson::str(tag, "reason")});
            page.reasonTags.insert(
                QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())), list);
        }
    }
    return page;
}

} // namespace area::field_pages
