/*
 * Drives ServiceProvisionScreen inside a test window and navigator, with a local server answering
 * its requests. The server's handler calls m_answer for each request, so a test changes the next
 * answer by assigning a new function, and pageModel builds the usual body. Tests act through
 * widgets found by object name, wait for the request or the load to finish, then drain events
 * before they look at the widgets. The request log starts empty in each test, so its size tells
 * which load a check refers to.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/organisation/service_provision_screen.h"
#include "ui/blocks/parity_table.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/theme/chip_style.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

namespace {

// Used both to register the handler and to pick requests out of the server's log, so the two
// cannot drift apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/service_provision_page.php");

boost::json::object tag(const char *label, const char *tone)
{
    return {{"label", label}, {"tag_class", tone}};
}

// The shape rows use for both of their links: a route name with its record id, and a web address
// beside it.
boost::json::object action(const char *route, int id, const char *url)
{
    return {{"route", boost::json::object{{"route", route}, {"id", id}}}, {"url", url}};
}

// The overdue value is any JSON value, so a test can send true in one row and 1 in the next. The
// view action has the fixed id 42 while the edit action has the row's own id, which lets a test
// tell from the opened ticket which of the two was followed.
boost::json::object row(int id, const char *code, boost::json::value overdue)
{
    return {{"id", id},
            {"code", code},
            {"title", "Revisão do gerador"},
            {"client", "Hotel Serra Azul"},
            {"profiles", boost::json::array{"Elétrica", "Manutenção"}},
            {"priority", tag("Alta", "danger")},
            {"status", tag("Aberto", "")},
            {"due", "08/04/2026"},
            {"overdue", overdue},
            {"view", action("ticket", 42, "/modules/tickets/v2/view.php?id=1")},
            {"edit", action("ticket", id, "/modules/tickets/v2/edit.php?id=1")}};
}

// Each label is its own key behind "L:", so an expected text such as "L:page 2 / 5" also proves
// which key the screen read.
boost::json::object labels()
{
    boost::json::object out;
    for (const char *key :
         {"services_page_title", "search", "status", "all", "open_tickets",
          "ticket_status_cancelled", "clear", "results", "page", "view", "edit", "no_results"})
        out[key] = std::string("L:") + key;
    return out;
}

/// A page model: `page` of `pages`, status `status`, two rows.
boost::json::object pageModel(int page, boost::json::value pages, const char *status)
{
    // The counts cover when a figure is shown. With the danger tone, 0, "0" and "x" are left out
    // and 3 stays; a plain 0 without a tone stays too. The third row entry, 7, is no map and must
    // be skipped.
    boost::json::object out{
        {"labels", labels()},
        {"counts",
         boost::json::array{
             boost::json::object{{"value", 41}, {"label", "em aberto"}, {"tone", "info"}},
             boost::json::object{{"value", 0}, {"label", "late0"}, {"tone", "danger"}},
             boost::json::object{{"value", "0"}, {"label", "late1"}, {"tone", "danger"}},
             boost::json::object{{"value", "x"}, {"label", "late2"}, {"tone", "danger"}},
             boost::json::object{{"value", 3}, {"label", "late3"}, {"tone", "danger"}},
             boost::json::object{{"value", 0}, {"label", "cancelados"}}}},
        {"total", 57},
        {"rows", boost::json::array{row(901, "SV-2401", true), row(902, "SV-2402", 1), 7}},
        {"page", page},
        {"filters", boost::json::object{{"status", status}}},
    };
    // A null leaves the key out altogether instead of sending null, which gives the answer that
    // names no number of pages.
    if (!pages.is_null())
        out["total_pages"] = pages;
    return out;
}

} // namespace

/// The service ticket list against a loopback server: what it asks, how the answer's page and
/// status drive the controls, the menu that only chooses, the newest load winning, counts, due
/// dates, where rows and buttons lead, and failures.
class TstServiceProvision : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Read anew at each request, so an assignment takes effect from the next request on, without
    // registering the path again.
    std::function<KScript(const KLocalHttpRequest &)> m_answer;

    // Pushes a new screen and returns once its first load has ended, either with a page or with
    // the failure pane. The sizes are set before the push so that the screen is laid out at its
    // final width from the start. The wait's result is not checked here, so callers assert the
    // state they need.
    ServiceProvisionScreen *open(const kjson::Object &args = {}, QSize size = QSize(1440, 900))
    {
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        auto *screen = new ServiceProvisionScreen(args);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        kDrainEvents();
        return screen;
    }
    // Holds each request to the path since init, the first load included: a test that opens one
    // screen sees its first own action as request 2.
    QList<KLocalHttpRequest> requests() const { return m_env->server->requestsTo(kPath); }
    QString lastQuery() const { return KScreenTestEnv::ownQuery(requests().last()); }
    // Gives null when no such button exists, which the pager checks rely on: they tell a missing
    // button from a disabled one.
    static QToolButton *button(QWidget *screen, const char *name)
    {
        return screen->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    static KActionButton *action(QWidget *screen, const char *name)
    {
        return screen->findChild<KActionButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // The default answer is page 1 of 2 with status "open". Tests that set nothing else get it
        // for each load, whatever status or page they asked for.
        m_answer = [](const KLocalHttpRequest &) {
            return KScript::json(200, kjson::serialize(pageModel(1, 2, "open")));
        };
        m_env->server->on("GET", kPath,
                          [this](const KLocalHttpRequest &request) { return m_answer(request); });
    }
    // Ends the server, window and navigator after each test, so the next init starts with an empty
    // request log.
    void cleanup() { m_env.reset(); }

    void firstRequestFollowsTheRoute()
    {
        // The route's arguments are cleaned before the first request. A page given as the text "3"
        // is accepted, while 0 and 2.5 fall back to page 1. An empty or missing status becomes
        // "open", and the search text loses its outer blanks.
        const QList<std::pair<QByteArray, QString>> cases{
            {"{\"status\":\"cancelled\",\"page\":\"3\"}", "q=&status=cancelled&page=3"},
            {"{\"page\":0}", "q=&status=open&page=1"},
            {"{}", "q=&status=open&page=1"},
            {"{\"q\":\"  gerador \",\"status\":\"\",\"page\":2.5}", "q=gerador&status=open&page=1"},
        };
        for (const auto &[args, query] : cases) {
            open(kjson::parse(args)->as_object());
            QCOMPARE(lastQuery(), query);
            // The screen is popped before the next case opens its own, and lastQuery then reads
            // the newest entry of a log that keeps growing.
            m_env->navigator->pop();
            kDrainEvents();
        }
    }

    void answerDrivesPageStatusAndPager()
    {
        // Echoes the requested page but says status "all", although the first request asks for
        // "open". The checks below thus show that the screen takes over the answer's status, not
        // its own.
        m_answer = [](const KLocalHttpRequest &request) {
            const QString page = QUrlQuery(QString::fromUtf8(request.rawQuery))
                                     .queryItemValue(QStringLiteral("page"));
            return KScript::json(200, kjson::serialize(pageModel(page.toInt(), 5, "all")));
        };
        ServiceProvisionScreen *screen = open(kjson::parse("{\"page\":\"2\"}")->as_object());
        QCOMPARE(lastQuery(), QStringLiteral("q=&status=open&page=2"));
        QCOMPARE(screen->pageNumber(), 2);
        QCOMPARE(screen->status(), QStringLiteral("all"));
        QCOMPARE(screen->findChild<KSegmented *>("service-status-chips")->selected(),
                 QStringLiteral("all"));
        auto *menu = screen->findChild<QComboBox *>();
        // The menu's object name carries the chosen status, so the menu is looked up by type and
        // its name is then a check in itself.
        QCOMPARE(menu->objectName(), QStringLiteral("service-status-all"));
        QCOMPARE(menu->currentData().toString(), QStringLiteral("all"));
        QCOMPARE(screen->findChild<QLabel *>("service-page")->text(),
                 QStringLiteral("L:page 2 / 5"));
        QVERIFY(button(screen, "service-prev")->isEnabled());
        QVERIFY(button(screen, "service-next")->isEnabled());
        QCOMPARE(screen->title(), QStringLiteral("L:services_page_title"));

        button(screen, "service-prev")->click();
        QVERIFY(kWaitFor([this] { return requests().size() == 2; }));
        // The step back sends the status the last answer set, "all", and one page less: 2 - 1 = 1.
        QCOMPARE(lastQuery(), QStringLiteral("q=&status=all&page=1"));
        // Waits for both the new page number and the end of the load, since the buttons are
        // disabled while a load runs.
        QVERIFY(kWaitFor(
            [screen] { return screen->pageNumber() == 1 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!button(screen, "service-prev")->isEnabled());
        QVERIFY(button(screen, "service-next")->isEnabled());

        // Next asks for page 2, but the answer says 5 of "5". The controls must follow the answer,
        // with the total given as text also read as a number, so page 5 is the last and Next is
        // off.
        m_answer = [](const KLocalHttpRequest &) {
            return KScript::json(200, kjson::serialize(pageModel(5, "5", "all")));
        };
        button(screen, "service-next")->click();
        QVERIFY(kWaitFor(
            [screen] { return screen->pageNumber() == 5 && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(button(screen, "service-prev")->isEnabled());
        QVERIFY(!button(screen, "service-next")->isEnabled());

        // One page, or none said: no pager.
        for (const boost::json::value &pages : {boost::json::value(1), boost::json::value()}) {
            // The value is captured by copy because the function is kept in m_answer and called
            // later, when the request arrives.
            m_answer = [pages](const KLocalHttpRequest &) {
                return KScript::json(200, kjson::serialize(pageModel(1, pages, "open")));
            };
            screen->reload();
            QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
            kDrainEvents();
            QVERIFY(!button(screen, "service-prev"));
            QVERIFY(!button(screen, "service-next"));
        }
    }

    void menuChoosesChipsLoadAndClear()
    {
        ServiceProvisionScreen *screen = open();
        // With no text and the default status there is nothing to clear, so the button is hidden.
        QVERIFY(!action(screen, "service-clear")->isVisible());
        auto *menu = screen->findChild<QComboBox *>();
        QCOMPARE(menu->objectName(), QStringLiteral("service-status-open"));

        // The menu only chooses.
        Q_EMIT menu->activated(menu->findData(QStringLiteral("cancelled")));
        // Draining gives a request started by mistake the chance to go out before the count is
        // compared.
        kDrainEvents();
        QCOMPARE(requests().size(), 1);
        QCOMPARE(menu->objectName(), QStringLiteral("service-status-cancelled"));
        QVERIFY(action(screen, "service-clear")->isVisible());
        // Only this click sends the status chosen in the menu, starting at page 1.
        action(screen, "service-filter")->click();
        QVERIFY(kWaitFor([this] { return requests().size() == 2; }));
        QCOMPARE(lastQuery(), QStringLiteral("q=&status=cancelled&page=1"));
        // This answer says "open" again, so the screen drops "cancelled". That is why the next
        // query carries status=open.
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));

        // Enter in the field loads page 1 with the typed text.
        auto *field = screen->findChild<KSearchField *>("service-search");
        field->setText(QStringLiteral(" câmara "));
        // The signal is emitted directly with the raw text; the blanks around it are gone in the
        // query, so the screen trims them.
        Q_EMIT field->submitted(field->text());
        QVERIFY(kWaitFor([this] { return requests().size() == 3; }));
        QCOMPARE(lastQuery(), QStringLiteral("q=câmara&status=open&page=1"));
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();

        // A chip loads at once from page 1, also the one already chosen.
        auto *chips = screen->findChild<KSegmented *>("service-status-chips");
        // The chip keeps the text typed before and replaces only the status.
        Q_EMIT chips->changed(QStringLiteral("cancelled"));
        QVERIFY(kWaitFor([this] { return requests().size() == 4; }));
        QCOMPARE(lastQuery(), QStringLiteral("q=câmara&status=cancelled&page=1"));
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();

        // The answer said "open": the clear button stays for the text, and empties both.
        QVERIFY(action(screen, "service-clear")->isVisible());
        // One click empties the text and sets the status back, with a single request for both.
        action(screen, "service-clear")->click();
        QVERIFY(kWaitFor([this] { return requests().size() == 5; }));
        QCOMPARE(lastQuery(), QStringLiteral("q=&status=open&page=1"));
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(!action(screen, "service-clear")->isVisible());
        QVERIFY(field->text().isEmpty());
    }

    void controlsWaitForTheLoadAndTheNewestWins()
    {
        ServiceProvisionScreen *screen = open();
        // Delays only page 2, by 300 ms, so a request for page 1 sent after it is answered first.
        m_answer = [](const KLocalHttpRequest &request) {
            const QString page = QUrlQuery(QString::fromUtf8(request.rawQuery))
                                     .queryItemValue(QStringLiteral("page"));
            KScript script =
                KScript::json(200, kjson::serialize(pageModel(page.toInt(), 3, "open")));
            if (page == u"2")
                script.withDelay(300);
            return script;
        };
        // Created after the first load has ended, so it counts just the two answers this test
        // causes.
        KAnswerCounter answers(kPath);
        button(screen, "service-next")->click();
        QVERIFY(kWaitFor([this] { return requests().size() == 2; }));
        QVERIFY(screen->loadCycle().isLoading());
        // The load is under way, but the widgets show it only after pending events have run.
        kDrainEvents();
        QVERIFY(screen->findChild<QProgressBar *>("service-progress")->isVisible());
        QVERIFY(!button(screen, "service-next")->isEnabled());
        QVERIFY(!action(screen, "service-filter")->isEnabled());
        QVERIFY(!screen->findChild<QComboBox *>()->isEnabled());
        QVERIFY(!button(screen, "service-refresh")->isEnabled());

        // The field's submit still works; its answer (page 1) wins over the late page 2.
        auto *field = screen->findChild<KSearchField *>("service-search");
        Q_EMIT field->submitted(field->text());
        QVERIFY(kWaitFor([this] { return requests().size() == 3; }));
        QVERIFY(kWaitFor([screen] { return !screen->loadCycle().isLoading(); }));
        // Checked twice: here when page 1 has arrived, and again once the late page 2 has come in
        // too. Without the wait for two answers the test could end before the stale one had a
        // chance to replace the page.
        QCOMPARE(screen->pageNumber(), 1);
        QVERIFY(kWaitFor([&answers] { return answers.count() == 2; }));
        kDrainEvents();
        QCOMPARE(screen->pageNumber(), 1);
        QCOMPARE(screen->findChild<QLabel *>("service-page")->text(),
                 QStringLiteral("L:page 1 / 3"));
    }

    void countsTagsDueAndRows()
    {
        // From here the screens that get opened are noted in m_env->made with their values, which
        // the checks on rows and buttons read.
        m_env->recordScreens();
        ServiceProvisionScreen *screen = open();
        QStringList counts;
        for (KChipButton *chip : kStatChipsIn(screen->findChild<KStatChips *>("service-counts")))
            counts.append(kStatOf(chip).value + u' ' + kStatOf(chip).label);
        // Six counts went out and three remain, in the order of the answer.
        QCOMPARE(counts, (QStringList{"41 em aberto", "3 late3", "0 cancelados"}));

        // Two rows (the entry that is no map is skipped); due in red only for `true`.
        ParityTable *table = screen->table();
        QVERIFY(table->isWide());
        QCOMPARE(table->rows().size(), 2);
        // Row 901 was sent true and gets the red; row 902 was sent 1, which does not count as
        // true, and keeps the grey.
        const QList<KKitLabel *> dues = screen->findChildren<KKitLabel *>("service-due");
        QCOMPARE(dues.size(), 2);
        QCOMPARE(dues[0]->palette().color(QPalette::WindowText), QColor(0xF4, 0x43, 0x36));
        QCOMPARE(dues[1]->palette().color(QPalette::WindowText), QColor(0x60, 0x7D, 0x8B));
        // Cell 3 of a row holds the profiles, one tag each, and cell 4 the priority, whose
        // "danger" tone gives the red.
        QList<KChipLabel *> tags = table->rows()[0][3]->findChildren<KChipLabel *>();
        QCOMPARE(tags.size(), 2);
        QCOMPARE(tags[1]->text(), QStringLiteral("Manutenção"));
        QCOMPARE(tags[1]->chipStyle().tone.fg, QColor(0x0F, 0x76, 0x6E));
        QCOMPARE(table->rows()[0][4]->findChild<KChipLabel *>()->chipStyle().tone.fg,
                 QColor(0xF4, 0x43, 0x36));
        // An empty tone takes the same colour as "info".
        const QList<std::pair<const char *, QColor>> tones{{"success", QColor(0x4C, 0xAF, 0x50)},
                                                           {"warning", QColor(0xFF, 0x98, 0x00)},
                                                           {"info", QColor(0x0F, 0x76, 0x6E)},
                                                           {"", QColor(0x0F, 0x76, 0x6E)}};
        for (const auto &[tone, colour] : tones)
            QCOMPARE(svcprov::toneColor(QString::fromLatin1(tone)), colour);
        QCOMPARE(button(screen, "service-view-901")->toolTip(), QStringLiteral("L:view ↗"));

        // A row's tap opens its edit action; the eye its view action.
        auto *cell = table->findChild<QAbstractButton *>(QStringLiteral("parity-cell-1"));
        // Cell 1 belongs to the second row, so its edit action must open ticket 902.
        cell->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), 902);
        m_env->navigator->pop();
        kDrainEvents();
        // Emptied so that the next wait cannot be satisfied by the screen the row opened.
        m_env->made.clear();
        button(screen, "service-view-901")->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        // 42 is the id of the view action, not of row 901, so the button did not fall back to the
        // row's own id.
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), 42);
        m_env->navigator->pop();
        kDrainEvents();

        // The robot opens the record assistant with the application's tooltip.
        QCOMPARE(button(screen, "service-ai-901")->accessibleName(),
                 QStringLiteral("Record assistant"));
        button(screen, "service-ai-901")->click();
        QVERIFY(kWaitFor([this] {
            // Searched from the window because the panel need not be a child of the screen.
            return m_env->window->findChild<QWidget *>(QStringLiteral("ai-rec-panel")) != nullptr;
        }));
    }

    void withoutLabelsAndFailures()
    {
        m_answer = [](const KLocalHttpRequest &) {
            // The delay leaves time to read the title before the answer arrives. The labels are a
            // list instead of a map, so they must read as none.
            return KScript::json(200, "{\"rows\":[],\"labels\":[1]}").withDelay(150);
        };
        // Pushed by hand because open() would return only after the load, when the loading title
        // is gone.
        auto *screen = new ServiceProvisionScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kDrainEvents();
        QCOMPARE(screen->title(), QStringLiteral("Loading…"));
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        kDrainEvents();
        QCOMPARE(screen->title(), QString());
        // Even with no rows the results panel keeps the table as its child.
        QCOMPARE(screen->findChild<ParityPanel *>("service-results")->child(), screen->table());
        m_env->navigator->pop();
        kDrainEvents();

        // A failed first load: the pane, whose retry asks again.
        m_answer = [](const KLocalHttpRequest &) {
            return KScript::json(500, "{\"message\":\"Falhou\"}");
        };
        screen = open();
        QVERIFY(screen->showsFailure());
        // The log also holds the first screen's load, so the check counts from here: the reload
        // must add exactly one request.
        const qsizetype before = requests().size();
        m_answer = [](const KLocalHttpRequest &) {
            return KScript::json(200, kjson::serialize(pageModel(1, 2, "open")));
        };
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QCOMPARE(requests().size(), before + 1);

        // With tickets on screen a failure is a line above them; the tickets stay.
        m_answer = [](const KLocalHttpRequest &) {
            return KScript::json(500, "{\"message\":\"Servidor fora do ar\"}");
        };
        screen->reload();
        // A failed reload raises the banner, while the pane belongs to a screen that has no page
        // yet. The two rows from the last good answer must survive.
        QVERIFY(kWaitFor([screen] { return screen->showsReloadBanner(); }));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->table()->rows().size(), 2);
    }
};

QTEST_MAIN(TstServiceProvision)
#include "tst_service_provision.moc"
