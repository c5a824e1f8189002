// The V3 screen's small pictures: the loading building, the hours chart and the sprite face.
#include "kits/tv_office/office_building.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office/tv_office_type.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ai_office {

namespace {

// Turns plain inputs into small pictures in two stages: one function works out rectangles, texts
// and colours, and a painter function then fills them, so geometry can be read without a painter.
// The building goes through v3BuildingParts and v3BuildingLit, the chart through v3HoursLayout.
// The chart widget filters its rows once in setRows, then hands them to paintV3Hours at each paint
// together with the hour. A row's index ties together its base line, legend and colour. The row
// height is shared by the layout, the painter and the widget's height, so these change together.
constexpr double kRowHeight = 54;
// Bars stand on this line and are at most 30 px high, so they reach up to 18 px below the row's
// top, where the legend sits; 6 px stay free beneath.
constexpr double kBaseOffset = 48;
// Strip under the last row for the hour labels. The widget adds it to its height, so two rows give
// 2 × 54 + 18 = 126 px.
constexpr double kTicksHeight = 18;
using tv_office_style::building::kHoursBase;
using tv_office_style::building::kHoursNow;
using tv_office_style::building::kHoursText;
using tv_office_style::building::kHoursTick;

QColor argb(QRgb colour)
{
    return QColor::fromRgba(colour);
}

int japanHour()
{
    return QDateTime::currentDateTimeUtc().addSecs(9 * 3600).time().hour();
}

} // namespace

double v3UiScale(QSizeF size)
{
    // A 1000 × 700 view takes its width, as 1.6 × 700 is 1120: 1000 / 1100 is about 0.91. A 1920 ×
    // 1080 view gives 1.57 and is held at 1.25.
    const double raw = std::min(size.width(), 1.6 * size.height()) / 1100;
    if (!std::isfinite(raw))
        return 1;
    return std::clamp(raw, 0.72, 1.25);
}

// --- The building ----------------------------------------------------------------------------

int v3BuildingLit(double fill)
{
    // This check comes first because converting a NaN to int is undefined; an infinite fill also
    // lights nothing.
    if (!std::isfinite(fill))
        return 0;
    // Rounding goes to the nearest window: 0.03 gives 0.48 and lights none, 0.04 gives 0.64 and
    // lights one. Clamping before the conversion keeps huge values within int.
    return int(std::clamp(std::round(fill * 16), 0.0, 16.0));
}

AiOfficeBuildingParts v3BuildingParts(double side)
{
    const double u = side / 16;
    AiOfficeBuildingParts parts;
    parts.body = QRectF(QPointF(2 * u, 3 * u), QPointF(14 * u, 15 * u));
    // The roof juts out one unit on both sides and overlaps the body by 0.2 units, so it has to be
    // painted after the body.
    parts.roof = QRectF(QPointF(u, 2 * u), QPointF(15 * u, 3.2 * u));
    for (int j = 0; j < 4; ++j) {
        // Windows are 1.6 units wide with a gap of one unit. Appending row by row matters:
        // paintV3Building lights the list from its front.
        for (int k = 0; k < 4; ++k)
            parts.windows.append(QRectF((3 + 2.6 * k) * u, (4.2 + 2.6 * j) * u, 1.6 * u, 1.6 * u));
    }
    return parts;
}

void paintV3Building(QPainter &painter, QPointF origin, double side, double fill)
{
    const AiOfficeBuildingParts parts = v3BuildingParts(side);
    const int lit = v3BuildingLit(fill);
    painter.save();
    painter.translate(origin);
    // The unit is fractional unless the side is a multiple of 16; without antialiasing the edges
    // still land on whole pixels instead of blurring.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(parts.body, argb(building::kBody));
    painter.fillRect(parts.roof, argb(building::kRoof));
    // With 5 lit, the top row and the first window of the second row are bright.
    for (int i = 0; i < parts.windows.size(); ++i)
        painter.fillRect(parts.windows.at(i), argb(i < lit ? building::kLit : building::kDark));
    painter.restore();
}

// --- The hours chart -------------------------------------------------------------------------

qint64 AiOfficeHoursRow::total() const
{
    qint64 sum = 0;
    for (int count : counts)
        sum += count;
    return sum;
}

QRgb v3HoursColour(int index)
{
    // The remainder of a negative number is negative in C++, so 3 is added before the second one:
    // index −1 becomes 2, not an access before the array.
    return tv_office_style::building::kHoursSeries[((index % 3) + 3) % 3];
}

