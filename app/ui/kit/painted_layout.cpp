/*
 * Lets things that are painted, not widgets, take part in Qt layouts. An item works out its sizes
 * by the rules for widgets, keeps them until `invalidate`, and stores the box it is given in
 * `setGeometry`. A group is an item that holds a layout of its own, so measuring and placing pass
 * down through it. `KPaintedTap` draws the listed parts at those boxes when it is painted. After a
 * change in what is measured, the kept sizes must be dropped before the next layout pass.
 */
#include "ui/kit/painted_layout.h"

#include "ui/kit/kit_style.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The rules a layout applies to a widget's hints (as Qt's own widget items do).
QSize smartMinimum(QSize hint, QSize minimumHint, QSize minimum, QSize maximum,
                   const QSizePolicy &policy)
{
    // The policy picks the starting size per axis, and an explicit minimum overrides it at the
    // end, even above the maximum. With a hint of 80 and a minimum hint of 30, a policy that may
    // shrink gives 30 and a fixed one 80; an explicit minimum of 50 gives 50 in both cases.
    QSize s(0, 0);
    if (policy.horizontalPolicy() != QSizePolicy::Ignored) {
        if (policy.horizontalPolicy() & QSizePolicy::ShrinkFlag)
            s.setWidth(minimumHint.width());
        else
            s.setWidth(std::max(hint.width(), minimumHint.width()));
    }
    if (policy.verticalPolicy() != QSizePolicy::Ignored) {
        if (policy.verticalPolicy() & QSizePolicy::ShrinkFlag)
            s.setHeight(minimumHint.height());
        else
            s.setHeight(std::max(hint.height(), minimumHint.height()));
    }
    s = s.boundedTo(maximum);
    if (minimum.width() > 0)
        s.setWidth(minimum.width());
    if (minimum.height() > 0)
        s.setHeight(minimum.height());
    return s.expandedTo(QSize(0, 0));
}

QSize smartMaximum(QSize hint, QSize minimum, QSize maximum, const QSizePolicy &policy,
                   Qt::Alignment align)
{
    // An aligned item accepts a cell of any size, because `setGeometry` then places it inside the
    // cell at its preferred size.
    if ((align & Qt::AlignHorizontal_Mask) && (align & Qt::AlignVertical_Mask))
        return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
    QSize s = maximum;
    const QSize floor = hint.expandedTo(minimum);
    // Only an axis without an explicit maximum is capped to the hint, and only if its policy
    // cannot grow. A fixed item with a hint of 80 gets a maximum of 80.
    if (s.width() == QWIDGETSIZE_MAX && !(align & Qt::AlignHorizontal_Mask) &&
        !(policy.horizontalPolicy() & QSizePolicy::GrowFlag))
        s.setWidth(floor.width());
    if (s.height() == QWIDGETSIZE_MAX && !(align & Qt::AlignVertical_Mask) &&
        !(policy.verticalPolicy() & QSizePolicy::GrowFlag))
        s.setHeight(floor.height());
    if (align & Qt::AlignHorizontal_Mask)
        s.setWidth(QLAYOUTSIZE_MAX);
    if (align & Qt::AlignVertical_Mask)
        s.setHeight(QLAYOUTSIZE_MAX);
    return s;
}

// A layout's own `invalidate` does not clear the sizes its items keep, so the tree is walked.
// `itemAt` returns null past the last item, which ends the loop.
void invalidateTree(QLayoutItem *item)
{
    item->invalidate();
    if (QLayout *layout = item->layout()) {
        for (int i = 0; QLayoutItem *child = layout->itemAt(i); ++i)
            invalidateTree(child);
    }
}

} // namespace

// ---- KPaintedItem

KPaintedItem::KPaintedItem(QSizePolicy policy) : m_policy(policy) {}

// The limits are worked into the kept sizes and heights, so changing one has to drop them.
void KPaintedItem::setMinimumSize(QSize size)
{
    m_min = size;
    invalidate();
}

void KPaintedItem::setMaximumSize(QSize size)
{
    m_max = size;
    invalidate();
}

void KPaintedItem::setFixedSize(QSize size)
{
    setMinimumSize(size);
    setMaximumSize(size);
}

// Changes the width limits alone and leaves those for height as they were.
void KPaintedItem::setFixedWidth(int width)
{
    setMinimumSize(QSize(width, m_min.height()));
    setMaximumSize(QSize(width, m_max.height()));
}

