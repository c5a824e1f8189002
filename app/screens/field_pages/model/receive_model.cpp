/*
 * Holds the receive dialog's logic in two halves. DestFormState takes one destination record,
 * seeds kind, stock link, location and zone from `defaults`, and sends a change of kind or stock
 * item through update(), which settles the zone again; value() then gives a DestValue.
 * ReceiveInput supplies the part ids and quantity limits, and its receiptFields() looks up a
 * DestValue by part id and flattens the lot into posted fields. The quantity checks share
 * receiveQtyValue() and the same tolerances, so typed text is parsed alike in each. ReceiptAnswer
 * reads what comes back.
 */
#include "screens/field_pages/model/receive_model.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace area::field_pages {

namespace {

/// How far a quantity may lie above the maximum and still count as it.
constexpr double kQtyMargin = 0.00001;
/// What the sums of real numbers lose, so that 3 + 0.00001 still admits 3.00001.
constexpr double kSumSlack = 1e-9;

bool destUses(const kjson::Object &zone, const QString &kind)
{
    // Without a `uses` list the zone fits no kind, so zonesFor() offers it for stock or asset only
    // as the zone to keep.
    const kjson::Array *uses = kjson::arr(kjson::at(zone, "uses"));
    if (!uses)
        return false;
    for (const kjson::Value &use : *uses) {
        if (kjson::str(&use) == kind)
            return true;
    }
    return false;
}

} // namespace

ReceiveFields DestValue::toForm(const QString &prefix) const
{
    // value() hands over stock type and item id whatever the kind, so a link picked before a
    // switch to "asset" is still in them; blanking them here keeps it out of the posted fields.
    // The names themselves are posted for every kind.
    const bool stock = kind == u"stock";
    return {
        {prefix + QStringLiteral("kind"), kind},
        {prefix + QStringLiteral("zone_id"), QString::number(zoneId)},
        {prefix + QStringLiteral("stock_type"), stock ? stockType : QString()},
        {prefix + QStringLiteral("stock_item_id"), QString::number(stock ? stockItemId : 0)},
        {prefix + QStringLiteral("location"), location},
    };
}

QString destKind(const QString &kind)
{
    if (kind == u"stock" || kind == u"asset")
        return kind;
    return QStringLiteral("direct");
}

// The initialisers read m_record, not `record`, which has been moved from by then. That works
// because m_record is declared before the other members in the class; keep that order.
DestFormState::DestFormState(kjson::Object record)
    : m_record(std::move(record)), m_defaults(kjson::object(kjson::at(m_record, "defaults"))),
      m_zones(kjson::shapeList(m_record, "zones")), m_stock(kjson::shapeList(m_record, "stock"))
{
    m_kind = destKind(kjson::str(kjson::at(m_defaults, "kind")));
    m_stockType = kjson::str(kjson::at(m_defaults, "stock_type"));
    m_stockItemId = kjson::integerOrHex(kjson::at(m_defaults, "stock_item_id"));
    m_location = kjson::str(kjson::at(m_defaults, "location")).left(kLocationMax);
    const qint64 zone = kjson::integerOrHex(kjson::at(m_defaults, "zone_id"));
    // A direct proposal without a zone but with a non-blank location is read as another place.
    // Zone 0 with "Room 2" starts in that mode, zone 4 with "Room 2" does not.
    m_otherPlace = m_kind == u"direct" && zone == 0 && !m_location.trimmed().isEmpty();
    // Has to come last: update() finds the link through the kind and stock item id set above, and
    // a linked item may replace the proposed type, location and zone.
    update(zone);
}

qint64 DestFormState::id() const
{
    return kjson::integerOrHex(kjson::at(m_record, "id"));
}

bool DestFormState::kindLocked() const
{
    const kjson::Object classification = kjson::object(kjson::at(m_defaults, "classification"));
    return kjson::isTrue(kjson::at(classification, "mandatory"));
}

