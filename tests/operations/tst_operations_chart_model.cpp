/*
 * Pins the opschart functions that turn a chart answer into texts and points, and the layout and
 * colours the painter makes of those points. JSON literals are parsed by a helper and read into a
 * ChartPage, whose totals, funnel, scope and freshness are compared as the strings a user would
 * see. Plain lists of numbers go straight to KOpsChartGeometry::of with a style and a box size, so
 * that layout is checked in numbers, and one test looks at painted pixels. The tests hand no data
 * to each other, and the one that changes the process time zone sets it again before it ends.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/operations/model/operations_chart_model.h"
#include "screens/operations/ops_chart_painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <numbers>

// The operations chart's readings and the painter's geometry.

namespace {

// The parse result is dereferenced without a check, so callers pass well-formed JSON whose top
// level is an object. The object is returned by value and does not depend on the json argument.
kjson::Object object(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Labels come from the list size before each append: values({4, 2}) gives p0 with 4 and p1 with 2.
QList<opschart::Point> values(std::initializer_list<double> list)
{
    QList<opschart::Point> out;
    for (double v : list)
        out.append({QStringLiteral("p%1").arg(out.size()), v});
    return out;
}

// Finds a card by its label text, not by pointer, and returns a reference into kCards, so the
// result stays valid for the whole run. An unknown label ends the process in qFatal, which is why
// no return follows it.
const opschart::ChartCard &chartCard(const char *label)
{
    for (const opschart::ChartCard &s : opschart::kCards)
        if (QLatin1String(s.label) == QLatin1String(label))
            return s;
    qFatal("no chart card");
}

/// A read page in one line: the labels it kept, the scope, the freshness dates, the totals,
/// the funnel entries ("key count linked amount hours", "-" for none) and the points of three
/// cards.
QString describe(const opschart::ChartPage &page)
{
    QStringList labels = page.labels.keys();
    // Sorted so that the expected text does not depend on the order in which the container gives
    // its keys.
    labels.sort();
    QStringList parts;
    for (const QString &key : labels)
        parts.append(key + u'=' + page.labels.value(key));
    QStringList totals;
    for (double v : page.totals)
        totals.append(QString::number(v));
    QStringList funnel;
    // Keeps an absent value apart from a zero: no value prints "-", a value of 0 prints "0".
    const auto opt = [](const std::optional<double> &v) {
        return v ? QString::number(*v) : QStringLiteral("-");
    };
    for (const opschart::FunnelEntry &e : page.funnel)
        funnel.append(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(e.key, QString::number(e.count), opt(e.linked),
                               QString::number(e.amount), opt(e.hours)));
    QStringList points;
    // The first two cards read different fields of the same by_worker rows, hours and accounted;
    // the third is a timeline fed by daily_hours.
    for (const char *label : {"worker_hours", "worker_revenue", "daily_hours"}) {
        QStringList shown;
        for (const opschart::Point &p : page.pointsOf(chartCard(label)))
            shown.append(p.label + u':' + QString::number(p.value));
        points.append(shown.join(u','));
    }
    // The nine strings go in through one arg() call, so a percent sign inside a label or a date
    // text is not taken for another placeholder.
    return QStringLiteral("{%1} %2 %3..%4 %5/%6 [%7] [%8] [%9]")
        .arg(parts.join(u','), QString::number(page.ticketsCount), page.scopeStart, page.scopeEnd,
             page.salesDate, page.reportDate, totals.join(u','), funnel.join(u';'),
             points.join(u'|'));
}

// Japan is nine hours ahead of UTC the whole year, so hour 3 here is noon of the same day there,
// and hour 20 is 05:00 of the next day.
QDateTime utc(int y, int m, int d, int h)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::UTC);
}

} // namespace

class TstOperationsChartModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row holds a moment, a range name and the two expected dates. A null date stands for a
    // bound that quickRange leaves out, because the test turns an absent bound into QDate().
    void quickRangesFollowTheJapanDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // 2024-03-01 12:00 in Japan.
        QTest::newRow("yesterday on 1 March")
            << utc(2024, 3, 1, 3) << "yesterday" << QDate(2024, 2, 29) << QDate(2024, 2, 29);
        // The previous month crosses the year: from 15 January 2025 it is 1 to 31 December 2024.
        QTest::newRow("last month in January")
            << utc(2025, 1, 15, 3) << "last_month" << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        // A month runs to its last day, not to today: on 10 December the end is still 31 December.
        QTest::newRow("month in December")
            << utc(2024, 12, 10, 3) << "month" << QDate(2024, 12, 1) << QDate(2024, 12, 31);
        // A week starts on Monday and ends today, so on a Monday it is a single day, and on Sunday
        // 10 March it spans the 4th to the 10th.
        QTest::newRow("week on a Monday")
            << utc(2024, 3, 4, 3) << "week" << QDate(2024, 3, 4) << QDate(2024, 3, 4);
        QTest::newRow("week on a Sunday")
            << utc(2024, 3, 10, 3) << "week" << QDate(2024, 3, 4) << QDate(2024, 3, 10);
        // Like the month, the year is given in full, with an end that lies ahead of the current
        // day.
        QTest::newRow("year") << utc(2024, 3, 10, 3) << "year" << QDate(2024, 1, 1)
                              << QDate(2024, 12, 31);
        // 20:00 UTC is already the next day in Japan.
        QTest::newRow("today at 20:00 UTC")
            << utc(2024, 5, 31, 20) << "today" << QDate(2024, 6, 1) << QDate(2024, 6, 1);
        // The range "all" and a name that quickRange does not know give the same result: no start
        // and no end.
        QTest::newRow("all") << utc(2024, 5, 31, 20) << "all" << QDate() << QDate();
        QTest::newRow("unknown") << utc(2024, 5, 31, 20) << "decade" << QDate() << QDate();
    }
    void quickRangesFollowTheJapanDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, range);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // Whatever the machine's zone.
        const QByteArray zone = qgetenv("TZ");
        // New York is behind UTC while Japan is ahead, so the two often differ in date: 20:00 UTC
        // on 31 May is 16:00 that day in New York but already 1 June in Japan. A japanDate that
        // used the local date would fail the "today" row.
        qputenv("TZ", "America/New_York");
        // The C library takes up a changed TZ at tzset(), so each change of the variable is
        // followed by this call.
        tzset();
        const auto [from, to] = opschart::quickRange(range, opschart::japanDate(now));
        QCOMPARE(from.value_or(QDate()), start);
        QCOMPARE(to.value_or(QDate()), end);
        // toLocalTime() keeps the instant and changes only the zone it is expressed in, so the
        // Japanese date must equal the one worked out from the UTC form.
        const QDate local = opschart::japanDate(now.toLocalTime());
        qputenv("TZ", zone);
        tzset();
        QCOMPARE(local, opschart::japanDate(now));
    }

    // Hours keep two decimals; yen and values without a unit are rounded to whole numbers. Halves
    // go away from zero: 1234.5 becomes 1,235 and -2.5 becomes -3. The yen sign stands before the
    // minus, and thousands are separated by commas.
    void valuesShowInTheirUnit_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");
        QTest::newRow("hours") << 1234.5 << "h"
                               << "1,234.50 h";
        QTest::newRow("yen") << 1234567.5 << "¥"
                             << "¥1,234,568";
        QTest::newRow("yen half down") << -2.5 << "¥"
                                       << "¥-3";
        QTest::newRow("plain") << 1234.5 << ""
                               << "1,235";
        QTest::newRow("zero") << 0.0 << ""
                              << "0";
    }
    void valuesShowInTheirUnit()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(opschart::display(value, unit), text);
    }

    // The expected text is either the line made by describe() or the message of the exception that
    // fromJson throws, so refused and accepted answers share one table.
    void theAnswerIsReadOnce_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        const QString broken = QStringLiteral("Invalid Operations chart data");
        // An answer is refused as a whole when the chart is missing or an empty object, or when
        // the labels are missing or not an object.
        QTest::newRow("no chart") << QByteArray(R"({"labels":{"a":"A"}})") << broken;
        QTest::newRow("no labels") << QByteArray(R"({"chart":{"scope":{}}})") << broken;
        QTest::newRow("chart empty") << QByteArray(R"({"chart":{},"labels":{"a":"A"}})") << broken;
        QTest::newRow("labels a list")
            << QByteArray(R"({"chart":{"scope":{}},"labels":["A"]})") << broken;
        // A block of the wrong type does not refuse the answer; it reads as if it were empty.
        // Label values turn into text where they can: 7 becomes "7", while null and an object
        // become an empty text.
        QTest::newRow("blocks mistyped")
            << QByteArray(R"({"chart":{"scope":[],"freshness":"x","totals":3,"funnel":[],)"
                          R"("by_worker":{"worker":"w"}},"labels":{"a":null,"b":7,"c":{"d":1}}})")
            << QStringLiteral("{a=,b=7,c=} 0 .. / [0,0,0,0,0] [] [||]");
        // Mixed good and bad fields in one answer. Digits sent as text count as 0 (tickets_count
        // "12", hours "9"), yet the number 5 is accepted as the end text. 1e400 is past a double's
        // range and counts as 0. The funnel comes out in the page's own order, quotes before
        // outsourced, without the invoices text; a null linked is 0 but a missing one is "-". The
        // stray 7 among the workers is skipped, and the days stay as sent, d2 before d1.
        QTest::newRow("full")
            << QByteArray(R"({"chart":{"scope":{"tickets_count":"12","start":"2024-05-01",)"
                          R"("end":5},"freshness":{"max_sales_date":"2024-05-30"},)"
                          R"("totals":{"accounted_revenue_yen":1500,"hours":2.5,)"
                          R"("sales_records_count":1e400},)"
                          R"("funnel":{"outsourced":{"count":1},"quotes":{"count":4,"linked":null,)"
                          R"("total_amount":"9","hours":3},"invoices":"n/a"},)"
                          R"("by_worker":[{"worker":"w1","hours":2,"accounted":5},7,)"
                          R"({"worker":"w2","hours":"9","accounted":1}],)"
                          R"("daily_hours":[{"date":"d2","hours":1},{"date":"d1","hours":4}]},)"
                          R"("labels":{"stat_hours":"Hours"}})")
            << QStringLiteral(
                   "{stat_hours=Hours} 0 2024-05-01..5 2024-05-30/ [1500,0,2.5,0,0] "
                   "[quotes 4 0 0 3;outsourced 1 - 0 -] [w1:2,w2:0|w1:5,w2:1|d2:1,d1:4]");
    }
    // Both outcomes end up in the same string, so a wrongly accepted answer shows its content in
    // the failure message and a wrongly refused one shows the error.
    void theAnswerIsReadOnce()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QString shown;
        try {
            shown = describe(opschart::ChartPage::fromJson(answerOf(json)));
        } catch (const std::runtime_error &e) {
            shown = QString::fromUtf8(e.what());
        }
        QCOMPARE(shown, expected);
    }

    // The chart's figures read with the core reader of JSON numbers as they read with the
    // page's own rule (a finite JSON number as it is, anything else 0): every kind of value,
    // numbers past 64 bits and past a double's range, and a missing one.
    void onlyFiniteNumbersCount()
    {
        // The reference rule, written out here so that the core reader is compared with something
        // independent of it. A null pointer stands for a missing key.
        const auto own = [](const kjson::Value *value) {
            if (!value || !value->is_number())
                return 0.0;
            const double n = value->to_number<double>();
            return std::isfinite(n) ? n : 0.0;
        };
        // The numbers sit at the edges: f is the largest unsigned 64-bit integer, g the lowest
        // signed one, m the largest finite double and n the smallest positive one. The texts b, l
        // and p check that digits or blanks inside quotes are not converted.
        const kjson::Object row =
            object(R"({"a":12.5,"b":"123","c":true,"d":null,"e":-7,"f":18446744073709551615,)"
                   R"("g":-9223372036854775808,"h":1e400,"i":-1e400,"j":[1],"k":{"x":1},"l":" 4 ",)"
                   R"("m":1.7976931348623157e308,"n":5e-324,"o":false,"p":""})");
        for (const char *key : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                "n", "o", "p", "absent"})
            QCOMPARE(kjson::number(kjson::at(row, key)).value_or(0.0), own(kjson::at(row, key)));
        // The loop proves only that the two readers agree; these lines tie them to known numbers.
        QCOMPARE(kjson::number(kjson::at(row, "a")).value_or(0.0), 12.5);
        QCOMPARE(kjson::number(kjson::at(row, "b")).value_or(0.0), 0.0);
        QCOMPARE(kjson::number(nullptr).value_or(0.0), own(nullptr));
        // A total sent as a text of digits shows as zero.
        const QList<opschart::Pair> totals = opschart::totals(opschart::ChartPage::read(
            object(R"({"totals":{"accounted_revenue_yen":"123","hours":1234.5}})"),
            object(R"({"stat_revenue":"Revenue"})")));
        // Five totals come back although the chart holds two, so a figure that was not sent still
        // has its place. Index 0 is the revenue and index 2 the hours.
        QCOMPARE(totals.size(), 5);
        QCOMPARE(totals[0], (opschart::Pair{"Revenue", "¥0"}));
        QCOMPARE(totals[2].value, QStringLiteral("1,234.50 h"));
        // This total was not in the chart: it shows as a plain 0, without a unit.
        QCOMPARE(totals[4].value, QStringLiteral("0"));
    }

    // The parts are joined with a middle dot. The linked part appears whenever linked was sent,
    // even as 0, and a count of 0 gives 0% instead of a division by zero. An amount of 0 is left
    // out. Percentages are rounded: 31 of 48 is 64.6, shown as 65%.
    void funnelEntriesJoinTheirParts_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing linked")
            << QByteArray(R"({"count":0,"linked":0})") << "0 · 0/0 (0%)";
        QTest::newRow("count alone") << QByteArray(R"({"count":5,"total_amount":0})") << "5";
        QTest::newRow("linked and amount")
            << QByteArray(R"({"count":48,"linked":31,"total_amount":18400000})")
            << "48 · 31/48 (65%) · ¥18,400,000";
        QTest::newRow("hours") << QByteArray(R"({"count":9,"hours":640})") << "9 · 640.00 h";
    }
    void funnelEntriesJoinTheirParts()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, text);
        QCOMPARE(opschart::funnelValue(opschart::FunnelEntry::fromJson(object(entry))), text);
    }

    // The text "n/a" in place of an object drops that entry, while its neighbours keep their
    // order. Chip names come from the labels under "funnel_" plus the key.
    void aFunnelEntryThatIsNoObjectShowsNoChip()
    {
        const QList<opschart::Pair> pairs = opschart::funnel(opschart::ChartPage::read(
            object(
                R"({"funnel":{"quotes":{"count":2},"invoices":"n/a","outsourced":{"count":1}}})"),
            object(R"({"funnel_quotes":"Quotes","funnel_outsourced":"Outsourced"})")));
        QCOMPARE(pairs, (QList<opschart::Pair>{{"Quotes", "2"}, {"Outsourced", "1"}}));
    }

    // With one date known, the open end shows as "…"; with no date at all, the range is left out
    // together with its dot. In the freshness line both names stay, and a missing date shows as a
    // dash.
    void scopeAndFreshnessLines()
    {
        QCOMPARE(opschart::scope(
                     opschart::ChartPage::read(
                         object(R"({"scope":{"tickets_count":12,"start":"2024-05-01"}})"), {}),
                     "demands"),
                 QStringLiteral("12 demands · 2024-05-01 → …"));
        QCOMPARE(opschart::scope(
                     opschart::ChartPage::read(object(R"({"scope":{"tickets_count":3}})"), {}),
                     "demands"),
                 QStringLiteral("3 demands"));
        QCOMPARE(opschart::freshness(opschart::ChartPage::read(
                     object(R"({"freshness":{"max_sales_date":"2024-05-30"}})"),
                     object(R"({"data_freshness":"Data","stat_revenue":"Revenue",)"
                            R"("stat_reports":"Reports"})"))),
                 QStringLiteral("Data · Revenue 2024-05-30 · Reports —"));
    }

    // Fifteen workers with hours equal to their index, except that w9 gets 4 like w4. Sorted
    // downwards the values are 14 to 10, then 8 to 5, 4, 4 and 3, which makes twelve, so the last
    // kept value is 3. The trailing 7 and "x" are not objects and must not become points.
    void pointsKeepTheHighestInTheServersOrder()
    {
        QByteArray rows;
        for (int i = 0; i < 15; ++i)
            rows += QByteArray(i ? "," : "") + "{\"worker\":\"w" + QByteArray::number(i) +
                    "\",\"hours\":" + QByteArray::number(i == 9 ? 4 : i) + "}";
        const kjson::Object chart = object("{\"by_worker\":[" + rows + ",7,\"x\"]}");
        const QList<opschart::Point> top = opschart::points(chart, chartCard("worker_hours"));
        QCOMPARE(top.size(), 12);
        QCOMPARE(top.first().label, QStringLiteral("w14"));
        // Workers 4 and 9 worked the same hours: the server's order holds.
        const auto at = [&](const char *name) {
            return std::find_if(top.begin(), top.end(),
                                [&](const opschart::Point &p) { return p.label == name; }) -
                   top.begin();
        };
        QVERIFY(at("w4") < at("w9"));
        QCOMPARE(top.last().value, 3.0);
        // Timeline cards keep the server's order whatever their length.
        const kjson::Object days =
            object(R"({"daily_hours":[{"date":"d1","hours":1},{"date":"d2","hours":9}]})");
        const QList<opschart::Point> line = opschart::points(days, chartCard("daily_hours"));
        QCOMPARE(line, (QList<opschart::Point>{{"d1", 1}, {"d2", 9}}));
        // A chart without the card's rows gives an empty list, not an error.
        QVERIFY(opschart::points(object("{}"), chartCard("stage_hours")).isEmpty());
    }

    // The chosen type is a wish that each card may turn down. Worker and stage cards take "line";
    // the status and person cards stay bars for "line", though status takes "pie". The daily,
    // monthly and ticket cards keep their own style in these rows.
    void theTypeChoosesTheStyles_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("style");
        QTest::newRow("workers as line") << "worker_hours"
                                         << "line"
                                         << "line";
        QTest::newRow("stages as line") << "stage_hours"
                                        << "line"
                                        << "line";
        QTest::newRow("status reports stay bars") << "status_reports"
                                                  << "line"
                                                  << "bar";
        QTest::newRow("person demands stay bars") << "resp_demands"
                                                  << "line"
                                                  << "bar";
        QTest::newRow("status reports as pie") << "status_reports"
                                               << "pie"
                                               << "pie";
        QTest::newRow("daily stays line") << "daily_hours"
                                          << "pie"
                                          << "line";
        QTest::newRow("monthly stays bar") << "monthly_revenue"
                                           << "line"
                                           << "bar";
        QTest::newRow("tickets stay hbar") << "top_tickets_hours"
                                           << "doughnut"
                                           << "hbar";
    }
    void theTypeChoosesTheStyles()
    {
        QFETCH(QString, label);
        QFETCH(QString, type);
        QFETCH(QString, style);
        // The Latin-1 copy of the label lives until the end of this full expression, which is long
        // enough: chartCard only compares it and returns an entry of kCards.
        QCOMPARE(opschart::styleFor(chartCard(label.toLatin1().constData()), type), style);
    }

    // The order of the list is checked as well as its content. A view name that is not known gives
    // no cards.
    void overviewShowsSixCards()
    {
        QStringList labels;
        for (const opschart::ChartCard &s : opschart::cardsOf("overview"))
            labels.append(QLatin1String(s.label));
        QCOMPARE(labels, (QStringList{"worker_hours", "worker_revenue", "stage_hours",
                                      "status_reports", "daily_hours", "monthly_revenue"}));
        QCOMPARE(opschart::cardsOf("responsavel").size(), 3);
        QVERIFY(opschart::cardsOf("nothing").isEmpty());
    }

    // ---- painter geometry

    void narrowBoxesDrawNothing()
    {
        QVERIFY(KOpsChartGeometry::of(values({1, 2}), "bar", QSizeF(89, 230)).empty);
        QVERIFY(!KOpsChartGeometry::of(values({1, 2}), "bar", QSizeF(90, 230)).empty);
        QVERIFY(KOpsChartGeometry::of({}, "bar", QSizeF(600, 230)).empty);
    }

    // The scale runs from the lowest to the highest value, here -5 to 10, and five ticks split it
    // evenly: 15 / 4 is a step of 3.75. Pixel rows grow downwards, so the negative bar has its top
    // on the zero line and the positive one its bottom.
    void negativeValuesHangBelowTheZeroLine()
    {
        const KOpsChartGeometry g = KOpsChartGeometry::of(values({-5, 10}), "bar", {600, 230});
        QCOMPARE(g.lo, -5.0);
        QCOMPARE(g.hi, 10.0);
        QList<double> ticks;
        for (const KOpsChartGeometry::Tick &tick : g.ticks)
            ticks.append(tick.value);
        QCOMPARE(ticks, (QList<double>{-5, -1.25, 2.5, 6.25, 10}));
        QCOMPARE(g.bars[0].rect.top(), g.zero);
        QVERIFY(g.bars[0].rect.bottom() > g.zero);
        QCOMPARE(g.bars[1].rect.bottom(), g.zero);
    }

    // Equal zeros would leave a scale with no height, so the range is widened to 0 to 1. The bars
    // then have no height but keep their labels. A pie of zeros has no total to share out and is
    // marked blank.
    void allZerosSpanZeroToOne()
    {
        const KOpsChartGeometry g = KOpsChartGeometry::of(values({0, 0}), "bar", {600, 230});
        QCOMPARE(g.lo, 0.0);
        QCOMPARE(g.hi, 1.0);
        QCOMPARE(g.bars[0].rect.height(), 0.0);
        QVERIFY(g.bars[0].label);
        QVERIFY(KOpsChartGeometry::of(values({0, 0}), "pie", {300, 230}).blank);
    }

    void crowdedBarsLabelEveryKth()
    {
        QList<opschart::Point> forty;
        for (int i = 0; i < 40; ++i)
            forty.append({QString::number(i), double(i)});
        const KOpsChartGeometry g = KOpsChartGeometry::of(forty, "bar", {300, 230});
        // A 300 px box leaves 248 px for forty bars, which is 6.2 px each. Labels cannot fit at
        // that pitch, so one bar in nine gets one, about 56 px apart.
        QVERIFY(std::abs(g.slot - 6.2) < 1e-9);
        QCOMPARE(g.every, 9);
        QStringList labelled;
        for (const KOpsChartGeometry::Bar &bar : g.bars)
            if (bar.label)
                labelled.append(bar.label->text);
        QCOMPARE(labelled, (QStringList{"0", "9", "18", "27", "36"}));
    }

    // The band at the left is wider for horizontal bars, whose names stand beside them. It is 176
    // px in a 600 px box and 126 px, 42% of the width, in a 300 px box; upright bars get 44 px.
    void horizontalBarsKeepALabelBand()
    {
        QCOMPARE(KOpsChartGeometry::of(values({1, 2}), "hbar", {600, 100}).band, 176.0);
        QCOMPARE(KOpsChartGeometry::of(values({1, 2}), "hbar", {300, 100}).band, 126.0);
        QCOMPARE(KOpsChartGeometry::of(values({1, 2}), "bar", {600, 100}).band, 44.0);
    }

    // Shares use absolute values, so 1 and -1 each take half the circle instead of cancelling out
    // to a total of zero. The first sector starts at -π/2. A single point sweeps the full 2π, and
    // the radius is 0.44 of the box's shorter side, 230.
    void piesShareByAbsoluteValues()
    {
        const KOpsChartGeometry halves = KOpsChartGeometry::of(values({1, -1}), "pie", {300, 230});
        QCOMPARE(halves.sectors.size(), 2);
        QCOMPARE(halves.sectors[0].start, -std::numbers::pi / 2);
        QCOMPARE(halves.sectors[0].sweep, std::numbers::pi);
        QCOMPARE(halves.sectors[1].sweep, std::numbers::pi);
        const KOpsChartGeometry ring = KOpsChartGeometry::of(values({3}), "doughnut", {300, 230});
        QVERIFY(ring.ring);
        QCOMPARE(ring.sectors.size(), 1);
        QCOMPARE(ring.sectors[0].sweep, 2 * std::numbers::pi);
        QCOMPARE(ring.radius, 0.44 * 230);
    }

    // The palette repeats after sixteen colours: index 16 gives the colour of index 0, and 17 the
    // one after it.
    void theSeventeenthPointTakesTheFirstColour()
    {
        QCOMPARE(kOpsChartColor(0), QColor("#2563EB"));
        QCOMPARE(kOpsChartColor(16), QColor("#2563EB"));
        QCOMPARE(kOpsChartColor(17), QColor("#DC2626"));
    }

    // For each style, first is a pixel inside the shape of the value 4, and hole is one that must
    // stay background. With bars the hole lies past the end of the shorter bar, for the pie
    // outside the disc, and for the doughnut in the centre of the ring. Moving a margin or a
    // radius may mean choosing new pixels.
    void eachStylePaints_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("hole");
        // Bars of 4 and 2 in a 300 × 230 box; the pie and the ring centred at (150, 115).
        QTest::newRow("bar") << "bar" << QPoint(85, 150) << QPoint(230, 50);
        QTest::newRow("hbar") << "hbar" << QPoint(200, 50) << QPoint(240, 150);
        QTest::newRow("pie") << "pie" << QPoint(180, 60) << QPoint(5, 5);
        QTest::newRow("doughnut") << "doughnut" << QPoint(185, 50) << QPoint(150, 115);
    }
    void eachStylePaints()
    {
        QFETCH(QString, style);
        QFETCH(QPoint, first);
        QFETCH(QPoint, hole);
        KOperationsChartPainter painter(values({4, 2}), style, Qt::black, Qt::lightGray);
        QImage image(300, 230, QImage::Format_ARGB32);
        // A new QImage has undefined content, so the background has to be filled before a pixel
        // can be expected to be white.
        image.fill(Qt::white);
        {
            // The inner block destroys the QPainter, and so finishes the painting, before the
            // image is read.
            QPainter p(&image);
            painter.paintInto(p, QSizeF(300, 230));
        }
        QCOMPARE(QColor(image.pixel(first)), kOpsChartColor(0));
        QCOMPARE(QColor(image.pixel(hole)), QColor(Qt::white));
    }
};

QTEST_MAIN(TstOperationsChartModel)
#include "tst_operations_chart_model.moc"
