/*
 * Geometry, input and painting all rest on one table per width: the top of each row followed by
 * the total height, built on first use and kept for the last few widths. Painting and hit testing
 * search that table by halves, so neither walks the rows above the place in question. Mouse and
 * keyboard share one current row and end in the same tap callback. The helpers at the end draw the
 * faces, badges and cards that row painters are composed of.
 */
#include "screens/dadi_ticket/ticket_rows.h"

#include "core/error_hook.h"
#include "core/media.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/roles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

/// Widths whose row layout is kept.
constexpr qsizetype kLayoutsKept = 6;

} // namespace

// The height is fixed by policy and depends on the width, so a layout asks heightForWidth and
// neither stretches nor squeezes the list. The row count is set here for good.
DadiRowList::DadiRowList(int count, int spacing, QWidget *parent)
    : QWidget(parent), m_count(count), m_spacing(spacing), m_pictures(new KRecordPictures(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Floor pictures need the floor client's headers; a cover fit crops, so decode a little more.
    m_pictures->setHeaders([](const QString &address) {
        // Without a floor client instance the pictures are requested with empty headers instead of
        // reaching for a client that does not exist.
        return DadiApi::hasInstance() ? DadiApi::instance().imageHeaders(address) : KMediaHeaders();
    });
    m_pictures->setDecodeScale(1.5);
}

// An empty function turns tapping off again: the hand cursor goes and the list no longer takes the
// focus, so the keyboard skips it.
void DadiRowList::setOnTap(std::function<void(int)> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? Qt::StrongFocus : Qt::NoFocus);
}

void DadiRowList::keyPressEvent(QKeyEvent *event)
{
    if (!m_onTap || m_count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    int next = m_current;
    switch (event->key()) {
    case Qt::Key_Down:
        // With no row chosen yet the index is -1, so Down gives 0, and Up gives max(0, -2), also
        // 0. At either end the index stays put and nothing is repainted.
        next = std::min(m_count - 1, m_current + 1);
        break;
    case Qt::Key_Up:
        next = std::max(0, m_current - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current >= 0)
            m_onTap(m_current);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (next != m_current) {
        m_current = next;
        // Keep the chosen row in view in the page that scrolls around the list.
        for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
            // The check looks at the parent of each ancestor because a scroll area's content sits
            // in a viewport whose parent is the area. The margin is counted from the row's centre:
            // a row 60 high asks for 38, which is the whole row and 8 more.
            if (auto *area = qobject_cast<QScrollArea *>(up->parentWidget())) {
                const QRect row = rowRect(m_current);
                area->ensureVisible(mapTo(area->widget(), row.center()).x(),
                                    mapTo(area->widget(), row.center()).y(), 0,
                                    row.height() / 2 + 8);
                break;
            }
        }
        update();
    }
    event->accept();
}

void DadiRowList::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Gaining the focus chooses the first row, so Enter has a target at once; an earlier choice is
    // kept.
    if (m_current < 0 && m_count > 0)
        m_current = 0;
    update();
}

void DadiRowList::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Rows 40, 60 and 50 high with a spacing of 8 give the tops 0, 48, 116 and the total 166. The
// layout just used moves to the front and the oldest drops off the end. The reference points into
// that list, so a call with another width may leave it stale.
const DadiRowList::Layout &DadiRowList::layoutAt(int width) const
{
    for (qsizetype i = 0; i < m_layouts.size(); ++i) {
        if (m_layouts.at(i).width == width) {
            if (i > 0)
                m_layouts.move(i, 0);
            return m_layouts.first();
        }
    }
    if (m_caches.size() != size_t(m_count))
        m_caches.assign(size_t(m_count), Cache());
    Layout layout;
    layout.width = width;
    layout.tops.assign(size_t(m_count) + 1, 0);
    int y = 0;
    for (qsizetype i = 0; i < m_count; ++i) {
        if (i > 0)
            y += m_spacing;
        layout.tops[size_t(i)] = y;
        y += rowHeight(int(i), m_caches[size_t(i)], width);
    }
    layout.tops.back() = y;
    m_layouts.prepend(std::move(layout));
    while (m_layouts.size() > kLayoutsKept)
        m_layouts.removeLast();
    return m_layouts.first();
}

int DadiRowList::totalHeight(int width) const
{
    return layoutAt(width).tops.back();
}

QRect DadiRowList::rowRect(int index) const
{
    if (index < 0 || index >= m_count)
        return {};
    const std::vector<int> &tops = layoutAt(width()).tops;
    const int top = tops[size_t(index)];
    // The next top includes the gap, which is not part of the row: with tops 48 and 116 and a
    // spacing of 8, the row ends at 108. The last row has no gap after it and ends at the total.
    const int bottom = index + 1 < m_count ? tops[size_t(index) + 1] - m_spacing : tops.back();
    return {0, top, width(), bottom - top};
}

int DadiRowList::rowAt(const QPoint &point) const
{
    if (m_count == 0 || point.x() < 0 || point.x() >= width())
        return -1;
    const std::vector<int> &tops = layoutAt(width()).tops;
    // The total at the end is left out of the search, as it is not a row. With tops 0, 48 and 116,
    // y = 50 finds row 1; y = 110 finds it too, but lies in the gap below it, so the rectangle
    // check turns it into -1.
    const auto next = std::upper_bound(tops.begin(), tops.end() - 1, point.y());
    const int index = int(next - tops.begin()) - 1;
    if (index < 0 || !rowRect(index).contains(point))
        return -1;
    return index;
}

