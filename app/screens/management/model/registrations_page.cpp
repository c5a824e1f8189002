#include "screens/management/model/registrations_page.h"
#include "core/json_fields.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QStringList>

namespace area::management {

QString registrationsEndpoint()
{
    return area::management::endpoints::kRegistrationsPage.url();
}

QString Registration::startKind() const
{
    return kind.isEmpty() ? QStringLiteral("temporary") : kind;
}

RegistrationsPage RegistrationsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RegistrationsPage::title, "title"),
                   kfield::isTrue(&RegistrationsPage::canEdit, "can_edit"),
                   kfield::text(&RegistrationsPage::webUrl, "web_url")};
    RegistrationsPage page = kfield::read<RegistrationsPage>(answer, kFields);
    page.labels = V19Labels(kjson::at(answer, "labels"));
    const kjson::Object counts = kjson::object(answer, "counts");
    page.pending = kjson::integer(counts, "pending");
    page.approved = kjson::integer(counts, "approved");
    page.rejected = kjson::integer(counts, "rejected");
    for (const kjson::Object &row : kjson::objects(answer, "items")) {
        Registration item;
        if (const kjson::Value *id = kjson::at(row, "id"))
            item.id = *id;
        item.name = kjson::str(row, "name");
        QStringList names;
        for (const QString &part : {kjson::str(row, "kana"), kjson::str(row, "romaji")}) {
            if (!part.isEmpty())
                names << part;
        }
        item.subtitle = names.join(QStringLiteral(" · "));
        item.typeLabel = kjson::str(row, "type_label");
        item.dupRoster = kjson::str(row, "dup_roster");
        item.docsCount = kjson::integer(row, "docs_count");
        item.hasPhoto = kjson::isTrue(kjson::at(row, "has_photo"));
        item.createdAt = kjson::str(row, "created_at");
        const qsizetype space = item.createdAt.indexOf(u' ');
        item.createdDay = space < 0 ? item.createdAt : item.createdAt.left(space);
        item.kind = kjson::str(row, "kind");
        for (const kjson::Object &field : kjson::objects(row, "fields"))
            item.fields.append({kjson::str(field, "label"), kjson::str(field, "value")});
        page.items.append(std::move(item));
    }
    for (const kjson::Object &row : kjson::objects(answer, "kinds"))
        page.kinds.append({kjson::str(row, "key"), 0, kjson::str(row, "label")});
    for (const kjson::Object &row : kjson::objects(answer, "departments"))
        page.departments.append({{}, kjson::integer(row, "id"), kjson::str(row, "name")});
    return page;
}

kjson::Object RegistrationApproval::toJson() const
{
    kjson::Object body;
    body["action"] = "approve";
    body["reg_id"] = regId;
    body["registration_kind"] = kjson::jstr(kind);
    body["department_id"] = departmentId;
    body["review_note"] = kjson::jstr(note.trimmed());
    return body;
}

kjson::Object RegistrationRejection::toJson() const
{
    kjson::Object body;
    body["action"] = "reject";
    body["reg_id"] = regId;
    body["review_note"] = kjson::jstr(note.trimmed());
    return body;
}

} // namespace area::management