QList<kjson::Object> DestFormState::zonesFor(qint64 keep) const
{
    if (m_kind == u"direct")
        return m_zones;
    QList<kjson::Object> allowed;
    for (const kjson::Object &zone : m_zones) {
        // `keep` lets a zone already in use stay on offer. With kind "asset", zone 4 listing
        // "asset" and zone 7 listing "stock", keep 7 gives both zones and keep 0 gives zone 4
        // alone.
        if (destUses(zone, m_kind) || kjson::integerOrHex(kjson::at(zone, "id")) == keep)
            allowed.append(zone);
    }
    return allowed;
}

QList<DestZone> DestFormState::zoneOptions(qint64 keep) const
{
    QList<DestZone> options;
    for (const kjson::Object &zone : zonesFor(keep))
        options.append({kjson::integerOrHex(kjson::at(zone, "id")), kjson::str(zone, "label")});
    return options;
}

QList<DestStockItem> DestFormState::stockItems() const
{
    QList<DestStockItem> items;
    items.reserve(m_stock.size());
    for (const kjson::Object &entry : m_stock)
        items.append({kjson::integerOrHex(kjson::at(entry, "id")), kjson::str(entry, "name"),
                      kjson::str(entry, "location")});
    return items;
}

QList<DestStockType> DestFormState::stockTypes() const
{
    QList<DestStockType> types;
    for (const auto &entry : kjson::object(m_record, "types"))
        types.append({QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                      kjson::str(&entry.value())});
    return types;
}

QString DestFormState::title() const
{
    QStringList title{kjson::str(m_record, "name")};
    const QString quantity = kjson::str(m_record, "quantity");
    if (!quantity.isEmpty())
        title.append(quantity);
    return title.join(QStringLiteral(" · "));
}

QString DestFormState::reason() const
{
    return kjson::str(kjson::object(m_defaults, "classification"), "reason");
}

std::optional<kjson::Object> DestFormState::linked() const
{
    // The stock item id survives a change of kind but counts only under "stock", so going to
    // "asset" and back restores the link.
    if (m_kind != u"stock")
        return std::nullopt;
    for (const kjson::Object &entry : m_stock) {
        if (kjson::integerOrHex(kjson::at(entry, "id")) == m_stockItemId)
            return entry;
    }
    return std::nullopt;
}

// Brings zone, other-place mode and linked values into agreement after a change. An empty
// `requested` means the current zone is to be kept if it can be.
void DestFormState::update(std::optional<qint64> requested)
{
    const std::optional<kjson::Object> link = linked();
    qint64 candidate = requested.value_or(m_zoneId);
    const QList<kjson::Object> allowed = zonesFor(candidate);
    // A zone brought by the linked stock item beats the requested one: with 4 requested and a link
    // to zone 7, the candidate becomes 7.
    if (link && kjson::integerOrHex(kjson::at(*link, "zone_id")) > 0)
        candidate = kjson::integerOrHex(kjson::at(*link, "zone_id"));
    bool found = false;
    for (const kjson::Object &zone : allowed)
        found = found || kjson::integerOrHex(kjson::at(zone, "id")) == candidate;
    // An id that is not among the allowed zones falls back to 0, which value() reports as
    // incomplete for stock and asset.
    if (!found)
        candidate = 0;
    m_zoneId = candidate;
    // With a zone set, a leftover flag would make value() report zone 0 for a direct delivery.
    // Clearing it for other kinds also means a return to "direct" does not revive the mode.
    if (m_zoneId != 0 || m_kind != u"direct")
        m_otherPlace = false;
    // The link's stock type is taken even when empty, while its location replaces the text only
    // when it has one.
    if (link) {
        m_stockType = kjson::str(kjson::at(*link, "stock_type"));
        const QString place = kjson::str(kjson::at(*link, "location"));
        if (!place.isEmpty())
            m_location = place.left(kLocationMax);
    }
}

