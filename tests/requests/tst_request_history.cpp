/*
 * Runs the request history and the request detail against a loopback server and checks queries,
 * paging, drawn rows, actions and navigation. init() routes GETs to m_history and m_view and POSTs
 * to m_post; a test replaces these to shape the next answer, then drives a screen by its methods
 * or by buttons found by name. GETs are counted from the start of the test, so historyLoaded() is
 * given the total reached so far. Withdrawing and deleting on the detail ask a question first,
 * which clickAsk() answers, and a deletion makes the history below load again.
 */
#include "request_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"

#include "screens/requests/attendance_request_form.h"
#include "screens/requests/request_detail_screen.h"
#include "screens/requests/request_history_screen.h"
#include "ui/kit/record_list.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// Deleting is posted to the history path and withdrawing to the view path, although both start
// from the detail.
const QString kHistory = QStringLiteral("/api/mobile/brisel/v1/attendance_history.php");
const QString kView = QStringLiteral("/api/mobile/brisel/v1/attendance_request_view.php");
const QString kForm = QStringLiteral("/api/mobile/brisel/v1/attendance_request.php");

/// JSON written with single quotes (test fixtures read better so).
QByteArray j(const char *text)
{
    // Every apostrophe is replaced, so none may occur inside a text value.
    return QByteArray(text).replace('\'', '"');
}

/// A history answer with `count` rows numbered from `first`, holding `page` of `pages` (either
/// left out when negative).
QByteArray historyPage(int first, int count, int page, int pages, const char *extra = "")
{
    QByteArray items;
    // The ids run from first to first + count - 1: historyPage(21, 2, 3, 3) holds rows 21 and 22
    // and says page 3 of 3.
    for (int i = first; i < first + count; ++i) {
        if (!items.isEmpty())
            items += ',';
        items += j("{'id':") + QByteArray::number(i) +
                 j(",'kind':'overtime','type_label':'Hora extra','date':'2026-03-02',"
                   "'subject':'Ana','status':'pending','status_label':'Aguardando'}");
    }
    QByteArray out = j("{'title':'Meus pedidos','items':[") + items + "]";
    if (page >= 0)
        out += j(",'page':") + QByteArray::number(page);
    if (pages >= 0)
        out += j(",'total_pages':") + QByteArray::number(pages);
    // The screen takes this range over as the one the server applied; tests look for the two dates
    // in the next query or in the filter header.
    out += j(",'filters':{'from':'2026-03-01','to':'2026-03-31','labels':{'search':'Buscar'}},"
             "'stats':{'total':3,'pending':1,'labels':{'pending':'Aguardando'}}");
    // Goes in just before the closing brace and does not pass through j(), so it must begin with a
    // comma and use double quotes already.
    out += extra;
    return out + "}";
}

QByteArray detailPage(const char *numberLabel, const char *extra = "")
{
    // The answer says id 12 whatever was asked for. The word danger stands both on the request and
    // on its flow step, so that their colours can be compared. As in historyPage(), extra must
    // begin with a comma.
    return j("{'title':'Hora extra','number_label':'") + numberLabel +
           j("','id':12,'status':'pending','status_label':'Aguardando','tone':'danger',"
             "'flow':[{'title':'Enviado','tone':'danger'}],'can_withdraw':true,'can_delete':true,"
             "'can_review':true,'withdraw_label':'Retirar','withdraw_title':'Retirar?',"
             "'withdraw_confirm':'Retirar'") +
           extra + "}";
}

} // namespace

