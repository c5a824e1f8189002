#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

/// The widget-free part of the finance entry screen: the page it loads, the rules of the single
/// form (visibility, lookups, folders, OCR values, payment words, the amount composition), the
/// review batches of the batch mode with their groups and commit payload, the multipart fields
/// of every action and the file addresses of the batch images. Every value is read tolerantly
/// through the core readers (`kjson::textOrJson`, `kjson::real`, `kjson::object`,
/// `kjson::objects`); pure functions, any thread.
namespace area::finance {

/// An answer part that cannot be read where it must be: an item's "ocr_payload" that is no JSON.
class FinanceEntryReadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One review batch: a file being read, or a batch the server read, with its documents (items)
/// and the dossiers (groups) they go to. Shared by every view of the batch (`FinanceBatchRef`),
/// so an edit made in one form shows in all of them. What the server batch says of itself is
/// read once, its texts by `kjson::textOrJson` ("" for a member it lacks and for a file's batch)
/// and `duplicate_batch_id` by `kjson::real`; the documents and dossiers stay the server's
/// records, which the forms edit and the commit sends back.
struct FinanceReviewBatch {
    QString file;   ///< local path; empty for a batch loaded from the server
    QString name;   ///< the file's name, after reading the server's "original_name"
    QString status; ///< "pending", "review" or "saved"
    QList<kjson::Object> items;
    QList<kjson::Object> groups;
    kjson::Value active;     ///< the shown item's id (null: none)
    bool fromServer = false; ///< the server batch had any member
    QString tokenText;       ///< `token`
    QString revision;        ///< `revision`, sent back with a commit or an image action
    double duplicateBatchId = 0;
    QString originalUrl;  ///< `original_url`: the read file's address
    QString originalMime; ///< `original_mime`

    /// The server batch's `token`.
    [[nodiscard]] const QString &token() const { return tokenText; }
    /// The index of the shown item: the one whose id is `active`, else the first; -1 without
    /// items.
    [[nodiscard]] int shownItem() const;
    /// The index of the first group of that key; -1 when none.
    [[nodiscard]] int groupIndex(const QString &key) const;
};
using FinanceBatchRef = std::shared_ptr<FinanceReviewBatch>;

/// A folder of the single form's folder tree: its title (`label` when present, else `name`),
/// its subfolders, and the folder as it came, whose `selection` a choice copies into the form
/// (`financeApplyFolder`).
struct FinanceFolderNode {
    QString title;
    QList<FinanceFolderNode> children;
    kjson::Object source;
};

/// A category of the folder tree: the entry type it shows for, its label, its key and its
/// folders.
struct FinanceFolderCategory {
    QString entry;
    QString label;
    QString key;
    QList<FinanceFolderNode> tree;
};

/// The folder tree of the single form (`folders`): there (`shown`) when it is a map that is not
/// empty, the panel's two texts (`labels.destination`, `labels.monthHint`) and the categories.
struct FinanceFolders {
    bool shown = false;
    QString destination;
    QString monthHint;
    QList<FinanceFolderCategory> categories;
};

/// A waiting queue of the batch mode.
struct FinanceQueue {
    QString token;
    QString name;
    QString count;
    QString receivedAt;
};

/// The finance entry page. Reading rules: every entry is read tolerantly (a missing or
/// mistyped one is empty); `title` falls back to "Vezedoz IV". The review batches of
/// `workspace.reviewBatches` are read into `reviewBatches`; one whose item payload is no JSON
/// cannot be read and is left out (logged), so a bad batch never locks the user out. The folder
/// tree and the queues are read into their types (entries that are not maps dropped); the
/// labels, the copy, the composition's copy and the workspace's texts (`t`) are label tables
/// (`labelsOf`); the schema
/// and the workspace stay as they came: the server describes the forms, and their values go
/// back to it.
struct FinanceEntryPage {
    static constexpr const char *kFallbackTitle = "Vezedoz IV";

    QString title;
    QHash<QString, QString> labels;
    QHash<QString, QString> copy;
    kjson::Object workspace;
    QHash<QString, QString> texts; ///< workspace "t"
    QList<kjson::Object> schema;
    FinanceFolders folders;
    QHash<QString, QString> compositionCopy;
    QList<FinanceQueue> queues;
    QList<FinanceReviewBatch> reviewBatches;

    [[nodiscard]] QString l(std::string_view key) const;
    [[nodiscard]] QString c(std::string_view key) const;
    [[nodiscard]] QString t(std::string_view key) const;

