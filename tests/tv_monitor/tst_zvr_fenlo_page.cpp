/*
 * Compares a whole ZvrPage with an expected line in a single check, after describe has flattened
 * it. Each row's JSON passes through answerOf and ZvrPage::fromJson first. Fields carry no names
 * in the line, only positions, so adding or moving one in describe means editing the expected line
 * of the rows as well.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_monitor/model/zvr_page.h"

#include <QTest>

using namespace zvr_fenlo;

namespace {

// A flag is exactly one letter, so two of them can stand side by side without a separator: yn
// means the first is on and the second off.
QString yes(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

QString n(qint64 value)
{
    return QString::number(value);
}

/// A production page in one line: figures, month, days (with their shifts), live records,
/// to-do items and the date.
QString describe(const ZvrPage &page)
{
    const ZvrFigures &f = page.figures;
    // The first two sections have a fixed size: fourteen numbers, then the three month values.
    // Missing numbers show as 0 and missing texts as nothing, so an empty payload yields fourteen
    // zeros followed by 0,, for the month.
    QStringList parts{
        QStringList{n(f.shifts), n(f.sites), n(f.canceled), n(f.working), n(f.enRoute),
                    n(f.onBreak), n(f.lateAny), n(f.finished), n(f.dailyDone), n(f.dailyMissing),
                    n(f.applications), n(f.approach), n(f.conversation), n(f.alerts)}
            .join(u','),
        n(page.monthApplications) + u',' + page.monthConversion + u',' + page.monthLabel};
    // This list is reused for the days, the live records and the to-do items. Each section is
    // joined into parts before the list is cleared; without the clear, the entries of one section
    // would turn up again in the next.
    QStringList list;
    for (const ZvrDay &d : page.days) {
        // Declared inside the loop so that each day starts with no shifts and its brackets hold
        // its own rows alone.
        QStringList rows;
        for (const ZvrShift &r : d.rows)
            rows << QStringList{n(r.id),   r.start,  r.end,      r.name,
                                r.initial, r.code,   r.site,     r.service,
                                r.status,  r.invite, r.contract, yes(r.conf1) + yes(r.conf2)}
                        .join(u',');
        // The count is the page's own value, not the number of rows: the first day of the full
        // page has count 2 but one row, and prints 2[...] with a single shift inside. A day
        // without rows still ends in [].
        list << d.label + u',' + d.note + u',' + yes(d.isToday) + yes(d.isTomorrow) + u',' +
                    n(d.dow) + u',' + n(d.count) + u'[' + rows.join(u';') + u']';
    }
    parts << list.join(u';');
    list.clear();
    // page.shifts holds the live records; figures.shifts is a plain number, and the planned shifts
    // sit in the rows of the days. The six times are joined with slashes, so a record without
    // times still shows five slashes.
    for (const ZvrLive &l : page.shifts)
        list << QStringList{n(l.id),
                            l.state,
                            l.flags.join(u'+'),
                            n(l.lateMin),
                            l.departed + u'/' + l.in + u'/' + l.inCounted + u'/' + l.lunchStart +
                                u'/' + l.lunchEnd + u'/' + l.out,
                            n(l.approach) + u'/' + n(l.conversation) + u'/' + n(l.applications),
                            n(l.hourly) + u'/' + n(l.hourlyExpected) + u'/' + l.hourlyLast}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    // The calc flag prints a letter even when nothing is set, so a blank item reads 0,,,,,,n,,,
    // with the n in seventh place.
    for (const ZvrTodo &t : page.todo)
        list << QStringList{n(t.scheduleId), t.severity,  t.type, t.name, t.site,
                            t.message,       yes(t.calc), t.at,   t.date, t.time}
                    .join(u',');
    parts << list.join(u';');
    parts << page.date;
    return parts.join(u" | ");
}

} // namespace

/// The production board's page reads its payload: a full page, an empty one, members of another
/// kind (a broken page reads as empty, it never fails the load), odd numbers and hostile texts,
/// without a widget.
class TstZvrFenloPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds this function by the _data suffix and runs readsThePayload once for each row.
    // The JSON literals are wrapped in QByteArray because a bare literal streamed into a row is
    // stored as a QString, which would not match the column type.
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The second day leaves out note, count and rows, which gives 03/13,,ny,4,0[]. In the
        // flags the number 7 is kept as text beside late_in, so the record shows late_in+7.
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"zvr\":{\"shifts\":9,\"sites\":4,\"canceled\":1,\"working\":3,\"en_route\":2,"
                   "\"break\":1,\"late_any\":1,\"finished\":2,\"daily_done\":1,\"daily_missing\":"
                   "1,\"applications\":5,\"approach\":40,\"conversation\":12,\"alerts\":3},"
                   "\"month\":{\"applications\":88,\"conversion\":\"12.5\",\"label\":\"Mar\"},"
                   "\"days\":[{\"label\":\"03/12\",\"note\":\"Rain\",\"is_today\":true,\"dow\":3,"
                   "\"count\":2,\"rows\":[{\"id\":3,\"start\":\"09:00\",\"end\":\"18:00\",\"name\":"
                   "\"Ana\",\"initial\":\"A\",\"code\":\"S-3\",\"site\":\"Mall\",\"service\":"
                   "\"Promo\","
                   "\"status\":\"canceled\",\"invite\":\"sent\",\"contract\":\"part\",\"conf1\":"
                   "true,"
                   "\"conf2\":false}]},{\"label\":\"03/13\",\"is_tomorrow\":true,\"dow\":4}],"
                   "\"shifts\":[{\"id\":3,\"state\":\"working\",\"flags\":[\"late_in\",7],"
                   "\"late_min\":5,\"times\":{\"departed\":\"08:10\",\"in\":\"09:05\","
                   "\"in_counted\":\"09:00\",\"lunch_start\":\"12:00\",\"lunch_end\":\"13:00\","
                   "\"out\":\"18:00\"},\"approach\":20,\"conversation\":6,\"applications\":2,"
                   "\"hourly\":3,\"hourly_expected\":8,\"hourly_last\":\"14:00\"}],"
                   "\"todo\":[{\"schedule_id\":3,\"severity\":\"critical\",\"type\":\"calc_late\","
                   "\"name\":\"Ana\",\"site\":\"Mall\",\"message\":\"Late\",\"calc\":true,"
                   "\"at\":\"now\",\"date\":\"2025-03-12\",\"time\":\"09:30\"}],"
                   "\"date\":\"2025-03-12\"}")
            << QStringLiteral(
                   "9,4,1,3,2,1,1,2,1,1,5,40,12,3 | 88,12.5,Mar | 03/12,Rain,yn,3,2[3,09:00,"
                   "18:00,Ana,A,S-3,Mall,Promo,canceled,sent,part,yn];03/13,,ny,4,0[] | "
                   "3,working,late_in+7,5,08:10/09:05/09:00/12:00/13:00/18:00,20/6/2,3/8/14:00 | "
                   "3,critical,calc_late,Ana,Mall,Late,y,now,2025-03-12,09:30 | 2025-03-12");
        QTest::newRow("empty payload")
            << QByteArray("{}") << QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0 | 0,, |  |  |  | ");
        // The shifts member is a list here, but none of its entries is an object, so all three are
        // dropped. A date given as a number is still accepted and becomes the text 20250312.
        QTest::newRow("members of another kind")
            << QByteArray("{\"zvr\":[1],\"month\":\"Mar\",\"days\":{\"label\":\"x\"},"
                          "\"shifts\":[null,2,\"x\"],\"todo\":\"late\",\"date\":20250312}")
            << QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0 | 0,, |  |  |  | 20250312");
        // Text fields take other kinds as text: 12.5 stays 12.5, and a list or object shows as
        // compact JSON. Lists are stricter: flags given as one text yields no flags, and rows
        // given as an object yields no shifts. Quoted numbers count, so "4" gives 4, and a null
        // schedule_id gives 0.
        QTest::newRow("odd members")
            << QByteArray("{\"month\":{\"conversion\":12.5,\"label\":[\"M\"]},"
                          "\"days\":[{\"rows\":{\"id\":1},\"count\":\"4\",\"is_today\":\"yes\"}],"
                          "\"shifts\":[{\"id\":\"7\",\"flags\":\"late_in\",\"times\":[1],"
                          "\"hourly\":2.9}],\"todo\":[{\"schedule_id\":null,\"calc\":1,"
                          "\"name\":{\"a\":1}}]}")
            << QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0 | 0,12.5,[\"M\"] | ,,nn,0,4[] | "
                              "7,,,0,/////,0/0/0,2/0/ | 0,,,{\"a\":1},,,n,,, | ");
        // The tags must arrive in name and message exactly as sent, since reading the page does
        // not alter texts.
        QTest::newRow("hostile texts")
            << QByteArray("{\"todo\":[{\"name\":\"<b>Ana</b>\",\"message\":\"<script>x\"}]}")
            << QStringLiteral("0,0,0,0,0,0,0,0,0,0,0,0,0,0 | 0,, |  |  | "
                              "0,,,<b>Ana</b>,,<script>x,n,,, | ");
    }

    // The names and types fetched here must match the columns of the data function, or Qt Test
    // stops the run.
    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ZvrPage::fromJson(answerOf(json))), expected);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TstZvrFenloPage)
#include "tst_zvr_fenlo_page.moc"
