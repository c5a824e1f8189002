#include "test_support.h"

#include "core/config.h"
#include "core/session.h"
#include "desktop/qa_shot.h"
#include "desktop/work_habits_catalog.h"
#include "nav/area_registry.h"
#include "nav/modules.h"
#include "sample_area/area.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

/// A root with the program's areas and, after them, the sample area (what one line in the
/// area list gives a new area).
class SampleRoot {
public:
    SampleRoot()
    {
        KServices::Options options;
        options.dataDir = m_dir.path();
        options.secureBackend = std::make_unique<KMemorySecureBackend>();
        options.extraAreas.push_back(&area::sample::registerArea);
        m_services = std::make_unique<KServices>(std::move(options));
    }
    [[nodiscard]] KServices &services() const { return *m_services; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_services;
};

struct SampleHook {
    using Fn = std::function<int(int)>;
};

/// A QR target's answer, at once.
QCoro::Task<bool> opened(bool result)
{
    co_return result;
}

} // namespace

/// The area registry is the one place where an area adds what it brings: a new area
/// registers its route, QA entry, service and sign-out step without any shared file knowing
/// it, and the registry refuses what is claimed twice.
class TestAreaRegistry : public QObject {
    Q_OBJECT
private slots:
    void init() { KSampleAreaService::events().clear(); }

    void aNewAreaRegistersRouteQaEntryAndService()
    {
        {
            SampleRoot root;
            const KAreaRegistry &areas = root.services().areas();
            QVERIFY2(areas.conflicts().isEmpty(), qPrintable(areas.conflicts().join(u'\n')));
            QVERIFY(areas.route(QStringLiteral("sample")));
            QVERIFY(areas.factory(QStringLiteral("SampleAreaScreen")));

            // The route row builds the area's screen with the request's id.
            QVERIFY(KSampleAreaService::hasInstance());
            std::unique_ptr<QWidget> page(
                KScreenRegistry::make(QStringLiteral("SampleAreaScreen"),
                                      kRouteValues("id=id", KRouteInput{7, {}, {}, {}, {}})));
            QCOMPARE(page->property("sampleId").toLongLong(), 7);

            // Its own endpoint is in the catalogue, after the shared ones.
            QCOMPARE(KConfig::endpoint(u"sampleAreaPage"),
                     KConfig::baseUrl() + "/api/mobile/brisel/v1/sample_area_page.php");
            QCOMPARE(QLatin1String(KConfig::endpoints().constLast().name),
                     QLatin1String("sampleAreaPage"));

            // The QA run reads the area's entry without naming the area.
            const KQaNavigation nav = KQaShot::navigationFor(QStringLiteral("sample:7"));
            QCOMPARE(int(nav.kind), int(KQaNavigation::Kind::Open));
            QCOMPARE(nav.key, QStringLiteral("sample"));
            QCOMPARE(nav.id, 7);
            // Too few parts: the entry goes to the dispatcher whole.
            QCOMPARE(KQaShot::navigationFor(QStringLiteral("sample")).key,
                     QStringLiteral("sample"));

            // Its sign-out step runs with the session's.
            kAwait(KSession::instance().signOut());
            QCOMPARE(KSampleAreaService::instance().signOuts, 1);
        }
        // The service went with its root, before the root's own services.
        QVERIFY(!KSampleAreaService::hasInstance());
        QCOMPARE(KSampleAreaService::events(),
                 QStringList({QStringLiteral("made"), QStringLiteral("gone, session up")}));

        // The program's own root knows nothing of it.
        KTestRoot plain;
        QVERIFY(!plain.services().areas().route(QStringLiteral("sample")));
        QVERIFY(KConfig::endpoint(u"sampleAreaPage").isEmpty());
        QVERIFY(!KConfig::endpoint(u"dxV2Page").isEmpty()); // an area of the program's own
        QVERIFY(!KSampleAreaService::hasInstance());
        QCOMPARE(KQaShot::navigationFor(QStringLiteral("sample:7")).key,
                 QStringLiteral("sample:7"));
    }

    /// Services go newest first; hooks, QA entries and module rows are claimed once.
    void servicesHooksAndRowsAreClaimedOnce()
    {
        {
            KAreaRegistry registry;
            registry.provide<KSampleAreaService>();
            QVERIFY(KSampleAreaService::hasInstance());
            registry.releaseServices();
            QVERIFY(!KSampleAreaService::hasInstance());
        }
        KAreaRegistry registry;
        QVERIFY(!registry.hook<SampleHook>());
        registry.fill<SampleHook>([](int n) { return n + 1; });
        registry.fill<SampleHook>([](int n) { return n + 2; });
        QCOMPARE((*registry.hook<SampleHook>())(1), 2);

        const auto entry = [](const QStringList &p) -> std::optional<KQaOpen> {
            return KQaOpen::screen(QStringLiteral("X") + p.join(u'|'));
        };
        registry.addQaEntry("x", entry);
        registry.addQaEntry("x", entry);
        QCOMPARE(registry.qaOpen(QStringLiteral("x:a:b"))->key, QStringLiteral("Xx|a|b"));
        QVERIFY(!registry.qaOpen(QStringLiteral("y:a")));

        registry.addModuleRow("m", "MScreen", "id=i:1");
        registry.addModuleRow("m", "OtherScreen");
        registry.addModuleRow("bad", "BadScreen", "id=q:1");
        QCOMPARE(registry.moduleRows().size(), 1);
        QVERIFY(!registry.moduleRow(QStringLiteral("bad")));

        const auto scanned = [](KQrScan) { return opened(true); };
        const auto refused = [](KQrScan) { return opened(false); };
        registry.addQrTarget("t", scanned);
        registry.addQrTarget("t", refused);
        QCOMPARE(registry.qrTypes(), QStringList{"t"});
        QVERIFY(kAwait((*registry.qrTarget(QStringLiteral("t")))(KQrScan{})));
        QVERIFY(!registry.qrTarget(QStringLiteral("u")));

        // An endpoint name is claimed once, and never over a shared one.
        registry.addEndpoints({{"areaPage", "/api/a.php", false},
                               {"areaPage", "/api/b.php", false},
                               {"logout", "/api/mine.php", false}});
        QCOMPARE(registry.endpoints().size(), 1);
        QCOMPARE(QLatin1String(registry.endpoints().constFirst().path),
                 QLatin1String("/api/a.php"));
        QCOMPARE(registry.conflicts().size(), 7);
    }

