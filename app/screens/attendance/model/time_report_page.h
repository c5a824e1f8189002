#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// One day of the time report: its heading, status pill (label, CSS colour, icon name), the
/// punched, task and gap times as the server writes them, the gap in minutes, the
/// justification's texts and whether the day may be justified. `source` is the day as the
/// server sent it, handed on to the day justification (which reads it itself). Value type.
struct TimeReportDay {
    QString label;
    QString status;
    QString statusLabel;
    QString statusColor;
    QString statusIcon;
    QString ponto;
    QString task;
    QString gap;
    qint64 gapMin = 0;
    QString just;
    QString acceptedBy;
    bool canJustify = false;
    qint64 justifiedMin = 0;
    QString target;
    kjson::Object source;

    [[nodiscard]] static TimeReportDay fromJson(const kjson::Object &day);
};

/// The words of the time report's figures and day cards ("" for one the answer lacks).
struct TimeReportLabels {
    QString ponto;
    QString task;
    QString gap;
    QString toExplain;
    QString underReview;
    QString acceptedHours;
    QString pending;
    QString accepted;
    QString empty;
    QString justify;
    QString justified;
};

/// The answer of the time report (`time_report_page.php`). No answer fails the load: texts read
/// as `kjson::str` does (a number as its digits, anything else missing as ""), flags only as the
/// literal true, minutes and counts (`gap_min`, `justified_min`, `pending`, `accepted`) as JSON
/// numbers cut to whole numbers (else 0), and `threshold_min` likewise but 60 when it is no
/// number. `totals.to_explain` present and not null switches the figures to the review ones.
/// Blocks and lists of another kind read as empty and days that are not maps are skipped.
/// `labels` and `categories` are also kept as sent, free-form blocks handed on to the day
/// justification. Value type.
struct TimeReportPage {
    QString month;
    QString prevMonth;
    QString nextMonth;
    QString title;
    QString subtitle;
    QString webUrl;
    bool csvExport = false;
    qint64 thresholdMin = 60;
    TimeReportLabels labels;
    struct Totals {
        QString ponto;
        QString task;
        QString gap;
        bool hasToExplain = false;
        QString toExplain;
        QString underReview;
        QString acceptedHours;
        qint64 pending = 0;
        qint64 accepted = 0;
    } totals;
    QList<TimeReportDay> days;
    kjson::Object labelsSource;
    kjson::Array categoriesSource;

    [[nodiscard]] static TimeReportPage fromJson(const kjson::Object &answer);
};
