#include "screens/management/model/registrations_page.h"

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
    RegistrationsPage page;
    page.title = v19s(answer, "title");
    page.labels = V19Labels(v19m(answer, "labels"));
    const kjson::Object counts = v19m(answer, "counts");
    page.pending = v19i(counts, "pending");
    page.approved = v19i(counts, "approved");
    page.rejected = v19i(counts, "rejected");
    for (const kjson::Object &row : v19l(answer, "items")) {
        Registration item;
        if (const kjson::Value *id = kjson::at(row, "id"))
            item.id = *id;
        item.name = v19s(row, "name");
        QStringList names;
        for (const QString &part : {v19s(row, "kana"), v19s(row, "romaji")}) {
            if (!part.isEmpty())
                names << part;
        }
        item.subtitle = names.join(QStringLiteral(" · "));
        item.typeLabel = v19s(row, "type_label");
        item.dupRoster = v19s(row, "dup_roster");
        item.docsCount = v19i(row, "docs_count");
        item.hasPhoto = v19true(kjson::at(row, "has_photo"));
        item.createdAt = v19s(row, "created_at");
        const qsizetype space = item.createdAt.indexOf(u' ');
        item.createdDay = space < 0 ? item.createdAt : item.createdAt.left(space);
        item.kind = v19s(row, "kind");
        for (const kjson::Object &field : v19l(row, "fields"))
            item.fields.append({v19s(field, "label"), v19s(field, "value")});
        page.items.append(std::move(item));
    }
    page.canEdit = v19true(kjson::at(answer, "can_edit"));
    for (const kjson::Object &row : v19l(answer, "kinds"))
        page.kinds.append({v19s(row, "key"), 0, v19s(row, "label")});
    for (const kjson::Object &row : v19l(answer, "departments"))
        page.departments.append({{}, v19i(row, "id"), v19s(row, "name")});
    page.webUrl = v19s(answer, "web_url");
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
