#include "kits/tv_frame/tv_rail.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/v2_items.h"
#include "ui/theme/lucide.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QVariantAnimation>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

// ---- SVG path data

namespace {

const QRegularExpression &numberPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("[-+]?(?:\\d*\\.\\d+|\\d+\\.?)(?:[eE][-+]?\\d+)?"));
    return pattern;
}

bool isCommand(QChar c)
{
    return QStringView(u"MLHVCSQTAZmlhvcsqtaz").contains(c);
}

QList<double> readNumbers(QStringView args)
{
    QList<double> numbers;
    QRegularExpressionMatchIterator it = numberPattern().globalMatch(args);
    while (it.hasNext())
        numbers.append(it.next().capturedView().toDouble());
    return numbers;
}

/// Arc arguments: the flags are one character each.
QList<double> readArcNumbers(QStringView args)
{
    QList<double> numbers;
    qsizetype i = 0;
    while (i < args.size()) {
        const QChar c = args[i];
        if (c == u' ' || c == u',' || c == u'\n' || c == u'\t') {
            ++i;
            continue;
        }
        const qsizetype slot = numbers.size() % 7;
        if (slot == 3 || slot == 4) {
            numbers.append(c == u'1' ? 1 : 0);
            ++i;
            continue;
        }
        const QRegularExpressionMatch match =
            numberPattern().match(args, i, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
        if (match.hasMatch() && match.capturedLength() > 0) {
            numbers.append(match.capturedView().toDouble());
            i += match.capturedLength();
        } else {
            ++i;
        }
    }
    return numbers;
}

/// An elliptical arc from the current point by the SVG endpoint rules, as cubic curves.
void arcTo(QPainterPath &path, QPointF from, double rx, double ry, double rotation, bool large,
           bool sweep, QPointF to)
{
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotation * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    if (large == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;
    const auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    if (!sweep && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (sweep && delta < 0)
        delta += 2 * std::numbers::pi;
    const int segments =
        std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
    const double step = delta / segments;
    const auto map = [&](double x, double y) {
        return QPointF(cx + rx * cosPhi * x - ry * sinPhi * y,
                       cy + rx * sinPhi * x + ry * cosPhi * y);
    };
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < segments; ++i) {
        const double a = theta + i * step;
        const double b = a + step;
        const QPointF c1 = map(std::cos(a) - k * std::sin(a), std::sin(a) + k * std::cos(a));
        const QPointF c2 = map(std::cos(b) + k * std::sin(b), std::sin(b) - k * std::cos(b));
        const QPointF end = i == segments - 1 ? to : map(std::cos(b), std::sin(b));
        path.cubicTo(c1, c2, end);
    }
}

} // namespace

QPainterPath svgPathToPath(QStringView data)
{
    QPainterPath path;
    QPointF current(0, 0);
    QPointF start(0, 0);
    std::optional<QPointF> lastControl;
    qsizetype i = 0;
    while (i < data.size() && !isCommand(data[i]))
        ++i;
    while (i < data.size()) {
        const QChar letter = data[i];
        qsizetype j = i + 1;
        while (j < data.size() && !isCommand(data[j]))
            ++j;
        const QStringView args = data.mid(i + 1, j - i - 1);
        i = j;
        const bool rel = letter.isLower();
        const char16_t cmd = letter.toUpper().unicode();
        const QList<double> n = cmd == u'A' ? readArcNumbers(args) : readNumbers(args);
        const auto point = [&](qsizetype at) {
            const QPointF p(n[at], n[at + 1]);
            return rel ? current + p : p;
        };
        switch (cmd) {
        case u'M':
            for (qsizetype k = 0; k + 1 < n.size(); k += 2) {
                const QPointF p = point(k);
                if (k == 0) {
                    path.moveTo(p);
                    start = p;
                } else {
                    path.lineTo(p);
                }
                current = p;
            }
            lastControl.reset();
            break;
        case u'L':
            for (qsizetype k = 0; k + 1 < n.size(); k += 2) {
                current = point(k);
                path.lineTo(current);
            }
            lastControl.reset();
            break;
        case u'H':
            for (const double v : n) {
                current.setX(rel ? current.x() + v : v);
                path.lineTo(current);
            }
            lastControl.reset();
            break;
        case u'V':
            for (const double v : n) {
                current.setY(rel ? current.y() + v : v);
                path.lineTo(current);
            }
            lastControl.reset();
            break;
        case u'C':
            for (qsizetype k = 0; k + 5 < n.size(); k += 6) {
                const QPointF c1 = point(k);
                const QPointF c2 = point(k + 2);
                const QPointF end = point(k + 4);
                path.cubicTo(c1, c2, end);
                lastControl = c2;
                current = end;
            }
            break;
        case u'S':
            for (qsizetype k = 0; k + 3 < n.size(); k += 4) {
                const QPointF c1 = lastControl ? 2 * current - *lastControl : current;
                const QPointF c2 = point(k);
                const QPointF end = point(k + 2);
                path.cubicTo(c1, c2, end);
                lastControl = c2;
                current = end;
            }
            break;
        case u'Q':
            for (qsizetype k = 0; k + 3 < n.size(); k += 4) {
                const QPointF c = point(k);
                const QPointF end = point(k + 2);
                path.quadTo(c, end);
                lastControl = c;
                current = end;
            }
            break;
        case u'T':
            for (qsizetype k = 0; k + 1 < n.size(); k += 2) {
                const QPointF c = lastControl ? 2 * current - *lastControl : current;
                const QPointF end = point(k);
                path.quadTo(c, end);
                lastControl = c;
                current = end;
            }
            break;
        case u'A':
            for (qsizetype k = 0; k + 6 < n.size(); k += 7) {
                const QPointF end = point(k + 5);
                arcTo(path, current, n[k], n[k + 1], n[k + 2], n[k + 3] != 0, n[k + 4] != 0, end);
                current = end;
            }
            lastControl.reset();
            break;
        case u'Z':
            path.closeSubpath();
            current = start;
            lastControl.reset();
            break;
        default:
            break;
        }
    }
    return path;
}

// ---- line icons

namespace {

double svgNumber(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toDouble();
}

// The outline of a bundled line icon, read from its drawing's path, rect, circle, ellipse, line,
// polyline and polygon elements (24 × 24 grid).
QPainterPath buildLucide(const QString &name)
{
    QPainterPath path;
    const QString svg = KLucide::svgOf(name);
    if (svg.isEmpty())
        return path;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView tag = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (tag == u"path") {
            path.addPath(svgPathToPath(a.value(QLatin1String("d"))));
        } else if (tag == u"rect") {
            const double rx =
                a.hasAttribute(QLatin1String("rx")) ? svgNumber(a, "rx") : svgNumber(a, "ry");
            const double ry = a.hasAttribute(QLatin1String("ry")) ? svgNumber(a, "ry") : rx;
            path.addRoundedRect(QRectF(svgNumber(a, "x"), svgNumber(a, "y"), svgNumber(a, "width"),
                                       svgNumber(a, "height")),
                                rx, ry);
        } else if (tag == u"circle") {
            const double r = svgNumber(a, "r");
            path.addEllipse(QPointF(svgNumber(a, "cx"), svgNumber(a, "cy")), r, r);
        } else if (tag == u"ellipse") {
            path.addEllipse(QPointF(svgNumber(a, "cx"), svgNumber(a, "cy")), svgNumber(a, "rx"),
                            svgNumber(a, "ry"));
        } else if (tag == u"line") {
            path.moveTo(svgNumber(a, "x1"), svgNumber(a, "y1"));
            path.lineTo(svgNumber(a, "x2"), svgNumber(a, "y2"));
        } else if (tag == u"polyline" || tag == u"polygon") {
            const QString points = a.value(QLatin1String("points")).toString();
            const QString data = QStringLiteral("M") + points +
                                 (tag == u"polygon" ? QStringLiteral("z") : QString());
            path.addPath(svgPathToPath(data));
        }
    }
    return path;
}

} // namespace

