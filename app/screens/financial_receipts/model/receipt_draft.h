#pragma once

#include "screens/financial_receipts/model/receipt_ledger.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace receipts {

/// The sixteen fields of a receipt, in the order they are sent.
inline constexpr std::array<std::string_view, 16> kDraftFields = {"receipt_date",
                                                                  "category",
                                                                  "store_name",
                                                                  "tax_rate",
                                                                  "amount",
                                                                  "tax_amount",
                                                                  "payment_method",
                                                                  "memo",
                                                                  "payment_type",
                                                                  "card_id",
                                                                  "expense_department",
                                                                  "expense_category",
                                                                  "driver_name",
                                                                  "logistics_cost_kind",
                                                                  "logistics_cost_item",
                                                                  "logistics_cost_content"};

/// One receipt being entered in the receipt editor: its sixteen field texts and "source", the
/// file to upload with it (kept as a path: the upload streams it), and the editor's marks
/// (ticked for saving, saved and locked, the amount typed but its tax not derived yet, the OCR
/// warning and status line). Value type; UI thread.
struct Draft {
    /// The field texts in `kDraftFields` order, then "source".
    std::array<QString, 17> values;
    /// The file attached to the draft (empty: none) and the name it goes up under. An OCR
    /// picture shrunk before its upload is held as `fileBytes` (then sent in place of the file).
    QString filePath;
    QString fileName;
    QByteArray fileBytes;
    bool include = true;
    bool saved = false;
    bool amountDirty = false;
    /// "invoice" or "unpaid" when the OCR read the document as such, else empty.
    QString warning;
    QString note;

    /// A draft from a ledger row (or an empty map): each field the text form of the row's
    /// entry ("" when absent or null), "source" the row's when not empty, else "manual".
    [[nodiscard]] static Draft fromRow(const kjson::Object &initial = {});
    /// A draft from the "data" map of an OCR answer: date, category, store, amount and tax
    /// (numbers above 0, as their shortest text with a fraction: "110.0"), the rate (8 or 10,
    /// else derived from total and tax when that gives 8 or 10), "source" "ocr", the warning
    /// ("invoice" for a `doc_type` of invoice, else "unpaid" for `is_paid` false, "false" or
    /// 0) and `include` exactly without a warning; then `autoTax`.
    [[nodiscard]] static Draft fromOcr(const kjson::Object &data);

    /// The text of field `key` ("source" included); "" for an unknown key.
    [[nodiscard]] QString value(std::string_view key) const;
    /// Sets field `key`; an unknown key changes nothing.
    void set(std::string_view key, const QString &text);

    /// With the rate exactly 8 or 10, an amount above 0 and no tax (empty, 0 or not a
    /// number): the tax becomes round(amount × rate ÷ (100 + rate)), halves away from zero. A
    /// tax already there is never recomputed.
    void autoTax();
    /// A typed amount is committed: its tax is derived once (`autoTax`).
    void commitAmount();
    /// Whether a file goes up with the draft.
    [[nodiscard]] bool hasFile() const { return !filePath.isEmpty() || !fileBytes.isEmpty(); }
};

/// The month's totals as they will be after saving: the page's `sums`, less the edited row's
/// amount and tax, plus the drafts that count (all of them; in OCR mode the ticked and the
/// saved ones). The net is amount − tax.
[[nodiscard]] Sums editorTotals(const kjson::Object &page, const kjson::Object *editedRow,
                                const QList<Draft> &drafts, bool ocr);
/// `editorTotals` from the page's `sums` as read already.
[[nodiscard]] Sums editorTotalsFrom(const MonthSums &sums, const kjson::Object *editedRow,
                                    const QList<Draft> &drafts, bool ocr);

/// What a draft's save sends: the sixteen fields and "source", then "op" ("create", or
/// "update" with the edited row's "id" unchanged), "period_from", "period_to" and, with a
/// department, "classify" 1.
[[nodiscard]] kjson::Object saveBody(const Draft &draft, const kjson::Object *editedRow,
                                     const Period &period);

/// The size an OCR picture of `size` goes up at: its longer side brought to 1280 pixels
/// (halves away from zero), or none when it is 1280 or less.
[[nodiscard]] std::optional<QSize> ocrUploadSize(QSize size);

} // namespace receipts
