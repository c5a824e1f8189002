/*
 * Checks how the catalogue's families and sizes are parsed from JSON and how stock and mass
 * captions are worded. The two describe overloads flatten a parsed family or size into one line,
 * and the table-driven tests compare that line with the expected one. The remaining tests look at
 * single values: caption lookup with its fallbacks, the label helpers that depend on it, and the
 * page that wraps the sizes. Numbers are read in two ways, as numeric values and as texts, and the
 * lines print both where they can differ.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_stock/model/jis_catalog.h"

#include <QTest>

namespace {

// Prints "~" for an absent number, so it cannot be mistaken for a 0 that was sent. QString::number
// keeps six significant digits by default, so 4.4300001 prints as 4.43.
QString optional(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("~");
}

/// A family as read: spec, shape, source, the three labels, unit, sizes as written, stock,
/// items in another unit and its Portuguese and English titles.
QString describe(const JisFamily &family)
{
    // Stock prints as units+metres, so "10+60.5" is 10 units and 60.5 metres. An empty source
    // leaves two slashes in a row after the shape.
    return QStringList{
        family.specName,
        family.shape,
        family.source,
        family.label + u'|' + family.labelPt + u'|' + family.labelJp,
        family.unitType,
        family.sizesText,
        QString::number(family.stock.units) + u'+' + QString::number(family.stock.meters),
        QString::number(family.mismatchItems),
        family.title(QStringLiteral("pt")) + u'|' + family.title(QStringLiteral("en"))}
        .join(u'/');
}

/// A size as read: key, label, spec, width and thickness, the dimensions as written, stock,
/// masses, materials, variants, items and the reference material.
QString describe(const JisSize &size)
{
    // Each variant prints as id:material:format:mass per metre:standard length:width x height,
    // with "!" when it is blank. The mass per square metre is not part of the line.
    QStringList variants;
    for (const JisVariant &v : size.variants)
        variants << QString::number(v.id) + u':' + v.material + u':' + v.format + u':' +
                        optional(v.mass.perMeter) + u':' + optional(v.standardLengthMm) + u':' +
                        v.widthText + u'x' + v.heightText +
                        (v.blank ? QStringLiteral("!") : QString());
    // An "R" straight after the model marks a reuse item. The stock is printed as a number and, in
    // brackets, as its text: "2.50" sent as text gives "~(2.5)", no number but a readable text.
    QStringList items;
    for (const JisStockItem &item : size.items)
        items << item.id + u':' + item.spec + u':' + item.model +
                     (item.reuse ? QStringLiteral("R") : QString()) + u':' +
                     optional(item.currentStock) + u'(' + item.currentStockText + u')';
    // The numeric pair is width x thickness, whereas the three texts run thickness, width, height;
    // keep this in mind when adding a row to the table.
    return QStringList{size.key,
                       size.label,
                       size.sizeSpec,
                       optional(size.widthMm) + u'x' + optional(size.thicknessMm),
                       size.thicknessText + u'|' + size.widthText + u'|' + size.heightText,
                       QString::number(size.stock.units) + u'+' +
                           QString::number(size.stock.meters),
                       optional(size.mass.perMeter) + u'|' + optional(size.mass.perSquareMeter),
                       size.materials.join(u','),
                       variants.join(u','),
                       items.join(u','),
                       size.referenceMaterial}
        .join(u'/');
}

} // namespace

// The slots families and sizes run once per row of their _data slot, while texts and sizesPage
// have no table and run once each.
class TestJisCatalogPage : public QObject {
    Q_OBJECT

private slots:
    // The rows also fix the title's fallback: a family with a Portuguese label uses it for "pt",
    // one with only the label "Chapa" shows that in both languages, and one with neither shows its
    // spec name, here 7.
    void families_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("families");
        // The mismatch count is cut to a whole number, not rounded: 2.7 gives 2.
        QTest::newRow("whole") << QByteArray(R"({"ok":true,"families":[
            {"spec_name":"Cantoneira","shape":"angle","label":"Angle","label_pt":"Cantoneira",
             "label_jp":"山形鋼","unit_type":"m","sizes":12,"stock_units":10,"stock_meters":60.5,
             "stock_unit_mismatch_items":2.7}]})")
                               << true
                               << QStringList{"Cantoneira/angle//Angle|Cantoneira|山形鋼/m/12/"
                                              "10+60.5/2/Cantoneira|Angle"};
        // Texts as their text, numbers in text read for the count of sizes only; a mismatch
        // count that is no JSON number, or below 1, is none.
        QTest::newRow("loose members")
            << QByteArray(R"({"ok":true,"families":[
            {"spec_name":7,"source":"plate","sizes":" 4.50 ","stock_units":"3",
             "stock_unit_mismatch_items":"3"},
            {"label":"Chapa","sizes":"many","stock_unit_mismatch_items":0.5},
            3,"x",null]})")
            << true << QStringList{"7//plate/||//4.5/0+0/0/7|7", "///Chapa||///0+0/0/Chapa|Chapa"};
        // A list of the wrong kind does not turn the answer into a refusal: ok stays true and the
        // families are simply none.
        QTest::newRow("families no list")
            << QByteArray(R"({"ok":true,"families":{"a":{}}})") << true << QStringList{};
        // Only the value true is an answer; the families of a refusal are not read.
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"families":[{"spec_name":"A"}]})")
                                 << false << QStringList{};
        // The family in this row would be printed if it were read, so the empty list shows that
        // the text "true" stops the reading too.
        QTest::newRow("ok as text")
            << QByteArray(R"({"ok":"true","families":[{}]})") << false << QStringList{};
        QTest::newRow("not a map") << QByteArray("[1,2]") << false << QStringList{};
        QTest::newRow("empty") << QByteArray("") << false << QStringList{};
    }

    void families()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(QStringList, families);
        const JisFamiliesPage page = JisFamiliesPage::fromJson(answerOf(json));
        QCOMPARE(page.ok, ok);
        QStringList read;
        for (const JisFamily &family : page.families)
            read << describe(family);
        // Comparing whole lists also catches a family too many or too few, and one in the wrong
        // place.
        QCOMPARE(read, families);
    }

    // Captions are looked up with text and textOr, which treat a null member differently, and the
    // labels below build on that. The stock arguments are units then metres, the mass arguments
    // per metre then per square metre.
    void texts()
    {
        const JisFamiliesPage page = JisFamiliesPage::fromJson(
            answerOf(R"({"ok":true,"ui":{"pieces":"%s pçs","sizes":3,"kgm":null,"meters":""}})"));
        QCOMPARE(page.ui.text("pieces"), QString("%s pçs"));
        QCOMPARE(page.ui.text("sizes"), QString("3"));
        // A member sent as null is there for a caption, not for a unit with a fallback.
        QCOMPARE(page.ui.text("kgm", "kg/m"), QString());
        QCOMPARE(page.ui.textOr("kgm", "kg/m"), QString("kg/m"));
        // An empty text is a valid caption even for textOr: null and a missing member bring in the
        // fallback, "" does not.
        QCOMPARE(page.ui.textOr("meters", "%s m"), QString());
        QCOMPARE(page.ui.text("missing", "…"), QString("…"));
        // Zero metres are left out together with the separator, so just the pieces remain.
        QCOMPARE(jisStockLabel(page.ui, {2, 0}), QString("2 pçs"));
        // An empty caption stays empty: the metres are there without words.
        QCOMPARE(jisStockLabel(page.ui, {2, 1.25}), QString("2 pçs · "));
        // With the last argument true, the metres are written even at zero; the caption for metres
        // is empty here, so only the separator shows.
        QCOMPARE(jisStockLabel(page.ui, {0, 0}, true), QString("0 pçs · "));
        // The unit kg/m is the fallback at work, because kgm was sent as null. The material goes
        // in front.
        QCOMPARE(jisMassLabel(page.ui, {7.85, std::nullopt}, "SS400"),
                 QString("SS400 · 7.85 kg/m"));
        // A mass per metre of 0 counts as none, so the mass per square metre is used instead.
        QCOMPARE(jisMassLabel(page.ui, {0, 62.8}), QString("62.8 kg/m²"));
        // With no positive mass of either kind the label is empty, without a stray unit or
        // separator.
        QCOMPARE(jisMassLabel(page.ui, {-1, 0}), QString());
        // A ui that is no map reads as empty.
        const JisFamiliesPage bare =
            JisFamiliesPage::fromJson(answerOf(R"({"ok":true,"ui":["pieces"]})"));
        QVERIFY(bare.ui.texts.isEmpty());
        // Without captions the pieces are a bare number, while the metres keep their built-in
        // unit.
        QCOMPARE(jisStockLabel(bare.ui, {3, 12.5}), QString("3 · 12.5 m"));
        // Placeholders are filled from left to right, %d taking a text just like %s; one without
        // an argument left becomes empty, hence "()".
        QCOMPARE(jisFmt("%s de %d (%s)", {"4", "9"}), QString("4 de 9 ()"));
    }

    // Numeric and text readings part in the plate row: the width -3 stays a number but gives no
    // text, while the thickness "4.50" gives the text 4.5 but no number.
    void sizes_data()
    {
        QTest::addColumn<QByteArray>("size");
        QTest::addColumn<QString>("read");
        // The spec is trimmed. The empty text and the 7 among the materials leave a single empty
        // entry between them. The variant {} is kept as blank, the 5 is dropped. The id "32" is
        // read from text, the length "5500" is not. SS400 becomes the reference material although
        // its 4.4300001 is not exactly the size's 4.43, so an exact comparison of the masses would
        // break this row.
        QTest::newRow("bar") << QByteArray(R"({"key":"L-50x50x6","label":"L 50x50x6",
            "size_spec":" L-50x50x6 ","width_mm":50,"thickness_mm":6,"height_mm":50,
            "stock_units":4,"stock_meters":24,"kg_per_m":4.43,"materials":["SS400","",7,"SUS304"],
            "variants":[{"id":31,"material":"SS400","kg_per_m":4.4300001,
                         "standard_length_mm":6000},
                        {"id":"32","material":"SUS304","kg_per_m":4.434,"standard_length_mm":"5500"},
                        {}, 5],
            "items":[{"id":12,"spec":"L-50x50x6 x 6000","model":"SS400","current_stock":2},
                     {"id":"13","stock_type":"material_reuse","current_stock":"2.50"}]})")
                             << "L-50x50x6/L 50x50x6/L-50x50x6/50x6/6|50|50/4+24/4.43|~/"
                                "SS400,,SUS304/31:SS400::4.43:6000:x,32:SUS304::4.434:~:x,"
                                "0:::~:~:x!/12:L-50x50x6 x 6000:SS400:2(2),13::R:~(2.5)/SS400";
        // Dimensions in text and fractions are written for the form; the grouping numbers
        // are JSON numbers only; no positive nominal mass has no reference material.
        QTest::newRow("plate") << QByteArray(R"({"key":"t4.5","thickness_mm":"4.50",
            "width_mm":-3,"height_mm":"abc","kg_per_m2":35.3,"kg_per_m":null,
            "variants":[{"id":1,"format":"4x8","width_mm":1219.2,"height_mm":"2438",
                         "kg_per_m2":35.3}]})")
                               << "t4.5///-3x~/4.5||/0+0/~|35.3//1::4x8:~:~:1219.2x2438//";
        // A mass of 0 stays a number and prints as 0, not as "~", yet the variant A with the same
        // 0 does not become the reference.
        QTest::newRow("no nominal mass")
            << QByteArray(R"({"key":"x","kg_per_m":0,"variants":[{"material":"A","kg_per_m":0}]})")
            << "x///~x~/||/0+0/0|~//0:A::0:~:x//";
        // Lists that are no lists read as none.
        QTest::newRow("broken lists")
            << QByteArray(R"({"key":"y","materials":"SS400","variants":{"id":1},"items":7})")
            << "y///~x~/||/0+0/~|~////";
    }

    void sizes()
    {
        QFETCH(QByteArray, size);
        QFETCH(QString, read);
        QCOMPARE(describe(JisSize::fromJson(answerOf(size))), read);
    }

    void sizesPage()
    {
        // The lengths mix usable numbers with a text, a negative, a zero and null; the positive
        // JSON numbers remain, in the order sent.
        const JisSizesPage page = JisSizesPage::fromJson(answerOf(R"({"ok":true,
            "source":"plate","ui":{"format":"Formato"},"lengths":[6000,"5500",-1,0,4000,null],
            "sizes":[{"key":"a"},"b",{"key":"c"}]})"));
        QVERIFY(page.ok);
        QVERIFY(page.plate);
        QCOMPARE(page.ui.text("format"), QString("Formato"));
        QCOMPARE(page.lengths, QList<double>({6000, 4000}));
        QCOMPARE(page.sizes.size(), 2);
        // The "b" between the two maps is skipped, so c moves up to index 1. The size check above
        // guards this access.
        QCOMPARE(page.sizes.at(1).key, QString("c"));
        // The record keeps the answer's five top-level members: ok, source, ui, lengths and sizes.
        QCOMPARE(page.record.size(), size_t(5));

        // The number 1 is not the value true, and neither a text nor a map stands in for a list.
        const JisSizesPage broken = JisSizesPage::fromJson(
            answerOf(R"({"ok":1,"source":"bar","lengths":"6000","sizes":{"key":"a"}})"));
        QVERIFY(!broken.ok);
        QVERIFY(!broken.plate);
        QVERIFY(broken.lengths.isEmpty());
        QVERIFY(broken.sizes.isEmpty());
    }
};

// This variant of the main macro starts a QCoreApplication without a GUI, so tests added here must
// not create widgets or other GUI objects.
QTEST_GUILESS_MAIN(TestJisCatalogPage)
#include "tst_jis_catalog_page.moc"
