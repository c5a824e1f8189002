/*
 * Turns the server's answer for one delivery note or invoice into an MdDocumentPage, using tables
 * that pair struct members with JSON keys. The flat top-level members are read first and yield the
 * page; the nested maps and lists are then added to it. Both note lists share one reader, and the
 * optional blocks pass through a filter that treats an empty map as absent. A key that does not
 * match the answer raises no error, so a misspelt one shows up only as an empty text, a zero or a
 * missing list.
 */
#include "screens/mfg_docs/model/md_document_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace md_document_page {

/// A member present as a map with at least one entry.
std::optional<kjson::Object> filledMap(const kjson::Object &answer, std::string_view key)
{
    // A missing member and one that is no map both come out as an empty map here, so the single
    // test below covers those cases as well as a literal {}.
    kjson::Object map = kjson::object(answer, key);
    if (map.empty())
        return std::nullopt;
    return map;
}

// Has the signature that kfield::rule expects, so "dns" and "addable_dns" can sit in the page's
// own table instead of being read separately below.
QList<MdDocumentNote> notesOf(const kjson::Value *list)
{
    static constexpr auto kFields = std::tuple{
        kfield::integer(&MdDocumentNote::id, "id"), kfield::text(&MdDocumentNote::number, "number"),
        kfield::text(&MdDocumentNote::date, "date"), kfield::real(&MdDocumentNote::total, "total"),
        kfield::text(&MdDocumentNote::fromInvoice, "from_invoice")};
    return kfield::readList<MdDocumentNote>(list, kFields);
}

} // namespace md_document_page

