#pragma once

#include "core/json.h"
#include "screens/calendar/model/calendar_resources_page.h"
#include "ui/runtime/screen.h"
#include "ui/theme/tone_map.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class KLoading;
class QScrollArea;
class QToolButton;

/// Dates, texts and colours of the resource booking screen. Pure functions.
namespace kcalres {

/// The screen's text of `key` in `lang` ("jp", "pt", "en", "tl"); the key itself when missing.
[[nodiscard]] QString t(const QString &lang, const QString &key);
/// "03/05/2024 Fri", or "2024年5月3日(金)" in Japanese; a text that is no "YYYY-MM-DD" as it is.
[[nodiscard]] QString dayLabel(const QString &text, const QString &lang);
/// "3/5" (day/month), or "5/3" in Japanese; a text that is no date as it is.
[[nodiscard]] QString shortDay(const QString &text, const QString &lang);
/// "05/2024", or "2024年5月" in Japanese; a text without two "-" parts as it is.
[[nodiscard]] QString monthLabel(const QString &text, const QString &lang);
/// The month one step away from `month` ("YYYY-MM"), or from `day`'s month when `month` does
/// not parse, or from today's when neither does.
[[nodiscard]] QString stepMonth(const QString &month, const QString &day, int direction);
/// The text, ground and border (drawn at 60 %) of a day state.
[[nodiscard]] KToneColors cellColors(const QString &state);
[[nodiscard]] QColor legendColor(const QString &state);
/// The icon name of a resource kind.
[[nodiscard]] QString kindIcon(const QString &kind);
/// The "HH:MM" after a "T" or a space, or "".
[[nodiscard]] QString timeOf(const QString &dateTime);

/// Geometry of a day bar `width` wide over the hours `fromHour` to `toHour` (a `toHour` not
/// after `fromHour` makes a one-hour bar).
struct DayBarGeometry {
    DayBarGeometry(qint64 fromHour, qint64 toHour, qreal width);
    [[nodiscard]] qreal x(qint64 minute) const;
    /// A booking's segment: at least 3 px and at most the bar wide.
    [[nodiscard]] QRectF booking(qint64 startMin, qint64 endMin, qreal height) const;
    /// The hours that get a tick and a label.
    [[nodiscard]] QList<int> ticks() const;
    /// The width greyed out as past (0 for a negative minute).
    [[nodiscard]] qreal past(qint64 nowMin) const;
    /// Left edge of an hour's 28 px label box.
    [[nodiscard]] qreal labelLeft(int hour) const;
    int first = 0;
    int last = 1;
    qreal width = 0;
};

} // namespace kcalres

/// The hour bar of one resource: its bookings, hour ticks, the past greyed out and the hour
/// labels under it. Owned by its card; UI thread.
class KResDayBar final : public QWidget {
    Q_OBJECT
public:
    KResDayBar(QList<ResourceBooking> items, qint64 fromHour, qint64 toHour, qint64 nowMin,
               QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ResourceBooking> m_items;
    qint64 m_from;
    qint64 m_to;
    qint64 m_now;
};

/// The painted cells of the period grid: day heads over one line of cells per resource. A
/// click on a cell emits `drill` with its date; each cell is announced as a button. Owned by
/// the grid's scroll area; UI thread.
class KResGridCanvas final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumn = 49; ///< 46 px and 1.5 px either side
    static constexpr int kHead = 55;   ///< 52 px head and margins
    static constexpr int kRow = 51;    ///< 48 px cell and margins

    explicit KResGridCanvas(CalendarResourcesPage page, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] int cellCount() const;
    /// Where the cell "res-cell-<row key>-<date>" lies; empty when there is none.
    [[nodiscard]] QRect cellRect(const QString &key) const;
    /// The cell at `index` (row-major) as key, rectangle and accessible name.
    struct Cell {
        QString key;
        QString date;
        QRect rect;
        QString name;
    };
    [[nodiscard]] Cell cellAt(int index) const;

Q_SIGNALS:
    void drill(const QString &date);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    CalendarResourcesPage m_page;
    QList<QPoint> m_index; ///< (row, column) of each cell, row-major
};

/// Rooms, vehicles and equipment of the company for a day (hour bars, bookings, notes, free
/// slots), a period (resources by days, coloured by how booked each day is) or a month (one
/// card per resource). The server computes everything from the query the state makes; a cell
/// drills into its day and back returns. A free slot closes the screen with {"start", "end",
/// "rb", "rb_label"}, from which the calendar opens its event form.
///
/// Loads run through `KScreen`: the newest wins; a failed reload keeps the page and shows a
/// red banner. Owned by its navigator page; UI thread.
class CalendarResourcesScreen final : public KScreen {
    Q_OBJECT
public:
    explicit CalendarResourcesScreen(QString focus, QWidget *parent = nullptr);
    ~CalendarResourcesScreen() override;

    struct Back {
        QString mode;
        QString start;
        QString end;
        QString month;
    };

    [[nodiscard]] QString mode() const { return m_mode; }
    [[nodiscard]] QString day() const { return m_day; }
    [[nodiscard]] QString start() const { return m_start; }
    [[nodiscard]] QString end() const { return m_end; }
    [[nodiscard]] QString month() const { return m_month; }
    [[nodiscard]] QString timeFrom() const { return m_timeFrom; }
    [[nodiscard]] QString timeTo() const { return m_timeTo; }
    [[nodiscard]] bool onlyFree() const { return m_onlyFree; }
    [[nodiscard]] const std::optional<Back> &backPoint() const { return m_back; }
    [[nodiscard]] const std::optional<CalendarResourcesPage> &page() const { return m_page; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] kjson::Object query() const;
    [[nodiscard]] bool hasWindow() const;

    void setMode(const QString &mode);
    /// Before the first load: opens in "period" or "month" instead of the day.
    void startIn(const QString &mode);
    void shift(int direction);
    void goToday();
    void useShortcut(const ResourceShortcut &shortcut);
    void drill(const QString &date);
    /// Returns to the period or month of the back point; false without one.
    bool goBack();
    void toggleKind(const QString &kind);
    /// Sets one end of the time window as the picker would ("HH:MM").
    void setTime(bool start, const QString &time);
    void clearWindow();
    void setOnlyFree(bool on);
    void pickSlot(const ResourceRow &row, const ResourceSlot &slot);
    QCoro::Task<void> pickDate();
    QCoro::Task<void> pickRange();
    QCoro::Task<void> pickTime(bool start);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;

private:
    void apply(CalendarResourcesPage page);
    void render();
    void syncBusy();
    [[nodiscard]] QString tx(const char *key) const;
    [[nodiscard]] QString language() const;
    QWidget *modeBar();
    QWidget *navBlock();
    QWidget *filters();
    QWidget *errorBanner();
    QWidget *legend();
    QWidget *dayRows();
    QWidget *periodGrid();
    QWidget *monthCards();
    QWidget *emptyState(const QString &text, const QString &icon, const QString &key);

    QString m_mode = QStringLiteral("day");
    QString m_day;
    QString m_start;
    QString m_end;
    QString m_month;
    QStringList m_kinds;
    QString m_timeFrom;
    QString m_timeTo;
    bool m_onlyFree = false;
    std::optional<Back> m_back;
    std::optional<CalendarResourcesPage> m_page;
    QString m_error;
    bool m_backInstalled = false;

    KLoading *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<QToolButton> m_prev;
    QPointer<QToolButton> m_next;
};
