#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// A process step a batch action can reach (an entry of `options`): its step key, its label
/// (the step key when the answer has no `label` member; a null label reads ""), the work orders
/// it concerns and those it can be applied to. Ids are JSON numbers truncated; any other entry,
/// and a number out of range, reads 0 and still counts.
struct DadiBatchOption {
    QString stepKey;
    QString label;
    QList<qint64> ticketIds;
    QList<qint64> eligibleIds;
};

/// The station endpoint's answer to `batch_options`: with `ok` true, the operator's name and
/// the options (their map entries only); else the answer's `error` ("" when it has none, which
/// the dialog shows as its generic failure). Nothing fails: a member of another kind reads as
/// empty. Value type.
struct DadiBatchOptions {
    bool ok = false;
    QString operatorName;
    QList<DadiBatchOption> options;
    QString error;

    [[nodiscard]] static DadiBatchOptions fromJson(const kjson::Object &answer);
};

/// A work order of a batch result: its id (`ticket_id` as `kjson::integer`) and, for a
/// skipped one, the reason.
struct DadiBatchEntry {
    qint64 ticketId = 0;
    QString reason;
};

/// The station endpoint's answer to `batch_apply`: the orders applied and skipped (map entries
/// only), the `error` and the `message` shown when neither list holds any. Nothing fails: a
/// member of another kind reads as empty. Value type.
struct DadiBatchResult {
    QList<DadiBatchEntry> applied;
    QList<DadiBatchEntry> skipped;
    QString error;
    QString message;

    [[nodiscard]] static DadiBatchResult fromJson(const kjson::Object &answer);
};
