#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// One key figure of the finance overview: the amount in yen and the number of payments.
struct FinanceFigure {
    double amount = 0;
    qint64 count = 0;

    [[nodiscard]] static FinanceFigure fromJson(const kjson::Object &figure);
};

/// One payment due soon. `dueDate` as sent. Value type.
struct FinanceUpcoming {
    QString dueDate;
    QString counterpart;
    QString title;
    double amount = 0;

    [[nodiscard]] static FinanceUpcoming fromJson(const kjson::Object &item);
};

/// The answer of the finance overview (`finance.php`). Nothing fails the load: the figures
/// `overdue`, `next_7` and `next_30` that are not maps read as zero, `upcoming` that is not a
/// list as none (its entries that are not maps skipped). Amounts and counts are JSON numbers
/// only: a number in text, a flag and anything else reads as 0; an amount as it is, a count cut
/// to its integer part and held within ±9·10¹⁸ (so a huge count stays positive). Texts as they
/// come (a number as its digits, another kind as ""). Value type.
struct FinancePage {
    FinanceFigure overdue;
    FinanceFigure next7;
    FinanceFigure next30;
    qint64 approvalsPending = 0;
    QList<FinanceUpcoming> upcoming;
    QString webUrl;

    [[nodiscard]] static FinancePage fromJson(const kjson::Object &answer);
};
