/*
 * Opens the goods receiving screen in a window against a local HTTP server and checks what it
 * asks, shows and paints. Each test gets a fresh KScreenTestEnv, sets the server's answers first
 * and then opens the screen, whose first load needs them. pageGets reads the requests back, which
 * proves that something was or was not asked. Tests that depend on exact times put a KManualClock
 * in place before the screen and move it by hand. The filter tests work on the model alone, and
 * the paint tests compare images drawn from kept parts with images drawn without them.
 */
#include "screen_test_env.h"

#include "manual_clock.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "screens/field_pages/model/receipts_model.h"
#include "screens/field_pages/receipts_list.h"
#include "screens/field_pages/receipts_screen.h"
#include "screens/field_pages/receive_views.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/timers/screen_periodic.h"

#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace area::field_pages;

namespace {

// One path serves the page load, the lookup of a code (qr=...) and the destination question
// (action=destination), so handlers that answer more than the load tell them apart by the query.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/receipts_page.php");

/// A small page: a supplier order with a late item (mine, "abc") and a fully received one, a
/// work-order order with five references, three labels and items due today, tomorrow and
/// without a date, and one received row.
const QByteArray kPageJson = R"({"title":"Recebimento","poll_seconds":0,
 "labels":{"compras_baixas_qr_not_found":"Código desconhecido","purchase_receiving_btn":"Receber",
  "view_details":"Detalhes","logistics_print_label":"Etiqueta","purchase_receipts_print_all":"%d etiquetas",
  "purchase_receipts_print_only_hint":"só imprime","purchase_receipts_receive_order":"Receber tudo",
  "purchase_receipts_empty_filter":"Nada com estes filtros","no_results":"Nada",
  "financial_buy_items_rt_polling":"a cada %d s","purchase_receipts_live_hint":"Ao vivo",
  "dadi_purchase_request_label":"Pedir compra","purchase_receipts_items_count":"%1$s itens",
  "purchase_receipts_scope_waiting":"A receber","purchase_receipts_scope_on_time":"No prazo",
  "purchase_receipts_kpi_late":"Atrasados","purchase_receipts_scope_received":"Recebidos",
  "purchase_receiving_only_mine":"Só os meus","purchase_receiving_no_eta":"Sem previsão",
  "this_week":"Esta semana","purchase_receipts_open_queue":"Abrir fila","this_month":"Este mês","all":"Todos","today":"Hoje","tomorrow":"Amanhã"},
 "stats":{"items":5,"orders":2,"late":1,"today":1,"no_eta":1},
 "dates":{"today":"2026-12-30","tomorrow":"2026-12-31","week":"2027-01-03","month":"2026-12-31"},
 "can_edit":true,"can_open_queue":true,"queue_url":"/fila",
 "orders":[
  {"kind":"supplier","code":"PO-1","title":"Rolamentos","refs":["R1"],"suppliers":["Misumi"],
   "label_count":1,"label_url":"/l1","detail_url":"/d1","receivable":[1],"search":"po-1 misumi",
   "items":[
    {"id":1,"name":"Bolt","eta_raw":"2026-12-01","late":true,"days_late":29,"mine":true,
     "pending":"3","pending_value":3,"can_receive":true,"search":"abc bolt"},
    {"id":2,"name":"Nut","eta_raw":"","pending":"0","pending_value":0,"can_receive":true,"search":"nut"}]},
  {"kind":"ticket","code":"OS-9","title":"Corte","refs":["A","B","C","D","E"],"suppliers":["S2","S3"],
   "label_count":3,"label_url":"/l3","detail_url":"/d9","receivable":[3,4],"search":"os-9 corte",
   "items":[
    {"id":3,"name":"Plate","eta_raw":"2026-12-30","pending":"4","pending_value":4,"can_receive":true,"search":"plate"},
    {"id":4,"name":"Sheet","eta_raw":"2026-12-31","pending":"1","pending_value":1,"can_receive":false,"search":"sheet"},
    {"id":5,"name":"Tube","eta_raw":"","pending":"2","pending_value":2,"can_receive":true,"search":"tube"}]}],
 "received":[{"name":"Glove","po":"PO-0","search":"glove","detail_url":"/d0"}]})";

/// A page of `orders` orders of `items` items each, with the fields the one-line rows draw.
QByteArray longPageJson(int orders, int items)
{
    // One name is far longer than the rest and one is Japanese, so neighbouring rows differ in
    // text length and script.
    const char *const names[] = {"Rolamento 6204-2RS", "Correia dentada HTD 8M",
                                 "Chapa inox 304 2 mm com um nome tão longo que não cabe numa "
                                 "linha da lista e vai para a segunda",
                                 "軸受 6204 ゴムシール", "Parafuso M10"};
    // This head is joined as plain bytes, without arg, because its labels hold markers of their
    // own: arg would replace the %1 in "%1$s itens".
    QByteArray out =
        R"({"title":"Recebimento","poll_seconds":0,"can_edit":true,)"
        R"("labels":{"purchase_receiving_btn":"Receber","view_details":"Detalhes",)"
        R"("logistics_print_label":"Etiqueta","purchase_receipts_print_all":"%d etiquetas",)"
        R"("purchase_receipts_receive_order":"Receber tudo",)"
        R"("purchase_receipts_items_count":"%1$s itens"},)"
        R"("dates":{"today":"2026-12-30","tomorrow":"2026-12-31",)"
        R"("week":"2027-01-03","month":"2026-12-31"},"orders":[)";
    // Ids run on across the orders, so no two items share one: with 5 items each, the first order
    // has 100 to 104 and the second starts at 105.
    int id = 100;
    for (int o = 0; o < orders; ++o) {
        // The comma goes before each entry but the first, since JSON allows none after the last.
        if (o > 0)
            out += ',';
        // arg fills all places of the lowest marker at once, so a single o gives both PO-2 and
        // Pedido 2. The label count is simply the number of items.
        out += QStringLiteral(R"({"kind":"%1","code":"PO-%2","title":"Pedido %2",)"
                              R"("refs":["R1","R2"],"suppliers":["Misumi"],"label_count":%3,)"
                              R"("label_url":"/l","detail_url":"/d","receivable":[],"items":[)")
                   .arg(QLatin1String(o % 2 ? "ticket" : "supplier"))
                   .arg(o)
                   .arg(items)
                   .toUtf8();
        for (int i = 0; i < items; ++i, ++id) {
            if (i > 0)
                out += ',';
            // The values follow from o and i alone, so the same call gives the same page. For o =
            // 1 and i = 2 with 5 items an order: id 107, the Japanese name, pending 1 + 5 % 7 = 6,
            // nothing received, stock, day 3, not late, receivable. The sixth value stays between
            // 1 and 8, which keeps the zero written before it in the dates right. The names must
            // hold no marker such as %3, or a later arg would fill it.
            out +=
                QStringLiteral(R"({"id":%1,"name":"%2","sku":"SKU-%1","supplier":"Misumi",)"
                               R"("pending":"%3","unit":"pcs","ordered":"9","received_value":%4,)"
                               R"("pending_value":%3,"requester":"Kenji Ito","dest_kind":"%5",)"
                               R"("destination":"Doca %6","eta":"0%6/01","eta_raw":"2027-01-0%6",)"
                               R"("late":%7,"days_late":%6,"can_receive":%8,"search":"x"})")
                    .arg(id)
                    .arg(QString::fromUtf8(names[(o + i) % 5]))
                    .arg(1 + (o * 3 + i) % 7)
                    .arg(i % 2)
                    .arg(QLatin1String(i % 3 == 0 ? "direct" : "stock"))
                    .arg(1 + i % 8)
                    .arg(QLatin1String(i % 4 == 1 ? "true" : "false"))
                    .arg(QLatin1String(i % 5 != 4 ? "true" : "false"))
                    .toUtf8();
        }
        out += "]}";
    }
    out += R"(],"received":[]})";
    return out;
}

