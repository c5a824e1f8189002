#include "test_support.h"

#include "core/json.h"

class TestJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<bool>("hasNumber");
        QTest::newRow("string") << QByteArray(R"(" 12 ")") << " 12 " << qint64(12) << true;
        QTest::newRow("int") << QByteArray("42") << "42" << qint64(42) << true;
        QTest::newRow("double keeps decimal") << QByteArray("12.0") << "12.0" << qint64(12) << true;
        QTest::newRow("negative fraction") << QByteArray("-2.5") << "-2.5" << qint64(-2) << true;
        QTest::newRow("bool") << QByteArray("true") << "true" << qint64(0) << false;
        QTest::newRow("null") << QByteArray("null") << "" << qint64(0) << false;
        QTest::newRow("object") << QByteArray("{}") << "" << qint64(0) << false;
        QTest::newRow("overflow") << QByteArray("99999999999999999999") << "1e+20" << qint64(0)
                                  << true;
        QTest::newRow("text overflow") << QByteArray(R"("99999999999999999999")")
                                       << "99999999999999999999" << qint64(0) << true;
        QTest::newRow("not a number") << QByteArray(R"("12a")") << "12a" << qint64(0) << false;
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(qint64, whole);
        QFETCH(bool, hasNumber);
        const auto value = kjson::parse(json);
        QVERIFY(value.has_value());
        QCOMPARE(kjson::str(&*value), text);
        QCOMPARE(kjson::integer(&*value), whole);
        QCOMPARE(kjson::num(&*value).has_value(), hasNumber);
    }

    void objectsKeepServerOrderAndMissingMembersReadEmpty()
    {
        const auto value = kjson::parse(R"({"z":1,"a":{"b":[1,"x",null,"y"]}})");
        QVERIFY(value);
        QCOMPARE(kjson::serialize(*value), QByteArray(R"({"z":1,"a":{"b":[1,"x",null,"y"]}})"));
        QVERIFY(!kjson::at(*value, "missing"));
        QCOMPARE(kjson::str(*value, "missing"), QString());
        const auto *a = kjson::obj(kjson::at(*value, "a"));
        QVERIFY(a);
        QCOMPARE(kjson::strings(kjson::at(*a, "b")), (QStringList{"x", "y"}));
        QVERIFY(!kjson::parse("{broken"));
    }

    void numbersBeyondRangeAreWrittenAsNullAndReadBack()
    {
        const auto value = kjson::parse(QByteArray("{\"n\":922337e2368547,\"a\":[-1e999,2.5]}"));
        QVERIFY(value);
        const QByteArray written = kjson::serialize(*value);
        QCOMPARE(written, QByteArray("{\"n\":null,\"a\":[null,2.5E0]}"));
        QVERIFY(kjson::parse(written));
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
