/*
 * Reads the answers of the purchase form's searches and actions into values, keeps the rules by
 * which a request changes, and builds the pairs it is posted with. `start` sets a form up from the
 * page, and later edits change the same fields that `createFields` and `suggestQuery` read. The
 * destination follows a loop: `noteSuggestKey` tells that the item or work order changed,
 * `suggestQuery` asks about it, and `applyClassification` stores the answer and moves the
 * destination unless the user's own choice stands. Quantities stay text until `requestComplete`
 * needs a number.
 */
#include "screens/floor_requests/model/purchase_request.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QDate>
#include <QRandomGenerator>

#include <chrono>
#include <cmath>

namespace purchase_request {

/// Empty parts and "-" are left out.
void addPart(QStringList &parts, const QString &part)
{
    if (!part.isEmpty() && part != QLatin1String("-"))
        parts.append(part);
}

} // namespace purchase_request

namespace area::floor_requests {

PurchaseStockHit PurchaseStockHit::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&PurchaseStockHit::name, "name"),
                   kfield::text(&PurchaseStockHit::label, "label"),
                   kfield::text(&PurchaseStockHit::code, "code"),
                   kfield::text(&PurchaseStockHit::type, "type"),
                   kfield::text(&PurchaseStockHit::stock, "stock"),
                   kfield::integer(&PurchaseStockHit::stockItemId, "stock_item_id"),
                   kfield::text(&PurchaseStockHit::origin, "origin"),
                   kfield::text(&PurchaseStockHit::supplierName, "supplier_name"),
                   kfield::text(&PurchaseStockHit::purchaseLink, "purchase_link"),
                   kfield::text(&PurchaseStockHit::unitPrice, "unit_price")};
    PurchaseStockHit hit = kfield::read<PurchaseStockHit>(object, kFields);
    // Read apart from the table because only a positive number counts here. The cast truncates, so
    // 12.0 gives 12 and 0.5 passes the test but still ends as 0, which means no supplier.
    if (const std::optional<double> supplier = kjson::number(object, "supplier_id"))
        hit.supplierId = *supplier > 0 ? qint64(*supplier) : 0;
    return hit;
}

QString PurchaseStockHit::subtitle() const
{
    QStringList parts;
    purchase_request::addPart(parts, code);
    purchase_request::addPart(parts, type);
    // Tested before the emoji is put in front: the joined text is never empty, so `addPart` could
    // not drop it.
    if (!stock.isEmpty())
        purchase_request::addPart(parts, QStringLiteral("📦 ") + stock);
    return parts.join(QStringLiteral(" · "));
}

PurchaseSupplierHit PurchaseSupplierHit::fromJson(const kjson::Object &object)
{
    return {kjson::integer(object, "id"), kjson::str(object, "name")};
}

QList<PurchaseStockHit> purchaseStockHits(const kjson::Object &answer, qsizetype limit)
{
    QList<PurchaseStockHit> hits;
    for (const kjson::Object &entry : kjson::objects(answer, "items")) {
        // Checked before the append, so a limit of 0 yields no hits and entries past the limit are
        // not converted.
        if (hits.size() >= limit)
            break;
        hits.append(PurchaseStockHit::fromJson(entry));
    }
    return hits;
}

QList<PurchaseSupplierHit> purchaseSupplierHits(const kjson::Object &answer, qsizetype limit)
{
    QList<PurchaseSupplierHit> hits;
    for (const kjson::Object &entry : kjson::objects(answer, "items")) {
        if (hits.size() >= limit)
            break;
        hits.append(PurchaseSupplierHit::fromJson(entry));
    }
    return hits;
}

QList<PurchaseCaseHit> purchaseCaseHits(const kjson::Object &answer)
{
    QList<PurchaseCaseHit> hits;
    hits.append(kfield::listOf<PurchaseCaseHit>(kjson::at(answer, "results")));
    return hits;
}

