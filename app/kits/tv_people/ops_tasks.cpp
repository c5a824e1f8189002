// The task flow board: the open task queue, the people and departments with open tasks, the in
// and out chart, the tasks finished today, and their sheets.
#include "core/json_read.h"
#include "kits/tv_people/ops_boards.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"
#include "ui/theme/tone_map.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ops_tasks {

using people_style::ops_tasks::kAmber;
using people_style::ops_tasks::kCyan;
using people_style::ops_tasks::kGreen;
using people_style::ops_tasks::kRed;
using people_style::ops_tasks::kSlate;
using people_style::ops_tasks::kViolet;
using people_style::ops_tasks::kYellow;
/// A task's edge: late red, being done cyan, high priority violet, due today yellow
/// (severe), soon amber, on time green, any other slate.
constexpr KToneMap kEdgeTones{
    kToneSolid(kArgb(kSlate)),  kToneSolid(kArgb(kViolet)), kToneSolid(kArgb(kCyan)),
    kToneSolid(kArgb(kGreen)),  kToneSolid(kArgb(kAmber)),  kToneSolid(kArgb(kRed)),
    kToneSolid(kArgb(kYellow)),
};
using people_style::ops_tasks::kDoingFill;
using people_style::ops_tasks::kDoingFillDark;
using people_style::ops_tasks::kDoingInk;
using people_style::ops_tasks::kDoingText;
using people_style::ops_tasks::kDoingTextDark;
using people_style::ops_tasks::kDoneDark;
using people_style::ops_tasks::kDoneLight;
using people_style::ops_tasks::kFigureInk;
using people_style::ops_tasks::kFigureInkDark;
using people_style::ops_tasks::kMiniLead;
using people_style::ops_tasks::kReviewFill;
using people_style::ops_tasks::kReviewFillDark;
using people_style::ops_tasks::kReviewInk;
using people_style::ops_tasks::kReviewInkDark;
using people_style::ops_tasks::kTintBorder;
using people_style::ops_tasks::kTintBorderDark;
using people_style::ops_tasks::kTintFill;
using people_style::ops_tasks::kTintFillDark;
using people_style::ops_tasks::kTodayInk;
using people_style::ops_tasks::kWashDark;
using people_style::ops_tasks::kWashLight;

// Icons with a fixed code point. The other icons of the board go through named(), which is given a
// name as well as a code point.
const VaduIcon kListCheck{0xF0AE};
const VaduIcon kMug{0xF7B6};
const VaduIcon kUserCheck{0xF4FC};
const VaduIcon kCircleCheck{0xF058};
const VaduIcon kFire{0xF06D};
const VaduIcon kPause{0xF28B};
const VaduIcon kWarn{0xF071};
const VaduIcon kCheck{0xF00C};

/// The due cell's map of a task's due state.
/// A child of its own width placed at the left or right end of the width given; narrower than
/// that, it takes the width (its text ends in an ellipsis).
class Aligned final : public V2Item {
public:
    // The child's width is read once, here, so the child must already be at its natural size when
    // it is wrapped; a later change of its text would not widen the cell.
    Aligned(V2Item *child, bool right)
        : m_child(child), m_natural(child->size().width()), m_right(right)
    {
        child->setParentItem(this);
        setSize(child->size());
    }
    // Gives the width stored at construction, not the current one, so that a squeeze in resize()
    // does not become the new natural width.
    [[nodiscard]] qreal naturalWidth() const override { return m_natural; }
    void resize(QSizeF size) override
    {
        // The height asked for is ignored: the item stays as high as its child, and the row
        // decides where it stands.
        setSize({size.width(), m_child->size().height()});
        // With a child 80 wide in a cell of 100, the child keeps 80 and a right-aligned one starts
        // at x 20. In a cell of 60 it is cut to 60 and starts at 0. A negative width counts as 0
        // for the child.
        const qreal width = std::min(m_natural, std::max<qreal>(0, size.width()));
        m_child->resize({width, m_child->size().height()});
        m_child->setPos(m_right ? size.width() - width : 0, 0);
    }

private:
    // Parented to this item in the constructor, so Qt's item tree deletes it and no destructor is
    // needed here.
    V2Item *m_child;
    qreal m_natural;
    bool m_right;
};

/// A bar of the flow chart: a rectangle rounded 5 px at the top and 2 px at the bottom.
class ChartBar final : public V2Item {
public:
    // A bar starts with no width and the height given; ChartDay sets the real width and height
    // when it is laid out.
    ChartBar(QColor color, qreal height) : m_color(color)
    {
        setObjectName(QStringLiteral("tv-pv2-tf-bar"));
        // Read by the board's tests.
        setProperty("fill", color);
        setSize({0, height});
    }
    // Takes over the width alone. The height belongs to setHeight(), so a layout pass that hands
    // in some other height cannot flatten the bar.
    void resize(QSizeF size) override { setSize({size.width(), this->size().height()}); }
    // The counterpart of resize(): the width stays, the height changes, and a repaint is asked for
    // because the rounded shape depends on the height.
    void setHeight(qreal height)
    {
        setSize({size().width(), height});
        update();
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box(QPointF(), size());
        // A bar that has not been laid out yet has width 0, and there is no shape to draw for it.
        if (box.width() <= 0 || box.height() <= 0)
            return;
        // Each radius is capped at half the width and half the height so that opposite corners
        // cannot overlap. A bar 20 wide and 2 high gets a top and a bottom radius of 1 instead of
        // 5 and 2, and its curves just meet.
        const qreal top = std::min<qreal>({5, box.width() / 2, box.height() / 2});
        const qreal bottom = std::min<qreal>({2, box.width() / 2, box.height() / 2});
        QPainterPath path;
        // The outline runs clockwise from just below the top left corner. Each corner is a
        // quadratic curve with the box's own corner as its control point, starting and ending one
        // radius away from it.
        path.moveTo(box.left(), box.top() + top);
        path.quadTo(box.topLeft(), {box.left() + top, box.top()});
        path.lineTo(box.right() - top, box.top());
        path.quadTo(box.topRight(), {box.right(), box.top() + top});
        path.lineTo(box.right(), box.bottom() - bottom);
        path.quadTo(box.bottomRight(), {box.right() - bottom, box.bottom()});
        path.lineTo(box.left() + bottom, box.bottom());
        path.quadTo(box.bottomLeft(), {box.left(), box.bottom() - bottom});
        path.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(path, m_color);
    }

private:
    QColor m_color;
};

