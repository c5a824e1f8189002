/*
 * Draws the dashboard's backdrop, gradient border, day chart, sparklines and soft glows with
 * QPainter. The two charts split geometry from drawing: plan() and points() work out positions,
 * and the matching paint() strokes and fills them. The day chart is planned in a fixed space of
 * 1000 by 120 units and stretched to the widget, while a sparkline is computed directly in the
 * target size. Glows come in two kinds: the backdrop uses radial gradients, and dxPaintGlow()
 * draws a blurred shape that dxGlowPixmap() keeps in the application-wide QPixmapCache. The
 * paint() methods put the painter's state back before they return.
 */
#include "screens/automation_board/dx_v2_paint.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/model/dx_v2_data.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRadialGradient>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace dx_v2_paint {

using namespace dx_palette;

// Draws an elliptical glow as a circle of radius `rx` squashed vertically by ry / rx, so `rx` must
// not be zero. The colour is fully faded at 0.6 of the radius: with rx = 1200 the visible part
// reaches 720 to each side.
void glow(QPainter &p, QPointF centre, double rx, double ry, QRgb colour)
{
    p.save();
    p.translate(centre);
    p.scale(1.0, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    const QColor c = QColor::fromRgba(colour);
    QColor clear = c;
    clear.setAlpha(0);
    g.setColorAt(0, c);
    g.setColorAt(0.6, clear);
    g.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

/// One pass of a box blur of `radius` over the rows (or, with `vertical`, the columns) of a
/// premultiplied image.
void boxPass(QImage &image, int radius, bool vertical)
{
    // A radius below 1 would average each pixel with itself alone, so the image stays as it is.
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    const int lines = vertical ? w : h;
    const int length = vertical ? h : w;
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    // Rows are addressed by the image's own stride, counted in pixels, rather than by its width.
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    for (int l = 0; l < lines; ++l) {
        const auto px = [&](int i) -> QRgb & {
            return vertical ? bits[qsizetype(i) * stride + l] : bits[qsizetype(l) * stride + i];
        };
        // The line is copied first because results are written back in place, and the sliding sum
        // still needs the unblurred values behind the current pixel.
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = px(i);
        std::array<int, 4> sum{};
        // Pixels beyond the ends add nothing, yet the divisor stays the full window, so the image
        // fades towards its edges as if surrounded by transparency.
        const auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb c = line[std::size_t(i)];
            sum[0] += sign * qAlpha(c);
            sum[1] += sign * qRed(c);
            sum[2] += sign * qGreen(c);
            sum[3] += sign * qBlue(c);
        };
        // Fills the window centred on pixel 0. From there each step drops one pixel and takes in
        // one, so the cost per pixel does not grow with the radius.
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            // With radius 1 the window is 3, so a lone alpha of 255 becomes 85 on itself and on
            // both neighbours. The sums hold alpha first, whereas qRgba takes it last.
            px(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

// Reads a series that may be shorter than the day: missing hours count as 0. `i` must not be
// negative.
double at(const QList<double> &series, int i)
{
    return i < series.size() ? series[i] : 0.0;
}

// Chart space of the day chart.
constexpr double kLeft = 18;
constexpr double kRight = 982;
// Values grow upwards from y = 102 by at most 90 units, so the tallest bar ends at y = 12. Each of
// the 24 hours is about 40.17 units wide.
constexpr double kBase = 102;
constexpr double kFull = 90;
constexpr double kSlot = (kRight - kLeft) / 24;

/// A box that paints a sparkline over its whole width.
class SparkBox final : public QWidget {
public:
    SparkBox(DxSparkPainter painter, int h, QWidget *parent)
        : QWidget(parent), m_painter(std::move(painter))
    {
        // The widget is 4 pixels taller than the sparkline. paintEvent() shifts down by the same
        // amount and takes it off the height, which leaves the gap above the line.
        setFixedHeight(h + kSpace);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Clicks pass through to the widget underneath, so a sparkline does not block what it lies
        // on.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0, kSpace);
        m_painter.paint(p, QSizeF(width(), height() - kSpace));
    }

private:
    static constexpr int kSpace = 4;
    DxSparkPainter m_painter;
};

} // namespace dx_v2_paint

void DxBackgroundPainter::paint(QPainter &p, QSizeF size)
{
    using namespace dx_palette;
    const double w = size.width();
    const double h = size.height();
    p.fillRect(QRectF(QPointF(0, 0), size), QColor::fromRgba(kBackground));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The centres follow the size, some of them outside the area, while the radii are fixed in
    // pixels. A larger window therefore shows more plain background between the glows.
    dx_v2_paint::glow(p, QPointF(0.12 * w, -0.1 * h), 1200, 600, kGlowCyan);
    dx_v2_paint::glow(p, QPointF(0.95 * w, 0.1 * h), 900, 600, kGlowViolet);
    dx_v2_paint::glow(p, QPointF(0.5 * w, 1.2 * h), 1000, 700, kGlowGreen);
    p.restore();
    p.save();
    // Without antialiasing, and with the half-pixel offset below, each grid line stays a crisp
    // single pixel.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgba(kGrid), 1));
    QList<QLineF> lines;
    for (double y = 0; y < h; y += 32)
        lines.append(QLineF(0, y + 0.5, w, y + 0.5));
    for (double x = 0; x < w; x += 32)
        lines.append(QLineF(x + 0.5, 0, x + 0.5, h));
    p.drawLines(lines);
    p.restore();
}

void DxGlassBorderPainter::paint(QPainter &p, QSizeF size) const
{
    using namespace dx_palette;
    if (size.isEmpty())
        return;
    // Insetting by half the pen width keeps the whole one-pixel stroke inside the box.
    const QRectF r = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(QPointF(0, 0), QPointF(size.width(), size.height()));
    g.setColorAt(0, QColor::fromRgba(kGlassCyan));
    // The gradient runs from the top left to the bottom right corner and is clear from 0.3 to 0.7,
    // so the border shows near those two corners and vanishes between them.
    g.setColorAt(0.3, Qt::transparent);
    g.setColorAt(0.7, Qt::transparent);
    g.setColorAt(1, QColor::fromRgba(kGlassViolet));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(g), 1));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

// Computes the whole chart in its own units without a painter. Bars and the started line share one
// scale, so their heights can be compared.
DxDayPainter::Plan DxDayPainter::plan() const
{
    using namespace dx_v2_paint;
    using namespace dx_palette;
    const QList<double> &started = hours.started;
    const QList<double> &done = hours.done;
    const QList<double> &failed = hours.failed;
    const QList<double> &buildsOk = hours.buildsOk;
    const QList<double> &buildsFail = hours.buildsFail;
    Plan plan;
    // Starting at 1 keeps the scale above zero on a day without any counts. Stacked series enter
    // as their sum, because that is the height they reach.
    double m = 1;
    for (int i = 0; i < 24; ++i) {
        m = std::max(
            {m, at(done, i) + at(failed, i), at(started, i), at(buildsOk, i) + at(buildsFail, i)});
    }
    plan.scale = m;
    const auto y = [m](double v) { return kBase - v / m * kFull; };
    const int hour = std::clamp(now, 0, 23);
    plan.band = QRectF(QPointF(kLeft + hour * kSlot, 4), QPointF(kLeft + (hour + 1) * kSlot, 104));
    for (int i = 0; i < 24; ++i) {
        const double li = kLeft + i * kSlot;
        const double a = li + 3;
        const double d = at(done, i);
        const double f = at(failed, i);
        // Failures are stacked on the finished tasks. With a scale of 4, 3 done and 1 failed give
        // a green bar from y = 102 up to 34.5 and a red one from there to 12.
        if (d > 0)
            plan.bars.append({QRectF(QPointF(a, y(d)), QPointF(a + 0.42 * kSlot, kBase)),
                              withOpacity(kGreen, 0.85)});
        if (f > 0)
            plan.bars.append(
                {QRectF(QPointF(a, y(d + f)), QPointF(a + 0.42 * kSlot, y(d))), color(kRed)});
        // Both build outcomes share one bar, placed to the right of the task bar within the same
        // slot.
        const double builds = at(buildsOk, i) + at(buildsFail, i);
        if (builds > 0)
            plan.bars.append(
                {QRectF(QPointF(a + 0.46 * kSlot, y(builds)), QPointF(a + 0.76 * kSlot, kBase)),
                 withOpacity(kViolet, 0.7)});
        if (i % 3 == 0) {
            // Texts and positions go into two parallel lists that paint() reads by the same index,
            // so they must be appended together. The labels run 00, 03 and so on to 21.
            plan.labels.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
            plan.labelAt.append(QPointF(li + 2, 118));
        }
    }
    // The line stops at the current hour, so hours still to come are not drawn as zeros. During
    // hour 0 there would be a single point, which makes no line.
    if (hour > 0) {
        for (int i = 0; i <= hour; ++i)
            plan.started.append(QPointF(kLeft + i * kSlot + kSlot / 2, y(at(started, i))));
    }
    plan.baseline = QLineF(kLeft, kBase, kRight, kBase);
    return plan;
}

void DxDayPainter::paint(QPainter &p, QSizeF size) const
{
    using namespace dx_palette;
    if (size.isEmpty())
        return;
    const Plan plan = this->plan();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The two axes scale independently, so text, rounded corners and the started line stretch with
    // the chart. The band is painted first to lie behind the bars.
    p.scale(size.width() / 1000.0, size.height() / 120.0);
    p.fillRect(plan.band, QColor::fromRgba(kHourBand));
    p.setPen(Qt::NoPen);
    for (const Bar &bar : plan.bars) {
        p.setBrush(bar.color);
        p.drawRoundedRect(bar.rect, 2, 2);
    }
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Menlo"), QStringLiteral("DejaVu Sans Mono")} +
                     fonts);
    font.setPixelSize(automation_board_type::kDxDayPainterPx);
    p.setFont(font);
    p.setPen(QColor::fromRgba(kMuted));
    for (qsizetype i = 0; i < plan.labels.size(); ++i)
        p.drawText(plan.labelAt[i], plan.labels[i]);
    if (!plan.started.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(kCyan), 2));
        p.drawPolyline(plan.started);
    }
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide whatever the scale.
    p.setPen(QPen(QColor::fromRgba(kBaseline), 0));
    p.drawLine(plan.baseline);
    p.restore();
}