PurchaseReply PurchaseReply::fromJson(const kjson::Object &body)
{
    static constexpr auto kFields = std::tuple{
        kfield::isTrue(&PurchaseReply::ok, "ok"), kfield::text(&PurchaseReply::message, "message"),
        kfield::text(&PurchaseReply::scanToken, "scan_token")};
    PurchaseReply reply = kfield::read<PurchaseReply>(body, kFields);
    // Stays unset without a number, so a caller can tell "no work order named" from an id of 0.
    if (const std::optional<double> ticket = kjson::number(body, "ticket_id"))
        reply.ticketId = qint64(*ticket);
    // Any map counts as an identified requester, even one whose name reads as empty.
    if (const kjson::Object *requester = kjson::obj(kjson::at(body, "requester")))
        reply.requester = kjson::str(*requester, "name");
    return reply;
}

PurchaseCaseHit PurchaseCaseHit::fromJson(const kjson::Object &object)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&PurchaseCaseHit::id, "id"),
                   kfield::text(&PurchaseCaseHit::ticketCode, "ticket_code"),
                   kfield::text(&PurchaseCaseHit::clientName, "client_name")};
    PurchaseCaseHit hit = kfield::read<PurchaseCaseHit>(object, kFields);
    hit.label = kjson::str(object, "label");
    // An empty `label` falls back to the title just as a missing one does.
    if (hit.label.isEmpty())
        hit.label = kjson::str(object, "title");
    return hit;
}

void PurchaseRequest::start(const PurchasePage &page)
{
    // Records the key of the still blank form, "|0|0", before the prefill. A prefilled item then
    // gives another key, such as "Bolt|12|0", so the next `noteSuggestKey` reports a change and a
    // suggestion can be asked for.
    noteSuggestKey();
    applyDeadlines(page);
    departmentId = page.myDepartmentId;
    applyPrefill(page);
}

void PurchaseRequest::applyPrefill(const PurchasePage &page)
{
    if (!page.prefill)
        return;
    const PurchasePrefill &prefill = *page.prefill;
    prefilled = true;
    item = prefill.partName;
    stockItemId = prefill.stockItemId;
    origin = prefill.origin;
    // The item's unit is taken only when the page offers it; otherwise the form keeps the unit it
    // had, so no unit without a control gets posted.
    for (const PurchaseChoice &choice : page.units) {
        if (choice.key == prefill.unitType) {
            unit = prefill.unitType;
            break;
        }
    }
    // Chips are matched as text. With chips "1", "2" and "5", a suggested 2.0 becomes "2" and
    // selects its chip, while 2.5 selects the "other" chip and lands in `qtyOther` as "2.5".
    const QString suggested = purchaseQuantityText(prefill.suggestedQuantity);
    if (page.quantityChips.contains(suggested)) {
        qty = suggested;
    } else {
        qty = QString::fromLatin1(kPurchaseOther);
        qtyOther = suggested;
    }
    if (prefill.supplierId > 0)
        supplierId = prefill.supplierId;
    supplier = prefill.supplierName;
    link = prefill.purchaseLink;
    price = prefill.unitPrice;
    note = prefill.note;
}

void PurchaseRequest::applyDeadlines(const PurchasePage &page)
{
    // An urgency without an entry yields empty dates, and both fields are overwritten either way,
    // so dates picked by hand are lost on this call.
    const PurchaseDeadline dates = page.deadlines.value(urgency);
    buyBy = dates.purchase;
    dueBy = dates.delivery;
}

void PurchaseRequest::reset(const PurchasePage &page)
{
    // What must outlive the reset is set aside first, since the assignment below replaces every
    // field. The badge's token and requester are not among it, so the next request has to identify
    // anew.
    const qint64 department = departmentId;
    std::optional<PurchaseClassification> suggestion = std::move(classification);
    const QString key = suggestKey;
    const bool manual = destManual;
    *this = PurchaseRequest();
    departmentId = department;
    classification = std::move(suggestion);
    suggestKey = key;
    destManual = manual;
    // Runs after the assignment, so the dates belong to the default urgency "normal" and not to
    // the one chosen before. The prefill is not applied again.
    applyDeadlines(page);
}

