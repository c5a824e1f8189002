/*
 * Checks the reading of a staff payload, from the four lists of people down to their labels and
 * acts. Each row's JSON passes through answerOf and StaffPage::fromJson, and the page is then
 * flattened from the top: describe calls list, list calls person and person calls act. The helpers
 * use different separators per level, so the text compared with the expected line still shows
 * which level a value belongs to.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_people/model/staff_page.h"

#include <QTest>

using namespace people_v2;

namespace {

QString act(const StaffAct &a)
{
    return QStringList{a.verb, a.title, a.time, a.tone, a.icon}.join(u'/');
}

// A person known by name alone reads "Di@@,,,,//,>,/0/0,on:,,", where the last two fields are the
// empty labels and acts.
QString person(const StaffPerson &p)
{
    QStringList labels;
    // The loop uses iterators because a range-for over a Qt map yields the values without their
    // keys.
    for (auto it = p.labels.constBegin(); it != p.labels.constEnd(); ++it)
        labels << it.key() + u'=' + it.value();
    // Sorting the finished "key=value" texts fixes their order whatever the container's own order
    // is.
    labels.sort();
    QStringList acts;
    for (const StaffAct &a : p.acts)
        acts << act(a);
    return QStringList{p.name + u'@' + p.photo + u'@' + p.initial,
                       p.kind,
                       p.accent,
                       p.dot,
                       p.loc + u'/' + p.interval + u'/' + p.place,
                       p.entry + u'>' + p.exit,
                       p.worked + u'/' + QString::number(p.workedBase) + u'/' +
                           QString::number(p.workedOpenTs),
                       (p.off ? QStringLiteral("off:") : QStringLiteral("on:")) + p.offLabel,
                       labels.join(u'+'),
                       acts.join(u'+')}
        .join(u',');
}

QString list(const QList<StaffPerson> &people)
{
    QStringList out;
    for (const StaffPerson &p : people)
        out << person(p);
    return out.join(u';');
}

/// A staff page in one line: the four lists, the staff kind and the off block's line and count.
QString describe(const StaffPage &page)
{
    return QStringList{list(page.working),
                       list(page.interval),
                       list(page.left),
                       list(page.off),
                       page.kindStaff,
                       page.offMore,
                       QString::number(page.offTotal)}
        .join(u" | ");
}

} // namespace

/// The staff board's page reads its payload: a full page, an empty one, members of another kind
/// (a broken page reads as empty, it never fails the load), odd values and hostile texts, without
/// a widget.
class TstPeopleStaffPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePayload_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(
                   "{\"working\":[{\"name\":\"Ana\",\"photo\":\"/a.png\",\"initial\":\"A\","
                   "\"kind\":\"Staff\",\"accent\":\"#1FD05F\",\"dot\":\"idle\",\"loc\":\"Plant\","
                   "\"entry\":\"07:58\",\"worked\":\"2h\",\"worked_base\":12.5,"
                   "\"worked_open_ts\":1700000000,\"labels\":{\"entry\":\"In\",\"exit\":\"\"},"
                   "\"acts\":[{\"verb\":\"Cut\",\"title\":\"Frame\",\"time\":\"9:00\",\"tone\":"
                   "\"doing\",\"icon\":\"fa-hammer\"},{\"tone\":\"done\"}]}],\"interval\":[{"
                   "\"name\":\"Bo\",\"interval\":\"Lunch\"}],\"left\":[{\"name\":\"Cy\",\"entry\":"
                   "\"08:00\",\"exit\":\"12:00\"}],\"off\":[{\"name\":\"Di\",\"off\":true,"
                   "\"off_label\":\"Vacation\"}],\"kind_staff\":\"Staff\",\"off_more\":\"+3\","
                   "\"off_total\":4}")
            << QStringLiteral(
                   "Ana@/a.png@A,Staff,#1FD05F,idle,Plant//,07:58>,2h/12.5/1700000000,on:,"
                   "entry=In+exit=,Cut/Frame/9:00/doing/fa-hammer+///done/ | "
                   "Bo@@,,,,/Lunch/,>,/0/0,on:,, | Cy@@,,,,//,08:00>12:00,/0/0,on:,, | "
                   "Di@@,,,,//,>,/0/0,off:Vacation,, | Staff | +3 | 4");
        QTest::newRow("empty payload") << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  | 0");
        // The text breaks off inside the first list, so there is nothing to parse. The expected
        // line equals that of "{}": broken JSON leads to an empty page and not to an error.
        QTest::newRow("no JSON at all")
            << QByteArray("{\"working\":[") << QStringLiteral(" |  |  |  |  |  | 0");
        // A wrong kind costs no more than the member it sits in. Of the four entries in "off" the
        // three that are not objects are skipped and Di is kept, with the acts and labels of the
        // wrong kind read as empty. The total "many" is no number and gives 0.
        QTest::newRow("members of another kind")
            << QByteArray("{\"working\":{\"name\":\"Ana\"},\"interval\":\"Bo\",\"left\":null,"
                          "\"off\":[7,\"x\",[],{\"name\":\"Di\",\"acts\":{\"tone\":\"doing\"},"
                          "\"labels\":[\"In\"]}],\"kind_staff\":[1],\"off_total\":\"many\"}")
            << QStringLiteral(" |  |  | Di@@,,,,//,>,/0/0,on:,, |  |  | 0");
        // Scalars convert: the name 7 and the verb true become texts, and "30" and "1700000000"
        // become numbers. The total 2.9 is cut to 2, not rounded to 3. The 5 among the acts is
        // skipped.
        QTest::newRow("odd values")
            << QByteArray("{\"working\":[{\"name\":7,\"worked_base\":\"30\",\"worked_open_ts\":"
                          "\"1700000000\",\"off\":\"1\",\"labels\":{\"entry\":9},\"acts\":[{"
                          "\"verb\":true,\"time\":10},5]}],\"off_total\":2.9}")
            << QStringLiteral("7@@,,,,//,>,/30/1700000000,off:,entry=9,true//10// |  |  |  |  "
                              "|  | 2");
        // Here "off" accepts 1, and the rows above accept true and "1" as well, but the word
        // "true" as a text does not count: the three people come out as on, off, on.
        QTest::newRow("the loose flag only")
            << QByteArray("{\"off\":[{\"off\":\"true\"},{\"off\":1},{\"off\":false}]}")
            << QStringLiteral(" |  |  | @@,,,,//,>,/0/0,on:,,;@@,,,,//,>,/0/0,off:,,;"
                              "@@,,,,//,>,/0/0,on:,, |  |  | 0");
        // The tags are expected letter for letter, so reading neither strips nor escapes them;
        // code that shows these texts receives them raw.
        QTest::newRow("hostile texts")
            << QByteArray("{\"working\":[{\"name\":\"<b>Ana</b>\",\"loc\":\"<script>\"}]}")
            << QStringLiteral("<b>Ana</b>@@,,,,<script>//,>,/0/0,on:,, |  |  |  |  |  | 0");
    }

    void readsThePayload()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StaffPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstPeopleStaffPage)
#include "tst_people_staff_page.moc"
