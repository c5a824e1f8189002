#include "dadi/model/dadi_home_page.h"

namespace area::dadi {

DadiHomePage DadiHomePage::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "me_label"), kjson::objects(answer, "me")};
}

} // namespace area::dadi
