/*
 * Drives a SearchScreen through its field against a loopback server and checks what it asks for,
 * what it shows and when. open() builds the environment, registers the search route, pushes the
 * screen and waits for the first answer. The tests then press keys or emit submitted(), and count
 * the requests with gets(). The server handler looks up m_answer when a request comes in, so a
 * test must replace that function before the action that sends the request.
 */
#include "screen_test_env.h"

#include "core/detach.h"

#include "desktop/work_habits.h"
#include "manual_clock.h"
#include "screens/search/search_screen.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"

#include <QAction>
#include <QLabel>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kSearch = QStringLiteral("/api/mobile/brisel/v1/search.php");

// The query string is split first and the percent codes are decoded after, so an encoded & or =
// inside the search text does not cut it short.
QString qOf(const KLocalHttpRequest &request)
{
    return QUrlQuery(QString::fromUtf8(request.rawQuery))
        .queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
}

/// Labels and four groups; "clients" has no label of its own.
QByteArray answerWithGroups(bool withTasks = true)
{
    kjson::Object labels;
    labels["title"] = "Busca geral";
    labels["subtitle"] = "Tudo";
    labels["results"] = "resultados";
    labels["modules"] = "módulos";
    labels["all"] = "Tudo";
    labels["empty"] = "Nada encontrado";
    kjson::Array groups;
    // Without the tasks group a scope set to "tasks" has nothing left to point at. With it there
    // are two usable hits, since the string "skip" is no map.
    if (withTasks)
        groups.push_back(kjson::parse(R"({"key":"tasks","label":"Tarefas","items":[
            {"title":"Revisar","route":"task","id":3,"args":{"tab":"x"}},"skip",
            {"title":"Web","route":"web","web_url":"https://acme.brisel.test/modules/tasks/view.php?id=9"}]})")
                             .value());
    groups.push_back(
        kjson::parse(R"({"key":"clients","items":[{"title":"Acme","id":"x"}]})").value());
    // This group has a key but a map for its items, so it counts as a group and adds no hit.
    groups.push_back(kjson::parse(R"({"key":"odd","items":{"not":"a list"}})").value());
    kjson::Object answer;
    answer["labels"] = labels;
    answer["groups"] = groups;
    return kjson::serialize(answer);
}

} // namespace

class TstSearchScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Called anew for each search request, which lets a test change the answer while the screen
    // stays open.
    std::function<KScript(const QString &q)> m_answer;

    // Returns once a search request has arrived and the screen is no longer loading, so a test
    // starts from a screen that has had its first answer. The route is registered before the push,
    // so that the first request finds it.
    SearchScreen *open(const QString &query = {})
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->recordScreens();
        // The default answer depends on the length of the query: "" or "a" gets the texts alone,
        // "ab" gets the texts and the groups.
        m_answer = [](const QString &q) {
            if (q.size() < 2)
                return KScript::json(
                    200, R"({"labels":{"title":"Busca geral","empty":"Nada encontrado"}})");
            return KScript::json(200, answerWithGroups());
        };
        // The lambda holds this object and not a copy of m_answer, so a function assigned later is
        // the one that runs.
        m_env->server->on("GET", kSearch,
                          [this](const KLocalHttpRequest &r) { return m_answer(qOf(r)); });
        auto *screen = new SearchScreen(query);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        kWaitFor(
            [&] { return !m_env->server->requestsTo(kSearch).isEmpty() && !screen->loading(); });
        return screen;
    }
    qsizetype gets() const { return m_env->server->requestsTo(kSearch).size(); }
    // Gives "" both for a label that does not exist and for one that is hidden, so a comparison
    // with QString() covers either way of not showing it. Visibility is asked relative to the
    // screen, which leaves the state of the window out of it.
    static QString boxText(QWidget *screen, const char *name)
    {
        auto *label = screen->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(screen) ? label->text() : QString();
    }

