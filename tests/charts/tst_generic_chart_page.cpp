/*
 * Feeds small JSON answers to GenericChartPage::fromJson and checks what is read from them.
 * describe() flattens a page into one text line, so a table row can pair raw JSON with the whole
 * expected reading and a failed compare shows which part moved. Word lookup through t() is not in
 * that line and has its own test.
 */
#include "json_fixture.h"

#include "screens/charts/model/generic_chart_page.h"

#include <QTest>

namespace {

// An empty list gives an empty string, so a page without daily figures prints its four series as
// three bare semicolons.
QString series(const QList<double> &values)
{
    QStringList out;
    for (double v : values)
        out << QString::number(v);
    return out.join(u',');
}

/// A chart page in one line: flags (E empty, A amounts, S by status), currency, mode, the
/// periods, totals and change, the daily captions and series, then the breakdown.
QString describe(const GenericChartPage &p)
{
    // The QString around the first flag matters: without it the char16_t values would be added as
    // integers instead of joined as text.
    QStringList parts{QString(p.empty ? u'E' : u'-') + (p.hasAmount ? u'A' : u'-') +
                          (p.byStatus ? u'S' : u'-'),
                      p.currency + u'/' + p.mode,
                      p.currentLabel + u'/' + p.previousLabel,
                      QStringLiteral("%1:%2 %3:%4 %5:%6")
                          .arg(p.currentTotals.count)
                          .arg(p.currentTotals.amount)
                          .arg(p.previousTotals.count)
                          .arg(p.previousTotals.amount)
                          .arg(p.deltaPct.count)
                          .arg(p.deltaPct.amount),
                      p.dailyLabels.join(u','),
                      series(p.daily.currentCount) + u';' + series(p.daily.previousCount) + u';' +
                          series(p.daily.currentAmount) + u';' + series(p.daily.previousAmount)};
    // Rows go last because their number varies; with none, the line ends after the daily series.
    for (const ChartBreakdownRow &r : p.breakdown)
        parts << QStringLiteral("%1=%2/%3:%4/%5")
                     .arg(r.label)
                     .arg(r.current.count)
                     .arg(r.current.amount)
                     .arg(r.previous.count)
                     .arg(r.previous.amount);
    return parts.join(u" | ");
}

} // namespace

class TstGenericChartPage : public QObject {
    Q_OBJECT
private slots:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A value that does not read keeps its place in a list: the null caption prints blank and
        // "x" in current_count becomes 0, giving 1,0,2.5. The text entry in status_breakdown is
        // dropped instead. Ana stays out because status rows win when there are some.
        QTest::newRow("whole") << QByteArray(R"({"t":{"records":"Registros"},"chart":{
            "has_amount":true,"currency":"¥","mode":"month",
            "periods":{"current":{"label":"Mar"},"previous":{"label":"Fev"}},
            "totals":{"current":{"count":12,"amount":"3400"},"previous":{"count":9},
            "delta_pct":{"count":33.3,"amount":-5}},
            "daily":{"labels":["1",2,null],"current_count":[1,"x",2.5],"previous_count":[0],
            "current_amount":[100],"previous_amount":[]},
            "status_breakdown":[{"label":"Ok","current_count":3,"previous_amount":7},"x"],
            "responsible_breakdown":[{"label":"Ana"}]}})")
                               << QStringLiteral("-AS | ¥/month | Mar/Fev | 12:3400 9:0 33.3:-5 | "
                                                 "1,2, | 1,0,2.5;0;100; | Ok=3/0:0/7");
        // An empty status list hands over to the responsible rows and leaves S off. The count sent
        // as text, "2", still reads as 2.
        QTest::newRow("by person when no status rows")
            << QByteArray(R"({"chart":{"empty":true,"status_breakdown":[],
                "responsible_breakdown":[{"label":"Ana","previous_count":"2"}]}})")
            << QStringLiteral("E-- | / | / | 0:0 0:0 0:0 |  | ;;; | Ana=0/0:2/0");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("--- | / | / | 0:0 0:0 0:0 |  | ;;;");
        // A container of the wrong kind reads as if it were absent, and has_amount needs a real
        // boolean: the text "true" leaves A off.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"t":[1],"chart":{"periods":"x","totals":[1],"daily":{"labels":"a",
                "current_count":{"a":1}},"status_breakdown":{"label":"x"},"has_amount":"true"}})")
            << QStringLiteral("--- | / | / | 0:0 0:0 0:0 |  | ;;;");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GenericChartPage::fromJson(answerOf(json))), expected);
    }

    void wordsFallBackToTheirKey()
    {
        const GenericChartPage page =
            GenericChartPage::fromJson(answerOf(R"({"t":{"value":"Valor","blank":""}})"));
        QCOMPARE(page.t(QStringLiteral("value")), QStringLiteral("Valor"));
        // An empty translation counts as missing, so the caller gets the key rather than a blank.
        QCOMPARE(page.t(QStringLiteral("blank")), QStringLiteral("blank"));
        QCOMPARE(page.t(QStringLiteral("missing")), QStringLiteral("missing"));
    }
};

QTEST_MAIN(TstGenericChartPage)
#include "tst_generic_chart_page.moc"
