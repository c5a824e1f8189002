#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/dpr_block.h"
#include "screens/monthly_report/model/dpr_print_page.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>

namespace area::monthly_report {

/// The period a dashboard page shows (`period`): texts as written, `isToday` exactly true.
struct DprPeriod {
    QString mode;
    QString value;
    QString range;
    QString status;
    QString date;
    QString month;
    QString year;
    QString from;
    QString last;
    bool isToday = false;
};

/// A mode chip (an entry of `modes`).
struct DprMode {
    QString id;
    QString label;
};

/// A department tab (an entry of `departments`): `id` as written and `number` its whole number
/// (0 when it is none).
struct DprDepartmentTab {
    QString id;
    qint64 number = 0;
    QString label;
    QString tone;
    QString icon;
};

/// A collapsible section under the blocks (`unallocated`, `guide`): there while the server's
/// is a map with members; its title, its notes in order and the blocks it holds.
struct DprAccordion {
    bool shown = false;
    QString title;
    QStringList notes;
    QList<DprBlock> blocks;
};

/// The page of "department_performance_page.php": one department over one period.
///
/// No answer fails: texts read as `str` (a number as its digits, "" for none or anything
/// else); `period`, `nav` and its targets, `labels`, `unallocated` and `guide` that are no maps
/// read as empty, `modes`, `departments` and `blocks` that are no lists as none and their
/// entries that are not maps are skipped. A navigation target (`nav.prev`, `.next`, `.today`)
/// is its members as query texts. `blocks` (and an accordion's) are read into `DprBlock`s, each
/// by the rules of its kind. `texts` are the labels read once, which the blocks and the key
/// figures' dialog draw with. `print` is what the print options read. Value type.
struct DepartmentPerformancePage {
    QString title;
    QString subtitle;
    QString snapshot;
    /// The department shown as the server wrote it.
    QString department;
    QString generated;
    DprPeriod period;
    QList<DprMode> modes;
    kjson::Object navPrev;
    kjson::Object navNext;
    kjson::Object navToday;
    /// `nav.today.date`.
    QString todayDate;
    QList<DprDepartmentTab> departments;
    QHash<QString, QString> texts;
    QList<DprBlock> blocks;
    /// `unallocated`: its `note`, then its blocks that are no accordions.
    DprAccordion unallocated;
    /// `guide`: its `text` and `method` as notes.
    DprAccordion guide;
    DprPrintPage print;

    /// The label `key`; "" when missing.
    [[nodiscard]] QString t(std::string_view key) const
    {
        return texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

    [[nodiscard]] static DepartmentPerformancePage fromJson(const kjson::Object &page);
};

/// A navigation target as query parameters: every member of a map as its text (`str`), in
/// order; anything else gives none.
[[nodiscard]] kjson::Object dprTarget(const kjson::Value *value);

} // namespace area::monthly_report
