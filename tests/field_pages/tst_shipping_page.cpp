#include "core/json_shape.h"
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_pages_model.h"

#include <QTest>

using namespace area::field_pages;

/// The shipping queue's page type reads its answers without a widget: the title, the chosen
/// delivery's code, the queue's rows and the counters, a broken queue included.
class TstShippingPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("'' '' [] 0/0/0");
        QTest::newRow("full")
            << QByteArray(R"({"title":"Shipping","selected":{"code":"D-7"},)"
                          R"("queue":[{"id":7,"code":"D-7","client":"Acme","recipient":"Ana"}],)"
                          R"("counts":{"pending":"3","accepted":2.9,"overdue":1}})")
            << QStringLiteral("'Shipping' 'D-7' [7:D-7:Acme → Ana] 3/2/1");
        // Counters of another kind read as zeros; a counts block that is no map too.
        QTest::newRow("counts of another kind")
            << QByteArray(R"({"counts":{"pending":true,"accepted":"x","overdue":null}})")
            << QStringLiteral("'' '' [] 0/0/0");
        QTest::newRow("counts no map")
            << QByteArray(R"({"counts":[1,2,3]})") << QStringLiteral("'' '' [] 0/0/0");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ShippingPage page = ShippingPage::fromJson(answerOf(json));
        QStringList rows;
        for (const ShippingRow &row : page.queue)
            rows << QString::number(row.id) + u':' + row.code + u':' + row.parties();
        QCOMPARE(QStringLiteral("'%1' '%2' [%3] %4/%5/%6")
                     .arg(page.title, page.selectedCode, rows.join(u','))
                     .arg(page.counts.pending)
                     .arg(page.counts.accepted)
                     .arg(page.counts.overdue),
                 expected);
    }

    void aQueueThatIsNoListFails()
    {
        QVERIFY_THROWS_EXCEPTION(KShapeError,
                                 (void)ShippingPage::fromJson(answerOf(R"({"queue":"x"})")));
        // The counters alone never fail.
        QCOMPARE(
            ShippingCounts::fromJson(answerOf(R"({"queue":"x","counts":{"overdue":4}})")).overdue,
            4);
    }
};

QTEST_MAIN(TstShippingPage)
#include "tst_shipping_page.moc"
