/*
 * Feeds small JSON answers to the fromJson readers of the stock pages, metas, drafts and prefill,
 * and checks how each member comes out. Each test is a pair of slots: the one ending in _data
 * fills a table of JSON and expected text, and its partner runs once per row, parses the bytes
 * with answerOf, flattens the result into one line and compares it with the expected text. The
 * helpers at the top do the flattening, so their separators and order are part of every expected
 * string that uses them. Rows share no state and can run alone or in any order.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_stock/model/dadi_stock_catalog_suggestions.h"
#include "screens/dadi_stock/model/dadi_stock_existing_page.h"
#include "screens/dadi_stock/model/dadi_stock_meta.h"
#include "screens/dadi_stock/model/dadi_stock_prefill.h"
#include "screens/dadi_stock/model/dadi_stock_qr_page.h"

#include <QTest>

namespace {

// Joins the ids as written in the answer, not the parsed numbers, so an id that is no number still
// shows up. An empty list gives an empty string, which appears as two spaces between bars in the
// expected lines.
QString idsOf(const QList<DadiStockQrItem> &rows)
{
    QStringList out;
    for (const DadiStockQrItem &row : rows)
        out << row.idText;
    return out.join(u',');
}

// Movement ids are held as text, so ids sent as the numbers 1 and 2 print as "1,2" without
// conversion here.
QString idsOf(const QList<DadiStockMove> &rows)
{
    QStringList out;
    for (const DadiStockMove &row : rows)
        out << row.id;
    return out.join(u',');
}

/// An item as drawn: id (and as written), name, code, type and its label, photo, stock, level
/// and its label, dimensions (label and figures, "~" for none), location and the record's
/// member count.
QString describe(const DadiStockQrItem &item)
{
    // Every field keeps its slot even when empty, so a run of slashes in an expected line marks
    // empty fields by position. An item with only id 3 and the name Barra gives
    // "3(3)/Barra//:///://~x~x~x~//2", where the final 2 is its member count. Adding or moving a
    // field here changes the expected text of every row that prints an item.
    return QStringList{QString::number(item.id) + u'(' + item.idText + u')',
                       item.name,
                       item.code,
                       item.stockType + u':' + item.stockTypeLabel,
                       item.photoUrl,
                       item.currentStockLabel,
                       item.stockLevel + u':' + item.stockLevelLabel,
                       item.dimensionsLabel,
                       [&item] {
                           // Prints the numeric dimensions in their stored order with x between
                           // them. A dimension without a value becomes "~", which keeps it apart
                           // from a real 0.
                           QStringList figures;
                           for (const std::optional<double> &d : item.dimensions)
                               figures << (d ? QString::number(*d) : QStringLiteral("~"));
                           return figures.join(u'x');
                       }(),
                       item.location,
                       QString::number(item.record.size())}
        .join(u'/');
}

/// A movement: id, item id, product, type, quantity, stock before and after, who (and photo)
/// and when.
QString describe(const DadiStockMove &move)
{
    // The ">" and "@" are written even with nothing on either side, so a movement holding only id
    // 1 prints as "1/0////>/@/". The 0 is the item id when the answer has none.
    return QStringList{move.id,
                       QString::number(move.itemId),
                       move.productName,
                       move.movementType,
                       move.quantity,
                       move.previousStock + u'>' + move.resultingStock,
                       move.performedByName + u'@' + move.performedByPhotoUrl,
                       move.createdAt}
        .join(u'/');
}

// Leaves the icon out; the new-item test has its own lambda that prints it. A choice without a
// label ends in "=", as in "2=".
QString choices(const QList<DadiStockChoice> &list)
{
    QStringList out;
    for (const DadiStockChoice &choice : list)
        out << choice.value + u'=' + choice.label;
    return out.join(u',');
}

// QHash has no fixed iteration order, so the keys are sorted to make the text repeatable. An empty
// hash gives "{}", and a key with an empty text stays visible as "key=".
QString sortedTexts(const QHash<QString, QString> &texts)
{
    QStringList keys = texts.keys();
    keys.sort();
    QStringList out;
    for (const QString &key : keys)
        out << key + u'=' + texts.value(key);
    return u'{' + out.join(u',') + u'}';
}

/// A stock lookup in one line: ok and error, the item's id, the candidates, the count shown,
/// can_manage and the history entries.
QString describe(const DadiStockQrPage &page)
{
    // Shows the item by its id text alone, because readsItemsAndMoves checks its fields. A count
    // without a value prints "-", which differs from a count that is an empty text.
    return QStringList{(page.ok ? QStringLiteral("ok") : QStringLiteral("refused")) + u'/' +
                           page.error,
                       page.item ? page.item->idText : QStringLiteral("no item"),
                       idsOf(page.candidates),
                       page.totalMatches.value_or(QStringLiteral("-")),
                       page.canManage ? QStringLiteral("manage") : QStringLiteral("-"),
                       idsOf(page.history)}
        .join(u" | ");
}

} // namespace

/// The floor stock lookup's page type reads its answers: an item, candidates, a refusal, an
/// empty answer, members of another kind (a broken answer reads as empty, it never fails the
/// load) and hostile texts, without a widget.
class TstDadiStockQrPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        // The column names and types must match the QFETCH calls in the partner slot, and each row
        // must supply its values in this column order.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The history entry "x" is not an object and is dropped, leaving the ids 1 and 2. With no
        // total_matches in the answer the count prints "-".
        QTest::newRow("an item")
            << QByteArray(R"({"ok":true,"item":{"id":12,"name":"Chapa"},"can_manage":true,
                "history":[{"id":1},{"id":2},"x"]})")
            << QStringLiteral("ok/ | 12 |  | - | manage | 1,2");
        // The count is kept as text, so a phrase such as "2 de 9" comes through whole.
        QTest::newRow("candidates with a count")
            << QByteArray(
                   R"({"ok":true,"candidates":[{"id":3},{"id":4}],"total_matches":"2 de 9"})")
            << QStringLiteral("ok/ | no item | 3,4 | 2 de 9 | - | ");
        // The number 9 is turned into the text "9", so both kinds of count end up in the same
        // field.
        QTest::newRow("a count as a number")
            << QByteArray(R"({"ok":true,"candidates":[{"id":3}],"total_matches":9})")
            << QStringLiteral("ok/ | no item | 3 | 9 | - | ");
        QTest::newRow("a refusal")
            << QByteArray(R"({"ok":false,"error":"Não encontrado"})")
            << QStringLiteral("refused/Não encontrado | no item |  | - | - | ");
        // A missing ok counts as a refusal, and its error text is empty.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("refused/ | no item |  | - | - | ");
        // A lone bracket does not parse, and the page must then look just like the one read from
        // an empty object.
        QTest::newRow("no JSON") << QByteArray("[")
                                 << QStringLiteral("refused/ | no item |  | - | - | ");
        // Only a JSON true switches a flag on: the text "true" leaves the page refused and the
        // number 1 leaves can_manage off. An array is no item, an object or a text is no list, and
        // a null count is no count.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ok":"true","item":[12],"candidates":{"id":3},"total_matches":null,
                "can_manage":1,"history":"x"})")
            << QStringLiteral("refused/ | no item |  | - | - | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"ok":true,"error":"<b>x</b>","item":{"id":"<i>7</i>"},
                "total_matches":{"n":1}})")
            << QStringLiteral("ok/<b>x</b> | <i>7</i> |  | {\u0022n\u0022:1} | - | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiStockQrPage::fromJson(answerOf(json))), expected);
    }
    void readsItemsAndMoves_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id sent as the text "12" gives both the number 12 and the text 12. The width "50.5"
        // is read as a number, the height "x" is not and prints "~", and so does the fourth
        // dimension, which is not in the answer. The 14 counts all the members of the item, and
        // the movement shows item id 0 because it has no item_id.
        QTest::newRow("an item with its history")
            << QByteArray(R"({"ok":true,"item":{"id":"12","name":"Chapa","code":"MAT-12",
                "stock_type":"raw_material","stock_type_label":"Matéria-prima",
                "photo_url":"p.jpg","current_stock_label":"3 pç","stock_level":"low",
                "stock_level_label":"Baixo","dimensions_label":"6 × 50","location":"A1",
                "thickness_mm":6,"width_mm":"50.5","height_mm":"x"},
                "history":[{"id":1,"movement_type":"out","quantity":2,"previous_stock":"5",
                "resulting_stock":3,"performed_by_name":"Ana","performed_by_photo_url":"a.jpg",
                "created_at":"2025-03-07 14:05:09"}]})")
            << QStringLiteral("12(12)/Chapa/MAT-12/raw_material:Matéria-prima/p.jpg/3 pç/"
                              "low:Baixo/6 × 50/6x50.5x~x~/A1/14 | "
                              "1/0//out/2/5>3/Ana@a.jpg/2025-03-07 14:05:09");
        // The entries 7, null and 1 are skipped because they are not objects, while an object
        // without an id is kept as a movement with an empty id. Being an object is what lets an
        // entry in, not having useful members.
        QTest::newRow("candidates only, entries of another kind skipped")
            << QByteArray(R"({"ok":true,"candidates":[{"id":3,"name":"Barra"},7,null],
                "history":[1,{"movement_type":"in"}]})")
            << QStringLiteral("- ; 3(3)/Barra//:///://~x~x~x~//2 | /0//in//>/@/");
        // An id sent as a map gives the number 0 and an empty id text, and a name sent as a list
        // is empty, but a true becomes the text "true". The item is read even though the answer
        // has no ok, so its presence does not mean success.
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"item":{"id":{"n":1},"name":["x"],"stock_level":true},
                "history":{"id":1}})")
            << QStringLiteral("0()///:///true://~x~x~x~//3 | ");
    }
    void readsItemsAndMoves()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockQrPage page = DadiStockQrPage::fromJson(answerOf(json));
        QStringList moves;
        for (const DadiStockMove &move : page.history)
            moves << describe(move);
        QStringList items;
        // The item's place comes first and is filled with "-" when there is none, so a lone
        // candidate cannot be mistaken for the item.
        if (page.item)
            items << describe(*page.item);
        else
            items << QStringLiteral("-");
        for (const DadiStockQrItem &candidate : page.candidates)
            items << describe(candidate);
        QCOMPARE(items.join(QStringLiteral(" ; ")) + QStringLiteral(" | ") +
                     moves.join(QStringLiteral(" ; ")),
                 expected);
    }
    void readsTheRecentWithdrawals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The quantity "1.0" keeps its decimal because it stays text, while item_id "12" becomes
        // the number 12. The entry "x" is dropped.
        QTest::newRow("a list") << QByteArray(R"({"ok":true,"items":[{"id":9,"item_id":"12",
                "product_name":"Barra chata","movement_type":"out","quantity":"1.0",
                "previous_stock":4,"resulting_stock":3,"performed_by_name":"Bo",
                "created_at":"2025-03-07"},"x"]})")
                                << QStringLiteral("ok 9/12/Barra chata/out/1.0/4>3/Bo@/2025-03-07");
        // The number 1 is not accepted as ok, yet the items are still read. Code using the page
        // has to look at ok itself rather than infer it from a filled list.
        QTest::newRow("refused") << QByteArray(R"({"ok":1,"items":[{"id":1}]})")
                                 << QStringLiteral("refused 1/0////>/@/");
        // An object in place of the list gives no items but leaves ok alone, so an accepted page
        // can be empty.
        QTest::newRow("broken answer")
            << QByteArray(R"({"ok":true,"items":{"id":1}})") << QStringLiteral("ok ");
        QTest::newRow("no JSON") << QByteArray("{") << QStringLiteral("refused ");
    }
    void readsTheRecentWithdrawals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockRecentPage page = DadiStockRecentPage::fromJson(answerOf(json));
        QStringList moves;
        for (const DadiStockMove &move : page.items)
            moves << describe(move);
        QCOMPARE((page.ok ? QStringLiteral("ok ") : QStringLiteral("refused ")) +
                     moves.join(QStringLiteral(" ; ")),
                 expected);
    }
    void readsTheMetas_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Nulls and empty texts differ in the create and return captions: the null trigger is left
        // out, so its caption falls back to the key "trigger", while the empty help is kept and
        // gives an empty caption. In the edit texts the nested create and return maps become empty
        // texts. The reason with key 2 is kept with the text "2" and no label, and "x" is dropped
        // from both the reasons and their records.
        QTest::newRow("whole metas")
            << QByteArray(R"({"ok":true,"can_create":true,"can_edit":true,"requires_badge":true,
                "output_reasons":[{"key":"use","label":"Uso"},{"key":2},"x"],
                "reuse_modes":[{"value":"auto_legacy","label":"Auto"},[]],
                "copy":{"invalid_dimension":"Inválida","invalid_quantity":3,"edit":"Editar",
                "create":{"title":"Novo","trigger":null,"n":1},
                "return":{"title":"Devolver","help":""}}})")
            << QStringLiteral("stock ok use=Uso,2= 2 | forms ok C Inválida 3 auto_legacy=Auto "
                              "{n=1,title=Novo} {help=,title=Devolver} trigger/Novo/ | "
                              "edit ok E B {create=,edit=Editar,invalid_dimension=Inválida,"
                              "invalid_quantity=3,return=} Editar/title 7");
        // With no texts at all, every caption asked for falls back to its own key, so the line
        // ends with the key names instead of blanks.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral("stock -  0 | forms - -    {} {} trigger/title/help | "
                              "edit - - - {} edit/title 0");
        // The numbers and texts given for the flags switch nothing on. The final 7 shows that the
        // edit meta still keeps the whole answer as its record, including the members it could not
        // use.
        QTest::newRow("broken answer: members of another kind, ok only as true")
            << QByteArray(R"({"ok":"true","can_create":1,"can_edit":"1","requires_badge":1,
                "output_reasons":{"key":"a"},"reuse_modes":"x","copy":["a"]})")
            << QStringLiteral("stock -  0 | forms - -    {} {} trigger/title/help | "
                              "edit - - - {} edit/title 7");
    }
    void readsTheMetas()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // One answer feeds all three metas, so a row shows that each picks out its own members and
        // is not disturbed by the others'.
        const kjson::Object answer = answerOf(json);
        const DadiStockMeta stock = DadiStockMeta::fromJson(answer);
        const DadiStockFormsMeta forms = DadiStockFormsMeta::fromJson(answer);
        const DadiStockEditMeta edit = DadiStockEditMeta::fromJson(answer);
        const auto on = [](bool value, const char *mark) {
            return value ? QString::fromLatin1(mark) : QStringLiteral("-");
        };
        QStringList parts;
        // The number of raw records is printed beside the choices, because the two lists have to
        // drop the same entries to stay in step.
        parts << QStringLiteral("stock ") + on(stock.ok, "ok") + u' ' + choices(stock.reasons) +
                     u' ' + QString::number(stock.reasonRecords.size());
        // Besides the stored texts, this asks for captions by key, since the fallback to the key
        // happens in the caption calls and is not visible in the hashes.
        parts << QStringLiteral("forms ") + on(forms.ok, "ok") + u' ' + on(forms.canCreate, "C") +
                     u' ' + forms.invalidDimension + u' ' + forms.invalidQuantity + u' ' +
                     choices(forms.reuseModes) + u' ' + sortedTexts(forms.createTexts) + u' ' +
                     sortedTexts(forms.returnTexts) + u' ' +
                     forms.createCaption(QStringLiteral("trigger")) + u'/' +
                     forms.createCaption(QStringLiteral("title")) + u'/' +
                     forms.returnCaption(QStringLiteral("help"));
        parts << QStringLiteral("edit ") + on(edit.ok, "ok") + u' ' + on(edit.canEdit, "E") + u' ' +
                     on(edit.requiresBadge, "B") + u' ' + sortedTexts(edit.texts) + u' ' +
                     edit.caption(QStringLiteral("edit")) + u'/' +
                     edit.caption(QStringLiteral("title")) + u' ' +
                     QString::number(edit.record.size());
        QCOMPARE(parts.join(QStringLiteral(" | ")), expected);
    }
    void readsTheNewItemParts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        // Two rows share this answer and differ only in the type they ask a profile for. The
        // subcategories under c2 are a text instead of a list, and the profile named odd is a list
        // instead of a map.
        const QByteArray whole = R"({"ok":true,"default_stock_type":"consumable",
            "types":[{"value":"raw_material","label":"Matéria","icon":"fa-cube"},"x"],
            "unit_types":[{"value":"pc","label":"Peça"}],"categories":[{"value":"c1",
            "label":"Aço"}],"subcategories_by_category":{"c1":[{"value":"s1","label":"Barra"}],
            "c2":"x"},"locations":[{"value":"z1","label":"Zona 1"}],
            "type_profiles":{"raw_material":{"show_category":true,"show_dimensions":true,
            "specification_label":"Medida","specification_mode":"text"},"__default":{
            "show_dimensions":1,"specification_mode":"TEXT"},"odd":[1]}})";
        // Both flags are true and the mode is exactly "text", so the shape reads CDT, followed by
        // the label Medida. The key c2 survives with an empty list. The plain literal fits the
        // type column because Qt Test stores it as a QString.
        QTest::newRow("whole, a type of its own")
            << whole << "raw_material"
            << QStringLiteral("R consumable | raw_material=Matéria:fa-cube | pc=Peça: | c1=Aço: "
                              "| c1[s1=Barra:] c2[] | z1=Zona 1: | CDT Medida");
        // The profile odd is not a map, so the one under __default is used. Its show_dimensions is
        // 1 rather than true and its mode is "TEXT" in capitals, so neither counts and the shape
        // is "---" with an empty label.
        QTest::newRow("whole, the default profile")
            << whole << "odd"
            << QStringLiteral("R consumable | raw_material=Matéria:fa-cube | pc=Peça: | c1=Aço: "
                              "| c1[s1=Barra:] c2[] | z1=Zona 1: | --- ");
        // Absent lists still count as readable, and the missing default type prints "~".
        QTest::newRow("empty answer")
            << QByteArray("{}") << "" << QStringLiteral("R ~ |  |  |  |  |  | --- ");
        // A list member that is present but of another kind makes the lists unreadable, which is a
        // different state from being empty. A null default type is the same as none.
        QTest::newRow("broken answer: lists of another kind are not readable")
            << QByteArray(R"({"types":{"value":"a"},"unit_types":"pc","default_stock_type":null,
                "subcategories_by_category":[1],"type_profiles":"x"})")
            << "a" << QStringLiteral("- ~ |  |  |  |  |  | --- ");
        // Null is treated like an absent list here and not like a wrong kind. The default type 5
        // becomes the text "5".
        QTest::newRow("null lists are readable, a number as the default type")
            << QByteArray(R"({"types":null,"unit_types":[],"default_stock_type":5})") << ""
            << QStringLiteral("R 5 |  |  |  |  |  | --- ");
    }
    void readsTheNewItemParts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, type);
        QFETCH(QString, expected);
        const DadiStockFormsMeta meta = DadiStockFormsMeta::fromJson(answerOf(json));
        // Prints the icon as well, which the choices() helper does not. The parameter has the same
        // name as that helper and hides it inside the lambda.
        const auto list = [](const QList<DadiStockChoice> &choices) {
            QStringList out;
            for (const DadiStockChoice &choice : choices)
                out << choice.value + u'=' + choice.label + u':' + choice.icon;
            return out.join(u',');
        };
        // Sorted so that the expected text does not depend on the order in which the container
        // returns its keys.
        QStringList keys = meta.subcategories.keys();
        keys.sort();
        QStringList subs;
        for (const QString &key : keys)
            subs << key + u'[' + list(meta.subcategories.value(key)) + u']';
        const DadiStockTypeProfile profile = meta.profileOf(type);
        // The first character is wrapped in QString because adding two char16_t values would be
        // integer arithmetic. From there on each + appends to a string.
        const QString shape =
            QString(profile.showCategory ? u'C' : u'-') + (profile.showDimensions ? u'D' : u'-') +
            (profile.textSpecification ? u'T' : u'-') + u' ' + profile.specificationLabel;
        QCOMPARE(QStringList({(meta.listsReadable ? QStringLiteral("R ") : QStringLiteral("- ")) +
                                  meta.defaultStockType.value_or(QStringLiteral("~")),
                              list(meta.types), list(meta.unitTypes), list(meta.categories),
                              subs.join(u' '), list(meta.locations), shape})
                     .join(QStringLiteral(" | ")),
                 expected);
    }
    void readsTheExistingItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The error reads "error" even though ok is true, so it cannot be used to detect a
        // refusal. The first group keeps its sent count of 5 although two items are read, and the
        // null count of the second reads as 0. Only item 11 is exact for raw_material: 12 has
        // size_exact as 1 and another type, and 13 is exact but has no stock type.
        QTest::newRow("whole")
            << QByteArray(R"({"ok":true,"total":3,"total_in_type":"2","can_adjust":true,
                "ui":{"title":"Parecidos","none":null,"n":4},
                "type_counts":[{"stock_type":"raw_material","label":"Matéria","count":2},1],
                "groups":[{"key":"g1","name":"Barra chata","photo_url":"g.jpg","score":90,
                "count":5,"stock_types":["raw_material",7],"items":[{"id":"11","name":"Barra",
                "spec":"6x50","current_stock_label":"4 pç","stock_type":"raw_material",
                "stock_type_label":"Matéria","category_label":"Aço","photo_url":"i.jpg",
                "model":"M","location":"A1","code":"C","entry_url":"e","size_exact":true,
                "is_zero":true},{"id":12,"size_exact":1,"stock_type":"tool"},"x"]},
                {"score":"70","count":null,"items":[{"id":13,"size_exact":true}]}]})")
            << QStringLiteral("ok error 3/2 A {n=4,none=,title=Parecidos} "
                              "raw_material=Matéria:2 | g1 Barra chata g.jpg 90 #5 "
                              "[raw_material,7] 11:Barra/6x50/4 pç/raw_material:Matéria/Aço/"
                              "i.jpg/M/A1/C/e/XZ,12:///tool:///////-- ; ~   70 #0 [] "
                              "13:///:///////X- | exact 11");
        // An error that was sent replaces the default word. The empty groups list adds no part to
        // the line.
        QTest::newRow("a refusal with its error")
            << QByteArray(R"({"ok":false,"error":"Sem acesso","groups":[]})")
            << QStringLiteral("- Sem acesso 0/0 - {} | exact ");
        // A null error falls back to "error" as a missing one does, so a refusal has some text to
        // show.
        QTest::newRow("a refusal with a null error")
            << QByteArray(R"({"error":null})") << QStringLiteral("- error 0/0 - {} | exact ");
        // The total "many" is no number and reads as 0, while "2" in the first row reads as 2.
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"ok":"true","ui":["a"],"groups":{"items":[]},"type_counts":"x",
                "total":"many"})")
            << QStringLiteral("- error 0/0 - {} | exact ");
    }
    void readsTheExistingItems()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockExistingPage page = DadiStockExistingPage::fromJson(answerOf(json));
        const auto item = [](const DadiStockExistingItem &i) {
            // The id stands before the colon, outside the list, so item 12 with little else still
            // starts "12:" and its empty fields can be counted from there.
            return QString::number(i.id) + u':' +
                   QStringList{i.name,
                               i.spec,
                               i.currentStockLabel,
                               i.stockType + u':' + i.stockTypeLabel,
                               i.categoryLabel,
                               i.photoUrl,
                               i.model,
                               i.location,
                               i.code,
                               i.entryUrl,
                               QString(i.sizeExact ? u'X' : u'-') + (i.isZero ? u'Z' : u'-')}
                       .join(u'/');
        };
        QStringList counts;
        for (const DadiStockTypeCount &c : page.typeCounts)
            counts << c.stockType + u'=' + c.label + u':' + QString::number(c.count);
        QStringList groups;
        for (const DadiStockExistingGroup &g : page.groups) {
            QStringList items;
            for (const DadiStockExistingItem &i : g.items)
                items << item(i);
            // A group without a key prints "~" to tell it from an empty key. In the same way #-1
            // would stand for a count without a value, which the null count in the table shows is
            // not the same as 0.
            groups << QStringList{g.key.value_or(QStringLiteral("~")),
                                  g.name,
                                  g.photoUrl,
                                  QString::number(g.score),
                                  u'#' + QString::number(g.count.value_or(-1)),
                                  u'[' + g.stockTypes.join(u',') + u']',
                                  items.join(u',')}
                          .join(u' ');
        }
        QStringList exact;
        // exactItems works across all groups, so the result is one flat list of ids for the asked
        // type.
        for (const DadiStockExistingItem &i : page.exactItems(QStringLiteral("raw_material")))
            exact << QString::number(i.id);
        QStringList head{page.ok ? QStringLiteral("ok") : QStringLiteral("-"), page.error,
                         QString::number(page.total) + u'/' + QString::number(page.totalInType),
                         page.canAdjust ? QStringLiteral("A") : QStringLiteral("-"),
                         sortedTexts(page.ui)};
        // Type counts and groups are added only when there are some, which keeps refusals down to
        // the head and the exact part. The exact part is added in every case, even when empty.
        if (!counts.isEmpty())
            head << counts.join(u',');
        QStringList parts{head.join(u' ')};
        if (!groups.isEmpty())
            parts << groups.join(QStringLiteral(" ; "));
        parts << QStringLiteral("exact ") + exact.join(u',');
        QCOMPARE(parts.join(QStringLiteral(" | ")), expected);
    }
    void readsTheCatalog_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Neither the entry 3 nor a total is there to be read: the first is dropped and the second
        // prints "~".
        QTest::newRow("types")
            << QByteArray(R"({"ok":true,"ui":{"types":"Tipos","n":2},"types":[{"spec_name":
                "Barra chata","symbol":"FB","stock_type":"raw_material","unit_type":"pc"},3]})")
            << QStringLiteral("ok {n=2,types=Tipos} ~ | Barra chata FB raw_material pc");
        // Each measure holds a number and the text as sent. The width "50,5" with a comma gives no
        // number but keeps its text, the null height has neither, and 6000.5 fills both. The total
        // "120" is read as a number.
        QTest::newRow("sizes with their measures")
            << QByteArray(R"({"ok":true,"total":"120","rows":[{"id":"7","label":"6 × 50",
                "spec_name":"Barra chata","material":"SS400","thickness_mm":6,
                "width_mm":"50,5","height_mm":null,"standard_length_mm":6000.5}]})")
            << QStringLiteral("ok ~ 120 | 7(7) 6 × 50 Barra chata SS400 [6|6][~|50,5][~|][6000.5|"
                              "6000.5]");
        // A null total reads as 0, while an absent one has no value, as the "~" in the next row
        // shows. A ui that is not a map is also no value, which differs from an empty map.
        QTest::newRow("a refusal and no ui map")
            << QByteArray(R"({"ok":1,"ui":"x","types":{"spec_name":"a"},"total":null})")
            << QStringLiteral("- ~ 0 | ");
        QTest::newRow("no JSON") << QByteArray("[") << QStringLiteral("- ~ ~ | ");
    }
    void readsTheCatalog()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockCatalogSuggestions page =
            DadiStockCatalogSuggestions::fromJson(answerOf(json));
        QStringList entries;
        for (const DadiStockCatalogChoice &e : page.types)
            entries << QStringList{e.specName, e.symbol, e.stockType, e.unitType}.join(u' ');
        for (const DadiStockCatalogChoice &e : page.rows) {
            QString measures;
            // Twelve significant digits are asked for, since the default of six would round longer
            // measures.
            for (const DadiStockCatalogMeasure &m : e.measures)
                measures += u'[' +
                            (m.number ? QString::number(*m.number, 'g', 12) : QStringLiteral("~")) +
                            u'|' + m.text + u']';
            entries << QStringList{QString::number(e.id) + u'(' + e.idText + u')', e.label,
                                   e.specName, e.material, measures}
                           .join(u' ');
        }
        QCOMPARE((page.ok ? QStringLiteral("ok ") : QStringLiteral("- ")) +
                     (page.ui ? sortedTexts(*page.ui) : QStringLiteral("~")) + u' ' +
                     (page.total ? QString::number(*page.total) : QStringLiteral("~")) +
                     QStringLiteral(" | ") + entries.join(QStringLiteral(" ; ")),
                 expected);
    }
    void readsTheEditDraft_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The number 50 becomes text and the null specification becomes an empty text whose key is
        // kept. The editor is taken from the name inside its map.
        QTest::newRow("whole")
            << QByteArray(R"({"ok":true,"values":{"name":"Chapa","dimension_width":50,
                "specification":null},"editor":{"name":"Ana"},"version":3,"edit_token":"t-1"})")
            << QStringLiteral("{dimension_width=50,name=Chapa,specification=} Ana 3 t-1");
        // The version 1.5 is held in the JSON writer's form, 1.5E0, and the token map as its JSON
        // text. An editor that is not a map leaves the name empty.
        QTest::newRow("a version as a decimal and a token as a map go back as JSON")
            << QByteArray(R"({"version":1.5,"edit_token":{"a":1},"editor":"x"})")
            << QStringLiteral("{}  1.5E0 {\u0022a\u0022:1}");
        // A null version gives an empty text and not the word null. The three closing spaces
        // separate the empty editor, version and token.
        QTest::newRow("broken answer")
            << QByteArray(R"({"values":[1],"version":null})") << QStringLiteral("{}   ");
    }
    void readsTheEditDraft()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockEditDraft draft = DadiStockEditDraft::fromJson(answerOf(json));
        QCOMPARE(sortedTexts(draft.values) + u' ' + draft.editor + u' ' + draft.version + u' ' +
                     draft.editToken,
                 expected);
    }

    /// The new-item dialog's prefill values: a JIS pick only with both maps, the quantity only
    /// as a JSON number, the dimensions as sent.
    void readsThePrefill_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The thickness "4,5" has a comma, so it keeps its text but has no number, while 100 fills
        // both sides. The fourth pair is empty because the answer names three dimensions.
        QTest::newRow("ordinary")
            << QByteArray(R"({"name":"Chapa","quantity":2.5,"stock_type":"raw_material",
                "unit_type":"m","dimension_thickness":"4,5","dimension_width":100,
                "dimension_length":null})")
            << "-/-/Chapa/2.5/raw_material/m/[~:4,5][100:100][~:][~:]";
        // The family and the size are both maps, so the pick counts; the source gives plate and
        // the one length gives 1. The quantity "3" is text and is therefore ignored.
        QTest::newRow("a JIS pick")
            << QByteArray(R"({"jis_family":{"spec_name":"Cantoneira"},"jis_size":{"key":"L-50"},
                "jis_data":{"source":"plate","lengths":[6000]},"quantity":"3"})")
            << "-/JIS Cantoneira L-50 plate 1//~///[~:][~:][~:][~:]";
        // The size is a text, so the whole pick is dropped although the family is well formed. The
        // name 7 still becomes text.
        QTest::newRow("half a JIS pick and a data of another kind")
            << QByteArray(R"({"jis_family":{"spec_name":"Cantoneira"},"jis_size":"L-50",
                "jis_data":[1],"name":7})")
            << "-/-/7/~///[~:][~:][~:][~:]";
        // Only here is the prefill marked empty with "+". The half pick above is not, since it
        // still has a name.
        QTest::newRow("empty") << QByteArray("{}") << "+/-//~///[~:][~:][~:][~:]";
    }
    void readsThePrefill()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockCreatePrefill p = DadiStockCreatePrefill::fromJson(answerOf(json));
        QString dims;
        for (const DadiStockCatalogMeasure &m : p.dimensions)
            dims += u'[' + (m.number ? QString::number(*m.number) : QStringLiteral("~")) + u':' +
                    m.text + u']';
        // The family, size and data are read only when there is a pick. The three texts fill %1 to
        // %3 in one call, and the number of lengths then fills the remaining %4.
        const QString jis =
            p.jis ? QStringLiteral("JIS %1 %2 %3 %4")
                        .arg(p.jisFamily.specName, p.jisSize.key,
                             p.jisData.plate ? QStringLiteral("plate") : QStringLiteral("bar"))
                        .arg(p.jisData.lengths.size())
                  : QStringLiteral("-");
        QCOMPARE(QStringList({p.empty ? QStringLiteral("+") : QStringLiteral("-"), jis, p.name,
                              p.quantity ? QString::number(*p.quantity) : QStringLiteral("~"),
                              p.stockType, p.unitType, dims})
                     .join(u'/'),
                 expected);
        // These two answers are fixed and do not depend on the row, so they are checked again on
        // each run of this slot.
        const DadiStockCreateAnswer made =
            DadiStockCreateAnswer::fromJson(answerOf(R"({"ok":true,"item":{"id":9}})"));
        // The item is tested before it is dereferenced; && stops at the first false, so an absent
        // item fails the check instead of being read.
        QVERIFY(made.ok && made.item && made.item->size() == 1);
        // Neither member has the right kind: 1 is not true and a list is not an item, so both must
        // come out unset.
        const DadiStockCreateAnswer bare =
            DadiStockCreateAnswer::fromJson(answerOf(R"({"ok":1,"item":[9]})"));
        QVERIFY(!bare.ok && !bare.item);
    }

    /// An adjustment's refusal: its error, else its message when the error is empty.
    void readsTheAdjustAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("done") << QByteArray(R"({"ok":true,"operator_name":"Ana"})") << "+|Ana|";
        // With both texts present the error wins and the message "x" is not shown.
        QTest::newRow("error") << QByteArray(R"({"ok":false,"error":"Saldo","message":"x"})")
                               << "-||Saldo";
        QTest::newRow("empty error, the message")
            << QByteArray(R"({"ok":false,"error":"","message":"Sem saldo"})") << "-||Sem saldo";
        // A null error counts as empty, so the message is used, and its number 7 becomes text.
        QTest::newRow("null error, the message")
            << QByteArray(R"({"error":null,"message":7})") << "-||7";
        // The text "true" is not accepted, and with neither error nor message the refusal stays
        // empty. A caller has to decide from ok, since an empty refusal does not mean success.
        QTest::newRow("ok as text") << QByteArray(R"({"ok":"true"})") << "-||";
    }
    void readsTheAdjustAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockAdjustAnswer a = DadiStockAdjustAnswer::fromJson(answerOf(json));
        QCOMPARE((a.ok ? QStringLiteral("+") : QStringLiteral("-")) + u'|' + a.operatorName + u'|' +
                     a.refusal,
                 expected);
    }
};

// Generates main, which runs the slots of the class. The moc include after it is needed because
// the Q_OBJECT class is declared in a .cpp and not in a header; without it the meta-object code
// would not be linked in.
QTEST_MAIN(TstDadiStockQrPage)
#include "tst_dadi_stock_qr_page.moc"