/// One day of the chart: the two bars with their values at the bottom of the bar area, the day
/// label and weekday under it; today on its own tint, its frame drawn over the day.
class ChartDay final : public V2Item {
public:
    // A value text and the bar it stands on. The percentage is on a scale of 0 to 100, since
    // resize() divides it by 100, and is relative to the largest figure of the whole chart, not of
    // the day.
    struct Bar {
        V2Text *value;
        ChartBar *bar;
        double pct;
    };
    // Takes items that are already built and makes them its children. The tint and the frame are
    // null for a day that is not today, so each use of them tests the pointer first.
    ChartDay(QList<Bar> bars, QList<V2Text *> labels, V2Box *tint, V2Box *frame, qreal fsXs)
        : m_bars(std::move(bars)), m_labels(std::move(labels)), m_tint(tint), m_frame(frame),
          m_fsXs(fsXs)
    {
        setObjectName(QStringLiteral("tv-pv2-tf-day"));
        for (V2Box *box : {m_tint, m_frame}) {
            if (box)
                box->setParentItem(this);
        }
        // The stacking order puts the tint below the bars and texts and the frame above them; with
        // equal values the order of parenting would decide, and the tint, parented first like the
        // frame, would leave the frame under the bars.
        if (m_tint)
            m_tint->setZValue(-1);
        if (m_frame)
            m_frame->setZValue(5);
        for (const Bar &bar : m_bars) {
            bar.value->setParentItem(this);
            bar.bar->setParentItem(this);
        }
        for (V2Text *label : m_labels)
            label->setParentItem(this);
    }
    // Lays the day out from the bottom up: the label heights are summed first, the bars get what
    // is left, and the values stand on the bars. It relies on the labels and values already having
    // their heights.
    void resize(QSizeF size) override
    {
        setSize(size);
        for (V2Box *box : {m_tint, m_frame}) {
            if (box)
                box->resize(size);
        }
        // The inset of 2 px equals the border width that tfChart() gives today's frame, so nothing
        // is drawn under the border. Other days use the same inset to keep their bars level with
        // today's.
        const QRectF inner = QRectF(QPointF(), size).adjusted(2, 2, -2, -2);
        qreal labelsHeight = 0;
        for (V2Text *label : m_labels)
            labelsHeight += label->size().height();
        // The 12 px keep the bars apart from the labels. For a day 150 high with two labels of 14,
        // the inner height is 146 and the bar area 146 - 12 - 28 = 106; the labels then start at y
        // 120 and end at 148, the inner bottom.
        const qreal area = std::max<qreal>(0, inner.height() - 12 - labelsHeight);
        qreal y = inner.top() + area + 12;
        for (V2Text *label : m_labels) {
            label->resize({inner.width(), label->size().height()});
            label->setPos(inner.left(), y);
            y += label->size().height();
        }
        // The bars' budget leaves room for the value texts above them.
        const qreal budget = std::max<qreal>(0, area - 1.3 * m_fsXs - 1);
        const qreal gap = 3;
        // The gaps are taken off before the width is divided, and a day without bars is caught
        // first because the division would be by zero. An inner width of 63 with two bars gives
        // (63 - 3) / 2 = 30 for each.
        const qreal share =
            m_bars.isEmpty() ? 0
                             : std::max<qreal>(0, (inner.width() - gap * qreal(m_bars.size() - 1)) /
                                                      qreal(m_bars.size()));
        const qreal bottom = inner.top() + area;
        qreal x = inner.left();
        for (const Bar &bar : m_bars) {
            // The bar is narrower than its share while the value text may use the whole share.
            // From a share of 30 the bar takes 25.2 and is moved in by 2.4 to stand in the middle.
            const qreal width = 0.84 * share;
            // A figure of zero still shows as a stub of 2 px. With a budget of 92, a bar at 50
            // percent is 46 high.
            const qreal height = std::max<qreal>(2, budget * bar.pct / 100);
            // ChartBar ignores the height passed to resize(), so the 0 does no harm and the height
            // has to be set by the call that follows.
            bar.bar->resize({width, 0});
            bar.bar->setHeight(height);
            bar.bar->setPos(x + (share - width) / 2, bottom - height);
            bar.value->resize({share, bar.value->size().height()});
            // The text's lower edge is placed on the bar's upper edge, so the value rises and
            // falls with the bar.
            bar.value->setPos(x, bottom - height - bar.value->size().height());
            x += share + gap;
        }
    }

private:
    QList<Bar> m_bars;
    QList<V2Text *> m_labels;
    V2Box *m_tint;
    V2Box *m_frame;
    qreal m_fsXs;
};

/// The flow chart: the day columns side by side above the legend row.
class FlowChart final : public V2Item {
public:
    // Makes the day columns and the legend its children; the legend must not be null, while the
    // list of days may be empty.
    FlowChart(QList<V2Item *> days, V2Item *legend) : m_days(std::move(days)), m_legend(legend)
    {
        setObjectName(QStringLiteral("tv-pv2-tf-chart"));
        for (V2Item *day : m_days)
            day->setParentItem(this);
        legend->setParentItem(this);
        // The chart is not a line of a block: the remote cursor never stands on it.
        setFlag(ItemIsFocusable, false);
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        // The legend is placed first, at the bottom and at its own height, because the height of
        // the day columns is what it leaves over.
        const QRectF inner = QRectF(QPointF(), size).adjusted(12, 8, -12, -6);
        const qreal legendHeight = m_legend->size().height();
        m_legend->resize({inner.width(), legendHeight});
        m_legend->setPos(inner.left(), inner.bottom() - legendHeight);
        const qreal height = std::max<qreal>(0, inner.height() - legendHeight - 4);
        const qreal count = qreal(m_days.size());
        // Equal columns with gaps of 6 px. Seven days in an inner width of 344 get (344 - 36) / 7
        // = 44 each. The empty list is tested first, since the count is the divisor.
        const qreal width =
            m_days.isEmpty() ? 0 : std::max<qreal>(0, (inner.width() - 6 * (count - 1)) / count);
        qreal x = inner.left();
        for (V2Item *day : m_days) {
            day->setPos(x, inner.top());
            day->resize({width, height});
            x += width + 6;
        }
    }

private:
    QList<V2Item *> m_days;
    V2Item *m_legend;
};

