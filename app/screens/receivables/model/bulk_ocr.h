#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// The rules of the bulk OCR intake without widgets: the instruction sent with each reading,
/// the category a suggested name picks, the draft token, the entry proposed from what the
/// server read, the duplicate marks and the texts of a save's outcome.
/// One category an entry may take: its id as sent (as text, and as the whole number the
/// server reads: the text's integer, else the tolerant number's whole part, 0 when it does
/// not read) and its label. Value type.
struct BulkOcrCategory {
    QString id;
    qint64 number = 0;
    QString label;

    [[nodiscard]] static BulkOcrCategory fromJson(const kjson::Object &category);
};

namespace bulkocr {

/// Largest document accepted, in bytes; documents in one batch at most.
inline constexpr qint64 kLargestFile = 10'485'760;
inline constexpr int kMaxDocuments = 10;

/// "Categorias de despesa disponiveis (id=nome): 3=Aluguel, … Sugira …": the first 30
/// payable categories as id=name (the "↳ " of a subcategory left out) and the request to name
/// the most likely one.
[[nodiscard]] QString context(const QList<BulkOcrCategory> &payableCategories);

/// The id of the category a suggested name picks, 0 for none: first the category whose label,
/// without "↳" and white space, begins with the name so squeezed; then one whose label holds
/// the name or whose squeezed label the name holds. The earlier category wins within a pass.
[[nodiscard]] qint64 bestCategory(const QList<BulkOcrCategory> &categories, const QString &name);

/// 16 random bytes from the system's secure generator as 32 lower-case hex digits.
[[nodiscard]] QString token();

/// A typed or read amount as the number JSON carries: a whole number when it is one, 0 when
/// the text does not read as a finite decimal ("1,234", "Infinity").
[[nodiscard]] kjson::Value amount(const QString &text);

/// The entry proposed for what the server read (`data`), in the order the save sends.
[[nodiscard]] kjson::Object record(const kjson::Object &data, const QString &draftToken,
                                   const QString &defaultTitle);

/// A record the server found the document to duplicate: its `account_number`, else its `id`
/// (texts as the server writes them).
struct BulkOcrDuplicate {
    QString reference;

    /// The duplicate mark: the badge text, " #" and the reference.
    [[nodiscard]] QString badge(const QString &label) const;
    [[nodiscard]] static BulkOcrDuplicate fromJson(const kjson::Object &duplicate);
};

/// What "check_duplicates" answered under "duplicates", by position: an array's elements or
/// an object's members keyed by decimal positions, only those that are objects.
[[nodiscard]] QHash<int, BulkOcrDuplicate> duplicates(const kjson::Value *answer);

/// An entry the save refused: its position in the sent list (`index`: a whole number in its
/// digits, else a number's whole part, else 0) and the server's `message`. Value type.
struct BulkOcrFailure {
    qint64 index = 0;
    QString message;

    [[nodiscard]] static BulkOcrFailure fromJson(const kjson::Object &entry);
};

/// The feedback of a save: the created count in `savedOk`, then for failures `savedFail` with
/// their count and one line "#<index + 1>: <message>" each.
[[nodiscard]] QString saveFeedback(const QString &savedOk, const QString &savedFail, int created,
                                   const QList<BulkOcrFailure> &failed);

/// The answer of a document's reading ("extract") or of a draft file's upload: `ok` only for
/// the JSON literal true, the server's `error` text, what it read (`data`, free-form: the
/// proposed entry is made from it by `record`) and its guess of the category
/// (`data.suggested_category`). A member of another kind reads as empty; nothing fails.
struct BulkOcrReading {
    bool ok = false;
    QString error;
    kjson::Object data;
    QString suggestedCategory;

    [[nodiscard]] static BulkOcrReading fromJson(const kjson::Object &answer);
};

/// The answer of "bulk_save": `ok` only for the JSON literal true, the server's `error` when it
/// refused the whole save, the positions of the created rows (each `created` entry's `index` by
/// the tolerant number, -1 without one) and the failed entries (`BulkOcrFailure`). Lists of
/// another kind read as none, their entries that are not maps skipped.
struct BulkOcrSaved {
    bool ok = false;
    QString error;
    QList<double> created;
    QList<BulkOcrFailure> failed;

    [[nodiscard]] static BulkOcrSaved fromJson(const kjson::Object &answer);
};

/// The progress text with "{done}" and "{total}" filled.
[[nodiscard]] QString progress(const QString &pattern, int done, int total);

} // namespace bulkocr
