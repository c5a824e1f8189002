#include "screens/field_pages/model/field_request_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

FieldRequestLink FieldRequestLink::fromJson(const kjson::Object &item)
{
    return {kjson::str(item, "kind"), kjson::integerOrHex(kjson::at(item, "id")),
            kjson::str(item, "label"), kjson::str(item, "chip")};
}

QList<FieldRequestLink> FieldRequestLink::listOf(const kjson::Object &answer)
{
    QList<FieldRequestLink> out;
    for (const kjson::Object &item : kjson::objects(kjson::at(answer, "items")))
        out.append(fromJson(item));
    return out;
}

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
    FieldRequestPage page = kfield::read<FieldRequestPage>(answer, kFields);
    for (const kjson::Object &p : kjson::shapeList(answer, "present"))
        page.present.append({kjson::str(p, "sel"), kjson::str(p, "name"), kjson::str(p, "photo")});
    for (const kjson::Object &h : kjson::shapeList(answer, "history"))
        page.history.append({kjson::str(h, "kind"), kjson::str(h, "date"), kjson::str(h, "extra"),
                             kjson::str(h, "reason"), kjson::str(h, "linked"),
                             kjson::str(h, "status")});
    page.labels = kjson::textMap(kjson::at(answer, "labels"));

    const kjson::Object p = kjson::object(answer, "person");
    FieldRequestPerson &person = page.person;
    person.name = kjson::str(p, "name");
    person.photo = kjson::str(p, "photo");
    person.role = kjson::str(p, "role");
    person.in = kjson::str(p, "in");
    person.out = kjson::str(p, "out");
    person.overtimeLabel = kjson::str(p, "overtime_label");
    person.overtimeMinutes = kjson::integerOrHex(kjson::at(p, "overtime_minutes"));
    person.needsOut = kjson::isTrue(p, "needs_out");
    person.hasAbsence = kjson::isTrue(p, "has_absence");
    person.hasZangyo = kjson::isTrue(p, "has_zangyo");
    person.hasYukyu = kjson::isTrue(p, "has_yukyu");
    if (const kjson::Object *balance = kjson::obj(kjson::at(p, "balance"))) {
        person.balanceReliable = kjson::isTrue(*balance, "reliable");
        person.balanceText = kjson::str(*balance, "remaining");
        person.balanceDays = kjson::finiteNum(*balance, "remaining");
    }

    if (const kjson::Object *tags = kjson::obj(kjson::at(answer, "reason_tags"))) {
        for (const auto &entry : *tags) {
            QList<FieldRequestReason> list;
            for (const kjson::Object &tag : kjson::objects(&entry.value()))
                list.append({kjson::str(tag, "label"), kjson::str(tag, "reason")});
            page.reasonTags.insert(
                QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())), list);
        }
    }
    return page;
}

} // namespace area::field_pages
