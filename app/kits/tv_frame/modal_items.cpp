/*
 * Drives the painted parts of a modal: an eased scroll position, boxes with taps, wrapped text, an
 * icon, a spinner, a clipped scroll window and a zoomable image. A scroll body hands its content
 * length to the scroller, whose `moved` signal then shifts the content; wheel steps and eased
 * moves both end in `jumpTo`, so one clamp guards the offset. Text is laid out when it is set, and
 * painting only reads the stored lines. The image keeps a zoom and a pan, which wheel, pinch and
 * drag change and `clampPan` holds in range.
 */
#include "kits/tv_frame/modal_items.h"

#include "core/timers.h"
#include "ui/theme/motion.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGestureEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPinchGesture>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// VaduScroller

VaduScroller::VaduScroller(Qt::Orientation orientation, int durationMs, QObject *parent)
    : QObject(parent), m_orientation(orientation), m_durationMs(durationMs),
      m_animation(new QVariantAnimation(this))
{
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { jumpTo(value.toDouble()); });
}

void VaduScroller::attach(QGraphicsObject *body, const QString &key, double extent)
{
    // An empty key never counts as the same content, so a body attached with one starts at 0.
    const bool same = key == m_key && !m_key.isEmpty();
    m_body = body;
    m_key = key;
    // Content shorter than its window arrives as a negative extent: 200 in a window of 300 gives
    // -100. Raising it to 0 means "nothing to scroll" and keeps the lower bound of the clamps
    // below from passing the upper one.
    m_extent = std::max(0.0, extent);
    // The same content built again keeps its place and any move under way.
    if (!same)
        m_animation->stop();
    // A kept offset is clamped since the rebuilt content may be shorter: 250 with a new extent of
    // 180 becomes 180. Steps of a move still running are clamped likewise in `jumpTo`.
    m_offset = same ? std::clamp(m_offset, 0.0, m_extent) : 0.0;
    Q_EMIT moved(m_offset);
}

void VaduScroller::jumpTo(double offset)
{
    m_offset = std::clamp(offset, 0.0, m_extent);
    Q_EMIT moved(m_offset);
}

double VaduScroller::target() const
{
    // While a move from 0 to 100 runs, this is 100 even if the offset has only reached 40, so a
    // caller can count its next step from where the move will end.
    return m_animation->state() == QAbstractAnimation::Running ? m_animation->endValue().toDouble()
                                                               : m_offset;
}

void VaduScroller::animateTo(double offset)
{
    if (!attached())
        return;
    const double to = std::clamp(offset, 0.0, m_extent);
    // The new move starts at the present offset, so it takes over midway without a jump: at 40 on
    // the way to 100, a call for 200 runs from 40 to 200.
    m_animation->stop();
    const int ms = KMotion::ms(m_durationMs);
    // With no time to animate, the offset is set at once and listeners still get `moved`.
    if (ms <= 0) {
        jumpTo(to);
        return;
    }
    m_animation->setDuration(ms);
    m_animation->setStartValue(m_offset);
    m_animation->setEndValue(to);
    m_animation->start();
}

// ---------------------------------------------------------------------------------------------
// VaduModalBox

VaduModalBox::VaduModalBox(QRectF rect, QColor fill, qreal radius, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_rect(rect), m_fill(fill), m_radius(radius)
{
}

void VaduModalBox::setBorder(QColor color, qreal width)
{
    m_border = color;
    m_borderWidth = width;
    update();
}

void VaduModalBox::setGradient(QColor from, QColor to)
{
    m_gradient = std::make_pair(from, to);
    update();
}

void VaduModalBox::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    // Without a callback the box takes no button, so presses reach the items beneath it.
    setAcceptedMouseButtons(m_onTap ? Qt::LeftButton : Qt::NoButton);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
}

void VaduModalBox::setRect(const QRectF &rect)
{
    // Must come before `m_rect` changes, because `boundingRect` returns it and the scene still
    // needs the old area to repaint and index it.
    prepareGeometryChange();
    m_rect = rect;
}

