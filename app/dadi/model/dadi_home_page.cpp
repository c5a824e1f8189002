#include "dadi/model/dadi_home_page.h"

namespace area::dadi {

DadiHomePage DadiHomePage::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "me_label"), dadiRecords<DadiShortcut>(answer, "me")};
}

} // namespace area::dadi
