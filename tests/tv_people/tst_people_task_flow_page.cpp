/*
 * Checks the reading of a task flow payload and the lookup of a task by id. In the payload rows,
 * answerOf and TaskFlowPage::fromJson build the page and describe flattens it into seven sections
 * for a text comparison. People and departments share the type TaskGroup and therefore one helper,
 * groups, while who serves the tasks and the finished tasks alike. The lookup slot stands apart:
 * it builds a page of two items and calls task directly.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/task_flow.h"

#include <QTest>

using namespace people_v2;

namespace {

QString n(qint64 value)
{
    return QString::number(value);
}

QString yes(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

QString who(const TaskWho &w)
{
    return w.name + u'@' + w.photo + u'@' + w.initial;
}

// The share is printed with twelve significant digits so that fractions survive. A group without
// one reads 0, as Ana does in "Ana@@,1,1,0,y,t1".
QString groups(const QList<TaskGroup> &list)
{
    QStringList out;
    for (const TaskGroup &g : list)
        out << QStringList{g.name + u'@' + g.photo + u'@' + g.initial,
                           n(g.late),
                           n(g.doing),
                           QString::number(g.pct, 'g', 12),
                           yes(g.bottleneck),
                           g.items.join(u'+')}
                   .join(u',');
    return out.join(u';');
}

/// A task flow page in one line: the order, the tasks by id (ids sorted), people, departments,
/// tasks done, the chart's days and the week's count.
QString describe(const TaskFlowPage &page)
{
    QStringList ids = page.tasks.keys();
    // A sorted list of ids gives a stable line to compare whatever order the container returns its
    // keys in; the order the payload asks for is checked apart, through page.order.
    ids.sort();
    QStringList tasks;
    for (const QString &id : ids) {
        const TaskRecord &t = page.tasks.value(id);
        tasks << id + u'=' +
                     QStringList{t.code,
                                 t.title,
                                 t.dept,
                                 t.status + u':' + t.statusLabel,
                                 t.priorityLabel,
                                 yes(t.high) + yes(t.late),
                                 n(t.stalled),
                                 t.created + u'/' + t.updated,
                                 t.estimate,
                                 t.desc,
                                 t.url,
                                 who(t.resp),
                                 t.due.tone + u'/' + t.due.text + u'/' + t.due.date}
                         .join(u',');
    }
    QStringList done;
    for (const TaskDone &d : page.done)
        done << QStringList{d.code, d.title, d.dept, d.at, who(d.resp)}.join(u',');
    QStringList flow;
    // The today flag follows the outgoing count without a separator: in 4 and out 3 on the current
    // day end in "/4/3y".
    for (const TaskFlowDay &d : page.flow)
        flow << d.label + u'/' + d.dow + u'/' + n(d.in) + u'/' + n(d.out) + yes(d.today);
    // done7 goes in as the text it is, unlike the counts that pass through n. That is why an empty
    // payload ends in nothing here and not in "0".
    return QStringList{
        page.order.join(u'+'), tasks.join(u';'), groups(page.people), groups(page.depts),
        done.join(u';'),       flow.join(u';'),  page.done7}
        .join(u" | ");
}

} // namespace

/// The task flow board's page reads its payload: a full page, an empty one, members of another
/// kind (a broken page reads as empty, it never fails the load), odd values and hostile texts,
/// without a widget.
class TstPeopleTaskFlowPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The order keeps 9 as "9" although no task has that id, so an id in the order is no
        // promise that the task exists. Item "x" is an empty object and yields no task. The
        // department's share arrives as the text "62.5" and is read as a number.
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"order\":[\"t1\",9],\"items\":{\"t1\":{\"code\":\"T-1\",\"title\":\"Door\","
                   "\"dept\":\"Paint\",\"status\":\"doing\",\"status_label\":\"Doing\","
                   "\"priority_label\":\"High\",\"high\":true,\"late\":false,\"stalled\":2,"
                   "\"created\":\"03/01\",\"updated\":\"03/10\",\"estimate\":\"2h\",\"desc\":"
                   "\"Sand\",\"url\":\"/t/1\",\"resp\":{\"name\":\"Ana\",\"photo\":\"/a.png\","
                   "\"initial\":\"A\"},\"due\":{\"tone\":\"day\",\"text\":\"Today\",\"date\":"
                   "\"03/12\"}},\"x\":{}},"
                   "\"people\":[{\"name\":\"Ana\",\"late\":1,\"doing\":1,\"bottleneck\":true,"
                   "\"items\":[\"t1\"]}],\"depts\":[{\"name\":\"Paint\",\"late\":0,\"pct\":\"62."
                   "5\","
                   "\"items\":[\"t1\",\"t2\"]}],\"done\":[{\"code\":\"T-0\",\"title\":\"Frame\","
                   "\"dept\":\"Paint\",\"at\":\"09:10\",\"resp\":{\"name\":\"Rui\"}}],"
                   "\"flow\":[{\"label\":\"03/"
                   "12\",\"dow\":\"Thu\",\"in\":4,\"out\":3,\"today\":true}],"
                   "\"kpis\":{\"done7\":12}}")
            << QStringLiteral(
                   "t1+9 | t1=T-1,Door,Paint,doing:Doing,High,yn,2,03/01/03/10,2h,Sand,/t/1,"
                   "Ana@/a.png@A,day/Today/03/12 | Ana@@,1,1,0,y,t1 | Paint@@,0,0,62.5,n,t1+t2 | "
                   "T-0,Frame,Paint,09:10,Rui@@ | 03/12/Thu/4/3y | 12");
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray("{\"order\":{\"a\":1},\"items\":[1],\"people\":\"Ana\",\"depts\":[null],"
                          "\"done\":3,\"flow\":{\"in\":1},\"kpis\":[12]}")
            << QStringLiteral(" |  |  |  |  |  | ");
        // Counts accept texts and lose their fraction: stalled "4" gives 4, in "5" gives 5 and out
        // 2.7 gives 2. The flag does not take "yes" for true. A responsible person or due date of
        // the wrong kind reads as blank, "@@" and "//", and the task itself stays.
        QTest::newRow("odd values of a task")
            << QByteArray("{\"items\":{\"t\":{\"stalled\":\"4\",\"high\":\"yes\",\"resp\":\"Ana\","
                          "\"due\":[\"late\"],\"code\":7}},\"flow\":[{\"in\":\"5\",\"out\":2.7}]}")
            << QStringLiteral(" | t=7,,,:,,nn,4,/,,,,@@,// |  |  |  | //5/2n | ");
        QTest::newRow("hostile texts")
            << QByteArray("{\"done\":[{\"title\":\"<b>Frame</b>\",\"at\":\"<script>\"}]}")
            << QStringLiteral(" |  |  |  | ,<b>Frame</b>,,<script>,@@ |  | ");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TaskFlowPage::fromJson(answerOf(json))), expected);
    }

    void findsTasksById()
    {
        const TaskFlowPage page =
            TaskFlowPage::fromJson(answerOf("{\"items\":{\"5\":{\"code\":\"T\"},\"6\":{}}}"));
        // QVERIFY leaves the slot when it fails, so the next line does not dereference an empty
        // result. Keep this check ahead of it.
        QVERIFY(page.task(QStringLiteral("5")));
        QCOMPARE(page.task(QStringLiteral("5"))->code, QStringLiteral("T"));
        // An item that is an empty object cannot be found by its id, in line with its absence from
        // the full page's expected text.
        QVERIFY(!page.task(QStringLiteral("6")));
    }
};

// The macro defines main, so the test needs an executable of its own. The moc output is included
// below it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstPeopleTaskFlowPage)
#include "tst_people_task_flow_page.moc"
