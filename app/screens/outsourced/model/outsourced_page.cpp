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
                   kfield::flag(&OutsourcedPage::tableNative, "table_native")};
    OutsourcedPage page = kfield::read<OutsourcedPage>(answer, kFields);
    const kjson::Object counts = kjson::object(answer, "counts");
    for (const auto &member : counts)
        page.counts.insert(kjson::qstr(member.key()), kjson::integer(&member.value()));
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rows.append({kjson::integer(row, "id"), kjson::str(row, "name"),
                          kjson::flag(row, "name_fallback"), kjson::str(row, "status"),
                          kjson::str(row, "photo"), kjson::str(row, "department"),
                          kjson::str(row, "operational_code")});
    for (const kjson::Object &dept : kjson::objects(answer, "departments"))
        page.departments.append({kjson::integer(dept, "id"), kjson::str(dept, "label")});
    const kjson::Object kana = kjson::object(answer, "kana_missing");
    page.kanaMissing = !kana.empty();
    page.kanaLabel = kjson::str(kana, "label");
    page.kanaCount = kjson::integer(kana, "count");
    for (const auto &member : kjson::object(answer, "can"))
        page.rights.insert(kjson::qstr(member.key()), kjson::flag(&member.value()));
    for (const auto &member : kjson::object(answer, "web"))
        page.web.insert(kjson::qstr(member.key()), kjson::str(&member.value()));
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
        contact.haystack = (contact.label + u' ' + contact.sub).toLower();
        out.append(std::move(contact));
    }
    return out;
}
