/*
 * Drives the invoice screens against a loopback server whose answers are set by the test. A
 * scripted answer is sent at once, while Held keeps requests open so that a test can look at the
 * state in between and choose the order of the answers. Requests are then checked by path, method,
 * query and body, and the window by looking widgets up by object name. Handlers are registered
 * before the action that triggers the request, and a new window and server for each test keep the
 * request counts separate.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/management/invoices_screen.h"
#include "screens/management/v19_decision.h"
#include "ui/kit/chips.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/info.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// List, single invoice and decision share this path. Requests recorded for it mix GET and POST, so
// tests tell them apart by method, position or query.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/invoices_page.php");
const QString kModules = QStringLiteral("/api/mobile/brisel/v1/modules.php");
const QByteArray kJson = "application/json";

// Builds a month's answer. The month is spliced in without escaping, and both lists are raw JSON.
// The default item's id 7 is what closingDuringThePost() relies on for its row key.
QByteArray monthJson(const QString &ym, const QByteArray &mine = "[]",
                     const QByteArray &items = "[{\"id\":7,\"client\":\"Toyoda Parts\","
                                               "\"number\":\"NF-7\",\"total\":\"¥1\"}]")
{
    return "{\"title\":\"Faturas\",\"ym\":\"" + ym.toUtf8() +
           "\",\"labels\":{\"mine\":\"Aguardando\",\"due\":\"Vence\"},\"mine\":" + mine +
           ",\"items\":" + items + "}";
}

// Builds an invoice's answer. The extras follow the last field of their object, so each must be
// empty or begin with a comma, such as ,"tax":"". An empty approval id leaves its key out.
QByteArray detailJson(const QByteArray &approvalId = "5", const QByteArray &invoiceExtra = "",
                      const QByteArray &approvalExtra = "")
{
    QByteArray json = "{\"invoice\":{\"number\":\"NF-7\",\"period\":\"2024-12\","
                      "\"client\":\"Toyoda Parts\",\"total\":\"¥595,000\"" +
                      invoiceExtra + "},\"approval\":{";
    // The comma can be written with the id because the label field follows in either case.
    if (!approvalId.isEmpty())
        json += "\"my_approval_id\":" + approvalId + ",";
    json += "\"label\":\"Aguardando Diretor\"" + approvalExtra +
            "},\"labels\":{\"approve\":\"Aprovar\",\"return\":\"Devolver\","
            "\"return_reason\":\"Motivo da devolução\",\"adjust\":\"Ajuste\","
            "\"due\":\"Vencimento\"}}";
    return json;
}

// Takes the month alone out of the query; without a ym parameter the result is empty.
QString ymOf(const KLocalHttpRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.rawQuery)).queryItemValue(QStringLiteral("ym"));
}

/// Requests held by the test and answered when it says.
struct Held {
    // In order of arrival. Answered exchanges stay in the list, so an index keeps meaning the same
    // request.
    QList<std::shared_ptr<KLocalHttpExchange>> exchanges;
    // The index must already exist, so tests wait for the list to reach the needed size before
    // they answer.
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

/// The invoices against a loopback server: the month list with its arrows and rows, the loader's
/// states, one invoice with its chain and fields, and the decisions through the sheet.
class TstInvoicesScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Null when the screen on top is of another type, which lets waits use it as their condition.
    template <class Screen>
    Screen *topScreen() const
    {
        return qobject_cast<Screen *>(KScreen::within(m_env->top()));
    }
    // Waits for the screen but not for its page, so that a test can examine the loading and
    // failure states. After a timeout the result is null.
    template <class Screen>
    Screen *openRoute(const char *route, qint64 id = 0)
    {
        KOpenParams params;
        params.id = id;
        kDetach(KNav::instance().open(QString::fromLatin1(route), params), QStringLiteral("test"));
        Screen *screen = nullptr;
        kWaitFor([&] { return (screen = topScreen<Screen>()) != nullptr; });
        return screen;
    }
    InvoicesScreen *openList(Held &held)
    {
        // Registered before the screen opens, or its first request would find no handler. The
        // handler refers to the caller's Held, which must live as long as requests can arrive.
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.exchanges.append(std::move(exchange));
        });
        return openRoute<InvoicesScreen>("invoices");
    }
    // Tells which view is shown, not whether a request runs: a reload with F5 keeps the page in
    // view and this stays false.
    static bool loading(const V19Data *screen)
    {
        return screen->frame().body->currentWidget() == screen->frame().loading;
    }
    // Opens invoice 7 and waits for its page. The script stays in force, so a reload after a
    // decision gets the same JSON, approval id included.
    InvoiceDetailScreen *openDetail(const QByteArray &json)
    {
        m_env->server->on("GET", kPath, KScript::json(200, json));
        auto *screen = openRoute<InvoiceDetailScreen>("invoice", 7);
        kWaitFor([screen] { return screen && screen->page().has_value(); });
        kDrainEvents();
        return screen;
    }
    // Null while no decision is open, so it serves both as a condition to wait for and as access
    // to the sheet.
    [[nodiscard]] V19DecisionSheet *sheet() const
    {
        return m_env->window->findChild<V19DecisionSheet *>();
    }
    // Searches the whole window by object name and type. Null means there is no such widget; a
    // hidden one would still be found.
    template <class W>
    W *child(const char *name) const
    {
        return m_env->window->findChild<W *>(QString::fromLatin1(name));
    }
    // Goes through QAbstractButton, so push and tool buttons both work. click() does nothing on a
    // disabled button, and a failed check leaves this helper but not the test.
    void click(const char *name) const
    {
        auto *button = child<QAbstractButton>(name);
        QVERIFY2(button, name);
        button->click();
    }

private Q_SLOTS:
    // The narrow window is the usual case here; the test of the wide one replaces it. Portuguese
    // is set because fixed texts such as the empty month's are compared in it.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void routes_data()
    {
        // The ids are written as qint64 because the value's type must match the column's. An
        // opened id of 0 means that none is checked.
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<qint64>("opened");
        QTest::newRow("list") << "invoices" << qint64(0) << QByteArray("{}") << "InvoicesScreen"
                              << qint64(0);
        QTest::newRow("invoice by id")
            << "invoice" << qint64(4) << QByteArray("{}") << "InvoiceDetailScreen" << qint64(4);
        // Both ids are valid here, and the 9 in the arguments wins over the 4 in the parameters.
        QTest::newRow("the argument first") << "invoice" << qint64(4) << QByteArray("{\"id\":9}")
                                            << "InvoiceDetailScreen" << qint64(9);
        QTest::newRow("no id: the list")
            << "invoice" << qint64(0) << QByteArray("{}") << "InvoicesScreen" << qint64(0);
        // Neither id is above zero, so the invoice route falls back to the list.
        QTest::newRow("id 0 argument, id -2")
            << "invoice" << qint64(-2) << QByteArray("{\"id\":0}") << "InvoicesScreen" << qint64(0);
    }
    void routes()
    {
        QFETCH(QString, route);
        QFETCH(qint64, id);
        QFETCH(QByteArray, args);
        QFETCH(QString, screen);
        QFETCH(qint64, opened);
        // Recording is on before the navigation, so the screen it makes is caught.
        m_env->recordScreens();
        KOpenParams params;
        params.id = id;
        params.args = kjson::parse(args)->as_object();
        kDetach(KNav::instance().open(route, params), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, screen);
        if (opened > 0)
            QCOMPARE(kjson::integer(m_env->made.last().values, "id"), opened);
    }

    void firstLoadAndArrows()
    {
        Held held;
        InvoicesScreen *screen = openList(held);
        QVERIFY(screen);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        QCOMPARE(held.query(0), QString()); // the server chooses the month
        QVERIFY(loading(screen));
        held.answer(0, monthJson("2024-12"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QCOMPARE(child<QLabel>("invoices-ym")->text(), QStringLiteral("2024-12"));

        // Crosses the year's end: one month after 2024-12 is 2025-01, not 2024-13.
        click("invoices-next");
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QCOMPARE(held.query(1), QStringLiteral("ym=2025-01"));
        // The request is left open on purpose, so the wait allows for one that is still held.
        QVERIFY(kSettleHolding(1));
        QVERIFY(loading(screen)); // the loading view until the month answers
        held.answer(1, monthJson("2025-01"));
        QVERIFY(kWaitFor([&] { return !loading(screen); }));
        QCOMPARE(screen->page()->ym, QStringLiteral("2025-01"));

        click("invoices-prev");
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 3; }));
        QCOMPARE(held.query(2), QStringLiteral("ym=2024-12"));
        held.answer(2, monthJson("2024-12"));
        QVERIFY(kWaitFor([&] { return !loading(screen); }));
    }

    void unreadableMonthStepsFromToday_data()
    {
        QTest::addColumn<QString>("ym");
        QTest::newRow("empty") << QString();
        QTest::newRow("letters") << QStringLiteral("abc");
    }
    // When the month cannot be read as a date, the arrows count from the current month instead.
    void unreadableMonthStepsFromToday()
    {
        QFETCH(QString, ym);
        Held held;
        InvoicesScreen *screen = openList(held);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        held.answer(0, monthJson(ym));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        click("invoices-next");
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        const QDate today = QDate::currentDate();
        // Starts from the first of the month: on 31 January this gives 1 February, and the month
        // sent is the next one.
        const QDate next = QDate(today.year(), today.month(), 1).addMonths(1);
        QCOMPARE(ymOf(held.exchanges.at(1)->request()), next.toString(QStringLiteral("yyyy-MM")));
        // The screen must report the same month as it sent.
        QCOMPARE(screen->requestedMonth(), next.toString(QStringLiteral("yyyy-MM")));
    }

    void newerLoadWins()
    {
        Held held;
        InvoicesScreen *screen = openList(held);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        held.answer(0, monthJson("2024-11"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QTest::keyClick(screen, Qt::Key_F5);
        // Waiting between the key presses fixes the indexes: 1 is the older reload, 2 the newer.
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 3; }));
        // The page stays on screen while they run; the answers come in reverse order.
        QVERIFY(!loading(screen));
        held.answer(2, monthJson("2025-01"));
        QVERIFY(kWaitFor([&] { return screen->page()->ym == u"2025-01"; }));
        // The late answer of the older reload must be thrown away, or the page would go back to
        // 2024-12.
        held.answer(1, monthJson("2024-12"));
        // Nothing is expected to change, so there is no condition to wait for; the test lets
        // everything settle and then looks.
        QVERIFY(kSettle());
        QCOMPARE(screen->page()->ym, QStringLiteral("2025-01"));
        QCOMPARE(child<QLabel>("invoices-ym")->text(), QStringLiteral("2025-01"));
    }

    // Without an earlier page a failure takes over the view. Retry sends a second request and puts
    // the loading view back until it is answered.
    void failedFirstLoadAndRetry()
    {
        Held held;
        InvoicesScreen *screen = openList(held);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        held.answer(0, "{\"message\":\"boom\"}", 500);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        auto *retry = child<QWidget>("error_retry");
        QVERIFY(retry && retry->isVisible());
        QVERIFY(!child<QWidget>("invoices-month")); // no arrows without a page
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        QVERIFY(!screen->showsFailure());
        QVERIFY(loading(screen));
        held.answer(1, monthJson("2024-12"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(!loading(screen));
    }

    void forbiddenNamesThePermission()
    {
        Held held;
        InvoicesScreen *screen = openList(held);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        held.answer(0, "{\"required\":[\"invoices.view\"]}", 403);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        auto *pane = m_env->window->findChild<KErrorPane *>();
        QVERIFY(pane);
        QCOMPARE(pane->kind(), KErrorPane::Kind::Forbidden);
        // The permission may stand inside a longer sentence, so it is sought in the joined text.
        // The shared message must be the whole text of one label.
        QStringList texts;
        for (const QLabel *label : pane->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.join(u'|').contains(QStringLiteral("invoices.view")),
                 qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(S::t(QStringLiteral("common_forbidden"))),
                 qPrintable(texts.join(u'|')));
        // There is no retry here, unlike after a status 500.
        QVERIFY(!pane->findChild<QWidget *>(QStringLiteral("error_retry")));
    }

    // Once a page has loaded, a failed reload changes nothing the user sees: the page stays, with
    // no failure view and no message.
    void failedReloadKeepsThePage()
    {
        Held held;
        InvoicesScreen *screen = openList(held);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 1; }));
        held.answer(0, monthJson("2024-12"));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.exchanges.size() == 2; }));
        held.answer(1, "{\"message\":\"boom\"}", 500);
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        QVERIFY(!loading(screen));
        QCOMPARE(screen->page()->ym, QStringLiteral("2024-12"));
        QCOMPARE(m_env->snack(), QString());
    }

    void rows()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, kFixture("management/invoices_month.json")));
        auto *screen = openRoute<InvoicesScreen>("invoices");
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        kDrainEvents();
        auto *list = child<KRecordListView>("invoices-list");
        QVERIFY(list);
        KRecordListModel *model = list->recordModel();
        QCOMPARE(model->rowCount(), 4);
        QStringList subtitles;
        QList<int> chips;
        for (int i = 0; i < model->rowCount(); ++i) {
            subtitles << model->row(i).subtitle;
            chips << int(model->row(i).chips.size());
        }
        QCOMPARE(subtitles, (QStringList{"NF-101 (rev 2)", "NF-101", "NF-101", "NF-101"}));
        // Status, approval and due chips; rows without approval or due keep the status alone.
        QCOMPARE(chips, (QList<int>{3, 1, 1, 1}));
        const KRecordRowData &first = model->row(0);
        QCOMPARE(first.chips[0].label, QStringLiteral("Em aprovação"));
        QCOMPARE(first.chips[1].label, QStringLiteral("Aguardando Diretor"));
        QCOMPARE(first.chips[2].label, QStringLiteral("Vence 2025-01-31"));
        // The due chip has no colour of its own, while the row's stripe takes the amber that the
        // page test expects as this item's status colour.
        QVERIFY(!first.chips[2].color);
        QCOMPARE(*first.stripe, QColor(0xD9, 0x77, 0x06));
        QCOMPARE(first.trailing, QStringLiteral("¥1,595,000"));
        QVERIFY(first.tappable);
        auto *mine = child<KRecordList>("invoices-mine-list");
        QVERIFY(mine);
        // The waiting invoices are in a list of their own and are not among the four rows above.
        QCOMPARE(mine->rowCount(), 2);
        QCOMPARE(mine->rowData(0)->chips.first().label, QStringLiteral("Diretor"));
        QCOMPARE(*mine->rowData(0)->chips.first().color, QColor(0xD9, 0x77, 0x06));
        QVERIFY(child<KOpenWebButton>("invoices-web")->isOffered());
        QVERIFY(kUnnamedControls(m_env->window.get()).isEmpty());
    }

    // The number of invoices waiting for the user's stamp is a badge on the title's line, not
    // a lone figure over the title.
    void waitingCountStandsBesideItsTitle()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, kFixture("management/invoices_month.json")));
        auto *screen = openRoute<InvoicesScreen>("invoices");
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        kDrainEvents();
        auto *mine = child<KPanel>("invoices-mine");
        QVERIFY(mine && mine->header());
        auto *count = child<KChipLabel>("invoices-mine-count");
        QVERIFY(count && count->isVisible());
        QCOMPARE(count->text(), QString::number(screen->page()->mine.size()));
        QLabel *title = nullptr;
        for (QLabel *label : mine->header()->findChildren<QLabel *>()) {
            // A header label with the badge's text would show the number a second time.
            QVERIFY2(label->text() != count->text(), "the count stands alone over the title");
            if (label->text() == screen->page()->mineTitle)
                title = label;
        }
        QVERIFY(title);
        // Title and badge may have different parents, so both boxes are mapped to the panel before
        // they are compared.
        const QRect titleBox(title->mapTo(mine, QPoint(0, 0)), title->size());
        const QRect countBox(count->mapTo(mine, QPoint(0, 0)), count->size());
        // On the title's line, to its right.
        QVERIFY(countBox.top() < titleBox.bottom() && countBox.bottom() > titleBox.top());
        QVERIFY(countBox.left() >= titleBox.right());
    }

    void emptyMonth()
    {
        // A successful answer with both lists empty builds neither list and shows the empty view
        // in their place.
        m_env->server->on("GET", kPath, KScript::json(200, monthJson("2024-10", "[]", "[]")));
        auto *screen = openRoute<InvoicesScreen>("invoices");
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        kDrainEvents();
        QVERIFY(!child<QWidget>("invoices-mine"));
        QVERIFY(!child<QWidget>("invoices-list"));
        auto *empty = child<KEmpty>("invoices-empty");
        QVERIFY(empty);
        QStringList texts;
        for (const QLabel *label : empty->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.contains(QStringLiteral("Nada por aqui")), qPrintable(texts.join(u'|')));
    }

    void decisionButtons_data()
    {
        QTest::addColumn<QByteArray>("approvalId");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("-3") << QByteArray("-3") << false;
        // A number sent as text counts as an id, so the buttons appear.
        QTest::newRow("\"5\"") << QByteArray("\"5\"") << true;
    }
    void decisionButtons()
    {
        QFETCH(QByteArray, approvalId);
        QFETCH(bool, shown);
        InvoiceDetailScreen *screen = openDetail(detailJson(approvalId));
        QVERIFY(screen);
        QCOMPARE(KScreenTestEnv::ownQuery(*m_env->server->lastTo(kPath)), QStringLiteral("id=7"));
        // The lookup would find hidden buttons too, so the buttons must not exist at all when no
        // decision is allowed.
        QCOMPARE(child<QPushButton>("invoice-return") != nullptr, shown);
        QCOMPARE(child<QPushButton>("invoice-approve") != nullptr, shown);
    }

    // The reason is measured after trimming, and the trimmed text is what gets sent.
    void returnNeedsTwoCharacters()
    {
        openDetail(detailJson("5"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Devolvida\"}"));
        click("invoice-return");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        QPlainTextEdit *reason = sheet()->reasonField();
        QVERIFY(reason);
        QCOMPARE(reason->placeholderText(), QStringLiteral("Motivo da devolução"));
        QVERIFY(reason->hasFocus());
        QCOMPARE(child<QLabel>("v19-decision-title")->text(),
                 QStringLiteral("Devolver — Toyoda Parts"));
        QPushButton *confirm = sheet()->confirmButton();
        // The last text has four characters, but only "a" is left after trimming, so confirming
        // stays disabled.
        for (const char *text : {"", "   ", "a", " a\n "}) {
            reason->setPlainText(QString::fromUtf8(text));
            QVERIFY2(!confirm->isEnabled(), text);
        }
        reason->setPlainText(QStringLiteral("ab"));
        QVERIFY(confirm->isEnabled());
        // Trims to "a", a line break and "b": the outer blanks go and the inner break stays, as
        // the body below shows.
        reason->setPlainText(QStringLiteral(" a\nb \n"));
        QVERIFY(confirm->isEnabled());
        // Ctrl with Return confirms from inside the field, where Return alone belongs to the text.
        QTest::keyClick(reason, Qt::Key_Return, Qt::ControlModifier);
        // The invoice's own GET is already recorded under this path, so the wait looks for a POST
        // as the latest request.
        QVERIFY(kWaitFor([&] {
            return !m_env->server->requestsTo(kPath).isEmpty() &&
                   m_env->server->lastTo(kPath)->method == "POST";
        }));
        QCOMPARE(kBodyOf(*m_env->server->lastTo(kPath)),
                 QByteArray("{\"action\":\"return\",\"approval_id\":5,\"id\":7,"
                            "\"comment\":\"a\\nb\"}"));
    }

    void approveHasNoReason()
    {
        openDetail(detailJson("5"));
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Aprovado\"}"));
        click("invoice-approve");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        // No reason is asked for, so confirming is possible at once.
        QVERIFY(!sheet()->reasonField());
        QVERIFY(sheet()->confirmButton()->isEnabled());
        QCOMPARE(sheet()->confirmButton()->text(), QStringLiteral("Aprovar"));
        sheet()->confirmButton()->click();
        // Request 0 is the invoice's load and request 1 the decision. A successful decision also
        // reloads, so a third may already be there.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() >= 2; }));
        const auto posts = m_env->server->requestsTo(kPath);
        QCOMPARE(posts.at(1).method, QByteArray("POST"));
        QCOMPARE(
            kBodyOf(posts.at(1)),
            QByteArray("{\"action\":\"approve\",\"approval_id\":5,\"id\":7,\"comment\":\"\"}"));
    }

    void onADesktopWideWindowTheDecisionIsADialog()
    {
        // Reset first, because assigning alone would build the second environment while the first
        // still exists.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1600, 1000), QStringList{}, "en");
        openDetail(detailJson("5"));
        click("invoice-approve");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        KOverlayHost *host = KOverlayHost::find(sheet());
        QVERIFY(host);
        // The last index is the overlay on top.
        QCOMPARE(host->kindAt(host->count() - 1), KOverlayKind::Dialog);
        // Its button answers the first click: no tap to bring the sheet up first.
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"Approved\"}"));
        // Sends mouse events to the button instead of calling click(), so the press takes the path
        // of a user's click.
        QTest::mouseClick(sheet()->confirmButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPath).size() >= 2; }));
        QCOMPARE(m_env->server->requestsTo(kPath).at(1).method, QByteArray("POST"));
    }

    void dismissingSendsNothing_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::addColumn<bool>("typed");
        QTest::newRow("approve") << true << false;
        QTest::newRow("return, typed") << false << true;
    }
    void dismissingSendsNothing()
    {
        QFETCH(bool, approve);
        QFETCH(bool, typed);
        InvoiceDetailScreen *screen = openDetail(detailJson("5"));
        click(approve ? "invoice-approve" : "invoice-return");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        // The screen counts as deciding from the moment the sheet opens, before anything is sent,
        // and this locks the buttons.
        QVERIFY(screen->deciding());
        QVERIFY(!child<QPushButton>("invoice-approve")->isEnabled());
        if (typed)
            sheet()->reasonField()->setPlainText(QStringLiteral("motivo"));
        QVERIFY(m_env->overlays()->dismissTop());
        QVERIFY(kSettle());
        // The one request is the invoice's first load: dismissing neither posts nor reloads.
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
        QCOMPARE(m_env->snack(), QString());
        // Dismissing must release the lock, or the invoice could not be decided without opening it
        // anew.
        QVERIFY(!screen->deciding());
        QVERIFY(child<QPushButton>("invoice-approve")->isEnabled());
        QVERIFY(child<QPushButton>("invoice-return")->isEnabled());
    }

    void decisionOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack"); // "*done" for the shared success text
        QTest::addColumn<QColor>("colour");
        // The first load counts, so 2 means that the invoice was reloaded after the decision and 1
        // that it was not.
        QTest::addColumn<int>("detailGets");
        // A success also asks for the modules once; a refusal does not.
        QTest::addColumn<int>("hubGets");
        const QColor green(0x16, 0xA3, 0x4A);
        const QColor red(0xB9, 0x1C, 0x1C);
        QTest::newRow("approved") << 200 << QByteArray("{\"message\":\"Aprovado\"}") << "Aprovado"
                                  << green << 2 << 1;
        QTest::newRow("no message") << 200 << QByteArray("{}") << "*done" << green << 2 << 1;
        QTest::newRow("refused") << 422 << QByteArray("{\"message\":\"Já decidido\"}")
                                 << "Já decidido" << red << 1 << 0;
        // A failure without words shows the shared text, never the client's code ("erro_500").
        QTest::newRow("refused without words")
            << 500 << QByteArray("{}") << S::t(QStringLiteral("common_error")) << red << 1 << 0;
    }
    void decisionOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        QFETCH(QColor, colour);
        QFETCH(int, detailGets);
        QFETCH(int, hubGets);
        // Answered for the rows in which a success asks for the modules.
        m_env->server->on("GET", kModules, KScript::json(200, "{\"modules\":[]}"));
        openDetail(detailJson("5"));
        Held posts;
        // The POST is held so that the buttons can be checked while it runs; the invoice's GET
        // keeps its script.
        m_env->server->onRaw("POST", kPath, [&posts](std::shared_ptr<KLocalHttpExchange> e) {
            posts.exchanges.append(std::move(e));
        });
        click("invoice-approve");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        sheet()->confirmButton()->click();
        QVERIFY(kWaitFor([&] { return posts.exchanges.size() == 1; }));
        // While the post runs neither decision can be taken again.
        QVERIFY(kSettleHolding(1));
        QVERIFY(!child<QPushButton>("invoice-approve")->isEnabled());
        QVERIFY(!child<QPushButton>("invoice-return")->isEnabled());
        posts.answer(0, answer, status);
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty(); }));
        // The message may come before the follow-up requests, so these must finish before they are
        // counted.
        QVERIFY(kSettle());
        // QFETCH makes a local copy, so the marker can be replaced by the translated text here.
        if (snack == u"*done")
            snack = S::t(QStringLiteral("appr_done"));
        QCOMPARE(m_env->snack(), snack);
        QCOMPARE(m_env->snackColour(), colour);
        int gets = 0;
        // The POST is recorded under the same path, so the GETs are counted apart from it.
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "GET") {
                QCOMPARE(KScreenTestEnv::ownQuery(request), QStringLiteral("id=7"));
                ++gets;
            }
        }
        QCOMPARE(gets, detailGets);
        QCOMPARE(m_env->server->requestsTo(kModules).size(), hubGets);
        // After a refusal the user can try again.
        if (status != 200)
            QVERIFY(child<QPushButton>("invoice-approve")->isEnabled());
    }

    // Leaves the invoice while its decision is unanswered. The late success must neither show a
    // message nor trigger another load.
    void closingDuringThePost()
    {
        Held gets;
        Held posts;
        // Two handlers on one path, told apart by method, give each kind of request its own
        // indexes.
        m_env->server->onRaw("GET", kPath, [&gets](std::shared_ptr<KLocalHttpExchange> e) {
            gets.exchanges.append(std::move(e));
        });
        m_env->server->onRaw("POST", kPath, [&posts](std::shared_ptr<KLocalHttpExchange> e) {
            posts.exchanges.append(std::move(e));
        });
        auto *list = openRoute<InvoicesScreen>("invoices");
        QVERIFY(kWaitFor([&] { return gets.exchanges.size() == 1; }));
        gets.answer(0, monthJson("2024-12"));
        QVERIFY(kWaitFor([&] { return list->page().has_value(); }));
        kDrainEvents();
        auto *rows = child<KRecordListView>("invoices-list");
        QVERIFY(rows);
        // Emits the list's signal directly instead of clicking a row. The key carries the id of
        // monthJson()'s default item, 7.
        Q_EMIT rows->activated(QStringLiteral("inv-row-7"));
        QVERIFY(kWaitFor([&] { return gets.exchanges.size() == 2; }));
        QCOMPARE(gets.query(1), QStringLiteral("id=7"));
        auto *detail = topScreen<InvoiceDetailScreen>();
        QVERIFY(detail);
        gets.answer(1, detailJson("5"));
        QVERIFY(kWaitFor([&] { return detail->page().has_value(); }));
        kDrainEvents();
        click("invoice-approve");
        QVERIFY(kWaitFor([&] { return sheet() != nullptr; }));
        sheet()->confirmButton()->click();
        QVERIFY(kWaitFor([&] { return posts.exchanges.size() == 1; }));
        // The POST is still open here, so its answer will arrive after the screen has closed.
        QVERIFY(m_env->navigator->pop());
        // Back on the list: it loads afresh, once.
        QVERIFY(kWaitFor([&] { return gets.exchanges.size() == 3; }));
        QCOMPARE(gets.query(2), QString());
        QVERIFY(loading(list));
        // The decision's answer goes out before the list's, while the list is still loading.
        posts.answer(0, "{\"message\":\"Aprovado\"}");
        gets.answer(2, monthJson("2024-12"));
        QVERIFY(kSettle());
        // Three GETs are the list, the invoice and the list again. A fourth would mean that the
        // late answer caused another load.
        QCOMPARE(gets.exchanges.size(), 3);
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(!loading(list));
    }

    void chainFieldsAndNote()
    {
        // Holds a filled adjustment with an empty note, an empty tax, a filled subtotal and a due
        // date of blanks, to show which fields get a line.
        const QByteArray invoice = ",\"adjustment\":\"¥1,000\",\"adjustment_note\":\"\","
                                   "\"tax\":\"\",\"subtotal\":\"¥540,000\",\"due_date\":\"  \"";
        // Three known statuses and one unknown. The second step has an empty name and the fourth
        // has none.
        const QByteArray approval =
            ",\"rows\":[{\"status\":\"approved\",\"stage_label\":\"Emissor\",\"name\":\"Carla\"},"
            "{\"status\":\"pending\",\"stage_label\":\"Diretor\",\"name\":\"\"},"
            "{\"status\":\"returned\",\"stage_label\":\"CEO\",\"name\":\"Daiki\"},"
            "{\"status\":\"x\",\"stage_label\":\"Arquivo\"}],"
            "\"note\":\"Quantidade diverge\"";
        openDetail(detailJson("0", invoice, approval));
        auto *chain = child<V19StampChain>("v19-stamp-chain");
        QVERIFY(chain);
        const QList<V19StampChip *> chips = chain->chips();
        QCOMPARE(chips.size(), 4);
        // With an empty name the stage stands alone; the first chip joins stage and name with a
        // middle dot.
        QCOMPARE(chips[1]->step().text(), QStringLiteral("Diretor"));
        QCOMPARE(chips[1]->color(), QColor(0xD9, 0x77, 0x06));
        QCOMPARE(chips[1]->iconName(), QStringLiteral("hourglass_empty"));
        QCOMPARE(chips[0]->step().text(), QStringLiteral("Emissor · Carla"));
        QCOMPARE(chips[0]->color(), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(chips[0]->iconName(), QStringLiteral("verified"));
        QCOMPARE(chips[2]->color(), QColor(0xDC, 0x26, 0x26));
        QCOMPARE(chips[2]->iconName(), QStringLiteral("undo"));
        // An unknown status keeps its chip, in the fallback grey.
        QCOMPARE(chips[3]->color(), QColor(0x64, 0x74, 0x8B));
        // Covers the fourth chip as well, whose icon name is not compared above.
        for (const V19StampChip *chip : chips)
            QVERIFY2(KIcons::has(chip->iconName()), qPrintable(chip->iconName()));
        // The chip is painted in its colour: some of its pixels are the amber itself.
        const QImage picture = chips[1]->grab().toImage();
        bool amber = false;
        for (int y = 0; y < picture.height() && !amber; ++y) {
            // One exact pixel is enough, as smoothed edges mix the amber with what lies behind.
            // rgb() compares the colours as opaque 8-bit values.
            for (int x = 0; x < picture.width() && !amber; ++x)
                amber = picture.pixelColor(x, y).rgb() == QColor(0xD9, 0x77, 0x06).rgb();
        }
        QVERIFY(amber);
        auto *adjust = child<V19Field>("invoice-field-adjust");
        QVERIFY(adjust);
        QCOMPARE(adjust->value(), QStringLiteral("¥1,000"));
        QCOMPARE(adjust->label(), QStringLiteral("Ajuste"));
        auto *value = adjust->findChild<QLabel *>(QStringLiteral("v19-field-value"));
        // Plain text keeps markup in a server's value from being interpreted; it is shown as
        // typed.
        QCOMPARE(value->textFormat(), Qt::PlainText);
        QVERIFY(value->textInteractionFlags() & Qt::TextSelectableByMouse);
        // An empty value gets no line, while the subtotal, which has one, does.
        QVERIFY(!child<V19Field>("invoice-field-tax"));
        QVERIFY(!child<V19Field>("invoice-field-due")); // blanks only
        QVERIFY(child<V19Field>("invoice-field-subtotal"));
        auto *note = child<KAlert>("invoice-note");
        QVERIFY(note);
        QLabel *noteText = note->findChild<QLabel *>();
        QCOMPARE(noteText->text(), QStringLiteral("Quantidade diverge"));
        QCOMPARE(noteText->palette().color(QPalette::WindowText), QColor(0xDC, 0x26, 0x26));
        QCOMPARE(noteText->textFormat(), Qt::PlainText);
    }

    // The counterpart of the test above: empty adjustment texts, and an answer with no steps, note
    // or lines at all. None of the four widgets may be built, not even empty.
    void noAdjustmentNoLine()
    {
        openDetail(detailJson("0", ",\"adjustment\":\"\",\"adjustment_note\":\"\""));
        QVERIFY(!child<V19Field>("invoice-field-adjust"));
        QVERIFY(!child<QWidget>("v19-stamp-chain"));
        QVERIFY(!child<QWidget>("invoice-note"));
        QVERIFY(!child<QWidget>("invoice-lines"));
    }
};

QTEST_MAIN(TstInvoicesScreen)
#include "tst_invoices_screen.moc"
