/*
 * Turns the decoded JSON answers of the quotation history and of its restore request into plain
 * value types. Each reader pairs members with JSON keys in a constexpr table and lets kfield build
 * the struct from it; values that depend on another part of the answer are worked out by hand
 * afterwards. QuotationHistoryPage::fromJson takes the whole answer, whose groups and archived
 * records have readers of their own here, and both of those lead on to a QuotationHistoryTarget.
 * No state is kept between calls, so each result depends only on the object passed in.
 */
#include "screens/purchasing/model/quotation_history_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/purchasing/model/quotation_history_model.h"

QuotationHistoryTarget QuotationHistoryTarget::fromJson(const kjson::Object &target)
{
    // The table pairs a member pointer with its JSON key and is fixed at compile time, so a call
    // only walks it. A new member needs a row here as well, or it keeps the default from its
    // declaration.
    static constexpr auto kFields =
        std::tuple{kfield::text(&QuotationHistoryTarget::route, "route"),
                   kfield::text(&QuotationHistoryTarget::url, "url"),
                   kfield::integer(&QuotationHistoryTarget::id, "id"),
                   kfield::map(&QuotationHistoryTarget::args, "args")};
    return kfield::read<QuotationHistoryTarget>(target, kFields);
}

QuotationHistoryCounts QuotationHistoryCounts::fromJson(const kjson::Object &counts)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&QuotationHistoryCounts::all, "all"),
                   kfield::integer(&QuotationHistoryCounts::requests, "requests"),
                   kfield::integer(&QuotationHistoryCounts::answered, "answered"),
                   kfield::integer(&QuotationHistoryCounts::waiting, "waiting"),
                   kfield::integer(&QuotationHistoryCounts::quote, "quote"),
                   kfield::integer(&QuotationHistoryCounts::order, "order"),
                   kfield::integer(&QuotationHistoryCounts::other, "other")};
    return kfield::read<QuotationHistoryCounts>(counts, kFields);
}

// The items have to be read before the requests: the keys gathered from them decide which prices
// each request row takes and in what order.
QuotationHistoryGroup QuotationHistoryGroup::fromJson(const kjson::Object &group)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&QuotationHistoryGroup::kind, "kind"),
        kfield::text(&QuotationHistoryGroup::key, "key"),
        kfield::text(&QuotationHistoryGroup::code, "code"),
        kfield::text(&QuotationHistoryGroup::ticketTitle, "ticket_title"),
        kfield::integer(&QuotationHistoryGroup::answered, "answered"),
        kfield::text(&QuotationHistoryGroup::firstSent, "first_sent"),
        kfield::text(&QuotationHistoryGroup::lastSent, "last_sent"),
        kfield::flag(&QuotationHistoryGroup::resendable, "resendable"),
        kfield::text(&QuotationHistoryGroup::notResendableReason, "not_resendable_reason"),
        kfield::record(&QuotationHistoryGroup::caseTarget, "case")};
    // These two rows fill members of the group itself, but their keys belong to the nested "best"
    // map. They stay out of kFields because "total" and "supplier" would otherwise be looked up on
    // the group.
    static constexpr auto kBestFields =
        std::tuple{kfield::real(&QuotationHistoryGroup::bestTotal, "total"),
                   kfield::text(&QuotationHistoryGroup::bestSupplier, "supplier")};
    QuotationHistoryGroup out = kfield::read<QuotationHistoryGroup>(group, kFields);
    // A map from item key to price, kept beside the items rather than inside them, so each item
    // looks up its own entry below.
    const kjson::Object lowest = kjson::object(group, "lowest");
    QList<std::string> itemKeys;
    for (const kjson::Object &item : kjson::objects(group, "items")) {
        static constexpr auto kQuotationHistoryItemFields =
            std::tuple{kfield::text(&QuotationHistoryItem::key, "key"),
                       kfield::text(&QuotationHistoryItem::name, "name"),
                       kfield::text(&QuotationHistoryItem::qty, "qty"),
                       kfield::text(&QuotationHistoryItem::unit, "unit")};
        QuotationHistoryItem row =
            kfield::read<QuotationHistoryItem>(item, kQuotationHistoryItemFields);
        // The key is stored even when it is empty, which keeps itemKeys the same length and order
        // as out.items. Two items with the same key would both get the same lowest price and the
        // same supplier prices.
        itemKeys.append(row.key.toStdString());
        // Left as an optional, so an item without a usable lowest price stays distinct from one
        // priced at 0.
        row.lowest = kjson::finiteNum(kjson::at(lowest, itemKeys.last()));
        out.items.append(std::move(row));
    }
    const kjson::Object best = kjson::object(group, "best");
    // Held in a list because every row passes the number of requests to historyBestTotal, so the
    // size must be known before the first row is built.
    const QList<kjson::Object> requests = kjson::objects(group, "requests");
    for (const kjson::Object &request : requests) {
        static constexpr auto kQuotationHistoryRequestFields =
            std::tuple{kfield::text(&QuotationHistoryRequest::supplier, "supplier"),
                       kfield::text(&QuotationHistoryRequest::status, "status"),
                       kfield::text(&QuotationHistoryRequest::statusLabel, "status_label"),
                       kfield::text(&QuotationHistoryRequest::sentAt, "sent_at"),
                       kfield::text(&QuotationHistoryRequest::by, "by")};
        QuotationHistoryRequest row =
            kfield::read<QuotationHistoryRequest>(request, kQuotationHistoryRequestFields);
        // The presence test comes first because value_or(0) alone would turn a request without a
        // total into one with a total of 0.
        if (kjson::has(request, "total"))
            row.total = kjson::finiteNum(kjson::at(request, "total")).value_or(0);
        const kjson::Object prices = kjson::object(request, "prices");
        // Adds exactly one entry per item, so prices[i] belongs to items[i]. With item keys a, b,
        // c and prices {a: 10, c: 7} the row becomes 10, none, 7; skipping the gap would move 7
        // under item b.
        for (const std::string &key : itemKeys)
            row.prices.append(kjson::finiteNum(kjson::at(prices, key)));
        // A best of none (an empty map) names no request.
        row.bestTotal = purchasing::historyBestTotal(
            best.empty() ? std::nullopt : std::optional<qint64>(kjson::integer(best, "id")),
            kjson::integer(request, "id"), requests.size());
        out.requests.append(std::move(row));
    }
    // The flag tells a group without a best from one whose best total really is 0, since bestTotal
    // is 0 in both cases.
    out.hasBest = !best.empty();
    kfield::fill(best, kBestFields, out);
    return out;
}

