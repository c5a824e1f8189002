/*
 * Drives MyPurchasesScreen against a local HTTP server and checks both what the screen shows and
 * which requests it sent. Most tests start with open(), which builds a fresh environment,
 * registers the endpoints, pushes the screen and waits for its first load. The handlers read the
 * answer members at the time of each request, so a test sets a member first and then triggers the
 * load that should see it. Progress is followed by counting recorded requests, which makes the
 * order of action, wait and check matter. Tests that need other handlers from the very first
 * request build the environment themselves.
 */
#include "manual_clock.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "nav/browser_ticket.h"
#include "screens/purchasing/model/my_purchases_model.h"
#include "screens/purchasing/my_purchases_list.h"
#include "screens/purchasing/my_purchases_screen.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/record_row.h"
#include "ui/kit/search_field.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// The list and the detail share this address; an "id" in the query is what marks a detail request.
const QString kList = QStringLiteral("/api/mobile/v1/my_purchases.php");
const QString kTicket = QStringLiteral("/api/mobile/v1/browser_ticket.php");

/// The fixture with some members replaced.
QByteArray fixtureWith(const char *json = "{}")
{
    kjson::Object page = kFixtureJson(QStringLiteral("purchasing/my_purchases.json")).as_object();
    const kjson::Value changes = kjson::parse(QByteArray(json)).value();
    // Whole top-level members are replaced, nothing is merged deeper. With
    // {"pagination":{"page":2,"pages":3}} the new object is all that remains under pagination, so
    // has_more is gone. Members not named keep their fixture value.
    for (const auto &member : changes.as_object())
        page[member.key()] = member.value();
    return kjson::serialize(page);
}

/// A ticket answer with `url`.
QByteArray urlAnswer(const char *url)
{
    // The address is pasted in without JSON escaping, so it must hold no quotes or backslashes.
    return QByteArray("{\"url\":\"") + url + "\"}";
}

QByteArray detail()
{
    return kFixture(QStringLiteral("purchasing/my_purchase_detail.json"));
}

} // namespace

/// My purchases against a loopback server: the list query and its filters, the dates and
/// rows, the browser hand-off and its checks, the detail sheet, paging and an id to open.
class TstMyPurchases : public QObject {
    Q_OBJECT
private:
    // Holds the server and the window of one test. A new environment also starts with no recorded
    // requests, which the exact counts in the tests rely on.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Body of the list answer, read when a request comes in. Changing it leaves the page already
    // shown alone until the next load.
    QByteArray m_page;
    QByteArray m_ticket;
    // Given to withDelay for each ticket answer. A value above zero leaves time to act while the
    // screen is still opening.
    int m_ticketDelay = 0;
    /// Answers the list endpoint in place of the fixture when set.
    std::function<KScript(const KLocalHttpRequest &)> m_get;