void VaduModalBox::tap()
{
    if (m_onTap) {
        // The callback may delete this box (a rebuild); keep a copy alive while it runs.
        const std::function<void()> onTap = m_onTap;
        // Touch no member after this call, as the box may be gone by then.
        onTap();
    }
}

void VaduModalBox::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_gradient) {
        QLinearGradient gradient(m_rect.topLeft(), m_rect.bottomRight());
        gradient.setColorAt(0, m_gradient->first);
        gradient.setColorAt(1, m_gradient->second);
        painter->setBrush(gradient);
    } else {
        painter->setBrush(m_fill);
    }
    if (m_borderWidth > 0 && m_border.alpha() > 0)
        painter->setPen(QPen(m_border, m_borderWidth));
    else
        painter->setPen(Qt::NoPen);
    // A pen is centred on its path, so half of it would fall outside `boundingRect`. A border of 2
    // moves the path in by 1 on each side. Only the width counts here: a transparent border still
    // shrinks the fill.
    const qreal inset = m_borderWidth / 2;
    const QRectF box = m_rect.adjusted(inset, inset, -inset, -inset);
    if (m_radius > 0)
        painter->drawRoundedRect(box, m_radius, m_radius);
    else
        painter->drawRect(box);
}

// Accepting the press makes this box the mouse grabber, which is what brings it the release. An
// ignored press goes on to the item below.
void VaduModalBox::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void VaduModalBox::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A release outside the box cancels the tap. The tap stays the last step because its callback
    // may delete the box.
    if (m_onTap && event->button() == Qt::LeftButton && m_rect.contains(event->pos()))
        tap();
}

// ---------------------------------------------------------------------------------------------
// VaduModalText

VaduModalText::VaduModalText(QString text, QFont font, QColor color, qreal width, int maxLines,
                             Qt::Alignment align, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_text(std::move(text)), m_font(std::move(font)), m_color(color),
      m_width(std::max<qreal>(1, width)), m_maxLines(std::max(1, maxLines)), m_align(align)
{
    layout();
}

void VaduModalText::setText(const QString &text)
{
    if (text == m_text)
        return;
    prepareGeometryChange();
    m_text = text;
    layout();
    update();
}

qreal VaduModalText::widthOf(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Fills the lines, height and used width that `boundingRect`, `paint` and `paintKey` read. As the
// height may change, `setText` announces the geometry change before it calls this.
void VaduModalText::layout()
{
    const QFontMetricsF metrics(m_font);
    m_lineHeight = metrics.height();
    m_lines.clear();
    m_used = 0;
    QString text = m_text;
    text.replace(QLatin1Char('\r'), QString());
    if (m_maxLines == 1) {
        QString line = text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_lines << metrics.elidedText(line, Qt::ElideRight, m_width);
    } else {
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (int p = 0; p < paragraphs.size() && m_lines.size() < m_maxLines; ++p) {
            QTextLayout layout(paragraphs[p], m_font);
            layout.beginLayout();
            for (;;) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                // The line has no text range until it is given a width, so this comes before
                // `textStart` and `textLength` are used to cut the piece.
                line.setLineWidth(m_width);
                const QString piece =
                    paragraphs[p].mid(line.textStart(), line.textLength()).trimmed();
                // With at most 2 lines, "a\nb\nc" gives "a", then "b c": the last line joins the
                // paragraphs left over with blanks and is elided only if that is too wide.
                if (m_lines.size() + 1 == m_maxLines) {
                    // The last line holds the rest of the text, cut with an ellipsis.
                    QString rest = paragraphs[p].mid(line.textStart());
                    for (int q = p + 1; q < paragraphs.size(); ++q)
                        rest += QLatin1Char(' ') + paragraphs[q];
                    m_lines << metrics.elidedText(rest.trimmed(), Qt::ElideRight, m_width);
                    // Leaves the line loop only; the paragraph loop then ends because the line
                    // limit is reached.
                    break;
                }
                m_lines << piece;
            }
            layout.endLayout();
        }
        if (m_lines.isEmpty())
            m_lines << QString();
    }
    for (const QString &line : std::as_const(m_lines))
        m_used = std::max(m_used, metrics.horizontalAdvance(line));
    m_height = m_lineHeight * m_lines.size();
}

void VaduModalText::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setFont(m_font);
    painter->setPen(m_color);
    qreal y = 0;
    for (const QString &line : std::as_const(m_lines)) {
        painter->drawText(QRectF(0, y, m_width, m_lineHeight),
                          int(m_align | Qt::AlignVCenter) | Qt::TextSingleLine, line);
        y += m_lineHeight;
    }
}

