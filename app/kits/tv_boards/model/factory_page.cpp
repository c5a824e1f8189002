#include "kits/tv_boards/model/factory_page.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/board_texts.h"

#include <algorithm>

qint64 tvb::production::rotateMs(const kjson::Object &config)
{
    const std::optional<double> value = kjson::finiteNum(config, "rotateMs");
    if (!value)
        return 15000;
    return std::clamp<qint64>(whole(*value), 5000, 120000);
}

namespace tvb_factory_page {

/// The non-empty texts of a list's entries.
QStringList names(const kjson::Value *list)
{
    QStringList out;
    if (const kjson::Array *array = kjson::arr(list)) {
        for (const kjson::Value &value : *array) {
            QString name = kjson::textOrJson(&value);
            if (!name.isEmpty())
                out.append(std::move(name));
        }
    }
    return out;
}

tvb::FactoryStage stageOf(const kjson::Object &stage)
{
    tvb::FactoryStage s;
    s.key = kjson::textOrJson(stage, "key");
    s.status = kjson::textOrJson(stage, "status");
    s.label = kjson::textOrJson(stage, "label");
    s.problem = kjson::isTrue(stage, "problem");
    for (const kjson::Object &person : kjson::objects(stage, "active_people")) {
        QString name = kjson::textOrJson(person, "name");
        if (!name.isEmpty())
            s.activePeople.append(std::move(name));
    }
    s.assigned = names(kjson::at(stage, "assigned"));
    return s;
}

tvb::FactoryCard cardOf(const kjson::Object &card)
{
    tvb::FactoryCard c;
    c.code = kjson::textOrJson(card, "code");
    c.status = kjson::textOrJson(card, "status");
    c.due = kjson::textOrJson(card, "due");
    c.title = kjson::textOrJson(card, "title");
    c.client = kjson::textOrJson(card, "client");
    c.overdue = kjson::isTrue(card, "overdue");
    c.missing = kjson::isTrue(card, "missing");
    c.plannedMinutes = kjson::real(card, "planned_minutes");
    c.workedMinutes = kjson::real(card, "worked_minutes");
    c.remainingMinutes = kjson::real(card, "remaining_minutes");
    c.required = kjson::real(card, "required");
    c.completed = kjson::real(card, "completed");
    for (const kjson::Object &stage : kjson::objects(card, "stages"))
        c.stages.append(stageOf(stage));
    return c;
}

} // namespace tvb_factory_page

namespace tfp = tvb_factory_page;

tvb::FactoryPage tvb::FactoryPage::fromJson(const kjson::Object &map)
{
    FactoryPage page;
    page.logo = kjson::textOrJson(map, "logo");
    page.pt = kjson::textOrJson(map, "lang") == u"pt";
    page.copy = boardTexts(kjson::at(map, "copy"));
    for (const kjson::Object &notice : kjson::objects(map, "notices"))
        page.notices.append(
            {kjson::textOrJson(notice, "type"), kjson::textOrJson(notice, "message")});
    const kjson::Object config = kjson::object(map, "config");
    page.columns = production::whole(kjson::real(config, "columns"));
    page.rows = production::whole(kjson::real(config, "rows"));
    page.rotateMs = production::rotateMs(config);
    const kjson::Object payload = kjson::object(map, "payload");
    const kjson::Object kpi = kjson::object(payload, "kpi");
    for (const char *key : {"all", "in_progress", "paused", "overdue", "missing"})
        page.kpi.insert(QLatin1String(key), kjson::real(kpi, key));
    for (const kjson::Object &card : kjson::objects(payload, "cards"))
        page.cards.append(tfp::cardOf(card));
    page.updated = kjson::textOrJson(payload, "updated");
    return page;
}
