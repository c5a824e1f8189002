#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

/// One phase chip of an event page: the value it picks and its caption.
struct DadiEventPhase {
    QString value;
    QString label;
};

/// The working page of one event (`dadi_events.php?id=&phase=`). No answer fails the load:
/// texts read as they come (a number as its digits, a missing member or another kind as ""),
/// `can_edit` and `not_found` only as the literal true, lists of another kind as none and
/// their entries that are not maps skipped, maps of another kind as empty; a text missing from
/// `copy` reads "", a kind missing from `kind_labels` reads as the kind itself. `record` (the
/// event with its document and run sheet, sent back whole with every change) and
/// `item_schema` (the fields of the row dialog) are free-form server blocks that the run-sheet
/// rules (event_sheet.h) and the dialog read. The city is `display.city`, else the record's; the
/// dates are the record's.
/// Value type.
struct DadiEventDetailPage {
    kjson::Object record;
    /// The record's `document` (its texts in every language), empty when it is no map.
    kjson::Object document;
    QList<kjson::Object> itemSchema;
    bool canEdit = false;
    bool notFound = false;
    QString phase;
    QString city;
    QString startDate;
    QString endDate;
    QList<DadiEventPhase> phases;
    kjson::Labels kindLabels;
    kjson::Labels copy;

    [[nodiscard]] QString text(QStringView key) const { return copy.entries.value(key.toString()); }
    /// The caption of a run-sheet row's kind.
    [[nodiscard]] QString kindLabel(const QString &kind) const;

    [[nodiscard]] static DadiEventDetailPage fromJson(const kjson::Object &answer);
};
