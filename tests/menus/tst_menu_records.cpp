/*
 * Checks how item, section and plan records are built from JSON, using tables of answers and the
 * text expected from them. A row's JSON goes through answerOf and a record's reader, and the
 * record is then flattened into one line of text, so that a single comparison covers many members.
 * Qt Test runs the function ending in _data first, then its partner once per row, with the column
 * names tying the two together. The tests share no state, so a row does not depend on those before
 * it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/menus/model/company_plan.h"
#include "screens/menus/model/menu_records.h"

#include <QTest>

namespace {

/// An item in one line: key, label, url, icon, sub, route, id, badge, the flags (e external,
/// h hidden) and the argument count.
QString describe(const KMenuItem &i)
{
    // Empty members keep their comma, so the position tells which member a value belongs to: in
    // ",Site,,,,web,0,0,e,0" the key is empty and web, in sixth place, is the route. A member
    // added here changes the expected text of the item rows.
    return QStringList{i.key,
                       i.label,
                       i.url,
                       i.icon,
                       i.sub,
                       i.route,
                       QString::number(i.id),
                       QString::number(i.badge),
                       QString(i.external ? QStringLiteral("e") : QString()) +
                           (i.hidden ? QStringLiteral("h") : QString()),
                       QString::number(i.args.size())}
        .join(u',');
}

/// A section in one line: id, identity, label, icon, colour, hidden, folds, badge, then per
/// group its label, badge and item labels.
QString describe(const KMenuSection &s)
{
    // The badge and the item count come from the section itself, while the groups below are
    // written from their own lists, so a total that disagrees with its groups shows in the text.
    QStringList parts{s.id,
                      s.identity,
                      s.label,
                      s.icon,
                      s.color,
                      s.hidden ? QStringLiteral("hidden") : QStringLiteral("shown"),
                      s.folds ? QStringLiteral("folds") : QStringLiteral("flat"),
                      QString::number(s.badge),
                      QString::number(s.itemCount())};
    for (const KMenuGroup &group : s.groups) {
        QStringList labels;
        for (const KMenuItem &item : group.items)
            labels << item.label;
        parts << group.label + u'[' + QString::number(group.badge) + u']' + labels.join(u'+');
    }
    return parts.join(u',');
}

} // namespace

/// The menus' section and item records read the server's maps once, without a widget:
/// nothing fails, members of another kind read as empty, a route-less item is a web link.
class TstMenuRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAnItem_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The badge 3.7 is cut to 3, not rounded.
        QTest::newRow("a routed item")
            << QByteArray(R"({"key":"k","label":"Stock","url":"/modules/stock/list.php",
                "icon":"fa-box","sub":"All items","route":"stock","id":12,"badge":3.7,
                "args":{"tab":"a"}})")
            << QStringLiteral("k,Stock,/modules/stock/list.php,fa-box,All items,stock,12,3,,1");
        QTest::newRow("a web link") << QByteArray(R"({"label":"Site","external":true})")
                                    << QStringLiteral(",Site,,,,web,0,0,e,0");
        // A number is accepted as a label, 5 becoming "5", but text is not accepted as an id or a
        // badge, and neither 1 nor "true" counts as true. The null route reads as empty, not as
        // web: that default is for an absent route, as in the row above.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"label":5,"route":null,"id":"12","badge":"9","hidden":1,
                "external":"true","args":[1]})")
            << QStringLiteral(",5,,,,,0,0,,0");
        QTest::newRow("a hidden module") << QByteArray(R"({"label":"TV","hidden":true})")
                                         << QStringLiteral(",TV,,,,web,0,0,h,0");
        // The unclosed answer reads like an empty map: even the label x, complete in itself, is
        // not taken.
        QTest::newRow("a broken answer")
            << QByteArray(R"({"label":"x")") << QStringLiteral(",,,,,web,0,0,,0");
    }
    void readsAnItem()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object source = answerOf(json);
        const KMenuItem item = KMenuItem::fromJson(source);
        QCOMPARE(describe(item), expected);
        // The item keeps the map it was read from. Comparing serialized text also catches a change
        // in members that the record itself does not read.
        QCOMPARE(kjson::serialize(kjson::Value(item.source)),
                 kjson::serialize(kjson::Value(source)));
    }

    void readsASection_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The stray "x" among the groups and the 7 among the items are skipped, which leaves 5 + 4
        // = 9 items. Badges add up from items to groups to the section: 2 + 1 = 3.
        QTest::newRow("two labelled groups, nine items")
            << QByteArray(R"({"id":"prototype-central","label":"Central","icon":"fa-c",
                "color":"\u0023112233","groups":[{"label":"A","items":[{"label":"a1","badge":2},
                {"label":"a2"},{"label":"a3"},{"label":"a4"},{"label":"a5"}]},"x",
                {"label":"B","items":[{"label":"b1","badge":1},{"label":"b2"},{"label":"b3"},
                {"label":"b4"},7]}]})")
            << QStringLiteral("prototype-central,prototype-central,Central,fa-c,\u0023112233,shown,"
                              "folds,3,9,A[2]a1+a2+a3+a4+a5,B[1]b1+b2+b3+b4");
        // Nine items again, but the second group has no label, so the section does not fold: the
        // item count alone is not enough.
        QTest::newRow("one labelled group stays flat")
            << QByteArray(R"({"id":7,"label":"S","groups":[{"label":"A","items":[{"label":"1"},
                {"label":"2"},{"label":"3"},{"label":"4"},{"label":"5"}]},{"items":[{"label":"6"},
                {"label":"7"},{"label":"8"},{"label":"9"}]}]})")
            << QStringLiteral("7,7,S,,,shown,flat,0,9,A[0]1+2+3+4+5,[0]6+7+8+9");
        // Groups given as a map instead of a list count as none.
        QTest::newRow("no id: the label is the identity")
            << QByteArray(R"({"id":null,"label":"Mine","hidden":true,"groups":{"items":[]}})")
            << QStringLiteral(",Mine,Mine,,,hidden,flat,0,0");
        QTest::newRow("a broken answer")
            << QByteArray(R"({"id":"x","groups":[)") << QStringLiteral(",,,,,shown,flat,0,0");
    }
    void readsASection()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(KMenuSection::fromJson(answerOf(json))), expected);
    }

    void readsThePlan_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an administrator's plan")
            << QByteArray(R"({"admin":true,"plan":{"name":"Business","user_limit":50.7}})")
            << QStringLiteral("Business/50");
        // Unlike an item's id, the limit may be text, and the spaces around the number are
        // ignored.
        QTest::newRow("a limit as text")
            << QByteArray(R"({"admin":true,"plan":{"name":7,"user_limit":" 12 "}})")
            << QStringLiteral("7/12");
        QTest::newRow("no limit")
            << QByteArray(R"({"admin":true,"plan":{"name":"Free","user_limit":"many"}})")
            << QStringLiteral("Free/0");
        QTest::newRow("not an administrator")
            << QByteArray(R"({"admin":1,"plan":{"name":"Business"}})") << QStringLiteral("-");
        QTest::newRow("a plan of another kind")
            << QByteArray(R"({"admin":true,"plan":["Business"]})") << QStringLiteral("-");
        QTest::newRow("a broken answer") << QByteArray(R"({"admin":true,)") << QStringLiteral("-");
    }
    void readsThePlan()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // An absent plan is written as "-", which keeps it apart from a plan without a limit, such
        // as "Free/0".
        const std::optional<KCompanyPlan> plan = KCompanyPlan::fromAnswer(answerOf(json));
        QCOMPARE(plan ? plan->name + u'/' + QString::number(plan->userLimit) : QStringLiteral("-"),
                 expected);
    }
};

QTEST_MAIN(TstMenuRecords)
#include "tst_menu_records.moc"
