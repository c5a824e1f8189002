#include "json_fixture.h"
#include "test_support.h"

#include "screens/financial_receipts/model/financial_receipts_page.h"

#include <QTest>

using namespace receipts;

namespace {

/// A receipts page in one line: title/subtitle/month, the rights (create, edit, delete), a
/// label and a month label, the row and window counts, the sums, the departments, the totals
/// by department (whether there) and where back leads.
QString describe(const FinancialReceiptsPage &page)
{
    QString rights;
    for (const char *right : {"create", "edit", "delete"})
        rights += page.can(QString::fromLatin1(right)) ? u'+' : u'-';
    QStringList departments;
    for (const auto &[code, name] : page.departments)
        departments << code + u'=' + name;
    return QStringList{page.title + u'/' + page.subtitle + u'/' + page.month,
                       rights,
                       page.label("empty") + u'/' + page.monthLabel("l_kpi_total"),
                       QString::number(page.rows.size()) + u'/' +
                           QString::number(page.windows.size()),
                       page.sumAmount + u'/' + page.sumCount,
                       departments.join(u','),
                       page.deptMonths ? QStringLiteral("dept") : QStringLiteral("-"),
                       page.backRoute + u'/' + QString::number(page.backArgs.size())}
        .join(u" | ");
}

/// Amounts by department in one text, keys sorted: key=amount.
QString amounts(const QHash<QString, double> &by)
{
    QStringList keys = by.keys();
    keys.sort();
    QStringList out;
    for (const QString &key : keys)
        out << key + u'=' + QString::number(by.value(key));
    return out.join(u',');
}

/// A card window in one text: label start~end, U for an unset closing day, the day's text and
/// number, the amounts by department and the total.
QString describe(const CardWindow &w)
{
    return QStringLiteral("%1 %2~%3 %4 %5/%6 {%7} %8")
        .arg(w.label, w.start, w.end, w.unset ? QStringLiteral("U") : QStringLiteral("-"),
             w.closeDayText)
        .arg(w.closeDay)
        .arg(amounts(w.by))
        .arg(w.total);
}

/// A department table in one text: the columns, each month with its cards, the totals.
QString describe(const DeptTable &table)
{
    QStringList columns;
    for (const auto &[key, name] : table.columns)
        columns << key + u'=' + name;
    QStringList months;
    for (const DeptMonth &m : table.months) {
        QStringList cards;
        for (const CardWindow &card : m.cards)
            cards << describe(card);
        months << QStringLiteral("%1{%2}%3[%4]")
                      .arg(m.month, amounts(m.by))
                      .arg(m.total)
                      .arg(cards.join(u';'));
    }
    return QStringLiteral("%1 | %2 | {%3} %4")
        .arg(columns.join(u','), months.join(u','), amounts(table.totals))
        .arg(table.all);
}

/// The department totals in one text: the whole table, then each group's.
QString describe(const DeptTotals &totals)
{
    QStringList parts{describe(totals.whole)};
    if (totals.grouped)
        parts << QStringLiteral("grouped");
    for (const DeptGroup &group : totals.groups)
        parts << group.kind + u':' + describe(group.table);
    return parts.join(u" || ");
}

} // namespace

