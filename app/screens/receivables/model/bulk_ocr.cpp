/*
 * Supports a bulk document intake from the category hint to the save report. context lists the
 * categories for the reader, BulkOcrReading takes in its answer, bestCategory turns the suggested
 * name into an id, and record lays out the entry to save, with amount converting its figures.
 * BulkOcrSaved and saveFeedback then cover the outcome of the save. Positions are 0-based in the
 * data and gain one only when shown. No state is kept between calls, and unreadable values fall
 * back to zero or empty instead of raising an error.
 */
#include "screens/receivables/model/bulk_ocr.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/receivables/model/receivable_form.h"
#include "screens/receivables/model/receivables_ledger.h"

#include <QRandomGenerator>

#include <cmath>

namespace bulkocr {

namespace {

// Reduces "↳ Gas station" to "Gasstation". Case is kept, so callers lower-case first. The text is
// taken by value because the marker is removed in place.
QString squeeze(QString text)
{
    text.remove(QStringLiteral("↳"));
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (!c.isSpace())
            out.append(c);
    }
    return out;
}

// Integer text is tried first because a double would round ids above 2^53. Only text such as
// "12.7" takes the second path, which gives 12.
qint64 wholeNumber(const kjson::Value *value)
{
    bool ok = false;
    const qint64 out = kjson::trimmed(value).toLongLong(&ok);
    if (ok)
        return out;
    // A real past 64 bits has no whole part to keep: it reads as no number at all.
    const double d = std::trunc(kjson::real(value));
    // The upper bound is 2^63, which qint64 cannot hold, while -2^63 still fits; hence >= on one
    // side and < on the other. Casting a value outside that range would be undefined.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18)
        return 0;
    return qint64(d);
}

/// The 1-based position a 0-based index names, written out for every index the reader gives.
QString ordinalOf(qint64 index)
{
    // The sum is unsigned because adding one to the largest qint64 would overflow. A negative
    // index stays signed, so -1 gives "0".
    return index >= 0 ? QString::number(quint64(index) + 1) : QString::number(index + 1);
}

} // namespace

QString context(const QList<BulkOcrCategory> &payableCategories)
{
    QStringList pairs;
    for (const BulkOcrCategory &category : payableCategories) {
        if (pairs.size() == 30)
            break;
        QString label = category.label;
        const qsizetype arrow = label.indexOf(QStringLiteral("↳ "));
        // Two characters go, the arrow and its space, so "↳ Energia" is listed as "Energia". Only
        // the first occurrence is removed.
        if (arrow >= 0)
            label.remove(arrow, 2);
        pairs << category.id + QLatin1Char('=') + label;
    }
    // Asks for the name and not the id because bestCategory compares labels. The key named here is
    // the one BulkOcrReading::fromJson looks up.
    return QStringLiteral("Categorias de despesa disponiveis (id=nome): ") +
           pairs.join(QStringLiteral(", ")) +
           QStringLiteral(". Sugira \"suggested_category\" usando NOME (nao id), escolhendo o "
                          "mais provavel ou string vazia se nao tiver certeza.");
}

qint64 bestCategory(const QList<BulkOcrCategory> &categories, const QString &name)
{
    const QString s = name.toLower().trimmed();
    if (s.isEmpty())
        return 0;
    const QString squeezed = squeeze(s);
    // A prefix match anywhere in the list beats a looser match nearer the top, which is why this
    // pass finishes before the next begins. For example, "ener" picks "↳ Energia" here.
    for (const BulkOcrCategory &category : categories) {
        if (squeeze(category.label.toLower()).startsWith(squeezed))
            return category.number;
    }
    for (const BulkOcrCategory &category : categories) {
        const QString label = category.label.toLower();
        const QString squeezedLabel = squeeze(label);
        // Works in both directions: "predial" is found inside "seguro predial", and "conta de
        // energia" contains the label "energia". The emptiness test matters because every string
        // contains the empty one, so a blank label would otherwise match any name.
        if (label.contains(s) || (!squeezedLabel.isEmpty() && s.contains(squeezedLabel)))
            return category.number;
    }
    return 0;
}

QString token()
{
    // Four 32-bit words make 16 bytes, and toHex writes two digits for each, giving 32 characters.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char *>(words), sizeof words);
    return QString::fromLatin1(bytes.toHex());
}

kjson::Value amount(const QString &text)
{
    const std::optional<double> read = rform::decimal(text.trimmed());
    if (!read)
        return 0;
    const double value = *read;
    // Below 9.0e15 a double still holds every whole number exactly, so the cast loses nothing:
    // "1200.0" becomes the integer 1200, while "12.5" stays a double. Larger values are also left
    // as doubles.
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return qint64(value);
    return value;
}

