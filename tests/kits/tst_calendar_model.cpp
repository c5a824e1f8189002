/*
 * Checks the calendar's label texts, day keys, item order, day colours and week layout against
 * literal values, without showing a window. Slots ending in _data supply the rows for the slot of
 * the same name, and the helpers build items from ISO texts. The layout gives items back through
 * pointers, so each test that reads them keeps its item list alive as long as the layout.
 */
#include "test_support.h"

#include "kits/calendar/calendar.h"
#include "kits/calendar/tokens.h"
#include "kits/calendar/week_layout.h"

#include <algorithm>

namespace {

// Texts without an offset are read as local time. A text that does not parse gives an invalid
// QDateTime rather than a failure, so a typo shows up only in a later comparison.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), Qt::ISODate);
}

// Builds an item with clock times. A null end leaves the item's end unset, which the "no end"
// cases rely on; the task and all-day marks keep their defaults until a test sets them.
KCalItem timed(const char *start, const char *end, const QString &title = QStringLiteral("t"))
{
    KCalItem item;
    item.title = title;
    item.start = at(start);
    if (end)
        item.end = at(end);
    item.timed = true;
    return item;
}

// Keeps the order of the list, so comparing the result checks the order as well as the membership.
QStringList titles(const QList<const KCalItem *> &items)
{
    QStringList out;
    for (const KCalItem *item : items)
        out << item->title;
    return out;
}

} // namespace

class TestCalendarModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The language is matched without regard to case or region, "fil" is taken as "tl" and "jp" as
    // "ja". Codes without texts of their own, such as "zh", and an empty code fall back to "ja".
    void labelsByLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lang");
        QTest::newRow("PT-BR") << "PT-BR"
                               << "pt";
        QTest::newRow("en-US") << "en-US"
                               << "en";
        QTest::newRow("fil") << "fil"
                             << "tl";
        QTest::newRow("tl") << "tl"
                            << "tl";
        QTest::newRow("zh") << "zh"
                            << "ja";
        QTest::newRow("jp") << "jp"
                            << "ja";
        QTest::newRow("empty") << ""
                               << "ja";
    }
    void labelsByLanguage()
    {
        QFETCH(QString, code);
        QTEST(KCalLabels::of(code).lang(), "lang");
    }

    void labelTexts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");
        const KCalLabels ja = KCalLabels::of(QStringLiteral("ja"));
        const KCalLabels en = KCalLabels::of(QStringLiteral("en"));
        const KCalLabels pt = KCalLabels::of(QStringLiteral("pt"));
        const KCalLabels tl = KCalLabels::of(QStringLiteral("tl"));
        QTest::newRow("ja hour 0") << ja.hour(0) << "午前 12時";
        QTest::newRow("ja hour 11") << ja.hour(11) << "午前 11時";
        QTest::newRow("ja hour 12") << ja.hour(12) << "午後 12時";
        QTest::newRow("ja hour 13") << ja.hour(13) << "午後 1時";
        // Midnight differs between the two Japanese forms: hour(0) writes 12, but time() writes 0,
        // so 00:05 becomes 0:05. Noon is 12 in both.
        QTest::newRow("ja time 00:05") << ja.time(QTime(0, 5)) << "午前 0:05";
        QTest::newRow("ja time 12:00") << ja.time(QTime(12, 0)) << "午後 12:00";
        QTest::newRow("ja time 13:45") << ja.time(QTime(13, 45)) << "午後 1:45";
        QTest::newRow("en time 00:05") << en.time(QTime(0, 5)) << "00:05";
        QTest::newRow("en time 13:45") << en.time(QTime(13, 45)) << "13:45";
        QTest::newRow("en hour 8") << en.hour(8) << "08:00";
        QTest::newRow("en hour 0") << en.hour(0) << "00:00";
        // The second date is the first day of the week shown. Six days after December 28 is
        // January 3, so the title crosses the year without naming it.
        QTest::newRow("week title over the year")
            << en.title(u"week", QDate(2025, 12, 30), QDate(2025, 12, 28)) << "12.28 - 01.03";
        QTest::newRow("pt day title")
            << pt.title(u"day", QDate(2025, 3, 5)) << "5 de março de 2025";
        QTest::newRow("en day title") << en.title(u"day", QDate(2025, 3, 5)) << "March 5, 2025";
        QTest::newRow("tl day title") << tl.title(u"day", QDate(2025, 3, 5)) << "Marso 5, 2025";
        QTest::newRow("ja day title") << ja.title(u"day", QDate(2025, 3, 5)) << "2025.03.05 (水)";
        QTest::newRow("pt month title") << pt.title(u"month", QDate(2025, 3, 5)) << "Março de 2025";
        QTest::newRow("ja month title") << ja.title(u"month", QDate(2025, 3, 5)) << "2025.03";
        QTest::newRow("ja year title") << ja.title(u"year", QDate(2025, 3, 5)) << "2025年";
        QTest::newRow("en year title") << en.title(u"year", QDate(2025, 3, 5)) << "2025";
        QTest::newRow("pt month name") << pt.monthName(3) << "Março";
        QTest::newRow("ja month name") << ja.monthName(3) << "3月";
        QTest::newRow("pt first of month") << pt.firstOfMonth(QDate(2025, 3, 1)) << "1 mar.";
        QTest::newRow("tl first of September") << tl.firstOfMonth(QDate(2025, 9, 1)) << "Set 1";
        QTest::newRow("tl first of January") << tl.firstOfMonth(QDate(2025, 1, 1)) << "Ene 1";
        QTest::newRow("ja first of month") << ja.firstOfMonth(QDate(2025, 3, 1)) << "3月1日";
        // In Portuguese zero takes the plural, "0 itens", and only 1 the singular. The Tagalog
        // word stays the same for 5.
        QTest::newRow("pt items 0") << pt.items(0) << "0 itens";
        QTest::newRow("pt items 1") << pt.items(1) << "1 item";
        QTest::newRow("en items 1") << en.items(1) << "1 item";
        QTest::newRow("en items 0") << en.items(0) << "0 items";
        QTest::newRow("tl items 5") << tl.items(5) << "5 item";
        QTest::newRow("ja items 3") << ja.items(3) << "3件";
        QTest::newRow("pt visitors 1") << pt.visitorCount(1) << "1 pessoa";
        QTest::newRow("pt visitors 2") << pt.visitorCount(2) << "2 pessoas";
        QTest::newRow("en visitors 3") << en.visitorCount(3) << "3 people";
        QTest::newRow("ja visitors 3") << ja.visitorCount(3) << "3名";
        // Index 6 is Saturday. The indices run from 0 to 6, while QDate numbers its days 1 to 7
        // with Sunday as 7, so a QDate number cannot be passed on unchanged.
        QTest::newRow("pt saturday") << pt.weekdayShort(6) << "Sáb";
        QTest::newRow("tl workday") << tl.workday() << "Araw ng trabaho";
        QTest::newRow("ja all day") << ja.allDay() << "終日";
        QTest::newRow("en legend") << en.scopeLegend() << "Internal / External / Visitor";
    }
    void labelTexts()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    // Guards against a text missing in one language: on failure the message names the language
    // code or shows the faulty text. A new label has to be added to the list here to be covered.
    void everyLanguageHasEveryText()
    {
        for (const char *code : {"pt", "en", "tl", "ja"}) {
            const KCalLabels labels = KCalLabels::of(QLatin1String(code));
            for (int i = 0; i < 7; ++i)
                QVERIFY2(!labels.weekdayShort(i).isEmpty(), code);
            // Months count from 1 as in QDate, unlike the weekdays above, which count from 0.
            for (int m = 1; m <= 12; ++m)
                QVERIFY2(!labels.monthName(m).isEmpty(), code);
            const QStringList texts = {labels.day(),
                                       labels.week(),
                                       labels.month(),
                                       labels.list(),
                                       labels.year(),
                                       labels.today(),
                                       labels.prev(),
                                       labels.next(),
                                       labels.allDay(),
                                       labels.emptyMonth(),
                                       labels.holidayLegend(),
                                       labels.itemsLegend(),
                                       labels.scopeInternal(),
                                       labels.scopeVisitor(),
                                       labels.scopeExternal(),
                                       labels.scopeInternalShort(),
                                       labels.scopeVisitorShort(),
                                       labels.scopeExternalShort(),
                                       labels.scopeVisitorLegend(),
                                       labels.scopeLegend(),
                                       labels.workday(),
                                       labels.time(QTime(9, 5)),
                                       labels.hour(9),
                                       labels.items(2),
                                       labels.visitorCount(2),
                                       labels.title(u"month", QDate(2025, 1, 1)),
                                       labels.title(u"day", QDate(2025, 1, 1)),
                                       labels.firstOfMonth(QDate(2025, 1, 1))};
            for (const QString &text : texts) {
                QVERIFY2(!text.isEmpty(), code);
                // A brace left in a text means that a placeholder was not filled in.
                QVERIFY2(!text.contains(QLatin1Char('{')), qPrintable(text));
            }
        }
    }

    void dayKeys()
    {
        QCOMPARE(kcalYmd(QDate(2024, 5, 1)), QStringLiteral("2024-05-01"));
        // The year is padded to four digits, so keys sort as text in date order: year 99 gives
        // "0099".
        QCOMPARE(kcalYmd(QDate(99, 1, 2)), QStringLiteral("0099-01-02"));
        QCOMPARE(kcalYmd(at("2024-12-31T23:59:00")), QStringLiteral("2024-12-31"));
    }

    // An end at exactly midnight belongs to the day before, so 10:00 to 00:00 is a one-day item,
    // while 30 seconds more reach the next day. An end that is missing, equal to the start or
    // before it gives the start day, so an item never ends on a day before it begins.
    void endDay_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDate>("endDay");
        QTest::newRow("ends at midnight") << "2024-05-01T10:00:00"
                                          << "2024-05-02T00:00:00" << QDate(2024, 5, 1);
        QTest::newRow("ends 30 s after midnight") << "2024-05-01T10:00:00"
                                                  << "2024-05-02T00:00:30" << QDate(2024, 5, 2);
        QTest::newRow("ends before it starts") << "2024-05-03T10:00:00"
                                               << "2024-05-01T12:00:00" << QDate(2024, 5, 3);
        QTest::newRow("ends when it starts") << "2024-05-03T10:00:00"
                                             << "2024-05-03T10:00:00" << QDate(2024, 5, 3);
        QTest::newRow("no end") << "2024-05-03T10:00:00"
                                << "" << QDate(2024, 5, 3);
        QTest::newRow("three days") << "2024-05-03T10:00:00"
                                    << "2024-05-05T09:00:00" << QDate(2024, 5, 5);
    }
    void endDay()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        KCalItem item;
        item.start = QDateTime::fromString(start, Qt::ISODate);
        // An empty text leaves the end unset, as in an item that was never given one.
        if (!end.isEmpty())
            item.end = QDateTime::fromString(end, Qt::ISODate);
        QCOMPARE(item.startDay(), item.start.date());
        QTEST(item.endDay(), "endDay");
    }

    // All-day items come first, then events, then tasks. The data would give other orders if the
    // kind did not decide first: "Z" is last by title, and the deadline at 08:00 is earlier than
    // the event at 09:00.
    void order()
    {
        KCalItem allDay;
        allDay.title = QStringLiteral("Z");
        allDay.allDay = true;
        allDay.start = at("2024-05-01T00:00:00");
        KCalItem deadline = timed("2024-05-01T08:00:00", nullptr, QStringLiteral("deadline"));
        deadline.task = true;
        const KCalItem b = timed("2024-05-01T09:00:00", nullptr, QStringLiteral("b"));
        QList<KCalItem> items = {deadline, b, allDay};
        // std::sort needs a strict order, so the lambda must be false for equal items; that is why
        // it asks for a result below zero and why equal items must compare as 0.
        std::sort(items.begin(), items.end(),
                  [](const KCalItem &x, const KCalItem &y) { return kcalCompare(x, y) < 0; });
        QCOMPARE(items[0].title, QStringLiteral("Z"));
        QCOMPARE(items[1].title, QStringLiteral("b"));
        QCOMPARE(items[2].title, QStringLiteral("deadline"));

        // With equal starts the title decides, by character code and not by alphabet: "B" (0x42)
        // comes before "a" (0x61).
        const KCalItem small = timed("2024-05-01T09:00:00", nullptr, QStringLiteral("a"));
        const KCalItem capital = timed("2024-05-01T09:00:00", nullptr, QStringLiteral("B"));
        QVERIFY(kcalCompare(capital, small) < 0);
        QVERIFY(kcalCompare(small, capital) > 0);
        QCOMPARE(kcalCompare(small, small), 0);
    }

    void dayColours_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("mark"); // 0 none, 1 holiday, 2 working day
        QTest::addColumn<QColor>("bg");
        QTest::addColumn<QColor>("color");
        // An invalid colour, which stands for no background of its own.
        const QColor none;
        QTest::newRow("Saturday") << QDate(2024, 5, 4) << 0 << QColor("#F4F7FE")
                                  << QColor("#1A73E8");
        QTest::newRow("Sunday") << QDate(2024, 5, 5) << 0 << QColor("#FDF5F5") << QColor("#D93025");
        QTest::newRow("Wednesday") << QDate(2024, 5, 1) << 0 << none << QColor("#3C4043");
        // A holiday gives a weekday the Sunday colours, and a working-day mark gives a weekend day
        // the plain weekday ones. A mark therefore outranks the day of the week in both
        // directions.
        QTest::newRow("Wednesday holiday")
            << QDate(2024, 5, 1) << 1 << QColor("#FDF5F5") << QColor("#D93025");
        QTest::newRow("Saturday working day")
            << QDate(2024, 5, 4) << 2 << none << QColor("#3C4043");
        QTest::newRow("Sunday working day") << QDate(2024, 5, 5) << 2 << none << QColor("#3C4043");
    }
    void dayColours()
    {
        QFETCH(QDate, day);
        QFETCH(int, mark);
        // The mark brings a colour of its own, #DC2626, which appears in none of the expected
        // values: these two functions look only at whether the day is a holiday.
        KCalDayMark dayMark{QStringLiteral("x"), mark == 1, QColor("#DC2626")};
        // Mark 0 is passed as a null pointer, the case of a day without any mark.
        const KCalDayMark *given = mark ? &dayMark : nullptr;
        QTEST(kcalDayBg(day, given), "bg");
        QTEST(kcalDayColor(day, given), "color");
    }

    // The grid shows hours 8 to 19 unless an item needs more. A start lowers the first hour to its
    // own, 06:30 giving 6, and an end past the full hour raises the last to the next one, 20:30
    // giving 21 and 22:15 giving 23. The last hour stops at 23.
    void hourRange_data()
    {
        QTest::addColumn<QList<KCalItem>>("items");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        KCalItem deadline = timed("2024-05-01T05:00:00", "2024-05-01T23:00:00");
        deadline.task = true;
        KCalItem untimed = timed("2024-05-01T03:00:00", nullptr);
        untimed.timed = false;
        QTest::newRow("none") << QList<KCalItem>{} << 8 << 19;
        QTest::newRow("early") << QList<KCalItem>{timed("2024-05-01T06:30:00",
                                                        "2024-05-01T07:00:00")}
                               << 6 << 19;
        QTest::newRow("to 22:15") << QList<KCalItem>{timed("2024-05-01T21:00:00",
                                                           "2024-05-01T22:15:00")}
                                  << 8 << 23;
        QTest::newRow("to 20:30") << QList<KCalItem>{timed("2024-05-01T18:00:00",
                                                           "2024-05-01T20:30:00")}
                                  << 8 << 21;
        QTest::newRow("to 23:30") << QList<KCalItem>{timed("2024-05-01T23:00:00",
                                                           "2024-05-01T23:30:00")}
                                  << 8 << 23;
        QTest::newRow("to midnight")
            << QList<KCalItem>{timed("2024-05-01T22:00:00", "2024-05-02T00:00:00")} << 8 << 23;
        // A missing end counts as 30 minutes after the start. Here that is 00:15 on the next day,
        // which must still give 23 and not wrap round to 0.
        QTest::newRow("no end, 30 minutes past midnight")
            << QList<KCalItem>{timed("2024-05-01T23:45:00", nullptr)} << 8 << 23;
        // The unusable end is replaced by start plus 30 minutes: 19:45 becomes 20:15, and that
        // raises the last hour to 21.
        QTest::newRow("end before start is 30 minutes")
            << QList<KCalItem>{timed("2024-05-01T19:45:00", "2024-05-01T19:00:00")} << 8 << 21;
        // If they counted, the deadline would stretch the grid to 5 and 23 and the untimed item to
        // 3.
        QTest::newRow("deadline and untimed widen nothing")
            << QList<KCalItem>{deadline, untimed} << 8 << 19;
        // An item over several days is shown as a banner, so its hours must not stretch the grid.
        QTest::newRow("over two days widens nothing")
            << QList<KCalItem>{timed("2024-05-01T02:00:00", "2024-05-02T23:00:00")} << 8 << 19;
    }
    void hourRange()
    {
        QFETCH(QList<KCalItem>, items);
        int first = 0;
        int last = 0;
        KCalWeekLayout::hourRange(items, first, last);
        QTEST(first, "first");
        QTEST(last, "last");
        const KCalWeekLayout layout = KCalWeekLayout::place({QDate(2024, 5, 1)}, items);
        // Both ends of the range are shown, hence the + 1, at 44 px an hour: 8 to 19 is 12 rows,
        // or 528 px.
        QCOMPARE(layout.gridHeight(), (last - first + 1) * 44);
    }

    // The items are handed over out of order, so the result also shows that the layout sorts them.
    // The first day covers overlapping items, the second very short and backwards ones.
    void lanesAndBlocks()
    {
        const QList<KCalItem> items = {
            timed("2024-05-01T10:00:00", "2024-05-01T11:00:00", QStringLiteral("c")),
            timed("2024-05-01T09:30:00", "2024-05-01T10:30:00", QStringLiteral("b")),
            timed("2024-05-01T09:00:00", "2024-05-01T10:00:00", QStringLiteral("a")),
            timed("2024-05-02T14:00:00", "2024-05-02T14:10:00", QStringLiteral("short")),
            timed("2024-05-02T15:00:00", "2024-05-02T14:00:00", QStringLiteral("backwards")),
        };
        const KCalWeekLayout layout =
            KCalWeekLayout::place({QDate(2024, 5, 1), QDate(2024, 5, 2)}, items);
        // On the first day b (09:30 to 10:30) overlaps both a and c, but c starts just as a ends
        // and takes over lane 0, so two lanes are enough for three items. On the second day
        // nothing overlaps.
        QCOMPARE(layout.laneCounts, QList<int>({2, 1}));
        const QList<KCalPlacedBlock> &day = layout.blocks[0];
        QCOMPARE(day.size(), 3);
        QCOMPARE(day[0].item->title, QStringLiteral("a"));
        QCOMPARE(day[0].lane, 0);
        QCOMPARE(day[1].lane, 1);
        QCOMPARE(day[2].lane, 0);
        // Tops are measured from the first hour, 8: 09:00 is one row down, 44 px, and 09:30 one
        // and a half, 66 px.
        QCOMPARE(day[0].top, 44.0);
        QCOMPARE(day[1].top, 66.0);
        QCOMPARE(day[0].height, 44.0);
        // Half the column less 4 px, placed in the lane's half.
        const QRectF second = KCalWeekLayout::blockRect(day[1], 2, 64, 200);
        // The column starts at 64 and is 200 wide, so lane 1 of 2 begins at 64 + 100, plus a 2 px
        // margin. The width is 100 - 4 and the height 44 - 2.
        QCOMPARE(second, QRectF(64 + 100 + 2, 66, 96, 42));

        const QList<KCalPlacedBlock> &next = layout.blocks[1];
        QCOMPARE(next.size(), 2);
        // Ten minutes would be too low to read, so a block is drawn as at least 22 minutes, about
        // 16.1 px. The rectangle then loses its usual 2 px.
        QCOMPARE(next[0].height, 22.0 / 60 * 44);
        QCOMPARE(KCalWeekLayout::blockRect(next[0], 1, 0, 100).height(), 22.0 / 60 * 44 - 2);
        QCOMPARE(next[1].height, 22.0); // 30 minutes
    }

    // The margins are larger than the space here: 20 px over 8 lanes is 2.5 px, less 4 gives -1.5,
    // and a height of 1 less 2 gives -1. Both have to end at 0, as a negative size would make an
    // invalid rectangle.
    void narrowColumnsNeverGoNegative()
    {
        KCalPlacedBlock block;
        block.lane = 5;
        block.height = 1;
        const QRectF r = KCalWeekLayout::blockRect(block, 8, 0, 20);
        QCOMPARE(r.width(), 0.0);
        QCOMPARE(r.height(), 0.0);
    }

    // Separates the banners from the grid. An item that runs past midnight becomes a banner on
    // each day it touches, one that ends exactly at midnight stays a block on its own day, and a
    // task is a banner even though it has a clock time.
    void bannersAndGridByDay()
    {
        KCalItem deadline = timed("2024-04-29T08:00:00", nullptr, QStringLiteral("deadline"));
        deadline.task = true;
        const QList<KCalItem> items = {
            timed("2024-04-29T22:00:00", "2024-04-30T02:00:00", QStringLiteral("overnight")),
            timed("2024-04-29T22:00:00", "2024-04-30T00:00:00", QStringLiteral("to midnight")),
            deadline,
        };
        const QList<QDate> days = {QDate(2024, 4, 29), QDate(2024, 4, 30)};
        const KCalWeekLayout layout = KCalWeekLayout::place(days, items);
        // The task comes last although it starts at 08:00 and the overnight item at 22:00, the
        // same order of kinds as in kcalCompare().
        QCOMPARE(titles(layout.banners[0]), QStringList({"overnight", "deadline"}));
        QCOMPARE(titles(layout.banners[1]), QStringList({"overnight"}));
        QCOMPARE(layout.blocks[0].size(), 1);
        QCOMPARE(layout.blocks[0][0].item->title, QStringLiteral("to midnight"));
        QVERIFY(layout.blocks[1].isEmpty());
        // Hour 23 comes from the block that ends at midnight. The overnight item's end at 02:00
        // does not lower the first hour, since banners have no part in the range.
        QCOMPARE(layout.lastHour, 23);
        QCOMPARE(layout.firstHour, 8);
    }

    // A layout that was not placed has the default hours 8 to 19. The line sits 1 px above the
    // exact time: 10:30 is 2.5 rows of 44, or 110, less 1. Times outside the rows give no line,
    // and 20:00 is already outside because the last row ends there.
    void nowLine()
    {
        KCalWeekLayout layout;
        QCOMPARE(layout.nowLineTop(QTime(10, 30)), std::optional<qreal>(109));
        QCOMPARE(layout.nowLineTop(QTime(19, 59)),
                 std::optional<qreal>(11 * 44 + 59.0 / 60 * 44 - 1));
        QCOMPARE(layout.nowLineTop(QTime(7, 10)), std::nullopt);
        QCOMPARE(layout.nowLineTop(QTime(20, 0)), std::nullopt);
    }
};

// Supplies main() for this test program. The moc include after it is needed because the class with
// Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestCalendarModel)
#include "tst_calendar_model.moc"
