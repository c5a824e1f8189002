/*
 * Checks how JSON becomes C++ records through tables of fields, where a table entry ties a struct
 * member to a key and to a kind that decides how odd input is read. The broad test sets one key in
 * an object, reads the whole object through kAll into an All, and turns the member under test back
 * into text with shown, so that rows for very different types compare as strings. Other tests use
 * small tables of their own for required members, shape errors, partial fills and lists. The rest
 * hold the label tables and kjson::wholeText to their expected results. Data functions declare
 * columns that the matching test fetches by the same name and type.
 */
#include "test_support.h"

#include "core/json_fields.h"

#include <cmath>
#include <limits>

namespace {

// A small record that serves as the nested type of the record and records kinds, and as the
// element type in the list tests. Those two kinds are given no table for it in kAll; its own table
// is inside fromJson.
struct Part {
    QString name;
    qint64 count = 0;

    [[nodiscard]] static Part fromJson(const kjson::Object &map)
    {
        // The table can name Part's members here because a class is complete inside its own
        // function bodies. Being static constexpr, it is built once at compile time and not per
        // call.
        static constexpr auto kFields =
            std::tuple{kfield::text(&Part::name, "name"), kfield::integer(&Part::count, "count")};
        return kfield::read<Part>(map, kFields);
    }
};

// One member of every kind and tolerance, each under a key of its own.
struct All {
    // The start value is a marker: after a read in which text was not sent, the test expects an
    // empty string, which proves that the reader overwrote the member.
    QString text = QStringLiteral("untouched");
    QString textOr;
    QString trimmed;
    QString anyText;
    QString fullText;
    std::optional<QString> maybeText;
    QString dashed;
    QString undashed;
    // No row expects -1, so a number that was left alone cannot pass for the 0 or the default that
    // a reader gives.
    qint64 integer = -1;
    // An int on purpose, narrower than the 64-bit value the integer kind reads, so that the
    // narrowing itself can be tested.
    int smallInteger = -1;
    qint64 integerOr = -1;
    qint64 hex = -1;
    qint64 whole = -1;
    double real = -1;
    double realOr = -1;
    double realStrict = -1;
    // The optional members keep "no usable value" apart from a real 0, which the plain double
    // members above cannot do.
    std::optional<double> maybeReal;
    std::optional<double> maybeRealStrict;
    std::optional<double> strictNum;
    std::optional<double> sentReal;
    bool flag = false;
    bool isTrue = false;
    QStringList strings;
    QStringList textList;
    kjson::Object map;
    QList<kjson::Object> objects;
    QList<kjson::Object> shapeList;
    std::optional<QDate> date;
    std::optional<QDateTime> dateTime;
    std::optional<QColor> color;
    QHash<QString, QString> texts;
    kjson::Labels labels;
    Part record;
    QList<Part> records;
    QString rule;
};

// A rule of a record's own: the length of the text form, in words.
QString lengthRule(const kjson::Value *value)
{
    // A null pointer means the key was absent, while a JSON null arrives as a real value whose
    // text is empty. So a missing member gives "not sent", null gives "length 0" and "abc" gives
    // "length 3".
    return value ? QStringLiteral("length %1").arg(kjson::str(value).size())
                 : QStringLiteral("not sent");
}

// The keys equal the member names, and shown compares against the same spellings, so a new kind
// needs a member, an entry here, a branch in shown and its rows. Modifiers such as orElse, hexText
// and numberOnly change one entry only, which is why several kinds appear more than once.
constexpr auto kAll = std::tuple{
    kfield::text(&All::text, "text"),
    kfield::text(&All::textOr, "textOr").orElse(u"none"),
    kfield::trimmed(&All::trimmed, "trimmed"),
    kfield::anyText(&All::anyText, "anyText"),
    kfield::fullText(&All::fullText, "fullText"),
    kfield::maybeText(&All::maybeText, "maybeText"),
    kfield::dashed(&All::dashed, "dashed"),
    kfield::undashed(&All::undashed, "undashed"),
    kfield::integer(&All::integer, "integer"),
    kfield::integer(&All::smallInteger, "smallInteger"),
    kfield::integer(&All::integerOr, "integerOr").orElse(7),
    kfield::integer(&All::hex, "hex").hexText(),
    kfield::integer(&All::whole, "whole").numberOnly(),
    kfield::real(&All::real, "real"),
    kfield::real(&All::realOr, "realOr").orElse(2.5),
    kfield::real(&All::realStrict, "realStrict").numberOnly(),
    kfield::maybeReal(&All::maybeReal, "maybeReal"),
    kfield::maybeReal(&All::maybeRealStrict, "maybeRealStrict").numberOnly(),
    kfield::strictNum(&All::strictNum, "strictNum"),
    kfield::sentReal(&All::sentReal, "sentReal"),
    kfield::flag(&All::flag, "flag"),
    kfield::isTrue(&All::isTrue, "isTrue"),
    kfield::strings(&All::strings, "strings"),
    kfield::textList(&All::textList, "textList"),
    kfield::map(&All::map, "map"),
    kfield::objects(&All::objects, "objects"),
    kfield::shapeList(&All::shapeList, "shapeList"),
    kfield::date(&All::date, "date"),
    kfield::dateTime(&All::dateTime, "dateTime"),
    kfield::color(&All::color, "color"),
    kfield::texts(&All::texts, "texts"),
    kfield::labels(&All::labels, "labels"),
    kfield::record(&All::record, "record"),
    kfield::records(&All::records, "records"),
    kfield::rule(&All::rule, "rule", lengthRule),
};

QString shownNumber(double d)
{
    // Seventeen significant digits tell any two doubles apart, and the 'g' format drops trailing
    // zeros, so 2.5 stays "2.5" and 1e308 shows as "1e+308".
    return QString::number(d, 'g', 17);
}

// Calls show only when a value is there, so the callbacks never have to deal with an empty
// optional.
template <class T>
QString shownMaybe(const std::optional<T> &value, auto show)
{
    return value ? show(*value) : QStringLiteral("none");
}

QString shownMaps(const QList<kjson::Object> &maps)
{
    // An empty list joins to an empty string, which is what the rows for a wrong shape expect.
    QStringList out;
    for (const kjson::Object &map : maps)
        out.append(QString::fromUtf8(kjson::serialize(map)));
    return out.join(u'|');
}

// The member a row reads, as one text.
QString shown(const All &all, const QString &key)
{
    const auto dateText = [](const QDate &d) { return d.toString(Qt::ISODate); };
    if (key == u"text")
        return all.text;
    if (key == u"textOr")
        return all.textOr;
    if (key == u"trimmed")
        return all.trimmed;
    if (key == u"anyText")
        return all.anyText;
    if (key == u"fullText")
        return all.fullText;
    // The brackets keep an empty text that was sent ("[]") apart from no text at all ("none").
    if (key == u"maybeText")
        return shownMaybe(all.maybeText, [](const QString &s) { return u'[' + s + u']'; });
    if (key == u"dashed")
        return all.dashed;
    if (key == u"undashed")
        return all.undashed;
    if (key == u"integer")
        return QString::number(all.integer);
    if (key == u"smallInteger")
        return QString::number(all.smallInteger);
    if (key == u"integerOr")
        return QString::number(all.integerOr);
    if (key == u"hex")
        return QString::number(all.hex);
    if (key == u"whole")
        return QString::number(all.whole);
    if (key == u"real")
        return shownNumber(all.real);
    if (key == u"realOr")
        return shownNumber(all.realOr);
    if (key == u"realStrict")
        return shownNumber(all.realStrict);
    if (key == u"maybeReal")
        return shownMaybe(all.maybeReal, shownNumber);
    if (key == u"maybeRealStrict")
        return shownMaybe(all.maybeRealStrict, shownNumber);
    if (key == u"strictNum")
        return shownMaybe(all.strictNum, shownNumber);
    if (key == u"sentReal")
        return shownMaybe(all.sentReal, shownNumber);
    if (key == u"flag")
        return all.flag ? QStringLiteral("yes") : QStringLiteral("no");
    if (key == u"isTrue")
        return all.isTrue ? QStringLiteral("yes") : QStringLiteral("no");
    if (key == u"strings")
        return all.strings.join(u'|');
    if (key == u"textList")
        return all.textList.join(u'|');
    if (key == u"map")
        return QString::fromUtf8(kjson::serialize(all.map));
    if (key == u"objects")
        return shownMaps(all.objects);
    if (key == u"shapeList")
        return shownMaps(all.shapeList);
    if (key == u"date")
        return shownMaybe(all.date, dateText);
    // The format is spelled out with a space between day and time, so the expected strings in the
    // rows must use a space too, even where the input might use a T.
    if (key == u"dateTime")
        return shownMaybe(all.dateTime, [](const QDateTime &t) {
            return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        });
    // QColor::name gives lower-case #rrggbb, so " #A0b1C2 " is expected back as "#a0b1c2".
    if (key == u"color")
        return shownMaybe(all.color, [](const QColor &c) { return c.name(); });
    // Both label kinds share one form: sorted key=value pairs, a slash, then the answer for a key
    // that is not held. The map {"a":"x","b":2.5,"c":"","d":null} under labels gives
    // "a=x|b=2.5/absent".
    if (key == u"texts" || key == u"labels") {
        const QHash<QString, QString> &texts = key == u"texts" ? all.texts : all.labels.entries;
        QStringList out;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            out.append(it.key() + u'=' + it.value());
        // QHash has no defined iteration order, so without the sort the joined text could differ
        // from run to run.
        out.sort();
        // What a key the table does not hold reads as, beside the table.
        const QString absent =
            key == u"texts" ? texts.value(QStringLiteral("absent")) : all.labels.label(u"absent");
        return out.join(u'|') + u'/' + absent;
    }
    if (key == u"record")
        return all.record.name + u'/' + QString::number(all.record.count);
    if (key == u"records") {
        QStringList out;
        for (const Part &part : all.records)
            out.append(part.name + u'/' + QString::number(part.count));
        return out.join(u'|');
    }
    if (key == u"rule")
        return all.rule;
    // No row expects "?", so a row whose key has no branch above fails instead of passing by
    // chance.
    return QStringLiteral("?");
}

} // namespace