bool DxDayPainter::shouldRepaint(const DxDayPainter &old) const
{
    return old.hours != hours || old.now != now;
}

int DxDayPainter::hourNow(qint64 day0, qint64 nowS)
{
    // Both times are in seconds. 7199 seconds after `day0` is hour 1; a time before `day0` gives
    // 0, and one past the 24th hour gives 23.
    const qint64 hours = (nowS - day0) / 3600;
    return int(std::clamp<qint64>(hours, 0, 23));
}

QPolygonF DxSparkPainter::points(QSizeF size) const
{
    QPolygonF out;
    const qsizetype n = values.size();
    // This check must come before the maximum is taken and the width is divided by n - 1, as
    // neither works on an empty list or a single value.
    if (n <= 1)
        return out;
    // Without a given maximum the scale is the largest value but at least 1, so small values are
    // not blown up to full height. A given maximum of 0 is replaced by 1 below.
    double top = max.value_or(std::max(1.0, *std::max_element(values.begin(), values.end())));
    if (top == 0)
        top = 1;
    const double w = size.width();
    const double h = size.height();
    // Two pixels stay free at the top and bottom for the stroke. At height 24 and a top of 100,
    // the values 0, 50 and 100 land at y = 22, 12 and 2.
    for (qsizetype i = 0; i < n; ++i)
        out.append(QPointF(w / double(n - 1) * double(i), h - 2 - values[i] / top * (h - 4)));
    return out;
}

