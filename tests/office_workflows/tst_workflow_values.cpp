#include "test_support.h"

#include "core/json.h"
#include "core/session.h"
#include "l10n/extra.h"
#include "screens/office_workflows/model/workflow_values.h"

#include <QTest>

namespace {

kjson::Value parsed(const char *json)
{
    return kjson::parse(QByteArray(json)).value();
}

kjson::Object objectOf(const char *json)
{
    return parsed(json).as_object();
}

} // namespace

class TstWorkflowValues : public QObject {
    Q_OBJECT
    KTestRoot m_root;

private Q_SLOTS:
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("money");
        QTest::newRow("decimal comma") << QByteArray("\"12,5\"") << 12.5 << QStringLiteral("¥13");
        QTest::newRow("blanks") << QByteArray("\" 7 \"") << 7.0 << QStringLiteral("¥7");
        QTest::newRow("letters") << QByteArray("\"abc\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("null") << QByteArray("null") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("true") << QByteArray("true") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("NaN text") << QByteArray("\"NaN\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("inf text") << QByteArray("\"inf\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("too large") << QByteArray("\"1e400\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("number") << QByteArray("3") << 3.0 << QStringLiteral("¥3");
        QTest::newRow("half up") << QByteArray("1234.5") << 1234.5 << QStringLiteral("¥1235");
        QTest::newRow("negative") << QByteArray("-2.6") << -2.6 << QStringLiteral("¥-3");
        QTest::newRow("small negative") << QByteArray("-0.4") << -0.4 << QStringLiteral("¥0");
        QTest::newRow("text half") << QByteArray("\"999.5\"") << 999.5 << QStringLiteral("¥1000");
        QTest::newRow("empty") << QByteArray("\"\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("beyond 64 bits")
            << QByteArray("1e20") << 1e20 << QStringLiteral("¥100000000000000000000");
    }
    void numbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, number);
        QFETCH(QString, money);
        const kjson::Value value = kjson::parse(json).value();
        QCOMPARE(workflow::wn(&value), number);
        QCOMPARE(workflow::money(&value), money);
        QCOMPARE(workflow::wn(nullptr), 0.0);
    }

    void readers()
    {
        const kjson::Value mixed = parsed("[{\"a\":1},3,null,{\"b\":2}]");
        const QList<kjson::Object> maps = workflow::wl(&mixed);
        QCOMPARE(maps.size(), 2);
        QCOMPARE(kjson::integer(maps.at(1), "b"), 2);
        const kjson::Value map = parsed("{\"a\":1}");
        QVERIFY(workflow::wl(&map).isEmpty());
        QCOMPARE(workflow::wm(&map).size(), 1u);
        QVERIFY(workflow::wm(&mixed).empty());
        const kjson::Value three = parsed("3");
        const kjson::Value yes = parsed("true");
        QCOMPARE(workflow::ws(&three), QStringLiteral("3"));
        QCOMPARE(workflow::ws(&yes), QStringLiteral("true"));
        QCOMPARE(workflow::ws(nullptr), QString());
    }

    void keysAndDefaults()
    {
        QCOMPARE(workflow::nativeFieldKey(objectOf("{\"name\":\"tags[]\"}")),
                 QStringLiteral("tags"));
        QCOMPARE(workflow::nativeFieldKey(objectOf("{\"name\":\"x[][]\"}")), QStringLiteral("x[]"));
        QCOMPARE(workflow::nativeFieldKey(objectOf("{\"name\":\"a[b]c\"}")),
                 QStringLiteral("a[b]c"));
        QCOMPARE(workflow::nativeFieldKey(objectOf("{}")), QString());
        const QList<kjson::Object> specs{
            objectOf("{\"name\":\"a\",\"value\":1}"), objectOf("{\"name\":\"b[]\"}"),
            objectOf("{\"name\":\"title\",\"type\":\"i18n\",\"value\":\"Feira\",\"i18n\":\"no\"}"),
            objectOf("{\"name\":\"a\",\"value\":2}")};
        const kjson::Object defaults = workflow::formDefaults(specs);
        QCOMPARE(kjson::serialize(defaults),
                 QByteArray("{\"a\":2,\"b\":null,\"title\":\"Feira\",\"title_i18n\":{}}"));
    }

    void languages()
    {
        const QString pt = QStringLiteral("Cancelar");
        const QString jp = QStringLiteral("キャンセル");
        const QString en = QStringLiteral("Next");
        const QString tl = QStringLiteral("Kanselahin");
        QCOMPARE(workflow::wt(QStringLiteral("pt"), pt, jp, en, tl), pt);
        QCOMPARE(workflow::wt(QStringLiteral("jp"), pt, jp, en, tl), jp);
        QCOMPARE(workflow::wt(QStringLiteral("ja"), pt, jp, en, tl), KExtra::text("ja", en));
        QCOMPARE(workflow::wt(QStringLiteral("en"), pt, jp, en, tl), en);
        QCOMPARE(workflow::wt(QStringLiteral("tl"), pt, jp, en, tl), tl);
        QCOMPARE(workflow::wt(QStringLiteral("es"), pt, jp, en, tl), KExtra::text("es", en));
        QVERIFY(KExtra::text("es", en) != en); // the phrase has a Spanish rendering
    }

    void eventPayload_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("texts");
        QTest::addColumn<QString>("title");
        QTest::newRow("tagalog reads English")
            << "tl" << QByteArray("{\"pt\":\"Feira\",\"en\":\"Fair\"}") << "Fair";
        QTest::newRow("Japanese without its text")
            << "jp" << QByteArray("{\"pt\":\"Feira\",\"en\":\"Fair\"}") << "Velho";
        QTest::newRow("empty map keeps the record") << "pt" << QByteArray("{}") << "Velho";
        QTest::newRow("Spanish looked up as it is")
            << "es" << QByteArray("{\"es\":\"Feria\",\"en\":\"Fair\"}") << "Feria";
    }
    void eventPayload()
    {
        QFETCH(QString, lang);
        QFETCH(QByteArray, texts);
        QFETCH(QString, title);
        const kjson::Object record = objectOf(
            "{\"id\":5,\"revision\":3,\"title\":\"Velho\",\"city\":\"Porto\",\"extra\":true,"
            "\"document\":{\"title\":\"Velho\",\"title_i18n\":{\"pt\":\"Velho\"},\"rows\":[1]}}");
        kjson::Object values = objectOf("{\"start_date\":\"2025-05-10\",\"owner_user_id\":\"12,7\","
                                        "\"team\":[\"3\",\"x\",4],\"budget\":\"9\"}");
        values["title_i18n"] = kjson::parse(texts).value();
        workflow::EventPayloadError error = workflow::EventPayloadError::TeamNotList;
        const kjson::Object payload = workflow::eventFormPayload(record, values, lang, &error);
        QCOMPARE(int(error), int(workflow::EventPayloadError::None));
        QCOMPARE(kjson::str(payload, "action"), QStringLiteral("save"));
        QCOMPARE(kjson::integer(payload, "id"), 5);
        QCOMPARE(kjson::integer(payload, "revision"), 3);
        QVERIFY(kjson::isTrue(kjson::at(payload, "extra")));
        QCOMPARE(kjson::str(payload, "title"), title);
        QCOMPARE(kjson::str(payload, "city"), QStringLiteral("Porto"));
        const kjson::Object document = kjson::object(payload, "document");
        QCOMPARE(kjson::str(document, "title"), title);
        QCOMPARE(kjson::serialize(*kjson::at(document, "rows")), QByteArray("[1]"));
        const QByteArray storedTexts = kjson::serialize(*kjson::at(document, "title_i18n"));
        QCOMPARE(storedTexts, texts == "{}" ? QByteArray("{\"pt\":\"Velho\"}") : texts);
        QCOMPARE(kjson::serialize(*kjson::at(payload, "team")), QByteArray("[3,0,4]"));
        QCOMPARE(kjson::integer(payload, "owner_user_id"), 12);
        QCOMPARE(kjson::str(payload, "start_date"), QStringLiteral("2025-05-10"));
        QVERIFY(kjson::at(payload, "end_date")->is_null());
        QVERIFY(!kjson::at(payload, "budget"));
    }

    void teamThatIsNoList()
    {
        workflow::EventPayloadError error = workflow::EventPayloadError::None;
        const kjson::Object payload = workflow::eventFormPayload(
            objectOf("{\"id\":1}"), objectOf("{\"team\":\"3\"}"), QStringLiteral("pt"), &error);
        QCOMPARE(int(error), int(workflow::EventPayloadError::TeamNotList));
        QVERIFY(payload.empty());
        const kjson::Object none =
            workflow::eventFormPayload(objectOf("{\"id\":1}"), {}, QStringLiteral("pt"), &error);
        QCOMPARE(kjson::serialize(*kjson::at(none, "team")), QByteArray("[]"));
        QCOMPARE(kjson::integer(none, "owner_user_id"), 0);
    }
};

QTEST_MAIN(TstWorkflowValues)
#include "tst_workflow_values.moc"
