/*
 * Checks how JSON answers turn into a TaskDetailPage, working on the model alone. Each data row
 * pairs an answer with the one line that describe() has to build from it, and QTest runs
 * readsTheAnswer once per row after readsTheAnswer_data has filled the table. What that line
 * leaves out, such as minutes, people and original texts, is checked member by member in
 * readsTheTaskAndItsComments. A field added to describe() shifts the line, so the expected text of
 * each row has to change with it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tasks/model/task_detail_page.h"

#include <QTest>

using namespace tasks;

namespace {

/// A task's page in one line: the task's title and comments' ids, the files, viewers, history
/// and next tasks, complete/edit/pending flags, the addresses, the block and two labels.
QString describe(const TaskDetailPage &page)
{
    // Each list becomes one comma-joined field, so the number and order of its entries are
    // compared along with their text. An entry dropped by the reader leaves no empty slot.
    QStringList comments;
    for (const TaskComment &c : page.comments)
        comments << c.id;
    QStringList files;
    for (const TaskFile &f : page.attachments)
        files << f.name + u':' + f.by;
    QStringList viewers;
    for (const TaskViewer &v : page.viewers)
        viewers << v.photo + u':' + v.name + u':' + v.at;
    QStringList history;
    for (const TaskHistoryEntry &h : page.history)
        history << h.label + u':' + h.actor + u':' + h.at;
    QStringList next;
    // This id is a number, so a missing one shows as 0 rather than as empty text.
    for (const TaskNext &n : page.next)
        next << QString::number(n.id) + u':' + n.title + u':' + n.due;
    const auto yes = [](bool b) { return b ? QStringLiteral("y") : QStringLiteral("n"); };
    // Ten fields in a fixed order. Empty ones keep their separators, so even {} gives nine bars
    // and a value that lands in the wrong field changes the line. The "missing" label is a key no
    // row supplies and has to read as empty text.
    return QStringList{page.task.title.shown,
                       comments.join(u','),
                       files.join(u','),
                       viewers.join(u','),
                       history.join(u','),
                       next.join(u','),
                       yes(page.canComplete) + yes(page.canEdit) + yes(page.translationPending),
                       page.editUrl + u' ' + page.webUrl,
                       page.completeBlocked,
                       page.label("complete") + u'/' + page.label("missing")}
        .join(u" | ");
}

} // namespace

/// The task page type reads task_view.php's answers: a full page, an empty one, members of
/// another kind (a broken answer reads as empty or false, it never fails the load) and pending
/// translations of the task or of a comment, without a widget.
class TstTaskDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        // QFETCH finds a column by this name and type, so both must match the ones used in
        // readsTheAnswer.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(R"({"task":{"id":7,"title":"Pintar"},
                "comments":[{"id":1},{"id":2},"x"],
                "attachments":[{"name":"a.pdf","by":"Ana"}],
                "viewers":[{"photo":"p.jpg","name":"Rui","at":"09:00"},3],
                "history":[{"label":"Criada","actor":"Ana","at":"ontem"}],
                "next":[{"id":8.7,"title":"Secar","due_at":"-"},{"title":"Sem id"}],
                "can_complete":true,"can_edit":true,"edit_url":"https:\u002F\u002Fe",
                "web_url":"https:\u002F\u002Fw","complete_blocked":"Falta foto",
                "labels":{"complete":"Concluir"}})")
            << QStringLiteral("Pintar | 1,2 | a.pdf:Ana | p.jpg:Rui:09:00 | Criada:Ana:ontem | "
                              "8:Secar:-,0:Sem id: | yyn | https://e https://w | Falta foto | "
                              "Concluir/");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  | nnn |   |  | /");
        // Flags accept only a JSON true: the number 1 and the text "true" both give n. The
        // expected line is the same as for {}.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"task":["x"],"comments":{"id":1},"attachments":"a",
                "viewers":null,"history":1,"next":{"id":2},"can_complete":1,
                "can_edit":"true","edit_url":["e"],"labels":["Concluir"]})")
            << QStringLiteral(" |  |  |  |  |  | nnn |   |  | /");
        QTest::newRow("the task's translation is pending")
            << QByteArray(R"({"task":{"translation_pending":true}})")
            << QStringLiteral(" |  |  |  |  |  | nny |   |  | /");
        // The task's own flag is 1, which does not count, so the y can come only from the second
        // comment.
        QTest::newRow("a comment's translation is pending")
            << QByteArray(R"({"task":{"translation_pending":1},
                "comments":[{"id":1},{"id":2,"translation_pending":true}]})")
            << QStringLiteral(" | 1,2 |  |  |  |  | nny |   |  | /");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TaskDetailPage::fromJson(answerOf(json))), expected);
    }

    /// The task and its comments as the page draws them: the shown and written texts the reader
    /// switches between, the people, the source and work order, the minutes; members of
    /// another kind read as none.
    void readsTheTaskAndItsComments()
    {
        const TaskDetailPage page = TaskDetailPage::fromJson(answerOf(R"({"task":{"id":7,
            "title":"Paint","title_original":"Pintar","description":"Dry first",
            "description_original":"  ","overdue":true,"actual_minutes":"40",
            "estimated_minutes":30.9,"assignee":{"name":"Ana","sub":"Pintura"},
            "secondary":[{"name":"Rui"},"x"],"source":{"label":"Pedido","web_url":"w"},
            "ticket":{"id":"1003","title":"Portão","client":"Lima"}},
            "comments":[{"id":5,"author":"Rui","body":"Done","body_original":"Feito",
            "mine":true,"attachments":"2"},{"id":6,"body":"Ok","body_original":7,"mine":1}]})"));
        const TaskRecord &task = page.task;
        QCOMPARE(task.id, QStringLiteral("7"));
        // text(false) gives the shown text and text(true) the original. The description's original
        // is blank, so text(true) falls back to "Dry first" and hasOriginal() holds through the
        // title alone.
        QCOMPARE(task.title.text(false), QStringLiteral("Paint"));
        QCOMPARE(task.title.text(true), QStringLiteral("Pintar"));
        QCOMPARE(task.description.text(true), QStringLiteral("Dry first"));
        QVERIFY(task.hasOriginal());
        QVERIFY(task.overdue);
        // Minutes are read from text as well as from numbers, and fractions are cut: "40" gives 40
        // and 30.9 gives 30.
        QCOMPARE(task.actualMinutes, 40);
        QCOMPARE(task.estimatedMinutes, 30);
        QCOMPARE(task.assignee->sub, QStringLiteral("Pintura"));
        QCOMPARE(task.secondary.size(), 1);
        QCOMPARE(task.source->webUrl, QStringLiteral("w"));
        QCOMPARE(task.ticket->id, 1003);
        QCOMPARE(task.ticket->client, QStringLiteral("Lima"));
        // A failed QCOMPARE leaves the test function, so the indexing below runs only when both
        // comments are there.
        QCOMPARE(page.comments.size(), 2);
        QVERIFY(page.comments[0].body.differs());
        QVERIFY(page.comments[0].mine);
        QCOMPARE(page.comments[0].attachments, 2);
        // An original of 7 is not text, so the body counts as having no other form.
        QVERIFY(!page.comments[1].body.differs());
        QVERIFY(!page.comments[1].mine);

        // An object where a list belongs is not taken as a list of one: secondary stays empty
        // although its object has a name.
        const TaskRecord bare = TaskDetailPage::fromJson(answerOf(R"({"task":{"title":"Paint",
            "assignee":"Ana","source":[1],"ticket":null,"secondary":{"name":"Rui"},
            "overdue":"true"}})"))
                                    .task;
        QVERIFY(!bare.hasOriginal());
        QVERIFY(!bare.assignee && !bare.source && !bare.ticket);
        QVERIFY(bare.secondary.isEmpty());
        QVERIFY(!bare.overdue);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included below it.
QTEST_MAIN(TstTaskDetailPage)
#include "tst_task_detail_page.moc"
