/*
 * Checks how the list page type turns a JSON answer into fields, using no widgets. Each data row
 * pairs an answer with one line of text; the test parses the answer, flattens the page with the
 * describe() overloads and compares the whole line. Since all rows share that format, a change to
 * a separator or section in describe() means changing every expected text. Fields that describe()
 * leaves out are not covered by the comparison.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/monthly_report/model/monthly_report_list_page.h"

#include <QTest>

#include <algorithm>

using namespace area::monthly_report;

namespace {

/// A line in one word: partner, then "=" amount, the flags (c card group, f fixed, m manual,
/// l link to its route) and its children in brackets.
QString describe(const MonthlyReportListLine &line)
{
    // Flags follow in the fixed order c, f, m, l, with the route directly after the l. A line with
    // amount ¥10 that is fixed and links to stock therefore reads "A=¥10flstock".
    QString out = line.partner + u'=' + line.amount;
    if (line.cardGroup)
        out += u'c';
    if (line.fixed)
        out += u'f';
    if (line.manual)
        out += u'm';
    // An empty link adds nothing, so a link of the wrong kind reads the same as none.
    if (!line.link.empty())
        out += u'l' + line.link.route;
    if (!line.children.empty()) {
        QStringList children;
        // Calls itself for each child, so nested card groups show as nested brackets, as in
        // "F=c[G=c[H=]]".
        for (const MonthlyReportListLine &child : line.children)
            children << describe(child);
        out += u'[' + children.join(u',') + u']';
    }
    return out;
}

/// The line list's page in one line: title, month, side, count and total; the labels (sorted);
/// the filters in force; the option counts; the column flags; the pending work; the back link's
/// route; the editor's labels; the groups (label, colour, icon: lines) and the notes.
QString describe(const MonthlyReportListPage &page)
{
    QStringList labels;
    for (auto it = page.labels.begin(); it != page.labels.end(); ++it)
        labels << it.key() + u'=' + it.value();
    // Sorting keeps the expected text independent of the order in which the label container is
    // walked.
    std::sort(labels.begin(), labels.end());
    QStringList groups;
    for (const MonthlyReportListGroup &group : page.groups) {
        QStringList lines;
        for (const MonthlyReportListLine &line : group.rows)
            lines << describe(line);
        groups << group.label + u'/' + group.color + u'/' + group.icon + u':' + lines.join(u',');
    }
    // Yields a character, not a string. The first use is wrapped in QString because adding two
    // such characters would be integer arithmetic.
    const auto flag = [](bool on) { return on ? u'1' : u'0'; };
    // An empty section still leaves its separators, so the position in the line tells which field
    // is meant. The action count appears twice, as the text received and as the number read from
    // it, to show where the two differ.
    return QStringList{page.title + u'/' + page.month + u'/' + page.side + u'/' + page.scope,
                       page.count + u'/' + page.totalLabel,
                       labels.join(u','),
                       page.filterDept + u'/' + page.filterCat + u'/' + page.filterStatus +
                           (page.filtered() ? u'*' : u'-'),
                       QStringLiteral("%1/%2/%3/%4")
                           .arg(page.months.size())
                           .arg(page.deptOptions.size())
                           .arg(page.catOptions.size())
                           .arg(page.statusOptions.size()),
                       QString(flag(page.invoiceColumn)) + flag(page.kindColumn) +
                           flag(page.bankRouteColumn),
                       page.action + u'/' + page.actionLabel + u'/' + page.actionCountText + u'/' +
                           QString::number(page.actionCount),
                       page.reportRoute.route,
                       page.editorDetails + u'/' + page.editorManual,
                       groups.join(u';'),
                       page.notes.join(u',')}
        .join(u" | ");
}

} // namespace

/// The line list's page type reads the answer of the line list: a full page, an empty one,
/// members of another kind (a broken answer reads as empty, it never fails), odd lines and
/// hostile texts, without a widget.
class TstMonthlyReportListPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes valid members with stray ones. The strings among the months, groups and children
        // are skipped, while the number 2 among the notes becomes text. Only a real true sets a
        // column flag, so true, "true" and 1 give "100". Rows given as a string leave their group
        // in place without lines, hence "Vazio//:".
        QTest::newRow("a full page")
            << QByteArray(R"({"title":"Linhas","month":"2025-03","side":"out","scope":"all",
                "count":14,"total_label":"¥1,000","labels":{"back":"Voltar","empty":""},
                "filters":{"dept":"3","cat":"","status":"pending"},
                "months":[{"value":"2025-03","label":"Mar"},"x"],"dept_options":[{"value":"3"}],
                "cat_options":[],"status_options":[{"value":"a"},{"value":"b"}],
                "columns":{"invoice_no":true,"kind":"true","bank_route":1},
                "action":"approve","action_label":"Aprovar","action_count":"4",
                "action_web_url":"/approve","report_route":{"route":"monthly_report"},
                "forecast_editor":{"labels":{"details":"Detalhes","manual":"Manual"}},
                "groups":[{"label":"Produção","color":"\u0023ff0000","icon":"factory",
                  "rows":[{"partner":"A","amount_label":"¥10","fixed":true,
                           "link":{"route":"stock"}},
                          {"partner":"Cartão","card_group":true,"children":[
                            {"partner":"VISA","forecast_manual":true},"x"]}]},
                  "skipped",{"label":"Vazio","rows":"none"}],
                "notes":["Nota 1",2]})")
            << QStringLiteral("Linhas/2025-03/out/all | 14/¥1,000 | back=Voltar,empty= | "
                              "3//pending* | 1/1/0/2 | 100 | approve/Aprovar/4/4 | "
                              "monthly_report | Detalhes/Manual | "
                              "Produção/#ff0000/factory:A=¥10flstock,Cartão=c[VISA=m];"
                              "Vazio//: | Nota 1,2");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral("/// | / |  | //- | 0/0/0/0 | 000 | ///0 |  | / |  | ");
        // JSON that breaks off gives exactly the same text as an empty object.
        QTest::newRow("broken answer")
            << QByteArray("[1,2")
            << QStringLiteral("/// | / |  | //- | 0/0/0/0 | 000 | ///0 |  | / |  | ");
        // A wrong kind empties only its own member. Numbers are the exception where text is
        // expected: the month 202503 is kept as text. The action count "many" stays as text, while
        // its number falls back to 0.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"month":202503,"labels":"Voltar","filters":["3"],
                "months":{"value":"x"},"columns":[true],"action_count":"many",
                "report_route":"monthly_report","forecast_editor":[],"groups":{"rows":[]},
                "notes":"Nota"})")
            << QStringLiteral("/202503// | / |  | //- | 0/0/0/0 | 000 | //many/0 |  | / |  | ");
        // Children count only under a card group and only as an array: B loses C because it is no
        // card group, and D loses E because its children are an object. The count "1e999" is too
        // large for a double, so the number is 0 while the text stays.
        QTest::newRow("odd lines")
            << QByteArray(R"({"groups":[{"label":5,"rows":[{"partner":"A","link":null},
                {"partner":"B","link":"stock","children":[{"partner":"C"}]},
                {"partner":"D","card_group":true,"children":{"partner":"E"}},
                {"partner":"F","card_group":true,"children":[{"partner":"G","card_group":true,
                  "children":[{"partner":"H"}]}]}]}],"action_count":"1e999"})")
            << QStringLiteral("/// | / |  | //- | 0/0/0/0 | 000 | //1e999/0 |  | / | "
                              "5//:A=,B=,D=c,F=c[G=c[H=]] | ");
        // Markup passes through character for character, neither stripped nor escaped, so whatever
        // displays these fields receives the tags as they came.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>x</b>","labels":{"back":"<script>y</script>"},
                "notes":["<i>n</i>"]})")
            << QStringLiteral("<b>x</b>/// | / | back=<script>y</script> | //- | 0/0/0/0 | 000 | "
                              "///0 |  | / |  | <i>n</i>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Comparing one string covers all sections at once, and a failure prints both lines, where
        // the differing section can be found by its position.
        QCOMPARE(describe(MonthlyReportListPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstMonthlyReportListPage)
#include "tst_monthly_report_list_page.moc"