    // Returns once the first list answer has been taken in. The answer members are reset here, so
    // a test must change them after this call; anything set before is overwritten. The caller
    // doesn't delete the returned screen, which has been handed to the navigation.
    MyPurchasesScreen *open(qint64 id = 0, const QString &tab = {})
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_page = fixtureWith();
        m_ticket = urlAnswer("https://acme.brisel.test/api/mobile/v1/browser_enter.php?t=abc");
        m_ticketDelay = 0;
        m_get = nullptr;
        m_env->server->on("GET", kList, [this](const KLocalHttpRequest &r) {
            // Checked first, so a set m_get answers detail requests as well as list requests.
            if (m_get)
                return m_get(r);
            // The presence of "id" decides, not its value, so id=abc gets the detail too.
            if (QUrlQuery(QString::fromUtf8(r.rawQuery)).hasQueryItem(QStringLiteral("id")))
                return KScript::json(200, detail());
            return KScript::json(200, m_page);
        });
        m_env->server->on("POST", kTicket, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_ticket).withDelay(m_ticketDelay);
        });
        auto *screen = new MyPurchasesScreen(id, tab);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // Both conditions are needed: a test that went on while the first load was still running
        // could mistake its end for the end of the load it triggers itself.
        kWaitFor([&] { return screen->page().has_value() && !screen->listLoading(); });
        return screen;
    }
    [[nodiscard]] QStringList listQueries() const
    {
        // Detail requests are in this list too, as they go to the same address. After one load and
        // one opened sheet its size is 2. ownQuery leaves out the ui_lang that follows "page" in
        // the raw query.
        QStringList list;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kList))
            list << KScreenTestEnv::ownQuery(r);
        return list;
    }
    [[nodiscard]] int ticketCount() const { return int(m_env->server->requestsTo(kTicket).size()); }
    // Null while no detail sheet is open, so tests wait on it both for opening and for closing.
    [[nodiscard]] QWidget *sheet() const
    {
        return m_env->window->findChild<QWidget *>(QStringLiteral("my-purchase-detail"));
    }
    static void clickRow(MyPurchasesScreen *screen, int row, bool repeat = false)
    {
        // Rectangles of an item view are in viewport coordinates, so the click is sent to
        // viewport() and not to the list itself.
        MyPurchaseListView *list = screen->list();
        const QRect r =
            repeat ? list->repeatRect(row) : list->visualRect(list->rowModel()->index(row));
        // The repeat area is empty when the repeat isn't shown. QVERIFY returns from this helper
        // only: the test is marked as failed, but the calling slot runs on without a click.
        QVERIFY(!r.isEmpty());
        const QPoint at = repeat ? r.center() : QPoint(r.left() + 80, r.center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // QTest calls this after each test function and each data row, also after a failed one, so no
    // server or window is carried over.
    void cleanup() { m_env.reset(); }

    void datesReadByLanguage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("moment");
        // A text without a time gives the same result for both functions, with no "00:00" added.
        QTest::newRow("jp") << "2024-03-05"
                            << "jp"
                            << "2024/03/05"
                            << "2024/03/05";
        QTest::newRow("en") << "2024-03-05"
                            << "en"
                            << "03/05/2024"
                            << "03/05/2024";
        QTest::newRow("pt") << "2024-03-05"
                            << "pt"
                            << "05/03/2024"
                            << "05/03/2024";
        QTest::newRow("tl") << "2024-03-05"
                            << "tl"
                            << "05/03/2024"
                            << "05/03/2024";
        QTest::newRow("es") << "2024-03-05"
                            << "es"
                            << "05/03/2024"
                            << "05/03/2024";
        // The time is kept to the minute; the seconds are dropped.
        QTest::newRow("jp time") << "2024-03-05T14:30:00"
                                 << "jp"
                                 << "2024/03/05"
                                 << "2024/03/05 14:30";
        QTest::newRow("en time") << "2024-03-05T14:30:00"
                                 << "en"
                                 << "03/05/2024"
                                 << "03/05/2024 14:30";
        // A blank in place of the "T" and a time without seconds are read as well.
        QTest::newRow("pt blank") << "2024-03-05 14:30"
                                  << "pt"
                                  << "05/03/2024"
                                  << "05/03/2024 14:30";
        // Text that is no date comes back unchanged, so the user still sees what the server sent.
        QTest::newRow("soon") << "soon"
                              << "en"
                              << "soon"
                              << "soon";
        // Empty stays empty here. The "—" for a missing date is put in by Row::from, as
        // rowsShowTheirDateAndCaption checks.
        QTest::newRow("empty") << ""
                               << "en"
                               << ""
                               << "";
    }
    void datesReadByLanguage()
    {
        QFETCH(QString, text);
        QFETCH(QString, lang);
        QFETCH(QString, date);
        QFETCH(QString, moment);
        QCOMPARE(mypurchases::displayDate(text, lang), date);
        QCOMPARE(mypurchases::displayMoment(text, lang), moment);
    }

    void builtInTextsFollowTheirLanguages()
    {
        QCOMPARE(mypurchases::titleFallback(QStringLiteral("jp")),
                 QStringLiteral("自分の購入申請"));
        QCOMPARE(mypurchases::titleFallback(QStringLiteral("en")), QStringLiteral("My purchases"));
        // The two built-in texts treat "tl" differently: the title comes in Portuguese, the repeat
        // label below in English.
        QCOMPARE(mypurchases::titleFallback(QStringLiteral("tl")),
                 QStringLiteral("Minhas compras"));
        QCOMPARE(mypurchases::repeatLabel(QStringLiteral("ja")),
                 QStringLiteral("もう一度購入を依頼"));
        QCOMPARE(mypurchases::repeatLabel(QStringLiteral("pt")),
                 QStringLiteral("Comprar novamente"));
        QCOMPARE(mypurchases::repeatLabel(QStringLiteral("tl")), QStringLiteral("Request again"));
        // The last argument picks the parameter that carries the id: false gives "open=42", true
        // gives "repeat=42". The result is a relative address without a leading slash.
        QCOMPARE(mypurchases::browserTarget(QStringLiteral("mine"), 42, false),
                 QStringLiteral("modules/financeiro/my_purchases.php?tab=mine&open=42"));
        QCOMPARE(mypurchases::browserTarget(QStringLiteral("team"), 42, true),
                 QStringLiteral("modules/financeiro/my_purchases.php?tab=team&repeat=42"));
    }

    void rowsShowTheirDateAndCaption()
    {
        MyPurchasesScreen *screen = open();
        MyPurchaseRowModel *rows = screen->list()->rowModel();
        QCOMPARE(rows->rowCount(), 4); // the element that is no record is dropped
        // Parts that a record lacks are left out together with their separator, so the next row's
        // line is just "1".
        QCOMPARE(rows->row(0).line, QStringLiteral("2 box · Line 2 · Monotaro"));
        QCOMPARE(rows->row(0).date, QStringLiteral("03/05/2024"));
        QCOMPARE(rows->row(0).caption, QStringLiteral("Expected"));
        // Arrived without received_at: its expected date under "received".
        QCOMPARE(rows->row(1).line, QStringLiteral("1"));
        QCOMPARE(rows->row(1).date, QStringLiteral("03/05/2024"));
        QCOMPARE(rows->row(1).caption, QStringLiteral("Received"));
        QCOMPARE(rows->row(2).date, QStringLiteral("03/04/2024"));
        // The text that is no date reaches the row as it is. This record's id isn't a number, so
        // the row has none; aRecordWithoutANumericIdStaysNative opens the same row.
        QCOMPARE(rows->row(3).date, QStringLiteral("soon"));
        QVERIFY(!rows->row(3).id);
        // Without the "received" label the stage names the caption; an empty date is "—".
        const kjson::Object record =
            kjson::parse(R"({"stage_key":"arrived","stage_label":"Arrived","expected_at":""})")
                ->as_object();
        const mypurchases::Row row =
            mypurchases::Row::from(MyPurchaseItem::fromJson(record), {}, QStringLiteral("en"));
        QCOMPARE(row.caption, QStringLiteral("Arrived"));
        QCOMPARE(row.date, QStringLiteral("—"));
    }

    // Each change sends exactly one more list request: 1 from open(), then case 2, stage 3, dates
    // 4, tab 5, stage 6 and clear 7. Waiting for the exact number ensures that last() is the query
    // of the step just made.
    void firstQueryAndFilters()
    {
        MyPurchasesScreen *screen = open();
        const QList<KLocalHttpRequest> first = m_env->server->requestsTo(kList);
        QCOMPARE(first.size(), 1);
        // Looks at the raw query, since ownQuery would hide ui_lang. Filters that aren't set are
        // still sent, with empty values and in a fixed order.
        QVERIFY(
            QString::fromUtf8(first.at(0).rawQuery)
                .startsWith(QStringLiteral("tab=mine&stage=&q=&case=&from=&to=&page=1&ui_lang=")));
        // -1 asks for purchases without a case and goes out as "none", unlike the empty "case="
        // that doesn't filter.
        screen->setCase(-1);
        kWaitFor([&] { return listQueries().size() == 2 && !screen->listLoading(); });
        QCOMPARE(listQueries().last(),
                 QStringLiteral("tab=mine&stage=&q=&case=none&from=&to=&page=1"));
        screen->setStage(QStringLiteral("arrived"));
        kWaitFor([&] { return listQueries().size() == 3 && !screen->listLoading(); });
        // Several filters in one call cost one request. The person is absent from the query below
        // because the "mine" tab doesn't send it; the "team" queries further down carry person=0.
        screen->applyFilters({{QStringLiteral("from"), QStringLiteral("2024-03-01")},
                              {QStringLiteral("to"), QStringLiteral("2024-03-31")},
                              {QStringLiteral("person"), 0}});
        kWaitFor([&] { return listQueries().size() == 4 && !screen->listLoading(); });
        QCOMPARE(listQueries().last(),
                 QStringLiteral(
                     "tab=mine&stage=arrived&q=&case=none&from=2024-03-01&to=2024-03-31&page=1"));
        // The search pause isn't waited for. The tab switch right after must already carry "glo",
        // and an extra load for the search alone would upset the exact counts that follow.
        QTest::keyClicks(screen->findChild<KSearchField *>(QStringLiteral("my-purchases-search")),
                         QStringLiteral("glo"));
        // Switching to "team" empties stage, person and case, keeps search and dates.
        screen->setTab(QStringLiteral("team"));
        kWaitFor([&] { return listQueries().size() == 5 && !screen->listLoading(); });
        QCOMPARE(listQueries().last(),
                 QStringLiteral(
                     "tab=team&stage=&q=glo&case=&from=2024-03-01&to=2024-03-31&person=0&page=1"));
        // "clear" empties search, stage and case too, but keeps the tab.
        screen->setStage(QStringLiteral("arrived"));
        kWaitFor([&] { return listQueries().size() == 6 && !screen->listLoading(); });
        screen->applyFilters({{QStringLiteral("clear"), true}});
        kWaitFor([&] { return listQueries().size() == 7 && !screen->listLoading(); });
        QCOMPARE(listQueries().last(),
                 QStringLiteral("tab=team&stage=&q=&case=&from=&to=&person=0&page=1"));
    }

    void searchWaitsForItsPause()
    {
        // Time moves only by advance(), so the edge can be hit exactly: nothing is sent at 349 ms,
        // and the query leaves at 350 ms. Both letters go out in one request.
        KManualClock clock;
        MyPurchasesScreen *screen = open();
        QTest::keyClicks(screen->findChild<KSearchField *>(QStringLiteral("my-purchases-search")),
                         QStringLiteral("ab"));
        clock.advance(349ms);
        // Lets work that is already due run first; otherwise the unchanged count would prove
        // nothing.
        kDrainEvents();
        QCOMPARE(listQueries().size(), 1);
        clock.advance(1ms);
        kWaitFor([&] { return listQueries().size() == 2; });
        QCOMPARE(listQueries().last(),
                 QStringLiteral("tab=mine&stage=&q=ab&case=&from=&to=&page=1"));
    }

    void aNewerLoadDropsAnOlderHeldAnswer()
    {
        // Set up by hand because one answer has to be held back, which needs the raw exchange
        // instead of a ready script.
        m_env = std::make_unique<KScreenTestEnv>();
        std::shared_ptr<KLocalHttpExchange> held;
        int calls = 0;
        m_env->server->onRaw("GET", kList, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            ++calls;
            // Call 1 is the first load and is answered at once. Call 2, for "arrived", is kept
            // without an answer, and call 3, for "requested", overtakes it.
            if (calls == 2) {
                held = std::move(exchange);
                return;
            }
            exchange->respond(200, {{"Content-Type", "application/json"}}, fixtureWith());
        });
        auto *screen = new MyPurchasesScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor([&] { return screen->page().has_value() && !screen->listLoading(); });
        screen->setStage(QStringLiteral("arrived"));
        // The second request must have reached the server before the stage changes again, or there
        // would be no older answer to hold.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        screen->setStage(QStringLiteral("requested"));
        QVERIFY(kWaitFor([&] { return calls == 3 && !screen->listLoading(); }));
        // The older answer arrives last and is dropped.
        held->respond(200, {{"Content-Type", "application/json"}}, fixtureWith(R"({"items":[]})"));
        kDrainEvents();
        // The held answer has no items, so taking it in would leave 0 rows instead of the 4 from
        // the newer one.
        QCOMPARE(screen->list()->rowModel()->rowCount(), 4);
        QCOMPARE(screen->filters().stage, QStringLiteral("requested"));
    }

    void aRowGoesToTheBrowserThroughATicket()
    {
        // Has to exist before the click, so that the address the screen hands to the browser ends
        // up in urls.
        KUrlRecorder browser;
        MyPurchasesScreen *screen = open();
        clickRow(screen, 0);
        kWaitFor([&] { return !browser.urls.isEmpty(); });
        // What opens is the address from the ticket answer. The page the user wants is only sent
        // along in the POST, as the "to" field checked below.
        QCOMPARE(
            browser.urls.first(),
            QUrl(QStringLiteral("https://acme.brisel.test/api/mobile/v1/browser_enter.php?t=abc")));
        const KLocalHttpRequest post = m_env->server->requestsTo(kTicket).first();
        const QByteArray body = post.body;
        QCOMPARE(body.count("Content-Disposition: form-data"), 1);
        QVERIFY(body.contains("name=\"to\""));
        QVERIFY(body.contains("modules/financeiro/my_purchases.php?tab=mine&open=42"));
        kDrainEvents();
        // Still the single request of the first load.
        QCOMPARE(listQueries().size(), 1); // no detail
        QVERIFY(!screen->isOpening());
        clickRow(screen, 0, true);
        kWaitFor([&] { return browser.urls.size() == 2; });
        QVERIFY(m_env->server->requestsTo(kTicket).last().body.contains(
            "modules/financeiro/my_purchases.php?tab=mine&repeat=42"));
    }

    // Each address differs from the accepted form in the point its row is named after: scheme,
    // host, port, user info, path or an empty "t". The last row has no url at all.
    void refusedAddressesFallBackToTheSheet_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("http") << urlAnswer(
            "http://acme.brisel.test/api/mobile/v1/browser_enter.php?t=a");
        QTest::newRow("host") << urlAnswer("https://evil.test/api/mobile/v1/browser_enter.php?t=a");
        QTest::newRow("port") << urlAnswer(
            "https://acme.brisel.test:8443/api/mobile/v1/browser_enter.php?t=a");
        QTest::newRow("user") << urlAnswer(
            "https://u:p@acme.brisel.test/api/mobile/v1/browser_enter.php?t=a");
        QTest::newRow("path") << urlAnswer("https://acme.brisel.test/api/mobile/v1/other.php?t=a");
        // A path without ".php" is accepted in theEntryCheckHoldsForOtherCallers, so it is the
        // empty "t" that gets this address refused.
        QTest::newRow("no t") << urlAnswer(
            "https://acme.brisel.test/api/mobile/v1/browser_enter?t=");
        QTest::newRow("none") << QByteArray(R"({})");
    }
    void refusedAddressesFallBackToTheSheet()
    {
        QFETCH(QByteArray, answer);
        KUrlRecorder browser;
        MyPurchasesScreen *screen = open();
        // Set after open(), which would otherwise put the accepted address back.
        m_ticket = answer;
        clickRow(screen, 0);
        kWaitFor([&] { return sheet() != nullptr; });
        QVERIFY(browser.urls.isEmpty());
        // One ticket request: after a refused address the screen turns to the detail without
        // asking again.
        QCOMPARE(ticketCount(), 1);
        QCOMPARE(listQueries().last(), QStringLiteral("tab=mine&id=42"));
        // The repeat shows the snack bar instead.
        KOverlayHost::close(sheet(), std::nullopt);
        // Waits for the end of the opening as well as of the sheet, so the second click meets an
        // idle screen.
        kWaitFor([&] { return sheet() == nullptr && !screen->isOpening(); });
        clickRow(screen, 0, true);
        kWaitFor([&] { return m_env->snack() == u"Could not open"; });
        QVERIFY(browser.urls.isEmpty());
        // One list load and one detail from the first click. The failed repeat fetches no detail
        // and only shows its message.
        QCOMPARE(listQueries().size(), 2);
    }

    void theEntryCheckHoldsForOtherCallers()
    {
        const QUrl base(QStringLiteral("https://acme.brisel.test"));
        // The path is accepted without ".php" too, as long as "t" has a value.
        QVERIFY(kBrowserEntry(
            kjson::parse(urlAnswer("https://acme.brisel.test/api/mobile/v1/browser_enter?t=x"))
                ->as_object(),
            base));
        // A url that is a number is refused, not turned into text.
        QVERIFY(!kBrowserEntry(kjson::parse(R"({"url":7})")->as_object(), base));
    }

    void aSignOutWhileTheTicketIsHeldOpensNothing()
    {
        KUrlRecorder browser;
        // A QPointer because the sign-out may destroy the screen; it then reads as null instead of
        // dangling.
        QPointer<MyPurchasesScreen> screen = open();
        m_ticketDelay = 300;
        clickRow(screen, 0);
        // Makes sure the ticket request is on its way and unanswered. A sign-out before that point
        // would test something else.
        kWaitFor([&] { return ticketCount() == 1 && screen->isOpening(); });
        kAwait(KSession::instance().signOut());
        // Either outcome will do: the screen is gone, or it is still there and has stopped
        // opening.
        kWaitFor([&] { return !screen || !screen->isOpening(); }, 5000);
        kDrainEvents();
        QVERIFY(browser.urls.isEmpty());
    }

    void withoutTheBrowserATapOpensTheSheet()
    {
        KUrlRecorder browser;
        MyPurchasesScreen *screen = open();
        m_page = fixtureWith(R"({"requires_badge":true})");
        screen->reload();
        // The reload brings in requires_badge, which turns the browser off. Waiting on
        // canOpenInBrowser() proves that the new answer has been applied, not merely received.
        kWaitFor([&] { return !screen->listLoading() && !screen->canOpenInBrowser(); });
        // The repeat works only through the browser, so it disappears too and leaves no area to
        // click.
        QVERIFY(!screen->list()->repeatShown());
        QVERIFY(screen->list()->repeatRect(0).isEmpty());
        clickRow(screen, 0);
        kWaitFor([&] { return sheet() != nullptr; });
        QCOMPARE(ticketCount(), 0);
        QWidget *detail = sheet();
        // Labels are found by "my-purchase-detail-" and the field's key. Unlike a list row, the
        // detail shows the time along with the date.
        QCOMPARE(
            detail->findChild<QLabel *>(QStringLiteral("my-purchase-detail-created_at"))->text(),
            QStringLiteral("Requested: 03/05/2024 14:30"));
        QCOMPARE(detail->findChild<QLabel *>(QStringLiteral("my-purchase-detail-quantity"))->text(),
                 QStringLiteral("Qty: 2 box"));
        QVERIFY(detail->findChild<QWidget *>(QStringLiteral("my-purchase-withdrawal")));
        QVERIFY(detail->findChild<QWidget *>(QStringLiteral("my-purchase-timeline-step")));
        QVERIFY(!detail->findChild<QLabel *>(QStringLiteral("my-purchase-detail-reason")));
    }

    // The browser is available here, yet no ticket is asked for, because the browser address needs
    // a numeric id. The detail is fetched with the id as the server wrote it, "abc".
    void aRecordWithoutANumericIdStaysNative()
    {
        KUrlRecorder browser;
        MyPurchasesScreen *screen = open();
        clickRow(screen, 3);
        kWaitFor([&] { return sheet() != nullptr; });
        QCOMPARE(ticketCount(), 0);
        QCOMPARE(listQueries().last(), QStringLiteral("tab=mine&id=abc"));
    }

    void aFailedDetailShowsTheAlert()
    {
        MyPurchasesScreen *screen = open();
        m_page = fixtureWith(R"({"requires_badge":true})");
        screen->reload();
        kWaitFor([&] { return !screen->listLoading() && !screen->canOpenInBrowser(); });
        // Set only after the reload has finished, as it answers list requests too and would make
        // that load fail instead of the detail.
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(404, R"({"message":"Pedido não encontrado"})");
        };
        clickRow(screen, 0);
        QLabel *message = nullptr;
        kWaitFor([&] {
            message =
                m_env->window->findChild<QLabel *>(QStringLiteral("my-purchase-error-message"));
            return message != nullptr;
        });
        // The message is the one from the server's answer, while the title is the app's own text.
        QCOMPARE(message->text(), QStringLiteral("Pedido não encontrado"));
        QCOMPARE(
            m_env->window->findChild<QLabel *>(QStringLiteral("my-purchase-error-title"))->text(),
            QStringLiteral("Could not open"));
        // The failed detail leaves the loaded list as it was.
        QCOMPARE(screen->list()->rowModel()->rowCount(), 4);
    }

    void paging()
    {
        MyPurchasesScreen *screen = open();
        auto *prev = screen->findChild<QToolButton *>(QStringLiteral("my-purchases-prev"));
        auto *next = screen->findChild<QToolButton *>(QStringLiteral("my-purchases-next"));
        QVERIFY(prev && next);
        QVERIFY(!prev->isEnabled());
        QVERIFY(next->isEnabled());
        QCOMPARE(prev->toolTip(), QStringLiteral("←"));
        // In place before the click, since the handler reads it when the request for page 2
        // arrives.
        m_page = fixtureWith(R"({"pagination":{"page":2,"pages":3}})");
        next->click();
        QVERIFY(!next->isEnabled()); // while loading
        kWaitFor([&] { return !screen->listLoading(); });
        QCOMPARE(listQueries().last(), QStringLiteral("tab=mine&stage=&q=&case=&from=&to=&page=2"));
        // Looked up again, because the buttons found before the load may have been replaced.
        prev = screen->findChild<QToolButton *>(QStringLiteral("my-purchases-prev"));
        next = screen->findChild<QToolButton *>(QStringLiteral("my-purchases-next"));
        QVERIFY(prev->isEnabled());
        QVERIFY(!next->isEnabled()); // no has_more
        // A single page and a null pagination both remove the whole bar, not just disable its
        // buttons.
        for (const char *page :
             {R"({"pagination":{"page":1,"pages":1}})", R"({"pagination":null})"}) {
            m_page = fixtureWith(page);
            screen->reload();
            kWaitFor([&] { return !screen->listLoading(); });
            // Gives queued work, such as a deferred deletion, the chance to finish before the bar
            // is looked for.
            kDrainEvents();
            QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("my-purchases-paging")));
        }
    }

    void emptyListTexts()
    {
        MyPurchasesScreen *screen = open();
        m_page = fixtureWith(R"({"items":[]})");
        screen->reload();
        kWaitFor([&] { return !screen->listLoading(); });
        kDrainEvents();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("my-purchases-empty"))->text(),
                 QStringLiteral("You asked for nothing yet"));
        // With a filter set, the same empty answer gets another text: the user may well have
        // purchases, just none that match. The count of 3 is the first load, the reload and this
        // change.
        screen->setStage(QStringLiteral("arrived"));
        kWaitFor([&] { return listQueries().size() == 3 && !screen->listLoading(); });
        kDrainEvents();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("my-purchases-empty"))->text(),
                 QStringLiteral("Nothing found"));
    }

    void aFailedLoadShowsThePane()
    {
        MyPurchasesScreen *screen = open();
        // Set after open(), so the failure meets a screen that already holds a page.
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(500, R"({"message":"down"})");
        };
        screen->reload();
        kWaitFor([&] { return screen->showsFailure(); });
    }

    void anIdOpensOnceAfterTheFirstAnswer()
    {
        KUrlRecorder browser;
        MyPurchasesScreen *screen = open(42);
        // The id given at the start is opened without a click, through the same ticket request as
        // a tapped row.
        kWaitFor([&] { return browser.urls.size() == 1; });
        QCOMPARE(ticketCount(), 1);
        screen->reload();
        kWaitFor([&] { return listQueries().size() == 2 && !screen->listLoading(); });
        kDrainEvents();
        // The id is used up by the first answer; if it weren't, the reload would bring the count
        // to 2.
        QCOMPARE(ticketCount(), 1);
    }

    void aTeamTabWithoutTheCapabilityStays()
    {
        // Built by hand because open() always starts with the unchanged fixture, and the first
        // answer here must already lack the capabilities.
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", kList, [](const KLocalHttpRequest &) {
            return KScript::json(200, fixtureWith(R"({"capabilities":{}})"));
        });
        auto *screen = new MyPurchasesScreen(0, QStringLiteral("team"));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor([&] { return screen->page().has_value(); });
        // The first query goes out before any capabilities are known, so it asks for the team tab
        // as requested.
        QCOMPARE(listQueries().first(),
                 QStringLiteral("tab=team&stage=&q=&case=&from=&to=&person=0&page=1"));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("my-purchases-tabs")));
    }

    void aFailedThumbnailIsLoggedOnce()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", QStringLiteral("/api/mobile/v1/photo.php"),
                          [](const KLocalHttpRequest &) { return KScript::json(404, "{}"); });
        m_env->server->on("GET", kList, [](const KLocalHttpRequest &) {
            return KScript::json(
                200,
                fixtureWith(
                    R"({"items":[{"id":1,"title":"A","photo":"/api/mobile/v1/photo.php?id=1"}]})"));
        });
        // Must be announced before the warning appears. It covers one occurrence, and the test
        // fails if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, "My purchases: thumbnail unavailable.");
        auto *screen = new MyPurchasesScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor([&] {
            return m_env->server->requestsTo(QStringLiteral("/api/mobile/v1/photo.php")).size() >=
                   1;
        });
        // The request alone isn't enough, as the 404 still has to be taken in. The picture is
        // looked up by address, size and pixel ratio.
        kWaitFor(
            [&] {
                return screen->list()->pictures()->state(
                           QStringLiteral("/api/mobile/v1/photo.php?id=1"), false,
                           MyPurchaseRowPaint::kThumb,
                           screen->devicePixelRatioF()) == KRecordPictures::State::Failed;
            },
            5000);
    }
};

// QTEST_MAIN creates the application object before the first slot runs, which the widgets in these
// tests need.
QTEST_MAIN(TstMyPurchases)
#include "tst_my_purchases.moc"
