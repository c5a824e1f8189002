/*
 * Holds the logic of the piece views that needs no widget: their texts, the check and order of an
 * answer, and the wording of lengths, instructions and offcuts. readAnswer() is the gate: it
 * throws on a malformed answer and otherwise returns sorted raw objects, which PieceRow,
 * PieceDrawing and the functions in `pieces` then turn into display text. Those later readers do
 * not throw on a missing value themselves; they give an empty text, a dash or 0.
 */
#include "screens/work_orders/model/piece_model.h"

#include "core/json_read.h"
#include "core/lang.h"
#include "l10n/s.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

// Settles the fallback once, so `m_lang` holds either a code KLang knows or "en" and the methods
// below need no check.
PieceStrings::PieceStrings(QString lang)
    : m_lang(KLang::isKnown(lang.trimmed()) ? lang.trimmed() : QStringLiteral("en"))
{
}

QString PieceStrings::t(const QString &key) const
{
    const QString full = QStringLiteral("piece_") + key;
    const QString text = S::tIn(m_lang, full);
    // A lookup that gives back its own key counts as a missing text. The last resort is the bare
    // `key`, without the "piece_" prefix used for the lookup.
    if (text != full)
        return text;
    const QString english = S::tIn(QStringLiteral("en"), full);
    return english == full ? key : english;
}

QString PieceStrings::uiLang() const
{
    return KLang::baseCode(m_lang);
}

namespace pieces {

QString groupThousands(const QString &text)
{
    QString out;
    out.reserve(text.size() + text.size() / 3);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isDigit()) {
            out += text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        for (qsizetype k = i; k < end; ++k) {
            out += text.at(k);
            // The number of digits still to come in this run decides the comma. In "12500" the 2
            // has three digits after it, which gives "12,500"; the last digit has none, so a run
            // never ends in a comma.
            const qsizetype after = end - k - 1;
            if (after > 0 && after % 3 == 0)
                out += QLatin1Char(',');
        }
        i = end;
    }
    return out;
}

QString millimetres(std::optional<double> length)
{
    if (!length)
        return {};
    const double v = *length;
    const bool whole = v == std::trunc(v);
    // Rounding comes before grouping, so 999.96 becomes "1000.0" and then "1,000.0". One decimal
    // at most also means the grouping never reaches into the fraction.
    QString text = QString::number(v, 'f', whole ? 0 : 1);
    // A small negative such as -0.04 rounds to "-0.0"; the sign is dropped so that no minus zero
    // is shown.
    if (text == QLatin1String("-0") || text == QLatin1String("-0.0"))
        text.remove(0, 1);
    return groupThousands(text);
}

void sortPieces(QList<kjson::Object> &list)
{
    // Equal numbers, and two pieces without a number, compare as equivalent, so the stable sort
    // keeps them in their incoming order: 10, none, 2 becomes 2, 10, none.
    std::stable_sort(list.begin(), list.end(), [](const kjson::Object &a, const kjson::Object &b) {
        const std::optional<double> na = kjson::finiteNum(kjson::at(a, "material_no"));
        const std::optional<double> nb = kjson::finiteNum(kjson::at(b, "material_no"));
        if (na && nb)
            return *na < *nb;
        return na.has_value() && !nb.has_value();
    });
}

QList<kjson::Object> readAnswer(const kjson::Object &answer)
{
    if (!kjson::isTrue(kjson::at(answer, "ok")))
        throw PieceAnswerError("ok is not true");
    std::optional<QList<kjson::Object>> list = kjson::objectList(kjson::at(answer, "pieces"));
    if (!list)
        throw PieceAnswerError("pieces is not a list");
    // One bad member in one piece rejects the whole answer, so a caller gets either the full
    // sorted list or an exception.
    for (const kjson::Object &piece : *list) {
        for (const char *member : {"cut", "instructions", "offcuts", "drawings"}) {
            if (!kjson::objectList(kjson::at(piece, member)))
                throw PieceAnswerError(std::string(member) + " is not a list");
        }
    }
    sortPieces(*list);
    return *list;
}

