/*
 * Turns the records of the steel-shape catalogue into short texts and draws their cross-sections.
 * The text functions read numbers through jisNumber and captions through jisText, round with
 * jisNum, and give an empty string where there is nothing to show. Drawing takes one of two ways:
 * jisShapePath builds a single silhouette for the keys it knows, and jisPaintShape draws a figure
 * of its own whenever that path is empty. All geometry is written as fractions of the side, so one
 * set of numbers serves every size. JisShapeIcon keeps only the key and its size and redraws from
 * them.
 */
#include "dadi/widgets/stock_jis_picker.h"

#include "dadi/widgets/stock_existing_panel.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr QColor kJisFill{0xCB, 0xD5, 0xE1};
constexpr QColor kJisOutline{0x47, 0x55, 0x69};
constexpr QColor kJisHole{0xFF, 0xFF, 0xFF};
constexpr QColor kJisRib{0xF1, 0xF5, 0xF9};

// Scales fractions of the side to painter units: with s = 100, the flat bar's (0.1, 0.44, 0.8,
// 0.1) becomes a bar 80 wide and 10 high at (10, 44).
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
    // The lips start at 0.705 and are 0.075 wide, so they end at 0.78, flush with the flanges (0.2
    // + 0.58). Change a flange's length and the lips have to move with it.
    if (shape == QLatin1String("lip_channel"))
        return {r(0.2, 0.14, 0.075, 0.72), r(0.2, 0.14, 0.58, 0.075), r(0.2, 0.785, 0.58, 0.075),
                r(0.705, 0.14, 0.075, 0.2), r(0.705, 0.66, 0.075, 0.2)};
    if (shape == QLatin1String("h_beam") || shape == QLatin1String("i_beam")) {
        // The two beams differ only in flange width. Centring gives a left edge of 0.14 for 0.72
        // and of 0.26 for 0.48; the web, 0.065 wide from 0.4675, is centred on 0.5 as well.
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
    // An empty list leaves jisShapePath's result empty, which sends jisPaintShape on to its own
    // figures.
    return {};
}