MdDocumentPage MdDocumentPage::fromJson(const kjson::Object &answer)
{
    using md_document_page::filledMap;
    // Holds only what can be read straight from the top level; a member added to MdDocumentPage
    // stays at its default until it is listed here or filled further down.
    static constexpr auto kFields = std::tuple{
        kfield::text(&MdDocumentPage::webUrl, "web_url"),
        kfield::flag(&MdDocumentPage::editable, "editable"),
        kfield::text(&MdDocumentPage::status, "status"),
        kfield::text(&MdDocumentPage::group, "group"),
        kfield::text(&MdDocumentPage::substatus, "substatus"),
        kfield::text(&MdDocumentPage::sendDue, "send_due"),
        kfield::text(&MdDocumentPage::number, "number"),
        kfield::text(&MdDocumentPage::code, "code"),
        kfield::text(&MdDocumentPage::client, "client"),
        kfield::text(&MdDocumentPage::periodMonth, "period_month"),
        kfield::text(&MdDocumentPage::closingDay, "closing_day"),
        kfield::text(&MdDocumentPage::remarks, "remarks"),
        kfield::text(&MdDocumentPage::section1Names, "section1_names"),
        kfield::flag(&MdDocumentPage::canceledTools, "canceled_tools"),
        kfield::record(&MdDocumentPage::customerAccess, "customer_access"),
        kfield::rule(&MdDocumentPage::dns, "dns", md_document_page::notesOf),
        kfield::rule(&MdDocumentPage::addableDns, "addable_dns", md_document_page::notesOf)};
    // The "code" here is the one inside "fields" and is independent of the page's top-level
    // "code"; neither falls back to the other.
    static constexpr auto kDocumentFields =
        std::tuple{kfield::text(&MdDocumentFields::code, "code"),
                   kfield::text(&MdDocumentFields::title, "title"),
                   kfield::text(&MdDocumentFields::titleOld, "title_old"),
                   kfield::text(&MdDocumentFields::orderNumber, "order_number"),
                   kfield::text(&MdDocumentFields::productNumber, "product_number"),
                   kfield::text(&MdDocumentFields::customerCode, "customer_code"),
                   kfield::text(&MdDocumentFields::registrationNumber, "registration_number"),
                   kfield::text(&MdDocumentFields::periodStart, "period_start"),
                   kfield::text(&MdDocumentFields::periodEnd, "period_end"),
                   kfield::integer(&MdDocumentFields::dnCount, "dn_count"),
                   kfield::text(&MdDocumentFields::issueDate, "issue_date"),
                   kfield::text(&MdDocumentFields::deliveryDate, "delivery_date"),
                   kfield::text(&MdDocumentFields::dueDate, "due_date"),
                   kfield::text(&MdDocumentFields::sendMethod, "send_method")};
    // The tax rate and "adjustment_input" stay text so they show as written, while "adjustment" is
    // a separate key read as a number.
    static constexpr auto kTotalFields =
        std::tuple{kfield::real(&MdDocumentTotals::subtotal, "subtotal"),
                   kfield::text(&MdDocumentTotals::taxRate, "tax_rate"),
                   kfield::real(&MdDocumentTotals::tax, "tax"),
                   kfield::real(&MdDocumentTotals::adjustment, "adjustment"),
                   kfield::text(&MdDocumentTotals::adjustmentNote, "adjustment_note"),
                   kfield::text(&MdDocumentTotals::adjustmentInput, "adjustment_input"),
                   kfield::real(&MdDocumentTotals::total, "total")};
    // "price" is read twice on purpose: "12.50" gives price "12.50" for editing and priceYen 12.5
    // for display, and a text that is no number keeps its wording in price while priceYen is 0.
    static constexpr auto kItemFields =
        std::tuple{kfield::text(&MdDocumentItem::date, "date"),
                   kfield::text(&MdDocumentItem::noteNumber, "note_number"),
                   kfield::text(&MdDocumentItem::name, "name"),
                   kfield::text(&MdDocumentItem::pn, "pn"),
                   kfield::text(&MdDocumentItem::qty, "qty"),
                   kfield::text(&MdDocumentItem::unit, "unit"),
                   kfield::text(&MdDocumentItem::price, "price"),
                   kfield::real(&MdDocumentItem::priceYen, "price"),
                   kfield::real(&MdDocumentItem::amount, "amount")};
    // A flag the server leaves out reads as false, so such an action asks for no reason and no
    // approval.
    static constexpr auto kActionFields = std::tuple{
        kfield::text(&MdDocumentAction::to, "to"), kfield::text(&MdDocumentAction::tone, "tone"),
        kfield::flag(&MdDocumentAction::needsReason, "needs_reason"),
        kfield::flag(&MdDocumentAction::needsDirector, "needs_director"),
        kfield::flag(&MdDocumentAction::needsSection1, "needs_section1")};
    // Shared by "restore" and "reopen", which have the same shape.
    static constexpr auto kStepFields = std::tuple{kfield::text(&MdDocumentStep::to, "to"),
                                                   kfield::text(&MdDocumentStep::block, "block")};
    static constexpr auto kSealFields = std::tuple{
        kfield::text(&MdDocumentSeal::state, "state"),
        kfield::text(&MdDocumentSeal::label, "label"), kfield::text(&MdDocumentSeal::seal, "seal"),
        kfield::text(&MdDocumentSeal::who, "who"), kfield::text(&MdDocumentSeal::at, "at")};
    static constexpr auto kEventFields =
        std::tuple{kfield::text(&MdDocumentEvent::time, "time"),
                   kfield::text(&MdDocumentEvent::action, "action"),
                   kfield::text(&MdDocumentEvent::reason, "reason")};
    static constexpr auto kReturnFields = std::tuple{
        kfield::text(&MdDocumentReturn::by, "by"), kfield::text(&MdDocumentReturn::at, "at"),
        kfield::text(&MdDocumentReturn::reason, "reason")};
    // Must come before the steps below: it produces the whole page, and they write into it.
    MdDocumentPage page = kfield::read<MdDocumentPage>(answer, kFields);
    // Fills the struct already inside the page; if "fields" is missing, its members keep their
    // empty defaults.
    kfield::fill(kjson::object(answer, "fields"), kDocumentFields, page.fields);
    kfield::fill(kjson::object(answer, "totals"), kTotalFields, page.totals);
    page.items = kfield::readList<MdDocumentItem>(kjson::at(answer, "items"), kItemFields);
    page.actions = kfield::readList<MdDocumentAction>(kjson::at(answer, "actions"), kActionFields);
    // A step with a "block" reason is still kept, since the reason is needed to explain the locked
    // button; only a missing or empty map leaves restore unset.
    if (const std::optional<kjson::Object> restore = filledMap(answer, "restore"))
        page.restore = kfield::read<MdDocumentStep>(*restore, kStepFields);
    if (const std::optional<kjson::Object> reopen = filledMap(answer, "reopen"))
        page.reopen = kfield::read<MdDocumentStep>(*reopen, kStepFields);
    // The key is "hanko" although the member is called seals.
    page.seals = kfield::readList<MdDocumentSeal>(kjson::at(answer, "hanko"), kSealFields);
    page.history = kfield::readList<MdDocumentEvent>(kjson::at(answer, "history"), kEventFields);
    // The filter counts members, not contents: {"reason": ""} still sets lastReturned, with three
    // empty texts.
    if (const std::optional<kjson::Object> last = filledMap(answer, "last_returned"))
        page.lastReturned = kfield::read<MdDocumentReturn>(*last, kReturnFields);
    return page;
}
