/*
 * Reads the two list answers of the outsourced workers: the paged registry with its filters,
 * counts and rights, and the directory the contact export picks from. Constant tables map the flat
 * members; maps with open keys are copied in loops. Nothing is kept between calls, so each answer
 * yields a fresh value.
 */
#include "screens/outsourced/model/outsourced_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

QString OutsourcedPage::t(const QString &key) const
{
    const QString text = texts.value(key);
    return text.isEmpty() ? key : text;
}

OutsourcedPage OutsourcedPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&OutsourcedPage::page, "page"),
                   kfield::integer(&OutsourcedPage::pages, "pages"),
                   kfield::flag(&OutsourcedPage::tableNative, "table_native"),
                   kfield::texts(&OutsourcedPage::web, "web")};
    static constexpr auto kRowFields =
        std::tuple{kfield::integer(&OutsourcedRow::id, "id"),
                   kfield::text(&OutsourcedRow::name, "name"),
                   kfield::flag(&OutsourcedRow::nameFallback, "name_fallback"),
                   kfield::text(&OutsourcedRow::status, "status"),
                   kfield::text(&OutsourcedRow::photo, "photo"),
                   kfield::text(&OutsourcedRow::department, "department"),
                   kfield::text(&OutsourcedRow::operationalCode, "operational_code")};
    static constexpr auto kDepartmentFields =
        std::tuple{kfield::integer(&OutsourcedDepartment::id, "id"),
                   kfield::text(&OutsourcedDepartment::label, "label")};
    // These two come from the nested `kana_missing` map but land directly on the page.
    static constexpr auto kKanaFields =
        std::tuple{kfield::text(&OutsourcedPage::kanaLabel, "label"),
                   kfield::integer(&OutsourcedPage::kanaCount, "count")};
    // Creates the page, so it has to run before the other parts are assigned to it.
    OutsourcedPage page = kfield::read<OutsourcedPage>(answer, kFields);
    const kjson::Object counts = kjson::object(answer, "counts");
    // Keys are copied without a fixed list, so a further count reaches the page with no change
    // here.
    for (const auto &member : counts)
        page.counts.insert(kjson::qstr(member.key()), kjson::integer(&member.value()));
    page.rows = kfield::readList<OutsourcedRow>(kjson::at(answer, "rows"), kRowFields);
    page.departments =
        kfield::readList<OutsourcedDepartment>(kjson::at(answer, "departments"), kDepartmentFields);
    const kjson::Object kana = kjson::object(answer, "kana_missing");
    // An empty map counts as absent. {"count": 3} sets the flag and the count, and leaves the
    // label empty.
    page.kanaMissing = !kana.empty();
    // Fills the existing page, where a read would start a new one and drop what is already set.
    kfield::fill(kana, kKanaFields, page);
    for (const auto &member : kjson::object(answer, "can"))
        page.rights.insert(kjson::qstr(member.key()), kjson::flag(&member.value()));
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t")).entries;
    return page;
}

QList<OutsourcedContact> OutsourcedContact::listOf(const kjson::Object &answer)
{
    QList<OutsourcedContact> out;
    for (const kjson::Object &item : kjson::objects(answer, "items")) {
        static constexpr auto kOutsourcedContactFields =
            std::tuple{kfield::integer(&OutsourcedContact::id, "id"),
                       kfield::text(&OutsourcedContact::label, "label"),
                       kfield::text(&OutsourcedContact::sub, "sub")};
        OutsourcedContact contact = kfield::read<OutsourcedContact>(item, kOutsourcedContactFields);
        // Lowered once at load so that a search only has to look for a substring; the search text
        // must be lowered as well. "Sato Ken" with "Tokyo" gives "sato ken tokyo", and the blank
        // keeps "kentokyo" from matching.
        contact.haystack = (contact.label + u' ' + contact.sub).toLower();
        out.append(std::move(contact));
    }
    return out;
}
