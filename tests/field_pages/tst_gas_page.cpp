/*
 * Flattens parsed gas page and form answers into one-line texts and compares them with expected
 * lines, so that one comparison covers everything the describe functions print. A data row pairs
 * raw JSON with its line, and answerOf turns that JSON into what the fromJson functions take.
 * Separate tests expect a KShapeError when a list member holds a map, a text or a number, and
 * check the lookups by status key, by cylinder code and in a choice list. The describe overloads
 * call each other, so a changed separator in one changes the expected text of many rows.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/gas_page.h"

#include <QTest>

using namespace area::field_pages;

namespace {

// Gives key:label:color, so a status with nothing in it reads "::".
QString describe(const GasStatus &s)
{
    return s.key + u':' + s.label + u':' + s.color;
}

QString describe(const GasCylinder &c)
{
    // Each arg call fills the lowest markers left: the id takes %1, the eight texts %2 to %9, the
    // last two %10 and %11. A test value holding something like "%10" would itself be filled by
    // the last call, so keep percent signs with digits out of the data.
    return QStringLiteral("#%1 %2 img=%3/%4 [%5|%6|%7] {%8} last=%9/%10/%11")
        .arg(c.id)
        .arg(c.code, c.photo, c.photoFull, c.gasLabel, c.capacity, c.supplier, describe(c.status),
             c.lastPlace)
        .arg(c.lastUsed, c.lastTakenBy);
}

/// A gas page in one line: mode and title, the counts, each status, each cylinder, then the
/// cylinder's page: its cylinder, places, staff, uses, the user, the days and their texts.
QString describe(const GasPage &page)
{
    // The star is set by detail(), not by the mode text, so the line checks both.
    QStringList parts{page.mode + (page.detail() ? QStringLiteral("*") : QString()), page.title};
    QStringList list;
    for (const QString &key : GasPage::statKeys())
        list << key + u'=' + QString::number(page.stats.value(key));
    // This count is not among statKeys(), so it is added by hand, under a shorter name.
    list << QStringLiteral("30d=") +
                QString::number(page.stats.value(QStringLiteral("usages_30d")));
    parts << list.join(u',');
    list.clear();
    for (const GasStatus &s : page.statuses)
        list << describe(s);
    parts << list.join(u',');
    // Cylinders go straight into parts, so each gets its own section: two cylinders give two, none
    // gives none. The other lists are joined first and leave one empty section when they are
    // empty.
    for (const GasCylinder &c : page.cylinders)
        parts << describe(c);
    // Printed in list mode too, where it reads like kNoCylinder.
    parts << describe(page.cylinder);
    list.clear();
    for (const GasPlace &p : page.places)
        list << p.key + u'=' + p.label + u'/' + p.tier;
    parts << list.join(u',');
    list.clear();
    for (const GasStaff &s : page.staff)
        list << QString::number(s.id) + u'=' + s.name;
    parts << list.join(u',');
    list.clear();
    // The five texts keep their slashes when empty: a use with a place alone reads "Canto////".
    for (const GasUse &u : page.history)
        list << QStringList{u.place, u.usedAt, u.endedAt, u.takenBy, u.notes}.join(u'/');
    parts << list.join(u',');
    parts << QStringLiteral("me=%1 %2/%3 %4/%5")
                 .arg(page.myStaffId)
                 .arg(page.today, page.yesterday, page.todayLabel, page.yesterdayLabel);
    return parts.join(u" | ");
}

QString describe(const QList<GasChoice> &choices)
{
    QStringList list;
    for (const GasChoice &c : choices)
        list << c.key + u'=' + c.label;
    return list.join(u',');
}

/// A form page in one line: the four choice lists, the suggested code, then the cylinder ("~"
/// for none).
QString describe(const GasFormPage &page)
{
    QStringList parts{describe(page.gasTypes), describe(page.capacities), describe(page.suppliers),
                      describe(page.statuses), page.suggestCode};
    // The "~" keeps a missing cylinder apart from one whose five texts are empty, which reads
    // "////".
    if (const auto &c = page.cylinder)
        parts << QStringList{c->code, c->gasType, c->capacity, c->supplier, c->status}.join(u'/');
    else
        parts << QStringLiteral("~");
    return parts.join(u" | ");
}

// What describe gives for a cylinder with id 0 and empty texts. Change it together with the
// cylinder format above.
constexpr const char *kNoCylinder = "#0  img=/ [||] {::} last=//";

} // namespace

/// The gas cylinder page's types read their answers: whole answers, empty ones, members of
/// another kind, hostile values and lists of the wrong kind, without a widget.
class TstGasPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In the first row the counts come as a number, a text and a fraction: "3" reads 3, 1.9 is cut
    // to 1, and the absent returned reads 0. A status key given twice keeps both entries.
    void pageReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A "#" is written \u0023 in these raw strings: moc takes it for a directive.
        QTest::newRow("list")
            << QByteArray(R"({"mode":"list","title":"Cilindros",
                "stats":{"full":2,"in_use":"3","empty":1.9,"usages_30d":12},
                "statuses":[{"key":"full","label":"Cheio","color":"\u002316A34A"},
                 {"key":"full","label":"Cheio 2","color":"x"},{"key":"empty","label":"Vazio"}],
                "cylinders":[{"id":3,"code":"GAS-0003","photo":"/p.jpg","gas_label":"Argônio",
                 "capacity":"7 m³","supplier":"White Martins","last_place":"Máquina 7",
                 "last_used":"2026-12-29","status":{"key":"in_use","label":"Em uso",
                 "color":"2563EB"}}]})")
            << QStringLiteral("list | Cilindros | full=2,in_use=3,empty=1,returned=0,30d=12 | "
                              "full:Cheio:#16A34A,full:Cheio 2:x,empty:Vazio: | "
                              "#3 GAS-0003 img=/p.jpg/ [Argônio|7 m³|White Martins] "
                              "{in_use:Em uso:2563EB} last=Máquina 7/2026-12-29/ | ") +
                   QString::fromLatin1(kNoCylinder) + QStringLiteral(" |  |  |  | me=0 / /");
        // The text id "0x10" reads 16, but "7.5" reads 0: a text with a fraction is no integer,
        // while a number with one is cut. Both places with the key p-1 stay, and the one without a
        // tier gets an empty tier.
        QTest::newRow("detail") << QByteArray(
                                       R"({"mode":"detail","my_staff_id":"42","today":"2026-12-30",
                "yesterday":"2026-12-29","labels":{"gas_date_today":"Hoje",
                "gas_date_yesterday":"Ontem"},
                "cylinder":{"id":"0x10","code":"GAS-0016","photo_full":"/f.jpg",
                 "last_taken_by":"Ana","status":{"key":"in_use"}},
                "places":[{"key":"p-1","label":"Máquina 1","tier":"recent"},
                 {"key":"p-1","label":"Máquina 1"},{"key":"o-1","label":"Canto","tier":"other"}],
                "staff":[{"id":42,"name":"Ana Lima"},{"id":"7.5","name":"Bruno"}],
                "history":[{"place":"Máquina 1","used_at":"2026-12-28","ended_at":"2026-12-29",
                 "taken_by":"Ana Lima","notes":"ok"},{"place":"Canto"}]})")
                                << QStringLiteral(
                                       "detail* |  | full=0,in_use=0,empty=0,returned=0,30d=0 |  | "
                                       "#16 GAS-0016 img=//f.jpg [||] {in_use::} last=//Ana | "
                                       "p-1=Máquina 1/recent,p-1=Máquina 1/,o-1=Canto/other | "
                                       "42=Ana Lima,0=Bruno | "
                                       "Máquina 1/2026-12-28/2026-12-29/Ana Lima/ok,Canto//// | "
                                       "me=42 2026-12-30/2026-12-29 Hoje/Ontem");
        // An empty map is a valid answer: nothing throws, and each member falls back to 0, an
        // empty text or an empty list.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  | full=0,in_use=0,empty=0,returned=0,30d=0 |  | ") +
                   QString::fromLatin1(kNoCylinder) + QStringLiteral(" |  |  |  | me=0 / /");
        // A null list reads as empty, and entries that are not maps are dropped, so one of the
        // four cylinders is left. Numbers become texts (12 and 3.5), while a list as id gives 0
        // and a text as status gives an empty status.
        QTest::newRow("members of another kind, entries not maps, nulls")
            << QByteArray(R"({"mode":["detail"],"title":12,"stats":[1],"labels":"x",
                "cylinder":"GAS-1","cylinders":[1,"two",null,{"id":[1],"status":"full",
                "code":3.5}],"statuses":null,"places":[null],"staff":[],"history":null})")
            << QStringLiteral(" | 12 | full=0,in_use=0,empty=0,returned=0,30d=0 |  | "
                              "#0 3.5 img=/ [||] {::} last=// | ") +
                   QString::fromLatin1(kNoCylinder) + QStringLiteral(" |  |  |  | me=0 / /");
        // Numbers beyond 64 bits read 0 and are not clamped to the largest value. The id -3 is
        // kept, and markup in a code passes through unchanged, so reading does no escaping.
        QTest::newRow("hostile numbers and texts")
            << QByteArray(R"({"my_staff_id":1e300,"stats":{"full":-1e30,"in_use":"9e99"},
                "cylinders":[{"id":-3,"code":"<b>GAS</b>"},{"id":"99999999999999999999"}]})")
            << QStringLiteral(" |  | full=0,in_use=0,empty=0,returned=0,30d=0 |  | "
                              "#-3 <b>GAS</b> img=/ [||] {::} last=// | ") +
                   QString::fromLatin1(kNoCylinder) + QStringLiteral(" | ") +
                   QString::fromLatin1(kNoCylinder) + QStringLiteral(" |  |  |  | me=0 / /");
    }

    void pageReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GasPage::fromJson(answerOf(json))), expected);
    }

    // Makes ten rows, five list names by two wrong kinds. The text "[]" looks like a list but is
    // still a text and must fail. Null is left out because it reads as an empty list.
    void aListOfTheWrongKindFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        for (const char *key : {"cylinders", "statuses", "places", "staff", "history"}) {
            QTest::newRow((QByteArray(key) + " a map").constData())
                << (QByteArray("{\"") + key + "\":{\"a\":1}}");
            QTest::newRow((QByteArray(key) + " a text").constData())
                << (QByteArray("{\"") + key + "\":\"[]\"}");
        }
    }

    void aListOfTheWrongKindFailsTheLoad()
    {
        QFETCH(QByteArray, json);
        // The cast drops the page, since the throw alone matters here.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)GasPage::fromJson(answerOf(json)));
    }

    void statusAndCode()
    {
        const GasPage page = GasPage::fromJson(answerOf(
            R"({"statuses":[{"key":"full","label":"A"},{"key":"full","label":"B"}],
            "cylinders":[{"id":0,"code":"Gás-1"},{"id":5,"code":"gás-1"},{"id":6,"code":""}]})"));
        // The last entry of a repeated key wins this lookup, although the page keeps both.
        QCOMPARE(page.status(QStringLiteral("full")).label, QStringLiteral("B"));
        QCOMPARE(describe(page.status(QStringLiteral("empty"))), QStringLiteral("::"));
        // The first cylinder of the code, in any case, even one without an id.
        QCOMPARE(page.cylinderOfCode(QStringLiteral("GÁS-1")), std::optional<qint64>(0));
        // An empty code is compared like another one, so it finds the cylinder stored with an
        // empty code.
        QCOMPARE(page.cylinderOfCode(QString()), std::optional<qint64>(6));
        // Case is ignored but accents count, so "GAS-1" does not find "gás-1". No match gives no
        // value instead of 0, because 0 can be the id of a cylinder found.
        QCOMPARE(page.cylinderOfCode(QStringLiteral("GAS-1")), std::nullopt);
    }

    void formReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Gas types must be maps, so the bare 1 is dropped. Capacities are plain values used as
        // key and label alike: the number 10 gives 10=10, while null and a map stay as empty
        // choices, which makes four in all.
        QTest::newRow("new") << QByteArray(R"({"suggest_code":"GAS-0009",
                "gas_types":[{"key":"argon","label":"Argônio"},1,{"label":"Sem chave"}],
                "capacities":["7 m³",10,null,{"a":1}],"suppliers":["Air Liquide"],
                "statuses":[{"key":"full","label":"Cheio"}]})")
                             << QStringLiteral(
                                    "argon=Argônio,=Sem chave | 7 m³=7 m³,10=10,=,= | "
                                    "Air Liquide=Air Liquide | full=Cheio | GAS-0009 | ~");
        // The answer gives the status as a map, but the form keeps just its key, in_use.
        QTest::newRow("edit") << QByteArray(R"({"cylinder":{"code":"GAS-0003","gas_type":"argon",
                "capacity":"9 m³","supplier":5,"status":{"key":"in_use"}}})")
                              << QStringLiteral(" |  |  |  |  | GAS-0003/argon/9 m³/5/in_use");
        QTest::newRow("empty or no map: a new cylinder")
            << QByteArray(R"({"cylinder":{},"suggest_code":7})")
            << QStringLiteral(" |  |  |  | 7 | ~");
        QTest::newRow("cylinder of another kind")
            << QByteArray(R"({"cylinder":["GAS-1"],"capacities":null})")
            << QStringLiteral(" |  |  |  |  | ~");
        // A status given as plain text is not taken for a key, so the last field stays empty.
        QTest::newRow("status no map")
            << QByteArray(R"({"cylinder":{"code":"<i>x</i>","status":"full"}})")
            << QStringLiteral(" |  |  |  |  | <i>x</i>////");
    }

    void formReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GasFormPage::fromJson(answerOf(json))), expected);
    }

    // One row for each choice list, so that none of the four can take a wrong kind unnoticed.
    void aFormListOfTheWrongKindFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("gas types a map") << QByteArray(R"({"gas_types":{"a":1}})");
        QTest::newRow("statuses a text") << QByteArray(R"({"statuses":"full"})");
        QTest::newRow("capacities a number") << QByteArray(R"({"capacities":7})");
        QTest::newRow("suppliers a map") << QByteArray(R"({"suppliers":{"a":"b"}})");
    }

    void aFormListOfTheWrongKindFailsTheLoad()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)GasFormPage::fromJson(answerOf(json)));
    }

    void formListsAChoice()
    {
        const QList<GasChoice> choices{{QStringLiteral("7 m³"), QStringLiteral("7 m³")}};
        QVERIFY(GasFormPage::lists(choices, QStringLiteral("7 m³")));
        // The match is exact, case included, unlike the search by cylinder code.
        QVERIFY(!GasFormPage::lists(choices, QStringLiteral("7 M³")));
        QVERIFY(!GasFormPage::lists({}, QString()));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included below, or its
// meta-object code would be undefined when linking.
QTEST_MAIN(TstGasPage)
#include "tst_gas_page.moc"
