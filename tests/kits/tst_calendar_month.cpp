/*
 * Checks the month grid on two levels: the placement of days, lanes and bar rectangles as plain
 * values, and the shown widget, whose week rows are grabbed into images and probed by pixel. Tests
 * take positions from the kit's own geometry calls, so one rectangle can serve both a probe and a
 * click. Taps come back through callbacks that append to a local list, declared before the view so
 * that it outlives it. Today is fixed, so nothing depends on the clock.
 */
#include "test_support.h"

#include "kits/calendar/calendar.h"
#include "kits/calendar/month_view.h"
#include "kits/calendar/tokens.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QScrollBar>

namespace {

const QColor kAccent("#1E5DC8");

// Both end days count: the item runs from 00:00 on the first to 23:59 on the last.
KCalItem span(QDate first, QDate last, const QString &title = QStringLiteral("span"))
{
    KCalItem item;
    item.id = title;
    item.title = title;
    item.start = QDateTime(first, QTime(0, 0));
    item.end = QDateTime(last, QTime(23, 59));
    item.allDay = true;
    item.accent = kAccent;
    return item;
}

// Builds a one-hour item. The hour may be at most 22, because the end is built from hour + 1 and
// QTime(24, 0) is invalid; the latest used here is 16.
KCalItem timed(QDate day, int hour, const QString &title)
{
    KCalItem item;
    item.id = title;
    item.title = title;
    item.start = QDateTime(day, QTime(hour, 0));
    item.end = QDateTime(day, QTime(hour + 1, 0));
    item.timed = true;
    item.accent = kAccent;
    return item;
}

KCalMonthInputs inputs(QDate anchor, QList<KCalItem> items, const QString &lang = "en")
{
    KCalMonthInputs in;
    in.anchor = anchor;
    in.today = QDate(2024, 5, 1);
    in.items = std::move(items);
    in.labels = KCalLabels::of(lang);
    return in;
}

// Holds a view that is ready to be measured: it is sized before it is shown, and the pending
// events are processed before a test reads rectangles or grabs a row.
struct Shown {
    Shown(KCalMonthInputs in, QSize size) : view(std::move(in))
    {
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
    }
    KCalMonthView view;
};

// Compares channel by channel and ignores alpha. With the default tolerance, kAccent (30, 93, 200)
// accepts a red of 22 to 38.
bool near(QColor a, QColor b, int tolerance = 8)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Returns the smallest red + green + blue sum in the area, from 0 for black to 765 for white. An
// area that misses the image leaves the start value, 765.
int darkest(const QImage &image, QRect area)
{
    int best = 255 * 3;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            best = qMin(best, c.red() + c.green() + c.blue());
        }
    return best;
}

int countPixels(const QImage &image, QRect area, const std::function<bool(QColor)> &test)
{
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

} // namespace

