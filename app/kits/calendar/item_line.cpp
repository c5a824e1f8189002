/*
 * Draws calendar items as single lines of text with a leading mark and a small scope badge. The
 * badge functions take their text, style and icon from one KCalScopeMark, so the width they
 * measure agrees with what they paint. KCalItemLine::paintLine does the drawing for both the
 * one-item widget and KCalLineList, which holds many items in one widget and finds rows by
 * dividing by the line height. Mouse and accessibility presses on a list meet in press(), which
 * calls the tap handler last because it may destroy the list. The legend shows the same badges as
 * chips.
 */
#include "kits/calendar/calendar.h"

#include "kits/calendar/calendar_type.h"
#include "kits/calendar/tokens.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_part_accessible.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

// A visitor badge shows the icon when its text has no bare number: either the text is verbose, or
// there is no count. With a count of 3 and no verbose flag, the digit takes the icon's place.
bool showsPeopleIcon(const KCalScopeMark &mark)
{
    return mark.scope == QLatin1String("visitor") && (mark.verbose || mark.visitorCount < 1);
}

// The style is told whether an icon is coming, so measuring and painting must both get it here.
KChipStyle badgeStyle(const KCalScopeMark &mark)
{
    return kcalScopeBadgeStyle(mark.scope, mark.compact, showsPeopleIcon(mark));
}

// Tinted with the style's own text colour; a null icon means the chip has none.
QIcon badgeIcon(const KCalScopeMark &mark, const KChipStyle &style)
{
    return showsPeopleIcon(mark) ? KIcons::named(QStringLiteral("group"), style.tone.fg) : QIcon();
}

// Space after the badge. It is added when measuring and taken off again when painting, so both
// must use this function.
int gapOf(bool compact)
{
    return compact ? kScopeBadgeCompactGap : kScopeBadgeGap;
}

// Line heights before scaling; lineHeight() passes them through KTheme::px.
constexpr int kLineHeight = 19;
constexpr int kCompactHeight = 15;

} // namespace

// ---- scope badge

bool kcalHasScopeBadge(const QString &scope)
{
    return scope == QLatin1String("external") || scope == QLatin1String("visitor") ||
           scope == QLatin1String("internal");
}

// Gives an empty string for an unknown scope. For three visitors the result is the short label
// followed directly by 3, or, when verbose, by a space and the labels' own wording of the count.
QString kcalScopeBadgeText(const KCalScopeMark &mark, const KCalLabels &labels)
{
    if (mark.scope == QLatin1String("external"))
        return labels.scopeExternalShort();
    if (mark.scope == QLatin1String("internal"))
        return labels.scopeInternalShort();
    if (mark.scope != QLatin1String("visitor"))
        return {};
    const QString shortText = labels.scopeVisitorShort();
    if (mark.visitorCount <= 0)
        return shortText;
    if (mark.verbose)
        return shortText + QLatin1Char(' ') + labels.visitorCount(mark.visitorCount);
    return shortText + QString::number(mark.visitorCount);
}

// Uses the long labels, and adds the visitor count whenever it is above zero, whether or not the
// badge itself is verbose.
QString kcalScopeBadgeToolTip(const KCalScopeMark &mark, const KCalLabels &labels)
{
    if (mark.scope == QLatin1String("external"))
        return labels.scopeExternal();
    if (mark.scope == QLatin1String("internal"))
        return labels.scopeInternal();
    if (mark.scope != QLatin1String("visitor"))
        return {};
    if (mark.visitorCount > 0)
        return labels.scopeVisitor() + QStringLiteral(" · ") +
               labels.visitorCount(mark.visitorCount);
    return labels.scopeVisitor();
}

int kcalScopeBadgeHeight(bool compact)
{
    return KTheme::px(compact ? kScopeBadgeCompactHeight : kScopeBadgeHeight);
}

// Includes the gap after the badge, so a caller can add the result to its x position. Without a
// badge it is 0 and no gap is left either.
int kcalScopeBadgeWidth(const KCalScopeMark &mark, const KCalLabels &labels)
{
    if (!kcalHasScopeBadge(mark.scope))
        return 0;
    return badgeStyle(mark).sizeFor(kcalScopeBadgeText(mark, labels)).width() + gapOf(mark.compact);
}

// Returns the same width as kcalScopeBadgeWidth, for the caller to move on by, and draws nothing
// when that is 0.
int kcalPaintScopeBadge(QPainter &p, QPointF at, qreal lineHeight, const KCalScopeMark &mark,
                        const KCalLabels &labels)
{
    const int room = kcalScopeBadgeWidth(mark, labels);
    if (room == 0)
        return 0;
    const KChipStyle style = badgeStyle(mark);
    const int h = style.height;
    // The gap is taken off so that it stays outside the chip. The chip is centred in the line: a
    // height of 15 in a line of 19 starts 2 below the top.
    const QRectF box(at.x(), at.y() + (lineHeight - h) / 2, room - gapOf(mark.compact), h);
    kPaintChip(p, box, style, kcalScopeBadgeText(mark, labels), badgeIcon(mark, style));
    return room;
}

