/*
 * Checks the geometry, scales, texts and painted pixels of the dashboard widgets and the finance
 * charts. Small helpers build metrics, read trend points and shares from JSON literals, and lay
 * widgets out at a chosen width, so that most tests work without showing a window. Expected sizes
 * are worked out from the same widths the test passes in. The session is set to English once
 * before the first test, and texts that follow the language depend on that.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/session.h"
#include "screens/finance/dashboard_common.h"
#include "screens/finance/finance_charts.h"
#include "screens/finance/finance_monthly_screen.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace fin = area::finance;

namespace {

// The labels run L0, L1 and so on, which keeps the tiles distinct; the other members are fillers
// that the layout tests do not look at.
QList<fin::DashboardMetric> metrics(int count)
{
    QList<fin::DashboardMetric> out;
    for (int i = 0; i < count; ++i)
        out.append(
            {QColor(Qt::black), QString(), QStringLiteral("L%1").arg(i), QStringLiteral("1")});
    return out;
}

/// Widgets laid out at `width`: how many share the first line.
int firstLine(QWidget *host, const QList<QWidget *> &items, int width)
{
    // The host is not shown, so no resize event would arrange the items by itself. The layout is
    // therefore activated and then given its rectangle by hand.
    host->resize(width, 2000);
    host->layout()->activate();
    // The height is asked for at this very width, so items that wrap have room for all their lines
    // and none is squeezed upwards.
    host->layout()->setGeometry(QRect(0, 0, width, host->layout()->heightForWidth(width)));
    int n = 0;
    for (QWidget *item : items) {
        // Items count as one line when their top edges match to the pixel. With an empty list the
        // loop does not run, so `first()` is not called and the count is 0.
        if (item->geometry().top() == items.first()->geometry().top())
            ++n;
    }
    return n;
}

QList<kjson::Object> rows(const char *json)
{
    // A literal that does not parse gives an empty list and not a failure, so a typing error shows
    // up later as a chart without points.
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value ? kjson::objects(&*value) : QList<kjson::Object>();
}

/// The trend points of a JSON list, read as the monthly report reads them.
QList<fin::FinanceTrendPoint> points(const char *json)
{
    QList<fin::FinanceTrendPoint> out;
    for (const kjson::Object &row : rows(json))
        out.append(fin::FinanceTrendPoint::fromJson(row));
    return out;
}

/// The breakdown rows of a JSON list, read as the monthly report reads them.
QList<fin::FinanceShare> shares(const char *json)
{
    QList<fin::FinanceShare> out;
    for (const kjson::Object &row : rows(json))
        out.append(fin::FinanceShare::fromJson(row));
    return out;
}

// Rounds to the nearest pixel. The position must lie inside the image, since Qt returns an invalid
// colour for one outside.
QColor pixel(const QImage &image, double x, double y)
{
    return image.pixelColor(int(std::lround(x)), int(std::lround(y)));
}

} // namespace

/// The dashboards' building blocks and the finance charts: layout by width, table cells, bar
/// fills, the axis scale and the donut as painted.
class TstDashboardViews : public QObject {
    Q_OBJECT
private:
    // A member, so it is built before `initTestCase()` runs and lasts until the whole test object
    // goes.
    KTestRoot m_root;

private slots:
    void initTestCase() { kAwait(KSession::instance().setLang(QStringLiteral("en"))); }

    void metricsPerLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        // The count is the width divided by 230, kept between 1 and 4: 229 would give 0 but stays
        // at 1, 460 gives 2, 920 gives 4, and 2000 would give 8 but stops at 4. The gaps are not
        // counted: two tiles of 230 and a gap need 472, yet 460 already has two.
        QTest::newRow("229") << 229 << 1;
        QTest::newRow("230") << 230 << 1;
        QTest::newRow("460") << 460 << 2;
        QTest::newRow("920") << 920 << 4;
        QTest::newRow("2000") << 2000 << 4;
    }
    void metricsPerLine()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        QCOMPARE(fin::DashboardMetrics::perLine(width), perLine);
        // Six tiles are more than the limit of four, so there are tiles left to wrap at each
        // width. The rule is checked on its own first, then on the real layout, which must agree
        // with it.
        fin::DashboardMetrics view(metrics(6));
        QCOMPARE(firstLine(&view, view.tiles(), width), perLine);
        // Tiles of a line share the width, 12 apart.
        if (perLine > 1) {
            const QRect a = view.tiles().at(0)->geometry();
            const QRect b = view.tiles().at(1)->geometry();
            // `QRect::right()` is the last pixel inside the rectangle, one less than left plus
            // width, hence the extra 1 in the gap.
            QCOMPARE(b.left() - a.right() - 1, 12);
        }
    }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perLine");
        // The switch to two columns falls exactly at 950; the row before it is the widest single
        // column.
        QTest::newRow("949") << 949 << 1;
        QTest::newRow("950") << 950 << 2;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, perLine);
        auto *a = new QLabel(QStringLiteral("a"));
        auto *b = new QLabel(QStringLiteral("b"));
        fin::DashboardColumns view({a, b});
        QCOMPARE(firstLine(&view, {a, b}, width), perLine);
        if (perLine == 2) {
            // The gap of 16 comes off before the split: (950 - 16) / 2 = 467. With the first
            // column starting at 0, the second starts at 467 + 16 = 483.
            QCOMPARE(a->width(), (950 - 16) / 2);
            QCOMPARE(b->geometry().left(), a->geometry().right() + 1 + 16);
        } else {
            QCOMPARE(a->width(), width);
        }
    }

    void tableCells()
    {
        // Three headings meet a row that is too short, one that is too long and one that is empty.
        const fin::DashboardTable table(
            {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
            {{QStringLiteral("1")},
             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
             {}});
        QCOMPARE(table.rows().size(), 3);
        // Absent cells are filled up with dashes to the number of headings.
        QCOMPARE(table.rows().at(0),
                 (QStringList{QStringLiteral("1"), QStringLiteral("—"), QStringLiteral("—")}));
        // Cells past the last heading are cut, here the "4".
        QCOMPARE(table.rows().at(1),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // An empty row stays a row and is not dropped; it shows three dashes.
        QCOMPARE(table.rows().at(2), (QStringList(3, QStringLiteral("—"))));
        const fin::DashboardTable empty({QStringLiteral("A")}, {});
        QVERIFY(empty.rows().isEmpty());
        QVERIFY(empty.heightForWidth(400) > 0); // the heading row alone
    }

    void tableScrollsSideways()
    {
        // Sixty characters per cell make the natural width large enough that 100 pixels can be
        // taken off below.
        const QString wide(60, QLatin1Char('x'));
        fin::DashboardTable table({QStringLiteral("A"), QStringLiteral("B")}, {{wide, wide}});
        const int natural = table.naturalWidth();
        // One pixel less than the natural width is enough to make the table taller, so whoever
        // sets its height must ask again after each change of width.
        QVERIFY(table.heightForWidth(natural - 1) > table.heightForWidth(natural));
        table.resize(natural - 100, table.heightForWidth(natural - 100));
        // This test needs a real window, so it waits until the window is exposed before it looks
        // at the child's visibility.
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The child is found by its object name; renaming it in the widget makes the search return
        // null.
        QVERIFY(table.findChild<QWidget *>(QStringLiteral("dashboard-table-scroll"))
                    ->isVisibleTo(&table));
    }

    void bars()
    {
        const QList<fin::DashboardBar> signedRows{
            {QStringLiteral("a"), QStringLiteral("a"), 0},
            {QStringLiteral("b"), QStringLiteral("b"), 10},
            {QStringLiteral("c"), QStringLiteral("c"), -20},
        };
        // The scale is the largest figure without its sign: of 0, 10 and -20 that is 20. Each fill
        // is then the figure's size over the scale, so 10 fills 0.5 and -20 fills 1.0.
        const double scale = fin::DashboardBarList::scaleOf(signedRows);
        QCOMPARE(scale, 20.0);
        QCOMPARE(fin::DashboardBarList::fillOf(0, scale), 0.0);
        QCOMPARE(fin::DashboardBarList::fillOf(-0.0, scale), 0.0);
        QCOMPARE(fin::DashboardBarList::fillOf(10, scale), 0.5);
        QCOMPARE(fin::DashboardBarList::fillOf(-20, scale), 1.0);
        // The sign shows in the colour and not in the length: falls are red, while zero shares the
        // blue of positive figures.
        QCOMPARE(fin::DashboardBarList::colorOf(-20), QColor(0xBD, 0x38, 0x43));
        QCOMPARE(fin::DashboardBarList::colorOf(10), QColor(0x17, 0x4A, 0x8B));
        QCOMPARE(fin::DashboardBarList::colorOf(0), QColor(0x17, 0x4A, 0x8B));
        // Small figures scale against 1.
        const QList<fin::DashboardBar> small{{QString(), QString(), 0.5},
                                             {QString(), QString(), -1}};
        QCOMPARE(fin::DashboardBarList::scaleOf(small), 1.0);
        QCOMPARE(fin::DashboardBarList::fillOf(0.5, 1.0), 0.5);
        // A figure that is not a number gives an empty bar; passed on, it would spoil every width
        // computed from it.
        QCOMPARE(fin::DashboardBarList::fillOf(std::nan(""), 1.0), 0.0);
    }

    void nice_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // The value goes up to the next 1, 2, 5 or 10 times a power of ten: 3.2 becomes 5, 5.5
        // becomes 10, and 0.034, which is 3.4 hundredths, becomes 0.05.
        QTest::newRow("1") << 1.0 << 1.0;
        // Just past a step the next one is taken, so the result does not fall below the input.
        QTest::newRow("1.0001") << 1.0001 << 2.0;
        QTest::newRow("2") << 2.0 << 2.0;
        QTest::newRow("3.2") << 3.2 << 5.0;
        QTest::newRow("5.5") << 5.5 << 10.0;
        QTest::newRow("7") << 7.0 << 10.0;
        QTest::newRow("0.3") << 0.3 << 0.5;
        QTest::newRow("999") << 999.0 << 1000.0;
        // An exact power of ten stays as it is; a slight upward error in the calculation would
        // push it to 2000.
        QTest::newRow("1000") << 1000.0 << 1000.0;
        QTest::newRow("1200") << 1200.0 << 2000.0;
        QTest::newRow("0.034") << 0.034 << 0.05;
        // Zero has no power of ten, so it needs a case of its own and stays 0.
        QTest::newRow("0") << 0.0 << 0.0;
    }
    void nice()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        // The message prints 17 significant digits, enough to tell any two doubles apart when a
        // difference sits in the last digit.
        QVERIFY2(std::abs(fin::nice(x) - expected) < 1e-12,
                 qPrintable(QString::number(fin::nice(x), 'g', 17)));
    }

    void axisAbove_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // The top stays above the highest bar with room for its figure.
        QTest::newRow("9,910,000") << 9910000.0 << 12000000.0;
        // Room of 8 percent is added before rounding up: 10,000,000 * 1.08 = 10,800,000, which
        // goes to 12,000,000.
        QTest::newRow("10,000,000") << 10000000.0 << 12000000.0;
        QTest::newRow("300") << 300.0 << 400.0;
        QTest::newRow("1200") << 1200.0 << 1600.0;
        // 4500 * 1.08 = 4860 still fits under 5000.
        QTest::newRow("4,500") << 4500.0 << 5000.0;
        // 9300 * 1.08 = 10044 just passes 10000, so the top moves on to 12000.
        QTest::newRow("9,300") << 9300.0 << 12000.0;
        QTest::newRow("0.034") << 0.034 << 0.04;
        QTest::newRow("0") << 0.0 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 0.0;
    }
    void axisAbove()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        // The tolerance grows with the expected value, because an absolute one fit for 0.04 would
        // be too strict for millions.
        QVERIFY2(std::abs(fin::axisAbove(x) - expected) <= 1e-9 * std::max(1.0, expected),
                 qPrintable(QString::number(fin::axisAbove(x), 'g', 17)));
        // The condition is false for zero and also for a value that is not a number, so both skip
        // the check of the headroom. The last factor forgives rounding in the product.
        if (x > 0)
            QVERIFY(fin::axisAbove(x) >= x * 1.08 * (1 - 1e-12));
    }

    void trendScale()
    {
        fin::FinanceTrendChart chart(
            points(
                "[{\"key\":\"a\",\"v\":120},{\"key\":\"b\",\"v\":-40},{\"key\":\"c\",\"v\":300}]"),
            QStringLiteral("v"), QStringLiteral("T"), Qt::blue, 0);
        // 300 * 1.08 = 324 goes up to 400.
        QCOMPARE(chart.scale().top, 400.0);
        // The part below zero is kept as a positive size: 40 * 1.08 = 43.2 goes up to 50. The
        // range is the sum of both parts, 450.
        QCOMPARE(chart.scale().bottom, 50.0);
        QCOMPARE(chart.scale().range, 450.0);
        // Five labels split the range in four steps of 112.5: 400, 287.5, 175, 62.5 and -50. The
        // halves round up to 288 and 63.
        QCOMPARE(chart.axisLabels(),
                 (QStringList{QStringLiteral("400"), QStringLiteral("288"), QStringLiteral("175"),
                              QStringLiteral("63"), QStringLiteral("-50")}));
        // The strip for the labels under the bars is not part of the plot, so it comes off before
        // positions are worked out.
        const double plot = fin::FinanceTrendChart::kHeight - fin::FinanceTrendChart::kLabelsBelow;
        // Heights count downwards from the top, so the zero line lies at the share of the range
        // that is above zero.
        QCOMPARE(chart.scale().zeroY(plot), 400.0 / 450.0 * plot);
        QCOMPARE(chart.accessibleName(), QStringLiteral("a: ¥120, b: ¥-40, c: ¥300"));
    }

    void trendAllZero()
    {
        fin::FinanceTrendChart chart(points("[{\"key\":\"a\",\"v\":0},{\"key\":\"b\"}]"),
                                     QStringLiteral("v"), QStringLiteral("T"), Qt::blue, 0);
        chart.resize(400, fin::FinanceTrendChart::kHeight);
        // With nothing to scale, the range falls back to 1; a range of 0 would mean dividing by
        // zero when the bars and the zero line are placed.
        QCOMPARE(chart.scale().range, 1.0);
        // The steps are 0, -0.25, -0.5, -0.75 and -1. Rounded with halves away from zero they give
        // 0, 0, -1, -1 and -1, and -0.25 shows without a minus sign.
        QCOMPARE(chart.axisLabels(),
                 (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("-1"),
                              QStringLiteral("-1"), QStringLiteral("-1")}));
        QVERIFY(chart.barRect(0).isEmpty());
        QVERIFY(chart.barRect(1).isEmpty());
        QCOMPARE(chart.scale().zeroY(196), 0.0);
        // A point without the figure reads "—" aloud; its tooltip reads ¥0.
        QCOMPARE(chart.accessibleName(), QStringLiteral("a: ¥0, b: —"));
        // Two points share the width of 400, so its last pixel belongs to the second.
        QCOMPARE(chart.toolTipAt(400 - 1), QStringLiteral("b: ¥0"));
    }

    void trendSliver()
    {
        fin::FinanceTrendChart chart(
            points(
                "[{\"key\":\"a\",\"v\":1},{\"key\":\"b\",\"v\":1000000},{\"key\":\"c\",\"v\":-1}]"),
            QStringLiteral("v"), QStringLiteral("T"), Qt::blue, 0);
        // The size has to be set first, since the bar rectangles are measured from it.
        chart.resize(400, fin::FinanceTrendChart::kHeight);
        // Next to a million, a bar of 1 would be far thinner than a pixel, so a figure other than
        // zero gets at least 2 pixels, below the zero line as well. A zero has no bar at all, as
        // the all-zero chart shows.
        QCOMPARE(chart.barRect(0).height(), 2.0);
        QCOMPARE(chart.barRect(2).height(), 2.0);
        QVERIFY(chart.barRect(1).height() > 100);
    }

    void trendTarget()
    {
        // A target above every figure raises the top.
        fin::FinanceTrendChart chart(points("[{\"key\":\"a\",\"v\":300}]"), QStringLiteral("v"),
                                     QStringLiteral("T"), Qt::blue, 1200);
        // The bar alone would give a top of 400. The target of 1200 takes its place: 1200 * 1.08 =
        // 1296 goes up to 1600.
        QCOMPARE(chart.scale().top, 1600.0);
    }

    void donutRing()
    {
        const QSizeF area(300, 200);
        // The radius runs to the middle of the ring, so the ring reaches from 68.4 - 19.35 = 49.05
        // to 68.4 + 19.35 = 87.75 and stays inside half the height of 100.
        QCOMPARE(fin::FinanceDonutPainter::ringRadius(area), 68.4);
        QVERIFY(std::abs(fin::FinanceDonutPainter::ringThickness(area) - 38.7) < 1e-9);
    }

    void donutPictures_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QStringList>("labels");
        const QColor brand(0x17, 0x4A, 0x8B);
        // Zero and negative amounts make no segment, so there is no label, and a plain grey ring
        // is painted in place of segments.
        QTest::newRow("nothing positive")
            << QByteArray("[{\"amount\":0,\"color\":\"#DC2626\"},{\"amount\":-5}]")
            << QColor(0xE8, 0xED, 0xF4) << QStringList();
        // The amount is a text here and still counts as the number 40.
        QTest::newRow("one item") << QByteArray("[{\"amount\":\"40\",\"color\":\"#16705A\"}]")
                                  << QColor(0x16, 0x70, 0x5A)
                                  << QStringList{QStringLiteral("100.0%")};
        // In an eight-digit colour the first pair is the opacity, so 80 is the alpha and DC2626
        // the colour itself.
        QTest::newRow("half-transparent red")
            << QByteArray("[{\"amount\":1,\"color\":\"#80DC2626\"}]")
            << QColor(0xDC, 0x26, 0x26, 0x80) << QStringList{QStringLiteral("100.0%")};
        // The short three-digit form is not taken as a colour; it falls back to the same blue as
        // an item without one.
        QTest::newRow("three digits") << QByteArray("[{\"amount\":1,\"color\":\"#FFF\"}]") << brand
                                      << QStringList{QStringLiteral("100.0%")};
        QTest::newRow("no colour")
            << QByteArray("[{\"amount\":1}]") << brand << QStringList{QStringLiteral("100.0%")};
        // The amounts add up to 1000, so the shares are 96.1, 1.9 and 2.0 percent. The share of
        // 1.9 is too small for a label but keeps an empty entry, so labels and segments stay
        // matched by position.
        QTest::newRow("small shares")
            << QByteArray("[{\"amount\":961,\"color\":\"#174A8B\"},{\"amount\":19,\"color\":"
                          "\"#BD3843\"},{\"amount\":20,\"color\":\"#16705A\"}]")
            << brand << QStringList{QStringLiteral("96.1%"), QString(), QStringLiteral("2.0%")};
    }
    void donutPictures()
    {
        QFETCH(QByteArray, items);
        QFETCH(QColor, top);
        QFETCH(QStringList, labels);
        const fin::FinanceDonutPainter donut(shares(items.constData()));
        QStringList shown;
        for (const fin::FinanceDonutPainter::Segment &segment : donut.segments())
            shown.append(segment.label);
        QCOMPARE(shown, labels);
        QImage image(300, 200, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. The checks for unpainted places below rely on this
        // fill.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&image);
            donut.paint(painter, QSizeF(image.size()));
        }
        // The ring's middle line at 12 o'clock lies 68.4 above the centre, 38.7 thick; a
        // little to the left of the top is the last segment, to the right the first.
        const QColor at = pixel(image, 150 + 4, 100 - 68.4 + 12);
        // Blending and smoothing may shift a channel by a step or two.
        const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
        QVERIFY2(near(at.red(), top.red()) && near(at.green(), top.green()) &&
                     near(at.blue(), top.blue()) && near(at.alpha(), top.alpha()),
                 qPrintable(at.name(QColor::HexArgb)));
        // Inside the hole and outside the ring nothing is painted.
        QCOMPARE(pixel(image, 150, 100).alpha(), 0);
        // This rounds to row 10, 90 pixels above the centre and so just past the outer edge at
        // 87.75.
        QCOMPARE(pixel(image, 150, 100 - 68.4 - 22).alpha(), 0);
    }

    void panelAndHero()
    {
        // An empty subtitle leaves the panel's subtitle line out; the hero keeps its line.
        const fin::DashboardPanel bare(QStringLiteral("T"), QString(), new QWidget);
        // The line is absent from the widget tree and not merely hidden; a hidden child would
        // still be found by its name.
        QVERIFY(!bare.findChild<QWidget *>(QStringLiteral("dashboard-panel-subtitle")));
        const fin::DashboardPanel full(QStringLiteral("T"), QStringLiteral("S"), new QWidget);
        QVERIFY(full.findChild<QWidget *>(QStringLiteral("dashboard-panel-subtitle")));
        const fin::DashboardHero empty(QStringLiteral("T"), QString(), QIcon());
        const fin::DashboardHero line(QStringLiteral("T"), QStringLiteral("S"), QIcon());
        // The empty line takes a line's height (a glyph's box may add a pixel).
        QVERIFY(std::abs(empty.heightForWidth(600) - line.heightForWidth(600)) <= 2);
        QVERIFY(empty.heightForWidth(600) > 2 * 22 + 6);
    }

    void reportSplit()
    {
        // The two halves of the report stand side by side from exactly 1150 pixels.
        QCOMPARE(fin::FinanceReportLayout::sideBySide(1149), false);
        QCOMPARE(fin::FinanceReportLayout::sideBySide(1150), true);
        QWidget host;
        auto *side = new QLabel(QStringLiteral("side"));
        auto *body = new QLabel(QStringLiteral("body"));
        auto *layout = new fin::FinanceReportLayout(&host, side, body);
        // The layout is placed directly, so the result does not depend on the host's size or on a
        // shown window.
        layout->setGeometry(QRect(0, 0, 1149, 1000));
        QVERIFY(body->geometry().top() > side->geometry().bottom());
        QCOMPARE(side->width(), 1149);
        layout->setGeometry(QRect(0, 0, 1150, 1000));
        // The side keeps a fixed width of 280 and its own height; it is not stretched to the 1000
        // that is available.
        QCOMPARE(side->geometry(), QRect(0, 0, 280, side->height()));
        QCOMPARE(body->geometry().left(), 280 + 18);
        QCOMPARE(body->geometry().top(), 0);
        // The body takes what is left after the side and the gap: 1150 - 280 - 18 = 852.
        QCOMPARE(body->width(), 1150 - 280 - 18);
    }
};

QTEST_MAIN(TstDashboardViews)
#include "tst_dashboard_views.moc"
