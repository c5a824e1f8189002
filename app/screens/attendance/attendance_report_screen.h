#pragma once

#include "core/json.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/model/attendance_report_page.h"
#include "ui/kit/record_row.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QString>

#include <optional>

class KAppBar;
class KRecordListView;
class QScrollArea;

/// The monthly attendance report, a view of `attendance_report_page.php` in the view the
/// server chooses: a list of people with their month figures (filtered by category), or one
/// person's month with the commute map and a row per day. A person of the list opens the same
/// screen for that person; the arrows move between months up to the current one.
///
/// Loads are numbered by the screen's tickets (a superseded load drops its answer); the page,
/// once loaded, stays while later loads fail. Owned by its navigator; UI thread.
class AttendanceReportScreen final : public KScreen {
    Q_OBJECT
public:
    /// `target`: one person ("staff:5"), or empty for what the server shows the user;
    /// `month`: "YYYY-MM", or empty for the server's month.
    explicit AttendanceReportScreen(QString target, QString month = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<AttendanceReportPage> &reportPage() const { return m_page; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] const QString &month() const { return m_month; }
    [[nodiscard]] const QString &category() const { return m_category; }
    /// The page's query: `month`, `target`, `category`, each only when not empty.
    [[nodiscard]] kjson::Object pageQuery() const;
    /// Opens another month (empty: the server's month).
    void go(const QString &month);
    void chooseCategory(const QString &key);

    /// The list view's tiles.
    [[nodiscard]] static QList<AttFigure> listFigures(const AttendanceReportPage &page);
    /// The detail view's tiles.
    [[nodiscard]] static QList<AttFigure> detailFigures(const AttendanceReportPage &page);
    /// The travel tile, when the amount is a JSON number, the label is not blank and the amount
    /// is above 0 or the month has an event day.
    [[nodiscard]] static std::optional<AttFigure> travelFigure(const AttendanceReportPage &page,
                                                               bool eventDays);
    /// One person's row of the list view.
    [[nodiscard]] static KRecordRowData personRow(const AttendanceReportPerson &person,
                                                  const AttendanceReportLabels &labels, int index);
    /// A person's initial: the first code point of the name, "?" when empty.
    [[nodiscard]] static QString initial(const QString &name);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    QWidget *body();
    QWidget *listView(const AttendanceReportPage &page);
    QWidget *detailView(const AttendanceReportPage &page);
    QWidget *dayRow(const AttendanceReportDay &row, const AttendanceReportLabels &labels,
                    int index);
    void openPerson(int index);
    void fitList();

    QString m_target;
    QString m_month;
    QString m_category;
    std::optional<AttendanceReportPage> m_page;
    /// The load cycle's number of the load whose page is shown: the map panel's reload token.
    int m_shownLoad = 0;
    KAppBar *m_bar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<KRecordListView> m_people;
    QPointer<QWidget> m_commute;
};
