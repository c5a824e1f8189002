#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

/// One destination of a quote: its key and the product types it offers, each read as text.
/// `offersProducts` is whether `products` is a list (an empty one still shows its row).
struct DadiQuoteDepartment {
    QString key;
    QStringList products;
    bool offersProducts = false;
};

/// One production process of the factory estimate: its key, its caption and its hourly rate as
/// the server sent it (null when missing), which a process line keeps until the user types one.
struct DadiQuoteProcess {
    QString key;
    QString label;
    kjson::Value rate;
};

/// One saved draft of the quote builder: `record` is the draft as the server sent it, a free-form
/// block resumed with `quoteResume`; the list shows its `title`, else its `department`, and its
/// `updated_at`, texts as they come.
struct DadiQuoteDraft {
    kjson::Object record;
    QString name;
    QString updatedAt;
};

/// One client row of the picker's search (`search_clients`, its `items`): `record` is the row as
/// the server sent it, kept as the quote's client link; the row shows its `name` and the
/// non-empty `code`, `contact`, `address` and `email` joined by " · ", texts as they come.
struct DadiQuoteClient {
    kjson::Object record;
    QString name;
    QString details;
};
/// The rows of a client search; `items` of another kind reads as none and its entries that are
/// not maps are skipped. Nothing fails.
[[nodiscard]] QList<DadiQuoteClient> dadiQuoteClientsOf(const kjson::Object &answer);

/// The answer of a save ("create" or "save_draft"): the draft's id (`draft_id` as a whole number,
/// 0 when it does not read or is below 0) and the created quote's `target_id` as text.
struct DadiQuoteSaved {
    qint64 draftId = 0;
    QString targetId;

    [[nodiscard]] static DadiQuoteSaved fromJson(const kjson::Object &answer);
};

/// The quote builder's page (`dadi_quote.php`). No answer fails the load: maps of another kind
/// read as empty, lists of another kind as none with their entries that are not maps skipped,
/// texts as they come (a number as its digits), a department may be chosen only when its
/// `permissions` member is the literal true, `copy` (the page's and the client picker's texts)
/// every member as its text, a missing one reading "". Free-form server blocks, read by the quote
/// rules (quote_pricing.h) and the form: `schema` (the field descriptions), `prefill` (values
/// set over the schema's defaults), each draft's record (`DadiQuoteDraft`) and `pricing` (the
/// answer's `pricing_rules`, `catalog` and `service_catalog`, as the pricing rules read them).
/// Value type.
struct DadiQuotePage {
    QList<kjson::Object> schema;
    kjson::Object prefill;
    QList<DadiQuoteDraft> drafts;
    QHash<QString, QString> copy;
    kjson::Object pricing;
    QSet<QString> permitted;
    QList<DadiQuoteDepartment> departments;
    QList<DadiQuoteProcess> factoryProcesses;

    /// The text of `copy` under `key`.
    [[nodiscard]] QString text(const QString &key) const;
    /// The department of `key`; an empty one (no products) when the page has none.
    [[nodiscard]] DadiQuoteDepartment department(const QString &key) const;
    /// The process of `key`; an empty one (no label, a null rate) when the page has none.
    [[nodiscard]] DadiQuoteProcess process(const QString &key) const;

    [[nodiscard]] static DadiQuotePage fromJson(const kjson::Object &answer);
};
