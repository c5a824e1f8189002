/*
 * Reads the server's answers for the purchase request list and for one request's detail into plain
 * value types. Both fromJson functions walk the answer member by member and use
 * purchasing::records for its lists. Numbers that may be missing or unreadable go through
 * wholeNumber, which yields an empty optional instead of failing. The detail has one strict point,
 * its "item" member, which must be an object when present.
 */
#include "screens/purchasing/model/my_purchases_page.h"
#include "core/json_fields.h"

#include "core/json_shape.h"
#include "screens/purchasing/model/my_purchases_model.h"
#include "screens/purchasing/model/purchases_model.h"

namespace my_purchases_page {

/// The whole number of a value (its text parsed as an integer), nothing when it is none.
std::optional<qint64> wholeNumber(const kjson::Value *value)
{
    // A missing member and a JSON null are treated alike. Otherwise the value's text must parse
    // completely as a 64-bit integer: 12 and "12" both give 12, while "", "12.5" or a number out
    // of range gives nothing.
    if (value == nullptr || value->is_null())
        return std::nullopt;
    bool ok = false;
    const qint64 number = kjson::str(value).toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QList<MyPurchaseChoice> choicesOf(const kjson::Object &answer, std::string_view key)
{
    QList<MyPurchaseChoice> out;
    // An entry whose id does not read is still added, with an empty id, so callers must check the
    // id before filtering by it.
    for (const kjson::Object &record : purchasing::records(answer, key))
        out.append({kjson::str(record, "label"), wholeNumber(kjson::at(record, "id"))});
    return out;
}

} // namespace my_purchases_page

MyPurchaseItem MyPurchaseItem::fromJson(const kjson::Object &record)
{
    // The table pairs a struct member with its JSON key. Case label and supplier are trimmed so
    // that a text of blanks becomes empty and Row::from leaves it out of the row's line.
    static constexpr auto kFields =
        std::tuple{kfield::text(&MyPurchaseItem::title, "title"),
                   kfield::text(&MyPurchaseItem::quantity, "quantity"),
                   kfield::text(&MyPurchaseItem::unit, "unit"),
                   kfield::trimmed(&MyPurchaseItem::caseLabel, "case_label"),
                   kfield::trimmed(&MyPurchaseItem::supplier, "supplier"),
                   kfield::text(&MyPurchaseItem::photo, "photo"),
                   kfield::text(&MyPurchaseItem::stageKey, "stage_key"),
                   kfield::text(&MyPurchaseItem::stageLabel, "stage_label"),
                   kfield::text(&MyPurchaseItem::stageColor, "stage_color"),
                   kfield::text(&MyPurchaseItem::receivedAt, "received_at"),
                   kfield::text(&MyPurchaseItem::expectedAt, "expected_at"),
                   kfield::rule(&MyPurchaseItem::id, "id", my_purchases_page::wholeNumber)};
    MyPurchaseItem item = kfield::read<MyPurchaseItem>(record, kFields);
    // The same "id" is read a second time as text, because the number alone can lose it: "A-7"
    // leaves id empty but idText as "A-7".
    const kjson::Value *id = kjson::at(record, "id");
    item.idText = id ? kjson::str(id) : QString();
    return item;
}

QString MyPurchasesPage::text(std::string_view key, const QString &fallback) const
{
    // The key's length is passed along because a string_view need not end in a null character.
    return labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())), fallback);
}

MyPurchasesPage MyPurchasesPage::fromJson(const kjson::Object &answer)
{
    MyPurchasesPage page;
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    page.requiresBadge = kjson::isTrue(kjson::at(answer, "requires_badge"));
    page.team = kjson::isTrue(kjson::at(kjson::object(answer, "capabilities"), "team"));
    page.cases = my_purchases_page::choicesOf(answer, "cases");
    page.people = my_purchases_page::choicesOf(answer, "people");
    // The braces fill MyPurchaseStage by position, so these values must keep the order in which
    // the struct declares its members.
    for (const kjson::Object &record : purchasing::records(answer, "stages"))
        page.stages.append({kjson::str(record, "key"), kjson::str(record, "label"),
                            my_purchases_page::wholeNumber(kjson::at(record, "count"))});
    const kjson::Object pagination = kjson::object(answer, "pagination");
    // "pages" is kept twice, as text for display and as a number for calculation. "7" fills both;
    // a text that is no number leaves the number empty.
    page.pageText = kjson::str(pagination, "page");
    page.pagesText = kjson::str(pagination, "pages");
    page.pages = my_purchases_page::wholeNumber(kjson::at(pagination, "pages"));
    page.hasMore = kjson::isTrue(kjson::at(pagination, "has_more"));
    for (const kjson::Object &record : purchasing::records(answer, "items"))
        page.items.append(MyPurchaseItem::fromJson(record));
    return page;
}

MyPurchaseDetailPage MyPurchaseDetailPage::fromJson(const kjson::Object &answer)
{
    MyPurchaseDetailPage page;
    // A missing member leaves the pointer null and returns the empty page. A JSON null is a member
    // that is present, so it passes this check, is no object and throws below.
    const kjson::Value *member = kjson::at(answer, "item");
    if (member == nullptr)
        return page;
    const kjson::Object *item = kjson::obj(member);
    if (item == nullptr)
        throw KShapeError("not an object: item");
    // The pointer refers into the answer, so it is used only within this call; the page keeps its
    // own strings. Unlike in the list, case label and supplier are not trimmed here.
    page.title = kjson::str(*item, "title");
    page.stageLabel = kjson::str(*item, "stage_label");
    page.stageColor = kjson::str(*item, "stage_color");
    page.quantity = kjson::str(*item, "quantity");
    page.unit = kjson::str(*item, "unit");
    page.caseLabel = kjson::str(*item, "case_label");
    page.supplier = kjson::str(*item, "supplier");
    page.createdAt = kjson::str(*item, "created_at");
    page.expectedAt = kjson::str(*item, "expected_at");
    page.receivedAt = kjson::str(*item, "received_at");
    page.decidedBy = kjson::str(*item, "decided_by");
    page.reason = kjson::str(*item, "reason");
    page.where = kjson::str(*item, "where");
    page.notes = kjson::str(*item, "notes");
    // Filled by position again: the second value, "consumption_unit_key", becomes the withdrawal's
    // unit.
    for (const kjson::Object &record : purchasing::records(*item, "withdrawals"))
        page.withdrawals.append({kjson::str(record, "quantity"),
                                 kjson::str(record, "consumption_unit_key"),
                                 kjson::str(record, "last_at")});
    // Steps keep the order in which the server sent them; nothing is sorted here.
    for (const kjson::Object &record : purchasing::records(*item, "timeline"))
        page.timeline.append({kjson::str(record, "label"), kjson::str(record, "at"),
                              kjson::str(record, "by"), kjson::str(record, "note")});
    return page;
}
