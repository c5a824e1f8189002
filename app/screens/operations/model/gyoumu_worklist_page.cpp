#include "screens/operations/model/gyoumu_worklist_page.h"

namespace area::operations {

GyoumuWorklistPage GyoumuWorklistPage::fromJson(const kjson::Object &answer)
{
    GyoumuWorklistPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.backLabel = kjson::str(answer, "back_label");
    page.chip = kjson::str(answer, "chip");
    page.note = kjson::str(answer, "note");
    page.empty = kjson::str(answer, "empty");
    page.webUrl = kjson::str(answer, "web_url");
    page.canAct = kjson::isTrue(answer, "can_act");
    for (const kjson::Object &column : kjson::objects(answer, "columns"))
        page.columns.append({kjson::str(column, "key"), kjson::str(column, "label"),
                             kjson::isTrue(column, "mono"), kjson::isTrue(column, "num")});
    page.groups = kjson::objects(answer, "groups");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    const kjson::Value whole(answer);
    page.texts = kjson::Labels::fromJson(&whole);
    return page;
}

} // namespace area::operations
