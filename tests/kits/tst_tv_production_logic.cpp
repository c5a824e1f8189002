// The rules of the factory, capacity and stock boards: periods and page sizes read from the map,
// the page arithmetic, the number, hour and date texts by language, the focused stage and the
// stage rows shown, the stock rows' heights and the cutting of lines into pages.
#include "../support/test_support.h"

#include "kits/tv_boards/items.h"
#include "kits/tv_boards/production_logic.h"

#include <QFontMetricsF>
#include <QTest>
#include <QTextLayout>

namespace tvp = tvb::production;

namespace {

// For literals in the tests: the text must be valid JSON with an object at the top, because the
// result is used without a check.
kjson::Object parsed(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

tvb::FactoryStage stage(const QString &key, const QString &status)
{
    tvb::FactoryStage stage;
    stage.key = key;
    stage.status = status;
    return stage;
}

// The keys are s0, s1 and so on, the same numbers that currentStage() returns as indexes.
QList<tvb::FactoryStage> stagesOf(const QStringList &statuses)
{
    QList<tvb::FactoryStage> stages;
    for (int i = 0; i < statuses.size(); ++i)
        stages.append(stage(QStringLiteral("s%1").arg(i), statuses.at(i)));
    return stages;
}

} // namespace

// The rules are called directly with plain values, so no board or clock is involved. Where a rule
// works on a value read from the answer, the test sends JSON through the page's fromJson() to
// cover the reading too.
class TstTvProductionLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nothing positive and finite means the default, five rows and 12000 ms: a zero is not raised
    // to the least value. What can be read is cut to whole numbers, 2.9 to 2, and then held in
    // range, so 25 rows become 10, and 1000 ms become 4000. Numbers written as text count as
    // numbers.
    void capacityReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("size");
        QTest::addColumn<qint64>("period");
        QTest::newRow("missing") << QByteArray("{}") << 5 << qint64(12000);
        QTest::newRow("zero") << QByteArray(R"({"page_size":0,"page_ms":0})") << 5 << qint64(12000);
        QTest::newRow("negative") << QByteArray(R"({"page_size":-1,"page_ms":-5})") << 5
                                  << qint64(12000);
        QTest::newRow("over") << QByteArray(R"({"page_size":25,"page_ms":500000})") << 10
                              << qint64(120000);
        QTest::newRow("text") << QByteArray(R"({"page_size":"3","page_ms":"1000"})") << 3
                              << qint64(4000);
        QTest::newRow("fraction") << QByteArray(R"({"page_size":2.9,"page_ms":15000.9})") << 2
                                  << qint64(15000);
        QTest::newRow("no number")
            << QByteArray(R"({"page_size":"NaN","page_ms":"Infinity"})") << 5 << qint64(12000);
        QTest::newRow("word") << QByteArray(R"({"page_size":"x","page_ms":"x"})") << 5
                              << qint64(12000);
    }
    void capacityReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, size);
        QFETCH(qint64, period);
        const kjson::Object map = parsed(json.constData());
        // The queue's page size and the board's period, as the pages read them.
        kjson::Object board = map;
        // The period is read from the top level and the page size from the queue. Using the same
        // map in both places lets one JSON text feed the two.
        board["queue"] = map;
        const tvb::CapacityPage capacity = tvb::CapacityPage::fromJson(board);
        QCOMPARE(capacity.pageSize, size);
        QCOMPARE(capacity.pageMs, period);
        // The stock page reads `page_ms` by the same rule, so it is checked against the same
        // column.
        QCOMPARE(tvb::StockPage::fromJson(map).pageMs, period);
    }

    // The second argument is the page size, the third a running counter, which may exceed the
    // number of pages: counter 2 of two pages shows page 0 again. An empty queue still counts as
    // one page, so nothing divides by zero pages.
    void capacityPages()
    {
        QCOMPARE(tvp::pagesOf(7, 5), 2);
        QCOMPARE(tvp::pagesOf(0, 5), 1);
        QCOMPARE(tvp::capacityRows(7, 5, 0), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(tvp::capacityRows(7, 5, 1), (QList<int>{5, 6, 0, 1, 2}));
        QCOMPARE(tvp::capacityRows(7, 5, 2), (QList<int>{0, 1, 2, 3, 4}));
        // Fewer rows than a page holds: each is shown once, without filling up from the front,
        // whatever the counter says.
        QCOMPARE(tvp::capacityRows(3, 5, 4), (QList<int>{0, 1, 2}));
        QCOMPARE(tvp::capacityRows(0, 5, 1), QList<int>());
        // The page index counts from 0 and is shown from 1. A single page adds nothing to the
        // subtitle.
        QCOMPARE(tvp::capacitySubtitle("por risco", 1, 2), QString("por risco  ·  2/2"));
        QCOMPARE(tvp::capacitySubtitle("por risco", 1, 3), QString("por risco  ·  2/3"));
        QCOMPARE(tvp::capacitySubtitle("por risco", 0, 1), QString("por risco"));
    }

    // Limits and fallbacks of the single cells. The first person needs a width of 34, as 33 gives
    // none, and more than ten are not shown however wide the strip is.
    void capacityCells()
    {
        QCOMPARE(tvp::crewFit(200), 5);
        QCOMPARE(tvp::crewFit(33), 0);
        QCOMPARE(tvp::crewFit(34), 1);
        QCOMPARE(tvp::crewFit(0), 0);
        QCOMPARE(tvp::crewFit(10000), 10);
        // The share of a progress bar stays between 0.02 and 1: a bar at 0 percent still shows a
        // sliver, and 150 percent does not run past the end.
        QCOMPARE(tvp::progressShare(0), 0.02);
        QCOMPARE(tvp::progressShare(150), 1.0);
        QCOMPARE(tvp::progressShare(55), 0.55);
        QCOMPARE(tvp::riskStrip("critical"), QColor(0xEF, 0x50, 0x50));
        QCOMPARE(tvp::riskChip("risk"), QColor(0xE8, 0x66, 0x25));
        // A word the tables do not know gets a grey of its own in each of them, so an answer with
        // a new risk or tone still draws.
        QCOMPARE(tvp::riskStrip("x"), QColor(0x9B, 0xAD, 0xC0));
        QCOMPARE(tvp::riskChip("x"), QColor(0x7C, 0x8D, 0xA0));
        QCOMPARE(tvp::toneStrip("x"), QColor(0x9F, 0xB2, 0xC7));
        QCOMPARE(tvp::toneStrip("amber"), QColor(0xF6, 0xAD, 0x2F));
        QCOMPARE(tvp::valueTone("negative"), QColor(0xEF, 0x50, 0x50));
        QCOMPARE(tvp::scenarioLook("fast").strip, QColor(0xEE, 0x8A, 0x24));
        QCOMPARE(tvp::scenarioLook("night").icon, char32_t(0xF017));
        QCOMPARE(tvp::tagIcon("weight"), char32_t(0xF24E));
        QCOMPARE(tvp::tagIcon("other"), char32_t(0xF547));
    }

    // Differs from the capacity and stock period in one point: a zero is taken as a number and
    // raised to the least 5000, where those fall back to their default. Missing, null and
    // unreadable values give 15000.
    void factoryPeriod_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("period");
        QTest::newRow("missing") << QByteArray("{}") << qint64(15000);
        QTest::newRow("null") << QByteArray(R"({"rotateMs":null})") << qint64(15000);
        QTest::newRow("zero") << QByteArray(R"({"rotateMs":0})") << qint64(5000);
        QTest::newRow("short") << QByteArray(R"({"rotateMs":3000})") << qint64(5000);
        QTest::newRow("long") << QByteArray(R"({"rotateMs":600000})") << qint64(120000);
        QTest::newRow("text") << QByteArray(R"({"rotateMs":"20000"})") << qint64(20000);
        QTest::newRow("word") << QByteArray(R"({"rotateMs":"x"})") << qint64(15000);
        QTest::newRow("nan") << QByteArray(R"({"rotateMs":"NaN"})") << qint64(15000);
        QTest::newRow("infinity") << QByteArray(R"({"rotateMs":"Infinity"})") << qint64(15000);
    }
    void factoryPeriod()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, period);
        QCOMPARE(tvp::rotateMs(parsed(json.constData())), period);
    }

    // One decimal at most, dropped when it is zero, so 2.0 is "2" and 0.04 is "0". The value 0.25
    // is exact in binary, a true half, and shows that halves round away from zero.
    void factoryTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("pt");
        QTest::newRow("grouped") << 1234.56 << "1,234.6"
                                 << "1.234,6";
        QTest::newRow("whole") << 2.0 << "2"
                               << "2";
        QTest::newRow("small") << 0.04 << "0"
                               << "0";
        QTest::newRow("negative") << -1234.45 << "-1,234.5"
                                  << "-1.234,5";
        QTest::newRow("half") << 0.25 << "0.3"
                              << "0,3";
        // 1e20 is larger than a 64-bit integer can hold, so the digits cannot be grouped by way of
        // one.
        QTest::newRow("huge") << 1e20 << "100,000,000,000,000,000,000"
                              << "100.000.000.000.000.000.000";
        // The literal has no exact double; it becomes the neighbour ending in 992 before the
        // function sees it, which is why that number is expected.
        QTest::newRow("beyond 2^53") << 9007199254740993.0 << "9,007,199,254,740,992"
                                     << "9.007.199.254.740.992";
    }
    void factoryTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, en);
        QFETCH(QString, pt);
        QCOMPARE(tvp::factoryNum(value, false), en);
        QCOMPARE(tvp::factoryNum(value, true), pt);
    }

    // Minutes are divided by 60 and shown with one decimal: 59 minutes are 0.98 hours, rounded to
    // 1.0 and written "1".
    void factoryHoursAndDates()
    {
        QCOMPARE(tvp::hoursText(1234.5, true), QString("20,6"));
        QCOMPARE(tvp::hoursText(1234.5, false), QString("20.6"));
        QCOMPARE(tvp::hoursText(90, false), QString("1.5"));
        QCOMPARE(tvp::hoursText(59, false), QString("1"));
        QCOMPARE(tvp::hoursText(120, false), QString("2"));
        QCOMPARE(tvp::factoryDate("2025-03-07", true), QString("07/03"));
        QCOMPARE(tvp::factoryDate("2025-03-07", false), QString("03/07"));
        QCOMPARE(tvp::factoryDate("2025-05-31 17:00", false), QString("05/31"));
        // The day is taken as written. This moment is still 30 May in UTC, yet the text shows the
        // 31st.
        QCOMPARE(tvp::factoryDate("2025-05-31T08:00:00+09:00", true), QString("31/05"));
        // Texts that are not a real ISO date come back unchanged: a word, a day February does not
        // have, a trailing letter, another order of the parts, and the empty text.
        for (const char *kept : {"Friday", "2025-02-30", "2025-03-07x", "07/03/2025", ""})
            QCOMPARE(tvp::factoryDate(QString::fromLatin1(kept), true), QString::fromLatin1(kept));
    }

    // Without a setting the grid follows the space it is given: a height of 431 holds two rows and
    // 150 holds one. A configured number takes precedence, may be written as text, and is at least
    // 1, so -3 columns become one.
    void factoryGrid()
    {
        QCOMPARE(tvp::gridColumns({}, 1250), 3);
        QCOMPARE(tvp::gridRows({}, 431), 2);
        QCOMPARE(tvp::gridRows({}, 150), 1);
        const auto config = [](const char *json) {
            return tvb::FactoryPage::fromJson(kjson::Object{{"config", parsed(json)}});
        };
        QCOMPARE(tvp::gridColumns(config(R"({"columns":2})").columns, 1250), 2);
        QCOMPARE(tvp::gridColumns(config(R"({"columns":-3})").columns, 1250), 1);
        QCOMPARE(tvp::gridRows(config(R"({"rows":"4"})").rows, 1000), 4);
    }

    // The tick counts focus periods. The stage follows from the list and the tick alone, so no
    // position has to be kept or corrected when the stages change.
    void focusedStage()
    {
        // All done: the first, and it never moves.
        const QList<tvb::FactoryStage> done = stagesOf({"done", "done", "done"});
        for (qint64 tick : {0, 1, 2, 7})
            QCOMPARE(tvp::currentStage(done, tick), 0);
        // Two open stages, the first in progress: they alternate.
        const QList<tvb::FactoryStage> two = stagesOf({"done", "in_progress", "not_started"});
        QCOMPARE(tvp::currentStage(two, 0), 1);
        QCOMPARE(tvp::currentStage(two, 1), 2);
        QCOMPARE(tvp::currentStage(two, 2), 1);
        // One open stage never moves.
        const QList<tvb::FactoryStage> one = stagesOf({"done", "paused", "done"});
        for (qint64 tick : {0, 1, 5})
            QCOMPARE(tvp::currentStage(one, tick), 1);
        // The base is the first in progress, then paused, then not done; the walk starts there.
        const QList<tvb::FactoryStage> three = stagesOf({"not_started", "paused", "in_progress"});
        // The base is index 2, in progress. The next tick runs over the end to index 0 and then
        // comes to 1, in list order and no longer by status.
        QCOMPARE(tvp::currentStage(three, 0), 2);
        QCOMPARE(tvp::currentStage(three, 1), 0);
        QCOMPARE(tvp::currentStage(three, 2), 1);
        // No stages give -1, which a caller has to check before using it as an index.
        QCOMPARE(tvp::currentStage({}, 3), -1);
        // The eleventh of twelve, two rows of room: rows 2 and 3 show.
        QCOMPARE(tvp::firstChipRow(10, 2, 3), 1);
        // The result is the first visible row, counted from 0. It stays 0 while the stage is
        // within the first rows shown; with room for one row, the row of the stage itself comes
        // first.
        QCOMPARE(tvp::firstChipRow(3, 2, 3), 0);
        QCOMPARE(tvp::firstChipRow(11, 1, 3), 2);
    }

    void focusPeople()
    {
        const QHash<QString, QString> copy{
            {"now", "Agora"}, {"assigned", "Designados"}, {"nobody", "Ninguém"}};
        // The stage as a card of the map brings it.
        const auto stage = [](const char *json) {
            // The stage goes through the page's reader inside a card. Both value(0) calls give an
            // empty default if the reader drops something, so a failure appears as a wrong text
            // and not as a crash.
            const kjson::Object card{{"stages", kjson::Array{parsed(json)}}};
            const kjson::Object payload{{"cards", kjson::Array{card}}};
            return tvb::FactoryPage::fromJson(kjson::Object{{"payload", payload}})
                .cards.value(0)
                .stages.value(0);
        };
        // Order of choice: the named people at work, then those assigned, then the text for
        // nobody. Two people without names leave the first group empty; in a mixed group the
        // nameless one is skipped without leaving a separator.
        QCOMPARE(
            tvp::focusPeople(
                stage(R"({"active_people":[{"name":""},{"name":""}],"assigned":["Ana"]})"), copy),
            QString("Designados: Ana"));
        QCOMPARE(tvp::focusPeople(
                     stage(R"({"active_people":[{"name":"Bruno"},{"name":""},{"name":"Diego"}]})"),
                     copy),
                 QString("Agora: Bruno · Diego"));
        QCOMPARE(tvp::focusPeople({}, copy), QString("Ninguém"));
        // An unknown status is labelled as not started.
        QCOMPARE(QString(tvp::stageLabelKey("x")), QString("not_started"));
    }

    // Two decimals at most, with trailing zeros dropped. Unlike factoryNum(), the minus is the
    // sign U+2212 and not a hyphen. What rounds to zero has no sign, so neither -0.0 nor -0.001
    // shows as a negative zero.
    void stockNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("pt");
        QTest::newRow("grouped") << 1234567.891 << "1,234,567.89"
                                 << "1.234.567,89";
        QTest::newRow("minus") << -2.5 << QString(QChar(0x2212)) + "2.5"
                               << QString(QChar(0x2212)) + "2,5";
        QTest::newRow("trailing zero") << 3.10 << "3.1"
                                       << "3,1";
        QTest::newRow("rounds up") << 1.999 << "2"
                                   << "2";
        QTest::newRow("thousand") << 1000.0 << "1,000"
                                  << "1.000";
        QTest::newRow("negative zero") << -0.0 << "0"
                                       << "0";
        QTest::newRow("rounds to nothing") << -0.001 << "0"
                                           << "0";
    }
    void stockNumbers()
    {
        QFETCH(double, value);
        QFETCH(QString, en);
        QFETCH(QString, pt);
        QCOMPARE(tvp::stockNum(value, "en"), en);
        // Japanese shares the English grouping and decimal point.
        QCOMPARE(tvp::stockNum(value, "jp"), en);
        QCOMPARE(tvp::stockNum(value, "pt"), pt);
    }

    // Stamps are shown in Japan's time, nine hours ahead of UTC: 08:05Z becomes 17:05. Language
    // decides the order of day and month and the 12-hour clock for English.
    void stockStamps()
    {
        const QString at = QStringLiteral("2024-05-03T08:05:00Z");
        QCOMPARE(tvp::stamp(at, "pt", true), QString("03/05, 17:05"));
        QCOMPARE(tvp::stamp(at, "en", true), QString("05/03, 05:05 PM"));
        QCOMPARE(tvp::stamp(at, "jp", true), QString("05/03 17:05"));
        QCOMPARE(tvp::stamp(at, "pt", false), QString("03/05"));
        QCOMPARE(tvp::stamp(at, "en", false), QString("05/03"));
        // Already in Japan's offset, so the day does not move; half past midnight is 12:30 AM on
        // the 12-hour clock.
        QCOMPARE(tvp::stamp("2024-05-03T00:30:00+09:00", "en", true), QString("05/03, 12:30 AM"));
        // A bare date is noon in Japan.
        QCOMPARE(tvp::jst("2024-05-03")->time(), QTime(12, 0));
        QCOMPARE(tvp::stamp("2024-05-03", "pt", true), QString("03/05, 12:00"));
        // An empty or unreadable time gives an empty text, unlike factoryDate(), which keeps what
        // it cannot read.
        QCOMPARE(tvp::stamp("", "pt", true), QString());
        QCOMPARE(tvp::stamp("soon", "pt", true), QString());
        // Without an offset the machine's zone counts.
        qputenv("TZ", "UTC");
        QCOMPARE(tvp::stamp("2024-05-03T08:05:00", "jp", true), QString("05/03 17:05"));
        qunsetenv("TZ");
        const QDateTime friday(QDate(2024, 5, 3), QTime(10, 0), Qt::UTC);
        QCOMPARE(tvp::clockDate(friday, "pt"), QString::fromUtf8("sex., 3 de mai."));
        QCOMPARE(tvp::clockDate(friday, "en"), QString("Fri, May 3"));
        QCOMPARE(tvp::clockDate(friday, "jp"), QString::fromUtf8("5月3日(金)"));
        // A language without a form of its own here takes the Japanese date.
        QCOMPARE(tvp::clockDate(friday, "tl"), QString::fromUtf8("5月3日(金)"));
        QCOMPARE(tvp::clockDate(QDateTime(QDate(2024, 12, 1), QTime(), Qt::UTC), "pt"),
                 QString::fromUtf8("dom., 1 de dez."));
    }

    // The last argument is the cell's width. The same short name gives 80 as an alert and 88.9 as
    // a purchase, while a long name with a person below it makes a movement 107.3 high. Fractional
    // heights are sums of doubles and are compared with a tolerance.
    void stockRowHeights()
    {
        const tvb::StockRow shortName = tvb::StockRow::fromJson(kjson::Object{{"name", "Disco"}});
        const QString longText = QStringLiteral("Eletrodo de solda E7018 3,2 mm para estruturas "
                                                "de aço carbono em obras de grande porte");
        const tvb::StockRow movement = tvb::StockRow::fromJson(
            kjson::Object{{"name", kjson::jstr(longText)}, {"person", "Ana Lima"}});
        QCOMPARE(tvp::rowHeight(tvp::Panel::Alerts, shortName, 366), 80.0);
        QCOMPARE(tvp::rowHeight(tvp::Panel::Movements, shortName, 425), 80.0);
        QVERIFY(qFuzzyCompare(tvp::rowHeight(tvp::Panel::Movements, movement, 425), 107.3));
        QVERIFY(qFuzzyCompare(tvp::rowHeight(tvp::Panel::Purchases, shortName, 366), 88.9));
        QVERIFY(qFuzzyCompare(tvp::rowHeight(tvp::Panel::Orders, shortName, 385), 88.9));
        QCOMPARE(tvp::spotRowHeight(shortName, 403), 62.0);
        const qint64 before = tvp::measures();
        QCOMPARE(tvp::rowHeight(tvp::Panel::Alerts, shortName, 366), 80.0);
        // Every call measures anew and adds one to the counter, even for a row just measured.
        // Keeping the heights is the board's task.
        QCOMPARE(tvp::measures(), before + 1);
    }

    void stockNameLinesFollowTheWrap()
    {
        // An alert row is 80 high with a one-line name and 86.8 with two; a cell of width w
        // leaves w - 89 - min(0.38 w, 130) for the name. A name that fits takes one line, any
        // other the lines of the wrap.
        const QFont font = tvb::font(tvp::stockTitle());
        const QFontMetricsF metrics(font);
        // A second, plain way to the line count, laid out by QTextLayout, against which
        // rowHeight() is compared. It answers 1 or 2: whether a second line can be created is
        // enough, because longer names are no higher than two lines.
        const auto wrapped = [&font, &metrics](const QString &text, qreal width) {
            // The small allowance lets a name exactly as wide as the line count as fitting in
            // spite of rounding in the widths.
            if (metrics.horizontalAdvance(text) <= width + 0.01)
                return 1;
            QTextLayout layout(text, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine first = layout.createLine();
            first.setLineWidth(width);
            const int lines = layout.createLine().isValid() ? 2 : 1;
            layout.endLayout();
            return lines;
        };
        const QString name = QStringLiteral("Chapa de aço SS400 6 mm para a estrutura");
        const qreal advance = metrics.horizontalAdvance(name);
        const QString trailing = name + QStringLiteral("      ");
        // The widths lie close around the name's measured advance, where a shortcut by measuring
        // and the real wrap are most likely to disagree.
        const struct {
            QString text;
            qreal width;
        } cases[] = {
            {name, advance + 2},
            {name, advance},
            {name, advance - 0.5},
            {name, advance - 3},
            {name, advance / 2},
            // The blanks hang past the line: one line while the rest fits.
            {trailing, advance + 1},
            {trailing, advance - 3},
            // One character wider than the line stays on one.
            {QStringLiteral("W"), 4},
            {QStringLiteral("e\u0301"), 2},
            // Soft hyphens, tabs and separators lay out otherwise than they measure.
            {QStringLiteral("Chapa\u00ADde\u00ADaço\u00ADSS400\u00ADestrutural"), 120},
            {QStringLiteral("Chapa\tde\taço\tSS400"), 60},
            {QStringLiteral("Chapa de aço\u2028SS400"), 400},
            {QStringLiteral("Chapa de aço\u2028SS400"), 40},
        };
        for (const auto &[text, width] : cases) {
            const tvb::StockRow row =
                tvb::StockRow::fromJson(kjson::Object{{"name", kjson::jstr(text)}});
            const qreal expected = wrapped(text, width) == 1 ? 80.0 : 86.8;
            // Turns the name's width back into the cell's. From 342 up the second deduction is
            // 130, so 400 needs 400 + 219 = 619. Below that it is 0.38 of the cell, leaving 0.62 w
            // - 89: for 120 the cell is 209 / 0.62, about 337.1.
            const qreal cell = width + 219 >= 342 ? width + 219 : (width + 89) / 0.62;
            QVERIFY2(qFuzzyCompare(tvp::rowHeight(tvp::Panel::Alerts, row, cell), expected),
                     qPrintable(text + QStringLiteral(" at ") + QString::number(width)));
        }
    }

    // Heights are given one per item, the groups hold indexes. Two lines of 88.9 come to 177.8 and
    // do not fit in 141.8, so each has its own page, and with an odd count the last line holds
    // item 12 alone.
    void stockPages()
    {
        // 13 orders in two columns: 7 lines, 1 a page in 141.8.
        QList<qreal> heights(13, 88.9);
        tvp::PageLayout layout = tvp::layoutPages(heights, 2, 141.8);
        QCOMPARE(layout.heights.size(), 7);
        QCOMPARE(layout.groups.size(), 7);
        QCOMPARE(layout.groups.last(), QList<int>{12});
        // Movements of 80 in 300: three a page.
        layout = tvp::layoutPages(QList<qreal>(7, 80), 1, 300);
        QCOMPARE(layout.groups, (QList<QList<int>>{{0, 1, 2}, {3, 4, 5}, {6}}));
        // A line taller than the box takes a page alone.
        layout = tvp::layoutPages({80, 400, 80}, 1, 300);
        QCOMPARE(layout.groups, (QList<QList<int>>{{0}, {1}, {2}}));
        // No rows give no groups at all, where pagesOf() counts an empty queue as one page.
        QCOMPARE(tvp::layoutPages({}, 1, 300).groups.size(), 0);
    }

    // A kind has three colours: strip, ground and text. An unknown kind still gets a look, so a
    // row or badge of a new kind can be drawn.
    void kindColours()
    {
        QCOMPARE(tvp::kindLook("shortage").strip, QColor(0xDC, 0x35, 0x52));
        QCOMPARE(tvp::kindLook("late").ground, QColor(0xFF, 0xE4, 0xE9));
        QCOMPARE(tvp::kindLook("partial").strip, QColor(0xC8, 0xD6, 0xE3));
        QCOMPARE(tvp::kindLook("whatever").ground, QColor(0xED, 0xF2, 0xF7));
        QCOMPARE(tvp::kindLook("linked").text, QColor(0x42, 0x5B, 0x71));
    }
};

// The heights and wraps above work with fonts, which need the application object that this macro's
// main creates first.
QTEST_MAIN(TstTvProductionLogic)
#include "tst_tv_production_logic.moc"
