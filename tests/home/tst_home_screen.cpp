/*
 * Drives the real HomeScreen against a local HTTP server and checks what it loads, shows, rebuilds
 * and opens. A test calls start() for the environment and the default answer, then open() for the
 * screen; it may replace m_answer at any point between, and the next dashboard request gets the
 * new one. Loading is asynchronous, so the tests wait on a request count, the load cycle or a
 * named widget before they check. Widgets are found by object name, which makes those names part
 * of what is tested.
 */
#include "home_test_env.h"

#include "core/snapshot.h"
#include "nav/hub.h"
#include "screens/home/desk_home.h"
#include "screens/home/home_model.h"
#include "screens/home/home_screen.h"
#include "screens/home/home_widgets.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/snack_bar.h"

#include <QAbstractButton>
#include <QLayout>
#include <QScrollArea>
#include <QTest>

namespace {

// Gives a separate object on each call, so a test can edit its page without touching what another
// test or a later answer gets.
kjson::Object dashboard()
{
    return kFixtureJson(QStringLiteral("home/dashboard.json")).as_object();
}

QByteArray json(const kjson::Object &page)
{
    return kjson::serialize(page);
}

} // namespace

class TstHomeScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<HomeTestEnv> m_env;
    /// What the dashboard answers now.
    std::function<KScript()> m_answer;
    // Tab numbers the screen asked for through its callback, in order. Tests compare the whole
    // list, so a second request from one click would be noticed.
    QList<int> m_screenTabs;

    // The default width of 420 gives the narrow layout; tests of the desktop layout pass 1000 or
    // more.
    void start(QSize size = QSize(420, 860), const char *lang = "en")
    {
        m_env = std::make_unique<HomeTestEnv>(size, lang);
        m_answer = [] { return KScript::json(200, json(dashboard())); };
        // The handler looks up m_answer when a request arrives, not now. That is why a test can
        // swap the answer without registering the path again. It also holds this, so the server
        // must not be used after the test object is gone.
        m_env->server->on("GET", HomeTestEnv::kDashboard,
                          [this](const KLocalHttpRequest &) { return m_answer(); });
    }
    // Needs start() first. The list is cleared here because some tests open several screens in one
    // function and then expect exactly one tab in it.
    HomeScreen *open()
    {
        m_screenTabs.clear();
        return m_env->push(new HomeScreen([this](int tab) { m_screenTabs.append(tab); }));
    }
    // Counts requests that reached the server, whether answered or not. A higher count alone does
    // not mean the screen has taken in the answer, so tests also wait for the load cycle or for a
    // widget.
    [[nodiscard]] qsizetype dashboardGets() const
    {
        return m_env->requests(HomeTestEnv::kDashboard).size();
    }
    // Searches all descendants and gives null when nothing has the name, so it serves for checks
    // of absence too. The root itself must not be null.
    static QWidget *named(QWidget *root, const char *name)
    {
        return root->findChild<QWidget *>(QString::fromLatin1(name));
    }

