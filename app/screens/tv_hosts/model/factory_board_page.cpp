/*
 * Builds the factory board's page from the server's answer: settings, texts and notices come from
 * the top level, key figures, data time and cards from the nested payload. The cards go through
 * the board logic's own parser.
 */
#include "screens/tv_hosts/model/factory_board_page.h"
#include "core/json_fields.h"

#include <algorithm>

#include "core/json_read.h"

QString FactoryBoardPage::text(const QString &key) const
{
    // A missing key and an empty text look the same here, so an untranslated label shows its key
    // instead of a gap.
    const QString found = copy.value(key);
    return found.isEmpty() ? key : found;
}

FactoryBoardPage FactoryBoardPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&FactoryBoardPage::logo, "logo"),
                   kfield::integer(&FactoryBoardPage::columns, "columns"),
                   kfield::integer(&FactoryBoardPage::rows, "rows")};
    FactoryBoardPage page = kfield::read<FactoryBoardPage>(answer, kFields);
    page.copy = kjson::textMap(kjson::at(answer, "copy"));
    // An absent period reads as 0 and is raised to 5000 ms, as is any shorter one.
    page.idleMs = std::max(kWallMinPeriodMs, kjson::integer(answer, "idle_ms"));
    page.rotateMs = std::max(kWallMinPeriodMs, kjson::integer(answer, "rotate_ms"));
    for (const kjson::Object &notice : kjson::objects(answer, "notices"))
        page.notices.append({kjson::str(notice, "type"), kjson::str(notice, "message")});
    const kjson::Object payload = kjson::object(answer, "payload");
    // Keys are converted by length, as UTF-8.
    for (const auto &entry : kjson::object(payload, "kpi"))
        page.kpi.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                        kjson::integer(&entry.value()));
    page.updated = kjson::str(payload, "updated");
    page.cards = factory_board::cardsOf(payload);
    return page;
}
