/*
 * Checks the report's line chart and donuts at three levels: computed geometry, painted pixels and
 * widgets laid out in a window. Chart data is mostly written as JSON text and read through
 * DprBlock::fromJson; small helpers then flatten the resulting lines and arcs into strings, so
 * that one comparison covers a whole result. Widgets made by dpr::element and dpr::block are
 * parented to a page of the test environment, which is rebuilt for each test. The line geometry is
 * computed for 600 x 170 throughout, so its numbers can be compared between tests.
 */
#include "screen_test_env.h"

#include "screens/monthly_report/dpr_blocks.h"
#include "screens/monthly_report/dpr_charts.h"
#include "screens/monthly_report/mr_donut.h"
#include "ui/kit/kit_label.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <numbers>

using area::monthly_report::DprBlock;

namespace {

kjson::Object parsed(const QByteArray &json)
{
    // Malformed text leaves the optional empty and is passed on as a null pointer, so the optional
    // is not dereferenced.
    const std::optional<kjson::Value> value = kjson::parse(json);
    return kjson::object(value ? &*value : nullptr);
}

/// A chart of `labels` x labels from 0 to 100 with one series of `values` (JSON text).
dpr::LineChartData chartOf(int labels, const QByteArray &values, const QByteArray &range = {})
{
    // With 0 labels the loop adds nothing and `x` stays an empty JSON list; with 3 it becomes
    // ["0","1","2"].
    QByteArray x = "[";
    for (int i = 0; i < labels; ++i)
        x += (i ? ",\"" : "\"") + QByteArray::number(i) + "\"";
    x += "]";
    // `range` is pasted in as bare members without braces and replaces both limits, so it has to
    // name "min" and "max" itself. `values` has to be a complete JSON list.
    return dpr::lineChartData(
        DprBlock::fromJson(parsed("{" + (range.isEmpty() ? "\"min\":0,\"max\":100" : range) +
                                  ",\"x\":" + x + ",\"series\":[{\"values\":" + values + "}]}")));
}

// Writes points as x:y, with a space between points and a bar between lines. No lines and a single
// line without points both give an empty text.
QString pointsOf(const dpr::LineGeometry &geometry)
{
    QStringList lines;
    for (const dpr::LineGeometry::Line &line : geometry.lines) {
        QStringList points;
        for (const QPointF &p : line.points)
            points << QStringLiteral("%1:%2").arg(p.x()).arg(p.y());
        lines << points.join(u' ');
    }
    return lines.join(u'|');
}

// Writes each arc as start+sweep in whole degrees. Rounding hides the floating-point error of the
// radians; -90 is twelve o'clock, and a positive sweep runs clockwise.
QString arcsOf(const QList<dpr::Arc> &arcs)
{
    QStringList out;
    for (const dpr::Arc &arc : arcs)
        out << QStringLiteral("%1+%2")
                   .arg(std::lround(arc.start * 180 / std::numbers::pi))
                   .arg(std::lround(arc.sweep * 180 / std::numbers::pi));
    return out.join(u' ');
}

} // namespace

