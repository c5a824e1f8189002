/*
 * Drives a station queue screen against a local scripted HTTP server and checks the requests it
 * sends, the widgets it draws and the ticket screens it opens. Before a test runs, a new
 * environment is built and the station route is tied to a table of answers keyed by search text,
 * with the plain page as the fallback. Tests add or replace answers, open the screen, wait for its
 * load to settle and then read widgets by object name. Opened screens are recorded with their
 * arguments, so a test counts them upward and pops one before it goes on. Loads are asynchronous,
 * so widget pointers and request counts hold just until the next load.
 */
#include "screen_test_env.h"

#include "core/json.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "dadi/station_helpers.h"
#include "l10n/extra.h"
#include "screens/dadi_station/station_queue_screen.h"
#include "ui/kit/kit_label.h"
#include "ui/scan/hid_scanner.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// Used both to register the route and to pick out its requests, so the two cannot drift apart.
const QString kStation = QStringLiteral("/api/mobile/v1/station.php");

/// A page of the cutting station (the test's own copy of the sample workspace's).
QByteArray sampleCutPage()
{
    // Several tests lean on the content of this page: four orders, OS-1001 to OS-1004, in
    // different states, three history entries and the title "Corte". A change to the fixture has
    // to be carried into their expected values.
    return kFixture(QStringLiteral("dadi/station_cut.json"));
}

/// The query items of a request by name.
QHash<QString, QString> queryOf(const KLocalHttpRequest &request)
{
    // A name that occurs twice keeps its last value, since insert overwrites.
    QHash<QString, QString> items;
    QByteArray raw = request.rawQuery;
    // QUrlQuery leaves a plus sign as it is, while form encoding uses it for a space. Replacing it
    // before decoding turns "a+b" into "a b", and a real plus sent as %2B still decodes to "+".
    raw.replace('+', "%20");
    for (const auto &[name, value] :
         QUrlQuery(QString::fromUtf8(raw)).queryItems(QUrl::FullyDecoded))
        items.insert(name, value);
    return items;
}