DestValue DestFormState::value() const
{
    const bool other = m_kind == u"direct" && m_otherPlace;
    DestValue value;
    value.kind = m_kind;
    value.zoneId = other ? 0 : m_zoneId;
    value.stockType = m_stockType;
    value.stockItemId = m_stockItemId;
    value.location = other ? m_location.trimmed() : QString();
    // Direct is complete with no zone or place at all. Stock and asset need a zone above 0, and
    // stock a type too: stock in zone 4 with an empty type is incomplete.
    value.complete =
        (m_kind == u"direct" || m_zoneId > 0) && (m_kind != u"stock" || !m_stockType.isEmpty());
    return value;
}

bool DestFormState::zoneLocked() const
{
    const std::optional<kjson::Object> link = linked();
    return link && kjson::integerOrHex(kjson::at(*link, "zone_id")) > 0;
}

bool DestFormState::caseDelivery() const
{
    const kjson::Object info = kjson::object(kjson::at(m_record, "destination_info"));
    return m_kind == u"direct" && kjson::integerOrHex(kjson::at(info, "case_id")) > 0;
}

QString DestFormState::label(std::string_view key, const QString &fallback) const
{
    const QString text = kjson::str(kjson::at(kjson::object(kjson::at(m_record, "labels")), key));
    return text.isEmpty() ? fallback : text;
}

void DestFormState::chooseKind(const QString &kind)
{
    if (kindLocked())
        return;
    m_kind = destKind(kind);
    update(std::nullopt);
}

// Stores the id as given, without the membership test of update(), so the caller has to pass one
// that zoneOptions() lists.
void DestFormState::chooseZone(qint64 zoneId)
{
    m_otherPlace = false;
    m_zoneId = zoneId;
}

void DestFormState::chooseOtherPlace()
{
    if (m_kind != u"direct")
        return;
    m_otherPlace = true;
    // The zone must go to 0 along with the flag, since update() ends other-place mode when it
    // settles on a zone.
    m_zoneId = 0;
}

void DestFormState::chooseStockType(const QString &type)
{
    const std::optional<kjson::Object> link = linked();
    // While a link exists its own type stands and the argument is ignored.
    m_stockType = link ? kjson::str(kjson::at(*link, "stock_type")) : type;
}

void DestFormState::chooseStockItem(qint64 stockItemId)
{
    m_stockItemId = stockItemId;
    // Takes over zone, type and location of the newly linked item. When the id matches no entry,
    // the values left by the earlier item stay as they are.
    update(std::nullopt);
}

void DestFormState::setLocationText(const QString &text)
{
    m_location = text.left(kLocationMax);
}

QString receiveHalf(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // The two ranges run in parallel, 0xFEE0 apart: U+FF11 minus 0xFEE0 is U+0031, the digit
        // "1".
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if ((u >= 0x2010 && u <= 0x2015) || u == 0x2212)
            c = QLatin1Char('-');
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

QString receiveTrim(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Negative zero compares equal to 0, so it also comes out as a plain "0" without a sign.
    if (value == 0)
        return QStringLiteral("0");
    // 'f' with the shortest precision: the fewest digits that read back as the value, in plain
    // notation (a whole number has none after the point).
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString receiveFmt(const QString &pattern, const QString &value)
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d\\$)?[ds]"));
    const QRegularExpressionMatch match = placeholder.match(pattern);
    if (!match.hasMatch())
        return pattern;
    QString out = pattern;
    // Replaces by position, so a "%" inside `value` is never taken for a placeholder. "%1$s of
    // %2$s" with "3" gives "3 of %2$s".
    out.replace(match.capturedStart(), match.capturedLength(), value);
    return out;
}

double receiveQtyValue(const QString &text)
{
    QString plain = receiveHalf(text).trimmed();
    // A comma is always a decimal point, never a group separator: "2,5" reads as 2.5 and "1,234"
    // as 1.234, while "1.234,5" turns into "1.234.5", fails to parse and gives 0.
    plain.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    return ok && std::isfinite(value) ? value : 0;
}

