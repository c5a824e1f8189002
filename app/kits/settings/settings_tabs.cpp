/*
 * Builds a settings frame that switches between a side list with one live page and a top tab bar
 * over a swipeable pager. Resizes go through applyLayout(), which swaps the chrome when the
 * breakpoint is crossed and then places the children by hand. In the side layout a choice goes
 * straight to select(); in the top layout it starts a pager movement, and select() runs once that
 * has settled. The pager reads the frame's page slots and chosen index directly and reports its
 * position back, which moves the tab indicator. Pages are built on demand by ensurePage() and sit
 * in slots parallel to the tab list.
 */
#include "kits/settings/settings.h"

#include "core/timers.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace velmar_settings {

// Measures of the side list and the top bar (logical pixels).
constexpr int kSidePadY = 10;
// Left and right margin of an entry: in a side list 232 wide the entries are 216 wide.
constexpr int kSideEntryInsetX = 8;
constexpr int kSideEntryPadX = 12;
constexpr int kSideIcon = 18;
constexpr int kSideGap = 12;
constexpr int kSideMinHeight = 42;
constexpr int kSideRadius = 10;
// Besides the bar's height this is the pager's top edge and the frame's minimum height.
constexpr int kTopHeight = 46;
// Free space before the first and after the last tab; reveal() keeps it visible beside an end tab.
constexpr int kTopEnds = 6;
constexpr int kTopPadX = 14;
constexpr int kTopIcon = 16;
constexpr int kTopGap = 6;
constexpr double kTopLabelPx = 13.5; // no type role has this size
constexpr int kIndicator = 3;
// A swipe further than this share of a page goes to the next page.
constexpr double kSwipeShare = 0.25;
// Touchpads without scroll phases: the swipe ends this long after the last step.
constexpr std::chrono::milliseconds kWheelIdle{160};

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QFont sideFont(bool chosen)
{
    QFont font = KTheme::font(KTheme::Type::Body);
    font.setWeight(chosen ? QFont::Bold : QFont::Medium);
    return font;
}

// Chosen and unchosen labels differ in weight, so their widths differ too; Entry::sizeHint()
// measures the bold one for that reason.
QFont topFont(bool chosen)
{
    QFont font = KTheme::font(KTheme::Type::Label);
    // QFont refuses a pixel size of zero or less, hence the lower bound.
    font.setPixelSize(std::max(1, KTheme::px(kTopLabelPx)));
    font.setWeight(chosen ? QFont::Bold : QFont::Medium);
    return font;
}

