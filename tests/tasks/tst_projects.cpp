/*
 * Drives the projects screen against a loopback server that parks each list request instead of
 * answering it. The parked exchanges sit in m_held in order of arrival, so m_held[n] is request n
 * counted from zero, and its size tells how many loads the screen has started. A test opens the
 * screen with openHeld, answers exchanges when and in whichever order it likes, then checks the
 * widgets found by object name. Negative checks settle first, so that a stray request would
 * already have been counted.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "screens/tasks/projects_screen.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"

#include <QAction>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/projects.php");

/// The title of the header the screen holds ("" before one came or when it has none).
QString headerTitle(const ProjectsScreen *screen)
{
    return screen->header() ? screen->header()->title.value_or(QString()) : QString();
}

} // namespace

class TstProjects : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::vector<std::shared_ptr<KLocalHttpExchange>> m_held;

    ProjectsScreen *openHeld()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_held.clear();
        // Keeping the shared pointer keeps the exchange open, so the screen goes on waiting until
        // a test calls respondJson on it.
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            m_held.push_back(std::move(exchange));
        });
        auto *screen =
            qobject_cast<ProjectsScreen *>(KScreenRegistry::make(QStringLiteral("ProjectsScreen")));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // Returns with the first request still unanswered: the caller has to answer m_held[0]
        // before the screen has items.
        kWaitFor([&] { return m_held.size() == 1; });
        return screen;
    }
    // Null until the widget exists, which lets the lookup itself serve as a wait condition.
    QWidget *named(const QString &name) const { return m_env->window->findChild<QWidget *>(name); }

private slots:
    void cleanup()
    {
        // Lets go of the exchanges while the server they came from is still alive.
        m_held.clear();
        m_env.reset();
    }

    void searchesWhenSubmittedAndTheNewestStatusWins()
    {
        ProjectsScreen *screen = openHeld();
        QVERIFY(screen);
        // ownQuery drops the language and tenant parameters, which leaves the screen's defaults:
        // open projects, no search text, 50 per page.
        QCOMPARE(KScreenTestEnv::ownQuery(m_held[0]->request()),
                 QStringLiteral("status=open&q=&per_page=50"));
        m_held[0]->respondJson(200, kFixture(QStringLiteral("tasks/projects.json")));
        QVERIFY(kWaitFor([&] { return screen->items().size() == 3; }));
        // Typing loads nothing; Enter and the clear action do.
        KSearchField *search = screen->searchField();
        QTest::keyClicks(search, QStringLiteral("aur"));
        // Nothing is in flight, so settling needs zero open requests; a load started by typing
        // would be parked, stay open and make this fail.
        QVERIFY(kSettle());
        QCOMPARE(m_held.size(), size_t(1));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return m_held.size() == 2; }));
        QCOMPARE(m_held[1]->request().queryValue(QStringLiteral("q")), QStringLiteral("aur"));
        m_held[1]->respondJson(200, kFixture(QStringLiteral("tasks/projects.json")));
        QVERIFY(kSettle());
        search->clearAction()->trigger();
        QVERIFY(kWaitFor([&] { return m_held.size() == 3; }));
        QCOMPARE(m_held[2]->request().queryValue(QStringLiteral("q")), QString());
        m_held[2]->respondJson(200, kFixture(QStringLiteral("tasks/projects.json")));
        QVERIFY(kSettle());

        // "done" then "all", answered in reverse: "all" stays.
        screen->setStatus(QStringLiteral("done"));
        QVERIFY(kWaitFor([&] { return m_held.size() == 4; }));
        screen->setStatus(QStringLiteral("all"));
        QVERIFY(kWaitFor([&] { return m_held.size() == 5; }));
        QCOMPARE(m_held[4]->request().queryValue(QStringLiteral("status")), QStringLiteral("all"));
        // The newer request is answered first, with a single item, so the item count shows which
        // answer is on screen.
        m_held[4]->respondJson(200, kFixture(QStringLiteral("tasks/projects_nostats.json")));
        QVERIFY(kWaitFor([&] { return screen->items().size() == 1; }));
        // The late "done" answer carries three items; if it were applied, the count below would go
        // from 1 to 3.
        m_held[3]->respondJson(200, kFixture(QStringLiteral("tasks/projects.json")));
        QVERIFY(kSettle());
        QCOMPARE(screen->items().size(), 1);
        QCOMPARE(screen->status(), QStringLiteral("all"));
        // The answer without stats kept the header.
        QCOMPARE(headerTitle(screen), QStringLiteral("Obras"));
        QVERIFY(named(QStringLiteral("projects_stats")));
    }

    void cardsShowStagesStatusAndTheirTaps()
    {
        KUrlRecorder urls({QStringLiteral("https")});
        ProjectsScreen *screen = openHeld();
        QVERIFY(screen);
        m_held[0]->respondJson(200, kFixture(QStringLiteral("tasks/projects.json")));
        QVERIFY(kWaitFor([&] { return screen->items().size() == 3; }));
        auto *first = named(QStringLiteral("projects_card_41"));
        QVERIFY(first);
        auto *bar = first->findChild<ProjectsStageBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->fill(), QColor(0x16, 0xA3, 0x4A));
        // 9 of 5 stages stays a full bar; "resolved" is green.
        auto *second = named(QStringLiteral("projects_card_32"));
        // 9 of 5 would be 1.8, so the share has to be capped at 1.0.
        QCOMPARE(second->findChild<ProjectsStageBar *>()->share(), 1.0);
        QVERIFY(second->findChild<KChipLabel *>());
        // A card without a number is not tappable; its map line still works.
        auto *third = qobject_cast<KCard *>(named(QStringLiteral("projects_card_x")));
        QVERIFY(third && !third->isTappable());

        // Switched on after the projects screen was made by class name; earlier, that screen would
        // have become a placeholder too.
        m_env->recordScreens();
        auto *map = first->findChild<QAbstractButton *>(QStringLiteral("projects_map"));
        QVERIFY(map);
        map->click();
        QVERIFY(kSettle());
        QCOMPARE(urls.urls.size(), 1);
        QVERIFY(urls.urls[0].toString().contains(QStringLiteral("Rua")));
        // The map button sits inside the card, so this shows that its click did not also open the
        // ticket.
        QVERIFY(m_env->made.isEmpty());
        qobject_cast<KCard *>(first)->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("TicketDetailScreen"));
        // The number comes from card 41; the stage and material stay at their empty values because
        // the tap was on the card as a whole.
        QCOMPARE(kjson::integer(m_env->made[0].values, "ticket"), 41);
        QCOMPARE(kjson::str(m_env->made[0].values, "focusStage"), QString());
        QCOMPARE(kjson::integer(m_env->made[0].values, "material"), 0);
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // Coming back from the ticket must not load the list again, so the first request remains
        // the only one.
        QCOMPARE(m_held.size(), size_t(1));
    }

    void anEmptyListAndABrokenOne()
    {
        ProjectsScreen *screen = openHeld();
        QVERIFY(screen);
        m_held[0]->respondJson(200, "{\"items\":[]}");
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("projects_empty")); }));
        // The answer has no header, so there is no title either.
        QCOMPARE(headerTitle(screen), QString());
        screen->reload();
        QVERIFY(kWaitFor([&] { return m_held.size() == 2; }));
        // Items that are numbers instead of objects must show the failure state, not pass for an
        // empty list.
        m_held[1]->respondJson(200, "{\"items\":[1,2]}");
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
    }
};

QTEST_MAIN(TstProjects)
#include "tst_projects.moc"