/// A panel: the header strip at its natural height, the content below at the rest.
class Panel final : public V2Item {
public:
    // The header and the content hang on the frame, not on the panel, so a frame that clips its
    // children cuts them off at its own edge.
    Panel(V2Box *frame, V2Item *head, V2Item *content)
        : m_frame(frame), m_head(head), m_content(content)
    {
        frame->setParentItem(this);
        head->setParentItem(frame);
        content->setParentItem(frame);
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        m_frame->resize(size);
        m_head->setPos(0, 0);
        m_head->resize({size.width(), m_head->size().height()});
        // Read after the header was resized, so that the content starts where the header really
        // ends. In a panel 300 high with a header of 32, the content starts at 32 and gets 268; a
        // panel lower than its header leaves it 0.
        const qreal top = m_head->size().height();
        m_content->setPos(0, top);
        m_content->resize({size.width(), std::max<qreal>(0, size.height() - top)});
    }

private:
    V2Box *m_frame;
    V2Item *m_head;
    V2Item *m_content;
};

} // namespace ops_tasks

namespace pot = ops_tasks;

// ---- geometry and classes

PeopleOpsBoards::TfCols PeopleOpsBoards::tfCols(const VaduMetrics &m)
{
    // Exactly 1400 counts as narrow, as it does in tfWeights(). The two limits belong together:
    // moving one alone would mix the wide cells with the narrow board columns.
    const bool wide = m.w > 1400;
    TfCols out;
    // Leaves 6 px beside the avatar. The people and done rows repeat the same sum for their avatar
    // boxes.
    out.avatar = m.av() + 6;
    out.due = wide ? VaduMetrics::clamp(86, m.vw(6.6), 128) : VaduMetrics::clamp(76, m.vw(6.4), 96);
    out.status =
        wide ? VaduMetrics::clamp(84, m.vw(6.6), 124) : VaduMetrics::clamp(76, m.vw(6.6), 96);
    // The task and person figures go into the first slot of a cell, with 0 in the second; the
    // avatar, due and status widths go the other way round. The queue's header and its rows both
    // read this struct, which keeps them in line.
    out.task = 200;
    out.person = wide ? 62 : 60;
    return out;
}

// The relative widths of the board's three columns from left to right: the queue, then people and
// departments, then the chart and the finished tasks. A wide screen gives every column a larger
// figure, and the ratio between them shifts slightly.
std::array<double, 3> PeopleOpsBoards::tfWeights(const VaduMetrics &m)
{
    if (m.w <= 1400)
        return {1.5, 0.9, 0.85};
    return {1.6, 0.92, 0.92};
}

// A department row stacks a name, a line of counts and a progress bar, so it asks for a height of
// its own, where the other blocks use the common row height.
qreal PeopleOpsBoards::tfDeptHeight(const VaduMetrics &m)
{
    return toRowH(m, 3);
}

// The first match wins, so the order of the tests is the ranking. A high priority task that is
// being done and is late counts as late; without the delay it would count as doing, and its
// priority would show only as a flag in the row.
QString PeopleOpsBoards::tfClass(const people_v2::TaskRecord &task)
{
    if (task.late)
        return QStringLiteral("late");
    if (task.status == QLatin1String("doing"))
        return QStringLiteral("doing");
    if (task.high)
        return QStringLiteral("high");
    // With nothing more urgent to show, the tone of the due date is the class. tfEdge() knows the
    // tones day, soon and ok.
    return task.due.tone;
}

// Turns the class into a tone kind and reads the colour from the edge table. An empty or unknown
// class ends as Neutral, which is slate. Rows and sheet items both come through here, so a task
// has the same edge in either place.
QColor PeopleOpsBoards::tfEdge(const QString &cls)
{
    const KToneKind kind = cls == QLatin1String("late")    ? KToneKind::Danger
                           : cls == QLatin1String("doing") ? KToneKind::Info
                           : cls == QLatin1String("high")  ? KToneKind::Accent
                           : cls == QLatin1String("day")   ? KToneKind::Severe
                           : cls == QLatin1String("soon")  ? KToneKind::Warning
                           : cls == QLatin1String("ok")    ? KToneKind::Success
                                                           : KToneKind::Neutral;
    return pot::kEdgeTones.of(kind).fg;
}

// ---- pieces

V2Item *PeopleOpsBoards::alignIn(V2Item *child, Qt::Alignment align)
{
    // Only the right flag is tested; an alignment without it places the child at the left.
    return new pot::Aligned(child, align.testFlag(Qt::AlignRight));
}

// Builds a pill at the natural size of its text and optional icon. In a wider cell it should be
// wrapped by alignIn(), as tfStatus() does.
V2Item *PeopleOpsBoards::toPill(const VaduMetrics &m, const QString &text, QColor bg, QColor fg,
                                std::optional<VaduIcon> icon)
{
    auto *strip = new V2Strip;
    if (icon)
        strip->add(new V2Glyph(*icon, m.fsS(), fg));
    V2Text *label = people_v2::line(text, m.fsS(), fg, 900);
    label->setObjectName(QStringLiteral("tv-pv2-pill-text"));
    label->flex = 1;
    label->loose = true;
    // The gap belongs to the icon: without one the text starts right at the padding.
    strip->add(label, icon ? 5 : 0);
    strip->flex = 1;
    auto *pill = new V2Box;
    pill->fill = bg;
    pill->padding = QMarginsF(9, 2, 9, 2);
    pill->centre = false;
    pill->setChild(strip);
    // Half the height makes the ends round. The padding and the child have to be set before this
    // line, because the height comes from them.
    pill->radius = pill->size().height() / 2;
    pill->setObjectName(QStringLiteral("tv-pv2-to-pill"));
    return pill;
}

// The colours follow the raw status and the text is the ready label, so a status that is not known
// here still shows its label, on the neutral chip colours.
V2Item *PeopleOpsBoards::tfStatus(const VaduMetrics &m, const people_v2::TaskRecord &task)
{
    const QString &status = task.status;
    const bool dark = m_view.dark();
    QColor bg = m_view.c().chip;
    QColor fg = m_view.c().sub;
    if (status == QLatin1String("doing") || status == QLatin1String("in_progress")) {
        bg = QColor::fromRgba(dark ? pot::kDoingFillDark : pot::kDoingFill);
        fg = QColor::fromRgba(dark ? pot::kDoingTextDark : pot::kDoingText);
    } else if (status == QLatin1String("review")) {
        bg = QColor::fromRgba(dark ? pot::kReviewFillDark : pot::kReviewFill);
        fg = QColor::fromRgba(dark ? pot::kReviewInkDark : pot::kReviewInk);
    }
    // The pill keeps its own width at the right end of the column, and a label too long for the
    // column is cut down to the column's width.
    return alignIn(toPill(m, task.statusLabel, bg, fg), Qt::AlignRight);
}

