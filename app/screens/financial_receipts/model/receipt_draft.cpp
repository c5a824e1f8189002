/*
 * Holds the receipt editor's working copy as texts and converts it in both directions: from a
 * ledger row or an OCR answer into a `Draft`, and from a draft into the body of a save request.
 * Numbers are parsed from the texts only where a calculation needs them, in the tax calculation
 * and the running totals. The same code also works out the reduced size for an OCR upload.
 */
#include "screens/financial_receipts/model/receipt_draft.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include <cmath>

namespace receipt_draft {

// The slot of "source" in `Draft::values`. It is not looked up through `kDraftFields`, so it must
// lie past the indexes of those fields, or the two would overwrite each other.
constexpr int kSource = 16;

int indexOf(std::string_view key)
{
    for (int i = 0; i < int(receipts::kDraftFields.size()); ++i)
        if (receipts::kDraftFields.at(size_t(i)) == key)
            return i;
    return key == "source" ? kSource : -1;
}

/// A positive OCR figure as the draft holds it: the shortest text with a fraction ("110.0").
QString figure(double value)
{
    // Written as a negation so that NaN gives an empty text as well, like 0 and negative figures.
    if (!(value > 0))
        return {};
    const kjson::Value number(value);
    return kjson::str(&number);
}

} // namespace receipt_draft

namespace rd = receipt_draft;

