/*
 * Draws a floor plan scaled to the width it gets, with an optional background picture below and
 * the zones on top. LocationPlanView fixes the aspect ratio once and nests the pieces: the zoom
 * view holds the canvas, and the canvas stretches the picture and the zones layer over its full
 * area. The layer paints from a kept picture and marks it stale on a new list, painter or size, so
 * the drawing itself waits for the next paint event. planShapes turns plan units into pixels
 * without a painter, and LocationPlanPainter draws the result; the layer stays blank until a
 * painter is set.
 */
#include "screens/field_pages/location_plan.h"

#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_style.h"
#include "screens/field_pages/model/field_values.h"
#include "ui/image/image.h"
#include "ui/image/zoom_image_view.h"
#include "ui/theme/roles.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace plan_view {

constexpr int kDefaultWidth = 600;

/// The plain ground of the background picture while it loads.
class PlanGround final : public QWidget {
public:
    PlanGround()
    {
        setAutoFillBackground(true);
        QPalette ground = palette();
        ground.setColor(QPalette::Window, KTone::kSlate100);
        setPalette(ground);
    }
};

/// Nothing: what a failed background shows.
class PlanNothing final : public QWidget {
public:
    PlanNothing() { setAttribute(Qt::WA_TranslucentBackground); }
};

} // namespace plan_view

using namespace plan_view;

// ---- zones