class TstRequestHistory : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;
    // Functions rather than fixed scripts, so that an answer can depend on the page number in the
    // query.
    std::function<KScript(const KLocalHttpRequest &)> m_history;
    std::function<KScript(const KLocalHttpRequest &)> m_view;
    // Answers the POSTs of both paths.
    KScript m_post;

    QList<KLocalHttpRequest> sent(const QString &path, const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(path)) {
            if (r.method == method)
                out << r;
        }
        return out;
    }
    QByteArray lastRawQuery(const QString &path) const
    {
        // The raw query keeps its percent encoding and the order of its parameters, and both are
        // compared. With the tail cut off, the tests can also use endsWith() on the page number.
        const QList<KLocalHttpRequest> gets = sent(path, "GET");
        if (gets.isEmpty())
            return {};
        // Without the parameters the API client adds after the screen's own.
        QByteArray raw = gets.last().rawQuery;
        const qsizetype cut = raw.indexOf("&ui_lang=");
        return cut >= 0 ? raw.left(cut) : raw;
    }
    RequestHistoryScreen *openHistory()
    {
        auto *screen = new RequestHistoryScreen;
        KNav::instance().push(screen);
        // QVERIFY cannot be used in a function that returns a value, so a timeout gives null,
        // which the calling test has to check.
        if (!kWaitFor(
                [&] { return screen->page().has_value() && !screen->loadCycle().isLoading(); }))
            return nullptr;
        return screen;
    }
    /// Waits for the `count`-th GET of the history and its answer.
    bool historyLoaded(RequestHistoryScreen *screen, int count) const
    {
        // Loading from the first page and loading more are tracked apart, so both must be over.
        return kWaitFor([&] {
            return sent(kHistory, "GET").size() >= count && !screen->loadCycle().isLoading() &&
                   !screen->loadingMore();
        });
    }
    template <typename T>
    T *find(const QString &name) const
    {
        // Searches the whole window, not one screen, so a name has to be unique among the open
        // screens to be sure of the match.
        return m_env->window->findChild<T *>(name);
    }
    AttendanceRequestDetailScreen *detailOnTop() const
    {
        return qobject_cast<AttendanceRequestDetailScreen *>(m_env->navigator->top());
    }
    void clickAsk(const char *button)
    {
        // A dialog answered before may still be waiting for its deletion: take the shown one.
        QAbstractButton *answer = nullptr;
        // Polls because the question may take a moment to appear. A failed QVERIFY leaves this
        // helper but not the calling test.
        QVERIFY(kWaitFor([&] {
            for (QAbstractButton *b : m_env->window->findChildren<QAbstractButton *>(button)) {
                if (b->isVisible())
                    answer = b;
            }
            return answer != nullptr;
        }));
        answer->click();
    }