ReceiveInput ReceiveInput::fromValues(const kjson::Object &values)
{
    // A member that is not a map leaves its optional unset. When both are given, the item decides:
    // ids(), printTitle() and receiptFields() test it first.
    ReceiveInput input;
    if (const kjson::Object *item = kjson::obj(kjson::at(values, "item")))
        input.item = *item;
    if (const kjson::Object *order = kjson::obj(kjson::at(values, "order")))
        input.order = *order;
    input.labels = kjson::object(kjson::at(values, "labels"));
    input.qtyHint = kjson::number(kjson::at(values, "qty_hint"));
    return input;
}

QList<qint64> ReceiveInput::ids() const
{
    // The item's id is returned even when it is 0; only order mode filters out ids that are not
    // above 0.
    if (item)
        return {kjson::integerOrHex(kjson::at(*item, "id"))};
    QList<qint64> out;
    if (!order)
        return out;
    if (const kjson::Array *receivable = kjson::arr(kjson::at(*order, "receivable"))) {
        for (const kjson::Value &entry : *receivable) {
            const qint64 id = kjson::integerOrHex(&entry);
            if (id > 0)
                out.append(id);
        }
    }
    return out;
}

double ReceiveInput::max() const
{
    if (!item)
        return 0;
    return kjson::finiteNum(kjson::at(*item, "pending_value")).value_or(0);
}

bool ReceiveInput::partialOk() const
{
    return item && kjson::isTrue(kjson::at(*item, "partial_ok"));
}

QString ReceiveInput::startQuantity() const
{
    if (!item)
        return {};
    QString text = kjson::str(kjson::at(*item, "pending_value"));
    // Only an exact ".0" ending goes: "3.0" becomes "3", but "2.50" stays.
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    // With 3 pending and partial receipt allowed, a hint of 2 starts the field at "2"; a hint of 4
    // is passed over and the pending value stays.
    if (partialOk() && qtyHint && *qtyHint > 0 && *qtyHint <= max() + kQtyMargin + kSumSlack)
        text = receiveTrim(*qtyHint);
    return text;
}

QString ReceiveInput::stepped(const QString &text, double step) const
{
    const double top = max();
    // Keeps the lower bound from passing the upper one. With a maximum of 5, stepping "1" by -1
    // stays at "1"; with 0.5 both bounds are 0.5, so each step gives "0.5". Unreadable text counts
    // as 0 before the step.
    const double bottom = top >= 1 ? 1 : top;
    const double moved = receiveQtyValue(text) + step;
    return receiveTrim(std::max(bottom, std::min(top, moved)));
}

bool ReceiveInput::quantityOk(const QString &text) const
{
    const double qty = receiveQtyValue(text);
    // For a maximum of 3, "3.00001" passes and "3.001" does not. Unreadable text reads as 0 and
    // fails the first test.
    return qty > 0 && qty - max() <= kQtyMargin + kSumSlack;
}

bool ReceiveInput::receivesAll(const QString &text) const
{
    // For a maximum of 3, "2.99999" already counts as everything, "2.9" does not.
    return receiveQtyValue(text) >= max() - kQtyMargin - kSumSlack;
}

QList<kjson::Object> ReceiveInput::orderItems() const
{
    QList<kjson::Object> out;
    if (!order)
        return out;
    const QList<kjson::Object> items = kjson::objects(kjson::at(*order, "items"));
    // The outer loop runs over the ids, so their order wins over that of `items`: receivable 7, 3
    // gives item 7 first. An id without an item is skipped, and the break takes the first of
    // several matches.
    for (const qint64 id : ids()) {
        for (const kjson::Object &entry : items) {
            if (kjson::integerOrHex(kjson::at(entry, "id")) == id) {
                out.append(entry);
                break;
            }
        }
    }
    return out;
}

QString ReceiveInput::label(std::string_view key) const
{
    return kjson::str(kjson::at(labels, key));
}