/// One side entry or top tab: painted, focusable, a page tab to assistive technology.
class Entry final : public QWidget {
public:
    // The index is fixed for the entry's life. When the tab list changes, the frame makes new
    // entries instead of renumbering these.
    Entry(VelmarSettingsTabs *frame, int index, const VelmarSettingsTab &tab, bool side,
          QWidget *parent)
        : QWidget(parent), m_frame(frame), m_index(index), m_label(tab.label), m_icon(tab.icon),
          m_side(side)
    {
        setObjectName((side ? QStringLiteral("velmar-settings-side-")
                            : QStringLiteral("velmar-settings-tab-")) +
                      tab.id);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(tab.label);
        setToolTip(QString());
    }

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] bool chosen() const { return m_chosen; }
    [[nodiscard]] const QString &label() const { return m_label; }

    // The frame calls this on all entries after each change, so the early return keeps unchanged
    // entries from repainting and from sending accessibility events.
    void setChosen(bool chosen)
    {
        if (m_chosen == chosen)
            return;
        m_chosen = chosen;
        updateGeometry();
        update();
        // The event names the flag that changed, not its new value. Assistive technology reads the
        // value back through EntryAccessible::state(), so m_chosen has to be set before this
        // point.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }

    /// The label's rectangle inside the entry.
    [[nodiscard]] QRect labelRect() const
    {
        // Measured in the weight being painted, so that the top indicator matches the visible
        // label and not the wider bold width reserved by sizeHint().
        const QFontMetrics fm(m_side ? sideFont(m_chosen) : topFont(m_chosen));
        // The icon's room is kept even for a tab without an icon. Labels start at 12 + 18 + 12 =
        // 42 in the side list and at 14 + 16 + 6 = 36 in the top bar.
        const int left =
            m_side ? kSideEntryPadX + kSideIcon + kSideGap : kTopPadX + kTopIcon + kTopGap;
        const int width = m_side ? std::max(0, this->width() - left - kSideEntryPadX)
                                 : fm.horizontalAdvance(m_label);
        return {left, (height() - fm.height()) / 2, width, fm.height()};
    }

    // The frame takes just the height for side entries, whose width follows the panel, while the
    // top bar takes the width. A side entry with a font 20 high gets 42, the minimum; with one 30
    // high it gets 46.
    [[nodiscard]] QSize sizeHint() const override
    {
        if (m_side) {
            const QFontMetrics fm(sideFont(true));
            return {kSideEntryPadX * 2 + kSideIcon + kSideGap + fm.horizontalAdvance(m_label),
                    std::max(kSideMinHeight, fm.height() + 16)};
        }
        // The width of the bold label, so choosing a tab never moves the others.
        const QFontMetrics fm(topFont(true));
        return {kTopPadX * 2 + kTopIcon + kTopGap + fm.horizontalAdvance(m_label), kTopHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // An unchosen side entry has a muted icon beside a label in the normal text colour; an
        // unchosen top tab uses the muted colour for both.
        const QColor fg = m_chosen ? KTheme::kPrimary : KTheme::kMuted;
        const QColor text = m_chosen ? KTheme::kPrimary : KTheme::kText;
        const int iconSize = m_side ? kSideIcon : kTopIcon;
        const int iconLeft = m_side ? kSideEntryPadX : kTopPadX;
        if (m_side && m_chosen) {
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(KTheme::kPrimary, 0.10));
            p.drawRoundedRect(QRectF(rect()), kSideRadius, kSideRadius);
        }
        if (!m_icon.isEmpty()) {
            // The pixmap is requested for the screen's pixel ratio and drawn into a rectangle in
            // logical pixels, which keeps it sharp on scaled displays.
            const QPixmap pix = KIcons::pixmap(m_icon, iconSize, fg, devicePixelRatioF());
            p.drawPixmap(QRect(iconLeft, (height() - iconSize) / 2, iconSize, iconSize), pix);
        }
        p.setFont(m_side ? sideFont(m_chosen) : topFont(m_chosen));
        p.setPen(m_side ? text : fg);
        const QRect label = labelRect();
        // A side label may be cut short; a top tab is always as wide as its label.
        const QString shown =
            m_side ? QFontMetrics(p.font()).elidedText(m_label, Qt::ElideRight, label.width())
                   : m_label;
        // The top label's rectangle is exactly as wide as the text's advance, so it is extended
        // into the right padding to leave room for glyphs that reach past it.
        p.drawText(m_side ? label : label.adjusted(0, 0, kTopPadX, 0),
                   int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        // Qt sets this window attribute when focus moves by keyboard, so a mouse click alone does
        // not bring up the ring.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(KTheme::kPrimary, KTheme::kFocusLineWidth));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kSideRadius, kSideRadius);
        }
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Chooses on release inside the entry, so a press can be called off by dragging away
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_frame->choose(m_index);
    }

    // Arrow keys move the focus without choosing; Return, Enter and Space choose. The arrows
    // follow the layout: up and down in the side list, left and right in the top bar.
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        const bool back = m_side ? key == Qt::Key_Up : key == Qt::Key_Left;
        const bool next = m_side ? key == Qt::Key_Down : key == Qt::Key_Right;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            m_frame->choose(m_index);
            return;
        }
        if (back || next) {
            const QList<Entry *> peers =
                parentWidget()->findChildren<Entry *>(QString(), Qt::FindDirectChildrenOnly);
            for (Entry *peer : peers) {
                // Neighbours are matched by their stored index, so the order in which the parent
                // lists its children does not matter.
                if (peer->index() == m_index + (next ? 1 : -1)) {
                    // The tab reasons make this count as a keyboard focus change, which is what
                    // paintEvent() checks before it draws the ring.
                    peer->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                    return;
                }
            }
            // At either end the arrow is swallowed: the focus neither wraps around nor leaves the
            // list.
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        // The focus ring is part of the painting, so gaining or losing focus needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }

private:
    // Not owned. The entry is a child of the side panel or the top bar, which are children of this
    // frame, so the frame outlives it.
    VelmarSettingsTabs *m_frame;
    int m_index;
    QString m_label;
    QString m_icon;
    bool m_side;
    bool m_chosen = false;
};

/// How an entry reads to a screen reader: a page tab, selected when chosen, pressed to choose.
class EntryAccessible final : public QAccessibleWidget {
public:
    explicit EntryAccessible(Entry *entry) : QAccessibleWidget(entry, QAccessible::PageTab)
    {
        addControllingSignal(QStringLiteral("destroyed()"));
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        // Starts from the widget's own state, such as focus and visibility, and adds the two flags
        // a plain widget does not report.
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = static_cast<Entry *>(widget())->chosen();
        return s;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<Entry *>(widget())->label();
        return QAccessibleWidget::text(t);
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction()) {
            // Sends the key a user would press, so that assistive technology takes the same path
            // through keyPressEvent() to the frame's choose().
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(widget(), &press);
        }
    }
};