// ---------------------------------------------------------------------------------------------
// VaduModalIcon, VaduModalSpinner

VaduModalIcon::VaduModalIcon(VaduIcon icon, qreal side, QColor color, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_icon(icon), m_side(side), m_color(color)
{
}

void VaduModalIcon::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    m_icon.paint(*painter, boundingRect(), m_side, m_color);
}

VaduModalSpinner::VaduModalSpinner(qreal side, QColor color, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_side(side), m_color(color), m_timer(KTimers::make(this))
{
    m_timer->setInterval(std::chrono::milliseconds(80));
    connect(m_timer, &KTimer::timeout, this, [this] {
        // Twelve steps of 30 degrees make a full turn, which at 80 ms a step takes 960 ms.
        m_step = (m_step + 1) % 12;
        update();
    });
    m_timer->start();
}

void VaduModalSpinner::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal pen = std::max<qreal>(2, m_side / 10);
    painter->setPen(QPen(m_color, pen, Qt::SolidLine, Qt::RoundCap));
    const QRectF box = boundingRect().adjusted(pen, pen, -pen, -pen);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise when positive. The minus
    // sign therefore turns the arc clockwise: step 3 starts it at -90 degrees. It spans 270
    // degrees.
    painter->drawArc(box, -m_step * 30 * 16, 270 * 16);
}

// ---------------------------------------------------------------------------------------------
// VaduModalScrollBody