void KPaintedItem::setFixedHeight(int height)
{
    setMinimumSize(QSize(m_min.width(), height));
    setMaximumSize(QSize(m_max.width(), height));
}

// Stands for no height that depends on the width. `heightForWidth` raises it to the minimum
// height, and to 0 at least.
int KPaintedItem::heightAt(int) const
{
    return -1;
}

void KPaintedItem::invalidate()
{
    m_kept.valid = false;
}

// Recomputes the sizes when they were dropped or when the alignment differs. The alignment is
// compared because `QLayoutItem::setAlignment` does not call `invalidate`, yet the maximum depends
// on it.
const KPaintedItem::Kept &KPaintedItem::kept() const
{
    if (m_kept.valid && m_kept.alignment == alignment())
        return m_kept;
    // Starting from a fresh `Kept` also discards the heights remembered for the old content.
    m_kept = Kept();
    const QSize widgetHint = hint();
    const QSize widgetMinimum = minimumHint();
    QSize s = widgetHint.expandedTo(widgetMinimum);
    // The minimum is applied last, so it wins over a smaller maximum.
    s = s.boundedTo(m_max).expandedTo(m_min);
    if (m_policy.horizontalPolicy() == QSizePolicy::Ignored)
        s.setWidth(0);
    if (m_policy.verticalPolicy() == QSizePolicy::Ignored)
        s.setHeight(0);
    m_kept.hint = s;
    m_kept.minimum = smartMinimum(widgetHint, widgetMinimum, m_min, m_max, m_policy);
    m_kept.maximum =
        smartMaximum(widgetHint.expandedTo(widgetMinimum), m_min, m_max, m_policy, alignment());
    m_kept.alignment = alignment();
    m_kept.valid = true;
    return m_kept;
}

QSize KPaintedItem::sizeHint() const
{
    return kept().hint;
}

QSize KPaintedItem::minimumSize() const
{
    return kept().minimum;
}

QSize KPaintedItem::maximumSize() const
{
    return kept().maximum;
}

Qt::Orientations KPaintedItem::expandingDirections() const
{
    Qt::Orientations e = m_policy.expandingDirections();
    // On an aligned axis the item keeps its preferred size, so it asks for no extra space there.
    if (alignment() & Qt::AlignHorizontal_Mask)
        e &= ~Qt::Horizontal;
    if (alignment() & Qt::AlignVertical_Mask)
        e &= ~Qt::Vertical;
    return e;
}

// Remembers the latest results in a fixed number of slots, as layouts tend to ask for the same
// widths again. `kept()` must run first: it may reset the slots this method reads and writes.
int KPaintedItem::heightForWidth(int width) const
{
    const Kept &k = kept();
    for (const auto &[w, h] : k.heights) {
        if (w == width)
            return h;
    }
    int h = heightAt(width);
    h = std::min(h, m_max.height());
    h = std::max(h, m_min.height());
    h = std::max(h, 0);
    m_kept.heights.at(size_t(m_kept.next)) = {width, h};
    // Wraps round to the first slot, so the oldest result is the next one overwritten.
    m_kept.next = (m_kept.next + 1) % int(m_kept.heights.size());
    return h;
}

// Without alignment the item fills its cell up to its maximum. With alignment it shrinks to its
// preferred size on that axis and moves within the cell: 40 pixels wide in a cell of 100, it
// shifts by 60 when right-aligned and by 30 when centred.
void KPaintedItem::setGeometry(const QRect &rect)
{
    QSize s = rect.size().boundedTo(maximumSize());
    int x = rect.x();
    int y = rect.y();
    const Qt::Alignment align = alignment();
    if (align & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)) {
        QSize pref = sizeHint();
        // The kept hint is 0 on an ignored axis, which would make an aligned item vanish, so the
        // raw hint is used.
        if (m_policy.horizontalPolicy() == QSizePolicy::Ignored)
            pref.setWidth(hint().expandedTo(m_min).width());
        if (m_policy.verticalPolicy() == QSizePolicy::Ignored)
            pref.setHeight(hint().expandedTo(m_min).height());
        if (align & Qt::AlignHorizontal_Mask)
            s.setWidth(std::min(s.width(), pref.width()));
        if (align & Qt::AlignVertical_Mask) {
            // Uses the width settled just above, so the width has to be fixed before the height.
            s.setHeight(std::min(s.height(),
                                 hasHeightForWidth() ? heightForWidth(s.width()) : pref.height()));
        }
    }
    // Swaps left and right in a right-to-left interface and falls back to the leading edge when no
    // horizontal alignment is set.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(QGuiApplication::layoutDirection(), align);
    if (horizontal & Qt::AlignRight)
        x += rect.width() - s.width();
    else if (!(horizontal & Qt::AlignLeft))
        x += (rect.width() - s.width()) / 2;
    // With neither top nor bottom set, a shorter item is centred: 30 pixels in a cell of 50 move
    // down by 10.
    if (align & Qt::AlignBottom)
        y += rect.height() - s.height();
    else if (!(align & Qt::AlignTop))
        y += (rect.height() - s.height()) / 2;
    // A widget is never made smaller or larger than its limits.
    s = s.boundedTo(m_max).expandedTo(m_min);
    m_rect = QRect(x, y, s.width(), s.height());
}

