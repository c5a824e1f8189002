/*
 * Feeds JSON answers to the three page readers of the help call and compares the outcome as text.
 * A describe() overload flattens each page into one line, so a single string comparison covers all
 * the fields it lists and a failure shows the whole page. The tests come in pairs, a _data slot
 * with the rows and a slot that parses, reads and compares. No widget, server or shared state is
 * involved, so the rows do not depend on each other. When describe() gains a field, the expected
 * lines of that page change with it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/floor_requests/model/call_choices_page.h"
#include "screens/floor_requests/model/call_page.h"

#include <QTest>

#include <algorithm>

using namespace area::floor_requests;

namespace {

// Gives number(text)/name/photo/department/search text. Both forms of the id are shown because the
// reader keeps the number and its text side by side.
QString describe(const EcaPerson &person)
{
    return QStringList{QString::number(person.id) + u'(' + person.idText + u')', person.name,
                       person.photoUrl, person.departmentName, person.searchText}
        .join(u'/');
}

QString describe(const EcaSource &source)
{
    // Eleven parts, with empty ones kept, so a run of slashes in an expected line stands for empty
    // fields and has to be counted. A missing colour prints "-", while a colour sent as "" prints
    // nothing.
    return QStringList{
        source.key,      source.cardKind(), source.callLabel(),
        source.placeKey, source.placeLabel, source.code,
        source.icon,     source.photoUrl,   source.hasColor ? source.color : QStringLiteral("-"),
        source.soft,     source.searchText}
        .join(u'/');
}

/// The options in one line: the captions (sorted), the reasons, the token, path and user.
QString describe(const EcaOptionsPage &page)
{
    QStringList strings;
    for (auto it = page.strings.cbegin(); it != page.strings.cend(); ++it)
        strings << it.key() + u'=' + it.value();
    // Sorting keeps the line the same whatever order the map is walked in.
    std::sort(strings.begin(), strings.end());
    QStringList reasons;
    for (const EcaReason &reason : page.messages)
        reasons << reason.key + u'/' + reason.label + u'/' + reason.icon;
    return QStringList{strings.join(u','), reasons.join(u';'), page.csrf, page.sourcePath,
                       QString::number(page.loggedUserId)}
        .join(QStringLiteral(" | "));
}

/// A catalog in one line: callers, default caller, places, default place, suggestions, boss,
/// departments and people.
QString describe(const EcaCatalogPage &page)
{
    const auto people = [](const QList<EcaPerson> &list) {
        QStringList out;
        for (const EcaPerson &person : list)
            out << describe(person);
        return out.join(u';');
    };
    QStringList sources;
    for (const EcaSource &source : page.sources)
        sources << describe(source);
    QStringList suggested;
    for (const EcaSuggestion &entry : page.suggested)
        suggested << entry.key + u'=' + entry.reason;
    // The boss prints "-" when there is none, and the last part tells whether the page reports any
    // targets.
    return QStringList{people(page.requesters),
                       QString::number(page.defaultRequesterId),
                       sources.join(u';'),
                       page.defaultSourceKey,
                       suggested.join(u','),
                       page.boss ? describe(*page.boss) : QStringLiteral("-"),
                       people(page.departments),
                       people(page.people),
                       page.hasTargets() ? QStringLiteral("targets") : QStringLiteral("none")}
        .join(QStringLiteral(" | "));
}

/// The plain call screen's choices in one line: messages and sources as key=label, the
/// targets as label/id/type/sent type/kind, the token and the source path.
QString describe(const DadiCallChoicesPage &page)
{
    const auto pairs = [](const QList<DadiCallPair> &list) {
        QStringList out;
        for (const DadiCallPair &pair : list)
            out << pair.key + u'=' + pair.label;
        return out.join(u',');
    };
    QStringList targets;
    // Both type and sentType are printed, because the type that was read and the type that is
    // posted can differ.
    for (const DadiCallTarget &target : page.targets)
        targets << QStringList{target.label, target.id, target.type, target.sentType, target.kind}
                       .join(u'/');
    return QStringList{pairs(page.messages), pairs(page.sources), targets.join(u';'), page.csrf,
                       page.sourcePath}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The help call's options and a caller's catalog read without a widget: whole answers, empty
/// ones and members of another kind (nothing fails: what does not read reads as none); the same
/// for the plain call screen's choices.
class TstCallPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheOptions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The widget's messageTags win over the outer messages, so "old" does not appear. The bare
        // "x" is skipped, key 7 becomes the text "7", and the user id "42" becomes a number. Among
        // the captions, 3 turns into text and null into an empty one.
        QTest::newRow("the widget's reasons")
            << QByteArray(R"({"ok":true,"csrf":"t1","messages":[{"key":"old"}],
                "widget":{"strings":{"next":"Next","n":3,"x":null},"sourcePath":"/floor.php",
                "loggedUserId":"42","messageTags":[{"key":"come","label":"Come","icon":"fa-hand"},
                "x",{"key":7}]}})")
            << QStringLiteral("n=3,next=Next,x= | come/Come/fa-hand;7// | t1 | /floor.php | 42");
        // Without messageTags the outer messages are used, and without sourcePath the path is
        // /dadi.php.
        QTest::newRow("the answer's reasons")
            << QByteArray(R"({"messages":[{"key":"assist","label":"Help"}],"widget":{}})")
            << QStringLiteral(" | assist/Help/ |  | /dadi.php | 0");
        // Null is not the same as missing: a null messageTags gives no reasons and blocks the
        // fallback to "assist", and a null sourcePath gives an empty path instead of the default.
        QTest::newRow("a null message list and path")
            << QByteArray(R"({"messages":[{"key":"assist"}],
                "widget":{"messageTags":null,"sourcePath":null}})")
            << QStringLiteral(" |  |  |  | 0");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  | /dadi.php | 0");
        // Each misfit falls back by itself: the token, captions and reasons are empty, the user is
        // 0, and the path keeps its default.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"csrf":{"a":1},"messages":{"key":"x"},
                "widget":{"strings":["a"],"loggedUserId":"x"}})")
            << QStringLiteral(" |  |  | /dadi.php | 0");
        // A list in place of the widget counts as no widget, so the outer messages apply again.
        QTest::newRow("a widget that is no map")
            << QByteArray(R"({"widget":[1],"messages":[{"key":"k"}]})")
            << QStringLiteral(" | k// |  | /dadi.php | 0");
    }

    void readsTheOptions()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(EcaOptionsPage::fromJson(answerOf(json))), expected);
    }

    void readsTheCatalog_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The requester 3 and the suggestion "x" are dropped because they are no maps. A source's
        // search text joins label, place label, code and full label with blanks, even where one is
        // empty, so "custom" ends with three blanks. A null kind stays empty, but a missing kind
        // reads as "screen". The zone is called by its full label, "Hall · Dock". The department's
        // "?" is read as its department name but stays out of its search text.
        QTest::newRow("a whole catalog")
            << QByteArray(R"({"ok":true,"default_requester_id":42,"default_source_key":"hall",
                "requesters":[{"id":42,"name":"Ana Lima","name_romaji":"ana",
                "photo_url":"a.jpg","department_name":"Solda"},3],
                "sources":[{"key":"hall","kind":"place","label":"Hall","color":"","code":"H1"},
                {"key":"z1","kind":"zone","place_key":"hall","place_label":"Hall",
                "label":"Dock","full_label":"Hall · Dock","soft":"abc"},
                {"key":"custom","kind":null},{"key":"s"}],
                "suggested":[{"key":"z1","reason":"Near"},"x"],
                "targets":{"boss":{"id":"7","name":"Carla","name_romaji":"karura"},
                "departments":[{"id":2,"name":"Solda","department_name":"?"}],
                "people":[{"id":9,"name":"Rui","department_name":"Corte"}]}})")
            << QStringLiteral(
                   "42(42)/Ana Lima/a.jpg/Solda/Ana Lima ana Solda | 42 | "
                   "hall/place/Hall///H1/////Hall  H1 ;"
                   "z1/zone/Hall · Dock/hall/Hall////-/abc/Dock Hall  Hall · Dock;"
                   "custom////////-//   ;s/screen///////-//    | hall | z1=Near | "
                   "7(7)/Carla///Carla karura | 2(2)/Solda//?/Solda | 9(9)/Rui//Corte/Rui  Corte | "
                   "targets");
        // The empty parts leave their separators in place; only the default caller prints 0 and
        // the boss "-".
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | 0 |  |  |  | - |  |  | none");
        // Here targets is a map, but none of its members can be read, so the page reports no
        // targets at all.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"requesters":{"id":1},"sources":"hall","suggested":[1],
                "default_requester_id":"x","targets":{"boss":[{"id":7}],"departments":{},
                "people":"Rui"}})")
            << QStringLiteral(" | 0 |  |  |  | - |  |  | none");
        QTest::newRow("targets of another kind")
            << QByteArray(R"({"targets":[{"id":7}]})")
            << QStringLiteral(" | 0 |  |  |  | - |  |  | none");
    }

    void readsTheCatalog()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(EcaCatalogPage::fromJson(answerOf(json))), expected);
    }

    void readsThePlainChoices_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Entries keep the order in which they were sent. An entry without a name is labelled by
        // its key, as in odd=odd and 4=4, while a null key stays empty and keeps its name, as in
        // "=N". A target without a type is sent as "user", but a null type is sent empty, so "d"
        // prints four bare slashes. "c" is no map and gives no target.
        QTest::newRow("maps in the server's order")
            << QByteArray(R"({"csrf":"t","source_path_default":"/dadi/hub",
                "messages":{"help":"Help","come":{"name":"Come"},"odd":{"x":1},"n":3},
                "sources":[{"value":"a","label":"A"},{"id":4},"plain",{"key":null,"name":"N"}],
                "targets":{"a":{"id":3,"label":"Carla"},"b":{"id":3,"type":"group","kind":"maint",
                "name":"Maint"},"c":"x","d":{"type":null}}})")
            << QStringLiteral("help=Help,come=Come,odd=odd,n=3 | a=A,4=4,plain=plain,=N | "
                              "Carla/3//user/;Maint/3/group/group/maint;//// | t | /dadi/hub");
        // Markup in a label is kept as plain characters. The 7 is dropped, yet a map with a null
        // id still gives a target with an empty id. The source path has no default here, unlike in
        // the widget's options.
        QTest::newRow("targets as a list")
            << QByteArray(R"({"targets":[{"label":"<b>A</b>","id":"9"},7,{"id":null}]})")
            << QStringLiteral(" |  | <b>A</b>/9//user/;///user/ |  | ");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"messages":"help","sources":7,"targets":"Carla","csrf":[1]})")
            << QStringLiteral(" |  |  |  | ");
    }

    void readsThePlainChoices()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiCallChoicesPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstCallPage)
#include "tst_call_page.moc"
