#include "dadi/widgets/stock_jis_picker.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

constexpr QColor kJisFill{0xCB, 0xD5, 0xE1};
constexpr QColor kJisOutline{0x47, 0x55, 0x69};
constexpr QColor kJisHole{0xFF, 0xFF, 0xFF};
constexpr QColor kJisRib{0xF1, 0xF5, 0xF9};

QRectF jisBox(double s, double x, double y, double w, double h)
{
    return {x * s, y * s, w * s, h * s};
}

/// The rectangles of the keys drawn as one united silhouette.
QList<QRectF> jisRects(const QString &shape, double s)
{
    const auto r = [s](double x, double y, double w, double h) { return jisBox(s, x, y, w, h); };
    if (shape == QLatin1String("flat_bar"))
        return {r(0.1, 0.44, 0.8, 0.1)};
    if (shape == QLatin1String("angle"))
        return {r(0.18, 0.14, 0.075, 0.72), r(0.18, 0.785, 0.64, 0.075)};
    if (shape == QLatin1String("angle_unequal"))
        return {r(0.18, 0.14, 0.075, 0.72), r(0.18, 0.785, 0.46, 0.075)};
    if (shape == QLatin1String("channel"))
        return {r(0.2, 0.14, 0.075, 0.72), r(0.2, 0.14, 0.58, 0.075), r(0.2, 0.785, 0.58, 0.075)};
    if (shape == QLatin1String("lip_channel"))
        return {r(0.2, 0.14, 0.075, 0.72), r(0.2, 0.14, 0.58, 0.075), r(0.2, 0.785, 0.58, 0.075),
                r(0.705, 0.14, 0.075, 0.2), r(0.705, 0.66, 0.075, 0.2)};
    if (shape == QLatin1String("h_beam") || shape == QLatin1String("i_beam")) {
        const double flange = shape == QLatin1String("h_beam") ? 0.72 : 0.48;
        const double left = 0.5 - flange / 2;
        return {r(left, 0.12, flange, 0.065), r(left, 0.815, flange, 0.065),
                r(0.4675, 0.12, 0.065, 0.76)};
    }
    if (shape == QLatin1String("t_beam"))
        return {r(0.14, 0.16, 0.72, 0.075), r(0.4625, 0.16, 0.075, 0.68)};
    if (shape == QLatin1String("plate"))
        return {r(0.1, 0.32, 0.8, 0.36)};
    if (shape == QLatin1String("square_bar"))
        return {r(0.2, 0.2, 0.6, 0.6)};
    return {};
}

