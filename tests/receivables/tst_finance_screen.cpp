/*
 * Runs FinanceScreen against a scripted local HTTP server and reads the outcome from widgets found
 * by object name. Each test that shows a screen builds its own KScreenTestEnv and registers the
 * answers first, because pushing the screen starts its load at once. Tests with a successful
 * answer go through open(), which waits for the load to settle; the overlap and failure tests push
 * the screen themselves because they need other waits. The `_data` slots feed rows to the slot of
 * the same name, and the environment is dropped after each run.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/hub.h"
#include "screens/receivables/finance_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"

#include <QLabel>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/finance.php");
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");

// Joins `extra` to the fixed figures as raw JSON text, so it must be complete members without
// outer braces. The `next_7` object is absent from the fixed part, and figuresUpcomingAndWebButton
// relies on that to check the zero defaults.
QByteArray answer(const QByteArray &extra)
{
    QByteArray out = "{\"overdue\":{\"count\":2,\"amount\":1234.5},"
                     "\"next_30\":{\"count\":4.9,\"amount\":50000}";
    // The comma goes in only with something behind it; a trailing comma would make the JSON
    // invalid.
    if (!extra.isEmpty())
        out += ',' + extra;
    return out + '}';
}

} // namespace

/// The finance overview against a loopback server: the figures and their defaults, the
/// purchase approvals card and the hub's counts, the upcoming list, the web button, the loading
/// view on every load and overlapping loads.
class TstFinanceScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Needs m_env and the answer for kPath in place. The wait requires data(), so it suits only
    // loads that succeed; failedLoadShowsThePane therefore pushes its screen by hand.
    FinanceScreen *open()
    {
        auto *screen = new FinanceScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Both conditions count: after a reload, data alone could still be that of the load
        // before.
        kWaitFor(
            [screen] { return screen->data().has_value() && !screen->loadCycle().isLoading(); });
        kDrainEvents();
        return screen;
    }
    // Returns null when no tile has that name, so callers that look during a reload must test the
    // pointer first.
    [[nodiscard]] KKpiTile *box(const char *key) const
    {
        return m_env->window->findChild<KKpiTile *>(QStringLiteral("finance-box-") +
                                                    QLatin1String(key));
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one, so
    // no server or window carries over to the next.
    void cleanup() { m_env.reset(); }

    // The year is dropped and a time is kept: "2024-05-31 10:00" gives "05/31 10:00". Text too
    // short to hold a day, such as "2024-05", gives an empty label instead of a partial date.
    void dueLabel()
    {
        QCOMPARE(FinanceScreen::dueLabel("2024-05-31"), QStringLiteral("05/31"));
        QCOMPARE(FinanceScreen::dueLabel("2024-05-31 10:00"), QStringLiteral("05/31 10:00"));
        QCOMPARE(FinanceScreen::dueLabel("2024-05"), QString());
        QCOMPARE(FinanceScreen::dueLabel(""), QString());
    }

    void figuresUpcomingAndWebButton()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt");
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, answer("\"upcoming\":[{\"due_date\":\"2024-05-31 10:00\","
                                      "\"counterpart\":\"Yamato\",\"title\":\"Frete\","
                                      "\"amount\":1500},{\"due_date\":\"2024-05\"}],"
                                      "\"web_url\":\"https://acme.brisel.test/modules/fin\"")));
        open();
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kPath)), QString());
        QCOMPARE(box("overdue")->lineText(1), QStringLiteral("¥1,235"));
        QCOMPARE(box("overdue")->lineText(2), QStringLiteral("2"));
        // A missing object reads 0; a fractional count is cut.
        QCOMPARE(box("next_7")->lineText(1), QStringLiteral("¥0"));
        QCOMPARE(box("next_7")->lineText(2), QStringLiteral("0"));
        QCOMPARE(box("next_30")->lineText(2), QStringLiteral("4"));
        QStringList dues;
        for (auto *label : m_env->window->findChildren<QLabel *>(QStringLiteral("finance-due")))
            dues << label->text();
        // The second entry has an incomplete date and no amount, yet it keeps its row: an empty
        // due label, and ¥0 in the amounts below.
        QCOMPARE(dues, (QStringList{"05/31 10:00", ""}));
        QStringList amounts;
        for (auto *label : m_env->window->findChildren<QLabel *>(QStringLiteral("finance-amount")))
            amounts << label->text();
        QCOMPARE(amounts, (QStringList{"¥1,500", "¥0"}));
        QVERIFY(!m_env->window->findChild<QWidget *>(QStringLiteral("finance-empty")));
        auto *web = m_env->window->findChild<KOpenWebButton *>(QStringLiteral("finance-web"));
        QVERIFY(web && web->isOffered());
        // No approvals waiting and none in the hub: no card.
        QVERIFY(!m_env->window->findChild<QWidget *>(QStringLiteral("finance-approvals")));
    }

    // Both rows must end in the same screen, with the empty text and no web button. The first
    // sends an empty array and a link to another host than the one accepted above; the second
    // sends neither key.
    void emptyListAndForeignWebUrl_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::newRow("empty list, other host")
            << QByteArray("\"upcoming\":[],\"web_url\":\"https://evil.example/fin\"");
        QTest::newRow("missing list") << QByteArray();
    }
    void emptyListAndForeignWebUrl()
    {
        QFETCH(QByteArray, extra);
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt");
        m_env->server->on("GET", kPath, KScript::json(200, answer(extra)));
        open();
        auto *empty = m_env->window->findChild<QWidget *>(QStringLiteral("finance-empty"));
        QVERIFY(empty);
        QStringList texts;
        for (auto *label : empty->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("Nenhuma conta a pagar em aberto.")),
                 qPrintable(texts.join('|')));
        QVERIFY(!m_env->window->findChild<KOpenWebButton *>(QStringLiteral("finance-web")));
    }

    // The card appears when the pending number is above 0 or when the hub lists a purchase count,
    // even one of 0. A number sent as text, "7", does not count as pending. Above 0 the badge
    // shows the number, with 150 shortened to "99+".
    void approvalsCard_data()
    {
        QTest::addColumn<QByteArray>("pending");
        QTest::addColumn<bool>("hubHasPurchase");
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("badge"); // "" when hidden
        QTest::newRow("0 with the hub's purchase count") << QByteArray("0") << true << true << "";
        QTest::newRow("0 without it") << QByteArray("0") << false << false << "";
        QTest::newRow("missing without it") << QByteArray() << false << false << "";
        QTest::newRow("text without it") << QByteArray("\"7\"") << false << false << "";
        QTest::newRow("3") << QByteArray("3") << false << true << "3";
        QTest::newRow("150") << QByteArray("150") << false << true << "99+";
    }
    void approvalsCard()
    {
        QFETCH(QByteArray, pending);
        QFETCH(bool, hubHasPurchase);
        QFETCH(bool, card);
        QFETCH(QString, badge);
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", kModules,
                          KScript::json(200, hubHasPurchase ? "{\"modules\":[],\"approval_counts\":"
                                                              "{\"purchase\":0,\"absence\":2}}"
                                                            : "{\"modules\":[],\"approval_counts\":"
                                                              "{\"absence\":2}}"));
        // The hub is a shared instance, so each row loads its own counts, and waits for them,
        // before the screen opens and looks at them.
        kAwait(KHub::instance().refresh());
        m_env->server->on(
            "GET", kPath,
            KScript::json(200,
                          answer(pending.isEmpty() ? QByteArray()
                                                   : "\"purchase_approvals_pending\":" + pending)));
        m_env->recordScreens();
        open();
        auto *tile =
            m_env->window->findChild<QAbstractButton *>(QStringLiteral("finance-approvals"));
        QCOMPARE(tile != nullptr, card);
        // Rows without a card stop here, since the rest works on the tile.
        if (!card)
            return;
        auto *count = tile->findChild<KChipLabel *>(QStringLiteral("finance-approvals-badge"));
        // With nothing pending the badge is hidden, not missing, so the label can be read in
        // either case.
        QCOMPARE(count->isVisible(), !badge.isEmpty());
        if (!badge.isEmpty())
            QCOMPARE(count->text(), badge);
        tile->click();
        kDrainEvents();
        // A count of 1 also shows that the finance screen, pushed directly, is not among the
        // recorded ones.
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made[0].className, QStringLiteral("ApprovalsScreen"));
        QCOMPARE(kjson::str(kjson::at(m_env->made[0].values, "filter")),
                 QStringLiteral("purchase"));
    }

    void everyLoadShowsTheLoadingViewAndTheLatestWins()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        // Requests are kept unanswered, so the test decides when and in which order the loads
        // finish.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        // open() would wait here for an answer that the test itself gives only afterwards.
        auto *screen = new FinanceScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The count doubles as a mark: the number on the tile tells which answer was drawn last.
        const auto json = [](const char *count) {
            return QByteArray("{\"overdue\":{\"count\":") + count + ",\"amount\":1}}";
        };
        held[0]->respond(200, {{"Content-Type", "application/json"}}, json("1"));
        QVERIFY(kWaitFor([&] { return screen->data().has_value(); }));
        kDrainEvents();
        // The same pointer is used to the end of the test, so the loading view has to be hidden
        // and shown again, not rebuilt.
        auto *loading = screen->findChild<KLoading *>();
        QVERIFY(loading && !loading->isVisible());

        // A reload hides the page behind the loading view until its answer.
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        kDrainEvents();
        QVERIFY(loading->isVisible());
        QVERIFY(!box("overdue") || !box("overdue")->isVisible());
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        // Answered in reverse: the newer load's page stays.
        held[2]->respond(200, {{"Content-Type", "application/json"}}, json("3"));
        QVERIFY(kWaitFor([&] { return box("overdue") && box("overdue")->lineText(2) == "3"; }));
        // This answer belongs to the older reload and comes after the newer page is drawn. If it
        // were not discarded, the tile would go from 3 back to 2.
        held[1]->respond(200, {{"Content-Type", "application/json"}}, json("2"));
        kDrainEvents();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() == 3; }));
        kDrainEvents();
        QCOMPARE(box("overdue")->lineText(2), QStringLiteral("3"));
        QVERIFY(!loading->isVisible());
    }

    // No load has succeeded before, so data() must stay empty while the failure pane shows.
    void failedLoadShowsThePane()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", kPath, KScript::json(500, "{\"message\":\"down\"}"));
        auto *screen = new FinanceScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        QVERIFY(!screen->data());
    }
};

QTEST_MAIN(TstFinanceScreen)
#include "tst_finance_screen.moc"
