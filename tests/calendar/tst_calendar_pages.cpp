#include "json_fixture.h"
#include "test_support.h"

#include "screens/calendar/model/calendar_resources_page.h"
#include "screens/calendar/model/driver_shift_calendar_page.h"

#include <QTest>

namespace {

/// The driver shift calendar in one line: title ("~" for none), driver, month, the selector's
/// texts and drivers, and the grid block as sent ("~" for none).
QString describe(const DriverShiftCalendarPage &page)
{
    QStringList drivers;
    for (const auto &[id, label] : page.drivers)
        drivers << id + u'=' + label;
    return QStringList{page.title.value_or(QStringLiteral("~")),
                       page.driver,
                       page.month,
                       page.filterLabel,
                       page.allDrivers,
                       drivers.join(u','),
                       page.calendar ? QString::fromUtf8(kjson::serialize(*page.calendar))
                                     : QStringLiteral("~")}
        .join(u" | ");
}

/// The resource page's navigation in one line: title, ready and review flags, date, today,
/// month, range (with "!" when clamped), prev/next as days and as periods, the months around,
/// the span and the current minute.
QString describeResourceFrame(const CalendarResourcesPage &page)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
    return QStringList{page.title,
                       flag(page.ready) + flag(page.reviewFixture) + u':' + page.notice,
                       page.date,
                       page.today,
                       page.month,
                       page.rangeStart + u'~' + page.rangeEnd +
                           (page.rangeClamped ? QStringLiteral("!") : QString()),
                       page.prevDay + u'/' + page.nextDay,
                       page.prevPeriod.start + u'~' + page.prevPeriod.end + u'/' +
                           page.nextPeriod.start + u'~' + page.nextPeriod.end,
                       page.monthPrev + u'/' + page.monthNext,
                       QString::number(page.fromHour) + u'-' + QString::number(page.toHour) + u'@' +
                           QString::number(page.nowMin)}
        .join(u" | ");
}

/// The resource page's lists in one line: modes, kinds, legend, shortcuts, labels and
/// verdicts (sorted), day heads, the weekday header ("~" for none) and the weeks.
QString describeResourceLists(const CalendarResourcesPage &page)
{
    const auto choices = [](const QList<ResourceChoice> &list) {
        QStringList out;
        for (const ResourceChoice &choice : list)
            out << choice.value + u'=' + choice.label;
        return out.join(u',');
    };
    const auto texts = [](const QHash<QString, QString> &map) {
        QStringList out;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            out << it.key() + u'=' + it.value();
        out.sort();
        return out.join(u',');
    };
    QStringList shortcuts;
    for (const ResourceShortcut &shortcut : page.shortcuts)
        shortcuts << shortcut.key + u'=' + shortcut.label + u'(' + shortcut.start + u'~' +
                         shortcut.end + u')';
    QStringList days;
    for (const ResourceDay &day : page.days)
        days << QString::number(day.day) + u'/' + QString::number(day.dow) + day.dowLabel +
                    (day.today ? QStringLiteral("T") : QString()) +
                    (day.holiday ? QStringLiteral("H") : QString());
    QStringList weeks;
    for (const QStringList &week : page.weeks)
        weeks << week.join(u',');
    return QStringList{choices(page.modes),
                       choices(page.kinds),
                       choices(page.legend),
                       shortcuts.join(u','),
                       texts(page.labels),
                       texts(page.verdicts),
                       days.join(u','),
                       page.weekdayHeader ? page.weekdayHeader->join(u',') : QStringLiteral("~"),
                       weeks.join(u';')}
        .join(u" | ");
}

