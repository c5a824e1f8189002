// The TV host screens as the routes open them: the overlay host and its key, the view each
// screen builds and with what, the TV language, the board chrome, links, themes and stores.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "../support/url_recorder.h"

#include "core/prefs.h"
#include "kits/login/login.h"
#include "kits/tv_boards/tv_boards.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/team_map_view.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "screens/tv_hosts/tv_board_chrome.h"
#include "screens/tv_hosts/tv_screens.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

// Opens TV screens through KNav routes in a test environment and checks the result: which classes
// the registry was asked to make and with what values, and how the screen, its view, its chrome,
// the links, the preferences and the requests to the local server behave. The tests share m_env
// and m_made. A fresh English environment stands before each test, and a recorder logs registry
// requests into m_made while still making the real widgets. A test calls open, gets the
// DadiTvScreen on top or null, and works on that. Tests for another language call makeEnv again
// before opening.
class TstTvScreens : public QObject {
    Q_OBJECT

private:
    // Holds the navigator and the server the tests talk to. makeEnv replaces it, so a screen
    // opened earlier must not be used after a second makeEnv call.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Requests in the order they were made. Tests read the outermost page with constFirst, which
    // needs a non-empty list.
    QList<KScreenTestEnv::Made> m_made;

    // Can be called again inside a test to swap the English environment from init for one in
    // another language.
    void makeEnv(const char *lang)
    {
        // The old environment goes first: assigning the new one directly would build it while the
        // old one was still alive.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720), QStringList(), lang);
        // Emptied once the environment stands, so the first entry is the first class a route asks
        // for.
        m_made.clear();
        // Every screen made by class name is recorded and then made for real.
        KScreenRegistry::setRecorder(
            [this](const QString &className, const kjson::Object &values, const KScreenActions &a) {
                // Logged before the factory runs, so an outer page comes ahead of any class its
                // own factory requests in turn. That is why constFirst is the overlay host.
                m_made.append({className, values});
                const KAreaRegistry::PlacedFactory *factory =
                    KAreaRegistry::instance().factory(className);
                // A class with no registered factory still gets a page, so the navigation goes
                // through and the entry can be checked.
                return factory ? (*factory)(values, a, nullptr)
                               : new KPlaceholderPage(className, values, a);
            });
    }
    // Opens a route with its arguments as JSON text, which must be an object because the result of
    // as_object is dereferenced. Returns null when nothing is on top or when the top page has no
    // DadiTvScreen as a direct child, as with a route that opens another kind of page.
    DadiTvScreen *open(const QString &route, const char *args = "{}")
    {
        KOpenParams params;
        params.args = kjson::parse(args)->as_object();
        // The task is not awaited. The top page is read as soon as the call returns, so a screen
        // is found only if the route pushes its page without waiting first.
        QCoro::Task<QVariant> opened = KNav::instance().open(route, params);
        return (m_env->top()
                    ? m_env->top()->findChild<DadiTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                    : nullptr);
    }

private Q_SLOTS:
    // Qt Test runs this before each row of a data-driven test as well, so rows do not see each
    // other's pages or recorded classes.
    void init() { makeEnv("en"); }
    // Runs even when a failed check has returned early from the test.
    void cleanup()
    {
        m_env.reset();
        m_made.clear();
    }

    void salesDesignRouteShowsTheBoard()
    {
        // The reply is set up before opening, because the view requests its page on its own once
        // it exists.
        m_env->server->on("GET", "/api/mobile/brisel/v1/sales_design_page.php",
                          KScript::json(200, "{}"));
        DadiTvScreen *screen = open(QStringLiteral("sales_design_tv"));
        QVERIFY(qobject_cast<SalesDesignTvScreen *>(screen));
        QCOMPARE(m_made.constFirst().className, QString("DadiTvOverlays"));
        QCOMPARE(kjson::str(m_made.constFirst().values, "overlayKey"), QString("sales_design_tv"));
        QCOMPARE(screen->view()->metaObject()->className(), "SalesDesignTvView");
        // The request arrives through the event loop. Waiting for it keeps constFirst below from
        // running on an empty list.
        QVERIFY(kWaitFor([this] {
            return !m_env->server->requestsTo("/api/mobile/brisel/v1/sales_design_page.php")
                        .isEmpty();
        }));
        const KLocalHttpRequest first =
            m_env->server->requestsTo("/api/mobile/brisel/v1/sales_design_page.php").constFirst();
        QCOMPARE(first.queryValue("screen_lang"), QString("en"));
        // This screen hands its view both link handlers, while the live map in
        // linksOpenOnTheWorkspace gets neither.
        QVERIFY(screen->viewInput().host.openUrl);
        QVERIFY(screen->viewInput().host.openViewer);
    }