/// The wire figure of the meshes: a frame, four uprights and, but for gratings, a middle line.
void jisPaintMesh(QPainter &painter, double s, bool middle, double outline)
{
    painter.setPen(QPen(kJisOutline, outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(jisBox(s, 0.12, 0.24, 0.76, 0.52));
    for (int i = 1; i <= 4; ++i) {
        const double x = (0.12 + 0.152 * i) * s;
        painter.drawLine(QPointF(x, 0.24 * s), QPointF(x, 0.76 * s));
    }
    if (middle)
        painter.drawLine(QPointF(0.12 * s, 0.5 * s), QPointF(0.88 * s, 0.5 * s));
}

} // namespace

double jisShapeOutlineWidth(double side)
{
    return std::max(1.2, 0.018 * side);
}

QPainterPath jisShapePath(const QString &shape, double s)
{
    QPainterPath path;
    if (shape == QLatin1String("round_bar")) {
        path.addEllipse(jisBox(s, 0.18, 0.18, 0.64, 0.64));
        return path;
    }
    if (shape == QLatin1String("round_pipe") || shape == QLatin1String("square_pipe") ||
        shape == QLatin1String("rect_pipe")) {
        path.setFillRule(Qt::OddEvenFill);
        if (shape == QLatin1String("round_pipe")) {
            path.addEllipse(jisBox(s, 0.16, 0.16, 0.68, 0.68));
            path.addEllipse(jisBox(s, 0.23, 0.23, 0.54, 0.54));
        } else if (shape == QLatin1String("square_pipe")) {
            path.addRect(jisBox(s, 0.14, 0.14, 0.72, 0.72));
            path.addRect(jisBox(s, 0.21, 0.21, 0.58, 0.58));
        } else {
            path.addRect(jisBox(s, 0.14, 0.28, 0.72, 0.44));
            path.addRect(jisBox(s, 0.21, 0.35, 0.58, 0.3));
        }
        return path;
    }
    // Rectangles merge into one silhouette: one outline, no seams where they touch.
    for (const QRectF &rect : jisRects(shape, s)) {
        QPainterPath part;
        part.addRect(rect);
        path = path.united(part);
    }
    return path;
}

void jisPaintShape(QPainter &painter, const QString &shape, double s)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double outline = jisShapeOutlineWidth(s);
    const QPainterPath path = jisShapePath(shape, s);
    if (!path.isEmpty()) {
        painter.setPen(QPen(kJisOutline, outline));
        painter.setBrush(kJisFill);
        painter.drawPath(path);
        painter.restore();
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(kJisFill);
    if (shape == QLatin1String("rebar")) {
        painter.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.28 * s, 0.28 * s);
        painter.setPen(QPen(kJisRib, 0.04 * s));
        for (double c : {0.38, 0.5, 0.62})
            painter.drawLine(QPointF(0.32 * s, (c - 0.08) * s), QPointF(0.68 * s, (c + 0.08) * s));
    } else if (shape == QLatin1String("hex_bar")) {
        QPolygonF hexagon;
        for (int k = 0; k < 6; ++k) {
            const double angle = qDegreesToRadians(60.0 * k);
            hexagon << QPointF((0.5 + 0.32 * std::cos(angle)) * s, (0.5 + 0.32 * std::sin(angle)) * s);
        }
        painter.drawPolygon(hexagon);
    } else if (shape == QLatin1String("rail")) {
        painter.drawRect(jisBox(s, 0.36, 0.16, 0.28, 0.14));
        painter.drawRect(jisBox(s, 0.45, 0.28, 0.1, 0.4));
        painter.drawRect(jisBox(s, 0.2, 0.68, 0.6, 0.12));
    } else if (shape == QLatin1String("oval_pipe")) {
        painter.drawEllipse(jisBox(s, 0.14, 0.28, 0.72, 0.44));
        painter.setBrush(kJisHole);
        painter.drawEllipse(jisBox(s, 0.22, 0.36, 0.56, 0.28));
    } else if (shape == QLatin1String("checker_plate")) {
        // The studs would be drawn in the plate's own colour, where they do not show.
        painter.drawRect(jisBox(s, 0.1, 0.3, 0.8, 0.4));
    } else if (shape == QLatin1String("expanded") || shape == QLatin1String("mesh")) {
        jisPaintMesh(painter, s, true, outline);
    } else if (shape == QLatin1String("grating")) {
        jisPaintMesh(painter, s, false, outline);
    } else if (shape == QLatin1String("punching")) {
        painter.setPen(QPen(kJisOutline, outline));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(jisBox(s, 0.12, 0.24, 0.76, 0.52));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kJisFill);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j)
                painter.drawEllipse(QPointF((0.22 + 0.19 * i) * s, (0.34 + 0.16 * j) * s), 0.04 * s, 0.04 * s);
        }
    } else if (shape == QLatin1String("corrugated")) {
        QPainterPath wave(QPointF(0.1 * s, 0.5 * s));
        for (double a : {0.1, 0.3, 0.5, 0.7}) {
            wave.quadTo(QPointF((a + 0.05) * s, 0.32 * s), QPointF((a + 0.1) * s, 0.5 * s));
            wave.quadTo(QPointF((a + 0.15) * s, 0.68 * s), QPointF((a + 0.2) * s, 0.5 * s));
        }
        painter.setPen(QPen(kJisOutline, 0.07 * s));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
    } else {
        painter.drawRect(jisBox(s, 0.1, 0.38, 0.8, 0.24));
    }
    painter.restore();
}

JisShapeIcon::JisShapeIcon(QString shape, int size, QWidget *parent)
    : QWidget(parent), m_shape(std::move(shape)), m_size(size)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void JisShapeIcon::setShape(const QString &shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void JisShapeIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    jisPaintShape(painter, m_shape, width());
}
