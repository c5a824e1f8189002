#include "kits/tv_maps/model/live_map_ui.h"

#include "core/json_read.h"

namespace live_map {

namespace live_map_ui_rules {

/// A map of flags: each member true for the JSON literal true, else false.
QHash<QString, bool> flagsOf(const kjson::Object &ui, std::string_view key)
{
    QHash<QString, bool> out;
    for (const auto &entry : kjson::object(ui, key))
        out.insert(kjson::qstr(entry.key()), entry.value().is_bool() && entry.value().get_bool());
    return out;
}

} // namespace live_map_ui_rules

UiState UiState::fromJson(const kjson::Object &ui)
{
    using namespace live_map_ui_rules;
    UiState state;
    state.collapsed = flagsOf(ui, "c");
    state.groupOpen = flagsOf(ui, "g");
    state.bare = kjson::isTrue(ui, "bare");
    state.tab = kjson::textOrJson(ui, "tab");
    const kjson::Object co = kjson::object(ui, "co");
    if (!co.empty())
        state.company = Company{kjson::textOrJson(co, "src"), kjson::textOrJson(co, "v")};
    return state;
}

} // namespace live_map