QPainterPath lucidePath(const QString &name)
{
    static QHash<QString, QPainterPath> cache;
    auto it = cache.constFind(name);
    if (it == cache.constEnd())
        it = cache.insert(name, buildLucide(name));
    return *it;
}

LucideIcon::LucideIcon(QString name, qreal size, QColor color, qreal strokeWidth,
                       QGraphicsItem *parent)
    : QGraphicsItem(parent), m_name(std::move(name)), m_size(size), m_color(color),
      m_strokeWidth(strokeWidth)
{
}

void LucideIcon::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void LucideIcon::paint(QPainter &painter, const QString &name, const QRectF &box,
                       const QColor &color, qreal strokeWidth)
{
    const qreal s = std::min(box.width(), box.height());
    if (s <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.x() + (box.width() - s) / 2, box.y() + (box.height() - s) / 2);
    painter.scale(s / 24, s / 24);
    QPen pen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(lucidePath(name));
    painter.restore();
}

QRectF LucideIcon::boundingRect() const
{
    // Round caps reach half a stroke beyond the grid.
    const qreal margin = m_size * m_strokeWidth / 48;
    return QRectF(0, 0, m_size, m_size).adjusted(-margin, -margin, margin, margin);
}

void LucideIcon::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paint(*painter, m_name, QRectF(0, 0, m_size, m_size), m_color, m_strokeWidth);
}

