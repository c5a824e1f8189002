/*
 * Tests the calendar block by showing it in a real window, clicking and typing into it, and
 * reading back what it displays. The helpers build JSON blocks for month, week and year modes,
 * some with entries of the wrong type. Shown puts one block in a window and records the maps
 * passed to the open callback, so a test can tell choosing a day, which leaves that list empty,
 * from opening a target, which adds to it. A slot whose name ends in _data runs first and fills
 * the rows for the test of the same name.
 */
#include "../kit/kit_test_util.h"
#include "test_support.h"

#include "core/json.h"
#include "ui/blocks/page_calendar_grid.h"
#include "ui/kit/chip_button.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QDate>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parse result is dereferenced without a check, so the text must be valid JSON with an object
// at its root.
kjson::Object parsed(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

// `count` days from `first` (an ISO date, or any text for the first day only), labelled
// "1", "2" …, each with the day of the month as its count and no events.
kjson::Array monthDays(const QString &first, int count)
{
    kjson::Array days;
    // Text that is not an ISO date gives an invalid QDate, and the later dates are then made up:
    // "soon" with three days yields soon, day 2 and day 3.
    const QDate start = QDate::fromString(first, Qt::ISODate);
    for (int i = 0; i < count; ++i) {
        kjson::Object day;
        const QString date = start.isValid() ? start.addDays(i).toString(Qt::ISODate)
                             : i == 0        ? first
                                             : QStringLiteral("day %1").arg(i + 1);
        day["date"] = kjson::jstr(date);
        day["label"] = kjson::jstr(QString::number(i + 1));
        day["count"] = i + 1;
        days.push_back(day);
    }
    return days;
}

// The first day is also the focus, so it is the day chosen when the block is shown. The from and
// to texts stay the same whatever first is. Passing weekdays other than 7 gives a list of names
// that does not fit the seven columns.
kjson::Object monthBlock(const QString &first, int count, int weekdays = 7)
{
    kjson::Object block;
    block["mode"] = "month";
    block["focus"] = kjson::jstr(first);
    block["from"] = "1 mar";
    block["to"] = "31 mar";
    kjson::Array names;
    for (int i = 0; i < weekdays; ++i)
        names.push_back(kjson::jstr(QStringLiteral("D%1").arg(i)));
    kjson::Object labels;
    labels["weekdays"] = names;
    labels["event_count"] = "turnos";
    labels["empty"] = "Nada";
    block["labels"] = labels;
    block["days"] = monthDays(first, count);
    return block;
}

// A week of three days: the 5th with two events (one a link, one not), the 6th without a count,
// the 7th empty. Colours are written with escapes so that the file stays plain for moc.
kjson::Object weekBlock(bool withWord = true)
{
    // The plain strings among the days and events have to be skipped by the block. The 5th has a
    // count of 3 but two readable events, so a test can see that the count text comes from the
    // field. Previous has a label but no route, next a route but no label.
    kjson::Object block = parsed(
        "{\"mode\":\"week\",\"focus\":\"2026-01-05\",\"from\":\"5 jan\",\"to\":\"11 jan\","
        "\"labels\":{\"empty\":\"Sem turnos\",\"previous\":\"Anterior\",\"next\":\"Seguinte\"},"
        "\"previous\":{\"label\":\"Semana anterior\",\"args\":{\"month\":\"2025-12\"}},"
        "\"next\":{\"route\":\"driver_shift_calendar\",\"args\":{\"month\":\"2026-02\"}},"
        "\"days\":[{\"date\":\"2026-01-05\",\"label\":\"Mon 5\",\"count\":3,\"events\":["
        "{\"id\":11,\"title\":\"Carlos\",\"subtitle\":\"Rota "
        "Norte\",\"color\":\"\\u00231e5dc8\",\"route\":\"shift\"},"
        "{\"id\":12,\"title\":\"Joana\",\"color\":\"red\"},\"not an event\"]},"
        "{\"date\":\"2026-01-06\",\"label\":\"Tue 6\"},"
        "\"not a day\","
        "{\"date\":\"2026-01-07\",\"label\":\"Wed 7\",\"count\":0,\"events\":[]}]}");
    // Added afterwards so that without the word the key is absent, not merely empty.
    if (withWord)
        block["labels"].as_object()["event_count"] = "turnos";
    return block;
}

// February has neither count nor route, so it must read as zero and not open. The single entry
// under days is there to be ignored, since year mode shows no day.
kjson::Object yearBlock()
{
    return parsed(
        "{\"mode\":\"year\",\"focus\":\"2026-01-01\",\"from\":\"2026\",\"to\":\"2026\","
        "\"labels\":{\"event_count\":\"turnos\"},"
        "\"months\":[{\"date\":\"2026-01\",\"label\":\"Janeiro\",\"count\":4,\"route\":\"m\"},"
        "{\"date\":\"2026-02\",\"label\":\"Fevereiro\"},"
        "{\"date\":\"2026-03\",\"label\":\"Março\",\"count\":1,\"route\":\"m\"}],"
        "\"days\":[{\"date\":\"2026-01-01\",\"label\":\"1\"}]}");
}

/// A block in a window, and every map it handed to its owner.
struct Shown {
    QWidget window;
    KPageCalendarGrid *grid;
    QList<kjson::Object> opened;

    explicit Shown(kjson::Object block, int width = 420)
    {
        // The lambda keeps a pointer to this Shown and appends to its list, so the object has to
        // stay where it was built for as long as the grid can call back.
        grid = new KPageCalendarGrid(std::move(block), [this](kjson::Object target) {
            opened.append(std::move(target));
            return done();
        });
        auto *layout = new QVBoxLayout(&window);
        // Without margins the block is exactly as wide as the window, which the year test relies
        // on when it checks for 500 and 499 px.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        // The stretch takes the spare height of the 900 px window, leaving the block at its own
        // height so that heights can be compared.
        layout->addStretch(1);
        kShowAt(&window, width, 900);
    }
    static QCoro::Task<void> done() { co_return; }
};

QStringList cardTitles(const KPageCalendarGrid *grid)
{
    QStringList out;
    for (const KCalendarCard *card : grid->eventCards())
        out << card->title();
    return out;
}

// The day is a zero-based index into the block's days, not a day of the month: 4 clicks the 5th
// when the block starts on the 1st.
void clickDay(KCalendarMonthCells *cells, int day)
{
    QTest::mouseClick(cells, Qt::LeftButton, {}, cells->dayRect(day).center());
}

} // namespace

class TstPageCalendarGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The number of cells is blanks plus days, rounded up to whole weeks: 31 days from a Saturday
    // need 6 + 31 = 37, so 42 cells in six rows. Blanks count from Sunday. A date that cannot be
    // read gives no blanks, and a list of names that is not exactly seven long drops the headings
    // but not the alignment.
    void monthGridPlacesTheFirstDayUnderItsWeekday_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("weekdays");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("cells");
        QTest::addColumn<bool>("headings");
        QTest::newRow("Sunday first") << "2026-03-01" << 31 << 7 << 0 << 35 << true;
        QTest::newRow("Saturday first") << "2026-08-01" << 31 << 7 << 6 << 42 << true;
        QTest::newRow("four full weeks") << "2026-02-01" << 28 << 7 << 0 << 28 << true;
        QTest::newRow("unreadable first date") << "soon" << 31 << 7 << 0 << 35 << true;
        QTest::newRow("six weekday names") << "2026-03-04" << 31 << 6 << 3 << 35 << false;
        QTest::newRow("eight weekday names") << "2026-03-04" << 31 << 8 << 3 << 35 << false;
        // Without days there are no rows, yet the headings stay.
        QTest::newRow("no days") << "2026-03-01" << 0 << 7 << 0 << 0 << true;
    }
    void monthGridPlacesTheFirstDayUnderItsWeekday()
    {
        QFETCH(QString, first);
        QFETCH(int, days);
        QFETCH(int, weekdays);
        QFETCH(int, blanks);
        QFETCH(int, cells);
        QFETCH(bool, headings);
        Shown shown(monthBlock(first, days, weekdays));
        KCalendarMonthCells *grid = shown.grid->monthCells();
        QVERIFY(grid);
        QCOMPARE(grid->leadingBlanks(), blanks);
        QCOMPARE(grid->cellCount(), cells);
        QCOMPARE(grid->headings().size(), headings ? 7 : 0);
        if (headings)
            QCOMPARE(grid->headings().first(), QStringLiteral("D0"));
        const int rows = cells / 7;
        // For 35 cells the rows take 5 × 80 + 4 × 3 = 412 px; headings, when shown, add their own
        // height and one gap on top.
        const int top =
            headings ? KCalendarMonthCells::kHeadingHeight + KCalendarMonthCells::kGap : 0;
        QCOMPARE(grid->height(), rows ? top + rows * 80 + (rows - 1) * 3 : top);
        if (days > 0) {
            // Seven columns with 3 px between them, rows of exactly 80 px.
            QCOMPARE(grid->dayRect(0).height(), 80);
            // The first day of the second row sits one row and one gap lower.
            QCOMPARE(grid->dayRect(7 - blanks).top(), grid->dayRect(0).top() + 83);
            // The 18 px are the six gaps of 3 between seven columns. At a width of 420 a column
            // with its gap is 402 / 7 + 3, about 60.4 px, so dividing the left edge by it gives
            // the column number.
            const double pitch = (grid->width() - 18.0) / 7.0 + 3.0;
            QCOMPARE(qRound(grid->dayRect(0).left() / pitch), blanks);
            QVERIFY(grid->dayRect(days - 1).right() < grid->width());
        }
    }

    void dayCellsShowTheBareCountAndChooseWithoutOpening()
    {
        kjson::Object block = monthBlock("2026-03-01", 31);
        // A reference into the block, so the edits below change it before Shown takes its copy.
        // Index 4 is 5 March.
        kjson::Object &fifth = block["days"].as_array()[4].as_object();
        fifth["count"] = 3;
        fifth["events"] =
            parsed("{\"e\":[{\"id\":1,\"title\":\"Carlos\"},{\"id\":2,\"title\":\"Joana\"}]}")["e"];
        block["days"].as_array()[5].as_object().erase("count");
        Shown shown(block);
        KCalendarMonthCells *cells = shown.grid->monthCells();
        QCOMPARE(cells->cellCountText(4), QStringLiteral("3"));
        QCOMPARE(cells->cellCountText(5), QStringLiteral("0"));

        // The focus is chosen first; it has no events.
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-03-01"));
        QVERIFY(cells->isChosen(0));
        QCOMPARE(shown.grid->emptyLine()->text(), QStringLiteral("Nada"));

        clickDay(cells, 4);
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-03-05"));
        QVERIFY(cells->isChosen(4) && !cells->isChosen(0));
        QCOMPARE(shown.grid->selectedDateLine()->text(), QStringLiteral("2026-03-05"));
        QCOMPARE(cardTitles(shown.grid), (QStringList{"Carlos", "Joana"}));
        QVERIFY(!shown.grid->emptyLine());
        QVERIFY(shown.opened.isEmpty());

        // A screen reader hears each day cell as a button with its label and counted word.
        QAccessibleInterface *own = QAccessible::queryAccessibleInterface(cells);
        QVERIFY(own);
        // One child for each of the 31 days; the four blank cells that fill up the last week are
        // not exposed.
        QCOMPARE(own->childCount(), 31);
        QAccessibleInterface *cell = own->child(4);
        // The cell's own count text is the bare 3, while the spoken name joins label, count and
        // word.
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("5 · 3 turnos"));
        QCOMPARE(cell->role(), QAccessible::Button);
        QVERIFY(cell->state().selected);
        QVERIFY(!own->child(0)->state().selected);
        QCOMPARE(own->indexOfChild(cell), 4);
        QCOMPARE(own->child(5)->text(QAccessible::Name), QStringLiteral("6 · 0 turnos"));

        // Arrow keys move the choice by a day and by a week.
        cells->setFocus();
        // From the 5th, down goes one week on to the 12th and left one day back to the 11th.
        QTest::keyClick(cells, Qt::Key_Down);
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-03-12"));
        QTest::keyClick(cells, Qt::Key_Left);
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-03-11"));
        QVERIFY(shown.opened.isEmpty());
    }

    void weekChipsReadLabelAndCount_data()
    {
        QTest::addColumn<bool>("word");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("with the word")
            << true << QStringList{"Mon 5 · 3 turnos", "Tue 6 · 0 turnos", "Wed 7 · 0 turnos"};
        QTest::newRow("without it") << false << QStringList{"Mon 5 · 3", "Tue 6 · 0", "Wed 7 · 0"};
    }
    void weekChipsReadLabelAndCount()
    {
        QFETCH(bool, word);
        QFETCH(QStringList, texts);
        Shown shown(weekBlock(word));
        QVERIFY(!shown.grid->monthCells());
        QStringList shownTexts;
        for (KChipButton *chip : shown.grid->weekChips())
            shownTexts << chip->chipText();
        QCOMPARE(shownTexts, texts);
        QVERIFY(shown.grid->weekChips().first()->isChecked());
        QCOMPARE(shown.grid->weekChips().first()->objectName(),
                 QStringLiteral("calendar-grid-day-2026-01-05"));

        // Index 2 is the 7th, since the string between the days makes no chip.
        QTest::mouseClick(shown.grid->weekChips().at(2), Qt::LeftButton);
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-01-07"));
        QVERIFY(!shown.grid->weekChips().first()->isChecked());
        QVERIFY(shown.grid->weekChips().at(2)->isChecked());
        QCOMPARE(shown.grid->emptyLine()->text(), QStringLiteral("Sem turnos"));
        // Choosing the chosen chip again changes nothing.
        QTest::mouseClick(shown.grid->weekChips().at(2), Qt::LeftButton);
        QVERIFY(shown.grid->weekChips().at(2)->isChecked());
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-01-07"));
        QVERIFY(shown.opened.isEmpty());
    }

    void eventsAreLinksOnlyWithARoute()
    {
        Shown shown(weekBlock());
        const QList<KCalendarCard *> cards = shown.grid->eventCards();
        // Two cards, although count says 3 and the list has three entries: the string is skipped.
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0)->objectName(), QStringLiteral("calendar-grid-event-11"));
        QCOMPARE(cards.at(0)->subtitle(), QStringLiteral("Rota Norte"));
        QCOMPARE(cards.at(0)->dotColor(), QColor(0x1E, 0x5D, 0xC8));
        // QColor knows red as a name, yet the block does not accept it and uses the primary
        // colour.
        QCOMPARE(cards.at(1)->dotColor(), KTheme::kPrimary);
        QVERIFY(cards.at(0)->hasChevron());
        QVERIFY(!cards.at(1)->hasChevron());

        QTest::mouseClick(cards.at(1), Qt::LeftButton);
        QVERIFY(shown.opened.isEmpty());
        QTest::mouseClick(cards.at(0), Qt::LeftButton);
        // Checked straight after the click, so the card has to call its owner before the click
        // returns. The whole event map is passed on, not just the route.
        QCOMPARE(shown.opened.size(), 1);
        QCOMPARE(kjson::str(shown.opened.first(), "title"), QStringLiteral("Carlos"));
        QCOMPARE(kjson::str(shown.opened.first(), "route"), QStringLiteral("shift"));
    }

    void eventColourIsTakenOnlyInItsExactForm_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QColor>("dot");
        const QString hash(QChar(0x23));
        QTest::newRow("lower case") << hash + "1e5dc8" << QColor(0x1E, 0x5D, 0xC8);
        QTest::newRow("upper case") << hash + "A0B1C2" << QColor(0xA0, 0xB1, 0xC2);
        QTest::newRow("a name") << "red" << KTheme::kPrimary;
        QTest::newRow("five digits") << hash + "12345" << KTheme::kPrimary;
        // QColor itself would read eight digits as a colour with alpha; here that form is turned
        // down.
        QTest::newRow("with alpha") << hash + "ff1e5dc8" << KTheme::kPrimary;
        QTest::newRow("blank around") << " " + hash + "1e5dc8" << KTheme::kPrimary;
    }
    void eventColourIsTakenOnlyInItsExactForm()
    {
        QFETCH(QString, color);
        QFETCH(QColor, dot);
        kjson::Object event;
        event["color"] = kjson::jstr(color);
        // An event without an accepted colour yields no value, so value_or supplies the fallback
        // the table expects.
        QCOMPARE(KCalendarBlock::eventColor(event).value_or(KTheme::kPrimary), dot);
    }

    void navigationButtonsFollowTheirTargets()
    {
        Shown shown(weekBlock());
        QToolButton *previous = shown.grid->previousButton();
        QToolButton *next = shown.grid->nextButton();
        // No route: disabled even with a month to go to; its own label is the tooltip.
        QVERIFY(previous->isVisible());
        QVERIFY(!previous->isEnabled());
        QCOMPARE(previous->toolTip(), QStringLiteral("Semana anterior"));
        // No label of its own: the block's.
        QVERIFY(next->isEnabled());
        QCOMPARE(next->toolTip(), QStringLiteral("Seguinte"));
        QCOMPARE(shown.grid->findChild<QLabel *>("calendar-grid-period")->text(),
                 QStringLiteral("5 jan — 11 jan"));

        QTest::mouseClick(previous, Qt::LeftButton);
        QVERIFY(shown.opened.isEmpty());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(shown.opened.size(), 1);
        const kjson::Object args = kjson::object(shown.opened.first(), "args");
        QCOMPARE(kjson::str(args, "month"), QStringLiteral("2026-02"));

        kjson::Object bare = weekBlock();
        // This target has neither label nor route, so the tooltip falls back to the block's label
        // and the button is disabled. The button is fetched again after setBlock.
        bare["previous"] = parsed("{}");
        shown.grid->setBlock(bare);
        QCOMPARE(shown.grid->previousButton()->toolTip(), QStringLiteral("Anterior"));
        QVERIFY(!shown.grid->previousButton()->isEnabled());
    }

    void yearGridHasFourColumnsFrom500Pixels()
    {
        Shown shown(yearBlock(), 500);
        KCalendarYearGrid *year = shown.grid->yearGrid();
        QVERIFY(year);
        QCOMPARE(year->width(), 500);
        QCOMPARE(year->columns(), 4);
        QCOMPARE(year->height(), 92);
        // One pixel below the limit the three months need two rows, 92 + 6 + 92 = 190 px. The
        // resize reaches the grid through the layout, hence the waits for width and then height.
        shown.window.resize(499, 900);
        QVERIFY(kWaitFor([&] { return year->width() == 499; }));
        QCOMPARE(year->columns(), 2);
        QVERIFY(kWaitFor([&] { return year->height() == 92 + 6 + 92; }));

        // Year mode shows neither a chosen date nor events.
        QVERIFY(!shown.grid->selectedDateLine());
        QVERIFY(!shown.grid->emptyLine());
        QVERIFY(!shown.grid->monthCells());

        auto *february = year->findChild<KCalendarCard *>("calendar-grid-month-2026-02");
        auto *march = year->findChild<KCalendarCard *>("calendar-grid-month-2026-03");
        QCOMPARE(february->subtitle(), QStringLiteral("0 turnos"));
        QTest::mouseClick(february, Qt::LeftButton);
        QVERIFY(shown.opened.isEmpty());
        QTest::mouseClick(march, Qt::LeftButton);
        QCOMPARE(shown.opened.size(), 1);
        QCOMPARE(kjson::str(shown.opened.first(), "label"), QStringLiteral("Março"));
    }

    void otherModesShowOnlyTheChosenDay()
    {
        kjson::Object block = weekBlock();
        // A mode the block has no layout for leaves out cells, chips and months but still lists
        // the events of the focus.
        block["mode"] = "agenda";
        Shown shown(block);
        QVERIFY(!shown.grid->monthCells());
        QVERIFY(!shown.grid->yearGrid());
        QVERIFY(shown.grid->weekChips().isEmpty());
        QCOMPARE(shown.grid->selectedDateLine()->text(), QStringLiteral("2026-01-05"));
        QCOMPARE(cardTitles(shown.grid), (QStringList{"Carlos", "Joana"}));
    }

    void aFocusOutsideTheDaysChoosesNothing()
    {
        kjson::Object block = monthBlock("2026-03-01", 31);
        // The date line still shows the focus text, but there is no such day to choose, so the
        // empty text appears.
        block["focus"] = "2026-04-15";
        Shown shown(block);
        QCOMPARE(shown.grid->selectedDateLine()->text(), QStringLiteral("2026-04-15"));
        QCOMPARE(shown.grid->emptyLine()->text(), QStringLiteral("Nada"));
        for (int day = 0; day < 31; ++day)
            QVERIFY(!shown.grid->monthCells()->isChosen(day));
    }

    void aNewBlockKeepsTheChosenDayOnlyInTheSamePeriod()
    {
        Shown shown(monthBlock("2026-03-01", 31));
        clickDay(shown.grid->monthCells(), 9);
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-03-10"));

        // A reload of the same period keeps the user's day.
        shown.grid->setBlock(monthBlock("2026-03-01", 31));
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-03-10"));
        QVERIFY(shown.grid->monthCells()->isChosen(9));

        // The same focus and mode, but the day has gone: back to the focus.
        shown.grid->setBlock(monthBlock("2026-03-01", 5));
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-03-01"));

        // Another period.
        clickDay(shown.grid->monthCells(), 3);
        shown.grid->setBlock(monthBlock("2026-04-01", 30));
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-04-01"));

        // Another mode with the same focus and the day present.
        clickDay(shown.grid->monthCells(), 2);
        // The chosen 3 April is also in this block, so the mode alone can be the reason for going
        // back to the focus.
        kjson::Object asWeek = monthBlock("2026-04-01", 30);
        asWeek["mode"] = "week";
        shown.grid->setBlock(asWeek);
        QCOMPARE(shown.grid->selected(), QStringLiteral("2026-04-01"));
    }
};

// Q_OBJECT is used in a source file, so the generated moc code is included below, after the class
// it needs.
QTEST_MAIN(TstPageCalendarGrid)
#include "tst_page_calendar_grid.moc"
