#include "test_support.h"

#include "nav/area_registry.h"
#include "nav/modules.h"
#include "nav/pending_routes.h"
#include "nav/route_values.h"
#include "shell/services.h"

#include <QTest>

#include <memory>

namespace route_tables_test {

/// A class named by one of nav's shared tables of screens not built yet.
struct TableClass {
    const char *table;
    const char *className;
};

constexpr TableClass kTableClasses[] = {
#define K_MODULE(key, className, values, titleKey) {"module_table.inc", className},
#include "nav/module_table.inc"
#undef K_MODULE
#define K_ROUTE(key, className, values) {"route_table.inc", className},
#include "nav/route_table.inc"
#undef K_ROUTE
#define K_PENDING(className) {"pending_screens.inc", className},
#include "nav/pending_screens.inc"
#undef K_PENDING
};

} // namespace route_tables_test

/// The route tables are data that every area adds to: each row must read strictly and name a
/// screen that an area builds or that is listed as not built yet, and no key or class may be
/// claimed twice.
class TestRouteTables : public QObject {
    Q_OBJECT
private slots:
    void strictSpecs_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("valid");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("every source") << "a=t:x;b=t:y|fallback;c=n:k;d=r:k;e=id;f=label;g=url;"
                                         "h=args;i=ra;j=c:text;k=c:;l=i:-12;m=b:0;n=b:1;o=o:"
                                      << true;
        QTest::newRow("fixed text with colon") << "endpoint=c:/api/x.php?a=b:c" << true;
        QTest::newRow("no equals sign") << "id" << false;
        QTest::newRow("no role") << "=id" << false;
        QTest::newRow("trailing separator") << "id=id;" << false;
        QTest::newRow("role twice") << "id=id;id=n:id" << false;
        QTest::newRow("unknown kind") << "x=z:key" << false;
        QTest::newRow("unknown bare source") << "x=identifier" << false;
        QTest::newRow("text without key") << "x=t:" << false;
        QTest::newRow("number without key") << "x=n:|3" << false;
        QTest::newRow("fallback on a number") << "x=n:key|3" << false;
        QTest::newRow("integer not decimal") << "x=i:ten" << false;
        QTest::newRow("integer empty") << "x=i:" << false;
        QTest::newRow("flag not 0 or 1") << "x=b:true" << false;
        QTest::newRow("map with content") << "x=o:{}" << false;
    }
    void strictSpecs()
    {
        QFETCH(QString, spec);
        QFETCH(bool, valid);
        const QByteArray bytes = spec.toUtf8();
        const QString error = kRouteSpecError(bytes.constData());
        QVERIFY2(error.isEmpty() == valid, qPrintable(error));
    }

    /// Every row the areas registered and every module row parses strictly and names a screen
    /// that is registered or on the list of screens not built yet; nothing was refused.
    void everyRowNamesAKnownScreen()
    {
        KTestRoot root;
        const KAreaRegistry &areas = root.services().areas();
        QVERIFY2(areas.conflicts().isEmpty(), qPrintable(areas.conflicts().join(u'\n')));
        QList<KRouteRow> rows = areas.rows();
        QVERIFY(rows.size() > 80);
        const QList<KRouteRow> modules = KModules::rows();
        QVERIFY(!modules.isEmpty());
        rows += modules;
        QStringList faults;
        for (const KRouteRow &row : rows) {
            const QByteArray spec = row.values.toUtf8();
            if (const QString error = kRouteSpecError(spec.constData()); !error.isEmpty())
                faults << row.key + QStringLiteral(": ") + error;
            if (!areas.factory(row.className) && !areas.isPending(row.className))
                faults << row.key + QStringLiteral(": no area builds ") + row.className;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    /// A class an area builds is taken off the list of screens not built yet.
    void pendingListHasNoBuiltScreen()
    {
        KTestRoot root;
        const KAreaRegistry &areas = root.services().areas();
        QStringList stale;
        for (const QString &className : areas.pendingScreens()) {
            if (areas.factory(className))
                stale << className;
        }
        QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u' ')));
    }

    /// The shared route table holds only screens no area builds: an area that builds a screen
    /// registers its rows itself.
    void sharedTableHoldsOnlyPendingScreens()
    {
        KTestRoot root;
        const KAreaRegistry &areas = root.services().areas();
        QStringList built;
        for (const KRouteRow &row : kPendingRouteRows()) {
            if (areas.factory(row.className) || !areas.isPending(row.className))
                built << row.key + QStringLiteral(" → ") + row.className;
        }
        QVERIFY2(built.isEmpty(), qPrintable(built.join(u'\n')));
    }

    /// nav's shared tables (the module table, the route table and the list of screens not built
    /// yet) name no class an area registers: the area that builds a screen adds its rows itself.
    void sharedTablesNameNoRegisteredClass()
    {
        KTestRoot root;
        const KAreaRegistry &areas = root.services().areas();
        QStringList registered;
        for (const route_tables_test::TableClass &row : route_tables_test::kTableClasses) {
            const QString className = QString::fromLatin1(row.className);
            if (areas.factory(className))
                registered << QStringLiteral("%1: %2").arg(QLatin1String(row.table), className);
        }
        // The tables shrink as the areas build their screens, down to none at all.
        QVERIFY2(registered.isEmpty(), qPrintable(registered.join(u'\n')));
    }

    /// The modules that left the shared table open from their areas' rows as before.
    void builtModulesComeFromTheirAreas_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("values");
        QTest::newRow("outsourced") << "outsourced"
                                    << "OutsourcedScreen"
                                    << "record=i:0;startNew=b:0";
        QTest::newRow("quotes") << "quotes"
                                << "QuotesScreen"
                                << "";
        QTest::newRow("finance") << "finance"
                                 << "FinanceScreen"
                                 << "";
        QTest::newRow("office") << "office"
                                << "OfficeScreen"
                                << "";
    }
    void builtModulesComeFromTheirAreas()
    {
        QFETCH(QString, key);
        QFETCH(QString, className);
        QFETCH(QString, values);
        KTestRoot root;
        const KModuleRow *row = root.services().areas().moduleRow(key);
        QVERIFY(row);
        QCOMPARE(row->className, className);
        QCOMPARE(row->values, values);
        QVERIFY(row->titleKey.isEmpty());
    }

    /// Each composition root has its own registry: a recorder set in one root, and the areas'
    /// registrations, do not carry over to the next.
    void eachRootHasItsOwnRegistry()
    {
        {
            KTestRoot first;
            KScreenRegistry::setRecorder([](const QString &, const kjson::Object &values,
                                            const KScreenActions &actions) -> QWidget * {
                return new KPlaceholderPage(QStringLiteral("recorded"), values, actions);
            });
            std::unique_ptr<QWidget> page(
                KScreenRegistry::make(QStringLiteral("MeetingRequestScreen")));
            QCOMPARE(page->objectName(), QStringLiteral("recorded"));
        }
        QVERIFY(!KAreaRegistry::hasInstance());
        KTestRoot second;
        std::unique_ptr<QWidget> page(
            KScreenRegistry::make(QStringLiteral("MeetingRequestScreen")));
        QCOMPARE(page->objectName(), QStringLiteral("MeetingRequestScreen"));
        QVERIFY(second.services().areas().conflicts().isEmpty());
        QVERIFY(second.services().areas().route(QStringLiteral("meeting_request")));
    }

    /// A malformed row, a key claimed twice and a class registered twice are refused and
    /// reported, and the first registration keeps working.
    void refusesMalformedAndRepeated()
    {
        KAreaRegistry registry;
        registry.addRouteRow(KRouteRowData{"broken", "BrokenScreen", "id=id;kind=q:kind"}.row());
        QVERIFY(!registry.route("broken"));
        registry.addRouteRow(KRouteRowData{"asset", "AssetScreen", "id=r:id"}.row());
        registry.addScreenRoute("asset",
                                [](const KRouteRequest &) { return KRouteScreen::done(); });
        registry.addScreen("A", {});
        registry.addScreen("A", {});
        registry.addWebRoute("/modules/x", kWebFixedRow("first"));
        registry.addWebRoute("/modules/x", kWebFixedRow("second"));
        QCOMPARE(registry.conflicts().size(), 4);
        QVERIFY(registry.conflicts().at(0).contains(u"broken"));
        QVERIFY(registry.conflicts().at(3).contains(u"/modules/x"));
        QVERIFY(registry.route("asset"));
        QCOMPARE(registry.rows().size(), 1);
        const KWebQuery none{QUrl()};
        QCOMPARE((*registry.webRoute("/modules/x"))(QUrl(), none, 0)->route, QString("first"));
    }
};

QTEST_MAIN(TestRouteTables)
#include "tst_route_tables.moc"
