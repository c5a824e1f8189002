#include "test_support.h"

#include "screens/dadi_ticket/model/ticket_args.h"

#include <QTest>

/// The work-order screen's arguments: the values its openers send, and how values read back.
class TstTicketArgs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesOfTheOpeners_data()
    {
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<qint64>("ticketId");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("action"); // "<none>" when none
        QTest::addColumn<qint64>("material");
        QTest::addColumn<QString>("open"); // "<none>" when none
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("station with an action")
            << QByteArray(R"({"lang":"jp","ticketId":7,"step":"cut","action":"start",)"
                          R"("stepKey":"cut-1","focusMaterialId":3})")
            << qint64(7) << "cut"
            << "start" << qint64(3) << "<none>"
            << QByteArray(R"({"lang":"jp","ticketId":7,"step":"cut","action":"start",)"
                          R"("stepKey":"cut-1","focusMaterialId":3})");
        // A null action reads as no value and is written as null again, while the absent stepKey
        // and focusMaterialId come out with their defaults, "" and 0.
        QTest::newRow("no action is null")
            << QByteArray(R"({"lang":"pt","ticketId":4,"step":"weld","action":null})") << qint64(4)
            << "weld"
            << "<none>" << qint64(0) << "<none>"
            << QByteArray(R"({"lang":"pt","ticketId":4,"step":"weld","action":null,)"
                          R"("stepKey":"","focusMaterialId":0})");
        // Unlike action, which is written as null when absent, "open" appears in the written text
        // just when it has a value, as it does here.
        QTest::newRow("automated run on a tab")
            << QByteArray(R"({"ticketId":9,"open":"files"})") << qint64(9) << ""
            << "<none>" << qint64(0) << "files"
            << QByteArray(R"({"lang":"","ticketId":9,"step":"","action":null,"stepKey":"",)"
                          R"("focusMaterialId":0,"open":"files"})");
        // Reading converts between kinds: the text "12" gives 12, the number 5 gives "5", and 2.7
        // is cut to 2 instead of being rounded to 3.
        QTest::newRow("loose kinds")
            << QByteArray(R"({"ticketId":"12","step":5,"focusMaterialId":2.7})") << qint64(12)
            << "5"
            << "<none>" << qint64(2) << "<none>"
            << QByteArray(R"({"lang":"","ticketId":12,"step":"5","action":)"
                          R"(null,"stepKey":"","focusMaterialId":2})");
        // A map or a list in place of a plain value falls back to a default. For action that
        // default is an empty text, not none, so it is written as "" and not as null.
        QTest::newRow("broken values")
            << QByteArray(R"({"ticketId":{"id":1},"step":[1],"action":[2]})") << qint64(0) << ""
            << "" << qint64(0) << "<none>"
            << QByteArray(R"({"lang":"","ticketId":0,"step":"",)"
                          R"("action":"","stepKey":"","focusMaterialId":0})");
    }
    void valuesOfTheOpeners()
    {
        QFETCH(QByteArray, values);
        QFETCH(qint64, ticketId);
        QFETCH(QString, step);
        QFETCH(QString, action);
        QFETCH(qint64, material);
        QFETCH(QString, open);
        QFETCH(QByteArray, written);
        const std::optional<kjson::Value> parsed = kjson::parse(values);
        QVERIFY(parsed && parsed->is_object());
        const DadiTicketArgs args = DadiTicketArgs::fromValues(parsed->get_object());
        QCOMPARE(args.ticketId, ticketId);
        QCOMPARE(args.step, step);
        QCOMPARE(args.action.value_or(QStringLiteral("<none>")), action);
        QCOMPARE(args.focusMaterialId, material);
        QCOMPARE(args.open.value_or(QStringLiteral("<none>")), open);
        // Compares serialized bytes, so the order of the keys counts as much as their values.
        QCOMPARE(kjson::serialize(args.toValues()), written);
    }
};

// Runs without a GUI application, which is enough because no widget is created here.
QTEST_GUILESS_MAIN(TstTicketArgs)
#include "tst_ticket_args.moc"
