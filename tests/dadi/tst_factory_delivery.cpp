/*
 * Drives the delivery list, its leader prompt and its confirmation dialog through real widgets
 * against a loopback HTTP server, then checks both what is on screen and the exact requests
 * received. Before a test runs, init() builds a new window and server and routes two paths to
 * three replaceable responders, so a test changes the server's behaviour by reassigning a member.
 * Tests then open the view, wait for its first load, click widgets found by object name and poll
 * until the expected state or request appears. Replies fix "today" at 2025-03-31, which keeps the
 * date checks independent of the system clock.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/model/dadi_api.h"
#include "screens/dadi_factory/factory_delivery.h"
#include "ui/runtime/overlay_host.h"
#include "viewers/pdf_preview_page.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Both methods are used on this path: GET fetches the list or a PDF, POST delivers or reprints.
const QString kDelivery = QStringLiteral("/api/mobile/v1/field_delivery.php");
const QString kPanel = QStringLiteral("/api/mobile/v1/factory_panel.php");

// A list reply that carries no items, just the texts for the prompt. The tests compare these
// strings with the label, the button and the scanner title.
constexpr char kLeader[] =
    R"({"ok":true,"leader_required":true,"copy":{"title":"Líder: passe o crachá",)"
    R"("placeholder":"Crachá do líder","body":"A entrega precisa de um líder.","enter":"Identificar líder"}})";

/// Five rows; `extra` is spliced into the reply (e.g. "batch_limit":3,).
QByteArray listWith(const char *extra)
{
    // A non-empty extra must end with a comma, because it lands directly before "today"; an empty
    // one also gives valid JSON. Row 12 has no default date and row 14 has an unreadable one, so
    // both fall outside the plain case.
    return QByteArray(R"({"ok":true,)") + extra + R"("today":"2025-03-31","items":[
 {"id":5,"ref":"OS-5","title":"Armário","client":"Vale","default_date":"2025-03-05"},
 {"id":9,"ref":"OS-9","title":"Bancada","client":"Serra","default_date":"2025-03-28"},
 {"id":12,"ref":"OS-12","title":"Estante"},
 {"id":14,"ref":"OS-14","title":"Grade","default_date":"31/03"},
 {"id":21,"ref":"OS-21","title":"Portão","default_date":"2025-03-20"}]})";
}

// The parse result is dereferenced directly, so the text passed in must be a valid JSON object.
kjson::Object rowOf(const char *json)
{
    return kjson::parse(json)->as_object();
}

// Leaves the percent encoding in place, so expected bodies are written encoded: items%5B5%5D
// stands for items[5].
QString bodyOf(const KLocalHttpRequest &request)
{
    return QString::fromUtf8(request.body);
}

} // namespace

/// The awaiting-delivery tab: the leader prompt and its authorisation, batch selection and the
/// delivery dialog with its receipt.
class TestFactoryDelivery : public QObject {
    Q_OBJECT
private:
    // Holds the window and the server; created in init() and destroyed in cleanup(), so no widget
    // or recorded request carries over to the next test.
    std::unique_ptr<KScreenTestEnv> m_env;
    // The server handlers look these members up when a request arrives, so assigning a new
    // responder takes effect from the next request, even with the view already open.
    KLoopbackServer::Responder m_list;
    KLoopbackServer::Responder m_post;
    KLoopbackServer::Responder m_leader;
    // Counts calls of the callback handed to the view in openView().
    int m_done = 0;

    // Filters by method because GET and POST share the delivery path. Recorded order is kept, and
    // the tests rely on it when they take first() or last().
    QList<KLocalHttpRequest> requests(const QString &path, const QByteArray &method) const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            if (request.method == method)
                found << request;
        return found;
    }
    // Matches the start of the body, so fields after the action are ignored:
    // "action=leader_start&operator_payload=LEAD-1" counts as leader_start.
    int leaderPosts(const QString &action) const
    {
        int count = 0;
        for (const KLocalHttpRequest &request : requests(kPanel, "POST"))
            count += bodyOf(request).startsWith("action=" + action) ? 1 : 0;
        return count;
    }
    // Returns after the first load has ended, so the responders a test needs must be assigned
    // before this call. The "en" texts are the ones the tests compare with. Some tests delete the
    // returned view themselves to act out leaving the screen.
    DadiFactoryDelivery *openView()
    {
        auto *view =
            new DadiFactoryDelivery(DadiApi::instance(), DadiS("en"), [this] { ++m_done; });
        m_env->place(view);
        kWaitFor([&] { return !view->loading(); });
        return view;
    }
    // Skips pages that are already done, since a finished scanner can still be in the widget tree
    // when the next one opens; without that check a second finish() could go to the old page.
    // Gives null if none appears in time.
    DadiQrScanPage *scanPage() const
    {
        DadiQrScanPage *found = nullptr;
        kWaitFor([&] {
            for (DadiQrScanPage *candidate : m_env->window->findChildren<DadiQrScanPage *>())
                if (!candidate->done() && candidate->isVisible())
                    found = candidate;
            return found != nullptr;
        });
        return found;
    }
    // Searches the whole window, so it finds widgets in the dialog and the pickers as well as in
    // the view. Waits up to 2000 ms and returns null after that. To check that something is
    // absent, the tests call findChild directly, which avoids sitting out this wait.
    template <typename T = QPushButton>
    T *shown(const QString &name) const
    {
        T *found = nullptr;
        kWaitFor(
            [&] {
                found = nullptr;
                for (T *candidate : m_env->window->findChildren<T *>(name))
                    if (candidate->isVisibleTo(m_env->window.get()))
                        found = candidate;
                return found != nullptr;
            },
            2000);
        return found;
    }
    // Looks for existence, not visibility, so a dialog that is still closing would be found too. A
    // test that opens a second one should first wait for the old one to be gone or for its closing
    // to take effect.
    DadiDeliveryConfirmation *dialog() const
    {
        DadiDeliveryConfirmation *found = nullptr;
        kWaitFor([&] {
            found = m_env->window->findChild<DadiDeliveryConfirmation *>();
            return found != nullptr;
        });
        return found;
    }
    // A label that doesn't show up gives an empty string, so the comparison fails with a readable
    // message instead of a null dereference.
    QString labelText(const QString &name) const
    {
        QLabel *label = shown<QLabel>(name);
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so the rows of the
    // batch-limit test don't share state.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(700, 900));
        // The inset is set on the class, not on an instance, so it would outlive the environment
        // if it weren't reset here.
        DadiQrScanPage::setKeyboardInset(0);
        m_done = 0;
        // The default reply needs no leader and allows delivery with a limit of 3, fewer than the
        // five rows.
        m_list = [](const KLocalHttpRequest &) {
            return KScript::json(200, listWith(R"("can_deliver":true,"batch_limit":3,)"));
        };
        m_post = [](const KLocalHttpRequest &) { return KScript::json(200, R"({"ok":true})"); };
        m_leader = [](const KLocalHttpRequest &) { return KScript::json(200, R"({"ok":true})"); };
        // The lambda captures this rather than a copy of m_list; a copy would keep answering with
        // the default after a test assigns its own responder.
        m_env->server->on("GET", kDelivery,
                          [this](const KLocalHttpRequest &r) { return m_list(r); });
        m_env->server->on("POST", kDelivery,
                          [this](const KLocalHttpRequest &r) { return m_post(r); });
        m_env->server->on("POST", kPanel,
                          [this](const KLocalHttpRequest &r) { return m_leader(r); });
    }
    void cleanup() { m_env.reset(); }

    // Writing pads the year to four digits, so 987 becomes "0987". Reading accepts just the padded
    // form of a date that exists.
    void datesAreReadAndWrittenStrictly()
    {
        QCOMPARE(dadiIsoDate(QDate(2025, 3, 5)), QString("2025-03-05"));
        QCOMPARE(dadiIsoDate(QDate(987, 1, 2)), QString("0987-01-02"));
        QCOMPARE(dadiReadIsoDate("2025-03-31"), QDate(2025, 3, 31));
        // In turn: another format, missing zero padding, a day February doesn't have, a leading
        // space and empty text.
        for (const char *bad : {"31/03", "2025-3-5", "2025-02-30", " 2025-03-05", ""})
            QVERIFY2(!dadiReadIsoDate(bad).isValid(), bad);
    }

    void leaderIsAuthorisedByBadgeAndEndedOnce()
    {
        // Plays the server's memory of the authorisation: while false the list request is answered
        // with the prompt, and once LEAD-1 is accepted it is answered with the five rows.
        bool held = false;
        m_list = [&](const KLocalHttpRequest &) {
            return KScript::json(200,
                                 held ? listWith(R"("can_deliver":true,)") : QByteArray(kLeader));
        };
        m_leader = [&](const KLocalHttpRequest &r) {
            // Compares the entire body, so the field names and their order are checked along with
            // the badge text.
            if (bodyOf(r) == "action=leader_start&operator_payload=LEAD-1") {
                held = true;
                return KScript::json(200, R"({"ok":true})");
            }
            if (bodyOf(r).startsWith("action=leader_start"))
                return KScript::json(200, R"({"ok":false,"message":"Crachá sem permissão"})");
            return KScript::json(200, R"({"ok":true})");
        };
        DadiFactoryDelivery *view = openView();
        QVERIFY(view->copy());
        QVERIFY(!view->searchField()->isVisibleTo(m_env->window.get()));
        QCOMPARE(labelText("delivery-leader-text"), QString("A entrega precisa de um líder."));
        QPushButton *enter = shown("delivery-leader-enter");
        QCOMPARE(enter->text(), QString("Identificar líder"));

        // Backing out of the scanner sends nothing.
        enter->click();
        DadiQrScanPage *page = scanPage();
        QVERIFY(page);
        QCOMPARE(page->title(), QString("Líder: passe o crachá"));
        // Closing with nullopt stands for a cancelled scan, which must not be taken for a badge.
        KOverlayHost::close(page, std::nullopt);
        QVERIFY(kWaitFor([&] { return !view->busy(); }));
        QCOMPARE(requests(kPanel, "POST").size(), 0);

        // A refused badge shows the server text; the button stays.
        shown("delivery-leader-enter")->click();
        scanPage()->finish("LEAD-2");
        // Waiting for the recorded POST as well as for idle matters: the view could still look
        // idle just after finish(), before the request has gone out.
        QVERIFY(kWaitFor([&] { return !view->busy() && requests(kPanel, "POST").size() == 1; }));
        QCOMPARE(labelText("delivery-leader-text"), QString("Crachá sem permissão"));
        QVERIFY(shown("delivery-leader-enter")->isEnabled());

        shown("delivery-leader-enter")->click();
        scanPage()->finish("LEAD-1");
        QVERIFY(kWaitFor([&] { return !view->busy() && view->rows().size() == 5; }));
        QVERIFY(view->leaderActive());
        QVERIFY(!view->copy());
        // After acceptance the list is loaded again by itself, and that request tells the server
        // that this client can handle the leader prompt.
        QCOMPARE(requests(kDelivery, "GET").last().queryValue("leader_capable"), QString("1"));

        // Deleting the view is what triggers leader_end, so that request has to complete without
        // the view.
        delete view;
        QVERIFY(kWaitFor([&] { return leaderPosts("leader_end") == 1; }));
        // The wait above stops at the first request; settling and counting again catches a
        // duplicate.
        QVERIFY(kSettle());
        QCOMPARE(leaderPosts("leader_end"), 1);
    }

    void leaderAcceptedAfterTheViewWentIsEndedAtOnce()
    {
        m_list = [](const KLocalHttpRequest &) { return KScript::json(200, kLeader); };
        // The 150 ms delay keeps the acceptance in flight while the view is deleted. The wait for
        // leader_start below makes sure the request has reached the server first; deleting earlier
        // would test a different case.
        m_leader = [](const KLocalHttpRequest &) {
            return KScript::json(200, R"({"ok":true})").withDelay(150);
        };
        DadiFactoryDelivery *view = openView();
        shown("delivery-leader-enter")->click();
        scanPage()->finish("LEAD-1");
        QVERIFY(kWaitFor([&] { return leaderPosts("leader_start") == 1; }));
        delete view;
        QVERIFY(kWaitFor([&] { return leaderPosts("leader_end") == 1; }));

        // Without an authorisation, leaving sends nothing.
        m_env->server->clearRequests();
        delete openView();
        QVERIFY(kSettle());
        QCOMPARE(leaderPosts("leader_end"), 0);
    }

    // The limit is set against the five rows: 3 is below, so the note appears and select-all is
    // missing; 5 equals the row count, so all rows fit and no note is needed; without a limit the
    // outcome is the same as for 5.
    void selectionFollowsTheBatchLimit_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("note");
        QTest::newRow("limit 3") << QByteArray(R"("can_deliver":true,"batch_limit":3,)") << false
                                 << QString("Select up to 3 work orders per batch.");
        QTest::newRow("limit 5") << QByteArray(R"("can_deliver":true,"batch_limit":5,)") << true
                                 << QString();
        QTest::newRow("no limit") << QByteArray(R"("can_deliver":true,)") << true << QString();
    }
    void selectionFollowsTheBatchLimit()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, selectAll);
        QFETCH(QString, note);
        m_list = [&](const KLocalHttpRequest &) {
            return KScript::json(200, listWith(extra.constData()));
        };
        DadiFactoryDelivery *view = openView();
        // Checks presence in both directions: the note must exist when one is expected and must
        // not exist otherwise.
        QCOMPARE(view->window()->findChild<QLabel *>("delivery-limit") != nullptr, !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(labelText("delivery-limit"), note);
        QCOMPARE(labelText("delivery-count"), QString("0 selected"));
        QVERIFY(!shown("delivery-batch")->isEnabled());
        QCOMPARE(m_env->window->findChild<QPushButton *>("delivery-select-all") != nullptr,
                 selectAll);
        if (selectAll) {
            shown("delivery-select-all")->click();
            QCOMPARE(view->selected().size(), 5);
            QCOMPARE(shown("delivery-select-all")->text(), QString("Clear selection"));
            shown("delivery-select-all")->click();
            QVERIFY(view->selected().isEmpty());
            return;
        }
        // Three ticks reach the limit, so the unticked boxes 14 and 21 are disabled while ticked
        // ones stay usable. Unticking 9 leaves two, below the limit, and box 14 opens again.
        for (int id : {5, 9, 12})
            shown<QCheckBox>(QString("delivery-check-%1").arg(id))->click();
        QCOMPARE(labelText("delivery-count"), QString("3 selected"));
        QVERIFY(!shown<QCheckBox>("delivery-check-14")->isEnabled());
        QVERIFY(!shown<QCheckBox>("delivery-check-21")->isEnabled());
        QVERIFY(shown<QCheckBox>("delivery-check-5")->isEnabled());
        shown<QCheckBox>("delivery-check-9")->click();
        QVERIFY(shown<QCheckBox>("delivery-check-14")->isEnabled());
    }

    void searchClearsTicksAndLoadsOnSubmit()
    {
        KManualClock clock;
        DadiFactoryDelivery *view = openView();
        // Gives the typing below a tick to clear; otherwise the empty selection would prove
        // nothing.
        view->toggle(5, true);
        const qsizetype gets = requests(kDelivery, "GET").size();
        QTest::keyClicks(view->searchField(), "OS-9");
        QVERIFY(view->selected().isEmpty());
        // Typing alone never searches, however long the user pauses.
        clock.advance(std::chrono::minutes(1));
        QVERIFY(kSettle());
        QCOMPARE(requests(kDelivery, "GET").size(), gets);
        QTest::keyClick(view->searchField(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return requests(kDelivery, "GET").size() == gets + 1; }));
        QCOMPARE(requests(kDelivery, "GET").last().queryValue("q"), QString("OS-9"));

        // Two searches answered in reverse: the newer list stays.
        m_list = [](const KLocalHttpRequest &r) {
            // The slow answer has five rows and the fast one none, so the row count at the end
            // shows which reply won.
            return r.queryValue("q") == "slow"
                       ? KScript::json(200, listWith(R"("can_deliver":true,)")).withDelay(300)
                       : KScript::json(
                             200,
                             R"({"ok":true,"items":[],"texts":{"list_empty":"Nenhuma OS aguardando"}})");
        };
        const qsizetype asked = requests(kDelivery, "GET").size();
        view->searchField()->setText("slow");
        // Detached rather than awaited, so the second load can overlap the first. The wait after
        // it makes sure "slow" has been asked before the search text changes.
        kDetach(view->load(), "slow search");
        QVERIFY(kWaitFor([&] { return requests(kDelivery, "GET").size() == asked + 1; }));
        view->searchField()->setText("fast");
        kDetach(view->load(), "fast search");
        QVERIFY(kSettle());
        QCOMPARE(view->rows().size(), 0);
        QCOMPARE(labelText("delivery-empty"), QString("Nenhuma OS aguardando"));
    }

    // A single row offers its own date, or today when that can't be read. With two rows the shared
    // date starts at today, while each row keeps its own start: 2025-03-05 for row 5 and today for
    // row 14.
    void datesStartFromTheRowsOrToday()
    {
        const QDate today(2025, 3, 31);
        const area::dadi_factory::FactoryDeliveryOrder dated =
            area::dadi_factory::FactoryDeliveryOrder::fromJson(
                rowOf(R"({"id":5,"ref":"OS-5","default_date":"2025-03-05"})"));
        const area::dadi_factory::FactoryDeliveryOrder odd =
            area::dadi_factory::FactoryDeliveryOrder::fromJson(
                rowOf(R"({"id":14,"ref":"OS-14","default_date":"31/03"})"));
        DadiDeliveryConfirmation one(DadiApi::instance(), DadiS("en"), {dated}, today, {});
        QCOMPARE(one.sharedDate(), QDate(2025, 3, 5));
        // The shared or per-row choice appears with more than one row; here there is nothing to
        // choose.
        QVERIFY(!one.findChild<QRadioButton *>());
        DadiDeliveryConfirmation unreadable(DadiApi::instance(), DadiS("en"), {odd}, today, {});
        QCOMPARE(unreadable.sharedDate(), today);
        DadiDeliveryConfirmation two(DadiApi::instance(), DadiS("en"), {dated, odd}, today, {});
        QCOMPARE(two.sharedDate(), today);
        QCOMPARE(two.dateOf(5), QDate(2025, 3, 5));
        QCOMPARE(two.dateOf(14), today);
        QCOMPARE(two.findChildren<QRadioButton *>().size(), 2);
        // Switching modes keeps both sets of dates.
        two.setPerItem(true);
        // Changes row 5 in per-row mode. The shared date must still be today after switching back,
        // and the new date must return with the mode.
        two.setDate(5, QDate(2025, 4, 1));
        two.setPerItem(false);
        QCOMPARE(two.sharedDate(), today);
        two.setPerItem(true);
        QCOMPARE(two.dateOf(5), QDate(2025, 4, 1));
    }

    void oneRowDeliversWithItsDateAndShowsTheReceipt()
    {
        // Both operations post to one path, so the body's op tells them apart. The delivery reply
        // mixes a success, a refusal and a failed print to bring up every part of the receipt at
        // once.
        m_post = [](const KLocalHttpRequest &r) {
            if (bodyOf(r).startsWith("op=reprint_batch"))
                return KScript::json(200, R"({"ok":true})");
            return KScript::json(
                200,
                R"({"ok":true,"message":"Entrega registrada.","results":[)"
                R"({"ticket_id":5,"ok":true},{"ticket_id":9,"ok":false,"message":"Prazo vencido"}],)"
                R"("delivery_ids":[812,813],"print":{"ok":false}})");
        };
        bool pdfOk = false;
        m_list = [&](const KLocalHttpRequest &r) {
            // The same GET path serves the PDF when the pdf parameter is filled; pdfOk switches
            // between an HTML page and a minimal PDF.
            if (!r.queryValue("pdf").isEmpty())
                return pdfOk ? KScript::raw(200, "application/pdf", "%PDF-1.4\n%%EOF\n")
                             : KScript::raw(200, "text/html", "<html>");
            return KScript::json(200, listWith(R"("can_deliver":true,"batch_limit":3,)"));
        };
        DadiFactoryDelivery *view = openView();
        shown<QToolButton>("delivery-one-5")->click();
        DadiDeliveryConfirmation *dlg = dialog();
        QVERIFY(dlg);
        QCOMPARE(shown("delivery-date-shared")->text(), QString("Delivery date · 2025-03-05"));
        // Taken before confirming; the reload check at the end counts from here.
        const qsizetype gets = requests(kDelivery, "GET").size();
        shown("delivery-confirm")->click();
        QVERIFY(kWaitFor([&] { return dlg->result().has_value(); }));
        QCOMPARE(bodyOf(requests(kDelivery, "POST").first()),
                 QString("op=deliver_batch&items%5B5%5D=2025-03-05"));
        QCOMPARE(labelText("delivery-message"), QString("Entrega registrada."));
        // OS-9 is not among the dialog's rows: its id stands in for the reference.
        QCOMPARE(labelText("delivery-failed"), QString("9 · Prazo vencido"));
        QCOMPARE(labelText("delivery-print-line"), QString("The print job could not be sent."));
        QVERIFY(!dlg->mayGoBack());

        shown("delivery-reprint")->click();
        QVERIFY(kWaitFor([&] { return dlg->printed() && !dlg->busy(); }));
        // The ids 812 and 813 from the delivery reply are joined by a comma, encoded as %2C. Their
        // number also gives the "2 notes" in the line below.
        QCOMPARE(bodyOf(requests(kDelivery, "POST").last()),
                 QString("op=reprint_batch&deliveries=812%2C813"));
        QCOMPARE(labelText("delivery-print-line"), QString("2 notes sent together for printing."));
        QVERIFY(!m_env->window->findChild<QPushButton *>("delivery-reprint"));

        // A page that is no PDF fails the action and keeps the dialog usable.
        shown("delivery-pdf")->click();
        QVERIFY(kWaitFor([&] { return dlg->error().has_value() && !dlg->busy(); }));
        QCOMPARE(*dlg->error(), QString("Unable to load."));
        QCOMPARE(requests(kDelivery, "GET").last().queryValue("pdf"), QString("812,813"));
        pdfOk = true;
        shown("delivery-pdf")->click();
        KPdfPreviewPage *preview = nullptr;
        // The assignment inside the predicate is intended: it keeps the pointer and ends the wait
        // once the preview exists.
        QVERIFY(
            kWaitFor([&] { return (preview = m_env->window->findChild<KPdfPreviewPage *>()); }));
        // The file name uses the first delivery id, 812, even though the document covers two.
        QCOMPARE(preview->fileName(), QString("provisional-delivery-notes-812.pdf"));
        QCOMPARE(preview->title(), QString("Provisional delivery notes PDF"));
        // The dialog stays busy for as long as the preview is open and is released when it closes.
        QVERIFY(dlg->busy());
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kWaitFor([&] { return !dlg->busy(); }));

        shown("delivery-close")->click();
        // Three GETs since the count was taken: the refused PDF, the accepted PDF and the list
        // reload after closing.
        QVERIFY(
            kWaitFor([&] { return m_done == 1 && requests(kDelivery, "GET").size() == gets + 3; }));
        (void)view;
    }

    void datePickerStartsAtTheButtonsDateAndKeepsTheRange()
    {
        DadiFactoryDelivery *view = openView();
        view->toggle(5, true);
        // Row 14 has the unreadable date "31/03", so its per-row date starts at the reply's today.
        view->toggle(14, true);
        shown("delivery-batch")->click();
        DadiDeliveryConfirmation *dlg = dialog();
        shown<QRadioButton>("delivery-mode-each")->click();
        QCOMPARE(shown("delivery-date-5")->text(), QString("2025-03-05"));
        shown("delivery-date-5")->click();
        QCalendarWidget *calendar = shown<QCalendarWidget>("delivery-calendar");
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), QDate(2025, 3, 5));
        QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2199, 12, 31));
        QCOMPARE(labelText("delivery-date-help"), QString("Delivery date · OS-5"));
        // Selecting in the calendar is not yet a change; the date is taken over when OK is
        // clicked.
        calendar->setSelectedDate(QDate(2025, 4, 2));
        shown("delivery-date-ok")->click();
        QVERIFY(kWaitFor([&] { return dlg->dateOf(5) == QDate(2025, 4, 2); }));
        QCOMPARE(shown("delivery-date-5")->text(), QString("2025-04-02"));
        // A cancelled picker changes nothing.
        shown("delivery-date-14")->click();
        shown("delivery-date-cancel")->click();
        QVERIFY(kSettle());
        QCOMPARE(dlg->dateOf(14), QDate(2025, 3, 31));
        shown("delivery-confirm")->click();
        QVERIFY(kWaitFor([&] { return requests(kDelivery, "POST").size() == 1; }));
        // Shows that per-row mode sends different dates: the picked one for row 5 and the
        // untouched default for row 14.
        QCOMPARE(bodyOf(requests(kDelivery, "POST").first()),
                 QString("op=deliver_batch&items%5B5%5D=2025-04-02&items%5B14%5D=2025-03-31"));
    }

    void twoRowsInSharedModeSendOneDate()
    {
        m_post = [](const KLocalHttpRequest &) {
            return KScript::json(
                200, R"({"ok":true,"message":"Feito.","results":[],"delivery_ids":[]})");
        };
        DadiFactoryDelivery *view = openView();
        view->toggle(5, true);
        view->toggle(9, true);
        shown("delivery-batch")->click();
        DadiDeliveryConfirmation *dlg = dialog();
        QVERIFY(shown<QRadioButton>("delivery-mode-each"));
        shown("delivery-confirm")->click();
        QVERIFY(kWaitFor([&] { return dlg->result().has_value(); }));
        // The rows' own dates, 2025-03-05 and 2025-03-28, are ignored in shared mode; both go out
        // with today's date.
        QCOMPARE(bodyOf(requests(kDelivery, "POST").first()),
                 QString("op=deliver_batch&items%5B5%5D=2025-03-31&items%5B9%5D=2025-03-31"));
        // No delivery ids: the message only, no print line and no buttons.
        QCOMPARE(labelText("delivery-message"), QString("Feito."));
        QVERIFY(!m_env->window->findChild<QLabel *>("delivery-print-line"));
        QVERIFY(!m_env->window->findChild<QPushButton *>("delivery-pdf"));
    }

    void failedDeliveryStaysSentAndClosesWithTrue()
    {
        // A 502 leaves open whether the delivery was recorded, so the dialog treats it as sent:
        // confirm disappears, which prevents a second POST, and closing reloads the list.
        m_post = [](const KLocalHttpRequest &) { return KScript::json(502, "{}"); };
        DadiFactoryDelivery *view = openView();
        const qsizetype gets = requests(kDelivery, "GET").size();
        shown<QToolButton>("delivery-one-9")->click();
        DadiDeliveryConfirmation *dlg = dialog();
        shown("delivery-confirm")->click();
        QVERIFY(kWaitFor([&] { return dlg->error().has_value() && !dlg->busy(); }));
        QCOMPARE(
            *dlg->error(),
            QString("Delivery could not be confirmed. Reload the list to check each work order."));
        QVERIFY(!m_env->window->findChild<QPushButton *>("delivery-confirm"));
        QVERIFY(!dlg->mayGoBack());
        QCOMPARE(shown("delivery-close")->text(), DadiS("en").cancel());
        // Escape must do nothing at this point, as leaving that way could skip the reload that
        // shows the real state.
        QTest::keyClick(shown("delivery-close"), Qt::Key_Escape);
        QVERIFY(kSettle());
        QVERIFY(m_env->window->findChild<DadiDeliveryConfirmation *>());
        shown("delivery-close")->click();
        QVERIFY(
            kWaitFor([&] { return m_done == 1 && requests(kDelivery, "GET").size() == gets + 1; }));
        QCOMPARE(requests(kDelivery, "POST").size(), 1);

        // Esc or Cancel before confirming closes without a request or a reload.
        shown<QToolButton>("delivery-one-5")->click();
        QVERIFY(dialog());
        QTest::keyClick(shown("delivery-close"), Qt::Key_Escape);
        // Waits until the first dialog is gone, so that the next dialog() call can't pick it up.
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<DadiDeliveryConfirmation *>(); }));
        shown<QToolButton>("delivery-one-5")->click();
        QVERIFY(dialog());
        shown("delivery-close")->click();
        // Nothing is expected to happen here, so there is no condition to wait for; settling gives
        // a stray request or callback time to show.
        QVERIFY(kSettle());
        QCOMPARE(requests(kDelivery, "POST").size(), 1);
        QCOMPARE(m_done, 1);
        (void)view;
    }

    void plainRowsWithoutPermission()
    {
        // Without can_deliver in the reply the rows are still listed, but with no checkboxes and
        // no batch button.
        m_list = [](const KLocalHttpRequest &) { return KScript::json(200, listWith("")); };
        openView();
        // Waiting for a row title first proves the list was built; on an empty window the absence
        // checks below would pass for the wrong reason.
        QVERIFY(shown<QLabel>("delivery-row-title"));
        QVERIFY(!m_env->window->findChild<QCheckBox *>());
        QVERIFY(!m_env->window->findChild<QPushButton *>("delivery-batch"));
    }
};

// Supplies main() with the application object that widgets need. The generated moc source is
// included below because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestFactoryDelivery)
#include "tst_factory_delivery.moc"
