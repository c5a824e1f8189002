// The guided form's estimate, analysis readings, contact line, lookup options and the
// candidates of a receipt reading.
#include "test_support.h"

#include "core/json.h"
#include "screens/field_pages/model/field_values.h"
#include "screens/office_workflows/model/guided_form_tools_model.h"

#include <QTest>

namespace {

// The parse result is unwrapped here without a check, so pass valid JSON whose root is an object.
kjson::Object object(const char *json)
{
    return kjson::parse(QByteArray(json)).value().as_object();
}

/// An invoice model: the document fields in a hidden section, the amounts and the supplier.
kjson::Object invoiceModel(const char *departments)
{
    // `departments` is spliced in as the value of `options`, and the text after it closes the
    // field and the section. It must therefore be one complete JSON array.
    const QByteArray json = QByteArray(R"({"sections":[
        {"title":"Documento","when":{"never":"x"},"fields":[
          {"name":"issue_date","type":"date"},
          {"name":"billing_document_number","type":"text"},
          {"name":"currency","type":"select","options":[{"value":"JPY","label":"Iene"},
                                                       {"value":"USD","label":"Dólar"}]},
          {"name":"department_id","type":"select","options":)") +
                            departments + R"(}]},
        {"title":"Valores","fields":[{"name":"total_amount","type":"number"}]},
        {"title":"Fornecedor","fields":[{"name":"counterpart_name","type":"text"},
                                        {"name":"due_date","type":"date"}]}]})";
    return kjson::parse(json).value().as_object();
}

// The order of the entries matters. For " Sales " the "0" entry has the equal label but is passed
// over, the blank label is skipped and Compras does not match, so "5" wins before the exact
// "SALES" of "6" is reached. Reordering them changes the expected department in the rows below.
const char *kDepartments =
    R"([{"value":"0","label":"Sales"},{"value":"2","label":""},{"value":"4","label":"Compras"},
        {"value":"5","label":"Sales Dept"},{"value":"6","label":"SALES"}])";

} // namespace

class TstGuidedFormToolsModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An empty expected line stands for no estimate at all, which the rate rows at the end rely
    // on.
    void estimateLine_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("line");
        QTest::newRow("server numbers")
            << QByteArray(R"({"rate":8000,"analysis":{"hours_min":10,"hours_max":12.5}})")
            << QStringLiteral("Est: 10–12.5 h × ¥8000 = ¥80000–¥100000");
        // The hours show the number as it was written, 12.0, while the amounts show whole yen: 12
        // × 8000 = 96000.
        QTest::newRow("typed whole number keeps its point")
            << QByteArray(R"({"rate":8000,"analysis":{"hours_min":12.0,"hours_max":12.5}})")
            << QStringLiteral("Est: 12.0–12.5 h × ¥8000 = ¥96000–¥100000");
        QTest::newRow("absent hours read 0") << QByteArray(R"({"rate":"8000","analysis":{}})")
                                             << QStringLiteral("Est: 0–0 h × ¥8000 = ¥0–¥0");
        // 0.15 × 10 is 1.5 exactly in decimals (not 1.4999… as a binary product): ¥2.
        QTest::newRow("decimals, halves away from zero")
            << QByteArray(R"({"rate":10,"analysis":{"hours_min":0.15,"hours_max":"2.45"}})")
            << QStringLiteral("Est: 0.15–2.45 h × ¥10 = ¥2–¥25");
        // Such text is shown as it came but counts as 0 in the product. "Infinity" belongs here
        // too: read as a number it would make the upper amount unbounded.
        QTest::newRow("text that is no number")
            << QByteArray(R"({"rate":3,"analysis":{"hours_min":"abc","hours_max":"Infinity"}})")
            << QStringLiteral("Est: abc–Infinity h × ¥3 = ¥0–¥0");
        // The two cases differ in the text: null reads 0 as an absent key does, while a list
        // leaves its place empty. Both amounts are 0.
        QTest::newRow("null, a flag, a list: 0 and their texts")
            << QByteArray(R"({"rate":2,"analysis":{"hours_min":null,"hours_max":[1]}})")
            << QStringLiteral("Est: 0– h × ¥2 = ¥0–¥0");
        // The flag keeps its text, yet true multiplies as 0, not as 1: 0 × 2 gives ¥0.
        QTest::newRow("a flag") << QByteArray(R"({"rate":2,"analysis":{"hours_min":true}})")
                                << QStringLiteral("Est: true–0 h × ¥2 = ¥0–¥0");
        QTest::newRow("rate 0") << QByteArray(R"({"rate":0,"analysis":{"hours_min":1}})")
                                << QString();
        QTest::newRow("no rate") << QByteArray(R"({"analysis":{"hours_min":1}})") << QString();
        // Leading digits are not enough: reading "12a" as 12 would produce a line here.
        QTest::newRow("rate no whole number")
            << QByteArray(R"({"rate":"12a","analysis":{"hours_min":1}})") << QString();
    }
    void estimateLine()
    {
        QFETCH(QByteArray, model);
        QFETCH(QString, line);
        const kjson::Object form = kjson::parse(model).value().as_object();
        // Without an analysis object the line is computed from an empty one, as in the row where
        // absent hours read 0.
        const kjson::Object analysis = kjson::obj(kjson::at(form, "analysis"))
                                           ? *kjson::obj(kjson::at(form, "analysis"))
                                           : kjson::Object();
        QCOMPARE(guided_form::estimateLine(QStringLiteral("Est"), analysis,
                                           kjson::integerOrHex(kjson::at(form, "rate"))),
                 line);
    }

    void analysisReadings()
    {
        // A line of blanks is dropped, but the lines that stay are not trimmed: "b " keeps its
        // trailing space.
        const kjson::Array scope = guided_form::analysisLines(QStringLiteral("a\n   \nb "));
        QCOMPARE(kjson::serialize(kjson::Value(scope)), QByteArray(R"(["a","b "])"));
        QCOMPARE(guided_form::analysisHours(QStringLiteral("12")), 12.0);
        QCOMPARE(guided_form::analysisHours(QStringLiteral(" 12.5 ")), 12.5);
        // Text that is no finite number reads 0: 1e400 is beyond the range of a double, and "12a"
        // must not pass as 12. Comparing with 0.0 leaves no tolerance, because QCOMPARE scales its
        // margin by the smaller value.
        for (const char *text : {"abc", "", "inf", "NaN", "1e400", "12a"})
            QCOMPARE(guided_form::analysisHours(QString::fromLatin1(text)), 0.0);
        const kjson::Object analysis = object(R"({"scope":["a",2,"c"],"summary":"x","h":12.0})");
        // The reverse of analysisLines: list entries are joined by line breaks, and the number 2
        // becomes text on the way.
        QCOMPARE(guided_form::analysisInputText(analysis, "scope"), QStringLiteral("a\n2\nc"));
        QCOMPARE(guided_form::analysisInputText(analysis, "h"), QStringLiteral("12.0"));
        QCOMPARE(guided_form::analysisInputText(analysis, "none"), QString());
    }

    void contactLineAndOptions()
    {
        QCOMPARE(guided_form::shareContact(
                     object(R"({"company":"ACME","email":"a@acme.test","phone":"0312345678"})")),
                 QStringLiteral("ACME · a@acme.test · 0312345678"));
        // Empty and null parts are left out together with their separators, so one remaining part
        // stands alone. The numeric phone is turned into text.
        QCOMPARE(guided_form::shareContact(object(R"({"company":"","email":null,"phone":31})")),
                 QStringLiteral("31"));
        // Both ids come out as text, 101 as "101", so that they can be compared with a field's
        // value. An entry without a label is kept with an empty one.
        const kjson::Array options = guided_form::lookupOptions(kjson::objects(
            kjson::at(object(R"({"v":[{"id":101,"label":"Van"},{"id":"x"}]})"), "v")));
        QCOMPARE(kjson::serialize(kjson::Value(options)),
                 QByteArray(R"([{"value":"101","label":"Van"},{"value":"x","label":""}])"));
        QVERIFY(guided_form::offersValue(options, QStringLiteral("101")));
        QVERIFY(!guided_form::offersValue(options, QStringLiteral("null")));
        // The 3 among the sections and the "x" among the fields are no objects. The expected
        // result drops both, fills the options of "v" and leaves "w" as it was.
        const kjson::Object model =
            object(R"({"sections":[3,{"fields":[{"name":"v","options":[]},"x",{"name":"w"}]}]})");
        QCOMPARE(kjson::serialize(kjson::Value(guided_form::sectionsWithOptions(
                     kjson::at(model, "sections"), QStringLiteral("v"), options))),
                 QByteArray(R"([{"fields":[{"name":"v","options":[{"value":"101","label":"Van"},)"
                            R"({"value":"x","label":""}]},{"name":"w"}]}])"));
    }

    // Candidates are compared as serialized text, so the order of the keys and the type of each
    // value count as well: "5" and 5 differ.
    void receiptCandidates_data()
    {
        QTest::addColumn<QByteArray>("ocr");
        QTest::addColumn<QByteArray>("departments");
        QTest::addColumn<QByteArray>("candidates");
        QTest::newRow("total 0") << QByteArray(R"({"total_amount":"0"})")
                                 << QByteArray(kDepartments) << QByteArray("{}");
        QTest::newRow("total negative") << QByteArray(R"({"total_amount":"-120"})")
                                        << QByteArray(kDepartments) << QByteArray("{}");
        QTest::newRow("total no number") << QByteArray(R"({"total_amount":"abc"})")
                                         << QByteArray(kDepartments) << QByteArray("{}");
        QTest::newRow("total kept as read")
            << QByteArray(R"({"total_amount":"1080"})") << QByteArray(kDepartments)
            << QByteArray(R"({"total_amount":"1080"})");
        QTest::newRow("currency in capitals")
            << QByteArray(R"({"currency":"jpy"})") << QByteArray(kDepartments)
            << QByteArray(R"({"currency":"JPY"})");
        // The code is upper-cased to EUR first, and the select offers just JPY and USD, so no
        // candidate is given.
        QTest::newRow("currency the select lacks")
            << QByteArray(R"({"currency":"eur"})") << QByteArray(kDepartments) << QByteArray("{}");
        // The first matching option in option order; "0" and an empty label never match.
        QTest::newRow("department contains the suggestion")
            << QByteArray(R"({"suggested_department":" Sales "})") << QByteArray(kDepartments)
            << QByteArray(R"({"department_id":"5"})");
        // " Sales " is trimmed and both sides are lower-cased. The candidate takes the option's
        // value in its own type, here the number 6.
        QTest::newRow("department equal in lower case")
            << QByteArray(R"({"suggested_department":" Sales "})")
            << QByteArray(R"([{"value":6,"label":"SALES"},{"value":"5","label":"Sales Dept"}])")
            << QByteArray(R"({"department_id":6})");
        // Containment works in both directions: "sales" contains "sale", so "8" matches, while the
        // equal label of "0" is passed over.
        QTest::newRow("suggestion contains the department")
            << QByteArray(R"({"suggested_department":" Sales "})")
            << QByteArray(R"([{"value":"0","label":"Sales"},{"value":"8","label":"Sale"}])")
            << QByteArray(R"({"department_id":"8"})");
        QTest::newRow("no department matches")
            << QByteArray(R"({"suggested_department":"Factory"})") << QByteArray(kDepartments)
            << QByteArray("{}");
        // The numeric total becomes the text "1080", while raw_text and the empty suggestion give
        // nothing. The expected keys do not follow the order of the form's fields.
        QTest::newRow("every field, hidden sections too")
            << QByteArray(R"({"place_name":"Tanaka","document_date":"2026-12-01",
                             "due_date":"2026-12-31","document_number":"NF-1",
                             "total_amount":1080,"currency":"jpy","raw_text":"x",
                             "suggested_department":""})")
            << QByteArray(kDepartments)
            << QByteArray(R"({"counterpart_name":"Tanaka","issue_date":"2026-12-01",)"
                          R"("due_date":"2026-12-31","billing_document_number":"NF-1",)"
                          R"("total_amount":"1080","currency":"JPY"})");
    }
    void receiptCandidates()
    {
        QFETCH(QByteArray, ocr);
        QFETCH(QByteArray, departments);
        QFETCH(QByteArray, candidates);
        const kjson::Object found = guided_form::receiptFormCandidates(
            kjson::parse(ocr).value().as_object(), invoiceModel(departments.constData()));
        QCOMPARE(kjson::serialize(kjson::Value(found)), candidates);
    }

    void receiptCandidatesNeedTheFields()
    {
        // A form without the fields takes nothing; a text currency field takes any code.
        const kjson::Object ocr =
            object(R"({"place_name":"A","currency":"eur","total_amount":"5"})");
        QCOMPARE(kjson::serialize(kjson::Value(guided_form::receiptFormCandidates(ocr, {}))),
                 QByteArray("{}"));
        // With no options to check against, the code is still upper-cased. The name and the total
        // of the reading are dropped, since this form has no field for them.
        const kjson::Object model =
            object(R"({"sections":[{"fields":[{"name":"currency","type":"text"}]}]})");
        QCOMPARE(kjson::serialize(kjson::Value(guided_form::receiptFormCandidates(ocr, model))),
                 QByteArray(R"({"currency":"EUR"})"));
    }
};

QTEST_GUILESS_MAIN(TstGuidedFormToolsModel)
#include "tst_guided_form_tools_model.moc"