// Asked about objects of any class, so it answers null for those that are not entries. The test is
// a dynamic_cast because Entry declares no Q_OBJECT and its meta-object therefore carries the name
// of QWidget; the class name passed in is of no use.
QAccessibleInterface *entryAccessible(const QString &, QObject *object)
{
    if (auto *entry = dynamic_cast<Entry *>(object))
        return new EntryAccessible(entry);
    return nullptr;
}

// The function-local static registers the factory once per process, however many frames are built.
// The frame's constructor calls this before it makes its first entry.
void installEntryAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(entryAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

/// The side panel: the surface with a faint right border.
class SidePanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), KTheme::kSurface);
        p.fillRect(QRect(width() - 1, 0, 1, height()), withAlpha(KTheme::kLine, 0.6));
    }
};

/// The top tab bar: tabs in a row that scrolls sideways when it is wider than the frame, on
/// the surface with a faint bottom line, and the indicator under the chosen label. The
/// indicator follows the pager while it moves.
class TopBar final : public QWidget {
public:
    explicit TopBar(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("velmar-settings-topbar"));
    }

    // The bar keeps plain pointers to entries that are its own children. The frame holds the same
    // pointers in its list and has to clear that list when it deletes the bar.
    void setEntries(std::vector<Entry *> entries)
    {
        m_entries = std::move(entries);
        relayout();
    }

    /// Where the indicator stands: a page position, fractional while the pager moves.
    void setPosition(double position)
    {
        m_position = position;
        update();
    }

    // Lays the tabs out in content coordinates and shifts them left by the scroll. Tabs 100 and
    // 120 wide start at 6 and 106 and give a content width of 232.
    void relayout()
    {
        int x = kTopEnds;
        for (Entry *entry : m_entries) {
            const int w = entry->sizeHint().width();
            entry->setGeometry(x - m_scroll, 0, w, kTopHeight);
            x += w;
        }
        m_contentWidth = x + kTopEnds;
        // May change the scroll and lay out a second time; that pass finds the scroll in range, so
        // the recursion ends there.
        clampScroll();
        update();
    }

    /// Scrolls so that tab `index` shows whole.
    void reveal(int index)
    {
        if (index < 0 || index >= int(m_entries.size()))
            return;
        // Adding the scroll turns the entry's place in the bar back into content coordinates. For
        // a bar 200 wide and a tab covering 106 to 225, the second branch sets the scroll to 225 +
        // 6 - 200 + 1 = 32, which is just the end of a content 232 wide.
        const QRect r = m_entries[size_t(index)]->geometry().translated(m_scroll, 0);
        if (r.left() - kTopEnds < m_scroll)
            m_scroll = r.left() - kTopEnds;
        else if (r.right() + kTopEnds > m_scroll + width())
            m_scroll = r.right() + kTopEnds - width() + 1;
        relayout();
    }

    // Interpolates both edges between the two labels around the position, so the indicator changes
    // width as it travels. At position 1.25, with label 1 from 42 to 91 and label 2 from 142 to
    // 231, it spans 67 to 126.
    [[nodiscard]] QRect indicatorRect() const
    {
        if (m_entries.empty())
            return {};
        const int last = int(m_entries.size()) - 1;
        const double pos = std::clamp(m_position, 0.0, double(last));
        const int lo = int(std::floor(pos));
        // On the last tab both neighbours are the same label, which keeps the index in range.
        const int hi = std::min(last, lo + 1);
        const double t = pos - lo;
        const auto labelOf = [this](int i) {
            const Entry *e = m_entries[size_t(i)];
            return e->labelRect().translated(e->pos());
        };
        const QRect a = labelOf(lo);
        const QRect b = labelOf(hi);
        const int left = int(std::lround(a.left() + (b.left() - a.left()) * t));
        const int right = int(std::lround(a.right() + (b.right() - a.right()) * t));
        // Sits directly above the bottom line: in a bar 46 high it fills rows 42 to 44 and the
        // line is row 45.
        return {left, height() - 1 - kIndicator, right - left + 1, kIndicator};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), KTheme::kSurface);
        p.fillRect(QRect(0, height() - 1, width(), 1), withAlpha(KTheme::kLine, 0.6));
        const QRect ind = indicatorRect();
        if (ind.isValid()) {
            QPainterPath path;
            // The shape reaches two pixels below the indicator and the clip cuts that part off, so
            // just the upper corners look rounded. The clip also protects the bottom line.
            path.addRoundedRect(QRectF(ind).adjusted(0, 0, 0, 2), 2, 2);
            p.setClipRect(QRect(0, 0, width(), height() - 1));
            p.fillPath(path, KTheme::kPrimary);
        }
    }

    void resizeEvent(QResizeEvent *) override { relayout(); }

    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint px = event->pixelDelta();
        const QPoint angle = event->angleDelta();
        // Takes the stronger axis of a touchpad's pixel delta, else half the wheel angle, so a
        // usual notch of 120 scrolls 60 pixels. A vertical wheel thus scrolls the tabs sideways as
        // well.
        const int step = !px.isNull() ? (std::abs(px.x()) > std::abs(px.y()) ? px.x() : px.y())
                                      : (angle.x() != 0 ? angle.x() : angle.y()) / 2;
        if (m_contentWidth <= width() || step == 0) {
            // With nothing to scroll the event is left to the parent widgets.
            event->ignore();
            return;
        }
        m_scroll -= step;
        relayout();
        event->accept();
    }

