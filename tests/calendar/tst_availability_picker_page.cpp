/*
 * Checks how the picker block, a people search answer and a saved team are read from JSON, with no
 * widget involved. The data-driven tests parse a JSON text through answerOf, read it into the
 * model and compare the result with one expected line, which describe() and idsOf() build so that
 * a whole page fits in one QCOMPARE. The cases pin down which malformed input is dropped, which is
 * converted and which raises KShapeError.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/calendar/model/availability_picker_page.h"

#include <QTest>

namespace {

// The brackets keep an empty list visible: no ids give "[]", not an empty string.
QString idsOf(const QList<qint64> &ids)
{
    QStringList out;
    for (const qint64 id : ids)
        out << QString::number(id);
    return u'[' + out.join(u',') + u']';
}

/// A picker in one line: people (id:name:department, * for the reader), departments
/// (id:name:members) and resources (key:kind:label:sub).
QString describe(const AvailabilityPickerPage &page)
{
    QStringList people;
    for (const AvailabilityPickPerson &p : page.people)
        people << QString::number(p.id) + u':' + p.name + u':' + p.department +
                      (p.self ? QStringLiteral("*") : QString());
    QStringList departments;
    for (const AvailabilityPickDepartment &d : page.departments)
        departments << d.id + u':' + d.name + u':' + idsOf(d.members);
    QStringList resources;
    for (const AvailabilityPickResource &r : page.resources)
        resources << r.key + u':' + r.kind + u':' + r.label + u':' + r.sub;
    // Both separators are written even when a list is empty, so a page with nothing in it reads "
    // |  | ".
    return QStringList{people.join(u','), departments.join(u','), resources.join(u',')}.join(
        u" | ");
}

} // namespace

/// The availability finder's picker block and its saved teams are read without a widget: a full
/// block, entries with pieces missing or of another kind, and lists that are no lists (they read
/// as empty, the picker still opens).
class TstAvailabilityPickerPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePicker_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Ids are converted, not only copied: the texts "8" and "10" become 8 and 10, and 2.7 is
        // cut to 2. Bo has no department and no self flag, so his entry ends at the colon without
        // a star.
        QTest::newRow("a full picker")
            << QByteArray(R"({"people":[{"id":7,"name":"Ana","department":"Vendas","self":true},
                {"id":"8","name":"Bo"}],
                "departments":[{"id":1,"name":"Obras","member_ids":[8,"10",2.7]}],
                "resources":[{"key":"room:12","kind":"room","label":"Sala A","sub":"2F"}]})")
            << QStringLiteral("7:Ana:Vendas*,8:Bo: | 1:Obras:[8,10,2] | room:12:room:Sala A:2F");
        // Entries that are no objects ("x", null, 3, []) vanish, while objects stay with defaults:
        // an id of [7] reads as 0, a numeric name as "5", and the text "true" does not count as
        // self.
        QTest::newRow("entries of another kind")
            << QByteArray(R"({"people":[{"id":[7],"name":5,"self":"true"},"x",null],
                "departments":[{"id":"d","member_ids":"8"},{"member_ids":{"a":1}},3],
                "resources":[{"key":4},[]]})")
            << QStringLiteral("0:5: | d::[],::[] | 4:::");
        QTest::newRow("lists that are no lists")
            << QByteArray(R"({"people":{"id":7},"departments":"x","resources":1})")
            << QStringLiteral(" |  | ");
        QTest::newRow("an empty block") << QByteArray("{}") << QStringLiteral(" |  | ");
    }

    void readsThePicker()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(AvailabilityPickerPage::fromJson(answerOf(json))), expected);
    }

    void aPersonMatchesByNameAndDepartment()
    {
        // The haystack is name and department in lower case with a space between, so a search text
        // has to be lowered too before it is compared.
        const AvailabilityPickPerson person = AvailabilityPickPerson::fromJson(
            answerOf(R"({"id":9,"name":"Luiz","department":"CAMPANAS"})"));
        QCOMPARE(person.haystack(), QStringLiteral("luiz campanas"));
    }

    void readsASearchAnswer()
    {
        const QList<AvailabilityPickPerson> found = availabilitySearchPeople(
            answerOf(R"({"picker":{"people":[{"id":8,"name":"Bo"},"x"]}})"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].name, QStringLiteral("Bo"));
        QVERIFY(availabilitySearchPeople(answerOf(R"({"picker":"x"})")).isEmpty());
        QVERIFY(availabilitySearchPeople(answerOf("{}")).isEmpty());
        // Stricter than the picker block above: there a people object reads as an empty list, here
        // it throws. A missing picker or one that is no object still gives no people.
        QVERIFY_THROWS_EXCEPTION(
            KShapeError, availabilitySearchPeople(answerOf(R"({"picker":{"people":{"id":8}}})")));
    }

    void readsATeamAndKeepsItsMap_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ids");
        // The team has no field for "colour"; it is there to show that keys beyond name and ids
        // survive in stored.
        QTest::newRow("a team") << QByteArray(R"({"name":"Obra","ids":[8,"10"],"colour":"red"})")
                                << QStringLiteral("Obra") << QStringLiteral("[8,10]");
        QTest::newRow("ids that are no list")
            << QByteArray(R"({"name":3,"ids":"8"})") << QStringLiteral("3") << QStringLiteral("[]");
        QTest::newRow("an empty map") << QByteArray("{}") << QString() << QStringLiteral("[]");
    }

    void readsATeamAndKeepsItsMap()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        QFETCH(QString, ids);
        const kjson::Object stored = answerOf(json);
        const AvailabilityTeam team = AvailabilityTeam::fromJson(stored);
        QCOMPARE(team.name, name);
        QCOMPARE(idsOf(team.ids), ids);
        // Compares the whole map, so a key lost or converted while reading fails here, even where
        // name and ids came out right.
        QVERIFY(team.stored == stored);
    }
};

QTEST_MAIN(TstAvailabilityPickerPage)
#include "tst_availability_picker_page.moc"
