/*
 * Checks how JSON answers are read into a stocktake page. Each table row pairs an answer with one
 * line of text; the test parses the answer, `describe` flattens the resulting page into such a
 * line, and the two are compared. A change in any field that `describe` prints therefore shows up
 * as a difference in text, and a new field stays unchecked until it is added there and to the
 * expected lines.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/stock/model/stocktake_page.h"

#include <QTest>

namespace {

QString numberText(const std::optional<double> &number)
{
    // A missing number prints as "none", so it cannot be mistaken for a 0 the server sent.
    return number ? QString::number(*number) : QStringLiteral("none");
}

/// A stocktake page in one line: the filters it echoes, the labels of its kpis, choices and
/// fiscal periods, each row (its id text, record id or "none", name and stock text), then the
/// paging (label, showing, applied page, current and total pages, each page button).
QString describe(const StocktakePage &page)
{
    // Five empty filters still leave their four separators, which is why the expected lines of
    // bare answers begin with "////".
    QStringList parts{
        QStringList{page.search, page.stockType, page.period, page.startDate, page.endDate}.join(
            u'/')};
    QStringList list;
    for (const StocktakeKpi &kpi : page.kpis)
        list << kpi.label + u'=' + kpi.value + u'/' + kpi.note + u'/' + kpi.color;
    // Choices and fiscal periods share one list with the kpis, so the prefixes "t" and "f" tell
    // them apart.
    for (const StocktakeChoice &choice : page.types)
        list << u't' + choice.label + u'=' + choice.value;
    for (const StocktakeFiscalPeriod &period : page.fiscalPeriods)
        list << u'f' + period.label + u'/' + period.fiscalYear + u'/' + period.start + u'-' +
                    period.end;
    parts << list.join(u',');
    list.clear();
    for (const StocktakeRow &row : page.rows)
        list << row.id + u'#' +
                    (row.recordId ? QString::number(*row.recordId) : QStringLiteral("none")) +
                    u'/' + row.itemName + u'/' + row.stockText;
    parts << list.join(u',');
    list.clear();
    for (const StocktakePageButton &button : page.pages)
        list << button.text + u'=' + QString::number(button.number);
    parts << QStringList{page.pageLabel,
                         page.showing,
                         QString::number(page.appliedPage),
                         numberText(page.currentPage),
                         numberText(page.totalPages),
                         list.join(u',')}
                 .join(u'/');
    return parts.join(u" | ");
}

} // namespace

/// The stocktake page type reads what the server sends however it sends it: numbers as
/// numbers or texts, members that are missing, null or of another kind.
class TstStocktakePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryKindOfMember_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The kpi "x" is no object and is skipped, and the number 12 is read as text. The page
        // button "…" has no number and gets -1, while "2" in text gets 2.
        QTest::newRow("a full page")
            << QByteArray(R"({"filters":{"q":"bolt","stock_type":"raw","period":"custom",
                "start_date":"2026-01-01","end_date":"2026-01-31"},
                "kpis":[{"label":"Items","value":12,"note":"n","color":"blue"},"x"],
                "types":[{"label":"Raw","value":"raw"}],
                "fiscal_periods":[{"label":"FY","fiscal_year":2026,"start":"01","end":"12"}],
                "rows":[{"id":7,"item_name":"Bolt","stock_label":"3","unit_type":"pcs"}],
                "pagination":{"label":"Page","showing":"1-1","page":2,"total_pages":3,
                "pages":[1,"2","…"]}})")
            << QStringLiteral("bolt/raw/custom/2026-01-01/2026-01-31 | "
                              "Items=12/n/blue,tRaw=raw,fFY/2026/01-12 | 7#7/Bolt/3 pcs | "
                              "Page/1-1/2/2/3/1=1,2=2,…=-1");
        // The applied page falls back to 1, whereas the current and total pages stay absent.
        QTest::newRow("an empty answer")
            << QByteArray("{}") << QStringLiteral("//// |  |  | //1/none/none/");
        // The id "7" is kept as text but gives no record id, and the page "2" sets the applied
        // page but not the current one. An empty stock label leaves the unit alone, without a
        // leading blank.
        QTest::newRow("numbers in text")
            << QByteArray(R"({"rows":[{"id":"7","stock_label":"","unit_type":"kg"}],
                "pagination":{"page":"2","total_pages":"3"}})")
            << QStringLiteral("//// |  | 7#none//kg | //2/none/none/");
        // Nulls read like missing members, yet a row made of nulls is still a row.
        QTest::newRow("null members")
            << QByteArray(R"({"filters":null,"kpis":null,"rows":[{"id":null,"item_name":null}],
                "pagination":{"page":null,"total_pages":null,"pages":null}})")
            << QStringLiteral("//// |  | #none// | //1/none/none/");
        // The id `true` becomes the text "true", a list as a name becomes empty, and the row 3 is
        // skipped because it is no object.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"filters":["q"],"kpis":{"label":"x"},"rows":[{"id":true,
                "item_name":["x"]},3],"pagination":{"page":{},"total_pages":[3],"pages":"1"}})")
            << QStringLiteral("//// |  | true#none// | //1/none/none/");
        // Fractions are cut off, not rounded: 7.9 gives record id 7 and 2.5 gives applied page 2.
        // The id text and the current and total pages keep the fraction.
        QTest::newRow("a whole page in a real")
            << QByteArray(R"({"rows":[{"id":7.9}],"pagination":{"page":2.5,"total_pages":3.5}})")
            << QStringLiteral("//// |  | 7.9#7// | //2/2.5/3.5/");
    }
    void readsEveryKindOfMember()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StocktakePage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstStocktakePage)
#include "tst_stocktake_page.moc"