// The private slots are the tests; Qt Test calls a slot ending in _data first and then runs the
// slot of the same name once per row.
class TestJsonFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row puts one member (`json`, or nothing when it is empty) under a kind's key and
    // reads the whole record: the member read as the kind's reader reads it, whatever shape the
    // server sent. Every other member reads as missing on every row, so each row also shows
    // that a missing member never fails a record.
    void kindsAndTolerances_data()
    {
        // Rows stream their values in the order in which the columns are added here, so a new
        // column must take the same place in the row helper below.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // An empty json string is not parsed later; it stands for a key that is not sent. To send
        // an empty text, a row passes the two quote characters.
        const auto row = [](const char *name, const char *key, const char *json,
                            const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(key) << QByteArray(json) << expected;
        };
        // Texts.
        row("text: a text as it stands", "text", R"(" a ")", " a ");
        row("text: a number as digits", "text", "12", "12");
        row("text: a whole real keeps its point", "text", "3.0", "3.0");
        row("text: a flag as a word", "text", "true", "true");
        row("text: missing", "text", "", "");
        row("text: null", "text", "null", "");
        row("text: a map", "text", R"({"a":1})", "");
        row("textOr: missing takes the default", "textOr", "", "none");
        row("textOr: null takes the default", "textOr", "null", "none");
        row("textOr: an empty text stays", "textOr", R"("")", "");
        // The doubled backslash leaves an escape for the JSON parser, so the value ends in a real
        // line break. The outer white space goes and the inner space stays.
        row("trimmed", "trimmed", "\"  x y \\n\"", "x y");
        row("anyText: a list as its JSON", "anyText", R"([1,"a"])", R"([1,"a"])");
        row("anyText: null", "anyText", "null", "");
        row("fullText: a whole real in full", "fullText", "100000.0", "100000.0");
        row("fullText: a map as its JSON", "fullText", "{\"a\":1}", "{\"a\":1}");
        row("fullText: missing", "fullText", "", "");
        row("maybeText: missing", "maybeText", "", "none");
        row("maybeText: null", "maybeText", "null", "none");
        row("maybeText: empty text", "maybeText", R"("")", "[]");
        // A blank text and a missing one both become the single character U+2014, while undashed
        // below goes the other way and turns a lone hyphen into an empty text.
        row("dashed: blank", "dashed", R"("  ")", QString(QChar(0x2014)));
        row("dashed: missing", "dashed", "", QString(QChar(0x2014)));
        row("undashed: the server's none", "undashed", R"(" - ")", "");
        // Whole numbers.
        row("integer: a number", "integer", "42", "42");
        // The fraction is cut off towards zero; rounding down would give -3.
        row("integer: a real's whole part", "integer", "-2.9", "-2");
        row("integer: a text", "integer", R"(" 17 ")", "17");
        // Texts are held to a stricter rule than numbers: "3.5" is refused and gives 0, although
        // the number 3.5 would lose only its fraction.
        row("integer: a text with a fraction", "integer", R"("3.5")", "0");
        // A value out of range falls back to 0 and is not clamped to the nearest limit.
        row("integer: beyond 64 bits", "integer", "99999999999999999999", "0");
        row("integer: a text beyond 64 bits", "integer", R"("99999999999999999999")", "0");
        // 1e400 is larger than a double can hold, so there is no finite value to convert.
        row("integer: infinity", "integer", "1e400", "0");
        row("integer: NaN text", "integer", R"("NaN")", "0");
        row("integer: a flag", "integer", "true", "0");
        row("integer: a list", "integer", "[1]", "0");
        row("integer: the highest", "integer", "9223372036854775807", "9223372036854775807");
        row("integer: the lowest", "integer", "-9223372036854775808", "-9223372036854775808");
        // 4294967297 is 2^32 + 1, so the cast to a 32-bit int keeps only the 1. The integer kind
        // does not check the range of a narrower member.
        row("integer into an int casts", "smallInteger", "4294967297", "1");
        row("integer: missing takes the default", "integerOr", "", "7");
        // The default covers an unreadable value as well as a missing one, so a caller cannot tell
        // the two apart.
        row("integer: a wrong kind takes the default", "integerOr", R"("x")", "7");
        row("hex: hexadecimal text", "hex", R"("0x1F")", "31");
        row("hex: negative hexadecimal", "hex", R"("-0X10")", "-16");
        row("hex: decimal text", "hex", R"("12")", "12");
        row("hex: a text that overflows", "hex", R"("0x10000000000000000")", "0");
        row("hex: missing", "hex", "", "0");
        // numberOnly refuses digits in a text but still cuts a fraction from a true number, as the
        // 12.7 row shows.
        row("numberOnly integer: a text is no number", "whole", R"("12")", "0");
        row("numberOnly integer: a number", "whole", "12.7", "12");
        // Real numbers.
        row("real: a number", "real", "2.5", "2.5");
        row("real: a text", "real", R"(" -1.5e3 ")", "-1500");
        row("real: huge", "real", "1e308", "1e+308");
        // An overflowing number must not reach the record as infinity; it gives the default, which
        // is 0 when orElse is not used.
        row("real: beyond a double reads as the default", "real", "1e400", "0");
        row("real: NaN text", "real", R"("NaN")", "0");
        row("real: infinity text", "real", R"("Infinity")", "0");
        row("real: a decimal comma is no number", "real", R"("1,5")", "0");
        row("real: a flag", "real", "false", "0");
        row("real: a map", "real", "{}", "0");
        row("real: missing takes the default", "realOr", "", "2.5");
        row("real: NaN text takes the default", "realOr", R"("nan")", "2.5");
        row("numberOnly real: a text is no number", "realStrict", R"("3")", "0");
        row("numberOnly real: a number", "realStrict", "3", "3");
        row("maybeReal: missing", "maybeReal", "", "none");
        row("maybeReal: null", "maybeReal", "null", "none");
        row("maybeReal: a text", "maybeReal", R"("0.25")", "0.25");
        // With an optional member a value that is not finite becomes "none", not 0, so the zero in
        // the next row stays a real reading.
        row("maybeReal: not finite", "maybeReal", "-1e999", "none");
        row("maybeReal: zero is there", "maybeReal", "0", "0");
        row("numberOnly maybeReal: a text", "maybeRealStrict", R"("4")", "none");
        row("numberOnly maybeReal: a number", "maybeRealStrict", "4", "4");
        // strictNum lets an overflowing number through as infinity, unlike maybeReal, and reads
        // hexadecimal text, yet it turns down the word "inf".
        row("strictNum: a number past a double", "strictNum", "1e400", "inf");
        row("strictNum: a hexadecimal text", "strictNum", "\"0x1F\"", "31");
        row("strictNum: a word is no number", "strictNum", "\"inf\"", "none");
        row("strictNum: a flag", "strictNum", "true", "none");
        row("strictNum: missing", "strictNum", "", "none");
        row("sentReal: missing", "sentReal", "", "none");
        row("sentReal: null", "sentReal", "null", "none");
        // For sentReal, being sent is what counts: an unreadable text gives a 0 that is present,
        // and only missing or null gives none.
        row("sentReal: a word is 0", "sentReal", "\"abc\"", "0");
        row("sentReal: a text", "sentReal", "\" 2.5 \"", "2.5");
        // Flags.
        row("flag: true", "flag", "true", "yes");
        row("flag: one", "flag", "1", "yes");
        row("flag: the text one", "flag", R"("1")", "yes");
        // The text "1" counts as set but the text "true" does not, so this kind is not a general
        // test for truth.
        row("flag: the text true", "flag", R"("true")", "no");
        row("flag: two", "flag", "2", "no");
        row("isTrue: true", "isTrue", "true", "yes");
        // isTrue turns down the number 1, which flag accepts.
        row("isTrue: one", "isTrue", "1", "no");
        // Lists and maps.
        row("strings: the texts only", "strings", R"(["a",1,null,"b"])", "a|b");
        row("strings: a map", "strings", R"({"a":"b"})", "");
        row("textList: every entry", "textList", R"(["a",1,null,true])", "a|1||true");
        // The keys come back as b then a, so the object keeps the order in which members arrived
        // and does not sort them.
        row("map: a map", "map", R"({"b":1,"a":2})", R"({"b":1,"a":2})");
        row("map: a list", "map", "[1]", "{}");
        row("objects: the maps only", "objects", R"([{"a":1},2,{"b":[]}])", R"({"a":1}|{"b":[]})");
        row("objects: a map", "objects", R"({"a":1})", "");
        // Only null and a list are tried here, because a map or a text makes shapeList throw
        // KShapeError; requiredAndShapeFail covers those.
        row("shapeList: null", "shapeList", "null", "");
        row("shapeList: a list", "shapeList", R"([{"a":1},"x"])", R"({"a":1})");
        // Days, moments, colours.
        row("date: a day", "date", R"("2024-03-07")", "2024-03-07");
        row("date: the day of a moment", "date", R"("2024-03-07T09:30:00")", "2024-03-07");
        row("date: an impossible day", "date", R"("2024-02-30")", "none");
        // The digits would spell a day, but a number is not taken as one; the value has to be a
        // text.
        row("date: a number", "date", "20240307", "none");
        row("dateTime: a moment", "dateTime", R"("2024-03-07 09:30:00")", "2024-03-07 09:30:00");
        row("dateTime: a day at midnight", "dateTime", R"("2024-03-07")", "2024-03-07 00:00:00");
        row("dateTime: garbage", "dateTime", R"("yesterday")", "none");
        row("color: hexadecimal", "color", "\" #A0b1C2 \"", "#a0b1c2");
        // QColor itself understands both the short form and colour names, so this row and the next
        // show that the kind is narrower than QColor.
        row("color: short form", "color", "\"#abc\"", "none");
        row("color: a name", "color", R"("red")", "none");
        // Label tables.
        row("texts: every member as its text", "texts",
            R"({"a":"x","b":2,"c":"","d":null,"e":[1]})", "a=x|b=2|c=|d=|e=/");
        row("texts: no map", "texts", R"(["a"])", "/");
        row("texts: missing", "texts", "", "/");
        // Empty and null captions are left out of the table, so looking them up falls back to the
        // key itself. The texts kind above keeps them as empty entries instead.
        row("labels: the texts that are not empty", "labels",
            R"({"a":"x","b":2.5,"c":"","d":null})", "a=x|b=2.5/absent");
        row("labels: no map", "labels", R"("a")", "/absent");
        // Records.
        row("record: a map", "record", R"({"name":"x","count":"3"})", "x/3");
        // A value of the wrong shape gives a Part with an empty name and a count of 0, not an
        // error.
        row("record: no map", "record", "[1]", "/0");
        row("records: the maps of a list", "records", R"([{"name":"a"},7,{"count":2}])", "a/0|/2");
        row("records: a map", "records", R"({"name":"a"})", "");
        row("rule: a value", "rule", R"("abc")", "length 3");
        row("rule: null is sent", "rule", "null", "length 0");
        row("rule: missing", "rule", "", "not sent");
    }
    void kindsAndTolerances()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        kjson::Object object;
        // A key that kAll does not list, so every row also shows that unknown members are ignored.
        object["other"] = 1;
        if (!json.isEmpty()) {
            const std::optional<kjson::Value> value = kjson::parse(json);
            // QVERIFY leaves the function on failure, so a row with broken JSON is reported here
            // and the optional is not dereferenced while empty.
            QVERIFY(value);
            object[key.toStdString()] = *value;
        }
        const All all = kfield::read<All>(object, kAll);
        QCOMPARE(shown(all, key), expected);
        // A member not in the table, and every one that was not sent, keeps the struct's own
        // default except where the kind's reader gives its empty value.
        if (key != u"text")
            QCOMPARE(all.text, QString());
    }

    // A required member that is missing or null fails the record with the shape error and
    // its key; a present value of any kind does not (its kind's reader decides what it reads
    // as). A list member of another kind fails a `shapeList` field.
    void requiredAndShapeFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // An empty error text means that the read must not throw. This row also sends the id as a
        // text, which satisfies required just as a number does.
        QTest::newRow("all there") << QByteArray(R"({"id":"5","rows":[]})") << QString();
        QTest::newRow("id missing") << QByteArray(R"({"rows":[]})") << "missing: id";
        // This object has no rows member and the error is still about id; the next row shows that
        // leaving rows out is no error by itself.
        QTest::newRow("id null") << QByteArray(R"({"id":null})") << "missing: id";
        QTest::newRow("id of another kind") << QByteArray(R"({"id":{}})") << QString();
        // The id is present in this row and the next, so the error can only come from rows.
        QTest::newRow("rows a map") << QByteArray(R"({"id":1,"rows":{}})") << "not a list: rows";
        QTest::newRow("rows a text") << QByteArray(R"({"id":1,"rows":"x"})") << "not a list: rows";
    }
    void requiredAndShapeFail()
    {
        struct Page {
            qint64 id = 0;
            QList<kjson::Object> rows;
        };
        static constexpr auto kFields = std::tuple{kfield::integer(&Page::id, "id").required(),
                                                   kfield::shapeList(&Page::rows, "rows")};
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const std::optional<kjson::Value> value = kjson::parse(json);
        // The check for an object comes before get_object, which the read below relies on.
        QVERIFY(value && value->is_object());
        // Stays empty unless a KShapeError is caught. An exception of another type is not caught
        // here, so it cannot pass as the expected error.
        QString thrown;
        try {
            const Page page = kfield::read<Page>(value->get_object(), kFields);
            Q_UNUSED(page);
        } catch (const KShapeError &e) {
            thrown = QString::fromUtf8(e.what());
        }
        QCOMPARE(thrown, error);
    }

    // `fill` reads only the table's members into a record that already holds values, and
    // `readList` reads each map of a list (other entries and other values: none).
    void fillKeepsOtherMembersAndListsSkipOtherEntries()
    {
        Part part{QStringLiteral("kept"), 9};
        static constexpr auto kCountOnly = std::tuple{kfield::integer(&Part::count, "count")};
        // The object does carry a name, but kCountOnly does not list it, so "kept" survives while
        // count goes from 9 to 3.
        kfield::fill(kjson::Object{{"count", 3}, {"name", "ignored"}}, kCountOnly, part);
        QCOMPARE(part.name, QStringLiteral("kept"));
        QCOMPARE(part.count, qint64(3));

        static constexpr auto kPart = std::tuple{kfield::text(&Part::name, "name")};
        // Of the four entries the null and the text are skipped, but the empty map still counts as
        // a record with default members, hence a size of 2.
        const std::optional<kjson::Value> list = kjson::parse(R"([{"name":"a"},null,"b",{}])");
        QVERIFY(list);
        const QList<Part> parts = kfield::readList<Part>(&*list, kPart);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, QStringLiteral("a"));
        QCOMPARE(parts[1].name, QString());
        // A null pointer is how a missing list arrives, and it reads as no records, as does the
        // map further down.
        QVERIFY(kfield::readList<Part>(nullptr, kPart).isEmpty());
        // The same list through each record's own fromJson.
        const QList<Part> own = kfield::listOf<Part>(&*list);
        QCOMPARE(own.size(), 2);
        QCOMPARE(own[0].name, QStringLiteral("a"));
        const kjson::Value notAList = kjson::Object{{"name", "a"}};
        QVERIFY(kfield::readList<Part>(&notAList, kPart).isEmpty());
    }

    // A hostile page: a long list whose entries are of every wrong kind, with huge numbers and
    // texts; each map entry reads to a record and nothing throws.
    // A page that kept its label map and read a caption with `kjson::str` (or `kjson::label`)
    // reads the same caption from the table the `texts` (or `labels`) kind fills, for every key
    // the map holds in any kind, a key it repeats, and a key it lacks; a value that is no map
    // holds no captions either way.
    void aLabelTableReadsAsItsMapRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Puts a text, whole and real numbers, an overflow, a flag, null, a list and a nested map
        // in one object, plus a caption outside ASCII to exercise UTF-8.
        QTest::newRow("every kind of member")
            << QByteArray(R"({"t":"Buscar","n":12,"r":3.0,"big":1e400,"f":true,"z":null,)"
                          R"("e":"","l":[1,"a"],"m":{"x":"y"},"blank":" ","jp":"検索"})");
        // Which of the two values wins is not stated; the test only demands that the filled table
        // and the direct read agree.
        QTest::newRow("a repeated key") << QByteArray(R"({"t":"first","t":"second"})");
        QTest::newRow("a list") << QByteArray(R"(["t","n"])");
        QTest::newRow("a text") << QByteArray(R"("t")");
        QTest::newRow("null") << QByteArray("null");
    }
    void aLabelTableReadsAsItsMapRead()
    {
        QFETCH(QByteArray, json);
        const std::optional<kjson::Value> value = kjson::parse(json);
        QVERIFY(value);
        kjson::Object answer;
        // The same value goes under both keys, so a single read fills both tables from identical
        // input.
        answer["labels"] = *value;
        answer["texts"] = *value;
        const All all = kfield::read<All>(answer, kAll);
        const kjson::Object map = kjson::object(kjson::at(answer, "labels"));
        // "x" occurs only inside the nested map m, so it must act as a missing key, as must
        // "absent" and the empty key.
        for (const char *key :
             {"t", "n", "r", "big", "f", "z", "e", "l", "m", "blank", "jp", "x", "absent", ""}) {
            const QString name = QString::fromUtf8(key);
            QCOMPARE(all.texts.value(name), kjson::str(map, key));
            QCOMPARE(all.labels.label(name), kjson::label(map, std::string_view(key)));
        }
    }
    // Ids and counts that arrive as integers or their digits: a real, a fraction, hexadecimal,
    // a number past 64 bits and every other kind read as 0.
    void wholeTextReadsTheDigitsOfAWholeNumber_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");
        // The JSON text doubles as the row's name, so a failure report shows the input itself.
        const auto row = [](const char *json, qint64 expected) {
            QTest::newRow(json) << QByteArray(json) << expected;
        };
        row("42", 42);
        row("-7", -7);
        row("0", 0);
        row("9223372036854775807", std::numeric_limits<qint64>::max());
        row("-9223372036854775808", std::numeric_limits<qint64>::min());
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but not a signed one. It must
        // give 0, not wrap round to -1.
        row("18446744073709551615", 0);
        row("99999999999999999999", 0);
        // A number written with a point or an exponent is refused even when its value is whole, so
        // 12.0 and 1e3 give 0. The integer kind is looser and cuts 12.7 to 12.
        row("12.0", 0);
        row("12.5", 0);
        row("1e3", 0);
        row("1e400", 0);
        row(R"("12")", 12);
        // White space around the digits and a leading plus are accepted, but the digits must make
        // up the rest of the text: "12abc" gives 0, not 12.
        row(R"(" 12 ")", 12);
        row(R"("+5")", 5);
        row(R"("-0")", 0);
        row(R"("12.0")", 0);
        row(R"("1,5")", 0);
        row(R"("0x1F")", 0);
        row(R"("12abc")", 0);
        row(R"("")", 0);
        row(R"("99999999999999999999")", 0);
        row("true", 0);
        row("false", 0);
        row("null", 0);
        row("[1]", 0);
        row(R"({"a":1})", 0);
        // Stands for a missing value; the test passes a null pointer for it.
        row("", 0);
    }
    void wholeTextReadsTheDigitsOfAWholeNumber()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        const std::optional<kjson::Value> parsed =
            json.isEmpty() ? std::optional<kjson::Value>() : kjson::parse(json);
        // Separates the row that is empty on purpose from one whose JSON does not parse, since
        // both leave parsed without a value.
        QVERIFY(json.isEmpty() || parsed);
        // Points into parsed, which must outlive the call below.
        const kjson::Value *value = parsed ? &*parsed : nullptr;
        QCOMPARE(kjson::wholeText(value), expected);
    }

    void longHostileListReadsEveryMap()
    {
        kjson::Array list;
        // A multiple of four, so the four cases below occur equally often, 5000 times each.
        const int kEntries = 20000;
        for (int i = 0; i < kEntries; ++i) {
            switch (i % 4) {
            case 0:
                // The name is usable, but the count is a text of digits far beyond 64 bits, so it
                // has to read as 0 without losing the record.
                list.emplace_back(kjson::Object{{"name", std::string(64, 'x')},
                                                {"count", "99999999999999999999999"}});
                break;
            case 1:
                // 1e300 is a finite double but far outside the 64-bit range, where a plain C++
                // cast would be undefined behaviour; the reader must give 0. The list given as a
                // name must read as an empty text.
                list.emplace_back(kjson::Object{{"name", kjson::Array{1, 2}}, {"count", 1e300}});
                break;
            case 2:
                list.emplace_back(nullptr);
                break;
            default:
                list.emplace_back("NaN");
                break;
            }
        }
        const kjson::Value value = std::move(list);
        static constexpr auto kPart =
            std::tuple{kfield::text(&Part::name, "name"), kfield::integer(&Part::count, "count")};
        const QList<Part> parts = kfield::readList<Part>(&value, kPart);
        // Only the first two cases make maps, so half of the entries, 10000, become records. Their
        // order is kept, which lets parts[0] and parts[1] stand for those two cases.
        QCOMPARE(parts.size(), kEntries / 2);
        QCOMPARE(parts[0].name.size(), 64);
        QCOMPARE(parts[0].count, qint64(0));
        QCOMPARE(parts[1].name, QString());
        QCOMPARE(parts[1].count, qint64(0));
    }
};

// Runs the tests under QCoreApplication, so no display is needed; QColor works there as a plain
// value. The moc include that follows is needed because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestJsonFields)
#include "tst_json_fields.moc"
