/*
 * Carries a delivery note's reading from the server's answer to the reader's fields and back.
 * OcrAnswer::fromJson parses the answer once; candidates() then joins its matches to the page's
 * items by id, and fields() flattens the reading's lists into single-line texts. ocrResearchJson
 * cuts those texts apart again, so the joiners used in fields() and the separators used for
 * cutting must stay in step. ocrResult writes the object that OcrChoice::fromJson reads, which
 * ties their keys together too.
 */
#include "screens/field_pages/model/ocr_model.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/receive_model.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace area::field_pages {

namespace {

// A pending value must be above this to count as something left to receive, so a floating-point
// residue such as 0.1 + 0.2 - 0.3 (about 5.6e-17) does not make a part receivable.
constexpr double kPendingMargin = 0.00001;
constexpr int kDrawingMinLength = 5;
constexpr double kMsPerSecond = 1000.0;

/// The texts of a list's elements (`kjson::str` each); anything but a list gives none.
QStringList textsOf(const kjson::Value *value)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value)) {
        for (const kjson::Value &element : *list)
            out.append(kjson::str(&element));
    }
    return out;
}

/// A JSON string literal.
QByteArray jsonText(const QString &text)
{
    // The serializer adds the quotes and escapes, so a quotation mark or backslash typed by the
    // receiver cannot break the JSON that is put together by hand below.
    return kjson::serialize(kjson::Value(text.toStdString()));
}

QByteArray jsonTexts(const QStringList &texts)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        out += jsonText(texts.at(i));
    }
    return out + ']';
}

/// A typed quantity as a number: folded, trimmed; none when it is no finite number.
std::optional<double> typedNumber(const QString &text)
{
    bool ok = false;
    // The C locale keeps "2.5" readable whatever the system's decimal sign is. It also accepts
    // "inf" and "nan", which JSON cannot express, hence the finite test that follows.
    const double value = QLocale::c().toDouble(receiveHalf(text).trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

OcrAnswer OcrAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::map(&OcrAnswer::read, "read"),
                                               kfield::integer(&OcrAnswer::ms, "ms").hexText(),
                                               kfield::integer(&OcrAnswer::best, "best").hexText(),
                                               kfield::shapeList(&OcrAnswer::matches, "matches")};
    return kfield::read<OcrAnswer>(answer, kFields);
}

// An `ms` below 1 means there is no time to show. Otherwise 1240 gives "1.2", and a very short
// reading such as 40 gives "0.0".
QString OcrAnswer::engineLine(const QString &engine) const
{
    if (ms < 1)
        return {};
    const QString seconds = QString::number(double(ms) / kMsPerSecond, 'f', 1);
    return receiveFmt(engine.isEmpty() ? QStringLiteral("%s s") : engine, seconds);
}

// Nothing is looked up or deduplicated here, so ocrResult can also hand on ids for which
// candidates() builds no entry.
QList<qint64> OcrAnswer::hits() const
{
    QList<qint64> out;
    for (const kjson::Object &match : matches)
        out.append(kjson::integerOrHex(kjson::at(match, "id")));
    return out;
}

QList<OcrCandidate> OcrAnswer::candidates(const QHash<qint64, kjson::Object> &items) const
{
    QList<OcrCandidate> out;
    for (const kjson::Object &match : matches) {
        const qint64 id = kjson::integerOrHex(kjson::at(match, "id"));
        const auto found = items.constFind(id);
        // A match whose part the page does not list has no item record to draw or receive, so it
        // is left out here; its id still appears in hits().
        if (found == items.constEnd())
            continue;
        OcrCandidate candidate;
        candidate.id = id;
        candidate.item = *found;
        candidate.line = ReceiptLine::fromJson(*found);
        candidate.score = kjson::integerOrHex(kjson::at(match, "score"));
        candidate.why = textsOf(kjson::at(match, "why"));
        candidate.qtySuggest = kjson::number(kjson::at(match, "qty_suggest"));
        const double pending =
            kjson::number(kjson::at(candidate.item, "pending_value")).value_or(0);
        // The suggestion wins whenever it is a number, even 0; the pending value steps in only
        // when there is none. With a suggestion of 3 and 2.5 pending the text is "3", without the
        // suggestion "2.5".
        candidate.quantity = receiveTrim(candidate.qtySuggest.value_or(pending));
        // Judged by the item's own pending value, not by the suggestion: a suggested 3 on a part
        // with nothing pending stays unreceivable. A pending value sent as text counts as 0.
        candidate.canReceive =
            pending > kPendingMargin && kjson::isTrue(kjson::at(candidate.item, "can_receive"));
        out.append(std::move(candidate));
    }
    return out;
}

