/*
 * Reads which boards the page offers and where it starts, and separately the settings text the
 * monitor saved. Both readers return a usable value on bad input, and the start board is worked
 * out on request from the stored key and index.
 */
#include "kits/tv_monitor/model/monitor_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace zvr_fenlo {

QString MonitorPage::startBoard() const
{
    if (!startKey.isEmpty())
        return startKey;
    // Both bounds are tested because `start` comes straight from the page: with three boards 2
    // gives the last one, while 3 or the default -1 gives "".
    return start >= 0 && start < boards.size() ? boards[start] : QString();
}

MonitorPage MonitorPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&MonitorPage::startKey, "start_key"),
                   kfield::integer(&MonitorPage::start, "start").orElse(-1),
                   kfield::anyText(&MonitorPage::dkWeb, "dk_web"),
                   kfield::anyText(&MonitorPage::zvrWeb, "zvr_web")};
    MonitorPage page = kfield::read<MonitorPage>(answer, kFields);
    // A null entry still takes a place as "", so `start` keeps pointing at the right board: in
    // ["a", null, "b"] index 2 is "b".
    if (const kjson::Array *boards = kjson::arr(kjson::at(answer, "boards"))) {
        for (const kjson::Value &entry : *boards)
            page.boards << kjson::textOrJson(&entry);
    }
    return page;
}

SavedUi SavedUi::fromText(const QString &text)
{
    SavedUi out;
    const std::optional<kjson::Value> decoded = kjson::parse(text.toUtf8());
    const kjson::Object *ui = decoded ? kjson::obj(&*decoded) : nullptr;
    if (!ui)
        return out;
    // Any JSON map counts as saved, even {}, which gives board "" and rotation running.
    out.saved = true;
    out.board = kjson::textOrJson(*ui, "board");
    const kjson::Value *playing = kjson::at(*ui, "playing");
    // The type is tested before the value, so 0, "false" or a missing member leaves rotation
    // running.
    out.playing = !(playing && playing->is_bool() && !playing->get_bool());
    return out;
}

} // namespace zvr_fenlo