/// The resource rows in one line each: key, label, sub, kind, verdict, free days, all-day
/// flag, bookings, notes, slots and cells.
QString describeResourceRows(const CalendarResourcesPage &page)
{
    QStringList rows;
    for (const ResourceRow &row : page.rows) {
        QStringList items;
        for (const ResourceBooking &item : row.items)
            items << (item.meeting() ? QStringLiteral("M") : QString()) + item.from + u'-' +
                         item.to + u'[' + QString::number(item.startMin) + u',' +
                         QString::number(item.endMin) + u']' + item.title + u'@' + item.userName;
        QStringList slotTexts;
        for (const ResourceSlot &slot : row.freeSlots)
            slotTexts << slot.from + u'-' + slot.to +
                             (slot.past ? QStringLiteral("P") : QString()) +
                             (slot.canCreate ? QStringLiteral("C") : QString()) +
                             (slot.hasCreate ? u'{' + slot.createStart + u'~' + slot.createEnd +
                                                   u'#' + slot.createRb + u'}'
                                             : QString());
        QStringList cells;
        for (const ResourceCell &cell : row.cells)
            cells << cell.date + u':' + cell.state + u':' + cell.win + u':' +
                         QString::number(cell.count);
        rows << QStringList{row.key,
                            row.label,
                            row.sub,
                            row.kind,
                            row.win,
                            QString::number(row.freeDays) +
                                (row.freeAllDay ? QStringLiteral("A") : QString()),
                            items.join(u','),
                            row.notes.join(u','),
                            slotTexts.join(u','),
                            cells.join(u',')}
                    .join(u' ');
    }
    return rows.join(u" || ");
}

} // namespace