namespace receipts {

Draft Draft::fromRow(const kjson::Object &initial)
{
    Draft draft;
    for (size_t i = 0; i < kDraftFields.size(); ++i)
        draft.values[i] = kjson::str(initial, kDraftFields[i]);
    const QString source = kjson::str(initial, "source");
    // A new receipt, built from an empty map, therefore starts as "manual"; `fromOcr` overwrites
    // this afterwards.
    draft.values[rd::kSource] = source.isEmpty() ? QStringLiteral("manual") : source;
    return draft;
}

Draft Draft::fromOcr(const kjson::Object &data)
{
    const double total = kjson::real(data, "total_amount");
    const double tax = kjson::real(data, "tax_amount");
    const double rate = kjson::real(data, "tax_rate");
    QString rateText;
    // A rate of 8 or 10 in the answer wins. Otherwise it is derived from the tax share of the net
    // amount: total 998 and tax 73 give 73 / 925 = 7.89 percent, rounded to 8. Any other result
    // leaves the rate empty. Requiring total > tax keeps the divisor above 0.
    if (rate == 8 || rate == 10) {
        rateText = QString::number(int(rate));
    } else if (total > tax && tax > 0) {
        const double derived = std::round(tax / (total - tax) * 100.0);
        if (derived == 8 || derived == 10)
            rateText = QString::number(int(derived));
    }
    Draft draft = fromRow();
    draft.set("receipt_date", kjson::str(data, "document_date").trimmed());
    draft.set("category", kjson::str(data, "suggested_category").trimmed());
    draft.set("store_name", kjson::str(data, "place_name").trimmed());
    draft.set("amount", rd::figure(total));
    draft.set("tax_amount", rd::figure(tax));
    draft.set("tax_rate", rateText);
    draft.set("source", QStringLiteral("ocr"));
    const kjson::Value *paid = kjson::at(data, "is_paid");
    // Only an explicit false, "false" or 0 counts as unpaid; a missing or null `is_paid` raises no
    // warning, and a number that cannot be read falls back to 1, meaning paid.
    const bool unpaid = paid && ((paid->is_bool() && !paid->get_bool()) ||
                                 (paid->is_string() && paid->get_string() == "false") ||
                                 (paid->is_number() && kjson::num(paid).value_or(1) == 0));
    // The invoice warning takes precedence, so an unpaid invoice shows "invoice".
    if (kjson::str(data, "doc_type").trimmed().toLower() == QLatin1String("invoice"))
        draft.warning = QStringLiteral("invoice");
    else if (unpaid)
        draft.warning = QStringLiteral("unpaid");
    // A draft with a warning starts out excluded, which keeps it out of the OCR totals until it is
    // included or saved.
    draft.include = draft.warning.isEmpty();
    // Must follow the setters above, since it reads the amount, rate and tax back from the draft.
    draft.autoTax();
    return draft;
}

QString Draft::value(std::string_view key) const
{
    const int at = rd::indexOf(key);
    return at < 0 ? QString() : values[size_t(at)];
}

void Draft::set(std::string_view key, const QString &text)
{
    const int at = rd::indexOf(key);
    if (at >= 0)
        values[size_t(at)] = text;
}

void Draft::autoTax()
{
    const kjson::Value rateText(kjson::jstr(value("tax_rate")));
    const kjson::Value amountText(kjson::jstr(value("amount")));
    const kjson::Value taxText(kjson::jstr(value("tax_amount")));
    const double rate = kjson::real(&rateText);
    const double amount = kjson::real(&amountText);
    // A tax other than 0 is never overwritten; one that is empty or unreadable counts as 0 and
    // gets filled in.
    if ((rate != 8 && rate != 10) || !(amount > 0) || kjson::real(&taxText) != 0)
        return;
    // The amount includes the tax, hence the division by 100 plus the rate: 1100 at 10 gives 11000
    // / 110 = 100, and 1000 at 8 gives 74.07, rounded to 74.
    const double tax = std::round(amount * rate / (rate + 100.0));
    set("tax_amount", QString::number(qint64(tax)));
}

void Draft::commitAmount()
{
    // Acts once per change: without a pending amount edit, a repeated call leaves the tax alone.
    if (!amountDirty)
        return;
    amountDirty = false;
    autoTax();
}

Sums editorTotals(const kjson::Object &page, const kjson::Object *editedRow,
                  const QList<Draft> &drafts, bool ocr)
{
    const kjson::Object *sums = kjson::obj(kjson::at(page, "sums"));
    return editorTotalsFrom(MonthSums::fromJson(sums ? *sums : kfield::emptyMap()), editedRow,
                            drafts, ocr);
}

Sums editorTotalsFrom(const MonthSums &sums, const kjson::Object *editedRow,
                      const QList<Draft> &drafts, bool ocr)
{
    double amount = sums.amount;
    double tax = sums.taxAmount;
    // The month's sums already contain the edited row, so its old figures come off before the
    // draft's new ones go on: 5000 with a row changed from 1000 to 1200 gives 5200.
    if (editedRow) {
        amount -= kjson::real(*editedRow, "amount");
        tax -= kjson::real(*editedRow, "tax_amount");
    }
    int count = 0;
    for (const Draft &draft : drafts) {
        // Outside OCR mode `include` is ignored and each draft counts. A saved draft stays in the
        // totals even when it is no longer included.
        if (ocr && !draft.include && !draft.saved)
            continue;
        const kjson::Value a(kjson::jstr(draft.value("amount")));
        const kjson::Value t(kjson::jstr(draft.value("tax_amount")));
        amount += kjson::real(&a);
        tax += kjson::real(&t);
        ++count;
    }
    return {amount, tax, amount - tax, count};
}

kjson::Object saveBody(const Draft &draft, const kjson::Object *editedRow, const Period &period)
{
    kjson::Object body;
    for (size_t i = 0; i < kDraftFields.size(); ++i)
        body[kDraftFields[i]] = kjson::jstr(draft.values[i]);
    body["source"] = kjson::jstr(draft.values[rd::kSource]);
    body["op"] = editedRow ? "update" : "create";
    if (editedRow) {
        const kjson::Value *id = kjson::at(*editedRow, "id");
        // An edited row without an id still sends the key, as null.
        body["id"] = id ? *id : kjson::Value(nullptr);
    }
    body["period_from"] = kjson::jstr(period.from);
    body["period_to"] = kjson::jstr(period.to);
    // The key is left out entirely when no department is chosen, rather than sent as 0.
    if (!draft.value("expense_department").isEmpty())
        body["classify"] = 1;
    return body;
}

std::optional<QSize> ocrUploadSize(QSize size)
{
    const int longer = qMax(size.width(), size.height());
    if (longer <= 0)
        return std::nullopt;
    // Scales the longer side to 1280 and keeps the proportions: 4000 x 3000 has scale 0.32 and
    // becomes 1280 x 960. An image already within 1280 returns nullopt, as does an empty size, so
    // nothing is ever enlarged.
    const double scale = 1280.0 / longer;
    if (scale >= 1)
        return std::nullopt;
    return QSize(int(std::round(size.width() * scale)), int(std::round(size.height() * scale)));
}

} // namespace receipts
