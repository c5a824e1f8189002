#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_stock/model/dadi_stock_qr_page.h"

#include <QTest>

namespace {

QString idsOf(const QList<kjson::Object> &rows)
{
    QStringList out;
    for (const kjson::Object &row : rows)
        out << kjson::str(row, "id");
    return out.join(u',');
}

/// A stock lookup in one line: ok and error, the item's id, the candidates, the count shown,
/// can_manage and the history entries.
QString describe(const DadiStockQrPage &page)
{
    return QStringList{(page.ok ? QStringLiteral("ok") : QStringLiteral("refused")) + u'/' +
                           page.error,
                       page.item ? kjson::str(*page.item, "id") : QStringLiteral("no item"),
                       idsOf(page.candidates),
                       page.totalMatches.value_or(QStringLiteral("-")),
                       page.canManage ? QStringLiteral("manage") : QStringLiteral("-"),
                       idsOf(page.history)}
        .join(u" | ");
}

} // namespace

/// The floor stock lookup's page type reads its answers: an item, candidates, a refusal, an
/// empty answer, members of another kind (a broken answer reads as empty, it never fails the
/// load) and hostile texts, without a widget.
class TstDadiStockQrPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("an item")
            << QByteArray(R"({"ok":true,"item":{"id":12,"name":"Chapa"},"can_manage":true,
                "history":[{"id":1},{"id":2},"x"]})")
            << QStringLiteral("ok/ | 12 |  | - | manage | 1,2");
        QTest::newRow("candidates with a count")
            << QByteArray(
                   R"({"ok":true,"candidates":[{"id":3},{"id":4}],"total_matches":"2 de 9"})")
            << QStringLiteral("ok/ | no item | 3,4 | 2 de 9 | - | ");
        QTest::newRow("a count as a number")
            << QByteArray(R"({"ok":true,"candidates":[{"id":3}],"total_matches":9})")
            << QStringLiteral("ok/ | no item | 3 | 9 | - | ");
        QTest::newRow("a refusal")
            << QByteArray(R"({"ok":false,"error":"Não encontrado"})")
            << QStringLiteral("refused/Não encontrado | no item |  | - | - | ");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("refused/ | no item |  | - | - | ");
        QTest::newRow("no JSON") << QByteArray("[")
                                 << QStringLiteral("refused/ | no item |  | - | - | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ok":"true","item":[12],"candidates":{"id":3},"total_matches":null,
                "can_manage":1,"history":"x"})")
            << QStringLiteral("refused/ | no item |  | - | - | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"ok":true,"error":"<b>x</b>","item":{"id":"<i>7</i>"},
                "total_matches":{"n":1}})")
            << QStringLiteral("ok/<b>x</b> | <i>7</i> |  | {\u0022n\u0022:1} | - | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiStockQrPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDadiStockQrPage)
#include "tst_dadi_stock_qr_page.moc"
