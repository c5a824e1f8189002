/*
 * Builds the calendar toolbar from two wrapping groups of controls and places them side by side or
 * stacked by width. setInputs stores the host's inputs, passes labels and state to the controls,
 * refills both groups and places them through arrange, which also answers height questions without
 * moving anything. Taps run the other way: each control calls a small lambda that looks up the
 * present handler in the toolbar's inputs and runs a copy of it. Changes of size reach arrange
 * through resizeEvent, the text scale callback, or a layout request caught by eventFilter.
 */
#include "kits/calendar/calendar.h"

#include "kits/calendar/calendar_type.h"
#include "kits/calendar/month_layout.h"
#include "kits/calendar/tokens.h"
#include "ui/kit/action_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/tappable.h"
#include "ui/theme/roles.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <array>

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 8;
constexpr int kGroupGap = 16;
constexpr int kRunGap = 8;
constexpr int kRound = 34;
constexpr int kSwitchHeight = 32;
constexpr int kSegmentPad = 14;
constexpr int kSwitchRadius = 8;
const QColor kSwitchBorder = KTone::kGoogleGrey300;

// Sets the left-to-right order of the segments and the index that textOf, widths and the painting
// share. A view missing here has no segment.
constexpr std::array<KCalView, 5> kViews = {KCalView::Day, KCalView::Week, KCalView::Month,
                                            KCalView::List, KCalView::Year};

QFont segmentFont()
{
    return KKitStyle::font(calendar_type::kSegmentFontPx, QFont::Medium);
}

/// The width of a flow's controls in one row, from their current size hints.
int rowWidth(const QLayout *flow)
{
    int width = 0;
    for (int i = 0; i < flow->count(); ++i) {
        const QWidget *control = flow->itemAt(i)->widget();
        // A child that has not been shown yet also counts as hidden in Qt. The explicit flag tells
        // it from one put away by hide(), so the row can be measured before the toolbar first
        // appears.
        const bool hidden = control && control->isHidden() &&
                            control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (!control || hidden)
            continue;
        // Adds the gap before every counted control but the first: widths 34, 34 and 100 give 34 +
        // 42 + 108 = 184. The 8 matches the first number given to both flow layouts in the
        // toolbar's constructor; change them together, or the fit test in arrange measures another
        // row than the flow lays out.
        width += (width > 0 ? 8 : 0) + control->sizeHint().width();
    }
    return width;
}

/// A round icon button with a chevron and a plain tool tip.
class KCalRoundButton final : public KTappable {
public:
    KCalRoundButton(Qt::ArrowType direction, QWidget *parent)
        : KTappable(parent), m_direction(direction)
    {
        setFixedSize(kRound, kRound);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // One pixel in on each side leaves a 32 px disc in the 34 px button, with room for its
        // smoothed edge.
        const QRectF disc = QRectF(rect()).adjusted(1, 1, -1, -1);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(disc);
        // Comes after the white fill, which would cover it, and before the chevron, which stays on
        // top.
        paintFeedback(p);
        const qreal mark = 12;
        // The disc's centre is at 17, so the 12 px mark spans 11 to 23 both ways.
        const QRectF box(disc.center().x() - mark / 2, disc.center().y() - mark / 2, mark, mark);
        KKitStyle::paintChevron(p, box, m_direction, KCalTokens::kGreyText, 2);
    }

    // The same ellipse as the painted disc; the two must change together for the tap shape to
    // follow what is seen.
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath path;
        path.addEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        return path;
    }

private:
    Qt::ArrowType m_direction;
};

} // namespace

// ---- view switch