/// The wire figure of the meshes: a frame, four uprights and, but for gratings, a middle line.
void jisPaintMesh(QPainter &painter, double s, bool middle, double outline)
{
    painter.setPen(QPen(kJisOutline, outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(jisBox(s, 0.12, 0.24, 0.76, 0.52));
    for (int i = 1; i <= 4; ++i) {
        // The frame runs from 0.12 to 0.88, and 0.152 is a fifth of that width, so the four
        // uprights at 0.272, 0.424, 0.576 and 0.728 cut it into five equal fields.
        const double x = (0.12 + 0.152 * i) * s;
        painter.drawLine(QPointF(x, 0.24 * s), QPointF(x, 0.76 * s));
    }
    if (middle)
        painter.drawLine(QPointF(0.12 * s, 0.5 * s), QPointF(0.88 * s, 0.5 * s));
}

/// A number of a record: JSON numbers only, anything else absent.
std::optional<double> jisNumber(const kjson::Object &record, std::string_view key)
{
    return kjson::number(kjson::at(record, key));
}

// The fallback stands in only for an absent key or a JSON null. Any other value is taken as it is,
// so a caption that is present but empty does not bring the fallback back.
QString jisText(const kjson::Object &texts, std::string_view key, const char *fallback)
{
    const kjson::Value *value = kjson::at(texts, key);
    if (!value || value->is_null())
        return QString::fromUtf8(fallback);
    return kjson::str(value);
}

} // namespace

// Shares the filling rules of the existing-stock panel; a change to stockExistingFmt changes these
// labels too.
QString jisFmt(const QString &pattern, const QStringList &values)
{
    return stockExistingFmt(pattern, values);
}

QString jisNum(double value, int digits)
{
    // NaN and infinities have no readable form and would only spoil a label, so they count as no
    // number.
    if (!std::isfinite(value))
        return {};
    // Rounding works on the stored binary value, not on the decimal the reader sees: 1.005 with
    // two digits is scaled to just under 100.5, rounds to 100 and comes out as "1".
    const double scale = std::pow(10.0, digits);
    // Exact halves of the binary value go away from zero (0.125 → 0.13).
    const double rounded = std::round(value * scale) / scale;
    QString text = QString::number(rounded, 'f', digits);
    // Zeros may be cut only behind a decimal point; without this test, 100 with no decimals would
    // shrink to "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value such as -0.001 rounds to negative zero, and its sign can survive the
    // trimming above.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString jisNum(const kjson::Value *value, int digits)
{
    std::optional<double> number = kjson::number(value);
    if (!number) {
        bool ok = false;
        // Text is accepted only if the whole of it, apart from outer blanks, reads as a number: "
        // 2.50 " gives "2.5", "2.5 m" gives nothing. Words that parse as NaN or infinity are
        // turned away later by the other overload.
        const double parsed = kjson::str(value).trimmed().toDouble(&ok);
        if (!ok)
            return {};
        number = parsed;
    }
    return jisNum(*number, digits);
}

QString jisStockLabel(const kjson::Object &texts, const kjson::Object &record, bool showZero)
{
    // Missing or non-numeric amounts count as zero. Pieces decide whether there is a label:
    // without them, metres alone show nothing unless showZero is set. With showZero and the
    // fallback texts, an empty record reads "0 · 0 m".
    const double units = jisNumber(record, "stock_units").value_or(0.0);
    const double meters = jisNumber(record, "stock_meters").value_or(0.0);
    if (units <= 0 && !showZero)
        return {};
    QStringList parts{jisFmt(jisText(texts, "pieces", "%s"), {jisNum(units)})};
    if (meters > 0 || showZero)
        parts.append(jisFmt(jisText(texts, "meters", "%s m"), {jisNum(meters, 1)}));
    return parts.join(QStringLiteral(" · "));
}

QString jisMassLabel(const kjson::Object &texts, const kjson::Object &record, const QString &material)
{
    const std::optional<double> perMeter = jisNumber(record, "kg_per_m");
    // A mass per metre counts only when positive; a zero or negative one makes way for the mass
    // per square metre, and the unit follows the same choice.
    const bool linear = perMeter && *perMeter > 0;
    const std::optional<double> mass = linear ? perMeter : jisNumber(record, "kg_per_m2");
    if (!mass || *mass <= 0)
        return {};
    const QString unit = linear ? jisText(texts, "kgm", "kg/m") : jisText(texts, "kgm2", "kg/m²");
    const QString label = jisNum(*mass, 3) + QLatin1Char(' ') + unit;
    return material.isEmpty() ? label : material + QStringLiteral(" · ") + label;
}

QString jisReferenceMaterial(const kjson::Object &size)
{
    const kjson::Value *perMeter = kjson::at(size, "kg_per_m");
    // The presence of kg_per_m settles the key here, not its value: a stored 0 ends in an empty
    // result without a look at kg_per_m2. Size and variants are compared on the same key, so the
    // two units never mix.
    const std::string_view key = perMeter && !perMeter->is_null() ? "kg_per_m" : "kg_per_m2";
    const std::optional<double> nominal = jisNumber(size, key);
    if (!nominal || *nominal <= 0)
        return {};
    const QList<kjson::Object> variants = kjson::objects(kjson::at(size, "variants"));
    // Two full passes, the strict one first, let an exact match late in the list beat a near one
    // before it. For a nominal 7.85 and variants of 7.853 and 7.85, the second is chosen; with
    // 7.853 alone, the wider pass takes it.
    for (double tolerance : {0.000001, 0.005}) {
        for (const kjson::Object &variant : variants) {
            const std::optional<double> mass = jisNumber(variant, key);
            // A variant without a mass gets a distance too large for either tolerance.
            const double off = mass ? std::abs(*mass - *nominal) : 1e300;
            if (tolerance < 0.001 ? off < tolerance : off <= tolerance)
                return kjson::str(kjson::at(variant, "material"));
        }
    }
    return {};
}

QString jisFamilyTitle(const kjson::Object &family, const QString &lang)
{
    const bool portuguese = lang == QLatin1String("pt") || lang == QLatin1String("jp");
    const std::initializer_list<std::string_view> order =
        portuguese ? std::initializer_list<std::string_view>{"label_pt", "label", "spec_name"}
                   : std::initializer_list<std::string_view>{"label", "label_pt", "spec_name"};
    for (std::string_view key : order) {
        const QString text = kjson::str(kjson::at(family, key));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

double jisShapeOutlineWidth(double side)
{
    // The floor of 1.2 holds up to a side of about 66: a 48-pixel icon gets 1.2, a 100-pixel one
    // 1.8.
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
        // The inner contour lies wholly within the outer one, so its area counts as even and stays
        // unfilled; whatever is behind the pipe shows through. Both contours are stroked, and the
        // wall is 0.07 of the side, as from 0.16 to 0.23.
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
    // Pen, brush and render hint change below, so both ways out must restore the caller's painter.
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
    // The figures below start with a fill and no outline; those that need lines set their own pen.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kJisFill);
    if (shape == QLatin1String("rebar")) {
        painter.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.28 * s, 0.28 * s);
        painter.setPen(QPen(kJisRib, 0.04 * s));
        // Each rib falls by 0.16 of the side from left to right; the first runs from y = 0.30 to
        // 0.46.
        for (double c : {0.38, 0.5, 0.62})
            painter.drawLine(QPointF(0.32 * s, (c - 0.08) * s), QPointF(0.68 * s, (c + 0.08) * s));
    } else if (shape == QLatin1String("hex_bar")) {
        QPolygonF hexagon;
        for (int k = 0; k < 6; ++k) {
            // The first corner points straight right, at (0.82, 0.5), which gives the hexagon a
            // flat top and bottom.
            const double angle = qDegreesToRadians(60.0 * k);
            hexagon << QPointF((0.5 + 0.32 * std::cos(angle)) * s, (0.5 + 0.32 * std::sin(angle)) * s);
        }
        painter.drawPolygon(hexagon);
    } else if (shape == QLatin1String("rail")) {
        // Head and web overlap between 0.28 and 0.30, and the foot begins where the web ends at
        // 0.68. With no pen set, no seams show.
        painter.drawRect(jisBox(s, 0.36, 0.16, 0.28, 0.14));
        painter.drawRect(jisBox(s, 0.45, 0.28, 0.1, 0.4));
        painter.drawRect(jisBox(s, 0.2, 0.68, 0.6, 0.12));
    } else if (shape == QLatin1String("oval_pipe")) {
        painter.drawEllipse(jisBox(s, 0.14, 0.28, 0.72, 0.44));
        // This opening is painted white instead of being left out, so it blends in only on a white
        // ground such as JisShapeIcon's.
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
        // Each turn adds a crest and a trough over 0.2 of the width, so the four carry the wave
        // from 0.1 to 0.9. The control points at 0.32 and 0.68 pull the curve only half way, to
        // 0.41 and 0.59.
        QPainterPath wave(QPointF(0.1 * s, 0.5 * s));
        for (double a : {0.1, 0.3, 0.5, 0.7}) {
            wave.quadTo(QPointF((a + 0.05) * s, 0.32 * s), QPointF((a + 0.1) * s, 0.5 * s));
            wave.quadTo(QPointF((a + 0.15) * s, 0.68 * s), QPointF((a + 0.2) * s, 0.5 * s));
        }
        painter.setPen(QPen(kJisOutline, 0.07 * s));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
    } else {
        // Unknown and empty keys end here, so a drawing is never blank.
        painter.drawRect(jisBox(s, 0.1, 0.38, 0.8, 0.24));
    }
    painter.restore();
}

JisShapeIcon::JisShapeIcon(QString shape, int size, QWidget *parent)
    : QWidget(parent), m_shape(std::move(shape)), m_size(size)
{
    setFixedSize(size, size);
    // Qt no longer clears the ground before painting, so paintEvent has to cover the whole widget
    // itself.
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
