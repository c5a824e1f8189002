#include "kits/tv_factory/model/sales_design_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_factory/model/factory_model_style.h"

namespace sales_design {

namespace {

QList<kjson::Object> rowsOf(const kjson::Object &side, std::string_view key)
{
    return kjson::requireObjects<KShapeError>(kjson::at(side, key));
}

QList<Row> decode(const QList<kjson::Object> &rows, const QString &block)
{
    QList<Row> out;
    out.reserve(rows.size());
    for (const kjson::Object &row : rows)
        out.append(Row::fromJson(row, block));
    return out;
}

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

Row Row::fromJson(const kjson::Object &row, const QString &block)
{
    Row r;
    r.raw = row;
    r.id = kjson::integerOrHex(row, "id");
    r.ticketId = kjson::integerOrHex(row, "ticket_id");
    r.exec = kjson::integerOrHex(row, "exec");
    r.quotes = kjson::integerOrHex(row, "quotes");
    r.orders = kjson::integerOrHex(row, "orders");
    r.code = kjson::textOrJson(row, "code");
    r.title = kjson::textOrJson(row, "title");
    r.client = kjson::textOrJson(row, "client");
    r.endUser = kjson::textOrJson(row, "end_user");
    r.age = kjson::textOrJson(row, "age");
    r.amount = kjson::textOrJson(row, "amount");
    r.requester = kjson::textOrJson(row, "requester");
    r.name = kjson::textOrJson(row, "name");
    r.spec = kjson::textOrJson(row, "spec");
    r.nextDue = kjson::textOrJson(row, "next_due");
    r.stage = kjson::textOrJson(row, "stage");
    r.stageColor = kjson::textOrJson(row, "stage_color");
    r.stageLabel = kjson::textOrJson(row, "stage_label");
    r.subStatus = kjson::textOrJson(row, "sub_status");
    r.dayLabel = kjson::textOrJson(row, "day_label");
    r.time = kjson::textOrJson(row, "time");
    r.typeLabel = kjson::textOrJson(row, "type_label");
    r.location = kjson::textOrJson(row, "location");
    r.qty = kjson::textOrJson(row, "qty");
    r.unit = kjson::textOrJson(row, "unit");
    r.state = kjson::textOrJson(row, "state");
    r.stateText = kjson::textOrJson(row, "state_text");
    r.eta = kjson::textOrJson(row, "eta");
    r.etaTone = kjson::textOrJson(row, "eta_tone");
    r.etaText = kjson::textOrJson(row, "eta_text");
    r.supplier = kjson::textOrJson(row, "supplier");
    r.released = kjson::isTrue(row, "released");
    r.live = kjson::isTrue(row, "live");
    r.blocked = kjson::isTrue(row, "blocked");
    r.ready = kjson::isTrue(row, "ready");
    r.draftKept = kjson::isTrue(row, "draft_kept");
    const kjson::Object deadline = kjson::object(kjson::at(row, "deadline"));
    r.deadline = Deadline{kjson::textOrJson(deadline, "tone"), kjson::textOrJson(deadline, "text"),
                          kjson::textOrJson(deadline, "date"), kjson::isTrue(deadline, "overdue")};
    const kjson::Object status = kjson::object(kjson::at(row, "status"));
    r.status = QuoteStatus{kjson::textOrJson(status, "color"), kjson::textOrJson(status, "bg"),
                           kjson::textOrJson(status, "icon"), kjson::textOrJson(status, "label"),
                           kjson::textOrJson(status, "blocked")};
    r.person = factory_faces::Face::given(kjson::at(row, "person"));
    r.photoPerson = factory_faces::Face::given(kjson::at(row, "photo_person"));
    if (r.person)
        r.personName = r.person->name;
    if (r.photoPerson)
        r.photoPersonName = r.photoPerson->name;
    const kjson::Object materials = kjson::object(kjson::at(row, "materials"));
    r.materialsTotal = kjson::integerOrHex(materials, "total");
    r.materialsReceived = kjson::integerOrHex(materials, "received");
    if (block == kOrders) {
        for (const kjson::Object &b :
             kjson::requireObjects<KShapeError>(kjson::at(row, "blockers")))
            r.blockers.append(Blocker{kjson::textOrJson(b, "key"), kjson::textOrJson(b, "label"),
                                      kjson::textOrJson(b, "tone"), kjson::integerOrHex(b, "n")});
    }
    if (block == kMeetings) {
        for (const kjson::Object &person :
             kjson::requireObjects<KShapeError>(kjson::at(row, "people"))) {
            r.people << factory_faces::Face::fromJson(person);
            r.peopleNames << r.people.constLast().name;
        }
    }
    return r;
}

SalesDesignPage SalesDesignPage::fromJson(const kjson::Object &payload)
{
    static const kjson::Object none;
    const kjson::Object *salesSide = kjson::obj(kjson::at(payload, "sales"));
    const kjson::Object &s = salesSide ? *salesSide : none;
    const kjson::Object *designSide = kjson::obj(kjson::at(payload, "design"));
    const kjson::Object &d = designSide ? *designSide : none;
    SalesDesignPage page;
    for (const QString &id : {kQuotes, kMeetings, kClients})
        page.rows[id] = decode(rowsOf(s, id.toStdString()), id);
    page.rows[kOrders] = decode(rowsOf(d, "orders"), kOrders);
    // The own key alone decides, whatever its value: a null list is an empty one.
    const bool ownBuy = d.find("to_buy") != d.end();
    const bool ownIn = d.find("incoming") != d.end();
    QList<kjson::Object> buy = ownBuy ? rowsOf(d, "to_buy") : QList<kjson::Object>();
    QList<kjson::Object> incoming = ownIn ? rowsOf(d, "incoming") : QList<kjson::Object>();
    if (!ownBuy || !ownIn) {
        for (const kjson::Object &row : rowsOf(d, "materials")) {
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
    for (const kjson::Object &department :
         kjson::requireObjects<KShapeError>(kjson::at(scope, "departments")))
        page.departments << kjson::textOrJson(department, "label");
    return page;
}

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
    if (left.isEmpty())
        return {BlockerMark{readyLabel, QStringLiteral("ready"), 0}};
    const int n = w >= 1700 ? 3 : 2;
    QList<BlockerMark> out;
    const int shown = left.size() > n ? n - 1 : int(left.size());
    for (int i = 0; i < shown; ++i)
        out.append(BlockerMark{left[i].label, left[i].tone, left[i].n});
    if (left.size() > n)
        out.append(BlockerMark{QStringLiteral("+%1").arg(left.size() - n + 1),
                               QStringLiteral("slate"), 0});
    return out;
}

bool isLate(const QString &id, const Row &row)
{
    return row.deadline.overdue || (id == kMatIn && row.etaTone == QLatin1String("late"));
}

QColor rowBar(const QString &id, const Row &row)
{
    constexpr QRgb red = factory_model_style::kRowBarRed;
    if (isLate(id, row))
        return QColor(red);
    if (id == kMatBuy)
        return row.released ? QColor(factory_model_style::kRowBarOrange) : QColor(red);
    if (id == kMatIn)
        return QColor(factory_model_style::kRowBarSteelBlue);
    if (id == kMeetings && row.live)
        return QColor(factory_model_style::kRowBarMediumSpringGreen);
    if (id == kOrders) {
        if (row.blocked)
            return QColor(factory_model_style::kRowBarDarkOrange);
        if (row.ready)
            return QColor(factory_model_style::kRowBarMediumSpringGreen);
    }
    return Qt::transparent;
}

} // namespace sales_design
