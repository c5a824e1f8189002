#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

/// A manager or member of a department: name, photo, and for members their role and kind.
struct DepartmentPerson {
    QString name;
    QString photo;
    QString role;
    QString type;
};

/// One department of the page. Texts are read as they come (a number as its digits, a missing
/// member or another kind as ""); `depth` and the counts as whole numbers (0 when they do not
/// read); `active` only as the literal true; `emails` and `path` as the text members of their lists
/// (others skipped); `children` as the text of every entry (an entry of another kind as "").
struct DepartmentRow {
    QString id;
    QString name;
    QString parent;
    QStringList emails;
    qint64 depth = 0;
    bool active = false;
    QList<DepartmentPerson> managers;
    QStringList path;
    QStringList children;
    qint64 tickets = 0;
    qint64 staff = 0;
    qint64 outsourced = 0;
    QString costLimit;
    QString revenueGoal;
    QString editUrl;
    QList<DepartmentPerson> members;

    /// The e-mail line: the first address, " +<n>" for the further ones; empty without any.
    [[nodiscard]] QString emailLine() const;
    /// The indent of the name cell: 14 pixels per depth level (none at 0 or less).
    [[nodiscard]] int indent() const;

    [[nodiscard]] static DepartmentRow fromJson(const kjson::Object &row);
};

/// The departments page (`departments_page.php`) as the screen reads it: its label table `t`,
/// the totals of `kpis` ("0" for an empty total; the cost limit and revenue goal only when
/// `kpis` holds them with a value that is not null), the add and web addresses and the rows.
/// `kpis` and `t` that are not maps read as empty, `rows` that is not a list as none, and
/// entries that are not maps are skipped. Value type.
struct DepartmentsPage {
    kjson::Labels texts;
    QString total;
    QString active;
    QString structure;
    std::optional<QString> costLimit;
    std::optional<QString> revenueGoal;
    QString newUrl;
    QString webUrl;
    QList<DepartmentRow> rows;

    [[nodiscard]] QString t(QStringView key) const { return texts.label(key); }

    [[nodiscard]] static DepartmentsPage fromJson(const kjson::Object &answer);
};