    /// A route key's work-habits page is registry data: the screen the key opens carries it,
    /// the work-habits catalogue's keys are there, and a key's page is claimed once.
    void routeKeysCarryTheirWorkHabitsPage()
    {
        SampleRoot root;
        KAreaRegistry &areas = root.services().areas();
        QCOMPARE(areas.routeHabitPage(QStringLiteral("sample")), QStringLiteral("samplePage"));
        QCOMPARE(areas.routeHabitPage(QStringLiteral("tasks")), habitPageName(HabitPage::tasks));
        QVERIFY(!areas.routeHabitPage(QStringLiteral("no-such-key")));

        QWidget window;
        auto *navigator = new KNavigator(&window);
        navigator->push(new QWidget);
        KNav::instance().setRootNavigator(navigator);
        KOpenParams params;
        params.id = 3;
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("sample"), params);
        QVERIFY(kWaitFor([&] { return navigator->top()->objectName() == u"SampleAreaScreen"; }));
        QCOMPARE(navigator->top()->property("habitPage").toString(), QStringLiteral("samplePage"));
        navigator->pop();
        kAwait(std::move(opening));
        KNav::instance().setRootNavigator(nullptr);

        KAreaRegistry registry;
        registry.addRouteHabitPage(QStringLiteral("k"), QStringLiteral("one"));
        registry.addRouteHabitPage(QStringLiteral("k"), QStringLiteral("two"));
        QCOMPARE(registry.routeHabitPage(QStringLiteral("k")), QStringLiteral("one"));
        QCOMPARE(registry.conflicts().size(), 1);
    }

    /// A screen whose factory makes it in place is made inside the parent `make` is given; a
    /// plain factory's screen has none, and a class without a factory gets its placeholder there.
    void placedScreensAreMadeInsideTheirParent()
    {
        KTestRoot root;
        KAreaRegistry &areas = root.services().areas();
        areas.addPlacedScreen(QStringLiteral("PlacedTestScreen"),
                              [](const kjson::Object &, const KScreenActions &, QWidget *parent) {
                                  auto *page = new QWidget(parent);
                                  page->setObjectName(QStringLiteral("PlacedTestScreen"));
                                  return page;
                              });
        areas.addScreen(QStringLiteral("PlainTestScreen"),
                        [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                            auto *page = new QWidget;
                            page->setObjectName(QStringLiteral("PlainTestScreen"));
                            return page;
                        });
        areas.addPendingScreen(QStringLiteral("PendingTestScreen"));
        areas.addPlacedScreen(
            QStringLiteral("PlacedTestScreen"),
            [](const kjson::Object &, const KScreenActions &, QWidget *) { return new QWidget; });
        QCOMPARE(areas.conflicts().size(), 1);

        struct Case {
            const char *className;
            bool placed;
        };
        for (const Case &c : {Case{"PlacedTestScreen", true}, Case{"PlainTestScreen", false},
                              Case{"PendingTestScreen", true}}) {
            const QString className = QString::fromLatin1(c.className);
            QWidget parent;
            std::unique_ptr<QWidget> apart(KScreenRegistry::make(className));
            QCOMPARE(apart->objectName(), className);
            QVERIFY(!apart->parentWidget());
            QWidget *page = KScreenRegistry::make(className, {}, {}, &parent);
            QCOMPARE(page->objectName(), className);
            QCOMPARE(page->parentWidget(), c.placed ? &parent : nullptr);
            if (!c.placed)
                delete page;
        }
    }

    /// An area's refusal of an entry reaches the QA run as its code.
    void refusedEntryKeepsItsCode()
    {
        KTestRoot root;
        try {
            const KQaNavigation nav = KQaShot::navigationFor(QStringLiteral("native_page:/abs"));
            QFAIL("the entry should have been refused");
        } catch (const KQaError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("INVALID_NATIVE_QA_ROUTE"));
        }
    }

    /// The modules of built screens come from their areas; the table keeps the others.
    void modulesOfAreasOpenTheirScreens()
    {
        KTestRoot root;
        const KModuleRow *stock = root.services().areas().moduleRow(QStringLiteral("stock"));
        QVERIFY(stock);
        QCOMPARE(stock->className, QStringLiteral("StockScreen"));
        std::unique_ptr<QWidget> screen(KModules::screenFor(QStringLiteral("stock")));
        QCOMPARE(screen->objectName(), QStringLiteral("StockScreen"));
    }
};

QTEST_MAIN(TestAreaRegistry)
#include "tst_area_registry.moc"