// ---- progress

void VaduProgress::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT changed(value);
}

// ---- rail

namespace {

using tv_frame_style::rail::kRailAccent;
using tv_frame_style::rail::kRailBorder;
using tv_frame_style::rail::kRailInk;

QFont railFont(qreal size, int weight)
{
    QFont font = vaduFont(size, weight);
    return font;
}

/// What a paint repaints now: the painter's system clip (the region of the paint event) in
/// device pixels, when it tells one and the painter only scales and moves; none otherwise.
std::optional<QRegion> repaintedRegion(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || painter.deviceTransform().type() > QTransform::TxScale)
        return std::nullopt;
    QRegion region = engine->systemClip();
    if (region.isEmpty())
        return std::nullopt;
    return region;
}

/// Whether the paint repaints anything of `box` (item coordinates, widened by `margin` for
/// what overhangs it, as glyphs and strokes do); true when the painter does not tell.
bool repaints(QPainter &painter, const QRectF &box, qreal margin)
{
    const std::optional<QRegion> region = repaintedRegion(painter);
    if (!region)
        return true;
    const QRect device = painter.deviceTransform()
                             .mapRect(box.adjusted(-margin, -margin, margin, margin))
                             .toAlignedRect();
    return region->intersects(device);
}

/// Paints one fill or stroke (`draw`, a single drawing call) from a layer kept under `look`: the
/// layer holds what the call lays over a clear picture, each pixel its colour by its coverage,
/// which blends over the device as the call does. A second's repaint of a few pixels of a
/// large shape then blits them instead of filling the whole shape again. Draws directly where
/// a layer cannot be kept (`vaduPaintKept`).
void drawKept(QPainter &painter, const QRectF &box, const char *kind, V2PaintKey look,
              const std::function<void(QPainter &)> &draw)
{
    look.add(qHash(QByteArray(kind)));
    if (!vaduPaintKept(painter, box, std::move(look), draw))
        draw(painter);
}

/// Height of a centred, word-wrapped text of at most `lines` lines at line height 1.15.
qreal wrappedHeight(const QFont &font, qreal width, const QString &text, int lines)
{
    const QFontMetricsF metrics(font);
    const QRectF box =
        metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text);
    const qreal lineHeight = font.pixelSize() * 1.15;
    const int count = std::clamp(int(std::lround(box.height() / metrics.lineSpacing())), 1, lines);
    return count * lineHeight;
}