kjson::Object parsed(const QByteArray &json)
{
    // The result of parse is used directly, so the text has to be valid JSON with a map at the
    // top.
    return kjson::parse(json)->as_object();
}

QStringList names(const QList<kjson::Object> &items)
{
    QStringList out;
    for (const kjson::Object &item : items)
        out.append(kjson::str(item, "name"));
    return out;
}

} // namespace

/// The goods receiving page against a loopback server: loads, lookups, the poll, the filters,
/// the list's rows and the flows it starts.
class TstReceiptsScreen : public QObject {
    Q_OBJECT
private:
    // Built anew for each test function and each data row, so requests, windows and answers of one
    // case do not reach the next.
    std::unique_ptr<KScreenTestEnv> m_env;

    // The path is compared without the query, so lookups count as well as loads. The result is a
    // snapshot: to see what an action asked, tests note the size before it and call this again
    // afterwards.
    [[nodiscard]] QList<KLocalHttpRequest> pageGets() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requests()) {
            if (request.method == "GET" && request.path == kPage)
                out.append(request);
        }
        return out;
    }
    // Opens the screen by its route and returns once it holds a payload, so the server's answer
    // has to be set before the call.
    ReceiptsScreen *open(KOpenParams params = {})
    {
        // The navigation is started but not awaited; the wait below looks for its effect instead.
        kDetach(KNav::instance().open(QStringLiteral("receipts"), std::move(params)),
                QStringLiteral("test"));
        ReceiptsScreen *screen = nullptr;
        // The screen is looked up again at each check, because it may not be on top yet when the
        // wait starts; the cast gives null for a page of another type.
        kWaitFor([&] {
            return (screen = qobject_cast<ReceiptsScreen *>(KScreen::within(m_env->top()))) &&
                   screen->receivePayload();
        });
        // Work posted by the load, such as layout, runs here, before a test measures or counts.
        kDrainEvents();
        return screen;
    }
    void serve(const QByteArray &json = kPageJson)
    {
        m_env->server->on("GET", kPage, KScript::json(200, json));
    }
    // Window and navigator get the same size and the height stays at 860, so a change in layout
    // comes from the width alone. Draining the events lets the layout finish before sizes are
    // read.
    void resize(int width)
    {
        m_env->window->resize(width, 860);
        m_env->navigator->resize(width, 860);
        kDrainEvents();
    }
    // Searches the whole window by type and object name and gives null when nothing fits, so it
    // also serves as a wait condition for a dialog yet to appear.
    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->findChild<W *>(name);
    }
    /// The rows of the list by kind and the first part of `action` in row `row`.
    static int partOf(ReceiptsListView *list, int row, ReceiptRowPart::Action action)
    {
        // The index found is also what accessiblePress takes, so a test can press the part. A
        // result of -1 means the row offers no such action, which is how tests prove that a button
        // is absent.
        const QList<ReceiptRowPart> parts = list->parts(row);
        for (int i = 0; i < parts.size(); ++i) {
            if (parts.at(i).action == action)
                return i;
        }
        return -1;
    }
    // Heads and items lie in one model, so an order's place in the page is not its row. The search
    // goes by kind and code and gives -1 when no head has the code.
    static int headRow(ReceiptsListView *list, const char *code)
    {
        for (int i = 0; i < list->rows()->rowCount(); ++i) {
            const ReceiptRow &row = list->rows()->row(i);
            if (row.kind == ReceiptRow::Kind::Head &&
                kjson::str(row.order, "code") == QLatin1String(code))
                return i;
        }
        return -1;
    }

