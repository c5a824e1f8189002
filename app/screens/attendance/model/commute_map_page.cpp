#include "screens/attendance/model/commute_map_page.h"

CommuteMapFile CommuteMapFile::fromJson(const kjson::Object &file)
{
    return {kjson::str(file, "id"), kjson::str(file, "mime"), kjson::str(file, "name"),
            kjson::str(file, "date"), kjson::str(file, "web_url")};
}

CommuteMapPage CommuteMapPage::fromJson(const kjson::Object &answer)
{
    CommuteMapPage page;
    const kjson::Object labels = kjson::object(answer, "labels");
    const auto label = [&labels](std::string_view key) { return kjson::str(labels, key); };
    page.labels = {label("title"),      label("hint"),    label("empty"), label("formats"),
                   label("attach"),     label("replace"), label("save"),  label("saved"),
                   label("error_file"), label("history")};
    if (const kjson::Object *current = kjson::obj(kjson::at(answer, "current")))
        page.current = CommuteMapFile::fromJson(*current);
    if (const kjson::Array *history = kjson::arr(kjson::at(answer, "history"))) {
        for (const kjson::Value &entry : *history) {
            if (const kjson::Object *file = entry.if_object())
                page.history.append(CommuteMapFile::fromJson(*file));
        }
    }
    if (const kjson::Value *given = kjson::at(answer, "max_bytes"); given && given->is_number())
        page.maxBytes = kjson::integer(given, kDefaultMaxBytes);
    return page;
}
