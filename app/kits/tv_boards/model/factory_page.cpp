/*
 * Maps the factory board's JSON to a plain value: settings and notices from the map itself,
 * counters and cards from its payload. FactoryPage::fromJson calls cardOf for each card, which
 * calls stageOf for each stage, so a card arrives with its stages and their people's names already
 * gathered. The rotation period is bounded by a function of its own, which can also be called with
 * just a config map.
 */
#include "kits/tv_boards/model/factory_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"
#include "kits/tv_boards/model/board_texts.h"

#include <algorithm>

qint64 tvb::production::rotateMs(const kjson::Object &config)
{
    const std::optional<double> value = kjson::finiteNum(config, "rotateMs");
    if (!value)
        return 15000;
    // Only an unusable value takes the default; a given 0 is clamped to 5000, and 20000.7 becomes
    // 20000.
    return std::clamp<qint64>(whole(*value), 5000, 120000);
}

namespace tvb_factory_page {

/// The non-empty texts of a list's entries.
QStringList names(const kjson::Value *list)
{
    QStringList out;
    // A value that is no list gives a null pointer here, and the result stays empty.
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
    static constexpr auto kFactoryStageFields =
        std::tuple{kfield::anyText(&tvb::FactoryStage::key, "key"),
                   kfield::anyText(&tvb::FactoryStage::status, "status"),
                   kfield::anyText(&tvb::FactoryStage::label, "label"),
                   kfield::isTrue(&tvb::FactoryStage::problem, "problem")};
    tvb::FactoryStage s = kfield::read<tvb::FactoryStage>(stage, kFactoryStageFields);
    // Active people are maps, so the name is picked out of each; a nameless one is skipped, which
    // can leave fewer names than entries.
    for (const kjson::Object &person : kjson::objects(stage, "active_people")) {
        QString name = kjson::textOrJson(person, "name");
        if (!name.isEmpty())
            s.activePeople.append(std::move(name));
    }
    // The assigned list holds its entries directly, so each is read as text itself: a number 12
    // becomes the name "12".
    s.assigned = names(kjson::at(stage, "assigned"));
    return s;
}

tvb::FactoryCard cardOf(const kjson::Object &card)
{
    static constexpr auto kFactoryCardFields =
        std::tuple{kfield::anyText(&tvb::FactoryCard::code, "code"),
                   kfield::anyText(&tvb::FactoryCard::status, "status"),
                   kfield::anyText(&tvb::FactoryCard::due, "due"),
                   kfield::anyText(&tvb::FactoryCard::title, "title"),
                   kfield::anyText(&tvb::FactoryCard::client, "client"),
                   kfield::isTrue(&tvb::FactoryCard::overdue, "overdue"),
                   kfield::isTrue(&tvb::FactoryCard::missing, "missing"),
                   kfield::real(&tvb::FactoryCard::plannedMinutes, "planned_minutes"),
                   kfield::real(&tvb::FactoryCard::workedMinutes, "worked_minutes"),
                   kfield::real(&tvb::FactoryCard::remainingMinutes, "remaining_minutes"),
                   kfield::real(&tvb::FactoryCard::required, "required"),
                   kfield::real(&tvb::FactoryCard::completed, "completed")};
    tvb::FactoryCard c = kfield::read<tvb::FactoryCard>(card, kFactoryCardFields);
    // Stages are appended in the order the card lists them.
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
    // An exact, case-sensitive match: "PT" or "pt-BR" leaves this false.
    page.pt = kjson::textOrJson(map, "lang") == u"pt";
    page.copy = boardTexts(kjson::at(map, "copy"));
    for (const kjson::Object &notice : kjson::objects(map, "notices"))
        page.notices.append(
            {kjson::textOrJson(notice, "type"), kjson::textOrJson(notice, "message")});
    const kjson::Object config = kjson::object(map, "config");
    // Columns and rows are truncated with no grid limit applied here: 3.9 gives 3 and -2.7 gives
    // -2.
    page.columns = production::whole(kjson::real(config, "columns"));
    page.rows = production::whole(kjson::real(config, "rows"));
    // Without the qualifier, rotateMs would name the data member inside this function.
    page.rotateMs = production::rotateMs(config);
    const kjson::Object payload = kjson::object(map, "payload");
    const kjson::Object kpi = kjson::object(payload, "kpi");
    // All five keys are inserted even when the payload lacks them, with 0 as the figure; other
    // members of the map are ignored. A new counter must be added to this list to reach the page.
    for (const char *key : {"all", "in_progress", "paused", "overdue", "missing"})
        page.kpi.insert(QLatin1String(key), kjson::real(kpi, key));
    for (const kjson::Object &card : kjson::objects(payload, "cards"))
        page.cards.append(tfp::cardOf(card));
    page.updated = kjson::textOrJson(payload, "updated");
    return page;
}