private Q_SLOTS:
    void init()
    {
        // The defaults are one page of three rows with nothing more to load, a detail page and a
        // success message. The routes call the members at request time, so a test can swap them at
        // any point.
        m_env = std::make_unique<RequestTestEnv>();
        m_history = [](const KLocalHttpRequest &) {
            return KScript::json(200, historyPage(1, 3, 1, 1));
        };
        m_view = [](const KLocalHttpRequest &) { return KScript::json(200, detailPage("No.")); };
        m_post = KScript::json(200, j("{'message':'Feito.'}"));
        m_env->server->on("GET", kHistory,
                          [this](const KLocalHttpRequest &r) { return m_history(r); });
        m_env->server->on("POST", kHistory, [this](const KLocalHttpRequest &) { return m_post; });
        m_env->server->on("GET", kView, [this](const KLocalHttpRequest &r) { return m_view(r); });
        m_env->server->on("POST", kView, [this](const KLocalHttpRequest &) { return m_post; });
    }
    // Runs after a failed test as well, so the next one does not meet this environment's
    // leftovers.
    void cleanup() { m_env.reset(); }

    void sendsTheFiltersInOrder()
    {
        RequestHistoryScreen *screen = openHistory();
        QVERIFY(screen);
        // No from and to yet: the user has chosen no range, and the first answer has still to
        // supply one.
        QCOMPARE(lastRawQuery(kHistory), QByteArray("scope=mine&type=all&status=all&page=1"));
        QCOMPARE(screen->title(), QString("Meus pedidos"));

        // The pending chip twice: pending, then back to all.
        // From now on the range the server applied travels along.
        find<QAbstractButton>("hist-stat-pending")->click();
        QVERIFY(historyLoaded(screen, 2));
        QCOMPARE(lastRawQuery(kHistory), QByteArray("scope=mine&type=all&status=pending&"
                                                    "from=2026-03-01&to=2026-03-31&page=1"));
        find<QAbstractButton>("hist-stat-pending")->click();
        QVERIFY(historyLoaded(screen, 3));
        QCOMPARE(lastRawQuery(kHistory),
                 QByteArray("scope=mine&type=all&status=all&from=2026-03-01&to=2026-03-31&page=1"));

        // A blank search sends no q; other texts are encoded in full.
        screen->searchInput()->setText("   ");
        screen->chooseType("overtime"); // changed in the panel, not applied yet
        screen->reload();
        QVERIFY(historyLoaded(screen, 4));
        QCOMPARE(lastRawQuery(kHistory), QByteArray("scope=mine&type=overtime&status=all&"
                                                    "from=2026-03-01&to=2026-03-31&page=1"));
        screen->searchInput()->setText("C++");
        screen->apply();
        QVERIFY(historyLoaded(screen, 5));
        // A bare plus is commonly decoded as a space in a query, so C++ has to arrive as C%2B%2B.
        // The search sits between status and from.
        QCOMPARE(lastRawQuery(kHistory),
                 QByteArray("scope=mine&type=overtime&status=all&q=C%2B%2B&from=2026-03-01&"
                            "to=2026-03-31&page=1"));
    }

    // A screen reader finds a name on every control of the history it can press, the painted
    // rows too.
    void everyControlReadsAName()
    {
        RequestHistoryScreen *screen = openHistory();
        QVERIFY(screen);
        const QStringList unnamed = kUnnamedControls(screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // Guards the check above: with no controls found at all, the list of unnamed ones would be
        // empty too.
        QVERIFY(!kNamedControls(screen).isEmpty());
    }

    void clearDropsTheRangeAndShowsTheServersOne()
    {
        RequestHistoryScreen *screen = openHistory();
        QVERIFY(screen);
        // true sets the first day of the range and false the last. The header follows at once, as
        // it is compared without a wait.
        screen->setRangeDay(true, "2026-02-01");
        screen->setRangeDay(false, "2026-02-10");
        QCOMPARE(screen->filterHeader(), QString("Buscar · 2026/02/01 – 2026/02/10"));
        screen->toggleFilters();
        QVERIFY(find<QAbstractButton>("hist-clear"));
        find<QAbstractButton>("hist-clear")->click();
        QVERIFY(historyLoaded(screen, 2));
        // Without from and to the choice of range goes back to the server, and its answer puts
        // 2026-03-01 to 2026-03-31 into the header.
        QCOMPARE(lastRawQuery(kHistory), QByteArray("scope=mine&type=all&status=all&page=1"));
        QVERIFY(screen->filtersOpen());
        QCOMPARE(screen->filterHeader(), QString("Buscar · 2026/03/01 – 2026/03/31"));
        QCOMPARE(find<QLabel>("hist-filters-header")->text(),
                 QString("Buscar · 2026/03/01 – 2026/03/31"));
    }

    void loadMoreAppendsBelowWithoutRebuilding()
    {
        m_history = [](const KLocalHttpRequest &r) {
            // Every request but the one for page 3 gets rows 1 to 10 marked as page 2 of 3. The
            // first load asks for page 1 and the first click still asks for page 2, so the next
            // page is counted from what was asked, not from the page in the answer.
            const bool third = r.rawQuery.contains("page=3");
            return KScript::json(200, third ? historyPage(21, 2, 3, 3) : historyPage(1, 10, 2, 3));
        };
        RequestHistoryScreen *screen = openHistory();
        QVERIFY(screen);
        QVERIFY(screen->offersMore());
        // As if two pages were loaded already.
        QCOMPARE(screen->rows().size(), 10);
        // The spies start after the first load, so filling the list does not count. A model reset
        // would cost the view its selection and current row, so added rows have to come as
        // insertions, one signal for each of the two clicks.
        QSignalSpy resets(screen->list()->recordModel(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(screen->list()->recordModel(), &QAbstractItemModel::rowsInserted);
        find<QAbstractButton>("hist-more")->click();
        QVERIFY(historyLoaded(screen, 2));
        QVERIFY(lastRawQuery(kHistory).endsWith("&page=2"));
        // The same ten ids arrive twice and both sets stay, as rows are not merged by id: 10 + 10,
        // and 2 more from page 3 make 22.
        QCOMPARE(screen->rows().size(), 20);
        find<QAbstractButton>("hist-more")->click();
        QVERIFY(historyLoaded(screen, 3));
        QVERIFY(lastRawQuery(kHistory).endsWith("&page=3"));
        QCOMPARE(screen->rows().size(), 22);
        QCOMPARE(screen->rows().last().id, 22);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(screen->list()->recordModel()->rowCount(), 22);
        QVERIFY(!screen->offersMore());
    }

    void loadMoreOffered_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("offered");
        QTest::newRow("page 2 of 3") << 2 << 3 << true;
        QTest::newRow("page 3 of 3") << 3 << 3 << false;
        // A negative number leaves the field out. With no paging fields nothing more is offered,
        // but total_pages 2 alone is enough for an offer.
        QTest::newRow("no paging fields") << -1 << -1 << false;
        QTest::newRow("only total_pages") << -1 << 2 << true;
    }
    void loadMoreOffered()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(bool, offered);
        m_history = [page, pages](const KLocalHttpRequest &) {
            return KScript::json(200, historyPage(1, 2, page, pages));
        };
        RequestHistoryScreen *screen = openHistory();
        QVERIFY(screen);
        QCOMPARE(screen->offersMore(), offered);
    }

    void aChipDropsALateLoadMore()
    {
        m_history = [](const KLocalHttpRequest &r) {
            // Held back for two seconds and numbered from 500, so that it arrives after the chip's
            // answer.
            if (r.rawQuery.contains("page=2"))
                return KScript::json(200, historyPage(500, 5, 2, 3)).withDelay(2000);
            return KScript::json(200, historyPage(1, 3, 1, 3));
        };
        RequestHistoryScreen *screen = openHistory();
        QVERIFY(screen);
        // Created after the opening load, so it counts just the two answers that compete.
        KAnswerCounter answers(kHistory);
        screen->loadMore();
        QVERIFY(screen->loadingMore());
        // The older request must have reached the server before the chip starts a new load, or
        // there would be no late answer to drop.
        QVERIFY(kWaitFor([&] { return sent(kHistory, "GET").size() == 2; }));
        find<QAbstractButton>("hist-stat-approved")->click();
        // The page-1 answer and then the held page 2 both reach the client.
        QVERIFY(kWaitFor([&] { return answers.count() == 2; }, 8000));
        // Lets the screen act on an answer that has been counted but perhaps not handled yet. Had
        // the late page been appended, there would be 3 + 5 = 8 rows.
        kDrainEvents();
        QCOMPARE(screen->rows().size(), 3);
        QCOMPARE(screen->status(), QString("approved"));
        QCOMPARE(screen->pageNumber(), 1);
        QVERIFY(!screen->loadingMore());
        QVERIFY(screen->offersMore());
    }

    void drawsRows_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("chips");
        QTest::addColumn<QColor>("stripe");
        // A dash stands for no value: it gives no time line in the subtitle and no approver chip.
        QTest::newRow("requested dash, approver dash")
            << j("{'subject':'Ana','requested':'-','approver':'-','kind':'overtime'}") << "Ana" << 1
            << QColor(0xD9, 0x77, 0x06);
        // Merging shows the old and the new time on one line, the reason follows on its own, and
        // the approver adds the second chip.
        QTest::newRow("merged times and a reason")
            << j("{'subject':'Ana','original':'08:00','requested':'09:00','merge_times':true,"
                 "'reason':'Trem','approver':'Rui','kind':'correction'}")
            << "Ana\n08:00 ⇢ 09:00\nTrem" << 2 << QColor(0x0D, 0x94, 0x88);
        // The number 1 does not count as true, so the original time is left out.
        QTest::newRow("merge flag not true")
            << j("{'subject':'Ana','original':'08:00','requested':'09:00','merge_times':1,"
                 "'kind':'absence'}")
            << "Ana\n09:00" << 1 << QColor(0xDC, 0x26, 0x26);
        // A kind the history does not know gets the stripe of absence, the same colour as in the
        // row above.
        QTest::newRow("unknown kind")
            << j("{'subject':'Ana','kind':'purchase'}") << "Ana" << 1 << QColor(0xDC, 0x26, 0x26);
    }
    void drawsRows()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, subtitle);
        QFETCH(int, chips);
        QFETCH(QColor, stripe);
        const KRecordRowData data = RequestHistoryScreen::recordRow(
            RequestHistoryRow::fromJson(kjson::parse(row)->as_object()), QString("Aprovador"), 0);
        QCOMPARE(data.subtitle, subtitle);
        QCOMPARE(data.chips.size(), chips);
        // An unset stripe becomes an invalid colour, which fails the comparison without reading an
        // empty optional.
        QCOMPARE(data.stripe.value_or(QColor()), stripe);
        // The subject "Ana" does not feed the leading letter, and the rows give nothing else for
        // it.
        QCOMPARE(data.leadingText, QString("?"));
        if (chips == 2)
            QCOMPARE(data.chips.at(1).label, QString("Aprovador: Rui"));
    }

    void itemsOfTheWrongTypeFailTheLoad()
    {
        m_history = [](const KLocalHttpRequest &) {
            return KScript::json(200, j("{'title':'x','items':'oops'}"));
        };
        // openHistory() waits for a page, which never comes with this answer, so the screen is
        // pushed by hand.
        auto *screen = new RequestHistoryScreen;
        KNav::instance().push(screen);
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        // The good answer has to be in place before the retry is clicked. Retrying works on the
        // same screen and must take the failure away.
        m_history = [](const KLocalHttpRequest &) {
            return KScript::json(200, historyPage(1, 2, 1, 1));
        };
        QVERIFY(find<QAbstractButton>("error_retry"));
        find<QAbstractButton>("error_retry")->click();
        QVERIFY(kWaitFor([&] { return !screen->showsFailure() && screen->rows().size() == 2; }));
    }

    // ---- the detail

    void detailShowsNumberAndTone_data()
    {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QString>("number");
        QTest::newRow("word") << QByteArray("No.") << "No. #12";
        // A label that is a hash already is not doubled, while a word is put in front of the hash.
        QTest::newRow("hash") << QByteArray("#") << "#12";
    }
    void detailShowsNumberAndTone()
    {
        QFETCH(QByteArray, label);
        QFETCH(QString, number);
        // The label is captured by value because m_view keeps the function after this test has
        // returned, until the next init().
        m_view = [label](const KLocalHttpRequest &) {
            return KScript::json(200, detailPage(label.constData()));
        };
        auto *detail = new AttendanceRequestDetailScreen("overtime", 12);
        KNav::instance().push(detail);
        QVERIFY(kWaitFor([&] { return detail->page().has_value(); }));
        QCOMPARE(lastRawQuery(kView), QByteArray("kind=overtime&id=12"));
        QCOMPARE(find<QWidget>("rd-number")->accessibleName(), number);
        // The request's own tone is danger, yet the hero stays blue.
        QCOMPARE(find<QWidget>("rd-hero")->property("accent").toString(), QString("#1e5dc8"));
        // The same word in a flow step is red.
        QCOMPARE(find<QWidget>("rd-step-mark")->property("tone").toString(), QString("#dc2626"));
        // A single step has no next one to be joined to.
        QCOMPARE(find<QWidget>("rd-step-mark")->property("connector").toBool(), false);
    }

    void deletingClosesTheDetailAndReloadsTheHistory()
    {
        RequestHistoryScreen *screen = openHistory();
        QVERIFY(screen);
        // Started without awaiting it, since the test itself has to work the detail that opens.
        kDetach(screen->openRow(0), "test");
        QVERIFY(kWaitFor([&] { return detailOnTop() && detailOnTop()->page().has_value(); }));
        // Row 0 has id 1, while the detail's answer says 12. The deletion below still sends 1, the
        // id the detail was opened with.
        QCOMPARE(lastRawQuery(kView), QByteArray("kind=overtime&id=1"));
        find<QAbstractButton>("rd-delete")->click();
        clickAsk("request-ask-ok");
        QVERIFY(kWaitFor([&] { return !detailOnTop(); }));
        // The kind goes out as request_type here, while the withdraw body calls it kind.
        const QList<KLocalHttpRequest> posts = sent(kHistory, "POST");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(kBodyOf(posts.first()),
                 j("{'action':'delete_request','request_type':'overtime','id':1}"));
        QCOMPARE(m_env->snack(), QString("Feito."));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // The deletion brings on the second GET, which starts again from page 1.
        QVERIFY(historyLoaded(screen, 2));
        QVERIFY(lastRawQuery(kHistory).endsWith("&page=1"));
        QCOMPARE(m_env->navigator->top(), screen);
    }

    void withdrawingPostsThenReloads()
    {
        auto *detail = new AttendanceRequestDetailScreen("overtime", 12);
        KNav::instance().push(detail);
        QVERIFY(kWaitFor([&] { return detail->page().has_value(); }));
        // Cancelling either question posts nothing.
        find<QAbstractButton>("rd-withdraw")->click();
        clickAsk("request-ask-cancel");
        find<QAbstractButton>("rd-delete")->click();
        clickAsk("request-ask-cancel");
        // Gives a request sent by mistake the chance to arrive. Both paths are then checked,
        // because the two actions post to different ones.
        kDrainEvents();
        QCOMPARE(sent(kView, "POST").size() + sent(kHistory, "POST").size(), 0);

        // The delay keeps the action running long enough for its busy state to be seen. The empty
        // object leaves out the message.
        m_post = KScript::json(200, j("{}")).withDelay(300);
        find<QAbstractButton>("rd-withdraw")->click();
        clickAsk("request-ask-ok");
        QVERIFY(kWaitFor([&] { return detail->busy(); }));
        // Withdraw and delete are both locked while one of them runs, so a second click cannot
        // send another action; review stays enabled.
        QVERIFY(!find<QAbstractButton>("rd-withdraw")->isEnabled());
        QVERIFY(!find<QAbstractButton>("rd-delete")->isEnabled());
        QVERIFY(find<QAbstractButton>("rd-review")->isEnabled());
        // The second GET is the reload after the success. As the answer had no message, the
        // general saved text is shown, and the detail stays open.
        QVERIFY(kWaitFor([&] { return sent(kView, "GET").size() == 2 && !detail->busy(); }));
        const QList<KLocalHttpRequest> posts = sent(kView, "POST");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(kBodyOf(posts.first()), j("{'kind':'overtime','id':12,'action':'withdraw'}"));
        QCOMPARE(m_env->snack(), S::t("common_saved"));
        QCOMPARE(detailOnTop(), detail);
    }

    void aFailedActionKeepsThePage()
    {
        auto *detail = new AttendanceRequestDetailScreen("overtime", 12);
        KNav::instance().push(detail);
        QVERIFY(kWaitFor([&] { return detail->page().has_value(); }));
        m_post = KScript::json(409, j("{'message':'Já decidido.'}"));
        find<QAbstractButton>("rd-delete")->click();
        clickAsk("request-ask-ok");
        QVERIFY(kWaitFor([&] { return sent(kHistory, "POST").size() == 1 && !detail->busy(); }));
        QCOMPARE(m_env->snack(), QString("Já decidido."));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(detailOnTop(), detail);
        // Still the opening GET alone: a refused action does not reload the detail, whereas a
        // refused request form fetches its page again.
        QCOMPARE(sent(kView, "GET").size(), 1);
        QVERIFY(find<QAbstractButton>("rd-delete")->isEnabled());
    }

    void membersOfTheWrongTypeFailTheDetail_data()
    {
        QTest::addColumn<QByteArray>("extra");
        // Each row spoils one member, and that is enough to fail the whole page rather than leave
        // a part of it empty.
        QTest::newRow("facts as text") << j(",'facts':'dois'");
        QTest::newRow("person as list") << j(",'person':[1]");
        QTest::newRow("people as object") << j(",'people':{}");
    }
    void membersOfTheWrongTypeFailTheDetail()
    {
        QFETCH(QByteArray, extra);
        m_view = [extra](const KLocalHttpRequest &) {
            return KScript::json(200, detailPage("No.", extra.constData()));
        };
        auto *detail = new AttendanceRequestDetailScreen("overtime", 12);
        KNav::instance().push(detail);
        QVERIFY(kWaitFor([&] { return detail->showsFailure(); }));
        QVERIFY(!detail->page().has_value());
    }

    void detailDrawsFactsPersonAndLink()
    {
        // The bytes made by j() are a temporary that lives until the end of the return statement,
        // long enough for detailPage() to copy them.
        m_view = [](const KLocalHttpRequest &) {
            return KScript::json(
                200, detailPage("No.", j(",'person':{'eyebrow':'Linha 2','code':'-',"
                                         "'chips':['Noite','',3]},'linked':'Pedido 9',"
                                         "'facts':[{'label':'a','value':'1','accent':'#0891b2'},"
                                         "{'label':'b'},{'label':'c'},{'label':'d'},"
                                         "{'label':'e','accent':'red'}]")
                                           .constData()));
        };
        auto *detail = new AttendanceRequestDetailScreen("overtime", 12);
        KNav::instance().push(detail);
        QVERIFY(kWaitFor([&] { return detail->page().has_value(); }));
        // Five facts make three rows, as two share a row: 2 + 2 + 1.
        QCOMPARE(detail->findChildren<QWidget *>("rd-fact-row").size(), 3);
        const QList<QWidget *> values = detail->findChildren<QWidget *>("rd-fact-value");
        QCOMPARE(values.first()->property("tone").toString(), QString("#0891b2"));
        // The accent "red" is not used as a tone, so the last value gets the default, while the
        // hex accent of the first is kept.
        QCOMPARE(values.last()->property("tone").toString(), QString("#0f172a"));
        // A text in linked draws no link, yet it does not fail the page as a text in facts does.
        QVERIFY(!detail->findChild<QWidget *>("rd-linked"));
        // Three chips are sent, one of them empty, and two are shown.
        QCOMPARE(kMetaChipsIn(detail->findChild<QWidget *>("rd-person-chips")).size(), 2);
        // The person has no name or picture here, but an avatar is drawn all the same.
        QVERIFY(detail->findChild<QWidget *>("request-avatar"));
    }

    void theFormGivesWayToTheDetail()
    {
        // init() sets no routes for the form, so this test adds its own.
        m_env->server->on("GET", kForm,
                          KScript::json(200, j("{'title':'Ausência','date':'2026-03-02'}")));
        m_env->server->on("POST", kForm, KScript::json(200, j("{'request_id':57}")));
        openNewAttendanceRequest(kjson::parse(j("{'kind':'absence'}"))->as_object());
        AttendanceRequestFormScreen *form = nullptr;
        QVERIFY(kWaitFor([&] {
            form = qobject_cast<AttendanceRequestFormScreen *>(m_env->navigator->top());
            return form && form->hasPage() && !form->loadCycle().isLoading();
        }));
        // The page just below the form has to be taken before submitting, while the form is still
        // on top.
        QWidget *opener = m_env->navigator->pageAt(m_env->navigator->depth() - 2);
        form->reasonInput()->setPlainText("Consulta");
        kAwait(form->submit(false, false));
        QVERIFY(kWaitFor([&] { return detailOnTop() && detailOnTop()->page().has_value(); }));
        // The kind is the one the form was opened with, and the id is the request_id of its
        // answer.
        QCOMPARE(lastRawQuery(kView), QByteArray("kind=absence&id=57"));
        // A single back() reaches the opener, so the form is no longer on the stack.
        m_env->navigator->back();
        QVERIFY(kWaitFor([&] { return m_env->navigator->top() == opener; }));
    }

    void theDetailRouteWithoutAnIdOpensTheHistory()
    {
        // Left without an id at first, so there is no single request to show and the route falls
        // back to the list.
        KOpenParams params;
        KNav::instance().open("attendance_request_detail", params);
        QVERIFY(kWaitFor(
            [&] { return qobject_cast<RequestHistoryScreen *>(m_env->navigator->top()); }));
        params.id = 57;
        KNav::instance().open("attendance_request_detail", params);
        QVERIFY(kWaitFor([&] { return detailOnTop(); }));
        // The route was given an id but no kind, and absence is the default.
        QCOMPARE(detailOnTop()->kind(), QString("absence"));
        QCOMPARE(detailOnTop()->id(), 57);
    }
};

QTEST_MAIN(TstRequestHistory)
#include "tst_request_history.moc"