QString labelText(const QWidget *root, const QString &name)
{
    const auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

/// The station queue: its helpers and business-case badge, what it asks the station endpoint
/// and shows, searches and scans that open a work order, refusals and failures, and the cards.
class TestStationQueue : public QObject {
    Q_OBJECT
private:
    // Holds the server, the window, the navigator and the record of opened screens for the running
    // test. Pointers obtained through it must not be used after a reset.
    std::unique_ptr<KScreenTestEnv> m_env;
    /// Answers by search text ("" for the page); texts not listed answer the page too.
    QHash<QString, KScript> m_answers;

    // The step is fixed to "cut", which the request and the opened tickets are later checked for.
    // An empty label means that no label is sent and the title comes from the answer.
    StationQueueScreen *openScreen(const QString &label = {}, const QString &lang = "en")
    {
        auto *screen = new StationQueueScreen(DadiApi::instance(), DadiS(lang), "cut", label);
        m_env->place(screen);
        return screen;
    }
    // Gives a snapshot of all station requests since the environment was built, earlier loads
    // included. Call it again after a new load, and compare counts rather than expect a fixed one.
    QList<KLocalHttpRequest> stationGets() const { return m_env->server->requestsTo(kStation); }
    // Being settled says just that no loading widget exists, which is also true after a failure.
    // Tests therefore pair it with a check for a page, an error or a closed ticket.
    static bool settled(const StationQueueScreen *screen)
    {
        return !screen->findChild<QWidget *>("station-loading");
    }
    // The accessible name of a card is its order reference, which makes it the key here. Gives
    // null for an unknown reference. Ask again after a reload, as an earlier pointer may belong to
    // a card that has been replaced.
    static QWidget *card(const QWidget *screen, const QString &ref)
    {
        for (QWidget *found : screen->findChildren<QWidget *>("station-card")) {
            if (found->accessibleName() == ref)
                return found;
        }
        return nullptr;
    }
    // Lists the action buttons in child order, so comparisons fix their order too. The prefix
    // "station-act-" has 12 characters, and cutting it off turns "station-act-pause" with its text
    // into "pause|Pause step". A button without text ends in a bare bar, as in "problem|", and
    // buttons with other names are left out.
    static QStringList buttonsOf(const QWidget *card)
    {
        QStringList names;
        for (const QPushButton *button : card->findChildren<QPushButton *>()) {
            if (button->objectName().startsWith("station-act-"))
                names << button->objectName().mid(12) + "|" + button->text();
        }
        return names;
    }
    /// The ticket screen opened last (recorded), after it was pushed.
    KScreenTestEnv::Made waitTicket(qsizetype count)
    {
        // The count is the running total for the test, not the number since the last call: the
        // second ticket needs 2. Waiting for the top page as well makes sure the ticket was pushed
        // before the caller pops it. On a timeout an empty record comes back, which fails the
        // caller's comparisons.
        if (!kWaitFor([&] { return m_env->made.size() >= count && m_env->top(); }))
            return {};
        return m_env->made.at(count - 1);
    }
    void wedge(const QString &text)
    {
        // Hands the text straight to the shared scanner as one finished burst ended by enter, so
        // no key events pass through a focused widget.
        HidScanner::instance().handleBurst(text, QStringLiteral("enter"), int(text.size()), 8.0);
    }

private Q_SLOTS:
    // QTest calls this before each test function and again for each data row, so answers set by
    // one test do not reach the next.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_answers.clear();
        m_answers.insert("", KScript::json(200, sampleCutPage()));
        // The table is read when a request arrives, not when the route is registered, so a test
        // can change answers while a screen is open. A request without "q" looks up the empty text
        // and gets the page, as does a search that is not listed.
        m_env->server->on("GET", kStation, [this](const KLocalHttpRequest &request) {
            return m_answers.value(queryOf(request).value("q"), m_answers.value(""));
        });
        // waitTicket and the checks that nothing was opened read the record that this turns on.
        m_env->recordScreens();
    }
    // Runs after a failed check too, because QVERIFY and QCOMPARE merely return from the test
    // function.
    void cleanup() { m_env.reset(); }

    void helpers()
    {
        // The result of the parse is dereferenced unchecked, so the literals passed here must be
        // valid JSON.
        const auto value = [](const char *json) { return *kjson::parse(json); };
        const kjson::Value mixed = value(R"([{"a":1},1,"x",{"b":2}])");
        // Entries that are not objects are dropped and the rest keep their order: of the four
        // entries here the first and the last remain, so index 1 holds "b".
        const QList<kjson::Object> maps = dadiTl(&mixed);
        QCOMPARE(maps.size(), 2);
        QCOMPARE(kjson::integer(kjson::at(maps.at(1), "b")), 2);
        const kjson::Value map = value(R"({"a":[{"b":1}]})");
        // An object is not searched for lists inside it. It gives an empty list, as a null pointer
        // does.
        QVERIFY(dadiTl(&map).isEmpty());
        QVERIFY(dadiTl(nullptr).isEmpty());

        const DadiS en("en");
        const auto msg = [&](const char *json) { return dadiMsgOf(value(json).as_object(), en); };
        // The empty message is passed over, and the bare code "not_found" is not shown to the user
        // but replaced by the general load text. The next two cases show that a readable error is
        // used as it stands and that a message with text wins over it.
        QCOMPARE(msg(R"({"message":"","error":"not_found"})"), QString("Unable to load."));
        QCOMPARE(msg(R"({"error":"Step missing"})"), QString("Step missing"));
        QCOMPARE(msg(R"({"message":"m","error":"Step missing"})"), QString("m"));
        QCOMPARE(msg(R"({"ok":false})"), QString("Unable to load."));
        QCOMPARE(dadiMsgOf({}, DadiS("jp")), DadiS("jp").loadError());

        // Tagalog has no argument of its own: its text is looked up with the English one as the
        // key. The unknown language "xx" further down gets the English text itself.
        QCOMPARE(dadiFactoryText(DadiS("tl"), "工場", "Fábrica", "Factory"),
                 KExtra::text("tl", "Factory"));
        QCOMPARE(dadiFactoryText(DadiS("en"), "工場", "Fábrica", "Factory"), QString("Factory"));
        QCOMPARE(dadiFactoryText(DadiS("jp"), "工場", "Fábrica", "Factory"), QString("工場"));
        QCOMPARE(dadiFactoryText(DadiS("pt"), "工場", "Fábrica", "Factory"), QString("Fábrica"));
        QCOMPARE(dadiFactoryText(DadiS("xx"), "工場", "Fábrica", "Factory"), QString("Factory"));

        QCOMPARE(dadiBsTone(u"info").fg, QColor("#0F172A")); // the text role
        QCOMPARE(dadiBsTone(u"info").bg, QColor("#0DCAF0"));
        QCOMPARE(dadiBsTone(u"warning").bg, QColor("#FFC107"));
        QCOMPARE(dadiBsTone(u"dark").bg, QColor("#212529"));
        // An unknown tone name falls back to grey with white text instead of failing.
        QCOMPARE(dadiBsTone(u"nope").bg, QColor("#6C757D"));
        QCOMPARE(dadiBsTone(u"nope").fg, QColor(Qt::white));

        // Two toasts in a row: only the second shows.
        QWidget *anchor = m_env->navigator->pageAt(0);
        dadiToast(anchor, "first");
        dadiToast(anchor, "second", false);
        QCOMPARE(m_env->snack(), QString("second"));
        // The third argument chooses the colour: false gives red, and leaving it out gives green,
        // as the next toast shows.
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        dadiToast(anchor, "done");
        QCOMPARE(m_env->snackColour(), QColor("#15803D"));
    }

    // The expected id 0 stands for "no material" in these rows, and an opened ticket carries the
    // same 0 when nothing was scanned.
    void materialIdOfScans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("id");
        // The spaces around the address must not matter. The LL suffix is needed because QTest
        // insists on the column's exact type, qint64, and would abort on a plain int.
        QTest::newRow("url with m") << " https://acme.brisel.test/t?m=77 " << 77LL;
        QTest::newRow("m among others") << "https://acme.brisel.test/os/OS-1002?x=1&m=9" << 9LL;
        // A number alone is not taken as a material id; it has to come as the "m" item of a query.
        QTest::newRow("plain number") << "12" << 0LL;
        QTest::newRow("letters") << "?m=ab" << 0LL;
        QTest::newRow("no m") << "https://acme.brisel.test/t?n=5" << 0LL;
        // Twenty nines exceed the largest qint64, 9223372036854775807, so the result is 0 and not
        // a clipped or wrapped id.
        QTest::newRow("overflow") << "https://a.test/t?m=99999999999999999999" << 0LL;
        QTest::newRow("sign junk") << "https://a.test/t?m=+-4" << 0LL;
        // The bracket of the IPv6 host is never closed, so the text does not parse as an address.
        QTest::newRow("no uri") << "http://[::1" << 0LL;
        QTest::newRow("empty") << "" << 0LL;
    }
    void materialIdOfScans()
    {
        QFETCH(QString, text);
        QFETCH(qint64, id);
        QCOMPARE(dadiQrMaterialId(text), id);
    }

    // The rule is exactly six hex digits with an optional hash in front, and anything else gives
    // the slate colour #64748B.
    void gyoumuColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("with hash") << "#1E40AF" << QColor("#1E40AF");
        QTest::newRow("without hash") << "1E40AF" << QColor("#1E40AF");
        QTest::newRow("five digits") << "#1E40A" << QColor("#64748B");
        // QColor itself would accept eight digits, reading the first two as alpha, and also the
        // name "red" in the next row. Both rows therefore show that the text is checked before
        // QColor sees it.
        QTest::newRow("eight digits") << "#1E40AFFF" << QColor("#64748B");
        QTest::newRow("a name") << "red" << QColor("#64748B");
        // After the hash there are six characters, but one is a sign. A check by length and number
        // conversion alone could let it through.
        QTest::newRow("sign") << "#+1E40A" << QColor("#64748B");
        QTest::newRow("empty") << "" << QColor("#64748B");
    }
    void gyoumuColours()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QCOMPARE(DadiGyoumuLine::hex(text), colour);
    }

    // The badge gets no language argument, so the word before the case label has to come from the
    // session that the environment was built with.
    void gyoumuBadgeFollowsTheSessionLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("line");
        QTest::newRow("japanese") << "jp"
                                  << "業務管理 C-2026-131";
        QTest::newRow("vietnamese") << "vi"
                                    << "Hồ sơ vụ việc C-2026-131";
        QTest::newRow("english") << "en"
                                 << "Cases C-2026-131";
    }
    void gyoumuBadgeFollowsTheSessionLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, line);
        // The old environment is destroyed before the new one is built. Assigning alone would
        // construct the second while the first still exists.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList(),
                                                 lang.toLatin1().constData());
        // The literal is split after \x23, the hash sign, because a hex escape takes in every hex
        // digit that follows and would swallow 1E40AF.
        const kjson::Object gyoumu =
            kjson::parse("{\"case_label\":\"C-2026-131\",\"state_label\":\"Aprovado\","
                         "\"state_color\":\"\x23"
                         "1E40AF\"}")
                ->as_object();
        DadiGyoumuLine badge(gyoumu);
        QCOMPARE(badge.caseLine()->text(), line);
        QCOMPARE(badge.caseLine()->palette().color(QPalette::WindowText), QColor("#6D28D9"));
        // Plain text keeps markup in a case label from being rendered, as the label comes from the
        // server's answer.
        QCOMPARE(badge.caseLine()->textFormat(), Qt::PlainText);
        QVERIFY(badge.statePill());
        QCOMPARE(badge.statePill()->text(), QString("Aprovado"));
        QCOMPARE(badge.statePill()->chipStyle().tone.bg, QColor("#1E40AF"));
        QCOMPARE(badge.statePill()->chipStyle().tone.fg, QColor(Qt::white));
        // A tag of its own wins; without a state (or an empty one) there is no pill.
        DadiGyoumuLine tagged(
            kjson::parse(R"({"tag":"Obra","case_label":"7","state_label":""})")->as_object());
        // The tag replaces the translated word, and the case label follows after one space.
        QCOMPARE(tagged.caseLine()->text(), QString("Obra 7"));
        QVERIFY(!tagged.statePill());
        DadiGyoumuLine bare(kjson::Object{});
        QVERIFY(!bare.statePill());
    }

    void firstLoadShowsTheStation()
    {
        StationQueueScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && settled(screen); }));
        // Opening the screen must cost one request, not one for construction and another for
        // showing.
        QCOMPARE(stationGets().size(), 1);
        const QHash<QString, QString> query = queryOf(stationGets().first());
        QCOMPARE(query.value("step"), QString("cut"));
        // Uses contains because value would return an empty text both for a missing item and for
        // one sent empty.
        QVERIFY(!query.contains("label"));
        QVERIFY(!query.contains("q"));
        QCOMPARE(labelText(screen, "station-queue-title"), QString("Corte"));
        QCOMPARE(labelText(screen, "station-queue-product"), QString("BRISEL"));
        QCOMPARE(labelText(screen, "station-kpi-queue-value"), QString("4"));
        QCOMPARE(labelText(screen, "station-kpi-progress-value"), QString("1"));
        // This figure is the number of orders in the answer, while the two above come from the
        // station's own counts.
        QCOMPARE(labelText(screen, "station-kpi-results-value"), QString("4"));
        auto *queueTab = screen->findChild<QAbstractButton *>("station-tab-queue");
        auto *historyTab = screen->findChild<QAbstractButton *>("station-tab-history");
        QVERIFY(queueTab && historyTab);
        QCOMPARE(queueTab->accessibleName(), QString("Queue for this substep"));
        QCOMPARE(historyTab->accessibleName(), QString("Recent history"));
        QCOMPARE(screen->findChildren<QWidget *>("station-card").size(), 4);

        // The history tab redraws only.
        historyTab->click();
        QVERIFY(screen->historyTab());
        QCOMPARE(screen->findChildren<QWidget *>("station-history").size(), 3);
        // findChildren also returns hidden widgets, so an empty list means that the cards are gone
        // and not merely covered.
        QVERIFY(screen->findChildren<QWidget *>("station-card").isEmpty());
        QCOMPARE(labelText(screen, "station-history-who"),
                 QString("Ana Souza  ·  Iniciou a etapa"));
        // Still the one request from opening: changing the tab draws from the page already held.
        QCOMPARE(stationGets().size(), 1);
    }

    // The answer has no station map, so the title can come from nowhere but the label passed in.
    void aGivenLabelIsTheTitleAndIsSent()
    {
        m_answers.insert(
            "",
            KScript::json(200, R"({"ok":true,"tickets":[{"id":"1"},{"id":"x"},3],"history":[]})"));
        StationQueueScreen *screen = openScreen("Mesa 3");
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && settled(screen); }));
        QCOMPARE(queryOf(stationGets().first()).value("label"), QString("Mesa 3"));
        QCOMPARE(labelText(screen, "station-queue-title"), QString("Mesa 3"));
        // No station map: dashes and the number of orders.
        QCOMPARE(labelText(screen, "station-kpi-queue-value"), QString("–"));
        QCOMPARE(labelText(screen, "station-kpi-progress-value"), QString("–"));
        // Of the three entries the bare 3 is no object and is dropped, which leaves two orders.
        QCOMPARE(labelText(screen, "station-kpi-results-value"), QString("2"));
        screen->findChild<QAbstractButton *>("station-tab-history")->click();
        QCOMPARE(labelText(screen, "station-no-history"), QString("Nothing here"));
        screen->findChild<QAbstractButton *>("station-tab-queue")->click();
        QCOMPARE(screen->findChildren<QWidget *>("station-card").size(), 2);
        // An order whose id is no number draws, but opens nothing.
        QWidget *first = screen->findChildren<QWidget *>("station-card").first();
        // A point near the top left corner hits the card body, so the card's own click is tried
        // before its two buttons.
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
        first->findChild<QPushButton *>("station-act-start")->click();
        first->findChild<QPushButton *>("station-open-demand")->click();
        // Something that must not happen cannot be waited for, so the event loop is given time to
        // open a ticket before the record is checked.
        QVERIFY(kSettle());
        QVERIFY(m_env->made.isEmpty());
    }

    void aResolvedSearchOpensTheTicketAndReloadsOnClose()
    {
        // The key has no spaces although the field is filled with some. If the text were sent
        // untrimmed, the lookup would miss, the plain page would answer and no ticket would open.
        m_answers.insert("OS-1001", KScript::json(200, R"({"ok":true,"resolved_ticket_id":1001})"));
        // The answer names just the order, 1002. The material 9 checked below has to be read from
        // the scanned text itself.
        m_answers.insert("https://acme.brisel.test/app/os/OS-1002?m=9",
                         KScript::json(200, R"({"ok":true,"resolved_ticket_id":1002})"));
        StationQueueScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && settled(screen); }));
        QLineEdit *field = screen->searchField();
        field->setText("  OS-1001 ");
        screen->findChild<QPushButton *>("station-search")->click();
        KScreenTestEnv::Made made = waitTicket(1);
        QCOMPARE(made.className, QString("DadiTicketScreen"));
        QCOMPARE(queryOf(stationGets().last()).value("q"), QString("OS-1001"));
        // The field is emptied once the search has resolved.
        QCOMPARE(field->text(), QString());
        QCOMPARE(kjson::integer(kjson::at(made.values, "ticketId")), 1001);
        QCOMPARE(kjson::str(kjson::at(made.values, "step")), QString("cut"));
        QVERIFY(kjson::at(made.values, "action")->is_null());
        // With -1 as the default, a result of 0 shows that the argument was really passed and is
        // not just missing.
        QCOMPARE(kjson::integer(kjson::at(made.values, "focusMaterialId"), -1), 0);
        QVERIFY(qobject_cast<DadiThemed *>(m_env->top()));
        // The page of before stays; closing the ticket loads the whole queue again.
        QCOMPARE(screen->findChildren<QWidget *>("station-card").size(), 4);
        // Counted before the pop, since closing the ticket is what starts the reload.
        const qsizetype before = stationGets().size();
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return stationGets().size() == before + 1; }));
        QVERIFY(!queryOf(stationGets().last()).contains("q"));

        // A scanned order address with a material: that order, on that material.
        QVERIFY(kWaitFor([&] { return settled(screen); }));
        field->setText("https://acme.brisel.test/app/os/OS-1002?m=9");
        // Return in the field has to do the same as the search button.
        QTest::keyClick(field, Qt::Key_Return);
        made = waitTicket(2);
        QCOMPARE(kjson::integer(kjson::at(made.values, "ticketId")), 1002);
        QCOMPARE(kjson::integer(kjson::at(made.values, "focusMaterialId")), 9);
        m_env->navigator->pop();

        // The 2D reader with nothing focused: the field shows the code, the same request leaves.
        QVERIFY(kWaitFor([&] { return settled(screen) && !m_env->top(); }));
        // The field was last used with the keyboard and may still hold the focus, which would make
        // this a scan into a field.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        wedge("OS-1001");
        made = waitTicket(3);
        QCOMPARE(kjson::integer(kjson::at(made.values, "ticketId")), 1001);
        QCOMPARE(queryOf(stationGets().at(stationGets().size() - 1)).value("q"),
                 QString("OS-1001"));
    }

    void refusalsAndFailures()
    {
        // A refusal arrives with status 200 and "ok" false, so it is the body and not the HTTP
        // status that tells it from a page.
        m_answers.insert("nada",
                         KScript::json(200, R"({"ok":false,"error":"Nenhuma OS encontrada"})"));
        m_answers.insert("zzz", KScript::json(200, R"({"ok":false,"error":"not_found"})"));
        StationQueueScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && settled(screen); }));

        screen->searchField()->setText("nada");
        screen->search();
        QVERIFY(kWaitFor([&] { return screen->error().has_value() && settled(screen); }));
        QCOMPARE(labelText(screen, "dadi-load-error-message"), QString("Nenhuma OS encontrada"));
        auto *retry = screen->findChild<QPushButton *>("dadi-load-error-retry");
        QCOMPARE(retry->text(), QString("Try again"));
        // The error stands above the cards of the earlier page.
        QWidget *firstCard = screen->findChildren<QWidget *>("station-card").value(0);
        QVERIFY(firstCard);
        // The position is waited for because a layout may settle in a later pass of the event
        // loop. Both widgets are mapped to the screen, as their own coordinates are relative to
        // different parents.
        QVERIFY(kWaitFor([&] {
            return retry->mapTo(screen, QPoint()).y() + retry->height() <
                   firstCard->mapTo(screen, QPoint()).y();
        }));

        // Retry sends what the field holds at the time of the click, not the search that failed:
        // "zzz" leaves, not "nada".
        screen->searchField()->setText("zzz");
        retry->click();
        QVERIFY(kWaitFor([&] {
            return settled(screen) &&
                   labelText(screen, "dadi-load-error-message") == "Unable to load.";
        }));
        QCOMPARE(queryOf(stationGets().last()).value("q"), QString("zzz"));

        // A failed request with a page: the page stays and no message shows.
        screen->searchField()->clear();
        // With the server stopped the request itself fails, unlike the refusals above, which were
        // proper answers.
        m_env->server->stop();
        screen->search();
        // The earlier refusal has to be cleared too, so the test waits for the error to go and not
        // just for the load to end.
        QVERIFY(kWaitFor([&] { return settled(screen) && !screen->error(); }, 8000));
        QVERIFY(!screen->findChild<QWidget *>("dadi-load-error"));
        QCOMPARE(screen->findChildren<QWidget *>("station-card").size(), 4);
        QCOMPARE(m_env->snack(), QString());
    }

    void aFailureBeforeAnyPageShowsTheErrorView()
    {
        // Stopped before the screen opens, so that there is no earlier page to fall back on.
        m_env->server->stop();
        StationQueueScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return screen->findChild<QWidget *>("dadi-load-error"); }, 8000));
        QCOMPARE(labelText(screen, "dadi-load-error-message"), QString("Unable to load."));
        QCOMPARE(screen->findChild<QPushButton *>("dadi-load-error-retry")->text(),
                 QString("Try again"));
        // showsFailure() is false even while the error view is up, so it cannot be used to ask
        // whether that view is shown.
        QVERIFY(!screen->showsFailure());
    }

    void theNewestLoadWins()
    {
        // The delay makes the answers arrive in the reverse order of the requests: "new" is drawn
        // while "old" is still on its way.
        m_answers.insert("old",
                         KScript::json(200, R"({"ok":true,"station":{"label":"Old"},"tickets":[]})")
                             .withDelay(600));
        m_answers.insert(
            "new", KScript::json(200, R"({"ok":true,"station":{"label":"New"},"tickets":[]})"));
        StationQueueScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && settled(screen); }));
        screen->loadWith("old");
        screen->loadWith("new");
        QVERIFY(kWaitFor([&] { return labelText(screen, "station-queue-title") == "New"; }));
        // Three requests are the opening load, "old" and "new". This makes sure the older one
        // really left and was not simply dropped before sending.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kStation).size() == 3; }));
        QVERIFY(kSettle()); // the old answer has come and must change nothing
        QCOMPARE(labelText(screen, "station-queue-title"), QString("New"));
        // The "New" answer has an empty ticket list, which shows a text in place of the cards.
        QCOMPARE(labelText(screen, "station-no-tickets"),
                 QString("No work orders waiting at this station."));
    }

    void closingDuringALoadIsSafe()
    {
        // The delay leaves a gap between request and answer in which the screen can be destroyed.
        m_answers.insert("", KScript::json(200, sampleCutPage()).withDelay(300));
        QPointer<StationQueueScreen> screen = openScreen();
        // The request must have reached the server first, otherwise there would be no answer under
        // way when the screen goes.
        QVERIFY(kWaitFor([&] { return !stationGets().isEmpty(); }));
        // Deleted at once rather than through the navigator, so the object is gone before the
        // event loop can deliver the answer.
        delete screen.data();
        // A load started afterwards on another screen still works: the late answer hurt nothing.
        m_answers.insert("", KScript::json(200, sampleCutPage()));
        StationQueueScreen *next = openScreen();
        QVERIFY(kWaitFor([&] { return next->page().has_value() && settled(next); }));
        QVERIFY(kSettle());
        QCOMPARE(next->findChildren<QWidget *>("station-card").size(), 4);
    }

    void cardsOfferTheActionsOfTheirStatus()
    {
        StationQueueScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && settled(screen); }));
        QWidget *running = card(screen, "OS-1001");
        QWidget *paused = card(screen, "OS-1002");
        QWidget *waiting = card(screen, "OS-1003");
        QWidget *noSteps = card(screen, "OS-1004");
        QVERIFY(running && paused && waiting && noSteps);
        // The running step has no text on its problem button. The order without steps is treated
        // like a waiting one and offers just the start.
        QCOMPARE(buttonsOf(running),
                 QStringList({"pause|Pause step", "complete|Complete step", "problem|"}));
        QCOMPARE(buttonsOf(paused), QStringList({"start|Resume step", "complete|Complete step"}));
        QCOMPARE(buttonsOf(waiting), QStringList({"start|Start step"}));
        QCOMPARE(buttonsOf(noSteps), QStringList({"start|Start step"}));
        // The checks read the style sheet text, so they depend on how the colours are written
        // there; case is ignored where the hex digits include letters.
        const QString pauseCss =
            running->findChild<QPushButton *>("station-act-pause")->styleSheet();
        QVERIFY(pauseCss.contains("background: #ffc107", Qt::CaseInsensitive) &&
                pauseCss.contains("color: #000000", Qt::CaseInsensitive));
        QVERIFY(running->findChild<QPushButton *>("station-act-complete")
                    ->styleSheet()
                    .contains("#198754"));
        const QString problemCss =
            running->findChild<QPushButton *>("station-act-problem")->styleSheet();
        QVERIFY(problemCss.contains("transparent") &&
                problemCss.contains("1px solid #dc3545", Qt::CaseInsensitive));

        // Seven people: six avatars; initials of one word and of none.
        const QList<QWidget *> avatars = running->findChildren<QWidget *>("station-avatar");
        // The seventh person is left out, so six is the limit of the row.
        QCOMPARE(avatars.size(), 6);
        QCOMPARE(avatars.at(2)->accessibleName(), QString("lucas"));
        QCOMPARE(dadiInitials("lucas"), QString("L"));
        // Initials come from the first two words in upper case. Doubled or outer spaces do not
        // count as words, and the third name adds nothing. A text without a word gives "?".
        QCOMPARE(dadiInitials("  maria  clara ribeiro "), QString("MC"));
        QCOMPARE(dadiInitials(""), QString("?"));
        QCOMPARE(dadiInitials("   "), QString("?"));
        QCOMPARE(labelText(running, "station-card-working"), QString("Working now"));
        QVERIFY(waiting->findChildren<QWidget *>("station-avatar").isEmpty());

        // Business case and due date.
        QVERIFY(waiting->findChild<DadiGyoumuLine *>());
        QCOMPARE(waiting->findChild<DadiGyoumuLine *>()->caseLine()->text(),
                 QString("Cases C-2026-131"));
        QVERIFY(!noSteps->findChild<DadiGyoumuLine *>());
        QVERIFY(waiting->findChild<QWidget *>("station-card-subtitle")
                    ->accessibleName()
                    .endsWith("Due: 2027/01/08"));
        QVERIFY(!noSteps->findChild<QWidget *>("station-card-subtitle")
                     ->accessibleName()
                     .contains("Due"));

        // Resume opens the ticket with "start" on the card's step; no steps: an empty key.
        paused->findChild<QPushButton *>("station-act-start")->click();
        KScreenTestEnv::Made made = waitTicket(1);
        QCOMPARE(kjson::integer(kjson::at(made.values, "ticketId")), 1002);
        QCOMPARE(kjson::str(kjson::at(made.values, "action")), QString("start"));
        QCOMPARE(kjson::str(kjson::at(made.values, "stepKey")), QString("cut"));
        m_env->navigator->pop();
        // Both parts matter: the ticket must be off the navigator and the reload that its closing
        // starts must be over before cards are looked up again.
        QVERIFY(kWaitFor([&] { return settled(screen) && !m_env->top(); }));
        noSteps = card(screen, "OS-1004");
        noSteps->findChild<QPushButton *>("station-act-start")->click();
        made = waitTicket(2);
        QCOMPARE(kjson::integer(kjson::at(made.values, "ticketId")), 1004);
        QCOMPARE(kjson::str(kjson::at(made.values, "action")), QString("start"));
        // The type is checked first so that an empty key is told apart from a null one.
        QVERIFY(kjson::at(made.values, "stepKey")->is_string());
        QCOMPARE(kjson::str(kjson::at(made.values, "stepKey")), QString());
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return settled(screen) && !m_env->top(); }));

        // The card itself and its link open the order without an action.
        QTest::mouseClick(card(screen, "OS-1003"), Qt::LeftButton, {},
                          QPoint(card(screen, "OS-1003")->width() - 8, 8));
        made = waitTicket(3);
        QCOMPARE(kjson::integer(kjson::at(made.values, "ticketId")), 1003);
        // Opening by the card passes a null action, where the start button passed "start".
        QVERIFY(kjson::at(made.values, "action")->is_null());
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return settled(screen) && !m_env->top(); }));
        card(screen, "OS-1003")->findChild<QPushButton *>("station-open-demand")->click();
        made = waitTicket(4);
        QCOMPARE(kjson::integer(kjson::at(made.values, "ticketId")), 1003);
    }

    // The limit applies to the width of the card, not of the window, so the test steers the window
    // until the card measures 599 and then 600.
    void actionsWrapBelow600()
    {
        StationQueueScreen *screen = openScreen();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && settled(screen); }));
        // Gives the card as it is after four tries even if the width was not reached, so callers
        // compare the width before they trust the layout.
        const auto cardAt = [&](int width) -> QWidget * {
            // Widen the window until the card is exactly `width` wide.
            for (int tries = 0; tries < 4; ++tries) {
                QWidget *found = card(screen, "OS-1001");
                QCoreApplication::processEvents();
                // Looked up a second time because the events just processed may have redrawn the
                // cards.
                found = card(screen, "OS-1001");
                if (found->width() == width)
                    return found;
                // The window changes by what the card lacks. With a window of 420 and a card of,
                // say, 396, asking for 599 gives 420 + 599 - 396 = 623. Margins can shift with the
                // width, hence the repeated tries.
                const int window = m_env->window->width() + width - found->width();
                m_env->window->resize(window, 860);
                m_env->navigator->resize(window, 860);
                // The screen is given the size of the navigator's first page so that the card
                // follows the new window width.
                screen->resize(m_env->navigator->pageAt(0)->size());
                kWaitFor([&] { return card(screen, "OS-1001")->width() != found->width(); }, 500);
            }
            return card(screen, "OS-1001");
        };
        QWidget *narrow = cardAt(599);
        QCOMPARE(narrow->width(), 599);
        QWidget *actions = narrow->findChild<QWidget *>("station-card-actions");
        QWidget *drawing = narrow->findChild<QWidget *>("station-card-drawing");
        QVERIFY(actions->geometry().top() >=
                drawing->mapTo(narrow, QPoint(0, drawing->height())).y());
        // One pixel more switches the layout. The children are fetched again below because this
        // may be another card object.
        QWidget *wide = cardAt(600);
        QCOMPARE(wide->width(), 600);
        actions = wide->findChild<QWidget *>("station-card-actions");
        drawing = wide->findChild<QWidget *>("station-card-drawing");
        // Side by side means that the actions start above the lower edge of the drawing.
        QVERIFY(kWaitFor([&] {
            return actions->mapTo(wide, QPoint()).y() <
                   drawing->mapTo(wide, QPoint(0, drawing->height())).y();
        }));
        // Overlap in height alone could also come from stacked widgets, so the actions must start
        // more than 200 pixels right of the drawing's left edge.
        QVERIFY(actions->mapTo(wide, QPoint()).x() > drawing->mapTo(wide, QPoint()).x() + 200);
    }
};

QTEST_MAIN(TestStationQueue)
#include "tst_station_queue.moc"