/// The receipts page type reads its answers: a full page, an empty one, members of another kind
/// (a broken answer reads as empty or the defaults, it never fails the load) and texts as they
/// come, without a widget; the answer itself goes on to the editor as it came.
class TstFinancialReceiptsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page")
            << QByteArray(R"({"title":"Recibos","subtitle":"Maio","month":"2026-05",
                "can":{"create":true,"edit":1,"delete":"true"},"labels":{"empty":"Nada"},
                "month_labels":{"l_kpi_total":"Total"},"rows":[{"id":1},{"id":2},3],
                "windows":[{"label":"A"}],"sums":{"amount":1234.5,"count":2},
                "departments":{"all":"Todos","d1":"Loja"},"dept_months":{},
                "back":{"route":"home","args":{"a":1}}})")
            << QStringLiteral("Recibos/Maio/2026-05 | +-- | Nada/Total | 2/1 | 1,234.5/2 | "
                              "all=Todos,d1=Loja | dept | home/1");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("// | --- | / | 0/0 | 0/ |  | - | /0");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"can":[true],"labels":"x","rows":{"id":1},
                "windows":null,"sums":[1],"departments":["a"],"dept_months":[1],
                "back":"home"})")
            << QStringLiteral("// | --- | / | 0/0 | 0/ |  | - | /0");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>Recibos</b>","departments":{"d":"<i>x</i>"}})")
            << QStringLiteral("<b>Recibos</b>// | --- | / | 0/0 | 0/ | d=<i>x</i> | - | /0");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FinancialReceiptsPage::fromJson(answerOf(json))), expected);
    }

    /// The card windows of the month bar: days as month/day, the closing day as written and
    /// as a number, unset only for the literal true; windows that are not maps are skipped.
    void readsTheWindows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("windows")
            << QByteArray(R"({"windows":[{"label":"VISA","start":"2025-03-16","end":"2025-04-15",
                "close_day":"15"},{"label":"AMEX","close_day":31,"unset":true},{"unset":1,
                "close_day":"abc","start":"2025/03/16"},"x"]})")
            << QStringLiteral("VISA 3/16~4/15 - 15/15 {} 0;AMEX ~ U 31/31 {} 0;"
                              " 2025/03/16~ - abc/0 {} 0");
        QTest::newRow("broken: windows of another kind")
            << QByteArray(R"({"windows":{"label":"VISA"}})") << QString();
    }
    void readsTheWindows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList windows;
        for (const CardWindow &window : FinancialReceiptsPage::fromJson(answerOf(json)).windows)
            windows << describe(window);
        QCOMPARE(windows.join(u';'), expected);
    }

    /// The totals by department: the columns in the server's order ("unclassified" only with
    /// a total above 0), amounts read tolerantly, the groups in their fixed order.
    void readsTheDepartmentTotals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one table")
            << QByteArray(R"({"dept_months":{"depts":{"b":"B","unclassified":"Sem","a":"A"},
                "totals":{"a":"1,500","b":"1500","unclassified":0,"_all":1500},
                "months":[{"month":"2025-04","by":{"b":1500,"a":true},"total":"1500",
                "cards":[{"brand":"VISA","start":"2025-03-16","end":"2025-04-15",
                "close_day":24.5,"by":{"b":500},"total":500},{"brand":"AMEX","by":"x"},2]},
                "x"]}})")
            << QStringLiteral("b=B,a=A | 2025-04{a=0,b=1500}1500[VISA 3/16~4/15 - 24.5/24.5 "
                              "{b=500} 500;AMEX ~ - /0 {} 0] | {_all=1500,a=0,b=1500,"
                              "unclassified=0} 1500");
        QTest::newRow("unclassified with a total")
            << QByteArray(R"({"dept_months":{"depts":{"unclassified":"Sem"},
                "totals":{"unclassified":"5"}}})")
            << QStringLiteral("unclassified=Sem |  | {unclassified=5} 0");
        QTest::newRow("groups in their order, others left out")
            << QByteArray(R"({"dept_months":{"depts":{"a":"A"},"months":[],
                "groups":{"other":{},"unclassified":{},"card":{"months":[{"month":"2025-04",
                "by":{"a":7},"total":7}],"totals":{"a":7,"_all":7}},"cash":[1]}}})")
            << QStringLiteral("a=A |  | {} 0 || grouped || card:a=A | 2025-04{a=7}7[] | "
                              "{_all=7,a=7} 7 || unclassified:a=A |  | {} 0");
        QTest::newRow("broken: members of another kind")
            << QByteArray(R"({"dept_months":{"depts":["a"],"totals":"x","months":{"month":1},
                "groups":[1]}})")
            << QStringLiteral(" |  | {} 0");
    }
    void readsTheDepartmentTotals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const FinancialReceiptsPage page = FinancialReceiptsPage::fromJson(answerOf(json));
        QVERIFY(page.deptMonths);
        QCOMPARE(describe(*page.deptMonths), expected);
    }

    void keepsTheAnswerForTheEditor()
    {
        const kjson::Object answer = answerOf(R"({"title":"Recibos","labels":{"a":"b"}})");
        QCOMPARE(FinancialReceiptsPage::fromJson(answer).answer, answer);
    }
};

QTEST_MAIN(TstFinancialReceiptsPage)
#include "tst_financial_receipts_page.moc"