private:
    void clampScroll()
    {
        // The upper bound is zero when all tabs fit, which brings the row back to its start after
        // the bar has grown.
        const int max = std::max(0, m_contentWidth - width());
        const int clamped = std::clamp(m_scroll, 0, max);
        if (clamped != m_scroll) {
            m_scroll = clamped;
            relayout();
        }
    }

    std::vector<Entry *> m_entries;
    double m_position = 0;
    // Content pixels hidden past the left edge.
    int m_scroll = 0;
    int m_contentWidth = 0;
};

/// The top layout's pages side by side, moved by the tab bar, a touchpad's sideways scroll or
/// a touch swipe. Pages are built when they first come into view and kept afterwards.
class Pager final : public QWidget {
public:
    Pager(VelmarSettingsTabs *frame, QWidget *parent) : QWidget(parent), m_frame(frame)
    {
        setObjectName(QStringLiteral("velmar-settings-pager"));
        // Without this attribute the widget gets no touch events and event() would not see a
        // swipe.
        setAttribute(Qt::WA_AcceptTouchEvents);
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        // Each animation step goes through setOffset(), so pages and indicator move together. The
        // finished signal marks a natural end; a stop() by a drag or a jump does not raise it and
        // hence reports no choice.
        connect(m_animation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { setOffset(value.toDouble()); });
        connect(m_animation, &QVariantAnimation::finished, this, [this] { settle(); });
        m_idle = KTimers::make(this);
        m_idle->setSingleShot(true);
        m_idle->setInterval(kWheelIdle);
        connect(m_idle, &KTimer::timeout, this, [this] { release(); });
    }

    [[nodiscard]] double offset() const { return m_offset; }
    // The frame and resizeEvent() ask this before they put the pager back on the chosen page, so
    // that they do not cut off a movement in progress.
    [[nodiscard]] bool moving() const
    {
        return m_dragging || m_animation->state() == QAbstractAnimation::Running;
    }

    /// Jumps to page `index` without animation and without telling anyone.
    void jumpTo(int index)
    {
        m_animation->stop();
        m_dragging = false;
        // Sets the field directly, because setOffset() would report the position to the frame.
        m_offset = double(index) * pageWidth();
        layoutPages();
    }

    /// Moves to page `index`, animated; the frame hears of it once it settled.
    void animateTo(int index)
    {
        m_dragging = false;
        m_idle->stop();
        m_animation->stop();
        const double target = double(index) * pageWidth();
        const int ms = KMotion::ms(KTheme::kDurationSlow);
        // With a zero duration, or when already in place, no animation runs, so settling is done
        // here and the choice is reported before the call returns. One is added to both sides
        // because qFuzzyCompare() is relative and unsuitable for comparing with zero.
        if (ms <= 0 || qFuzzyCompare(target + 1.0, m_offset + 1.0)) {
            setOffset(target);
            settle();
            return;
        }
        m_animation->setDuration(ms);
        // Starts from the present offset, so a new target chosen in mid-movement continues without
        // a jump.
        m_animation->setStartValue(m_offset);
        m_animation->setEndValue(target);
        m_animation->start();
    }