QString ReceiveInput::printTitle() const
{
    if (item)
        return kjson::str(kjson::at(*item, "name"));
    return order ? kjson::str(kjson::at(*order, "code")) : QString();
}

// Neither DestValue::complete nor quantityOk() is consulted here, so the caller has to check both
// before posting.
std::optional<ReceiveFields> ReceiveInput::receiptFields(const QList<qint64> &destIds,
                                                         const QHash<qint64, DestValue> &values,
                                                         const QString &quantityText) const
{
    ReceiveFields fields;
    if (!item) {
        QStringList joined;
        for (const qint64 id : destIds)
            joined.append(QString::number(id));
        fields.append({QStringLiteral("action"), QStringLiteral("receive_order")});
        fields.append({QStringLiteral("part_ids"), joined.join(u',')});
        for (const qint64 id : destIds) {
            const auto found = values.constFind(id);
            // One missing value gives up the whole receipt, so an order is never posted with some
            // of its destinations left out.
            if (found == values.constEnd())
                return std::nullopt;
            // The prefix keeps the parts apart in one flat list: part 7 posts "dest_7_kind",
            // "dest_7_zone_id" and so on.
            fields.append(found->toForm(QStringLiteral("dest_%1_").arg(id)));
        }
        return fields;
    }
    // Item mode ignores `destIds` and looks the value up under the item's own id.
    const QList<qint64> partIds = ids();
    const qint64 partId = partIds.isEmpty() ? 0 : partIds.first();
    const auto found = values.constFind(partId);
    if (found == values.constEnd())
        return std::nullopt;
    fields.append({QStringLiteral("action"), QStringLiteral("receive_part")});
    fields.append({QStringLiteral("part_id"), QString::number(partId)});
    fields.append({QStringLiteral("receive_all"),
                   receivesAll(quantityText) ? QStringLiteral("1") : QStringLiteral("0")});
    // Sends the text as typed apart from folding and trimming, so a decimal comma stays a comma.
    fields.append({QStringLiteral("receive_qty"), receiveHalf(quantityText).trimmed()});
    fields.append(found->toForm(QString()));
    return fields;
}

QList<kjson::Object> receiveDestinationRecords(const kjson::Object &answer)
{
    return kjson::objects(kjson::at(answer, "items"));
}

ReceiptAnswer ReceiptAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReceiptAnswer::message, "message"),
                   kfield::text(&ReceiptAnswer::error, "error"),
                   kfield::text(&ReceiptAnswer::labelUrl, "label_url"),
                   kfield::isTrue(&ReceiptAnswer::operatorRequired, "operator_required")};
    ReceiptAnswer read = kfield::read<ReceiptAnswer>(answer, kFields);
    const kjson::Value *ok = kjson::at(answer, "ok");
    // get_bool() needs a boolean, hence the is_bool() test before it; "ok": 0 is therefore no
    // refusal.
    read.refused = ok && ok->is_bool() && !ok->get_bool();
    return read;
}

QHash<qint64, kjson::Object> receiveItemsById(const kjson::Object &payload)
{
    QHash<qint64, kjson::Object> out;
    // A malformed `orders` throws and fails the whole read, whereas a malformed `items` merely
    // adds nothing for that order.
    for (const kjson::Object &order : kjson::shapeList(payload, "orders")) {
        for (const kjson::Object &entry : kjson::objects(kjson::at(order, "items")))
            out.insert(kjson::integerOrHex(kjson::at(entry, "id")), entry);
    }
    return out;
}

// Counterpart of fromValues(), so the keys of both must stay in step. Unset members write no key
// and therefore read back as unset.
kjson::Object ReceiveInput::toValues() const
{
    kjson::Object values;
    values["labels"] = labels;
    if (item)
        values["item"] = *item;
    if (order)
        values["order"] = *order;
    if (qtyHint)
        values["qty_hint"] = *qtyHint;
    return values;
}

} // namespace area::field_pages
