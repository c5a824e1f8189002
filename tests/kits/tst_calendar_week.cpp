/*
 * Renders the calendar's week view at fixed sizes and checks it through grabbed pixels, column
 * geometry, placement data and synthetic mouse events. Test data flows from timed() and weekFrom()
 * through inputs() into Shown, which sizes and shows the view before anything is measured. The
 * date and the clock are passed in as data, so the results do not depend on the day of the run.
 * Pixel positions rest on a 64 px hour gutter and 44 px per hour, counted from the first hour
 * shown. The last tests cover scope badges, the legend and the scrolling cell without a week view.
 */
#include "test_support.h"

#include "kits/calendar/calendar.h"
#include "kits/calendar/tokens.h"
#include "kits/calendar/week_view.h"
#include "ui/kit/kit_label.h"

#include <QGraphicsEffect>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

namespace {

// The week from this Sunday ends on Saturday 4 May, so column 3 is Wednesday 1 May, the day
// inputs() uses as today.
const QDate kSunday(2024, 4, 28);
const QColor kAccent("#1E5DC8");

QList<QDate> weekFrom(QDate sunday)
{
    QList<QDate> days;
    for (int i = 0; i < 7; ++i)
        days << sunday.addDays(i);
    return days;
}

// Both times fall on the same day, and the title doubles as the id. An item that runs past
// midnight needs its end set again by the caller: 22:00 to 02:00 would otherwise end 20 hours
// before it starts.
KCalItem timed(QDate day, QTime from, QTime to, const QString &title)
{
    KCalItem item;
    item.id = title;
    item.title = title;
    item.start = QDateTime(day, from);
    item.end = QDateTime(day, to);
    item.timed = true;
    item.accent = kAccent;
    return item;
}

// Today stays at 1 May 2024 whatever days or time are passed; a test that needs another today
// changes the field afterwards, as it does for marks and handlers.
KCalWeekInputs inputs(QList<QDate> days, QList<KCalItem> items = {},
                      QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(10, 30)))
{
    KCalWeekInputs in;
    in.days = std::move(days);
    in.items = std::move(items);
    in.labels = KCalLabels::of(QStringLiteral("en"));
    in.today = QDate(2024, 5, 1);
    in.now = std::move(now);
    return in;
}

/// A shown view 64 + 7 × 100 px wide, tall enough for the whole grid.
struct Shown {
    explicit Shown(KCalWeekInputs in, QSize size = QSize(764, 900)) : view(std::move(in))
    {
        view.resize(size);
        view.show();
        // Pending show and layout events run here, so that rectangles, scroll ranges and grabs
        // taken by a test belong to the final size.
        QCoreApplication::processEvents();
    }
    KCalWeekView view;
};

// Compares channel by channel and ignores alpha. With the default tolerance a red of 217 matches
// 211 to 223, which absorbs rounding and blending.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

/// The strongest coloured (least white) pixel of an area.
QColor inkOf(const QImage &image, QRect area)
{
    QColor best = Qt::white;
    // One white pixel sums to 765, below this start value of 768, so the first pixel is always
    // taken. On equal sums the earlier pixel stays; an all-white or empty area gives white.
    int bestLight = 256 * 3;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int light = c.red() + c.green() + c.blue();
            if (light < bestLight) {
                bestLight = light;
                best = c;
            }
        }
    return best;
}

// Scans row by row, edges included, and stops at the first match. An empty area gives false.
bool anyPixel(const QImage &image, QRect area, const std::function<bool(QColor)> &test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

} // namespace