QString PurchaseRequest::quantityText() const
{
    return qty == QLatin1String(kPurchaseOther) ? qtyOther.trimmed() : qty;
}

bool PurchaseRequest::requestComplete() const
{
    // Unparsable text reads as 0, so "abc", "0" and "-1" all leave the step incomplete, while
    // "2,5" passes.
    return !item.trimmed().isEmpty() && purchaseQuantity(quantityText()) > 0;
}

bool PurchaseRequest::noteSuggestKey()
{
    // The name is trimmed, so added outer spaces do not count as a change. The price is not part
    // of the key, though `suggestQuery` sends it.
    const QString key = item.trimmed() + QLatin1Char('|') + QString::number(stockItemId) +
                        QLatin1Char('|') + QString::number(ticketId);
    if (key == suggestKey)
        return false;
    suggestKey = key;
    destManual = false;
    return true;
}

void PurchaseRequest::applyClassification(PurchaseClassification suggestion)
{
    // Must come before the test below: a binding suggestion drops the user's choice and so always
    // sets the kind. A non-binding one leaves a manual choice alone but is still stored for its
    // reason and hint.
    if (suggestion.mandatory)
        destManual = false;
    if (!destManual)
        destKind = suggestion.kind;
    classification = std::move(suggestion);
}

void PurchaseRequest::chooseDestination(const QString &key)
{
    // Leaving `destManual` as it is decides what comes next: if it was false, the next suggestion
    // fills the kind again; if true, the kind stays unset until the key changes or a binding
    // suggestion arrives.
    if (key.isEmpty()) {
        destKind.clear();
        return;
    }
    destManual = true;
    destKind = key;
}

bool PurchaseRequest::offersUnsetDestination() const
{
    return !classification || ticketId > 0;
}

QList<PurchaseChoice> PurchaseRequest::offeredDestinations(const PurchasePage &page) const
{
    if (offersUnsetDestination())
        return page.destinations;
    QList<PurchaseChoice> offered;
    for (const PurchaseChoice &choice : page.destinations) {
        if (choice.key == QLatin1String("stock") || choice.key == QLatin1String("asset"))
            offered.append(choice);
    }
    return offered;
}

bool PurchaseRequest::destinationLocked() const
{
    // `reset` carries the classification over, so a binding one keeps the chips locked on the next
    // form until another suggestion replaces it.
    return classification && classification->mandatory;
}

// Name and stock id are always replaced, while the rest is overwritten only by values the hit has,
// so a typed link or price survives a sparse hit. Supplier id and name change together, which
// keeps them from naming two suppliers.
void PurchaseRequest::linkStock(const PurchaseStockHit &hit)
{
    item = hit.name;
    stockItemId = hit.stockItemId;
    if (!hit.origin.isEmpty())
        origin = hit.origin;
    if (hit.supplierId > 0) {
        supplierId = hit.supplierId;
        supplier = hit.supplierName;
    }
    if (!hit.purchaseLink.isEmpty())
        link = hit.purchaseLink;
    if (!hit.unitPrice.isEmpty())
        price = hit.unitPrice;
}

