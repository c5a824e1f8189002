#include "screens/tv_hosts/model/factory_board_page.h"

#include <algorithm>

#include "core/json_read.h"

QString FactoryBoardPage::text(const QString &key) const
{
    const QString found = copy.value(key);
    return found.isEmpty() ? key : found;
}

FactoryBoardPage FactoryBoardPage::fromJson(const kjson::Object &answer)
{
    FactoryBoardPage page;
    page.copy = kjson::textMap(kjson::at(answer, "copy"));
    page.logo = kjson::str(answer, "logo");
    page.idleMs = std::max(kWallMinPeriodMs, kjson::integer(answer, "idle_ms"));
    page.rotateMs = std::max(kWallMinPeriodMs, kjson::integer(answer, "rotate_ms"));
    for (const kjson::Object &notice : kjson::objects(answer, "notices"))
        page.notices.append({kjson::str(notice, "type"), kjson::str(notice, "message")});
    page.columns = kjson::integer(answer, "columns");
    page.rows = kjson::integer(answer, "rows");
    const kjson::Object payload = kjson::object(answer, "payload");
    for (const auto &entry : kjson::object(payload, "kpi"))
        page.kpi.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                        kjson::integer(&entry.value()));
    page.updated = kjson::str(payload, "updated");
    page.cards = factory_board::cardsOf(payload);
    return page;
}
