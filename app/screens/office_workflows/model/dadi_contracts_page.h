#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// A whole number by the workflow number rule (`workflow::wn`: "12,5" reads 12.5), cut toward
/// zero; 0 when it does not read or lies beyond ±9e15. Quote ids and option indexes.
[[nodiscard]] qint64 dadiContractWhole(const kjson::Value *value);

/// One quote of the contracts board. `record` is the quote as the server sent it, a free-form
/// block: the workflow actions send its `id` and `updated_at` back, and the detail shows its
/// items and terms. The card's fields are read from it: `id` by `dadiContractWhole`, texts as
/// they come (a number as its digits, another kind as ""), the total as money (`workflow::money`),
/// the permissions only as the literal true, `hasItems` when `items` holds a map.
struct DadiContractQuote {
    kjson::Object record;
    qint64 id = 0;
    QString code;
    QString title;
    QString companyName;
    QString workflowState;
    QString grossTotal;
    QString deliveryDays;
    QString periodMonths;
    bool hasItems = false;
    bool canEdit = false;
    bool canApprove = false;
    bool canPrepareContract = false;

    /// "<code> · <title>".
    [[nodiscard]] QString titleLine() const;
    [[nodiscard]] static DadiContractQuote fromJson(const kjson::Object &quote);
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
