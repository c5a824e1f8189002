/*
 * Feeds JSON answers to TimeTaskingPage::fromJson and checks the result by flattening the page
 * into one line of text, which is compared with the line written beside the JSON. The page's
 * describe calls the person's for each id. Both keep empty fields visible as bare separators, so a
 * value that moved, vanished or changed shows up in a single comparison. Looking people up by id
 * is checked apart from that, because the text does not show how an absent person is answered.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/time_tasking.h"

#include <QTest>

using namespace people_v2;

namespace {

// Twelve significant digits with trailing zeros dropped: 200.5 prints as "200.5" and 300 as "300",
// so whole numbers need no decimals in the expected lines.
QString num(double value)
{
    return QString::number(value, 'g', 12);
}

QString n(qint64 value)
{
    return QString::number(value);
}

QString yes(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

// Ten fields joined by commas. A person with nothing read still gives nine commas,
// "@@,,,n,/,0/0,0/0,-,0/0/0,-", so each field keeps its position. A lone "-" tells an absent
// activity or last task from one that is there with empty texts.
QString describe(const TimePerson &p)
{
    QString act = QStringLiteral("-");
    if (p.hasAct) {
        act = QStringList{p.act.kind, p.act.kindLabel, p.act.stage,     p.act.icon,
                          p.act.ref,  p.act.title,     n(p.act.sinceTs)}
                  .join(u'/');
        // The braces appear just when a plan was read, which is how the rows tell a missing plan
        // from one full of zeros.
        if (p.act.plan)
            act += u'{' + num(p.act.plan->worked) + u'/' + num(p.act.plan->planned) + u'/' +
                   num(p.act.plan->live) + u'/' + n(p.act.plan->nowMs) + u'}';
    }
    return QStringList{p.name + u'@' + p.photo + u'@' + p.initial,
                       p.dept,
                       p.entry,
                       p.state + yes(p.over),
                       p.breakSince + u'/' + p.sinceHm,
                       n(p.exec) + u'/' + n(p.zangyo),
                       num(p.workedBase) + u'/' + n(p.workedOpenTs),
                       act,
                       n(p.splitReports) + u'/' + n(p.splitTickets) + u'/' + n(p.splitTasks),
                       p.hasLastDone ? p.lastKind + u'/' + p.lastRef + u'/' + p.lastTime
                                     : QStringLiteral("-")}
        .join(u',');
}

/// A time tasking page in one line: the order, the people by id (ids sorted), departments,
/// uncovered time, days and the month's facts.
QString describe(const TimeTaskingPage &page)
{
    QStringList parts{page.order.join(u'+')};
    QStringList ids = page.people.keys();
    // Sorting by text fixes the order of the people whatever order the keys come in; "7" therefore
    // precedes "a" in the full page's line.
    ids.sort();
    QStringList list;
    for (const QString &id : ids)
        list << id + u'=' + describe(page.people.value(id));
    parts << list.join(u';');
    list.clear();
    for (const TimeDept &d : page.depts)
        list << QStringList{d.name,
                            n(d.present),
                            n(d.doing),
                            n(d.idle),
                            n(d.over),
                            num(d.worked) + u'/' + num(d.exec),
                            d.people.join(u'+')}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    for (const TimeRecon &r : page.recon)
        list << QStringList{r.name + u'@' + r.photo + u'@' + r.initial, r.meta, r.gap,
                            num(r.coverageGap)}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    for (const TimeDay &d : page.daily)
        list << QStringList{d.date, d.meta, d.tone, d.gap, num(d.pct)}.join(u',');
    parts << list.join(u';');
    list.clear();
    for (const TimeFact &f : page.month)
        list << f.label + u'=' + f.value;
    parts << list.join(u';');
    // The six parts are joined even when empty, so an empty page reads as five separators with
    // nothing between them.
    return parts.join(u" | ");
}

} // namespace

/// The time tasking board's page reads its payload: a full page, an empty one, members of
/// another kind (a broken page reads as empty, it never fails the load), odd numbers and
/// hostile texts, without a widget.
class TstPeopleTimeTaskingPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The order keeps the number 7 as the text "7" and also "gone", which has no person. Among
        // the items, the empty object and the plain text leave no person behind.
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"order\":[\"a\",7,\"gone\"],\"items\":{\"a\":{\"name\":\"Ana\",\"photo\":"
                   "\"/a.png\",\"initial\":\"A\",\"dept\":\"Paint\",\"entry\":\"08:00\",\"state\":"
                   "\"task\",\"over\":true,\"since_hm\":\"09:10\",\"exec\":120,\"zangyo\":30,"
                   "\"worked_base\":200.5,\"worked_open_ts\":1700000000,\"act\":{\"kind\":\"task\","
                   "\"kind_label\":\"Task\",\"stage\":\"Sanding\",\"icon\":\"fa-wrench\",\"ref\":"
                   "\"OS-1\",\"title\":\"Door\",\"since_ts\":1700000100,\"st\":{\"worked\":50,"
                   "\"planned\":60,\"live\":1,\"now_ms\":1700000200000}},\"exec_split\":{\"r\":10,"
                   "\"t\":20,\"k\":90},\"last_done\":{\"kind\":\"Task\",\"ref\":\"OS-0\",\"time\":"
                   "\"08:50\"}},\"7\":{\"name\":\"Rui\",\"state\":\"break\",\"break_since\":"
                   "\"10:00\"},\"empty\":{},\"text\":\"x\"},"
                   "\"depts\":[{\"name\":\"Paint\",\"present\":2,\"doing\":1,\"idle\":1,\"over\":1,"
                   "\"worked\":300,\"exec\":120,\"people\":[\"a\",7]}],"
                   "\"recon\":[{\"name\":\"Ana\",\"meta\":\"a · b · 3 days\",\"gap\":\"1h00\","
                   "\"coverage_gap\":40}],"
                   "\"daily\":[{\"date\":\"03/12\",\"meta\":\"8 "
                   "people\",\"tone\":\"green\",\"gap\":"
                   "\"0h20\",\"pct\":80}],"
                   "\"month\":[{\"label\":\"Worked\",\"value\":\"120h\"}]}")
            << QStringLiteral(
                   "a+7+gone | 7=Rui@@,,,breakn,10:00/,0/0,0/0,-,0/0/0,-;a=Ana@/a.png@A,Paint,"
                   "08:00,tasky,/09:10,120/30,200.5/1700000000,task/Task/Sanding/fa-wrench/OS-1/"
                   "Door/1700000100{50/60/1/1700000200000},10/20/90,Task/OS-0/08:50 | "
                   "Paint,2,1,1,1,300/120,a+7 | Ana@@,a · b · 3 days,1h00,40 | "
                   "03/12,8 people,green,0h20,80 | Worked=120h");
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" |  |  |  |  | ");
        // The four members that are not what the page expects read as absent, and so do the
        // entries 1 and null inside a proper "daily" list.
        QTest::newRow("members of another kind")
            << QByteArray("{\"order\":\"a\",\"items\":[{\"name\":\"Ana\"}],\"depts\":{},"
                          "\"recon\":\"x\",\"daily\":[1,null],\"month\":{\"label\":\"M\"}}")
            << QStringLiteral(" |  |  |  |  | ");
        // Numbers written as texts are read (exec "90", worked_base "12.5") and the number 5
        // serves as a name, but "yes" does not count as true. The null in the order stays as an
        // empty id, hence the leading "+". An empty "last_done" counts as none.
        QTest::newRow("odd members of a person")
            << QByteArray("{\"items\":{\"p\":{\"exec\":\"90\",\"worked_base\":\"12.5\","
                          "\"over\":\"yes\",\"act\":[1],\"exec_split\":\"x\",\"last_done\":{},"
                          "\"name\":5}},\"order\":[null,\"p\"]}")
            << QStringLiteral("+p | p=5@@,,,n,/,90/0,12.5/0,-,0/0/0,- |  |  |  | ");
        // The empty "st" gives no plan, so no braces follow, while the activity itself counts as
        // present because it has a title.
        QTest::newRow("an activity without a plan")
            << QByteArray("{\"items\":{\"p\":{\"act\":{\"title\":\"T\",\"st\":{}}}}}")
            << QStringLiteral(" | p=@@,,,n,/,0/0,0/0,/////T/0,0/0/0,- |  |  |  | ");
        // Markup comes through the model letter for letter, neither stripped nor escaped, so
        // whatever shows these texts receives the tags as written.
        QTest::newRow("hostile texts")
            << QByteArray("{\"daily\":[{\"date\":\"<b>1</b>\",\"meta\":\"<script>\"}]}")
            << QStringLiteral(" |  |  |  | <b>1</b>,<script>,,,0 | ");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TimeTaskingPage::fromJson(answerOf(json))), expected);
    }

    // person() answers with a pointer that is null when nobody is found. Id "6" is in the payload,
    // but its empty object makes no person, so it is answered like an unknown id.
    void findsPeopleById()
    {
        const TimeTaskingPage page =
            TimeTaskingPage::fromJson(answerOf("{\"items\":{\"5\":{\"name\":\"Ana\"},\"6\":{}}}"));
        QVERIFY(page.person(QStringLiteral("5")));
        QCOMPARE(page.person(QStringLiteral("5"))->name, QStringLiteral("Ana"));
        QVERIFY(!page.person(QStringLiteral("6")));
        QVERIFY(!page.person(QString()));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below the class.
QTEST_MAIN(TstPeopleTimeTaskingPage)
#include "tst_people_time_tasking_page.moc"
