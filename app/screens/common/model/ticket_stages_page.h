#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// The timeline line of a stage: its start ("—" when blank), its end (the block's "running"
/// text while it runs, else `end` as text, "—" when the stage has no `end`) and the time spent.
struct TicketStageTimeline {
    QString start;
    QString end;
    QString elapsed;
};

/// One stage of a ticket as its card shows it. Texts read as `str`; `delayed` and `over_plan`
/// count only as the JSON true; a `timeline` that is no map reads as none.
struct TicketStage {
    QString key;
    QString label;
    QString emoji;
    QString accent; ///< a CSS colour; the card falls back to grey
    QString webUrl;
    QString statusLabel;
    QString tone;
    bool delayed = false;
    QString responsible;
    QString due;
    std::optional<TicketStageTimeline> timeline;
    QString planned;
    QString actual;
    bool overPlan = false;
    QString notes;
};

/// A ticket's production stages (the `stages` block of a ticket): the title, the stages in the
/// server's order and the block's own words (`labels`: a missing or non-text entry reads "").
/// No block fails to read: an `items` that is no list reads as no stages, entries that are no
/// maps are skipped, a `labels` that is no map reads as empty. Value type.
struct TicketStagesPage {
    QString title;
    QList<TicketStage> stages;
    QString overdue; ///< `labels.overdue`
    QString due;     ///< `labels.due`
    QString planned; ///< `labels.planned`
    QString actual;  ///< `labels.actual`
    QString notes;   ///< `labels.notes`

    [[nodiscard]] static TicketStagesPage fromJson(const kjson::Object &block);
};