KCalViewSwitch::KCalViewSwitch(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cal-view-switch"));
    // Without tracking, move events come only while a button is held, and the pointer shape would
    // not follow a plain hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

void KCalViewSwitch::setState(KCalView view, const KCalLabels &labels,
                              std::function<void(KCalView)> onView)
{
    m_view = view;
    m_labels = labels;
    m_onView = std::move(onView);
    // The cast uses the enum value as an index into kViews, so the enum must run from 0 to 4 in
    // the same order as that array.
    setAccessibleName(textOf(int(view)));
    // New labels can change the segment widths, so the parent layout has to ask for the size hint
    // again.
    updateGeometry();
    update();
}

QString KCalViewSwitch::textOf(int segment) const
{
    // Without a default branch, a compiler's switch warning can point to a view added to the enum
    // but not given a label here.
    switch (kViews[segment]) {
    case KCalView::Day:
        return m_labels.day();
    case KCalView::Week:
        return m_labels.week();
    case KCalView::Month:
        return m_labels.month();
    case KCalView::List:
        return m_labels.list();
    case KCalView::Year:
        return m_labels.year();
    }
    return {};
}

// Measured afresh on each call, so there is no stored width to go stale when the labels or the
// font change. A 30 px label gives 30 + 28 = 58; an 8 px one gives 36 and is raised to 40.
QList<int> KCalViewSwitch::widths() const
{
    const QFontMetrics metrics(segmentFont());
    QList<int> out;
    for (int i = 0; i < int(kViews.size()); ++i)
        out << qMax(40, metrics.horizontalAdvance(textOf(i)) + 2 * kSegmentPad);
    return out;
}

// Adds up the widths before the wanted segment: with 50, 60 and 70 for the first three, Month
// starts at 110 and is 70 wide. A view that is not in kViews gets an empty rectangle, which
// contains no point.
QRect KCalViewSwitch::segmentRect(KCalView view) const
{
    const QList<int> all = widths();
    int x = 0;
    for (int i = 0; i < all.size(); ++i) {
        if (kViews[i] == view)
            return {x, 0, all[i], height()};
        x += all[i];
    }
    return {};
}

QSize KCalViewSwitch::sizeHint() const
{
    int w = 0;
    for (const int segment : widths())
        w += segment;
    return {w, kSwitchHeight};
}

void KCalViewSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Half a pixel in puts the 1 px border on pixel centres, so it is drawn sharp and stays inside
    // the widget.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, kSwitchRadius, kSwitchRadius);
    // The segments are filled as square rectangles; this clip gives the outer two their rounded
    // corners.
    p.setClipPath(shape);
    p.fillRect(rect(), Qt::white);
    p.setFont(segmentFont());
    for (int i = 0; i < int(kViews.size()); ++i) {
        const QRect segment = segmentRect(kViews[i]);
        const bool current = kViews[i] == m_view;
        if (current)
            p.fillRect(segment, KCalTokens::kBlue);
        // Drawn after the segment's own fill, so the divider also shows on the left of the
        // current, blue segment. The first segment has the outline there instead.
        if (i > 0)
            p.fillRect(QRect(segment.left(), 0, 1, height()), kSwitchBorder);
        p.setPen(current ? QColor(Qt::white) : KCalTokens::kGreyText);
        p.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, textOf(i));
    }
    // The clip runs along the middle of the border's stroke and would cut away its outer half.
    p.setClipping(false);
    p.setPen(QPen(kSwitchBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outline, kSwitchRadius, kSwitchRadius);
}

void KCalViewSwitch::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(rect().contains(event->position().toPoint()) ? Qt::PointingHandCursor
                                                           : Qt::ArrowCursor);
}

// The place of the release picks the segment, using the same segmentRect as the painting, so the
// tap areas match what is drawn.
void KCalViewSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (const KCalView view : kViews) {
        if (!segmentRect(view).contains(event->position().toPoint()))
            continue;
        // The handler may give the switch a new state: call a copy.
        const auto onView = m_onView;
        if (onView)
            onView(view);
        return;
    }
}

// ---- title

KCalTitle::KCalTitle(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

void KCalTitle::setText(const QString &text)
{
    // updateGeometry sends a layout request up to the toolbar, which then places both groups
    // again; an unchanged text skips that.
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void KCalTitle::setPixelSize(int px)
{
    // The toolbar calls this on every resize, while the size changes only at two widths, so most
    // calls should end here.
    if (px == m_px)
        return;
    m_px = px;
    updateGeometry();
    update();
}

QFont KCalTitle::shownFont() const
{
    return KKitStyle::font(m_px, QFont::DemiBold);
}

QSize KCalTitle::sizeHint() const
{
    const QFontMetricsF metrics(shownFont());
    // Rounding up and adding 2 px keeps a title at its natural width from being elided: 101.3 px
    // becomes 104. The height is at least that of the round buttons, so the centred line sits
    // level with them.
    return {qCeil(metrics.horizontalAdvance(m_text)) + 2, qMax(kRound, qCeil(metrics.height()))};
}

QSize KCalTitle::minimumSizeHint() const
{
    // No minimum width lets a layout squeeze the title; paintEvent then shortens the text with an
    // ellipsis.
    return {0, sizeHint().height()};
}

void KCalTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = shownFont();
    p.setFont(font);
    p.setPen(KCalTokens::kInk);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetricsF(font).elidedText(m_text, Qt::ElideRight, width()));
}

// ---- toolbar

