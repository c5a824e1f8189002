#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

#include <optional>

/// One priced line of a contract: its label, the quantity as the server wrote it and the unit
/// price as money ("¥" and the price rounded half away from zero).
struct DadiContractItem {
    QString label;
    QString qty;
    QString unitPrice;
};

/// One clause of a contract's terms.
struct DadiContractClause {
    QString title;
    QString body;
};

/// The contract a customer signs (`dadi_contract_signature.php`), before and after signing (the
/// signing answer is the signed page). No answer fails the load: texts read as they come (a
/// number as its digits, a missing member or another kind as ""), `gross` and the items' unit
/// prices by the workflow number rule (`kjson::commaReal`: "12,5" reads 12.5, anything that does
/// not read is 0), `signed` only as the literal true, and signing stays open unless `can_sign`
/// is the literal false. `items` and `clauses` of another kind read as none and their entries
/// that are not maps are skipped; a `labels` that is not a map reads as none, and a missing
/// label reads "". Value type.
struct DadiContractSignaturePage {
    bool canSign = true;
    QString signerName;
    QString company;
    QString companyDepartment;
    QString client;
    QString title;
    QString termSummary;
    QString billingSummary;
    QString firstDue;
    QString gross;
    QList<DadiContractItem> items;
    QList<DadiContractClause> clauses;
    QString specialTerms;
    QString companyRepresentative;
    QString companyStamp;
    bool isSigned = false;
    QString signatureUrl;
    QString signedAt;
    QString contentHash;
    kjson::Labels labels;

    /// The label under `key`, "" when the page has none.
    [[nodiscard]] QString label(QStringView key) const
    {
        return labels.entries.value(key.toString());
    }

    [[nodiscard]] static DadiContractSignaturePage fromJson(const kjson::Object &answer);
    /// Why the server refused a signature: an answer whose `ok` is the literal false is a
    /// refusal, told by its `error`, else its `message`; any other answer is the signed page.
    [[nodiscard]] static std::optional<QString> refusal(const kjson::Object &answer);
};
