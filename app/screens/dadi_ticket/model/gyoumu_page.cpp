/*
 * Turns the JSON maps for a work order's business case and its business time into value structs,
 * so that later readers need not look up these texts, flags and lists by key. Both `fromJson`
 * functions work in two stages: a table pairing members with JSON keys produces the struct, then
 * separate statements add the nested maps and the lists of small structs that the table leaves
 * out. The helpers in the namespace convert one list entry apiece and share no state. Input that
 * cannot be read ends up as an empty, false or zero member, and the caller gets no error to
 * handle.
 */
#include "screens/dadi_ticket/model/gyoumu_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace dadi_gyoumu_page {

// The braces fill the struct by position, so the reads must follow the declaration order of
// `DadiGyoumuDate`. All four members are texts, so a swapped pair would still compile.
DadiGyoumuDate dateOf(const kjson::Object &date)
{
    return {kjson::str(date, "label"), kjson::str(date, "value"), kjson::str(date, "hint"),
            kjson::str(date, "tone")};
}

DadiGyoumuProduct productOf(const kjson::Object &product)
{
    static constexpr auto kDadiGyoumuProductFields =
        std::tuple{kfield::text(&DadiGyoumuProduct::number, "product_no"),
                   kfield::text(&DadiGyoumuProduct::title, "title"),
                   kfield::isTrue(&DadiGyoumuProduct::current, "is_current")};
    // This creates the product, so the state and the ticket id, which the table does not list,
    // have to be set afterwards.
    DadiGyoumuProduct out = kfield::read<DadiGyoumuProduct>(product, kDadiGyoumuProductFields);
    out.state = {kjson::str(product, "state_label"), kjson::str(product, "state_color")};
    bool whole = false;
    // Going through the text form accepts an id sent as a number or as a string. "128" gives 128,
    // while "12.5" or an empty text clears `whole` and gives 0.
    const qint64 id = kjson::str(product, "ticket_id").toLongLong(&whole);
    out.ticketId = whole ? id : 0;
    return out;
}

DadiGyoumuMaterial materialOf(const kjson::Object &material)
{
    // Filled by position from six texts, in the member order of `DadiGyoumuMaterial`; the `qty`
    // and `weight` members take the ready-made label texts, not raw numbers.
    return {kjson::str(material, "label"),     kjson::str(material, "surface"),
            kjson::str(material, "qty_label"), kjson::str(material, "weight_label"),
            kjson::str(material, "drawing"),   kjson::str(material, "notes")};
}

// The plan, worked and remaining texts are read whatever `in_plan` says, so a reader has to check
// `inPlan` before showing them.
DadiGyoumuProcess processOf(const kjson::Object &row)
{
    static constexpr auto kDadiGyoumuProcessFields =
        std::tuple{kfield::text(&DadiGyoumuProcess::key, "key"),
                   kfield::text(&DadiGyoumuProcess::label, "label"),
                   kfield::isTrue(&DadiGyoumuProcess::inPlan, "in_plan"),
                   kfield::isTrue(&DadiGyoumuProcess::diff, "diff"),
                   kfield::text(&DadiGyoumuProcess::statusLabel, "status_label"),
                   kfield::text(&DadiGyoumuProcess::tone, "tone"),
                   kfield::text(&DadiGyoumuProcess::plannedSource, "planned_source_label"),
                   kfield::text(&DadiGyoumuProcess::gyoumuLabel, "gyoumu_label"),
                   kfield::textList(&DadiGyoumuProcess::gyoumuParts, "gyoumu_parts"),
                   kfield::text(&DadiGyoumuProcess::plannedLabel, "planned_label"),
                   kfield::text(&DadiGyoumuProcess::workedLabel, "worked_label"),
                   kfield::text(&DadiGyoumuProcess::remainingLabel, "remaining_label"),
                   kfield::objects(&DadiGyoumuProcess::files, "files")};
    DadiGyoumuProcess out = kfield::read<DadiGyoumuProcess>(row, kDadiGyoumuProcessFields);
    return out;
}

} // namespace dadi_gyoumu_page