// A count in a round badge: white on red when alert is set, otherwise in the neutral chip colours.
V2Item *PeopleOpsBoards::bubble(const VaduMetrics &m, qint64 count, bool alert)
{
    const qreal f = m.fs();
    auto *number =
        new V2Text(QString::number(count),
                   people_v2::style(f, alert ? QColor(Qt::white) : m_view.c().sub, 900, true));
    number->setAlignment(Qt::AlignHCenter);
    number->setObjectName(QStringLiteral("tv-pv2-tf-bubble-text"));
    auto *box = new V2Box;
    box->fill = alert ? QColor::fromRgba(pot::kRed) : m_view.c().chip;
    box->padding = QMarginsF(6, 0, 6, 0);
    // The order matters: the minimum size gives a circle for short numbers, fit() widens it for
    // long ones, and the resize then fixes the height so that the radius is exactly half of it.
    // With a text size of 16 the badge is at least 32 by 32 with a radius of 16, and a longer
    // number stretches it sideways only.
    box->minSize = {2 * f, 2 * f};
    box->setChild(number);
    box->fit();
    box->resize({box->size().width(), 2 * f});
    box->radius = f;
    box->setObjectName(QStringLiteral("tv-pv2-tf-bubble"));
    return box;
}

// Dresses content that is not a list of lines, here the chart, in a frame with a title strip; the
// Panel it returns shares out the height between the two.
V2Item *PeopleOpsBoards::panel(const VaduMetrics &m, VaduIcon icon, const QString &title,
                               V2Item *content)
{
    const PeoplePalette &c = m_view.c();
    auto *frame = new V2Box;
    frame->fill = c.surface;
    frame->border = c.line;
    frame->borderWidth = 1;
    frame->radius = 12;
    // The header has a square fill of its own, which would stick out of the rounded corners if the
    // frame did not clip.
    frame->setClip(true);
    frame->centre = false;
    frame->setObjectName(QStringLiteral("tv-pv2-panel"));
    auto *strip = new V2Strip;
    strip->add(new V2Glyph(icon, m.h3() + 1, c.icon));
    V2Text *label = people_v2::line(title, m.h3(), c.heading, 900);
    label->flex = 1;
    label->setObjectName(QStringLiteral("tv-pv2-panel-title"));
    strip->add(label, 7);
    strip->flex = 1;
    auto *head = new V2Box;
    head->fill = c.headBg;
    head->bottomRule = c.line;
    head->centre = false;
    // Screens up to 800 high get a tighter header, which leaves more height to the content.
    head->padding = m.h > 800 ? QMarginsF(12, 7, 12, 7) : QMarginsF(10, 5, 10, 5);
    head->setChild(strip);
    head->flex = 1;
    return new pot::Panel(frame, head, content);
}

// Builds one ChartDay for each day of the flow data and the legend under them. Sizes are left to
// the layout: here each bar gets only its percentage.
V2Item *PeopleOpsBoards::tfChart(const VaduMetrics &m)
{
    const PeoplePalette &c = m_view.c();
    const bool dark = m_view.dark();
    const QList<people_v2::TaskFlowDay> &days = m_view.taskFlow().flow;
    // The largest figure of all days, in or out, so all bars share one scale and can be compared
    // across days. It starts at 1 so that a week of zeros does not divide by zero.
    double most = 1;
    for (const people_v2::TaskFlowDay &day : days) {
        most = std::max<double>(most, double(day.in));
        most = std::max<double>(most, double(day.out));
    }
    const QColor valueInk = QColor::fromRgba(dark ? pot::kFigureInkDark : pot::kFigureInk);
    QList<V2Item *> columns;
    for (const people_v2::TaskFlowDay &day : days) {
        QList<pot::ChartDay::Bar> bars;
        // Incoming first in amber, finished second in green. The legend below repeats the same
        // pairs, so a change of order or colour has to be made in both.
        for (const auto &[value, color] :
             {std::pair{day.in, pot::kAmber}, std::pair{day.out, pot::kGreen}}) {
            V2TextStyle style = people_v2::style(m.fsXs(), valueInk, 900, true);
            // ChartDay::resize() reserves room above the bars with the same factor of 1.3.
            style.lineHeight = 1.3;
            auto *text = new V2Text(QString::number(value), style);
            text->setAlignment(Qt::AlignHCenter);
            text->setObjectName(QStringLiteral("tv-pv2-tf-value"));
            // The height of 2 is a placeholder until the day is laid out. In a chart whose largest
            // figure is 12, a bar for 3 is measured as 3 against 12.
            bars.append({text, new pot::ChartBar(QColor::fromRgba(color), 2),
                         people_v2::pctOf(double(value), most)});
        }
        const bool today = day.today;
        const QColor labelInk = today ? QColor::fromRgba(pot::kTodayInk) : c.muted;
        QList<V2Text *> labels;
        for (const QString &text : {day.label, day.dow}) {
            V2Text *label = people_v2::line(text, m.fsXs(), labelInk, 800, Qt::AlignHCenter);
            label->setObjectName(QStringLiteral("tv-pv2-tf-label"));
            labels.append(label);
        }
        // Two separate boxes, because one has to lie under the bars and the other over them. Both
        // stay null for the other days.
        V2Box *tint = nullptr;
        V2Box *frame = nullptr;
        if (today) {
            tint = new V2Box;
            tint->fill = QColor::fromRgba(dark ? pot::kTintFillDark : pot::kTintFill);
            tint->radius = 8;
            tint->setObjectName(QStringLiteral("tv-pv2-tf-today-tint"));
            frame = new V2Box;
            frame->border = QColor::fromRgba(dark ? pot::kTintBorderDark : pot::kTintBorder);
            frame->borderWidth = 2;
            frame->radius = 8;
            frame->setObjectName(QStringLiteral("tv-pv2-tf-today"));
        }
        columns.append(new pot::ChartDay(bars, labels, tint, frame, m.fsXs()));
    }

    // The legend: the two colours named, then the week's finished figure at the right.
    const V2TextStyle legendStyle = people_v2::style(m.fsXs(), c.muted, 800);
    auto *legend = new V2Strip;
    for (const auto &[color, key] :
         {std::pair{pot::kAmber, "tf_in"}, std::pair{pot::kGreen, "tf_out"}}) {
        auto *square = new V2Box;
        square->fill = QColor::fromRgba(color);
        square->radius = 3;
        square->minSize = {10, 10};
        // The square has no child, so fitting it leaves the minimum size of 10 by 10.
        square->fit();
        square->setObjectName(QStringLiteral("tv-pv2-tf-swatch"));
        legend->add(square);
        auto *label = new V2Text(m_view.t(QLatin1String(key)), legendStyle);
        label->setObjectName(QStringLiteral("tv-pv2-tf-legend"));
        legend->add(label, 4);
        legend->space(12);
    }
    // The figure arrives as finished text with the page data; it is not added up from the bars
    // shown.
    const QString done7 = m_view.taskFlow().done7;
    auto *week = new V2Text(
        QList<V2Span>{V2Span{m_view.t(QStringLiteral("tf_k_done7")) + QLatin1Char(' '), {}, {}, {}},
                      V2Span{done7, QColor::fromRgba(pot::kDoneLight), 900, m.fsS()}},
        legendStyle);
    week->setShrink(true);
    week->setAlignment(Qt::AlignRight);
    // Takes the width that the swatches and their labels leave, so the right-aligned text ends at
    // the chart's right side.
    week->flex = 1;
    week->setObjectName(QStringLiteral("tv-pv2-tf-done7"));
    legend->add(week);
    legend->flex = 1;
    return new pot::FlowChart(columns, legend);
}