KCalToolbar::KCalToolbar(KCalToolbarInputs inputs, QWidget *parent)
    : QWidget(parent), m_navigation(new QWidget(this)), m_tools(new QWidget(this)),
      m_today(nullptr), m_prev(new KCalRoundButton(Qt::LeftArrow, m_navigation)),
      m_next(new KCalRoundButton(Qt::RightArrow, m_navigation)),
      m_title(new KCalTitle(m_navigation)), m_switch(new KCalViewSwitch(m_tools))
{
    setObjectName(QStringLiteral("cal-toolbar"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The height-for-width flag makes a parent layout call heightForWidth; without it the toolbar
    // would not grow when its groups wrap or stack.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // Both groups are declared before the controls in the class, because the controls'
    // initialisers already use them as parents.
    m_navigation->setObjectName(QStringLiteral("cal-toolbar-navigation"));
    m_tools->setObjectName(QStringLiteral("cal-toolbar-tools"));
    new KFlowLayout(m_navigation, 8, 6);
    new KFlowLayout(m_tools, 8, 6);
    // Starts without a label; the setInputs call at the end fills it in.
    m_today =
        new KActionButton({QString(), {}, todayAction(), KActionKind::Outline}, true, m_navigation);
    m_today->setObjectName(QStringLiteral("cal-today"));
    // The buttons call through the toolbar, so that new inputs never replace the handler that
    // is running.
    m_prev->setObjectName(QStringLiteral("cal-prev"));
    connect(m_prev, &QAbstractButton::clicked, this, [this] {
        const auto onPrev = m_inputs.onPrev;
        if (onPrev)
            onPrev();
    });
    m_next->setObjectName(QStringLiteral("cal-next"));
    connect(m_next, &QAbstractButton::clicked, this, [this] {
        const auto onNext = m_inputs.onNext;
        if (onNext)
            onNext();
    });
    m_title->setObjectName(QStringLiteral("cal-title"));
    // The controls' size hints depend on the text scale, so the groups are placed again even
    // though the toolbar's width has not changed.
    KKitStyle::followTextScale(this, [this] { arrange(width(), true); });
    // A control that changes its size asks its group for a new layout: the groups are placed
    // again from their controls' new sizes.
    m_navigation->installEventFilter(this);
    m_tools->installEventFilter(this);

    // Has to come last: it writes to all the controls and expects both groups to have their flow
    // layouts.
    setInputs(std::move(inputs));
}

std::function<void()> KCalToolbar::todayAction()
{
    // Looks up the handler at the time of the tap, so a new onToday works without a new action.
    // The local copy stays alive if the handler itself calls setInputs.
    return [this] {
        const auto onToday = m_inputs.onToday;
        if (onToday)
            onToday();
    };
}

QAbstractButton *KCalToolbar::todayButton() const
{
    return m_today;
}

QString KCalToolbar::titleOf(KCalView view, QDate anchor, const KCalLabels &labels)
{
    switch (view) {
    case KCalView::Year:
        return labels.title(u"year", anchor);
    case KCalView::Week:
        return labels.title(u"week", anchor, kcalSunday(anchor));
    case KCalView::Day:
        return labels.title(u"day", anchor);
    case KCalView::Month:
    // The list has no title form of its own and shares the month's.
    case KCalView::List:
        break;
    }
    return labels.title(u"month", anchor);
}

// The limits belong to the smaller size: 640 gives 15, 641 and 1440 give 16, 1441 gives 18.
int KCalToolbar::titlePixelSize(int width)
{
    if (width <= 640)
        return 15;
    return width <= 1440 ? 16 : 18;
}

void KCalToolbar::setInputs(KCalToolbarInputs inputs)
{
    // Must be read before the new inputs replace the lists; fillGroups needs it to find the
    // controls that are no longer named.
    const QList<QWidget *> oldControls = m_inputs.leading + m_inputs.trailing;
    if (&inputs != &m_inputs)
        m_inputs = std::move(inputs);
    const KCalLabels &labels = m_inputs.labels;
    // Only the label can differ, since the action finds its handler when tapped.
    if (m_today->action().label != labels.today())
        m_today->setAction({labels.today(), {}, todayAction(), KActionKind::Outline});
    m_prev->setToolTip(labels.prev().toHtmlEscaped());
    m_prev->setAccessibleName(labels.prev());
    m_next->setToolTip(labels.next().toHtmlEscaped());
    m_next->setAccessibleName(labels.next());
    m_title->setText(titleOf(m_inputs.view, m_inputs.anchor.date(), labels));
    m_switch->setState(m_inputs.view, labels, [this](KCalView view) {
        const auto onView = m_inputs.onView;
        if (onView)
            onView(view);
    });
    fillGroups(oldControls);
    updateGeometry();
    // Placed here directly, because no resize event comes when the toolbar keeps its size.
    arrange(width(), true);
}

void KCalToolbar::fillGroups(const QList<QWidget *> &oldControls)
{
    auto *navigation = static_cast<KFlowLayout *>(m_navigation->layout());
    auto *tools = static_cast<KFlowLayout *>(m_tools->layout());
    const auto empty = [](QLayout *layout) {
        // takeAt hands over the layout item, which is deleted here; the widget it refers to still
        // belongs to its group.
        while (QLayoutItem *item = layout->takeAt(0))
            delete item; // the widgets stay
    };
    empty(navigation);
    empty(tools);
    for (QWidget *control : m_inputs.leading) {
        control->setParent(m_navigation);
        navigation->addWidget(control);
        // Qt hides a widget that is given a new parent, so it has to be shown again.
        control->show();
    }
    navigation->addWidget(m_today);
    navigation->addWidget(m_prev);
    navigation->addWidget(m_next);
    navigation->addWidget(m_title);
    tools->addWidget(m_switch);
    for (QWidget *control : m_inputs.trailing) {
        control->setParent(m_tools);
        tools->addWidget(control);
        control->show();
    }
    // The flow keeps its last placement until told: new controls would sit where the old ones
    // were when the groups keep their size.
    navigation->invalidate();
    tools->invalidate();
    const QList<QWidget *> kept = m_inputs.leading + m_inputs.trailing;
    // With old controls A and B and new ones B and C, only A goes. It is hidden at once but
    // deleted later, because its own signal may be what led to this call.
    for (QWidget *control : oldControls) {
        if (control && !kept.contains(control)) {
            control->hide();
            control->deleteLater();
        }
    }
}

// Measuring and placing share one path, so the height reported to the parent layout matches the
// placement. At width 1000 the inner width is 976; groups of 500 and 300 need 816 with their gap
// and fit in one row. The navigation then gets 660 and the tools start at 688, ending 12 px before
// the right edge.
int KCalToolbar::arrange(int width, bool apply) const
{
    const int inner = qMax(0, width - 2 * kPadX);
    QLayout *navigation = m_navigation->layout();
    QLayout *tools = m_tools->layout();
    const int navWidth = rowWidth(navigation);
    const int toolsWidth = rowWidth(tools);
    int height = 0;
    QRect navRect;
    QRect toolsRect;
    if (width >= kOneRowWidth && navWidth + kGroupGap + toolsWidth <= inner) {
        // The navigation takes the room the tools leave: it is left-aligned anyway.
        const int navRoom = inner - kGroupGap - toolsWidth;
        const int navHeight = navigation->heightForWidth(navRoom);
        const int toolsHeight = tools->heightForWidth(toolsWidth);
        height = qMax(navHeight, toolsHeight);
        // The lower group is centred against the taller: heights 34 and 32 put the tools 1 px
        // further down.
        navRect = QRect(kPadX, kPadY + (height - navHeight) / 2, navRoom, navHeight);
        toolsRect = QRect(kPadX + inner - toolsWidth, kPadY + (height - toolsHeight) / 2,
                          toolsWidth, toolsHeight);
    } else {
        // Stacked below 760 px; from 760 px a tools group that does not fit beside the
        // navigation moves to the next run. Either way both start at the left.
        const int navHeight = navigation->heightForWidth(inner);
        const int toolsHeight = tools->heightForWidth(inner);
        navRect = QRect(kPadX, kPadY, inner, navHeight);
        toolsRect = QRect(kPadX, kPadY + navHeight + kRunGap, inner, toolsHeight);
        height = navHeight + kRunGap + toolsHeight;
    }
    if (apply) {
        m_navigation->setGeometry(navRect);
        m_tools->setGeometry(toolsRect);
    }
    // The extra pixel holds the rule that paintEvent draws: a 34 px row makes a toolbar of 34 + 16
    // + 1 = 51.
    return height + 2 * kPadY + 1;
}

bool KCalToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest && (watched == m_navigation || watched == m_tools)) {
        // The height may change along with the controls, so the parent layout is told as well. The
        // event is passed on, not swallowed, and the group still handles it.
        updateGeometry();
        arrange(width(), true);
    }
    return QWidget::eventFilter(watched, event);
}

int KCalToolbar::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize KCalToolbar::sizeHint() const
{
    // The height depends on the width, so a toolbar with no width yet answers for 1024.
    const int w = width() > 0 ? width() : 1024;
    return {w, heightForWidth(w)};
}

QSize KCalToolbar::minimumSizeHint() const
{
    return {0, heightForWidth(qMax(1, width()))};
}

void KCalToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Set before arrange, because the title's size hint is part of the row width measured there.
    m_title->setPixelSize(titlePixelSize(width()));
    arrange(width(), true);
}

void KCalToolbar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), KCalTokens::kGridLine);
}
