// The live map against the sample workspace server: the page in each language, the company
// scope, the signature and photos, and its TV route showing the real view with the sample page.
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_maps/live_map.h"
#include "nav/nav.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QImage>
#include <QTest>

// The slots work on two levels: some ask the endpoint directly through get() and check the JSON,
// others open the "live_map_tv" route and check the view built from it. Counts, ids and names are
// those of the sample data, so a change there has to be carried over here.
class TstLiveMapSample : public QObject {
    Q_OBJECT

private:
    // Both are rebuilt for each test function by init() and dropped by cleanup(), so a company,
    // tab or panel chosen in one test doesn't reach the next.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Blocks until the answer is there. A refused call surfaces as a KApiError exception, which
    // signatureAndUnknownPhotos() relies on to read the status.
    static kjson::Object get(kjson::Object query)
    {
        return kAwait(
            KApi::instance().get(area::tv_hosts::endpoints::kLiveMapPage.url(), std::move(query)));
    }
    // The map data sits under "payload"; the translated texts ("copy") and the list settings
    // ("lists") stand beside it in the page and are read from there.
    static kjson::Object payloadOf(const kjson::Object &page)
    {
        return kjson::object(kjson::at(page, "payload"));
    }

private Q_SLOTS:
    // Runs before each test function. The environment comes first, then the server; without a
    // server the test function is not run.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    // The reverse of what member destruction alone would need spelled out: the environment goes
    // first, so the server is still there while the screens are torn down.
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    // Checks each language's page on its own, and collects one title, one alert text and one
    // source label per language to compare across languages after the loop.
    void pageInEveryLanguage()
    {
        QStringList titles;
        QStringList alertTexts;
        QStringList notices;
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            const kjson::Object page = get({{"screen_lang", lang}});
            const kjson::Object payload = payloadOf(page);
            QVERIFY(kjson::isTrue(kjson::at(payload, "ok")));
            QVERIFY(kjson::integerOrHex(kjson::at(payload, "now_ms")) > 0);
            const kjson::Object copy = kjson::object(kjson::at(page, "copy"));
            // Every copy key the view reads has a text.
            for (const char *key :
                 {"title",         "all_companies", "g_core",         "live",
                  "updated",       "theme_dark",    "theme_light",    "panels",
                  "method",        "tabs",          "m_status",       "m_last",
                  "m_speed",       "m_kmh",         "m_progress",     "m_next",
                  "m_all_stops",   "m_no_stops",    "m_no_route",     "m_planned",
                  "m_min",         "m_started",     "m_window",       "m_ref",
                  "m_packages",    "m_arrived_at",  "m_done_at",      "m_driver",
                  "m_route",       "m_reason",      "m_area",         "m_role",
                  "m_seen",        "m_devices",     "m_app",          "m_position",
                  "m_pos_none",    "m_pos_shared",  "m_pos_acc",      "m_update_ok",
                  "outdated",      "online_note",   "h_online",       "role_core",
                  "h_drivers",     "m_more",        "co_filter",      "co_all",
                  "co_detail",     "co_people",     "duty_pieces",    "k_on_duty",
                  "k_not_started", "h_alerts",      "h_kpis",         "h_companies",
                  "no_alerts",     "k_outdated",    "outdated_short", "source_down",
                  "search",        "search_found",  "no_match",       "g_toggle",
                  "g_alerts",      "expand",        "collapse",       "page_prev",
                  "page_next",     "shared_pos",    "on_map",         "no_pos",
                  "k_drivers",     "k_stops",       "k_pending",      "k_in_progress",
                  "k_delivered",   "k_failed",      "k_late"})
                QVERIFY2(!kjson::textOrJson(kjson::at(copy, key)).isEmpty(), key);
            titles << kjson::textOrJson(kjson::at(copy, "title"));
            // The counts are the same in all four languages: language changes the texts, not the
            // data. The view must later show the same 15 drivers.
            QCOMPARE(kjson::objects(kjson::at(payload, "drivers")).size(), 15);
            QCOMPARE(kjson::objects(kjson::at(payload, "routes")).size(), 7);
            QCOMPARE(kjson::objects(kjson::at(payload, "online")).size(), 9);
            const QList<kjson::Object> alerts = kjson::objects(kjson::at(payload, "alerts"));
            // Checked before constFirst() below: QCOMPARE leaves the function on a mismatch, so an
            // empty list is not accessed.
            QCOMPARE(alerts.size(), 6);
            alertTexts << kjson::textOrJson(kjson::at(alerts.constFirst(), "text"));
            // The notice of the stale source names it and its time.
            const QString down = kjson::textOrJson(kjson::at(copy, "source_down"));
            // The text is a template: {s} and {t} must survive translation, since the view fills
            // them in. dockOverTheSample() checks that no brace is left in the finished notice.
            QVERIFY(down.contains(u"{s}") && down.contains(u"{t}"));
            notices << kjson::textOrJson(
                kjson::at(kjson::objects(kjson::at(payload, "sources")).constLast(), "label"));
            QCOMPARE(kjson::objects(kjson::at(payload, "sources")).size(), 3);
            QCOMPARE(kjson::objects(kjson::at(payload, "companies")).size(), 4);
            // Five entries in the page; the view's own selector() holds six, as
            // routeShowsTheLiveMap() expects.
            QCOMPARE(kjson::objects(kjson::at(payload, "selector")).size(), 5);
            QCOMPARE(
                kjson::integerOrHex(kjson::at(kjson::object(kjson::at(page, "lists")), "min_rows")),
                3);
            // Both bounds are included: a route of 8 or of 12 stops passes, one of 7 or 13 fails.
            for (const kjson::Object &route : kjson::objects(kjson::at(payload, "routes"))) {
                const qsizetype stops = kjson::objects(kjson::at(route, "stops")).size();
                QVERIFY(stops >= 8 && stops <= 12);
            }
        }
        // Four titles were collected, so four left after removing duplicates means that no two
        // languages share one.
        titles.removeDuplicates();
        QCOMPARE(titles.size(), 4);
        // Alerts and sources speak pt, ja and en (others read Japanese).
        alertTexts.removeDuplicates();
        // Four texts collected, one of them repeated: "tl" gets the same text as "jp", which
        // leaves 3.
        QCOMPARE(alertTexts.size(), 3);
        notices.removeDuplicates();
        QCOMPARE(notices.size(), 3);
    }

    // The company in the query must reach the scope and the three lists that name a company per
    // entry.
    void companyNarrowsThePage()
    {
        const kjson::Object payload = payloadOf(get({{"screen_lang", "en"}, {"company", "hama"}}));
        QCOMPARE(
            kjson::textOrJson(kjson::at(kjson::object(kjson::at(payload, "scope")), "company")),
            QString("hama"));
        const QList<kjson::Object> drivers = kjson::objects(kjson::at(payload, "drivers"));
        // Without this, an empty driver list would pass the loop below with nothing compared.
        QVERIFY(!drivers.isEmpty());
        for (const kjson::Object &driver : drivers)
            QCOMPARE(kjson::textOrJson(kjson::at(driver, "company")), QString("hama"));
        for (const kjson::Object &person : kjson::objects(kjson::at(payload, "online")))
            QCOMPARE(kjson::textOrJson(kjson::at(person, "company")), QString("hama"));
        for (const kjson::Object &alert : kjson::objects(kjson::at(payload, "alerts")))
            QCOMPARE(kjson::textOrJson(kjson::at(alert, "company")), QString("hama"));
        // Asked after the narrowed call on purpose of order: the scope belongs to the single
        // request, so a call without a company gets the empty scope again.
        const kjson::Object all = payloadOf(get({{"screen_lang", "en"}}));
        QCOMPARE(kjson::textOrJson(kjson::at(kjson::object(kjson::at(all, "scope")), "company")),
                 QString());
    }

    void signatureAndUnknownPhotos()
    {
        const kjson::Object payload = payloadOf(get({{"screen_lang", "en"}}));
        // The short "sig" query has its signature at the top level, while the full page carries it
        // inside the payload. Both must agree, so that the short answer can stand for the state of
        // the page.
        QCOMPARE(kjson::textOrJson(kjson::at(get({{"sig", "1"}}), "sig")),
                 kjson::textOrJson(kjson::at(payload, "sig")));
        // Starts at 200 so that a call that doesn't throw fails the comparison with 404 instead of
        // passing unnoticed.
        int status = 200;
        try {
            (void)get({{"photo", "nobody"}});
        } catch (const KApiError &error) {
            status = error.status();
        }
        QCOMPARE(status, 404);
    }

    void photosArriveOnTheWorkspace()
    {
        // The acme workspace refuses a call without its key: the photo carries it as the page
        // does, and the portrait arrives.
        DadiLiveMapSource source{QString(), QString()};
        // With no company set, the tenant is the last parameter of the address, hence endsWith().
        QVERIFY(source.photoUrl(QStringLiteral("d01")).endsWith(QStringLiteral("&tenant=acme")));
        const std::optional<QImage> photo = kAwait(source.photo(QStringLiteral("d01")));
        // Two separate outcomes are ruled out: no photo at all (empty optional) and a photo whose
        // image is null.
        QVERIFY(photo);
        QVERIFY(!photo->isNull());
        // The company is a plain field changed after construction, so the same source object must
        // still deliver the portrait once it is scoped.
        source.company = QStringLiteral("toyo");
        const std::optional<QImage> scoped = kAwait(source.photo(QStringLiteral("d01")));
        QVERIFY(scoped && !scoped->isNull());
    }

    // Follows the route from opening to a company change: the first page arrives, a remote key
    // narrows the scope, and a second page replaces the first.
    void routeShowsTheLiveMap()
    {
        KOpenParams params;
        params.args = kjson::parse(R"({"zoom":"11"})")->as_object();
        // The task is held, not awaited. The screen is looked up on the next statement without
        // running the event loop, so open() must have put it in place by the time it returns.
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("live_map_tv"), params);
        // Looks among the direct children of the top window and yields null when there is no such
        // window, so the check below reports it instead of a crash.
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<LiveMapTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<LiveMapView *>(screen->view());
        QVERIFY(view);
        // Ends on the first page or on a loop error, so a failed load doesn't have to wait for a
        // page that won't come. The next check tells the two apart.
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        QCOMPARE(view->specs().value("drivers").items.size(), 15);
        QVERIFY(view->selector().size() == 6);
        QVERIFY(view->hasPoints());
        // The remote's right selects the first company; the next page is narrowed.
        QVERIFY(view->remoteKey(VaduKey::right));
        // The view and its source take the company at once, before any new page has arrived.
        QCOMPARE(view->company(), QString("toyo"));
        QCOMPARE(screen->source()->company, QString("toyo"));
        // Until the narrowed page arrives, p() still holds the page of all companies and the
        // driver loop below would meet other companies. The scope in the answer shows that the new
        // page is in.
        kWaitFor([view] {
            return kjson::textOrJson(kjson::at(kjson::object(kjson::at(view->p(), "scope")),
                                               "company")) == QLatin1String("toyo");
        });
        for (const LmItem &item : view->specs().value("drivers").items)
            QCOMPARE(item.company, QString("toyo"));
    }

    // Opens four panels one after another on the same view. Each step follows one pattern: open,
    // drain the events, flush the modal, then read the scene.
    void panelsOverTheSample()
    {
        KOpenParams params;
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("live_map_tv"), params);
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<LiveMapTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<LiveMapView *>(screen->view());
        QVERIFY(view);
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        // Collects the labels of the fact cells from the whole scene; the label is stored under
        // data key 0. Plain items that are not QGraphicsObject have no object name, and the cast
        // turns them into null.
        const auto facts = [view] {
            QStringList labels;
            for (QGraphicsItem *item : view->frame()->scene()->items()) {
                auto *cell = dynamic_cast<QGraphicsObject *>(item);
                if (cell && cell->objectName() == u"lm-fact")
                    labels.append(cell->data(0).toString());
            }
            return labels;
        };
        // Counts by object name, whether visible or not; the helper of the same name in
        // dockOverTheSample() takes visible objects only.
        const auto named = [view](const QString &name) {
            int count = 0;
            for (QGraphicsItem *item : view->frame()->scene()->items()) {
                auto *object = dynamic_cast<QGraphicsObject *>(item);
                // Adds 1 or 0: the condition is a bool, and the null test comes first because the
                // cast may fail.
                count += object && object->objectName() == name;
            }
            return count;
        };
        // Rafael Costa's long round: 8 of its 10 upcoming stops, then all 12.
        view->openDriver(QStringLiteral("d11"));
        // The events go first so that the modal exists, then its flush() brings its contents up to
        // date; reading the scene earlier could miss the rows.
        kDrainEvents();
        view->modal()->flush();
        QCOMPARE(view->modalRequest()->infoCard->head.title, QString("Rafael Costa"));
        // Both lists use the same row name, so the sum is checked: 8 + 12 = 20.
        QCOMPARE(named(QStringLiteral("lm-stop-row")), 20);
        QVERIFY(facts().contains(view->t(QStringLiteral("m_duty"))));
        // A failed stop shows its reason.
        view->openStop(QStringLiteral("r1-s6"));
        kDrainEvents();
        view->modal()->flush();
        // Compared through view->t(), so the check follows the language of the view instead of a
        // fixed text.
        QVERIFY(facts().contains(view->t(QStringLiteral("m_reason"))));
        // The carrier whose only duty was cancelled still shows the duty facts.
        view->openCompany(QStringLiteral("atsumi"));
        kDrainEvents();
        view->modal()->flush();
        QVERIFY(facts().contains(view->t(QStringLiteral("k_on_duty"))));
        QCOMPARE(named(QStringLiteral("lm-modal-driver")), 1);
        // A manager sharing a position: the person panel.
        view->openOnline(QStringLiteral("p03"));
        kDrainEvents();
        view->modal()->flush();
        QCOMPARE(view->modalRequest()->infoCard->head.title, QString("Naomi Fujita"));
        // One Back is enough after four opened panels: a newly opened one takes the place of the
        // last and they don't stack.
        QVERIFY(view->remoteKey(VaduKey::back));
        kDrainEvents();
        QVERIFY(!view->modal());
    }

    // Walks the dock in the state a viewer meets it: the default tab with its figures and notices,
    // then the people tab, its search, and finally Escape twice with different effects.
    void dockOverTheSample()
    {
        KOpenParams params;
        QCoro::Task<QVariant> opened = KNav::instance().open(QStringLiteral("live_map_tv"), params);
        auto *screen =
            (m_env->top()
                 ? m_env->top()->findChild<LiveMapTvScreen *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr);
        QVERIFY(screen);
        auto *view = qobject_cast<LiveMapView *>(screen->view());
        QVERIFY(view);
        kWaitFor([view] { return view->response().has_value() || view->loop()->error(); });
        QVERIFY(view->response());
        // The response alone is not enough: pending events and the view's own flush() must be
        // through before the scene is searched for items.
        kDrainEvents();
        view->flush();
        // Leaves out hidden objects, so what is found is what the dock shows at that moment.
        const auto named = [view](const QString &name) {
            QList<QGraphicsObject *> out;
            for (QGraphicsItem *item : view->frame()->scene()->items()) {
                auto *object = dynamic_cast<QGraphicsObject *>(item);
                if (object && object->objectName() == name && object->isVisible())
                    out.append(object);
            }
            return out;
        };
        // Twelve figures, the three tabs, the six alerts (the danger first) and the stale
        // source's notice with its name and time.
        int figures = 0;
        // Sums the visible tiles over twelve keys. With one tile per key the total is 12; a
        // missing tile makes it 11.
        for (const char *key : {"drivers", "on_duty", "moving", "stopped", "offline", "online",
                                "stops", "pending", "in_progress", "delivered", "failed", "late"})
            figures += int(named(QStringLiteral("tlm-kpi-") + QLatin1String(key)).size());
        QCOMPARE(figures, 12);
        QCOMPARE(named(QStringLiteral("tlm-tab-drivers")).size(), 1);
        QCOMPARE(named(QStringLiteral("tlm-tab-online")).size(), 1);
        QCOMPARE(named(QStringLiteral("tlm-tab-companies")).size(), 1);
        // The tab's count is the full 15, while for the rows just their presence is checked, as
        // the dock need not show all of them at once.
        QCOMPARE(view->tabCount(QStringLiteral("drivers")), 15);
        QVERIFY(!named(QStringLiteral("tlm-row-driver")).isEmpty());
        QVERIFY(!named(QStringLiteral("tlm-head")).isEmpty());
        const QStringList notices = view->sourceNotices();
        // The page lists three sources, but a notice is due just for the stale one.
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices[0].contains(QStringLiteral("Delivery portal")));
        // A brace left over would mean that {s} or {t} of the "source_down" text was not filled
        // in.
        QVERIFY(!notices[0].contains(u'{'));
        // The page has six alerts; at least four must be visible at the same time at this screen
        // size.
        QVERIFY(named(QStringLiteral("tlm-row-alert")).size() >= 4);
        // The people tab and its outdated-app chip.
        view->setTab(QStringLiteral("online"));
        // Applies the tab change before the scene is read again.
        view->flush();
        QVERIFY(!named(QStringLiteral("tlm-row-online")).isEmpty());
        QCOMPARE(named(QStringLiteral("tlm-outdated-chip")).size(), 1);
        // Escape in the people's search closes it and leaves the screen where it is.
        view->showSearch(QStringLiteral("online"), true);
        view->flush();
        // Confirms that the search is really open; otherwise the check after Escape would pass
        // without Escape having closed anything.
        QVERIFY(view->searchOpen().value(QStringLiteral("online")));
        // The key goes to the frame, the widget that holds the scene, and so takes the same path
        // as a real key press.
        QTest::keyClick(view->frame(), Qt::Key_Escape);
        kDrainEvents();
        QVERIFY(!view->searchOpen().value(QStringLiteral("online")));
        // The same screen object must still be there, not a new one opened in its place.
        QCOMPARE(m_env->top()->findChild<LiveMapTvScreen *>(QString(), Qt::FindDirectChildrenOnly),
                 screen);
        QVERIFY(screen->isVisible());
        // Without a search open, Escape leaves.
        QTest::keyClick(view->frame(), Qt::Key_Escape);
        kDrainEvents();
        // Leaving may end in three ways: no top window, another screen or none in it, or the same
        // screen hidden. The order matters: isVisible() is reached only when the lookup has just
        // found this very screen, so a destroyed one is not touched.
        QVERIFY(!m_env->top() ||
                m_env->top()->findChild<LiveMapTvScreen *>(QString(), Qt::FindDirectChildrenOnly) !=
                    screen ||
                !screen->isVisible());
    }
};

// Needs the full GUI application, unlike a model test, because real screens, key clicks and a
// graphics scene are used.
QTEST_MAIN(TstLiveMapSample)
#include "tst_live_map_sample.moc"
