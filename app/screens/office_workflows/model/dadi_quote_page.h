#pragma once

#include "core/json.h"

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

/// The quote builder's page (`dadi_quote.php`). No answer fails the load: maps of another kind
/// read as empty, lists of another kind as none with their entries that are not maps skipped,
/// texts as they come (a number as its digits), a department may be chosen only when its
/// `permissions` member is the literal true, a missing text of `copy` reads "". Free-form server
/// blocks, read by the quote rules (quote_pricing.h) and the form: `schema` (the field
/// descriptions), `prefill` (values set over the schema's defaults), `drafts` (the saved drafts,
/// resumed with `quoteResume`), `copy` (also the client picker's texts) and `pricing` (the
/// answer's `pricing_rules`, `catalog` and `service_catalog`, as the pricing rules read them).
/// Value type.
struct DadiQuotePage {
    QList<kjson::Object> schema;
    kjson::Object prefill;
    QList<kjson::Object> drafts;
    kjson::Object copy;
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
