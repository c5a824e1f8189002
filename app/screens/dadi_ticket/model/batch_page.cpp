/*
 * Turns the station endpoint's parsed JSON answers into plain value types, with two shared helpers
 * reading the id lists and the result entries.
 */
#include "screens/dadi_ticket/model/batch_page.h"

namespace dadi_batch_page {

// Keeps one id per array element, in order, so [7, null, 12.9] gives 7, 0, 12; a missing list
// gives an empty one.
QList<qint64> idsOf(const kjson::Object &option, std::string_view key)
{
    QList<qint64> ids;
    if (const kjson::Array *list = kjson::arr(kjson::at(option, key))) {
        for (const kjson::Value &value : *list) {
            const std::optional<double> n = kjson::number(&value);
            // The bounds lie just inside the qint64 range (about ±9.22e18), since casting a double
            // beyond it is undefined; NaN fails both comparisons and so gives 0.
            ids.append(n && *n > -9.0e18 && *n < 9.0e18 ? qint64(*n) : 0);
        }
    }
    return ids;
}

QList<DadiBatchEntry> entriesOf(const kjson::Object &answer, std::string_view key)
{
    QList<DadiBatchEntry> entries;
    for (const kjson::Object &entry : kjson::objects(answer, key))
        entries.append({kjson::integer(entry, "ticket_id"), kjson::str(entry, "reason")});
    return entries;
}

} // namespace dadi_batch_page

DadiBatchOptions DadiBatchOptions::fromJson(const kjson::Object &answer)
{
    DadiBatchOptions out;
    out.ok = kjson::isTrue(kjson::at(answer, "ok"));
    // A refused answer returns here, leaving the operator's name and options empty even if it
    // carries them.
    if (!out.ok) {
        out.error = kjson::str(answer, "error");
        return out;
    }
    if (const kjson::Object *op = kjson::obj(kjson::at(answer, "operator")))
        out.operatorName = kjson::str(*op, "name");
    for (const kjson::Object &option : kjson::objects(answer, "options")) {
        DadiBatchOption read;
        read.stepKey = kjson::str(option, "step_key");
        // Tests for the member, not for empty text, so a label of "" stays "".
        read.label = kjson::at(option, "label") ? kjson::str(option, "label") : read.stepKey;
        read.ticketIds = dadi_batch_page::idsOf(option, "ticket_ids");
        read.eligibleIds = dadi_batch_page::idsOf(option, "eligible_ticket_ids");
        out.options.append(std::move(read));
    }
    return out;
}

DadiBatchResult DadiBatchResult::fromJson(const kjson::Object &answer)
{
    // No `ok` is consulted here, so an error can stand beside filled lists.
    DadiBatchResult out;
    out.applied = dadi_batch_page::entriesOf(answer, "applied");
    out.skipped = dadi_batch_page::entriesOf(answer, "skipped");
    out.error = kjson::str(answer, "error");
    out.message = kjson::str(answer, "message");
    return out;
}
