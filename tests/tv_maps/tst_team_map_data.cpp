// The team location board's departments without widgets: which lists they come from, in what
// order, each key once, their names and colours, over good and broken answers.
#include "json_fixture.h"

#include "kits/tv_maps/model/team_map_data.h"

#include <QTest>

using namespace team_map;

// Each test slot runs once per row of the function that has its name plus _data, so a new case is
// one more row.
class TstTeamMapData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void departments_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty") << QByteArray("{}") << QStringList{} << QStringList{};
        QTest::newRow("no json") << QByteArray("[") << QStringList{} << QStringList{};
        QTest::newRow("lists that are no lists")
            << QByteArray(R"({"groups":"x","departments":{},"app_departments":3})") << QStringList{}
            << QStringList{};
        // The payload names the lists in reverse, so the result proves that groups come first and
        // app_departments last. The number 4 in groups and the text "4" in departments are one
        // key: Install stays, Later is dropped, and the keys are 4, 2, 9.
        QTest::newRow("order of the lists, first entry wins")
            << QByteArray(R"({"app_departments":[{"key":"9","name":"App"}],
                "departments":[{"key":"4","name":"Later"},{"key":"2","name":"Office"}],
                "groups":[{"key":4,"name":"Install"}]})")
            << QStringList{"4", "2", "9"} << QStringList{"Install", "Office", "App"};
        // Three of the five entries are no maps. The two maps share the empty key, so B is dropped
        // as a repeat of A.
        QTest::newRow("entries that are no maps are left out, a missing key is one key")
            << QByteArray(R"({"groups":[1,"a",{"name":"A"},{"name":"B"},null]})") << QStringList{""}
            << QStringList{"A"};
    }
    void departments()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, names);
        const TeamMapData data = TeamMapData::fromJson(answerOf(payload));
        QStringList gotKeys, gotNames;
        for (const Dept &dept : data.depts) {
            gotKeys << dept.key;
            gotNames << dept.name;
        }
        QCOMPARE(gotKeys, keys);
        QCOMPARE(gotNames, names);
        for (const QString &key : keys)
            QVERIFY(data.hasDept(key));
        QVERIFY(!data.hasDept(QStringLiteral("none")));
    }

    void colours_data()
    {
        QTest::addColumn<QByteArray>("color");
        QTest::addColumn<quint32>("rgb");
        QTest::newRow("hex") << QByteArray(R"("\u00230e7490")") << 0xFF0E7490u;
        QTest::newRow("upper") << QByteArray(R"("\u0023AABBCC")") << 0xFFAABBCCu;
        // QColor itself would accept this three-digit form and the name red below. Both rows
        // expect the fallback colour, so the parsing must stay stricter than QColor's.
        QTest::newRow("short") << QByteArray(R"("\u0023abc")") << 0xFF475569u;
        QTest::newRow("no hash") << QByteArray(R"("0e7490")") << 0xFF475569u;
        QTest::newRow("blank around") << QByteArray(R"(" \u00230e7490")") << 0xFF475569u;
        QTest::newRow("name") << QByteArray(R"("red")") << 0xFF475569u;
        QTest::newRow("number") << QByteArray("7") << 0xFF475569u;
        QTest::newRow("null") << QByteArray("null") << 0xFF475569u;
    }
    void colours()
    {
        QFETCH(QByteArray, color);
        QFETCH(quint32, rgb);
        // The colour is pasted in as raw JSON, so a row must hold a complete value, with its own
        // quotes if it is a text.
        const TeamMapData data = TeamMapData::fromJson(
            answerOf(QByteArray(R"({"groups":[{"key":"1","color":)") + color + "}]}"));
        // A mismatch leaves the test here, before first() is called on an empty list.
        QCOMPARE(data.depts.size(), 1);
        QCOMPARE(data.depts.first().color.rgba(), rgb);
    }
};

// No GUI application is needed, as QColor works without one.
QTEST_GUILESS_MAIN(TstTeamMapData)
#include "tst_team_map_data.moc"
