#pragma once

#include "core/json.h"
#include "screens/organisation/model/org_common.h"

#include <QList>
#include <QString>

#include <utility>

/// One person of the staff list, as the row and the card show them. Texts are read as they
/// come (a number as its digits, a missing member or another kind as ""); `id` as a whole
/// number (0 when it does not read); `active` only as the literal true.
struct StaffPerson {
    qint64 id = 0;
    QString name;
    QString kana;
    QString photo;
    QString code;
    QString codeLabel;
    QString department;
    QString statusLabel;
    bool active = false;
    QString phone;
    QString email;
    QString webUrl;

    /// "<code_label>: <code>", with "-" for an empty code.
    [[nodiscard]] QString codeLine() const;

    [[nodiscard]] static StaffPerson fromJson(const kjson::Object &person);
};

/// One page of the staff list (`staff_page.php`) as the screen reads it: the title, the filter
/// captions of `labels`, the status segments (value, label), the departments (label, id), the
/// counters, the paging and the people. `page` and `total_pages` read as whole numbers, 1 when
/// missing; lists of another kind read as none and entries that are not maps are skipped.
/// Value type.
struct StaffPage {
    QString title;
    QString searchLabel;
    QString statusLabel;
    QString departmentLabel;
    QList<std::pair<QString, QString>> statuses;
    QList<std::pair<QString, qint64>> departments;
    QList<OrgStat> stats;
    qint64 page = 1;
    qint64 totalPages = 1;
    QList<StaffPerson> items;

    /// Whether another page follows: `page` below `total_pages`.
    [[nodiscard]] bool hasMore() const { return page < totalPages; }

    [[nodiscard]] static StaffPage fromJson(const kjson::Object &answer);
};
