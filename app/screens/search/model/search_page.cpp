#include "screens/search/model/search_page.h"

#include "core/json_shape.h"

int SearchPage::total() const
{
    int n = 0;
    for (const SearchGroup &group : groups)
        n += int(group.items.size());
    return n;
}

SearchPage SearchPage::fromJson(const kjson::Object &answer)
{
    SearchPage page;
    const kjson::Object labels = kjson::shapeMap(answer, "labels");
    page.texts.sent = !labels.empty();
    page.texts.title = kjson::str(labels, "title");
    page.texts.subtitle = kjson::str(labels, "subtitle");
    page.texts.results = kjson::str(labels, "results");
    page.texts.modules = kjson::str(labels, "modules");
    page.texts.scope = kjson::str(labels, "scope");
    page.texts.all = kjson::str(labels, "all");
    page.texts.empty = kjson::str(labels, "empty");
    if (const kjson::Value *value = kjson::at(answer, "groups"); value && !value->is_null()) {
        const kjson::Array *list = kjson::arr(value);
        if (!list)
            throw KShapeError("search: groups is not a list");
        for (const kjson::Value &entry : *list) {
            const kjson::Object *group = kjson::obj(&entry);
            if (!group)
                throw KShapeError("search: a group is not an object");
            SearchGroup out{kjson::str(*group, "key"),
                            kjson::str(*group, "label"),
                            kjson::str(*group, "icon"),
                            {}};
            for (const kjson::Object &item : kjson::objects(kjson::at(*group, "items")))
                out.items.append({kjson::integer(item, "id"), kjson::str(item, "title"),
                                  kjson::str(item, "scope"), kjson::str(item, "subtitle"),
                                  kjson::str(item, "route"), kjson::str(item, "web_url"),
                                  kjson::mapRef(item, "args")});
            page.groups.append(std::move(out));
        }
    }
    return page;
}
