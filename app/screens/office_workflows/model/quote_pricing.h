#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The rules of the quote builder: which server-described fields a step shows, what a saved
/// draft resumes with, the body a save posts, the catalogue suggestions and their item
/// prefills, and the totals. Every amount is read as a decimal from its text (a number from
/// its shortest round-trip form) and computed exactly, so half a yen rounds away from zero as
/// written. Nothing here throws for any JSON input. Pure; any thread.
namespace workflow {

/// "factory" or "dx" for those departments, "sales" for every other one (the empty one too).
[[nodiscard]] QString quoteArea(const QString &department);

/// Whether a field description belongs to `area`: none of its `areas` values names another of
/// "factory", "dx" and "sales".
[[nodiscard]] bool quoteFieldInArea(const kjson::Object &described, const QString &area);

/// The fields a step shows: those of `step` (their `step` cut to a whole number) in the
/// department's area whose new-client and manual-delivery conditions hold in `values`.
[[nodiscard]] QList<kjson::Object> quoteStepFields(const QList<kjson::Object> &schema, int step,
                                                   const QString &department,
                                                   const kjson::Object &values);

/// The review lines of the field values: "<label>: <shown value>" for every described of the area
/// that is not hidden and whose value is not empty as text; chosen values show their option
/// labels, lists joined by " · ".
[[nodiscard]] QStringList quoteReviewLines(const QList<kjson::Object> &schema,
                                           const QString &department, const kjson::Object &values);

/// A step number as the builder reads it (by `kjson::commaReal`, so a missing or unreadable
/// step is 0): cut to a whole number, held between 1 and 5; non-finite or out-of-range readings
/// give step 1.
[[nodiscard]] int quoteStepOf(double step);

/// What a draft resumes with.
struct QuoteResume {
    qint64 draftId = 0;
    QString department;
    QString productType;
    int step = 1;
    kjson::Object fields; ///< the saved field values (items, process lines, client links inside)
    QList<kjson::Object> items;     ///< the fields' `items` maps
    QList<kjson::Object> processes; ///< the fields' `factory_processes` maps
    kjson::Object clientLinks;      ///< the fields' `client_links` map
};
/// Reads a draft: its `payload` a map or that map as JSON text (text that does not decode is
/// an empty map); the payload's department, product type and step before the draft's own; lists
/// and maps of another kind inside the fields read as none.
[[nodiscard]] QuoteResume quoteResume(const kjson::Object &draft);

/// The process lines a save sends: those whose `key` is one of the ticked `flow_categories`.
[[nodiscard]] QList<kjson::Object> quoteSentProcesses(const QList<kjson::Object> &processes,
                                                      const kjson::Object &values);

/// The body of "create" or "save_draft": `action`, `department`, `product_type`,
/// `current_step`, `draft_id`, then `fields` (the values with `items`, the sent process lines
/// and `client_links`).
[[nodiscard]] kjson::Object quoteSaveBody(const QString &action, const QString &department,
                                          const QString &productType, int step, qint64 draftId,
                                          const kjson::Object &values,
                                          const QList<kjson::Object> &items,
                                          const QList<kjson::Object> &processes,
                                          const kjson::Object &clientLinks);

/// The `flow_categories` ticked in the field values, each as text (none when it is no list).
[[nodiscard]] QStringList quoteTickedCategories(const kjson::Object &values);
/// Whether the ticked `flow_categories` differ between two sets of field values.
[[nodiscard]] bool quoteCategoriesChanged(const kjson::Object &before, const kjson::Object &after);

/// The last process line of `key` (by its `key` as text), or none.
[[nodiscard]] std::optional<kjson::Object> quoteProcessLine(const QList<kjson::Object> &processes,
                                                            const QString &key);
/// Replaces the process lines of `key` with one holding the typed `hours` (the number rule of
/// `kjson::commaReal` on the text), keeping the last line's `hour_rate`, else `rate`.
void quoteSetHours(QList<kjson::Object> &processes, const QString &key, const QString &label,
                   const kjson::Value &rate, const QString &hours);
/// Replaces the process lines of `key` with the last one (else one of 0 hours) holding the typed
/// `rate`.
void quoteSetRate(QList<kjson::Object> &processes, const QString &key, const QString &label,
                  const QString &rate);
/// The shown hours and rate of a process: the line's `hours` ("0" without a line) and its
/// `hour_rate`, else the process's `rate`, as text.
struct QuoteProcessInputs {
    QString hours;
    QString rate;
};
[[nodiscard]] QuoteProcessInputs quoteProcessInputs(const QList<kjson::Object> &processes,
                                                    const QString &key, const kjson::Value &rate);

/// How an item line shows: its label, "<qty> × ¥<unit price> · <pricing mode>" on its row and
/// "<label> · ¥<unit price>" in the review.
struct QuoteItemLine {
    QString label;
    QString amount;
    QString review;
};
[[nodiscard]] QuoteItemLine quoteItemLine(const kjson::Object &item);

/// The name of the client linked in a slot (`links`' map under `field`), "" when none.
[[nodiscard]] QString quoteLinkedName(const kjson::Object &links, const QString &field);

/// The department's hourly rate in the page's `pricing_rules` (0 without one).
[[nodiscard]] double quoteHourRate(const kjson::Object &page, const QString &department);

/// The catalogue entries offered for `input` (case-insensitive part of `name`; empty: all):
/// `catalog` for "dx", `service_catalog` for the others, only those whose `products` are
/// empty or name `productType`.
[[nodiscard]] QList<kjson::Object> quoteSuggestions(const kjson::Object &page,
                                                    const QString &department,
                                                    const QString &productType,
                                                    const QString &input);

/// The item dialog's prefill from a catalogue entry.
[[nodiscard]] kjson::Object quoteCatalogPrefill(const kjson::Object &entry,
                                                const QString &department, double hourRate);

/// The totals as shown: "¥" and the whole amount.
struct QuoteTotals {
    QString subtotal; ///< the base amount
    QString net;
    QString tax;
    QString gross;
};
[[nodiscard]] QuoteTotals quoteTotals(const QString &department, const QList<kjson::Object> &items,
                                      const QList<kjson::Object> &processes,
                                      const kjson::Object &values);

} // namespace workflow