/// How far the glyphs of a text word-wrapped at `width` reach below their lines' box at most:
/// the most any glyph's ink goes past its line's descent (0 when none does).
qreal inkBelow(const QFont &font, qreal width, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    qreal most = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        for (const QGlyphRun &run : line.glyphRuns()) {
            const QRawFont face = run.rawFont();
            for (const quint32 glyph : run.glyphIndexes())
                most = std::max(most, face.boundingRect(glyph).bottom() - line.descent());
        }
    }
    return most;
}

/// A group heading: centred text of at most two lines, with a rule above unless it is first.
class RailHeading final : public QGraphicsItem {
public:
    RailHeading(QString text, qreal width, qreal fontSize, bool first, bool compact,
                QGraphicsItem *parent)
        : QGraphicsItem(parent), m_text(std::move(text)), m_width(width), m_first(first),
          m_font(railFont(std::max(fontSize * 0.78, 9.0), 800))
    {
        m_font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        m_ruleGap = first ? 0 : (compact ? 4 : 6);
        m_textHeight = wrappedHeight(m_font, width, m_text, 2);
    }

    [[nodiscard]] qreal height() const { return m_ruleGap + m_textHeight; }
    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_width, height()}; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (!m_first) {
            painter->fillRect(QRectF(0, 0, m_width, 1), QColor(kRailBorder));
        }
        painter->setFont(m_font);
        painter->setPen(QColor(tv_frame_style::kRailHeadingPaintSlateGray));
        painter->drawText(QRectF(0, m_ruleGap, m_width, m_textHeight),
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
    qreal m_width;
    bool m_first;
    QFont m_font;
    qreal m_ruleGap = 0;
    qreal m_textHeight = 0;
};

/// The selected entry's progress bar; when the fraction changes it repaints the columns its
/// fill's end moved over.
class RailProgressBar final : public QGraphicsObject {
public:
    RailProgressBar(VaduProgress *progress, qreal width, QGraphicsItem *parent)
        : QGraphicsObject(parent), m_width(width),
          m_shown(progress ? std::clamp(progress->value(), 0.0, 1.0) : 0.0)
    {
        if (progress)
            connect(progress, &VaduProgress::changed, this, &RailProgressBar::follow);
    }

    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_width, 3}; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(tv_frame_style::kRailProgressBarPaintLavender));
        V2PaintKey track;
        track.add(m_width);
        drawKept(*painter, boundingRect().adjusted(-1, -1, 1, 1), "rail-track", std::move(track),
                 [this](QPainter &into) {
                     into.setPen(Qt::NoPen);
                     into.setBrush(QColor(tv_frame_style::kRailProgressBarPaintLavender));
                     into.drawRoundedRect(boundingRect(), 2, 2);
                 });
        if (m_shown > 0) {
            painter->setBrush(QColor(kRailAccent));
            painter->drawRoundedRect(QRectF(0, 0, m_width * m_shown, 3), 2, 2);
        }
    }

private:
    void follow(double value)
    {
        const double next = std::clamp(value, 0.0, 1.0);
        if (next == m_shown)
            return;
        // The fill's straight part left of both ends stays; its rounded end (2 px, and a pixel
        // of edge) moves. A fill narrower than its two ends changes as a whole.
        const qreal from = m_width * std::min(m_shown, next);
        const qreal to = m_width * std::max(m_shown, next);
        m_shown = next;
        const qreal left = from < 5 ? 0 : from - 3;
        update(QRectF(left, 0, to + 1 - left, 3) & boundingRect());
    }

    qreal m_width;
    double m_shown;
};

/// The look of an entry's surface, which changes over `kDurationMedium`.
struct SurfaceLook {
    QColor fill;
    QColor outline;
    qreal outlineWidth = 0;
};

