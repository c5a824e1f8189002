#include "screens/office_workflows/model/pre_registration_portal_page.h"

#include "core/json_read.h"

QList<std::pair<QString, QString>> portalEntries(const kjson::Value *value)
{
    QList<std::pair<QString, QString>> out;
    if (const kjson::Object *map = kjson::obj(value)) {
        for (const auto &member : *map)
            out.append({kjson::qstr(member.key()), kjson::str(&member.value())});
    }
    return out;
}

QStringList PreRegistrationPortalPage::tabKeys() const
{
    QStringList keys;
    for (const kjson::Object &tab : tabs)
        keys << kjson::str(kjson::at(tab, "key"));
    return keys;
}

QString PreRegistrationPortalPage::questionTypeText(const QString &key) const
{
    for (const auto &[type, text] : questionTypes) {
        if (type == key)
            return text;
    }
    return {};
}

PreRegistrationPortalPage PreRegistrationPortalPage::fromJson(const kjson::Object &answer)
{
    PreRegistrationPortalPage page;
    page.entry = kjson::object(answer, "entry");
    page.companyType = kjson::str(kjson::at(page.entry, "company_type"));
    page.isOperator = kjson::isTrue(answer, "operator");
    page.progress = kjson::integerOrHex(kjson::at(answer, "progress"));
    page.title = kjson::str(kjson::at(answer, "title"));
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.statusLabels = kjson::textMap(kjson::at(answer, "status_labels"));
    page.access = kjson::object(answer, "access");
    page.checklist = kjson::objects(answer, "checklist");
    page.tabs = kjson::objects(answer, "tabs");
    page.tasks = kjson::objects(answer, "tasks");
    page.history = kjson::objects(answer, "history");
    page.suggestions = kjson::objects(answer, "suggestions");
    page.references = kjson::objects(answer, "references");
    page.images = kjson::objects(answer, "images");
    page.visits = kjson::objects(answer, "visits");
    page.companyTypes = portalEntries(kjson::at(answer, "company_types"));
    page.questionTypes = portalEntries(kjson::at(answer, "question_types"));
    if (const kjson::Object *catalog = kjson::obj(kjson::at(answer, "question_catalog"))) {
        for (const auto &member : *catalog) {
            if (!member.value().is_array())
                continue;
            QList<PortalQuestion> questions;
            for (const kjson::Object &question : kjson::objects(&member.value()))
                questions.append({kjson::str(kjson::at(question, "type_key")),
                                  kjson::str(kjson::at(question, "question"))});
            page.questionCatalog.insert(kjson::qstr(member.key()), std::move(questions));
        }
    }
    return page;
}