    [[nodiscard]] static FinanceEntryPage fromJson(const kjson::Object &answer);
};

// ---- the server-described forms

/// The OCR document form: document type (options: the workspace's "documents"), issuer,
/// description, number, registration number, date, due date, total, tax and the paid flag.
[[nodiscard]] QList<kjson::Object> financeDocumentSchema(const kjson::Object &workspace);
/// The group (dossier) form of the batch review: the 15 fields from "record_id" to
/// "billing_period_end"; selects get a first "—" option ("record_id": "0" keep new).
[[nodiscard]] QList<kjson::Object> financeGroupSchema(const kjson::Object &workspace);
/// The values the schema seeds on a load: each field's `name` with its `value` as it came.
[[nodiscard]] kjson::Object financeSchemaValues(const QList<kjson::Object> &schema);

/// Whether a single-form field shows for `values`: supplier fields for payables, the client for
/// receivables, the card only with "card"; any other field unless it is "hidden".
[[nodiscard]] bool financeFieldVisible(const kjson::Object &spec, const kjson::Object &values);
/// The lookup's id key: the name with every "_name" made "_id".
[[nodiscard]] QString financeLookupIdKey(const QString &name);
/// The suggestions a lookup offers for `typed`: none for a blank text, else at most 15 whose
/// "value label" contains `typed` in any case (not trimmed).
[[nodiscard]] QList<kjson::Object> financeLookupOptions(const kjson::Object &spec,
                                                        const QString &typed);
/// Fills "supplier_id", "client_id", "category_id" from their names (trimmed, any case; no
/// match: 0) and "department_id" from an option whose label is "department_name" exactly.
void financeResolveLookups(const QList<kjson::Object> &schema, kjson::Object &values);
/// Copies a folder's "selection" into `values` and clears the category's other fields.
void financeApplyFolder(kjson::Object &values, const kjson::Object &node,
                        const QString &categoryKey);
/// The amount fields offered to the composition, in schema order: key without "original_" and
/// the field's label.
[[nodiscard]] QList<QPair<QString, QString>>
financeCompositionAmountLabels(const QList<kjson::Object> &schema);
/// The registration's body: the values, with "supplier_create_new" and "regulated_transaction"
/// "1" when true, 1 or "1", else left out.
[[nodiscard]] kjson::Object financeCreateBody(const kjson::Object &values);

/// The payment type of an OCR payment word (the value's text as `kjson::textOrJson` writes it,
/// either case): "card", "cash", "bank" or "invoiced".
[[nodiscard]] QString financeSinglePayment(const QString &text);
/// The form entries an OCR read gives (missing and empty values left out).
[[nodiscard]] kjson::Object financeSingleOcrValues(const kjson::Object &ocr);

// ---- the manual amount composition

inline constexpr qint64 kFinanceCompositionMaxCents = 999'999'999'999;
inline constexpr int kFinanceCompositionMaxLines = 100;
inline constexpr int kFinanceCompositionMaxDescription = 255;

/// The cents of one line's amount ("1,5" and "1.5": 150); nothing unless it is 1 to 10 digits
/// with up to 2 decimals and above 0.
[[nodiscard]] std::optional<qint64> financeCompositionCents(const QString &text);
/// Cents as "12.50" (no grouping).
[[nodiscard]] QString financeCompositionAmount(qint64 cents);
/// The composition's JSON when it is off: {"enabled":false}.
[[nodiscard]] QString financeCompositionResetJson();
/// One line of the composition as typed.
struct FinanceCompositionLine {
    QString description;
    QString amount;
};
/// The composition's JSON while on: the field and every line (amount normalised when it reads).
[[nodiscard]] QString financeCompositionJson(const QString &field,
                                             const QList<FinanceCompositionLine> &lines);
/// The sum of the lines' cents (a line that does not read counts 0), without overflow.
[[nodiscard]] qint64 financeCompositionTotal(const QList<FinanceCompositionLine> &lines);
/// Whether the lines make a valid composition (1 to 100 lines, total within the cap, every
/// description non-blank within 255 code points, every amount readable).
[[nodiscard]] bool financeCompositionValid(const QList<FinanceCompositionLine> &lines);

// ---- the batch review

/// An item's OCR data: "data" when a map, else "ocr_payload" decoded ("" or none: {}; a value
/// that is no map: {}). Throws `FinanceEntryReadError` when the payload is no JSON.
[[nodiscard]] kjson::Object financeItemData(const kjson::Object &item);
/// A new group (dossier) from an item's data, the batch name and a key.
[[nodiscard]] kjson::Object financeReviewGroup(const kjson::Object &item, const QString &batchName,
                                               const QString &key);
/// A review batch from a server batch. Throws `FinanceEntryReadError` for an unreadable item.
[[nodiscard]] FinanceReviewBatch financeReviewBatch(const kjson::Object &server);
/// The commit's groups: every group some item names, with whole "record_id" and "card_id" and
/// its items ("id", "data") last. A whole id is a number truncated or a decimal text parsed and
/// truncated; beyond the integer range, not finite or not a number it is 0.
[[nodiscard]] kjson::Array financeBatchPayload(const FinanceReviewBatch &batch);
/// `financeBatchPayload` as compact JSON text.
[[nodiscard]] QString financeBatchPayloadJson(const FinanceReviewBatch &batch);
/// Merges a group form's values into `group`; a receivable copies the supplier into the client;
/// a new record id fills supplier, client, payment and entry type from that record.
void financeEditGroup(kjson::Object &group, const kjson::Object &changed,
                      const QList<kjson::Object> &records);
/// Takes a document form's values into item `index`: its data, and its group ("__new" makes
/// one, keyed "D" and `micros`).
void financeEditDocument(FinanceReviewBatch &batch, int index, kjson::Object values, qint64 micros);
/// Applies an image action's answer to item `index` (data, revision + 1, crop and thumbnail,
/// the batch's revision).
void financeApplyImageAction(FinanceReviewBatch &batch, int index, const kjson::Object &answer);

// ---- requests

/// The multipart text fields of an action: "action" first, then the body in its order (a body
/// "action" replaces the first); null as "", numbers and flags in their text form, a list as
/// one field per element, a map as one field per entry named "key[entry]".
[[nodiscard]] QList<QPair<QString, QString>> financeFormFields(const QString &action,
                                                               const kjson::Object &body);
/// The part of a path after the last "/".
[[nodiscard]] QString financeFileName(const QString &path);
/// The workspace's file endpoint with exactly the query of `address` (host and path dropped);
/// empty when the address does not read as one.
[[nodiscard]] QString financeFileUrl(const QString &base, const kjson::Value *address);

} // namespace area::finance