// ---- rows

V2Item *PeopleOpsBoards::tfRow(const VaduMetrics &m, const people_v2::TaskRecord &task,
                               bool selected)
{
    // Builds one line of the queue. Its five cells must keep the order and widths of the header
    // columns set in tasks(): avatar, task, person, due, status.
    const PeoplePalette &c = m_view.c();
    const TfCols cols = tfCols(m);
    const people_v2::TaskWho &resp = task.resp;

    auto *top = new V2Strip;
    top->add(m_blocks.ref(m, task.code));
    V2Text *title = people_v2::line(task.title, m.fs(), c.ink, 800);
    title->flex = 1;
    title->setObjectName(QStringLiteral("tv-pv2-tf-title"));
    top->add(title);
    top->flex = 1;
    QList<V2Item *> pieces;
    // Priority and stalled flags appear only when they apply and stand before the department,
    // which is added in every case.
    if (task.high)
        pieces << flag(m, task.priorityLabel, QStringLiteral("high"), pot::kFire);
    const qint64 stalled = task.stalled;
    if (stalled > 0)
        pieces << flag(m, m_view.fmt(QStringLiteral("tf_stalled"), stalled),
                       QStringLiteral("stalled"), pot::kPause);
    V2Text *dept = inlineText(m, task.dept);
    dept->setObjectName(QStringLiteral("tv-pv2-tf-dept"));
    pieces << dept;

    QString name = resp.name;
    // The placeholder goes into the text cell alone; the avatar is still built from the name as it
    // came, even when that is empty.
    if (name.isEmpty())
        name = m_view.t(QStringLiteral("tf_no_resp"));
    V2Text *who = people_v2::line(name, m.fsS(), c.ink, 800);
    who->setObjectName(QStringLiteral("tv-pv2-tf-resp"));

    PeopleBlocks::RowArgs row;
    row.cells = m_blocks.cells(
        {{0, cols.avatar, m_blocks.av(m, person(resp.name, resp.photo, resp.initial))},
         {cols.task, 0, m_blocks.main(top, inlineLine(m, pieces))},
         {cols.person, 0, who},
         {0, cols.due, m_blocks.due(m, task.due.tone, task.due.text, task.due.date)},
         {0, cols.status, tfStatus(m, task)}});
    row.selected = selected;
    // One class decides both the edge and the wash. As late ranks first in tfClass(), no other
    // state can hide the wash of a late task.
    const QString cls = tfClass(task);
    row.edge = tfEdge(cls);
    if (cls == QLatin1String("late"))
        row.gradient =
            wash(QColor::fromRgba(pot::kWashLight), QColor::fromRgba(pot::kWashDark), 0.38);
    // The row is tied to the method that opens its sheet and to the record that sheet shows; the
    // queue's lines in tasks() name the same method.
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTfTask, task);
}

// The number being done is shown even when it is 0, while the late number appears only above 0.
// One late task is enough to turn both the progress bar and the badge red.
V2Item *PeopleOpsBoards::tfDeptRow(const VaduMetrics &m, const people_v2::TaskGroup &dept,
                                   bool selected)
{
    const PeoplePalette &c = m_view.c();
    const qint64 late = dept.late;
    const qint64 doing = dept.doing;
    V2Text *name = people_v2::line(dept.name, m.fs(), c.ink, 800);
    QList<V2Span> spans{V2Span{m_view.fmt(QStringLiteral("tf_n_doing"), doing),
                               QColor::fromRgba(pot::kDoingInk),
                               800,
                               {}}};
    if (late > 0) {
        spans << V2Span{QStringLiteral(" · "), {}, {}, {}}
              << V2Span{m_view.fmt(QStringLiteral("tf_n_late"), late),
                        QColor::fromRgba(pot::kRed),
                        800,
                        {}};
    }
    auto *counts = new V2Text(spans, people_v2::style(m.fsS(), c.muted, 600));
    counts->setObjectName(QStringLiteral("tv-pv2-tf-counts"));
    auto *column = new V2Column;
    column->stretch = true;
    column->add(name);
    column->add(counts);
    column->add(toBar(late < 1 ? QStringLiteral("blue") : QStringLiteral("red"), dept.pct));
    column->flex = 1;
    auto *strip = new V2Strip;
    strip->add(column);
    // The badge counts all tasks of the group, not just the late ones; lateness changes its colour
    // only.
    strip->add(bubble(m, qint64(dept.items.size()), late > 0), 8);
    strip->flex = 1;
    PeopleBlocks::RowArgs row;
    row.cells = strip;
    row.selected = selected;
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTfDept, dept);
}

