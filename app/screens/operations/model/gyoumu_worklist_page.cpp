/*
 * Turns a worklist answer into nested values from the outside in: the page reads its columns and
 * groups, a group its rows and invoice, a row its cells, step and link. Flat texts and flags go
 * through field tables, while whole numbers, raw ids and optional maps are read one by one because
 * they need their own rules. Ids are held both as the raw JSON value and as a whole number. The
 * functions share no state, and the result owns its data.
 */
#include "screens/operations/model/gyoumu_worklist_page.h"
#include "core/json_fields.h"

#include <cmath>

namespace area::operations {

namespace gyoumu_worklist_page {

// Copies the member out, so the result stays valid after the answer is gone. An absent key gives
// nullopt, which stays distinct from an id sent as 0.
std::optional<kjson::Value> given(const kjson::Object &object, std::string_view key)
{
    if (const kjson::Value *value = kjson::at(object, key))
        return *value;
    return std::nullopt;
}

} // namespace gyoumu_worklist_page

qint64 gyoumuWhole(const kjson::Value *value, qint64 fallback)
{
    const std::optional<double> n = kjson::number(value);
    // The limit lies just under 2^63 (about 9.22e18), because converting a double outside the
    // qint64 range is undefined. Truncation goes towards zero: 12.9 gives 12 and -12.9 gives -12.
    if (!n || std::fabs(*n) >= 9.2e18)
        return fallback;
    return qint64(std::trunc(*n));
}

GyoumuRow GyoumuRow::fromJson(const kjson::Object &row)
{
    GyoumuRow out;
    out.id = gyoumu_worklist_page::given(row, "id");
    // The two forms of the id can differ: the text "15" stays "15" in `id` but gives 0 here, so a
    // `number` of 0 does not prove that the id is missing.
    out.number = gyoumuWhole(kjson::at(row, "id"));
    out.productNo = kjson::str(row, "product_no");
    out.caseNo = kjson::str(row, "case_no");
    out.cells = kjson::textMap(kjson::at(row, "cells"));
    const kjson::Value *action = kjson::at(row, "action");
    // Tested on the raw value and not on the map below: an `action` of {} makes the row receivable
    // yet leaves `step` unset.
    out.receivable = action && !action->is_null();
    const kjson::Object step = kjson::object(row, "action");
    if (!step.empty())
        out.step =
            GyoumuStep{kjson::str(step, "op"), kjson::str(step, "to"), kjson::str(step, "label"),
                       kjson::str(step, "icon"), kjson::isTrue(step, "confirm")};
    const kjson::Object link = kjson::object(row, "link");
    // An absent link and an empty map both leave the optional unset, so a set `link` came from a
    // map with at least one member, though its `url` may still be "".
    if (!link.empty())
        out.link = GyoumuLink{kjson::str(link, "url"), kjson::str(link, "label"),
                              kjson::str(link, "done")};
    return out;
}

GyoumuGroup GyoumuGroup::fromJson(const kjson::Object &group)
{
    static constexpr auto kFields = std::tuple{kfield::text(&GyoumuGroup::caseNo, "case_no"),
                                               kfield::text(&GyoumuGroup::title, "title"),
                                               kfield::text(&GyoumuGroup::client, "client"),
                                               kfield::text(&GyoumuGroup::clientNo, "client_no"),
                                               kfield::text(&GyoumuGroup::amount, "amount"),
                                               kfield::text(&GyoumuGroup::count, "count"),
                                               kfield::text(&GyoumuGroup::webUrl, "web_url")};
    GyoumuGroup out = kfield::read<GyoumuGroup>(group, kFields);
    out.ticketId = gyoumuWhole(kjson::at(group, "ticket_id"));
    out.products = gyoumuWhole(kjson::at(group, "products"));
    const kjson::Object progress = kjson::object(group, "progress");
    // The fallback 1 serves only a total that does not read; a total sent as 0 stays 0, so code
    // that divides by it must check. Nothing here keeps `recv` at or below the total.
    out.progressTotal = gyoumuWhole(kjson::at(progress, "total"), 1);
    out.progressReceived = gyoumuWhole(kjson::at(progress, "recv"), 0);
    out.clientId = gyoumu_worklist_page::given(group, "client_id");
    out.clientNumber = gyoumuWhole(kjson::at(group, "client_id"));
    out.rows.append(kfield::listOf<GyoumuRow>(kjson::at(group, "rows")));
    const kjson::Object invoice = kjson::object(group, "invoice");
    // Without members there is no invoice at all, which callers can tell apart from an invoice
    // whose texts are empty.
    if (!invoice.empty()) {
        static constexpr auto kGyoumuInvoiceFields =
            std::tuple{kfield::text(&GyoumuInvoice::text, "text"),
                       kfield::text(&GyoumuInvoice::tone, "tone"),
                       kfield::text(&GyoumuInvoice::next, "next"),
                       kfield::text(&GyoumuInvoice::nextLabel, "next_label"),
                       kfield::isTrue(&GyoumuInvoice::confirm, "confirm"),
                       kfield::isTrue(&GyoumuInvoice::generate, "generate")};
        GyoumuInvoice bill = kfield::read<GyoumuInvoice>(invoice, kGyoumuInvoiceFields);
        // The id stays out of the field table because its JSON type must survive for posting it
        // back.
        bill.id = gyoumu_worklist_page::given(invoice, "id");
        bill.number = gyoumuWhole(kjson::at(invoice, "id"));
        out.invoice = std::move(bill);
    }
    return out;
}

GyoumuWorklistPage GyoumuWorklistPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&GyoumuWorklistPage::title, "title"),
                   kfield::text(&GyoumuWorklistPage::subtitle, "subtitle"),
                   kfield::text(&GyoumuWorklistPage::backLabel, "back_label"),
                   kfield::text(&GyoumuWorklistPage::chip, "chip"),
                   kfield::text(&GyoumuWorklistPage::note, "note"),
                   kfield::text(&GyoumuWorklistPage::empty, "empty"),
                   kfield::text(&GyoumuWorklistPage::webUrl, "web_url"),
                   kfield::isTrue(&GyoumuWorklistPage::canAct, "can_act")};
    GyoumuWorklistPage page = kfield::read<GyoumuWorklistPage>(answer, kFields);
    for (const kjson::Object &column : kjson::objects(answer, "columns"))
        page.columns.append({kjson::str(column, "key"), kjson::str(column, "label"),
                             kjson::isTrue(column, "mono"), kjson::isTrue(column, "num")});
    page.groups.append(kfield::listOf<GyoumuGroup>(kjson::at(answer, "groups")));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    // The labels reader takes a pointer to a JSON value, so the answer object is wrapped in one
    // first. This copies the whole answer, groups included, and the copy has to live until the
    // call below returns.
    const kjson::Value whole(answer);
    page.texts = kjson::Labels::fromJson(&whole);
    return page;
}

} // namespace area::operations