// The result is never null: for an unknown scope the chip is made but hidden. Give it a parent,
// since making a widget visible without one opens it as a window.
QWidget *kcalScopeBadge(const KCalScopeMark &mark, const KCalLabels &labels, QWidget *parent)
{
    const KChipStyle style = badgeStyle(mark);
    auto *chip =
        new KChipLabel(kcalScopeBadgeText(mark, labels), style, badgeIcon(mark, style), parent);
    chip->setToolTip(kcalScopeBadgeToolTip(mark, labels).toHtmlEscaped());
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    chip->setVisible(kcalHasScopeBadge(mark.scope));
    return chip;
}

// ---- item line

KCalItemLine::KCalItemLine(KCalItem item, const KCalLabels &labels, bool past, bool compact,
                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_labels(labels), m_past(past), m_compact(compact),
      m_onTap(std::move(onTap)), m_tip(new KCalTipTimer(this))
{
    // Without tracking, move events arrive only while a button is held, and the tooltip would not
    // start on hovering.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_item.title);
    KKitStyle::followTextScale(this);
}

QString KCalItemLine::tipOf(const KCalItem &item)
{
    if (item.subtitle.isEmpty())
        return item.title;
    return item.title + QLatin1Char('\n') + item.subtitle;
}

int KCalItemLine::lineHeight(bool compact)
{
    return KTheme::px(compact ? kCompactHeight : kLineHeight);
}

// Measures the title alone and adds a flat 60 for what stands beside it, so a title 100 wide asks
// for 160.
QSize KCalItemLine::sizeHint() const
{
    const QFontMetrics metrics(KKitStyle::font(m_compact ? 10 : 12, QFont::DemiBold));
    return {metrics.horizontalAdvance(m_item.title) + 60, lineHeight(m_compact)};
}

// A zero width lets a layout squeeze the line; the title is then shortened or clipped.
QSize KCalItemLine::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void KCalItemLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLine(p, rect(), m_item, m_labels, m_past, m_compact);
}

// Shared by the single line and the list, so it works inside any area of the painter and puts the
// painter's state back at the end. The order of the cases matters: compact wins over all-day, and
// all-day over task or untimed. What remains is a timed item with a dot and its start time. Each
// case leaves x where the badge may begin.
void KCalItemLine::paintLine(QPainter &p, const QRectF &area, const KCalItem &item,
                             const KCalLabels &labels, bool past, bool compact)
{
    p.save();
    p.translate(area.topLeft());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal h = area.height();
    const qreal w = area.width();
    // Multiplied into the current opacity, so a painter that is already faded stays so. It dims
    // the whole line, mark and badge included.
    if (item.closed)
        p.setOpacity(p.opacity() * 0.6);

    // The last value turns the verbose form off, so a visit with three visitors shows the bare
    // number.
    KCalScopeMark badge{item.scope, compact, item.visitorCount, false};
    QColor titleColor = past ? KCalTokens::kPastTitle : KCalTokens::kInk;
    QFont titleFont = KKitStyle::font(calendar_type::kPaintLineTitlePx);
    bool elide = true;
    qreal x = 0;

    // Compact lines keep the near-black title even when past, and cut a long title at the edge
    // without an ellipsis.
    if (compact) {
        p.setPen(Qt::NoPen);
        p.setBrush(kcalTint(item.accent, 0.14));
        p.drawRoundedRect(QRectF(0, 0, w, h), 3, 3);
        x = 3;
        titleColor = KCalTokens::kInk;
        titleFont = KKitStyle::font(calendar_type::kPaintLineTitlePx2);
        elide = false;
    } else if (item.allDay) {
        QColor fill = item.accent;
        if (past)
            fill.setAlphaF(0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0, 0, w, h), 4, 4);
        x = 5;
        titleColor = Qt::white;
        // A task lands here even when it has a time, so its time is not printed. At a scale of 1
        // the icon takes 12 and the title starts at 2 + 12 + 4 = 18.
        titleFont = KKitStyle::font(calendar_type::kPaintLineTitlePx, QFont::DemiBold);
    } else if (item.task || !item.timed) {
        const int icon = KTheme::px(12);
        KIcons::of(item.icon, item.accent).paint(&p, QRect(2, int((h - icon) / 2), icon, icon));
        x = 2 + icon + 4;
        if (!past)
            titleColor = KCalTokens::kBlockTitle;
    } else {
        const qreal dot = 8;
        p.setPen(Qt::NoPen);
        p.setBrush(item.accent);
        p.drawEllipse(QRectF(2, (h - dot) / 2, dot, dot));
        x = 2 + dot + 4;
        const QFont timeFont = KKitStyle::font(calendar_type::kPaintLineTimePx, QFont::DemiBold);
        const QString time = labels.time(item.start);
        p.setFont(timeFont);
        p.setPen(item.accent);
        p.drawText(QRectF(x, 0, w - x, h), Qt::AlignLeft | Qt::AlignVCenter, time);
        // Measured with the font the time was drawn in; using the title's font would misplace what
        // follows.
        x += QFontMetricsF(timeFont).horizontalAdvance(time) + 4;
    }

    x += kcalPaintScopeBadge(p, QPointF(x, 0), h, badge, labels);
    // Set before the font is used for measuring and drawing.
    titleFont.setStrikeOut(item.closed);
    p.setFont(titleFont);
    p.setPen(titleColor);
    // The filled all-day bar keeps 4 free at its right end: in a width of 200 the title stops at
    // 196, on other lines at 198.
    const qreal right = w - (item.allDay && !compact ? 4 : 2);
    // In a narrow line the badge may already pass the right edge; the width is then held at 0
    // instead of going negative.
    const QRectF titleArea(x, 0, qMax<qreal>(0, right - x), h);
    const QString title =
        elide ? QFontMetricsF(titleFont).elidedText(item.title, Qt::ElideRight, titleArea.width())
              : item.title;
    // Narrows the clip already in force rather than replacing it, and holds back the compact
    // title, which is not shortened.
    p.setClipRect(titleArea, Qt::IntersectClip);
    p.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    p.restore();
}