SurfaceLook surfaceFor(bool selected, bool focused)
{
    SurfaceLook look;
    look.fill = selected  ? QColor(tv_frame_style::kSurfaceForFillAliceBlue)
                : focused ? QColor(tv_frame_style::kSurfaceForFillAliceBlue2)
                          : QColor::fromRgba(tv_frame_style::kSurfaceForFillAliceBlueAlpha0);
    if (focused) {
        look.outline = QColor(kRailAccent);
        look.outlineWidth = 3;
    } else if (selected) {
        look.outline = QColor(tv_frame_style::kSurfaceForOutlineLightSteelBlue);
        look.outlineWidth = 1;
    } else {
        look.outline = QColor::fromRgba(tv_frame_style::kSurfaceForOutlineLightSteelBlueAlpha0);
    }
    return look;
}

QColor mixColour(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

/// One entry: surface, icon, label; accent bar and progress when selected, frame when focused.
class RailEntry final : public QGraphicsObject {
public:
    RailEntry(const TvRail::Config &config, int index, qreal width, QGraphicsItem *parent)
        : QGraphicsObject(parent), m_width(width), m_index(index), m_onSelect(config.onSelect)
    {
        const TvRailItem &item = config.items.at(index);
        m_compact = config.compact;
        m_label = item.label;
        m_icon = item.icon;
        m_iconSize = config.iconSize;
        setObjectName(QStringLiteral("tv-rail-") + item.key);
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::PointingHandCursor);
        m_animation.setStartValue(0.0);
        m_animation.setEndValue(1.0);
        QObject::connect(&m_animation, &QVariantAnimation::valueChanged, this,
                         [this] { update(); });
        setState(config, false);
    }

    /// Takes the selection and cursor of `config`; the surface moves to its new look over the
    /// theme's medium duration when `animate`.
    void setState(const TvRail::Config &config, bool animate)
    {
        const bool selected = m_index == config.selected;
        const bool focused = config.cursor && *config.cursor == m_index;
        const SurfaceLook now = currentLook();
        m_selected = selected;
        m_focused = focused;
        const int ms = animate ? KMotion::ms(KTheme::kDurationMedium) : 0;
        m_animation.stop();
        if (ms > 0 && (now.fill != surfaceFor(selected, focused).fill ||
                       now.outline != surfaceFor(selected, focused).outline)) {
            m_from = now;
            m_animation.setDuration(ms);
            m_animation.start();
        }
        const qreal size = TvRail::fitWord(m_label, selected, config.width, config.fontSize);
        m_font = railFont(size, selected ? 900 : 700);
        m_labelTop = (m_compact ? 6 : 9) + m_iconSize + (m_compact ? 3 : 5);
        m_labelHeight = wrappedHeight(m_font, m_width - 6, m_label, 3);
        m_labelInkBelow = inkBelow(m_font, m_width - 6, m_label);
        qreal bottom = m_labelTop + m_labelHeight;
        delete m_bar;
        m_bar = nullptr;
        if (selected) {
            bottom += m_compact ? 3 : 5;
            m_bar = new RailProgressBar(config.progress, m_width - 6, this);
            m_bar->setPos(3, bottom);
            bottom += 3;
        }
        prepareGeometryChange();
        m_height = bottom + (m_compact ? 6 : 8);
        update();
    }

    [[nodiscard]] qreal height() const { return m_height; }
    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_width, m_height}; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF box = boundingRect();
        const SurfaceLook look = currentLook();
        const QColor fill = m_hovered && !m_selected && !m_focused
                                ? QColor(tv_frame_style::kRailEntryPaintAliceBlue)
                                : look.fill;
        paintSurface(*painter, box, fill, look);
        const QColor ink = m_selected ? QColor(kRailAccent) : QColor(kRailInk);
        const qreal top = m_compact ? 6 : 9;
        // The icon and the label are laid out and drawn only when the paint reaches them (the
        // progress bar under them repaints every second).
        const QRectF iconBox((m_width - m_iconSize) / 2, top, m_iconSize, m_iconSize);
        if (repaints(*painter, iconBox, 4))
            underRail(*painter, [&] { LucideIcon::paint(*painter, m_icon, iconBox, ink); });
        const QRectF labelBox(3, m_labelTop, m_width - 6, m_labelHeight);
        // The label's lines stay inside its box (the painter clips them to it when they do
        // not), their glyphs' ink reaching at most `m_labelInkBelow` further down: the progress
        // bar's paint under it draws no label. A pixel more for the anti-aliased edge and one
        // for the hinting.
        if (repaints(*painter, labelBox.adjusted(-6, -6, 6, m_labelInkBelow + 2), 0)) {
            painter->setFont(m_font);
            painter->setPen(ink);
            painter->drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                              m_label);
        }
        if (m_selected && repaints(*painter, QRectF(0, 6, 3.5, m_height - 12), 1)) {
            // Accent bar on the left edge, its right corners rounded.
            QPainterPath bar;
            const QRectF r(0, 6, 3.5, m_height - 12);
            bar.moveTo(r.topLeft());
            bar.lineTo(r.right() - 3, r.top());
            bar.quadTo(r.topRight(), QPointF(r.right(), r.top() + 3));
            bar.lineTo(r.right(), r.bottom() - 3);
            bar.quadTo(r.bottomRight(), QPointF(r.right() - 3, r.bottom()));
            bar.lineTo(r.bottomLeft());
            bar.closeSubpath();
            painter->setPen(Qt::NoPen);
            V2PaintKey accent;
            accent.add(r);
            drawKept(*painter, r.adjusted(-1, -1, 1, 1), "rail-accent", std::move(accent),
                     [&bar](QPainter &into) { into.fillPath(bar, QColor(kRailAccent)); });
        }
        if (m_focused) {
            // The cursor frame over the whole entry.
            underRail(*painter, [&] {
                painter->setPen(QPen(QColor(kRailAccent), 3));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), 8.5, 8.5);
            });
        }
    }

    /// Draws a stroke under the rail's own cut when the rail does not clip its entries: Qt's
    /// stroker lays a scaled stroke's pixels out by the clip it stands in, so the icon and the
    /// cursor frame stay as a clipping rail draws them.
    void underRail(QPainter &painter, const std::function<void()> &draw) const
    {
        const QGraphicsItem *rail = parentItem();
        if (!rail || (rail->flags() & ItemClipsChildrenToShape)) {
            draw();
            return;
        }
        painter.save();
        painter.setClipRect(mapRectFromParent(rail->boundingRect()), Qt::IntersectClip);
        draw();
        painter.restore();
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *) override
    {
        m_hovered = true;
        update();
    }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *) override
    {
        m_hovered = false;
        update();
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (!boundingRect().contains(event->pos()) || !m_onSelect)
            return;
        // A copy: the owner may rebuild the rail (and delete this entry) from the call.
        const std::function<void(int)> onSelect = m_onSelect;
        onSelect(m_index);
    }

