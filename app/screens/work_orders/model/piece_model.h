#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

/// The texts of the piece views in one language ("jp", "pt", "en", "tl", "zh", "vi", "es";
/// any other code shows English). Value type; any thread.
class PieceStrings final {
public:
    explicit PieceStrings(QString lang);
    /// The text of `key` ("tab", "title", "hint", …) in the language, else English, else `key`.
    [[nodiscard]] QString t(const QString &key) const;
    /// The language asked of the server: "jp", "pt" and "en" as they are, otherwise "en".
    [[nodiscard]] QString uiLang() const;
    [[nodiscard]] const QString &lang() const { return m_lang; }

private:
    QString m_lang;
};

/// A parts-list answer that cannot be shown (`ok` not true, a list member of another kind).
class PieceAnswerError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Tolerant readers and formats of the piece views. Pure; any thread.
namespace pieces {
/// A length in millimetres (a value read by `kjson::finiteNum`): whole numbers without
/// decimals, others with one (rounded), "," between thousands ("12,500", "1,234.6"); "" for
/// none.
[[nodiscard]] QString millimetres(std::optional<double> length);
/// Puts "," between the thousands of every run of digits of `text`.
[[nodiscard]] QString groupThousands(const QString &text);

/// The pieces of an answer, sorted: numbered pieces by `material_no` ascending, then the
/// others in the server's order. Throws `PieceAnswerError` when `ok` is not exactly true, or
/// `pieces` or a piece's `cut`, `instructions`, `offcuts` or `drawings` is not a list.
[[nodiscard]] QList<kjson::Object> readAnswer(const kjson::Object &answer);
/// Stable sort by the piece number (unnumbered pieces last, in their order).
void sortPieces(QList<kjson::Object> &list);

/// The text of a cutting or processing instruction: `text` (else `name`), and " · " with the
/// note (without "VelCAD sync:<hex>" markers) when it adds something.
[[nodiscard]] QString procText(const kjson::Object &entry);
/// "Bar #3 6,000 mm · left 1,250 mm · reusable" in the strings' language.
[[nodiscard]] QString offcutText(const kjson::Object &entry, const PieceStrings &strings);

/// One fact box of a card: label and value.
struct Fact {
    QString label;
    QString value;
};
/// The facts of a piece in order, the empty ones left out.
[[nodiscard]] QList<Fact> facts(const kjson::Object &piece, const PieceStrings &strings);
/// "× 4 pcs" (empty without a quantity).
[[nodiscard]] QString quantityLine(const kjson::Object &piece);
} // namespace pieces

/// One drawing of a piece as its tile draws it: the trimmed `name`, `thumbnail_url` and `kind`;
/// `entry` is the drawing as it came (the viewer opens it). Value type.
struct PieceDrawing {
    kjson::Object entry;
    QString name;
    QString thumbnailUrl;
    QString kind;

    [[nodiscard]] static PieceDrawing fromJson(const kjson::Object &drawing);
};

/// What a piece's card heads with and the list finds it by, read once from a piece of the
/// answer: the number as shown (the trimmed `material_no`, "—" when blank), the trimmed mark,
/// the name (the trimmed `name`, else `specification`), the title of its drawings ("No.<n>
/// <mark> <name>", trimmed) and its `material_id` (`integer`, 0 when none); `entry` is the piece
/// as it came. Value type.
struct PieceRow {
    kjson::Object entry;
    QString number;
    QString mark;
    QString name;
    QString drawingTitle;
    qint64 materialId = 0;

    [[nodiscard]] static PieceRow fromJson(const kjson::Object &piece);
};
