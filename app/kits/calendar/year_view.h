#pragma once

#include "kits/calendar/calendar.h"

#include <QDate>
#include <QHash>
#include <QRectF>
#include <QScrollArea>
#include <QSet>

#include <functional>

/// What the year view shows: the twelve months of `year`, each day shaded by its count of
/// items.
struct KCalYearInputs {
    int year = 0;
    QHash<QString, int> yearCounts; ///< by "YYYY-MM-DD"; a missing day counts 0
    KCalLabels labels;
    QDate today;
    QHash<QString, KCalDayMark> marks; ///< by "YYYY-MM-DD"
    QSet<int> workdays{1, 2, 3, 4, 5};
    std::function<void(QDate)> onDay;
    std::function<void(QDate)> onMonth; ///< with the month's 1st
};

/// How the year view lays out its months for a width: narrow below 640 px (gaps of 10 px,
/// months nominally 156 px, day cells 21 px), otherwise gaps of 26, months of 232, cells of
/// 28; as many months per row as fit between 16 px margins, at least one. Pure.
struct KCalYearGeometry {
    static constexpr int kMargin = 16;
    bool narrow = false;
    int gap = 26;
    int perRow = 1;
    qreal monthWidth = 0;
    int cell = 28;

    [[nodiscard]] static KCalYearGeometry of(int width);
};

/// The number of week rows (Sunday to Saturday) a month's table needs: four to six.
[[nodiscard]] int kcalMonthWeekRows(int year, int month);
/// The shade of a day with `count` items: none (invalid) for 0, then three steps of blue.
[[nodiscard]] QColor kcalDensityShade(int count);

/// The calendar's year: twelve small month tables whose days are shaded by their number of
/// items, with today, holidays and working-day marks, a total under each month and a legend
/// below; the page scrolls. Tapping a day runs `onDay`, a month's name `onMonth`; a marked or
/// busy day shows a tool tip after 400 ms. Owned by its parent; UI thread.
class KCalYearView final : public QScrollArea {
    Q_OBJECT
public:
    explicit KCalYearView(KCalYearInputs inputs, QWidget *parent = nullptr);

    void setInputs(KCalYearInputs inputs);
    [[nodiscard]] const KCalYearInputs &inputs() const { return m_inputs; }
    [[nodiscard]] KCalYearGeometry geometryNow() const { return m_geometry; }

    /// The painted page (view key "cal-year-page") and, in its coordinates, where a month's
    /// table lies, its tappable name and a day's circle.
    [[nodiscard]] QWidget *page() const;
    [[nodiscard]] QRectF monthRect(int month) const;
    [[nodiscard]] QRectF nameRect(int month) const;
    [[nodiscard]] QRectF dayRect(QDate day) const;
    /// The tool tip text of a day (empty: none).
    [[nodiscard]] QString tipOf(QDate day) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Page;
    void relayout();

    KCalYearInputs m_inputs;
    KCalYearGeometry m_geometry;
    Page *m_page;
};
