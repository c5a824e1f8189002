/*
 * Drives the work-order lookup screen against a loopback server whose answers are scripted per
 * test, then checks what the user would see and what went over the wire. Before each test, init()
 * fills the planned page and the two responders and builds a new environment. The server handlers
 * read those members when a request arrives, so a test can swap an answer midway and the next
 * request gets it. Tests act through widgets found by object name, direct calls on the screen or
 * panel, and simulated scanner bursts. They then compare the request log, the recorded screens,
 * the snack and the dialog texts.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/model/dadi_api.h"
#include "dadi/station_helpers.h"
#include "screens/dadi_ticket/batch_options_dialog.h"
#include "screens/dadi_ticket/planned_demands.h"
#include "screens/dadi_ticket/ticket_lookup_screen.h"
#include "ui/scan/hid_scanner.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// Lookup, planned list and batch calls all share this path; the `op` query value tells the GETs
// apart and the body's `action` field tells the POSTs apart.
const QString kStation = QStringLiteral("/api/mobile/v1/station.php");

// The planned orders' page (the test's own copy of the sample workspace's).
QByteArray samplePlanned()
{
    return kFixture(QStringLiteral("dadi/planned.json"));
}

/// The sample page with only the rows whose ids are listed (0 for the row without one).
QByteArray plannedWith(const QList<qint64> &ids)
{
    // The fixture has to parse to an object holding a `planned` array, since the parse result is
    // dereferenced straight away.
    kjson::Object page = kjson::parse(samplePlanned())->as_object();
    kjson::Array kept;
    for (const kjson::Value &row : page["planned"].as_array()) {
        // The id is read through the model's own parser, so this filter sees the same id as other
        // code that uses fromJson. Rows keep the page's order, whatever the order of `ids`.
        if (ids.contains(DadiPlannedRow::fromJson(row.as_object()).id))
            kept.push_back(row);
    }
    page["planned"] = kept;
    return kjson::serialize(page);
}

QString bodyOf(const KLocalHttpRequest &request)
{
    return QString::fromUtf8(request.body);
}

} // namespace

/// The work-order lookup and its planned demands: lookups and what they open, refusals, the
/// rows' look and arrangements, the selection and the batch flow through the badge and the
/// options dialog.
class TestTicketLookup : public QObject {
    Q_OBJECT
private:
    // Declared before the responders, so the destructor would destroy it after them; cleanup()
    // drops it earlier, while everything its handlers read still exists.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body of each `op=planned` answer. Assigning it changes nothing on screen until the panel
    // loads again.
    QByteArray m_planned;
    // Answers GETs on the station path whose `op` is anything but `planned`.
    KLoopbackServer::Responder m_lookup;
    KLoopbackServer::Responder m_post;

    // Can be called again inside a test to get another window size. The responders and the planned
    // page are kept, but the environment and the pointers into it are replaced.
    void start(QSize size = QSize(1000, 1200))
    {
        // Destroys the old environment before the new one is built; the assignment alone would
        // construct the second while the first was still alive.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_env->recordScreens();
        // Set on the class rather than on one page, so replacing the environment is not enough to
        // bring it back to zero.
        DadiQrScanPage::setKeyboardInset(0);
        m_env->server->on("GET", kStation, [this](const KLocalHttpRequest &request) {
            if (request.queryValue("op") == "planned")
                return KScript::json(200, m_planned);
            return m_lookup(request);
        });
        // Wrapped in a lambda instead of passing m_post itself: a later assignment to the member
        // is then used by the handler already registered.
        m_env->server->on("POST", kStation,
                          [this](const KLocalHttpRequest &r) { return m_post(r); });
    }
    // Returns once the first planned load is over, so callers can look for rows at once and
    // gets("planned") starts from 1.
    TicketLookupScreen *openScreen()
    {
        auto *screen = new TicketLookupScreen(DadiApi::instance(), DadiS("en"), "Lookup");
        m_env->place(screen);
        kWaitFor([&] { return !screen->plannedLoading(); });
        return screen;
    }
    // A running total over the environment's request log, so tests compare against 1 after opening
    // and 2 after one reload.
    int gets(const QString &op) const
    {
        int count = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kStation))
            count += request.method == "GET" && request.queryValue("op") == op ? 1 : 0;
        return count;
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kStation)) {
            if (request.method == "POST")
                found << request;
        }
        return found;
    }
    // Gives nullptr when no row matches. An unset `rowId` property converts to 0, so asking for id
    // 0 would match such a row too.
    static QWidget *row(const QWidget *panel, qint64 id)
    {
        for (QWidget *found : panel->findChildren<QWidget *>("planned-row")) {
            if (found->property("rowId").toLongLong() == id)
                return found;
        }
        return nullptr;
    }
    // Goes to the scanner singleton and not to a widget, so the code under test decides who
    // receives it: the lookup screen in one test, the open badge page in the batch tests.
    static void wedge(const QString &text)
    {
        HidScanner::instance().handleBurst(text, QStringLiteral("enter"), int(text.size()), 8.0);
    }
    // Skips pages that are done or hidden, because a finished page may still be a child of the
    // window when a second batch begins. Gives nullptr if none turns up in time.
    DadiQrScanPage *scanPage() const
    {
        DadiQrScanPage *found = nullptr;
        kWaitFor([&] {
            for (DadiQrScanPage *candidate : m_env->window->findChildren<DadiQrScanPage *>()) {
                if (!candidate->done() && candidate->isVisible())
                    found = candidate;
            }
            return found != nullptr;
        });
        return found;
    }
    // Waits for the button to exist and be visible. After a timeout the result may be nullptr or a
    // button that is still hidden.
    QPushButton *dialogButton(const QString &name) const
    {
        QPushButton *found = nullptr;
        kWaitFor([&] {
            found = m_env->window->findChild<QPushButton *>(name);
            return found && found->isVisible();
        });
        return found;
    }

private Q_SLOTS:
    void init()
    {
        m_planned = samplePlanned();
        // `OS-1001` opens plainly, a text containing `m=9` stands for a scanned address, `1003`
        // answers with its id as a string, `down` is a server error, and anything else is refused
        // with a machine word.
        m_lookup = [](const KLocalHttpRequest &request) {
            const QString q = request.queryValue("q");
            if (q == "OS-1001")
                return KScript::json(200, R"({"ok":true,"ticket_id":1001})");
            if (q.contains("m=9"))
                return KScript::json(200, R"({"ok":true,"ticket_id":1002})");
            if (q == "1003")
                return KScript::json(200,
                                     R"({"ok":true,"ticket_id":"1003","message":"Use o número"})");
            if (q == "down")
                return KScript::json(500, R"({"error":"boom"})");
            return KScript::json(200, R"({"ok":false,"error":"not_found"})");
        };
        // `weld` lists 9 twice among its eligible ids and `paint` lists none, which feeds the
        // checks on counting, on choosable options and on the ids sent. The apply answer splits
        // the two tickets: 5 applied, 9 skipped with a reason.
        m_post = [](const KLocalHttpRequest &request) {
            if (QString::fromUtf8(request.body).startsWith("action=batch_options"))
                return KScript::json(200, R"({"ok":true,"operator":{"name":"Ana Souza"},"options":[
                    {"step_key":"weld","label":"Solda","ticket_ids":[5,9],"eligible_ticket_ids":[5,9,9]},
                    {"step_key":"paint","label":"Pintura","ticket_ids":[5,9],"eligible_ticket_ids":[]}]})");
            return KScript::json(200, R"({"ok":true,"applied":[{"ticket_id":5}],
                    "skipped":[{"ticket_id":9,"reason":"Etapa concluída"}]})");
        };
        // Comes last so that the first request already finds both responders and the page filled
        // in.
        start();
    }
    void cleanup() { m_env.reset(); }

    void helpers()
    {
        // Eight digits are read with alpha last: `10B98180` gives red 10, green B9, blue 81, alpha
        // 80. QColor's own eight-digit form puts alpha first, so handing it the string unchanged
        // would give another colour.
        QCOMPARE(PlannedDemandsPanel::chipColor("#10B98180", Qt::red),
                 QColor(0x10, 0xB9, 0x81, 0x80));
        QCOMPARE(PlannedDemandsPanel::chipColor("10B981", Qt::red), QColor(0x10, 0xB9, 0x81));
        // A wrong digit count gives the fallback, and so does a colour name, even one QColor
        // itself knows.
        QCOMPARE(PlannedDemandsPanel::chipColor("#12345", Qt::red), QColor(Qt::red));
        QCOMPARE(PlannedDemandsPanel::chipColor("green", Qt::red), QColor(Qt::red));
        // Takes the first letters of the first two words and keeps their case. Extra spaces don't
        // count but `de` does, hence `ld` and not `ls`.
        QCOMPARE(PlannedDemandsPanel::initials(" lucas  de souza "), QString("ld"));
        QCOMPARE(PlannedDemandsPanel::initials("Ana"), QString("A"));
        QCOMPARE(PlannedDemandsPanel::bsBadge(u"info").bg, QColor("#0DCAF0"));
        QCOMPARE(PlannedDemandsPanel::bsBadge(u"info").fg, QColor(Qt::black));
        QCOMPARE(PlannedDemandsPanel::bsBadge(u"").bg, QColor("#6C757D"));
        // Pins both edges: 901 is wide, 900 and 577 are medium, 576 is narrow.
        QCOMPARE(PlannedDemandsPanel::arrangementFor(901), PlannedDemandsPanel::Arrangement::Wide);
        QCOMPARE(PlannedDemandsPanel::arrangementFor(900),
                 PlannedDemandsPanel::Arrangement::Medium);
        QCOMPARE(PlannedDemandsPanel::arrangementFor(577),
                 PlannedDemandsPanel::Arrangement::Medium);
        QCOMPARE(PlannedDemandsPanel::arrangementFor(576),
                 PlannedDemandsPanel::Arrangement::Narrow);
    }

    void lookupOpensTheTicket()
    {
        TicketLookupScreen *screen = openScreen();
        QCOMPARE(gets("planned"), 1);
        screen->find("  ");
        // Lets pending work finish first; a count of zero taken straight after the call would
        // prove nothing.
        QVERIFY(kSettle());
        QCOMPARE(gets("lookup"), 0);

        screen->field()->setText("OS-1001");
        screen->findChild<QPushButton *>("ticket-lookup-open")->click();
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kStation).last()),
                 QString("op=lookup&q=OS-1001"));
        // The screen stays busy, with scanning disabled, for as long as the opened ticket lies on
        // top; popping it releases both lookup and scan.
        QVERIFY(screen->busy());
        QVERIFY(!screen->findChild<QPushButton *>("ticket-lookup-scan")->isEnabled());
        const kjson::Object values = m_env->made.last().values;
        QCOMPARE(kjson::integer(kjson::at(values, "ticketId")), 1001);
        QCOMPARE(kjson::str(kjson::at(values, "step")), QString());
        QCOMPARE(kjson::integer(kjson::at(values, "focusMaterialId")), 0);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        QVERIFY(kSettle());
        // Coming back from a looked-up ticket does not reload the planned list, unlike coming back
        // from a planned row.
        QCOMPARE(gets("planned"), 1);

        // A scanned address focuses its material.
        wedge("https://acme.brisel.test/app/os/OS-1002?m=9");
        // `made` keeps the first screen after it was popped, so the second opening brings the size
        // to 2.
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2 && m_env->top(); }));
        QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "ticketId")), 1002);
        // The server's answer carries just the ticket id, so the 9 has to come from the scanned
        // address itself.
        QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "focusMaterialId")), 9);
    }

    void refusedLookupsShowWhy_data()
    {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("shown");
        // The id arrives as the string "1003" and does not count as an id: no ticket opens, and
        // the server's own message is shown.
        QTest::newRow("id as text") << "1003"
                                    << "Use o número";
        // The bare code `not_found` is not put before the user; the general text replaces it, as
        // it does for a 500.
        QTest::newRow("machine word") << "x"
                                      << "Unable to load.";
        QTest::newRow("server down") << "down"
                                     << "Unable to load.";
    }
    void refusedLookupsShowWhy()
    {
        QFETCH(QString, q);
        QFETCH(QString, shown);
        TicketLookupScreen *screen = openScreen();
        screen->find(q);
        QVERIFY(kWaitFor([&] { return !screen->busy() && !m_env->snack().isEmpty(); }));
        QCOMPARE(m_env->snack(), shown);
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        QVERIFY(m_env->made.isEmpty());
    }

    void plannedRowsLookAndOpen()
    {
        TicketLookupScreen *screen = openScreen();
        PlannedDemandsPanel *panel = screen->planned();
        QVERIFY(panel);
        // The default window is 1000 wide, above the 900 limit, so the column heads are present.
        QCOMPARE(panel->arrangement(), PlannedDemandsPanel::Arrangement::Wide);
        QCOMPARE(panel->findChild<QLabel *>("planned-col-col_code")->text(), QString("CÓDIGO"));
        // The row without an id is listed as well, and is part of the six.
        QCOMPARE(panel->findChildren<QWidget *>("planned-row").size(), 6);
        const auto status = [&](qint64 id) {
            return row(panel, id)->findChild<KChipLabel *>("planned-status");
        };
        QCOMPARE(status(5)->chipStyle().tone.bg, QColor("#1E40AF"));
        QCOMPARE(status(5)->chipStyle().tone.fg, QColor(Qt::white));
        QCOMPARE(status(9)->chipStyle().tone.bg, QColor("#64748B"));
        QCOMPARE(row(panel, 5)->findChildren<QWidget *>("planned-face").size(), 8);
        // Checks that the alpha of the chip's colour survives as far as the label, rather than
        // being flattened to an opaque tone.
        QCOMPARE(row(panel, 5)
                     ->findChild<QLabel *>("planned-chip")
                     ->property("chipBackground")
                     .value<QColor>()
                     .alpha(),
                 0x80);
        QCOMPARE(panel->code(42), QString("#42"));
        // The row without an id cannot be opened.
        QVERIFY(!row(panel, 0)->findChild<QPushButton *>("planned-open")->isEnabled());

        auto *access = row(panel, 9)->findChild<QPushButton *>("planned-open");
        QCOMPARE(access->text(), QString("Acessar"));
        access->click();
        QVERIFY(kWaitFor([&] { return m_env->top() != nullptr; }));
        QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "ticketId")), 9);
        m_env->navigator->pop();
        // Returning from a ticket opened here reloads the list, taking the total from 1 to 2.
        QVERIFY(kWaitFor([&] { return gets("planned") == 2; }));
    }

    void arrangementsFollowTheWindow_data()
    {
        QTest::addColumn<int>("width");
        // The enum travels through the data table as an int and is compared as one.
        QTest::addColumn<int>("arrangement");
        QTest::addColumn<bool>("wideLookup");
        QTest::newRow("901") << 901 << int(PlannedDemandsPanel::Arrangement::Wide) << true;
        QTest::newRow("900") << 900 << int(PlannedDemandsPanel::Arrangement::Medium) << false;
        QTest::newRow("576") << 576 << int(PlannedDemandsPanel::Arrangement::Narrow) << false;
    }
    void arrangementsFollowTheWindow()
    {
        QFETCH(int, width);
        QFETCH(int, arrangement);
        QFETCH(bool, wideLookup);
        // Replaces the 1000-wide environment that init() has already built, so it must run before
        // the screen is opened.
        start(QSize(width, 1000));
        TicketLookupScreen *screen = openScreen();
        QVERIFY(screen->planned());
        QCOMPARE(int(screen->planned()->arrangement()), arrangement);
        QCOMPARE(screen->wideLookup(), wideLookup);
        // Of these three widths, the head box for ticking all rows exists at 901 alone.
        QCOMPARE(screen->planned()->findChild<QWidget *>("planned-tick-all") != nullptr,
                 wideLookup);
    }

    void selectionFollowsTheRows()
    {
        TicketLookupScreen *screen = openScreen();
        PlannedDemandsPanel *panel = screen->planned();
        // The bar is absent while nothing is selected, so it can be looked up only after the
        // toggles.
        QVERIFY(!panel->findChild<QWidget *>("planned-batch-bar"));
        panel->toggle(5);
        panel->toggle(9);
        auto *bar = panel->findChild<QWidget *>("planned-batch-bar");
        QVERIFY(bar);
        QCOMPARE(bar->findChild<QLabel *>("planned-batch-count")->text(),
                 QString("2 selecionadas"));
        QVERIFY(bar->findChild<QPushButton *>("planned-batch-pause"));
        QVERIFY(bar->findChild<QPushButton *>("planned-batch-start"));
        QCOMPARE(bar->findChildren<QLabel *>("batch-tag").size(), 2);

        // A reload without row 9 drops it; the head box takes every id above 0.
        m_planned = plannedWith({5, 11, 0});
        kAwait(screen->loadPlanned());
        QCOMPARE(panel->selection(), QList<qint64>{5});
        panel->toggleAll();
        QCOMPARE(panel->selection(), (QList<qint64>{5, 11}));
        QVERIFY(panel->allTicked());
        // With every selectable row ticked, the same call clears the selection instead.
        panel->toggleAll();
        QVERIFY(panel->selection().isEmpty());

        m_planned = plannedWith({0});
        kAwait(screen->loadPlanned());
        // With no selectable row, "all ticked" is false rather than true by default, and toggling
        // selects nothing.
        QVERIFY(!panel->allTicked());
        panel->toggleAll();
        QVERIFY(panel->selection().isEmpty());
    }

    void batchRunsThroughTheBadgeAndTheOptions()
    {
        TicketLookupScreen *screen = openScreen();
        PlannedDemandsPanel *panel = screen->planned();
        panel->toggle(5);
        panel->toggle(9);
        panel->findChild<QPushButton *>("planned-batch-pause")->click();
        DadiQrScanPage *page = scanPage();
        QVERIFY(page);
        QCOMPARE(page->title(), QString("Leia o crachá"));
        wedge("EMP-0042");
        // The badge scan triggers the options request; nothing is posted before it.
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        // `%5B%5D` is the encoded `[]`, and the field is repeated once per ticket.
        QCOMPARE(bodyOf(posts().first()),
                 QString("action=batch_options&batch_type=pause&operator_payload=EMP-0042"
                         "&ticket_ids%5B%5D=5&ticket_ids%5B%5D=9"));
        QLabel *operatorName = nullptr;
        QVERIFY(kWaitFor([&] {
            operatorName = m_env->window->findChild<QLabel *>("batch-operator");
            return operatorName && operatorName->isVisible();
        }));
        QCOMPARE(operatorName->text(), QString("Ana Souza"));
        auto *dialog = m_env->window->findChild<DadiBatchDialog *>("batch-dialog");
        QVERIFY(dialog);
        // Confirm stays disabled until an option has been chosen.
        QVERIFY(!dialogButton("batch-confirm")->isEnabled());
        dialog->choose("paint"); // no eligible ids: not choosable
        QVERIFY(dialog->chosen().isEmpty());
        QStringList counts;
        for (QLabel *pill : dialog->findChildren<QLabel *>("batch-option-count"))
            counts << pill->text();
        // The count is of distinct eligible ids: weld's 5, 9, 9 makes 2, and paint's empty list
        // makes 0.
        QCOMPARE(counts, (QStringList{"2 OS", "0 OS"}));
        dialog->choose("weld");
        dialogButton("batch-confirm")->click();
        // Waits for both, since the server logs the request before the dialog has handled the
        // answer.
        QVERIFY(kWaitFor([&] { return posts().size() == 2 && dialog->result().has_value(); }));
        // Ticket 9 is sent once although the eligible list names it twice.
        QCOMPARE(
            bodyOf(posts().last()),
            QString("action=batch_apply&batch_type=pause&step_key=weld&operator_payload=EMP-0042"
                    "&ticket_ids%5B%5D=5&ticket_ids%5B%5D=9"));
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<QLabel *>("batch-skipped-text"); }));
        QCOMPARE(m_env->window->findChild<QLabel *>("batch-applied-text")->text(),
                 QString("1 OS atualizadas\nOS-5"));
        QCOMPARE(m_env->window->findChild<QLabel *>("batch-skipped-text")->text(),
                 QString("1 OS ignoradas\n• OS-9 — Etapa concluída"));
        dialogButton("batch-result-close")->click();
        // Closing the result reloads the list and empties the selection, so the same tickets are
        // not still ticked for another batch.
        QVERIFY(kWaitFor([&] { return gets("planned") == 2; }));
        QVERIFY(panel->selection().isEmpty());
    }

    void batchFailuresStayInTheDialog()
    {
        m_post = [](const KLocalHttpRequest &request) {
            if (QString::fromUtf8(request.body).startsWith("action=batch_options"))
                return KScript::raw(403, "text/html", "<html>no</html>");
            return KScript::json(500, "{}");
        };
        TicketLookupScreen *screen = openScreen();
        PlannedDemandsPanel *panel = screen->planned();
        // Detached because the batch waits for a badge that this same function has yet to scan;
        // awaiting it here would never reach wedge(). The ids are passed in directly, with no row
        // ticked.
        kDetach(panel->batch("end", {5}), "batch");
        QVERIFY(scanPage());
        wedge("EMP-0042");
        QLabel *error = nullptr;
        QVERIFY(kWaitFor([&] {
            error = m_env->window->findChild<QLabel *>("batch-error-text");
            return error && error->isVisible();
        }));
        // The 403 answer is HTML with no JSON error to show, so the text is built from the status.
        QCOMPARE(error->text(), QString("http_403"));
        QVERIFY(!m_env->window->findChild<QPushButton *>("batch-confirm"));
        dialogButton("batch-back")->click();
        QVERIFY(kSettle());
        // Backing out before anything was applied leaves the planned list as it was, with no
        // second load.
        QCOMPARE(gets("planned"), 1);

        // Options without options: the note and no confirm; a failed apply still reloads.
        m_post = [](const KLocalHttpRequest &request) {
            if (QString::fromUtf8(request.body).startsWith("action=batch_options"))
                return KScript::json(
                    200,
                    R"({"ok":true,"options":[{"step_key":"weld","label":"Solda","eligible_ticket_ids":[5]}]})");
            return KScript::json(500, "{}");
        };
        kDetach(panel->batch("end", {5}), "batch");
        QVERIFY(scanPage());
        wedge("EMP-0042");
        auto *dialog = m_env->window->findChild<DadiBatchDialog *>("batch-dialog");
        // Looks the dialog up again on each poll, because it may not exist yet just after the
        // scan, and it must have finished loading before an option can be chosen.
        QVERIFY(kWaitFor([&] {
            dialog = m_env->window->findChild<DadiBatchDialog *>("batch-dialog");
            return dialog && !dialog->loading();
        }));
        dialog->choose("weld");
        // Calls apply() directly and awaits it, so the 500 has been handled before the failure
        // label is looked for.
        kAwait(dialog->apply());
        QLabel *failed = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (failed = m_env->window->findChild<QLabel *>("batch-failed-text")); }));
        QCOMPARE(failed->text(), QString("Não foi possível concluir a ação."));
        dialogButton("batch-result-close")->click();
        QVERIFY(kWaitFor([&] { return gets("planned") == 2; }));
    }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestTicketLookup)
#include "tst_ticket_lookup.moc"