private:
    /// The rounded surface, its outline over it. Each part a paint repaints that lies clear of
    /// the outline and the corners (the progress bar's second) is the opaque fill alone, filled
    /// at whole device pixels; the others draw the shape clipped to them.
    void paintSurface(QPainter &painter, const QRectF &box, const QColor &fill,
                      const SurfaceLook &look) const
    {
        const auto shape = [&] {
            // The fill from a layer kept per look and place.
            V2PaintKey surface;
            surface.add(box);
            surface.add(fill);
            drawKept(painter, box.adjusted(-1, -1, 1, 1), "rail-surface", std::move(surface),
                     [&](QPainter &into) {
                         into.setPen(Qt::NoPen);
                         into.setBrush(fill);
                         into.drawRoundedRect(box, 10, 10);
                     });
            // A thin stroke may cover a pixel twice: drawn as it is.
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            if (look.outlineWidth > 0 && look.outline.alpha() > 0) {
                const qreal inset = look.outlineWidth / 2;
                painter.setPen(QPen(look.outline, look.outlineWidth));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), 10 - inset,
                                        10 - inset);
            }
        };
        const std::optional<QRegion> region = repaintedRegion(painter);
        const QTransform device = painter.deviceTransform();
        if (!region || fill.alpha() != 255 || !device.isInvertible()) {
            shape();
            return;
        }
        // A device pixel whose centre lies this far inside the edge is wholly the fill's.
        const qreal edge = std::max<qreal>(0, look.outlineWidth) + 1;
        const qreal corner = 10 + 1;
        const QRectF tall = device.mapRect(box.adjusted(edge, corner, -edge, -corner));
        const QRectF wide = device.mapRect(box.adjusted(corner, edge, -corner, -edge));
        // Or, near a corner (the progress bar's start), whose four corners lie that far inside
        // the rounded edge.
        const QTransform back = device.inverted();
        const auto inside = [&](QPointF p) {
            const QPointF centre(std::clamp(p.x(), box.left() + 10, box.right() - 10),
                                 std::clamp(p.y(), box.top() + 10, box.bottom() - 10));
            return std::hypot(p.x() - centre.x(), p.y() - centre.y()) <= 10 - edge;
        };
        const QRegion mine = *region & device.mapRect(box).toAlignedRect();
        for (const QRect &rect : mine) {
            const QRectF pixels(rect);
            const QRectF part = back.mapRect(pixels);
            if (tall.contains(pixels) || wide.contains(pixels) ||
                (inside(part.topLeft()) && inside(part.topRight()) && inside(part.bottomLeft()) &&
                 inside(part.bottomRight()))) {
                // Whole pixels: without anti-aliasing the part fills exactly the pixels
                // repainted.
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.fillRect(back.mapRect(pixels), fill);
                painter.restore();
            } else {
                painter.save();
                painter.setClipRect(back.mapRect(pixels.adjusted(-1, -1, 1, 1)), Qt::IntersectClip);
                shape();
                painter.restore();
            }
        }
    }

    [[nodiscard]] SurfaceLook currentLook() const
    {
        const SurfaceLook target = surfaceFor(m_selected, m_focused);
        if (m_animation.state() != QAbstractAnimation::Running)
            return target;
        const qreal t = m_animation.currentValue().toReal();
        return {mixColour(m_from.fill, target.fill, t),
                mixColour(m_from.outline, target.outline, t),
                m_from.outlineWidth + (target.outlineWidth - m_from.outlineWidth) * t};
    }

    qreal m_width;
    int m_index;
    std::function<void(int)> m_onSelect;
    bool m_selected = false;
    bool m_focused = false;
    bool m_compact = false;
    bool m_hovered = false;
    QString m_label;
    QString m_icon;
    qreal m_iconSize = 22;
    QFont m_font;
    qreal m_labelTop = 0;
    qreal m_labelHeight = 0;
    qreal m_labelInkBelow = 0;
    qreal m_height = 0;
    RailProgressBar *m_bar = nullptr;
    SurfaceLook m_from;
    QVariantAnimation m_animation;
};

} // namespace

