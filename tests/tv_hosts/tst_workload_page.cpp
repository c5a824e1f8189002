// The workload displays' answer as they read it: complete, partial, wrongly typed and broken
// answers, each described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tv_hosts/model/workload_page.h"

#include <QTest>

namespace {

// Example: count 3, missing 1, 90 minutes, 120 in total and 30 worked give "3/1 90m 120t 30w".
QString describe(const WorkloadMetric &m)
{
    return QStringLiteral("%1/%2 %3m %4t %5w")
        .arg(m.count)
        .arg(m.missing)
        .arg(m.minutes)
        .arg(m.totalMinutes)
        .arg(m.workedMinutes);
}

// QHash has no fixed order, so the keys are sorted first; otherwise the expected texts would fail
// at random. An empty map gives "{}".
template <class Value, class Show>
QString sortedMap(const QHash<QString, Value> &map, Show show)
{
    QStringList keys = map.keys();
    keys.sort();
    QStringList out;
    for (const QString &key : keys)
        out << key + u'=' + show(map.value(key));
    return u'{' + out.join(u',') + u'}';
}

/// A group in one line: key and label, metrics, orders, days, sources.
QString describe(const WorkloadGroup &g)
{
    // An order reads "id:code:due:planned/worked/remaining", with "!" right after the due date
    // when missing is set, as in "7:OP-7:2025-01-10!:60/15/45".
    QStringList orders;
    for (const WorkloadOrder &o : g.orders)
        orders << QStringLiteral("%1:%2:%3%4:%5/%6/%7")
                      .arg(o.id)
                      .arg(o.code, o.due, o.missing ? QStringLiteral("!") : QString())
                      .arg(o.plannedMinutes)
                      .arg(o.workedMinutes)
                      .arg(o.remainingMinutes);
    const auto number = [](double v) { return QString::number(v); };
    return QStringLiteral("%1(%2) %3 [%4] %5 %6 src=%7/%8")
        .arg(g.key, g.label,
             sortedMap(g.metrics, [](const WorkloadMetric &m) { return describe(m); }),
             orders.join(u','), sortedMap(g.days, number), sortedMap(g.daysWorked, number))
        .arg(g.sourceOrders)
        .arg(g.sourceTasks);
}

/// The page in one line: the check, texts "a" and "b" as the display asks them, logo, periods,
/// days, the periods, then each group.
QString describe(const kjson::Object &answer)
{
    // The check reads the raw answer and the rest reads the parsed page, so one line covers both
    // hasGroups() and fromJson(). Empty parts keep their separators, which is why the expected
    // texts have runs of spaces.
    const WorkloadPage page = WorkloadPage::fromJson(answer);
    QStringList parts{WorkloadPage::hasGroups(answer) ? QStringLiteral("ok")
                                                      : QStringLiteral("fails"),
                      page.t(QStringLiteral("a")) + u'/' + page.t(QStringLiteral("b")),
                      QStringLiteral("%1 %2/%3ms %4 %5")
                          .arg(page.logo)
                          .arg(page.rotateMs)
                          .arg(page.refreshMs)
                          .arg(page.today, page.updated),
                      sortedMap(page.periods, [](const QStringList &l) { return l.join(u'~'); })};
    for (const WorkloadGroup &g : page.groups)
        parts << describe(g);
    return parts.join(u" | ");
}

} // namespace

// reading() runs once for each row of reading_data() and compares one line of text, so a wrong
// field shows up in the printed difference.
class TstWorkloadPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // What a page without usable data reads as: a text that is absent comes back as its own
        // key ("a/b"), rotation is 5000 and refresh 15000 milliseconds, and there are no periods
        // and no groups.
        const QString empty = QStringLiteral("fails | a/b |  5000/15000ms   | {}");
        QTest::newRow("no json") << QByteArray("[") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"copy\": [1], \"payload\": {\"groups\": {\"key\": \"all\"}, "
                          "\"periods\": [1]}, \"rotate_ms\": \"x\"}")
            << empty;
        // The list is not empty, but none of its entries is an object, so the check still fails.
        QTest::newRow("groups without a map")
            << QByteArray("{\"payload\": {\"groups\": [1, \"all\"]}}") << empty;
        // Good and bad values stand side by side. Numbers written as text are read ("3" gives 3);
        // order 3, group 9 and period "bad" are dropped; metric "x" stays with zeros and day
        // "2025-01-08" reads 0. An empty text in copy stays empty instead of falling back to its
        // key.
        QTest::newRow("complete")
            << QByteArray(
                   "{\"copy\": {\"a\": \"Alfa\", \"b\": \"\"}, \"logo\": \"/l.png\", "
                   "\"rotate_ms\": 20000, \"refresh_ms\": \"30000\", \"payload\": {\"ok\": true, "
                   "\"today\": \"2025-01-09\", \"updated\": \"10:00\", \"periods\": {\"week\": "
                   "[\"2025-01-06\", \"2025-01-12\"], \"one\": [20250109], \"bad\": \"x\"}, "
                   "\"groups\": [{\"key\": \"cut\", \"label\": \"Corte\", \"metrics\": {\"week\": "
                   "{\"count\": \"3\", \"missing\": 1, \"minutes\": \"90\", \"total_minutes\": "
                   "120, "
                   "\"worked_minutes\": 30}, \"x\": 5}, \"orders\": [{\"id\": \"7\", \"code\": "
                   "\"OP-7\", \"due\": \"2025-01-10\", \"missing\": true, \"planned_minutes\": 60, "
                   "\"worked_minutes\": \"15\", \"remaining_minutes\": 45}, 3], \"days\": "
                   "{\"2025-01-07\": 30, \"2025-01-08\": \"x\"}, \"days_worked\": {\"2025-01-07\": "
                   "\"60\"}, \"sources\": {\"orders\": 4, \"tasks\": \"2\"}}, 9]}}")
            << QStringLiteral("ok | Alfa/ | /l.png 20000/30000ms 2025-01-09 10:00 | "
                              "{one=20250109,week=2025-01-06~2025-01-12} | "
                              "cut(Corte) {week=3/1 90m 120t 30w,x=0/0 0m 0t 0w} "
                              "[7:OP-7:2025-01-10!:60/15/45] {2025-01-07=30,2025-01-08=0} "
                              "{2025-01-07=60} src=4/2");
        // A count of 1e30, minutes of "inf" and a day of 1e999 read as 0, and the two intervals as
        // 5000 and 15000. The group has no key, yet it counts as a group, so the line starts with
        // "ok".
        QTest::newRow("hostile numbers")
            << QByteArray("{\"rotate_ms\": 1e300, \"refresh_ms\": -1, \"payload\": {\"groups\": "
                          "[{\"metrics\": {\"week\": {\"count\": 1e30, \"minutes\": \"inf\"}}, "
                          "\"days\": {\"d\": 1e999}}]}}")
            << QStringLiteral("ok | a/b |  5000/15000ms   | {} | () {week=0/0 0m 0t 0w} [] "
                              "{d=0} {} src=0/0");
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(answerOf(json)), expected);
    }
};

// No display is needed: this runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TstWorkloadPage)
#include "tst_workload_page.moc"