    // Each row gives a route with its arguments and the overlay key, view class and values
    // expected from it.
    void routesOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("overlayKey"); // empty: no TV screen opens
        QTest::addColumn<QString>("viewClass");
        // Compared as serialized text, so member order and spacing count.
        QTest::addColumn<QString>("screenValues");
        // The first five rows use one route, where the screen argument alone picks the overlay and
        // the view.
        QTest::newRow("ai office") << "ai_screen_tv"
                                   << "{\"screen\":\"office\"}"
                                   << "dadi_ai_office_v2"
                                   << "AiOfficeV2View"
                                   << "{\"screen\":\"office\"}";
        QTest::newRow("ai galaxy") << "ai_screen_tv"
                                   << "{\"screen\":\"galaxy\"}"
                                   << "vuridud_galaxy"
                                   << "VuridudGalaxyView"
                                   << "{\"screen\":\"galaxy\"}";
        QTest::newRow("ai operations map") << "ai_screen_tv"
                                           << "{\"screen\":\"opsmap\"}"
                                           << "ai-operating-map"
                                           << "AiOpsMapView"
                                           << "{\"screen\":\"opsmap\"}";
        // The look argument travels on to the screen next to the screen name.
        QTest::newRow("ai graph with a look") << "ai_screen_tv"
                                              << "{\"screen\":\"graph\",\"look\":\"node\"}"
                                              << "vuridud"
                                              << "VuridudGraphView"
                                              << "{\"screen\":\"graph\",\"look\":\"node\"}";
        // An unknown screen name opens nothing at all, not a default view.
        QTest::newRow("ai unknown") << "ai_screen_tv"
                                    << "{\"screen\":\"x\"}"
                                    << ""
                                    << ""
                                    << "";
        // The empty map argument is dropped and the rest is wrapped in params: dwell 30 with a
        // blank map becomes params holding only dwell 30.
        QTest::newRow("monitor with dwell only") << "zvr_fenlo_tv"
                                                 << "{\"dwell\":\"30\",\"map\":\"\"}"
                                                 << "zvr_fenlo_tv"
                                                 << "ZvrFenloView"
                                                 << "{\"params\":{\"dwell\":\"30\"}}";
        // The people route refuses this key but accepts services_in_out_v2_tv in the next row.
        QTest::newRow("people services") << "people_v2_tv"
                                         << "{\"key\":\"services\"}"
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("people in and out") << "people_v2_tv"
                                           << "{\"key\":\"services_in_out_v2_tv\"}"
                                           << "services_in_out_v2_tv"
                                           << "PeopleV2View"
                                           << "{\"key\":\"services_in_out_v2_tv\"}";
        QTest::newRow("factory v3") << "factory_v3_tv"
                                    << "{\"procs\":\"cut,weld\"}"
                                    << "factory_v3_tv"
                                    << "FactoryV3View"
                                    << "{\"procs\":\"cut,weld\"}";
        QTest::newRow("operations") << "operations_v2_tv"
                                    << "{}"
                                    << "operations_v2_tv"
                                    << "OpsV2View"
                                    << "{}";
        // Here missing arguments are filled in: only zoom is given, yet company and center arrive
        // as empty strings.
        QTest::newRow("live map") << "live_map_tv"
                                  << "{\"zoom\":\"11\"}"
                                  << "tv_live_map"
                                  << "LiveMapView"
                                  << "{\"company\":\"\",\"center\":\"\",\"zoom\":\"11\"}";
        QTest::newRow("team map") << "team_map_tv"
                                  << "{\"dept\":\"4\"}"
                                  << "team_location_map"
                                  << "TeamMapView"
                                  << "{\"dept\":\"4\"}";
        QTest::newRow("department board") << "tv_board"
                                          << "{\"key\":\"department_tasks_tv\"}"
                                          << "department_tasks_tv"
                                          << "TvBoardView"
                                          << "{\"key\":\"department_tasks_tv\"}";
    }
    void routesOpenTheirScreens()
    {
        QFETCH(QString, route);
        QFETCH(QString, args);
        QFETCH(QString, overlayKey);
        QFETCH(QString, viewClass);
        QFETCH(QString, screenValues);
        DadiTvScreen *screen = open(route, args.toUtf8().constData());
        // Lets pending work finish first, so a page that opened late would show up in the checks
        // for rows expecting none.
        QVERIFY(kSettle());
        if (overlayKey.isEmpty()) {
            QVERIFY(!screen);
            QVERIFY(m_made.isEmpty());
            // Depth 1 is the page the environment starts with, so nothing was pushed.
            QCOMPARE(m_env->navigator->depth(), 1);
            return;
        }
        QVERIFY(screen);
        QCOMPARE(m_made.constFirst().className, QString("DadiTvOverlays"));
        QCOMPARE(kjson::str(m_made.constFirst().values, "overlayKey"), overlayKey);
        // The result of kjson::at is dereferenced, so the overlay host must have been given
        // screenValues, even if only an empty object.
        QCOMPARE(QString::fromUtf8(
                     kjson::serialize(*kjson::at(m_made.constFirst().values, "screenValues"))),
                 screenValues);
        // Every screen's view is the kit's own, built from the view the screen asked for.
        QCOMPARE(screen->view()->metaObject()->className(), viewClass.toLatin1());
        QCOMPARE(screen->viewInput().lang, QString("en"));
        // Three view classes are asked for their own language as well. For the others the check on
        // the view input has to do.
        if (auto *board = qobject_cast<TvBoardView *>(screen->view())) {
            QCOMPARE(board->lang(), QString("en"));
            return;
        }
        if (auto *map = qobject_cast<LiveMapView *>(screen->view())) {
            QCOMPARE(map->lang(), QString("en"));
            QVERIFY(!map->embedded());
            return;
        }
        if (auto *team = qobject_cast<TeamMapView *>(screen->view())) {
            // The team map shows on the screen's department.
            QCOMPARE(team->lang(), QString("en"));
            QCOMPARE(team->dept(), QString("4"));
        }
    }

    // The tv_board route also takes keys that are not TV boards. For factory_board it makes a
    // single NotificationsScreen and no overlay host, so the result of open is not used.
    void otherBoardKeysAreNoTvBoard()
    {
        open(QStringLiteral("tv_board"), "{\"key\":\"factory_board\"}");
        QVERIFY(kSettle());
        QCOMPARE(m_made.size(), 1);
        QCOMPARE(m_made.constFirst().className, QString("NotificationsScreen"));
    }

    // A user language the TV screens do not offer falls back to English on both the screen and its
    // view: vi becomes en.
    void vietnameseUsersGetEnglish()
    {
        makeEnv("vi");
        DadiTvScreen *screen = open(QStringLiteral("team_map_tv"), "{\"dept\":\"4\"}");
        QVERIFY(screen);
        QCOMPARE(screen->lang(), QString("en"));
        auto *team = qobject_cast<TeamMapView *>(screen->view());
        QVERIFY(team);
        QCOMPARE(team->lang(), QString("en"));
    }

    // Follows one board through language changes from the picker and from code, telling a replaced
    // view from a kept one by whether a QPointer to it has gone null.
    void tagalogBoardAndItsPicker()
    {
        makeEnv("tl");
        auto *screen = qobject_cast<TvBoardTvScreen *>(
            open(QStringLiteral("tv_board"), "{\"key\":\"factory_capacity_tv\"}"));
        QVERIFY(screen);
        QCOMPARE(screen->lang(), QString("tl"));
        auto *board = qobject_cast<TvBoardView *>(screen->view());
        QVERIFY(board);
        QCOMPARE(board->boardKey(), QString("factory_capacity_tv"));
        // The screen keeps tl but the board view is given en, so its texts are the English ones
        // while the picker still shows tl.
        QCOMPARE(board->lang(), QString("en"));
        QCOMPARE(board->statusText(), QString("Loading the screen…"));
        QCOMPARE(kjson::str(screen->viewInput().args, "offline"),
                 QString("Offline · showing the latest data"));
        DadiTvBoardChrome *chrome = screen->chrome();
        QCOMPARE(chrome->picker()->settings().value, QString("tl"));
        QCOMPARE(chrome->picker()->settings().codes, QStringList({"jp", "pt", "en", "tl"}));
        QCOMPARE(chrome->backButton()->toolTip(), QString("Back"));
        const QPointer<QWidget> before = screen->view();
        chrome->picker()->settings().onChanged(QStringLiteral("pt"));
        // The old view is deleted through the event loop, so the pointer turns null only after the
        // events are drained.
        kDrainEvents();
        QVERIFY(!before); // a fresh view replaced it
        board = qobject_cast<TvBoardView *>(screen->view());
        QCOMPARE(board->lang(), QString("pt"));
        QCOMPARE(kjson::str(screen->viewInput().args, "loading"), QString("Carregando a tela…"));
        QCOMPARE(chrome->backButton()->toolTip(), QString("Voltar"));
        QCOMPARE(chrome->picker()->settings().value, QString("pt"));
        // The same language again changes nothing.
        const QPointer<QWidget> shown = screen->view();
        chrome->picker()->settings().onChanged(QStringLiteral("pt"));
        // Drained here too, so that a view wrongly scheduled for deletion would be gone before the
        // check.
        kDrainEvents();
        QVERIFY(shown);
        QCOMPARE(screen->view(), shown.data());
        // Asked from inside the view (its own language button): it stays, hidden, until that
        // handler has returned.
        screen->setLang(QStringLiteral("en"));
        QVERIFY(shown);
        QVERIFY(shown->isHidden());
        // The new view is in place at once; only the deletion of the old one waits for the event
        // loop.
        QVERIFY(screen->view() != shown.data());
        kDrainEvents();
        QVERIFY(!shown);
    }

    void chromeWakesAndSleeps()
    {
        // Has to exist before the screen opens, so that the chrome's first four seconds are
        // measured on it.
        KManualClock clock;
        auto *screen = qobject_cast<TvBoardTvScreen *>(
            open(QStringLiteral("tv_board"), "{\"key\":\"department_tasks_tv\"}"));
        QVERIFY(screen);
        DadiTvBoardChrome *chrome = screen->chrome();
        QVERIFY(chrome->isShown());
        QVERIFY(chrome->isVisible());
        // Taken while the chrome is visible and used again after it hides, to compare what lies at
        // the same point.
        const QPoint spot = chrome->geometry().center();
        QVERIFY(chrome->isAncestorOf(screen->childAt(spot)) || screen->childAt(spot) == chrome);
        // 3999 ms keeps it shown and one more reaches 4000, which pins the limit to the
        // millisecond.
        clock.advance(std::chrono::milliseconds(3999));
        QVERIFY(chrome->isShown());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(!chrome->isShown());
        QVERIFY(!chrome->isVisible());
        // A press where the chrome was reaches the board.
        QWidget *under = screen->childAt(spot);
        // childAt skips hidden widgets, so the point now resolves to the view or something inside
        // it.
        QVERIFY(under == screen->view() || screen->view()->isAncestorOf(under));
        // A pointer move anywhere on the screen wakes it for another 4 s.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // Sent to the view, not the screen, so the screen has to notice events that its child
        // receives.
        QCoreApplication::sendEvent(screen->view(), &move);
        QVERIFY(chrome->isShown());
        QVERIFY(chrome->isVisible());
        clock.advance(std::chrono::milliseconds(2000));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(screen->view(), &press);
        // The press came 2000 ms after the move, so this is 5999 ms after the move. Still being
        // shown proves that the press started a new four seconds.
        clock.advance(std::chrono::milliseconds(3999));
        QVERIFY(chrome->isShown());
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(!chrome->isShown());
        // The back button leaves the screen.
        chrome->wake();
        chrome->backButton()->click();
        QCOMPARE(m_env->navigator->depth(), 1);
    }

    void escapeLeaves()
    {
        DadiTvScreen *screen = open(QStringLiteral("factory_v2_tv"));
        QVERIFY(screen);
        QCOMPARE(m_env->navigator->depth(), 2);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent straight to the screen, so the result does not depend on which widget has the
        // focus.
        QCoreApplication::sendEvent(screen, &escape);
        QCOMPARE(m_env->navigator->depth(), 1);
        // The only page of its navigator stays.
        KNavigator alone;
        auto *only = new FactoryV2TvScreen;
        alone.push(only);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(only, &again);
        QCOMPARE(alone.depth(), 1);
        QCOMPARE(alone.top(), only);
    }

    void linksOpenOnTheWorkspace()
    {
        KUrlRecorder recorder;
        DadiTvScreen::openLink(QStringLiteral("/system/modules/x.php?id=1"));
        DadiTvScreen::openLink(QStringLiteral("https://elsewhere.example/x"));
        DadiTvScreen::openLink(QStringLiteral("modules/y.php"));
        // Two of the three links are opened. The first loses its leading /system, the relative one
        // is resolved against the workspace, and the full address on another host is dropped.
        QCOMPARE(recorder.urls, QList<QUrl>({QUrl("https://acme.brisel.test/modules/x.php?id=1"),
                                             QUrl("https://acme.brisel.test/modules/y.php")}));
        DadiTvScreen *map = open(QStringLiteral("live_map_tv"));
        // The live map can close itself but has no way to open links or a viewer.
        QVERIFY(!map->viewInput().host.openUrl);
        QVERIFY(!map->viewInput().host.openViewer);
        QVERIFY(map->viewInput().host.close);
    }

    void liveMapThemeIsKept()
    {
        auto *map = qobject_cast<LiveMapTvScreen *>(open(QStringLiteral("live_map_tv")));
        QVERIFY(map);
        QVERIFY(!map->dark());
        auto *view = qobject_cast<LiveMapView *>(map->view());
        QVERIFY(view);
        QVERIFY(!view->dark());
        map->viewInput().toggleTheme();
        QVERIFY(map->dark());
        // The same view takes the other palette.
        QCOMPARE(map->view(), view);
        QVERIFY(view->dark());
        QCOMPARE(KPrefs::instance().getString("dadi.tlm.theme"), QString("dark"));
        // A language change keeps this view and updates it, unlike the TvBoardTvScreen, which
        // builds a new one.
        map->setLang(QStringLiteral("pt"));
        QCOMPARE(map->view(), view);
        QCOMPARE(view->lang(), QString("pt"));
        m_env->navigator->pop();
        // A second screen object, so its dark theme can only come from what was stored, not from
        // the first screen's state.
        auto *again = qobject_cast<LiveMapTvScreen *>(open(QStringLiteral("live_map_tv")));
        QVERIFY(again);
        QVERIFY(again->dark());
        auto *againView = qobject_cast<LiveMapView *>(again->view());
        QVERIFY(againView);
        QVERIFY(againView->dark());
        // The people boards keep theirs apart.
        auto *people = qobject_cast<PeopleV2TvScreen *>(
            open(QStringLiteral("people_v2_tv"), "{\"key\":\"tv_staff_v2\"}"));
        // Still light although the live map has just stored dark, because the two use different
        // preference keys.
        QVERIFY(!people->dark());
        people->toggleTheme();
        QCOMPARE(KPrefs::instance().getString("dadi.tv_theme"), QString("dark"));
    }

    // Uses the request count to tell a change applied to the shown board from one that loads it
    // again: the theme must leave the count alone, the language must raise it.
    void peopleBoardThemeAndLanguage()
    {
        const QString path = QStringLiteral("/api/mobile/brisel/v1/tv_people_v2_page.php");
        m_env->server->on("GET", path,
                          KScript::json(200, "{\"copy\":{\"title\":\"Staff\"},"
                                             "\"payload\":{\"sig\":\"a\"}}"));
        auto *people = qobject_cast<PeopleV2TvScreen *>(
            open(QStringLiteral("people_v2_tv"), "{\"key\":\"tv_staff_v2\"}"));
        QVERIFY(people);
        QWidget *view = people->view();
        QCOMPARE(view->metaObject()->className(), "PeopleV2View");
        QVERIFY(kWaitFor([&] { return !m_env->server->requestsTo(path).isEmpty(); }));
        // Start-up requests have to be finished before the count is taken, or a late one would
        // look as if the theme change had caused it.
        QVERIFY(kSettle());
        const qsizetype asked = m_env->server->requestsTo(path).size();
        const KLocalHttpRequest first = m_env->server->requestsTo(path).constFirst();
        QCOMPARE(first.queryValue("key"), QString("tv_staff_v2"));
        QCOMPARE(first.queryValue("screen_lang"), QString("en"));
        // The theme goes to the shown board: the same view, no request, the preference kept.
        people->viewInput().toggleTheme();
        QVERIFY(kSettle());
        QVERIFY(people->dark());
        QCOMPARE(people->view(), view);
        QCOMPARE(m_env->server->requestsTo(path).size(), asked);
        QCOMPARE(KPrefs::instance().getString("dadi.tv_theme"), QString("dark"));
        // The header's theme button does the same through the host, again without a request.
        auto *frame = view->findChild<QGraphicsView *>();
        QVERIFY(frame);
        V2Box *themeButton = nullptr;
        for (QGraphicsItem *item : frame->scene()->items()) {
            auto *box = dynamic_cast<V2Box *>(item);
            if (box && box->objectName() == QLatin1String("tv-pv2-theme"))
                themeButton = box;
        }
        QVERIFY(themeButton);
        themeButton->tap();
        QVERIFY(kSettle());
        QVERIFY(!people->dark());
        QCOMPARE(people->view(), view);
        QCOMPARE(m_env->server->requestsTo(path).size(), asked);
        // Only the absence of dark is checked, which leaves open how the light theme is stored.
        QVERIFY(KPrefs::instance().getString("dadi.tv_theme") != QLatin1String("dark"));
        // A language change reloads the same board in place.
        people->setLang(QStringLiteral("pt"));
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(path).size() > asked; }));
        QVERIFY(kSettle());
        QCOMPARE(people->view(), view);
        // The newest request carries pt, where the first one carried en.
        const KLocalHttpRequest again = m_env->server->requestsTo(path).constLast();
        QCOMPARE(again.queryValue("screen_lang"), QString("pt"));
    }

    void factoryV3ColumnsAndChoice()
    {
        DadiTvScreen *screen = open(QStringLiteral("factory_v3_tv"), "{\"procs\":\"cut\"}");
        QVERIFY(screen);
        const DadiTvViewInput &input = screen->viewInput();
        // Opening with procs set to cut does not publish any columns; the shared value stays empty
        // until the board reports them.
        QVERIFY(!VudProcessColumns::instance().value());
        input.reportColumns(QStringList{QStringLiteral("cut")});
        QCOMPARE(VudProcessColumns::instance().value(), std::optional(QStringList{"cut"}));
        QCOMPARE(input.stores.size(), 1);
        // The store keeps the text as given under its preference key, and load returns the same
        // text, not a parsed list.
        input.stores.constFirst().second->save(QStringLiteral("[\"cut\"]"));
        QCOMPARE(KPrefs::instance().getString("dadi.factory_v3_tv.procs"), QString("[\"cut\"]"));
        QCOMPARE(input.stores.constFirst().second->load(), std::optional(QString("[\"cut\"]")));
        // The board's saving completes once the text is on disk.
        kAwait(input.stores.constFirst().second->saveWritten(QStringLiteral("[\"weld\"]")));
        QCOMPARE(KPrefs::instance().getString("dadi.factory_v3_tv.procs"), QString("[\"weld\"]"));
        // The board reports none once it closes.
        input.reportColumns(std::nullopt);
        QVERIFY(!VudProcessColumns::instance().value());
    }
};

// Supplies main with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TstTvScreens)
#include "tst_tv_screens.moc"