// ---- KPaintedGroup

KPaintedGroup::KPaintedGroup(QLayout *layout, Background background)
    : m_layout(layout), m_background(std::move(background))
{
}

// The group owns the layout it was given.
KPaintedGroup::~KPaintedGroup()
{
    delete m_layout;
}

void KPaintedGroup::paint(QPainter &p) const
{
    if (m_background)
        m_background(p, geometry());
}

void KPaintedGroup::setGeometry(const QRect &rect)
{
    KPaintedItem::setGeometry(rect);
    // Uses the box the base class settled on, which can differ from `rect` because of limits and
    // alignment.
    m_layout->setGeometry(geometry());
}

// Passes the call on to the inner layout, whose items would otherwise keep their old sizes.
void KPaintedGroup::invalidate()
{
    KPaintedItem::invalidate();
    invalidateTree(m_layout);
}

Qt::Orientations KPaintedGroup::expandingDirections() const
{
    // As a plain widget: its own policy, and where it may grow, what its layout asks.
    Qt::Orientations e = KPaintedItem::expandingDirections();
    const Qt::Orientations inner = m_layout->expandingDirections();
    if ((inner & Qt::Horizontal) && !(alignment() & Qt::AlignHorizontal_Mask))
        e |= Qt::Horizontal;
    if ((inner & Qt::Vertical) && !(alignment() & Qt::AlignVertical_Mask))
        e |= Qt::Vertical;
    return e;
}

// This and the three methods below answer from the inner layout; the base class applies policy and
// limits to the results and keeps them.
QSize KPaintedGroup::hint() const
{
    return m_layout->totalSizeHint();
}

QSize KPaintedGroup::minimumHint() const
{
    return m_layout->totalMinimumSize();
}

bool KPaintedGroup::wrapsHeight() const
{
    return m_layout->hasHeightForWidth();
}

int KPaintedGroup::heightAt(int width) const
{
    return m_layout->totalHeightForWidth(width);
}

void kInvalidatePainted(QLayout *layout)
{
    invalidateTree(layout);
}

// ---- KPaintedParts

void KPaintedParts::paint(QPainter &p) const
{
    for (const KPaintedItem *item : m_items) {
        // An item that was given no room, or not yet laid out, has nothing to show.
        if (item->geometry().isEmpty())
            continue;
        // Saving and restoring keeps one item's clip, pen and brush from reaching the next.
        p.save();
        // As a widget would be, each item is clipped to its own box.
        p.setClipRect(item->geometry(), Qt::IntersectClip);
        item->paint(p);
        p.restore();
    }
}

QStringList KPaintedParts::texts(const QString &name) const
{
    QStringList out;
    for (const KPaintedItem *item : m_items) {
        if (item->name() == name)
            out << item->text();
    }
    return out;
}

// Leaves out empty texts, while the lookup by name returns them too.
QStringList KPaintedParts::texts() const
{
    QStringList out;
    for (const KPaintedItem *item : m_items) {
        if (!item->text().isEmpty())
            out << item->text();
    }
    return out;
}

// ---- KPaintedTap

KPaintedTap::KPaintedTap(QMargins margins, QWidget *parent) : KFramedTap(margins, parent)
{
    // What it draws measures anew at another text scale.
    KKitStyle::followTextScale(this, [column = layout()] { kInvalidatePainted(column); });
}

// `addItem` hands the content over to the layout. A further call adds to what is there and does
// not replace it.
void KPaintedTap::setContent(QLayoutItem *content)
{
    layout()->addItem(content);
}

void KPaintedTap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Painted first so that the parts are drawn over the feedback.
    paintFeedback(p);
    m_parts.paint(p);
}
