#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// One category a block may be justified with: its key, label and icon name.
struct JustifyDayCategory {
    QString key;
    QString label;
    QString icon;
};

/// What the justification of one day is opened with, read once from the time report's day
/// record, labels and categories as sent. Nothing fails: a missing or broken member reads as
/// empty. Texts read as `kjson::str` does (a number as its digits); `target_min` as a JSON
/// number cut to a whole number and clamped to the int range (anything else 0). `labels` is a
/// texts map (missing texts read as ""), its `errors` map the messages by error code.
/// Categories that are not maps are skipped. Value type.
struct JustifyDayInput {
    QString label;
    QString day;
    int targetMinutes = 0;
    QString statusLabel;
    QString statusColor;
    QString ponto;
    QString task;
    QString target;
    QHash<QString, QString> labels;
    QHash<QString, QString> errors;
    QList<JustifyDayCategory> categories;

    [[nodiscard]] static JustifyDayInput fromJson(const kjson::Object &day,
                                                  const kjson::Object &labels,
                                                  const QList<kjson::Object> &categories);
};

/// One recorded block of the day: its category, minutes and note.
struct JustifyDayBlock {
    QString category;
    int minutes = 30;
    QString note;
};

/// The blocks already recorded for one day (`time_report_page.php`, action `day`). No answer
/// fails the load. `blocks` that is no list reads as none, and its entries that are not maps
/// are skipped; texts read as `kjson::str` does. A block's `minutes` is a JSON number cut to a
/// whole number and clamped to the int range; 30 when missing, null, of another type or not
/// finite, and 0 for a number beyond 64 bits. Value type.
struct JustifyDayPage {
    QList<JustifyDayBlock> blocks;

    [[nodiscard]] static JustifyDayPage fromJson(const kjson::Object &answer);
};

/// The answer to saving a day's blocks: whether it was taken (`ok`, only the literal true),
/// whether only part of the time was justified (`partial`, the same) with the minutes left
/// (`remaining`, a JSON number's whole part, else 0), and the error code of a refusal (as
/// `kjson::str` reads it). Nothing fails. Value type.
struct JustifyDaySaved {
    bool ok = false;
    bool partial = false;
    qint64 remainingMinutes = 0;
    QString error;

    [[nodiscard]] static JustifyDaySaved fromJson(const kjson::Object &answer);
};