private slots:
    // Qt Test runs this after each test function, also after one that failed, so no server or
    // window is carried into the next.
    void cleanup() { m_env.reset(); }

    void emptyQueryAsksOnlyForTheTexts()
    {
        SearchScreen *screen = open();
        QVERIFY(kWaitFor(
            [&] { return boxText(screen, "search_min_box") == "Type at least 2 characters."; }));
        QCOMPARE(gets(), 1);
        const KLocalHttpRequest first = m_env->server->requestsTo(kSearch).first();
        // One request goes out although nothing was typed: it carries an empty q, and its answer
        // brings the title and the empty text.
        QCOMPARE(KScreenTestEnv::ownQuery(first), QStringLiteral("q=&engine=web"));
        QVERIFY(!screen->findChild<KLoading *>());
        QVERIFY(kWaitFor([&] { return m_env->window->focusWidget() == screen->field(); }));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("search_hero")));
    }

    /// The line under the field asks for two characters only while fewer are typed (blanks
    /// do not count), whether they were typed, given at the start or cleared.
    void theMinimumLineGoesOnceEnoughIsTyped()
    {
        const auto hint = [](SearchScreen *screen) { return boxText(screen, "search_min_hint"); };
        SearchScreen *screen = open();
        QCOMPARE(hint(screen), QStringLiteral("Type at least 2 characters."));
        // The blank and the "a" make two characters in the field, but the blank does not count, so
        // the line stays. The "b" then gives " ab" with two that count, and the line goes.
        QTest::keyClick(screen->field(), Qt::Key_Space);
        QTest::keyClick(screen->field(), Qt::Key_A);
        QCOMPARE(hint(screen), QStringLiteral("Type at least 2 characters."));
        QTest::keyClick(screen->field(), Qt::Key_B);
        QCOMPARE(hint(screen), QString());
        QVERIFY(kWaitFor([&] { return !screen->groups().isEmpty(); }));
        QCOMPARE(hint(screen), QString());
        QCOMPARE(boxText(screen, "search_min_box"), QString());
        // Back to " a": the line returns with the key press itself, without waiting for an answer.
        QTest::keyClick(screen->field(), Qt::Key_Backspace);
        QCOMPARE(hint(screen), QStringLiteral("Type at least 2 characters."));

        // Ends the first environment before open() makes the next. Assigning over it would build
        // the new one while the old one still lived.
        m_env.reset();
        SearchScreen *given = open(QStringLiteral("pedido"));
        QVERIFY(kWaitFor([&] { return !given->groups().isEmpty(); }));
        QCOMPARE(hint(given), QString());
        given->field()->clearAction()->trigger();
        QCOMPARE(hint(given), QStringLiteral("Type at least 2 characters."));
    }

    void typingWaitsForTheLastKey()
    {
        // Time stands still unless the test advances it, which makes the typing delay exact to the
        // millisecond.
        KManualClock clock;
        SearchScreen *screen = open();
        QVERIFY(kWaitFor([&] { return gets() == 1; }));
        QTest::keyClick(screen->field(), Qt::Key_A);
        clock.advance(300ms);
        QTest::keyClick(screen->field(), Qt::Key_B);
        // The second key starts the delay anew: 749 ms have passed since "a" but only 449 ms since
        // "b", so nothing is sent yet. One more millisecond makes 450 and sends "ab".
        clock.advance(449ms);
        QCOMPARE(gets(), 1);
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return gets() == 2; }));
        QCOMPARE(qOf(m_env->server->requestsTo(kSearch).last()), QStringLiteral("ab"));
        QVERIFY(kWaitFor([&] { return !screen->groups().isEmpty(); }));

        // Trailing blank: the same query, nothing sent; Enter sends it again.
        QTest::keyClick(screen->field(), Qt::Key_Space);
        clock.advance(450ms);
        // Gives a wrongly sent request the chance to arrive before the count is compared; without
        // it the check could pass too early.
        QVERIFY(kSettle());
        QCOMPARE(gets(), 2);
        QTest::keyClick(screen->field(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return gets() == 3; }));
    }

    void queryTextArrivesExactly()
    {
        // The +, & and = all have a meaning in a query string, so the text comes back whole only
        // if the screen encodes it.
        SearchScreen *screen = open(QStringLiteral("a+b&c=d"));
        QCOMPARE(qOf(m_env->server->requestsTo(kSearch).first()), QStringLiteral("a+b&c=d"));
        QVERIFY(screen->groups().size() == 3);
    }

    void groupsScopesAndHits()
    {
        SearchScreen *screen = open(QStringLiteral("ab"));
        QVERIFY(kWaitFor([&] { return screen->groups().size() == 3; }));
        // A group without a label gets its name from the key: "clients" becomes "Clients", and the
        // unknown "odd" falls back to "Search".
        QCOMPARE(SearchScreen::groupLabel(screen->groups().at(1)), QStringLiteral("Clients"));
        QCOMPARE(SearchScreen::groupLabel(screen->groups().at(2)), QStringLiteral("Search"));
        // Two hits come from tasks and one from clients.
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("search_hit")).size(), 3);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("search_hit_web")));

        screen->setScopeKey(QStringLiteral("tasks"));
        // Checked right after the scope is set, with no events run in between. findChildren() also
        // counts hidden widgets and those waiting for deleteLater(), so the third hit must have
        // left the tree by now.
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("search_hit")).size(), 2);
        // A new answer with a tasks group keeps the choice; one without it goes back to all.
        screen->field()->setText(QStringLiteral("abc"));
        // The signal is emitted by hand, so the search starts without a key press and without the
        // typing delay.
        emit screen->field()->submitted(QStringLiteral("abc"));
        // Both conditions are needed: the count rises as soon as the request arrives, while
        // loading() ends only when the screen is done with the answer.
        QVERIFY(kWaitFor([&] { return gets() == 2 && !screen->loading(); }));
        QCOMPARE(screen->scopeKey(), QStringLiteral("tasks"));
        m_answer = [](const QString &) { return KScript::json(200, answerWithGroups(false)); };
        emit screen->field()->submitted(QStringLiteral("abc"));
        QVERIFY(kWaitFor([&] { return gets() == 3 && !screen->loading(); }));
        QCOMPARE(screen->scopeKey(), QString());

        // A hit opens its record with id, label, link and args.
        m_answer = [](const QString &) { return KScript::json(200, answerWithGroups()); };
        emit screen->field()->submitted(QStringLiteral("abc"));
        QVERIFY(kWaitFor([&] { return gets() == 4 && !screen->loading(); }));
        auto *hit = qobject_cast<QAbstractButton *>(
            screen->findChild<QWidget *>(QStringLiteral("search_hit")));
        hit->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
    }

    void nothingFoundAndFailures()
    {
        SearchScreen *screen = open();
        // Has the empty text but no groups, so the screen has only its box to show, with the typed
        // query put before the server's words.
        m_answer = [](const QString &) {
            return KScript::json(200, R"({"labels":{"empty":"Nada encontrado"}})");
        };
        screen->field()->setText(QStringLiteral("ab"));
        emit screen->field()->submitted(QStringLiteral("ab"));
        QVERIFY(kWaitFor([&] {
            return boxText(screen, "search_empty_box") ==
                   QStringLiteral("「ab」 — Nada encontrado");
        }));

        // A wrong shape is a failure; the pane's retry asks again.
        m_answer = [](const QString &) { return KScript::json(200, R"({"groups":{"a":1}})"); };
        emit screen->field()->submitted(QStringLiteral("ab"));
        KErrorPane *pane = nullptr;
        QVERIFY(kWaitFor([&] { return (pane = screen->findChild<KErrorPane *>()) != nullptr; }));
        // Taken after the error pane is up, so that before + 1 stands for the retry alone.
        const qsizetype before = gets();
        m_answer = [](const QString &) { return KScript::json(200, answerWithGroups()); };
        QAbstractButton *retry = pane->findChild<QAbstractButton *>();
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return gets() == before + 1 && screen->groups().size() == 3; }));
    }

    void shorteningWhileInFlightDropsTheAnswer()
    {
        SearchScreen *screen = open();
        // Holds back answers to longer queries by 400 ms, which leaves time to shorten the text
        // while the request is still under way.
        m_answer = [](const QString &q) {
            if (q.size() < 2)
                return KScript::json(200, R"({"labels":{"title":"t"}})");
            return KScript::json(200, answerWithGroups()).withDelay(400);
        };
        screen->field()->setText(QStringLiteral("ab"));
        emit screen->field()->submitted(QStringLiteral("ab"));
        QVERIFY(kWaitFor([&] { return screen->loading(); }));
        screen->field()->setText(QStringLiteral("a"));
        emit screen->field()->submitted(QStringLiteral("a"));
        // No events run between the submit and this check: the screen must stop loading on its
        // own, not because the late answer came in.
        QVERIFY(!screen->loading());
        QVERIFY(kSettle());
        QVERIFY(screen->groups().isEmpty());
        QVERIFY(!screen->findChild<KLoading *>());
    }
};

QTEST_MAIN(TstSearchScreen)
#include "tst_search_screen.moc"