AiOfficeHoursLayout v3HoursLayout(const QList<AiOfficeHoursRow> &rows, int nowHour, double width)
{
    AiOfficeHoursLayout out;
    // At 480 px a column is 20 px and a bar 14 px, with 3 px free on either side. Narrow columns
    // still get a bar of 2 px.
    out.columnWidth = width / 24;
    out.barWidth = std::max(out.columnWidth - 6, 2.0);
    for (const AiOfficeHoursRow &row : rows) {
        // One maximum serves all rows, so bar heights compare across rows. It starts at 1, which
        // keeps the division below away from zero.
        for (int count : row.counts)
            out.greatest = std::max(out.greatest, count);
    }
    for (int j = 0; j < rows.size(); ++j) {
        const AiOfficeHoursRow &row = rows.at(j);
        const double base = kRowHeight * j + kBaseOffset;
        out.baseLines.append(base);
        out.legends.append(row.label + QStringLiteral(" · ") + QString::number(row.total()));
        const QRgb colour = v3HoursColour(j);
        // Rows are not filtered here, so a short row ends early and counts past the 24th are left
        // out.
        for (int k = 0; k < std::min<qsizetype>(row.counts.size(), 24); ++k) {
            const int v = row.counts.at(k);
            if (v <= 0)
                continue;
            // With a greatest count of 200, a count of 50 gives 7.5 px, while 5 would give 0.75 px
            // and is raised to 3 px so that it stays visible.
            const double h = std::max(double(v) / out.greatest * 30, 3.0);
            // Hours after the present one keep the row's colour but get alpha 89, about 35 %.
            const QRgb shown =
                k > nowHour ? qRgba(qRed(colour), qGreen(colour), qBlue(colour), 89) : colour;
            out.bars.append(
                {j, k, QRectF(k * out.columnWidth + 3, base - h, out.barWidth, h), shown});
        }
    }
    out.nowX = nowHour * out.columnWidth + out.columnWidth / 2;
    return out;
}

void paintV3Hours(QPainter &painter, QSizeF size, const QList<AiOfficeHoursRow> &rows, int nowHour)
{
    const AiOfficeHoursLayout layout = v3HoursLayout(rows, nowHour, size.width());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont base = vaduFont(tv_office_type::kHoursRowPx, 600);
    painter.setFont(base);
    const QFontMetricsF metrics(base);
    for (int j = 0; j < rows.size(); ++j) {
        const double top = kRowHeight * j;
        // The legend: the square in the row's colour, then label and total.
        const QString square = QStringLiteral("■ ");
        painter.setPen(argb(v3HoursColour(j)));
        painter.drawText(QPointF(0, top + metrics.ascent()), square);
        const double after = metrics.horizontalAdvance(square);
        painter.setPen(argb(kHoursText));
        // The legend is cut to the width left after the square, so a long label loses its end,
        // total included.
        const QString legend =
            metrics.elidedText(layout.legends.at(j), Qt::ElideRight, size.width() - after);
        painter.drawText(QPointF(after, top + metrics.ascent()), legend);
        QPen line(argb(kHoursBase));
        // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's scale.
        line.setWidthF(0);
        painter.setPen(line);
        painter.drawLine(QPointF(0, layout.baseLines.at(j)),
                         QPointF(size.width(), layout.baseLines.at(j)));
    }
    painter.setPen(Qt::NoPen);
    for (const AiOfficeHoursBar &bar : layout.bars) {
        // Rounded top corners, square bottom ones.
        QPainterPath path;
        const QRectF r = bar.rect;
        // Half the width and height bound the radius, so the two corner curves cannot cross: a bar
        // 2 px wide gets radius 1.
        const double radius = std::min({2.0, r.width() / 2, r.height() / 2});
        path.moveTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top() + radius);
        path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
        path.lineTo(r.right(), r.bottom());
        path.closeSubpath();
        painter.fillPath(path, argb(bar.colour));
    }
    QPen dash(argb(kHoursNow));
    dash.setWidthF(1);
    painter.setPen(dash);
    const double bottom = kRowHeight * double(rows.size());
    // Dashes of 3 px every 6 px run through all the rows and stop above the hour labels. They come
    // after the bars and so lie over them.
    for (double o = 0; o < bottom; o += 6)
        painter.drawLine(QPointF(layout.nowX, o), QPointF(layout.nowX, o + 3));
    const QFont tickFont = vaduFont(tv_office_type::kHoursTickPx, 400);
    painter.setFont(tickFont);
    const QFontMetricsF tickMetrics(tickFont);
    painter.setPen(argb(kHoursTick));
    // The last label is 23 because columns run from 0 to 23; each label is centred on its column,
    // like the line of the present hour.
    for (int hour : {0, 6, 12, 18, 23}) {
        const QString label = QString::number(hour) + QLatin1Char('h');
        const double x = hour * layout.columnWidth + layout.columnWidth / 2 -
                         tickMetrics.horizontalAdvance(label) / 2;
        painter.drawText(QPointF(x, bottom + 2 + tickMetrics.ascent()), label);
    }
    painter.restore();
}

