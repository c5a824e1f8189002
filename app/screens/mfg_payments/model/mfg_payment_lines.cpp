/*
 * Turns a statement's line maps into shared, editable lines and back into the body of a save or a
 * preview. `MpLines::from` makes one `MpLine` per map behind a shared pointer, so a change made
 * through any copy of that pointer is what `body` later writes out. `zeroNamed` walks the same
 * lines and leaves the decision on each subtotal to `mpSubtotalIsZero`.
 */
#include "screens/mfg_payments/model/mfg_payment_lines.h"
#include "core/json_fields.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstdlib>

MpLine MpLine::from(const kjson::Object &map, bool haisou)
{
    static constexpr auto kMpLineFields = std::tuple{
        kfield::text(&MpLine::name, "name"),         kfield::text(&MpLine::qty, "qty"),
        kfield::text(&MpLine::unit, "unit"),         kfield::text(&MpLine::unitPrice, "unit_price"),
        kfield::text(&MpLine::subtotal, "subtotal"), kfield::text(&MpLine::note, "note")};
    MpLine line = kfield::read<MpLine>(map, kMpLineFields);
    // The kind of line comes from the caller and not from the map, so it is set on the finished
    // read; `toJson` depends on it to leave out the unit.
    line.haisou = haisou;
    return line;
}

kjson::Object MpLine::toJson(bool deduct) const
{
    kjson::Object out;
    out["name"] = kjson::jstr(name);
    out["qty"] = kjson::jstr(qty);
    if (!haisou)
        out["unit"] = kjson::jstr(unit);
    out["unit_price"] = kjson::jstr(unitPrice);
    const QString sub = subtotal.trimmed();
    // A subtotal of nothing but spaces also goes out as "0"; the other texts are sent untrimmed.
    out["subtotal"] = kjson::jstr(sub.isEmpty() ? QStringLiteral("0") : sub);
    if (deduct)
        out["note"] = kjson::jstr(note);
    return out;
}

MpLines MpLines::from(const kjson::Object &lines)
{
    MpLines out;
    out.haisou = std::make_shared<MpLine>(MpLine::from(kjson::object(lines, "haisou"), true));
    for (const kjson::Object &map : kjson::objects(lines, "pay"))
        out.pay.append(std::make_shared<MpLine>(MpLine::from(map)));
    for (const kjson::Object &map : kjson::objects(lines, "deduct"))
        out.deduct.append(std::make_shared<MpLine>(MpLine::from(map)));
    return out;
}

kjson::Object MpLines::body(const QString &verb, qint64 statementId) const
{
    kjson::Object out;
    out["gen_action"] = kjson::jstr(verb);
    out["statement_id"] = statementId;
    if (haisou)
        out["haisou"] = haisou->toJson();
    kjson::Array payList;
    for (const MpLineRef &line : pay)
        payList.push_back(line->toJson());
    out["pay"] = std::move(payList);
    kjson::Array deductList;
    for (const MpLineRef &line : deduct)
        deductList.push_back(line->toJson(true));
    out["deduct"] = std::move(deductList);
    return out;
}

QStringList MpLines::zeroNamed() const
{
    QList<MpLineRef> all;
    if (haisou)
        all.append(haisou);
    all += pay;
    all += deduct;
    QStringList out;
    // Entries of `pay` and `deduct` must not be null, as only `haisou` is tested before use.
    for (const MpLineRef &line : all) {
        const QString name = line->name.trimmed();
        if (!name.isEmpty() && mpSubtotalIsZero(line->subtotal))
            out << name;
    }
    return out;
}

bool mpSubtotalIsZero(const QString &text)
{
    const QByteArray bytes = text.trimmed().toUtf8();
    // Only the usual decimal notation: hexadecimal is not a subtotal.
    static const QRegularExpression usual(QStringLiteral(
        R"(^[+-]?((\d+\.?\d*|\.\d+)([eE][+-]?\d+)?|inf|infinity|nan|Infinity|NaN)$)"));
    // Without this test `strtod` would read "0x10" as 16. Empty text and "1,200" do not match
    // either, so both count as zero.
    if (!usual.match(QString::fromUtf8(bytes)).hasMatch())
        return true;
    char *end = nullptr;
    const double value = std::strtod(bytes.constData(), &end);
    if (end != bytes.constData() + bytes.size())
        return true;
    // "0.00" and "-0" give true, "0.5" gives false.
    return value == 0.0; // not-a-number is never 0
}
