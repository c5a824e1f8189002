/*
 * Drives the wiki screens against a scripted local HTTP server and checks what they show, ask for
 * and open. A test scripts the answers for the one wiki path, opens a screen, lets it settle, then
 * reads its widgets by object name or by visible text. The order matters: opening a screen already
 * sends a request, so the script must be in place first. The server and the screen stack live in
 * one environment that is rebuilt around every test, so no test sees another's script.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "kits/wiki/wiki.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Index, search and topic page all ask this one path; the scripted handlers tell them apart by the
// "action" query value.
const QString kPath = QStringLiteral("/api/wiki/v1.php");

// The host is the same one init() hands to the test environment, so changing it here means
// changing it there too.
void useCoreWorkspace()
{
    auto ws = KWorkspace::fromJson(
        kjson::parse("{\"key\":\"velmar\",\"name\":\"VELMAR\",\"host\":\"core.brisel.test\","
                     "\"core\":true}")
            .value());
    KWorkspaceStore::instance().applyEphemeral(*ws);
}

// Every text the widget shows in labels and buttons, in tree order.
QStringList shownTexts(const QWidget *root)
{
    QStringList out;
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        // Visibility is judged relative to the window, so texts count even when the window itself
        // is not on screen, while those inside a hidden page are left out.
        if (!w->isVisibleTo(root->window()))
            continue;
        // Text typed into an input field is not collected. Empty labels are kept, so look texts up
        // with contains() rather than by position.
        if (const auto *label = qobject_cast<const QLabel *>(w))
            out.append(label->text());
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            out.append(button->text());
    }
    return out;
}

// `topics` is the inside of the array, objects joined by commas without brackets, while `facets`
// is a whole object. Passing {"slug":"a"} alone gives {"topics":[{"slug":"a"}],"facets":{}}.
QByteArray indexWith(const QByteArray &topics, const QByteArray &facets = "{}")
{
    return "{\"topics\":[" + topics + "],\"facets\":" + facets + "}";
}

} // namespace

class TestWikiScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so the three rows of
    // firstTab() start from separate environments.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{"core.brisel.test"});
        useCoreWorkspace();
    }
    // Runs after a failed test as well. Pointers returned by open() must not be used past this
    // point.
    void cleanup() { m_env.reset(); }

    // An empty `opened` stands for "no tab given", which firstTab() turns into an empty optional.
    void firstTab_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no tab moves to the first with topics") << QString() << "faq";
        QTest::newRow("start stays") << "start"
                                     << "start";
        // The scripted topics sit in "faq" and "problems", so "start" is empty here and is still
        // shown. Only a missing tab makes the screen look for one with topics.
        QTest::newRow("unknown tab: start, no move") << "bogus"
                                                     << "start";
    }
    void firstTab()
    {
        QFETCH(QString, opened);
        m_env->server->on("GET", kPath,
                          KScript::json(200, indexWith("{\"slug\":\"a\",\"tab\":\"faq\"},"
                                                       "{\"slug\":\"b\",\"tab\":\"problems\"}")));
        std::optional<QString> tab;
        if (!opened.isEmpty())
            tab = opened;
        VelmarWikiScreen *screen = open(tab);
        QTEST(screen->currentTab(), "shown");
        // The faq tab exists in all three rows, also when start is the current one.
        QVERIFY(screen->findChild<QWidget *>("velmar_wiki_tab_faq"));
    }

    void filterMenusAndCounts()
    {
        m_env->server->on(
            "GET", kPath,
            KScript::json(200,
                          indexWith("{\"slug\":\"a\",\"tab\":\"start\",\"roles\":[\"manager\"]},"
                                    "{\"slug\":\"b\",\"tab\":\"start\"}",
                                    "{\"screens\":[{\"id\":\"tasks\"}],\"roles\":[\"manager\"],"
                                    "\"platforms\":[\"web\"]}")));
        VelmarWikiScreen *screen = open(QStringLiteral("start"));
        // The facets hold one entry of each kind: a single screen or platform gets no menu here,
        // while a single role does.
        QVERIFY(!screen->findChild<QWidget *>("velmar_wiki_filter_screen"));
        QVERIFY(!screen->findChild<QWidget *>("velmar_wiki_filter_platform"));
        QVERIFY(screen->findChild<QWidget *>("velmar_wiki_filter_role"));
        QVERIFY(screen->findChild<QWidget *>("velmar_wiki_topic_a"));
        // "operator" is not among the facets, yet setFilter() takes it. Topic a lists only
        // "manager" and disappears; topic b lists no roles and stays. The unlisted value is also
        // what the reload further down has to drop.
        screen->setFilter("role", "operator");
        QVERIFY(kSettle());
        // The manager's topic is filtered out; the tab's count is not.
        QVERIFY(!screen->findChild<QWidget *>("velmar_wiki_topic_a"));
        QVERIFY(screen->findChild<QWidget *>("velmar_wiki_topic_b"));
        QVERIFY(screen->findChild<QWidget *>("velmar_wiki_clear"));
        auto *start = screen->findChild<KTabButton *>("velmar_wiki_tab_start");
        QVERIFY(start);
        QCOMPARE(start->tab().count, std::optional<int>(2));
        // A role the index no longer lists is dropped on reload.
        screen->reload();
        QVERIFY(kSettle());
        QCOMPARE(screen->roleFilter(), QString());
    }

    void typingPausesBeforeSearching()
    {
        // "found" is not in the index, so its card can only come from the search answer.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("action") == "search")
                return KScript::json(200,
                                     "{\"results\":[{\"slug\":\"found\",\"title\":\"Found\"}]}");
            return KScript::json(200, indexWith("{\"slug\":\"a\",\"tab\":\"start\"}"));
        });
        // Time is moved by hand from before the screen opens, so the typing pause is tested to the
        // millisecond without real waiting.
        KManualClock clock;
        VelmarWikiScreen *timed = open(QStringLiteral("start"));
        KSearchField *field = timed->searchField();
        // Opening the screen has already asked this path for the index; without clearing, the
        // counts below would include that request.
        m_env->server->clearRequests();
        QTest::keyClicks(field, "abc");
        // 200 ms is shorter than the pause, so the search for "abc" has not gone out when the
        // three backspaces empty the field.
        clock.advance(std::chrono::milliseconds(200));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(!timed->results());
        // This is 600 ms after the letters and 400 ms after the last deletion, so a search left
        // pending would have been sent by now.
        clock.advance(std::chrono::milliseconds(400));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 0);
        QVERIFY(!timed->results());
        QVERIFY(timed->findChild<QWidget *>("velmar_wiki_tabs")->isVisible());

        // Blanks never ask; a word asks once the typing pauses.
        QTest::keyClicks(field, "  ");
        clock.advance(std::chrono::milliseconds(400));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 0);
        QTest::keyClicks(field, "ponto");
        // 349 ms sends nothing and one more millisecond does, which fixes the pause at 350 ms. The
        // five letters together make one request.
        clock.advance(std::chrono::milliseconds(349));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 0);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPath).size(), 1);
        QVERIFY(timed->results());
        QCOMPARE(timed->results()->size(), 1);
        QVERIFY(timed->findChild<QWidget *>("velmar_wiki_topic_found"));
        QVERIFY(!timed->offline());
    }

    void failingSearchFallsBackOffline()
    {
        // Only the search fails. The index loads normally, which leaves the screen topics of its
        // own to search.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("action") == "search")
                return KScript::json(500, "{}");
            return KScript::json(200, indexWith("{\"slug\":\"p\",\"tab\":\"faq\",\"title\":"
                                                "\"Ponto\",\"summary\":\"marcar\"}"));
        });
        VelmarWikiScreen *screen = open(QStringLiteral("faq"));
        screen->searchField()->setText("ponto marcar");
        // Emitting the signal directly starts the search at once, with no typing pause to wait
        // for.
        Q_EMIT screen->searchField()->submitted("ponto marcar");
        QVERIFY(kSettle());
        QVERIFY(screen->offline());
        QVERIFY(screen->findChild<QWidget *>("velmar_wiki_offline")->isVisible());
        // One query word is in the title and the other in the summary, so the offline search
        // matches across both fields, and "ponto" finds "Ponto".
        QCOMPARE(screen->results()->size(), 1);
        QVERIFY(shownTexts(screen).contains("1 result(s)"));
    }

    void noAnswerShowsTheErrorWithRetry()
    {
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &) {
            ++calls;
            // Only the second request succeeds: the opening load fails, the first reload works and
            // the next one fails again.
            return calls == 2 ? KScript::json(200, indexWith("{\"slug\":\"a\"}"))
                              : KScript::json(500, "{}");
        });
        VelmarWikiScreen *screen = open({});
        // Nothing was loaded before this failure, so there is no saved copy to show and the error
        // appears instead.
        QVERIFY(!screen->index());
        const QStringList texts = shownTexts(screen);
        QVERIFY2(texts.contains("Could not load the guide."), qPrintable(texts.join('|')));
        QVERIFY(texts.contains("Try again"));
        // The retry loads; a later failure shows the saved copy with the banner.
        screen->reload();
        QVERIFY(kSettle());
        QVERIFY(screen->index());
        QVERIFY(!screen->offline());
        screen->reload();
        QVERIFY(kSettle());
        QVERIFY(screen->offline());
        QVERIFY(shownTexts(screen).contains("Offline — showing the saved copy."));
        // Only the fixed start of the text is compared, because the rest depends on when the load
        // happened.
        QVERIFY(
            screen->findChild<QLabel *>("velmar_wiki_synced")->text().startsWith("Last synced: "));
    }

    void screensTabGroupsByScreen()
    {
        m_env->server->on(
            "GET", kPath,
            KScript::json(
                200, indexWith("{\"slug\":\"a\",\"tab\":\"screens\",\"topic\":\"stock_panel\","
                               "\"title\":\"Stock overview\"},"
                               "{\"slug\":\"b\",\"tab\":\"screens\",\"topic\":\"attendance\"},"
                               "{\"slug\":\"c\",\"tab\":\"screens\",\"topic\":\"stock_panel\"}")));
        VelmarWikiScreen *screen = open(QStringLiteral("screens"));
        QStringList groups;
        for (const QLabel *label : screen->findChildren<QLabel *>("velmar_wiki_group"))
            groups.append(label->text());
        // Topics a and c share "stock_panel" and form one group although b stands between them, so
        // three topics give two headings, in order of first appearance.
        QCOMPARE(groups, QStringList({"Stock overview", "Attendance"}));
    }

    void newsTabAndHistoryCardsOpenById()
    {
        // Written out in full because indexWith() has no place for the top-level "news" list.
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, "{\"topics\":[{\"slug\":\"g23\",\"tab\":\"news\",\"id\":12,"
                               "\"title\":\"Guide 2.3\"}],\"news\":[{\"version\":\"2.4\",\"date\":"
                               "\"2026-12-01\",\"items\":[{\"type\":\"new\",\"text\":\"Shifts\"},"
                               "{\"type\":\"fixed\",\"text\":\"Totals\"}]}]}"));
        VelmarWikiScreen *screen = open(QStringLiteral("news"));
        const QStringList texts = shownTexts(screen);
        QVERIFY(texts.contains("Version 2.4"));
        QVERIFY(texts.contains("Guide history (earlier versions)"));
        QCOMPARE(screen->findChild<KTabButton *>("velmar_wiki_tab_news")->tab().count,
                 std::optional<int>(2));
        // Recording starts after the wiki screen is open, so the one entry expected below is the
        // page opened by the click.
        m_env->recordScreens();
        QTest::mouseClick(screen->findChild<QWidget *>("velmar_wiki_topic_g23"), Qt::LeftButton);
        QVERIFY(kSettle());
        QCOMPARE(m_env->made.size(), 1);
        QCOMPARE(m_env->made.first().className, QStringLiteral("VelmarWikiTopicScreen"));
        // The card passes the topic's numeric id as text, not its slug "g23".
        QCOMPARE(kjson::str(m_env->made.first().values, "topic"), QStringLiteral("12"));
    }

    void topicPageFromTheRoute()
    {
        const QByteArray answer =
            "{\"topic\":{\"slug\":\"x\",\"title\":\"Clocking in\",\"updated_at\":"
            "\"2025-03-10 09:12:00\",\"blocks\":[{\"t\":\"li\",\"n\":3,\"text\":\"Tap\"},"
            "{\"t\":\"li\",\"text\":\"Go\"},{\"t\":\"img\"},{\"t\":\"video\",\"text\":"
            "\"\\u25b6 Clip\",\"poster\":\"https://core.brisel.test/p.png\","
            "\"duration\":75},{\"t\":\"video\",\"text\":\"No poster\"}]}}";
        // Keeping the exchange leaves the request unanswered, so the page can be checked while it
        // is still loading.
        std::shared_ptr<KLocalHttpExchange> held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        KOpenParams params;
        params.id = 12;
        kDetach(KNav::instance().open("wiki_topic", params), "test");
        // The 1 stands for the held request, which stays open until respondJson() below.
        QVERIFY(kSettleHolding(1));
        auto *topic = qobject_cast<VelmarWikiTopicScreen *>(m_env->top());
        QVERIFY(topic && held);
        // The title is empty until the page is loaded.
        QCOMPARE(topic->shownTitle(), QString());
        // The id given to the route travels in the "slug" parameter.
        QCOMPARE(held->request().queryValue("slug"), QStringLiteral("12"));
        QCOMPARE(held->request().queryValue("action"), QStringLiteral("topic"));
        held->respondJson(200, answer);
        QVERIFY(kSettle());
        QCOMPARE(topic->shownTitle(), QStringLiteral("Clocking in"));
        const QStringList texts = shownTexts(topic);
        QVERIFY(texts.contains("Updated 2025-03-10"));
        QStringList markers;
        for (const QLabel *label : topic->findChildren<QLabel *>("velmar_wiki_marker"))
            markers.append(label->text());
        // The item with "n":3 keeps its own number, although it is the first in the list; the one
        // without a number gets a bullet.
        QCOMPARE(markers, QStringList({"3.", "•"}));
        QVERIFY(!topic->findChild<QWidget *>("velmar_wiki_img"));
        QWidget *video = topic->findChild<QWidget *>("velmar_wiki_video");
        QVERIFY(video);
        // The leading play sign of "▶ Clip" is left out of the accessible name.
        QCOMPARE(video->accessibleName(), QStringLiteral("Clip"));
        QVERIFY(!qobject_cast<QAbstractButton *>(video));
        QVERIFY(texts.contains("No poster"));
        // Of the two videos only the one with a poster gets this widget; the other appears as
        // plain text.
        QCOMPARE(topic->findChildren<QWidget *>("velmar_wiki_video").size(), 1);
    }

private:
    // Events are drained first so that the new screen is on top when it is fetched; settling
    // afterwards lets its first load finish. Tests can therefore check the content right away.
    VelmarWikiScreen *open(std::optional<QString> tab)
    {
        kDetach(VelmarWikiNav::open(tab), "test");
        kDrainEvents();
        auto *screen = qobject_cast<VelmarWikiScreen *>(m_env->top());
        Q_ASSERT(screen);
        // QVERIFY by default expands to a bare return, which does not fit a function returning a
        // pointer, so the result is only stored.
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }

    std::unique_ptr<KScreenTestEnv> m_env;
};

QTEST_MAIN(TestWikiScreens)
#include "tst_wiki_screens.moc"
