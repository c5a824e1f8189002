#include "screens/mfg_docs/model/md_generate_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

MdGeneratePage MdGeneratePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&MdGeneratePage::period, "gen_period"),
                                               kfield::text(&MdGeneratePage::query, "man_q")};
    static constexpr auto kCandidateFields =
        std::tuple{kfield::integer(&MdGenerateCandidate::clientId, "client_id"),
                   kfield::text(&MdGenerateCandidate::clientName, "client_name"),
                   kfield::text(&MdGenerateCandidate::customerCode, "customer_code"),
                   kfield::text(&MdGenerateCandidate::closingDay, "closing_day"),
                   kfield::text(&MdGenerateCandidate::periodStart, "period_start"),
                   kfield::text(&MdGenerateCandidate::periodEnd, "period_end"),
                   kfield::integer(&MdGenerateCandidate::dnCount, "dn_count"),
                   kfield::real(&MdGenerateCandidate::total, "total")};
    static constexpr auto kResultFields = std::tuple{kfield::integer(&MdGenerateClient::id, "id"),
                                                     kfield::text(&MdGenerateClient::name, "name"),
                                                     kfield::text(&MdGenerateClient::code, "code")};
    static constexpr auto kPickedFields = std::tuple{
        kfield::integer(&MdGenerateClient::id, "id"), kfield::text(&MdGenerateClient::name, "name"),
        kfield::text(&MdGenerateClient::code, "customer_code")};
    static constexpr auto kNoteFields = std::tuple{
        kfield::integer(&MdGenerateNote::id, "id"), kfield::text(&MdGenerateNote::number, "number"),
        kfield::text(&MdGenerateNote::date, "date"), kfield::real(&MdGenerateNote::total, "total")};
    MdGeneratePage page = kfield::read<MdGeneratePage>(answer, kFields);
    page.candidates =
        kfield::readList<MdGenerateCandidate>(kjson::at(answer, "candidates"), kCandidateFields);
    page.results =
        kfield::readList<MdGenerateClient>(kjson::at(answer, "man_results"), kResultFields);
    const kjson::Object picked = kjson::object(answer, "man_client");
    if (!picked.empty())
        page.picked = kfield::read<MdGenerateClient>(picked, kPickedFields);
    page.notes = kfield::readList<MdGenerateNote>(kjson::at(answer, "man_dns"), kNoteFields);
    return page;
}
