#include "screens/dadi_factory/model/factory_delivery_page.h"

#include "core/json_read.h"

namespace area::dadi_factory {

QString FactoryDeliveryPage::text(std::string_view key, const QString &fallback) const
{
    const kjson::Value *value = kjson::at(texts, key);
    return value && !value->is_null() ? kjson::str(value) : fallback;
}

FactoryDeliveryPage FactoryDeliveryPage::fromJson(const kjson::Object &answer)
{
    FactoryDeliveryPage page;
    page.items = kjson::objects(answer, "items");
    const std::optional<double> limit = kjson::num(answer, "batch_limit");
    if (limit && *limit > -1.0e9 && *limit < 1.0e9)
        page.batchLimit = int(*limit);
    page.canDeliver = kjson::isTrue(answer, "can_deliver");
    page.today = kjson::str(answer, "today");
    page.texts = kjson::object(kjson::at(answer, "texts"));
    return page;
}

FactoryLeaderPrompt FactoryLeaderPrompt::fromJson(const kjson::Value *copy)
{
    FactoryLeaderPrompt prompt;
    if (const kjson::Object *words = kjson::obj(copy)) {
        prompt.title = kjson::str(*words, "title");
        prompt.placeholder = kjson::str(*words, "placeholder");
        prompt.body = kjson::str(*words, "body");
        prompt.enter = kjson::str(*words, "enter");
    }
    return prompt;
}

} // namespace area::dadi_factory
