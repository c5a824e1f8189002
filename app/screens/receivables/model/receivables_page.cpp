/*
 * Builds a ReceivablesPage value from one JSON answer. fromJson() first reads the flat members
 * through a table that pairs each member with its JSON key, then fills the nested lists and maps
 * one by one with further tables or plain loops. The two lookups, text() and can(), work on what
 * fromJson() stored and change nothing, so a finished page can be read in any order.
 */
#include "screens/receivables/model/receivables_page.h"
#include "core/json_fields.h"

namespace receivables_page {

QList<RvField> fieldsOf(const kjson::Value *list)
{
    QList<RvField> out;
    for (const kjson::Object &entry : kjson::objects(list))
        out.append({kjson::str(entry, "label"), kjson::str(entry, "value")});
    return out;
}

} // namespace receivables_page

QString ReceivablesPage::text(std::string_view key) const
{
    // The size is passed along because a string_view need not end in a zero byte. A missing key
    // gives the default QString.
    return labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

bool ReceivablesPage::can(std::string_view name) const
{
    return permissions.contains(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

ReceivablesPage ReceivablesPage::fromJson(const kjson::Object &answer)
{
    // Each line ties a member to its JSON key. A new plain member needs a line here, otherwise it
    // keeps its default without any error.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReceivablesPage::title, "title"),
                   kfield::text(&ReceivablesPage::kana, "kana"),
                   kfield::text(&ReceivablesPage::subtitle, "subtitle"),
                   kfield::text(&ReceivablesPage::today, "today"),
                   kfield::text(&ReceivablesPage::notes, "notes"),
                   kfield::labels(&ReceivablesPage::labels, "labels"),
                   kfield::records(&ReceivablesPage::rows, "rows"),
                   kfield::rule(&ReceivablesPage::status, "status", RvMark::fromJson),
                   kfield::rule(&ReceivablesPage::workflow, "workflow", RvMark::fromJson),
                   kfield::rule(&ReceivablesPage::fields, "fields", receivables_page::fieldsOf),
                   kfield::rule(&ReceivablesPage::capture, "capture", receivables_page::fieldsOf),
                   kfield::textList(&ReceivablesPage::linkedRefs, "linked_refs")};
    static constexpr auto kHeroFields = std::tuple{
        kfield::text(&RvHeroAction::icon, "icon"), kfield::text(&RvHeroAction::label, "label"),
        kfield::text(&RvHeroAction::op, "op"), kfield::isTrue(&RvHeroAction::download, "download"),
        kfield::rule(&RvHeroAction::destination, "destination", RvDestination::fromJson)};
    static constexpr auto kKpiFields =
        std::tuple{kfield::text(&RvKpi::label, "label"), kfield::text(&RvKpi::value, "value"),
                   kfield::text(&RvKpi::tone, "tone")};
    static constexpr auto kHistoryFields = std::tuple{
        kfield::text(&RvHistoryEntry::label, "label"),
        kfield::text(&RvHistoryEntry::amount, "amount"),
        kfield::text(&RvHistoryEntry::date, "date"), kfield::text(&RvHistoryEntry::notes, "notes")};
    static constexpr auto kItemFields = std::tuple{
        kfield::text(&RvItem::name, "name"), kfield::text(&RvItem::code, "code"),
        kfield::text(&RvItem::quantity, "quantity"), kfield::text(&RvItem::unitPrice, "unit_price"),
        kfield::text(&RvItem::total, "total")};
    ReceivablesPage page = kfield::read<ReceivablesPage>(answer, kFields);
    for (const auto &entry : kjson::object(answer, "permissions")) {
        // Only granted names are stored, so can() answers false both for a name sent as false and
        // for one not sent. From {"edit": true, "delete": false} the set keeps just "edit".
        if (kjson::isTrue(&entry.value()))
            page.permissions.insert(kjson::qstr(entry.key()));
    }
    page.heroActions =
        kfield::readList<RvHeroAction>(kjson::at(answer, "hero_actions"), kHeroFields);
    page.kpis = kfield::readList<RvKpi>(kjson::at(answer, "kpis"), kKpiFields);
    for (const auto &filter : kjson::object(answer, "filters")) {
        // operator[] creates the entry at once, so a filter without options is still a key of the
        // map, with an empty list.
        QList<RvOption> &options = page.filters[kjson::qstr(filter.key())];
        for (const kjson::Object &option : kjson::objects(&filter.value()))
            options.append({kjson::str(option, "label"), kjson::str(option, "value")});
    }
    for (const kjson::Object &attachment : kjson::objects(kjson::at(answer, "attachments"))) {
        RvAttachment shown;
        shown.id = kjson::str(attachment, "id");
        shown.name = kjson::str(attachment, "name");
        // The order here is the order of the parts in `meta`. An attachment with type "PDF", no
        // date or mime and size "12 KB" gives ["PDF", "12 KB"], with no gaps.
        for (const char *key : {"type", "date", "mime", "size"}) {
            const QString part = kjson::str(attachment, key);
            if (!part.isEmpty())
                shown.meta.append(part);
        }
        shown.preview = kjson::isTrue(attachment, "preview");
        const kjson::Value *id = kjson::at(attachment, "id");
        // The raw value keeps its JSON kind: for an id sent as the number 7, `id` is the text "7"
        // while `idSent` stays a number.
        shown.idSent = id ? *id : kjson::Value(nullptr);
        page.attachments.append(std::move(shown));
    }
    page.history = kfield::readList<RvHistoryEntry>(kjson::at(answer, "history"), kHistoryFields);
    page.items = kfield::readList<RvItem>(kjson::at(answer, "items"), kItemFields);
    return page;
}