private Q_SLOTS:
    // The width of 700 matters: widths() checks the layout at this size before its first resize.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(700, 860), QStringList{}, "en"); }
    void cleanup() { m_env.reset(); }

    // ---- the filter (model)

    void filter_data()
    {
        // The steps are a small script that filter() plays on a new ReceiptFilter: kpi, eta, scope
        // and q carry an argument after the colon, mine stands alone. The names expected run
        // through both orders in page order.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("eta");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        // The second tap on late returns to waiting and leaves the month chosen before. With today
        // on 2026-12-30 and the month ending on 2026-12-31, Plate and Sheet remain; Bolt, due
        // 2026-12-01, is in the same month but past, and Nut and Tube have no date.
        QTest::newRow("late twice") << QStringList{"eta:month", "kpi:late", "kpi:late"} << "waiting"
                                    << "month"
                                    << "" << QStringList{"Plate", "Sheet"};
        // The today tile also takes the late scope back. If that stayed, nothing would be left:
        // Bolt is the one late item and is not due today.
        QTest::newRow("today while late") << QStringList{"kpi:late", "kpi:today"} << "waiting"
                                          << "today"
                                          << "" << QStringList{"Plate"};
        // Tapping a lit date tile sets the date back to all.
        QTest::newRow("today twice") << QStringList{"kpi:today", "kpi:today"} << "waiting"
                                     << "all"
                                     << "" << QStringList{"Bolt", "Nut", "Plate", "Sheet", "Tube"};
        // The week runs from today to 2027-01-03, not from its first day, so Bolt's past date
        // falls out along with the empty ones.
        QTest::newRow("week drops empty and past") << QStringList{"eta:week"} << "waiting"
                                                   << "week"
                                                   << "" << QStringList{"Plate", "Sheet"};
        QTest::newRow("none keeps the empty") << QStringList{"kpi:none"} << "waiting"
                                              << "none"
                                              << "" << QStringList{"Nut", "Tube"};
        // on_time drops just the items flagged late, so Nut and Tube count as on time although
        // they have no date.
        QTest::newRow("on time") << QStringList{"scope:on_time"} << "on_time"
                                 << "all"
                                 << "" << QStringList{"Nut", "Plate", "Sheet", "Tube"};
        QTest::newRow("only mine") << QStringList{"mine"} << "waiting"
                                   << "all"
                                   << "" << QStringList{"Bolt"};
        // The query matches the order's own search text, "os-9 corte", and none of its items'. Its
        // items then stay without matching themselves, but the date still applies and drops Tube.
        QTest::newRow("order search keeps its items")
            << QStringList{"q:OS-9", "eta:week"} << "waiting"
            << "week"
            << "os-9" << QStringList{"Plate", "Sheet"};
        // receiptQuery turns full-width letters into plain lower-case ones, giving abc. That is in
        // Bolt's search text but not in the order's, so Nut goes.
        QTest::newRow("item search") << QStringList{"q:ＡＢＣ"} << "waiting"
                                     << "all"
                                     << "abc" << QStringList{"Bolt"};
        // The full-width minus becomes a plain hyphen and the wide blank at the end is trimmed, so
        // the query matches "po-1 misumi" and both items stay.
        QTest::newRow("full-width blank and minus") << QStringList{"q:ＰＯ－１　"} << "waiting"
                                                    << "all"
                                                    << "po-1" << QStringList{"Bolt", "Nut"};
        // In the received scope the date and the ownership choice are ignored, not stored for
        // later. Had both been kept, going back to waiting would show nothing: Bolt is the one
        // item marked mine and is not due today.
        QTest::newRow("received ignores date and ownership")
            << QStringList{"scope:received", "eta:today", "mine", "kpi:waiting"} << "waiting"
            << "all"
            << "" << QStringList{"Bolt", "Nut", "Plate", "Sheet", "Tube"};
    }
    void filter()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, scope);
        QFETCH(QString, eta);
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        const kjson::Object page = parsed(kPageJson);
        ReceiptFilter f;
        for (const QString &step : steps) {
            // Takes everything after the first colon; for mine, which has none, it is empty and
            // not used.
            const QString arg = step.section(u':', 1);
            if (step.startsWith(u"kpi:"))
                f.kpiTap(arg);
            else if (step.startsWith(u"eta:"))
                f.chooseEta(arg);
            else if (step.startsWith(u"scope:"))
                f.chooseScope(arg);
            else if (step.startsWith(u"q:"))
                f.query = receiptQuery(arg);
            else if (step == u"mine")
                f.toggleMine();
        }
        QCOMPARE(f.scope, scope);
        QCOMPARE(f.eta, eta);
        QCOMPARE(f.query, query);
        QStringList got;
        // Each order is filtered by itself and the names are joined, so an order without a match
        // adds nothing.
        for (const kjson::Object &order : kjson::objects(page, "orders"))
            got +=
                names(f.visibleItems(order, ReceiptDates::fromJson(kjson::object(page, "dates"))));
        QCOMPARE(got, shown);
    }

    // A date chosen before the received scope stays stored but rests: eta keeps today, its tile is
    // not lit, and choosing none changes nothing. A tile key the filter does not know is never lit
    // here, and a tap on it leaves the scope alone.
    void receivedScopeChipsAndTiles()
    {
        ReceiptFilter f;
        f.chooseEta(QStringLiteral("today"));
        f.chooseScope(QStringLiteral("received"));
        QVERIFY(!f.kpiOn(QStringLiteral("today")));
        f.chooseEta(QStringLiteral("none"));
        QCOMPARE(f.eta, QStringLiteral("today"));
        QVERIFY(!f.kpiOn(QStringLiteral("none")));
        QVERIFY(!f.kpiOn(QStringLiteral("other")));
        f.kpiTap(QStringLiteral("other"));
        QCOMPARE(f.scope, QStringLiteral("received"));
    }

    // ---- loading and lookups

    void routeQueryFillsTheSearch()
    {
        serve();
        KOpenParams params;
        // Blanks around the code and full-width letters make the field and the filter differ: the
        // field shows the trimmed text as typed, while the query becomes po-1001.
        params.args["q"] = " ＰＯ－１００１ ";
        ReceiptsScreen *screen = open(params);
        QVERIFY(screen);
        // There is one request and its own query is empty: the route's q filters the loaded page
        // and is not sent to the server.
        QCOMPARE(pageGets().size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(pageGets().first()), QString());
        QCOMPARE(screen->searchField()->text(), QStringLiteral("ＰＯ－１００１"));
        QCOMPARE(screen->filter().query, QStringLiteral("po-1001"));
        // Nothing matches: only the filter's empty state, the badge at 0.
        QCOMPARE(screen->shownCount(), 0);
        QVERIFY(child<QWidget>(QStringLiteral("receipts-empty"))->isVisible());
        QVERIFY(!screen->list()->isVisible());
        QCOMPARE(child<QLabel>(QStringLiteral("receipts-count"))->text(), QStringLiteral("0"));
    }

    // A code given to the constructor is looked up as qr, and the link in the answer is turned
    // into another screen: its ticket_id=12 has to arrive there as an argument.
    void scannedReceiptOpensItsReceipt()
    {
        // Recording is switched on before the screen exists, since the wait below looks for the
        // opened screen in made.
        m_env->recordScreens();
        serve();
        m_env->server->on("GET", kPage, [](const KLocalHttpRequest &request) {
            if (request.queryValue(QStringLiteral("qr")) == u"PO-1001")
                return KScript::json(200,
                                     R"({"detail_url":"/purchase_receipt_detail?ticket_id=12"})");
            return KScript::json(200, kPageJson);
        });
        // Pushed directly rather than through open(), because the code is a constructor argument
        // here and not a route parameter.
        auto *screen = new ReceiptsScreen(QStringLiteral("PO-1001"));
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] {
            for (const KScreenTestEnv::Made &made : m_env->made)
                if (made.className == u"ReceiptDetailScreen")
                    return true;
            return false;
        }));
        // The page load goes out on the same path, so the queries are collected and searched
        // instead of relying on a position. The count of 1 shows that the lookup is not repeated.
        QStringList queries;
        for (const KLocalHttpRequest &request : pageGets())
            queries.append(KScreenTestEnv::ownQuery(request));
        QVERIFY2(queries.contains(QStringLiteral("qr=PO-1001")), qPrintable(queries.join(u'|')));
        QCOMPARE(queries.count(QStringLiteral("qr=PO-1001")), 1);
        const kjson::Object values = m_env->made.last().values;
        const kjson::Object args = kjson::object(values, "args");
        QCOMPARE(kjson::integerOrHex(kjson::at(args, "ticket_id")), 12);
    }
    void lookupFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        // An empty link in a successful answer means an unknown code and shows the page's own
        // label, compras_baixas_qr_not_found. A failed request shows the message from the server
        // instead.
        QTest::newRow("unknown code")
            << 200 << QByteArray(R"({"detail_url":""})") << "Código desconhecido";
        QTest::newRow("server message") << 500 << QByteArray(R"({"message":"m"})") << "m";
    }
    void lookupFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        m_env->server->on("GET", kPage, [status, body](const KLocalHttpRequest &request) {
            // Null means that the request has no qr at all; an empty qr would still be answered as
            // a lookup.
            if (!request.queryValue(QStringLiteral("qr")).isNull())
                return KScript::json(status, body);
            return KScript::json(200, kPageJson);
        });
        ReceiptsScreen *screen = open();
        // The blanks around ZZ are trimmed before the request, which goes out as qr=ZZ.
        kAwait(screen->openPayload(QStringLiteral(" ZZ ")));
        QCOMPARE(m_env->snack(), snack);
        // Both failures use the same colour, whichever side the text comes from.
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(KScreenTestEnv::ownQuery(pageGets().last()), QStringLiteral("qr=ZZ"));
        // A code of blanks asks nothing.
        const int before = int(pageGets().size());
        kAwait(screen->openPayload(QStringLiteral("  ")));
        kDrainEvents();
        QCOMPARE(pageGets().size(), before);
    }

    // ---- the poll

    void pollKeepsTheFirstPositivePeriod()
    {
        // In place before the screen opens, so that the poll's timer counts on it; from here time
        // moves through advance.
        KManualClock clock;
        // The handler holds this text by reference, so the replacements below change the next
        // answer without a new handler.
        QByteArray json = kPageJson;
        m_env->server->on("GET", kPage,
                          [&json](const KLocalHttpRequest &) { return KScript::json(200, json); });
        ReceiptsScreen *screen = open();
        // A period of 0 makes no timer; the reload that brings 30 makes one.
        QVERIFY(!screen->pollTimer());
        json.replace("\"poll_seconds\":0", "\"poll_seconds\":30");
        kAwait(screen->loadCycle().reloadAndWait());
        QVERIFY(screen->pollTimer());
        // The next answer says 60, but the timer keeps its 30. The first tick fetches that answer,
        // and the following request still comes after 29 + 1 seconds; with the new period it would
        // take another 30.
        json.replace("\"poll_seconds\":30", "\"poll_seconds\":60");
        int gets = int(pageGets().size());
        clock.advance(std::chrono::seconds(30));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), gets + 1);
        clock.advance(std::chrono::seconds(29));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), gets + 1);
        clock.advance(std::chrono::seconds(1));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), gets + 2);

        // A dialog of the page open: the tick asks nothing.
        screen->modalOpened();
        clock.advance(std::chrono::seconds(30));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), gets + 2);
        // Closed again before the next check, so that there the covering page alone holds the poll
        // back.
        screen->modalClosed();
        // Another page on top: nothing either.
        kDetach(m_env->navigator->push(new QWidget), QStringLiteral("test"));
        kDrainEvents();
        // Three periods of 30 seconds pass, and the count stays where it was through all of them.
        clock.advance(std::chrono::seconds(90));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), gets + 2);
    }

    void searchWaitsForTheQuietTime()
    {
        KManualClock clock;
        serve();
        ReceiptsScreen *screen = open();
        QTest::keyClicks(screen->searchField(), QStringLiteral("plate"));
        // The quiet time is 120 ms: at 119 the query is still empty and all five items show, one
        // more millisecond applies it. The clock stands still while the keys are typed, so the
        // five letters count as one burst.
        clock.advance(std::chrono::milliseconds(119));
        kDrainEvents();
        QCOMPARE(screen->filter().query, QString());
        QCOMPARE(screen->shownCount(), 5);
        clock.advance(std::chrono::milliseconds(1));
        kDrainEvents();
        QCOMPARE(screen->filter().query, QStringLiteral("plate"));
        QCOMPARE(screen->shownCount(), 1);
        // The search works on the loaded page, so the first load remains the one request.
        QCOMPARE(pageGets().size(), 1);
    }

    // Makes two answers arrive in the wrong order: the load asked last is answered first, and the
    // older answer that follows must not put its page back.
    void aNewerLoadWinsOverAPollInFlight()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // onRaw hands over the open exchange instead of an answer, so the test decides when each
        // request is answered. held keeps them in the order they arrived.
        m_env->server->onRaw("GET", kPage, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        auto *screen = new ReceiptsScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.at(0)->respond(200, {{"Content-Type", "application/json"}}, kPageJson);
        QVERIFY(kWaitFor([&] { return screen->receivePayload().has_value(); }));
        // A poll's load runs; a receipt asks for another one meanwhile.
        screen->reload();
        // The second request has to be in before the third starts, or the positions in held would
        // not tell which load is which.
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // A silent reload sends its own request even while another load is still waiting for its
        // answer.
        screen->reloadSilently();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        QByteArray fresh = kPageJson;
        // The title is the one difference between the two answers and shows which of them the page
        // holds.
        fresh.replace("\"title\":\"Recebimento\"", "\"title\":\"Novo\"");
        held.at(2)->respond(200, {{"Content-Type", "application/json"}}, fresh);
        QVERIFY(kWaitFor([&] { return screen->page()->title == u"Novo"; }));
        held.at(1)->respond(200, {{"Content-Type", "application/json"}}, kPageJson);
        // The late answer has to be taken in before the title is checked; otherwise the comparison
        // could pass simply because nothing had been read yet.
        QVERIFY(kSettle());
        QCOMPARE(screen->page()->title, QStringLiteral("Novo"));
    }

    // ---- widths and rows

    void widths()
    {
        serve();
        ReceiptsScreen *screen = open();
        // 700: the request button in the bar, the tiles in two rows, the pill a dot.
        auto *bar = child<QPushButton>(QStringLiteral("receipts-request"));
        auto *wide = child<QPushButton>(QStringLiteral("receipts-request-wide"));
        QVERIFY(bar->isVisible());
        QVERIFY(!wide->isVisible());
        auto *waiting = child<QWidget>(QStringLiteral("receipts-kpi-waiting"));
        auto *today = child<QWidget>(QStringLiteral("receipts-kpi-today"));
        // A larger y means that the today tile has moved to a second row.
        QVERIFY(today->y() > waiting->y());
        auto *pill = child<QWidget>(QStringLiteral("receipts-live"));
        QVERIFY(pill->width() < 40);
        // Without room for its text, the pill explains itself in the tooltip: the live hint, then
        // "a cada %d s" filled with the page's period of 0.
        QCOMPARE(pill->toolTip(), QStringLiteral("Ao vivo\na cada 0 s"));
        // 600: the request button across the list.
        resize(600);
        QVERIFY(!bar->isVisible());
        QVERIFY(wide->isVisible());
        // Row 1 is an item, since an order's head comes before its items. The height depends on
        // the width passed, so it is measured again at 1180 for the comparison.
        const int narrowItem = screen->list()->rows()->rowHeight(1, screen->list()->width());
        // 1180: one line per item, the tiles in one row, the pill with its text.
        resize(1180);
        // The tiles are looked up again, so the check holds even if the new width has built new
        // ones.
        today = child<QWidget>(QStringLiteral("receipts-kpi-today"));
        waiting = child<QWidget>(QStringLiteral("receipts-kpi-waiting"));
        // Overlap is enough for one row: today starts above the lower edge of waiting, even if the
        // two are not level to the pixel.
        QVERIFY(today->y() < waiting->geometry().bottom());
        QVERIFY(pill->width() > 60);
        const int oneLine = screen->list()->rows()->rowHeight(1, screen->list()->width());
        QVERIFY2(oneLine < narrowItem,
                 qPrintable(QStringLiteral("%1 / %2").arg(oneLine).arg(narrowItem)));
        QVERIFY2(kUnnamedControls(screen).isEmpty(),
                 qPrintable(kUnnamedControls(screen).join(u',')));
    }

    void chipsAreNotCut()
    {
        serve();
        open();
        const QList<KChipButton *> chips = m_env->window->findChildren<KChipButton *>(
            QRegularExpression(QStringLiteral("^receipts-(scope|only|eta)-")));
        // The lower bound keeps the loop from passing with nothing to check, for instance after
        // the object names change.
        QVERIFY(chips.size() >= 11);
        for (KChipButton *chip : chips) {
            QVERIFY(chip->sizeHint().width() > 20);
            // Hidden chips need not have been laid out, so their real width says nothing; for them
            // the size hint alone is checked.
            if (chip->isVisible())
                QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->objectName()));
        }
    }

    void orderHeadsAndItemRows()
    {
        serve();
        ReceiptsScreen *screen = open();
        ReceiptsListView *list = screen->list();
        const int po = headRow(list, "PO-1");
        const int os = headRow(list, "OS-9");
        QVERIFY(po >= 0 && os > po);
        QCOMPARE(list->rows()->row(os).head.refsShown(), (QStringList{"A", "B", "C", "+2"}));
        QCOMPARE(list->rows()->row(os).head.suppliersShown(), (QStringList{"S2", "S3"}));
        // PO-1 was sent with the supplier Misumi, which its kind keeps off the head.
        QVERIFY(list->rows()->row(po).head.suppliersShown().isEmpty());
        // Print: one label without a number, three with "3"; the receive-order button only for
        // more than one receivable line.
        const QList<ReceiptRowPart> poParts = list->parts(po);
        const int poPrint = partOf(list, po, ReceiptRowPart::Action::Print);
        QVERIFY(poPrint >= 0);
        // A single label gives a count of 0, which stands for no number on the button, and the
        // name uses the plain label text. OS-9's three labels fill "%d etiquetas" instead.
        QCOMPARE(poParts.at(poPrint).count, 0);
        QCOMPARE(poParts.at(poPrint).name, QStringLiteral("Etiqueta · só imprime"));
        const int osPrint = partOf(list, os, ReceiptRowPart::Action::Print);
        QCOMPARE(list->parts(os).at(osPrint).count, 3);
        QCOMPARE(list->parts(os).at(osPrint).name, QStringLiteral("3 etiquetas · só imprime"));
        QCOMPARE(partOf(list, po, ReceiptRowPart::Action::ReceiveOrder), -1);
        QVERIFY(partOf(list, os, ReceiptRowPart::Action::ReceiveOrder) >= 0);
        // Items: the receive button, or the lock for nothing pending or no right.
        QVERIFY(partOf(list, list->rowOfItem(1), ReceiptRowPart::Action::Receive) >= 0);
        // Each of these items lacks the button for one reason alone: item 2 may be received but
        // has nothing pending, item 4 has one pending but can_receive is false.
        QCOMPARE(partOf(list, list->rowOfItem(2), ReceiptRowPart::Action::Receive), -1);
        QCOMPARE(partOf(list, list->rowOfItem(4), ReceiptRowPart::Action::Receive), -1);
        // The count is of items, so the two heads do not add to it.
        QCOMPARE(screen->shownCount(), 5);
        // The rows are painted, so the text for assistive tools comes from the model's role: the
        // head's code and title.
        QCOMPARE(list->rows()->data(list->rows()->index(os), Qt::AccessibleTextRole).toString(),
                 QStringLiteral("OS-9 · Corte"));
    }

    // Separates two kinds of nothing to show: a search that hides the received rows leaves the
    // empty box away, a page without received rows shows it.
    void receivedScope()
    {
        QByteArray json = kPageJson;
        m_env->server->on("GET", kPage,
                          [&json](const KLocalHttpRequest &) { return KScript::json(200, json); });
        ReceiptsScreen *screen = open();
        screen->chooseScope(QStringLiteral("received"));
        kDrainEvents();
        // In this scope the count is of received rows, here Glove alone, no longer of the orders'
        // items.
        QCOMPARE(screen->shownCount(), 1);
        QVERIFY(!child<QWidget>(QStringLiteral("receipts-empty"))->isVisible());
        // Ownership and date do not apply to received rows, so their chips stay on the page but
        // cannot be tapped.
        QVERIFY(!child<KChipButton>(QStringLiteral("receipts-only-mine"))->isTappable());
        QVERIFY(!child<KChipButton>(QStringLiteral("receipts-eta-today"))->isTappable());
        // Rows, none matching: no box, the badge at 0.
        QTest::keyClicks(screen->searchField(), QStringLiteral("zzz"));
        // No manual clock is set here, so the search's quiet time passes for real and the result
        // has to be waited for.
        QVERIFY(kWaitFor([&] { return screen->shownCount() == 0; }));
        QVERIFY(!child<QWidget>(QStringLiteral("receipts-empty"))->isVisible());
        QCOMPARE(child<QLabel>(QStringLiteral("receipts-count"))->text(), QStringLiteral("0"));
        // No received rows at all: the box.
        json.replace(
            R"("received":[{"name":"Glove","po":"PO-0","search":"glove","detail_url":"/d0"}])",
            R"("received":[])");
        // The replacement above has to match the received row in kPageJson letter by letter. After
        // a change there it would do nothing, and this reload would bring Glove back.
        kAwait(screen->loadCycle().reloadAndWait());
        QVERIFY(child<QWidget>(QStringLiteral("receipts-empty"))->isVisible());
    }

    // ---- flows

    void receiveButtonOpensTheDialog()
    {
        serve();
        m_env->server->on("GET", kPage, [](const KLocalHttpRequest &request) {
            // The destination question arrives on the page's path too and gets an empty list;
            // without this branch it would be answered with the whole page.
            if (request.queryValue(QStringLiteral("action")) == u"destination")
                return KScript::json(200, R"({"items":[]})");
            return KScript::json(200, kPageJson);
        });
        ReceiptsScreen *screen = open();
        ReceiptsListView *list = screen->list();
        const int row = list->rowOfItem(3);
        // Presses the button by row and part, as assistive tools do, so the test needs no pixel
        // position.
        list->accessiblePress(row, partOf(list, row, ReceiptRowPart::Action::Receive));
        QVERIFY(kWaitFor([&] { return child<QWidget>(QStringLiteral("receive-dialog")); }));
        QCOMPARE(screen->modalDepth(), 1);
        // A dialog open: the page's own reader target refuses codes.
        QVERIFY(screen->scanTarget());
        QVERIFY(!screen->scanTarget()->acceptsNow());
        // Closing with nullopt gives the dialog no result. The depth need not drop within this
        // call, so it is waited for; once it is 0, the page's reader target takes codes again.
        KOverlayHost::close(child<QWidget>(QStringLiteral("receive-dialog")), std::nullopt);
        QVERIFY(kWaitFor([&] { return screen->modalDepth() == 0; }));
        QVERIFY(kSettle());
        QVERIFY(screen->scanTarget()->acceptsNow());
    }

    void focusedMatchScrollsIntoView()
    {
        QByteArray orders;
        // Ids follow from the order: o = 8 gives 100 + 16 = 116 and 117, so the item looked for is
        // the second one of the ninth order, well down the page.
        for (int o = 0; o < 15; ++o) {
            orders += (o ? "," : "") +
                      QStringLiteral(R"({"kind":"supplier","code":"PO-%1","title":"Pedido %1",
                       "items":[{"id":%2,"name":"Item %2","pending_value":1,"can_receive":true},
                                {"id":%3,"name":"Item %3","pending_value":1,"can_receive":true}]})")
                          .arg(o)
                          .arg(100 + 2 * o)
                          .arg(101 + 2 * o)
                          .toUtf8();
        }
        serve(R"({"title":"R","labels":{},"orders":[)" + orders + "]}");
        ReceiptsScreen *screen = open();
        QScrollBar *bar = screen->frame().scroll->verticalScrollBar();
        // The list holds the matches to mark, the second argument is the one to scroll to.
        kAwait(screen->showParts({117}, 117));
        kDrainEvents();
        ReceiptsListView *list = screen->list();
        const QRect rect = list->visualRect(list->rows()->index(list->rowOfItem(117)));
        // The row's place is mapped into the scrolled content; taking the bar's value off it gives
        // the place in the visible part.
        const int top = list->mapTo(screen->frame().scroll->widget(), rect.topLeft()).y();
        const int viewport = screen->frame().scroll->viewport()->height();
        // Without something to scroll, the check of the position would say nothing.
        QVERIFY(bar->maximum() > 0);
        // The focused row's top belongs at 40% of the visible height, so 320 pixels down when that
        // is 800. One pixel of difference is allowed for rounding.
        QVERIFY2(qAbs(top - bar->value() - int(viewport * 0.4)) <= 1,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(top).arg(bar->value()).arg(viewport)));
        // An item the list does not show: the scroll goes to the end.
        kAwait(screen->showParts({999}, 999));
        kDrainEvents();
        QCOMPARE(bar->value(), bar->maximum());
    }

    void theStationTakesBadgesAndLooksOtherCodesUp()
    {
        m_env->server->on("GET", kPage, [](const KLocalHttpRequest &request) {
            if (!request.queryValue(QStringLiteral("qr")).isNull())
                return KScript::json(200, R"({"detail_url":""})");
            return KScript::json(200, kPageJson);
        });
        // The station asks this path what a scanned code is: the answer is a badge for EMP-0042
        // and an item for other codes.
        m_env->server->on("POST", QStringLiteral("/api/mobile/v1/stock.php"),
                          [](const KLocalHttpRequest &request) {
                              return request.body.contains("EMP-0042")
                                         ? KScript::json(200, R"({"ok":true,"kind":"badge",
                                             "operator":{"name":"Ana Souza"}})")
                                         : KScript::json(200, R"({"ok":true,"kind":"item"})");
                          });
        ReceiptsScreen *screen = open();
        const int gets = int(pageGets().size());
        kAwait(screen->station()->scanText(QStringLiteral("EMP-0042")));
        QVERIFY(kSettle());
        QCOMPARE(StockOperator::instance().code(),
                 std::optional<QString>(QStringLiteral("EMP-0042")));
        // A badge sets the operator and ends there, without a lookup on the page's path.
        QCOMPARE(pageGets().size(), gets);
        // A code that is no badge goes on to the page's own lookup and is sent as qr.
        kAwait(screen->station()->scanText(QStringLiteral("OS-2025-0412")));
        QVERIFY(kSettle());
        QCOMPARE(pageGets().size(), gets + 1);
        QCOMPARE(KScreenTestEnv::ownQuery(pageGets().last()), QStringLiteral("qr=OS-2025-0412"));
        // The operator lives in a shared instance that m_env does not own, so it has to be cleared
        // by hand or later tests would start with Ana Souza's badge.
        StockOperator::instance().clear();
    }

    void keptRowPartsPaintWhatAFreshPaintPaints()
    {
        // The rows keep their cards' chrome and their cut texts between paints. After the
        // highlight moves onto rows and after the list narrows, the list paints what a paint
        // that keeps nothing paints.
        serve();
        resize(1280);
        ReceiptsScreen *screen = open();
        ReceiptsListView *list = screen->list();
        // Grabbing the viewport makes the list paint itself into an image, using whatever parts
        // are kept at that moment.
        const auto shot = [list] { return list->viewport()->grab().toImage(); };
        const QImage plain = shot();
        kAwait(screen->showParts({3, 4}, 3));
        kDrainEvents();
        const QImage highlighted = shot();
        // Makes sure that the highlight is visible at all; otherwise the comparison below would
        // just match two plain pictures.
        QVERIFY(highlighted != plain);
        // Empties what is kept, so the next shot has to paint everything anew.
        ReceiptsListView::forgetPaintedParts();
        QCOMPARE(shot(), highlighted);
        resize(760);
        // This shot comes before the parts are dropped, because it has to use what was kept at
        // 1280. Texts cut for that width would show here if the narrower list still took them.
        const QImage narrower = shot();
        ReceiptsListView::forgetPaintedParts();
        QCOMPARE(shot(), narrower);
    }

    void keptTextsPaintWhatDrawTextPaints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("flags");
        // Shared by most cases: one line, centred in the height of its box.
        const int single = Qt::TextSingleLine;
        const int middle = Qt::AlignVCenter | single;
        QTest::newRow("left") << QStringLiteral("Rolamento 6204-2RS") << QSize(200, 20)
                              << int(Qt::AlignLeft | middle);
        QTest::newRow("right") << QStringLiteral("12 pcs") << QSize(92, 21)
                               << int(Qt::AlignRight | middle);
        // The odd width and height can leave half a pixel when centring, and the kept text has to
        // round it the way the painter does.
        QTest::newRow("centre") << QStringLiteral("3 atrasados") << QSize(91, 19)
                                << int(Qt::AlignHCenter | middle);
        // The painter clips a text that does not fit its box unless Qt::TextDontClip is set, which
        // none of these cases does. The kept drawing has to cut at the same edge.
        QTest::newRow("wider than its box") << QStringLiteral("Chapa inox 304 2 mm")
                                            << QSize(40, 20) << int(Qt::AlignLeft | middle);
        QTest::newRow("taller than its box")
            << QStringLiteral("Doca 1") << QSize(80, 7) << int(Qt::AlignLeft | middle);
        QTest::newRow("bottom") << QStringLiteral("Doca 1") << QSize(80, 40)
                                << int(Qt::AlignRight | Qt::AlignBottom | single);
        QTest::newRow("top") << QStringLiteral("Doca 1") << QSize(80, 40)
                             << int(Qt::AlignLeft | Qt::AlignTop | single);
        QTest::newRow("japanese") << QStringLiteral("軸受 6204 ゴムシール") << QSize(160, 20)
                                  << int(Qt::AlignLeft | middle);
        // Hebrew with digits, and with Latin letters in the next case, puts runs of both
        // directions on one line. With both alignments tried, the kept layout has to end on the
        // same side as the painter's.
        QTest::newRow("right to left")
            << QStringLiteral("מסמך 12 ש") << QSize(120, 20) << int(Qt::AlignRight | middle);
        QTest::newRow("right to left, left")
            << QStringLiteral("מסמך abc") << QSize(120, 20) << int(Qt::AlignLeft | middle);
        // With Qt::TextSingleLine the painter treats tabs and breaks as blanks, so the kept layout
        // must not start a new line here either.
        QTest::newRow("tab and breaks")
            << QStringLiteral("a\tb\nc\rd") << QSize(120, 20) << int(Qt::AlignLeft | middle);
        // U+2028 breaks a line in a text layout although the text holds no \n, so it has to be
        // handled on its own.
        QTest::newRow("line separator")
            << QStringLiteral("um\u2028dois") << QSize(120, 40) << int(Qt::AlignLeft | middle);
        // Whether the blank at the end counts towards the width decides where an aligned text
        // lands.
        QTest::newRow("trailing space")
            << QStringLiteral("תיבה ") << QSize(120, 20) << int(Qt::AlignRight | middle);
        // The one case without Qt::TextSingleLine, so the break really makes two lines.
        QTest::newRow("several lines") << QStringLiteral("um\ndois") << QSize(120, 40)
                                       << int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    void keptTextsPaintWhatDrawTextPaints()
    {
        // The rows draw their texts from kept layouts; each, at any place and again from what
        // was kept, paints what the painter's own text drawing paints.
        QFETCH(QString, text);
        QFETCH(QSize, box);
        QFETCH(int, flags);
        // Starts with nothing kept, so the first paint below builds the layouts and the following
        // ones can reuse them.
        ReceiptsListView::forgetPaintedParts();
        QFont font;
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        // Draws the text at the given places on a white image, by receiptsDrawText or by the
        // painter itself. Font, pen and hints are the same for both, so a difference can come from
        // the text drawing alone.
        const auto paint = [&](bool kept, const QList<QPoint> &places) {
            QImage image(260, 120, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setFont(font);
            p.setPen(QColor(0x1E293B));
            // Another text kept in a box of the same size first.
            if (kept) {
                // The other text has the same font, box and flags and goes to an image that is
                // thrown away. If kept texts were told apart by the box alone, the x added here
                // would turn up in the real picture.
                QImage other(image.size(), image.format());
                QPainter o(&other);
                o.setFont(font);
                receiptsDrawText(o, QRect(QPoint(), box), flags, text + QStringLiteral("x"));
            }
            for (const QPoint &at : places) {
                const QRect r(at, box);
                if (kept)
                    receiptsDrawText(p, r, flags, text);
                else
                    p.drawText(r, flags, text);
            }
            return image;
        };
        // Two places show that a kept layout does not hold on to the position of its first use.
        // The highest box, 40 pixels, ends at 44, above the second place at 57, so the two never
        // overlap.
        const QList<QPoint> places{QPoint(3, 4), QPoint(41, 57)};
        const QImage plain = paint(false, places);
        QCOMPARE(paint(true, places), plain);
        // The same paint again, now with the text already kept. The next comparison also swaps the
        // places, which must not change the picture since they do not overlap.
        QCOMPARE(paint(true, places), plain);
        QCOMPARE(paint(true, {QPoint(41, 57), QPoint(3, 4)}), plain);
    }

    void scrollStepsPaintWhatAFreshPaintPaints()
    {
        // Each wheel step down the long page and back up leaves on the window (its moved
        // pixels and the strip painted anew, from what the steps before kept) what a paint of
        // the same place that keeps nothing paints.
        serve(longPageJson(6, 5));
        resize(1280);
        ReceiptsScreen *screen = open();
        QWidget *window = m_env->window.get();
        QScrollBar *bar = screen->frame().scroll->verticalScrollBar();
        // With room for more than four single steps, at least one whole wheel step of three fits
        // before the end.
        QVERIFY(bar->maximum() > 4 * bar->singleStep());
        // Takes the pixels that are on the screen. QWidget::grab would paint the window anew and
        // so hide a mistake in the moved pixels, which this test is about.
        const auto shown = [window] {
            return window->screen()->grabWindow(window->winId()).toImage();
        };
        const int step = 3 * bar->singleStep();
        QList<int> places;
        // The walk goes down in whole steps and ends exactly at the maximum, then back up over
        // every third place to the top. With five steps s to 5s before the maximum, the way back
        // is 5s, 2s and 0.
        for (int at = step; at < bar->maximum(); at += step)
            places.append(at);
        places.append(bar->maximum());
        for (int i = int(places.size()) - 2; i >= 0; i -= 3)
            places.append(places.at(i));
        places.append(0);
        // The walk first, keeping what its paints keep; then each place painted anew.
        QList<QImage> stepped;
        for (int at : places) {
            bar->setValue(at);
            kDrainEvents();
            stepped.append(shown());
            // A null image would compare equal to another null one, so a failed grab has to stop
            // the test here.
            QVERIFY(!stepped.last().isNull());
        }
        for (int i = 0; i < places.size(); ++i) {
            bar->setValue(places.at(i));
            kDrainEvents();
            // Dropped after the scroll has painted, so that the repaint that follows finds nothing
            // kept. repaint() paints the whole window at once, where update() would merely
            // schedule it.
            ReceiptsListView::forgetPaintedParts();
            window->repaint();
            QVERIFY2(shown() == stepped.at(i),
                     qPrintable(QStringLiteral("at %1").arg(places.at(i))));
        }
    }

    void deliveryNoteMatchesAreHighlighted()
    {
        serve();
        ReceiptsScreen *screen = open();
        // This scope and the search text below would both hide items 3 and 4, which are not late
        // and do not match bolt. showParts has to clear both, or the matches would be missing from
        // the list.
        screen->chooseScope(QStringLiteral("late"));
        screen->searchField()->setText(QStringLiteral("bolt"));
        kAwait(screen->showParts({3, 4}, 3));
        QCOMPARE(screen->filter().scope, QStringLiteral("waiting"));
        QCOMPARE(screen->filter().query, QString());
        QCOMPARE(screen->searchField()->text(), QString());
        ReceiptsListView *list = screen->list();
        // The second argument becomes the focused item, while hits has to hold the other match as
        // well.
        QCOMPARE(list->rows()->context().focusId, 3);
        QVERIFY(list->rows()->context().hits.contains(4));
        kDrainEvents();
        const QImage shot = list->viewport()->grab().toImage();
        const auto colourAt = [&](int row, int x) {
            // Samples three pixels below the row's top: x = 2 meets the coloured left edge, the
            // middle of the list meets the row's background. The rectangle is in viewport
            // coordinates, so it fits the image at a device pixel ratio of 1.
            const QRect rect = list->visualRect(list->rows()->index(row));
            return QColor(shot.pixel(x, rect.top() + 3));
        };
        const int focused = list->rowOfItem(3);
        const int other = list->rowOfItem(4);
        const int plain = list->rowOfItem(5);
        const int mid = list->viewport()->width() / 2;
        // Both matches have the same colour at the left edge; the background tells them apart,
        // stronger for the focused item and lighter for the other. Item 5 is no match and stays
        // white.
        QCOMPARE(colourAt(focused, 2), KTone::kAmber500);
        QCOMPARE(colourAt(focused, mid), KTone::kAmber100);
        QCOMPARE(colourAt(other, mid), KTone::kAmber50);
        QCOMPARE(colourAt(other, 2), KTone::kAmber500);
        QCOMPARE(colourAt(plain, mid), QColor(Qt::white));
    }
};

// Defines main for this file, so it has to be built as a program of its own, apart from
// tst_receipts_page.cpp, which defines one too.
QTEST_MAIN(TstReceiptsScreen)
#include "tst_receipts_screen.moc"
