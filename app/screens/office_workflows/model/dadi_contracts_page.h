#pragma once

#include "core/json.h"
#include "screens/office_workflows/model/dadi_contract_signature_page.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// A number read by the workflow number rule (`kjson::commaReal`: "12,5" reads 12.5) as a whole
/// number, cut toward zero; 0 when it lies beyond ±9e15. Quote ids and option indexes.
[[nodiscard]] qint64 dadiContractWhole(double n);

/// One line item of a quote: `label` and `qty` as texts, the unit price as money
/// (`workflow::money`: "¥" and the price rounded half away from zero; 0 when it does not read).
[[nodiscard]] DadiContractItem dadiContractItemOf(const kjson::Object &item);

/// One commercial option a quote may be approved with: `index` by `dadiContractWhole`, texts as
/// they come, the total as money (`workflow::money`).
struct DadiCommercialOption {
    int index = 0;
    QString title;
    QString description;
    QString grossTotal;
};

/// One quote of the contracts board, also the whole quote its detail and editor fetch
/// (`dadi_contracts.php?action=quote&id=`, its `quote`). `record` is the quote as the server sent
/// it, a free-form block: the workflow actions send its `id` and `updated_at` back and the editor
/// starts from it. The other fields are read from it: `id` by `dadiContractWhole` (`idText` as
/// sent, for the print), texts as they come (a number as its digits, another kind as ""), the
/// totals and unit prices as money (`workflow::money`), the permissions only as the literal true;
/// `items` and `commercial_options` of another kind read as none and their entries that are not
/// maps are skipped (`hasItems` when one is left).
struct DadiContractQuote {
    kjson::Object record;
    qint64 id = 0;
    QString idText;
    QString code;
    QString title;
    QString companyName;
    QString description;
    QString workflowState;
    QString grossTotal;
    QString deliveryDays;
    QString periodMonths;
    QString contractTerms;
    QList<DadiContractItem> items;
    QList<DadiCommercialOption> commercialOptions;
    bool hasItems = false;
    bool canEdit = false;
    bool canApprove = false;
    bool canPrepareContract = false;

    /// "<code> · <title>".
    [[nodiscard]] QString titleLine() const;
    /// What a workflow action sends back of the quote: `id` and `updated_at` as the server sent
    /// them, null when missing.
    [[nodiscard]] kjson::Object stamp() const;
    [[nodiscard]] static DadiContractQuote fromJson(const kjson::Object &quote);
};

/// The whole quote of a `dadi_contracts.php?action=quote` answer: its `quote`, a `quote` that is
/// no map reading as an empty quote.
[[nodiscard]] DadiContractQuote dadiContractQuoteOf(const kjson::Object &answer);
/// The line items of an edited quote record (its `items` maps; none when it is no list), as the
/// item editor takes them.
[[nodiscard]] QList<kjson::Object> dadiContractItemRecords(const kjson::Object &record);

/// What the board answers a workflow action: an answer whose `ok` is the literal false is a
/// `refusal`, told by its `error` (possibly ""); any other answer took the action. Value type.
struct DadiContractsAction {
    std::optional<QString> refusal;

    [[nodiscard]] static DadiContractsAction fromJson(const kjson::Object &answer);
};

/// The contracts board's texts and edit form (`dadi_contracts.php?action=meta`), read once. `copy`
/// is the board's texts table: every member as its text (a number as its digits), a missing one
/// reading "", a `copy` that is no map none (the item editor reads its captions from it too).
/// `schema` is the edit dialog's fields, the
/// server-described form (free-form maps; a `schema` that is no list reads as none).
/// `received` is false for an empty answer, which the board asks for again on its next load.
/// Nothing fails the load. Value type.
struct DadiContractsMeta {
    QHash<QString, QString> copy;
    QList<kjson::Object> schema;
    bool received = false;

    /// The text under `key`, "" when the table has none.
    [[nodiscard]] QString text(const QString &key) const { return copy.value(key); }
    [[nodiscard]] static DadiContractsMeta fromJson(const kjson::Object &answer);
};

/// The contracts board (`dadi_contracts.php?state=&department=&q=`). No answer fails the load:
/// `quotes` of another kind reads as none and its entries that are not maps are skipped; the
/// four `counts` read by the workflow number rule, cut toward zero (0 when missing or when
/// `counts` is no map). Value type.
struct DadiContractsPage {
    QList<DadiContractQuote> quotes;
    qint64 quoting = 0;
    qint64 approved = 0;
    qint64 pendingSignature = 0;
    qint64 signedCount = 0;

    /// The count of a workflow state ("quoting", "approved", "pending_signature", "signed").
    [[nodiscard]] qint64 count(QStringView state) const;
    [[nodiscard]] static DadiContractsPage fromJson(const kjson::Object &answer);
};