class TstDprCharts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, and cleanup() after it, so
    // widgets parented to a page do not outlive their test.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    void theLineChartPlacesValuesAndPositions()
    {
        const dpr::LineGeometry five = dpr::lineGeometry(chartOf(5, "[0,0,50]"), QSizeF(600, 170));
        // The plot leaves 52 on the left for the tick labels, 8 at the top and right, and 20
        // below: 600 - 52 - 8 = 540 and 170 - 8 - 20 = 142.
        QCOMPARE(five.plot, QRectF(52, 8, 540, 142));
        // Five labels make four steps of 540 / 4 = 135, so the third stands at 52 + 2 * 135 = 322.
        QCOMPARE(five.xs[2], 322.0);
        // 50 is half of the range, so it lies half the height above the bottom edge: 150 - 71 =
        // 79.
        QCOMPARE(five.lines[0].points[2], QPointF(322, 79));
        // An empty range counts as one: the minimum stands on the plot's bottom edge.
        const dpr::LineGeometry flat =
            dpr::lineGeometry(chartOf(2, "[10]", "\"min\":10,\"max\":10"), QSizeF(600, 170));
        // (10 - 10) / 1 puts the point at 8 + 142 = 150; with the real range of 0 this would be 0
        // / 0.
        QCOMPARE(flat.lines[0].points[0].y(), 150.0);
        // A single label stands in the middle.
        QCOMPARE(dpr::lineGeometry(chartOf(1, "[1]"), QSizeF(600, 170)).xs[0], 322.0);
        // A value outside the range is drawn outside the plot.
        QCOMPARE(dpr::lineGeometry(chartOf(2, "[200]"), QSizeF(600, 170)).lines[0].points[0].y(),
                 8.0 - 142.0);
    }

    void xLabelsThinOutFromNine_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("8") << 8 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        // From nine labels on, every second one is shown. The last position, 8, is even and so is
        // already among them.
        QTest::newRow("9") << 9 << QList<int>{0, 2, 4, 6, 8};
        // The even positions end at 10, so the last label, 11, is added to keep the end of the
        // axis named.
        QTest::newRow("12") << 12 << QList<int>{0, 2, 4, 6, 8, 10, 11};
        QTest::newRow("0") << 0 << QList<int>{};
    }
    void xLabelsThinOutFromNine()
    {
        QFETCH(int, labels);
        QFETCH(QList<int>, shown);
        // The labels thin out by their count alone, so the series can stay empty.
        QCOMPARE(dpr::lineGeometry(chartOf(labels, "[]"), QSizeF(600, 170)).shownLabels, shown);
    }

    void seriesBreakAtGaps_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QString>("lines");
        // Positions of 5 labels at 600: 52, 187, 322, 457, 592; 0 → 150, 100 → 8.
        QTest::newRow("gap") << 5 << QByteArray("[0,null,100,0]") << "52:150|322:8 457:150";
        // A series value has to be a JSON number. The text "3" ends the line just as null does,
        // unlike ticks and slices, which accept numeric texts.
        QTest::newRow("numeric text is a gap")
            << 5 << QByteArray("[0,\"3\",0]") << "52:150|322:150";
        // Two labels stand at the plot's edges, 52 and 592; the third and fourth values have no
        // position and are dropped.
        QTest::newRow("more values than labels")
            << 2 << QByteArray("[0,100,0,0]") << "52:150 592:8";
        QTest::newRow("fewer values") << 5 << QByteArray("[100]") << "52:8";
        // Without labels there is no x position for any value, so nothing is drawn.
        QTest::newRow("no labels") << 0 << QByteArray("[1,2]") << "";
    }
    void seriesBreakAtGaps()
    {
        QFETCH(int, labels);
        QFETCH(QByteArray, values);
        QFETCH(QString, lines);
        QCOMPARE(pointsOf(dpr::lineGeometry(chartOf(labels, values), QSizeF(600, 170))), lines);
    }

    void ticksAndSlicesReadNumericTexts()
    {
        const dpr::LineChartData data = dpr::lineChartData(DprBlock::fromJson(
            parsed("{\"min\":0,\"max\":100,\"ticks\":[{\"v\":\"50\",\"label\":\"half\"},"
                   "{\"v\":\"x\"}],\"series\":[{\"color\":\"nope\"}]}")));
        QCOMPARE(data.ticks[0].value, 50.0);
        // A text that is no number reads as 0, and the tick stays in the list.
        QCOMPARE(data.ticks[1].value, 0.0);
        // An unreadable colour falls back to the opaque blue 245AC0; rgba() puts alpha in the top
        // byte.
        QCOMPARE(data.series[0].color.rgba(), 0xFF245AC0u);
        const dpr::LineGeometry g = dpr::lineGeometry(data, QSizeF(600, 170));
        QCOMPARE(g.ticks[0].y, 79.0);
        QCOMPARE(g.ticks[0].label, QStringLiteral("half"));
    }

    void donutsSweepClockwiseFromTwelve()
    {
        // The zero slice gives no arc. The others get 1 / 2 of the circle each: from -90 over 180
        // degrees, then from 90 over the remaining 180.
        QCOMPARE(arcsOf(dpr::donutArcs({1, 0, 1}, {Qt::red, Qt::green, Qt::blue})),
                 QStringLiteral("-90+180 90+180"));
        QVERIFY(dpr::donutArcs({0, 0}, {}).isEmpty());
        QVERIFY(dpr::donutArcs({}, {}).isEmpty());
        // A negative value is left out of the total too: 2 + 2 = 4, so each remaining slice gets
        // half. Counting the -1 would make the sweeps overrun the circle.
        QCOMPARE(arcsOf(mr::donutArcs({{2, Qt::red}, {-1, Qt::green}, {2, Qt::blue}})),
                 QStringLiteral("-90+180 90+180"));
        QVERIFY(mr::donutArcs({{0, Qt::red}, {-3, Qt::green}}).isEmpty());
        // A slice value may be a numeric text.
        QWidget *element = dpr::element(
            DprBlock::fromJson(
                parsed("{\"type\":\"donut\",\"slices\":[{\"value\":\"3\",\"color\":\"#FF0000\"},"
                       "{\"value\":1,\"color\":\"#0000FF\"}]}")),
            {});
        element->setParent(m_env->navigator->pageAt(0));
        auto *ring = element->findChild<dpr::Donut *>();
        // 3 of 4 gives 270 degrees from -90, so the second slice starts at 180 and sweeps the last
        // 90.
        QCOMPARE(arcsOf(ring->arcs()), QStringLiteral("-90+270 180+90"));
    }

    void theRingsArePainted()
    {
        // The dashboard ring: red to the right of twelve; the report's pale ring when empty.
        dpr::Donut filled({1, 1}, {QColor(0xFF, 0, 0), QColor(0, 0, 0xFF)});
        QImage image(132, 132, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it needs a fill before anything is painted over
        // it.
        image.fill(Qt::white);
        filled.render(&image);
        // int(18.48) = 18 is the ring's thickness, so the first pixel checked is (100, 23). It
        // lies 34 right of and 43 above the centre (66, 66), about 55 away and inside the ring.
        // The second mirrors it through the centre.
        const int s = int(0.14 * 132);
        QCOMPARE(image.pixelColor(100, s / 2 + 14).rgb(), QColor(0xFF, 0, 0).rgb());
        QCOMPARE(image.pixelColor(32, 132 - s / 2 - 14).rgb(), QColor(0, 0, 0xFF).rgb());
        mr::KMrDonut empty({{0, Qt::red}});
        empty.resize(100, 100);
        QImage pale(100, 100, QImage::Format_ARGB32);
        pale.fill(Qt::white);
        empty.render(&pale);
        // The only slice is 0, so there are no arcs and the ring shows its pale colour, here near
        // twelve o'clock.
        QCOMPARE(pale.pixelColor(50, 11).rgb(), QColor(0xE2, 0xE8, 0xF0).rgb());
    }

    void theLegendStandsBesideTheRingFrom360()
    {
        const kjson::Object element =
            parsed("{\"type\":\"donut\",\"total\":\"10\",\"slices\":[{\"value\":1,\"label\":\"A\","
                   "\"text\":\"1\"},{\"value\":2,\"label\":\"B\",\"text\":\"2\"}]}");
        // The two widths lie on either side of the switch: at 359 the legend goes below the ring,
        // at 360 beside it.
        for (int width : {359, 360}) {
            QWidget *view = dpr::element(DprBlock::fromJson(element), {});
            view->setParent(m_env->navigator->pageAt(0));
            // The height depends on the width, since the stacked form needs room for both parts.
            view->setGeometry(0, 0, width, view->heightForWidth(width));
            view->show();
            kDrainEvents();
            QWidget *ring = view->findChild<QWidget *>(QStringLiteral("dpr_donut_ring"));
            QWidget *legend = view->findChild<QWidget *>(QStringLiteral("dpr_donut_legend"));
            if (width >= 360) {
                // QRect::right() is x + width - 1, so the 1 leads to the real edge and 18 is the
                // gap. bottom() below works the same way, with a gap of 10.
                QCOMPARE(legend->x(), ring->geometry().right() + 1 + 18);
            } else {
                QCOMPARE(legend->x(), 0);
                QCOMPARE(legend->y(), ring->geometry().bottom() + 1 + 10);
            }
        }
    }

    void aChartBlockShowsItsSummaryAndAlwaysItsTableSection()
    {
        const kjson::Object block =
            parsed("{\"type\":\"chart\",\"title\":\"Sales\",\"x\":[\"a\",\"b\"],\"table\":[],"
                   "\"table_label\":\"Data\",\"summary_head\":[\"S\",\"P\"],"
                   "\"summary\":[{\"label\":\"L\",\"prev\":\"1\",\"cur\":\"2\",\"delta\":\"+1\"}],"
                   "\"extra\":[{\"type\":\"note\",\"text\":\"Extra\"}]}");
        QWidget *view = dpr::block(DprBlock::fromJson(block), {});
        view->setParent(m_env->navigator->pageAt(0));
        view->setGeometry(0, 0, 600, 600);
        view->show();
        kDrainEvents();
        QVERIFY(view->findChild<dpr::LineChart *>());
        QCOMPARE(view->findChild<dpr::LineChart *>()->height(), 170);
        // The block's "table" is an empty list, yet its section has to be there.
        QWidget *section = view->findChild<QWidget *>(QStringLiteral("dpr_chart_table"));
        QVERIFY(section);
        QStringList texts;
        // Texts live in two kinds of widget, labels and figures, so both are collected before
        // looking for the expected ones.
        for (KKitLabel *l : view->findChildren<KKitLabel *>())
            texts << l->text();
        for (dpr::Figure *f : view->findChildren<dpr::Figure *>())
            texts << f->text();
        for (const char *expected : {"Sales", "S", "P", "L", "2", "+1", "Data", "Extra"})
            QVERIFY2(texts.contains(QString::fromLatin1(expected)), expected);
    }
};

// The class with Q_OBJECT is declared in this source and not in a header, so the .moc include has
// to follow it.
QTEST_MAIN(TstDprCharts)
#include "tst_dpr_charts.moc"
