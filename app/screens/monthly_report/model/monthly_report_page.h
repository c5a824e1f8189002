#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/monthly_report/model/monthly_report_link.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace area::monthly_report {

/// The first text of a department's target field, from the target read by `kjson::sentReal`:
/// rounded to whole digits (halves away from zero; a text that is no number reads 0, so "0");
/// empty when the target is missing or null (none).
[[nodiscard]] QString targetPrefill(std::optional<double> target);

/// A choice of a picker or a filter (`months`, `pdf_langs`, the line list's options): its
/// `value` and `label`.
struct MonthlyReportChoice {
    QString value;
    QString label;

    /// The entries of the list `key` of `page` that are maps (a value that is no list: none).
    [[nodiscard]] static QList<MonthlyReportChoice> listOf(const kjson::Object &page,
                                                           std::string_view key);
};

/// A change badge's figure (a `delta` map): `hasValue` while its `value` is there and not
/// null, `value` its number, `label` its text.
struct MonthlyReportDelta {
    bool hasValue = false;
    double value = 0;
    QString label;

    [[nodiscard]] static MonthlyReportDelta fromJson(const kjson::Object &delta);
};

/// A key figure (an entry of `cards`).
struct MonthlyReportCard {
    QString key;
    QString tone;
    QString label;
    QString valueLabel;
    QString splitLabel;
    MonthlyReportDelta delta;
    /// `lower_is_better` exactly true.
    bool lowerIsBetter = false;
};

/// The override block (`override`): `current` and `prev` exactly true, the rest texts.
struct MonthlyReportOverride {
    bool current = false;
    bool prev = false;
    QString at;
    QString by;
    QString source;
    QString sales;
    QString out;
};

/// A slice of a side panel's donut: `value` its number, `color` the colour text as the
/// server wrote it, `link` the legend line's link map as written (handed whole to the link
/// opener; empty: none).
struct MonthlyReportSlice {
    double value = 0;
    QString color;
    QString label;
    QString valueLabel;
    QString pctLabel;
    MonthlyReportLink link;
};

/// One of a side panel's largest items (an entry of `top`).
struct MonthlyReportTopItem {
    QString name;
    QString dept;
    QString date;
    QString amountLabel;
    QString statusLabel;
    QString statusTone;
};

/// A side panel of money in or out (`in`, `out`).
struct MonthlyReportSide {
    QList<MonthlyReportSlice> slices;
    QList<MonthlyReportTopItem> top;
    QString totalLabel;
    /// The see-all link map as written; empty: none.
    MonthlyReportLink link;

    [[nodiscard]] static MonthlyReportSide fromJson(const kjson::Object &block);
};

/// An entry of an alert list: the overdue and due-soon ones show `name`, `dept`, `amountLabel`
/// and `date`; the low-margin ones `label`, `marginLabel` and their `link` map (as written).
struct MonthlyReportAlert {
    QString name;
    QString dept;
    QString amountLabel;
    QString date;
    QString label;
    QString marginLabel;
    MonthlyReportLink link;
};

/// The alert lists (`alerts.overdue`, `.due_soon`, `.low_margin`).
struct MonthlyReportAlerts {
    QList<MonthlyReportAlert> overdue;
    QList<MonthlyReportAlert> dueSoon;
    QList<MonthlyReportAlert> lowMargin;

    [[nodiscard]] static MonthlyReportAlerts fromJson(const kjson::Object &alerts);
};

/// A department's line of the summary (an entry of `dept_summary.rows`, or its `total`).
/// `achievement` is there while the server's is there and not null (its number);
/// `balance` is the number of `balance` (0 when none); `targetPrefill` the target field's
/// first text (see `targetPrefill`). The links are the maps as written.
struct MonthlyReportDeptRow {
    QString key;
    QString label;
    QString color;
    QString icon;
    QString targetLabel;
    QString targetPrefill;
    /// `target` is there and not null.
    bool hasTarget = false;
    QString inLabel;
    MonthlyReportLink inLink;
    std::optional<double> achievement;
    QString achievementLabel;
    QString outLabel;
    MonthlyReportLink outLink;
    double balance = 0;
    QString balanceLabel;
    QString marginLabel;

    [[nodiscard]] static MonthlyReportDeptRow fromJson(const kjson::Object &row);
};

/// The department summary (`dept_summary`): `has_targets` exactly true.
struct MonthlyReportDeptSummary {
    bool hasTargets = false;
    QList<MonthlyReportDeptRow> rows;
    MonthlyReportDeptRow total;

    [[nodiscard]] static MonthlyReportDeptSummary fromJson(const kjson::Object &block);
};

/// A department of the labour allocation (an entry of `labor_alloc.depts`).
struct MonthlyReportLaborDept {
    QString key;
    QString label;
    QString color;
    QString icon;
    QString weightLabel;
    QString rateLabel;
    QString amountLabel;
};

/// A member of the labour allocation (an entry of `labor_alloc.members`): `weights` its `w`
/// map, each entry as its text (a department it does not name reads "").
struct MonthlyReportLaborMember {
    QString key;
    QString name;
    QHash<QString, QString> weights;
    QString sumLabel;
    QString sinceLabel;
};

