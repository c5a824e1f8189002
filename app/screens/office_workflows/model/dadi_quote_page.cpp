#include "screens/office_workflows/model/dadi_quote_page.h"

QString DadiQuotePage::text(const QString &key) const
{
    return kjson::str(copy, key.toStdString());
}

DadiQuoteDepartment DadiQuotePage::department(const QString &key) const
{
    for (const DadiQuoteDepartment &own : departments)
        if (own.key == key)
            return own;
    return {};
}

DadiQuoteProcess DadiQuotePage::process(const QString &key) const
{
    for (const DadiQuoteProcess &own : factoryProcesses)
        if (own.key == key)
            return own;
    return {};
}

DadiQuotePage DadiQuotePage::fromJson(const kjson::Object &answer)
{
    DadiQuotePage page;
    page.schema = kjson::objects(answer, "schema");
    page.prefill = kjson::object(answer, "prefill");
    page.drafts = kjson::objects(answer, "drafts");
    page.copy = kjson::object(answer, "copy");
    for (const char *key : {"pricing_rules", "catalog", "service_catalog"})
        if (const kjson::Value *block = kjson::at(answer, key))
            page.pricing[key] = *block;
    for (const auto &entry : kjson::object(answer, "permissions"))
        if (entry.value().is_bool() && entry.value().get_bool())
            page.permitted.insert(kjson::qstr(entry.key()));
    for (const auto &entry : kjson::object(answer, "departments")) {
        DadiQuoteDepartment department;
        department.key = kjson::qstr(entry.key());
        const kjson::Object own = kjson::object(&entry.value());
        const kjson::Array *products = kjson::arr(kjson::at(own, "products"));
        department.offersProducts = products != nullptr;
        if (products)
            for (const kjson::Value &product : *products)
                department.products << kjson::str(&product);
        page.departments.append(std::move(department));
    }
    for (const kjson::Object &process : kjson::objects(answer, "factory_processes")) {
        const kjson::Value *rate = kjson::at(process, "rate");
        page.factoryProcesses.append({kjson::str(process, "key"), kjson::str(process, "label"),
                                      rate ? *rate : kjson::Value(nullptr)});
    }
    return page;
}
