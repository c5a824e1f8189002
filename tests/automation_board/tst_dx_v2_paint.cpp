// The dashboard's painters (day chart, sparkline, glass edge) and the area's routes.
#include "test_support.h"

#include "nav/area_registry.h"
#include "nav/screen_registry.h"
#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "shell/services.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtTest>

namespace {

// Builds the JSON object a record is read from. QByteArray copies the text up to its terminating
// null, so callers may pass constData() of a temporary.
kjson::Object obj(const char *text)
{
    return kjson::parse(QByteArray(text)).value().as_object();
}

// Width of one hour in plan coordinates, about 40.17. The 24 slots start at x 18 and end at 982,
// so hour h begins at 18 + h * kSlot.
constexpr double kSlot = 964.0 / 24;

} // namespace

using area::automation_board::DxHoursRecord;

class TstDxV2Paint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyDay()
    {
        const DxDayPainter day{{}, 5, {}};
        const DxDayPainter::Plan plan = day.plan();
        // With no counts the scale stays at 1 instead of 0, which keeps the division by it valid.
        QCOMPARE(plan.scale, 1.0);
        QVERIFY(plan.bars.isEmpty());
        QCOMPARE(plan.labels, (QStringList{"00", "03", "06", "09", "12", "15", "18", "21"}));
        QCOMPARE(plan.labelAt.first(), QPointF(20, 118));
        // The band covers the slot of the current hour: for hour 5 it runs from about 218.8 to
        // 259.
        QCOMPARE(plan.band.left(), 18 + 5 * kSlot);
        QCOMPARE(plan.band.right(), 18 + 6 * kSlot);
        QCOMPARE(plan.band.top(), 4.0);
        QCOMPARE(plan.band.bottom(), 104.0);
        // A flat line on the baseline from hour 0 to the current hour.
        QCOMPARE(plan.started.size(), 6);
        for (const QPointF &p : plan.started)
            QCOMPARE(p.y(), 102.0);
        QCOMPARE(plan.baseline, QLineF(18, 102, 982, 102));
        // It paints whatever the fonts.
        QImage image(500, 60, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, so it is filled before anything is painted on
        // it.
        image.fill(Qt::transparent);
        QPainter p(&image);
        day.paint(p, QSizeF(image.size()));
    }

    void startedLine_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("points");
        // At hour 0 there would be a single point, which makes no line, so the plan leaves it
        // empty. From hour 1 on there is one point for each hour up to and including the current
        // one.
        QTest::newRow("hour 0") << 0 << 0;
        QTest::newRow("hour 1") << 1 << 2;
        QTest::newRow("hour 23") << 23 << 24;
    }
    void startedLine()
    {
        QFETCH(int, hour);
        QFETCH(int, points);
        const DxDayPainter day{DxHoursRecord::fromJson(obj("{\"started\":[4,2]}")), hour, {}};
        const DxDayPainter::Plan plan = day.plan();
        QCOMPARE(plan.started.size(), points);
        if (points > 0) {
            // The points sit in the middle of their slots. The largest count, 4, sets the scale
            // and so reaches the full 90 units above the baseline, y 12.
            QCOMPARE(plan.started.first(), QPointF(18 + kSlot / 2, 102 - 90.0));
            QCOMPARE(plan.started.last().x(), 18 + hour * kSlot + kSlot / 2);
        }
    }

    void bars()
    {
        // Six entries too many, with a 500 at index 26 that would flatten every bar if it reached
        // the scale.
        QList<int> longSeries(30, 1);
        longSeries[26] = 500;
        QString list;
        for (const int v : longSeries)
            list += (list.isEmpty() ? "" : ",") + QString::number(v);
        // Hour 0 stacks 2 + 1 and hour 1 has 3 failed, so both columns come to 3, the expected
        // scale. The text in place of the builds_fail list must yield no bar.
        const QByteArray hours = "{\"done\":[2,0],\"failed\":[1,3],\"builds_ok\":[0,1],"
                                 "\"builds_fail\":\"x\",\"started\":[" +
                                 list.toLatin1() + "]}";
        const DxDayPainter day{DxHoursRecord::fromJson(obj(hours.constData())), 3, {}};
        const DxDayPainter::Plan plan = day.plan();
        // Entries beyond the 24th do not count, not even for the scale.
        QCOMPARE(plan.scale, 3.0);
        // Hour 0: done 2 under failed 1 on top; hour 1: failed alone from the baseline, builds.
        QCOMPARE(plan.bars.size(), 4);
        QCOMPARE(plan.bars[0].rect.bottom(), 102.0);
        // Done takes 2/3 of 90, so it rises 60 units from 102 to 42, and failed starts there.
        QCOMPARE(plan.bars[0].rect.top(), 102 - 2 / 3.0 * 90);
        QCOMPARE(plan.bars[1].color, dx_palette::color(dx_palette::kRed));
        QCOMPARE(plan.bars[1].rect.bottom(), plan.bars[0].rect.top());
        QCOMPARE(plan.bars[2].rect.bottom(), 102.0);
        QCOMPARE(plan.bars[2].rect.top(), 12.0);
        QCOMPARE(plan.bars[2].rect.left(), 18 + kSlot + 3);
        // Builds stand beside the done and failed column, 0.46 of a slot further right: about 79.6
        // against 61.2 in hour 1.
        QCOMPARE(plan.bars[3].rect.left(), 18 + kSlot + 3 + 0.46 * kSlot);
    }

    void hourNow_data()
    {
        QTest::addColumn<QString>("snapshot");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<int>("hour");
        // A day that starts after now gives hour 0, not a negative one.
        QTest::newRow("day0 ahead") << "{\"day0\":5000}" << qint64(1000) << 0;
        // Without day0 the hour is held at 23, the last slot of the chart.
        QTest::newRow("no day0") << "{}" << qint64(1746975600) << 23;
        // day0 may also arrive as text. 10859 seconds after it is 3 full hours, and the remaining
        // 59 seconds are dropped.
        QTest::newRow("mid-day") << "{\"day0\":\"1000\"}" << qint64(1000 + 3 * 3600 + 59) << 3;
    }
    void hourNow()
    {
        QFETCH(QString, snapshot);
        QFETCH(qint64, now);
        QFETCH(int, hour);
        QCOMPARE(DxDayPainter::hourNow(
                     DxV2Page::fromJson(obj(snapshot.toLatin1().constData())).day0, now),
                 hour);
    }

    void sparkline()
    {
        QWidget parent;
        // One value cannot form a line, so the widget is held to zero size and takes no room.
        QWidget *one = dxSpark({40}, dx_palette::kCyan, 22, &parent);
        QCOMPARE(one->sizeHint().height() <= 0 || one->maximumHeight() == 0, true);
        QCOMPARE(one->maximumSize(), QSize(0, 0));
        QWidget *two = dxSpark({0, 100}, dx_palette::kCyan, 22, &parent);
        // The widget is 4 taller than the 22 asked for.
        QCOMPARE(two->height(), 26);
        const DxSparkPainter spark{{0, 100, 150}, dx_palette::kCyan, 100.0};
        const QPolygonF line = spark.points(QSizeF(200, 22));
        // Two units stay free above and below, so height 22 maps 0 to y 20 and the top value, 100,
        // to y 2. x spreads evenly from 0 to the full width.
        QCOMPARE(line[0], QPointF(0, 20));
        QCOMPARE(line[1], QPointF(100, 2));
        // Values above a given top are not clamped: 150 lands at 20 - 1.5 * 18 = -7, above the
        // area.
        QVERIFY(line[2].y() < 0);
        QCOMPARE(line[2].x(), 200.0);
        // Without a top, the largest value (at least 1) is the top.
        const DxSparkPainter own{{0, 0}, dx_palette::kCyan, std::nullopt};
        // Both values are 0, so the top becomes 1 and the line lies at 10 - 2 = 8 without a
        // division by zero.
        QCOMPARE(own.points(QSizeF(10, 10))[1].y(), 8.0);
        QVERIFY(DxSparkPainter({{5}, 0, {}}).points(QSizeF(10, 10)).isEmpty());
        QVERIFY(spark.shouldRepaint(DxSparkPainter{{1, 2}, dx_palette::kCyan, 100.0}));
        QVERIFY(!spark.shouldRepaint(spark));
    }

    void glassEdgeNeedsASize()
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            // A default QSizeF is invalid, with width and height -1, and must leave the image
            // untouched. The inner block ends the painter before the pixel is read.
            DxGlassBorderPainter{14}.paint(p, QSizeF());
        }
        QCOMPARE(image.pixel(0, 20), 0u);
        {
            QPainter p(&image);
            DxGlassBorderPainter{14}.paint(p, QSizeF(40, 40));
        }
        // Only the alpha is checked, at the middle of the left edge, so the colour of the border
        // can change freely.
        QVERIFY(qAlpha(image.pixel(0, 20)) > 0);
    }

    void routesAndWebLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("operations") << "/modules/developer/dx_operations" << true;
        QTest::newRow("operations page") << "/system/modules/developer/dx_operations.php" << true;
        QTest::newRow("index") << "/modules/dx_v2/index.php" << true;
        QTest::newRow("folder") << "/modules/dx_v2/" << true;
        // The path is the one from the first row, so the query alone keeps this link from opening
        // the screen.
        QTest::newRow("television") << "/modules/developer/dx_operations?tv=1" << false;
        // The path has to match as a whole; a known path as its beginning is not enough.
        QTest::newRow("other") << "/modules/developer/dx_operations_old" << false;
    }
    void routesAndWebLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        KTestRoot root;
        const KAreaRegistry &areas = root.services().areas();
        QVERIFY2(areas.conflicts().isEmpty(), qPrintable(areas.conflicts().join(u'\n')));
        QVERIFY(areas.route(QStringLiteral("dx_v2")));
        QVERIFY(areas.factory(QStringLiteral("DxV2Screen")));
        QVERIFY(!areas.isPending(QStringLiteral("DxV2Screen")));
        const std::optional<KWebTarget> target = areas.webTarget(link);
        // has_value() comes first because a link may have no target at all. A link that leads to
        // another screen also counts as not opening this one.
        QCOMPARE(target.has_value() && target->className == u"DxV2Screen", opens);
        if (opens)
            QCOMPARE(kjson::integer(target->values, "periodSeconds"), qint64(10));
    }
};

// The sparkline test creates widgets, which need a QApplication; this macro sets it up before the
// tests run.
QTEST_MAIN(TstDxV2Paint)
#include "tst_dx_v2_paint.moc"