QuotationHistoryRecord QuotationHistoryRecord::fromJson(const kjson::Object &record)
{
    // requestsCount has its own key and is not derived from the "requests" list read further down,
    // so the two can differ.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&QuotationHistoryRecord::id, "id"),
                   kfield::text(&QuotationHistoryRecord::kind, "kind"),
                   kfield::text(&QuotationHistoryRecord::code, "code"),
                   kfield::text(&QuotationHistoryRecord::ticketTitle, "ticket_title"),
                   kfield::text(&QuotationHistoryRecord::partName, "part_name"),
                   kfield::text(&QuotationHistoryRecord::qty, "qty"),
                   kfield::text(&QuotationHistoryRecord::unit, "unit"),
                   kfield::textList(&QuotationHistoryRecord::suppliers, "suppliers"),
                   kfield::integer(&QuotationHistoryRecord::requestsCount, "requests_count"),
                   kfield::text(&QuotationHistoryRecord::requestedAt, "requested_at"),
                   kfield::text(&QuotationHistoryRecord::archivedAt, "archived_at"),
                   kfield::text(&QuotationHistoryRecord::archivedBy, "archived_by"),
                   kfield::record(&QuotationHistoryRecord::caseTarget, "case")};
    static constexpr auto kBestFields =
        std::tuple{kfield::real(&QuotationHistoryRecord::bestPrice, "price"),
                   kfield::text(&QuotationHistoryRecord::bestSupplier, "supplier")};
    // Answers and sent requests have no fromJson of their own. Their tables live here and are
    // handed to readList, so a new member of either struct is added in this function.
    static constexpr auto kAnswerFields =
        std::tuple{kfield::text(&QuotationHistoryAnswer::supplier, "supplier"),
                   kfield::real(&QuotationHistoryAnswer::price, "price"),
                   kfield::text(&QuotationHistoryAnswer::date, "date"),
                   kfield::text(&QuotationHistoryAnswer::delivery, "delivery"),
                   kfield::text(&QuotationHistoryAnswer::lead, "lead")};
    static constexpr auto kSentFields =
        std::tuple{kfield::text(&QuotationHistorySent::supplier, "supplier"),
                   kfield::text(&QuotationHistorySent::sentAt, "sent_at"),
                   kfield::text(&QuotationHistorySent::status, "status")};
    QuotationHistoryRecord out = kfield::read<QuotationHistoryRecord>(record, kFields);
    const kjson::Object best = kjson::object(record, "best");
    out.hasBest = !best.empty();
    kfield::fill(best, kBestFields, out);
    out.answers =
        kfield::readList<QuotationHistoryAnswer>(kjson::at(record, "answers"), kAnswerFields);
    out.requests =
        kfield::readList<QuotationHistorySent>(kjson::at(record, "requests"), kSentFields);
    return out;
}

QuotationHistoryPage QuotationHistoryPage::fromJson(const kjson::Object &answer)
{
    using Page = QuotationHistoryPage;
    static constexpr auto kFields = std::tuple{
        kfield::labels(&Page::labels, "t"), kfield::flag(&Page::canEdit, "can_edit"),
        kfield::records(&Page::groups, "groups"), kfield::records(&Page::archived, "archived")};
    // The keys "requests" and "archived" return at several levels with different kinds: "archived"
    // is a list of records at the top, one set of figures under "counts" and a list of names under
    // "suppliers". Each level therefore has its own table, which must be used with its own
    // sub-map.
    static constexpr auto kCountFields =
        std::tuple{kfield::record(&Page::requestCounts, "requests"),
                   kfield::record(&Page::archivedCounts, "archived")};
    static constexpr auto kSupplierFields =
        std::tuple{kfield::textList(&Page::requestSuppliers, "requests"),
                   kfield::textList(&Page::archivedSuppliers, "archived")};
    static constexpr auto kWebFields = std::tuple{kfield::record(&Page::estimate, "estimate"),
                                                  kfield::text(&Page::webPage, "page")};
    Page page = kfield::read<Page>(answer, kFields);
    // The fills write into the page that read has just built, so they must follow it; each one
    // sets only the members its table names.
    kfield::fill(kjson::object(answer, "counts"), kCountFields, page);
    kfield::fill(kjson::object(answer, "suppliers"), kSupplierFields, page);
    kfield::fill(kjson::object(answer, "web"), kWebFields, page);
    return page;
}

QuotationRestoreAnswer QuotationRestoreAnswer::fromJson(const kjson::Object &answer)
{
    QuotationRestoreAnswer out;
    // Both conditions must hold: "ok" true with a "count" of 0 is not a restore, and neither is a
    // count of 2 without "ok". The message is read in either case, so a refusal keeps its text.
    out.restored = kjson::flag(kjson::at(answer, "ok")) && kjson::integer(answer, "count") > 0;
    out.message = kjson::str(answer, "message");
    return out;
}
