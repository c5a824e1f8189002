#pragma once

#include "core/json.h"
#include "kits/tv_boards/model/boards_model_style.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tvb {

/// An entry of one of the flow board's lists (key figures, side bars, table rows, route and
/// portfolio cards, lane tasks, the strip's steps, the gauge's legend): each entry reads the
/// members it shows. Texts read as `textOrJson`; `progress` and `value` as numbers read as
/// numbers or texts holding one (0 otherwise).
struct FlowItem {
    QString tone;
    QString icon;
    QString label;
    /// `value` as text (what the pieces show) and as the number a step's bar is measured by.
    QString value;
    double amount = 0;
    QString note;
    QString title;
    QString meta;
    QString code;
    QString status;
    QString unit;
    QString text;
    double progress = 0;

    [[nodiscard]] static FlowItem fromJson(const kjson::Object &item);
};

/// The flow board's map (any `kind` no other board claims): the body's layout word `panel`,
/// the header's `meta` (code, icon, title, subtitle, accent) and period, the texts `copy`, the
/// panels' titles `sections`, the lists the layouts draw and the gauge's figures. No map fails:
/// texts read as `textOrJson` (a number as its digits, a list or map as its JSON, "" for none or
/// null); `meta`, `copy`, `sections` and `lanes` that are no maps read as empty ones; lists
/// that are no lists read as empty and their entries that are not maps are skipped; numbers
/// read as numbers or texts holding one (0 otherwise). The accent is `meta.accent` as an
/// optional "#" and six hexadecimal digits, else blue 0xFF2563EB. Value type.
struct FlowPage {
    QString panel;
    QString period;
    QString updated;
    QString code;
    QString icon;
    QString title;
    QString subtitle;
    QColor accent{boards_model_style::kAccentRoyalBlue};
    /// The board's texts, a missing one reading "" (`text`).
    QHash<QString, QString> copy;
    /// The members of `sections` that are lists, as the text form of each item (null as "null").
    QHash<QString, QStringList> sections;
    QList<FlowItem> kpis;
    QList<FlowItem> side;
    QList<FlowItem> rows;
    QList<FlowItem> steps;
    QList<FlowItem> legend;
    /// The task lanes by name ("urgent", "doing", "queue").
    QHash<QString, QList<FlowItem>> lanes;
    double coverage = 0;
    QString coverageText;
    QString coverageLabel;

    [[nodiscard]] QString text(const char *key) const { return copy.value(QLatin1String(key)); }
    /// The texts of the section `name`, the pair of empty texts when it is no list.
    [[nodiscard]] QStringList section(const char *name) const;

    [[nodiscard]] static FlowPage fromJson(const kjson::Object &map);
};

} // namespace tvb