PurchasePairs PurchaseRequest::createFields(const QString &formToken, bool consumption) const
{
    // Zone and typed location exclude each other: with the sentinel the zone is posted empty and
    // the location filled, otherwise the reverse. The quantity differs: its sentinel is posted as
    // it stands, "__other__" beside "2.5" in `quantity_other`.
    const bool otherZone = zoneId == QLatin1String(kPurchaseOther);
    PurchasePairs fields = {
        {QStringLiteral("action"), QStringLiteral("epr_create")},
        {QStringLiteral("form_token"), formToken},
        {QStringLiteral("part_name"), item.trimmed()},
        {QStringLiteral("item_origin"), origin},
        {QStringLiteral("stock_item_id"), QString::number(stockItemId)},
        {QStringLiteral("quantity"), qty},
        {QStringLiteral("quantity_other"), qtyOther.trimmed()},
        {QStringLiteral("unit_type"), unit},
        {QStringLiteral("color"), color.value_or(QString())},
        {QStringLiteral("color_other"), colorOther.trimmed()},
        {QStringLiteral("item_type"), itemType.value_or(QString())},
        {QStringLiteral("type_other"), typeOther.trimmed()},
        {QStringLiteral("urgency"), urgency},
        {QStringLiteral("requested_purchase_date"), buyBy},
        {QStringLiteral("requested_due_date"), dueBy},
        {QStringLiteral("requested_due_asap"), QString()},
        {QStringLiteral("department_id"), QString::number(departmentId)},
        {QStringLiteral("supplier_id"), QString::number(supplierId)},
        {QStringLiteral("supplier_name"), supplier.trimmed()},
        {QStringLiteral("unit_price"), price.trimmed()},
        {QStringLiteral("purchase_link"), link.trimmed()},
        {QStringLiteral("note"), note.trimmed()},
        {QStringLiteral("epr_ticket_id"), QString::number(ticketId)},
        {QStringLiteral("destination_kind"), destKind},
        {QStringLiteral("destination_class_manual"),
         destManual ? QStringLiteral("1") : QStringLiteral("0")},
        {QStringLiteral("destination_zone_id"), otherZone ? QString() : zoneId},
        {QStringLiteral("destination_location"), otherZone ? locationOther.trimmed() : QString()},
    };
    // Without a consumption account the field is absent altogether, not posted empty.
    if (consumption)
        fields.append({QStringLiteral("requester_scan_token"), scanToken});
    return fields;
}

PurchasePairs PurchaseRequest::suggestQuery() const
{
    return {
        {QStringLiteral("action"), QStringLiteral("asset_class_suggest")},
        {QStringLiteral("part_name"), item.trimmed()},
        {QStringLiteral("unit_price"), price.trimmed()},
        {QStringLiteral("stock_item_id"), QString::number(stockItemId)},
        {QStringLiteral("ticket_id"), QString::number(ticketId)},
    };
}

double purchaseQuantity(const QString &text)
{
    // Each comma becomes a point, so "2,5" gives 2.5, but "1,000" gives 1 and "1,000.5" fails to
    // parse and gives 0.
    QString dotted = text.trimmed();
    dotted.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = dotted.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString purchaseQuantityText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The bound keeps the cast within 64 bits and whole numbers exact. 7.0 gives "7", while 1e15
    // goes to the general format below and gives "1e+15".
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString purchaseRecentShown(const QString &name)
{
    // Counting code points keeps the cut from splitting a surrogate pair. A name of 34 is shown
    // whole; one of 35 becomes 33 plus the ellipsis, again 34.
    const QList<uint> points = name.toUcs4();
    if (points.size() <= 34)
        return name;
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), 33) +
           QStringLiteral("…");
}

QColor purchaseSwatch(const QString &hex)
{
    if (hex.size() != 7 || hex == QLatin1String("transparent"))
        return Qt::transparent;
    bool ok = false;
    const uint rgb = hex.mid(1).toUInt(&ok, 16);
    if (!ok)
        return Qt::transparent;
    // `toUInt` also accepts a sign or a "0x" prefix, so "#0x12AB" would get this far; the loop
    // lets only plain hexadecimal digits through.
    for (const QChar c : hex.mid(1)) {
        if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
            return Qt::transparent;
    }
    return QColor::fromRgb(QRgb(0xFF000000U | rgb));
}

QString purchaseFormToken(qint64 microseconds, quint32 random)
{
    return QString::number(microseconds) + QLatin1Char('-') + QString::number(random);
}

QString purchaseNewFormToken()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    // Two tokens made in the same microsecond are told apart by the random half alone.
    return purchaseFormToken(micros, QRandomGenerator::system()->generate());
}

QString purchaseDateText(const QDate &date)
{
    // An invalid date gives an empty string.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace area::floor_requests