// Like a department row, but with an avatar, no progress bar, and a bottleneck mark. An empty name
// stands for tasks without a responsible person.
V2Item *PeopleOpsBoards::tfPersonRow(const VaduMetrics &m, const people_v2::TaskGroup &who,
                                     bool selected)
{
    const PeoplePalette &c = m_view.c();
    const qint64 late = who.late;
    const qint64 doing = who.doing;
    const qint64 count = qint64(who.items.size());
    const bool bottleneck = who.bottleneck;
    QString label = who.name;
    if (label.isEmpty())
        label = m_view.t(QStringLiteral("tf_no_resp"));
    auto *top = new V2Strip;
    V2Text *name = people_v2::line(label, m.fs(), c.ink, 800);
    name->flex = 1;
    name->loose = true;
    name->setObjectName(QStringLiteral("tv-pv2-tf-person"));
    top->add(name);
    if (bottleneck)
        top->add(flag(m, m_view.t(QStringLiteral("tf_bottleneck")), QStringLiteral("late"),
                      pot::kWarn, 0),
                 6);
    top->flex = 1;
    // The open count is shown in every case, and each further part brings its own separator, so
    // none is left dangling. Someone with 5 tasks, 2 late and 0 being done gets the open and late
    // parts only.
    QList<V2Span> spans{V2Span{m_view.fmt(QStringLiteral("tf_n_open"), count), {}, {}, {}}};
    if (late > 0)
        spans << V2Span{QStringLiteral(" · "), {}, {}, {}}
              << V2Span{m_view.fmt(QStringLiteral("tf_n_late"), late),
                        QColor::fromRgba(pot::kRed),
                        800,
                        {}};
    if (doing > 0)
        spans << V2Span{QStringLiteral(" · "), {}, {}, {}}
              << V2Span{m_view.fmt(QStringLiteral("tf_n_doing"), doing),
                        QColor::fromRgba(pot::kDoingInk),
                        800,
                        {}};
    auto *counts = new V2Text(spans, people_v2::style(m.fsS(), c.muted, 600));
    counts->setObjectName(QStringLiteral("tv-pv2-tf-counts"));

    auto *avatar = new V2Box;
    avatar->centre = false;
    // The same width as the queue's avatar column; the height of 0 sets no minimum, so the avatar
    // decides it.
    avatar->minSize = {m.av() + 6, 0};
    avatar->setChild(m_blocks.av(m, person(who.name, who.photo, who.initial)));
    avatar->fit();
    auto *strip = new V2Strip;
    strip->add(avatar);
    strip->add(m_blocks.main(top, counts), 8);
    strip->add(bubble(m, count, late > 0), 8);
    strip->flex = 1;
    PeopleBlocks::RowArgs row;
    row.cells = strip;
    row.selected = selected;
    // The edge and wash mark the bottleneck, not lateness: a person who has late tasks but is not
    // a bottleneck gets just the red badge and the red count.
    if (bottleneck) {
        row.edge = QColor::fromRgba(pot::kRed);
        row.gradient =
            wash(QColor::fromRgba(pot::kWashLight), QColor::fromRgba(pot::kWashDark), 0.45);
    }
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTfPerson, who);
}

// A finished task has no due or status cell; the time it was finished, with a tick, takes their
// place at the right.
V2Item *PeopleOpsBoards::tfDoneRow(const VaduMetrics &m, const people_v2::TaskDone &done,
                                   bool selected)
{
    const PeoplePalette &c = m_view.c();
    const people_v2::TaskWho &resp = done.resp;
    auto *top = new V2Strip;
    top->add(m_blocks.ref(m, done.code));
    V2Text *title = people_v2::line(done.title, m.fs(), c.ink, 800);
    title->flex = 1;
    top->add(title);
    top->flex = 1;
    QStringList parts;
    // Empty parts are dropped before joining, so a task without a responsible person shows its
    // department alone, with no leading separator.
    for (const QString &part : {resp.name, done.dept}) {
        if (!part.isEmpty())
            parts << part;
    }
    V2Text *second = people_v2::line(parts.join(QStringLiteral(" · ")), m.fsS(), c.muted, 600);
    second->setObjectName(QStringLiteral("tv-pv2-tf-done-sub"));
    // The tick and the time take a green chosen for the theme, while the row's edge below uses one
    // green for both themes.
    const QColor green = QColor::fromRgba(m_view.dark() ? pot::kDoneDark : pot::kDoneLight);
    auto *time = new V2Strip;
    time->add(new V2Glyph(pot::kCheck, 0.9 * m.fs(), green));
    auto *at = new V2Text(done.at, people_v2::style(m.fs(), green, 900, true));
    at->setObjectName(QStringLiteral("tv-pv2-tf-done-at"));
    time->add(at, 5);
    auto *strip = new V2Strip;
    auto *avatar = new V2Box;
    avatar->centre = false;
    avatar->minSize = {m.av() + 6, 0};
    avatar->setChild(m_blocks.av(m, person(resp.name, resp.photo, resp.initial)));
    avatar->fit();
    strip->add(avatar);
    V2Item *column = m_blocks.main(top, second);
    strip->add(column, 8);
    strip->add(time, 8);
    strip->flex = 1;
    PeopleBlocks::RowArgs row;
    row.cells = strip;
    row.selected = selected;
    row.edge = QColor::fromRgba(pot::kGreen);
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTfDone, done);
}

// ---- board