void KCalItemLine::mouseMoveEvent(QMouseEvent *event)
{
    m_tip->arm(tipOf(m_item), rect());
    QWidget::mouseMoveEvent(event);
}

void KCalItemLine::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the line doesn't count, so dragging off it cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_tip->cancel();
        // The handler may replace the views around this line: call a copy, touch nothing after.
        const auto onTap = m_onTap;
        if (onTap)
            onTap();
        // Returns without the base class call, as the line may be gone by now.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KCalItemLine::leaveEvent(QEvent *event)
{
    m_tip->cancel();
    QWidget::leaveEvent(event);
}

// ---- painted line list

namespace {

// One row of a painted list as seen by assistive tools. It holds no copy of the item, only the
// row's index, and asks the list each time.
class LineAccessible final : public KPaintedPartAccessible {
public:
    LineAccessible(KCalLineList *list, int index) : KPaintedPartAccessible(list, index) {}

    // Checked before an item is read, because the list may be gone or the index past its end.
    [[nodiscard]] bool isValid() const override { return list() && index() < list()->count(); }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        if (kind == QAccessible::Name)
            return list()->item(index()).title;
        if (kind == QAccessible::Description)
            return list()->item(index()).subtitle;
        return {};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Button; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !list() || !list()->isVisible();
        return state;
    }

protected:
    [[nodiscard]] QRect partRect() const override { return list()->lineRect(index()); }
    // Takes the same path as a mouse click, including the cancelled tooltip and the range check.
    void pressPart() override { list()->press(index()); }

private:
    [[nodiscard]] KCalLineList *list() const { return static_cast<KCalLineList *>(owner()); }
};

// Presents the painted rows as children of the list, although they are not widgets.
class LineListAccessible final : public QAccessibleWidget {
public:
    explicit LineListAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::List) {}
    [[nodiscard]] int childCount() const override { return list()->count(); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // The lambda makes the row's object when the store needs one; the store is mutable because
        // this method is const.
        return m_children.at(index, [&] { return new LineAccessible(list(), index); });
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_children.indexOf(child);
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        // A point outside the rows gives -1 from lineAt, which child() turns into null.
        return child(list()->lineAt(list()->mapFromGlobal(QPoint(x, y))));
    }

private:
    [[nodiscard]] KCalLineList *list() const { return static_cast<KCalLineList *>(widget()); }
    mutable KChildInterfaces m_children;
};

// Qt offers each factory the object's class names; returning null leaves other classes to the
// other factories.
QAccessibleInterface *lineListFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("KCalLineList") && object && object->isWidgetType())
        return new LineListAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

