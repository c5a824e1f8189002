#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

/// One task of the day's cleaning rota. Texts are read as they come (a number as its digits, a
/// missing member or another kind as ""); the flags only as the literal true; `departments` as
/// the text members of its list; `people` as the names of its map entries; `photos` by the
/// tolerant number rule (a text that reads as a number counts, anything else is 0).
struct CleaningTask {
    QString scheduleId;
    QString title;
    QString time;
    QString area;
    QStringList departments;
    QString statusLabel;
    QString instructions;
    QStringList people;
    double photos = 0;
    QString myReport;
    QString actionLabel;
    bool done = false;
    bool mine = false;
    bool municipal = false;
    bool rotation = false;

    [[nodiscard]] static CleaningTask fromJson(const kjson::Object &task);
};

/// One member of the rota and whether they have done their part.
struct CleaningMember {
    QString name;
    bool done = false;
};

/// The cleaning rota (`cleaning_page.php`) as the screen reads it: the title and texts, whether
/// the user has a department, the progress (`done` / `total` when `total` is above 0, else 0;
/// both by the tolerant number rule), the tasks, the team and the labels the confirmation sheet
/// reads (a `labels` that is not a map reads as none). Lists of another kind read as none and
/// their entries that are not maps are skipped. Value type.
struct CleaningPage {
    QString title;
    bool hasDepartment = false;
    QString noDepartmentMessage;
    QString progressLabel;
    QString department;
    QString help;
    double progress = 0;
    QList<CleaningTask> tasks;
    QList<CleaningMember> team;
    kjson::Labels labels;

    [[nodiscard]] static CleaningPage fromJson(const kjson::Object &answer);
};