class TestCalendarWeek : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void emptyWeekShowsEightToNineteen()
    {
        Shown shown(inputs(weekFrom(kSunday)));
        // Twelve rows of 44 px, for the hours 8 to 19: 12 × 44 = 528.
        QCOMPARE(shown.view.grid()->height(), 528);
        QVERIFY(shown.view.allDayArea()->isHidden());
        const QImage grid = shown.view.grid()->grab().toImage();
        // Labels sit on the lines of the hours 9 to 19; the first hour has none.
        const auto labelAt = [&](int row) {
            // The 12 px band starts 7 px above the hour line: row 1 has its line at y = 44 and is
            // searched from 37 to 48. Row 0 would start at -7, hence the clamp below. The x range
            // 4 to 55 stays inside the gutter.
            const int top = row * 44 - 7;
            return anyPixel(grid, QRect(4, qMax(0, top), 52, 12),
                            [](QColor c) { return c.lightness() < 180; });
        };
        QVERIFY(!labelAt(0));
        for (int row = 1; row < 12; ++row)
            QVERIFY2(labelAt(row), qPrintable(QString::number(row)));
    }

    void overlappingItemsShareTheColumn()
    {
        const QDate wed(2024, 5, 1);
        Shown shown(inputs({wed}, {timed(wed, QTime(9, 0), QTime(10, 0), QStringLiteral("a")),
                                   timed(wed, QTime(9, 30), QTime(10, 30), QStringLiteral("b")),
                                   timed(wed, QTime(10, 0), QTime(11, 0), QStringLiteral("c"))}),
                    QSize(464, 900));
        const KCalWeekLayout &placed = shown.view.placement();
        // b overlaps both a and c, but c starts exactly when a ends. Touching items do not count
        // as overlapping, so two lanes are enough for three items.
        QCOMPARE(placed.laneCounts.value(0), 2);
        const QRectF column = shown.view.columnRect(0);
        QCOMPARE(column.width(), 400.0);
        const QImage grid = shown.view.grid()->grab().toImage();
        const QColor fill = kcalTint(kAccent, 0.16);
        QList<QRectF> rects;
        for (const KCalPlacedBlock &block : placed.blocks[0]) {
            const QRectF r = KCalWeekLayout::blockRect(block, 2, column.x(), column.width());
            // Each lane is 400 / 2 = 200 px wide, and a block leaves 2 px free on both sides.
            QCOMPARE(r.width(), 196.0);
            rects << r;
            // The title is unlikely to reach the bottom right corner, and 6 px keep the sample
            // clear of the block's edge, so this pixel shows the plain fill.
            const QPoint inside = (r.bottomRight() - QPointF(6, 6)).toPoint();
            QVERIFY2(near(grid.pixelColor(inside), fill), qPrintable(block.item->title));
            QCOMPARE(grid.pixelColor(r.topLeft().toPoint() + QPoint(1, 8)), kAccent); // left edge
        }
        // Lane 0 starts at 64 + 2 = 66 and lane 1 at 64 + 200 + 2 = 266. c is back at 66, in the
        // lane that a has left.
        QCOMPARE(rects[0].left(), 66.0);
        QCOMPARE(rects[1].left(), 266.0);
        QCOMPARE(rects[2].left(), 66.0);
        // Nothing is drawn between the lanes.
        QVERIFY(near(grid.pixelColor(64 + 200, int(rects[1].center().y())), Qt::white, 30));
    }

    // The height of the line follows from the time: 10:30 is 2.5 hours after 8:00, the first hour
    // shown, so it lies at 2.5 × 44 = 110. It has to cover both pixel rows 109 and 110.
    void nowLineInTodaysColumnOnly()
    {
        Shown shown(inputs(weekFrom(kSunday)));
        const QImage grid = shown.view.grid()->grab().toImage();
        const QColor red("#D93025");
        for (int day = 0; day < 7; ++day) {
            const QRectF c = shown.view.columnRect(day);
            const int mid = int(c.center().x());
            const bool found =
                near(grid.pixelColor(mid, 109), red) && near(grid.pixelColor(mid, 110), red);
            QCOMPARE(found, day == 3);
        }
        const QRectF wed = shown.view.columnRect(3);
        QVERIFY(near(grid.pixelColor(int(wed.x()) + 4, 110), red)); // the dot

        // 7:10 lies before the first hour shown, so the line has no place in the grid. Searching
        // the whole image also catches a line that was merely clamped to the top edge.
        shown.view.setInputs(
            inputs(weekFrom(kSunday), {}, QDateTime(QDate(2024, 5, 1), QTime(7, 10))));
        const QImage early = shown.view.grid()->grab().toImage();
        QVERIFY(!anyPixel(early, early.rect(), [&](QColor c) { return near(c, red, 30); }));
    }

    void dayHeadColours()
    {
        KCalWeekInputs in = inputs(weekFrom(kSunday));
        // Today moves to Tuesday, so that its disc and Wednesday's holiday are seen in separate
        // columns.
        in.today = QDate(2024, 4, 30);
        // Marks are keyed by ISO date. With no name and the flag false, the head shows its own
        // green text although the colour given here is red; the holiday below does take its text
        // colour from the mark.
        in.marks.insert(QStringLiteral("2024-04-28"), {QString(), false, QColor("#DC2626")});
        in.marks.insert(QStringLiteral("2024-05-01"),
                        {QStringLiteral("Labour Day"), true, QColor("#7B1FA2")});
        Shown shown(std::move(in));
        QWidget *heads = shown.view.heads();
        const QImage image = heads->grab().toImage();
        // Leaves out the outer pixels of the column and the bottom row, so that samples stay off
        // the borders.
        const auto column = [&](int day) {
            const QRectF c = shown.view.columnRect(day);
            return QRect(int(c.x()) + 1, 0, int(c.width()) - 2, heads->height() - 1);
        };
        const auto corner = [&](int day) {
            return image.pixelColor(column(day).topLeft() + QPoint(2, 2));
        };
        // The weekday name is looked for in rows 6 to 21. Antialiasing pales the text, so the
        // checks compare the channels of the darkest pixel instead of expecting one exact colour.
        const auto weekdayInk = [&](int day) {
            const QRect c = column(day);
            return inkOf(image, QRect(c.x(), 6, c.width(), 16));
        };
        const auto markInk = [&](int day) {
            const QRect c = column(day);
            return inkOf(image, QRect(c.x(), 52, c.width(), 16));
        };

        // Saturday: light blue, blue text.
        QCOMPARE(corner(6), QColor("#F4F7FE"));
        QVERIFY(weekdayInk(6).blue() > weekdayInk(6).red() + 60);
        // Sunday with a working-day mark: no background, dark grey text, green "Workday".
        QCOMPARE(corner(0), QColor(Qt::white));
        QVERIFY(qAbs(weekdayInk(0).red() - weekdayInk(0).blue()) < 30);
        QVERIFY(markInk(0).green() > markInk(0).red() + 40);
        // Wednesday holiday: light red, red text, the name in the mark's colour.
        QCOMPARE(corner(3), QColor("#FDF5F5"));
        QVERIFY(weekdayInk(3).red() > weekdayInk(3).blue() + 60);
        // At full strength #7B1FA2 has red 123, green 31 and blue 162, so blue leads green by 131
        // and red leads it by 92. The lower limits leave room for paler edge pixels.
        QVERIFY(markInk(3).blue() > markInk(3).green() + 40 &&
                markInk(3).red() > markInk(3).green() + 20);
        // Today: a blue disc.
        const QRect today = column(2);
        // 13 px left of the centre is still inside the disc but beside the digits, so the fill can
        // be compared exactly.
        QCOMPARE(image.pixelColor(today.center().x() - 13, 22 + 15), QColor("#1A73E8"));
    }

    void dayHeadsTapOnlyWithHandler()
    {
        QList<QDate> tapped;
        KCalWeekInputs in = inputs(weekFrom(kSunday));
        in.onDay = [&](QDate day) { tapped << day; };
        Shown shown(std::move(in));
        const QRectF friday = shown.view.columnRect(5);
        QTest::mouseClick(shown.view.heads(), Qt::LeftButton, {},
                          QPoint(int(friday.center().x()), 20));
        QCOMPARE(tapped, QList<QDate>({QDate(2024, 5, 3)}));

        // These inputs carry no day handler, so the earlier one must go with the earlier inputs.
        // The single column now spans x = 64 to 764, which means the click at 300 does land on a
        // day head.
        shown.view.setInputs(inputs({QDate(2024, 5, 3)}));
        QTest::mouseClick(shown.view.heads(), Qt::LeftButton, {}, QPoint(300, 20));
        QCOMPARE(tapped.size(), 1);
    }

    void allDayRowAndTaps()
    {
        const QDate mon(2024, 4, 29);
        const QDate tue(2024, 4, 30);
        KCalItem overnight = timed(mon, QTime(22, 0), QTime(2, 0), QStringLiteral("overnight"));
        overnight.end = QDateTime(tue, QTime(2, 0));
        KCalItem toMidnight = timed(mon, QTime(22, 0), QTime(0, 0), QStringLiteral("to midnight"));
        // An end at exactly midnight does not reach into Tuesday, so this item stays a block in
        // Monday's grid, unlike the one above.
        toMidnight.end = QDateTime(tue, QTime(0, 0));
        KCalItem deadline = timed(mon, QTime(8, 0), QTime(9, 0), QStringLiteral("deadline"));
        // A task belongs in the all-day area even though it has times within one day.
        deadline.task = true;
        QList<KCalItem> taps;
        KCalWeekInputs in = inputs(weekFrom(kSunday), {overnight, toMidnight, deadline});
        in.onItem = [&](const KCalItem &item) { taps << item; };
        Shown shown(std::move(in));

        QVERIFY(shown.view.allDayArea()->isVisible());
        QVERIFY(shown.view.allDayArea()->height() <= 88);
        const QList<KCalItemLine *> lines = shown.view.allDayArea()->findChildren<KCalItemLine *>();
        QStringList shownTitles;
        for (const KCalItemLine *line : lines)
            shownTitles << line->item().title;
        // The order of the lines is not under test. The overnight item is listed twice, once for
        // each day it touches.
        shownTitles.sort();
        QCOMPARE(shownTitles, QStringList({"deadline", "overnight", "overnight"}));
        for (const KCalItemLine *line : lines)
            if (line->item().title == QLatin1String("overnight"))
                QVERIFY(line->item().allDay);                 // drawn as an all-day line
        QCOMPARE(shown.view.placement().blocks[1].size(), 1); // Monday's grid
        // The block runs until 24:00, so the grid grows beyond its usual last hour, 19.
        QCOMPARE(shown.view.placement().lastHour, 23);

        // A tapped line hands over the listed item, not its all-day copy.
        KCalItemLine *first = lines.first();
        for (KCalItemLine *line : lines)
            if (line->item().title == QLatin1String("overnight"))
                first = line;
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps[0].title, QStringLiteral("overnight"));
        QVERIFY(!taps[0].allDay);

        // A tapped block hands over its item.
        const KCalPlacedBlock &block = shown.view.placement().blocks[1][0];
        // Uses one lane because the block has Monday's column to itself. The click goes to the
        // grid at the block's centre.
        const QRectF r = KCalWeekLayout::blockRect(block, 1, shown.view.columnRect(1).x(),
                                                   shown.view.columnRect(1).width());
        QTest::mouseClick(shown.view.grid(), Qt::LeftButton, {}, r.center().toPoint());
        QCOMPARE(taps.size(), 2);
        QCOMPARE(taps[1].title, QStringLiteral("to midnight"));
    }

    void gridKeepsItsScrollPosition()
    {
        const QDate wed(2024, 5, 1);
        Shown shown(inputs(weekFrom(kSunday),
                           {timed(wed, QTime(6, 0), QTime(7, 0), QStringLiteral("early"))}),
                    QSize(764, 320));
        QScrollBar *bar = shown.view.gridArea()->verticalScrollBar();
        // setValue() clamps to the range, so a range shorter than 150 would leave the test
        // comparing another position.
        QVERIFY(bar->maximum() > 150);
        bar->setValue(150);
        shown.view.setInputs(
            inputs({wed}, {timed(wed, QTime(6, 0), QTime(7, 0), QStringLiteral("moved"))}));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 150);
        // Without items the grid is 528 px high. In a view of 320 px that leaves at least 208 px
        // to scroll, so 150 remains reachable and must be kept.
        shown.view.setInputs(inputs(weekFrom(kSunday)));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 150);
    }

    // Title and subtitle are escaped before a line break tag joins them, so markup typed into an
    // item appears as characters.
    void blockToolTipIsPlainText()
    {
        const QDate wed(2024, 5, 1);
        KCalItem item = timed(wed, QTime(9, 0), QTime(11, 0), QStringLiteral("<b>Visit</b>"));
        item.subtitle = QStringLiteral("Meeting & co");
        Shown shown(inputs({wed}, {item}), QSize(464, 900));
        const KCalPlacedBlock &block = shown.view.placement().blocks[0][0];
        const QRectF r = KCalWeekLayout::blockRect(block, 1, 64, 400);
        QTest::mouseMove(shown.view.grid(), r.center().toPoint());
        QVERIFY(kWaitFor([] { return QToolTip::isVisible(); }));
        QCOMPARE(QToolTip::text(), QStringLiteral("&lt;b&gt;Visit&lt;/b&gt;<br>Meeting &amp; co"));
        // x = 20 is in the hour gutter, where no block lies, so the tooltip has to disappear.
        QTest::mouseMove(shown.view.grid(), QPoint(20, 500));
        QVERIFY(kWaitFor([] { return !QToolTip::isVisible(); }));
    }

    void scopeBadges()
    {
        const KCalLabels en = KCalLabels::of(QStringLiteral("en"));
        const KCalLabels ja = KCalLabels::of(QStringLiteral("ja"));
        using Mark = KCalScopeMark;
        // The last flag chooses between the short and the long text for the same count: "Vis3" or
        // "Vis 3 people". A count of 0 is left out of both badge and tooltip.
        QCOMPARE(kcalScopeBadgeText(Mark{"visitor", false, 3, false}, en), QStringLiteral("Vis3"));
        QCOMPARE(kcalScopeBadgeText(Mark{"visitor", false, 3, true}, en),
                 QStringLiteral("Vis 3 people"));
        QCOMPARE(kcalScopeBadgeText(Mark{"visitor", true, 3, false}, ja), QStringLiteral("来3"));
        QCOMPARE(kcalScopeBadgeText(Mark{"visitor", false, 0, false}, en), QStringLiteral("Vis"));
        QCOMPARE(kcalScopeBadgeToolTip(Mark{"visitor", false, 3, false}, en),
                 QStringLiteral("Visitor · 3 people"));
        QCOMPARE(kcalScopeBadgeToolTip(Mark{"visitor", false, 0, false}, en),
                 QStringLiteral("Visitor"));
        QCOMPARE(kcalScopeBadgeText(Mark{"external", false, 0, false}, en), QStringLiteral("Ext"));
        for (const char *scope : {"", "other"})
            QCOMPARE(kcalScopeBadgeWidth(Mark{QLatin1String(scope), false, 0, false}, en), 0);
        // A visitor badge without a count carries the people icon, so it is wider than its text.
        QVERIFY(kcalScopeBadgeWidth(Mark{"visitor", false, 0, false}, en) >
                kcalScopeBadgeWidth(Mark{"external", false, 0, false}, en) - 1);

        // No badge, no gap: lines with the scopes "" and "other" look the same.
        KCalItem item;
        item.title = QStringLiteral("Title");
        item.start = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
        item.timed = true;
        KCalItem other = item;
        other.scope = QStringLiteral("other");
        KCalItemLine plain(item, en, false, false, {});
        KCalItemLine odd(other, en, false, false, {});
        // The lines are in no layout, and images of different sizes would never be equal, so both
        // get the same size by hand.
        plain.resize(200, 19);
        odd.resize(200, 19);
        QCOMPARE(plain.grab().toImage(), odd.grab().toImage());
        KCalItem internal = item;
        internal.scope = QStringLiteral("internal");
        KCalItemLine badged(internal, en, false, false, {});
        badged.resize(200, 19);
        // Proves that the comparison above can fail: a scope with a badge does change the picture.
        QVERIFY(plain.grab().toImage() != badged.grab().toImage());
    }

    void legend()
    {
        const KCalLabels en = KCalLabels::of(QStringLiteral("en"));
        KCalScopeLegend compact(en, true);
        // The compact form has chips but no KKitLabel, so the accessible name has to spell out the
        // scopes.
        QCOMPARE(compact.accessibleName(), QStringLiteral("Internal / External / Visitor"));
        QCOMPARE(compact.findChildren<KChipLabel *>().size(), 3);
        QVERIFY(compact.findChildren<KKitLabel *>().isEmpty());
        KCalScopeLegend full(en, false);
        QStringList texts;
        for (const KKitLabel *label : full.findChildren<KKitLabel *>())
            texts << label->text();
        // The texts are compared unsorted, so the order of the labels among the children counts
        // too.
        QCOMPARE(texts, QStringList({"External (visit, trip, client…)", "Internal", "Visitor"}));
    }

    void cellFadesOnlyWhileMoreBelow()
    {
        const KCalLabels en = KCalLabels::of(QStringLiteral("en"));
        const auto lines = [&](int n) {
            QList<QWidget *> out;
            for (int i = 0; i < n; ++i) {
                KCalItem item;
                item.title = QStringLiteral("Item %1").arg(i);
                item.start = QDateTime(QDate(2024, 5, 1), QTime(9, 0));
                item.allDay = true;
                out << new KCalItemLine(item, en, false, true, {});
            }
            return out;
        };
        KCalCellScroll cell(lines(2));
        cell.resize(120, 100);
        cell.show();
        QCoreApplication::processEvents();
        QVERIFY(!cell.moreBelow());
        QVERIFY(!cell.viewport()->graphicsEffect());

        cell.setChildren(lines(12));
        // The scroll range follows only once the new lines are laid out, hence the wait. The
        // checks further down come straight after setValue(), so flag and effect must react to the
        // scroll bar at once.
        QVERIFY(kWaitFor([&] { return cell.moreBelow(); }));
        QVERIFY(cell.viewport()->graphicsEffect());
        QScrollBar *bar = cell.verticalScrollBar();
        // One pixel short of the end already counts as the end, so a hidden rest of 1 px causes no
        // fade.
        bar->setValue(bar->maximum() - 1);
        QVERIFY(!cell.moreBelow());
        QVERIFY(!cell.viewport()->graphicsEffect());
        bar->setValue(0);
        QVERIFY(cell.moreBelow());
    }
};

QTEST_MAIN(TestCalendarWeek)
#include "tst_calendar_week.moc"