PlanZonesLayer::PlanZonesLayer(double planWidth, PlanZones zones, QWidget *parent)
    : QWidget(parent), m_planWidth(planWidth), m_zones(std::move(zones))
{
    setObjectName(QStringLiteral("location-plan-zones"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlanZonesLayer::setZones(PlanZones zones)
{
    if (zones == m_zones)
        return;
    m_zones = std::move(zones);
    m_stale = true;
    update();
}

void PlanZonesLayer::setPainter(PlanZonePainter painter)
{
    m_painter = std::move(painter);
    m_stale = true;
    update();
}

void PlanZonesLayer::resizeEvent(QResizeEvent *event)
{
    m_stale = true;
    QWidget::resizeEvent(event);
}

void PlanZonesLayer::render()
{
    const qreal ratio = devicePixelRatioF();
    // The picture is sized in device pixels but keeps logical coordinates: at a ratio of 2, a 300
    // by 200 layer gets a 600 by 400 picture, and the painter is still told 300 by 200. Without
    // the ratio the zones would be scaled up when shown and look blurred.
    QImage picture(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    // With no painter or no list the picture stays transparent yet counts as up to date, so the
    // background shows through and paintEvent does not try again.
    if (m_painter && m_zones && !picture.isNull()) {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        m_painter(p, QSizeF(size()), m_planWidth, *m_zones);
    }
    // The painter above has ended with its block, which must come before its picture is moved.
    m_picture = std::move(picture);
    m_stale = false;
    ++m_renders;
}

void PlanZonesLayer::paintEvent(QPaintEvent *)
{
    // An empty layer returns before rendering and stays stale, so the first paint at a real size
    // draws the picture.
    if (width() <= 0 || height() <= 0)
        return;
    if (m_stale)
        render();
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_picture);
}

// ---- canvas

PlanCanvas::PlanCanvas(double aspectRatio, QWidget *background, PlanZonesLayer *zones,
                       QWidget *parent)
    : QWidget(parent), m_ratio(aspectRatio), m_background(background), m_zones(zones)
{
    setObjectName(QStringLiteral("location-plan-canvas"));
    if (background)
        background->setParent(this);
    zones->setParent(this);
    // Siblings paint in stacking order, so the zones have to be on top or the background would
    // cover them.
    zones->raise();
}

int PlanCanvas::heightForWidth(int width) const
{
    return m_ratio > 0 ? int(std::lround(width / m_ratio)) : 0;
}

QSize PlanCanvas::sizeHint() const
{
    return QSize(kDefaultWidth, heightForWidth(kDefaultWidth));
}

void PlanCanvas::resizeEvent(QResizeEvent *event)
{
    if (m_background)
        m_background->setGeometry(rect());
    m_zones->setGeometry(rect());
    QWidget::resizeEvent(event);
}

// ---- view

LocationPlanView::LocationPlanView(double planWidth, double planHeight, PlanZones zones,
                                   const QString &backgroundUrl, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("location-plan"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A width that is no positive number gives no usable ratio or scale: an empty plan.
    if (!std::isfinite(planWidth) || planWidth <= 0)
        return;
    const double height = std::isfinite(planHeight) && planHeight > 0 ? planHeight : 1.0;
    m_ratio = planWidth / height;

    if (!backgroundUrl.isEmpty()) {
        KImage::Options options;
        options.url = backgroundUrl;
        options.fit = KImage::Fit::Contain;
        options.resize = true;
        options.headers = v18bearer();
        options.placeholder = new PlanGround;
        options.fallback = new PlanNothing;
        m_background = new KImage(std::move(options));
        m_background->setObjectName(QStringLiteral("location-plan-background"));
    }
    m_zones = new PlanZonesLayer(planWidth, std::move(zones));
    auto *canvas = new PlanCanvas(m_ratio, m_background, m_zones);
    m_zoom = new KZoomImageView(canvas, KZoomImageView::kMinZoom, kMaxZoom, this);
    m_zoom->setObjectName(QStringLiteral("location-plan-zoom"));
    layout->addWidget(m_zoom);
}

int LocationPlanView::heightForWidth(int width) const
{
    // An empty plan keeps the ratio 0 and takes no height, which also avoids a division by zero. A
    // 1200 by 800 plan has the ratio 1.5, so 600 px of width ask for 400 px of height.
    return m_ratio > 0 ? int(std::lround(width / m_ratio)) : 0;
}

QSize LocationPlanView::sizeHint() const
{
    return QSize(kDefaultWidth, heightForWidth(kDefaultWidth));
}

// ---- the zone painter

QList<PlanShape> planShapes(double planWidth, double drawnWidth,
                            const QList<LocationPlanZone> &zones)
{
    QList<PlanShape> out;
    if (!std::isfinite(planWidth) || planWidth <= 0 || !std::isfinite(drawnWidth))
        return out;
    // One factor serves both axes, so the drawn area must keep the plan's aspect ratio. For a plan
    // 1000 units wide drawn 500 px wide, k is 0.5: a zone 200 units wide becomes 100 px, its label
    // gets 100 − 8 = 92 px at a font size of 9 px, and a current zone's outline is 5 · 0.5 = 2.5
    // px.
    const double k = drawnWidth / planWidth;
    const double c = std::clamp(k, 0.5, 2.0);
    for (const LocationPlanZone &zone : zones) {
        const std::optional<double> &x = zone.x;
        const std::optional<double> &y = zone.y;
        const std::optional<double> &w = zone.w;
        const std::optional<double> &h = zone.h;
        // Only a missing value drops a zone; a stored 0 is a real coordinate and passes.
        if (!x || !y || !w || !h)
            continue;
        PlanShape shape;
        shape.rect = QRectF(*x * k, *y * k, *w * k, *h * k);
        shape.radius = 8 * k;
        shape.current = zone.current;
        shape.fill = zone.fill;
        shape.outline = shape.current ? field_style::kPlanCurrent : field_style::kPlanEdge;
        shape.outlineWidth = (shape.current ? 5 : 2) * c;
        shape.label = zone.label;
        shape.fontPx = int(std::lround(std::clamp(18 * k, 8.0, 16.0)));
        shape.labelWidth = std::clamp(*w * k - 8, 10.0, 2000.0);
        shape.labelAt = QPointF(*x * k + 6 * k, *y * k + 6 * k);
        out.append(shape);
    }
    return out;
}

void LocationPlanPainter(QPainter &painter, QSizeF size, double planWidth,
                         const QList<LocationPlanZone> &zones)
{
    constexpr qreal kFillOpacity = 0.75;
    constexpr int kLabelLines = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const PlanShape &shape : planShapes(planWidth, size.width(), zones)) {
        QPainterPath path;
        path.addRoundedRect(shape.rect, shape.radius, shape.radius);
        painter.setOpacity(kFillOpacity);
        painter.fillPath(path, shape.fill);
        // Opacity stays on the painter from one zone to the next, so it goes back to full here;
        // otherwise the outline and label would be see-through as well.
        painter.setOpacity(1);
        painter.setPen(QPen(shape.outline, shape.outlineWidth));
        // drawPath also fills with the current brush; having none keeps it from covering the
        // translucent fill.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        if (shape.label.isEmpty())
            continue;
        // A pixel size of its own: the plan's labels follow the plan, not the text scale.
        QFont font = painter.font();
        font.setPixelSize(shape.fontPx);
        font.setWeight(shape.current ? QFont::ExtraBold : QFont::Medium);
        painter.setFont(font);
        painter.setPen(field_style::kPlanLabel);
        const QFontMetricsF metrics(font);
        QTextLayout layout(shape.label, font);
        layout.setTextOption(QTextOption(Qt::AlignLeft));
        layout.beginLayout();
        QList<QString> lines;
        int start = 0;
        // createLine returns an invalid line once the text is used up, so a short label ends the
        // loop after one line, while a long one stops at two.
        while (lines.size() < kLabelLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(shape.labelWidth);
            lines.append(shape.label.mid(line.textStart(), line.textLength()));
            start = line.textStart() + line.textLength();
        }
        layout.endLayout();
        if (start < shape.label.size() && !lines.isEmpty())
            lines.last() = metrics.elidedText(lines.last().trimmed() + shape.label.mid(start),
                                              Qt::ElideRight, shape.labelWidth);
        qreal top = shape.labelAt.y();
        for (const QString &line : lines) {
            painter.drawText(QRectF(shape.labelAt.x(), top, shape.labelWidth, metrics.height()),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line.trimmed());
            top += metrics.lineSpacing();
        }
    }
    painter.restore();
}

} // namespace area::field_pages
