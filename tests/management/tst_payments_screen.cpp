/*
 * Drives the payments list, the statement detail and the decision sheet in a window, through
 * routes, clicks, row activations and a key press. In most tests the GETs are parked in a Held
 * until the test answers them, which lets it look at the screen between request and answer; where
 * that is not needed the server gets a scripted answer. Everything runs asynchronously, so an
 * action is followed by a wait for its effect, and a check that something did not happen comes
 * after the screen has settled. The statement ids and row positions expected here are those of
 * payments_month.json.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/modules.h"
#include "screens/management/payments_screen.h"
#include "screens/management/v19_decision.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace area::management;

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/payments_page.php");
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");
const QByteArray kJson = "application/json";

/// A month page: the fixture's labels, inbox and statements, under `month`.
QByteArray monthJson(const QString &month)
{
    auto page = kFixtureJson("management/payments_month.json");
    // Only the month changes; the items and inbox stay the fixture's, so statement 12 is there in
    // whichever month a test asks for.
    page.as_object()["month"] = kjson::jstr(month);
    return kjson::serialize(page);
}

/// Requests held by the test and answered when it says.
struct Held {
    // Entries stay in order of arrival and are not removed, so the index is the request's number
    // and the size counts the requests so far. The shared pointer keeps an exchange alive after
    // the handler has returned.
    QList<std::shared_ptr<KLocalHttpExchange>> exchanges;
    void answer(int index, const QByteArray &body, int status = 200) const
    {
        exchanges.at(index)->respond(status, {{"Content-Type", kJson}}, body);
    }
    [[nodiscard]] QString query(int index) const
    {
        return KScreenTestEnv::ownQuery(exchanges.at(index)->request());
    }
};

} // namespace

/// The payments against a loopback server: the month asked for by the route, the statement
/// opened at once, the inbox's two steps, the rows' stripes and chips, and the decisions of the
/// detail through the sheet.
class TstPaymentsScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    template <class Screen>
    Screen *topScreen() const
    {
        return qobject_cast<Screen *>(KScreen::within(m_env->top()));
    }
    PaymentDetailScreen *topDetail() const
    {
        return qobject_cast<PaymentDetailScreen *>(m_env->top());
    }
    // Opens the list by its route and returns it, or null if it does not come up in time. The
    // handler is set before the route opens, or the first GET would miss it. It keeps a reference
    // to held, which must outlive the requests of the screen; args must be a JSON object.
    PaymentsScreen *openRoute(const QByteArray &args, Held &held)
    {
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.exchanges.append(std::move(exchange));
        });
        KOpenParams params;
        params.args = kjson::parse(args)->as_object();
        kDetach(KNav::instance().open(QStringLiteral("payments"), params), QStringLiteral("test"));
        PaymentsScreen *screen = nullptr;
        kWaitFor([&] { return (screen = topScreen<PaymentsScreen>()) != nullptr; });
        return screen;
    }
    /// The list of the fixture's month, shown; `view` opens nothing.
    PaymentsScreen *openShown(Held &held, const QString &month = QStringLiteral("2024-05"))
    {
        // An empty route asks for no month, so the screen takes its month from the answer.
        PaymentsScreen *screen = openRoute("{}", held);
        if (!kWaitFor([&] { return held.exchanges.size() == 1; }))
            return nullptr;
        held.answer(0, monthJson(month));
        kWaitFor([&] { return screen->page().has_value(); });
        kDrainEvents();
        return screen;
    }
    [[nodiscard]] V19DecisionSheet *sheet() const
    {
        return m_env->window->findChild<V19DecisionSheet *>();
    }
    template <class W>
    W *child(const char *name) const
    {
        // findChild searches the whole window, covered pages included, and also finds hidden
        // widgets. The list and its detail can both be in the window, so their names must differ,
        // as "payments-web" and "payment-web" do.
        return m_env->window->findChild<W *>(QString::fromLatin1(name));
    }
    void click(const char *name) const
    {
        auto *button = child<QAbstractButton>(name);
        // A failed check leaves only this helper: the test is marked as failed, yet its next line
        // still runs.
        QVERIFY2(button, name);
        button->click();
    }
    static bool loading(const V19Data *screen)
    {
        return screen->frame().body->currentWidget() == screen->frame().loading;
    }
    // Decisions are posted to the same path, so the method is checked to count only the loads of
    // the list.
    [[nodiscard]] int gets() const
    {
        int count = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            count += request.method == "GET" ? 1 : 0;
        return count;
    }

private Q_SLOTS:
    // Each slot starts with its own server and window, so request counts begin at zero. The
    // language is fixed because texts on screen are compared word for word.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void moduleRow()
    {
        // Recording is switched on first, so that made holds the screen built next. That screen is
        // built without a route, so its month is empty and its view 0; the unique_ptr deletes it.
        m_env->recordScreens();
        std::unique_ptr<QWidget> screen(KModules::screenFor(QStringLiteral("payments")));
        QVERIFY(screen);
        QVERIFY(!m_env->made.isEmpty());
        QCOMPARE(m_env->made.last().className, QStringLiteral("PaymentsScreen"));
        QCOMPARE(kjson::str(m_env->made.last().values, "month"), QString());
        QCOMPARE(kjson::integer(m_env->made.last().values, "view"), 0);
    }

    void routeMonthAndView_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("opens");
        // A month in the wrong form is dropped from the query, but the view beside it still
        // counts: statement 12 opens on the month the server answers with.
        QTest::newRow("not a month") << QByteArray(R"({"month":"2024-7","view":12})") << "" << true;
        QTest::newRow("a month") << QByteArray(R"({"month":"2024-05","view":12})")
                                 << "month=2024-05" << true;
        QTest::newRow("no such statement")
            << QByteArray(R"({"month":"2024-05","view":99})") << "month=2024-05" << false;
        QTest::newRow("no statement")
            << QByteArray(R"({"month":"2024-05"})") << "month=2024-05" << false;
    }
    void routeMonthAndView()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, query);
        QFETCH(bool, opens);
        Held held;
        PaymentsScreen *screen = openRoute(args, held);
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        QCOMPARE(held.query(0), query);
        held.answer(0, monthJson(QStringLiteral("2024-05")));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        if (opens) {
            QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
            QCOMPARE(topDetail()->statement().id, 12);
            return;
        }
        // A thing that must not happen cannot be waited for, so the test lets everything settle
        // before it looks.
        QVERIFY(kSettle());
        QVERIFY(!topDetail());
        // Not on a later month either.
        click("payments-next");
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QCOMPARE(held.query(1), QStringLiteral("month=2024-06"));
        held.answer(1, monthJson(QStringLiteral("2024-06")));
        // A page was already there from May, so only the month tells the new answer from the old.
        QVERIFY(kWaitFor([&] { return screen->page()->month == u"2024-06"; }));
        QVERIFY(kSettle());
        QVERIFY(!topDetail());
    }

    void viewOpensOnce()
    {
        Held held;
        PaymentsScreen *screen = openRoute(R"({"month":"2024-05","view":12})", held);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        held.answer(0, monthJson(QStringLiteral("2024-05")));
        QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
        QVERIFY(m_env->navigator->pop());
        QVERIFY(kSettle());
        QCOMPARE(held.exchanges.size(), 1); // closing without a decision does not reload
        // The reload brings statement 12 again, so it would open a second time if the route's view
        // were not used up by the first answer.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        held.answer(1, monthJson(QStringLiteral("2024-05")));
        QVERIFY(kSettle());
        QVERIFY(!topDetail());
    }

    void monthArrows()
    {
        Held held;
        // December makes both arrows cross the year: next gives 2025-01, prev goes back to
        // 2024-12. No month was asked for, so the first step counts from the month in the answer.
        PaymentsScreen *screen = openShown(held, QStringLiteral("2024-12"));
        QVERIFY(screen);
        QCOMPARE(child<QLabel>("payments-ym")->text(), QStringLiteral("2024-12"));
        click("payments-next");
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QCOMPARE(held.query(1), QStringLiteral("month=2025-01"));
        // The number is the count of requests left unanswered on purpose, here the January one;
        // the screen must show its loading view while that one is held.
        QVERIFY(kSettleHolding(1));
        QVERIFY(loading(screen));
        held.answer(1, monthJson(QStringLiteral("2025-01")));
        QVERIFY(kWaitFor([&] { return !loading(screen); }));
        click("payments-prev");
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 3; }));
        QCOMPARE(held.query(2), QStringLiteral("month=2024-12"));
        // The third request is still unanswered, so requestedMonth() follows the request and does
        // not wait for the page.
        QCOMPARE(screen->requestedMonth(), QStringLiteral("2024-12"));
    }

    void inboxSteps()
    {
        Held held;
        PaymentsScreen *screen = openShown(held);
        QVERIFY(screen);
        // Inbox rows are named by their position, "pay-inbox-0" to "pay-inbox-2", while the list's
        // rows carry the statement id, as in "pay-row-13".
        auto *inbox = child<KRecordList>("payments-inbox-list");
        QVERIFY(inbox);
        QCOMPARE(inbox->rowCount(), 3);
        QCOMPARE(*inbox->rowData(0)->stripe, QColor(0xD9, 0x77, 0x06));
        // An entry of the month shown whose statement is not there: nothing.
        Q_EMIT inbox->activated(QStringLiteral("pay-inbox-2"));
        QVERIFY(kSettleHolding(0));
        QVERIFY(!topDetail());
        QCOMPARE(held.exchanges.size(), 1);
        // An entry of another month: that month loads, nothing opens.
        Q_EMIT inbox->activated(QStringLiteral("pay-inbox-0"));
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QCOMPARE(held.query(1), QStringLiteral("month=2024-04"));
        QVERIFY(loading(screen));
        auto april = kFixtureJson("management/payments_month.json");
        april.as_object()["month"] = "2024-04";
        // Entry 0 points at statement 42, so the second item is given that id. The statement is
        // thus on the April page, and nothing opening after the load shows that the first
        // activation only changes the month.
        april.as_object()["items"].as_array()[1].as_object()["id"] = 42;
        held.answer(1, kjson::serialize(april));
        QVERIFY(kWaitFor([&] { return screen->page()->month == u"2024-04"; }));
        QVERIFY(kSettle());
        QVERIFY(!topDetail());
        // The same entry again, on its month: the statement opens.
        inbox = child<KRecordList>("payments-inbox-list");
        Q_EMIT inbox->activated(QStringLiteral("pay-inbox-0"));
        QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
        QCOMPARE(topDetail()->statement().id, 42);
        QCOMPARE(topDetail()->statement().responsible, QStringLiteral("Kenji Sato"));
    }

    void rowsStripesAndChips()
    {
        Held held;
        PaymentsScreen *screen = openShown(held);
        QVERIFY(screen);
        auto *list = child<KRecordList>("payments-list");
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 4);
        const QColor amber(0xD9, 0x77, 0x06);
        const QColor teal(0x0D, 0x94, 0x88);
        const QColor red(0xDC, 0x26, 0x26);
        const QColor slate(0x64, 0x74, 0x8B);
        // The stripe is chosen in order: amber where the user's own step is waiting, then the
        // workflow's colour, then light grey. Row 0 has a teal workflow and approval 3 to decide,
        // so amber wins; row 1 falls to teal; row 2 has no usable workflow colour and gets the
        // grey.
        QCOMPARE(*list->rowData(0)->stripe, amber);
        QCOMPARE(*list->rowData(1)->stripe, teal);
        QCOMPARE(*list->rowData(2)->stripe, QColor(0xC8, 0xCD, 0xD8));
        // Workflow, the two loans, the approval.
        const QList<KMetaChipData> chips = list->rowData(0)->chips;
        QCOMPARE(chips.size(), 4);
        QCOMPARE(chips[0].label, QStringLiteral("Logística"));
        QCOMPARE(*chips[0].color, teal);
        QCOMPARE(*chips[1].color, red); // the missing vehicle
        // QIcon has no comparison, so both icons are drawn at 16 pixels and their images compared.
        const auto picture = [](const QIcon &icon) { return icon.pixmap(16).toImage(); };
        QCOMPARE(picture(chips[1].icon),
                 picture(KIcons::named(QStringLiteral("directions_car"), red)));
        QCOMPARE(*chips[2].color, teal); // the card
        QCOMPARE(picture(chips[2].icon),
                 picture(KIcons::named(QStringLiteral("credit_card"), teal)));
        // Same colour, other name: this fails if both names were drawn as one picture, which the
        // equalities above would not notice.
        QVERIFY(picture(chips[2].icon) !=
                picture(KIcons::named(QStringLiteral("directions_car"), teal)));
        QCOMPARE(*chips[3].color, amber);                                          // pending
        // The approval chip comes last, however many loans stand before it, so last() finds it.
        QCOMPARE(*list->rowData(1)->chips.last().color, red);                      // returned
        QCOMPARE(*list->rowData(2)->chips.last().color, QColor(0x16, 0xA3, 0x4A)); // approved
        QCOMPARE(*list->rowData(3)->chips.last().color, slate);                    // "x"
        QCOMPARE(list->rowData(3)->chips.size(), 1); // no workflow, no loans
        QCOMPARE(list->rowData(0)->trailing, QStringLiteral("¥431,800"));
        for (const char *icon : {"directions_car", "credit_card", "receipt_long", "approval"})
            QVERIFY2(KIcons::has(QString::fromLatin1(icon)), icon);
        QVERIFY(child<KOpenWebButton>("payments-web")->isOffered());
        QVERIFY(kUnnamedControls(m_env->window.get()).isEmpty());
    }

    void emptyMonth()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, R"({"month":"2024-03","items":[],"inbox":[]})"));
        KOpenParams params;
        kDetach(KNav::instance().open(QStringLiteral("payments"), params), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] {
            PaymentsScreen *screen = topScreen<PaymentsScreen>();
            return screen && screen->page().has_value();
        }));
        kDrainEvents();
        QVERIFY(child<KEmpty>("payments-empty"));
        QVERIFY(!child<QWidget>("payments-inbox"));
        QVERIFY(!child<QWidget>("payments-list"));
    }

    void detail()
    {
        Held held;
        openShown(held);
        Q_EMIT child<KRecordList>("payments-list")->activated(QStringLiteral("pay-row-13"));
        QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
        kDrainEvents();
        QCOMPARE(topDetail()->statement().id, 13);
        QVERIFY(!child<QWidget>("payment-decisions")); // not the user's step
        QCOMPARE(child<QLabel>("payment-headline")->text(), QStringLiteral("Devolvido"));
        auto *comment = child<KAlert>("payment-comment");
        QVERIFY(comment);
        QLabel *text = comment->findChild<QLabel *>();
        QCOMPARE(text->text(), QStringLiteral("Ana Lima: Horas extras sem aprovação"));
        // Plain text shows any markup in a comment as typed; Qt's automatic format could render
        // it.
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(m_env->window->findChildren<KAlert *>(QStringLiteral("payment-comment")).size(),
                 1);
        QVERIFY(child<V19StampChain>("v19-stamp-chain"));
        QVERIFY(!child<KOpenWebButton>("payment-web")->isOffered()); // no web_url
        QCOMPARE(held.exchanges.size(), 1);                          // the detail loads nothing
    }

    void stampOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack"); // "*done" for the shared success text
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("closes");
        const QColor green(0x16, 0xA3, 0x4A);
        const QColor red(0xB9, 0x1C, 0x1C);
        // An empty message gives way to the shared success text, and words from the server win
        // over it. A refusal shows the server's words in red and leaves the detail open, so the
        // step can be tried again.
        QTest::newRow("stamped") << 200 << QByteArray(R"({"message":""})") << "*done" << green
                                 << true;
        QTest::newRow("with words")
            << 200 << QByteArray(R"({"message":"Carimbado"})") << "Carimbado" << green << true;
        QTest::newRow("refused") << 422 << QByteArray(R"({"message":"Etapa já carimbada"})")
                                 << "Etapa já carimbada" << red << false;
    }
    void stampOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(QColor, colour);
        QFETCH(bool, closes);
        m_env->server->on("GET", kModules, KScript::json(200, "{\"modules\":[]}"));
        m_env->server->on("GET", kPath, KScript::json(200, monthJson(QStringLiteral("2024-05"))));
        Held posts;
        // Only the POST is held, which leaves time to look at the detail between confirming and
        // the answer.
        m_env->server->onRaw("POST", kPath, [&posts](std::shared_ptr<KLocalHttpExchange> e) {
            posts.exchanges.append(std::move(e));
        });
        KOpenParams params;
        params.args = kjson::parse(R"({"month":"2024-05","view":12})")->as_object();
        kDetach(KNav::instance().open(QStringLiteral("payments"), params), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
        kDrainEvents();
        PaymentDetailScreen *detail = topDetail();
        click("payment-stamp");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        QVERIFY(!sheet()->reasonField());
        QCOMPARE(child<QLabel>("v19-decision-title")->text(),
                 QStringLiteral("Carimbar — Rafael Souza"));
        QVERIFY(!child<QPushButton>("payment-stamp")->isEnabled());
        sheet()->confirmButton()->click();
        QVERIFY(kWaitFor([&] { return posts.exchanges.size() == 1; }));
        QCOMPARE(
            kBodyOf(posts.exchanges.at(0)->request()),
            QByteArray(R"({"action":"approve","approval_id":3,"reason":"","month":"2024-05"})"));
        // While the post is held neither decision can be taken.
        QVERIFY(kSettleHolding(1));
        QVERIFY(!child<QPushButton>("payment-stamp")->isEnabled());
        QVERIFY(!child<QPushButton>("payment-return")->isEnabled());
        // Called directly, since click() on a disabled button does nothing: decide() itself must
        // turn down a second decision while the first is on its way.
        detail->decide(false);
        QVERIFY(kSettleHolding(1));
        QVERIFY(!sheet());
        QCOMPARE(gets(), 1);
        posts.answer(0, answer, status);
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        QVERIFY(kSettle());
        // Qt Test calls the _data slot before init(), so the shared text is looked up here, where
        // the environment and its language are set.
        if (snack == u"*done")
            snack = S::t(QStringLiteral("appr_done"));
        QCOMPARE(m_env->snack(), snack);
        QCOMPARE(m_env->snackColour(), colour);
        QCOMPARE(topDetail() == nullptr, closes);
        // Success closes the detail and loads the list again: one GET at the start and one after
        // make 2, plus one for the modules. After a refusal the counts stay at 1 and 0.
        QCOMPARE(gets(), closes ? 2 : 1);
        QCOMPARE(m_env->server->requestsTo(kModules).size(), closes ? 1 : 0);
        if (!closes)
            QVERIFY(child<QPushButton>("payment-stamp")->isEnabled());
    }

    void returnNeedsAReason()
    {
        Held held;
        openShown(held);
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"Devolvido"})"));
        m_env->server->on("GET", kModules, KScript::json(200, "{\"modules\":[]}"));
        Q_EMIT child<KRecordList>("payments-list")->activated(QStringLiteral("pay-row-12"));
        QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
        kDrainEvents();
        click("payment-return");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        QPlainTextEdit *reason = sheet()->reasonField();
        QVERIFY(reason);
        QCOMPARE(reason->placeholderText(), QStringLiteral("Motivo da devolução"));
        // Blanks at the ends do not count: " x " is one letter, too short to confirm. The posted
        // reason below is trimmed the same way.
        reason->setPlainText(QStringLiteral(" x "));
        QVERIFY(!sheet()->confirmButton()->isEnabled());
        reason->setPlainText(QStringLiteral("  Falta o recibo  "));
        sheet()->confirmButton()->click();
        QVERIFY(kWaitFor([&] {
            const auto requests = m_env->server->requestsTo(kPath);
            return !requests.isEmpty() && requests.last().method == "POST";
        }));
        // No month was asked for: the empty month goes with the decision.
        QCOMPARE(
            kBodyOf(*m_env->server->lastTo(kPath)),
            QByteArray(
                R"({"action":"return","approval_id":3,"reason":"Falta o recibo","month":""})"));
    }

    void dismissingSendsNothing()
    {
        Held held;
        openShown(held);
        Q_EMIT child<KRecordList>("payments-list")->activated(QStringLiteral("pay-row-12"));
        QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
        kDrainEvents();
        click("payment-stamp");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        // Dismissing the sheet counts as no decision: the one request below is the list's GET, and
        // deciding() is false again, which leaves the stamp button enabled.
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
        QVERIFY(topDetail());
        QVERIFY(!topDetail()->deciding());
        QVERIFY(child<QPushButton>("payment-stamp")->isEnabled());
        QCOMPARE(m_env->snack(), QString());
    }

    void listClosedDuringTheSheet()
    {
        Held held;
        // QPointer turns null once the list is deleted, which the wait below needs; a plain
        // pointer would dangle.
        QPointer<PaymentsScreen> list = openShown(held);
        Q_EMIT child<KRecordList>("payments-list")->activated(QStringLiteral("pay-row-12"));
        QVERIFY(kWaitFor([&] { return topDetail() != nullptr; }));
        kDrainEvents();
        click("payment-stamp");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        // The list and its detail go while the sheet is open.
        m_env->navigator->popToFirst();
        QVERIFY(kWaitFor([&] { return list.isNull(); }));
        // The sheet may go with the pages or outlive them. If it is still there, confirming must
        // send nothing and show nothing, as the screens behind it are gone.
        if (sheet())
            sheet()->confirmButton()->click();
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
        QCOMPARE(m_env->snack(), QString());
    }
};

QTEST_MAIN(TstPaymentsScreen)
#include "tst_payments_screen.moc"