QString procText(const kjson::Object &entry)
{
    static const QRegularExpression marker(QStringLiteral("VelCAD sync:[0-9A-Fa-f]*"));
    QString main = kjson::trimmed(kjson::at(entry, "text"));
    if (main.isEmpty())
        main = kjson::trimmed(kjson::at(entry, "name"));
    // The marker goes before the note is tested, so a note that holds nothing else counts as
    // empty.
    const QString note = kjson::trimmed(kjson::at(entry, "note")).remove(marker).trimmed();
    // A note already contained in the main text is not repeated: text "Saw 45 deg" with note "45
    // deg" stays "Saw 45 deg".
    if (!note.isEmpty() && !main.contains(note))
        return main + QStringLiteral(" · ") + note;
    return main;
}

QString offcutText(const kjson::Object &entry, const PieceStrings &strings)
{
    QStringList bar{strings.t(QStringLiteral("bar"))};
    const QString barNo = kjson::trimmed(kjson::at(entry, "bar_no"));
    if (!barNo.isEmpty())
        bar << QStringLiteral("#") + barNo;
    const QString standard = millimetres(kjson::finiteNum(entry, "standard_length_mm"));
    if (!standard.isEmpty())
        bar << standard + QStringLiteral(" mm");
    // An unreadable rest shows as a dash, because this part is always present; the bar's number
    // and length are just left out when missing.
    const QString rest = millimetres(kjson::finiteNum(entry, "rest_mm"));
    QStringList parts{bar.join(QLatin1Char(' ')),
                      strings.t(QStringLiteral("left")) + QLatin1Char(' ') +
                          (rest.isEmpty() ? QStringLiteral("—") : rest + QStringLiteral(" mm"))};
    const kjson::Value *reusable = kjson::at(entry, "reusable");
    // Anything but a bool adds neither word, so an unknown state is not passed off as scrap.
    if (reusable && reusable->is_bool())
        parts << strings.t(reusable->get_bool() ? QStringLiteral("reuse")
                                                : QStringLiteral("scrap"));
    return parts.join(QStringLiteral(" · "));
}

QList<Fact> facts(const kjson::Object &piece, const PieceStrings &strings)
{
    QList<Fact> out;
    // Drops empty values in one place; the order of the calls below is the order of the boxes on
    // the card.
    const auto add = [&](const char *label, const QString &value) {
        if (!value.isEmpty())
            out.append({strings.t(QString::fromLatin1(label)), value});
    };
    const QString quantity = kjson::trimmed(kjson::at(piece, "quantity"));
    const QString unit = kjson::trimmed(kjson::at(piece, "unit"));
    add("qty", quantity.isEmpty()
                   ? QString()
                   : quantity + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit));
    add("size", kjson::trimmed(kjson::at(piece, "size")));
    add("grade", kjson::trimmed(kjson::at(piece, "grade")));
    const QString cut = millimetres(kjson::finiteNum(piece, "cut_length_mm"));
    add("cut_len", cut.isEmpty() ? QString() : cut + QStringLiteral(" mm"));
    add("drawing_no", kjson::trimmed(kjson::at(piece, "drawing_no")));
    return out;
}

QString quantityLine(const kjson::Object &piece)
{
    const QString quantity = kjson::trimmed(kjson::at(piece, "quantity"));
    if (quantity.isEmpty())
        return {};
    const QString unit = kjson::trimmed(kjson::at(piece, "unit"));
    return QStringLiteral("× ") + quantity + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

} // namespace pieces

PieceDrawing PieceDrawing::fromJson(const kjson::Object &drawing)
{
    return {drawing, kjson::trimmed(drawing, "name"), kjson::trimmed(drawing, "thumbnail_url"),
            kjson::trimmed(drawing, "kind")};
}

PieceRow PieceRow::fromJson(const kjson::Object &piece)
{
    PieceRow row;
    row.entry = piece;
    const QString materialNo = kjson::trimmed(piece, "material_no");
    row.number = materialNo.isEmpty() ? QStringLiteral("—") : materialNo;
    row.mark = kjson::trimmed(piece, "mark");
    row.name = kjson::trimmed(piece, "name");
    if (row.name.isEmpty())
        row.name = kjson::trimmed(piece, "specification");
    // Uses the raw number, not the dash that `number` may hold.
    row.drawingTitle = (QStringLiteral("No.") + materialNo + QLatin1Char(' ') + row.mark +
                        QLatin1Char(' ') + row.name)
                           .trimmed();
    row.materialId = kjson::integer(piece, "material_id");
    return row;
}
