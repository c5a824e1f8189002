/*
 * Turns a parsed stock edit answer into one line of text, so that a data row can check the whole
 * parse against a single literal. The rows feed raw JSON through answerOf into the two fromJson
 * readers, and the expected texts pin the conversions, the fallbacks and the order of the values.
 * Type profiles and refused answers have tests of their own, because the one-line form shows just
 * a profile's size and a refused answer yields no page to describe. The picker's rows are
 * flattened in the same way, field by field.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/api_error.h"
#include "screens/stock/model/stock_edit_page.h"

#include <QTest>

namespace {

// The category is added after an @ when there is one, so a subcategory s1 labelled Bar under c1
// becomes "s1=Bar@c1" while a plain unit stays "pc=Piece".
QString options(const QList<StockEditOption> &list)
{
    QStringList out;
    for (const StockEditOption &o : list)
        out << o.value + u'=' + o.label + (o.category.isEmpty() ? QString() : u'@' + o.category);
    return out.join(u',');
}

/// A stock edit page in one line: the values in order, catalog label and photo, labels (keys
/// sorted), the snapshot's name, stock label and QR address, the weight label, the flags (S
/// status, D delete), the types with their profile sizes, the selects, the alias suggestions,
/// the movements and the purchases.
QString describe(const StockEditPage &page)
{
    QStringList list;
    // The values are taken in the order in which the page holds them, unlike the labels below, so
    // an expected text also fails when fromJson adds its keys in another order.
    for (const auto &[key, value] : page.values)
        list << key + u'=' + value;
    QStringList parts{list.join(u','), page.catalogLabel + u' ' + page.photo};
    QStringList keys = page.labels.keys();
    // Sorting makes the text independent of the order in which the map hands out its keys: n,
    // name, none for the full page.
    keys.sort();
    // The same list serves each section in turn. It has to be joined into parts before the next
    // clear, or that section is lost.
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    parts << list.join(u',')
          << QStringList{page.name, page.currentStockLabel, page.qrUrl, page.calculatedWeightLabel}
                 .join(u'/')
          << QString(page.canStatus ? u'S' : u'-') + (page.canDelete ? u'D' : u'-');
    list.clear();
    // Just the number of profile entries is printed, so "raw=Raw+1" says nothing about which entry
    // was read; findsTheProfile checks that.
    for (const StockEditType &t : page.types)
        list << t.option.value + u'=' + t.option.label + u'+' +
                    QString::number(qsizetype(t.profile.size()));
    parts << list.join(u',') << options(page.units) << options(page.weightUnits)
          << options(page.categories) << options(page.subcategories) << options(page.zones)
          << page.aliasSuggestions.join(u',');
    list.clear();
    for (const StockEditMove &m : page.history)
        list << QStringList{m.type,        m.quantity,  m.previousStock, m.resultingStock,
                            m.performedBy, m.createdAt, m.notes}
                    .join(u'/');
    parts << list.join(u',');
    list.clear();
    for (const StockEditPurchase &p : page.purchases)
        list << QStringList{p.orderRef, p.supplier, p.quantity, p.unit, p.orderDate}.join(u'/');
    parts << list.join(u',');
    // Empty sections keep their separators, so a section that is wrongly filled or missing shifts
    // the text and cannot pass unnoticed.
    return parts.join(u" | ");
}

} // namespace

/// The stock edit page type reads its answers: a full page, a bare one, members of another
/// kind (they read as empty) and answers without the values or dimensions maps, which fail
/// the load, without a widget.
class TstStockEditPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Several inputs here are changed on the way: "aliases" replaces the reference_aliases
        // value "old" with B-1, each dimension gets the prefix dimension_, and the specification
        // is repeated as specification_text. The number 1 for can_delete does not count as true,
        // hence "S-". Weight units given as a text give no options, and the zone "x" is dropped.
        // The first movement has a null type_label and falls back to its movement_type "out"; the
        // second has two fields, so five empty ones follow "In/1".
        QTest::newRow("a full page")
            << QByteArray(R"({"values":{"name":"Bolt","stock_type":"raw","specification":"M8",
                  "reference_aliases":"old"},"dimensions":{"width":10,"name":"x"},
                "aliases":"B-1","linked_catalog_id":7,"linked_catalog_label":"SS400",
                "photo":"/p.jpg","labels":{"name":"Name","none":"","n":2},
                "snapshot":{"name":"Bolt M8","current_stock_label":"5 pc","qr_url":"/qr"},
                "weight":{"calculated_weight_label":"1.2 kg"},"can_status":true,"can_delete":1,
                "types":[{"value":"raw","label":"Raw","profile":{"show_model":true}},
                         {"value":"tool","profile":"none"}],
                "units":[{"value":"pc","label":"Piece"}],"weight_units":"kg",
                "categories":[{"value":"c1","label":"Steel"}],
                "subcategories":[{"value":"s1","label":"Bar","category":"c1"}],
                "zones":[{"value":4,"label":"A"},"x"],
                "alias_suggestions":[{"name":"Bolt 8"}],
                "history":[{"type_label":null,"movement_type":"out","quantity":2,
                  "previous_stock":7,"resulting_stock":5,"performed_by_name":"Ana",
                  "created_at":"2025-01-02","notes":"ok"},{"type_label":"In","quantity":1}],
                "purchase_history":[{"purchase_order_ref":"PO-1","supplier_name":"Acme",
                  "quantity":3,"unit":"pc","order_date":"2025-01-01"}]})")
            << QStringLiteral(
                   "name=Bolt,stock_type=raw,specification=M8,reference_aliases=B-1,"
                   "dimension_width=10,dimension_name=x,linked_material_catalog_id=7,"
                   "specification_text=M8 | SS400 /p.jpg | n=2,name=Name,none= | Bolt M8/5 pc/"
                   "/qr/1.2 kg | S- | raw=Raw+1,tool=+0 | pc=Piece |  | c1=Steel | s1=Bar@c1 | "
                   "4=A | Bolt 8 | out/2/7/5/Ana/2025-01-02/ok,In/1///// | "
                   "PO-1/Acme/3/pc/2025-01-01");
        // Three keys are present even when the answer names none of them: reference_aliases,
        // linked_material_catalog_id and specification_text. The lone space in the second section
        // is the one describe puts between catalog label and photo.
        QTest::newRow("a bare page")
            << QByteArray(R"({"values":{},"dimensions":{}})")
            << QStringLiteral("reference_aliases=,linked_material_catalog_id=,specification_text= "
                              "|   |  | /// | -- |  |  |  |  |  |  |  |  | ");
        // The name given as a list keeps its key and loses its value, so the form still has the
        // field. The text "true" does not set the status flag, a single map in place of the list
        // of types gives no types, and an alias suggestion must be a map with a name, so the plain
        // "Bolt" is dropped.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"values":{"name":["x"]},"dimensions":{},"labels":"Name",
                "snapshot":"Bolt","weight":[1],"can_status":"true","types":{"value":"raw"},
                "history":"none","alias_suggestions":["Bolt"]})")
            << QStringLiteral("name=,reference_aliases=,linked_material_catalog_id=,"
                              "specification_text= |   |  | /// | -- |  |  |  |  |  |  |  |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockEditPage::fromJson(answerOf(json))), expected);
    }

    /// The profile of a type is looked up by its value; an unknown type has none.
    void findsTheProfile()
    {
        // Two types share the value "raw" on purpose, to settle which of them a lookup finds.
        const StockEditPage page = StockEditPage::fromJson(answerOf(
            R"({"values":{},"dimensions":{},"types":[{"value":"raw","profile":{"show_model":true}},
                {"value":"raw","profile":{"other":true}}]})"));
        // One entry, and it is show_model: the first match wins and the second profile is not
        // merged into it.
        QCOMPARE(page.profileOf(QStringLiteral("raw")).size(), std::size_t(1));
        QVERIFY(page.profileOf(QStringLiteral("raw")).contains("show_model"));
        QVERIFY(page.profileOf(QStringLiteral("tool")).empty());
    }

    /// Without the values or dimensions maps the answer fails the load.
    void refusesAnIncompleteAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no values") << QByteArray(R"({"dimensions":{}})");
        QTest::newRow("no dimensions") << QByteArray(R"({"values":{}})");
        // An empty list is not taken for an empty map, although both hold nothing.
        QTest::newRow("values as a list") << QByteArray(R"({"values":[],"dimensions":{}})");
        QTest::newRow("no JSON map") << QByteArray("[]");
    }
    void refusesAnIncompleteAnswer()
    {
        QFETCH(QByteArray, json);
        // QFAIL returns from the test when nothing is thrown. The catch names KApiError, so an
        // exception of another type does not count as the expected refusal.
        try {
            (void)StockEditPage::fromJson(answerOf(json));
            QFAIL("the answer was read");
        } catch (const KApiError &error) {
            // The status stays 200 because the transfer itself succeeded; the code bad_payload is
            // what tells this failure from one the server reported.
            QCOMPARE(error.status(), 200);
            QCOMPARE(error.code(), QStringLiteral("bad_payload"));
        }
    }

    /// The picker's pages: rows as texts with their subtitle, and whether more follow.
    void readsThePickerPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("more");
        // The subtitle joins code, model, family and shape with a middle dot. Numbers become plain
        // texts, 4.5 and 1219, and the empty height stays as an empty field between two bars.
        QTest::newRow("whole")
            << QByteArray(R"({"has_more":true,"items":[{"id":3,"name":"Chapa 4.5","code":"MC-3",
                "model":"SS400","family":"Chapa","shape":"plate","thickness":4.5,"width":1219,
                "height":"","length":2438,"photo":"p/3.jpg","photo_url":"/media/3.jpg"}]})")
            << QStringList{"3|Chapa 4.5|MC-3|SS400|4.5|1219||2438|p/3.jpg|/media/3.jpg|"
                           "MC-3 · SS400 · Chapa · plate"}
            << true;
        // Members of another kind read as empty; entries that are no map are skipped.
        QTest::newRow("loose rows")
            << QByteArray(R"({"has_more":1,"items":[{"name":["x"],"family":"Cantoneira"},7,
                {"id":"9","code":"","shape":null}]})")
            << QStringList{"||||||||||Cantoneira", "9||||||||||"} << false;
        // A map in place of the list gives no rows, and has_more must be a real true: neither the
        // text "true" here nor the 1 in the row above sets it.
        QTest::newRow("items no list")
            << QByteArray(R"({"items":{"id":1},"has_more":"true"})") << QStringList{} << false;
        // Unlike the edit page, the picker page accepts an answer with nothing in it and reads it
        // as an empty last page.
        QTest::newRow("empty") << QByteArray("{}") << QStringList{} << false;
    }

    void readsThePickerPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, rows);
        QFETCH(bool, more);
        const StockEditPickPage page = StockEditPickPage::fromJson(answerOf(json));
        QStringList read;
        // Each row becomes one text of eleven fields, so a value that lands in the wrong field
        // changes the position of the bars and fails the comparison.
        for (const StockEditPickRow &r : page.items)
            read << QStringList{r.id,     r.name,   r.code,  r.model,    r.thickness, r.width,
                                r.height, r.length, r.photo, r.photoUrl, r.subtitle}
                        .join(u'|');
        QCOMPARE(read, rows);
        QCOMPARE(page.hasMore, more);
    }
};

// The class is declared in a .cpp file, so the moc output has to be included at the end for
// Q_OBJECT to link.
QTEST_MAIN(TstStockEditPage)
#include "tst_stock_edit_page.moc"