void DxSparkPainter::paint(QPainter &p, QSizeF size) const
{
    const QPolygonF line = points(size);
    if (line.isEmpty())
        return;
    QPen pen(QColor::fromRgba(color), 1.6);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(pen);
    p.drawPolyline(line);
    p.restore();
}

bool DxSparkPainter::shouldRepaint(const DxSparkPainter &old) const
{
    return old.values != values || old.color != color;
}

QWidget *dxSpark(QList<double> values, QRgb color, int h, QWidget *parent)
{
    // Too few values for a line give an empty zero-sized widget under its own object name, so the
    // caller gets a widget to place either way.
    if (values.size() < 2) {
        auto *none = new QWidget(parent);
        none->setFixedSize(0, 0);
        none->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        none->setObjectName(QStringLiteral("dx2-spark-none"));
        return none;
    }
    // The top is fixed at 100 instead of following the data, so sparklines of equal height can be
    // compared with each other.
    auto *box =
        new dx_v2_paint::SparkBox(DxSparkPainter{std::move(values), color, 100.0}, h, parent);
    box->setObjectName(QStringLiteral("dx2-spark"));
    return box;
}

QPixmap dxGlowPixmap(QSizeF box, double radius, const QColor &color, double blur, double spread,
                     QPointF *offset)
{
    // Three box passes of radius r blur with a variance of r (r + 1), close to a Gaussian of
    // the standard deviation blur / 2.
    const int pass = std::max(1, int(std::lround(blur / 2.0 - 0.5)));
    // Each of the three passes spreads the shape by `pass` pixels, so the margin must hold all
    // three plus the spread. A blur of 17 and a spread of 2 give a pass of 8 and a margin of 27.
    const double pad = 3.0 * pass + std::max(0.0, spread) + 1;
    // Set before the early returns, so the offset is valid on a cache hit too.
    if (offset)
        *offset = QPointF(-pad, -pad);
    const QSize size(int(std::ceil(box.width() + 2 * pad)), int(std::ceil(box.height() + 2 * pad)));
    // A negative spread can shrink the shape to nothing; the result is then a null pixmap, which
    // dxPaintGlow() skips.
    if (size.isEmpty() || box.width() + 2 * spread <= 0 || box.height() + 2 * spread <= 0)
        return {};
    // The key holds each input that shapes the pixels, alpha included. A new parameter that
    // changes the look must be added here, or stale glows would be returned.
    const QString key = QStringLiteral("dx2-glow:%1x%2:%3:%4:%5:%6")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(radius)
                            .arg(blur)
                            .arg(spread)
                            .arg(color.rgba(), 8, 16);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the blur passes work on the image's pixels
        // directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const QRectF shape =
            QRectF(QPointF(pad, pad), box).adjusted(-spread, -spread, spread, spread);
        const double r = std::max(0.0, radius + spread);
        p.drawRoundedRect(shape, r, r);
    }
    for (int i = 0; i < 3; ++i) {
        dx_v2_paint::boxPass(image, pass, false);
        dx_v2_paint::boxPass(image, pass, true);
    }
    cached = QPixmap::fromImage(image);
    QPixmapCache::insert(key, cached);
    return cached;
}

void dxPaintGlow(QPainter &p, const QRectF &box, double radius, const QColor &color, double blur,
                 double spread)
{
    QPointF offset;
    const QPixmap glow = dxGlowPixmap(box.size(), radius, color, blur, spread, &offset);
    // The offset is negative by the margin, which places the unblurred shape's origin on the
    // corner of `box` and lets the blur spill outside it.
    if (!glow.isNull())
        p.drawPixmap(box.topLeft() + offset, glow);
}
