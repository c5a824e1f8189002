/*
 * Checks how SystemUsersPage::fromJson turns an answer into typed values by flattening the result
 * into one line of text and comparing it with an expected line. The two describe overloads build
 * that line, the page's calling the record's for its rows. A new field is covered once describe
 * prints it and the expected lines are extended.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/organisation/model/system_users_page.h"

#include <QTest>

namespace {

/// A user in one line: id, names, e-mail, avatar, role, kind, link, employment, edit page,
/// flags (A active, O onboarding, L locked) and the detail's route, id, argument count and
/// label.
QString describe(const SystemUserRecord &r)
{
    // The first part is made a QString because adding two char16_t values would give a number, not
    // text.
    const QString flags =
        QString(r.active ? u'A' : u'-') + (r.onboarding ? u'O' : u'-') + (r.locked ? u'L' : u'-');
    // The first arg call fills %1 to %9 and the second %10 to %18. A value among the first nine
    // must not contain a percent sign with a digit, as the second call would take it for a place
    // to fill.
    return QStringLiteral("%1 %2/%3 %4 %5 role=%6:%7 kind=%8:%9 link=%10:%11 emp=%12 edit=%13 "
                          "%14 detail=%15#%16+%17 '%18'")
        .arg(QString::number(r.id), r.name, r.romaji, r.email, r.avatar, r.roleLabel, r.roleVariant,
             r.kindKey, r.kindLabel)
        .arg(r.linkLabel, r.linkType, r.employment, r.editUrl, flags, r.detail.route,
             QString::number(r.detail.id), QString::number(qsizetype(r.detail.args.size())),
             r.detail.label);
}

/// A page in one line: labels (keys sorted), subtitle, new and web addresses, counters, tabs
/// (count or "-"), roles, then each user.
QString describe(const SystemUsersPage &page)
{
    // Sorting makes the expected text independent of the order in which the container gives its
    // keys.
    QStringList keys = page.labels.entries.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.labels.entries.value(key);
    QStringList parts{list.join(u','), page.subtitle, page.newUrl + u' ' + page.webUrl,
                      QStringLiteral("%1/%2/%3/%4")
                          .arg(page.kpis.active)
                          .arg(page.kpis.inactive)
                          .arg(page.kpis.onboarding)
                          .arg(page.kpis.unlinked)};
    list.clear();
    // A missing count prints as "-", which keeps it apart from a count of 0.
    for (const SystemUsersTab &tab : page.tabs)
        list << tab.key + u'=' + tab.label + u':' +
                    (tab.count ? QString::number(*tab.count) : QStringLiteral("-"));
    parts << list.join(u',');
    list.clear();
    for (const SystemUsersRole &role : page.roles)
        list << role.key + u'=' + role.label + u'(' + role.count + u')';
    parts << list.join(u',');
    for (const SystemUserRecord &r : page.rows)
        parts << describe(r);
    // Empty parts keep their separators, so an empty page still gives six parts and a value in the
    // wrong place shows up.
    return parts.join(u" | ");
}

} // namespace

/// The system users' page type reads its answers: a full page, an empty one and members of
/// another kind (a broken answer reads as empty, it never fails the load), without a widget.
class TstSystemUsersPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Covers the conversions: the blank label is dropped and the number 1 becomes "1"; the
        // counters "2", 1.7 and null read as 2, 1 and 0; a tab count of 4.9 reads as 4 but "3" as
        // none, and the tab that is a bare 1 is skipped. Ids given as text become numbers. Either
        // self or protected sets L, and is_active given as 1 does not count as active.
        QTest::newRow("a page of users")
            << QByteArray(R"({"t":{"active":"Active","blank":"","n":1},"subtitle":"Accounts",
                "new_url":"https:/new","web_url":"https:/web",
                "kpis":{"active":3,"inactive":"2","onboarding":1.7,"unlinked":null},
                "tabs":[{"key":"list","label":"List","count":4.9},{"key":"roles","count":"3"},1],
                "roles":[{"key":"admin","label":"Admin","count":2}],
                "rows":[{"id":"7","name":"Bo","romaji":"Bo","email":"bo@x","avatar":"/a.png",
                  "role":{"label":"Admin","variant":"admin"},"kind":{"key":"person","label":"P"},
                  "link":{"label":"Staff","type":"staff"},"employment":"Full","edit_url":"/e",
                  "is_active":true,"onboarding":true,"self":true,
                  "detail":{"route":"native_page","id":"9","args":{"a":1},"label":"Open"}},
                  {"id":8,"protected":true,"is_active":1}]})")
            << QStringLiteral(
                   "active=Active,n=1 | Accounts | https:/new https:/web | 3/2/1/0 | "
                   "list=List:4,roles=:- | admin=Admin(2) | 7 Bo/Bo bo@x /a.png role=Admin:admin "
                   "kind=person:P link=Staff:staff emp=Full edit=/e AOL detail=native_page#9+1 "
                   "'Open' | 8 /   role=: kind=: link=: emp= edit= --L detail=#0+0 ''");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |   | 0/0/0/0 |  | ");
        QTest::newRow("no JSON map")
            << QByteArray("[]") << QStringLiteral(" |  |   | 0/0/0/0 |  | ");
        // An object where a list is expected gives no entries, even if it looks like a single
        // valid one.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"t":["x"],"kpis":"3","tabs":{"key":"list"},"roles":"admin",
                "rows":{"id":1}})")
            << QStringLiteral(" |  |   | 0/0/0/0 |  | ");
        // The user is kept although its members are odd: id "x" reads as 0, name 5 as "5", and
        // is_active as the text "true" is not active. A role or kind that is no object leaves its
        // fields empty.
        QTest::newRow("a user of odd members")
            << QByteArray(R"({"rows":[{"id":"x","name":5,"role":"admin","kind":["person"],
                "is_active":"true","self":false,"detail":{"id":[1],"args":"a"}}]})")
            << QStringLiteral(" |  |   | 0/0/0/0 |  |  | 0 5/   role=: kind=: link=: emp= edit= "
                              "--- detail=#0+0 ''");
    }
    // Runs once per data row; the names and types fetched here must match the columns added above.
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(SystemUsersPage::fromJson(answerOf(json))), expected);
    }
};

// As the Q_OBJECT class is declared in this .cpp, the moc output included below supplies its
// meta-object.
QTEST_MAIN(TstSystemUsersPage)
#include "tst_system_users_page.moc"
