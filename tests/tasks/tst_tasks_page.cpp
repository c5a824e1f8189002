/*
 * Checks how JSON answers turn into a TasksPage and its TasksRow entries. describe() and
 * describeRow() flatten a page or a row into one line, so a data row can state the whole expected
 * result as text. The line for a page shows only how many figures, sections and items were read;
 * their members are checked by readsTheFiguresAndSections and the row tests. Optional values get a
 * visible mark, "-" or "none", so that absence is not mistaken for zero or empty text. Changing
 * either line's layout means changing its expected texts too.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tasks/model/tasks_page.h"

#include <QTest>

using namespace tasks;

namespace {

// A dash stands for no count, so a tab without one differs from a tab that counts 0.
QString countOf(const std::optional<int> &count)
{
    return count ? QString::number(*count) : QStringLiteral("-");
}

/// A tasks page in one line: title, the new-task menu, the periods, the tabs and the recurring
/// one, the figures', sections' and items' counts, the total, the empty text, whether more
/// follow and two labels.
QString describe(const TasksPage &page)
{
    QStringList periods;
    for (const TasksPeriod &p : page.periods)
        periods << p.value + u'=' + p.label;
    QStringList tabs;
    for (const TasksTab &t : page.tabs)
        tabs << t.key + u':' + t.label + u':' + t.icon + u':' + countOf(t.count);
    // The recurring tab is optional, so it is tested before its members are read.
    const QString recurring = page.recurring
                                  ? page.recurring->label + u':' + countOf(page.recurring->count) +
                                        u':' + page.recurring->url
                                  : QStringLiteral("none");
    // Ten fields in a fixed order, where empty ones keep their separators. The total is text,
    // taken as it is, while the three sizes are numbers turned into text here.
    return QStringList{page.title,
                       (page.canCreate ? QStringLiteral("new ") : QStringLiteral("no ")) +
                           page.newOfficial + u'/' + page.newPersonal,
                       page.periodLabel + u' ' + periods.join(u','),
                       tabs.join(u','),
                       recurring,
                       QString::number(page.kpis.size()) + u'/' +
                           QString::number(page.sections.size()) + u'/' +
                           QString::number(page.items.size()),
                       page.total + u' ' + page.totalLabel,
                       page.empty,
                       page.hasMore ? QStringLiteral("more") : QStringLiteral("last"),
                       page.label("search") + u'/' + page.label("missing")}
        .join(u" | ");
}

/// A task row in one line: both ids, scope, bucket and its marks, the chips' texts and colours,
/// dates, person, and the title and excerpt with their written forms and switch.
QString describeRow(const TasksRow &row)
{
    // The raw bucket is followed by what overdue() and marked() make of it, so "overdue overdue
    // marked" is the key plus both marks. The last field holds two digits: whether the title
    // differs from its original, then whether the card as a whole counts as translated.
    return QStringList{
        QString::number(row.id) + u'/' + row.idText,
        row.personal ? QStringLiteral("personal") : QStringLiteral("official"),
        row.bucket + (row.overdue() ? QStringLiteral(" overdue") : QString()) +
            (row.marked() ? QStringLiteral(" marked") : QString()) + u' ' + row.bucketLabel,
        row.statusLabel + u'/' + row.statusColor + u' ' + row.priorityLabel + u'/' +
            row.priorityColor,
        row.dueAt + u'/' + row.createdAt,
        row.assignedName + u'/' + row.assignedPhoto,
        row.title.shown + u'/' + row.title.original + u' ' + row.excerpt.shown + u'/' +
            row.excerpt.original,
        QString::number(int(row.title.differs())) + QString::number(int(row.cardTranslated()))}
        .join(u" | ");
}

} // namespace

/// The tasks list's page type reads tasks_page.php's answers: a full page, an empty one and
/// members of another kind (a broken answer reads as empty, none or the defaults, it never fails
/// the load), without a widget.
class TstTasksPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Entries that are not objects (2 and "x") are dropped, which leaves two items out of
        // three. The second tab has no icon and its count is the text "7", which is not taken as a
        // number, so it ends in "::-". Page 1 of 3 gives "more".
        QTest::newRow("a full page")
            << QByteArray(R"({"title":"Tarefas","can_create":true,"new_official":"Oficial",
                "new_personal":"Pessoal","period_label":"Período",
                "periods":[{"value":"all","label":"Tudo"},2],
                "tabs":[{"key":"mine","label":"Minhas","icon":"person","count":4},
                {"key":"team","label":"Equipe","count":"7"}],
                "recurring":{"label":"Recorrentes","count":2,"url":"https:\u002F\u002Fr"},
                "kpis":[{"key":"late","label":"Atrasadas"}],"sections":[{"key":"a"},{"key":"b"}],
                "items":[{"id":1},"x",{"id":2}],"total":12,"total_label":"tarefas",
                "empty":"Nada","page":1,"total_pages":3,"labels":{"search":"Buscar"}})")
            << QStringLiteral("Tarefas | new Oficial/Pessoal | Período all=Tudo | "
                              "mine:Minhas:person:4,team:Equipe::- | Recorrentes:2:https://r | "
                              "1/2/2 | 12 tarefas | Nada | more | Buscar/");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" | no / |   |  | none | 0/0/0 | 0  |  | last | /");
        // A can_create of 1 is not a JSON true and gives "no", a list in place of the recurring
        // object gives "none", and a null total falls back to "0". The line is therefore the same
        // as for {}.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"can_create":1,"periods":{"value":"a"},
                "tabs":"x","recurring":["r"],"kpis":null,"sections":1,"items":{"id":1},
                "total":null,"page":"2","total_pages":"1","labels":["Buscar"]})")
            << QStringLiteral(" | no / |   |  | none | 0/0/0 | 0  |  | last | /");
        // A total sent as text shows without quotes. Page 3 of 3 compares 3 < 3, so nothing
        // follows.
        QTest::newRow("the last page")
            << QByteArray(R"({"total":"9","page":3,"total_pages":3})")
            << QStringLiteral(" | no / |   |  | none | 0/0/0 | 9  |  | last | /");
        // The total is shown as the server wrote it: "0" only when missing or null.
        QTest::newRow("a whole real total")
            << QByteArray("{\"total\":12.0}")
            << QStringLiteral(" | no / |   |  | none | 0/0/0 | 12.0  |  | last | /");
        // This is 2^64 - 1, too large for a signed 64-bit integer; through a double it would end
        // in 616 instead of 615. The total has to keep its digits and must not pass through either
        // type.
        QTest::newRow("a total past 63 bits")
            << QByteArray("{\"total\":18446744073709551615}")
            << QStringLiteral(
                   " | no / |   |  | none | 0/0/0 | 18446744073709551615  |  | last | /");
        // A boolean is still shown as text, since only a missing or null total becomes "0".
        QTest::newRow("a flag total")
            << QByteArray("{\"total\":false}")
            << QStringLiteral(" | no / |   |  | none | 0/0/0 | false  |  | last | /");
        // A list has no text form here, so the field is empty and does not fall back to "0".
        QTest::newRow("a list total")
            << QByteArray("{\"total\":[3]}")
            << QStringLiteral(" | no / |   |  | none | 0/0/0 |   |  | last | /");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TasksPage::fromJson(answerOf(json))), expected);
    }

    void readsTheRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The title has another original, which gives the first 1 and also makes the card
        // translated. The blank excerpt_original is replaced by the shown text, hence More/More.
        QTest::newRow("a full task")
            << QByteArray(R"({"id":42,"scope":"personal","bucket":"overdue","bucket_label":"Late",
                "status_label":"Doing","status_color":"blue","priority_label":"High",
                "priority_color":"orange","due_at":"12/12","created_at":"02/11",
                "assigned_name":"Ana","assigned_photo":"a.jpg","title":"Check",
                "title_original":"確認","excerpt":"More","excerpt_original":"  "})")
            << QStringLiteral("42/42 | personal | overdue overdue marked Late | Doing/blue "
                              "High/orange | 12/12/02/11 | Ana/a.jpg | Check/確認 More/More | 11");
        // An id sent as text fills both the number and the text. The original " T " is kept with
        // its blanks but does not count as different from "T", so the first digit is 0. "E" and
        // "e" do differ, so the excerpt alone makes the card translated. The bucket today is
        // marked without being overdue.
        QTest::newRow("only the excerpt translated, today")
            << QByteArray(R"({"id":"7","scope":"official","bucket":"today","title":"T",
                "title_original":" T ","excerpt":"E","excerpt_original":"e"})")
            << QStringLiteral("7/7 | official | today marked  | / / | / | / | T/ T  E/e | 01");
        // Without an id the number is 0 and the text stays empty, so the two forms disagree on
        // purpose in "0/". The scope falls back to official.
        QTest::newRow("an empty task")
            << QByteArray("{}") << QStringLiteral("0/ | official |   | / / | / | / | / / | 00");
        // Plain labels take numbers and flags as text, so 5 and true show up as written. Lists and
        // objects read as empty, and the title_original of 7 leaves the original empty as well.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":[1],"scope":["personal"],"bucket":3,"status_label":5,
                "title":{"x":1},"title_original":7,"excerpt":null,"assigned_name":true})")
            << QStringLiteral("0/ | official | 3  | 5/ / | / | true/ | / / | 00");
    }

    void readsTheRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeRow(TasksRow::fromJson(answerOf(json))), expected);
    }

    void readsTheFiguresAndSections()
    {
        const TasksPage page = TasksPage::fromJson(answerOf(
            R"({"kpis":[{"key":"late","label":"Atrasadas","value":3,"tone":"danger"},
                {"key":"done","value":null},7],
                "sections":[{"key":"today","label":"Hoje","accent":"warning"},{"key":5},"x"]})"));
        // The 7 in the list is no object and is skipped. QCOMPARE leaves the function when the
        // size is wrong, so the indexing below stays in range.
        QCOMPARE(page.kpis.size(), 2);
        QCOMPARE(page.kpis[0].key + u'/' + page.kpis[0].label + u'/' + page.kpis[0].value + u'/' +
                     page.kpis[0].tone,
                 QStringLiteral("late/Atrasadas/3/danger"));
        // A figure whose value is null still shows "0", while the number 3 above reads as "3".
        QCOMPARE(page.kpis[1].value, QStringLiteral("0"));
        QCOMPARE(page.sections.size(), 2);
        QCOMPARE(page.sections[0].key + u'/' + page.sections[0].label + u'/' +
                     page.sections[0].accent,
                 QStringLiteral("today/Hoje/warning"));
        // A numeric key is turned into text, and a section without label or accent is still kept.
        QCOMPARE(page.sections[1].key, QStringLiteral("5"));
    }

    void aBucketChipTakesItsFiguresText()
    {
        const TasksPage page = TasksPage::fromJson(answerOf(
            R"({"kpis":[{"key":"late","label":"Atrasadas"},{"key":"today","label":"Hoje"}]})"));
        // The label is looked up by the figure's key, not by its position; a key that no figure
        // has gives empty text.
        QCOMPARE(page.kpiLabel(QStringLiteral("today")), QStringLiteral("Hoje"));
        QCOMPARE(page.kpiLabel(QStringLiteral("week")), QString());
    }
};

// The test class is defined in this .cpp, so the .moc include has to follow it for Q_OBJECT to
// link.
QTEST_MAIN(TstTasksPage)
#include "tst_tasks_page.moc"
