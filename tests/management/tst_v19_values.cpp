/*
 * Pins how loosely typed JSON turns into the texts, integers, colours, maps, labels, months and
 * step stamps that the management pages show. Most tests parse a small JSON text, pass a pointer
 * to the value, or null for no value, and compare the result with a table row. Bad input is
 * expected to yield a fallback and not an error. The failure texts alone need a screen
 * environment, because they compare with a translated string.
 */
#include "screen_test_env.h"

#include "core/api_error.h"
#include "l10n/s.h"
#include "screens/management/model/v19_values.h"

#include <QTest>

/// The management pages' tolerant readers, their stamps and the month step.
class TstV19Values : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives one value and both readings of it. The text reading writes scalars out, the
    // integer reading gives 0 for whatever is not a whole number in the qint64 range, apart from
    // JSON fractions, which are truncated.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json"); // "" for no value
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::newRow("absent") << QByteArray() << QString() << qint64(0);
        QTest::newRow("null") << QByteArray("null") << QString() << qint64(0);
        QTest::newRow("digits") << QByteArray("\"12\"") << "12" << qint64(12);
        QTest::newRow("number truncated") << QByteArray("12.9") << "12.9" << qint64(12);
        // Truncation goes towards zero: -3.7 gives -3, where rounding down would give -4.
        QTest::newRow("negative truncated") << QByteArray("-3.7") << "-3.7" << qint64(-3);
        // A fraction inside a text is not truncated as a JSON number is: "12.5" reads as 0, while
        // 12.9 above reads as 12.
        QTest::newRow("decimal text") << QByteArray("\"12.5\"") << "12.5" << qint64(0);
        // A qint64 ends near 9.2e18, and converting a larger double to it is undefined in C++, so
        // the range has to be checked before the cast.
        QTest::newRow("beyond the range") << QByteArray("1e30") << "1e+30" << qint64(0);
        // This is 2^64 - 1: it fits an unsigned 64-bit integer, so its text stays exact, but not a
        // signed one, so the integer is 0.
        QTest::newRow("beyond 64 bits")
            << QByteArray("18446744073709551615") << "18446744073709551615" << qint64(0);
        QTest::newRow("text beyond the range")
            << QByteArray("\"99999999999999999999\"") << "99999999999999999999" << qint64(0);
        QTest::newRow("flag") << QByteArray("true") << "true" << qint64(0);
        // The leading 5 does not count: the whole text must be a number.
        QTest::newRow("letters") << QByteArray("\"5a\"") << "5a" << qint64(0);
        QTest::newRow("map") << QByteArray("{\"a\":1}") << QString() << qint64(0);
        QTest::newRow("list") << QByteArray("[1]") << QString() << qint64(0);
    }
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        std::optional<kjson::Value> value;
        // Empty bytes stand for a missing value and are not parsed, so the readers below receive a
        // null pointer, unlike the "null" row, which passes a real JSON null.
        if (!json.isEmpty())
            value = kjson::parse(json).value();
        const kjson::Value *v = value ? &*value : nullptr;
        QCOMPARE(kjson::str(v), text);
        QCOMPARE(kjson::integer(v), integer);
    }

    // A colour is exactly six hex digits with an optional #; the other rows expect the default
    // slate.
    void colours_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QColor>("colour");
        const QColor blue(0x1E, 0x5D, 0xC8);
        const QColor slate(0x64, 0x74, 0x8B);
        QTest::newRow("with #") << QByteArray("\"#1E5DC8\"") << blue;
        QTest::newRow("without #") << QByteArray("\"1E5DC8\"") << blue;
        QTest::newRow("lower case") << QByteArray("\"#1e5dc8\"") << blue;
        QTest::newRow("three digits") << QByteArray("\"#FFF\"") << slate;
        QTest::newRow("empty") << QByteArray("\"\"") << slate;
        QTest::newRow("not hex") << QByteArray("\"GGGGGG\"") << slate;
        // Six characters long, and a number parser that accepts a sign would take it, so each
        // character has to be a hex digit.
        QTest::newRow("signed") << QByteArray("\"+1E5DC\"") << slate;
        QTest::newRow("with alpha") << QByteArray("\"#801E5DC8\"") << slate;
        // A JSON number is read through its digits as text: 123456 becomes 12, 34, 56 in hex, not
        // the number's own value in hex.
        QTest::newRow("number") << QByteArray("123456") << QColor(0x12, 0x34, 0x56);
        QTest::newRow("null") << QByteArray("null") << slate;
    }
    void colours()
    {
        QFETCH(QByteArray, json);
        QFETCH(QColor, colour);
        const kjson::Value value = kjson::parse(json).value();
        const QColor read = v19color(&value);
        QCOMPARE(read, colour);
        QCOMPARE(read.alpha(), 255);
        // The second argument replaces slate as the fallback, here for a missing value.
        QCOMPARE(v19color(nullptr, Qt::red), QColor(Qt::red));
    }

    void mapsAndLists()
    {
        // Of the six elements just the two direct maps are kept. The map inside the nested list is
        // not searched for, so "c" must not add a third.
        const kjson::Value list =
            kjson::parse("[{\"a\":1},\"x\",3,{\"b\":2},null,[{\"c\":3}]]").value();
        const QList<kjson::Object> maps = kjson::objects(&list);
        QCOMPARE(maps.size(), 2);
        QCOMPARE(kjson::integer(maps[0], "a"), 1);
        QCOMPARE(kjson::integer(maps[1], "b"), 2);
        const kjson::Value text = kjson::parse("\"x\"").value();
        QVERIFY(kjson::objects(&text).isEmpty());
        QVERIFY(kjson::objects(nullptr).isEmpty());
        const kjson::Value map = kjson::parse("{\"k\":\"v\"}").value();
        // object() hands out a copy and obj() a pointer to the value's own map, so the change
        // below must not show through the original.
        kjson::Object copy = kjson::object(&map);
        copy["k"] = "changed";
        QCOMPARE(kjson::str(*kjson::obj(&map), "k"), QStringLiteral("v"));
        QVERIFY(kjson::object(&list).empty());
        QVERIFY(kjson::object(nullptr).empty());
    }

    // A page's labels read once answer as the map they came in answered each key: every kind
    // of member, a repeated key, a missing key, and a value that is no map (no labels).
    void labelsReadAsTheirMapRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("every kind")
            << QByteArray(R"({"t":"Pagar","n":12,"r":2.5,"big":1e400,"f":true,"z":null,"e":"",)"
                          R"("l":[1],"m":{"x":"y"},"blank":" ","jp":"承認"})");
        // The check compares both readers with each other, so they must agree on which of the two
        // members wins.
        QTest::newRow("a repeated key") << QByteArray(R"({"t":"first","t":"second"})");
        QTest::newRow("a list") << QByteArray(R"(["t"])");
        QTest::newRow("a text") << QByteArray(R"("t")");
        QTest::newRow("null") << QByteArray("null");
    }
    void labelsReadAsTheirMapRead()
    {
        QFETCH(QByteArray, json);
        const kjson::Value value = kjson::parse(json).value();
        const V19Labels labels(&value);
        const kjson::Object map = kjson::object(&value);
        // Includes "x", which exists just inside the nested map "m" and so must read as missing,
        // and the empty key.
        for (const char *key :
             {"t", "n", "r", "big", "f", "z", "e", "l", "m", "blank", "jp", "x", "absent", ""})
            QCOMPARE(labels[key], kjson::str(map, key));
        QCOMPARE(V19Labels()["t"], QString());
        QCOMPARE(V19Labels(nullptr)["t"], QString());
    }

    void failureTexts()
    {
        // Built before the lookup below, so that the common text is read in the language given
        // here.
        KScreenTestEnv env(QSize(420, 860), {}, "pt");
        const QString common = S::t(QStringLiteral("common_error"));
        // Without this check an empty translation would let the comparisons below pass on empty
        // texts.
        QVERIFY(!common.isEmpty());
        QCOMPARE(v19err(std::make_exception_ptr(KApiError(QString(), 500, QString()))), common);
        // A message from the server is shown as it is; an API error without one, any other
        // exception and a null pointer give the common text.
        QCOMPARE(v19err(std::make_exception_ptr(
                     KApiError(QStringLiteral("Já decidido"), 422, QString()))),
                 QStringLiteral("Já decidido"));
        QCOMPARE(v19err(std::make_exception_ptr(std::runtime_error("x"))), common);
        QCOMPARE(v19err(nullptr), common);
    }

    void monthSteps_data()
    {
        QTest::addColumn<QString>("ym");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        // Today is 2026-03-15 in every row.
        QTest::newRow("into the next year") << "2024-12" << 1 << "2025-01";
        QTest::newRow("into the year before") << "2025-01" << -1 << "2024-12";
        QTest::newRow("within the year") << "2024-11" << 1 << "2024-12";
        QTest::newRow("a year on") << "2024-05" << 12 << "2025-05";
        // Text that is not a year and a month counts as the current month: March 2026 plus 1 gives
        // 2026-04.
        QTest::newRow("empty steps from today") << "" << 1 << "2026-04";
        QTest::newRow("letters step from today") << "abc" << -1 << "2026-02";
        QTest::newRow("three parts") << "2024-12-01" << 1 << "2026-04";
        QTest::newRow("month 13") << "2024-13" << 1 << "2026-04";
        // A number parser may accept "+1" as 1; here the sign makes the whole text invalid, so the
        // step starts from today.
        QTest::newRow("signed month") << "2024-+1" << 1 << "2026-04";
        // One digit is accepted as a month, and the result is padded to two.
        QTest::newRow("one digit month") << "2024-3" << 1 << "2024-04";
    }
    void monthSteps()
    {
        QFETCH(QString, ym);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        // Today is passed in, so the fallback rows do not depend on the clock.
        QCOMPARE(v19shiftMonth(ym, delta, QDate(2026, 3, 15)), expected);
    }

    void stamps()
    {
        const auto step = [](const char *json) {
            return V19Step::fromJson(kjson::parse(json)->as_object());
        };
        // An empty name adds no separator: the text is the bare stage label, while the approved
        // step below joins both with a middle dot.
        const V19Step pending = step("{\"status\":\"pending\",\"stage_label\":\"Diretor\","
                                     "\"name\":\"\"}");
        QCOMPARE(pending.state, V19StepState::Pending);
        QCOMPARE(pending.text(), QStringLiteral("Diretor"));
        const V19Step approved = step("{\"status\":\"approved\",\"stage_label\":\"Emissor\","
                                      "\"name\":\"Carla Mendes\"}");
        QCOMPARE(approved.state, V19StepState::Approved);
        QCOMPARE(approved.text(), QStringLiteral("Emissor · Carla Mendes"));
        QCOMPARE(step("{\"status\":\"returned\"}").state, V19StepState::Returned);
        // Status words are matched with their case, so upper case falls to Other, just as a
        // missing status does.
        QCOMPARE(step("{\"status\":\"APPROVED\"}").state, V19StepState::Other);
        QCOMPARE(step("{}").state, V19StepState::Other);
    }
};

QTEST_MAIN(TstV19Values)
#include "tst_v19_values.moc"
