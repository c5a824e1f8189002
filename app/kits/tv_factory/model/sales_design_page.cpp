/*
 * Decodes the sales and design payload into rows kept per block id, two sets of key figures and
 * the department labels, then offers functions that derive display facts from decoded rows: the
 * short arrival date, the blocker chips, lateness and the bar colour. SalesDesignPage::fromJson
 * drives the decoding: rowsOf fetches a list, decode turns it into rows, and the block id passed
 * along decides which nested lists a row reads. The same id later selects the rules in isLate and
 * rowBar, so a row must be judged under the id it was decoded with.
 */
#include "kits/tv_factory/model/sales_design_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_factory/model/factory_model_style.h"

namespace sales_design {

namespace {

// Lists take the strict reader, with KShapeError as its error type, whereas the single members of
// a row use the lenient readers.
QList<kjson::Object> rowsOf(const kjson::Object &side, std::string_view key)
{
    return kjson::requireObjects<KShapeError>(kjson::at(side, key));
}

// Keeps the order of the source list. The block id goes to each row because Row::fromJson reads
// blockers only for orders and people only for meetings.
QList<Row> decode(const QList<kjson::Object> &rows, const QString &block)
{
    QList<Row> out;
    out.reserve(rows.size());
    for (const kjson::Object &row : rows)
        out.append(Row::fromJson(row, block));
    return out;
}

// One table serves both sides. A side without a `kpi` map is read from an empty one, and figures
// that a side does not send count as missing keys.
Kpi kpiOf(const kjson::Object &side)
{
    const kjson::Object k = kjson::object(kjson::at(side, "kpi"));
    static constexpr auto kKpiFields =
        std::tuple{kfield::integer(&Kpi::quotes, "quotes").hexText(),
                   kfield::integer(&Kpi::quotesSent, "quotes_sent").hexText(),
                   kfield::anyText(&Kpi::amount, "amount"),
                   kfield::integer(&Kpi::meetingsToday, "meetings_today").hexText(),
                   kfield::integer(&Kpi::clients, "clients").hexText(),
                   kfield::integer(&Kpi::orders, "orders").hexText(),
                   kfield::integer(&Kpi::inDesign, "in_design").hexText(),
                   kfield::integer(&Kpi::blocked, "blocked").hexText(),
                   kfield::integer(&Kpi::toBuy, "to_buy").hexText()};
    Kpi out = kfield::read<Kpi>(k, kKpiFields);
    return out;
}

} // namespace

// One row type covers all the blocks, and the whole table is read whatever the block, so members
// that a block does not send are normal. Only `blockers` and `people` depend on the block id.
Row Row::fromJson(const kjson::Object &row, const QString &block)
{
    static constexpr auto kRowFields =
        std::tuple{kfield::integer(&Row::id, "id").hexText(),
                   kfield::integer(&Row::ticketId, "ticket_id").hexText(),
                   kfield::integer(&Row::exec, "exec").hexText(),
                   kfield::integer(&Row::quotes, "quotes").hexText(),
                   kfield::integer(&Row::orders, "orders").hexText(),
                   kfield::anyText(&Row::code, "code"),
                   kfield::anyText(&Row::title, "title"),
                   kfield::anyText(&Row::client, "client"),
                   kfield::anyText(&Row::endUser, "end_user"),
                   kfield::anyText(&Row::age, "age"),
                   kfield::anyText(&Row::amount, "amount"),
                   kfield::anyText(&Row::requester, "requester"),
                   kfield::anyText(&Row::name, "name"),
                   kfield::anyText(&Row::spec, "spec"),
                   kfield::anyText(&Row::nextDue, "next_due"),
                   kfield::anyText(&Row::stage, "stage"),
                   kfield::anyText(&Row::stageColor, "stage_color"),
                   kfield::anyText(&Row::stageLabel, "stage_label"),
                   kfield::anyText(&Row::subStatus, "sub_status"),
                   kfield::anyText(&Row::dayLabel, "day_label"),
                   kfield::anyText(&Row::time, "time"),
                   kfield::anyText(&Row::typeLabel, "type_label"),
                   kfield::anyText(&Row::location, "location"),
                   kfield::anyText(&Row::qty, "qty"),
                   kfield::anyText(&Row::unit, "unit"),
                   kfield::anyText(&Row::state, "state"),
                   kfield::anyText(&Row::stateText, "state_text"),
                   kfield::anyText(&Row::eta, "eta"),
                   kfield::anyText(&Row::etaTone, "eta_tone"),
                   kfield::anyText(&Row::etaText, "eta_text"),
                   kfield::anyText(&Row::supplier, "supplier"),
                   kfield::isTrue(&Row::released, "released"),
                   kfield::isTrue(&Row::live, "live"),
                   kfield::isTrue(&Row::blocked, "blocked"),
                   kfield::isTrue(&Row::ready, "ready"),
                   kfield::isTrue(&Row::draftKept, "draft_kept"),
                   kfield::rule(&Row::person, "person", &factory_faces::Face::given),
                   kfield::rule(&Row::photoPerson, "photo_person", &factory_faces::Face::given)};
    static constexpr auto kDeadlineFields = std::tuple{
        kfield::anyText(&Deadline::tone, "tone"), kfield::anyText(&Deadline::text, "text"),
        kfield::anyText(&Deadline::date, "date"), kfield::isTrue(&Deadline::overdue, "overdue")};
    static constexpr auto kStatusFields = std::tuple{
        kfield::anyText(&QuoteStatus::color, "color"), kfield::anyText(&QuoteStatus::bg, "bg"),
        kfield::anyText(&QuoteStatus::icon, "icon"), kfield::anyText(&QuoteStatus::label, "label"),
        kfield::anyText(&QuoteStatus::blocked, "blocked")};
    static constexpr auto kMaterialFields =
        std::tuple{kfield::integer(&Row::materialsTotal, "total").hexText(),
                   kfield::integer(&Row::materialsReceived, "received").hexText()};
    Row r = kfield::read<Row>(row, kRowFields);
    // The source map stays beside the decoded members. It is set after the read, which returns a
    // new row.
    r.raw = row;
    r.deadline = kfield::read<Deadline>(kjson::object(kjson::at(row, "deadline")), kDeadlineFields);
    r.status = kfield::read<QuoteStatus>(kjson::object(kjson::at(row, "status")), kStatusFields);
    // These two counts sit in a nested map but belong to the row itself, so they are filled into
    // the existing `r`; a second read would start a fresh row and drop what is already decoded.
    kfield::fill(kjson::object(kjson::at(row, "materials")), kMaterialFields, r);
    if (r.person)
        r.personName = r.person->name;
    if (r.photoPerson)
        r.photoPersonName = r.photoPerson->name;
    // Other blocks never touch this key, so the strict reading of `blockers` concerns order rows
    // alone.
    if (block == kOrders) {
        for (const kjson::Object &b :
             kjson::requireObjects<KShapeError>(kjson::at(row, "blockers")))
            r.blockers.append(Blocker{kjson::textOrJson(b, "key"), kjson::textOrJson(b, "label"),
                                      kjson::textOrJson(b, "tone"), kjson::integerOrHex(b, "n")});
    }
    if (block == kMeetings) {
        for (const kjson::Object &person :
             kjson::requireObjects<KShapeError>(kjson::at(row, "people"))) {
            // Face and name are appended in the same step, so index i means the same person in
            // `people` and `peopleNames`.
            r.people << factory_faces::Face::fromJson(person);
            r.peopleNames << r.people.constLast().name;
        }
    }
    return r;
}

SalesDesignPage SalesDesignPage::fromJson(const kjson::Object &payload)
{
    // Stands in for a side that is missing or not a map. `s` and `d` are references, so the empty
    // map must outlive this branch; being static and const, it does so without copying a side that
    // is present.
    static const kjson::Object none;
    const kjson::Object *salesSide = kjson::obj(kjson::at(payload, "sales"));
    const kjson::Object &s = salesSide ? *salesSide : none;
    const kjson::Object *designSide = kjson::obj(kjson::at(payload, "design"));
    const kjson::Object &d = designSide ? *designSide : none;
    SalesDesignPage page;
    // For these three blocks the id is also the payload key. The temporary std::string lives until
    // the full expression ends, so the view given to rowsOf stays valid during the call.
    for (const QString &id : {kQuotes, kMeetings, kClients})
        page.rows[id] = decode(rowsOf(s, id.toStdString()), id);
    page.rows[kOrders] = decode(rowsOf(d, "orders"), kOrders);
    // The own key alone decides, whatever its value: a null list is an empty one.
    const bool ownBuy = d.find("to_buy") != d.end();
    const bool ownIn = d.find("incoming") != d.end();
    // Each list comes from its own key if the server sent one and otherwise starts empty, to be
    // filled from `materials` below.
    QList<kjson::Object> buy = ownBuy ? rowsOf(d, "to_buy") : QList<kjson::Object>();
    QList<kjson::Object> incoming = ownIn ? rowsOf(d, "incoming") : QList<kjson::Object>();
    // The shared `materials` list is split only for whichever list lacks its own key. With
    // `to_buy` sent and `incoming` absent, rows in "purchase_wait" are skipped and the others go
    // to `incoming`, so no material is added to a list the server gave itself.
    if (!ownBuy || !ownIn) {
        for (const kjson::Object &row : rowsOf(d, "materials")) {
            // Any other state, a missing one included, counts as incoming.
            const bool toBuy = kjson::textOrJson(row, "state") == QLatin1String("purchase_wait");
            if (toBuy && !ownBuy)
                buy.append(row);
            else if (!toBuy && !ownIn)
                incoming.append(row);
        }
    }
    page.rows[kMatBuy] = decode(buy, kMatBuy);
    page.rows[kMatIn] = decode(incoming, kMatIn);
    page.sales = kpiOf(s);
    page.design = kpiOf(d);
    const kjson::Object scope = kjson::object(kjson::at(payload, "scope"));
    // A department without a label still adds an empty text, which keeps the positions of the
    // server's list.
    for (const kjson::Object &department :
         kjson::requireObjects<KShapeError>(kjson::at(scope, "departments")))
        page.departments << kjson::textOrJson(department, "label");
    return page;
}

// Cuts by position and does not parse a date: "2031-04-09" gives "04-09", while a text of five
// characters or fewer is returned whole. An empty one shows a dash.
QString arrival(const QString &eta)
{
    if (eta.isEmpty())
        return QStringLiteral("—");
    return eta.size() > 5 ? eta.mid(5) : eta;
}

QList<BlockerMark> blockerChips(const QList<Blocker> &blockers, double w, const QString &readyLabel)
{
    QList<Blocker> left;
    for (const Blocker &b : blockers) {
        if (b.key != QLatin1String("overdue"))
            left.append(b);
    }
    // Overdue was filtered out above, so an order whose only blocker is overdue also gets the
    // ready chip.
    if (left.isEmpty())
        return {BlockerMark{readyLabel, QStringLiteral("ready"), 0}};
    const int n = w >= 1700 ? 3 : 2;
    QList<BlockerMark> out;
    // When the blockers do not fit, the last place goes to a "+" chip. At width 1700 with five
    // left, n is 3, two are shown and the chip reads 5 - 3 + 1, "+3". With exactly n all are
    // shown, so "+1" never appears.
    const int shown = left.size() > n ? n - 1 : int(left.size());
    for (int i = 0; i < shown; ++i)
        out.append(BlockerMark{left[i].label, left[i].tone, left[i].n});
    if (left.size() > n)
        out.append(BlockerMark{QStringLiteral("+%1").arg(left.size() - n + 1),
                               QStringLiteral("slate"), 0});
    return out;
}

// An overdue deadline counts in every block; the "late" arrival tone counts only for incoming
// materials.
bool isLate(const QString &id, const Row &row)
{
    return row.deadline.overdue || (id == kMatIn && row.etaTone == QLatin1String("late"));
}

// The first matching rule wins, and lateness is tested before the block's own colours, so a late
// row is red whatever else holds.
QColor rowBar(const QString &id, const Row &row)
{
    constexpr QRgb red = factory_model_style::kRowBarRed;
    if (isLate(id, row))
        return QColor(red);
    // A material not yet released is red even when it is not late, so red alone does not prove
    // lateness in this block.
    if (id == kMatBuy)
        return row.released ? QColor(factory_model_style::kRowBarOrange) : QColor(red);
    if (id == kMatIn)
        return QColor(factory_model_style::kRowBarSteelBlue);
    if (id == kMeetings && row.live)
        return QColor(factory_model_style::kRowBarMediumSpringGreen);
    // Blocked is tested before ready, so an order with both flags gets the orange bar.
    if (id == kOrders) {
        if (row.blocked)
            return QColor(factory_model_style::kRowBarDarkOrange);
        if (row.ready)
            return QColor(factory_model_style::kRowBarMediumSpringGreen);
    }
    // Reached by quotes and clients that are not late, meetings that are not live, and orders
    // neither blocked nor ready.
    return Qt::transparent;
}

} // namespace sales_design