QList<int> TvRail::headingsBefore(const QList<TvRailItem> &items)
{
    QList<int> before;
    QString previous;
    for (int i = 0; i < items.size(); ++i) {
        const QString &group = items[i].group;
        if (!group.isEmpty() && group != previous)
            before.append(i);
        previous = group;
    }
    return before;
}

qreal TvRail::fitSize(qreal widest, qreal width, qreal fontSize)
{
    const qreal avail = width - 20;
    if (widest <= avail)
        return fontSize;
    return std::max(9.0, fontSize * avail / widest - 0.2);
}

qreal TvRail::fitWord(const QString &label, bool selected, qreal width, qreal fontSize)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z\\x{00C0}-\\x{00FF}]"));
    const QFontMetricsF metrics(railFont(fontSize, selected ? 900 : 700));
    qreal widest = 0;
    for (const QString &word : label.split(blanks, Qt::SkipEmptyParts)) {
        if (word.contains(latin))
            widest = std::max(widest, metrics.horizontalAdvance(word));
    }
    return fitSize(widest, width, fontSize);
}

TvRail::TvRail(Config config, qreal height, QGraphicsItem *parent)
    : QGraphicsWidget(parent), m_config(std::move(config))
{
    resize(m_config.width, height);
    const qreal inner = m_config.width - 10;
    const QList<int> headings = headingsBefore(m_config.items);
    for (int i = 0; i < m_config.items.size(); ++i) {
        QGraphicsItem *heading = nullptr;
        if (headings.contains(i))
            heading = new RailHeading(m_config.items[i].group, inner, m_config.fontSize, i == 0,
                                      m_config.compact, this);
        m_headings.append(heading);
        m_entries.append(new RailEntry(m_config, i, inner, this));
    }
    layoutEntries();
}