VaduModalScrollBody::VaduModalScrollBody(QSizeF size, VaduScroller *scroller, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_size(size), m_scroller(scroller),
      m_content(new VaduModalBox(QRectF(), Qt::transparent, 0, this))
{
    // The content is moved under a fixed window, so without this flag the parts scrolled out would
    // be painted outside it.
    setFlag(ItemClipsChildrenToShape);
}

void VaduModalScrollBody::attach(const QString &key, qreal contentLength)
{
    if (!m_scroller)
        return;
    const bool vertical = m_scroller->orientation() == Qt::Vertical;
    const qreal window = vertical ? m_size.height() : m_size.width();
    // The extent is the hidden part: content of 900 in a window of 300 can scroll by 600.
    m_scroller->attach(this, key, contentLength - window);
    connect(m_scroller, &VaduScroller::moved, this, &VaduModalScrollBody::follow);
    // The scroller emitted `moved` before the connection above existed, so the starting offset is
    // applied by hand; a kept offset would otherwise not show until the next move.
    follow(m_scroller->offset());
}

void VaduModalScrollBody::follow(double offset)
{
    if (m_scroller && m_scroller->orientation() == Qt::Horizontal)
        m_content->setPos(-offset, 0);
    else
        m_content->setPos(0, -offset);
}

void VaduModalScrollBody::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // With nothing to scroll, the wheel is left to the items below.
    if (!m_scroller || m_scroller->extent() <= 0) {
        event->ignore();
        return;
    }
    // A usual wheel notch is 120, hence 60 units. Turning away from the user is positive and
    // lowers the offset, back to the start.
    m_scroller->jumpTo(m_scroller->offset() - event->delta() / 2.0);
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// VaduModalZoomImage

VaduModalZoomImage::VaduModalZoomImage(QImage image, QSizeF size, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_image(std::move(image)), m_size(size)
{
    setFlag(ItemClipsToShape);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    grabGesture(Qt::PinchGesture);
    setCursor(Qt::OpenHandCursor);
}

void VaduModalZoomImage::setImage(QImage image)
{
    m_image = std::move(image);
    update();
}

void VaduModalZoomImage::setSize(QSizeF size)
{
    prepareGeometryChange();
    m_size = size;
    clampPan();
}

QRectF VaduModalZoomImage::fitted() const
{
    if (m_image.isNull() || m_size.isEmpty())
        return {};
    // An 800 × 400 image in a 400 × 300 box becomes 400 × 200, placed at (0, 50).
    const QSizeF image = QSizeF(m_image.size()).scaled(m_size, Qt::KeepAspectRatio);
    return {QPointF((m_size.width() - image.width()) / 2, (m_size.height() - image.height()) / 2),
            image};
}

void VaduModalZoomImage::zoomAt(double factor, QPointF anchor)
{
    // The ratio of new to old zoom can be smaller than `factor` at the limits, so the pan below is
    // worked out from the clamped zoom.
    const double zoom = std::clamp(m_zoom * factor, 1.0, kMaxZoom);
    if (zoom == m_zoom)
        return;
    // Keep the point under the anchor where it is.
    const QPointF canvas = (anchor - m_pan) / m_zoom;
    m_zoom = zoom;
    // From zoom 1 and no pan, doubling around (100, 50) gives a pan of (-100, -50): canvas point
    // (100, 50) is drawn at 200 - 100, 100 - 50, where it was.
    m_pan = anchor - canvas * m_zoom;
    clampPan();
    update();
}

// Call after a change of zoom, pan or size. A box 400 wide at zoom 2 lets x run from -400 to 0; at
// zoom 1 the range is just 0, so the image can't be dragged. The inner `std::min` keeps the lower
// bound from rising above 0, which `std::clamp` requires.
void VaduModalZoomImage::clampPan()
{
    // At zoom z the content spans z × size; the pan keeps the box covered.
    const double minX = m_size.width() - m_size.width() * m_zoom;
    const double minY = m_size.height() - m_size.height() * m_zoom;
    m_pan.setX(std::clamp(m_pan.x(), std::min(0.0, minX), 0.0));
    m_pan.setY(std::clamp(m_pan.y(), std::min(0.0, minY), 0.0));
}

void VaduModalZoomImage::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF target = fitted();
    if (target.isEmpty())
        return;
    painter->save();
    painter->setClipRect(boundingRect());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Translating before scaling keeps the pan in item units, as `zoomAt` and dragging assume: a
    // canvas point is drawn at pan + zoom × point.
    painter->translate(m_pan);
    painter->scale(m_zoom, m_zoom);
    painter->drawImage(target, m_image);
    painter->restore();
}

bool VaduModalZoomImage::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted)
                m_pinchStart = m_zoom;
            // The total factor counts from the start of the pinch, while `zoomAt` wants one
            // relative to the current zoom. Started at 2 with a total of 1.5, the goal is 3; from
            // a current 2.4 the factor passed is 1.25.
            const double wanted = m_pinchStart * pinch->totalScaleFactor();
            zoomAt(wanted / m_zoom, mapFromScene(pinch->centerPoint()));
            gestures->accept(pinch);
            return true;
        }
    }
    return QGraphicsObject::sceneEvent(event);
}

void VaduModalZoomImage::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // An exponent makes equal turns equal ratios: 120 zooms by about 1.2, and -120 by its inverse,
    // which undoes it unless a limit was hit.
    zoomAt(std::pow(1.0015, event->delta()), event->pos());
    event->accept();
}

void VaduModalZoomImage::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The press has to be accepted for the drag's move events to arrive here.
    event->accept();
}

void VaduModalZoomImage::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The item itself isn't scaled, only its painting, so the image follows the pointer one to one
    // at any zoom.
    m_pan += event->pos() - event->lastPos();
    clampPan();
    update();
}
