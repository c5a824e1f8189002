#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A state on its colour: the case's `state` (`label`, `color`) or a product's `state_label`
/// and `state_color`. The colour stays the server's text (`#RRGGBB` or `RRGGBB`); the floor
/// kit's `DadiGyoumuLine::hex` reads it, grey for any other text.
struct DadiGyoumuStatus {
    QString label;
    QString color;
};

/// A date of the case: its label and value, and the hint's badge in its tone word (no badge
/// while the hint is empty).
struct DadiGyoumuDate {
    QString label;
    QString value;
    QString hint;
    QString tone;
};

/// A stage of the case's pipeline.
struct DadiGyoumuStage {
    QString label;
    bool current = false;
    bool done = false;
};

/// The step the case is at (`current`): its kind ("none" or empty: the header strip shows no
/// step), title, label, status badge in its tone word and position ("3 de 5").
struct DadiGyoumuStep {
    QString kind;
    QString title;
    QString label;
    QString statusLabel;
    QString tone;
    QString position;
};

/// A product of the case. `ticketId` is its work order's `ticket_id` read as a whole number
/// from its text form, 0 when it is not one; `current` marks this order's product.
struct DadiGyoumuProduct {
    QString number;
    QString title;
    DadiGyoumuStatus state;
    bool current = false;
    qint64 ticketId = 0;
};

/// A material the case plans for the product.
struct DadiGyoumuMaterial {
    QString label;
    QString surface;
    QString qty;
    QString weight;
    QString drawing;
    QString notes;
};

/// The business case a work order belongs to (the station answer's `gyoumu_case`), read once
/// with the ticket. Nothing fails the load: a member of another kind reads as empty, texts read
/// as `kjson::str` (a number as its digits, "" for null), lists keep their map entries only,
/// flags read as `kjson::isTrue`. `labels` is the case's texts map (a missing text reads "");
/// the responsible person and the drawings stay the records the floor's face and file cards
/// draw. Value type.
struct DadiGyoumuCase {
    QHash<QString, QString> labels;
    QString caseLabel;
    DadiGyoumuStatus state;
    DadiGyoumuStep current;
    /// `responsible`, when it is a map, and its `name`.
    std::optional<kjson::Object> responsible;
    QString responsibleName;
    QList<DadiGyoumuDate> dates;
    QString orderNo;
    QString productNo;
    QString productName;
    QString qtyLabel;
    QString client;
    QString endUser;
    QString customerPo;
    QList<DadiGyoumuStage> pipeline;
    QList<DadiGyoumuProduct> products;
    QList<DadiGyoumuMaterial> materials;
    QList<kjson::Object> drawings;

    /// The text of `labels` under `key`, "" when there is none.
    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static DadiGyoumuCase fromJson(const kjson::Object &gyoumuCase);
};

/// A process of the case's business time against the order's plan (`gyoumu.rows`): its step
/// key and label, whether the order plans it (`in_plan`; then its status badge in its tone
/// word and the plan, worked and remaining figures show), the plan's source, whether the
/// times differ, the business time with its parts (every entry as text) and the case files
/// (records for the file chips).
struct DadiGyoumuProcess {
    QString key;
    QString label;
    bool inPlan = false;
    bool diff = false;
    QString statusLabel;
    QString tone;
    QString plannedSource;
    QString gyoumuLabel;
    QStringList gyoumuParts;
    QString plannedLabel;
    QString workedLabel;
    QString remainingLabel;
    QList<kjson::Object> files;
};

/// Business time that matches no step of the order (`gyoumu.extra`).
struct DadiGyoumuExtra {
    QString label;
    QString minutesLabel;
    QString unit;
};

/// The case's business time against the order's plan (the station answer's `gyoumu`), read
/// once with the ticket by the rules of `DadiGyoumuCase`: nothing fails the load, a member of
/// another kind reads as empty. `labels` is its texts map (a missing text reads ""); the files
/// of the rows and `process_files` stay the records the file chips and groups draw. Value type.
struct DadiGyoumuTime {
    QHash<QString, QString> labels;
    QString tab;
    QString title;
    QString hint;
    QString sourceLabel;
    QString totalLabel;
    QString planLabel;
    QString workedLabel;
    QString remainingLabel;
    QString noPlanText;
    bool hasPlan = false;
    bool diff = false;
    QList<DadiGyoumuProcess> rows;
    QList<DadiGyoumuExtra> extra;
    QList<kjson::Object> processFiles;

    /// The text of `labels` under `key`, "" when there is none.
    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static DadiGyoumuTime fromJson(const kjson::Object &gyoumu);
};