private slots:
    // Qt Test calls this after each test function and after each data row, also when a check
    // failed, so no environment reaches the next one.
    void cleanup() { m_env.reset(); }

    void failedFirstLoadShowsThePaneAndRetries()
    {
        start();
        // The delay holds the first load open long enough for the checks of the loading pane
        // below; an immediate drop could already have led to the error pane.
        m_answer = [] { return KScript::dropped().withDelay(300); };
        HomeScreen *screen = open();
        QVERIFY(kWaitFor([&] { return dashboardGets() == 1; }));
        QCOMPARE(m_env->requests(HomeTestEnv::kDashboard).first().queryValue("with"),
                 QStringLiteral("dept"));
        QVERIFY(screen->showsLoading());
        QVERIFY(named(screen, "home_loading")->isVisible());
        QVERIFY(kWaitFor([&] { return screen->showsError(); }));
        auto *pane = screen->findChild<KErrorPane *>();
        QVERIFY(pane && pane->isVisible());
        QCOMPARE(pane->kind(), KErrorPane::Kind::Offline);
        QVERIFY(kHomeTexts(pane).isEmpty()); // the pane's own labels
        QStringList words;
        for (const QLabel *label : pane->findChildren<QLabel *>())
            words << label->text();
        QVERIFY2(words.contains(QStringLiteral("No connection.")), qPrintable(words.join('|')));
        auto *retry = pane->findChild<QAbstractButton *>();
        QVERIFY(retry);
        QCOMPARE(retry->text(), QStringLiteral("Try again"));
        // Must be set before the click, or the retry would meet the dropped connection again.
        m_answer = [] { return KScript::json(200, json(dashboard())); };
        kClick(retry);
        QVERIFY(kWaitFor([&] { return dashboardGets() == 2; }));
        // The second request is seen before its answer is applied, so the page and the vanished
        // error need a wait of their own.
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && !screen->showsError(); }));
        QVERIFY(named(screen, "home_hero")->isVisible());
    }

    void snapshotShowsWithoutBannerAndFailuresStaySilent()
    {
        start();
        // The snapshot has to be stored before the screen opens, since the request is dropped and
        // the page can come from nowhere else.
        kAwait(KSnapshot::write(QStringLiteral("dashboard"), dashboard()));
        m_answer = [] { return KScript::dropped(); };
        HomeScreen *screen = open();
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(kWaitFor([&] { return dashboardGets() == 1; }));
        KAnswerCounter answers(HomeTestEnv::kDashboard);
        kWaitFor([&] { return !screen->loadCycle().isLoading(); });
        kDrainEvents();
        QVERIFY(!screen->showsError());
        // The stored dashboard does contain a clock banner, so its absence shows that the screen
        // takes it off a cached page.
        QVERIFY(!screen->page()->banner);
        QVERIFY(!named(screen, "home_clock_banner"));
        QVERIFY(named(screen, "home_hero"));
        QVERIFY(!KSnackBar::current(screen));

        // Once the server answers, a reload on tab focus brings the banner in, and does so without
        // covering the page with the loading pane.
        m_answer = [] { return KScript::json(200, json(dashboard())); };
        screen->reloadOnTabFocus();
        QVERIFY(kWaitFor([&] { return named(screen, "home_clock_banner") != nullptr; }));
        QVERIFY(!screen->showsLoading());
    }

    // Both widths lie below 1000, where the narrow layout with its home_hero card is used.
    void theHeroRowShowsTheChipAndEveryButtonWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow window") << 420;
        QTest::newRow("wide phone") << 760;
    }
    void theHeroRowShowsTheChipAndEveryButtonWhole()
    {
        QFETCH(int, width);
        start(QSize(width, 860));
        kjson::Object page = dashboard();
        kjson::Object hero = kjson::at(page, "hero")->as_object();
        // A label this long competes with the round buttons for the width of the row, which is the
        // case where either could be cut off.
        hero["clock_state_label"] = "Working since 07:58 at the main gate";
        page["hero"] = hero;
        m_answer = [page] { return KScript::json(200, json(page)); };
        HomeScreen *screen = open();
        QVERIFY(kWaitFor([&] { return named(screen, "home_hero") != nullptr; }));
        kDrainEvents();
        QWidget *card = named(screen, "home_hero");
        const QRect inside = card->rect();
        // Translates a widget's rectangle into the card's coordinates. Chip and buttons may be
        // nested deeper, so their own positions could not be compared with the card's.
        const auto placed = [card](const QWidget *w) {
            return QRect(w->mapTo(card, QPoint(0, 0)), w->size());
        };
        // The chip's label on one line, whole, at its own font's measure.
        auto *chip = named(card, "home_hero_clock");
        QVERIFY(chip && inside.contains(placed(chip)));
        auto *label = chip->findChild<KHomeText *>();
        QVERIFY(label);
        // With a limit of one line, getting exactly the full text back means nothing was cut or
        // moved to a second line at the label's present width.
        const QStringList lines =
            KHomeText::breakLines(label->text(), label->textFont(), label->width(), 1);
        QCOMPARE(lines, QStringList{label->text()});
        // Every round button inside the card.
        int buttons = 0;
        for (QWidget *button : card->findChildren<QWidget *>()) {
            if (!button->objectName().startsWith(u"home_hero_action_"))
                continue;
            ++buttons;
            QVERIFY2(inside.contains(placed(button)), qPrintable(button->objectName()));
            QVERIFY(button->width() >= button->sizeHint().width());
        }
        // Without this the loop would also pass if it had found no buttons at all.
        QCOMPARE(buttons, int(kjson::objects(hero, "actions").size()));
    }

    void theCachedPageIsBuiltOnceAndAnEqualAnswerKeepsIt()
    {
        // The first size gives the narrow page, the second the desktop one; the same rules on
        // rebuilding hold for both.
        for (const QSize size : {QSize(420, 860), QSize(1440, 900)}) {
            start(size);
            kjson::Object cached = dashboard();
            // The banner is removed so that the stored page and the server's answer are equal and
            // the first load has nothing to change.
            cached.erase("clock_banner");
            kAwait(KSnapshot::write(QStringLiteral("dashboard"), cached));
            m_answer = [cached] { return KScript::json(200, json(cached)); };
            HomeScreen *screen = open();
            QVERIFY(kWaitFor([&] { return dashboardGets() == 1; }));
            QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
            kDrainEvents();
            QVERIFY(screen->page().has_value());
            QVERIFY(named(screen, "home_hero") || screen->findChild<KDeskHome *>());
            // The one build comes from the snapshot; the equal answer that followed did not add
            // another.
            QCOMPARE(screen->pageBuilds(), 1);

            // A quiet reload that finds the same page builds nothing; a changed one rebuilds.
            screen->reloadOnTabFocus();
            // Waiting for the request first matters: before it starts, the load cycle may still be
            // idle from the last load and the next wait would pass too early.
            QVERIFY(kWaitFor([&] { return dashboardGets() == 2; }));
            QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
            kDrainEvents();
            QCOMPARE(screen->pageBuilds(), 1);
            // The clock banner alone (the cached page never has one) goes into the page on
            // show, at its top, and leaves it again: the page is not built again.
            QWidget *content = screen->findChild<QScrollArea *>();
            // Looks the widgets up anew on each call, because a banner may be replaced while the
            // test waits. Index 0 in the layout means it sits above all other content.
            const auto bannerFirst = [&] {
                QWidget *banner = named(screen, "home_clock_banner");
                auto *scroll = screen->findChild<QScrollArea *>();
                return banner && banner->isVisible() && scroll && scroll->widget()->layout() &&
                       scroll->widget()->layout()->indexOf(banner) == 0;
            };
            const kjson::Object withBanner = dashboard();
            m_answer = [withBanner] { return KScript::json(200, json(withBanner)); };
            screen->reloadOnTabFocus();
            QVERIFY(kWaitFor([&] { return bannerFirst(); }));
            QCOMPARE(named(screen, "home_clock_banner")->accessibleName(),
                     kjson::str(withBanner.at("clock_banner").as_object(), "title"));
            // Differs from the shown page in the banner's title alone, so the new title must
            // appear without a second build.
            kjson::Object otherBanner = withBanner;
            otherBanner["clock_banner"].as_object()["title"] = "Clock out";
            m_answer = [otherBanner] { return KScript::json(200, json(otherBanner)); };
            screen->reloadOnTabFocus();
            QVERIFY(kWaitFor([&] {
                return bannerFirst() &&
                       named(screen, "home_clock_banner")->accessibleName() == u"Clock out";
            }));
            // The old banner must be gone, not merely hidden below the new one.
            QCOMPARE(screen->findChildren<QWidget *>("home_clock_banner").size(), 1);
            kClick(named(screen, "home_clock_banner"));
            QCOMPARE(m_screenTabs, QList<int>{KNav::AttendanceTab});
            m_answer = [cached] { return KScript::json(200, json(cached)); };
            screen->reloadOnTabFocus();
            QVERIFY(kWaitFor([&] { return !named(screen, "home_clock_banner"); }));
            // The same scroll area as before the banner came and went, which backs up the build
            // count of 1.
            QCOMPARE(screen->findChild<QScrollArea *>(), content);
            QCOMPARE(screen->pageBuilds(), 1);
            QVERIFY(!screen->page()->banner);

            // Anything else that changed builds the page again, banner and all.
            kjson::Object changed = withBanner;
            changed["hero"].as_object()["kicker"] = "Changed";
            m_answer = [changed] { return KScript::json(200, json(changed)); };
            screen->reloadOnTabFocus();
            QVERIFY(kWaitFor([&] { return screen->pageBuilds() == 2; }));
            QVERIFY(kWaitFor([&] { return bannerFirst(); }));
            // Qt Test runs cleanup() only after the whole function, but start() is called again on
            // the next turn. Assigning to m_env would construct the new environment while the old
            // one still lives.
            cleanup();
        }
    }

    void urgentColumnLeavesApprovalsOutAndCapsAtFive()
    {
        start();
        HomeScreen *screen = open();
        QVERIFY(kWaitFor([&] { return named(screen, "home_urgent") != nullptr; }));
        QWidget *urgent = named(screen, "home_urgent");
        QStringList rows;
        for (QWidget *row : urgent->findChildren<QWidget *>(QStringLiteral("home_row")))
            rows << row->accessibleName();
        // The approval row is missing since the dashboard lists approvals, and the sixth urgent
        // row is only counted by the "+1" below.
        QCOMPARE(rows, (QStringList{"Review drawing", "Safety report", "Low stock", "Overtime",
                                    "Contract"}));
        auto *more = named(urgent, "home_column_more");
        QVERIFY(more);
        QCOMPARE(kHomeTexts(more), QStringList{QStringLiteral("+1")});
        // 6 urgent (the approval left out) and 2 normal.
        QCOMPARE(named(screen, "home_attention_count")->accessibleName(), QStringLiteral("8"));
        QCOMPARE(named(urgent, "home_column_count")->accessibleName(), QStringLiteral("6"));
        kClick(more);
        QCOMPARE(m_screenTabs, QList<int>{2});

        // Exactly five rows: no link; no approval items: the approval row stays.
        kjson::Object page = dashboard();
        // The cut works on the raw list, where the approval comes first: it and the next four
        // entries remain. The list must hold at least five entries for begin() + 5 to be valid.
        kjson::Array &list = page["attention"].as_object()["urgent"].as_array();
        list.erase(list.begin() + 5, list.end());
        page["approvals"].as_object()["items"] = kjson::Array();
        m_answer = [page] { return KScript::json(200, json(page)); };
        screen->reloadOnTabFocus();
        // The size alone would not do: the old column also shows five rows, so the wait could end
        // before the reload. The first name, "Approve leave", is what tells the new column apart.
        QVERIFY(kWaitFor([&] {
            QWidget *column = named(screen, "home_urgent");
            return column && column->findChildren<QWidget *>("home_row").size() == 5 &&
                   column->findChildren<QWidget *>("home_row").first()->accessibleName() ==
                       u"Approve leave";
        }));
        QVERIFY(!named(named(screen, "home_urgent"), "home_column_more"));
        QVERIFY(!named(screen, "home_approvals"));
    }

    // One title can break at its spaces, the other has none and must break between characters.
    void longLinesWrapInsteadOfWideningTheNarrowPage_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("Latin words") << QStringLiteral(
            "Maintenance window for the assembly line scheduled tonight between shifts");
        QTest::newRow("Japanese, no spaces") << QString::fromUtf8(
            "\xe6\x9c\xac\xe6\x97\xa5\xe3\x81\xaf\xe5\xb7\xa5\xe5\xa0\xb4\xe3\x81"
            "\xae\xe5\xae\x9a\xe6\x9c\x9f\xe7\x82\xb9\xe6\xa4\x9c\xe3\x81\x8c\xe3"
            "\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82\xe7\xac\xac"
            "\xe4\xba\x8c\xe3\x83\xa9\xe3\x82\xa4\xe3\x83\xb3\xe3\x81\xaf\xe5\x8d"
            "\x88\xe5\xbe\x8c\xe3\x81\x8b\xe3\x82\x89\xe5\x81\x9c\xe6\xad\xa2\xe3"
            "\x81\x97\xe3\x81\xbe\xe3\x81\x99");
    }
    void longLinesWrapInsteadOfWideningTheNarrowPage()
    {
        // A tap row keeps no more than its content's minimum width: a notice longer than the
        // window wraps inside its card; the page's column is never wider than its window.
        QFETCH(QString, title);
        start(QSize(420, 860));
        kjson::Object page = dashboard();
        kjson::Object notices = kjson::at(page, "notifications")->as_object();
        kjson::Array items;
        kjson::Object item;
        item["title"] = title.toStdString();
        items.push_back(item);
        notices["items"] = items;
        page["notifications"] = notices;
        m_answer = [page] { return KScript::json(200, json(page)); };
        HomeScreen *screen = open();
        QVERIFY(kWaitFor([&] { return named(screen, "home_notifications") != nullptr; }));
        kDrainEvents();
        auto *scroll = screen->findChild<QScrollArea *>();
        QVERIFY(scroll && scroll->widget());
        // A content widget wider than the viewport would make the page scroll sideways.
        QVERIFY2(scroll->widget()->width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(scroll->widget()->width())
                                .arg(scroll->viewport()->width())));
        QWidget *card = named(screen, "home_notifications");
        QWidget *notice = card->findChild<QWidget *>(QStringLiteral("home_notice"));
        QVERIFY(notice);
        QVERIFY(QRect(QPoint(0, 0), card->size())
                    .contains(QRect(notice->mapTo(card, QPoint(0, 0)), notice->size())));
    }

    void noticesOpenTheirTargetsAndReloadAfterwards()
    {
        start();
        HomeScreen *screen = open();
        QVERIFY(kWaitFor([&] { return named(screen, "home_notifications") != nullptr; }));
        // Gives null when no notice has the title, so the titles used here must match the fixture
        // exactly.
        const auto notice = [&](const QString &title) -> QWidget * {
            for (QWidget *row : screen->findChildren<QWidget *>(QStringLiteral("home_notice")))
                if (row->accessibleName() == title)
                    return row;
            return nullptr;
        };
        for (const QString &title : {QStringLiteral("No route"), QStringLiteral("Web unmapped")}) {
            // Clears the record, or the NotificationsScreen made on the first turn would satisfy
            // the wait on the second.
            m_env->made.clear();
            kClick(notice(title));
            QVERIFY2(kWaitFor([&] { return m_env->madeClasses().contains("NotificationsScreen"); }),
                     qPrintable(title));
            QVERIFY(kWaitFor([&] { return m_env->top() != screen; }));
            // Taken while the other screen is on top, so that only a request made after going back
            // can raise the count.
            const qsizetype gets = dashboardGets();
            m_env->navigator->back();
            QVERIFY(kWaitFor([&] { return m_env->top() == screen; }));
            // The quiet reload that follows the closed screen is done before going on.
            QVERIFY(kWaitFor([&] { return dashboardGets() > gets; }));
            kDrainEvents();
        }
        // The hub load the last return started joins later refreshes while it runs: let it end,
        // so the next return starts one of its own.
        kAwait(KHub::instance().refresh());
        const qsizetype hubBefore = m_env->requests(HomeTestEnv::kModules).size();
        const qsizetype pageBefore = dashboardGets();
        m_env->made.clear();
        kClick(notice(QStringLiteral("Web task")));
        QVERIFY(kWaitFor([&] { return m_env->madeClasses().contains("TaskDetailScreen"); }));
        QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "id")), 3);
        QVERIFY(kWaitFor([&] { return m_env->top() != screen; }));
        kDrainEvents();
        // Opening a target does not reload by itself; the reload belongs to the return.
        QCOMPARE(dashboardGets(), pageBefore);
        m_env->navigator->back();
        QVERIFY(kWaitFor([&] {
            return m_env->requests(HomeTestEnv::kModules).size() > hubBefore &&
                   dashboardGets() > pageBefore;
        }));
    }

    void ctrlOpensInANewTabWithoutReload()
    {
        start();
        QList<std::pair<QString, KOpenParams>> opened;
        QObject owner;
        // The handler writes to a local list, while KNav::instance() is shared beyond this test.
        // It is released under the same owner at the end, before the list goes out of scope.
        KNav::instance().setOpenInNewTab(&owner, [&](const QString &route, const KOpenParams &p) {
            opened.append({route, p});
        });
        HomeScreen *screen = open();
        QVERIFY(kWaitFor([&] { return named(screen, "home_kpi_tasks") != nullptr; }));
        const qsizetype before = dashboardGets();
        kClick(named(screen, "home_kpi_tasks"), Qt::ControlModifier);
        QVERIFY(kWaitFor([&] { return opened.size() == 1; }));
        QCOMPARE(opened.first().first, QStringLiteral("tasks_board"));
        // Gives a reload the chance to start before the count is compared; right after the click
        // an unchanged count would prove little.
        kDrainEvents();
        QCOMPARE(dashboardGets(), before);
        QVERIFY(m_env->top() == screen);
        // Without the key the same tile opens here (an unknown route: the notifications list).
        kClick(named(screen, "home_kpi_tasks"));
        QVERIFY(kWaitFor([&] { return m_env->madeClasses().contains("NotificationsScreen"); }));
        QCOMPARE(opened.size(), 1);
        // A tile without a route does not react.
        QVERIFY(!static_cast<KTappable *>(named(screen, "home_kpi_late"))->isTappable());
        KNav::instance().releaseOpenInNewTab(&owner);
    }

    void layoutFollowsTheWindowWidth()
    {
        // The two widths on either side of the switch: 999 still gives the narrow list, 1000
        // already the desktop page.
        for (const int width : {999, 1000}) {
            start(QSize(width, 800));
            HomeScreen *screen = open();
            QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
            QCOMPARE(screen->showsDesk(), width >= 1000);
            QCOMPARE(named(screen, "desk_home") != nullptr, width >= 1000);
            QCOMPARE(named(screen, "home_list") != nullptr, width < 1000);
            if (width >= 1000) {
                // The desktop urgent box holds the same rows and "+1".
                QWidget *box = named(screen, "desk_home_urgent");
                QCOMPARE(box->findChildren<QWidget *>("desk_home_row").size(), 5);
                QCOMPARE(kHomeTexts(named(box, "desk_home_more")), QStringList{"+1"});
                QVERIFY(named(screen, "home_clock_banner"));
                QVERIFY(named(screen, "home_approvals"));
            }
            m_env.reset();
        }
    }
};

QTEST_MAIN(TstHomeScreen)
#include "tst_home_screen.moc"
