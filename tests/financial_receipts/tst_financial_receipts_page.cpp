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

    void keepsTheAnswerForTheEditor()
    {
        const kjson::Object answer = answerOf(R"({"title":"Recibos","labels":{"a":"b"}})");
        QCOMPARE(FinancialReceiptsPage::fromJson(answer).answer, answer);
    }
};

QTEST_MAIN(TstFinancialReceiptsPage)
#include "tst_financial_receipts_page.moc"
