#include "test_support.h"

#include "core/detach.h"

#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_registry.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"

#include <QTest>

#include <memory>

namespace {

/// One screen the registry was asked for.
struct Made {
    QString className;
    kjson::Object values;
};

/// The request every row is opened with: an id, a label, a web address and arguments that
/// name the keys the rows read, so that each row's spec has something to read.
KOpenParams request()
{
    KOpenParams params;
    params.id = 7;
    params.label = QStringLiteral("Label");
    params.webUrl = QStringLiteral("https://acme.brisel.test/page");
    for (const char *key :
         {"id",   "type",     "stock_type", "tab",           "month",     "target",   "q",
          "view", "staff_id", "user_id",    "outsourced_id", "place_id",  "rn",       "sel",
          "mode", "date",     "period",     "pane",          "sample_id", "ticket_id"})
        params.args[key] = kjson::jstr(QStringLiteral("9"));
    return params;
}

} // namespace

/// Every route row the program's areas register opens the screen the row names, with the
/// values its value pattern reads from the request, and names a screen an area builds or lists
/// as pending. Rows whose pattern comes from typed arguments keep the pattern they had before.
class TestAreaRoutes : public QObject {
    Q_OBJECT
private slots:
    void everyRowOpensItsScreen()
    {
        KTestRoot root;
        const KAreaRegistry &areas = root.services().areas();
        QVERIFY2(areas.conflicts().isEmpty(), qPrintable(areas.conflicts().join(u'\n')));
        QList<Made> made;
        KScreenRegistry::setRecorder([&made](const QString &className, const kjson::Object &values,
                                             const KScreenActions &) -> QWidget * {
            made.append({className, values});
            auto *page = new QWidget;
            page->setObjectName(className);
            return page;
        });
        QWidget window;
        auto *navigator = new KNavigator(&window);
        navigator->push(new QWidget);
        KNav::instance().setRootNavigator(navigator);

        const KOpenParams params = request();
        QVERIFY(!areas.rows().isEmpty());
        for (const KRouteRow &row : areas.rows()) {
            const qsizetype before = made.size();
            kDetach(KNav::instance().open(row.key, params), QStringLiteral("opening a route row"));
            if (row.build) {
                // A row that builds its own page (the television hosts) may make other
                // screens around its own; it still asks for the class it names.
                QVERIFY2(kWaitFor([&] { return made.size() > before; }), qPrintable(row.key));
                bool asked = false;
                for (qsizetype i = before; i < made.size(); ++i)
                    asked = asked || made.at(i).className == row.className;
                QVERIFY2(asked, qPrintable(row.key));
                continue;
            }
            QVERIFY2(kWaitFor([&] { return made.size() == before + 1; }), qPrintable(row.key));
            const Made &opened = made.constLast();
            QCOMPARE(opened.className, row.className);
            const KRouteInput input{params.id, params.label, params.webUrl, params.args, {}};
            const QByteArray spec = row.values.toUtf8();
            QCOMPARE(kjson::serialize(opened.values),
                     kjson::serialize(kRouteValues(spec.constData(), input)));
            QVERIFY2(areas.factory(row.className) || areas.isPending(row.className),
                     qPrintable(row.key + u' ' + row.className));
        }
        KScreenRegistry::setRecorder({});
    }

    /// The rows whose value spec the area registry derives from the screen's typed arguments
    /// read exactly what their spec strings read before.
    void typedRowsKeepTheirSpecs_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("spec");
        const auto row = [](const char *key, const char *className, const char *spec) {
            QTest::newRow(key) << QString::fromLatin1(key) << QString::fromLatin1(className)
                               << QString::fromLatin1(spec);
        };
        row("tickets", "TicketsScreen", "initial=args");
        row("report_new", "ReportComposeScreen", "step=ra");
        row("request_history", "RequestHistoryScreen", "");
        row("attendance_profile", "AttendanceProfileScreen",
            "staffId=n:staff_id;userId=n:user_id;outsourcedId=n:outsourced_id");
        row("attendance_report", "AttendanceReportScreen", "target=t:target;month=t:month");
        row("receipt_detail", "ReceiptDetailScreen", "args=args");
        row("location", "LocationScreen", "id=r:id;placeId=n:place_id");
        row("asset", "AssetScreen", "id=r:id;rn=t:rn");
        row("gas", "GasScreen", "id=r:id");
        row("field_request", "FieldRequestScreen", "sel=t:sel");
        row("shipping", "ShippingScreen", "id=r:id");
        row("stock_create", "StockCreateScreen", "stockType=t:stock_type");
        row("stock_edit", "StockEditScreen", "id=id");
    }
    void typedRowsKeepTheirSpecs()
    {
        QFETCH(QString, key);
        QFETCH(QString, className);
        QFETCH(QString, spec);
        KTestRoot root;
        const KRouteRow *found = nullptr;
        for (const KRouteRow &row : root.services().areas().rows()) {
            if (row.key == key)
                found = &row;
        }
        QVERIFY(found);
        QCOMPARE(found->className, className);
        QCOMPARE(found->values, spec);
    }
};

QTEST_MAIN(TestAreaRoutes)
#include "tst_area_routes.moc"
