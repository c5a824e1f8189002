#pragma once

#include "core/json.h"
#include "screens/field_pages/model/receipts_page.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The delivery-note reader's rules: what the server read from a note (`action=ocr`), the six
// correctable fields filled from it, the corrected fields sent back as a new reading, the
// candidate parts of the page and the choice the reader hands back. Widget-free; read with the
// field pages' tolerant readers (field_values.h). Pure; any thread.

namespace area::field_pages {

/// The six fields the receiver may correct, as texts.
struct OcrFields {
    QString po;
    QString os;
    QString title;
    QString supplier;
    QString items;
    QString qty;

    bool operator==(const OcrFields &other) const = default;
};

/// One match of a reading whose part the page lists.
struct OcrCandidate {
    qint64 id = 0;
    /// The page's item record of the part.
    kjson::Object item;
    /// What the reader's card shows of it.
    ReceiptLine line;
    qint64 score = 0;
    /// The match's reasons, as the server wrote them.
    QStringList why;
    /// The match's `qty_suggest` when it is a number.
    std::optional<double> qtySuggest;
    /// The quantity the receive button shows: the suggestion, else the item's pending value,
    /// else 0, in plain digits ("3", "2.5").
    QString quantity;
    /// Whether the part may be received now (pending above 0.00001 and `can_receive` true).
    bool canReceive = false;
};

/// The server's answer to a reading or a search again. Reading rules: `read` through
/// `kjson::object` (anything else is an empty map), `ms` and `best` through `kjson::integerOrHex`,
/// `matches` through `kjson::shapeList`, so a `matches` that is neither a list nor null makes the
/// answer unreadable (throws `KShapeError`); a match's id through `kjson::integerOrHex`.
struct OcrAnswer {
    kjson::Object read;
    qint64 ms = 0;
    qint64 best = 0;
    QList<kjson::Object> matches;

    [[nodiscard]] static OcrAnswer fromJson(const kjson::Object &answer);

    /// The status line: `engine` (fallback "%s s") with the seconds, one decimal, for an `ms`
    /// of 1 or more; else "".
    [[nodiscard]] QString engineLine(const QString &engine) const;
    /// The ids of every match in the server's order (an unreadable one as 0), listed or not.
    [[nodiscard]] QList<qint64> hits() const;
    /// The matches whose part is among `items`, in the server's order.
    [[nodiscard]] QList<OcrCandidate> candidates(const QHash<qint64, kjson::Object> &items) const;
    /// The fields filled from `read`.
    [[nodiscard]] OcrFields fields() const;
};

/// `_half` applied, then cut at every run of blanks, ",", "、", "／" and "/"; empty tokens
/// dropped.
[[nodiscard]] QStringList ocrTokens(const QString &text);
/// The title's drawing codes: tokens longer than 4 characters with a Latin letter and a digit.
[[nodiscard]] QStringList ocrDrawingCodes(const QString &title);
/// The corrected fields as the JSON text of a new reading, keys in the server's order
/// (doc_type, po_numbers, os_codes, case_ids, title, drawing_codes, supplier, items, text) and
/// numbers in plain digits; `doc_type` from `read` ("other" when empty), an unreadable or
/// shared quantity null.
[[nodiscard]] QByteArray ocrResearchJson(const OcrFields &fields, const kjson::Object &read);
/// What the reader closes with for `action` ("show" or "receive") on `chosen`: `action`, `id`,
/// `qty` (the suggestion for "receive", else null) and `hits`.
[[nodiscard]] kjson::Object ocrResult(const QString &action, const OcrCandidate &chosen,
                                      const OcrAnswer &answer);
/// What the receiving page takes from the reader's result: the chosen part (`id`,
/// `kjson::integerOrHex`), the parts to mark (`hits`, each entry through `kjson::integerOrHex`,
/// none when it is no list), whether to receive it (`action` "receive" exactly) and the quantity to
/// offer (`qty` as a finite JSON number, else none). Nothing here fails. Value type.
struct OcrChoice {
    qint64 id = 0;
    QList<qint64> hits;
    bool receive = false;
    std::optional<double> qty;

    [[nodiscard]] static OcrChoice fromJson(const kjson::Object &result);
};
/// Whether a picked file is shown as a picture (.jpg, .jpeg, .png, .webp, any letter case).
[[nodiscard]] bool ocrPreviewable(const QString &fileName);

} // namespace area::field_pages
