#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
#include <QList>
#include <QString>

/// One record of the flow page: a table row, a side bar, a task card, a key figure, a pipeline
/// stage or a gauge legend entry (the records share their member names; each panel draws the
/// members it knows). Texts read as `str` (a number as its digits, "" for none); `progress` and
/// `amount` (the `value` as a number, for the stages' bars) read as `kjson::real` (a number or a
/// text holding one, finite; 0 otherwise). Value type.
struct FlowTvRecord {
    QString code;
    QString title;
    QString meta;
    QString status;
    QString value;
    QString unit;
    QString tone;
    QString icon;
    QString label;
    QString note;
    QString display;
    double progress = 0;
    double amount = 0;

    [[nodiscard]] static FlowTvRecord fromJson(const kjson::Object &record);
    [[nodiscard]] bool operator==(const FlowTvRecord &) const = default;
};

/// The flow's heading (`meta`).
struct FlowTvMeta {
    QString icon;
    QString code;
    QString title;
    QString subtitle;

    [[nodiscard]] bool operator==(const FlowTvMeta &) const = default;
};

/// The answer of flow_page.php as the flow display draws it. Nothing fails the load (the page
/// is taken as it comes: the server sends no success flag): blocks of the wrong kind (`data`,
/// `meta`, `lanes`, `t` that are no maps, record lists that are no lists) read as empty, and
/// entries of a list that are not maps are skipped. Texts read as `str`; `coverage` as
/// `kjson::real`. Value type.
struct FlowTvPage {
    /// The display's labels (`t`): a missing or empty one reads as its key.
    kjson::Labels texts;
    FlowTvMeta meta;
    /// The Japan date of the header and the short date of the route line.
    QString date;
    QString md;
    /// The data time of the footer.
    QString updated;
    /// The gauge's share in percent.
    double coverage = 0;
    QList<FlowTvRecord> legend;
    /// The task lanes (`lanes`) by key ("urgent", "doing", "queue").
    QHash<QString, QList<FlowTvRecord>> lanes;
    /// Of `data`:
    QString period;
    QString sideTitle;
    QString tableTitle;
    QList<FlowTvRecord> kpis;
    QList<FlowTvRecord> pipeline;
    QList<FlowTvRecord> tableRows;
    QList<FlowTvRecord> sideRows;

    /// The label of `key`.
    [[nodiscard]] QString t(const QString &key) const { return texts.label(key); }

    [[nodiscard]] static FlowTvPage fromJson(const kjson::Object &answer);
};