QList<AiOfficeHoursRow> v3HoursKept(const QList<AiOfficeHoursRow> &rows)
{
    QList<AiOfficeHoursRow> kept;
    for (const AiOfficeHoursRow &row : rows) {
        // A row of another length is dropped whole, not padded. Colours follow the position among
        // the kept rows, so dropping the first row gives its colour to the second.
        if (row.counts.size() == 24)
            kept.append(row);
    }
    return kept;
}

QString v3HoursName(const QList<AiOfficeHoursRow> &rows)
{
    QStringList parts;
    for (const AiOfficeHoursRow &row : rows)
        parts.append(row.label + QStringLiteral(": ") + QString::number(row.total()));
    return parts.join(QStringLiteral(" · "));
}

AiOfficeHoursChart::AiOfficeHoursChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AiOfficeHoursChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Starting through setRows puts an empty chart in a consistent state: hidden, 18 px high and
    // with an empty accessible name.
    setRows({});
}

void AiOfficeHoursChart::setRows(const QList<AiOfficeHoursRow> &rows)
{
    // Filtering comes first because the name, height and visibility below are all taken from the
    // kept rows.
    m_rows = v3HoursKept(rows);
    setAccessibleName(v3HoursName(m_rows));
    setFixedHeight(int(std::ceil(kRowHeight * double(m_rows.size()) + kTicksHeight)));
    // Visibility is set again at each call, so a caller's own show or hide lasts only until the
    // next one.
    setVisible(hasActivity());
    updateGeometry();
    update();
}

void AiOfficeHoursChart::setNowHour(int hour)
{
    // An hour outside 0 to 23 returns the chart to the clock: 24 is stored as −1.
    m_nowHour = hour >= 0 && hour < 24 ? hour : -1;
    update();
}

int AiOfficeHoursChart::nowHour() const
{
    return m_nowHour >= 0 ? m_nowHour : japanHour();
}

bool AiOfficeHoursChart::hasActivity() const
{
    qint64 sum = 0;
    for (const AiOfficeHoursRow &row : m_rows)
        sum += row.total();
    return !m_rows.isEmpty() && sum > 0;
}

QSize AiOfficeHoursChart::sizeHint() const
{
    // Must stay the same formula as the fixed height in setRows.
    return {480, int(std::ceil(kRowHeight * double(m_rows.size()) + kTicksHeight))};
}

QSize AiOfficeHoursChart::minimumSizeHint() const
{
    return {96, sizeHint().height()};
}

void AiOfficeHoursChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintV3Hours(painter, QSizeF(size()), m_rows, nowHour());
}

// --- The sprite face -------------------------------------------------------------------------

QRect v3FaceSource(const QRect &cell)
{
    // The cut has a fixed size whatever the cell's own: a cell at (32, 26) gives 12 × 13 px from
    // (34, 26).
    return {cell.x() + 2, cell.y(), 12, 13};
}

QRectF v3FaceTarget(const QRectF &box)
{
    // For a box of 40 × 40 at the origin the face starts at (2.4, 4) and ends at y = 42, 2 px past
    // the box.
    return {box.x() + 0.06 * box.width(), box.y() + 0.1 * box.height(), 0.88 * box.width(),
            0.95 * box.height()};
}

void paintSpriteFace(QPainter &painter, const QImage &atlas, const QRect &cell, const QRectF &box)
{
    if (atlas.isNull() || cell.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(v3FaceTarget(box), atlas, QRectF(v3FaceSource(cell)));
    painter.restore();
}

} // namespace ai_office