V2Item *PeopleOpsBoards::tasks(const VaduMetrics &m)
{
    // The page data is only referenced here, so the lists that the blocks need later are copied
    // into locals first and then captured by value. Qt lists share their data, which keeps these
    // copies cheap.
    const people_v2::TaskFlowPage &p = m_view.taskFlow();
    // Becomes null when the view is destroyed. The callbacks below hold this pointer and not
    // `this`, because a boards object can be a short-lived temporary, as in tfMini().
    QPointer<PeopleV2View> view(&m_view);
    const QStringList order = p.order;
    const QList<people_v2::TaskGroup> people = p.people;
    const QList<people_v2::TaskGroup> depts = p.depts;
    const QList<people_v2::TaskDone> done = p.done;

    // A block's lines: each built by `rowOf` (selected on the cursor's cell), opened by
    // `openOf`, `height` high; nothing once the view is gone.
    const auto linesOf = [view, m](const auto &list, auto rowOf, auto openOf, qreal height) {
        return people_v2::boardLines(view, m, list, rowOf, openOf, height);
    };

    const TfCols cols = tfCols(m);
    PeopleBlocks::BlockArgs queue;
    queue.id = QStringLiteral("tf_queue");
    queue.title = m_view.t(QStringLiteral("tf_queue"));
    queue.icon = pot::kListCheck;
    queue.count = qint64(order.size());
    // The headings share their widths with tfRow() through the same struct; the avatar column has
    // no heading.
    queue.cols = {{0, cols.avatar, {}},
                  {cols.task, 0, m_view.t(QStringLiteral("tf_col_task"))},
                  {cols.person, 0, m_view.t(QStringLiteral("tf_col_resp"))},
                  {0, cols.due, m_view.t(QStringLiteral("tf_col_due"))},
                  {0, cols.status, m_view.t(QStringLiteral("tf_col_status"))}};
    const QString emptyQueue = m_view.t(QStringLiteral("tf_empty_queue"));
    queue.empty = emptyQueue;
    queue.emptyIcon = pot::kMug;
    // Runs when the block asks for its empty state, so it makes a fresh PeopleBlocks from the
    // view. It must return an item even when the view is gone, hence the blank one.
    queue.emptyView = [view, m, emptyQueue](QSizeF) -> V2Item * {
        if (!view)
            return new V2Item;
        return PeopleBlocks(*view).emptyBig(m, emptyQueue, {}, pot::kMug);
    };
    queue.lines = [view, m, order, linesOf](qreal) {
        if (!view)
            return QList<V2Line>();
        QList<people_v2::TaskRecord> known;
        // The order is the one captured when the board was built, but the records are looked up
        // when the lines are made. An id that the page does not know by then is skipped instead of
        // giving a blank row.
        for (const QString &id : order) {
            if (const people_v2::TaskRecord *task = view->taskFlow().task(id))
                known.append(*task);
        }
        return linesOf(known, &PeopleOpsBoards::tfRow, &PeopleOpsBoards::openTfTask, m.row());
    };

    PeopleBlocks::BlockArgs peopleBlock;
    peopleBlock.id = QStringLiteral("tf_people");
    peopleBlock.title = m_view.t(QStringLiteral("tf_people"));
    peopleBlock.icon = named("user-clock", VaduIcon{0xF4FD});
    peopleBlock.count = people.size();
    peopleBlock.empty = m_view.t(QStringLiteral("tf_empty_people"));
    peopleBlock.emptyIcon = pot::kUserCheck;
    // No test of the view is needed here: linesOf carries the guarded pointer and hands it on.
    peopleBlock.lines = [people, linesOf, m](qreal) {
        return linesOf(people, &PeopleOpsBoards::tfPersonRow, &PeopleOpsBoards::openTfPerson,
                       m.row());
    };

    const VaduIcon sitemap = named("sitemap", VaduIcon{0xF0E8});
    PeopleBlocks::BlockArgs deptBlock;
    deptBlock.id = QStringLiteral("tf_depts");
    deptBlock.title = m_view.t(QStringLiteral("tf_depts"));
    deptBlock.icon = sitemap;
    deptBlock.count = depts.size();
    deptBlock.empty = emptyQueue;
    deptBlock.emptyIcon = sitemap;
    // The lambda calls tfDeptHeight() without capturing `this`, so that method has to stay static.
    deptBlock.lines = [depts, linesOf, m](qreal) {
        return linesOf(depts, &PeopleOpsBoards::tfDeptRow, &PeopleOpsBoards::openTfDept,
                       tfDeptHeight(m));
    };

    PeopleBlocks::BlockArgs doneBlock;
    doneBlock.id = QStringLiteral("tf_done");
    doneBlock.title = m_view.t(QStringLiteral("tf_done_today"));
    doneBlock.icon = pot::kCircleCheck;
    doneBlock.count = done.size();
    doneBlock.empty = m_view.t(QStringLiteral("tf_empty_done"));
    doneBlock.emptyIcon = named("hourglass-start", VaduIcon{0xF251});
    doneBlock.lines = [done, linesOf, m](qreal) {
        return linesOf(done, &PeopleOpsBoards::tfDoneRow, &PeopleOpsBoards::openTfDone, m.row());
    };

    const std::array<double, 3> weights = tfWeights(m);
    // People get 1.45 parts against 1 for the departments, about 59 to 41 percent. The right
    // column is the other way round: the chart has the smaller share and the finished tasks the
    // larger.
    V2Item *middle = m_blocks.side({{1.45, m_blocks.block(m, std::move(peopleBlock))},
                                    {1.0, m_blocks.block(m, std::move(deptBlock))}});
    V2Item *right = m_blocks.side({{1.0, panel(m, named("chart-column", VaduIcon{0xE0E3}),
                                               m_view.t(QStringLiteral("tf_flow")), tfChart(m))},
                                   {1.45, m_blocks.block(m, std::move(doneBlock))}});
    return cols3({{weights[0], m_blocks.block(m, std::move(queue))},
                  {weights[1], middle},
                  {weights[2], right}});
}

// ---- sheets

void PeopleOpsBoards::openTfTask(const people_v2::TaskRecord &task)
{
    // Opens the sheet of one open task, reached from a queue row or from an item in a person's or
    // department's list.
    const people_v2::TaskWho &resp = task.resp;
    const people_v2::TaskDue &due = task.due;
    VaduV2Head head;
    head.person = person(resp.name, resp.photo, resp.initial);
    head.kicker = m_view.t(QStringLiteral("tf_m_kicker")) + QStringLiteral(" · ") + task.code +
                  QStringLiteral(" · ") + task.statusLabel;
    head.title = task.title;
    head.lines = {task.dept};
    head.webUrl = task.url;

    // A shorthand for use during this call only. It holds `this`, so it must not be captured by
    // the sheet's callback below.
    const auto t = [this](const char *key) { return m_view.t(QLatin1String(key)); };
    QString dueText = due.text;
    // A task without a due text shows a dash, so the fact does not look blank.
    if (dueText.isEmpty())
        dueText = QStringLiteral("—");
    QString who = resp.name;
    if (who.isEmpty())
        who = t("tf_no_resp");
    const qint64 stalled = task.stalled;
    QList<PeopleBlocks::Fact> facts{
        {t("tf_m_due"), PeopleBlocks::fv(dueText, due.date)},
        {t("tf_m_resp"), PeopleBlocks::fv(who)},
        {t("tf_m_priority"), PeopleBlocks::fv(task.priorityLabel)},
        {t("tf_col_status"), PeopleBlocks::fv(task.statusLabel)},
        {t("tf_m_created"), PeopleBlocks::fv(task.created)},
        {t("tf_m_updated"),
         PeopleBlocks::fv(task.updated, stalled >= 1
                                            ? m_view.fmt(QStringLiteral("tf_stalled"), stalled)
                                            : QString())},
    };
    const QString &estimate = task.estimate;
    // The estimate is the one fact that may be left out; when present it comes between the update
    // and the department.
    if (!estimate.isEmpty())
        facts.append({t("tf_m_estimate"), PeopleBlocks::fv(estimate)});
    facts.append({t("tf_m_dept"), PeopleBlocks::fv(task.dept)});
    const QString text = task.desc;
    const QString heading = t("tf_m_desc");
    // The callback holds copies of all it shows, so the sheet can be built without the task record
    // or the boards object. The description's heading is left out together with an empty
    // description.
    m_blocks.info(std::move(head), [facts, text, heading](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts)};
        if (!text.isEmpty())
            parts << PeopleBlocks::mh(heading) << desc(text);
        return parts;
    });
}