/// How the calendar pages read their answers, broken ones included.
class TstCalendarPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void driverShiftsReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QByteArray(R"({"title":"Escala","driver":12,"month":"2024-05",
            "filter_label":"Motorista","all_drivers":"Todos",
            "drivers":[{"id":12,"label":"Ana"},{"id":"13","label":"Bo"},"x"],
            "calendar":{"view":"month","days":[]}})")
                               << QStringLiteral(
                                      "Escala | 12 | 2024-05 | Motorista | Todos | 12=Ana,13=Bo | "
                                      "{\"view\":\"month\",\"days\":[]}");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("~ | 0 |  |  |  |  | ~");
        QTest::newRow("a null title and driver") << QByteArray(R"({"title":null,"driver":null})")
                                                 << QStringLiteral(" | 0 |  |  |  |  | ~");
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"drivers":{"a":1},"calendar":[1],"title":5})")
            << QStringLiteral("5 | 0 |  |  |  |  | ~");
    }
    void driverShiftsReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DriverShiftCalendarPage::fromJson(answerOf(json))), expected);
    }

    void resourcesReadTheFrame_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a day")
            << QByteArray(
                   R"({"title":"Recursos","ready":true,"review_fixture":true,"notice":"Demo",
            "date":"2024-05-03","today":"2024-05-01","prev":"2024-05-02","next":"2024-05-04",
            "span":{"from_hour":8,"to_hour":"19"},"now_min":610.9})")
            << QStringLiteral("Recursos | yy:Demo | 2024-05-03 | 2024-05-01 |  "
                              "| ~ | 2024-05-02/2024-05-04 | ~/~ | / | "
                              "8-19@610");
        QTest::newRow("a period")
            << QByteArray(
                   R"({"ready":1,"range":{"start":"2024-05-01","end":"2024-05-14","clamped":true},
            "prev":{"start":"2024-04-17","end":"2024-04-30"},
            "next":{"start":"2024-05-15","end":"2024-05-28"}})")
            << QStringLiteral(" | nn: |  |  |  | 2024-05-01~2024-05-14! | / | "
                              "2024-04-17~2024-04-30/2024-05-15~2024-05-28 | / | 0-0@0");
        QTest::newRow("a month")
            << QByteArray(
                   R"({"month":"2024-05","month_prev":"2024-04","month_next":"2024-06",
            "range":{"clamped":"true"}})")
            << QStringLiteral(" | nn: |  |  | 2024-05 | ~ | / | ~/~ | "
                              "2024-04/2024-06 | 0-0@0");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | nn: |  |  |  | ~ | / | ~/~ | / | 0-0@0");
        QTest::newRow("broken: no JSON")
            << QByteArray("{\"title\":")
            << QStringLiteral(" | nn: |  |  |  | ~ | / | ~/~ | / | 0-0@0");
        QTest::newRow("hostile numbers and kinds")
            << QByteArray(R"({"title":["x"],"span":{"from_hour":" 8","to_hour":1e300},
                "now_min":true,"range":"2024-05-01","prev":5,"month":7})")
            << QStringLiteral(" | nn: |  |  | 7 | ~ | 5/ | ~/~ | / | 8-0@0");
    }
    void resourcesReadTheFrame()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeResourceFrame(CalendarResourcesPage::fromJson(answerOf(json))), expected);
    }

    void resourcesReadTheLists_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(
                   R"({"modes":[{"value":"day","label":"Dia"},"x"],"kinds":[{"value":"room","label":"Sala"}],
            "legend":[{"state":"free","label":"Livre"},{"state":"free","label":"Outro"}],
            "shortcuts":[{"key":"w","label":"Semana","start":"2024-05-01","end":"2024-05-07"}],
            "labels":{"none":"Nada","blank":"","n":3,"win":{"free":"Livre","busy":""}},
            "days":[{"day":3,"dow":5,"dow_label":"sex","today":true,"is_holiday":true}],
            "weekday_header":["D","S",2,null],"weeks":[["2024-05-01",""],"x",[null,5]]})")
            << QStringLiteral("day=Dia | room=Sala | free=Livre,free=Outro | "
                              "w=Semana(2024-05-01~2024-05-07) | blank=,n=3,none=Nada,win= | "
                              "busy=,free=Livre | 3/5sexTH | D,S,2, | "
                              "2024-05-01,;,5");
        QTest::newRow("empty lists") << QByteArray(R"({"weekday_header":[],"weeks":[]})")
                                     << QStringLiteral(" |  |  |  |  |  |  |  | ");
        QTest::newRow("broken: lists of another kind")
            << QByteArray(R"({"modes":{"value":"day"},"kinds":"room","legend":5,"shortcuts":null,
                "labels":["none"],"days":{"day":1},"weekday_header":"D S","weeks":{"a":[]}})")
            << QStringLiteral(" |  |  |  |  |  |  | ~ | ");
    }
    void resourcesReadTheLists()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeResourceLists(CalendarResourcesPage::fromJson(answerOf(json))), expected);
    }

    void resourcesReadTheRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a day's row")
            << QByteArray(
                   R"({"rows":[{"key":"room:1","label":"Sala A","sub":"3º andar","kind":"room",
            "win":"free","free_all_day":false,"free_days":"4",
            "items":[{"origin":"meeting","from":"09:00","to":"10:00","start_min":540,
                "end_min":600.5,"title":"Reunião","user_name":"Ana"},
                {"from":"11:00","to":"12:00","start_min":"660","end_min":"x"}],
            "notes":["Projetor",7,null],
            "slots":[{"from":"08:00","to":"09:00","past":true},
                {"from":"10:00","to":"11:00","can_create":true,
                 "create":{"start":"2024-05-03T10:00","end":"2024-05-03T11:00","rb":"r1"}},
                {"from":"12:00","to":"19:00","can_create":1,"create":{}}]}]})")
            << QStringLiteral("room:1 Sala A 3º andar room free 4 "
                              "M09:00-10:00[540,600]Reunião@Ana,"
                              "11:00-12:00[660,0]@ Projetor,7, 08:00-09:00P,"
                              "10:00-11:00C{2024-05-03T10:00~2024-05-03T11:00#r1},"
                              "12:00-19:00 ");
        QTest::newRow("a month's rows")
            << QByteArray(
                   R"({"rows":[{"key":"car:2","free_all_day":true,"cells":[
                {"date":"2024-05-01","state":"free","count":0},
                {"date":"2024-05-02","state":"partial","win":"busy","count":2.7}]},
                "x",{"key":"dev:3","cells":"none","items":{},"notes":"n","slots":[5]}]})")
            << QStringLiteral("car:2     0A    "
                              "2024-05-01:free::0,"
                              "2024-05-02:partial:busy:2 || "
                              "dev:3     0    ");
        QTest::newRow("broken: rows of another kind")
            << QByteArray(R"({"rows":{"key":"a"}})") << QString();
    }
    void resourcesReadTheRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeResourceRows(CalendarResourcesPage::fromJson(answerOf(json))), expected);
    }

    void resourcesStateLabels()
    {
        const CalendarResourcesPage page = CalendarResourcesPage::fromJson(
            answerOf(R"({"legend":[{"state":"free","label":"Livre"},{"state":"free","label":"B"},
                {"state":"full"}]})"));
        QCOMPARE(page.stateLabel(QStringLiteral("free")), QStringLiteral("Livre"));
        QCOMPARE(page.stateLabel(QStringLiteral("full")), QString());
        QCOMPARE(page.stateLabel(QStringLiteral("odd")), QStringLiteral("odd"));
    }
};

QTEST_MAIN(TstCalendarPages)
#include "tst_calendar_pages.moc"
