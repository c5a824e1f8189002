/*
 * Checks the chart painter mostly through numbers instead of pixels. The value axis is computed
 * alone from the series, then whole scenes are laid out for a given size and their grid, captions,
 * bars, lines and value labels are compared with expected positions and texts. One test also
 * paints into an image, to see that a chart without data leaves it untouched. Tick label widths
 * depend on the font, so tests that need an exact plot width first lay out a chart to learn where
 * its plot begins and then choose the size from that.
 */
#include "ui/charts/comparison_chart_painter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Builds a painter with the default font. Values are written with up to 12 significant digits, so
// 4 gives "4" and 123456789 stays whole instead of turning into an exponent.
KComparisonChartPainter chart(QStringList labels, QList<double> current, QList<double> previous,
                              bool bars, QString axisTitle = {})
{
    return KComparisonChartPainter(
        std::move(labels), std::move(current), std::move(previous), bars,
        [](double v) { return QString::number(v, 'g', 12); }, std::move(axisTitle), QFont());
}

// Counts from 1, so numbered(3) gives "1", "2", "3" and a count of 0 gives an empty list.
QStringList numbered(int count, const QString &prefix = {})
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

} // namespace

class TestComparisonChartPainter : public QObject {
    Q_OBJECT
private slots:
    void valueAxis_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("ticks");
        // The top tick is the first multiple of the step that reaches the maximum: with a step of
        // 3, 10 needs four steps and the axis ends at 12.
        QTest::newRow("whole 10") << QList<double>{2, 10} << QList<double>{0, 3, 6, 9, 12};
        QTest::newRow("whole 40: no line above")
            << QList<double>{40, 7} << QList<double>{0, 10, 20, 30, 40};
        QTest::newRow("whole 37") << QList<double>{37} << QList<double>{0, 10, 20, 30, 40};
        QTest::newRow("whole 9") << QList<double>{9} << QList<double>{0, 3, 6, 9};
        // 3 * 0.1 in doubles is 0.30000000000000004. The comparison allows 1e-9, so it does not
        // matter how the painter reaches its last tick.
        QTest::newRow("fractional 0.3")
            << QList<double>{0.3, 0.05} << QList<double>{0, 0.1, 0.2, 0.30000000000000004};
        QTest::newRow("4000") << QList<double>{4000} << QList<double>{0, 1000, 2000, 3000, 4000};
        // With nothing above zero the axis falls back to 0 and 1, the same as for an empty list,
        // so there is still a range to draw in.
        QTest::newRow("negatives never lower it") << QList<double>{-50} << QList<double>{0, 1};
        QTest::newRow("none") << QList<double>{} << QList<double>{0, 1};
        // NaN and infinity must not reach the maximum: an infinite one would leave no usable step.
        // With both taken as 0, the 4 alone sets the axis.
        QTest::newRow("not finite counts 0")
            << QList<double>{std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 4}
            << QList<double>{0, 1, 2, 3, 4};
    }
    void valueAxis()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, ticks);
        const KComparisonChartPainter::Axis axis = KComparisonChartPainter::axisOf(values, {});
        const QList<double> got = axis.ticks();
        // The sizes are compared first because the loop indexes the expected ticks by the count it
        // got; a failing QCOMPARE leaves the function before that.
        QCOMPARE(got.size(), ticks.size());
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(std::abs(got[i] - ticks[i]) < 1e-9, qPrintable(QString::number(got[i])));
    }

    void tinyMaximumGivesFewTicks()
    {
        // A maximum as small as a double gets keeps the axis finite.
        const auto axis = KComparisonChartPainter::axisOf({5e-324}, {});
        // 5e-324 is the smallest positive double, and a quarter of it already rounds to 0. A step
        // derived by plain division could thus be 0 and the number of steps endless, so both are
        // checked.
        QVERIFY(axis.steps >= 1 && axis.steps <= 10);
        QVERIFY(std::isfinite(axis.step) && axis.step > 0);
    }

    void nothingToDraw()
    {
        QVERIFY(chart({}, {}, {}, false).scene({400, 260}).isEmpty());
        QImage image(400, 260, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        // Painting an empty chart must be allowed and change no pixel. The painter is ended before
        // the image is read for the comparison.
        chart({}, {}, {}, true).paint(p, image.size());
        p.end();
        QImage white(400, 260, QImage::Format_ARGB32);
        white.fill(Qt::white);
        QCOMPARE(image, white);
    }

    void labelsOnlyDrawGridAndCaptions()
    {
        const auto scene = chart({"a", "b", "c"}, {}, {}, false).scene({400, 260});
        // Without values the axis is 0 to 1, hence two grid lines, while each of the three labels
        // still gets its caption.
        QCOMPARE(scene.grid.size(), 2);
        QCOMPARE(scene.grid[0].second.text, QStringLiteral("0"));
        QCOMPARE(scene.grid[1].second.text, QStringLiteral("1"));
        QCOMPARE(scene.captions.size(), 3);
        QVERIFY(scene.lines.isEmpty() && scene.bars.isEmpty() && scene.valueLabels.isEmpty());
    }

    void layoutLeavesRoomForTicksAndTitle()
    {
        const auto plain = chart({"a"}, {5}, {3}, false).scene({400, 260});
        const auto titled = chart({"a"}, {5}, {3}, false, "Dia").scene({400, 260});
        // The space below the plot is 34 px without an axis title and 46 px with one, so the title
        // costs the plot 12 px of height.
        QCOMPARE(plain.plot.bottom(), 260.0 - 34);
        QCOMPARE(titled.plot.bottom(), 260.0 - 46);
        QCOMPARE(plain.plot.top(), 16.0);
        QCOMPARE(plain.plot.right(), 400.0 - 6);
        // The widest tick label ends 6 px before the plot, which starts 4 px further on.
        double widest = 0;
        for (const auto &[y, tick] : plain.grid)
            widest = std::max(widest, tick.rect.width());
        QCOMPARE(plain.plot.left(), widest + 10);
        QCOMPARE(titled.axisTitle.text, QStringLiteral("Dia"));
        QCOMPARE(titled.axisTitle.rect.bottom(), 260.0);
    }

    void lineCaptionsThinOutToTheRoom()
    {
        const QStringList labels = numbered(31);
        // The left edge follows from the tick labels, which are the same at both widths. Adding it
        // and the right margin of 6 px to 300 gives a plot exactly 300 px wide with any font.
        const double left = chart(labels, {1}, {}, false).scene({600, 260}).plot.left();
        // A plot 300 px wide: one caption in six.
        const auto scene = chart(labels, {1}, {}, false).scene({300 + left + 6, 260});
        QCOMPARE(scene.plot.width(), 300.0);
        QList<int> shown;
        for (const auto &caption : scene.captions)
            shown.append(caption.slot);
        // These are slot indexes, which start at 0, so slot 6 carries the label "7". With 31
        // labels the last one, slot 30, falls on the step of six and is shown.
        QCOMPARE(shown, (QList<int>{0, 6, 12, 18, 24, 30}));
    }

    void barCaptionsAreCutAndTurned()
    {
        // Fourteen letters are cut to nine plus the ellipsis, ten characters in all; a text of
        // exactly ten stays whole.
        QCOMPARE(KComparisonChartPainter::barCaption(QStringLiteral("abcdefghijklmn")),
                 QStringLiteral("abcdefghi…"));
        QCOMPARE(KComparisonChartPainter::barCaption(QStringLiteral("abcdefghij")),
                 QStringLiteral("abcdefghij"));
        // Narrow slots turn a caption that does not fit; wide ones keep it level.
        const QStringList labels{"Atendimento", "Ok"};
        const auto narrow = chart(labels, {1, 2}, {2, 1}, true).scene({140, 260});
        QCOMPARE(narrow.captions[0].text, QStringLiteral("Atendimen…"));
        QCOMPARE(narrow.captions[0].angle, -0.6);
        // A turned caption hangs from its top right corner, which is the point it is turned about.
        QCOMPARE(narrow.captions[0].rect.topRight(), narrow.captions[0].pivot);
        const auto wide = chart(labels, {1, 2}, {2, 1}, true).scene({1200, 260});
        QCOMPARE(wide.captions[0].angle, 0.0);
    }

    void barsSkipZeroAndNegativeButLabelNegative()
    {
        // The previous series has one value for three labels, so slots 1 and 2 have neither a
        // previous bar nor a label for it.
        const auto scene = chart({"a", "b", "c"}, {4, 0, -2}, {3}, true).scene({600, 260});
        QList<int> current;
        // Both series share one list of bars, and the colour tells them apart.
        for (const auto &bar : scene.bars) {
            if (bar.color == KComparisonChartPainter::currentColor())
                current.append(bar.slot);
        }
        QCOMPARE(current, QList<int>{0});
        QList<QString> labels;
        for (const auto &label : scene.valueLabels)
            labels.append(label.text + "@" + QString::number(label.slot));
        // No label for 0; the negative one sits above its point below the axis.
        QCOMPARE(labels, (QList<QString>{"4@0", "3@0", "-2@2"}));
        QVERIFY(scene.valueLabels[2].rect.bottom() > scene.plot.bottom());
        // The pair shares the slot: current on the left, previous on the right, 2 px apart.
        const QRectF a = scene.bars[0].rect;
        const QRectF b = scene.bars[1].rect;
        QCOMPARE(b.left() - a.right(), 2.0);
        QCOMPARE(b.bottom(), scene.plot.bottom());
    }

    void lineLabelsTooWideAreLeftOut()
    {
        const QList<double> big{123456789, 223456789, 323456789, 423456789};
        const double left = chart(numbered(4), big, {}, false).scene({600, 260}).plot.left();
        // Four slots of 4 px: no label is that narrow.
        const QSizeF narrowSize(left + 6 + 16, 260);
        QVERIFY(chart(numbered(4), big, {}, false).scene(narrowSize).valueLabels.isEmpty());
        // The limit on label width holds for lines only: bars of the same size keep all four
        // labels.
        QCOMPARE(chart(numbered(4), big, {}, true).scene(narrowSize).valueLabels.size(), 4);
        const auto wide = chart(numbered(4), big, {}, false).scene({2000, 260});
        QCOMPARE(wide.valueLabels.size(), 4);
        for (const auto &label : wide.valueLabels)
            QVERIFY(label.rect.width() <= 2.2 * wide.slotWidth);
    }

    void shorterCurrentLineEndsEarly()
    {
        const auto scene = chart(numbered(5), {1, 2}, {1, 2, 3, 4, 5}, false).scene({500, 260});
        QCOMPARE(scene.lines.size(), 2);
        // Lines are painted in list order, so the one at index 0 ends up underneath.
        QVERIFY(scene.lines[0].dashed); // the previous period lies below
        QCOMPARE(scene.lines[0].points.size(), 5);
        QCOMPARE(scene.lines[1].points.size(), 2);
        // Its area closes under its last point.
        QCOMPARE(scene.lines[1].area.elementAt(2).x, scene.lines[1].points[1].x());
        QCOMPARE(scene.lines[1].area.elementAt(2).y, scene.plot.bottom());
    }
};

QTEST_MAIN(TestComparisonChartPainter)
#include "tst_comparison_chart_painter.moc"