// The shorter sheet of a finished task: a time, a person and a department. Unlike the row, it
// names a missing responsible person with the placeholder text.
void PeopleOpsBoards::openTfDone(const people_v2::TaskDone &done)
{
    const people_v2::TaskWho &resp = done.resp;
    VaduV2Head head;
    head.person = person(resp.name, resp.photo, resp.initial);
    head.kicker = m_view.t(QStringLiteral("tf_done_today")) + QStringLiteral(" · ") + done.code;
    head.title = done.title;
    head.lines = {done.dept};
    QString who = resp.name;
    if (who.isEmpty())
        who = m_view.t(QStringLiteral("tf_no_resp"));
    const QList<PeopleBlocks::Fact> facts{
        {m_view.t(QStringLiteral("tf_m_done")), PeopleBlocks::fv(done.at)},
        {m_view.t(QStringLiteral("tf_m_resp")), PeopleBlocks::fv(who)},
        {m_view.t(QStringLiteral("tf_m_dept")), PeopleBlocks::fv(done.dept)},
    };
    m_blocks.info(std::move(head),
                  [facts](VaduModalKit &) { return QList<VaduPart>{PeopleBlocks::facts(facts)}; });
}

// Turns task ids into tappable items for the sheets of a person and of a department, in the order
// given. Ids without a record are left out, so the list can be shorter than the ids passed in.
QList<VaduPart> PeopleOpsBoards::tfMini(VaduModalKit &kit, const QStringList &ids) const
{
    Q_UNUSED(kit)
    QList<VaduPart> parts;
    QPointer<PeopleV2View> view(&m_view);
    for (const QString &id : ids) {
        const people_v2::TaskRecord *found = m_view.taskFlow().task(id);
        if (!found)
            continue;
        // Copied because the pointer leads into the page's data, while the tap callback that needs
        // the task runs later.
        const people_v2::TaskRecord task = *found;
        PeopleBlocks::ItemArgs item;
        const QString code = task.code;
        // The item is given a function that builds the code text, not the text itself, and the
        // function holds its own copy of the code.
        item.lead = [code]() -> V2Item * {
            auto *text =
                new V2Text(code, people_v2::style(15, QColor::fromRgba(pot::kMiniLead), 900, true));
            text->setObjectName(QStringLiteral("tv-pv2-tf-mini-code"));
            return text;
        };
        item.title = task.title;
        item.trailing = task.due.text;
        item.edge = tfEdge(tfClass(task));
        // The list's sheet is closed before the task's sheet is opened; in the reverse order the
        // close would come after the new sheet is up. The view is tested first because the tap can
        // come long after the list was made.
        item.onTap = [view, task] {
            if (!view)
                return;
            view->closeModal();
            PeopleOpsBoards(*view).openTfTask(task);
        };
        parts.append(PeopleBlocks::mitem(std::move(item)));
    }
    return parts;
}

// Shows a department's tasks under a head with its counts. With 7 tasks, 2 of them late, the info
// line has the open part for 7 and the late part for 2; without late tasks it is the open part
// alone.
void PeopleOpsBoards::openTfDept(const people_v2::TaskGroup &dept)
{
    const QStringList ids = dept.items;
    QString info = m_view.fmt(QStringLiteral("tf_n_open"), qint64(ids.size()));
    const qint64 late = dept.late;
    if (late >= 1)
        info += QStringLiteral(" · ") + m_view.fmt(QStringLiteral("tf_n_late"), late);
    VaduV2Head head = iconHead(named("sitemap", VaduIcon{0xF0E8}),
                               m_view.t(QStringLiteral("tf_depts")), dept.name, info);
    QPointer<PeopleV2View> view(&m_view);
    const QString heading = m_view.t(QStringLiteral("tf_m_list"));
    // The ids are fixed when the sheet is opened, and their records are looked up when its parts
    // are built. If the view is gone by then, only the heading is returned.
    m_blocks.info(std::move(head), [view, ids, heading](VaduModalKit &kit) {
        QList<VaduPart> parts{PeopleBlocks::mh(heading)};
        if (view)
            parts += PeopleOpsBoards(*view).tfMini(kit, ids);
        return parts;
    });
}

// The same list for a person, with the number being done added to the info line when it is at
// least 1. The head carries the person's avatar where a department has an icon.
void PeopleOpsBoards::openTfPerson(const people_v2::TaskGroup &who)
{
    const QStringList ids = who.items;
    QString info = m_view.fmt(QStringLiteral("tf_n_open"), qint64(ids.size()));
    const qint64 late = who.late;
    const qint64 doing = who.doing;
    if (late >= 1)
        info += QStringLiteral(" · ") + m_view.fmt(QStringLiteral("tf_n_late"), late);
    if (doing >= 1)
        info += QStringLiteral(" · ") + m_view.fmt(QStringLiteral("tf_n_doing"), doing);
    VaduV2Head head;
    head.person = person(who.name, who.photo, who.initial);
    head.kicker = m_view.t(QStringLiteral("tf_people"));
    head.title = who.name;
    // Tasks without a responsible person form a group with an empty name, so the title falls back
    // to the placeholder, as the group's row does.
    if (head.title.isEmpty())
        head.title = m_view.t(QStringLiteral("tf_no_resp"));
    head.lines = {info};
    QPointer<PeopleV2View> view(&m_view);
    const QString heading = m_view.t(QStringLiteral("tf_m_list"));
    m_blocks.info(std::move(head), [view, ids, heading](VaduModalKit &kit) {
        QList<VaduPart> parts{PeopleBlocks::mh(heading)};
        if (view)
            parts += PeopleOpsBoards(*view).tfMini(kit, ids);
        return parts;
    });
}
