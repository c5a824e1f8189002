/*
 * Checks that SampleDetailArgs keeps its meaning on each way to its screen: as the spec in a route
 * row, as a JSON object, through KNav's open() and through openSampleDetail(). The opening tests
 * build a SampleRoot, make a KNavigator with one base page KNav's root navigator, start the call
 * and wait for the page on top. What reached the screen is read from sampleDetailOpened(), a
 * record those tests share. The page is popped before the call is awaited, and the root navigator
 * is cleared last.
 */
#include "test_support.h"

#include "nav/area_registry.h"
#include "nav/route_values.h"
#include "nav/screen_args.h"
#include "sample_area/area.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

/// A root with the program's areas and the sample area after them.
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
    // Declared before m_services so that the directory exists first and is removed last, after the
    // services that were given its path.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_services;
};

// Malformed JSON and JSON that is not an object both give an empty object, so a mistyped row reads
// as no arguments instead of stopping here.
kjson::Object parsed(const char *json)
{
    const std::optional<kjson::Value> value = kjson::parse(QByteArray(json));
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

} // namespace

/// Typed screen arguments: the struct's field list gives the route row's value spec, the
/// screen's values and their reading; a route and a face call reach the screen's factory with
/// the same typed arguments.
class TestScreenArgs : public QObject {
    Q_OBJECT
private slots:
    void theRowSpecComesFromTheFields()
    {
        // The entries for id, title and mode say where a value comes from; kind and pinned are
        // written as fixed values taken from the struct. The optional note and limit get no entry.
        const QString plain = kArgsSpec<SampleDetailArgs>();
        QCOMPARE(plain, QStringLiteral("id=r:sample_id;title=label;mode=t:mode|view;kind=c:plain;"
                                       "pinned=b:0"));
        SampleDetailArgs preset;
        preset.kind = QStringLiteral("pinned");
        preset.pinned = true;
        const QString pinned = kArgsSpec(preset);
        QCOMPARE(pinned, QStringLiteral("id=r:sample_id;title=label;mode=t:mode|view;"
                                        "kind=c:pinned;pinned=b:1"));
        for (const QString &spec : {plain, pinned})
            QCOMPARE(kRouteSpecError(spec.toUtf8().constData()), QString());

        SampleRoot root;
        const KAreaRegistry &areas = root.services().areas();
        QVERIFY2(areas.conflicts().isEmpty(), qPrintable(areas.conflicts().join(u'\n')));
        QStringList rows;
        for (const KRouteRow &row : areas.rows()) {
            if (row.key.startsWith(u"sample-"))
                rows << row.key + u' ' + row.className + u' ' + row.values;
        }
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments. The order of the two rows is checked as well.
        QCOMPARE(rows, (QStringList{QStringLiteral("sample-detail SampleDetailScreen ") + plain,
                                    QStringLiteral("sample-pinned SampleDetailScreen ") + pinned}));
    }

