#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <string_view>

/// The widget-free rules of the guided form's review analysis, completed view and section
/// tools: the cost estimate (computed from the decimals of the texts, halves away from zero),
/// the analysis inputs' readings, the share panel's contact line, the lookups' option lists
/// and the candidates of a receipt reading. Nothing here throws for any JSON input. Pure; any
/// thread.
namespace guided_form {

/// Every field map of every section of `model` (visible or not), in model order.
[[nodiscard]] QList<kjson::Object> allFields(const kjson::Object &model);

/// `hours` (its text form, `kjson::textOr` with "0" for absent or null, read as a decimal; 0 when
/// it is no finite number) times `rate`,
/// rounded to a whole number with halves away from zero, without grouping.
[[nodiscard]] QString estimateAmount(const kjson::Value *hours, qint64 rate);
/// "<label>: <min>–<max> h × ¥<rate> = ¥<low>–¥<high>", or "" when `rate` is not above 0. An hour
/// bound shows "0" when absent or null, else its text form (a whole decimal number keeps its
/// ".0": 12.0 shows "12.0", the integer 10 "10").
[[nodiscard]] QString estimateLine(const QString &label, const kjson::Object &analysis,
                                   qint64 rate);
/// A list input's text as stored: its lines, those blank after trimming left out (the others
/// kept as typed).
[[nodiscard]] kjson::Array analysisLines(const QString &text);
/// An hours input's text as stored: the decimal number it reads as, 0 when it does not read or
/// is not finite.
[[nodiscard]] double analysisHours(const QString &text);
/// The analysis entry under `key` as its input starts: a list's elements one per line, else the
/// text form.
[[nodiscard]] QString analysisInputText(const kjson::Object &analysis, std::string_view key);

/// The share panel's contact line: `company`, `email` and `phone`, the empty ones left out,
/// joined with " · ".
[[nodiscard]] QString shareContact(const kjson::Object &share);

/// Options from a lookup's items: `value` the text form of each `id`, `label` that of its
/// `label`, in order.
[[nodiscard]] kjson::Array lookupOptions(const QList<kjson::Object> &items);
/// Copies of `sections` (their maps only, and of each its field maps only) in which every
/// field named `name` has `options`.
[[nodiscard]] kjson::Array sectionsWithOptions(const kjson::Value *sections, const QString &name,
                                               const kjson::Array &options);
/// Whether some option's `value` has the text form `text` (an absent answer reads "null").
[[nodiscard]] bool offersValue(const kjson::Array &options, const QString &text);

/// The candidate answers of a receipt reading (`ocr`, the server's `data`) for the fields of
/// `model`: `place_name` → `counterpart_name`, `document_date` → `issue_date`, `due_date`,
/// `document_number` → `billing_document_number`, a positive `total_amount`, `currency` in
/// capitals (a select keeps it only when it offers that value), and the first `department_id`
/// option whose label equals, contains or is contained in `suggested_department` (lower case,
/// trimmed; an option valued "" or "0" or labelled "" never matches). Fields of hidden
/// sections count.
[[nodiscard]] kjson::Object receiptFormCandidates(const kjson::Object &ocr,
                                                  const kjson::Object &model);

} // namespace guided_form
