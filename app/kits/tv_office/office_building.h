#pragma once

// Three small pictures of the office's V3 screen: the loading screen's building whose sixteen
// windows light up with the boot, the hour-by-hour activity chart of the detail window, and a
// character's face cut out of the sprite atlas for the round avatars. Each is drawn from its
// inputs alone; none keeps state between paints. UI thread (fonts).

#include "kits/tv_office/tv_office_style.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace ai_office {

/// The UI scale of the V3 screen at a layout size: min(width, 1.6 × height) / 1100 held within
/// 0.72 and 1.25 (1 for a size that is not a number).
[[nodiscard]] double v3UiScale(QSizeF size);

// --- The building ----------------------------------------------------------------------------

/// The lit windows of the building at a boot progress: fill × 16 rounded, within 0..16; a fill
/// that is not a finite number lights none.
[[nodiscard]] int v3BuildingLit(double fill);
/// The building's parts in a square of `side` (unit u = side / 16).
struct AiOfficeBuildingParts {
    QRectF body;
    QRectF roof;
    /// The sixteen windows, row by row from the top left.
    QList<QRectF> windows;
};
[[nodiscard]] AiOfficeBuildingParts v3BuildingParts(double side);
/// Paints the building into the square of `side` at `origin`.
void paintV3Building(QPainter &painter, QPointF origin, double side, double fill);

namespace building {
using tv_office_style::building_body::kBody;
using tv_office_style::building_body::kDark;
using tv_office_style::building_body::kLit;
using tv_office_style::building_body::kRoof;
} // namespace building

// --- The hours chart -------------------------------------------------------------------------

/// One series of the hours chart: its legend label and its counts for the hours 0 to 23.
struct AiOfficeHoursRow {
    QString label;
    QList<int> counts;
    [[nodiscard]] qint64 total() const;
};

/// One bar of the chart, in the chart's pixels, in straight ARGB.
struct AiOfficeHoursBar {
    int row = 0;
    int hour = 0;
    QRectF rect;
    QRgb colour = 0;
};

/// The chart's drawing of `rows` at `width` (54 px per row, the hour ticks below): every bar,
/// every legend text ("■ " comes before it in the row's colour), the base lines' heights and
/// the present hour's column centre.
struct AiOfficeHoursLayout {
    double columnWidth = 0;
    double barWidth = 0;
    int greatest = 1;
    QList<AiOfficeHoursBar> bars;
    QStringList legends;
    QList<double> baseLines;
    double nowX = 0;
};
[[nodiscard]] AiOfficeHoursLayout v3HoursLayout(const QList<AiOfficeHoursRow> &rows, int nowHour,
                                                double width);
/// The colour of row `index`: blue, orange and green in turn.
[[nodiscard]] QRgb v3HoursColour(int index);
/// Paints the chart of `rows` into `size` (at the painter's origin).
void paintV3Hours(QPainter &painter, QSizeF size, const QList<AiOfficeHoursRow> &rows, int nowHour);
/// The rows the chart keeps: those with exactly 24 counts.
[[nodiscard]] QList<AiOfficeHoursRow> v3HoursKept(const QList<AiOfficeHoursRow> &rows);
/// The chart's name for screen readers: each row's label, ": " and its total, joined by " · ".
[[nodiscard]] QString v3HoursName(const QList<AiOfficeHoursRow> &rows);

/// The hours chart as a widget: it keeps the rows of exactly 24 counts, shows only when some
/// count is above 0 (hidden otherwise), is 54 px per row plus 18 px high, any width, and is
/// named for screen readers by `v3HoursName`. The present hour is Japan's (UTC + 9 h) unless
/// set.
class AiOfficeHoursChart final : public QWidget {
public:
    explicit AiOfficeHoursChart(QWidget *parent = nullptr);
    void setRows(const QList<AiOfficeHoursRow> &rows);
    [[nodiscard]] const QList<AiOfficeHoursRow> &rows() const { return m_rows; }
    /// The hour shown as present; −1 (the default) takes Japan's hour at each paint.
    void setNowHour(int hour);
    [[nodiscard]] int nowHour() const;
    /// There is something to show.
    [[nodiscard]] bool hasActivity() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<AiOfficeHoursRow> m_rows;
    int m_nowHour = -1;
};

// --- The sprite face -------------------------------------------------------------------------

/// The atlas part of a character frame's face: 12 × 13 px at (x + 2, y), the upper half of
/// the 16 × 26 frame with 2 px trimmed each side.
[[nodiscard]] QRect v3FaceSource(const QRect &cell);
/// Where the face goes in a `box`: from (0.06 w, 0.1 h), 0.88 w wide and 0.95 h high (it runs
/// past the bottom; the round avatar clips it).
[[nodiscard]] QRectF v3FaceTarget(const QRectF &box);
/// Paints the face of the frame `cell` of `atlas` into `box` without filtering (the pixels
/// stay sharp). Nothing for a null atlas or an empty cell.
void paintSpriteFace(QPainter &painter, const QImage &atlas, const QRect &cell, const QRectF &box);

} // namespace ai_office
