/*
 * Checks the purchase form's model without a window, by feeding JSON to its readers and comparing
 * what they hold. Most tests are tables whose rows pass through one reader or helper, and the page
 * tests share the fixture floor_requests/page.json, so a change to that file moves several
 * expected values at once. The request tests follow one path: a PurchasePage is read, a
 * PurchaseRequest starts from it, urgency and classification change the request, and createFields
 * turns it into the posted pairs. A refused page or order is expected to throw PurchasePageError,
 * while odd members inside an accepted one fall back to defaults.
 */
#include "test_support.h"

#include "core/json.h"
#include "screens/floor_requests/model/purchase_page.h"
#include "screens/floor_requests/model/purchase_request.h"

#include <QRegularExpression>
#include <QTest>

using namespace area::floor_requests;

namespace {

// Text that does not parse, or whose top level is no map, gives an empty map instead of failing
// the test. A typing slip in a literal therefore shows up as a reader seeing no members, so look
// at the JSON first when a row unexpectedly reads as empty.
kjson::Object purchaseTestJson(const QByteArray &text)
{
    const std::optional<kjson::Value> parsed = kjson::parse(text);
    return parsed && parsed->is_object() ? parsed->as_object() : kjson::Object();
}

} // namespace

/// The purchase page and request: how the page reads, how the form fills itself from a stock
/// item and from its urgency, which destinations it offers, and the fields it posts.
class TestPurchaseRequest : public QObject {
    Q_OBJECT
private slots:
    // The expected string holds, in order, the state, message, ticket id, scan token and
    // requester. A dash marks an optional that has no value, while nothing between two bars is an
    // empty text: in "ok||12||-" the message and token are empty and the requester is absent.
    void repliesAndSearchesRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a resolved badge")
            << QByteArray(R"({"ok":true,"scan_token":"s1","requester":{"name":"<b>Ana</b>"},
                "message":7})")
            << QStringLiteral("ok|7|-|s1|<b>Ana</b>");
        // The id arrives as 12.0 and still has to read as the whole number 12.
        QTest::newRow("a work order found")
            << QByteArray(R"({"ok":true,"ticket_id":12.0})") << QStringLiteral("ok||12||-");
        // Only a JSON true counts as ok, so the text "true" is a refusal. The ticket id given as
        // text and the requester given as a plain name instead of a map are both left unset, but
        // the message is still read.
        QTest::newRow("a refusal")
            << QByteArray(R"({"ok":"true","ticket_id":"12","message":"Nope","requester":"Ana"})")
            << QStringLiteral("refused|Nope|-||-");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("refused||-||-");
    }

    void repliesAndSearchesRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const PurchaseReply reply = PurchaseReply::fromJson(purchaseTestJson(json));
        QCOMPARE(
            QStringList({reply.ok ? QStringLiteral("ok") : QStringLiteral("refused"), reply.message,
                         reply.ticketId ? QString::number(*reply.ticketId) : QStringLiteral("-"),
                         reply.scanToken, reply.requester.value_or(QStringLiteral("-"))})
                .join(u'|'),
            expected);
    }

    // Entries that are no map are dropped before the limit counts. With a limit of 2 the list 3,
    // "x", 4, 6 gives the hits 3 and 4, not 3 alone. Unlike the ticket id of a reply, ids given as
    // text are accepted here, so "4" reads as 4 and "9" as 9.
    void searchHitsAreCutAndSkipWhatIsNoMap()
    {
        const kjson::Object items = purchaseTestJson(
            R"({"items":[{"id":3,"name":"Acme","stock_item_id":"9"},"x",{"id":"4","name":5},
                {"id":6}],"results":[{"id":1,"title":"OS-1"},2]})");
        const QList<PurchaseSupplierHit> suppliers = purchaseSupplierHits(items, 2);
        QCOMPARE(suppliers.size(), 2);
        QCOMPARE(suppliers.at(1).id, 4);
        QCOMPARE(suppliers.at(1).name, QStringLiteral("5"));
        QCOMPARE(purchaseStockHits(items, 10).size(), 3);
        QCOMPARE(purchaseStockHits(items, 10).at(0).stockItemId, 9);
        QCOMPARE(purchaseCaseHits(items).size(), 1);
        QCOMPARE(purchaseCaseHits(items).at(0).label, QStringLiteral("OS-1"));
        // A map or a text where a list belongs gives no hits and throws nothing.
        const kjson::Object wrong = purchaseTestJson(R"({"items":{"id":1},"results":"x"})");
        QVERIFY(purchaseSupplierHits(wrong, 5).isEmpty());
        QVERIFY(purchaseStockHits(wrong, 5).isEmpty());
        QVERIFY(purchaseCaseHits(wrong).isEmpty());
    }

    void pageReadsListsAndSkipsWhatIsNoMap()
    {
        const PurchasePage page =
            PurchasePage::fromJson(purchaseTestJson(kFixture("floor_requests/page.json")));
        QCOMPARE(page.t("epr_page_title"), QString("Pedido de compra"));
        // An unknown key gives an empty text, not the key itself.
        QCOMPARE(page.t("missing"), QString());
        QCOMPARE(page.myDepartmentId, 3);
        QCOMPARE(page.departments.size(), 2);
        QCOMPARE(page.departments.at(1).id, 3);
        QCOMPARE(page.recentNames, (QStringList{"Barra", "42"}));
        QCOMPARE(page.quantityChips, (QStringList{"1", "2", "5", "10"}));
        QCOMPARE(page.deadlines.size(), 2);
        QCOMPARE(page.zones.at(0).id, QString("1"));
        // QCOMPARE leaves the test when it fails, so checking the size first keeps the at(0) calls
        // below from reading past an empty list.
        QCOMPARE(page.mine.size(), 1);
        QVERIFY(page.mine.at(0).urgent);
        QCOMPARE(page.mine.at(0).dueTone, QString("danger"));
        QCOMPARE(page.team.at(0).id, QString("34"));
        QVERIFY(page.rejected.isEmpty());
        QVERIFY(page.prefill);
        QCOMPARE(page.prefill->origin, QString("stock"));
        QCOMPARE(page.prefill->unitPrice, QString("1550"));
        QVERIFY(!page.consumptionAccount);
    }

    // These are the shapes that make the whole page fail instead of falling back: ok that is
    // missing, false or not a boolean, and texts that is a list. The last row has a true ok, so
    // there the texts alone cause the exception.
    void refusedAndMisshapenPagesFail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("ok false") << QByteArray(R"({"ok":false})");
        QTest::newRow("no ok") << QByteArray(R"({"texts":{}})");
        QTest::newRow("ok as text") << QByteArray(R"({"ok":"true"})");
        QTest::newRow("texts a list") << QByteArray(R"({"ok":true,"texts":[]})");
    }
    void refusedAndMisshapenPagesFail()
    {
        QFETCH(QByteArray, answer);
        QVERIFY_THROWS_EXCEPTION(PurchasePageError,
                                 (void)PurchasePage::fromJson(purchaseTestJson(answer)));
    }

    // A suggested quantity that equals one of the page's chips (1, 2, 5, 10) selects that chip and
    // leaves the typed field empty. Any other amount selects "__other__" and goes into qtyOther as
    // text: 7 gives "__other__" and "7", 5 gives "5" and "". The unit "m" is carried over, whereas
    // "kg" and a missing unit both end as "unit".
    void prefillPicksTheChipOrTheTypedQuantity_data()
    {
        QTest::addColumn<QByteArray>("prefill");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("qtyOther");
        QTest::addColumn<QString>("unit");
        QTest::newRow("7, not a chip")
            << QByteArray(R"({"suggested_quantity":7,"unit_type":"m"})") << "__other__"
            << "7"
            << "m";
        QTest::newRow("5, a chip")
            << QByteArray(R"({"suggested_quantity":5,"unit_type":"kg"})") << "5"
            << ""
            << "unit";
        QTest::newRow("none: 1") << QByteArray("{}") << "1"
                                 << ""
                                 << "unit";
        QTest::newRow("2.5") << QByteArray(R"({"suggested_quantity":2.5})") << "__other__"
                             << "2.5"
                             << "unit";
    }
    void prefillPicksTheChipOrTheTypedQuantity()
    {
        QFETCH(QByteArray, prefill);
        QFETCH(QString, qty);
        QFETCH(QString, qtyOther);
        QFETCH(QString, unit);
        // Only the prefill of the fixture is replaced, so chips, department and deadlines are the
        // same for every row. That is why the department and the purchase date below need no
        // column.
        kjson::Object answer = purchaseTestJson(kFixture("floor_requests/page.json"));
        answer["prefill"] = purchaseTestJson(prefill);
        const PurchasePage page = PurchasePage::fromJson(answer);
        PurchaseRequest request;
        request.start(page);
        // This holds for the row "{}" too: an empty prefill map still counts as a prefill.
        QVERIFY(request.prefilled);
        QCOMPARE(request.qty, qty);
        QCOMPARE(request.qtyOther, qtyOther);
        QCOMPARE(request.unit, unit);
        QCOMPARE(request.departmentId, 3);
        QCOMPARE(request.buyBy, QString("2027-01-06"));
    }

    // The steps build on each other, since one request goes through start, two changes of urgency
    // and a reset, and each check relies on the state left by the step before.
    void urgencyAndResetBringTheDefaultDates()
    {
        const PurchasePage page =
            PurchasePage::fromJson(purchaseTestJson(kFixture("floor_requests/page.json")));
        PurchaseRequest request;
        request.start(page);
        // A date set by hand does not survive applyDeadlines, which puts the date of the chosen
        // urgency in its place.
        request.buyBy = "2027-02-01";
        request.urgency = "urgent";
        request.applyDeadlines(page);
        QCOMPARE(request.buyBy, QString("2026-12-30"));
        QCOMPARE(request.dueBy, QString("2026-12-31"));
        // This urgency brings no purchase date, and the field must then be emptied; otherwise the
        // date of "urgent" would stay behind.
        request.urgency = "soon";
        request.applyDeadlines(page);
        QCOMPARE(request.buyBy, QString());
        request.step = 3;
        // The classification is set before the reset because it is expected to outlive it, unlike
        // the step, the item and the prefilled mark.
        request.classification = PurchaseClassification{"asset", false, "caro", ""};
        request.reset(page);
        QCOMPARE(request.step, 0);
        // The fixture has a prefill, yet reset does not apply it again as start does: the item is
        // empty and the quantity is back to "1". The department and the due date are taken from
        // the page once more.
        QCOMPARE(request.item, QString());
        QVERIFY(!request.prefilled);
        QCOMPARE(request.qty, QString("1"));
        QCOMPARE(request.departmentId, 3);
        QVERIFY(request.classification);
        QCOMPARE(request.dueBy, QString("2027-01-13"));
    }

    // Both comma and point work as the decimal sign, and blanks around the number are ignored.
    // Zero doubles as the answer for what cannot be used: letters, an empty field, "inf", "nan"
    // and 1e999, which is beyond the range of a double.
    void quantitiesReadWithACommaAndNothingElse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::newRow("comma") << "1,5" << 1.5;
        QTest::newRow("point") << " 2.25 " << 2.25;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("huge") << "1e999" << 0.0;
    }
    void quantitiesReadWithACommaAndNothingElse()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QCOMPARE(purchaseQuantity(typed), value);
        PurchaseRequest request;
        request.item = "Luva";
        request.qty = "__other__";
        request.qtyOther = typed;
        // With an item named and "__other__" chosen, the typed amount alone decides whether the
        // request is complete, so an unreadable quantity blocks it just as 0 does.
        QCOMPARE(request.requestComplete(), value > 0);
    }

    // Names of up to 34 code points are shown whole; a longer one keeps its first 33 and gets an
    // ellipsis, so the result is again 34 long.
    void recentNamesAreCutByCodePoints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // This name has 40 characters and the 33rd is the blank after the multiplication sign. The
        // blank stays in front of the ellipsis, so the cut does not trim.
        const QString forty = QString("Chapa de aço carbono 3 mm 1200 × 3000 mm");
        QTest::newRow("40") << forty << forty.left(33) + "…";
        QTest::newRow("34") << QString(34, 'a') << QString(34, 'a');
        QTest::newRow("35") << QString(35, 'a') << QString(33, 'a') + "…";
        // The emoji is one code point but two UTF-16 units, which makes 34 points and 35 units.
        // Counting with QString::size() would cut this name, and could split a surrogate pair in
        // others.
        const QString emoji = QString::fromUcs4(U"\U0001F529") + QString(33, 'b');
        QTest::newRow("34 points, 35 units") << emoji << emoji;
    }
    void recentNamesAreCutByCodePoints()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(purchaseRecentShown(name), shown);
    }

    // A swatch needs exactly seven characters, of which the last six must be hex digits; the first
    // can be something other than "#", as "+00FF00" shows. Everything else gives the transparent
    // colour.
    void swatchesAreOpaqueOnlyForSevenHexCharacters_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QColor>("color");
        QTest::newRow("blue") << "#2563EB" << QColor(0x25, 0x63, 0xEB);
        QTest::newRow("any sign") << "+00FF00" << QColor(0, 255, 0);
        QTest::newRow("transparent") << "transparent" << QColor(Qt::transparent);
        QTest::newRow("short") << "#25EB" << QColor(Qt::transparent);
        QTest::newRow("long") << "#2563EB0" << QColor(Qt::transparent);
        QTest::newRow("not hex") << "#GG63EB" << QColor(Qt::transparent);
        // The length is right, but a minus stands where a digit belongs. Qt's number parsing
        // accepts a leading sign, so a conversion that succeeds does not prove that all six
        // characters are digits.
        QTest::newRow("sign inside") << "#-563EB" << QColor(Qt::transparent);
    }
    void swatchesAreOpaqueOnlyForSevenHexCharacters()
    {
        QFETCH(QString, hex);
        QFETCH(QColor, color);
        QCOMPARE(purchaseSwatch(hex), color);
    }

    // One request is carried through the whole sequence, so the order of the calls matters. The
    // page has three destinations to offer while the unset one is allowed and two while it is not.
    void destinationsFollowTheSuggestion()
    {
        const PurchasePage page =
            PurchasePage::fromJson(purchaseTestJson(kFixture("floor_requests/page.json")));
        PurchaseRequest request;
        QVERIFY(request.offersUnsetDestination());
        QCOMPARE(request.offeredDestinations(page).size(), 3);
        request.chooseDestination("project");
        QVERIFY(request.destManual);
        // The suggestion is not mandatory, so the destination picked by hand stays "project". It
        // still takes the unset choice away, which brings the list from three to two.
        request.applyClassification({"asset", false, "", ""});
        QCOMPARE(request.destKind, QString("project"));
        QVERIFY(!request.offersUnsetDestination());
        QCOMPARE(request.offeredDestinations(page).size(), 2);
        // A mandatory classification wins over the choice made by hand and locks the destination.
        request.applyClassification({"asset", true, "", ""});
        QCOMPARE(request.destKind, QString("asset"));
        QVERIFY(request.destinationLocked());
        // A linked ticket brings the unset choice back, even with the mandatory classification
        // still in place.
        request.ticketId = 9;
        QVERIFY(request.offersUnsetDestination());
        QCOMPARE(request.offeredDestinations(page).size(), 3);
        // A new item forgets the user's own choice; the same item keeps it.
        request.destManual = true;
        // The first call stores the key of the current item and reports it as new, which clears
        // destManual. The second call finds the same key, returns false and leaves the flag alone.
        QVERIFY(request.noteSuggestKey());
        QVERIFY(!request.destManual);
        request.destManual = true;
        QVERIFY(!request.noteSuggestKey());
        QVERIFY(request.destManual);
    }

    // The complete list of names is compared, so a field that is added, dropped or moved in
    // createFields fails here, including a scan token posted although the second argument is
    // false.
    void createFieldsKeepTheirOrderAndDefaults()
    {
        PurchaseRequest request;
        request.item = "  Luva nitrílica ";
        request.qty = "__other__";
        request.qtyOther = " 1,5 ";
        request.zoneId = "__other__";
        request.locationOther = " Bancada 4 ";
        const PurchasePairs fields = request.createFields("1-2", false);
        QStringList names;
        for (const auto &field : fields)
            names.append(field.first);
        QCOMPARE(names, (QStringList{"action",
                                     "form_token",
                                     "part_name",
                                     "item_origin",
                                     "stock_item_id",
                                     "quantity",
                                     "quantity_other",
                                     "unit_type",
                                     "color",
                                     "color_other",
                                     "item_type",
                                     "type_other",
                                     "urgency",
                                     "requested_purchase_date",
                                     "requested_due_date",
                                     "requested_due_asap",
                                     "department_id",
                                     "supplier_id",
                                     "supplier_name",
                                     "unit_price",
                                     "purchase_link",
                                     "note",
                                     "epr_ticket_id",
                                     "destination_kind",
                                     "destination_class_manual",
                                     "destination_zone_id",
                                     "destination_location"}));
        const auto value = [&](const QString &name) {
            for (const auto &field : fields) {
                if (field.first == name)
                    return field.second;
            }
            return QString("<none>");
        };
        QCOMPARE(value("part_name"), QString("Luva nitrílica"));
        QCOMPARE(value("quantity"), QString("__other__"));
        // The typed quantity is trimmed but keeps its comma; it is posted as written and not as
        // the number purchaseQuantity would read.
        QCOMPARE(value("quantity_other"), QString("1,5"));
        // Ids that were never chosen go out as "0", not as empty texts.
        for (const char *zero : {"stock_item_id", "supplier_id", "department_id", "epr_ticket_id"})
            QCOMPARE(value(zero), QString("0"));
        // The "__other__" mark of the zone is not posted, in contrast to that of the quantity. The
        // zone id is left empty and the typed place goes out, trimmed, as the location.
        QCOMPARE(value("destination_zone_id"), QString());
        QCOMPARE(value("destination_location"), QString("Bancada 4"));
        QCOMPARE(value("destination_class_manual"), QString("0"));
        request.scanToken = "scan-emp";
        // The token comes after the fixed fields, so their order is the same with and without it.
        const PurchasePairs withToken = request.createFields("1-2", true);
        QCOMPARE(withToken.last(),
                 (std::pair<QString, QString>("requester_scan_token", "scan-emp")));
    }

    void formTokensAreMicrosecondsAndARandomNumber()
    {
        // The second number is the largest 32-bit unsigned value and has to print without turning
        // negative.
        QCOMPARE(purchaseFormToken(1767081600000000, 4294967295U),
                 QString("1767081600000000-4294967295"));
        const QString first = purchaseNewFormToken();
        const QString second = purchaseNewFormToken();
        // Two tokens made right after each other may share their time part, so the random part is
        // what keeps them apart.
        QVERIFY(first != second);
        QVERIFY(QRegularExpression("^\\d{16,}-\\d+$").match(first).hasMatch());
    }

    // The part id comes from the order itself and falls back to the id of the list entry when the
    // order has none. An id of 0 counts as given, so "9" does not replace it, but it cannot be
    // printed; neither can an empty id.
    void orderDetailsPrintOnlyWithAPart_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("listId");
        QTest::addColumn<QString>("partId");
        QTest::addColumn<bool>("printable");
        QTest::newRow("own id") << QByteArray(R"({"ok":true,"order":{"id":31}})") << "9"
                                << "31" << true;
        QTest::newRow("list id") << QByteArray(R"({"ok":true,"order":{}})") << "9"
                                 << "9" << true;
        QTest::newRow("zero") << QByteArray(R"({"ok":true,"order":{"id":0}})") << "9"
                              << "0" << false;
        QTest::newRow("none") << QByteArray(R"({"ok":true,"order":"x"})") << ""
                              << "" << false;
    }
    void orderDetailsPrintOnlyWithAPart()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, listId);
        QFETCH(QString, partId);
        QFETCH(bool, printable);
        const PurchaseOrderDetail detail =
            PurchaseOrderDetail::fromJson(purchaseTestJson(answer), listId);
        QCOMPARE(detail.partId, partId);
        QCOMPARE(detail.printable(), printable);
        QVERIFY_THROWS_EXCEPTION(PurchasePageError, (void)PurchaseOrderDetail::fromJson(
                                                        purchaseTestJson(R"({"ok":false})"), "1"));
    }

    // Numbers and booleans turn into text, while null, a missing member, a list or a map reads as
    // empty. A block of the wrong kind empties all its members: due_tag given as "3d" leaves both
    // the text and the tone blank.
    void orderDetailsReadTheirBlocksTolerantly_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QStringList>("texts");
        // Eight empty strings, one for each text the test collects; a text added there needs a
        // larger count here.
        const QStringList none(8);
        QTest::newRow("all given")
            << QByteArray(R"({"part_name":"Bolt","due_tag":{"text":"3d","tone":"warning"},
                 "routing":{"kind_label":"Stock","location":"A1","label":"Shelf"},
                 "ticket":{"label":"T-9"},"notes":"n"})")
            << QStringList{"Bolt", "3d", "warning", "Stock", "A1", "Shelf", "T-9", "n"};
        QTest::newRow("missing") << QByteArray("{}") << none;
        QTest::newRow("nulls") << QByteArray(
                                      R"({"part_name":null,"due_tag":null,"routing":{"label":null},
                 "ticket":null,"notes":null})")
                               << none;
        // The number 1e3 comes out as "1000.0", because the reader writes a floating-point value
        // with its decimal part, whereas the integer 12 stays "12".
        QTest::newRow("numbers as texts")
            << QByteArray(R"({"part_name":12,"due_tag":{"text":2.5,"tone":true},
                 "routing":{"kind_label":0,"location":-3,"label":false},
                 "ticket":{"label":7},"notes":1e3})")
            << QStringList{"12", "2.5", "true", "0", "-3", "false", "7", "1000.0"};
        QTest::newRow("wrong kinds")
            << QByteArray(R"({"part_name":["x"],"due_tag":"3d","routing":[{"label":"x"}],
                 "ticket":"T-9","notes":{"a":1}})")
            << none;
    }
    void orderDetailsReadTheirBlocksTolerantly()
    {
        QFETCH(QByteArray, order);
        QFETCH(QStringList, texts);
        const PurchaseOrderDetail detail = PurchaseOrderDetail::fromJson(
            purchaseTestJson(R"({"ok":true,"order":)" + order + "}"), "1");
        // The order here must match that of the texts in the rows, since the lists are compared
        // position by position.
        const QStringList read{detail.partName,        detail.dueText,
                               detail.dueTone,         detail.routingKindLabel,
                               detail.routingLocation, detail.routingLabel,
                               detail.ticketLabel,     detail.notes};
        QCOMPARE(read, texts);
    }

    // The kind falls back to "stock" when it is missing or null, but an empty text is kept as
    // given and the number 3 becomes "3". Only a JSON true makes it mandatory, so 1 reads as
    // false.
    void classificationsDefaultToStock_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("given");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("mandatory");
        QTest::addColumn<QString>("reason");
        QTest::newRow("given")
            << QByteArray(R"({"classification":{"kind":"asset","mandatory":true,"reason":"r"}})")
            << true << "asset" << true << "r";
        QTest::newRow("empty map")
            << QByteArray(R"({"classification":{}})") << true << "stock" << false << "";
        QTest::newRow("nulls")
            << QByteArray(R"({"classification":{"kind":null,"mandatory":null,"reason":null}})")
            << true << "stock" << false << "";
        QTest::newRow("empty kind kept")
            << QByteArray(R"({"classification":{"kind":""}})") << true << "" << false << "";
        QTest::newRow("other kinds")
            << QByteArray(R"({"classification":{"kind":3,"mandatory":1,"reason":[1]}})") << true
            << "3" << false << "";
        // Without a map there is no classification at all, so the last three columns of this row
        // are mere fillers.
        QTest::newRow("no map") << QByteArray(R"({"classification":"asset"})") << false << ""
                                << false << "";
    }
    void classificationsDefaultToStock()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, given);
        QFETCH(QString, kind);
        QFETCH(bool, mandatory);
        QFETCH(QString, reason);
        const std::optional<PurchaseClassification> read =
            PurchaseClassification::fromJson(purchaseTestJson(answer));
        QCOMPARE(read.has_value(), given);
        // Reading members through an empty optional is undefined behaviour, so the row without a
        // classification has to end here.
        if (!read)
            return;
        QCOMPARE(read->kind, kind);
        QCOMPARE(read->mandatory, mandatory);
        QCOMPARE(read->reason, reason);
    }

    void sectionsHaveTheirTones_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("tone");
        QTest::newRow("waiting") << "waiting"
                                 << "warning";
        QTest::newRow("buying") << "buying"
                                << "primary";
        QTest::newRow("transit") << "transit"
                                 << "primary";
        QTest::newRow("arrived") << "arrived"
                                 << "success";
        QTest::newRow("rejected") << "rejected"
                                  << "danger";
        // A section the model does not know gets the neutral tone instead of an error.
        QTest::newRow("unknown") << "quoting"
                                 << "neutral";
    }
    void sectionsHaveTheirTones()
    {
        QFETCH(QString, section);
        QFETCH(QString, tone);
        // The tone is compared by its word, so the table can hold plain texts and a failure prints
        // readable names.
        QCOMPARE(kToneWord(purchaseSectionTone(section)).toString(), tone);
    }
};

// A QCoreApplication is enough here, because colours are plain values and no window is opened; the
// tests can run without a display.
QTEST_GUILESS_MAIN(TestPurchaseRequest)
#include "tst_purchase_request.moc"