/// The labour allocation (`labor_alloc`): `active` exactly true.
struct MonthlyReportLabor {
    bool active = false;
    QList<MonthlyReportLaborDept> depts;
    QList<MonthlyReportLaborMember> members;
    QString weightSumLabel;
    QString rateSumLabel;
    QString amountSumLabel;
    QString totalLabel;

    [[nodiscard]] static MonthlyReportLabor fromJson(const kjson::Object &block);
};

/// The cash flow (`cashflow`): `opening_set` exactly true; `carryover` there while the
/// server's is there and not null (its `value` and `hint` as texts).
struct MonthlyReportCashflow {
    struct Carryover {
        QString value;
        QString hint;
    };
    bool openingSet = false;
    QString openingDate;
    QString sourceLine;
    QString openingLabel;
    QString inLabel;
    QString outLabel;
    QString closingLabel;
    QString openingInput;
    std::optional<Carryover> carryover;

    [[nodiscard]] static MonthlyReportCashflow fromJson(const kjson::Object &block);
};

/// A line of the cost classes or of the expenses: `pct` and `amount` their numbers, `link`
/// the map as written, `delta` the change badge (the expenses only), `deptSplit` the
/// departments an expense is split over (`dept_split`, each `label` and `amount_label`).
struct MonthlyReportCostRow {
    struct Part {
        QString label;
        QString amountLabel;
    };
    QString label;
    QString amountLabel;
    QString pctLabel;
    double pct = 0;
    double amount = 0;
    MonthlyReportLink link;
    MonthlyReportDelta delta;
    QList<Part> deptSplit;
};

/// The cost classes (`cost_class`) and the expenses (`expenses`): their rows, total, the
/// expenses' split note and see-all link map.
struct MonthlyReportCosts {
    QList<MonthlyReportCostRow> rows;
    QString totalLabel;
    QString splitLabel;
    MonthlyReportLink link;

    [[nodiscard]] static MonthlyReportCosts fromJson(const kjson::Object &block);
};

/// A document of the expenses (`id`, `name`, `date` as texts).
struct MonthlyReportDoc {
    QString id;
    QString name;
    QString date;
};

/// The expense documents (`expense_docs`).
struct MonthlyReportDocs {
    QString outsourcingLabel;
    QString personnelLabel;
    QList<MonthlyReportDoc> outsourcing;
    QList<MonthlyReportDoc> personnel;

    [[nodiscard]] static MonthlyReportDocs fromJson(const kjson::Object &block);
};

/// The personnel roster (`personnel`). `version` is the server's value as it came (null when
/// missing), sent back with the roster's save.
struct MonthlyReportPersonnel {
    struct Person {
        QString code;
        QString name;
        QString rule;
        QString gross;
        QString social;
    };
    struct Alloc {
        QString label;
        QString amountLabel;
    };
    QList<Person> roster;
    kjson::Value version;
    QList<Alloc> alloc;
    QString allocTotalLabel;

    [[nodiscard]] static MonthlyReportPersonnel fromJson(const kjson::Object &block);
};

/// The page of "monthly_report_page.php": the month's header, key figures, override, side
/// panels, corrections, alerts and notes, each section whole.
///
/// No answer fails: every text reads as `str` (a number as its digits, "" for none or anything
/// else); the flags (`can_edit`, `confirmed` and the sections' own) count only when exactly
/// true; a section that is no map reads as empty, a list that is no list as none and its
/// entries that are not maps are skipped; `labels` is read whole (a missing label reads "").
/// The figures the client compares or draws are tolerant numbers (`kjson::real`: a JSON
/// number or a text holding one, 0 for anything else). `labor_alloc` and `personnel` are there
/// while the server's are there and not null (one that is no map reads as an empty one). The link
/// maps stay the server's maps (handed whole to the link opener), and so does the roster's
/// `version`. Value type.
struct MonthlyReportPage {
    QString month;
    QString pdfLang;
    bool canEdit = false;
    bool confirmed = false;
    QHash<QString, QString> labels;
    QList<MonthlyReportChoice> months;
    QList<MonthlyReportChoice> pdfLangs;
    QString updatedAt;
    QString updatedBy;
    QList<MonthlyReportCard> cards;
    MonthlyReportOverride override;
    MonthlyReportSide in;
    MonthlyReportSide out;
    MonthlyReportDeptSummary deptSummary;
    std::optional<MonthlyReportLabor> labor;
    MonthlyReportCashflow cashflow;
    MonthlyReportCosts costClass;
    MonthlyReportCosts expenses;
    MonthlyReportDocs docs;
    std::optional<MonthlyReportPersonnel> personnel;
    QString personnelManual;
    MonthlyReportAlerts alerts;
    QString notes;

    /// The label `key`; "" when missing.
    [[nodiscard]] QString t(std::string_view key) const
    {
        return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

    [[nodiscard]] static MonthlyReportPage fromJson(const kjson::Object &page);
};

} // namespace area::monthly_report
