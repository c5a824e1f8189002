/*
 * Feeds small JSON texts to the model behind the receive dialog and compares what it reads,
 * decides and posts with expected values. Most cases flatten several results into one string, so a
 * failed comparison shows the whole answer at once. Qt Test runs a slot once for each row of the
 * slot with the same name plus _data, and QFETCH finds columns by name, so the names and types on
 * both sides must match. Destination choices go through DestFormState to a DestValue, and
 * ReceiveInput turns those values and the typed quantity into the posted fields.
 */
#include "test_support.h"

#include "core/json.h"
#include "screens/field_pages/model/receive_model.h"

#include <QTest>

using namespace area::field_pages;

namespace {

// Takes the parsed value straight as an object, so it is meant for texts whose top level is a JSON
// object.
kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

/// The zones every destination case offers: 5 for direct and asset, 7 for stock, 12 for
/// direct only.
const char *const kZones = R"([{"id":5,"label":"Expedição","uses":["direct"]},
    {"id":7,"label":"B-04","uses":["stock"]},
    {"id":12,"label":"Ferramentaria","uses":["direct"]},
    {"id":14,"label":"Almoxarifado","uses":["stock","asset"]}])";

// Builds a destination record with id 57 from JSON fragments. Each argument must be valid JSON by
// itself, so an empty list is passed as "[]" and not as an empty text.
DestFormState form(const QString &defaults, const QString &stock = QStringLiteral("[]"),
                   const QString &zones = QString::fromLatin1(kZones))
{
    // The placeholders are numbered defaults, zones, stock, while the function takes stock before
    // zones; the order in arg() must follow the placeholders. Passing all three in one call also
    // fills them in a single pass, so a percent sign inside a fragment is not expanded again.
    const QByteArray json = QStringLiteral(R"({"id":57,"defaults":%1,"zones":%2,"stock":%3})")
                                .arg(defaults, zones, stock)
                                .toUtf8();
    return DestFormState(kjson::parse(json)->as_object());
}

// Joins the fields in list order and without escaping, so a comparison pins the order of the
// fields as well as their names and values.
QString fieldsText(const ReceiveFields &fields)
{
    QStringList out;
    for (const ReceiveField &field : fields)
        out.append(field.first + u'=' + field.second);
    return out.join(u'&');
}

} // namespace

