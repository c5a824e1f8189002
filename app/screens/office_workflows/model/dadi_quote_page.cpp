/*
 * Reads the quote builder's answers: the page itself, the client search and the result of a save.
 * Blocks that other rules interpret are copied as raw JSON, while what a list shows is pulled out
 * as text beside the raw record. The lookups by key scan the parsed lists and hand back an empty
 * value when nothing fits.
 */
#include "screens/office_workflows/model/dadi_quote_page.h"

#include "core/json_read.h"

#include <QStringList>

#include <algorithm>

QList<DadiQuoteClient> dadiQuoteClientsOf(const kjson::Object &answer)
{
    QList<DadiQuoteClient> out;
    for (const kjson::Object &client : kjson::objects(answer, "items")) {
        QStringList details;
        // The order of this array is the order shown. A client with code "K7", no contact or
        // address, and an email gives "K7 · " followed by the email, with no doubled separator for
        // the gaps.
        for (const char *key : {"code", "contact", "address", "email"}) {
            const QString value = kjson::str(client, key);
            if (!value.isEmpty())
                details << value;
        }
        out.append({client, kjson::str(client, "name"), details.join(QStringLiteral(" · "))});
    }
    return out;
}

DadiQuoteSaved DadiQuoteSaved::fromJson(const kjson::Object &answer)
{
    // Clamping makes 0 the single value for no draft: -4 reads as 0, while 15 stays 15.
    return {std::max<qint64>(0, kjson::integer(kjson::at(answer, "draft_id"))),
            kjson::str(answer, "target_id")};
}

QString DadiQuotePage::text(const QString &key) const
{
    return copy.value(key);
}

DadiQuoteDepartment DadiQuotePage::department(const QString &key) const
{
    // The first match wins when a key occurs twice, and the result is a copy, so changing it
    // leaves the page as it was.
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
    for (const kjson::Object &draft : kjson::objects(answer, "drafts")) {
        QString name = kjson::str(draft, "title");
        // The fallback applies to an empty title as well as a missing one.
        if (name.isEmpty())
            name = kjson::str(draft, "department");
        page.drafts.append({draft, name, kjson::str(draft, "updated_at")});
    }
    page.copy = kjson::textMap(kjson::at(answer, "copy"));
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
        // The pointer tells an empty list from no list at all, which `products` alone could not:
        // both leave it empty.
        department.offersProducts = products != nullptr;
        if (products)
            for (const kjson::Value &product : *products)
                department.products << kjson::str(&product);
        page.departments.append(std::move(department));
    }
    for (const kjson::Object &process : kjson::objects(answer, "factory_processes")) {
        const kjson::Value *rate = kjson::at(process, "rate");
        // The rate keeps its JSON kind, so a number stays a number and a text stays a text.
        page.factoryProcesses.append({kjson::str(process, "key"), kjson::str(process, "label"),
                                      rate ? *rate : kjson::Value(nullptr)});
    }
    return page;
}
