/*
 * Checks the calendar kit's year and list views, its toolbar, and the body that swaps one view for
 * another. Tests fill an inputs struct with fixed dates, show the widget built from it, and
 * compare geometry, texts, grabbed pixels and recorded taps. Later changes go to the living widget
 * through setInputs, which lets the toolbar and body tests pin what must survive a change: host
 * controls, the week view and its scroll offset. Lists that callbacks capture by reference are
 * declared before the widget, so they outlive it.
 */
#include "test_support.h"

#include "kits/calendar/calendar.h"
#include "kits/calendar/list_view.h"
#include "kits/calendar/month_view.h"
#include "kits/calendar/tokens.h"
#include "kits/calendar/week_view.h"
#include "kits/calendar/year_view.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Initialised before main runs, hence before the application object exists, so KCalLabels::of has
// to work without one.
const KCalLabels kEn = KCalLabels::of(QStringLiteral("en"));

// Compares the three colour channels and ignores alpha. Callers widen the tolerance to 12 for a
// thin stroke and to 40 for text, whose edges blend into the background.
bool near(QColor a, QColor b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Counts matching pixels after clipping the area to the image; an area that misses the image gives
// 0.
int countPixels(const QImage &image, QRect area, const std::function<bool(QColor)> &test)
{
    int n = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// An item without an end is passed as std::nullopt. The timed flag is set in every case, also for
// an item that runs over several days.
KCalItem item(QDateTime start, std::optional<QDateTime> end, const QString &title)
{
    KCalItem out;
    out.id = title;
    out.title = title;
    out.start = std::move(start);
    out.end = std::move(end);
    out.timed = true;
    return out;
}

// Today stays 12 March 2025 whatever year is shown, so yearInputs(2024) gives a year that does not
// contain today.
KCalYearInputs yearInputs(int year)
{
    KCalYearInputs in;
    in.year = year;
    in.labels = kEn;
    in.today = QDate(2025, 3, 12);
    return in;
}

} // namespace

class TestCalendarViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- year

    void yearGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<qreal>("monthWidth");
        // The margins take 32 px of the width. At 600 that leaves 568, less two gaps of 10 px, for
        // three months; at 1200 it leaves 1168, less three gaps of 26 px, for four, 272.5 px each;
        // at 100 a single month gets all 68 px.
        QTest::newRow("600") << 600 << true << 3 << (568 - 20) / 3.0;
        QTest::newRow("1200") << 1200 << false << 4 << (1168 - 3 * 26) / 4.0;
        QTest::newRow("100") << 100 << true << 1 << 68.0;
    }

    void yearGeometry()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        QFETCH(int, perRow);
        QFETCH(qreal, monthWidth);
        const KCalYearGeometry g = KCalYearGeometry::of(width);
        QCOMPARE(g.narrow, narrow);
        QCOMPARE(g.perRow, perRow);
        QCOMPARE(g.monthWidth, monthWidth);
        KCalYearView view(yearInputs(2025));
        view.resize(width, 600);
        view.show();
        QCoreApplication::processEvents();
        QCOMPARE(view.monthRect(1).width(), monthWidth);
        // With one month per row, month 2 stands below month 1 at the same left edge, so the
        // comparison must be false there.
        QCOMPARE(view.monthRect(2).left() > view.monthRect(1).left(), perRow > 1);
    }

    void weekRows()
    {
        QCOMPARE(kcalMonthWeekRows(2026, 2), 4); // 28 days from a Sunday
        // Six empty cells come before Saturday the 1st, and 6 + 31 = 37 days need a sixth row. May
        // 2024 starts on a Wednesday: 3 + 31 = 34 cells fit in five.
        QCOMPARE(kcalMonthWeekRows(2025, 3), 6); // 31 days from a Saturday
        QCOMPARE(kcalMonthWeekRows(2024, 5), 5);
    }

    void yearDays()
    {
        KCalYearInputs in = yearInputs(2025);
        // The counts lie on both sides of a step in the shading: 3 items give the middle shade, 4
        // the high one.
        in.yearCounts.insert(QStringLiteral("2025-06-03"), 3);
        in.yearCounts.insert(QStringLiteral("2025-06-04"), 4);
        in.yearCounts.insert(QStringLiteral("2025-06-07"), 2);
        in.marks.insert(QStringLiteral("2025-06-07"), {QString(), false, Qt::red});
        in.marks.insert(QStringLiteral("2025-06-09"),
                        {QStringLiteral("Founders' Day"), true, QColor(0xDC, 0x26, 0x26)});
        QList<QDate> months;
        in.onMonth = [&months](QDate first) { months << first; };
        KCalYearView view(std::move(in));
        view.resize(1200, 900);
        view.show();
        QCoreApplication::processEvents();
        // The page is grabbed, not the view around it, because dayRect and nameRect are used as
        // page coordinates and the page may be taller than the visible part.
        const QImage page = view.page()->grab().toImage();
        // Reads the colour 3 px inside the left edge of the day's circle at mid-height, beside the
        // number and not on it.
        const auto shadeOf = [&](QDate day) {
            const QRectF r = view.dayRect(day);
            return page.pixelColor(int(r.left() + 3), int(r.center().y()));
        };
        QVERIFY(near(shadeOf(QDate(2025, 6, 3)), KCalTokens::kDensityMid));
        QVERIFY(near(shadeOf(QDate(2025, 6, 4)), KCalTokens::kDensityHigh));
        QVERIFY(near(shadeOf(QDate(2025, 6, 5)), Qt::white));
        QVERIFY(near(shadeOf(QDate(2025, 3, 12)), KCalTokens::kBlue)); // today

        // The working-day stroke lies just under the circle.
        const QRectF marked = view.dayRect(QDate(2025, 6, 7));
        QVERIFY(near(page.pixelColor(int(marked.center().x()), int(marked.bottom() + 2)),
                     KCalTokens::kWorkdayMark, 12));

        // The mark's line comes before the count. A mark alone or a count alone gives one line,
        // and a day with neither has an empty tip.
        QCOMPARE(view.tipOf(QDate(2025, 6, 7)), QStringLiteral("Workday\n2 items"));
        QCOMPARE(view.tipOf(QDate(2025, 6, 9)), QStringLiteral("Founders' Day"));
        QCOMPARE(view.tipOf(QDate(2025, 6, 4)), QStringLiteral("4 items"));
        QVERIFY(view.tipOf(QDate(2025, 6, 5)).isEmpty());

        // Today's month's name is blue in today's year.
        const auto blueIn = [&](const QImage &image, QRectF r) {
            return countPixels(image, r.toAlignedRect(),
                               [](QColor c) { return near(c, KCalTokens::kBlue, 40); });
        };
        QVERIFY(blueIn(page, view.nameRect(3)) > 5);
        QCOMPARE(blueIn(page, view.nameRect(4)), 0);
        // A tap on a month's name reports the first day of that month.
        QTest::mouseClick(view.page(), Qt::LeftButton, {}, view.nameRect(6).center().toPoint());
        QCOMPARE(months, QList<QDate>{QDate(2025, 6, 1)});

        KCalYearView other(yearInputs(2024));
        other.resize(1200, 900);
        other.show();
        QCoreApplication::processEvents();
        const QImage otherPage = other.page()->grab().toImage();
        QCOMPARE(blueIn(otherPage, other.nameRect(3)), 0);
    }

    // ---- list

    void agendaDays()
    {
        // From the 30th of the month before to the 2nd: under the 1st and 2nd only, all day.
        const QList<KCalItem> items = {
            item(QDateTime(QDate(2025, 2, 28), QTime(14, 0)),
                 QDateTime(QDate(2025, 3, 2), QTime(23, 59)), "across"),
            item(QDateTime(QDate(2025, 3, 2), QTime(9, 30)),
                 QDateTime(QDate(2025, 3, 2), QTime(10, 0)), "timed"),
            item(QDateTime(QDate(2025, 4, 1), QTime(9, 0)), std::nullopt, "April"),
        };
        // The anchor, 20 March, only picks the month. The first item is cut to its March days, the
        // April item is left out, and days without items get no entry, which leaves two.
        const QList<KCalAgendaDay> days = kcalAgenda(QDate(2025, 3, 20), items);
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].day, QDate(2025, 3, 1));
        QCOMPARE(days[1].day, QDate(2025, 3, 2));
        QCOMPARE(days[1].items.size(), 2);
        QCOMPARE(days[1].items[1]->title, QStringLiteral("timed"));
        // This item has its timed flag set and starts at 14:00, yet it reads as all day because it
        // runs over several days.
        QCOMPARE(KCalListView::timeText(items[0], kEn), QStringLiteral("All day"));
        QCOMPARE(KCalListView::timeText(items[1], kEn), QStringLiteral("09:30"));
    }

    void listViewShowsDaysOrTheEmptyText()
    {
        KCalMonthInputs in;
        in.anchor = QDate(2025, 3, 1);
        in.today = QDate(2025, 3, 12);
        in.labels = kEn;
        KCalListView empty(in);
        empty.resize(700, 500);
        empty.show();
        QVERIFY(empty.emptyLabel()->isVisible());
        QCOMPARE(empty.emptyLabel()->text(), QStringLiteral("No items this month."));

        KCalItem visit = item(QDateTime(QDate(2025, 3, 8), QTime(10, 0)),
                              QDateTime(QDate(2025, 3, 8), QTime(11, 0)), "Visit");
        visit.scope = QStringLiteral("visitor");
        visit.visitorCount = 3;
        in.items = {visit};
        in.marks.insert(QStringLiteral("2025-03-08"),
                        {QStringLiteral("Stocktaking"), false, Qt::red});
        QStringList tapped;
        QList<QDate> days;
        in.onItem = [&tapped](const KCalItem &i) { tapped << i.title; };
        in.onDay = [&days](QDate d) { days << d; };
        // The two widths lie on either side of the step at which the mark's text appears.
        for (const int width : {559, 560}) {
            KCalListView list(in);
            list.resize(width, 500);
            list.show();
            // Rows have no height until the list has laid itself out, and the rectangles below are
            // all derived from the row's.
            QVERIFY(kWaitFor([&] {
                return list.list()->visualRect(list.list()->model()->index(0, 0)).height() > 0;
            }));
            QVERIFY(!list.emptyLabel()->isVisible());
            const QRect row = list.list()->visualRect(list.list()->model()->index(0, 0));
            const QImage image = list.list()->viewport()->grab().toImage();
            // The working-day mark's text stands below the weekday only from 560 px.
            const QRect column = list.dayColumnRect(row);
            // Looks for the mark's text in a strip 16 px high that starts 25 px below the top of
            // the row, within the day column.
            const int green =
                countPixels(image, QRect(column.left(), row.top() + 25, column.width(), 16),
                            [](QColor c) { return near(c, KCalTokens::kWorkdayMark, 40); });
            QCOMPARE(green > 0, width >= 560);
            // The verbose visitor badge: people icon and "Vis 3 people" in blue.
            const QRect entry = list.entryRect(row, 0, 0);
            QVERIFY(countPixels(image, entry,
                                [](QColor c) { return near(c, KCalTokens::kVisitor); }) > 40);
            // A click on the entry must report the item, and one on the day column the day,
            // neither both. Each width adds one of each, so the lists checked after the loop hold
            // two.
            QTest::mouseClick(list.list()->viewport(), Qt::LeftButton, {}, entry.center());
            QTest::mouseClick(list.list()->viewport(), Qt::LeftButton, {}, column.center());
        }
        QCOMPARE(tapped, (QStringList{"Visit", "Visit"}));
        QCOMPARE(days, (QList<QDate>{QDate(2025, 3, 8), QDate(2025, 3, 8)}));
        QCOMPARE(kcalScopeBadgeText({"visitor", false, 3, true}, kEn),
                 QStringLiteral("Vis 3 people"));
    }

    // ---- toolbar

    void toolbarTitles()
    {
        const KCalLabels ja = KCalLabels::of(QStringLiteral("ja"));
        // 31 December 2025 is a Wednesday; its week runs from Sunday 28 December to Saturday 3
        // January, and the title names no year.
        QCOMPARE(KCalToolbar::titleOf(KCalView::Week, QDate(2025, 12, 31), kEn),
                 QStringLiteral("12.28 - 01.03"));
        QCOMPARE(KCalToolbar::titleOf(KCalView::List, QDate(2025, 3, 9), kEn),
                 QStringLiteral("March 2025"));
        QCOMPARE(KCalToolbar::titleOf(KCalView::List, QDate(2025, 3, 9), ja),
                 QStringLiteral("2025.03"));
        QCOMPARE(KCalToolbar::titleOf(KCalView::Year, QDate(2025, 3, 9), ja),
                 QStringLiteral("2025年"));
        QCOMPARE(KCalToolbar::titleOf(KCalView::Day, QDate(2025, 3, 5), kEn),
                 QStringLiteral("March 5, 2025"));
    }

    void toolbarLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("titlePx");
        QTest::addColumn<bool>("stacked");
        // Title size and stacking change at different widths: the size steps from 15 to 16 px
        // between 640 and 700, while the two groups join in one row only between 700 and 760.
        QTest::newRow("640") << 640 << 15 << true;
        QTest::newRow("700") << 700 << 16 << true;
        QTest::newRow("760") << 760 << 16 << false;
        QTest::newRow("1441") << 1441 << 18 << false;
    }

    void toolbarLayout()
    {
        QFETCH(int, width);
        QFETCH(int, titlePx);
        QFETCH(bool, stacked);
        KCalToolbarInputs in;
        in.view = KCalView::Month;
        in.anchor = QDateTime(QDate(2025, 3, 9), QTime(0, 0));
        in.labels = kEn;
        KCalToolbar bar({}); // Japanese first, as a host whose language comes later
        bar.setInputs(in);
        // The height is asked for after the English labels are in, so that it belongs to the texts
        // being shown.
        bar.resize(width, bar.heightForWidth(width));
        bar.show();
        QCoreApplication::processEvents();
        QCOMPARE(bar.titleView()->pixelSize(), titlePx);
        // The title gets exactly the width its current text asks for, also after the language has
        // changed.
        QCOMPARE(bar.titleView()->width(), bar.titleView()->sizeHint().width());
        QCOMPARE(bar.isStacked(), stacked);
        const QRect nav = bar.navigationGroup()->geometry();
        const QRect tools = bar.toolsGroup()->geometry();
        if (stacked) {
            QVERIFY(nav.bottom() < tools.top());
            QCOMPARE(nav.left(), tools.left());
        } else {
            QVERIFY(tools.top() < nav.bottom() && nav.top() < tools.bottom());
            QVERIFY(nav.right() < tools.left());
            // QRect::right() is the last pixel inside, and the bar's own last pixel is width - 1,
            // so width - 13 leaves a margin of 12 px.
            QCOMPARE(tools.right(), width - 13);
        }
        QCOMPARE(bar.height(), bar.heightForWidth(width));
        QAbstractButton *today = bar.todayButton();
        QVERIFY2(today->width() >= today->sizeHint().width(),
                 qPrintable(
                     QStringLiteral("%1 < %2").arg(today->width()).arg(today->sizeHint().width())));
    }

    void viewSwitchReportsEveryTap()
    {
        QList<KCalView> views;
        int todays = 0;
        KCalToolbarInputs in;
        in.view = KCalView::Month;
        in.anchor = QDateTime(QDate(2025, 3, 9), QTime(0, 0));
        in.labels = kEn;
        in.onView = [&views](KCalView v) { views << v; };
        in.onToday = [&todays] { ++todays; };
        KCalToolbar bar(in);
        bar.resize(900, bar.heightForWidth(900));
        bar.show();
        QCoreApplication::processEvents();
        KCalViewSwitch *sw = bar.viewSwitch();
        // Month is already the current view; its tap must be reported all the same.
        QTest::mouseClick(sw, Qt::LeftButton, {}, sw->segmentRect(KCalView::Month).center());
        QTest::mouseClick(sw, Qt::LeftButton, {}, sw->segmentRect(KCalView::Year).center());
        QCOMPARE(views, (QList<KCalView>{KCalView::Month, KCalView::Year}));
        // The current segment is the filled one.
        const QImage image = sw->grab().toImage();
        // The fill follows the inputs and not the taps: Year was tapped last, but no inputs with a
        // new view were set, so Month is still the filled segment.
        QVERIFY(near(image.pixelColor(sw->segmentRect(KCalView::Month).left() + 4, 6),
                     KCalTokens::kBlue));
        QVERIFY(near(image.pixelColor(sw->segmentRect(KCalView::Week).left() + 4, 6), Qt::white));
        QTest::mouseClick(static_cast<QWidget *>(bar.todayButton()), Qt::LeftButton);
        QCOMPARE(todays, 1);

        // Controls the host no longer names go; those it names again stay.
        auto *kept = new QLabel(QStringLiteral("kept"));
        // QPointer turns null when the label is destroyed, which is how the test sees it go. The
        // wait below allows the deletion to come after setInputs has returned.
        QPointer<QLabel> dropped = new QLabel(QStringLiteral("dropped"));
        in.trailing = {kept, dropped.data()};
        bar.setInputs(in);
        // The label was made without a parent; being in the tools group now means that the group
        // deletes it.
        QCOMPARE(kept->parentWidget(), bar.toolsGroup());
        in.trailing = {kept};
        bar.setInputs(in);
        QVERIFY(kWaitFor([&] { return dropped.isNull(); }));
        QCOMPARE(kept->parentWidget(), bar.toolsGroup());
    }

    // ---- body

    void bodySwitchesViews()
    {
        QList<QDate> days;
        VelmarCalendarInputs in;
        in.view = KCalView::Week;
        in.anchor = QDateTime(QDate(2024, 5, 1), QTime(0, 0));
        in.today = QDate(2024, 5, 1);
        in.now = QDateTime(in.today, QTime(10, 30));
        in.labels = kEn;
        in.onDay = [&days](QDate d) { days << d; };
        VelmarCalendarBody body(in);
        body.resize(800, 400);
        body.show();
        QCoreApplication::processEvents();
        QPointer<KCalWeekView> week = body.weekView();
        QVERIFY(week);
        QCOMPARE(week->inputs().days.size(), 7);
        QCOMPARE(week->inputs().days.first(), QDate(2024, 4, 28));
        QScrollBar *bar = week->gridArea()->verticalScrollBar();
        // setValue stops at the maximum, so the grid needs room to scroll for an offset of start +
        // 100 to differ from the default. The low height of 400 px provides it.
        QVERIFY(bar->maximum() > 100);
        const int start = bar->value();
        bar->setValue(start + 100);

        // Week to day: the same view, the same scroll offset, no day taps.
        in.view = KCalView::Day;
        body.setInputs(in);
        QCOMPARE(body.weekView(), week.data());
        QCOMPARE(week->inputs().days, QList<QDate>{QDate(2024, 5, 1)});
        QCOMPARE(bar->value(), start + 100);
        // onDay is still set in the inputs, so an empty list means that the day view's head does
        // not report taps.
        QTest::mouseClick(week->heads(), Qt::LeftButton, {}, week->heads()->rect().center());
        QVERIFY(days.isEmpty());

        // Week to month and back: a new view at the default offset.
        in.view = KCalView::Month;
        body.setInputs(in);
        QVERIFY(body.monthView());
        QVERIFY(kWaitFor([&] { return week.isNull(); }));
        in.view = KCalView::Week;
        body.setInputs(in);
        QVERIFY(body.weekView());
        // The offset is the default again and not start + 100, since the earlier view was
        // destroyed and its scroll position with it.
        QCOMPARE(body.weekView()->gridArea()->verticalScrollBar()->value(), start);

        in.view = KCalView::List;
        body.setInputs(in);
        QVERIFY(body.listView());
        in.view = KCalView::Year;
        body.setInputs(in);
        QVERIFY(body.yearView());
        QCOMPARE(body.yearView()->inputs().year, 2024);
    }
};

QTEST_MAIN(TestCalendarViews)
#include "tst_calendar_views.moc"