OcrFields OcrAnswer::fields() const
{
    OcrFields out;
    out.po = textsOf(kjson::at(read, "po_numbers")).join(u' ');
    // Both code lists share one field, so a code found in both is kept once, at its first place:
    // os_codes A1, B2 and case_ids B2, C3 give "A1 B2 C3".
    QStringList codes;
    for (const QString &code :
         textsOf(kjson::at(read, "os_codes")) + textsOf(kjson::at(read, "case_ids"))) {
        if (!codes.contains(code))
            codes.append(code);
    }
    out.os = codes.join(u' ');
    QStringList title{kjson::str(kjson::at(read, "title"))};
    title.append(textsOf(kjson::at(read, "drawing_codes")));
    // Without this a missing title or an empty code would leave stray blanks in the joined text.
    title.removeAll(QString());
    out.title = title.join(u' ');
    out.supplier = kjson::str(kjson::at(read, "supplier"));
    // Stricter than textsOf, which reads a non-list as empty: `items` of another kind throws
    // KShapeError here, when the fields are asked for, and not in OcrAnswer::fromJson.
    const QList<kjson::Object> items = kjson::shapeList(read, "items");
    QStringList names;
    for (const kjson::Object &item : items)
        names.append(kjson::str(kjson::at(item, "name")));
    out.items = names.join(QStringLiteral(" / "));
    // The single quantity field can belong to one item only; with none or several it stays empty.
    // ocrResearchJson applies the same rule on the way back.
    if (items.size() == 1) {
        if (const std::optional<double> qty = kjson::number(kjson::at(items.first(), "qty")))
            out.qty = receiveTrim(*qty);
    }
    return out;
}

QStringList ocrTokens(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,、／/]+"));
    return receiveHalf(text).split(separators, Qt::SkipEmptyParts);
}

// "Bracket AB-1203 M8" gives just "AB-1203": "Bracket" has no digit and "M8" is too short. A
// hyphen does not cut a token.
QStringList ocrDrawingCodes(const QString &title)
{
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    QStringList out;
    for (const QString &token : ocrTokens(title)) {
        if (token.size() >= kDrawingMinLength && token.contains(letter) && token.contains(digit))
            out.append(token);
    }
    return out;
}

QByteArray ocrResearchJson(const OcrFields &fields, const kjson::Object &read)
{
    // The receiver has no field for the document type, so it is carried over from the earlier
    // reading.
    QString docType = kjson::str(kjson::at(read, "doc_type"));
    if (docType.isEmpty())
        docType = QStringLiteral("other");
    // fields() merged the two code lists and no longer knows which code came from where, so the
    // same tokens go out as both `os_codes` and `case_ids`.
    const QStringList codes = ocrTokens(fields.os);
    // Item names may contain blanks, so ocrTokens would cut too much here. Only the slash
    // separates: "Bolt M8 / Nut" gives "Bolt M8" and "Nut".
    static const QRegularExpression itemCut(QStringLiteral("\\s*/\\s*"));
    QStringList names;
    for (const QString &part : fields.items.split(itemCut)) {
        if (!part.trimmed().isEmpty())
            names.append(part);
    }
    const std::optional<double> qty =
        names.size() == 1 ? typedNumber(fields.qty) : std::optional<double>();
    QByteArray items = "[";
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            items += ',';
        // The quantity goes in unquoted, as a JSON number or null. The fields hold no item code or
        // unit, so both are sent empty.
        items += "{\"name\":" + jsonText(names.at(i)) + ",\"code\":\"\",\"qty\":" +
                 (qty ? receiveTrim(*qty).toLatin1() : QByteArray("null")) + ",\"unit\":\"\"}";
    }
    items += ']';
    return "{\"doc_type\":" + jsonText(docType) +
           ",\"po_numbers\":" + jsonTexts(ocrTokens(fields.po)) +
           ",\"os_codes\":" + jsonTexts(codes) + ",\"case_ids\":" + jsonTexts(codes) +
           ",\"title\":" + jsonText(fields.title) +
           ",\"drawing_codes\":" + jsonTexts(ocrDrawingCodes(fields.title)) +
           ",\"supplier\":" + jsonText(fields.supplier) + ",\"items\":" + items + ",\"text\":\"\"}";
}

OcrChoice OcrChoice::fromJson(const kjson::Object &result)
{
    OcrChoice choice;
    choice.id = kjson::integerOrHex(kjson::at(result, "id"));
    if (const kjson::Array *matched = kjson::arr(kjson::at(result, "hits"))) {
        for (const kjson::Value &hit : *matched)
            choice.hits.append(kjson::integerOrHex(&hit));
    }
    // Any other action, "show" or a missing one included, means the part is not to be received.
    choice.receive = kjson::str(result, "action") == u"receive";
    choice.qty = kjson::number(kjson::at(result, "qty"));
    return choice;
}

kjson::Object ocrResult(const QString &action, const OcrCandidate &chosen, const OcrAnswer &answer)
{
    kjson::Object out;
    out["action"] = action.toStdString();
    out["id"] = chosen.id;
    // A receive without a suggestion writes null, not the pending quantity shown on the button;
    // OcrChoice::fromJson then reads it as no quantity.
    if (action == u"receive" && chosen.qtySuggest)
        out["qty"] = *chosen.qtySuggest;
    else
        out["qty"] = nullptr;
    kjson::Array hits;
    for (const qint64 hit : answer.hits())
        hits.push_back(hit);
    out["hits"] = std::move(hits);
    return out;
}

bool ocrPreviewable(const QString &fileName)
{
    // Judged by the name's ending alone; the file is not opened. The dot is part of the ending, so
    // "scanjpg" does not pass.
    const QString lower = fileName.toLower();
    for (const char *end : {".jpg", ".jpeg", ".png", ".webp"}) {
        if (lower.endsWith(QLatin1String(end)))
            return true;
    }
    return false;
}

} // namespace area::field_pages