/// The receive dialog's rules: quantities, destinations and the fields a receipt posts.
class TstReceiveModel : public QObject {
    Q_OBJECT
private slots:
    // The expected text is state, refusal text, label address and operator flag, parted by bars; a
    // lone dash in the last place means that no operator is asked for.
    void readsAReceiptAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("success") << QByteArray(
                                        R"({"ok":true,"message":"Recebido","label_url":"/l"})")
                                 << "ok|Recebido|/l|-";
        // A missing "ok" counts as success: only an explicit refusal makes the answer a refused
        // one.
        QTest::newRow("no ok") << QByteArray(R"({"message":"Recebido"})") << "ok|Recebido||-";
        QTest::newRow("refused with a message")
            << QByteArray(R"({"ok":false,"message":"Sem saldo","error":"x"})")
            << "refused|Sem saldo||-";
        // An empty message falls back to "error", whereas the row before shows that a filled
        // message wins over it.
        QTest::newRow("refused with an error only")
            << QByteArray(R"({"ok":false,"message":"","error":"Bloqueado"})")
            << "refused|Bloqueado||-";
        QTest::newRow("refused without a text") << QByteArray(R"({"ok":false})") << "refused|||-";
        // The text "false" is not the boolean false, so the receipt stands. A label address of the
        // wrong kind reads as empty instead of failing.
        QTest::newRow("ok of another kind is a success")
            << QByteArray(R"({"ok":"false","message":"m","label_url":["x"]})") << "ok|m||-";
        QTest::newRow("operator asked")
            << QByteArray(R"({"ok":false,"operator_required":true})") << "refused|||operator";
        // The operator flag is just as strict: the text "true" does not set it.
        QTest::newRow("operator flag of another kind")
            << QByteArray(R"({"operator_required":"true"})") << "ok|||-";
        // The markup comes through unchanged, so the model hands on raw text and whoever displays
        // it has to treat it as plain text.
        QTest::newRow("hostile text")
            << QByteArray(R"({"ok":false,"message":"<b>x</b>"})") << "refused|<b>x</b>||-";
    }
    void readsAReceiptAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // refusalText() is compared for successes too: it returns the message whatever the
        // outcome, so callers must look at refused first.
        const ReceiptAnswer read = ReceiptAnswer::fromJson(obj(json.constData()));
        QCOMPARE(
            QStringList({QLatin1String(read.refused ? "refused" : "ok"), read.refusalText(),
                         read.labelUrl, QLatin1String(read.operatorRequired ? "operator" : "-")})
                .join(u'|'),
            expected);
    }

    // The expected text holds title, reason, zones as id:label, stock entries as id:name:location
    // and types as key=label.
    void readsWhatTheFormShows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Ids sent as text read as numbers ("7" gives 7), and numbers sent as text members read as
        // text (name 7 gives "7"). The entry without a location ends in an empty part, "4:7:".
        // Zone 5 is absent because the kind is stock and that zone is for direct use.
        QTest::newRow("a record")
            << QByteArray(R"({"id":57,"name":"Parafuso","quantity":"8 pc",
                "defaults":{"kind":"stock","classification":{"reason":"Item de estoque"}},
                "zones":[{"id":"7","label":"B-04","uses":["stock"]},{"id":5,"label":"Doca",
                "uses":["direct"]}],"stock":[{"id":3,"name":"Caixa","location":"A-1"},
                {"id":"4","name":7}],"types":{"mro":"MRO","raw":5}})")
            << QStringLiteral("Parafuso · 8 pc | Item de estoque | 7:B-04 | 3:Caixa:A-1,4:7: | "
                              "mro=MRO,raw=5");
        // Without a quantity the title is the name alone, with no separator dot left behind.
        QTest::newRow("no quantity, no reason")
            << QByteArray(R"({"name":"Cabo"})") << QStringLiteral("Cabo |  |  |  | ");
        // Wrong kinds read as empty and do not throw. The zone id "z" reads as 0, which is also
        // the id passed to zoneOptions below, and the zone is listed with an empty label.
        QTest::newRow("members of another kind") << QByteArray(R"({"name":["x"],"quantity":{"q":1},
                "defaults":{"classification":"because"},"types":["a"],
                "zones":[{"id":"z","label":{"l":1}}]})")
                                                 << QStringLiteral(" |  | 0: |  | ");
    }
    void readsWhatTheFormShows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DestFormState state(obj(json.constData()));
        QStringList zones;
        for (const DestZone &zone : state.zoneOptions(0))
            zones << QString::number(zone.id) + u':' + zone.label;
        QStringList stock;
        for (const DestStockItem &item : state.stockItems())
            stock << QString::number(item.id) + u':' + item.name + u':' + item.location;
        QStringList types;
        for (const DestStockType &type : state.stockTypes())
            types << type.key + u'=' + type.label;
        QCOMPARE(QStringList({state.title(), state.reason(), zones.join(u','), stock.join(u','),
                              types.join(u',')})
                     .join(u" | "),
                 expected);
    }

    void readsTheDestinationRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<qint64>>("ids");
        // The entry "x" is no object and is skipped, while the records around it keep their order.
        QTest::newRow("records") << QByteArray(R"({"items":[{"id":57},"x",{"id":58}]})")
                                 << QList<qint64>{57, 58};
        QTest::newRow("none") << QByteArray("{}") << QList<qint64>{};
        // A map in place of the list gives no records, even though the map itself looks like one.
        QTest::newRow("items a map") << QByteArray(R"({"items":{"id":57}})") << QList<qint64>{};
    }
    void readsTheDestinationRecords()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<qint64>, ids);
        QList<qint64> read;
        for (const kjson::Object &record : receiveDestinationRecords(obj(json.constData())))
            read.append(DestFormState(record).id());
        QCOMPARE(read, ids);
    }

    // minusFrom and plusFrom are the texts in the field before a step, minus and plus the texts
    // after it; "all" is the trimmed maximum. Steps are of one and stay within the limits, so with
    // 3 pending a minus from 1 stays at 1 and a plus from 3 stays at 3.
    void quantities_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<double>("hint");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("minusFrom");
        QTest::addColumn<QString>("minus");
        QTest::addColumn<QString>("plusFrom");
        QTest::addColumn<QString>("plus");
        QTest::addColumn<QString>("all");
        // -1 for no hint; steps are only offered with partial_ok (the dialog enforces that).
        QTest::newRow("3, partial")
            << QByteArray(R"({"id":1,"pending_value":3,"partial_ok":true})") << -1.0 << "3"
            << "1"
            << "1"
            << "3"
            << "3"
            << "3";
        // With less than one pending, the lower limit drops to the pending amount: both steps from
        // 0.5 give 0.5, not 0 or 1.5.
        QTest::newRow("0.5, partial")
            << QByteArray(R"({"id":1,"pending_value":0.5,"partial_ok":true})") << -1.0 << "0.5"
            << "0.5"
            << "0.5"
            << "0.5"
            << "0.5"
            << "0.5";
        // Steps add or take one from the typed value and do not snap to whole numbers: 2.5 becomes
        // 1.5 or 3.5.
        QTest::newRow("5.0") << QByteArray(R"({"id":1,"pending_value":5.0,"partial_ok":true})")
                             << -1.0 << "5"
                             << "2.5"
                             << "1.5"
                             << "2.5"
                             << "3.5"
                             << "5";
        // The start quantity keeps the server's text "2.50", but computed values are trimmed: 2
        // plus 1 would be 3, is capped at 2.5 and shows as "2.5".
        QTest::newRow("2.50 text stays")
            << QByteArray(R"({"id":1,"pending_value":"2.50","partial_ok":true})") << -1.0 << "2.50"
            << "2"
            << "1"
            << "2"
            << "2.5"
            << "2.5";
        // A hint may exceed the pending amount by a tiny margin to absorb rounding. 3.00001
        // against 3 is still taken as the start, while 3.0001 in the next row is dropped in favour
        // of the pending 3.
        QTest::newRow("hint at the margin")
            << QByteArray(R"({"id":1,"pending_value":3,"partial_ok":true})") << 3.00001 << "3.00001"
            << "3"
            << "2"
            << "2"
            << "3"
            << "3";
        QTest::newRow("hint beyond")
            << QByteArray(R"({"id":1,"pending_value":3,"partial_ok":true})") << 3.0001 << "3"
            << "3"
            << "2"
            << "2"
            << "3"
            << "3";
        QTest::newRow("hint 2") << QByteArray(R"({"id":1,"pending_value":3,"partial_ok":true})")
                                << 2.0 << "2"
                                << "2"
                                << "1"
                                << "2"
                                << "3"
                                << "3";
        // Without partial_ok the hint is ignored and the start is the full pending amount.
        QTest::newRow("hint without partial")
            << QByteArray(R"({"id":1,"pending_value":3})") << 2.0 << "3"
            << "3"
            << "2"
            << "3"
            << "3"
            << "3";
        // An unreadable pending amount still shows its text at the start, but the maximum is 0.
        // The hint of 2 is therefore beyond it, and both steps from 1 end at 0.
        QTest::newRow("pending no number")
            << QByteArray(R"({"id":1,"pending_value":"abc","partial_ok":true})") << 2.0 << "abc"
            << "1"
            << "0"
            << "1"
            << "0"
            << "0";
    }
    void quantities()
    {
        QFETCH(QByteArray, item);
        QFETCH(double, hint);
        QFETCH(QString, start);
        QFETCH(QString, minusFrom);
        QFETCH(QString, minus);
        QFETCH(QString, plusFrom);
        QFETCH(QString, plus);
        QFETCH(QString, all);
        ReceiveInput input;
        input.item = obj(item.constData());
        // A negative column value leaves qtyHint unset, which is different from a hint of 0.
        if (hint >= 0)
            input.qtyHint = hint;
        QCOMPARE(input.startQuantity(), start);
        QCOMPARE(input.stepped(minusFrom, -1), minus);
        QCOMPARE(input.stepped(plusFrom, 1), plus);
        QCOMPARE(receiveTrim(input.max()), all);
    }

    // "ok" says whether the typed quantity may be sent, "all" whether it reaches the maximum, and
    // "sent" which text is posted.
    void sendableQuantities_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("sent");
        // The decimal comma is understood for the checks yet posted as typed, so the field carries
        // the cleaned text and not a reformatted number.
        QTest::newRow("comma") << 3.0 << "1,5" << true << false << "1,5";
        QTest::newRow("full width")
            << 20.0 << QStringLiteral("\uFF11\uFF15") << true << false << "15";
        // Reaching the maximum and being allowed are separate answers: 15 of 10 counts as
        // receiving all but is not sendable. A caller needs quantityOk() as well as receivesAll().
        QTest::newRow("full width over")
            << 10.0 << QStringLiteral("\uFF11\uFF15") << false << true << "15";
        // The excess of 0.000005 lies within the margin, so the quantity passes and counts as all;
        // the 0.0001 of the next row does not pass.
        QTest::newRow("just above") << 3.0 << "3.000005" << true << true << "3.000005";
        QTest::newRow("too far above") << 3.0 << "3.0001" << false << true << "3.0001";
        QTest::newRow("blanks") << 3.0 << " 2 " << true << false << "2";
        QTest::newRow("zero") << 3.0 << "0" << false << false << "0";
        QTest::newRow("negative") << 3.0 << "-1" << false << false << "-1";
        QTest::newRow("words") << 3.0 << "três" << false << false << "três";
        QTest::newRow("empty") << 3.0 << "" << false << false << "";
    }
    void sendableQuantities()
    {
        QFETCH(double, max);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(bool, all);
        QFETCH(QString, sent);
        ReceiveInput input;
        kjson::Object item;
        item["id"] = 57;
        item["pending_value"] = max;
        item["partial_ok"] = true;
        input.item = item;
        QCOMPARE(input.quantityOk(typed), ok);
        QCOMPARE(input.receivesAll(typed), all);
        QHash<qint64, DestValue> values;
        // The members are in the order kind, zone, stock type, stock item, location, complete, as
        // the fields expected below confirm.
        values.insert(57, DestValue{QStringLiteral("direct"), 5, {}, 0, {}, true});
        // Fields come back even for rows where quantityOk() is false, such as "0" or an empty
        // text. receiptFields() does not reject a quantity, so that check has to come before it.
        const std::optional<ReceiveFields> fields = input.receiptFields({57}, values, typed);
        QVERIFY(fields);
        QCOMPARE(fieldsText(*fields),
                 QStringLiteral("action=receive_part&part_id=57&receive_all=%1&receive_qty=%2&"
                                "kind=direct&zone_id=5&stock_type=&stock_item_id=0&location=")
                     .arg(all ? "1" : "0", sent));
    }

    void trimAndHalf_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("half") << 2.5 << "2.5";
        // Small and large values must be written out in full, since the text goes into an input
        // field and an exponent would be hard to read there.
        QTest::newRow("tiny") << 0.00001 << "0.00001";
        QTest::newRow("big") << 1e21 << "1000000000000000000000";
        // Negative zero loses its sign, so "-0" does not appear.
        QTest::newRow("negative zero") << -0.0 << "0";
        // Sixteen digits are the shortest text that reads back as the same double.
        QTest::newRow("thirds") << 1.0 / 3 << "0.3333333333333333";
    }
    void trimAndHalf()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(receiveTrim(value), text);
        // Full-width digits, comma and blank become their plain forms, and both the minus sign and
        // the en dash become a hyphen; the letter stays. This input is fixed and does not depend
        // on the row.
        QCOMPARE(receiveHalf(QStringLiteral("\uFF11\uFF0C\uFF15\u3000\u2212\u2013x")),
                 QStringLiteral("1,5 --x"));
        // After that conversion the comma counts as the decimal separator: "2,5" gives 2.5.
        QCOMPARE(receiveQtyValue(QStringLiteral("\uFF12\uFF0C\uFF15")), 2.5);
    }

    void ids()
    {
        ReceiveInput order;
        // The text "58" is accepted as an id and 61.9 is cut to 61, while 0, -3 and "x" are
        // dropped because an id must be positive.
        order.order = obj(R"({"code":"PO-12","receivable":[57,"58",0,-3,"x",61.9],
            "items":[{"id":61,"name":"c"},{"id":57,"name":"a"},{"id":"58","name":"b"},
                     {"id":70,"name":"other"}]})");
        // The list is in parentheses because the preprocessor would otherwise split the macro's
        // arguments at the commas inside the braces.
        QCOMPARE(order.ids(), (QList<qint64>{57, 58, 61}));
        QList<qint64> itemIds;
        // The entries follow the order of "receivable", not of "items", where 61 comes first; 70
        // is left out because it is not receivable.
        for (const kjson::Object &entry : order.orderItems())
            itemIds.append(kjson::integer(entry, "id"));
        QCOMPARE(itemIds, (QList<qint64>{57, 58, 61}));
        // A whole order has no single quantity, so its maximum is 0.
        QCOMPARE(order.max(), 0.0);
        QCOMPARE(order.printTitle(), QStringLiteral("PO-12"));
        ReceiveInput none;
        none.order = obj(R"({"code":"PO-13"})");
        QVERIFY(none.ids().isEmpty());
    }

    void orderFields()
    {
        ReceiveInput input;
        input.order = obj(R"({"code":"PO-12","receivable":[57,58]})");
        QHash<qint64, DestValue> values;
        // Part 57 goes to a stock zone with a linked entry, part 58 to a free-text place with zone
        // 0, so both forms of destination appear in one post.
        values.insert(57,
                      DestValue{QStringLiteral("stock"), 7, QStringLiteral("sheet"), 5, {}, true});
        values.insert(
            58, DestValue{QStringLiteral("direct"), 0, {}, 0, QStringLiteral("Portão 3"), true});
        // The empty quantity is fine here: an order posts neither receive_all nor receive_qty, and
        // each part's destination is told apart by its dest_ prefix and id.
        const std::optional<ReceiveFields> fields = input.receiptFields({57, 58}, values, {});
        QVERIFY(fields);
        QCOMPARE(fieldsText(*fields),
                 QStringLiteral("action=receive_order&part_ids=57,58&dest_57_kind=stock&"
                                "dest_57_zone_id=7&dest_57_stock_type=sheet&"
                                "dest_57_stock_item_id=5&dest_57_location=&dest_58_kind=direct&"
                                "dest_58_zone_id=0&dest_58_stock_type=&dest_58_stock_item_id=0&"
                                "dest_58_location=Portão 3"));
        values.remove(58);
        // One part without a destination stops the whole receipt, so an order is not posted with
        // some of its parts left out.
        QVERIFY(!input.receiptFields({57, 58}, values, {}));
    }

    // "action" is a verb with an optional argument after a colon, applied once to the fresh form;
    // a null text leaves the form as the defaults made it. The other columns describe the value
    // afterwards.
    void destinationRules_data()
    {
        QTest::addColumn<QString>("defaults");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("zone");
        QTest::addColumn<bool>("other");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("complete");
        const QString none;
        QTest::newRow("transfer is direct") << R"({"kind":"transfer","zone_id":5})"
                                            << "[]" << none << "direct" << qint64(5) << false << ""
                                            << "" << true;
        // Direct use with zone 0 and a location text starts as another place, and the blanks
        // around the text are trimmed.
        QTest::newRow("other place") << R"({"kind":"direct","zone_id":0,"location":" Portão 3 "})"
                                     << "[]" << none << "direct" << qint64(0) << true << ""
                                     << "Portão 3" << true;
        // A real zone wins over the location text, which is then left out of the value.
        QTest::newRow("direct zone 12") << R"({"kind":"direct","zone_id":12,"location":"Portão 3"})"
                                        << "[]" << none << "direct" << qint64(12) << false << ""
                                        << "" << true;
        // Zone 99 is not among those offered and falls back to 0. The value is still complete,
        // because direct use does not require a zone.
        QTest::newRow("direct, unknown zone")
            << R"({"kind":"direct","zone_id":99})"
            << "[]" << none << "direct" << qint64(0) << false << ""
            << "" << true;
        // Zone 12 lists only direct use, but a zone already set on the record is kept for an
        // asset.
        QTest::newRow("asset kept in 12") << R"({"kind":"asset","zone_id":12})"
                                          << "[]" << none << "asset" << qint64(12) << false << ""
                                          << "" << true;
        // Unlike direct use, an asset needs a zone, so zone 0 leaves the value incomplete.
        QTest::newRow("asset without zone") << R"({"kind":"asset","zone_id":0})"
                                            << "[]" << none << "asset" << qint64(0) << false << ""
                                            << "" << false;
        QTest::newRow("direct 5 to asset") << R"({"kind":"direct","zone_id":5})"
                                           << "[]"
                                           << "kind:asset"
                                           << "asset" << qint64(5) << false << ""
                                           << "" << true;
        // Leaving direct use ends the other place and drops its text. No zone is left to take
        // over, so the value becomes incomplete.
        QTest::newRow("other place to asset")
            << R"({"kind":"direct","zone_id":0,"location":"Portão 3"})"
            << "[]"
            << "kind:asset"
            << "asset" << qint64(0) << false << ""
            << "" << false;
        // Choosing a stock entry replaces zone 14 by the entry's zone 7 and takes over its type.
        // The entry's own location text does not reach the value.
        QTest::newRow("stock entry in 7")
            << R"({"kind":"stock","zone_id":14,"stock_type":""})"
            << R"([{"id":9,"zone_id":7,"stock_type":"sheet","location":"B-04 alto"}])"
            << "item:9"
            << "stock" << qint64(7) << false << "sheet"
            << "" << true;
        // The entry's zone 12 does not allow stock, so the zone becomes 0 instead of staying at
        // 14, and the user has to choose one before the value is complete.
        QTest::newRow("stock entry in 12, not allowed")
            << R"({"kind":"stock","zone_id":14,"stock_type":""})"
            << R"([{"id":9,"zone_id":12,"stock_type":"sheet","location":""}])"
            << "item:9"
            << "stock" << qint64(0) << false << "sheet"
            << "" << false;
        // An entry linked by the defaults acts as if it had been chosen: its zone 7 and its type
        // fill the form at construction.
        QTest::newRow("stock linked at start")
            << R"({"kind":"stock","zone_id":0,"stock_item_id":9})"
            << R"([{"id":9,"zone_id":7,"stock_type":"tube","location":""}])" << none << "stock"
            << qint64(7) << false << "tube"
            << "" << true;
        // Stock needs a type as well as a zone; zone 7 alone is not enough.
        QTest::newRow("stock without type") << R"({"kind":"stock","zone_id":7,"stock_type":""})"
                                            << "[]" << none << "stock" << qint64(7) << false << ""
                                            << "" << false;
        QTest::newRow("stock type chosen") << R"({"kind":"stock","zone_id":7})"
                                           << "[]"
                                           << "type:tube"
                                           << "stock" << qint64(7) << false << "tube"
                                           << "" << true;
        // While an entry is linked, its type overrides a chosen one, so "tube" has no effect on
        // the value.
        QTest::newRow("linked type wins") << R"({"kind":"stock","zone_id":7,"stock_item_id":9})"
                                          << R"([{"id":9,"zone_id":7,"stock_type":"sheet"}])"
                                          << "type:tube"
                                          << "stock" << qint64(7) << false << "sheet"
                                          << "" << true;
        QTest::newRow("zone chosen ends other place")
            << R"({"kind":"direct","zone_id":0,"location":"Portão 3"})"
            << "[]"
            << "zone:12"
            << "direct" << qint64(12) << false << ""
            << "" << true;
        // The default text was kept while zone 5 was set, so switching to the other place brings
        // it back and the value is complete at once.
        QTest::newRow("other place chosen")
            << R"({"kind":"direct","zone_id":5,"location":"Portão 3"})"
            << "[]"
            << "other"
            << "direct" << qint64(0) << true << ""
            << "Portão 3" << true;
        // A mandatory classification locks the kind: chooseKind() leaves both the kind and the
        // zone as they were.
        QTest::newRow("mandatory kind")
            << R"({"kind":"asset","zone_id":14,"classification":{"mandatory":true}})"
            << "[]"
            << "kind:direct"
            << "asset" << qint64(14) << false << ""
            << "" << true;
    }
    void destinationRules()
    {
        QFETCH(QString, defaults);
        QFETCH(QString, stock);
        QFETCH(QString, action);
        QFETCH(QString, kind);
        QFETCH(qint64, zone);
        QFETCH(bool, other);
        QFETCH(QString, type);
        QFETCH(QString, location);
        QFETCH(bool, complete);
        DestFormState state = form(defaults, stock);
        const QString verb = action.section(u':', 0, 0);
        // For "item:9" this gives "9"; for "other" or a null action it is empty, and an empty verb
        // matches none of the branches.
        const QString arg = action.section(u':', 1);
        if (verb == u"kind")
            state.chooseKind(arg);
        else if (verb == u"item")
            state.chooseStockItem(arg.toLongLong());
        else if (verb == u"type")
            state.chooseStockType(arg);
        else if (verb == u"zone")
            state.chooseZone(arg.toLongLong());
        else if (verb == u"other")
            state.chooseOtherPlace();
        QCOMPARE(state.kind(), kind);
        QCOMPARE(state.otherPlace(), other);
        const DestValue value = state.value();
        QCOMPARE(value.kind, kind);
        QCOMPARE(value.zoneId, zone);
        QCOMPARE(value.stockType, type);
        QCOMPARE(value.location, location);
        QCOMPARE(value.complete, complete);
    }

    void locationTextOutsideOtherPlace()
    {
        // The field keeps the default text though the value carries none.
        DestFormState state = form(R"({"kind":"direct","zone_id":12,"location":"Portão 3"})");
        QCOMPARE(state.locationText(), QStringLiteral("Portão 3"));
        QCOMPARE(state.value().location, QString());
        // The 200 letters have to exceed kLocationMax for this to show the cut, so raise the
        // number if the limit grows.
        state.setLocationText(QString(200, u'x'));
        QCOMPARE(state.locationText().size(), DestFormState::kLocationMax);
    }

    void zonesForKeepsTheCurrentZone()
    {
        DestFormState state = form(R"({"kind":"asset","zone_id":12})");
        QList<qint64> ids;
        for (const kjson::Object &zone : state.zonesFor(state.zoneId()))
            ids.append(kjson::integer(zone, "id"));
        // 14 is listed because it allows assets, 12 only because its id was passed in as the
        // current zone; 5 and 7 are neither.
        QCOMPARE(ids, (QList<qint64>{12, 14}));
        // A zone without `uses` lists no kind.
        DestFormState bare =
            form(R"({"kind":"asset","zone_id":3})", "[]", R"([{"id":3},{"id":4}])");
        // With 0 passed in there is no current zone to keep, so neither zone is listed, yet the
        // form itself still holds zone 3.
        QCOMPARE(bare.zonesFor(0).size(), 0);
        QCOMPARE(bare.zoneId(), qint64(3));
    }

    // For an asset the stock type and stock item are blanked on posting although the value holds
    // "sheet" and 9. The fields themselves are still sent, so the set of names is the same for
    // both kinds of post.
    void toFormOfAnAsset()
    {
        const DestValue asset{QStringLiteral("asset"), 14, QStringLiteral("sheet"), 9, {}, true};
        QCOMPARE(fieldsText(asset.toForm(QString())),
                 QStringLiteral("kind=asset&zone_id=14&stock_type=&stock_item_id=0&location="));
        QCOMPARE(fieldsText(asset.toForm(QStringLiteral("dest_61_"))),
                 QStringLiteral("dest_61_kind=asset&dest_61_zone_id=14&dest_61_stock_type=&"
                                "dest_61_stock_item_id=0&dest_61_location="));
    }

    void unreadableRecords()
    {
        // A list of the wrong kind, here a map for the zones and a text for the stock, throws
        // instead of reading as empty.
        QVERIFY_THROWS_EXCEPTION(std::exception, form(R"({})", "[]", R"({"id":3})"));
        QVERIFY_THROWS_EXCEPTION(std::exception, form(R"({})", R"("none")"));
        // Null lists and missing defaults read as empty.
        DestFormState empty(obj(R"({"id":"61","zones":null})"));
        QCOMPARE(empty.id(), qint64(61));
        // Without defaults the form falls back to direct use with no zone, which already counts as
        // complete.
        QCOMPARE(empty.value(), (DestValue{QStringLiteral("direct"), 0, {}, 0, {}, true}));
    }

    void itemsById()
    {
        // Items of all orders go into one table keyed by numeric id, so "58" is found as 58.
        // Entries that are no objects are skipped, and for the repeated id 57 the later item
        // replaces the earlier one.
        const QHash<qint64, kjson::Object> items = receiveItemsById(
            obj(R"({"orders":[{"items":[{"id":57,"name":"a"},{"id":"58","name":"b"},3]},
                              {"items":[{"id":57,"name":"later"}]},7]})"));
        QCOMPARE(items.size(), 2);
        QCOMPARE(kjson::str(items.value(57), "name"), QStringLiteral("later"));
        QCOMPARE(kjson::str(items.value(58), "name"), QStringLiteral("b"));
    }
};

// Runs the tests with a core application only, so no display is needed. The moc file has to be
// included after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TstReceiveModel)
#include "tst_receive_model.moc"
