#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

/// The goods receipt's page rules: which lines can still be received, the document names
/// written to disk, the review lines of a delivery-slip check and the fields its requests
/// carry. Pure functions; any thread.
namespace purchasing {

/// The answer schema of the goods receipt page.
inline constexpr char kReceiptSchema[] = "brisel-receipt-detail/1";

/// The delivery-slip values in the order the evidence dialog shows them.
inline constexpr const char *kEvidenceKeys[] = {"place_name", "document_date", "total_amount",
                                                "tax_amount", "email",         "document_number",
                                                "raw_text"};

/// The checks of a delivery-slip review, in the order they are shown.
inline constexpr const char *kReviewChecks[] = {"overall", "amount", "date", "supplier"};

/// Whether a line can still be received: "can_receive" is true, "pending_value" is above 0
/// (absent counts 0) and "status" is neither "cancelled" nor "rejected".
[[nodiscard]] bool receiptLineReceivable(const kjson::Object &item);

/// The "id" values of the receivable lines, in page order.
[[nodiscard]] kjson::Array receivableIds(const QList<kjson::Object> &items);

/// A document's name made safe as a file name: backslash, slash, colon, asterisk, question
/// mark, double quote, angle brackets, vertical bar and control characters become "_"; a name
/// that is then "", "." or ".." is "document".
[[nodiscard]] QString receiptDocumentName(const QString &name);
/// The part after the last "." in lower case (the whole name, lower-cased, without a ".").
[[nodiscard]] QString receiptDocumentExtension(const QString &name);
/// Whether a document of that extension is shown in the program (PDFs and pictures) rather
/// than saved.
[[nodiscard]] bool receiptDocumentViewable(const QString &extension);

/// The four review lines: per check, its label, ": " and the label of its status word (empty
/// when the review has no word for it).
[[nodiscard]] QStringList receiptReviewLines(const kjson::Object &review,
                                             const kjson::Object &labels);

/// Text fields of a request: the scope's entries as text, then `extra`, a key of the same name
/// replacing the earlier value where it stands.
[[nodiscard]] QList<std::pair<QString, QString>>
receiptFields(const kjson::Object &scope, const QList<std::pair<QString, QString>> &extra);

/// "2025-03-01T08:15:30.123Z": the moment in UTC with milliseconds.
[[nodiscard]] QString receiptCapturedAt(const QDateTime &moment);

} // namespace purchasing
