/*
 * Checks how JSON values of different kinds turn into numbers and display texts for the
 * dashboards. Most cases are tables: a `_data` slot fills the rows, and the slot of the same name
 * runs once per row, parsing the row's JSON with `valueOf` and handing it to the readers through
 * `pointer`. The readers take a pointer that may be null, so an absent key travels the same path
 * as a value. The list, label and figure tests compare whole containers instead. The formatter
 * rows name their language, while the last test changes the session's language and leaves the
 * argument out.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/json_read.h"
#include "core/session.h"
#include "screens/finance/model/dashboard_values.h"
#include "screens/finance/model/finance_monthly_page.h"

#include <QTest>

namespace fin = area::finance;

namespace {

/// The value of a JSON text; "missing" stands for a key that is not there.
std::optional<kjson::Value> valueOf(const QByteArray &json)
{
    // The bare word is not valid JSON, so it cannot clash with a row's real text. A JSON string of
    // that word would carry its own quotes and go on to the parser.
    if (json == "missing")
        return std::nullopt;
    // Text that does not parse also ends as an empty optional, the same result as an absent key,
    // which is why `formats()` tells the two apart itself.
    return kjson::parse(json);
}

// The result points into the optional passed in, so it is valid only while that optional lives. In
// a call such as `kjson::real(pointer(valueOf(json)))` the temporary lasts to the end of the full
// expression, which is long enough; storing the pointer from a temporary would leave it dangling.
const kjson::Value *pointer(const std::optional<kjson::Value> &value)
{
    return value ? &*value : nullptr;
}

} // namespace

/// The dashboards' readers and formatters: how every kind of JSON value reads and writes.
class TstDashboardValues : public QObject {
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        // The function and language words pass through Latin-1 and so must stay plain ASCII. The
        // expected text arrives as a QString built from a UTF-8 literal, so it may hold signs such
        // as the dash and the yen mark.
        const auto row = [](const char *name, const char *function, const char *json,
                            const char *lang, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(function) << QByteArray(json)
                                << QString::fromLatin1(lang) << expected;
        };
        // For a plain number, null, empty text, words, flags and an absent key all show as 0.
        row("number null", "number", "null", "en", "0");
        row("number empty", "number", "\"\"", "en", "0");
        row("number abc", "number", "\"abc\"", "en", "0");
        row("number flag", "number", "true", "en", "0");
        row("number missing", "number", "missing", "en", "0");
        // A half goes away from zero: 1234.5 gives 1,235 here and -2.5 gives -3 below. Rounding
        // halves to even would give 1,234 and -2.
        row("number text half ja", "number", "\"1234.5\"", "jp", "1,235");
        row("number text half en", "number", "\"1234.5\"", "en", "1,235");
        row("number below half", "number", "1234.49", "en", "1,234");
        // The language decides the grouping sign only: a point for pt, a comma for the others.
        row("number pt", "number", "1234567.5", "pt", "1.234.568");
        row("number ja", "number", "1234567.5", "jp", "1,234,568");
        row("number fil", "number", "1234567.5", "tl", "1,234,568");
        row("number negative half", "number", "-2.5", "en", "-3");
        // Rounding -0.25 gives a negative zero in floating point, which would print with a minus
        // sign if it were passed on as it is.
        row("number never minus zero", "number", "-0.25", "en", "0");
        row("number blanks around", "number", "\"  42 \"", "en", "42");
        // A comma is not taken as a decimal sign, so the whole text is unreadable and counts as 0,
        // not as 12.5 or 125.
        row("number comma decimal", "number", "\"12,5\"", "en", "0");
        // Unlike plain numbers, amounts keep "nothing sent" apart from zero: null and an absent
        // key show a dash, while unreadable or empty text counts as sent and shows ¥0.
        row("yen null", "yen", "null", "en", "—");
        row("yen missing", "yen", "missing", "en", "—");
        row("yen zero", "yen", "0", "en", "¥0");
        row("yen empty", "yen", "\"\"", "en", "¥0");
        row("yen negative jp", "yen", "-1500", "jp", "¥-1,500");
        row("yen word", "yen", "\"abc\"", "en", "¥0");
        row("duration zero", "duration", "0", "en", "0min");
        // Durations are given in milliseconds and rounded to whole minutes, so 29999 is still 0
        // and 30000 is already 1.
        row("duration below half minute", "duration", "29999", "en", "0min");
        row("duration half minute", "duration", "30000", "en", "1min");
        // Rounding has to come before the split into hours: 3599999 ms rounds to 60 minutes and
        // then reads 1h 0min. Splitting first would show 60min.
        row("duration just under an hour", "duration", "3599999", "en", "1h 0min");
        // 7500000 / 60000 = 125 minutes, which is 2 hours and 5 minutes.
        row("duration hours", "duration", "7500000", "en", "2h 5min");
        row("duration two hours", "duration", "7200000", "en", "2h 0min");
        row("duration negative", "duration", "-180000", "en", "-3min");
        // A double keeps its decimal point even when it is whole, so 3.0 and 12 stay
        // distinguishable as text.
        row("ds whole double", "ds", "3.0", "en", "3.0");
        row("ds double", "ds", "0.5", "en", "0.5");
        row("ds integer", "ds", "12", "en", "12");
        row("ds null", "ds", "null", "en", "");
        row("ds missing", "ds", "missing", "en", "");
        row("ds flag", "ds", "false", "en", "false");
        row("ds text", "ds", "\"a b\"", "en", "a b");
    }
    void formats()
    {
        QFETCH(QString, function);
        QFETCH(QByteArray, json);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // Kept in a local because the pointers taken from it below must stay valid through the
        // branches.
        const std::optional<kjson::Value> value = valueOf(json);
        // Without this check a typing error in a row would be read as an absent key, and a row
        // that expects the fallback would pass for the wrong reason.
        if (!value && json != "missing")
            QFAIL("the row's JSON does not parse");
        QString shown;
        // Numbers and amounts go through the optional reader, so an absent value reaches the
        // formatter as absent. Durations take the plain double, where absent is already 0. Every
        // other function word ends in the last branch and reads as text.
        if (function == u"number")
            shown = fin::numberOf(kjson::sentReal(pointer(value)), lang);
        else if (function == u"yen")
            shown = fin::yenOf(kjson::sentReal(pointer(value)), lang);
        else if (function == u"duration")
            shown = fin::durationMs(kjson::real(pointer(value)));
        else
            shown = kjson::textOrJson(pointer(value));
        QCOMPARE(shown, expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("expected");
        QTest::newRow("integer") << QByteArray("12") << 12.0;
        QTest::newRow("double") << QByteArray("-2.24") << -2.24;
        QTest::newRow("text") << QByteArray("\"1e3\"") << 1000.0;
        QTest::newRow("text with sign and blanks") << QByteArray("\" -.5 \"") << -0.5;
        QTest::newRow("comma") << QByteArray("\"12,5\"") << 0.0;
        QTest::newRow("grouped") << QByteArray("\"1,234\"") << 0.0;
        // Many number parsers accept these words. Reading them as 0 keeps values that are not
        // finite out of later sums and scales.
        QTest::newRow("nan") << QByteArray("\"NaN\"") << 0.0;
        QTest::newRow("infinity") << QByteArray("\"Infinity\"") << 0.0;
        // The largest double is about 1.8e308, so this text overflows; it must read as 0 and not
        // as infinity.
        QTest::newRow("beyond double") << QByteArray("\"1e400\"") << 0.0;
        QTest::newRow("hexadecimal") << QByteArray("\"0x10\"") << 0.0;
        QTest::newRow("flag") << QByteArray("true") << 0.0;
        QTest::newRow("null") << QByteArray("null") << 0.0;
        // A list is not unwrapped, even when it holds a single number.
        QTest::newRow("list") << QByteArray("[1]") << 0.0;
        QTest::newRow("missing") << QByteArray("missing") << 0.0;
    }
    void numbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, expected);
        // QCOMPARE compares doubles with a relative tolerance, so against an expected 0.0 it in
        // effect demands an exact zero.
        QCOMPARE(kjson::real(pointer(valueOf(json))), expected);
    }

    void mapsAndLists()
    {
        // Two maps stand among a number, a null and a text. The reader drops the others and keeps
        // the order, so index 1 is the map with "b".
        const kjson::Value mixed = *kjson::parse("[{\"a\":1},2,null,{\"b\":2},\"x\"]");
        const QList<kjson::Object> maps = kjson::objects(&mixed);
        QCOMPARE(maps.size(), 2);
        QCOMPARE(kjson::integer(maps.at(1), "b"), 2);
        const kjson::Value map = *kjson::parse("{\"a\":1}");
        // A map on its own is not treated as a list of one.
        QVERIFY(kjson::objects(&map).isEmpty());
        QVERIFY(kjson::objects(nullptr).isEmpty());
        QCOMPARE(kjson::object(&map).size(), size_t(1));
        QVERIFY(kjson::object(&mixed).empty());
        QVERIFY(kjson::object(nullptr).empty());
    }

    void texts()
    {
        // Copied into a value because the parse result is a temporary that ends with this
        // statement; a reference to its map would dangle.
        const kjson::Object page = kjson::parse("{\"texts\":{\"a\":\"A\",\"n\":2}}")->as_object();
        const QHash<QString, QString> labels = fin::labelsOf(kjson::at(page, "texts"));
        QCOMPARE(fin::labelAt(labels, "a"), QStringLiteral("A"));
        QCOMPARE(fin::labelAt(labels, "n"), QStringLiteral("2"));
        QCOMPARE(fin::labelAt(labels, "none"), QString());
        QVERIFY(fin::labelsOf(kjson::at(kjson::Object(), "texts")).isEmpty());
        const kjson::Object listed = kjson::parse("{\"texts\":[\"a\"]}")->as_object();
        QVERIFY(fin::labelsOf(kjson::at(listed, "texts")).isEmpty());
    }

    /// A page's label and figure tables read every member as the map reads it key by key
    /// (`kjson::textOrJson` of the label, `kjson::sentReal` of the figure): missing, null, texts of
    /// numbers and of words, flags, lists and maps, numbers past a double's range.
    void tablesReadAsTheirMap()
    {
        // The numbers sit at the edges of the integer types: `big` is 2^64 - 1, past a signed
        // 64-bit integer, and `tiny` is -2^63, the lowest one. `huge` is a text whose number no
        // double can hold.
        const kjson::Object map =
            kjson::parse("{\"word\":\"Vendas\",\"n\":-2.5,\"big\":18446744073709551615,"
                         "\"tiny\":-9223372036854775808,\"far\":1e308,\"digits\":\" 12 \","
                         "\"huge\":\"1e400\",\"nul\":null,\"yes\":true,\"list\":[1,\"a\"],"
                         "\"map\":{\"k\":1},\"blank\":\"\"}")
                ->as_object();
        const kjson::Value whole(map);
        const QHash<QString, QString> labels = fin::labelsOf(&whole);
        const QHash<QString, std::optional<double>> figures = fin::figuresOf(&whole);
        // The last key is not in the map, so its member pointer is null and both tables must
        // answer for a key they do not hold.
        for (const char *key : {"word", "n", "big", "tiny", "far", "digits", "huge", "nul", "yes",
                                "list", "map", "blank", "missing"}) {
            const kjson::Value *member = kjson::at(map, key);
            // Comparing with the key-by-key readers keeps tables and readers from drifting apart;
            // the literals after the loop pin down what both should yield.
            QCOMPARE(fin::labelAt(labels, key), kjson::textOrJson(member));
            QCOMPARE(fin::figureAt(figures, key), kjson::sentReal(member));
            const std::optional<double> amount = kjson::sentReal(member);
            // A figure exists for whatever was sent and is not null. The word, the flag and the
            // list therefore have one, with the value 0.
            QCOMPARE(amount.has_value(), member && !member->is_null());
            if (amount)
                QCOMPARE(*amount, kjson::real(member));
        }
        QCOMPARE(fin::labelAt(labels, "map"), QStringLiteral("{\"k\":1}"));
        QCOMPARE(fin::labelAt(labels, "list"), QStringLiteral("[1,\"a\"]"));
        QCOMPARE(fin::figureAt(figures, "digits"), std::optional<double>(12.0));
        QCOMPARE(fin::figureAt(figures, "word"), std::optional<double>(0.0));
        QVERIFY(!fin::figureAt(figures, "nul"));
        QCOMPARE(fin::yenOf(fin::figureAt(figures, "huge"), u"en"), QStringLiteral("¥0"));
        QCOMPARE(fin::yenOf(fin::figureAt(figures, "missing"), u"en"), QStringLiteral("—"));
        const kjson::Value listed = *kjson::parse("[{\"a\":1}]");
        QVERIFY(fin::figuresOf(&listed).isEmpty());
        QVERIFY(fin::labelsOf(&listed).isEmpty());
        QVERIFY(fin::figuresOf(nullptr).isEmpty());
    }

    void changes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A rise carries a plus sign, a fall its minus sign, and zero has no sign at all.
        QTest::newRow("up") << QByteArray("5") << QStringLiteral("+5.0%");
        QTest::newRow("down") << QByteArray("-2.24") << QStringLiteral("-2.2%");
        QTest::newRow("flat") << QByteArray("0") << QStringLiteral("0.0%");
        QTest::newRow("rounded") << QByteArray("12.345") << QStringLiteral("+12.3%");
        QTest::newRow("whole down") << QByteArray("-4") << QStringLiteral("-4.0%");
        // 7.25 is exact in binary, so this is a true half, and it goes up to 7.3; rounding to even
        // would give 7.2.
        QTest::newRow("text") << QByteArray("\"7.25\"") << QStringLiteral("+7.3%");
        QTest::newRow("null") << QByteArray("null") << QStringLiteral("—");
        QTest::newRow("missing") << QByteArray("missing") << QStringLiteral("—");
    }
    void changes()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(fin::financeChange(kjson::sentReal(pointer(valueOf(json)))), expected);
    }

    void sessionLanguage()
    {
        // Without an explicit language the formatters follow the session.
        KTestRoot root;
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        const kjson::Value amount(1234567.5);
        QCOMPARE(fin::numberOf(kjson::sentReal(&amount)), QStringLiteral("1.234.568"));
        QCOMPARE(fin::yenOf(kjson::sentReal(&amount)), QStringLiteral("¥1.234.568"));
        // The second switch inside one test shows that the formatters ask the session at each call
        // and do not keep the first language they saw.
        kAwait(KSession::instance().setLang(QStringLiteral("jp")));
        QCOMPARE(fin::yenOf(kjson::sentReal(&amount)), QStringLiteral("¥1,234,568"));
    }
};

// A class with Q_OBJECT inside a source file needs its generated moc code included after the
// class; without it the program does not link.
QTEST_MAIN(TstDashboardValues)
#include "tst_dashboard_values.moc"
