/*
 * Runs the box list and box detail screens against a local HTTP server and checks what they send
 * and show. Before each test, init() sets up the environment and fresh answers; the server's
 * handler reads those members again at each request, so a test changes an answer, status or delay
 * first and then calls reload(). push() opens a screen and waits for its first load to end.
 * Widgets are found by object name, so renaming one in the screens breaks these tests. rules()
 * checks the text and filter functions without a screen.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/organisation/rudazo_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kpi.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {

// List and detail share this path; the handler in init() tells them apart by the query.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/rudazo.php");

// Builds one entry of the list. The status label and the 6 items are the same for every box, so
// chips differ only through the three counts. The code has the form "RZ-01" only for ids of one
// digit.
boost::json::object box(int id, const char *status, int shortage, int pending, int reservations,
                        const char *photo = "")
{
    return {{"id", id},
            {"code", std::string("RZ-0") + std::to_string(id)},
            {"name", "Caixa"},
            {"photo_url", photo},
            {"status", status},
            {"status_label", "Em ordem"},
            {"items_count", 6},
            {"shortage_count", shortage},
            {"pending_replenishments", pending},
            {"upcoming_reservations", reservations}};
}

boost::json::object option(const char *value, const char *label)
{
    return {{"value", value}, {"label", label}};
}

// Holds the awkward cases on purpose: "OK" and "ok" as separate options and as statuses of boxes 1
// and 3, a figure without a value, and a text among the figures. Only box 2 has a shortage.
boost::json::object listPage()
{
    return {{"title", "Caixas do Rudazo"},
            {"eyebrow", "Obras"},
            {"labels", boost::json::object{{"status", "Situação"}, {"shortage", "Faltas"}}},
            {"stats",
             boost::json::array{
                 boost::json::object{{"key", "boxes"}, {"label", "Caixas"}, {"value", 3}},
                 boost::json::object{{"key", "shortages"}, {"label", "Faltas"}}, "x"}},
            {"statuses", boost::json::array{option("all", "Todas"), option("ok", "Em ordem"),
                                            option("OK", "OK!")}},
            {"shortage_filters",
             boost::json::array{option("all", "Todas"), option("only", "Com faltas"),
                                option("without", "Sem faltas")}},
            {"items", boost::json::array{box(1, "OK", 0, 2, 0), box(2, "in_use", 3, 0, 1),
                                         box(3, "ok", 0, 0, 0)}}};
}

// A null `expected` or `missing` leaves its key out altogether, which is how the item "Massa"
// comes to show "1.5 kg" with no target beside it.
boost::json::object item(const char *name, boost::json::value current, boost::json::value expected,
                         boost::json::value missing, const char *unit, const char *photo = "")
{
    boost::json::object out{{"name", name}, {"code", "C"}, {"unit", unit}, {"photo_url", photo}};
    out["current"] = current;
    if (!expected.is_null())
        out["expected"] = expected;
    if (!missing.is_null())
        out["missing"] = missing;
    return out;
}

// The first reservation starts and ends on one day, the second spans three days and has no title.
// Items and reservations each end with an entry that is no object, and the lines expected in
// detailLines() leave both out.
boost::json::object detailPage()
{
    boost::json::object reservationOne{{"start_date", "24/04/2026"},
                                       {"end_date", "24/04/2026"},
                                       {"slot", "08:00–12:00"},
                                       {"title", "Obra Vila Mariana"},
                                       {"responsible", "Carlos Lima"}};
    boost::json::object reservationTwo{{"start_date", "28/04/2026"},
                                       {"end_date", "30/04/2026"},
                                       {"slot", "dia inteiro"},
                                       {"title", ""},
                                       {"responsible", "Mariana Costa"}};
    return {
        {"box", boost::json::object{
                    {"code", "RZ-05"},
                    {"name", "Caixa A"},
                    {"photo_url", "/uploads/records/pallet.jpg"},
                    {"status_label", "Em ordem"},
                    {"notes", "  "},
                    {"items", boost::json::array{item("Parafusadeira", 3, 5, 2, "pcs",
                                                      "https://elsewhere.test/p.jpg"),
                                                 item("Massa", 1.5, nullptr, nullptr, "kg"), 4}},
                    {"reservations", boost::json::array{reservationOne, reservationTwo, "x"}},
                    {"web_url", "https://acme.brisel.test/modules/rudazo/box.php?id=5"}}}};
}

} // namespace

/// The site boxes and a box's detail against a loopback server: the filters on the device, the
/// chips, the search sent, reloads over shown boxes, the lines of the detail and failures.
class TstRudazo : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The handler serializes these objects anew for each request, so an edit takes effect with the
    // next load and does not touch what a screen already shows.
    boost::json::object m_list;
    boost::json::object m_detail;
    int m_status = 200;
    int m_delay = 0;

    // Waits for a request beyond those counted beforehand as well as for the end of loading.
    // Checking isLoading() alone could succeed before the load had begun. A failed load ends the
    // wait too, so callers can check for failure afterwards.
    KScreen *push(KScreen *screen)
    {
        const qsizetype before = requests().size();
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([this, screen, before] {
            return requests().size() > before && !screen->loadCycle().isLoading();
        });
        kDrainEvents();
        return screen;
    }
    // Counts requests to the page's own path only; detailLines() asks the server for the full list
    // when it has to rule out photo requests.
    QList<KLocalHttpRequest> requests() const { return m_env->server->requestsTo(kPath); }
    // Reads accessible names in the order findChildren() gives them, so the expected lists also
    // fix the order of the chips.
    static QStringList chipTexts(QWidget *card)
    {
        QStringList out;
        for (KChipLabel *chip : card->findChildren<KChipLabel *>())
            out.append(chip->accessibleName());
        return out;
    }
    static QStringList codes(const QList<RudazoBox> &boxes)
    {
        QStringList out;
        for (const RudazoBox &b : boxes)
            out.append(b.code);
        return out;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function, so edits to the answers, the status or the
    // delay in one test do not reach the next.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_list = listPage();
        m_detail = detailPage();
        m_status = 200;
        m_delay = 0;
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            // Only a detail request carries "id="; the list sends "q=".
            const bool detail = request.rawQuery.contains("id=");
            return KScript::json(m_status, kjson::serialize(detail ? m_detail : m_list))
                .withDelay(m_delay);
        });
    }
    // Runs after a failed test as well. The server goes away here, while the members its handler
    // reads still exist.
    void cleanup() { m_env.reset(); }

    void rules()
    {
        // Whole numbers lose their decimals, others keep the digits they need: 5.0 gives "5", 1.25
        // gives "1.25".
        const QList<std::tuple<double, QString>> numbers{
            {5.0, "5"}, {2.5, "2.5"}, {0, "0"}, {1.25, "1.25"}, {-3, "-3"}};
        for (const auto &[value, text] : numbers)
            QCOMPARE(rudazo::numberText(value), text);
        // An end date that is absent or equal to the start gives one date. The arrow appears for a
        // real span, and the space before the slot stays even when the slot is blank, hence "1/5 →
        // 3/5 " with its trailing space.
        const QList<std::tuple<QByteArray, QString, QString>> reservations{
            {"{\"start_date\":\"1/5\",\"end_date\":\"1/5\",\"slot\":\"08h\"}", "1/5 08h", ""},
            {"{\"start_date\":\"1/5\",\"slot\":\"08h\",\"responsible\":\"Ana\"}", "1/5 08h", "Ana"},
            {"{\"start_date\":\"1/5\",\"end_date\":\"3/5\",\"title\":\"Obra\",\"responsible\":"
             "\"Ana\"}",
             "1/5 → 3/5 ", "Obra · Ana"},
        };
        for (const auto &[json, when, who] : reservations) {
            const RudazoReservation r =
                RudazoReservation::fromJson(kjson::parse(json)->as_object());
            QCOMPARE(rudazo::reservationWhen(r), when);
            QCOMPARE(rudazo::reservationWho(r), who);
        }
        // Numbers that are no numbers count 0.
        const kjson::Object odd =
            kjson::parse("{\"current\":\"3\",\"expected\":5,\"unit\":\"pcs\",\"status\":\"OK\","
                         "\"shortage_count\":\"2\"}")
                ->as_object();
        // The same object is read as an item here and as a box below. Its `current` is the text
        // "3", so the quantity is "0/5 pcs" and not "3/5 pcs".
        QCOMPARE(rudazo::quantityText(RudazoItem::fromJson(odd)), QStringLiteral("0/5 pcs"));
        const RudazoBox oddBox = RudazoBox::fromJson(odd);
        // The box's status "OK" matches the filter "ok" but not the filter "OK": the box's side is
        // lowered, the filter's is not. The shortage sent as the text "2" counts 0, so the box
        // passes "without" and fails "only".
        QVERIFY(rudazo::passes(oddBox, QStringLiteral("ok"), QStringLiteral("without")));
        QVERIFY(!rudazo::passes(oddBox, QStringLiteral("OK"), QStringLiteral("all")));
        QVERIFY(!rudazo::passes(oddBox, QStringLiteral("ok"), QStringLiteral("only")));
    }

    void listFiltersOnTheDevice()
    {
        auto *screen = static_cast<RudazoScreen *>(push(new RudazoScreen));
        QCOMPARE(KScreenTestEnv::ownQuery(requests().last()), QStringLiteral("q="));
        QCOMPARE(codes(screen->shownBoxes()), (QStringList{"RZ-01", "RZ-02", "RZ-03"}));
        // Two tiles for three entries, as the text among the figures is passed over.
        QCOMPARE(screen->findChildren<KKpiTile *>().size(), 2);

        // A box with shortage 0, pending 2, reservations 0: its status, its count, the restock.
        QCOMPARE(chipTexts(screen->findChild<QWidget *>("rudazo-box-1")),
                 (QStringList{"Em ordem", "6 Box contents", "2 pending restock"}));
        // Counts of 0 leave no chip: box 2 has 3 missing and 1 reservation but nothing pending, so
        // no restock chip is expected.
        QCOMPARE(chipTexts(screen->findChild<QWidget *>("rudazo-box-2")),
                 (QStringList{"Em ordem", "6 Box contents", "3 missing", "1 Reservations"}));

        // "ok" matches "OK" and "ok"; "OK" matches none.
        auto *menu = screen->findChild<QComboBox *>("rudazo-status");
        QCOMPARE(menu->currentData().toString(), QStringLiteral("all"));
        // QComboBox emits activated() for a user's choice and not for a change made in code, so
        // the signal is emitted by hand in place of opening the popup.
        Q_EMIT menu->activated(menu->findData(QStringLiteral("ok")));
        kDrainEvents();
        QCOMPARE(codes(screen->shownBoxes()), (QStringList{"RZ-01", "RZ-03"}));
        // Looked up again before each use, since the old pointer would dangle if the choice made
        // the screen rebuild its filters.
        menu = screen->findChild<QComboBox *>("rudazo-status");
        // findData() compares exactly, with case, so "OK" and "ok" lead to different entries of
        // the menu.
        Q_EMIT menu->activated(menu->findData(QStringLiteral("OK")));
        kDrainEvents();
        QVERIFY(screen->shownBoxes().isEmpty());
        QVERIFY(screen->findChild<KEmpty *>("rudazo-empty"));
        // Still the one request of the first load: filtering works on the boxes already received.
        QCOMPARE(requests().size(), 1);

        // The shortages figure chooses "only".
        menu = screen->findChild<QComboBox *>("rudazo-status");
        // The status goes back to "all" first; with "OK" still chosen no box would be left for the
        // shortage filter to show.
        Q_EMIT menu->activated(menu->findData(QStringLiteral("all")));
        kDrainEvents();
        screen->findChild<KKpiTile *>("rudazo-stat-shortages")->click();
        kDrainEvents();
        QCOMPARE(screen->shortageFilter(), QStringLiteral("only"));
        QCOMPARE(screen->findChild<KSegmented *>("rudazo-shortage")->selected(),
                 QStringLiteral("only"));
        QCOMPARE(codes(screen->shownBoxes()), (QStringList{"RZ-02"}));
        QCOMPARE(requests().size(), 1);

        // Without options only the search field is in the filter panel.
        m_list.erase("statuses");
        // Both keys are gone from the stored answer, but the screen notices only after the reload
        // below.
        m_list.erase("shortage_filters");
        screen->reload();
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!screen->findChild<QComboBox *>("rudazo-status"));
        QVERIFY(!screen->findChild<KSegmented *>("rudazo-shortage"));
        QVERIFY(screen->searchField()->isVisible());
    }

    void searchReloadAndFailures()
    {
        m_env->recordScreens();
        auto *screen = static_cast<RudazoScreen *>(push(new RudazoScreen));
        KSearchField *field = screen->searchField();
        QVERIFY(!field->hasFocus());
        field->setText(QStringLiteral(" RZ-02 "));
        // The text is typed with spaces around it and must reach the server without them, as
        // "q=RZ-02".
        Q_EMIT field->submitted(field->text());
        QVERIFY(kWaitFor([this] { return requests().size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(requests().last()), QStringLiteral("q=RZ-02"));
        // Waits for this load to end before the next step, so that the later request counts belong
        // to one action each.
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));

        // The field's clear button asks again at once, with an empty text.
        field->clearAction()->trigger();
        QVERIFY(kWaitFor([this] { return requests().size() == 3; }));
        QCOMPARE(KScreenTestEnv::ownQuery(requests().last()), QStringLiteral("q="));
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();

        // A reload over shown boxes keeps the head, figures and filters; a spinner for the rows.
        m_delay = 200;
        // The delay is set before the reload, so the answer is held back and the checks below see
        // the screen while it is loading.
        screen->reload();
        kDrainEvents();
        QVERIFY(screen->findChild<KPageHero *>("rudazo-hero"));
        QVERIFY(screen->findChild<KKpiGrid *>("rudazo-stats"));
        QVERIFY(screen->findChild<QComboBox *>("rudazo-status"));
        QVERIFY(screen->findChild<QWidget *>("rudazo-rows-loading"));
        QVERIFY(!screen->findChild<QWidget *>("rudazo-box-1"));
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(screen->findChild<QWidget *>("rudazo-box-1"));
        // Put back so that the later loads are answered at once.
        m_delay = 0;

        // A card opens its box; an id below 1 opens nothing.
        static_cast<QAbstractButton *>(screen->findChild<QWidget *>("rudazo-box-2"))->click();
        // With recordScreens() on, the opened screen can be checked by class name and values; box
        // 2 must hand over id 2.
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("RudazoDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 2);
        // Returns to the list, which the rest of the test reloads.
        m_env->navigator->pop();
        kDrainEvents();

        // An items entry that is not an object fails the load; the last answer stays behind.
        m_list["items"].as_array().push_back(7);
        // A 7 now stands among the items. Unlike the stray text among the figures, it is not
        // passed over: the whole load fails, and the three boxes of the last good answer remain.
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QCOMPARE(screen->items().size(), 3);
    }

    void routeOpensListOrBox()
    {
        m_env->recordScreens();
        for (const auto &[id, className] :
             QList<std::pair<qint64, QString>>{{0, "RudazoScreen"}, {5, "RudazoDetailScreen"}}) {
            // Cleared in each round, or the wait below would end at once on the screen recorded in
            // the round before.
            m_env->made.clear();
            KOpenParams params;
            // Id 0 stands for no particular box and opens the list; 5 opens that box.
            params.id = id;
            kDetach(KNav::instance().open(QStringLiteral("rudazo"), params), QStringLiteral("t"));
            QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
            QCOMPARE(m_env->made.last().className, className);
            m_env->navigator->pop();
            kDrainEvents();
        }
    }

    void detailLines()
    {
        auto *screen = static_cast<RudazoDetailScreen *>(push(new RudazoDetailScreen(5)));
        QCOMPARE(KScreenTestEnv::ownQuery(requests().last()), QStringLiteral("id=5"));
        QCOMPARE(screen->title(), QStringLiteral("RZ-05 · Caixa A"));
        QStringList quantities;
        for (KKitLabel *label : screen->findChildren<KKitLabel *>("rudazo-item-quantity"))
            quantities.append(label->text());
        // "Massa" has no expected amount, so its quantity is the current one alone, and the entry
        // 4 adds no line.
        QCOMPARE(quantities, (QStringList{"3/5 pcs", "1.5 kg"}));
        const QList<KKitLabel *> missing = screen->findChildren<KKitLabel *>("rudazo-item-missing");
        QCOMPARE(missing.size(), 1);
        QCOMPARE(missing[0]->text(), QStringLiteral("2 missing"));
        // Compares the exact text colour, so a change of this red in the screen has to be made
        // here too.
        QCOMPARE(missing[0]->palette().color(QPalette::WindowText), QColor(0xB9, 0x1C, 0x1C));
        QStringList when;
        for (KKitLabel *label : screen->findChildren<KKitLabel *>("rudazo-reservation-when"))
            when.append(label->text());
        QCOMPARE(when,
                 (QStringList{"24/04/2026 08:00–12:00", "28/04/2026 → 30/04/2026 dia inteiro"}));
        // The second reservation has no title, so the responsible person stands alone, without a
        // separator in front.
        QCOMPARE(screen->findChildren<KKitLabel *>("rudazo-reservation-who")[1]->text(),
                 QStringLiteral("Mariana Costa"));
        // Blank notes show nothing; relative and foreign photos ask for nothing.
        QVERIFY(!screen->findChild<QWidget *>("rudazo-notes"));
        QVERIFY(!screen->findChild<QWidget *>("rudazo-detail-photo"));
        for (RudazoThumb *thumb : screen->findChildren<RudazoThumb *>())
            QVERIFY(!thumb->showsPhoto());
        // Counts requests to any path, so a photo fetched from this server would show up as a
        // second one.
        QCOMPARE(m_env->server->requests().size(), 1);
        QVERIFY(screen->findChild<KHintBar *>("rudazo-hint"));

        // No items: the count (0) and the empty state; no reservations: no section.
        m_detail["box"].as_object()["items"] = boost::json::array();
        // as_object() gives a reference into the stored answer, so the key is removed from what
        // the next reload receives.
        m_detail["box"].as_object().erase("reservations");
        screen->reload();
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(screen->findChild<KEmpty *>("rudazo-items-empty"));
        QVERIFY(!screen->findChild<QWidget *>("rudazo-reservations-title"));
        // Only the end of the text is compared, which leaves room for whatever stands before the
        // caption.
        QVERIFY(screen->findChild<QWidget *>("rudazo-items-title")
                    ->findChild<QLabel *>()
                    ->text()
                    .endsWith(QStringLiteral("Box contents (0)")));

        // A failed reload keeps the title; `box` that is not an object is a failure too.
        m_status = 500;
        // The status is 500 by now. The title must still be the one from the last good answer.
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QCOMPARE(screen->title(), QStringLiteral("RZ-05 · Caixa A"));
        // Back to 200, so that the next failure can only come from the shape of `box`.
        m_status = 200;
        m_detail = {{"box", boost::json::array()}};
        auto *other = static_cast<RudazoDetailScreen *>(push(new RudazoDetailScreen(6)));
        QVERIFY(other->showsFailure());
        // This screen has had no good answer to take a title from, so it shows the general one.
        QCOMPARE(other->title(), QStringLiteral("Rudazo boxes"));
    }
};

// Creates the application object the widgets need and runs the test slots. The moc output follows
// because the class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TstRudazo)
#include "tst_rudazo.moc"