    /// Values read back as the readers read them; optional fields travel only when set.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QByteArray>("written");
        // Five fields are written even when the input lacks them, while note and limit are left
        // out. mode stays empty, as the fallback "view" belongs to the route spec.
        QTest::newRow("empty") << QByteArray("{}")
                               << QByteArray(
                                      R"({"id":0,"title":"","mode":"","kind":"","pinned":false})");
        // An empty note and a limit of 0 count as set, so they are written back, unlike in the row
        // above.
        QTest::newRow("full")
            << QByteArray(
                   R"({"id":4,"title":"Four","mode":"edit","kind":"k","pinned":true,"note":"","limit":0})")
            << QByteArray(
                   R"({"id":4,"title":"Four","mode":"edit","kind":"k","pinned":true,"note":"","limit":0})");
        QTest::newRow("loose kinds")
            << QByteArray(R"({"id":"12","title":7,"pinned":"1","note":null,"limit":"3"})")
            << QByteArray(R"({"id":12,"title":"7","mode":"","kind":"","pinned":true,"limit":3})");
        // Values of the wrong kind become 0, empty text or false, and the text "true" does not set
        // a flag. The unreadable limit still counts as present, so it is written as 0.
        QTest::newRow("hostile kinds")
            << QByteArray(R"({"id":{"x":1},"title":[1],"pinned":"true","limit":"x"})")
            << QByteArray(R"({"id":0,"title":"","mode":"","kind":"","pinned":false,"limit":0})");
    }
    void valuesRoundTrip()
    {
        QFETCH(QByteArray, values);
        QFETCH(QByteArray, written);
        const SampleDetailArgs args = SampleDetailArgs::fromValues(parsed(values.constData()));
        QCOMPARE(kjson::serialize(args.toValues()), written);
        // Writing must be stable: a second read and write has to give the same bytes, field order
        // included.
        const SampleDetailArgs again = SampleDetailArgs::fromValues(args.toValues());
        QCOMPARE(kjson::serialize(again.toValues()), written);
    }

    /// A route row built from the struct hands the screen's factory typed arguments.
    void routesOpenTheScreenWithTypedArguments_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("request id") << "sample-detail" << qint64(3) << QByteArray("{}")
                                    << QByteArray(R"({"id":3,"title":"Label","mode":"view",)"
                                                  R"("kind":"plain","pinned":false})");
        QTest::newRow("argument id and mode")
            << "sample-detail" << qint64(3) << QByteArray(R"({"sample_id":"9","mode":"edit"})")
            << QByteArray(
                   R"({"id":9,"title":"Label","mode":"edit","kind":"plain","pinned":false})");
        // The text "0" is no record id, so the request's 5 is used, whereas "9" in the row above
        // wins over 3. An empty mode falls back to "view" like a missing one.
        QTest::newRow("argument id not a record")
            << "sample-detail" << qint64(5) << QByteArray(R"({"sample_id":"0","mode":""})")
            << QByteArray(
                   R"({"id":5,"title":"Label","mode":"view","kind":"plain","pinned":false})");
        QTest::newRow("fixed by the row") << "sample-pinned" << qint64(1) << QByteArray("{}")
                                          << QByteArray(R"({"id":1,"title":"Label","mode":"view",)"
                                                        R"("kind":"pinned","pinned":true})");
    }
    void routesOpenTheScreenWithTypedArguments()
    {
        QFETCH(QString, route);
        QFETCH(qint64, id);
        QFETCH(QByteArray, args);
        QFETCH(QByteArray, expected);
        SampleRoot root;
        QWidget window;
        auto *navigator = new KNavigator(&window);
        // The base page gives top() something to return while the wait below polls it, and it
        // remains after the pop.
        navigator->push(new QWidget);
        KNav::instance().setRootNavigator(navigator);
        // Clears what an earlier row recorded; otherwise an old result could pass for this one.
        sampleDetailOpened() = SampleDetailArgs();
        KOpenParams params;
        params.id = id;
        params.label = QStringLiteral("Label");
        params.args = parsed(args.constData());
        QCoro::Task<QVariant> opening = KNav::instance().open(route, params);
        QVERIFY(kWaitFor([&] { return navigator->top()->objectName() == u"SampleDetailScreen"; }));
        QCOMPARE(kjson::serialize(sampleDetailOpened().toValues()), expected);
        navigator->pop();
        kAwait(std::move(opening));
        // window owns navigator and deletes it on return, so KNav has to let go of it first.
        KNav::instance().setRootNavigator(nullptr);
    }

    /// The face call pushes the screen with the caller's arguments and completes with the
    /// screen's pop result.
    void theFaceCallPushesAndReturnsThePopResult()
    {
        SampleRoot root;
        QWidget window;
        auto *navigator = new KNavigator(&window);
        navigator->push(new QWidget);
        KNav::instance().setRootNavigator(navigator);
        SampleDetailArgs args;
        args.id = 11;
        args.title = QStringLiteral("Eleven");
        args.note = QStringLiteral("from the caller");
        args.limit = 2;
        QCoro::Task<QVariant> opening = openSampleDetail(args);
        QVERIFY(kWaitFor([&] { return navigator->top()->objectName() == u"SampleDetailScreen"; }));
        QCOMPARE(sampleDetailOpened().id, 11);
        QCOMPARE(sampleDetailOpened().title, QStringLiteral("Eleven"));
        QCOMPARE(sampleDetailOpened().note,
                 std::optional<QString>(QStringLiteral("from the caller")));
        QCOMPARE(sampleDetailOpened().limit, std::optional<qint64>(2));
        // A direct call hands over the struct as it is: no route spec is applied, so mode stays
        // empty instead of becoming "view".
        QCOMPARE(sampleDetailOpened().mode, QString());
        navigator->pop(QStringLiteral("done"));
        QCOMPARE(kAwait(std::move(opening)).toString(), QStringLiteral("done"));
        KNav::instance().setRootNavigator(nullptr);
    }
};

QTEST_MAIN(TestScreenArgs)
#include "tst_screen_args.moc"
