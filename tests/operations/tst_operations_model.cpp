/*
 * Checks with Qt Test how JSON values turn into whole numbers, colours, query arguments, schedule
 * bars, progress and month lengths, and how a tapped heading changes the sort. A slot with a
 * partner ending in _data runs once for each row that partner adds, and QFETCH reads the columns
 * by name. The slots share no state, so they can run in any order. Only the query check is a
 * sequence, in which each step works on what the step before left behind.
 */
#include "core/json_read.h"
#include "test_support.h"

#include "screens/operations/operations_model.h"

#include <QTest>

namespace {

// The parse result is dereferenced directly, so the text must be valid JSON with an object at the
// top.
kjson::Object object(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// Serialising the whole object makes a comparison cover the order and kind of the members too:
// hide_closed is the text "0", while page is the number 1.
QString queryText(const opsmodel::Query &query)
{
    return QString::fromStdString(boost::json::serialize(query.values()));
}

} // namespace

class TstOperationsModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Blanks around the digits and a sign are accepted, but 12.5 and "12.0" are not cut down to
    // 12. They read as 0, so the result alone does not tell a bad value from a real zero.
    void integersReadOnlyWholeTexts_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("number") << QByteArray("12") << qint64(12);
        QTest::newRow("text") << QByteArray("\" 12 \"") << qint64(12);
        QTest::newRow("signed") << QByteArray("\"-3\"") << qint64(-3);
        QTest::newRow("fraction") << QByteArray("12.5") << qint64(0);
        QTest::newRow("fraction text") << QByteArray("\"12.0\"") << qint64(0);
        QTest::newRow("empty") << QByteArray("\"\"") << qint64(0);
        // Twenty digits do not fit in a qint64, and the result is 0 rather than the nearest limit.
        QTest::newRow("overflow") << QByteArray("\"99999999999999999999\"") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
    }
    void integersReadOnlyWholeTexts()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        const kjson::Value parsed = *kjson::parse(value);
        QCOMPARE(kjson::wholeText(&parsed), expected);
    }

    // A colour needs exactly six hex digits once a hash at the start or the end is gone. The other
    // rows give the fallback #0f766e.
    void coloursDropOneHash_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hash") << QByteArray("\"#dc3545\"") << "#dc3545";
        QTest::newRow("upper") << QByteArray("\"DC3545\"") << "#dc3545";
        QTest::newRow("trailing") << QByteArray("\"dc3545#\"") << "#dc3545";
        QTest::newRow("five") << QByteArray("\"#12345\"") << "#0f766e";
        QTest::newRow("seven") << QByteArray("\"#1234567\"") << "#0f766e";
        QTest::newRow("name") << QByteArray("\"red\"") << "#0f766e";
        QTest::newRow("not hex") << QByteArray("\"12345g\"") << "#0f766e";
        // This text has six characters and would pass as a signed hex number, so it shows that the
        // characters themselves must be hex digits.
        QTest::newRow("sign") << QByteArray("\"+12345\"") << "#0f766e";
        QTest::newRow("absent") << QByteArray("null") << "#0f766e";
    }
    void coloursDropOneHash()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        const kjson::Value parsed = *kjson::parse(value);
        // QColor::name() writes lower case with a leading hash, which is why "DC3545" is expected
        // as #dc3545.
        QCOMPARE(opsmodel::color(&parsed).name(), expected);
    }

    void flowTones()
    {
        QCOMPARE(opsmodel::flowTone("danger").name(), QStringLiteral("#dc3545"));
        QCOMPARE(opsmodel::flowTone("info").name(), QStringLiteral("#0891b2"));
        // An unknown tone gets the same colour as an unreadable one in the check above.
        QCOMPARE(opsmodel::flowTone("zzz").name(), QStringLiteral("#0f766e"));
    }

    void theQueryTakesArgumentsAndAnswers()
    {
        // The arguments name no hide_closed or page, so those two come from the query's own
        // defaults. They stand before month, which is added after them.
        opsmodel::Query query(object("{\"view\":\"calendar\",\"month\":\"2024-05\"}"));
        QCOMPARE(queryText(query),
                 QStringLiteral("{\"view\":\"calendar\",\"hide_closed\":\"0\",\"page\":1,"
                                "\"month\":\"2024-05\"}"));
        // The members of filters land at the top level, so status appears beside page. The month
        // is not in this answer and stays.
        query.merge(object("{\"filters\":{\"status\":\"s2\"},\"view\":\"board\",\"page\":2}"));
        QCOMPARE(queryText(query),
                 QStringLiteral("{\"view\":\"board\",\"hide_closed\":\"0\",\"page\":2,"
                                "\"month\":\"2024-05\",\"status\":\"s2\"}"));
        // An answer without a view leaves the query without one.
        query.merge(object("{\"page\":3}"));
        // QString() also equals an empty text, so the lookup on the next line is what proves that
        // the member is gone.
        QCOMPARE(query.text("view"), QString());
        QVERIFY(!kjson::at(query.values(), "view"));
        query.set("view", "list");
        query.set("title_q", "bolt");
        // The reset drops month, status and title_q and sets page back to 1, while the view is
        // still list afterwards.
        query.reset();
        QCOMPARE(queryText(query),
                 QStringLiteral("{\"view\":\"list\",\"hide_closed\":\"0\",\"page\":1}"));
    }

    // A day is 30 pixels wide and day 1 starts at x 0. Days 3 to 5 therefore start at (3 - 1) * 30
    // = 60 and are 3 * 30 = 90 wide.
    void scheduleGeometry_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<int>("days");
        QTest::addColumn<QRect>("bar");
        QTest::newRow("3 to 5") << qint64(3) << qint64(5) << 31 << QRect(60, 4, 90, 26);
        QTest::newRow("backwards") << qint64(5) << qint64(3) << 31 << QRect();
        // The end is cut to the 30 days of the month: the bar covers days 29 and 30, from x 840
        // with width 60.
        QTest::newRow("cut") << qint64(29) << qint64(40) << 30 << QRect(840, 4, 60, 26);
        QTest::newRow("no first") << qint64(0) << qint64(3) << 31 << QRect();
        QTest::newRow("no days") << qint64(1) << qint64(3) << 0 << QRect();
    }
    void scheduleGeometry()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, last);
        QFETCH(int, days);
        QFETCH(QRect, bar);
        const std::optional<QRect> got = opsmodel::scheduleBar(first, last, days);
        // No bar is compared as an empty rectangle, which cannot be mistaken for a real bar
        // because those are 26 high.
        QCOMPARE(got.value_or(QRect()), bar);
    }

    // The text keeps the percent as it came, while the share is held between 0 and 1: 150 shows as
    // 150% but fills 1.0.
    void progressReadsItsPercent_data()
    {
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("share");
        QTest::newRow("past full")
            << QByteArray(R"({"percent":150,"completed_count":9,"total":6})") << "150%  9/6" << 1.0;
        // The share needs a whole percent, so 45.5 is shown but counts as 0.
        QTest::newRow("fraction") << QByteArray(R"({"percent":45.5,"completed_count":3,"total":7})")
                                  << "45.5%  3/7" << 0.0;
        QTest::newRow("text") << QByteArray(R"({"percent":"40","completed_count":2,"total":5})")
                              << "40%  2/5" << 0.4;
        QTest::newRow("negative") << QByteArray(R"({"percent":-5})") << "-5%  0/0" << 0.0;
        QTest::newRow("absent") << QByteArray("{}") << "0%  0/0" << 0.0;
    }
    void progressReadsItsPercent()
    {
        QFETCH(QByteArray, progress);
        QFETCH(QString, text);
        QFETCH(qreal, share);
        const kjson::Object value = object(progress.constData());
        QCOMPARE(area::operations::OperationsProgress::fromJson(value).text, text);
        QCOMPARE(area::operations::OperationsProgress::fromJson(value).share, share);
    }

    // Only a tap on the column already sorted by "asc" gives "desc". Another column, or a
    // direction that is neither word, starts at "asc".
    void headingsTurnTheSort_data()
    {
        QTest::addColumn<QString>("sortBy");
        QTest::addColumn<QString>("sortDir");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dir");
        QTest::newRow("first tap") << ""
                                   << ""
                                   << "created"
                                   << "asc";
        QTest::newRow("second tap") << "created"
                                    << "asc"
                                    << "created"
                                    << "desc";
        QTest::newRow("third tap") << "created"
                                   << "desc"
                                   << "created"
                                   << "asc";
        QTest::newRow("unknown direction") << "created"
                                           << "up"
                                           << "created"
                                           << "asc";
        QTest::newRow("another column") << "created"
                                        << "desc"
                                        << "due"
                                        << "asc";
    }
    void headingsTurnTheSort()
    {
        QFETCH(QString, sortBy);
        QFETCH(QString, sortDir);
        QFETCH(QString, key);
        QFETCH(QString, dir);
        const auto [by, direction] = opsmodel::nextSort(sortBy, sortDir, key);
        QCOMPARE(by, key);
        QCOMPARE(direction, dir);
    }

    // The day count is held between 0 and 31, whatever number the answer carries.
    void scheduleDaysAreCapped()
    {
        const auto days = [](const char *json) {
            return area::operations::OperationsMonth::fromJson(object(json)).days;
        };
        QCOMPARE(days("{\"days\":1000000}"), 31);
        QCOMPARE(days("{\"days\":\"30\"}"), 30);
        QCOMPARE(days("{}"), 0);
        QCOMPARE(days("{\"days\":-4}"), 0);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it, or the
// members that Q_OBJECT declares would have no definition.
QTEST_MAIN(TstOperationsModel)
#include "tst_operations_model.moc"