DadiGyoumuCase DadiGyoumuCase::fromJson(const kjson::Object &gyoumuCase)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiGyoumuCase::caseLabel, "case_label"),
                   kfield::text(&DadiGyoumuCase::orderNo, "order_no"),
                   kfield::text(&DadiGyoumuCase::productNo, "product_no"),
                   kfield::text(&DadiGyoumuCase::productName, "product_name"),
                   kfield::text(&DadiGyoumuCase::qtyLabel, "qty_label"),
                   kfield::text(&DadiGyoumuCase::client, "client"),
                   kfield::text(&DadiGyoumuCase::endUser, "end_user"),
                   kfield::text(&DadiGyoumuCase::customerPo, "customer_po"),
                   kfield::objects(&DadiGyoumuCase::drawings, "drawings")};
    // Creates the result from the flat members; the statements below add to this same object and
    // would be lost if the read came after them.
    DadiGyoumuCase out = kfield::read<DadiGyoumuCase>(gyoumuCase, kFields);
    out.labels = kjson::textMap(kjson::at(gyoumuCase, "labels"));
    const kjson::Object state = kjson::object(gyoumuCase, "state");
    out.state = {kjson::str(state, "label"), kjson::str(state, "color")};
    const kjson::Object current = kjson::object(gyoumuCase, "current");
    out.current = {kjson::str(current, "kind"),  kjson::str(current, "title"),
                   kjson::str(current, "label"), kjson::str(current, "status_label"),
                   kjson::str(current, "tone"),  kjson::str(current, "position")};
    // The optional is set only for a map, which is kept whole beside its extracted name. A map
    // without a name still sets it, so presence must be tested on `responsible`, not on
    // `responsibleName`.
    if (const kjson::Object *person = kjson::obj(kjson::at(gyoumuCase, "responsible"))) {
        out.responsible = *person;
        out.responsibleName = kjson::str(*person, "name");
    }
    // This list and the three after it keep the order of the answer, since entries are appended as
    // they are met.
    for (const kjson::Object &date : kjson::objects(gyoumuCase, "dates"))
        out.dates.append(dadi_gyoumu_page::dateOf(date));
    // `current` and `done` are neighbouring flags filled by position, so exchanging them would
    // compile and mark the wrong stages.
    for (const kjson::Object &stage : kjson::objects(gyoumuCase, "pipeline"))
        out.pipeline.append({kjson::str(stage, "label"), kjson::isTrue(stage, "current"),
                             kjson::isTrue(stage, "done")});
    for (const kjson::Object &product : kjson::objects(gyoumuCase, "products"))
        out.products.append(dadi_gyoumu_page::productOf(product));
    for (const kjson::Object &material : kjson::objects(gyoumuCase, "materials"))
        out.materials.append(dadi_gyoumu_page::materialOf(material));
    return out;
}

DadiGyoumuTime DadiGyoumuTime::fromJson(const kjson::Object &gyoumu)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiGyoumuTime::tab, "tab"),
                   kfield::text(&DadiGyoumuTime::title, "title"),
                   kfield::text(&DadiGyoumuTime::hint, "hint"),
                   kfield::text(&DadiGyoumuTime::sourceLabel, "source_label"),
                   kfield::text(&DadiGyoumuTime::totalLabel, "total_label"),
                   kfield::text(&DadiGyoumuTime::planLabel, "plan_label"),
                   kfield::text(&DadiGyoumuTime::workedLabel, "worked_label"),
                   kfield::text(&DadiGyoumuTime::remainingLabel, "remaining_label"),
                   kfield::text(&DadiGyoumuTime::noPlanText, "no_plan_text"),
                   kfield::isTrue(&DadiGyoumuTime::hasPlan, "has_plan"),
                   kfield::isTrue(&DadiGyoumuTime::diff, "diff"),
                   kfield::objects(&DadiGyoumuTime::processFiles, "process_files")};
    // As in `DadiGyoumuCase::fromJson`, the table read comes first because it produces the object
    // that the labels, rows and extra entries are added to.
    DadiGyoumuTime out = kfield::read<DadiGyoumuTime>(gyoumu, kFields);
    out.labels = kjson::textMap(kjson::at(gyoumu, "labels"));
    for (const kjson::Object &row : kjson::objects(gyoumu, "rows"))
        out.rows.append(dadi_gyoumu_page::processOf(row));
    // These entries have only three texts and no step key, so they are built in place instead of
    // through a helper like the rows.
    for (const kjson::Object &entry : kjson::objects(gyoumu, "extra"))
        out.extra.append({kjson::str(entry, "label"), kjson::str(entry, "minutes_label"),
                          kjson::str(entry, "unit")});
    return out;
}
