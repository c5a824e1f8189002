#pragma once

#include "core/json.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/month_sheet_page.h"
#include "ui/kit/record_row.h"

#include <QList>
#include <QString>
#include <QWidget>

/// The signed-in user's month as the punch clock last loaded it: four totals, the event travel
/// allowance when the month has one, and one line per day (latest first) with the punch times,
/// lateness, overtime, an event note and the worked time. It reads the attendance answer it is
/// given once into a `MonthSheetPage`, draws it and asks the server for nothing; it has no state
/// of its own. Owned by its navigator;
/// UI thread.
class MonthSheetScreen final : public QWidget {
    Q_OBJECT
public:
    explicit MonthSheetScreen(kjson::Object attendancePage, QWidget *parent = nullptr);

    /// "<month text> · <month>".
    [[nodiscard]] static QString title(const MonthSheetPage &page);
    /// The totals' tiles, then the travel tile when it applies.
    [[nodiscard]] static QList<AttFigure> figures(const MonthSheetPage &page);
    /// One row per usable day, the last day of the answer first.
    [[nodiscard]] static QList<KRecordRowData> rows(const MonthSheetPage &page);
};
