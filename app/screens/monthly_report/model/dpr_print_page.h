#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace area::monthly_report {

/// A choice of the print options' format or language list: what is sent and what is shown.
struct DprPrintOption {
    QString id;
    QString label;
};

/// A department the print may cover.
struct DprPrintDepartment {
    qint64 id = 0;
    QString name;
};

/// The print options' texts (the page's `print`).
struct DprPrintTexts {
    QString title;
    QString note;
    QString formatLabel;
    QList<DprPrintOption> formats;
    QString langLabel;
    QList<DprPrintOption> langs;
    QString all;
    QString none;
    QString includeUnallocated;
    QString selectDepartment;
    QString cancel;
    QString preview;
};

/// What the department performance page gives its print options and the PDF request: the
/// department shown, the page's language, snapshot and period, the departments and the texts.
/// No answer fails: texts read as `str` (a number as its digits, "" for none), a `print` or
/// `period` that is no map reads as an empty one, a `departments`, `formats` or `langs` that is
/// no list reads as empty and their entries that are not maps are skipped, a department id that
/// is no whole number reads as 0. Value type.
struct DprPrintPage {
    /// The department shown as the server wrote it (a whole number or not).
    QString department;
    QString lang;
    QString snapshot;
    QString period;
    QList<DprPrintDepartment> departments;
    DprPrintTexts texts;

    [[nodiscard]] static DprPrintPage fromJson(const kjson::Object &page);
};

} // namespace area::monthly_report