QSize DadiRowList::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    // Until a layout gives the list its width, its height at the made-up width of a new widget
    // would measure every row for nothing: the list takes its height once it is sized (the
    // resize fixes it), so it asks for no height before.
    if (!testAttribute(Qt::WA_Resized))
        return {w, 0};
    return {w, totalHeight(w)};
}

QSize DadiRowList::minimumSizeHint() const
{
    return {120, 0};
}

void DadiRowList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int wanted = totalHeight(width());
    // Fixing the height triggers another resize; that one finds the height already right and ends
    // the chain.
    if (height() != wanted)
        setFixedHeight(wanted);
}

void DadiRowList::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const std::vector<int> &tops = layoutAt(width()).tops;
    const QRect exposed = event->rect();
    // Starts at the last row whose top is not below the exposed part, and the loop stops at the
    // first row beginning under it.
    auto first = std::upper_bound(tops.begin(), tops.end() - 1, exposed.top());
    int index = std::max(0, int(first - tops.begin()) - 1);
    m_lastPainted = 0;
    for (; index < m_count; ++index) {
        const QRect rect = rowRect(index);
        if (rect.top() > exposed.bottom())
            break;
        if (!rect.intersects(exposed))
            continue;
        // Whatever pen, font or clip a row sets is undone before the next row.
        painter.save();
        paintRow(painter, rect, index, *m_pictures);
        painter.restore();
        if (index == m_current && hasFocus()) {
            painter.save();
            painter.setPen(QPen(KRole::kFloorAccent, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), 10, 10);
            painter.restore();
        }
        ++m_lastPainted;
    }
}

void DadiRowList::mousePressEvent(QMouseEvent *event)
{
    m_pressed =
        event->button() == Qt::LeftButton && m_onTap ? rowAt(event->position().toPoint()) : -1;
    event->accept();
}

void DadiRowList::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap counts when press and release fall on the same row. The pressed row is cleared first,
    // so a release elsewhere leaves nothing behind for the next one.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (pressed < 0 || event->button() != Qt::LeftButton)
        return;
    if (rowAt(event->position().toPoint()) == pressed && m_onTap) {
        m_current = pressed;
        m_onTap(pressed);
    }
}

namespace dadirow {

void paintFace(QPainter &painter, const QRect &box, const QString &name, const QString &photo,
               KRecordPictures &pictures)
{
    painter.save();
    painter.setPen(QPen(KRole::kBorder, 2));
    painter.setBrush(DadiTokens::kFaceGround);
    painter.drawEllipse(QRectF(box).adjusted(1, 1, -1, -1));
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRect inner = box.adjusted(2, 2, -2, -2);
    // Three outcomes: the picture clipped to the circle, the initials when there is no address, or
    // the bare ground when an address is given but no picture is at hand.
    const QPixmap picture = pictures.tile(photo, true, inner.width(), ratio);
    if (!picture.isNull()) {
        QPainterPath clip;
        clip.addEllipse(QRectF(inner));
        painter.setClipPath(clip);
        painter.drawPixmap(inner, picture);
    } else if (photo.trimmed().isEmpty()) {
        painter.setPen(KRole::kTextBody);
        painter.setFont(KKitStyle::font(dadi_ticket_type::kPaintFacePx * box.width(), QFont::Bold));
        painter.drawText(box, Qt::AlignCenter, dadiInitials(name));
    }
    painter.restore();
}

QSize badgeSize(const QString &text)
{
    // Long lists measure thousands of badges: the metrics are kept while the text scale stays.
    static std::optional<std::pair<int, QFontMetrics>> kept;
    const QFont font = KKitStyle::font(dadi_ticket_type::kBadgeSizePx, QFont::Bold);
    // The pixel size is the key: a changed text scale gives another size and the metrics are made
    // anew.
    if (!kept || kept->first != font.pixelSize())
        kept.emplace(font.pixelSize(), QFontMetrics(font));
    const QFontMetrics &metrics = kept->second;
    return {KKitStyle::advance(font, text) + 16, metrics.height() + 6};
}

int paintBadge(QPainter &painter, QPoint topLeft, const QString &text, const QString &tone)
{
    // Corners of 6 half a pixel inside, the text 8 from the start; "light" is the page's subtle
    // ground under a line of the border's colour.
    static constexpr KChipStyle kBadge = kChip.withPadding({8, 0, 8, 0})
                                             .withFont(dadi_ticket_type::kPaintBadgePx, QFont::Bold)
                                             .withTextAtStart()
                                             .withRadius(6)
                                             .withInset();
    const bool light = tone == QLatin1String("light");
    const KChipStyle style =
        light ? kBadge.withTone({KRole::kFloorInk, KRole::kSurfaceSubtle, KRole::kBorder})
                    .withBorder(6)
              : kBadge.withTone(dadiBsTone(tone));
    const QRect rect(topLeft, badgeSize(text));
    kPaintChip(painter, rect, style, text);
    return rect.width();
}

void paintCard(QPainter &painter, const QRect &rect)
{
    painter.save();
    painter.setPen(QPen(KRole::kBorder, 1));
    painter.setBrush(Qt::white);
    // Half a pixel inwards puts the 1 px line on whole pixels, within the rectangle.
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.restore();
}

} // namespace dadirow
