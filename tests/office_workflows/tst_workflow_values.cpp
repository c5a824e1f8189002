/*
 * Checks the kjson readers and the workflow functions that turn JSON into amounts, form defaults,
 * save payloads and event rows, without a screen or a server. Inputs are written as JSON text and
 * go through parsed() or objectOf(), or through kjson::parse() directly. Many results are compared
 * as serialized text, which pins the order of the keys as well as their values. Where a test has a
 * table, the slot ending in _data fills it and the slot of the same name runs once for each row.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/session.h"
#include "l10n/extra.h"
#include "screens/office_workflows/model/event_sheet.h"
#include "screens/office_workflows/model/workflow_values.h"

#include <QTest>

namespace {

kjson::Value parsed(const char *json)
{
    return kjson::parse(QByteArray(json)).value();
}

// For text whose top level is a map; a list or a single value goes through parsed() instead.
kjson::Object objectOf(const char *json)
{
    return parsed(json).as_object();
}

} // namespace

class TstWorkflowValues : public QObject {
    Q_OBJECT
    KTestRoot m_root;

private Q_SLOTS:
    // Each row gives a JSON value, the number commaReal() should read from it and the text money()
    // should make of that number. What is not a usable number reads as 0, so an amount can be
    // shown for it too.
    void numbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("money");
        // The comma is the decimal mark: "12,5" is 12.5, and the half rounds up to 13.
        QTest::newRow("decimal comma") << QByteArray("\"12,5\"") << 12.5 << QStringLiteral("¥13");
        QTest::newRow("blanks") << QByteArray("\" 7 \"") << 7.0 << QStringLiteral("¥7");
        QTest::newRow("letters") << QByteArray("\"abc\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("null") << QByteArray("null") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("true") << QByteArray("true") << 0.0 << QStringLiteral("¥0");
        // Many number parsers accept "NaN" and "inf" as numbers. Here they read as 0, so no such
        // value gets into an amount.
        QTest::newRow("NaN text") << QByteArray("\"NaN\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("inf text") << QByteArray("\"inf\"") << 0.0 << QStringLiteral("¥0");
        // A double ends near 1.8e308, so 1e400 would become infinity; it reads as 0 instead. The
        // row "past a double" checks the same for a bare JSON number.
        QTest::newRow("too large") << QByteArray("\"1e400\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("number") << QByteArray("3") << 3.0 << QStringLiteral("¥3");
        QTest::newRow("half up") << QByteArray("1234.5") << 1234.5 << QStringLiteral("¥1235");
        QTest::newRow("negative") << QByteArray("-2.6") << -2.6 << QStringLiteral("¥-3");
        // Rounding -0.4 gives a negative zero, and the minus sign must not show.
        QTest::newRow("small negative") << QByteArray("-0.4") << -0.4 << QStringLiteral("¥0");
        QTest::newRow("text half") << QByteArray("\"999.5\"") << 999.5 << QStringLiteral("¥1000");
        QTest::newRow("empty") << QByteArray("\"\"") << 0.0 << QStringLiteral("¥0");
        // A signed 64-bit integer ends near 9.22e18, so money() cannot pass the amount through one
        // without losing this value.
        QTest::newRow("beyond 64 bits")
            << QByteArray("1e20") << 1e20 << QStringLiteral("¥100000000000000000000");
        // This is 2^64 - 1, which a double cannot hold. The nearest double is 2^64, so the shown
        // amount ends in 616 and not in 615.
        QTest::newRow("past 63 bits")
            << QByteArray("18446744073709551615") << 18446744073709551615.0
            << QStringLiteral("¥18446744073709551616");
        QTest::newRow("past a double") << QByteArray("1e400") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("comma and blanks")
            << QByteArray("\" -12,25 \"") << -12.25 << QStringLiteral("¥-12");
        // The comma is taken as a decimal mark even here, so the text has two of them and reads as
        // 0 and not as 1234.5.
        QTest::newRow("thousands comma")
            << QByteArray("\"1,234.5\"") << 0.0 << QStringLiteral("¥0");
        // The comma and an exponent work together: 2.5 times 100 is 250.
        QTest::newRow("exponent text")
            << QByteArray("\"2,5e2\"") << 250.0 << QStringLiteral("¥250");
        // Text is read as decimal only, so this is neither 16 nor the leading 0x cut off to give
        // 10.
        QTest::newRow("hexadecimal text") << QByteArray("\"0x10\"") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("false") << QByteArray("false") << 0.0 << QStringLiteral("¥0");
        // A number inside a list or a map is not looked for: [3] gives 0, not 3.
        QTest::newRow("list") << QByteArray("[3]") << 0.0 << QStringLiteral("¥0");
        QTest::newRow("map") << QByteArray("{\"a\":3}") << 0.0 << QStringLiteral("¥0");
    }
    void numbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, number);
        QFETCH(QString, money);
        const kjson::Value value = kjson::parse(json).value();
        QCOMPARE(kjson::commaReal(&value), number);
        QCOMPARE(workflow::money(kjson::commaReal(&value)), money);
        // A null pointer stands for a key that is absent, as kjson::at() gives it, and reads as 0
        // like a JSON null.
        QCOMPARE(kjson::commaReal(nullptr), 0.0);
    }

    void readers()
    {
        const kjson::Value mixed = parsed("[{\"a\":1},3,null,{\"b\":2}]");
        // Entries that are not maps are skipped, not turned into empty maps. Of the four entries
        // two remain, so index 1 is the list's fourth entry.
        const QList<kjson::Object> maps = kjson::objects(&mixed);
        QCOMPARE(maps.size(), 2);
        QCOMPARE(kjson::integer(maps.at(1), "b"), 2);
        const kjson::Value map = parsed("{\"a\":1}");
        // A value of the wrong kind gives an empty result: a map is not wrapped into a list of
        // one, and a list is not searched for its first map.
        QVERIFY(kjson::objects(&map).isEmpty());
        QCOMPARE(kjson::object(&map).size(), 1u);
        QVERIFY(kjson::object(&mixed).empty());
        const kjson::Value three = parsed("3");
        const kjson::Value yes = parsed("true");
        QCOMPARE(kjson::str(&three), QStringLiteral("3"));
        QCOMPARE(kjson::str(&yes), QStringLiteral("true"));
        QCOMPARE(kjson::str(nullptr), QString());
    }

    void keysAndDefaults()
    {
        // One pair of brackets is cut, and only at the very end: "x[][]" keeps its first pair and
        // "a[b]c" stays whole. A field without a name gives an empty key.
        QCOMPARE(workflow::nativeFieldKey(objectOf("{\"name\":\"tags[]\"}")),
                 QStringLiteral("tags"));
        QCOMPARE(workflow::nativeFieldKey(objectOf("{\"name\":\"x[][]\"}")), QStringLiteral("x[]"));
        QCOMPARE(workflow::nativeFieldKey(objectOf("{\"name\":\"a[b]c\"}")),
                 QStringLiteral("a[b]c"));
        QCOMPARE(workflow::nativeFieldKey(objectOf("{}")), QString());
        // The field "a" is given twice to show that the later value wins while the key keeps its
        // first place. The i18n entry of "title" is a text where a map belongs, so the default for
        // its texts is an empty map.
        const QList<kjson::Object> specs{
            objectOf("{\"name\":\"a\",\"value\":1}"), objectOf("{\"name\":\"b[]\"}"),
            objectOf("{\"name\":\"title\",\"type\":\"i18n\",\"value\":\"Feira\",\"i18n\":\"no\"}"),
            objectOf("{\"name\":\"a\",\"value\":2}")};
        const kjson::Object defaults = workflow::formDefaults(specs);
        // "b[]" has no value and still gets a key, cut to "b" and set to null. Only the field of
        // type i18n gets a second key for its texts.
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
        // "ja" is not treated as "jp": it ignores the Japanese text passed in and looks the
        // English phrase up in KExtra, as "es" does.
        QCOMPARE(workflow::wt(QStringLiteral("ja"), pt, jp, en, tl), KExtra::text("ja", en));
        QCOMPARE(workflow::wt(QStringLiteral("en"), pt, jp, en, tl), en);
        QCOMPARE(workflow::wt(QStringLiteral("tl"), pt, jp, en, tl), tl);
        QCOMPARE(workflow::wt(QStringLiteral("es"), pt, jp, en, tl), KExtra::text("es", en));
        // If text() just handed the English back, the check before this one would still pass. This
        // one rules that out.
        QVERIFY(KExtra::text("es", en) != en); // the phrase has a Spanish rendering
    }

    // The title column shows the fallbacks. Tagalog has no text here and takes the English one,
    // but Japanese does not: it keeps the title already in the record although an English text
    // exists.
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
    // The payload starts from the stored record, and the form's values are laid over it. Keys the
    // form does not know, such as "extra" and the document's "rows", must come through unchanged,
    // or a save would lose them.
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
        // Starts with an error on purpose, to show that a successful call sets it to None and does
        // not just leave it alone.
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
        // The title is held twice, at the top level and inside the document, and both copies must
        // change together.
        QCOMPARE(kjson::str(document, "title"), title);
        QCOMPARE(kjson::serialize(*kjson::at(document, "rows")), QByteArray("[1]"));
        const QByteArray storedTexts = kjson::serialize(*kjson::at(document, "title_i18n"));
        // An empty map of texts leaves the stored one in place. Any other map replaces it whole,
        // without merging: in the Spanish row the stored "pt" text is gone afterwards.
        QCOMPARE(storedTexts, texts == "{}" ? QByteArray("{\"pt\":\"Velho\"}") : texts);
        // An entry that is not a number becomes 0 and keeps its place, so the list stays as long
        // as the form's.
        QCOMPARE(kjson::serialize(*kjson::at(payload, "team")), QByteArray("[3,0,4]"));
        // Ids are cut and not rounded: "12,7" is 12.7 and gives 12, where money() would show 13.
        QCOMPARE(kjson::integer(payload, "owner_user_id"), 12);
        QCOMPARE(kjson::str(payload, "start_date"), QStringLiteral("2025-05-10"));
        // Neither the record nor the form has an end date. The key is still sent, with null as its
        // value.
        QVERIFY(kjson::at(payload, "end_date")->is_null());
        // The form did hold a budget, but it is not passed on.
        QVERIFY(!kjson::at(payload, "budget"));
    }

    // A team of the wrong kind stops the whole payload: the result is empty and the error says
    // why. A missing team is no error and is sent as an empty list, just as a missing owner
    // becomes 0.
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
    void sheetLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("sheets");
        QTest::newRow("absolute") << "https://a.test/p.php?kind=x&sheets=1,2"
                                  << "1,2";
        QTest::newRow("relative") << "/api/p.php?sheets=3"
                                  << "3";
        // %2C is a comma in percent-encoding, so the value has to be decoded before it is handed
        // on.
        QTest::newRow("encoded") << "/p.php?sheets=1%2C2"
                                 << "1,2";
        QTest::newRow("none") << "/p.php?kind=event_sheet"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
        // The bracket opens an IPv6 host and is not closed, so the address does not parse. That
        // gives an empty text, as a link without sheets does.
        QTest::newRow("no url") << "http://[bad"
                                << "";
    }
    void sheetLinks()
    {
        QFETCH(QString, url);
        QFETCH(QString, sheets);
        QCOMPARE(workflow::eventSheetsOf(url), sheets);
    }

    // The look column packs a row into one text: id, kind, start and end joined by slashes, then U
    // for urgent and D for done, with a dash where the flag is off.
    void rowLooks_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("look");
        QTest::newRow("urgent and done")
            << QByteArray(R"({"id":"r1","kind":"task","when":"09:00","until":"10:00",)"
                          R"("priority":"urgent","status":"done"})")
            << "r1/task/09:00/10:00 UD";
        // A numeric id reads as text, absent fields leave empty places between the slashes, and
        // "high" does not count as urgent.
        QTest::newRow("plain") << QByteArray(R"({"id":7,"priority":"high","status":"pending"})")
                               << "7/// --";
        // The T between date and time becomes a blank and the rest is kept, with or without
        // seconds.
        QTest::newRow("the date-time field's form reads as the page's dates")
            << QByteArray(R"({"id":"r5","kind":"visit","when":"2027-01-12T09:00",)"
                          R"("until":"2027-01-12T10:30:00"})")
            << "r5/visit/2027-01-12 09:00/2027-01-12 10:30:00 --";
        // The T is replaced only in a full date and time. "2027-1-12T10:30" has a month of one
        // digit, so it stays as it is.
        QTest::newRow("a text that is no date and time stays")
            << QByteArray(R"({"id":"r6","when":"Tuesday T10:00","until":"2027-1-12T10:30"})")
            << "r6//Tuesday T10:00/2027-1-12T10:30 --";
        // A list gives an empty text even when it holds the right word, so ["urgent"] does not set
        // the flag. The number 3 is still read as "3".
        QTest::newRow("kinds that do not read")
            << QByteArray(R"({"id":["r"],"priority":["urgent"],"status":true,"when":3})")
            << "//3/ --";
    }
    void rowLooks()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, look);
        const workflow::EventRowLook shown = workflow::eventRowLook(kjson::parse(row)->as_object());
        QCOMPARE(QStringList({shown.id, shown.kind, shown.when, shown.until}).join(u'/') + u' ' +
                     (shown.urgent ? u'U' : u'-') + (shown.done ? u'D' : u'-'),
                 look);
        // A sheet answer names its link in `url`.
        QCOMPARE(workflow::EventSheetAnswer::fromJson(
                     kjson::parse(QByteArray(R"({"url":"/p.php?sheets=4"})"))->as_object())
                     .sheets,
                 QStringLiteral("4"));
        // An answer without a link gives an empty text and is not an error.
        QCOMPARE(workflow::EventSheetAnswer::fromJson(kjson::Object()).sheets, QString());
    }

    // An empty "given" means a new row, and an empty "row" means that the result is not compared.
    // The problem column holds the enum's number, with 0 for a row that is accepted.
    void editedRows_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<QByteArray>("working");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("problem");
        // The title comes from the English text because the dialog runs in Tagalog. The end "x" is
        // emptied, the owner "8.7" is cut to 8, and the keys the dialog did not give are added
        // after those it did.
        QTest::newRow("new row")
            << QByteArray()
            << QByteArray("{\"title_i18n\":{\"en\":\"Go\"},\"when\":\"\",\"until\":\"x\","
                          "\"owner\":\"8.7\"}")
            << QByteArray("{\"title_i18n\":{\"en\":\"Go\"},\"when\":\"\",\"until\":\"\","
                          "\"owner\":8,\"id\":\"ID\",\"status\":\"pending\",\"title\":\"Go\","
                          "\"details\":\"\"}")
            << 0;
        // The dialog's id 9 and status "pending" must not replace the stored 5 and "done". Keys it
        // does not know, such as "truck", stay in their old places, and new ones follow.
        QTest::newRow("edit keeps id, status and keys")
            << QByteArray("{\"id\":5,\"status\":\"done\",\"truck\":1,\"title\":\"A\"}")
            << QByteArray("{\"id\":9,\"status\":\"pending\",\"when\":\"09:00\","
                          "\"until\":\"10:00\"}")
            << QByteArray("{\"id\":5,\"status\":\"done\",\"truck\":1,\"title\":\"A\","
                          "\"when\":\"09:00\",\"until\":\"10:00\",\"details\":\"\",\"owner\":0}")
            << 0;
        // An end equal to the start is refused too; it has to be later.
        QTest::newRow("equal end")
            << QByteArray()
            << QByteArray("{\"title\":\"A\",\"when\":\"10:00\",\"until\":\"10:00\"}")
            << QByteArray() << int(workflow::EventRowProblem::UntilBefore);
        // A map of texts that holds only an empty one counts as no title.
        QTest::newRow("no title") << QByteArray() << QByteArray("{\"title_i18n\":{\"pt\":\"\"}}")
                                  << QByteArray() << int(workflow::EventRowProblem::NoTitle);
    }
    void editedRows()
    {
        QFETCH(QByteArray, given);
        QFETCH(QByteArray, working);
        QFETCH(QByteArray, row);
        QFETCH(int, problem);
        const std::optional<kjson::Object> before =
            given.isEmpty() ? std::nullopt : std::optional<kjson::Object>(objectOf(given));
        // The id maker is passed in as a function, so the test can give a fixed id and compare the
        // whole row.
        const workflow::EventRowEdit edit = workflow::eventRowFromDialog(
            before, objectOf(working), QStringLiteral("tl"), [] { return QStringLiteral("ID"); });
        QCOMPARE(int(edit.problem), problem);
        if (!row.isEmpty())
            QCOMPARE(kjson::serialize(kjson::Value(edit.row)), row);
    }

    // Of the six rows, "c" is cancelled and "d" belongs to another phase, so four are shown for
    // phase "p". Those without a time come first in their given order, then the others by time: e,
    // f, b at 09:00, a at 10:30.
    void shownRowsAndLists()
    {
        const QList<kjson::Object> rows = kjson::objects(kjson::at(
            objectOf("{\"r\":[{\"id\":\"a\",\"phase\":\"p\",\"when\":\"2025-05-01 10:30\"},"
                     "{\"id\":\"b\",\"phase\":\"p\",\"when\":\"2025-05-01 09:00\"},"
                     "{\"id\":\"c\",\"phase\":\"p\",\"status\":\"cancelled\"},"
                     "{\"id\":\"d\",\"phase\":\"q\"},{\"id\":\"e\",\"phase\":\"p\"},"
                     "{\"id\":\"f\",\"phase\":\"p\"}]}"),
            "r"));
        QStringList ids;
        for (const kjson::Object &row : workflow::shownEventRows(rows, QStringLiteral("p")))
            ids << kjson::str(row, "id");
        QCOMPARE(ids, (QStringList{"e", "f", "b", "a"}));
        QCOMPARE(workflow::eventRowsWithout(rows, QStringLiteral("c")).size(), 5);
        // A row whose id is already in the list is replaced at its own index, so the order does
        // not change. The unknown id "z" below is added instead, which makes seven.
        kjson::Object changed = rows.at(1);
        changed["when"] = "x";
        QCOMPARE(kjson::str(workflow::eventRowsWith(rows, changed).at(1), "when"),
                 QStringLiteral("x"));
        QCOMPARE(workflow::eventRowsWith(rows, objectOf("{\"id\":\"z\"}")).size(), 7);
        QCOMPARE(workflow::eventRowId(12, 7), QStringLiteral("native-12-7"));
    }
};

QTEST_MAIN(TstWorkflowValues)
#include "tst_workflow_values.moc"