KCalLineList::KCalLineList(QList<KCalItem> items, const KCalLabels &labels, bool past, bool compact,
                           std::function<void(const KCalItem &)> onTap, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_labels(labels), m_past(past),
      m_compact(compact), m_onTap(std::move(onTap)), m_tip(new KCalTipTimer(this))
{
    // The static local registers the factory once per process, when the first list is made.
    static const bool installed = [] {
        QAccessible::installFactory(lineListFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A new text scale makes the measured width stale; -1 has sizeHint measure again.
    KKitStyle::followTextScale(this, [this] { m_naturalWidth = -1; });
}

// Rows follow each other without gaps across the full width. The index is not checked here, so
// callers pass a valid one.
QRect KCalLineList::lineRect(int index) const
{
    const int h = KCalItemLine::lineHeight(m_compact);
    return {0, index * h, width(), h};
}

int KCalLineList::lineAt(QPoint pos) const
{
    // Negative y must be refused before the division: -5 / 19 is 0 in C++ and would hit the first
    // row.
    if (pos.x() < 0 || pos.x() >= width() || pos.y() < 0)
        return -1;
    // With rows 19 high, y = 40 is row 2; in a list of three, y = 57 gives 3 and so -1.
    const int index = pos.y() / KCalItemLine::lineHeight(m_compact);
    return index < count() ? index : -1;
}

// Accepts any index, and ignores one outside the list.
void KCalLineList::press(int index)
{
    if (index < 0 || index >= count())
        return;
    m_tip->cancel();
    // The handler may replace this list: call copies, touch nothing afterwards.
    const auto onTap = m_onTap;
    const KCalItem tapped = m_items.at(index);
    if (onTap)
        onTap(tapped);
}

QSize KCalLineList::sizeHint() const
{
    // Below zero means not yet measured. The widest title decides, and an empty list gives 0.
    if (m_naturalWidth < 0) {
        const QFontMetrics metrics(KKitStyle::font(m_compact ? 10 : 12, QFont::DemiBold));
        m_naturalWidth = 0;
        for (const KCalItem &item : m_items)
            m_naturalWidth = qMax(m_naturalWidth, metrics.horizontalAdvance(item.title) + 60);
    }
    return {m_naturalWidth, count() * KCalItemLine::lineHeight(m_compact)};
}

QSize KCalLineList::minimumSizeHint() const
{
    return {0, count() * KCalItemLine::lineHeight(m_compact)};
}

void KCalLineList::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const int h = KCalItemLine::lineHeight(m_compact);
    // Paints only the rows the damaged area touches: from 20 to 40 with rows 19 high, that is rows
    // 1 and 2. An empty list makes last -1, and the loop doesn't run.
    const int first = qMax(0, event->rect().top() / h);
    const int last = qMin(count() - 1, event->rect().bottom() / h);
    for (int i = first; i <= last; ++i)
        KCalItemLine::paintLine(p, lineRect(i), m_items.at(i), m_labels, m_past, m_compact);
}

void KCalLineList::mousePressEvent(QMouseEvent *event)
{
    // Remembers the row for the release; another button clears it.
    m_pressed = event->button() == Qt::LeftButton ? lineAt(event->position().toPoint()) : -1;
    QWidget::mousePressEvent(event);
}

void KCalLineList::mouseMoveEvent(QMouseEvent *event)
{
    const int index = lineAt(event->position().toPoint());
    // The tip belongs to the row under the pointer, so it is armed with that row's rectangle, and
    // cancelled below the last row.
    if (index >= 0)
        m_tip->arm(KCalItemLine::tipOf(m_items.at(index)), lineRect(index));
    else
        m_tip->cancel();
    QWidget::mouseMoveEvent(event);
}

void KCalLineList::mouseReleaseEvent(QMouseEvent *event)
{
    // Cleared at once, so one press can give at most one tap. The release must hit the same row:
    // pressing row 2 and letting go over row 3 does nothing.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        lineAt(event->position().toPoint()) == pressed) {
        press(pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KCalLineList::leaveEvent(QEvent *event)
{
    m_tip->cancel();
    QWidget::leaveEvent(event);
}

// ---- scope legend

KCalScopeLegend::KCalScopeLegend(const KCalLabels &labels, bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cal-scope-legend"));
    setAccessibleName(labels.scopeLegend());
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(compact ? 4 : 10);
    const std::pair<const char *, QString> entries[] = {
        {"external", labels.scopeExternal()},
        {"internal", labels.scopeInternal()},
        {"visitor", labels.scopeVisitorLegend()},
    };
    for (const auto &[scope, text] : entries) {
        auto *entry = new QWidget(this);
        auto *entryRow = new QHBoxLayout(entry);
        entryRow->setContentsMargins(0, 0, 0, 0);
        entryRow->setSpacing(0);
        // The badge keeps its full size even in a compact legend. With a count of 0 the visitor
        // entry shows the people icon.
        entryRow->addWidget(kcalScopeBadge({QLatin1String(scope), false, 0, false}, labels, entry));
        entryRow->addSpacing(kScopeBadgeGap);
        // Without the text the meaning is still there in each badge's tooltip.
        if (!compact) {
            entryRow->addWidget(new KKitLabel(text, calendar_type::kItemLineTextPx, QFont::Normal,
                                              KCalTokens::kSmallText, entry));
        }
        row->addWidget(entry);
    }
}
