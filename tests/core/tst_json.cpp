/*
 * Fixes what the kjson readers return for each kind of JSON value: texts, numbers, lists, maps,
 * dates, colours and labels. A `_data` slot fills a table, and the slot of the same name parses
 * the row's JSON and passes that one value through several readers. Many tables use `answerWith`,
 * which puts the value under "v", so the form that takes a member name and the form that takes a
 * value pointer are held to the same expectation. A wrong kind of value usually reads as empty,
 * zero, none or the caller's fallback; requireObjects, shapeList and shapeMap throw instead. The
 * expected texts are exact, so a change in number formatting shows up here.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/json_read.h"
#include "core/json_shape.h"

namespace {

/// An answer holding the case's `json` under "v", or no "v" for an empty one; none when `json`
/// does not parse.
std::optional<kjson::Object> answerWith(const QByteArray &json)
{
    kjson::Object answer;
    // An empty column stands for a missing member: the object stays without "v", and looking "v"
    // up then gives a null pointer. A JSON null is a different case and is written as "null" in
    // the row.
    if (json.isEmpty())
        return answer;
    std::optional<kjson::Value> value = kjson::parse(json);
    // A typing slip in a row's JSON must not pass as a missing member, so it gives no object at
    // all and the caller's QVERIFY fails.
    if (!value)
        return std::nullopt;
    answer["v"] = std::move(*value);
    return answer;
}

} // namespace

// Qt Test finds the private slots by name. A table slot must keep the name of its test plus
// `_data`; otherwise the test runs without rows and QFETCH finds no columns.
class TestJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // Values are streamed in column order and their types must match the column exactly. That
        // is why the rows write qint64(12): a plain 12 is an int and Qt Test would reject it.
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<bool>("hasNumber");
        // str keeps the blanks around the text, while the number readers ignore them: " 12 " stays
        // " 12 " as text and gives 12 as an integer.
        QTest::newRow("string") << QByteArray(R"(" 12 ")") << " 12 " << qint64(12) << true;
        QTest::newRow("int") << QByteArray("42") << "42" << qint64(42) << true;
        // The text keeps the decimal, so a real 12.0 and an integer 12 can still be told apart
        // after str.
        QTest::newRow("double keeps decimal") << QByteArray("12.0") << "12.0" << qint64(12) << true;
        // The fraction is cut toward zero: -2.5 gives -2, where rounding down would give -3.
        QTest::newRow("negative fraction") << QByteArray("-2.5") << "-2.5" << qint64(-2) << true;
        QTest::newRow("bool") << QByteArray("true") << "true" << qint64(0) << false;
        QTest::newRow("null") << QByteArray("null") << "" << qint64(0) << false;
        QTest::newRow("object") << QByteArray("{}") << "" << qint64(0) << false;
        // The figure is above the largest unsigned 64-bit integer, so it is held as a double and
        // its text becomes "1e+20". It does not fit a qint64, so the integer is 0, but num still
        // returns a value.
        QTest::newRow("overflow") << QByteArray("99999999999999999999") << "1e+20" << qint64(0)
                                  << true;
        // Written as a text, the same figure keeps all its digits in str. The integer is 0 here
        // too, and num again has a value.
        QTest::newRow("text overflow") << QByteArray(R"("99999999999999999999")")
                                       << "99999999999999999999" << qint64(0) << true;
        QTest::newRow("not a number") << QByteArray(R"("12a")") << "12a" << qint64(0) << false;
        // The whole text must be a number. There is no reading up to the first stray character,
        // which would give 93.
        QTest::newRow("a figure and its unit")
            << QByteArray(R"("93 h")") << "93 h" << qint64(0) << false;
        // num accepts an exponent in a text, but integer reads only whole digits from a text, so
        // this gives 0 and not -1500.
        QTest::newRow("exponent") << QByteArray(R"(" -1.5e3 ")") << " -1.5e3 " << qint64(0) << true;
        // num lets an infinity through. finiteNum is the reader that turns it away, as the
        // "infinite text" row of valuesOfEveryKind shows.
        QTest::newRow("infinite text") << QByteArray(R"("inf")") << "inf" << qint64(0) << true;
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
        // The output is byte for byte the input, with "z" before "a": members are kept in the
        // order they arrived and are not sorted.
        QCOMPARE(kjson::serialize(*value), QByteArray(R"({"z":1,"a":{"b":[1,"x",null,"y"]}})"));
        QVERIFY(!kjson::at(*value, "missing"));
        QCOMPARE(kjson::str(*value, "missing"), QString());
        const auto *a = kjson::obj(kjson::at(*value, "a"));
        QVERIFY(a);
        // strings keeps only entries that are texts. The 1 and the null are dropped, so positions
        // in the result do not match positions in the list.
        QCOMPARE(kjson::strings(kjson::at(*a, "b")), (QStringList{"x", "y"}));
        QVERIFY(!kjson::parse("{broken"));
    }

    // Every kind of value through the readers the screens use: the text of a scalar, the text of
    // anything, a copied object, the object entries of a list (tolerant and strict), and the
    // integer readers.
    void valuesOfEveryKind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("anyText");
        QTest::addColumn<int>("objectMembers");
        // One count serves both list readers: `objects`, which gives an empty list for a wrong
        // kind, and `objectList`, which gives none.
        QTest::addColumn<int>("listObjects");
        QTest::addColumn<bool>("isList");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<qint64>("wholeOrHex");
        QTest::addColumn<bool>("finite");
        // Lets the rows say `list` or `!list` where a bare true or false would be lost among the
        // many columns.
        const bool list = true;
        // json, str, textOrJson, object members, objects, objectList holds, integer,
        // integerOrHex, finiteNum holds
        QTest::newRow("absent") << QByteArray() << ""
                                << "" << 0 << 0 << list << qint64(0) << qint64(0) << false;
        QTest::newRow("null") << QByteArray("null") << ""
                              << "" << 0 << 0 << list << qint64(0) << qint64(0) << false;
        QTest::newRow("text") << QByteArray("\" a \"") << " a "
                              << " a " << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        QTest::newRow("empty text") << QByteArray("\"\"") << ""
                                    << "" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        QTest::newRow("integer") << QByteArray("12") << "12"
                                 << "12" << 0 << 0 << !list << qint64(12) << qint64(12) << true;
        QTest::newRow("negative") << QByteArray("-7") << "-7"
                                  << "-7" << 0 << 0 << !list << qint64(-7) << qint64(-7) << true;
        QTest::newRow("decimal") << QByteArray("0.5") << "0.5"
                                 << "0.5" << 0 << 0 << !list << qint64(0) << qint64(0) << true;
        QTest::newRow("whole double") << QByteArray("3.0") << "3.0"
                                      << "3.0" << 0 << 0 << !list << qint64(3) << qint64(3) << true;
        QTest::newRow("truncated")
            << QByteArray("-12.9") << "-12.9"
            << "-12.9" << 0 << 0 << !list << qint64(-12) << qint64(-12) << true;
        QTest::newRow("true") << QByteArray("true") << "true"
                              << "true" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        QTest::newRow("false") << QByteArray("false") << "false"
                               << "false" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        // str gives nothing for a map, while textOrJson writes it out as compact JSON with its
        // members in order. `object` copies both members.
        QTest::newRow("object") << QByteArray("{\"z\":1,\"a\":[2]}") << ""
                                << "{\"z\":1,\"a\":[2]}" << 2 << 0 << !list << qint64(0)
                                << qint64(0) << false;
        // Of the six entries only {"a":1} and {} are objects, so both readers give 2. objectList
        // is strict about the value being a list, not about what the list holds.
        QTest::newRow("list") << QByteArray("[{\"a\":1},3,\"x\",null,[],{}]") << ""
                              << "[{\"a\":1},3,\"x\",null,[],{}]" << 0 << 2 << list << qint64(0)
                              << qint64(0) << false;
        QTest::newRow("empty list") << QByteArray("[]") << ""
                                    << "[]" << 0 << 0 << list << qint64(0) << qint64(0) << false;
        QTest::newRow("integer text")
            << QByteArray("\" 42 \"") << " 42 "
            << " 42 " << 0 << 0 << !list << qint64(42) << qint64(42) << true;
        QTest::newRow("signed text") << QByteArray("\"+5\"") << "+5"
                                     << "+5" << 0 << 0 << !list << qint64(5) << qint64(5) << true;
        // Only integerOrHex reads the prefix: 0x1F is 1 * 16 + 15 = 31. To integer and finiteNum
        // the same text is no number.
        QTest::newRow("hex text") << QByteArray("\"0x1F\"") << "0x1F"
                                  << "0x1F" << 0 << 0 << !list << qint64(0) << qint64(31) << false;
        // The sign stands before the prefix and the X may be upper case: -0X10 is -(1 * 16) = -16.
        QTest::newRow("negative hex")
            << QByteArray("\"-0X10\"") << "-0X10"
            << "-0X10" << 0 << 0 << !list << qint64(0) << qint64(-16) << false;
        // A prefix without digits is no number, so it reads as 0 like other unreadable text.
        QTest::newRow("bare 0x") << QByteArray("\"0x\"") << "0x"
                                 << "0x" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        // A leading zero does not switch to octal: "010" is 10, not 8. Detecting the base
        // automatically would break this row.
        QTest::newRow("leading zero is decimal")
            << QByteArray("\"010\"") << "010"
            << "010" << 0 << 0 << !list << qint64(10) << qint64(10) << true;
        // Unlike the JSON number -12.9, which is cut to -12, a text with a fraction is not cut:
        // "2.5" gives 0 and not 2. finiteNum still reads it as 2.5.
        QTest::newRow("decimal text") << QByteArray("\"2.5\"") << "2.5"
                                      << "2.5" << 0 << 0 << !list << qint64(0) << qint64(0) << true;
        QTest::newRow("text with letters")
            << QByteArray("\"4x\"") << "4x"
            << "4x" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        // The lowest qint64 has no positive counterpart, so its digits cannot be read as a
        // positive qint64 and negated afterwards. This row covers that edge.
        QTest::newRow("64-bit minimum text")
            << QByteArray("\"-9223372036854775808\"") << "-9223372036854775808"
            << "-9223372036854775808" << 0 << 0 << !list << std::numeric_limits<qint64>::min()
            << std::numeric_limits<qint64>::min() << true;
        // One more than the largest qint64. The result is 0, neither wrapped to a negative number
        // nor held at the maximum.
        QTest::newRow("text past 64 bits")
            << QByteArray("\"9223372036854775808\"") << "9223372036854775808"
            << "9223372036854775808" << 0 << 0 << !list << qint64(0) << qint64(0) << true;
        // This is 2 to the power of 64, one past the unsigned range as well, and it reads as 0
        // without wrapping.
        QTest::newRow("hex past 64 bits")
            << QByteArray("\"0x10000000000000000\"") << "0x10000000000000000"
            << "0x10000000000000000" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        // A JSON integer up to 2^64 - 1 keeps all its digits as text. As a qint64 it would wrap to
        // -1, so the integer readers return 0.
        QTest::newRow("unsigned beyond signed")
            << QByteArray("18446744073709551615") << "18446744073709551615"
            << "18446744073709551615" << 0 << 0 << !list << qint64(0) << qint64(0) << true;
        QTest::newRow("largest integer")
            << QByteArray("9223372036854775807") << "9223372036854775807"
            << "9223372036854775807" << 0 << 0 << !list << std::numeric_limits<qint64>::max()
            << std::numeric_limits<qint64>::max() << true;
        // 1e19 lies above the qint64 maximum of about 9.22e18. Converting such a double to an
        // integer is undefined in C++, so the range has to be checked before the conversion.
        QTest::newRow("double past 64 bits")
            << QByteArray("1e19") << "1e+19"
            << "1e+19" << 0 << 0 << !list << qint64(0) << qint64(0) << true;
        // The parser accepts the figure and holds it as an infinity. The text readers show
        // "Infinity", and finiteNum gives none.
        QTest::newRow("infinite") << QByteArray("1e999") << "Infinity"
                                  << "Infinity" << 0 << 0 << !list << qint64(0) << qint64(0)
                                  << false;
        QTest::newRow("infinite text")
            << QByteArray("\"inf\"") << "inf"
            << "inf" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
        // The two bytes are UTF-8 for U+0663, the Arabic-Indic digit three. It is kept as text,
        // but only Latin digits are read as numbers.
        QTest::newRow("non-Latin digits")
            << QByteArray("\"\xd9\xa3\"") << "\u0663"
            << "\u0663" << 0 << 0 << !list << qint64(0) << qint64(0) << false;
    }
    void valuesOfEveryKind()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(QString, anyText);
        QFETCH(int, objectMembers);
        QFETCH(int, listObjects);
        QFETCH(bool, isList);
        QFETCH(qint64, whole);
        QFETCH(qint64, wholeOrHex);
        QFETCH(bool, finite);
        std::optional<kjson::Value> parsed;
        if (!json.isEmpty()) {
            parsed = kjson::parse(json);
            QVERIFY(parsed);
        }
        // A null pointer is the readers' form of an absent value, so each reader below must accept
        // it.
        const kjson::Value *value = parsed ? &*parsed : nullptr;
        QCOMPARE(kjson::str(value), text);
        QCOMPARE(kjson::textOrJson(value), anyText);
        QCOMPARE(int(kjson::object(value).size()), objectMembers);
        QCOMPARE(kjson::objects(value).size(), listObjects);
        const std::optional<QList<kjson::Object>> strict = kjson::objectList(value);
        QCOMPARE(strict.has_value(), isList);
        // Where the strict reader gives a list, it must hold as many objects as the tolerant one.
        if (strict)
            QCOMPARE(strict->size(), listObjects);
        QCOMPARE(kjson::integer(value), whole);
        QCOMPARE(kjson::integerOrHex(value), wholeOrHex);
        QCOMPARE(kjson::finiteNum(value).has_value(), finite);
    }

    void strictListsThrowTheCallersError()
    {
        // The error type belongs to the caller and is passed as the template argument. It is built
        // from a message, which is why it takes over the constructors of std::runtime_error.
        struct ShapeError : std::runtime_error {
            using std::runtime_error::runtime_error;
        };
        // The object is copied out in the same statement, because the parsed value it comes from
        // is a temporary that ends there.
        const kjson::Object page =
            kjson::parse("{\"items\":[{\"a\":1},2],\"map\":{},\"text\":\"x\",\"none\":null}")
                ->as_object();
        // The entry 2 is no object and is skipped without an error; only a value that is not a
        // list throws.
        QCOMPARE(kjson::requireObjects<ShapeError>(page, "items").size(), 1);
        // Null, an absent member and a null pointer all read as an empty list, so a server may
        // leave the list out without causing an error.
        QVERIFY(kjson::requireObjects<ShapeError>(page, "none").isEmpty());
        QVERIFY(kjson::requireObjects<ShapeError>(page, "absent").isEmpty());
        QVERIFY(kjson::requireObjects<ShapeError>(nullptr).isEmpty());
        QVERIFY_THROWS_EXCEPTION(ShapeError, (void)kjson::requireObjects<ShapeError>(page, "map"));
        // The value form gets no member name, so only the type of the error is checked here.
        QVERIFY_THROWS_EXCEPTION(ShapeError,
                                 (void)kjson::requireObjects<ShapeError>(kjson::at(page, "text")));
        // The macro above shows that this call throws; catching it again gives access to the
        // message, which must name the member.
        try {
            (void)kjson::requireObjects<ShapeError>(page, "map");
        } catch (const ShapeError &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("map is not a list"));
        }
    }

    void shapeReadersRefuseTheOtherKindNamingTheMember()
    {
        const kjson::Object page = kjson::parse("{\"items\":[{\"a\":1},2,\"x\"],\"map\":{\"k\":1},"
                                                "\"text\":\"x\",\"none\":null}")
                                       ->as_object();
        // As with requireObjects, entries that are not objects are passed over: of {"a":1}, 2 and
        // "x" one remains.
        QCOMPARE(kjson::shapeList(page, "items").size(), 1);
        QCOMPARE(kjson::shapeMap(page, "map").size(), 1u);
        for (const char *key : {"none", "absent"}) {
            QVERIFY(kjson::shapeList(page, key).isEmpty());
            QVERIFY(kjson::shapeMap(page, key).empty());
        }
        // With a pointer the reader cannot know the member's name, so the caller supplies it as
        // the second argument. A null pointer is an empty list and not an error.
        QVERIFY(kjson::shapeList(nullptr, "list").isEmpty());
        // The tolerant look into a block: the member map itself, else one empty map.
        QCOMPARE(&kjson::mapRef(page, "map"), &page.at("map").as_object());
        // Where there is no map, mapRef still returns a reference, to an empty map, so a caller
        // can look members up without testing first. The line above compares addresses: for a real
        // map nothing is copied, so the reference is good only as long as `page` is.
        for (const char *key : {"items", "text", "none", "absent"})
            QVERIFY(kjson::mapRef(page, key).empty());
        // `list` picks the reader and `message` is the whole expected text. The wording differs by
        // reader: "not a list" from shapeList, "not an object" from shapeMap, each followed by the
        // member's name.
        const struct {
            bool list;
            const char *key;
            const char *message;
        } refused[] = {{true, "map", "not a list: map"},
                       {true, "text", "not a list: text"},
                       {false, "items", "not an object: items"},
                       {false, "text", "not an object: text"}};
        for (const auto &row : refused) {
            try {
                if (row.list)
                    (void)kjson::shapeList(page, row.key);
                else
                    (void)kjson::shapeMap(page, row.key);
                // Reached only if the reader returned normally; the expected message then tells
                // which row it was.
                QFAIL(row.message);
            } catch (const KShapeError &error) {
                QCOMPARE(QByteArray(error.what()), QByteArray(row.message));
            }
        }
    }

    void copiesAreIndependentAndKeepOrder()
    {
        const kjson::Object page =
            kjson::parse("{\"o\":{\"z\":1,\"a\":{\"b\":2}},\"l\":[{\"y\":1,\"b\":2}]}")
                ->as_object();
        // object returns a copy the caller may change. The page is compared as a whole at the end,
        // after the copies were written to.
        kjson::Object copy = kjson::object(page, "o");
        QCOMPARE(copy.begin()->key(), std::string_view("z"));
        // The write goes one level down on purpose: a copy that shared its nested maps with the
        // page would change the page's "b" from 2 to 9.
        copy["a"].as_object()["b"] = 9;
        QList<kjson::Object> entries = kjson::objects(page, "l");
        QCOMPARE(entries.first().begin()->key(), std::string_view("y"));
        entries.first()["y"] = 5;
        // Neither the 9 nor the 5 written above may appear here, and the order z, a and y, b must
        // have survived.
        QCOMPARE(kjson::serialize(kjson::Value(page)),
                 QByteArray("{\"o\":{\"z\":1,\"a\":{\"b\":2}},\"l\":[{\"y\":1,\"b\":2}]}"));
        QCOMPARE(kjson::str(page, "missing"), QString());
        // The last argument is the answer for a missing member; without it the integer reader
        // gives 0.
        QCOMPARE(kjson::integer(page, "missing", 7), 7);
        // Each reader meets the other's kind here, a list read as a map and a map read as a list,
        // and both give empty results without throwing.
        QVERIFY(kjson::object(page, "l").empty());
        QVERIFY(kjson::objects(page, "o").isEmpty());
    }

    void numbersBeyondRangeAreWrittenAsNullAndReadBack()
    {
        // Both exponents are far past the range of a double, which ends near 1.8e308, so the
        // parser holds an infinity of each sign.
        const auto value = kjson::parse(QByteArray("{\"n\":922337e2368547,\"a\":[-1e999,2.5]}"));
        QVERIFY(value);
        const QByteArray written = kjson::serialize(*value);
        // JSON has no way to write an infinity, so it becomes null and the output can be parsed
        // again. A finite real is written in exponent form: 2.5 becomes 2.5E0.
        QCOMPARE(written, QByteArray("{\"n\":null,\"a\":[null,2.5E0]}"));
        QVERIFY(kjson::parse(written));
    }

    // The readers for what a page type reads from an answer: a text that may be absent, the
    // blank shown as a dash, the tolerant number, a day, a moment and a colour, one value each.
    void pageReaders_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The marker keeps two results apart that would otherwise both print as nothing: none for
        // a missing or null value, and an empty text that was sent.
        QTest::addColumn<QString>("text");   // text(), "<none>" when none
        QTest::addColumn<QString>("dashed"); // dashed()
        QTest::addColumn<double>("real");    // real(value, -1)
        QTest::addColumn<QString>("day");    // date() as yyyy-MM-dd, "" when none
        QTest::addColumn<QString>("moment"); // dateTime() as yyyy-MM-ddTHH:mm:ss, "" when none
        QTest::addColumn<QString>("colour"); // color() as #rrggbb, "" when none
        const QString none = QStringLiteral("<none>");
        const QString dash = QStringLiteral("\u2014");
        QTest::newRow("missing") << QByteArray() << none << dash << -1.0 << ""
                                 << ""
                                 << "";
        QTest::newRow("null") << QByteArray("null") << none << dash << -1.0 << ""
                              << ""
                              << "";
        QTest::newRow("empty text") << QByteArray(R"("")") << "" << dash << -1.0 << ""
                                    << ""
                                    << "";
        // dashed treats a text of blanks as empty and shows the dash, while text returns the two
        // blanks unchanged.
        QTest::newRow("blank text") << QByteArray(R"("  ")") << "  " << dash << -1.0 << ""
                                    << ""
                                    << "";
        QTest::newRow("integer") << QByteArray("7") << "7"
                                 << "7" << 7.0 << ""
                                 << ""
                                 << "";
        QTest::newRow("fraction") << QByteArray("2.5") << "2.5"
                                  << "2.5" << 2.5 << ""
                                  << ""
                                  << "";
        // When something is left to show, dashed does not trim it: the blanks around 1.25 stay,
        // and only real ignores them.
        QTest::newRow("number text") << QByteArray(R"(" 1.25 ")") << " 1.25 "
                                     << " 1.25 " << 1.25 << ""
                                     << ""
                                     << "";
        // real takes a point only, so the fallback -1 comes back. commaReal, tested further down,
        // is the reader that accepts a comma.
        QTest::newRow("comma is no decimal") << QByteArray(R"("1,5")") << "1,5"
                                             << "1,5" << -1.0 << ""
                                             << ""
                                             << "";
        QTest::newRow("flag is no number") << QByteArray("true") << "true"
                                           << "true" << -1.0 << ""
                                           << ""
                                           << "";
        // A list was sent, so text gives an empty text and not none, but there is nothing to show
        // and dashed puts the dash.
        QTest::newRow("list") << QByteArray("[1]") << "" << dash << -1.0 << ""
                              << ""
                              << "";
        // Blanks around the day are ignored. Read as a moment, a day without a time is its
        // midnight, 00:00:00.
        QTest::newRow("day") << QByteArray(R"(" 2024-03-07 ")") << " 2024-03-07 "
                             << " 2024-03-07 " << -1.0 << "2024-03-07"
                             << "2024-03-07T00:00:00"
                             << "";
        QTest::newRow("moment with T")
            << QByteArray(R"("2024-03-07T09:30:15")") << "2024-03-07T09:30:15"
            << "2024-03-07T09:30:15" << -1.0 << "2024-03-07"
            << "2024-03-07T09:30:15"
            << "";
        // A space may stand in for the T and the seconds may be left out; they then count as zero.
        QTest::newRow("moment with space")
            << QByteArray(R"("2024-03-07 09:30")") << "2024-03-07 09:30"
            << "2024-03-07 09:30" << -1.0 << "2024-03-07"
            << "2024-03-07T09:30:00"
            << "";
        // The milliseconds are accepted in the input. They do not appear in the expected text
        // because the comparison format ends at the seconds.
        QTest::newRow("moment with ms")
            << QByteArray(R"("2024-03-07T09:30:15.250")") << "2024-03-07T09:30:15.250"
            << "2024-03-07T09:30:15.250" << -1.0 << "2024-03-07"
            << "2024-03-07T09:30:15"
            << "";
        // February 2024 has 29 days. The day is refused and not carried over into March.
        QTest::newRow("impossible day") << QByteArray(R"("2024-02-30")") << "2024-02-30"
                                        << "2024-02-30" << -1.0 << ""
                                        << ""
                                        << "";
        // The whole text has to be a date. A good date followed by one more letter gives none,
        // both as a day and as a moment.
        QTest::newRow("day with a tail") << QByteArray(R"("2024-03-07x")") << "2024-03-07x"
                                         << "2024-03-07x" << -1.0 << ""
                                         << ""
                                         << "";
        QTest::newRow("slashed day") << QByteArray(R"("2024/03/07")") << "2024/03/07"
                                     << "2024/03/07" << -1.0 << ""
                                     << ""
                                     << "";
        // Only texts are read as days. The number has the digits of a date but stays a number:
        // real gives 20240307.
        QTest::newRow("day as number") << QByteArray("20240307") << "20240307"
                                       << "20240307" << 20240307.0 << ""
                                       << ""
                                       << "";
        // The letters may be in either case; QColor::name writes them in lower case, hence
        // #1a2b3c.
        QTest::newRow("colour") << QByteArray("\"#1A2b3C\"") << "#1A2b3C"
                                << "#1A2b3C" << -1.0 << ""
                                << ""
                                << "#1a2b3c";
        // The hash may be left out and blanks around the digits are ignored.
        QTest::newRow("colour without hash") << QByteArray(R"(" ff8800 ")") << " ff8800 "
                                             << " ff8800 " << -1.0 << ""
                                             << ""
                                             << "#ff8800";
        // QColor itself would take "#abc" and "red". The reader does not: it wants six hexadecimal
        // digits, so a colour cannot be handed to QColor unchecked.
        QTest::newRow("short colour") << QByteArray("\"#abc\"") << "#abc"
                                      << "#abc" << -1.0 << ""
                                      << ""
                                      << "";
        QTest::newRow("colour name") << QByteArray(R"("red")") << "red"
                                     << "red" << -1.0 << ""
                                     << ""
                                     << "";
        QTest::newRow("not hex") << QByteArray("\"#12345g\"") << "#12345g"
                                 << "#12345g" << -1.0 << ""
                                 << ""
                                 << "";
    }
    void pageReaders()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(QString, dashed);
        QFETCH(double, real);
        QFETCH(QString, day);
        QFETCH(QString, moment);
        QFETCH(QString, colour);
        // Read both as a member of an answer (missing when `json` is empty) and as a value.
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        const kjson::Value *value = kjson::at(answer, "v");
        const std::optional<QString> shown = kjson::text(answer, "v");
        QCOMPARE(shown.value_or(QStringLiteral("<none>")), text);
        QCOMPARE(kjson::text(value), shown);
        // Given the marker as its fallback, textOr must agree with text: it falls back for none
        // only and leaves an empty text empty.
        QCOMPARE(kjson::textOr(answer, "v", QStringLiteral("<none>")), text);
        QCOMPARE(kjson::dashed(answer, "v"), dashed);
        QCOMPARE(kjson::dashed(value), dashed);
        QCOMPARE(kjson::real(answer, "v", -1.0), real);
        QCOMPARE(kjson::real(value, -1.0), real);
        const std::optional<QDate> readDay = kjson::date(answer, "v");
        // None is turned into an empty QString, which compares equal to the "" of the rows.
        QCOMPARE(readDay ? readDay->toString(QStringLiteral("yyyy-MM-dd")) : QString(), day);
        const std::optional<QDateTime> readMoment = kjson::dateTime(answer, "v");
        QCOMPARE(readMoment ? readMoment->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                            : QString(),
                 moment);
        const std::optional<QColor> readColour = kjson::color(answer, "v");
        QCOMPARE(readColour ? readColour->name() : QString(), colour);
    }

    void momentsWithAnOffsetAreGivenInLocalTime()
    {
        const std::optional<kjson::Value> value = kjson::parse(R"("2024-03-07T09:30:00Z")");
        QVERIFY(value);
        const std::optional<QDateTime> moment = kjson::dateTime(&*value);
        QVERIFY(moment);
        QCOMPARE(moment->timeSpec(), Qt::LocalTime);
        // The comparison is made in UTC, so it holds whatever time zone the machine is in; the
        // check above only asks that the result is given as local time.
        QCOMPARE(moment->toUTC(), QDateTime(QDate(2024, 3, 7), QTime(9, 30), Qt::UTC));
    }

    void labelsFallBackToTheirKey_data()
    {
        QTest::addColumn<QByteArray>("texts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QByteArray(R"({"save":"Salvar"})") << "Salvar";
        QTest::newRow("missing") << QByteArray(R"({"other":"x"})") << "save";
        // An empty label would leave a control without a caption, so it counts as missing and the
        // key "save" is shown.
        QTest::newRow("empty") << QByteArray(R"({"save":""})") << "save";
        QTest::newRow("null") << QByteArray(R"({"save":null})") << "save";
        // A number is accepted as a label through its text; a map has no text and gives the key.
        QTest::newRow("number") << QByteArray(R"({"save":3})") << "3";
        QTest::newRow("map") << QByteArray(R"({"save":{"a":1}})") << "save";
    }
    void labelsFallBackToTheirKey()
    {
        QFETCH(QByteArray, texts);
        QFETCH(QString, shown);
        const std::optional<kjson::Value> value = kjson::parse(texts);
        QVERIFY(value && value->is_object());
        QCOMPARE(kjson::label(value->get_object(), "save"), shown);
    }

    // The readers the screens' own wrappers restated: presence, a text with a fallback for the
    // empty, the server's "-" for none, a whole number that must be a number, and 0x integers
    // on a member. Broken and hostile values included: NaN and infinities written as texts, a
    // number beyond 64 bits, numbers written as texts, and values of the wrong kind.
    void memberReaders_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Anything sent except null is present, even an empty text or a list that the text readers
        // show as nothing.
        QTest::addColumn<bool>("present");       // has()
        QTest::addColumn<QString>("orFallback"); // strOr(value, "fb")
        QTest::addColumn<QString>("undashed");   // undashed()
        // With -1 as the fallback, a 0 that was really sent can be told from no number at all.
        QTest::addColumn<qint64>("whole");       // wholeNumber(value, -1)
        QTest::addColumn<qint64>("wholeOrHex");  // integerOrHex()
        QTest::addColumn<double>("real");        // real(value, -1)
        QTest::newRow("missing") << QByteArray() << false << "fb"
                                 << "" << qint64(-1) << qint64(0) << -1.0;
        QTest::newRow("null") << QByteArray("null") << false << "fb"
                              << "" << qint64(-1) << qint64(0) << -1.0;
        QTest::newRow("empty text") << QByteArray("\"\"") << true << "fb"
                                    << "" << qint64(-1) << qint64(0) << -1.0;
        // strOr replaces only the empty text, so two blanks are returned as they are. undashed
        // trims first and is left with nothing.
        QTest::newRow("blank text") << QByteArray("\"  \"") << true << "  "
                                    << "" << qint64(-1) << qint64(0) << -1.0;
        // The blanks are removed before the comparison, so " - " counts as the server's mark for
        // none. strOr does not know that mark and returns the text unchanged.
        QTest::newRow("dash") << QByteArray("\" - \"") << true << " - "
                              << "" << qint64(-1) << qint64(0) << -1.0;
        // Only a single dash means none; two dashes are an ordinary text.
        QTest::newRow("two dashes") << QByteArray("\"--\"") << true << "--"
                                    << "--" << qint64(-1) << qint64(0) << -1.0;
        QTest::newRow("zero") << QByteArray("0") << true << "0"
                              << "0" << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("false") << QByteArray("false") << true << "false"
                               << "false" << qint64(-1) << qint64(0) << -1.0;
        QTest::newRow("integer") << QByteArray("42") << true << "42"
                                 << "42" << qint64(42) << qint64(42) << 42.0;
        // wholeNumber cuts toward zero as integer does: -2.75 gives -2.
        QTest::newRow("fraction") << QByteArray("-2.75") << true << "-2.75"
                                  << "-2.75" << qint64(-2) << qint64(-2) << -2.75;
        // This row separates the readers: wholeNumber insists on a JSON number and falls back to
        // -1, while integerOrHex and real read the text as 12. undashed returns it trimmed.
        QTest::newRow("number as text") << QByteArray("\" 12 \"") << true << " 12 "
                                        << "12" << qint64(-1) << qint64(12) << 12.0;
        QTest::newRow("hex text") << QByteArray("\"0x1F\"") << true << "0x1F"
                                  << "0x1F" << qint64(-1) << qint64(31) << -1.0;
        // Out of range for a 64-bit integer, so wholeNumber gives its fallback -1 and integerOrHex
        // gives 0. As a double the value is fine, and real returns 1e20.
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << true << "1e+20"
                                        << "1e+20" << qint64(-1) << qint64(0) << 1e20;
        QTest::newRow("huge") << QByteArray("1e308") << true << "1e+308"
                              << "1e+308" << qint64(-1) << qint64(0) << 1e308;
        // The text itself is shown as sent, but real refuses it. A NaN let through here would
        // spread into every sum made with it.
        QTest::newRow("NaN text") << QByteArray("\"NaN\"") << true << "NaN"
                                  << "NaN" << qint64(-1) << qint64(0) << -1.0;
        QTest::newRow("infinity text") << QByteArray("\"-inf\"") << true << "-inf"
                                       << "-inf" << qint64(-1) << qint64(0) << -1.0;
        QTest::newRow("list") << QByteArray("[1]") << true << "fb"
                              << "" << qint64(-1) << qint64(0) << -1.0;
        QTest::newRow("map") << QByteArray("{\"a\":1}") << true << "fb"
                             << "" << qint64(-1) << qint64(0) << -1.0;
    }
    void memberReaders()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(QString, orFallback);
        QFETCH(QString, undashed);
        QFETCH(qint64, whole);
        QFETCH(qint64, wholeOrHex);
        QFETCH(double, real);
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        const kjson::Value *value = kjson::at(answer, "v");
        const QString fallback = QStringLiteral("fb");
        QCOMPARE(kjson::has(answer, "v"), present);
        QCOMPARE(kjson::has(value), present);
        QCOMPARE(kjson::strOr(answer, "v", fallback), orFallback);
        QCOMPARE(kjson::strOr(value, fallback), orFallback);
        QCOMPARE(kjson::undashed(answer, "v"), undashed);
        QCOMPARE(kjson::undashed(value), undashed);
        QCOMPARE(kjson::wholeNumber(answer, "v", -1), whole);
        QCOMPARE(kjson::wholeNumber(value, -1), whole);
        // Only the member forms are checked in these two lines; the value forms of the same
        // readers are covered by valuesOfEveryKind and pageReaders.
        QCOMPARE(kjson::integerOrHex(answer, "v"), wholeOrHex);
        QCOMPARE(kjson::real(answer, "v", -1.0), real);
    }

    // A label read in place from a texts value: the key comes back for anything but a text.
    void labelsInPlace_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QByteArray("{\"t\":{\"sa ve\":\"Salvar\"}}") << "Salvar";
        // Without "t" the label reader gets a null pointer, or an empty map in the copying form,
        // and must return the key in both cases.
        QTest::newRow("no texts") << QByteArray("{}") << "sa ve";
        QTest::newRow("texts not a map") << QByteArray("{\"t\":[\"Salvar\"]}") << "sa ve";
        QTest::newRow("texts null") << QByteArray("{\"t\":null}") << "sa ve";
        QTest::newRow("empty text") << QByteArray("{\"t\":{\"sa ve\":\"\"}}") << "sa ve";
        QTest::newRow("a number reads as its digits")
            << QByteArray("{\"t\":{\"sa ve\":12}}") << "12";
    }
    void labelsInPlace()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, shown);
        const std::optional<kjson::Value> value = kjson::parse(page);
        QVERIFY(value && value->is_object());
        const QString key = QStringLiteral("sa ve");
        // The lookup through the value pointer and the one through a copied map must agree on
        // every row, as must the Labels table below.
        QCOMPARE(kjson::label(kjson::at(value->get_object(), "t"), key), shown);
        QCOMPARE(kjson::label(kjson::object(value->get_object(), "t"), key), shown);
        // The table read once answers as the map does.
        QCOMPARE(kjson::Labels::fromJson(kjson::at(value->get_object(), "t")).label(key), shown);
        // A key the map spells in another script comes back as it was given.
        const QString japanese = QStringLiteral("\u4fdd\u5b58");
        QCOMPARE(kjson::label(kjson::object(value->get_object(), "t"), japanese), japanese);
    }

    // A texts map read whole keeps its blank texts (a page reads them, and missing keys, as ""),
    // where a label table drops them and answers a missing key with the key.
    void textMapKeepsEveryMember()
    {
        const std::optional<kjson::Value> value =
            kjson::parse(R"({"t":{"a":"Salvar","b":"","n":12,"x":null,"m":{"k":1}},"s":"no map"})");
        QVERIFY(value && value->is_object());
        const QHash<QString, QString> texts = kjson::textMap(kjson::at(value->get_object(), "t"));
        // All five members count, including the empty "b", the null "x" and the map "m", which has
        // no text of its own.
        QCOMPARE(texts.size(), 5);
        QCOMPARE(texts.value("a"), QStringLiteral("Salvar"));
        // QHash::value gives an empty text for a missing key too, so contains is needed to show
        // that "b" was really kept.
        QVERIFY(texts.contains("b") && texts.value("b").isEmpty());
        QCOMPARE(texts.value("n"), QStringLiteral("12"));
        QCOMPARE(texts.value("x"), QString());
        QVERIFY(kjson::textMap(kjson::at(value->get_object(), "s")).isEmpty());
        QVERIFY(kjson::textMap(nullptr).isEmpty());
    }

    void textListCountsEveryEntry()
    {
        const std::optional<kjson::Value> value =
            kjson::parse(R"({"l":["a",12,null,"",{"k":1},true],"s":"no list"})");
        QVERIFY(value && value->is_object());
        const kjson::Object &o = value->get_object();
        const QStringList texts = kjson::textList(kjson::at(o, "l"));
        // Every entry keeps its place: null, the empty text and the map each become an empty text.
        // So texts.at(5) is the sixth entry of the list, which would not hold with strings, since
        // that drops entries.
        QCOMPARE(texts.size(), 6);
        QCOMPARE(texts.at(0), QStringLiteral("a"));
        QCOMPARE(texts.at(1), QStringLiteral("12"));
        QCOMPARE(texts.at(2), QString());
        QCOMPARE(texts.at(3), QString());
        QCOMPARE(texts.at(4), QString());
        QCOMPARE(texts.at(5), QStringLiteral("true"));
        QVERIFY(kjson::textList(kjson::at(o, "s")).isEmpty());
        QVERIFY(kjson::textList(nullptr).isEmpty());
    }

    // The member forms give what the value forms give on the member.
    void memberFormsMatchValueForms()
    {
        const std::optional<kjson::Value> value = kjson::parse(
            R"({"n":"4.5","i":3,"t":true,"s":["a",1,"b"],"m":{"k":1},"l":[{"x":1},2]})");
        QVERIFY(value && value->is_object());
        const kjson::Object &o = value->get_object();
        // num and finiteNum read the number inside the text "4.5"; number, two lines down, wants a
        // JSON number and gives none for the same member.
        QCOMPARE(kjson::num(o, "n"), std::optional<double>(4.5));
        QCOMPARE(kjson::finiteNum(o, "n"), std::optional<double>(4.5));
        QCOMPARE(kjson::number(o, "n"), std::optional<double>());
        QCOMPARE(kjson::number(o, "i"), std::optional<double>(3.0));
        QVERIFY(kjson::isTrue(o, "t"));
        // Only the literal true counts. A 3 is not true, unlike in C++.
        QVERIFY(!kjson::isTrue(o, "i"));
        QCOMPARE(kjson::strings(o, "s"), (QStringList{"a", "b"}));
        QCOMPARE(kjson::textOrJson(o, "m"), QStringLiteral(R"({"k":1})"));
        QCOMPARE(kjson::objectList(o, "l")->size(), 1);
        // A map in place of the list gives none, while a missing member gives an empty list.
        // Dereferencing the result without a test is therefore right only where the kind is known,
        // as in the lines around this one.
        QVERIFY(!kjson::objectList(o, "m"));
        QVERIFY(kjson::objectList(o, "missing")->isEmpty());
    }
    // The text a page shows for a value: `str`, with a whole real as its digits.
    void plainTextsWriteWholeRealsAsDigits_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: the member is missing
        QTest::addColumn<QString>("plain");   // plainStr()
        QTest::addColumn<QString>("orNone");  // plainStrOr(value, "<none>")
        QTest::newRow("missing") << QByteArray() << ""
                                 << "<none>";
        QTest::newRow("null") << QByteArray("null") << ""
                              << "<none>";
        // The fallback of plainStrOr is for a missing or null value only. An empty text was sent
        // and stays empty, where strOr would replace it.
        QTest::newRow("empty text") << QByteArray("\"\"") << ""
                                    << "";
        // Only JSON numbers are rewritten. A text that looks like a whole real keeps its ".0" and
        // its blanks.
        QTest::newRow("text kept as written") << QByteArray("\" 2024.0 \"") << " 2024.0 "
                                              << " 2024.0 ";
        QTest::newRow("integer") << QByteArray("7") << "7"
                                 << "7";
        QTest::newRow("negative integer") << QByteArray("-3") << "-3"
                                          << "-3";
        // Integers are written from their integer form; going through a double would lose the last
        // digits of figures this long.
        QTest::newRow("64-bit minimum")
            << QByteArray("-9223372036854775808") << "-9223372036854775808"
            << "-9223372036854775808";
        QTest::newRow("past 63 bits")
            << QByteArray("18446744073709551615") << "18446744073709551615"
            << "18446744073709551615";
        // This is where plainStr parts from str, which keeps the ".0": a year sent as 2024.0 is
        // shown as 2024.
        QTest::newRow("whole real") << QByteArray("2024.0") << "2024"
                                    << "2024";
        QTest::newRow("negative whole real") << QByteArray("-3.0") << "-3"
                                             << "-3";
        // The sign of a negative zero is dropped, so the text is "0" and not "-0".
        QTest::newRow("negative zero") << QByteArray("-0.0") << "0"
                                       << "0";
        QTest::newRow("whole real in exponent form") << QByteArray("1e5") << "100000"
                                                     << "100000";
        // 4503599627370496 is 2^52. It lies below the bound of 9e15, where doubles still hold
        // every whole number exactly, so all its digits are right.
        QTest::newRow("whole real of 53 bits")
            << QByteArray("4503599627370496.0") << "4503599627370496"
            << "4503599627370496";
        // The bound itself is already outside: 9e15 is written in the short exponent form, as are
        // larger reals.
        QTest::newRow("the bound") << QByteArray("9e15") << "9e+15"
                                   << "9e+15";
        QTest::newRow("past the bound") << QByteArray("1e16") << "1e+16"
                                        << "1e+16";
        QTest::newRow("past a double") << QByteArray("1e400") << "Infinity"
                                       << "Infinity";
        QTest::newRow("fraction") << QByteArray("2.5") << "2.5"
                                  << "2.5";
        QTest::newRow("shortest fraction") << QByteArray("0.1") << "0.1"
                                           << "0.1";
        QTest::newRow("small fraction") << QByteArray("-1.5e-7") << "-1.5e-07"
                                        << "-1.5e-07";
        QTest::newRow("true") << QByteArray("true") << "true"
                              << "true";
        QTest::newRow("false") << QByteArray("false") << "false"
                               << "false";
        // A list has no plain text, but it was sent, so the result is empty with and without a
        // fallback.
        QTest::newRow("list") << QByteArray("[1,2]") << ""
                              << "";
        QTest::newRow("map") << QByteArray("{\"a\":1}") << ""
                             << "";
    }
    void plainTextsWriteWholeRealsAsDigits()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, plain);
        QFETCH(QString, orNone);
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        const kjson::Value *value = kjson::at(answer, "v");
        QCOMPARE(kjson::plainStr(value), plain);
        QCOMPARE(kjson::plainStr(answer, "v"), plain);
        const QString none = QStringLiteral("<none>");
        QCOMPARE(kjson::plainStrOr(value, none), orNone);
        QCOMPARE(kjson::plainStrOr(answer, "v", none), orNone);
    }
    // Any value as its text, lists and maps as their JSON, a fallback only for none and null.
    void textOrJsonOrNamesOnlyTheAbsent_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: the member is missing
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray() << "<none>";
        // A JSON null takes the fallback like a missing member. Compare the row with the text
        // "null", which is an ordinary text and comes back as such.
        QTest::newRow("null") << QByteArray("null") << "<none>";
        // An empty text is not absent, so the fallback must not replace it.
        QTest::newRow("empty text") << QByteArray("\"\"") << "";
        QTest::newRow("text") << QByteArray("\"null\"") << "null";
        QTest::newRow("integer") << QByteArray("12") << "12";
        QTest::newRow("real") << QByteArray("0.5") << "0.5";
        QTest::newRow("false") << QByteArray("false") << "false";
        QTest::newRow("list") << QByteArray("[1,\"a\"]") << "[1,\"a\"]";
        QTest::newRow("map in order") << QByteArray("{\"b\":1,\"a\":2}") << "{\"b\":1,\"a\":2}";
    }
    void textOrJsonOrNamesOnlyTheAbsent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        const QString none = QStringLiteral("<none>");
        QCOMPARE(kjson::textOrJsonOr(kjson::at(answer, "v"), none), text);
        QCOMPARE(kjson::textOrJsonOr(answer, "v", none), text);
    }
    // The tolerant number where a text may write its decimal point as a comma.
    void commaRealsReadADecimalComma_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: the member is missing
        QTest::addColumn<double>("number");   // commaReal()
        QTest::addColumn<double>("orMinus");  // commaReal(value, -1)
        QTest::newRow("missing") << QByteArray() << 0.0 << -1.0;
        QTest::newRow("null") << QByteArray("null") << 0.0 << -1.0;
        QTest::newRow("integer") << QByteArray("3") << 3.0 << 3.0;
        QTest::newRow("fraction") << QByteArray("-2.6") << -2.6 << -2.6;
        // The value is -2^63, which a double holds exactly, so nothing is lost here.
        QTest::newRow("64-bit minimum") << QByteArray("-9223372036854775808")
                                        << -9223372036854775808.0 << -9223372036854775808.0;
        // The 64-bit figure has no exact double; the reader and the literal in this row both round
        // it to 2^64, so they compare equal.
        QTest::newRow("past 63 bits") << QByteArray("18446744073709551615")
                                      << 18446744073709551615.0 << 18446744073709551615.0;
        // The parser gives an infinity, which is not passed on: the result is 0, or the caller's
        // fallback.
        QTest::newRow("past a double") << QByteArray("1e400") << 0.0 << -1.0;
        QTest::newRow("decimal comma") << QByteArray("\"12,5\"") << 12.5 << 12.5;
        QTest::newRow("comma and blanks") << QByteArray("\" -12,25 \"") << -12.25 << -12.25;
        QTest::newRow("decimal point") << QByteArray("\"999.5\"") << 999.5 << 999.5;
        // The comma is accepted in front of an exponent as well: 2,5e2 is 2.5 * 100 = 250.
        QTest::newRow("exponent with a comma") << QByteArray("\"2,5e2\"") << 250.0 << 250.0;
        // The comma is only ever a decimal mark. Read as a point it would make 1.234.5, which is
        // no number, so the text is refused and not taken for 1234.5 or 1.234.
        QTest::newRow("thousands comma") << QByteArray("\"1,234.5\"") << 0.0 << -1.0;
        QTest::newRow("two commas") << QByteArray("\"1,2,3\"") << 0.0 << -1.0;
        QTest::newRow("text past a double") << QByteArray("\"1e400\"") << 0.0 << -1.0;
        QTest::newRow("infinity text") << QByteArray("\"inf\"") << 0.0 << -1.0;
        QTest::newRow("NaN text") << QByteArray("\"NaN\"") << 0.0 << -1.0;
        // Hexadecimal is not read here, in contrast to strictNum, which gives 31 for "0x1F".
        QTest::newRow("hexadecimal text") << QByteArray("\"0x10\"") << 0.0 << -1.0;
        QTest::newRow("letters") << QByteArray("\"abc\"") << 0.0 << -1.0;
        QTest::newRow("empty text") << QByteArray("\"\"") << 0.0 << -1.0;
        QTest::newRow("true") << QByteArray("true") << 0.0 << -1.0;
        QTest::newRow("false") << QByteArray("false") << 0.0 << -1.0;
        QTest::newRow("list") << QByteArray("[3]") << 0.0 << -1.0;
        QTest::newRow("map") << QByteArray("{\"a\":3}") << 0.0 << -1.0;
    }
    void commaRealsReadADecimalComma()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, number);
        QFETCH(double, orMinus);
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        const kjson::Value *value = kjson::at(answer, "v");
        // Without a fallback an unreadable value is 0, so a caller that must tell it from a real
        // zero has to pass one, as the last two checks do.
        QCOMPARE(kjson::commaReal(value), number);
        QCOMPARE(kjson::commaReal(answer, "v"), number);
        QCOMPARE(kjson::commaReal(value, -1.0), orMinus);
        QCOMPARE(kjson::commaReal(answer, "v", -1.0), orMinus);
    }
    // Any value as text, with a whole real written in full.
    void fullTextsWriteWholeRealsInFull_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: the member is missing
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray() << "";
        QTest::newRow("null") << QByteArray("null") << "";
        QTest::newRow("empty text") << QByteArray("\"\"") << "";
        QTest::newRow("text kept as written") << QByteArray("\" a \"") << " a ";
        QTest::newRow("integer") << QByteArray("-12") << "-12";
        QTest::newRow("64-bit minimum")
            << QByteArray("-9223372036854775808") << "-9223372036854775808";
        QTest::newRow("past 63 bits")
            << QByteArray("18446744073709551615") << "18446744073709551615";
        // The ".0" stays and marks the value as a real. plainStr would write the same kind of
        // value without it.
        QTest::newRow("whole real") << QByteArray("1.0") << "1.0";
        QTest::newRow("negative zero") << QByteArray("-0.0") << "0.0";
        // str would switch to an exponent for this value; fullText writes every digit and then
        // ".0".
        QTest::newRow("whole real that str shortens") << QByteArray("100000.0") << "100000.0";
        // The value is past the range of any 64-bit integer, so the digits cannot come from a
        // conversion to qint64. 1e20 is written as a 1 with twenty zeros.
        QTest::newRow("whole real of 67 bits") << QByteArray("1e20") << "100000000000000000000.0";
        // From 1e21 on the exponent form is used; the bound itself is already on that side.
        QTest::newRow("whole real at the bound") << QByteArray("1e21") << "1e+21";
        QTest::newRow("fraction") << QByteArray("3.25") << "3.25";
        QTest::newRow("shortest fraction") << QByteArray("0.1") << "0.1";
        QTest::newRow("small fraction") << QByteArray("1e-7") << "1e-07";
        QTest::newRow("past a double") << QByteArray("1e400") << "Infinity";
        QTest::newRow("below a double") << QByteArray("-1e400") << "-Infinity";
        QTest::newRow("true") << QByteArray("true") << "true";
        QTest::newRow("false") << QByteArray("false") << "false";
        // Lists and maps go through the JSON writer, which has its own number form: the 2.0 inside
        // the list appears as 2E0, not as 2.0.
        QTest::newRow("map in order")
            << QByteArray("{\"b\":1,\"a\":[1,2.0]}") << "{\"b\":1,\"a\":[1,2E0]}";
        // Alone, the infinity reads as "Infinity", but inside a list the JSON writer puts null for
        // it.
        QTest::newRow("list past a double") << QByteArray("[1e400]") << "[null]";
    }
    void fullTextsWriteWholeRealsInFull()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        QCOMPARE(kjson::fullText(kjson::at(answer, "v")), text);
        QCOMPARE(kjson::fullText(answer, "v"), text);
    }

    // A number as it is, or a text that is plainly one.
    void strictNumbersReadPlainTexts_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: the member is missing
        // Seventeen digits are enough to tell any two doubles apart, so the comparison is exact.
        // It also means that 41.6, which has no exact double, appears as 41.600000000000001.
        QTest::addColumn<QString>("number");  // 'g' 17, "none" for none
        QTest::newRow("missing") << QByteArray() << "none";
        QTest::newRow("null") << QByteArray("null") << "none";
        QTest::newRow("integer") << QByteArray("7") << "7";
        QTest::newRow("fraction") << QByteArray("-2.5") << "-2.5";
        QTest::newRow("past 63 bits")
            << QByteArray("18446744073709551615") << "1.8446744073709552e+19";
        // A JSON number is returned as it was parsed, so this reader can return an infinity. The
        // text "1e400" further down gives none instead.
        QTest::newRow("past a double") << QByteArray("1e400") << "inf";
        QTest::newRow("real text") << QByteArray("\"41.6\"") << "41.600000000000001";
        QTest::newRow("blanks") << QByteArray("\" 12 \"") << "12";
        QTest::newRow("signed text") << QByteArray("\"+7\"") << "7";
        // Hexadecimal texts are read as integers: 0x1F is 31, and a minus sign may stand in front
        // of the prefix.
        QTest::newRow("hexadecimal text") << QByteArray("\"0x1F\"") << "31";
        QTest::newRow("negative hexadecimal text") << QByteArray("\"-0X10\"") << "-16";
        QTest::newRow("bare hexadecimal mark") << QByteArray("\"0x\"") << "none";
        QTest::newRow("hexadecimal digit out of range") << QByteArray("\"0x1G\"") << "none";
        QTest::newRow("64-bit minimum text")
            << QByteArray("\"-9223372036854775808\"") << "-9.2233720368547758e+18";
        // A decimal text too long for 64 bits is still read, as a double, and loses its last
        // digits: twenty nines become 1e+20.
        QTest::newRow("integer text past 64 bits")
            << QByteArray("\"99999999999999999999\"") << "1e+20";
        // For hexadecimal there is no such second way, so a text past 64 bits is none.
        QTest::newRow("hexadecimal past 64 bits")
            << QByteArray("\"0x10000000000000000\"") << "none";
        // Digits may be missing on one side of the point: ".5" is 0.5 and "5." is 5.
        QTest::newRow("point first") << QByteArray("\".5\"") << "0.5";
        QTest::newRow("point last") << QByteArray("\"5.\"") << "5";
        QTest::newRow("exponent text") << QByteArray("\"1e3\"") << "1000";
        QTest::newRow("text past a double") << QByteArray("\"1e400\"") << "none";
        // The words for infinity and NaN are not numbers here, although num accepts "inf".
        QTest::newRow("infinity text") << QByteArray("\"inf\"") << "none";
        QTest::newRow("NaN text") << QByteArray("\"nan\"") << "none";
        QTest::newRow("decimal comma") << QByteArray("\"1,5\"") << "none";
        QTest::newRow("letters") << QByteArray("\"abc\"") << "none";
        QTest::newRow("empty text") << QByteArray("\"\"") << "none";
        QTest::newRow("other digits") << QByteArray("\"\u0661\u0662\"") << "none";
        QTest::newRow("true") << QByteArray("true") << "none";
        QTest::newRow("false") << QByteArray("false") << "none";
        QTest::newRow("list") << QByteArray("[1]") << "none";
        QTest::newRow("map") << QByteArray("{\"a\":1}") << "none";
    }
    void strictNumbersReadPlainTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, number);
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        // Gives the optional one printable form, so that none and a number are compared in the
        // same column and a failure shows both.
        const auto shown = [](std::optional<double> read) {
            return read ? QString::number(*read, 'g', 17) : QStringLiteral("none");
        };
        QCOMPARE(shown(kjson::strictNum(kjson::at(answer, "v"))), number);
        QCOMPARE(shown(kjson::strictNum(answer, "v")), number);
    }
    // A figure that may be absent: none only when it is not sent.
    void sentRealsAreNoneOnlyWhenNotSent_data()
    {
        QTest::addColumn<QByteArray>("json"); // empty: the member is missing
        QTest::addColumn<QString>("number");  // 'g' 17, "none" for none
        QTest::newRow("missing") << QByteArray() << "none";
        // A null counts as not sent. Beyond this and the missing member, every row gives a number.
        QTest::newRow("null") << QByteArray("null") << "none";
        QTest::newRow("integer") << QByteArray("-1500") << "-1500";
        QTest::newRow("fraction") << QByteArray("1234.49") << "1234.49";
        QTest::newRow("64-bit minimum")
            << QByteArray("-9223372036854775808") << "-9.2233720368547758e+18";
        QTest::newRow("past 63 bits")
            << QByteArray("18446744073709551615") << "1.8446744073709552e+19";
        // The value was sent but cannot be used as a finite figure, so it is 0. strictNum would
        // return the infinity here.
        QTest::newRow("past a double") << QByteArray("1e400") << "0";
        QTest::newRow("text") << QByteArray("\"  42 \"") << "42";
        QTest::newRow("text past a double") << QByteArray("\"1e400\"") << "0";
        // The comma is not read as a decimal mark. The text was sent, so the result is 0 and not
        // none.
        QTest::newRow("decimal comma") << QByteArray("\"12,5\"") << "0";
        QTest::newRow("empty text") << QByteArray("\"\"") << "0";
        QTest::newRow("word") << QByteArray("\"abc\"") << "0";
        // A flag, a list or a map is something sent, so it reads as 0. A caller that sees a value
        // therefore knows only that the member was there, not that it held a number.
        QTest::newRow("true") << QByteArray("true") << "0";
        QTest::newRow("false") << QByteArray("false") << "0";
        QTest::newRow("list") << QByteArray("[1]") << "0";
        QTest::newRow("map") << QByteArray("{\"a\":1}") << "0";
    }
    void sentRealsAreNoneOnlyWhenNotSent()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, number);
        const std::optional<kjson::Object> parsed = answerWith(json);
        QVERIFY(parsed);
        const kjson::Object &answer = *parsed;
        const auto shown = [](std::optional<double> read) {
            return read ? QString::number(*read, 'g', 17) : QStringLiteral("none");
        };
        QCOMPARE(shown(kjson::sentReal(kjson::at(answer, "v"))), number);
        QCOMPARE(shown(kjson::sentReal(answer, "v")), number);
    }
    void literalFalseOnly()
    {
        // Only the JSON literal false is false; a missing member, null, 0 and the text
        // "false" are not.
        const std::optional<kjson::Value> value =
            kjson::parse(R"({"f":false,"t":true,"z":0,"n":null,"s":"false"})");
        QVERIFY(value && value->is_object());
        const kjson::Object &o = value->get_object();
        QVERIFY(kjson::isFalse(kjson::at(o, "f")));
        // "missing" has no member, so the lookup gives a null pointer, which must not count as
        // false either. The key is passed as the message because the loop would otherwise not tell
        // which one failed.
        for (const char *key : {"t", "z", "n", "s", "missing"})
            QVERIFY2(!kjson::isFalse(kjson::at(o, key)), key);
        QVERIFY(!kjson::isFalse(nullptr));
    }
};

// No GUI application is created; QColor is a plain value type and works without one.
QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
