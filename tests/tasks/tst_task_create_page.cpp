/*
 * Checks how TaskCreatePage::fromJson reads the creation form's answer, with no screen or server.
 * describe turns the page into nine parts joined by bars, using choicesOf for the four lists of
 * choices, and each row compares that line with the text expected for its JSON. The rows show a
 * tolerant reader: entries or members of the wrong kind are left out or replaced by defaults, and
 * none of them makes the load fail. The lookup of a scope's help is tested apart, since the line
 * does not include it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tasks/model/task_create_page.h"

#include <QTest>

using namespace tasks;

namespace {

// The three colons are written even when parts are missing, so a choice without colour and help
// ends in "::", as in ":Nenhuma::".
QString choicesOf(const QList<TaskChoice> &choices)
{
    QStringList list;
    for (const TaskChoice &c : choices)
        list << c.value + u':' + c.label + u':' + c.color + u':' + c.help;
    return list.join(u',');
}

/// A creation form in one line: title/subtitle, the starting status/priority/start, the
/// scopes, statuses, priorities, recurrences, departments, the people's names and two captions.
QString describe(const TaskCreatePage &page)
{
    QStringList people;
    for (const TaskAssignee &person : page.assignees)
        people << person.name;
    // Every part is always present, so an empty list shows as a gap between two bars and cannot
    // shift the parts after it. The caption "missing" is in none of the rows' labels and shows
    // what an unknown key gives.
    return QStringList{page.title + u'/' + page.subtitle,
                       page.status + u'/' + page.priority + u'/' + page.start,
                       choicesOf(page.scopes),
                       choicesOf(page.statuses),
                       choicesOf(page.priorities),
                       choicesOf(page.recurrences),
                       page.departments.join(u','),
                       people.join(u','),
                       page.caption("name") + u'/' + page.caption("missing")}
        .join(u" | ");
}

} // namespace

/// The creation form's page type reads task_create.php's answers: a full form, an empty one,
/// members of another kind (a broken answer reads as empty or the defaults, it never fails the
/// load) and texts as they come, without a widget.
class TstTaskCreatePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The 7, the 4 and the "x" are of the wrong kind for their lists and are skipped, while
        // the entries around them stay in order. The number 3 is accepted as a label and reads
        // "3". A recurrence whose value is empty is kept, as it is a choice of its own.
        QTest::newRow("a full form")
            << QByteArray(R"({"title":"Nova tarefa","subtitle":"Oficial",
                "defaults":{"status":"doing","priority":"high","start_at":"2025-03-07T09:05"},
                "scopes":[{"value":"official","label":"Oficial","help":"Da empresa"},7],
                "statuses":[{"value":"todo","label":"A fazer","color":"blue"}],
                "priorities":[{"value":"high","label":"Alta","color":"red"}],
                "recurrences":[{"value":"","label":"Nenhuma"},{"value":"weekly","label":3}],
                "departments":["Vendas",4,"Fábrica"],
                "assignees":[{"id":1,"name":"Ana"},"x",{"id":2,"name":"Rui"}],
                "labels":{"name":"Nome"}})")
            << QStringLiteral("Nova tarefa/Oficial | doing/high/2025-03-07T09:05 | "
                              "official:Oficial::Da empresa | todo:A fazer:blue: | "
                              "high:Alta:red: | :Nenhuma::,weekly:3:: | Vendas,Fábrica | "
                              "Ana,Rui | Nome/");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("/ | todo/normal/ |  |  |  |  |  |  | /");
        // Each member has a wrong kind, and the result equals that of the empty answer. A single
        // map in place of a list is not taken as a list of one: the scope "a" and the person "Ana"
        // do not appear.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"defaults":[1],"scopes":{"value":"a"},
                "statuses":"x","priorities":null,"recurrences":1,"departments":"Vendas",
                "assignees":{"name":"Ana"},"labels":["Nome"]})")
            << QStringLiteral("/ | todo/normal/ |  |  |  |  |  |  | /");
        // An empty or null default counts as not given. The start has no such fallback, and the
        // number 12 is read as the text "12".
        QTest::newRow("empty defaults keep todo and normal")
            << QByteArray(R"({"defaults":{"status":"","priority":null,"start_at":12}})")
            << QStringLiteral("/ | todo/normal/12 |  |  |  |  |  |  | /");
        // The model neither escapes nor strips markup, so whoever displays these texts receives
        // them exactly as sent.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Nova</b>","labels":{"name":"<script>"}})")
            << QStringLiteral("<b>Nova</b>/ | todo/normal/ |  |  |  |  |  |  | <script>/");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TaskCreatePage::fromJson(answerOf(json))), expected);
    }

    void theScopeHelpIsTheLastMatch()
    {
        // The help is found by the scope's value: "official" is the second entry and gives "A",
        // and a value that no scope has gives an empty text instead of an error.
        const TaskCreatePage page = TaskCreatePage::fromJson(answerOf(
            R"({"scopes":[{"value":"personal","help":"Sua"},{"value":"official","help":"A"}]})"));
        QCOMPARE(page.scopeHelp(QStringLiteral("official")), QStringLiteral("A"));
        QCOMPARE(page.scopeHelp(QStringLiteral("other")), QString());
    }
};

QTEST_MAIN(TstTaskCreatePage)
#include "tst_task_create_page.moc"