void TvRail::setSelection(int selected, std::optional<int> cursor)
{
    if (selected == m_config.selected && cursor == m_config.cursor)
        return;
    m_config.selected = selected;
    m_config.cursor = cursor;
    for (QGraphicsObject *entry : std::as_const(m_entries))
        static_cast<RailEntry *>(entry)->setState(m_config, true);
    layoutEntries();
}

void TvRail::layoutEntries()
{
    const bool compact = m_config.compact;
    qreal y = compact ? 4 : 6;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (auto *heading = static_cast<RailHeading *>(m_headings[i])) {
            y += i == 0 ? 0 : (compact ? 3 : 5);
            heading->setPos(5, y);
            y += heading->height() + (compact ? 1 : 2);
        }
        y += compact ? 1 : 2;
        auto *entry = static_cast<RailEntry *>(m_entries[i]);
        entry->setPos(5, y);
        y += entry->height() + (compact ? 1 : 2);
    }
    // Entries that fit stand inside the outline, clear of its edges: only a rail too short for
    // them clips them (a clip inside a paint's region makes Qt build a mask of spans the
    // frame's height, each second under the progress bar).
    setFlag(QGraphicsItem::ItemClipsChildrenToShape, y > size().height());
}

void TvRail::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The rail's rounded outline is as tall as the view. It is copied from a patch of the
    // outline's corners and edges laid on whole device pixels, which repaints only the pieces a
    // paint reaches (the selected entry's progress bar every second, a footer's text
    // overlapping its foot) and fills the white there alone: what shows is what the whole
    // rail paints, the border on the pixels the patch puts it on.
    const QRectF box(QPointF(0, 0), size());
    if (vaduPaintBox(*painter, box, 12.5, Qt::white, QColor(kRailBorder), 1))
        return;
    // Drawn as a path, each part a paint repaints is filled white when it lies clear of the
    // border and corners, else gets the outline clipped to that part.
    const auto chrome = [&] {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(kRailBorder), 1));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    };
    const std::optional<QRegion> region = repaintedRegion(*painter);
    const QTransform device = painter->deviceTransform();
    if (!region || !device.isInvertible()) {
        chrome();
        return;
    }
    const qreal corner = 12 + 1;
    const QRectF tall = box.adjusted(1, corner, -1, -corner);
    const QRectF wide = box.adjusted(corner, 1, -corner, -1);
    const QRegion mine = *region & device.mapRect(box).toAlignedRect();
    for (const QRect &rect : mine) {
        const QRectF part = device.inverted().mapRect(QRectF(rect));
        const QRectF around = part.adjusted(-1, -1, 1, 1);
        if (tall.contains(part)) {
            painter->fillRect(around & tall, Qt::white);
        } else if (wide.contains(part)) {
            painter->fillRect(around & wide, Qt::white);
        } else {
            painter->save();
            painter->setClipRect(around, Qt::IntersectClip);
            chrome();
            painter->restore();
        }
    }
}
