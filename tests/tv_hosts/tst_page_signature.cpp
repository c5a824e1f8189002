// The signature the TV sources read of a page answer (`sig`, `same`) from complete, partial,
// wrongly typed and broken answers, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tv_hosts/model/page_signature.h"

#include <QTest>

// Feeds small JSON bodies through answerOf() and TvPageSignature::fromJson() and compares the two
// fields read with the expected ones, so that a broken or oddly typed answer is shown to give an
// empty signature and "not the same".
class TstPageSignature : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("sig");
        QTest::addColumn<bool>("same");
        QTest::newRow("no json") << QByteArray("{") << QString() << false;
        QTest::newRow("empty") << QByteArray("{}") << QString() << false;
        QTest::newRow("changed") << QByteArray("{\"sig\": \"a1\", \"page\": {}}") << "a1" << false;
        QTest::newRow("same") << QByteArray("{\"same\": true, \"sig\": \"a1\"}") << "a1" << true;
        // A number is read as its decimal text, so 42 gives "42", while the list in the next row
        // gives an empty string.
        QTest::newRow("a number") << QByteArray("{\"sig\": 42}") << "42" << false;
        QTest::newRow("wrong kinds")
            << QByteArray("{\"sig\": [1], \"same\": \"true\"}") << QString() << false;
        // The number 1 does not count as true, just as the text "true" does not in the row above.
        QTest::newRow("null") << QByteArray("{\"sig\": null, \"same\": 1}") << QString() << false;
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, sig);
        QFETCH(bool, same);
        const TvPageSignature read = TvPageSignature::fromJson(answerOf(json));
        QCOMPARE(read.sig, sig);
        QCOMPARE(read.same, same);
    }
};

QTEST_GUILESS_MAIN(TstPageSignature)
#include "tst_page_signature.moc"
