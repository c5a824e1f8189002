/*
 * Reads the page head in one pass over two maps: the texts and the logo come from the page, the
 * data time from the payload.
 */
#include "kits/tv_frame/model/v2_page_head.h"

#include "core/json_read.h"

V2PageHead V2PageHead::fromJson(const kjson::Object &page, const kjson::Object &payload)
{
    V2PageHead out;
    if (const kjson::Object *copy = kjson::obj(kjson::at(page, "copy"))) {
        for (const auto &member : *copy) {
            // Takes the member's value whatever its type, so a number 5 becomes "5".
            QString text = kjson::textOrJson(&member.value());
            if (!text.isEmpty())
                out.copy.insert(kjson::qstr(member.key()), std::move(text));
        }
    }
    out.logo = kjson::textOrJson(page, "logo");
    out.updated = kjson::textOrJson(payload, "updated");
    return out;
}