class TestCalendarMonth : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gridStartsOnTheSundayBeforeTheFirst_data()
    {
        QTest::addColumn<QDate>("anchor");
        QTest::addColumn<QDate>("start");
        // The grid goes back the full six days here, from Saturday 1 February. The next row needs
        // no step back, and the last goes back three days from Wednesday 1 May.
        QTest::newRow("1st on a Saturday") << QDate(2025, 2, 10) << QDate(2025, 1, 26);
        QTest::newRow("1st on a Sunday") << QDate(2026, 2, 10) << QDate(2026, 2, 1);
        QTest::newRow("anchor on the last day") << QDate(2024, 5, 31) << QDate(2024, 4, 28);
    }

    void gridStartsOnTheSundayBeforeTheFirst()
    {
        QFETCH(QDate, anchor);
        QFETCH(QDate, start);
        QCOMPARE(kcalGridStart(anchor), start);
        const KCalMonthLayout layout = KCalMonthLayout::place(anchor, {});
        QCOMPARE(layout.weeks.size(), 6);
        QCOMPARE(layout.dayAt(41), start.addDays(41));
    }

    void sundayRule()
    {
        QCOMPARE(kcalSunday(QDate(2026, 1, 3)), QDate(2025, 12, 28)); // Saturday
        QCOMPARE(kcalSunday(QDate(2026, 1, 4)), QDate(2026, 1, 4));   // Sunday
        QCOMPARE(kcalSunday(QDate(2026, 1, 5)), QDate(2026, 1, 4));   // Monday
        // February 2026 starts on a Sunday: its grid's last two rows are March.
        const KCalMonthLayout feb = KCalMonthLayout::place(QDate(2026, 2, 10), {});
        // Cells 0 to 27 hold the 28 days of February, so 28 is 1 March and 41 is 14 March.
        QCOMPARE(feb.dayAt(28), QDate(2026, 3, 1));
        QCOMPARE(feb.dayAt(41).month(), 3);
    }

    void lanesAreFirstFitLongerFirst()
    {
        const QDate mon(2024, 5, 13);
        struct Case {
            const char *name;
            QList<KCalItem> items;
            QList<int> lanes; ///< per item, in the given order
        };
        // In the first case the longer item is placed first although it is given second, hence {1,
        // 0}. In the second, lane 0 is free again on Thursday. In the third both items cover
        // Wednesday, so b moves to lane 1.
        const QList<Case> cases = {
            {"same start: the longer in lane 0",
             {span(mon, mon.addDays(1), "short"), span(mon, mon.addDays(3), "long")},
             {1, 0}},
            {"Mon-Wed and Thu-Fri share a lane",
             {span(mon, mon.addDays(2), "a"), span(mon.addDays(3), mon.addDays(4), "b")},
             {0, 0}},
            {"Mon-Wed and Wed-Fri need two",
             {span(mon, mon.addDays(2), "a"), span(mon.addDays(2), mon.addDays(4), "b")},
             {0, 1}},
        };
        for (const Case &c : cases) {
            const KCalMonthLayout layout = KCalMonthLayout::place(mon, c.items);
            // The grid of May 2024 starts on 28 April, so row 2 runs from 12 to 18 May and holds
            // all the items of the cases.
            const QList<KCalSegment> &week = layout.weeks[2];
            QCOMPARE(week.size(), c.items.size());
            for (const KCalSegment &segment : week) {
                // A segment points at its item inside the list given to place, so the pointer
                // difference is the item's index. This holds only while that list stays in place
                // unchanged, and it spares the test from relying on the order of the segments.
                const int index = int(segment.item - c.items.data());
                QVERIFY2(segment.lane == c.lanes[index], c.name);
            }
        }
        // An item that ends on its start day is a one-day item, listed and not a bar.
        KCalItem sameDay = timed(mon, 9, "same day");
        sameDay.end = QDateTime(mon, QTime(8, 0));
        const QList<KCalItem> one = {sameDay};
        const KCalMonthLayout layout = KCalMonthLayout::place(mon, one);
        QVERIFY(layout.spans.isEmpty());
        // Cell 15 is 13 May, 15 days after 28 April.
        QCOMPARE(layout.days[15].size(), 1);
    }

    void barsAcrossTwoWeeks()
    {
        // May 2024 at 700 x 700: columns of 100 px; 14 May (Tuesday) to 23 May (Thursday).
        Shown shown(inputs(QDate(2024, 5, 1), {span(QDate(2024, 5, 14), QDate(2024, 5, 23))}),
                    QSize(700, 700));
        KCalMonthWeek *third = shown.view.week(2);
        KCalMonthWeek *fourth = shown.view.week(3);
        QCOMPARE(third->segments().size(), 1);
        const KCalSegment first = third->segments().first();
        QVERIFY(!first.before && first.after);
        // Tuesday is column 2, so the bar starts at 200 plus an inset of 3 and runs to the row's
        // edge: 203 + 497 = 700. A side where the item goes on into another week has no inset.
        QCOMPARE(KCalMonthLayout::barRect(first, third->width()), QRectF(203, 26, 497, 19));
        const KCalSegment second = fourth->segments().first();
        QVERIFY(second.before && !second.after);
        // Sunday to Thursday is five columns, 500 px, less the 3 px inset at the item's real end.
        QCOMPARE(KCalMonthLayout::barRect(second, fourth->width()), QRectF(0, 26, 497, 19));

        // Rounded left and arrow right in the third row; arrow left in the fourth.
        const QImage row3 = third->grab().toImage();
        // The bar is 19 px high from y 26. A probe at y 35, about its middle, meets the bar up to
        // its ends; one at y 26 or 27 shows how an end is shaped.
        QVERIFY(near(row3.pixelColor(205, 35), kAccent));
        QVERIFY(near(row3.pixelColor(600, 35), kAccent));
        QVERIFY(!near(row3.pixelColor(203, 26), kAccent)); // rounded corner
        QVERIFY(near(row3.pixelColor(698, 35), kAccent));  // the arrow's tip
        QVERIFY(!near(row3.pixelColor(697, 27), kAccent)); // no corner above it
        const QImage row4 = fourth->grab().toImage();
        QVERIFY(near(row4.pixelColor(1, 35), kAccent));
        QVERIFY(!near(row4.pixelColor(1, 27), kAccent));
        QVERIFY(!near(row4.pixelColor(496, 27), kAccent)); // rounded right end
        QVERIFY(near(row4.pixelColor(490, 35), kAccent));
    }

    void narrowGridKeepsTwoLanes()
    {
        const QDate mon(2024, 5, 13);
        // All three start on Monday and get shorter, so they take lanes 0, 1 and 2 in this order,
        // and c is the one a narrow grid leaves out.
        const QList<KCalItem> three = {span(mon, mon.addDays(3), "a"),
                                       span(mon, mon.addDays(2), "b"),
                                       span(mon, mon.addDays(1), "c")};
        for (const int width : {639, 640}) {
            Shown shown(inputs(mon, three), QSize(width, 700));
            KCalMonthWeek *week = shown.view.week(2);
            QCOMPARE(week->segments().size(), 3);
            const KCalSegment &third = week->segments()[2];
            QCOMPARE(third.lane, 2);
            const bool narrow = width < 640;
            QCOMPARE(week->drawsSegment(third), !narrow);
            // Each drawn lane takes 21 px of the band: 2 x 21 = 42 and 3 x 21 = 63.
            QCOMPARE(week->bandHeight(), narrow ? 42 : 63);
            const QImage image = week->grab().toImage();
            // barRect works from the segment and the width alone, so it also gives the place of a
            // bar that the narrow row does not draw, and the probe can show that the place is
            // empty.
            const QRectF bar = KCalMonthLayout::barRect(third, week->width());
            QCOMPARE(near(image.pixelColor(int(bar.center().x()), int(bar.center().y())), kAccent),
                     !narrow);
        }
    }

    void degenerateWidthDrawsNoBars()
    {
        // Monday to Tuesday in a grid 14 px wide: two columns of 2 px less 6 px of insets.
        Shown shown(inputs(QDate(2024, 5, 1), {span(QDate(2024, 5, 13), QDate(2024, 5, 14))}),
                    QSize(14, 700));
        const KCalSegment segment = shown.view.week(2)->segments().first();
        QVERIFY(!segment.before && !segment.after);
        // Both ends are real, so both insets apply: 4 px less 6 would be -2, and the width has to
        // stop at 0.
        QCOMPARE(KCalMonthLayout::barRect(segment, 14).width(), 0.0);
        const QImage image = shown.view.week(2)->grab().toImage();
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(!near(image.pixelColor(x, 35), kAccent));
    }

    void cells()
    {
        QList<KCalItem> items;
        // Nine lines, from 08:00 to 16:00, are more than one cell shows at this size; the scroll
        // check further down relies on that.
        for (int i = 0; i < 9; ++i)
            items << timed(QDate(2024, 5, 8), 8 + i, QStringLiteral("Item %1").arg(i));
        items << timed(QDate(2024, 4, 30), 9, "April");
        items << timed(QDate(2024, 5, 9), 9, "lone");
        QList<QDate> tapped;
        KCalMonthInputs in = inputs(QDate(2024, 5, 1), items);
        in.onDay = [&tapped](QDate day) { tapped << day; };
        Shown shown(std::move(in), QSize(1000, 700));
        KCalMonthWeek *first = shown.view.week(0);
        KCalMonthWeek *second = shown.view.week(1);

        // Outside the month: a faint chip, a list at 55 %, still tappable.
        const QImage row = first->grab().toImage();
        const QRect outsideChip = first->chipRect(2).toAlignedRect(); // Tuesday 30 April
        const QRect insideChip = first->chipRect(4).toAlignedRect();  // Thursday 2 May
        // The limits are sums of three channels: the faint chip's darkest pixel must stay above
        // 432, an average of 144, while the normal chip must have one below 288, an average of 96.
        QVERIFY(darkest(row, outsideChip) > 3 * 0x90);
        QVERIFY(darkest(row, insideChip) < 3 * 0x60);
        auto *dim = qobject_cast<QGraphicsOpacityEffect *>(first->cellList(2)->graphicsEffect());
        QVERIFY(dim);
        QCOMPARE(dim->opacity(), 0.55);
        QVERIFY(!second->cellList(3)->graphicsEffect()); // 8 May
        QTest::mouseClick(first, Qt::LeftButton, {}, outsideChip.center());
        QCOMPARE(tapped, QList<QDate>{QDate(2024, 4, 30)});

        // Today (1 May) is a blue chip with white text.
        const QRect today = first->chipRect(3).toAlignedRect();
        QVERIFY(near(row.pixelColor(today.left() + 3, today.center().y()), KCalTokens::kBlue));
        QVERIFY(countPixels(row, today, [](QColor c) { return c.lightness() > 240; }) > 5);

        // A full cell scrolls and fades its bottom only while more lies below.
        KCalCellScroll *busy = second->cellList(3);
        // The wait gives the list time to be laid out and its scroll range to settle. After
        // setValue there is no wait: moreBelow has to follow the scroll bar at once.
        QVERIFY(kWaitFor([busy] { return busy->moreBelow(); }));
        busy->verticalScrollBar()->setValue(busy->verticalScrollBar()->maximum());
        QVERIFY(!busy->moreBelow());
        QVERIFY(kWaitFor([&] { return !second->cellList(4)->moreBelow(); }));
    }

    void firstOfMonthChip_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("en") << "en"
                            << "May 1";
        QTest::newRow("pt") << "pt"
                            << "1 mai.";
        QTest::newRow("ja") << "ja"
                            << "5月1日";
    }

    void firstOfMonthChip()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        Shown shown(inputs(QDate(2024, 5, 1), {}, lang), QSize(1000, 700));
        // Row 0 starts on 28 April, so column 3 is 1 May. Of the three cells checked only this one
        // names the month; the others show a bare number.
        QCOMPARE(shown.view.week(0)->chipText(3), text);
        QCOMPARE(shown.view.week(0)->chipText(4), QStringLiteral("2"));
        QCOMPARE(shown.view.week(5)->chipText(0), QStringLiteral("2")); // 2 June
    }

    void barLooks()
    {
        // A past bar is drawn at 80 %; a closed one's title is struck through; a visitor bar
        // carries the blue badge.
        KCalItem past = span(QDate(2024, 4, 28), QDate(2024, 4, 29), "Past");
        KCalItem open = span(QDate(2024, 5, 13), QDate(2024, 5, 14), "Closed title");
        // The copy differs from open in this flag alone, so any difference between the two images
        // comes from it.
        KCalItem closed = open;
        closed.closed = true;
        KCalItem visit = span(QDate(2024, 5, 20), QDate(2024, 5, 21), "Visit");
        visit.scope = QStringLiteral("visitor");
        visit.visitorCount = 3;
        // Shows one item by itself and cuts its bar out of the row. The week passed in must be the
        // row that holds the item, since first() needs a segment: row 0 for 28 April, 2 for 13
        // May, 3 for 20 May.
        const auto barImage = [](const KCalItem &item, int week) {
            Shown shown(inputs(QDate(2024, 5, 1), {item}), QSize(700, 700));
            KCalMonthWeek *row = shown.view.week(week);
            const QRectF bar = KCalMonthLayout::barRect(row->segments().first(), row->width());
            return row->grab().toImage().copy(bar.toAlignedRect());
        };
        const QImage pastBar = barImage(past, 0);
        const QColor expected = kcalTint(kAccent, 0.8);
        // Probed near the right end and close to the top, apart from the short title, so that the
        // tint is read and not the text.
        const QColor seen = pastBar.pixelColor(pastBar.width() - 8, 2);
        QVERIFY2(near(seen, expected, 10), qPrintable(seen.name()));

        QVERIFY(barImage(open, 2) != barImage(closed, 2));
        const QImage visitBar = barImage(visit, 3);
        QVERIFY(countPixels(visitBar, visitBar.rect(),
                            [](QColor c) { return near(c, KCalTokens::kVisitor, 6); }) > 20);
        QCOMPARE(kcalScopeBadgeText({visit.scope, false, 3, false},
                                    KCalLabels::of(QStringLiteral("en"))),
                 QStringLiteral("Vis3"));
    }

    void tapsOnBarsAndLines()
    {
        // The bar covers Tuesday to Thursday, so its middle lies over Wednesday, the day of the
        // line. The two clicks meet in one column but go to different widgets, the week row and
        // the cell's list, and both must report through onItem.
        KCalItem bar = span(QDate(2024, 5, 14), QDate(2024, 5, 16), "bar");
        KCalItem line = timed(QDate(2024, 5, 15), 9, "line");
        QStringList tapped;
        KCalMonthInputs in = inputs(QDate(2024, 5, 1), {bar, line});
        in.onItem = [&tapped](const KCalItem &item) { tapped << item.title; };
        Shown shown(std::move(in), QSize(700, 700));
        KCalMonthWeek *week = shown.view.week(2);
        const QRectF r = KCalMonthLayout::barRect(week->segments().first(), week->width());
        QTest::mouseClick(week, Qt::LeftButton, {}, r.center().toPoint());
        auto *lines = week->cellList(3)->findChild<KCalLineList *>();
        QVERIFY(lines);
        QCOMPARE(lines->count(), 1);
        QTest::mouseClick(lines, Qt::LeftButton, {}, lines->lineRect(0).center());
        QCOMPARE(tapped, (QStringList{"bar", "line"}));
        // Below the last line is no line; a screen reader presses the line as a click does.
        QTest::mouseClick(lines, Qt::LeftButton, {}, lines->lineRect(0).center() + QPoint(0, 40));
        QCOMPARE(tapped.size(), 2);
        // Qt's accessibility cache owns the interface, so it is not deleted here.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(lines);
        QVERIFY(list);
        QCOMPARE(list->childCount(), 1);
        QAccessibleInterface *only = list->child(0);
        QCOMPARE(only->text(QAccessible::Name), QStringLiteral("line"));
        QCOMPARE(only->role(), QAccessible::Button);
        only->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tapped, (QStringList{"bar", "line", "line"}));
    }

    void newInputsRefillTheSameRows()
    {
        // New inputs keep the week rows and remake only their lists: a day that lost its
        // items has no list, a day that gained some lists them, and the dimming follows the
        // month shown.
        QStringList tapped;
        KCalMonthInputs in = inputs(QDate(2024, 5, 1), {timed(QDate(2024, 5, 8), 9, "old")});
        in.onItem = [&tapped](const KCalItem &item) { tapped << item.title; };
        // Shown takes its inputs by value, so this struct can be changed below and handed in again
        // with the same callback.
        Shown shown(in, QSize(900, 700));
        KCalMonthWeek *row = shown.view.week(1);
        QVERIFY(row->cellList(3));
        QVERIFY(!row->cellList(4));

        in.items = {timed(QDate(2024, 5, 9), 10, "new"), timed(QDate(2024, 5, 9), 11, "later")};
        shown.view.setInputs(in);
        // Lets any work that setInputs left queued finish before the cells are looked up.
        kDrainEvents();
        // The same pointer shows that the row was kept, so it can go on being used below.
        QCOMPARE(shown.view.week(1), row);
        QVERIFY(!row->cellList(3));
        KCalCellScroll *cell = row->cellList(4);
        QVERIFY(cell && cell->isVisible());
        auto *lines = cell->findChild<KCalLineList *>();
        QVERIFY(lines);
        QCOMPARE(lines->count(), 2);
        QTest::mouseClick(lines, Qt::LeftButton, {}, lines->lineRect(1).center());
        QCOMPARE(tapped, QStringList{"later"});

        // The same cell a month later lies outside the month shown: dimmed.
        in.anchor = QDate(2024, 4, 1);
        in.items = {timed(QDate(2024, 5, 2), 9, "after")};
        shown.view.setInputs(in);
        kDrainEvents();
        // The grid of April 2024 starts on 31 March, so row 4 begins on 28 April and its column 4
        // is 2 May.
        KCalCellScroll *outside = shown.view.week(4)->cellList(4); // Thursday 2 May
        QVERIFY(outside);
        QVERIFY(qobject_cast<QGraphicsOpacityEffect *>(outside->graphicsEffect()));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(TestCalendarMonth)
#include "tst_calendar_month.moc"
