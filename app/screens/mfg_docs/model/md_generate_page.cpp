#include "screens/mfg_docs/model/md_generate_page.h"

#include "core/json_read.h"

MdGeneratePage MdGeneratePage::fromJson(const kjson::Object &answer)
{
    MdGeneratePage page;
    page.period = kjson::str(answer, "gen_period");
    for (const kjson::Object &c : kjson::objects(answer, "candidates"))
        page.candidates.append({kjson::integer(c, "client_id"), kjson::str(c, "client_name"),
                                kjson::str(c, "customer_code"), kjson::str(c, "closing_day"),
                                kjson::str(c, "period_start"), kjson::str(c, "period_end"),
                                kjson::integer(c, "dn_count"),
                                kjson::finiteNum(c, "total").value_or(0.0)});
    page.query = kjson::str(answer, "man_q");
    for (const kjson::Object &client : kjson::objects(answer, "man_results"))
        page.results.append(
            {kjson::integer(client, "id"), kjson::str(client, "name"), kjson::str(client, "code")});
    const kjson::Object picked = kjson::object(answer, "man_client");
    if (!picked.empty())
        page.picked = MdGenerateClient{kjson::integer(picked, "id"), kjson::str(picked, "name"),
                                       kjson::str(picked, "customer_code")};
    for (const kjson::Object &dn : kjson::objects(answer, "man_dns"))
        page.notes.append({kjson::integer(dn, "id"), kjson::str(dn, "number"),
                           kjson::str(dn, "date"), kjson::finiteNum(dn, "total").value_or(0.0)});
    return page;
}
