#include "json_fixture.h"
#include "test_support.h"

#include "screens/monthly_report/model/dpr_kpi_detail_page.h"

#include <QTest>

using namespace area::monthly_report;

namespace {

/// The records page in one line: source, total, pages, summary, partial note and count (~ for
/// none), then each row (label, name, dept, date, photo, section, value, L with its link's route
/// and id when the link is a map, "{}" for an empty one, - without one).
QString link(const DprLink &target)
{
    return target.empty() ? QStringLiteral("{}") : target.route + u'#' + QString::number(target.id);
}

QString describe(const DprKpiDetailPage &page)
{
    QStringList parts{page.source,
                      page.total,
                      QString::number(page.pages),
                      page.sumText,
                      page.partialNote,
                      page.count ? QString::number(*page.count) : QStringLiteral("~")};
    for (const DprKpiDetailRow &r : page.rows)
        parts << QStringList{r.label,     r.name,
                             r.dept,      r.date,
                             r.photo,     r.section,
                             r.valueText, r.hasLink ? u'L' + link(r.link) : QStringLiteral("-")}
                     .join(u',');
    return parts.join(u" | ");
}

} // namespace

/// The key figure records' page type reads its answers: a full one, an empty one, members of
/// another kind (a broken answer reads as empty, it never fails the load), a null count and
/// texts shown as they come, without a widget.
class TstDprKpiDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a server page")
            << QByteArray(R"({"source":"dpr_kpi_details","total":"¥1,200","pages":"3",
                "sum_text":"Soma ¥1,200","partial_note":"Parcial","count":"120",
                "rows":[{"label":"Pedido 7","name":"Ana","dept":"Usinagem","date":"2024-03-07 10:00",
                "photo":"/a.png","section":"Vendas","value_text":"1:30","link":{"route":"order","id":7}},
                {"label":"Pedido 8","link":{}},"x",3]})")
            << QStringLiteral("dpr_kpi_details | ¥1,200 | 3 | Soma ¥1,200 | Parcial | 120 | "
                              "Pedido 7,Ana,Usinagem,2024-03-07 10:00,/a.png,Vendas,1:30,"
                              "Lorder#7 | Pedido 8,,,,,,,L{}");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | 0 |  |  | ~");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"source":["x"],"total":12,"pages":"many","rows":{"label":"a"},
                "count":null,"sum_text":{"a":1}})")
            << QStringLiteral(" | 12 | 0 |  |  | ~");
        QTest::newRow("odd row members")
            << QByteArray(R"({"count":0,"pages":2.7,"rows":[{"label":5,"name":null,
                "value_text":1.5,"link":"order"}]})")
            << QStringLiteral(" |  | 2 |  |  | 0 | 5,,,,,,1.5,-");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"rows":[{"label":"<b>Pedido</b>","name":"<script>x</script>"}]})")
            << QStringLiteral(" |  | 0 |  |  | ~ | <b>Pedido</b>,<script>x</script>,,,,,,-");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DprKpiDetailPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDprKpiDetailPage)
#include "tst_dpr_kpi_detail_page.moc"