kjson::Object record(const kjson::Object &data, const QString &draftToken,
                     const QString &defaultTitle)
{
    const QString place = kjson::trimmed(data, "place_name");
    const QString number = kjson::trimmed(data, "document_number");
    const QString date = kjson::trimmed(data, "document_date");
    const QString currency = kjson::trimmed(data, "currency");
    kjson::Object out;
    out["entry_type"] = "payable";
    // The first text that is not blank wins: the place, then the document number, then the
    // caller's default.
    out["title"] = kjson::jstr(!place.isEmpty()    ? place
                               : !number.isEmpty() ? number
                                                   : defaultTitle);
    out["counterpart_name"] = kjson::jstr(place);
    out["billing_place_name"] = kjson::jstr(place);
    out["billing_document_number"] = kjson::jstr(number);
    out["billing_contact_email"] = kjson::jstr(kjson::trimmed(data, "email"));
    out["issue_date"] = kjson::jstr(date);
    out["due_date"] = kjson::jstr(kjson::trimmed(data, "due_date"));
    out["billing_date"] = kjson::jstr(date);
    // The first seven characters of an ISO date are its year and month, so "2024-05-31" gives
    // "2024-05". Anything shorter is passed on whole.
    out["competence_month"] = kjson::jstr(date.size() >= 7 ? date.left(7) : date);
    out["notes"] = "";
    out["total_amount"] = amount(kjson::str(data, "total_amount"));
    out["tax_amount"] = amount(kjson::str(data, "tax_amount"));
    out["currency"] = kjson::jstr(currency.isEmpty() ? QStringLiteral("JPY")
                                                     : kjson::str(data, "currency").toUpper());
    out["cost_classification"] = "";
    // Zero is also what bestCategory returns for no match, so the entry starts without a category.
    out["category_id"] = 0;
    out["payment_method"] = "bank_transfer";
    out["invoice_receipt_method"] = "";
    out["status"] = "pending";
    out["draft_token"] = kjson::jstr(draftToken);
    return out;
}

QHash<int, BulkOcrDuplicate> duplicates(const kjson::Value *answer)
{
    QHash<int, BulkOcrDuplicate> out;
    if (!answer)
        return out;
    if (answer->is_array()) {
        int i = 0;
        for (const kjson::Value &element : answer->as_array()) {
            if (element.is_object())
                out.insert(i, BulkOcrDuplicate::fromJson(element.as_object()));
            // Advances past elements that are not objects too, so later marks keep the position of
            // their document: [null, {…}] yields only key 1.
            ++i;
        }
    } else if (answer->is_object()) {
        for (const auto &member : answer->as_object()) {
            bool ok = false;
            const int at = kjson::qstr(member.key()).toInt(&ok);
            // Writing the number back and comparing it rejects keys such as "01" or "+1", which
            // toInt accepts. Without that, "1" and "01" would land on the same position and one
            // would replace the other.
            if (ok && at >= 0 && member.value().is_object() &&
                QString::number(at) == kjson::qstr(member.key()))
                out.insert(at, BulkOcrDuplicate::fromJson(member.value().as_object()));
        }
    }
    return out;
}

QString BulkOcrDuplicate::badge(const QString &label) const
{
    return label + QStringLiteral(" #") + reference;
}

BulkOcrDuplicate BulkOcrDuplicate::fromJson(const kjson::Object &duplicate)
{
    const QString account = kjson::str(duplicate, "account_number");
    return {account.isEmpty() ? kjson::str(duplicate, "id") : account};
}

BulkOcrFailure BulkOcrFailure::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&BulkOcrFailure::index, "index", wholeNumber),
                   kfield::text(&BulkOcrFailure::message, "message")};
    return kfield::read<BulkOcrFailure>(entry, kFields);
}

QString saveFeedback(const QString &savedOk, const QString &savedFail, int created,
                     const QList<BulkOcrFailure> &failed)
{
    // replace edits in place, so it works on a copy of the caller's pattern.
    QString out = QString(savedOk).replace(QStringLiteral("{count}"), QString::number(created));
    if (failed.isEmpty())
        return out;
    QStringList lines;
    // The two-argument arg fills both places in one pass, so a server message that itself contains
    // "%1" is shown unchanged. An entry with index 0 is listed as "#1".
    for (const BulkOcrFailure &entry : failed)
        lines << QStringLiteral("#%1: %2").arg(ordinalOf(entry.index), entry.message);
    out += u'\n' +
           QString(savedFail).replace(QStringLiteral("{count}"), QString::number(failed.size())) +
           u'\n' + lines.join(u'\n');
    return out;
}

BulkOcrReading BulkOcrReading::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::isTrue(&BulkOcrReading::ok, "ok"),
                                               kfield::text(&BulkOcrReading::error, "error"),
                                               kfield::map(&BulkOcrReading::data, "data")};
    BulkOcrReading out = kfield::read<BulkOcrReading>(answer, kFields);
    // The guess sits inside data, not beside it, so it can be read only once the field table has
    // filled data.
    out.suggestedCategory = kjson::str(out.data, "suggested_category");
    return out;
}

BulkOcrSaved BulkOcrSaved::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::isTrue(&BulkOcrSaved::ok, "ok"),
                                               kfield::text(&BulkOcrSaved::error, "error"),
                                               kfield::records(&BulkOcrSaved::failed, "failed")};
    BulkOcrSaved out = kfield::read<BulkOcrSaved>(answer, kFields);
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "created"))) {
        const kjson::Value *index = kjson::at(entry, "index");
        // The -1 keeps one item per created entry even when its position is unknown, so the length
        // of the list still counts them.
        out.created.append(index ? kjson::real(index) : -1);
    }
    return out;
}

QString progress(const QString &pattern, int done, int total)
{
    return QString(pattern)
        .replace(QStringLiteral("{done}"), QString::number(done))
        .replace(QStringLiteral("{total}"), QString::number(total));
}

} // namespace bulkocr

BulkOcrCategory BulkOcrCategory::fromJson(const kjson::Object &category)
{
    // wholeNumber sits in an unnamed namespace inside bulkocr, and the qualified name reaches it
    // only within this source file. The values follow the member order of the struct.
    return {kjson::str(category, "id"), bulkocr::wholeNumber(kjson::at(category, "id")),
            kjson::str(category, "label")};
}