    // With pages 400 wide and an offset of 500, page 1 lies at -100 and page 2 at 300: both are in
    // view, get built if needed and are shown. Pages out of view are hidden but stay alive.
    void layoutPages()
    {
        const int w = pageWidth();
        const int count = int(m_frame->m_pages.size());
        const QRect view = rect();
        for (int i = 0; i < count; ++i) {
            const QRect r(int(std::lround(i * w - m_offset)), 0, w, height());
            // The second condition covers a pager that has no area yet, where nothing intersects:
            // at rest the chosen page is built anyway.
            const bool inView = r.intersects(view) || (i == m_frame->m_index && !moving());
            if (inView)
                m_frame->ensurePage(i);
            QWidget *page = m_frame->m_pages[size_t(i)];
            if (!page)
                continue;
            page->setGeometry(r);
            page->setVisible(inView);
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The offset is in pixels, so at rest it has to be worked out again for the new width:
        // page 2 moves from 800 to 1000 when the width grows from 400 to 500.
        if (!moving())
            m_offset = double(m_frame->m_index) * pageWidth();
        layoutPages();
    }

    void wheelEvent(QWheelEvent *event) override
    {
        const QPoint px = event->pixelDelta();
        const QPoint angle = event->angleDelta();
        const Qt::ScrollPhase phase = event->phase();
        // Momentum counts as letting go: the swipe is released at its first event, and those that
        // follow are swallowed so they cannot push the pager past its target.
        if (phase == Qt::ScrollEnd || phase == Qt::ScrollMomentum) {
            if (m_dragging)
                release();
            event->accept();
            return;
        }
        if (phase == Qt::ScrollBegin) {
            event->accept();
            return;
        }
        const bool sideways = !px.isNull() ? std::abs(px.x()) > std::abs(px.y())
                                           : std::abs(angle.x()) > std::abs(angle.y());
        if (!sideways) {
            // Mostly vertical scrolling does not belong to the pager and goes on to the parent.
            event->ignore();
            return;
        }
        event->accept();
        if (px.isNull()) {
            // A sideways notch of a mouse wheel: one page per notch.
            if (!moving()) {
                const int step = angle.x() < 0 ? 1 : -1;
                const int target = std::clamp(m_frame->m_index + step, 0, lastIndex());
                // At the first or last page the clamped target equals the chosen one and nothing
                // moves.
                if (target != m_frame->m_index)
                    animateTo(target);
            }
            return;
        }
        // Content follows the fingers: a negative delta moves it left, which means a larger
        // offset.
        drag(-double(px.x()));
        if (phase == Qt::NoScrollPhase)
            m_idle->start();
    }

    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::TouchBegin: {
            auto *touch = static_cast<QTouchEvent *>(event);
            if (touch->points().size() != 1)
                return QWidget::event(event);
            m_touchStart = touch->points().first().position();
            m_touchOffset = m_offset;
            m_touchSwiping = false;
            // A touch sequence has to be accepted at its begin, or Qt sends no updates for it.
            event->accept();
            return true;
        }
        case QEvent::TouchUpdate: {
            auto *touch = static_cast<QTouchEvent *>(event);
            if (touch->points().isEmpty())
                return true;
            const QPointF moved = touch->points().first().position() - m_touchStart;
            // The finger must travel more than 10 pixels and more sideways than up or down before
            // this becomes a swipe. Once it is one, it stays one until the touch ends.
            if (!m_touchSwiping && std::abs(moved.x()) > 10 &&
                std::abs(moved.x()) > std::abs(moved.y()))
                m_touchSwiping = true;
            if (m_touchSwiping) {
                m_animation->stop();
                m_dragging = true;
                m_dragStart = m_frame->m_index;
                // Worked out from the offset at touch begin, not added up step by step: starting
                // at 400, a finger 150 to the left gives 550. The clamp stops the drag at the
                // first and last page.
                setOffset(std::clamp(m_touchOffset - moved.x(), 0.0, maxOffset()));
            }
            return true;
        }
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            // A cancelled touch is handled like a lifted finger, so the pager does not stay
            // between two pages.
            if (m_touchSwiping)
                release();
            m_touchSwiping = false;
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    // At least 1, because offsets are divided by it and the pager may have no width yet.
    [[nodiscard]] int pageWidth() const { return std::max(1, width()); }
    [[nodiscard]] int lastIndex() const { return std::max(0, int(m_frame->m_pages.size()) - 1); }
    [[nodiscard]] double maxOffset() const { return double(lastIndex()) * pageWidth(); }

    // The first step of a touchpad swipe takes over from a running animation and notes the page it
    // began on; release() measures the distance from there.
    void drag(double delta)
    {
        if (!m_dragging) {
            m_animation->stop();
            m_dragging = true;
            m_dragStart = m_frame->m_index;
        }
        setOffset(std::clamp(m_offset + delta, 0.0, maxOffset()));
    }

    /// The finger or the touchpad let go: on to the nearest page, or the next one in the
    /// swipe's direction once it went far enough.
    void release()
    {
        m_idle->stop();
        // The idle timer and the end of a scroll can both lead here; without a drag there is
        // nothing to release.
        if (!m_dragging)
            return;
        m_dragging = false;
        const double pos = m_offset / pageWidth();
        int target = int(std::lround(pos));
        const double moved = pos - m_dragStart;
        if (target == m_dragStart && std::abs(moved) > kSwipeShare)
            target += moved > 0 ? 1 : -1;
        animateTo(std::clamp(target, 0, lastIndex()));
    }

    // Drags and animation steps both move the pager through here. The frame is told a position in
    // pages, so the tab bar needs no knowledge of the page width.
    void setOffset(double offset)
    {
        m_offset = offset;
        layoutPages();
        m_frame->pagerMoved(m_offset / pageWidth());
    }

    void settle()
    {
        if (m_dragging)
            return;
        m_frame->pagerSettled();
    }

    VelmarSettingsTabs *m_frame;
    QVariantAnimation *m_animation;
    KTimer *m_idle;
    // Pixels from the left edge of page 0 to the left edge of the view.
    double m_offset = 0;
    bool m_dragging = false;
    // Meaningful while m_dragging is set.
    int m_dragStart = 0;
    QPointF m_touchStart;
    double m_touchOffset = 0;
    bool m_touchSwiping = false;
};

} // namespace velmar_settings

