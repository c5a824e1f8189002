/*
 * Checks the series chart from JSON input to painted pixels and user input. Blocks come from
 * inline JSON or a fixture file; KSeriesBlock reads them into labels, series, a value range and
 * readout text, KPageSeriesPlot turns those into tick texts, x positions and lines, and
 * KPageSeriesChart adds a selected index driven by mouse and keys. Static functions are compared
 * directly, painting is judged by rendering a plot into an image and counting pixels, and
 * selection tests show a window and send it events. No widget is shared between tests.
 */
#include "../kit/kit_test_util.h"
#include "test_support.h"

#include "core/json.h"
#include "ui/blocks/block_palette.h"
#include "ui/charts/page_series_chart.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// The parse result is dereferenced at once, so callers must pass text that parses and has an
// object at the top level.
kjson::Object parsed(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// Several expected values depend on this file: it has to hold six labels, so that End lands on
// index 5, and the label at index 1 has to be Feb.
kjson::Object fixture()
{
    return kFixtureJson(QStringLiteral("blocks/series_chart.json")).as_object();
}

// Sales with its own texts, Costs one value short of the labels.
kjson::Object shortSeries()
{
    // The JSON escape takes exactly four hex digits, 00a5, so the last display text reads ¥1,200
    // and the 1 behind the escape is an ordinary digit.
    return parsed("{\"labels\":[\"Jan\",\"Feb\",\"Mar\"],\"series\":["
                  "{\"label\":\"Sales\",\"tone\":\"blue\",\"values\":[1000,900,1200],"
                  "\"display\":[\"1.000\",\"900\",\"\\u00a51,200\"]},"
                  "{\"label\":\"Costs\",\"tone\":\"red\",\"values\":[500,700]}]}");
}

/// A chart in a window of the given width.
struct Shown {
    QWidget window;
    // Not owned here: adding it to the window's layout makes the window its parent, so it is
    // deleted together with the window.
    KPageSeriesChart *chart;

    explicit Shown(kjson::Object block, int width = 600)
    {
        chart = new KPageSeriesChart(std::move(block));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(chart);
        // The stretch takes the height left over in the 500 pixel window, so the chart is not
        // pulled taller than it asks to be.
        layout->addStretch(1);
        kShowAt(&window, width, 500);
    }
};

// The pixels the plot paints by itself (no background), at `width`.
int paintedPixels(KPageSeriesPlot *plot, int width)
{
    // The plot keeps this size after the call, so a caller that goes on using it works with the
    // new width.
    plot->resize(width, KPageSeriesPlot::kHeight);
    QImage image(plot->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out DrawWindowBackground. With the background drawn,
    // pixels the plot never touched could count as painted and a result of 0 would mean nothing.
    plot->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return painted;
}

// Sends a move with no button held, straight to the widget and synchronously, so the selection can
// be checked on the next line. Qt drops such moves for widgets without mouse tracking, so the plot
// has to have tracking on for this to reach it.
void hover(QWidget *widget, QPointF pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name without the suffix. Column names and types there must match the QFETCH
// lines of its partner.
class TstPageSeriesChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tickLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("text");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("zero") << 0.0 << 1.0 << "0";
        QTest::newRow("1500") << 1500.0 << 500.0 << "1.5k";
        QTest::newRow("2500") << 2500.0 << 2500.0 << "2.5k";
        QTest::newRow("3000") << 3000.0 << 1000.0 << "3k";
        // Divided by a thousand this is 12.345, which is cut to one decimal.
        QTest::newRow("12345") << 12345.0 << 4115.0 << "12.3k";
        QTest::newRow("million") << 1000000.0 << 500000.0 << "1M";
        QTest::newRow("half") << 0.5 << 0.25 << "0.5";
        QTest::newRow("third") << 1.0 / 3 << 1.0 / 3 << "0.33";
        // Trailing zeros go: beside ticks such as 0.33 this one still reads 1, not 1.00.
        QTest::newRow("one by thirds") << 1.0 << 1.0 / 3 << "1";
        // At this step the value rounds to zero, and the text must not keep the minus sign.
        QTest::newRow("minus zero") << -0.001 << 0.5 << "0";
        QTest::newRow("negative k") << -2500.0 << 1250.0 << "-2.5k";
        QTest::newRow("tiny step, big value") << 7.0 << 0.0000001 << "7";
        // A step that is zero, negative or not finite gives no usable scale, so the text is a dash
        // even though the value itself is a plain 5.
        QTest::newRow("zero step") << 5.0 << 0.0 << "—";
        QTest::newRow("exponential") << 0.0000001 << 0.00000001 << "1.0e-7";
        // Zero stays a bare 0 even at a step so small that its neighbours are written with an
        // exponent.
        QTest::newRow("exponential zero") << 0.0 << 0.00000001 << "0";
        QTest::newRow("nan value") << nan << 1.0 << "—";
        QTest::newRow("nan step") << 1.0 << nan << "—";
        QTest::newRow("infinite") << inf << 1.0 << "—";
        QTest::newRow("negative step") << 1.0 << -1.0 << "—";
    }
    void tickLabels()
    {
        QFETCH(double, value);
        QFETCH(double, step);
        QFETCH(QString, text);
        QCOMPARE(kPageChartTickLabel(value, step), text);
    }

    void valuesReadAsNumbersOrZero()
    {
        // Covers the kinds of value a list may hold. A numeric string counts as its number; "abc",
        // null and true become 0, and so does "1e999", which is too large for a double. The bad
        // entries keep their places, so later values still line up with their labels.
        const kjson::Object block =
            parsed("{\"labels\":[\"a\",null,3],\"series\":[{\"values\":[\"12.5\",\"abc\",7,null,"
                   "\"1e999\",true]},\"not a series\",{\"label\":5,\"tone\":\"Blue\"}]}");
        QCOMPARE(KSeriesBlock::labels(block),
                 (QStringList{QStringLiteral("a"), QStringLiteral("null"), QStringLiteral("3")}));
        const QList<KSeriesBlock::Series> series = KSeriesBlock::series(block);
        // Three entries went in; the bare string is skipped and does not become an empty series.
        QCOMPARE(series.size(), 2);
        QCOMPARE(series.at(0).values, (QList<double>{12.5, 0, 7, 0, 0, 0}));
        // This series names no tone, so it gets the same green that an unknown tone falls back to.
        QCOMPARE(series.at(0).color, KBlockPalette::kSeriesGreen);
        QCOMPARE(series.at(1).label, QStringLiteral("5"));
        QCOMPARE(series.at(1).color, KBlockPalette::kSeriesGreen); // tones are case-sensitive
        QVERIFY(series.at(1).values.isEmpty());
    }

    void partsThatAreNotListsCountAsAbsent()
    {
        // Each part has the wrong type: a string for labels and display, an object for values. The
        // series itself is still an object and is kept, only with empty lists.
        const kjson::Object block =
            parsed("{\"labels\":\"Jan\",\"series\":[{\"label\":\"S\",\"values\":{\"0\":1},"
                   "\"display\":\"x\"}]}");
        QVERIFY(KSeriesBlock::labels(block).isEmpty());
        const QList<KSeriesBlock::Series> series = KSeriesBlock::series(block);
        QCOMPARE(series.size(), 1);
        QVERIFY(series.at(0).values.isEmpty());
        QVERIFY(series.at(0).display.isEmpty());
        QVERIFY(KSeriesBlock::series(parsed("{\"series\":{\"label\":\"S\"}}")).isEmpty());
    }

    void noLabelsShowsLegendAndAnEmptyPlot()
    {
        Shown shown(parsed("{\"series\":[{\"label\":\"Sales\",\"values\":[1,2]}]}"));
        KPageSeriesPlot *plot = shown.chart->plot();
        QCOMPARE(plot->objectName(), QStringLiteral("page_series_plot"));
        QCOMPARE(plot->height(), 230);
        QVERIFY(shown.chart->legend()->height() > 0);
        // With no labels there is nothing to place along the x axis, so not even grid lines may
        // appear, although the series has two values.
        QCOMPARE(paintedPixels(plot, 400), 0);

        hover(plot, QPointF(200, 100));
        QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(200, 100));
        shown.chart->setFocus();
        // Home and End would otherwise pick index 0 or -1 of an empty list; none of the keys may
        // leave a selection behind.
        for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right})
            QTest::keyClick(shown.chart, key);
        QVERIFY(!shown.chart->selected());
        QVERIFY(!shown.chart->readoutLabel()->isVisible());
    }

    void labelsWithoutSeriesSpanZeroToOne()
    {
        const QList<KSeriesBlock::Series> none;
        // Without values the range is 0 to 1, and four evenly spaced ticks give a step of 1/3: 0,
        // 0.33, 0.67 and 1.
        QCOMPARE(KPageSeriesPlot::tickTexts(none),
                 (QStringList{QStringLiteral("0"), QStringLiteral("0.33"), QStringLiteral("0.67"),
                              QStringLiteral("1")}));
        Shown shown(parsed("{\"labels\":[\"Jan\",\"Feb\"]}"));
        shown.chart->select(1);
        // With no series the readout is the label alone, without a trailing separator.
        QCOMPARE(shown.chart->readoutLabel()->text(), QStringLiteral("Feb"));
    }

    void scaleKeepsZeroAndExtraValuesWidenIt()
    {
        // The third value has no label to stand over but still counts for the scale: the upper end
        // is 90, where the labelled values alone would give 10.
        const kjson::Object block =
            parsed("{\"labels\":[\"a\",\"b\"],\"series\":[{\"values\":[-30,10,90]}]}");
        const auto [lower, upper] = KSeriesBlock::range(KSeriesBlock::series(block));
        QCOMPARE(lower, -30.0);
        QCOMPARE(upper, 90.0);
        // All-zero data would give a span of 0, so the upper end is raised to 1 to keep the scale
        // divisible.
        const auto [zeroLower, zeroUpper] =
            KSeriesBlock::range(KSeriesBlock::series(parsed("{\"series\":[{\"values\":[0,0]}]}")));
        QCOMPARE(zeroLower, 0.0);
        QCOMPARE(zeroUpper, 1.0);
    }

    void pointPositions()
    {
        // A lone point sits on the left edge at 48 whatever the width, as there is no gap between
        // points to divide by.
        for (double width : {61.0, 300.0, 1200.0})
            QCOMPARE(KPageSeriesPlot::xOf(0, 1, width), 48.0);
        // The drawing area runs from 48 to 12 pixels short of the width. At width 460 that is 400
        // pixels, so three points lie 200 apart, at 48, 248 and 448.
        QCOMPARE(KPageSeriesPlot::xOf(2, 3, 460), 448.0);
        // Pointer to index: halves away from zero, kept inside the labels.
        QCOMPARE(KPageSeriesPlot::indexAt(248, 460, 3), std::optional<int>(1));
        // (148 - 48) / 200 is exactly 0.5 and goes up to 1, while 147 gives 0.495 and falls to 0.
        QCOMPARE(KPageSeriesPlot::indexAt(148, 460, 3), std::optional<int>(1));
        QCOMPARE(KPageSeriesPlot::indexAt(147, 460, 3), std::optional<int>(0));
        QCOMPARE(KPageSeriesPlot::indexAt(-500, 460, 3), std::optional<int>(0));
        QCOMPARE(KPageSeriesPlot::indexAt(5000, 460, 3), std::optional<int>(2));
        // With no labels there is no valid index, so the result is empty and not 0.
        QCOMPARE(KPageSeriesPlot::indexAt(100, 460, 0), std::nullopt);
        QCOMPARE(KPageSeriesPlot::indexAt(100, 460, 1), std::optional<int>(0));
    }

    void aPlotOf60PaintsNothingAnd61Paints()
    {
        KPageSeriesPlot plot;
        plot.setData({QStringLiteral("a"), QStringLiteral("b")},
                     KSeriesBlock::series(parsed("{\"series\":[{\"values\":[1,2]}]}")));
        // The margins of 48 and 12 use up all 60 pixels; at 61 a single pixel column is left to
        // draw in.
        QCOMPARE(paintedPixels(&plot, 60), 0);
        QVERIFY(paintedPixels(&plot, 61) > 0);
    }

    void overflowingRangePlotsNoLine()
    {
        KPageSeriesPlot plot;
        // Both values are finite, but their difference of 3.4e308 exceeds the largest double and
        // becomes infinite. No position can be computed from that, so the ticks turn into dashes
        // and the line is left out, including the harmless 5, while the grid is still drawn.
        const QList<KSeriesBlock::Series> series = KSeriesBlock::series(
            parsed("{\"series\":[{\"tone\":\"red\",\"values\":[1.7e308,-1.7e308,5]}]}"));
        QCOMPARE(KPageSeriesPlot::tickTexts(series),
                 (QStringList{QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"),
                              QStringLiteral("—")}));
        plot.setData({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, series);
        plot.resize(400, KPageSeriesPlot::kHeight);
        QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        plot.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QCOMPARE(kCountColor(image, image.rect(), KBlockPalette::kSeriesRed), 0);
        QVERIFY(kCountColor(image, image.rect(), KBlockPalette::kChartGrid) > 0);
    }

    void linesAreDrawnInTheirTone()
    {
        KPageSeriesPlot plot;
        plot.setData(
            {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
            KSeriesBlock::series(parsed("{\"series\":[{\"tone\":\"red\",\"values\":[1,5,2]},"
                                        "{\"tone\":\"blue\",\"values\":[3]}]}")));
        plot.resize(400, KPageSeriesPlot::kHeight);
        QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        plot.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(kCountColor(image, image.rect(), KBlockPalette::kSeriesRed) > 50);
        // A single value is a dot at the left edge.
        QVERIFY(kCountColor(image, QRect(44, 0, 9, image.height()), KBlockPalette::kSeriesBlue) >
                4);
    }

    void keysFromNoSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        // With nothing selected, Left and Right act as if index 0 were current: Left is held at 0
        // and Right moves on to 1.
        QTest::newRow("home") << int(Qt::Key_Home) << 0;
        QTest::newRow("end") << int(Qt::Key_End) << 5;
        QTest::newRow("left") << int(Qt::Key_Left) << 0;
        QTest::newRow("right") << int(Qt::Key_Right) << 1;
    }
    void keysFromNoSelection()
    {
        QFETCH(int, key);
        QFETCH(int, index);
        // A field before the chart: the window focuses it, and Tab reaches the chart.
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit;
        layout->addWidget(field);
        auto *chart = new KPageSeriesChart(fixture());
        layout->addWidget(chart);
        kShowAt(&window, 600, 500);
        // Tab focus only: a click on the chart does not take the keyboard away from another field.
        QCOMPARE(chart->focusPolicy(), Qt::TabFocus);
        // Window activation arrives asynchronously on many platforms, so focus is waited for; a
        // Tab sent too early would not start from the field.
        QVERIFY(kWaitFor([&] { return field->hasFocus(); }));
        QVERIFY(!chart->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(chart->hasFocus());
        QVERIFY(!chart->selected());
        QTest::keyClick(chart, Qt::Key(key));
        QCOMPARE(chart->selected(), std::optional<int>(index));
        // Other keys are left to the views around it.
        QTest::keyClick(chart, Qt::Key_Up);
        QCOMPARE(chart->selected(), std::optional<int>(index));
    }
    void keysStayInsideTheLabels()
    {
        Shown shown(fixture());
        shown.chart->setFocus();
        // End already selects the last index, so the following Right must neither wrap round to 0
        // nor run past 5.
        QTest::keyClick(shown.chart, Qt::Key_End);
        QTest::keyClick(shown.chart, Qt::Key_Right);
        QCOMPARE(shown.chart->selected(), std::optional<int>(5));
        QTest::keyClick(shown.chart, Qt::Key_Home);
        QTest::keyClick(shown.chart, Qt::Key_Left);
        QCOMPARE(shown.chart->selected(), std::optional<int>(0));
    }

    void hoverAndPressChooseThePoint()
    {
        Shown shown(fixture(), 560);
        KPageSeriesPlot *plot = shown.chart->plot();
        // Read from the shown plot, not assumed to be 560, because the positions depend on the
        // width the layout really gave it.
        const double width = plot->width();
        hover(plot, QPointF(KPageSeriesPlot::xOf(3, 6, width), 100));
        QCOMPARE(shown.chart->selected(), std::optional<int>(3));
        // The cast drops less than one pixel, far below half the gap between points, so the press
        // still maps to index 1.
        QTest::mousePress(plot, Qt::LeftButton, {},
                          QPoint(int(KPageSeriesPlot::xOf(1, 6, width)), 100));
        QTest::mouseRelease(plot, Qt::LeftButton, {},
                            QPoint(int(KPageSeriesPlot::xOf(1, 6, width)), 100));
        QCOMPARE(shown.chart->selected(), std::optional<int>(1));
        QVERIFY(shown.chart->readoutLabel()->isVisible());
        QCOMPARE(shown.chart->readoutLabel()->text(),
                 QStringLiteral("Feb · Sales: ¥900 · Costs: 610"));
    }

    void readoutUsesDisplayThenValueThenDash()
    {
        Shown shown(shortSeries());
        shown.chart->select(2);
        QLabel *readout = shown.chart->readoutLabel();
        QCOMPARE(readout->objectName(), QStringLiteral("page_chart_selected"));
        // Sales has a display text at index 2 and shows it in place of 1200; Costs has values only
        // for indexes 0 and 1 and shows a dash.
        QCOMPARE(readout->text(), QStringLiteral("Mar · Sales: ¥1,200 · Costs: —"));
        QCOMPARE(readout->textFormat(), Qt::PlainText);
        QVERIFY(readout->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        // Values keep the form they came in; a series without a label still shows ": ".
        QCOMPARE(KSeriesBlock::readout(
                     {QStringLiteral("x")},
                     KSeriesBlock::series(parsed("{\"series\":[{\"values\":[12.5]}]}")), 0),
                 QStringLiteral("x · : 12.5"));
    }

    void aNewBlockClearsTheSelectionTheSameKeepsIt()
    {
        Shown shown(fixture());
        shown.chart->select(4);
        // This is a second, equal block, and the selection survives it, so refreshing with the
        // same data does not disturb the reader.
        shown.chart->setBlock(fixture());
        QCOMPARE(shown.chart->selected(), std::optional<int>(4));
        // This block has three labels, so the old index 4 would point past its end.
        shown.chart->setBlock(shortSeries());
        QVERIFY(!shown.chart->selected());
        QVERIFY(!shown.chart->readoutLabel()->isVisible());
    }

    void aSelectionBeyondTheLabelsShowsNothing()
    {
        Shown shown(fixture());
        // Index 9 lies past the six labels; the readout is hidden and no label is looked up.
        shown.chart->select(9);
        QVERIFY(!shown.chart->readoutLabel()->isVisible());
    }

    void legendTextsArePlain()
    {
        Shown shown(parsed("{\"labels\":[\"<b>a</b>\"],\"series\":[{\"label\":\"<i>S</i>\","
                           "\"values\":[1]}]}"));
        shown.chart->select(0);
        // Tags from the data arrive as literal characters, and the value 1, having no display
        // text, is printed as it came.
        QCOMPARE(shown.chart->readoutLabel()->text(), QStringLiteral("<b>a</b> · <i>S</i>: 1"));
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output has to be included after the
// class definition.
QTEST_MAIN(TstPageSeriesChart)
#include "tst_page_series_chart.moc"