using velmar_settings::Entry;
using velmar_settings::Pager;
using velmar_settings::SidePanel;
using velmar_settings::TopBar;

// An initial id that matches no tab leaves the first tab chosen. No change is reported for the
// initial choice.
VelmarSettingsTabs::VelmarSettingsTabs(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    velmar_settings::installEntryAccessible();
    for (int i = 0; i < int(m_options.tabs.size()); ++i) {
        if (m_options.tabs[i].id == m_options.initialId) {
            m_index = i;
            break;
        }
    }
    // One slot per tab at the same index, null until ensurePage() fills it. Code that changes the
    // tab list has to keep both the same length.
    m_pages.resize(size_t(m_options.tabs.size()));
    // Without tabs the size hint is empty and the fixed policy keeps the frame from claiming
    // height in a layout.
    setSizePolicy(QSizePolicy::Expanding,
                  m_options.tabs.isEmpty() ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    applyLayout();
}

VelmarSettingsTabs::~VelmarSettingsTabs() = default;

QString VelmarSettingsTabs::currentId() const
{
    if (m_index < 0 || m_index >= m_options.tabs.size())
        return {};
    return m_options.tabs[m_index].id;
}

// Gives null for an unknown id and also for a page that has not been built or has been dropped.
QWidget *VelmarSettingsTabs::page(const QString &id) const
{
    for (int i = 0; i < m_options.tabs.size(); ++i) {
        if (m_options.tabs[i].id == id)
            return m_pages[size_t(i)];
    }
    return nullptr;
}

QSize VelmarSettingsTabs::sizeHint() const
{
    if (m_options.tabs.isEmpty())
        return {0, 0};
    return {m_options.sideWidth + m_options.maxContentWidth, 480};
}

QSize VelmarSettingsTabs::minimumSizeHint() const
{
    if (m_options.tabs.isEmpty())
        return {0, 0};
    // No minimum width, so a host can shrink the frame below the breakpoint and reach the top
    // layout.
    return {0, velmar_settings::kTopHeight};
}

void VelmarSettingsTabs::rebuild(Options options)
{
    // Pages whose tab stays at its place keep their state; the others go.
    std::vector<QPointer<QWidget>> pages(size_t(options.tabs.size()));
    for (int i = 0; i < m_options.tabs.size(); ++i) {
        QPointer<QWidget> &old = m_pages[size_t(i)];
        if (!old)
            continue;
        // A page stays if the same id is still at the same index. Going from tabs a, b, c to a, c
        // keeps the page of a and deletes the other two, since c has moved.
        if (i < options.tabs.size() && options.tabs[i].id == m_options.tabs[i].id)
            pages[size_t(i)] = old;
        else
            delete old.data();
    }
    // The initial id matters to the constructor alone, so the first one is carried over whatever
    // the new options say.
    const QString keptInitial = m_options.initialId;
    m_options = std::move(options);
    m_options.initialId = keptInitial;
    m_pages = std::move(pages);
    // The choice is kept by position: with index 3 and a new list of two tabs it becomes 1, and
    // with an empty list 0.
    if (m_index >= int(m_options.tabs.size()))
        m_index = std::max(0, int(m_options.tabs.size()) - 1);
    setSizePolicy(QSizePolicy::Expanding,
                  m_options.tabs.isEmpty() ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateGeometry();
    // The chrome is made again for the new list.
    delete m_side;
    m_side = nullptr;
    // The entries were children of the panel or the bar and went with them, so these pointers must
    // not be used again.
    m_entries.clear();
    delete m_bar;
    m_bar = nullptr;
    if (m_pager) {
        // Pages move back to the frame so that the pager can go.
        for (QPointer<QWidget> &page : m_pages) {
            // A page still inside the pager would be deleted with it.
            if (page)
                page->setParent(this);
        }
        delete m_pager;
        m_pager = nullptr;
    }
    // Resetting the mode makes applyLayout() build new chrome even when the width asks for the
    // same layout as before.
    m_mode = Mode::None;
    applyLayout();
}

// Runs at construction, on rebuild and on every resize. Chrome is made anew just when the mode
// changes; otherwise the children are merely placed. A width equal to the breakpoint already
// counts as side layout.
void VelmarSettingsTabs::applyLayout()
{
    if (m_options.tabs.isEmpty()) {
        m_mode = Mode::None;
        return;
    }
    const Mode wanted = width() >= m_options.breakpoint ? Mode::Side : Mode::Top;
    if (wanted != m_mode) {
        if (wanted == Mode::Side)
            toSide();
        else
            toTop();
        // Has to be set before placeChildren(), which picks its branch by it.
        m_mode = wanted;
    }
    placeChildren();
}

void VelmarSettingsTabs::toSide()
{
    // The page on screen comes along; every other page goes.
    for (int i = 0; i < int(m_pages.size()); ++i) {
        QPointer<QWidget> &page = m_pages[size_t(i)];
        if (!page)
            continue;
        if (i == m_index) {
            // Must happen before the pager is deleted below, since the pager owns its children.
            // Changing the parent hides a widget, hence the show() that follows. The page kept is
            // the last settled one, even if the pager was moving.
            page->setParent(this);
            page->show();
        } else {
            delete page.data();
            page = nullptr;
        }
    }
    delete m_bar;
    m_bar = nullptr;
    delete m_pager;
    m_pager = nullptr;

    auto *side = new SidePanel(this);
    side->setObjectName(QStringLiteral("velmar-settings-side"));
    m_side = side;
    m_entries.clear();
    for (int i = 0; i < m_options.tabs.size(); ++i) {
        auto *entry = new Entry(this, i, m_options.tabs[i], true, side);
        m_entries.push_back(entry);
    }
    // A child added to a visible parent stays hidden until shown; the entries exist by now and
    // appear with the panel.
    side->show();
    // Builds a page just when none came along. m_pager is null here, so the new page becomes a
    // child of the frame.
    ensurePage(m_index);
    refreshMarks();
}

void VelmarSettingsTabs::toTop()
{
    // Asked before the panel is deleted, because the focus goes with it; the chosen tab receives
    // it at the end.
    const bool hadFocus = m_side && m_side->isAncestorOf(focusWidget());
    delete m_side;
    m_side = nullptr;
    m_entries.clear();

    m_bar = new TopBar(this);
    std::vector<Entry *> tabs;
    for (int i = 0; i < m_options.tabs.size(); ++i)
        tabs.push_back(new Entry(this, i, m_options.tabs[i], false, m_bar));
    m_entries = tabs;
    m_bar->setEntries(std::move(tabs));
    m_bar->show();

    m_pager = new Pager(this, this);
    m_pager->show();
    for (QPointer<QWidget> &page : m_pages) {
        // Reparenting hides the page; the pager's layoutPages() shows it again once
        // placeChildren() has given the pager its place.
        if (page)
            page->setParent(m_pager);
    }
    ensurePage(m_index);
    refreshMarks();
    if (hadFocus && m_index < int(m_entries.size()))
        m_entries[size_t(m_index)]->setFocus();
}

void VelmarSettingsTabs::placeChildren()
{
    const int w = width();
    const int h = height();
    if (m_mode == Mode::Side) {
        const int sideWidth = std::min(m_options.sideWidth, w);
        m_side->setGeometry(0, 0, sideWidth, h);
        int y = velmar_settings::kSidePadY;
        for (Entry *entry : m_entries) {
            const int eh = entry->sizeHint().height();
            entry->setGeometry(velmar_settings::kSideEntryInsetX, y,
                               std::max(0, sideWidth - 2 * velmar_settings::kSideEntryInsetX), eh);
            y += eh;
        }
        if (QWidget *page = m_pages[size_t(m_index)]) {
            // With the default sizes a frame 1000 wide leaves 768 beside the list; the page takes
            // 760 and the rest stays empty on the right. At 720 wide the page gets 488.
            page->setGeometry(sideWidth, 0, std::clamp(w - sideWidth, 0, m_options.maxContentWidth),
                              h);
            page->show();
        }
    } else if (m_mode == Mode::Top) {
        m_bar->setGeometry(0, 0, w, velmar_settings::kTopHeight);
        m_pager->setGeometry(0, velmar_settings::kTopHeight, w,
                             std::max(0, h - velmar_settings::kTopHeight));
        // A movement in progress is left to finish; at rest the pager is put exactly on the chosen
        // page.
        if (!m_pager->moving())
            m_pager->jumpTo(m_index);
        m_bar->setPosition(m_index);
        m_bar->reveal(m_index);
    }
}

// Does nothing for a page that exists, so callers can ask freely. The builder's widget goes into a
// plain holder page that carries the object name; a missing builder or a null result leaves that
// page empty.
void VelmarSettingsTabs::ensurePage(int index)
{
    if (index < 0 || index >= int(m_pages.size()) || m_pages[size_t(index)])
        return;
    const VelmarSettingsTab &tab = m_options.tabs[index];
    // Pages belong to whichever container shows them. The cast gives both branches of the
    // conditional a common type.
    QWidget *holder = m_pager ? static_cast<QWidget *>(m_pager) : this;
    auto *page = new QWidget(holder);
    page->setObjectName(QStringLiteral("velmar-settings-content-") + tab.id);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (tab.builder) {
        if (QWidget *content = tab.builder(page))
            layout->addWidget(content);
    }
    m_pages[size_t(index)] = page;
    page->show();
}

void VelmarSettingsTabs::dropPage(int index)
{
    if (index < 0 || index >= int(m_pages.size()))
        return;
    delete m_pages[size_t(index)].data();
    m_pages[size_t(index)] = nullptr;
}

// In the top layout this just starts the movement; the index changes in pagerSettled(). An index
// out of range is ignored.
void VelmarSettingsTabs::choose(int index)
{
    if (index < 0 || index >= m_options.tabs.size())
        return;
    if (m_mode == Mode::Top) {
        // While the pager moves, choosing the current tab still counts, so the user can turn back
        // to it.
        if (index == m_index && !m_pager->moving())
            return;
        m_bar->reveal(index);
        m_pager->animateTo(index);
        return;
    }
    select(index, true);
}

// Both layouts end here, and an unchanged index returns early, so a swipe that falls back to its
// page is not reported. The callback comes last, when currentIndex() and the marks already show
// the new choice.
void VelmarSettingsTabs::select(int index, bool notify)
{
    if (index == m_index)
        return;
    const int previous = m_index;
    m_index = index;
    if (m_mode == Mode::Side) {
        // A page chosen in the side list starts afresh.
        dropPage(previous);
        ensurePage(index);
        placeChildren();
    }
    refreshMarks();
    if (notify && m_options.onChanged)
        m_options.onChanged(m_options.tabs[index].id);
}

// Needed after every change of index or of the entries themselves, as new entries start out
// unchosen.
void VelmarSettingsTabs::refreshMarks()
{
    for (Entry *entry : m_entries)
        entry->setChosen(entry->index() == m_index);
    if (m_bar) {
        m_bar->relayout();
        m_bar->setPosition(m_index);
    }
}

void VelmarSettingsTabs::pagerMoved(double position)
{
    if (m_bar)
        m_bar->setPosition(position);
}

void VelmarSettingsTabs::pagerSettled()
{
    if (!m_pager)
        return;
    // An offset of 800 with a width of 400 is page 2. The lower bound of 1 on the width matches
    // the pager's own page width.
    const int index =
        std::clamp(int(std::lround(m_pager->offset() / std::max(1, m_pager->width()))), 0,
                   std::max(0, int(m_options.tabs.size()) - 1));
    select(index, true);
    if (m_bar) {
        m_bar->setPosition(m_index);
        // A swipe does not scroll the tab bar on its way, so the new tab is brought into view
        // here.
        m_bar->reveal(m_index);
    }
}

void VelmarSettingsTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

VelmarSettingsPage::VelmarSettingsPage(const QList<QWidget *> &children, QMargins insets,
                                       QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("velmar-settings-page"));
    // The body follows the width of the viewport, so with the horizontal bar switched off the
    // children are laid out to fit instead of being scrolled sideways.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("velmar-settings-page-body"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(insets);
    layout->setSpacing(KTheme::kSpaceM);
    for (QWidget *child : children)
        layout->addWidget(child);
    // Takes up the spare height, so a short list stays at the top instead of being spread out.
    layout->addStretch(1);
    // QScrollArea needs the body's layout to be in place before this call. From here on the scroll
    // area owns the body, and the body owns the children.
    setWidget(body);
}
