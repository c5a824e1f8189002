// The time tasking board: who is present and doing what, with the live timer and day cells,
// beside the departments, the uncovered time and the days, and their sheets.
#include "core/json_read.h"
#include "kits/tv_people/ops_boards.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"

#include <QFontMetricsF>

#include <cmath>

namespace ops_time {

using people_style::ops_time::kAlertBorder;
using people_style::ops_time::kAlertFill;
using people_style::ops_time::kAmber;
using people_style::ops_time::kCardLabel;
using people_style::ops_time::kCardValue;
using people_style::ops_time::kCyan;
using people_style::ops_time::kDate;
using people_style::ops_time::kDoingGreen;
using people_style::ops_time::kFaceRing;
using people_style::ops_time::kGreen;
using people_style::ops_time::kIdleInk;
using people_style::ops_time::kRed;
using people_style::ops_time::kRowBorder;
using people_style::ops_time::kRowFill;
using people_style::ops_time::kTaskFill;
using people_style::ops_time::kTaskFillDark;
using people_style::ops_time::kTaskInk;
using people_style::ops_time::kTaskInkDark;
using people_style::ops_time::kWaitInk;
using people_style::ops_time::kWaitInkDark;
using people_style::ops_time::kWorkInk;
using people_style::ops_time::kWorkInkDark;

const VaduIcon kMoon{0xF186};
const VaduIcon kHelmet{0xF807};
const VaduIcon kMug{0xF7B6};
const VaduIcon kHourglassHalf{0xF254};
const VaduIcon kWrench{0xF7D9};
const VaduIcon kStopwatch{0xF2F2};
const VaduIcon kCircleCheck{0xF058};
const VaduIcon kCalendar{0xF133};
const VaduIcon kListCheck{0xF0AE};
const VaduIcon kFire{0xF06D};

// Works on its own copy, taken by value, so the caller's text stays as it was. QString::replace
// changes each occurrence of the placeholder, and a text without it comes back unchanged. A
// translated text that has lost its "{t}" therefore still shows, just without the figure.
QString replaced(QString text, const char *placeholder, const QString &value)
{
    return text.replace(QLatin1String(placeholder), value);
}

/// A fact value in a colour of its own ("—" when empty).
VaduPart tinted(const QString &text, QRgb color)
{
    // A part builds its items under `parent` and answers the height it took. The captures are
    // copies, because the part can be run after the caller's locals are gone. `wrapped` and `card`
    // stack by the returned number, so a part that answered too little would be overlapped by what
    // follows it.
    return [text, color](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *value = new V2Text(text.isEmpty() ? QStringLiteral("—") : text,
                                 people_v2::style(20.8, QColor::fromRgba(color), 900), parent);
        value->setObjectName(QStringLiteral("tv-pv2-tt-fact-value"));
        // Takes the width offered by the box but keeps the height the text had on construction,
        // which is also the height answered below.
        value->resize({box.width(), value->size().height()});
        return value->size().height();
    };
}

/// Parts laid out left to right, wrapping, `gap` apart both ways.
VaduPart wrapped(QList<VaduPart> parts, qreal gap)
{
    // Flows the parts by measuring them after they are built, since a part answers its height but
    // not its width. With a box 300 wide, a gap of 8 and parts 140, 150 and 100 wide, the second
    // ends at 298 and stays on the first line, while the third would end at 406 and starts a new
    // one.
    return [parts, gap](QGraphicsItem *parent, QSizeF box) -> qreal {
        qreal x = 0;
        qreal y = 0;
        qreal line = 0;
        for (const VaduPart &part : parts) {
            // The holder lets a finished part be moved as a whole. The part places its items from
            // the holder's origin and need not know where on the line it lands.
            auto *holder = new V2Item(parent);
            const qreal height = part(holder, box);
            const qreal width = holder->childrenBoundingRect().width();
            // The test on `x` keeps a part wider than the box from leaving an empty line above
            // itself: at the start of a line it is placed whatever its width. The half unit of
            // slack stops a fractional text width from breaking a line that in effect fits.
            if (x > 0 && x + width > box.width() + 0.5) {
                x = 0;
                // Moves down by the tallest part of the finished line, which is why `line` may be
                // reset only after this step.
                y += line + gap;
                line = 0;
            }
            holder->setPos(x, y);
            x += width + gap;
            line = std::max(line, height);
        }
        // `y` holds the finished lines with their gaps, so adding the current line gives the full
        // height without a gap at the bottom.
        return parts.isEmpty() ? 0 : y + line;
    };
}

} // namespace ops_time

namespace ptt = ops_time;

// ---- geometry and time

PeopleOpsBoards::TtCols PeopleOpsBoards::ttCols(const VaduMetrics &m)
{
    // The limit is strict, so an `m.w` of exactly 1400 takes the narrower set. `ttMainFlex` tests
    // the same 1400; change both together, or the column widths and the board's split will switch
    // at different sizes.
    const bool wide = m.w > 1400;
    TtCols out;
    out.avatar = m.av() + 8;
    out.timer =
        wide ? VaduMetrics::clamp(108, m.vw(8.6), 172) : VaduMetrics::clamp(96, m.vw(8.4), 120);
    out.day =
        wide ? VaduMetrics::clamp(120, m.vw(9.4), 186) : VaduMetrics::clamp(104, m.vw(9.0), 128);
    // These two are shares, not widths: avatar, timer and day are fixed, and person and doing
    // divide what is left. In the wide set that is 100 parts to 155, otherwise 95 to 130. The
    // header of the board and `ttRow` both read them from here, which keeps titles and cells in
    // line.
    out.person = wide ? 100 : 95;
    out.doing = wide ? 155 : 130;
    return out;
}

double PeopleOpsBoards::ttMainFlex(const VaduMetrics &m)
{
    return m.w > 1400 ? 1.75 : 1.6;
}

// Time comes from the view and not from the system clock. Mind the units: the plan figures are in
// milliseconds and use this, while `ttWorked` and `ttTimer` subtract timestamps in seconds and use
// the view's `nowSec`.
qint64 PeopleOpsBoards::nowMs() const
{
    return m_view.nowMs();
}

double PeopleOpsBoards::ttWorked(const people_v2::TimePerson &person) const
{
    // The result is in minutes: the closed part of the day plus the stretch still open. With a
    // base of 120 and a stretch opened 600 seconds ago it gives 120 + 600 / 60 = 130. With no open
    // stretch, marked by a timestamp of zero or less, the figure stands still between pulses.
    const double base = person.workedBase;
    const qint64 open = person.workedOpenTs;
    if (open <= 0)
        return base;
    return base + double(m_view.nowSec() - open) / 60.0;
}

QString PeopleOpsBoards::toClock(double minutes)
{
    // Rounds down, so a minute shows once it is complete: 59.9 gives "59 min". Negative input
    // becomes 0, and so does NaN or infinity; the finite test has to come first, because
    // converting such a value to an integer below would be undefined.
    const double whole = std::isfinite(minutes) ? std::max(0.0, std::floor(minutes)) : 0;
    if (whole >= 60)
        return people_v2::minText(whole);
    return QString::number(qint64(whole)) + QStringLiteral(" min");
}

QString PeopleOpsBoards::ttTimer(const people_v2::TimePerson &person) const
{
    const qint64 since = person.act.sinceTs;
    // Without a start time the answer is an empty string, not "0 min", so callers can be handed no
    // text at all.
    if (since <= 0)
        return {};
    return toClock(double(m_view.nowSec() - since) / 60.0);
}

std::optional<PeopleOpsBoards::TtSt>
PeopleOpsBoards::ttSt(const std::optional<people_v2::TimePlan> &st) const
{
    // No plan is passed on as an empty optional, which the timer cell turns into the start time
    // and the person's sheet into a missing line.
    if (!st)
        return std::nullopt;
    const double live = st->live;
    TtSt out;
    out.planned = st->planned;
    double extra = 0;
    // `live` is a rate, in minutes added per minute gone by; at zero or below the figure is frozen
    // at what the server sent. With a rate of 1 and a figure 90000 ms old the extra is 1.5
    // minutes, and with a rate of 0.5 it is 0.75.
    if (live > 0) {
        // Extrapolated from the server's time of the figure; a time ahead of now adds nothing.
        const double since = double(std::max<qint64>(0, nowMs() - st->nowMs));
        extra = since / 60000.0 * live;
    }
    out.total = st->worked + extra;
    // Strictly more than planned: 30 of 30 is not over yet, 30.5 of 30 is. It is judged on the
    // extrapolated total, so a plan can tip over between two answers of the server.
    out.over = out.total > out.planned;
    return out;
}

QString PeopleOpsBoards::ttStText(const TtSt &st) const
{
    // Once over, the text gives the excess alone: 50 worked on a plan of 45 fills "{t}" with 5
    // minutes. Before that it gives both figures, worked in "{w}" and planned in "{p}".
    if (st.over)
        return ptt::replaced(m_view.t(QStringLiteral("tt_st_over")), "{t}",
                             people_v2::minText(st.total - st.planned));
    return ptt::replaced(
        ptt::replaced(m_view.t(QStringLiteral("tt_st_of")), "{w}", people_v2::minText(st.total)),
        "{p}", people_v2::minText(st.planned));
}

QColor PeopleOpsBoards::ttStateColor(const people_v2::TimePerson &person)
{
    const QString &state = person.state;
    QRgb color = ptt::kGreen;
    // Being over outranks the state, so someone over while idle or on a break is red. A state that
    // is neither idle nor break falls through to green.
    if (person.over)
        color = ptt::kRed;
    else if (state == QLatin1String("idle"))
        color = ptt::kAmber;
    else if (state == QLatin1String("break"))
        color = ptt::kCyan;
    return QColor::fromRgba(color);
}

QString PeopleOpsBoards::ttDayTone(double worked, double exec)
{
    // The tests depend on their order. For 100 worked, 70 executed is green, 30 is amber and 0 is
    // red. With nothing worked and nothing executed the first test holds, 0 >= 0, so a day that
    // has just begun is green and not red.
    if (exec >= 0.6 * worked)
        return QStringLiteral("green");
    if (exec == 0)
        return QStringLiteral("red");
    return QStringLiteral("amber");
}

// ---- cells

V2Item *PeopleOpsBoards::ttDoing(const VaduMetrics &m, const people_v2::TimePerson &who)
{
    const PeoplePalette &c = m_view.c();
    const bool dark = m_view.dark();
    const QString &state = who.state;
    const people_v2::TimeAct &act = who.act;
    // The break is tested before the activity, so a person on a break who still has an open
    // activity shows the break pill in the row. The person's sheet goes by `hasAct` first and does
    // list that activity.
    if (state == QLatin1String("break")) {
        QString text = m_view.t(QStringLiteral("tt_break"));
        const QString &since = who.breakSince;
        if (!since.isEmpty())
            text += QStringLiteral(" · ") + since;
        V2Item *pill =
            toPill(m, text, QColor::fromRgba(dark ? ptt::kTaskFillDark : ptt::kTaskFill),
                   QColor::fromRgba(dark ? ptt::kTaskInkDark : ptt::kTaskInk), ptt::kMug);
        pill->setObjectName(QStringLiteral("tv-pv2-tt-break"));
        // The alignment wrapper keeps the pill at the left of its cell, which takes a share of the
        // row and is usually wider than the pill.
        return alignIn(pill, Qt::AlignLeft);
    }
    if (!who.hasAct) {
        V2Item *pill =
            toPill(m, m_view.t(QStringLiteral("tt_idle")), c.amberSoft,
                   QColor::fromRgba(dark ? ptt::kWaitInkDark : ptt::kWaitInk), ptt::kHourglassHalf);
        pill->setObjectName(QStringLiteral("tv-pv2-tt-idle"));
        return alignIn(pill, Qt::AlignLeft);
    }
    const bool task = act.kind == QLatin1String("task");
    const QColor ink = QColor::fromRgba(task ? (dark ? ptt::kTaskInkDark : ptt::kTaskInk)
                                             : (dark ? ptt::kWorkInkDark : ptt::kWorkInk));
    // The stage says more than the kind, so it wins when there is one. The department sheet uses
    // the same fallback; keep the two alike, or one person will read differently in the two
    // places.
    QString label = act.stage;
    if (label.isEmpty())
        label = act.kindLabel;
    auto *top = new V2Strip;
    top->add(new V2Glyph(people_v2::faIcon(act.icon, ptt::kWrench), m.fsXs(), ink));
    V2Text *kind = people_v2::line(label, m.fsXs(), ink, 900);
    // Text with a flex takes the width left beside the icon, or beside the reference in the second
    // line, so a long label or title gives way and its neighbour keeps its size.
    kind->flex = 1;
    kind->setObjectName(QStringLiteral("tv-pv2-tt-kind"));
    top->add(kind, 5);
    top->flex = 1;
    auto *second = new V2Strip;
    second->add(m_blocks.ref(m, act.ref));
    V2Text *title = people_v2::line(act.title, m.fsS(), m_view.c().ink, 800);
    title->flex = 1;
    title->setObjectName(QStringLiteral("tv-pv2-tt-act"));
    second->add(title);
    second->flex = 1;
    return m_blocks.main(top, second);
}

V2Item *PeopleOpsBoards::ttTimerCell(const VaduMetrics &m, const people_v2::TimePerson &who)
{
    const PeoplePalette &c = m_view.c();
    // The clock runs for an activity in the "task" state alone. A dash keeps the same object name
    // as the live text, so a lookup by that name finds the cell's text in both cases.
    if (!who.hasAct || who.state != QLatin1String("task")) {
        V2Text *dash = people_v2::line(QStringLiteral("—"), m.fs(), c.muted, 800, Qt::AlignHCenter);
        dash->setObjectName(QStringLiteral("tv-pv2-tt-timer"));
        return dash;
    }
    QPointer<PeopleV2View> view(&m_view);
    // The builder hands back an item together with the function that refreshes it. It captures
    // copies and a guarded view pointer but not `this`: boards are made as short-lived temporaries
    // here, so a captured `this` could dangle by the time the builder or a pulse runs.
    V2Item *cell = pulseLine([view, m, who]() -> Pulsed {
        if (!view)
            return {new V2Item, {}};
        // A fresh board on the same view gives access to the non-static time methods without
        // holding on to the one that made the cell.
        PeopleOpsBoards board(*view);
        const QColor green = QColor::fromRgba(view->dark() ? ptt::kWorkInkDark : ptt::kWorkInk);
        auto *clock = new V2Strip;
        clock->add(new V2Glyph(ptt::kStopwatch, m.fs(), green));
        // `who` is the record as it was when the cell was made. The pulse moves the time and not
        // the record, so a changed activity shows after the row is built anew.
        auto *text = new V2Text(board.ttTimer(who), people_v2::style(m.fs(), green, 900, true));
        text->setObjectName(QStringLiteral("tv-pv2-tt-timer"));
        clock->add(text, 6);
        // The plan line: its text and tone, or the start time when there is no plan.
        const auto plan = [view, who](PeopleOpsBoards &at) -> std::pair<QString, QColor> {
            if (const std::optional<TtSt> st = at.ttSt(who.act.plan)) {
                return {at.ttStText(*st), st->over ? QColor::fromRgba(ptt::kRed) : view->c().muted};
            }
            return {ptt::replaced(view->t(QStringLiteral("tt_since")), "{t}", who.sinceHm),
                    view->c().muted};
        };
        // First build and later pulses go through the same `plan`, so text and colour cannot
        // follow different rules in the two places.
        const auto [planText, planColor] = plan(board);
        V2Text *below = people_v2::line(planText, m.fsXs(), planColor, 800, Qt::AlignHCenter);
        below->setObjectName(QStringLiteral("tv-pv2-tt-plan"));
        auto *centred = people_v2::scaledToFit(clock, Qt::AlignHCenter);
        auto *column = new V2Column;
        column->stretch = true;
        column->add(centred);
        column->add(below);
        // Sized by hand from the two lines; a changed number of lines here must also be matched by
        // the row height that `time` gives for the record.
        column->resize({clock->size().width(), clock->size().height() + below->size().height()});
        // The captured item pointers are plain ones into the column returned beside this function.
        // It must therefore not be called after that column is deleted; the check on `view` covers
        // the view alone.
        const auto update = [view, who, plan, clock, text, centred, below] {
            if (!view)
                return;
            PeopleOpsBoards at(*view);
            // The timer keeps its natural width and the clock stays centred in the cell; the
            // plan line keeps the cell's width.
            const qreal before = text->size().width();
            text->setSpans({V2Span{at.ttTimer(who), {}, {}, {}}});
            // Same width means nothing to lay out, which is the case on pulses where the text has
            // not changed. When it has, the strip grows or shrinks by exactly the difference: text
            // going from 50 to 58 makes the clock 8 wider, and the icon and the gap keep their
            // sizes.
            if (text->naturalWidth() != before) {
                text->resize({text->naturalWidth(), text->size().height()});
                clock->resize({clock->size().width() + text->size().width() - before,
                               clock->size().height()});
                // Has to follow the clock's resize, because the centring depends on the clock's
                // new width, although the wrapper's own size stays the same.
                centred->resize(centred->size());
            }
            const auto [nextText, nextColor] = plan(at);
            // The style is replaced just when the colour differs, such as at the moment the plan
            // goes over and muted turns red.
            if (below->style().color != nextColor) {
                V2TextStyle style = below->style();
                style.color = nextColor;
                below->setStyle(style);
            }
            below->setSpans({V2Span{nextText, {}, {}, {}}});
        };
        return {column, update};
    });
    cell->setObjectName(QStringLiteral("tv-pv2-tt-timer-cell"));
    return cell;
}

V2Item *PeopleOpsBoards::ttDayCell(const VaduMetrics &m, const people_v2::TimePerson &who)
{
    QPointer<PeopleV2View> view(&m_view);
    V2Item *cell = pulseLine([view, m, who]() -> Pulsed {
        if (!view)
            return {new V2Item, {}};
        PeopleOpsBoards board(*view);
        const PeoplePalette &pal = view->c();
        // Executed time is fixed for the life of the cell; worked time alone moves with the pulse.
        const double exec = double(who.exec);
        // Shared by the first build and the pulse. The palette is a parameter and not a capture,
        // so the pulse can pass the view's current one for the muted part.
        const auto figuresOf = [m, exec](const PeoplePalette &c, double worked) {
            return QList<V2Span>{V2Span{people_v2::minText(worked), {}, 900, {}},
                                 V2Span{QStringLiteral(" / ") + people_v2::minText(exec), c.muted,
                                        800, 0.83 * m.fs()}};
        };
        const double worked = board.ttWorked(who);
        auto *figures =
            new V2Text(figuresOf(pal, worked), people_v2::style(m.fs(), pal.ink, 900, true));
        figures->setObjectName(QStringLiteral("tv-pv2-tt-day"));
        auto *column = new V2Column;
        column->stretch = true;
        column->add(figures);
        V2Item *bar = board.toBar(ttDayTone(worked, exec), people_v2::pctOf(exec, worked));
        column->add(bar);
        const qint64 zangyo = who.zangyo;
        // The 10 is the allowance for the bar under the figures. The overtime line adds its own
        // height below, so the column is 10 plus one or two lines of text.
        qreal height = figures->size().height() + 10;
        // `time` tests the same field when it chooses a row of three lines over one of two. If the
        // conditions drift apart, this line is cut off or the row has a blank strip.
        if (zangyo > 0) {
            V2Text *over = people_v2::line(ptt::replaced(view->t(QStringLiteral("tt_zangyo")),
                                                         "{t}", people_v2::minText(double(zangyo))),
                                           m.fsXs(), QColor::fromRgba(ptt::kRed), 900);
            over->setObjectName(QStringLiteral("tv-pv2-tt-zangyo"));
            column->add(over);
            height += over->size().height();
        }
        column->resize({figures->naturalWidth(), height});
        const auto update = [view, who, exec, figuresOf, figures, bar] {
            if (!view)
                return;
            // The figures keep the cell's width; the bar takes the new share and tone.
            const double now = PeopleOpsBoards(*view).ttWorked(who);
            figures->setSpans(figuresOf(view->c(), now));
            // Tone and share are worked out again because a growing day changes both. With 120
            // executed the bar is green at 199 worked, where the limit is 119.4, and amber at 201,
            // where it is 120.6, without any new record arriving.
            setBar(bar, ttDayTone(now, exec), people_v2::pctOf(exec, now));
        };
        return {column, update};
    });
    cell->setObjectName(QStringLiteral("tv-pv2-tt-day-cell"));
    return cell;
}

// ---- rows

V2Item *PeopleOpsBoards::ttRow(const VaduMetrics &m, const people_v2::TimePerson &who,
                               bool selected)
{
    const PeoplePalette &c = m_view.c();
    const TtCols cols = ttCols(m);
    const QColor tone = ttStateColor(who);

    // The avatar with the state dot over its lower right corner.
    auto *face = new V2Box;
    V2Item *avatar = m_blocks.av(m, person(who.name, who.photo, who.initial));
    // The box is 2 larger than the avatar each way, so the dot set into its corner hangs over the
    // avatar's edge. For an avatar of 40 the box is 42 and the dot covers 30 to 42.
    face->minSize = {avatar->size().width() + 2, avatar->size().height() + 2};
    face->centre = false;
    face->setChild(avatar);
    face->fit();
    avatar->setPos(0, 0);
    // Created after the avatar is in place, since Qt paints siblings in the order they were added
    // and the dot has to lie on top. Its border in the surface colour sets it apart from the
    // photo.
    auto *dot = new V2Box(face);
    dot->fill = tone;
    dot->border = c.surface;
    dot->borderWidth = 2;
    dot->radius = 6;
    dot->minSize = {12, 12};
    dot->fit();
    dot->resize({12, 12});
    dot->setPos(face->size().width() - 12, face->size().height() - 12);
    dot->setObjectName(QStringLiteral("tv-pv2-tt-dot"));

    V2Text *name = people_v2::line(who.name, m.fs(), c.ink, 800);
    name->setObjectName(QStringLiteral("tv-pv2-tt-name"));
    QStringList parts;
    // Empty fields are dropped before joining, so a person without a department or an entry time
    // gets no stray separator.
    for (const QString &part : {who.dept, who.entry}) {
        if (!part.isEmpty())
            parts << part;
    }
    V2Text *meta = people_v2::line(parts.join(QStringLiteral(" · ")), m.fsS(), c.muted, 600);

    PeopleBlocks::RowArgs row;
    // The cells stand in the same order and with the same widths as the header columns set in
    // `time`; a column added or moved here has to be changed there too.
    row.cells = m_blocks.cells({{0, cols.avatar, face},
                                {cols.person, 0, m_blocks.main(name, meta)},
                                {cols.doing, 0, ttDoing(m, who)},
                                {0, cols.timer, ttTimerCell(m, who)},
                                {0, cols.day, ttDayCell(m, who)}});
    row.selected = selected;
    row.edge = tone;
    // Being over comes before idle, as in `ttStateColor`, so the wash and the coloured edge agree.
    // Other rows get no gradient from here.
    if (who.over)
        row.gradient =
            wash(QColor(people_style::kAlertWashLight), QColor(people_style::kAlertWashDark), 0.35);
    else if (who.state == QLatin1String("idle"))
        row.gradient =
            wash(QColor(people_style::kIdleWashLight), QColor(people_style::kIdleWashDark), 0.35);
    // The row carries the record itself, so opening it shows the person as drawn and does not look
    // the id up again.
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTtPerson, who);
}

V2Item *PeopleOpsBoards::ttDeptRow(const VaduMetrics &m, const people_v2::TimeDept &dept,
                                   bool selected)
{
    const PeoplePalette &c = m_view.c();
    const qint64 doing = dept.doing;
    const qint64 idle = dept.idle;
    const double worked = dept.worked;
    const double exec = dept.exec;
    V2Text *name = people_v2::line(dept.name, m.fs(), c.ink, 800);
    QList<V2Span> spans{V2Span{m_view.fmt(QStringLiteral("tt_n_people"), dept.present), {}, {}, {}},
                        V2Span{QStringLiteral(" · "), {}, {}, {}},
                        V2Span{m_view.fmt(QStringLiteral("tt_n_doing"), doing),
                               QColor::fromRgba(ptt::kDoingGreen),
                               800,
                               {}}};
    // The idle count is left out at zero to keep the line short; the department's sheet lists it
    // even then.
    if (idle > 0)
        spans << V2Span{QStringLiteral(" · "), {}, {}, {}}
              << V2Span{m_view.fmt(QStringLiteral("tt_n_idle"), idle),
                        QColor::fromRgba(ptt::kIdleInk),
                        800,
                        {}};
    auto *counts = new V2Text(spans, people_v2::style(m.fsS(), c.muted, 600));
    counts->setObjectName(QStringLiteral("tv-pv2-tt-counts"));

    // Executed comes first and large here, with worked after the slash. The person's day cell has
    // them the other way round, though the bar is the share of executed in worked in both.
    auto *figures =
        new V2Text(QList<V2Span>{V2Span{people_v2::minText(exec), {}, 900, {}},
                                 V2Span{QStringLiteral("  / ") + people_v2::minText(worked),
                                        c.muted, 800, 0.83 * m.fs()}},
                   people_v2::style(m.fs(), c.ink, 900, true));
    figures->setAlignment(Qt::AlignRight);
    figures->setObjectName(QStringLiteral("tv-pv2-tt-dept-figures"));
    QString tone = QStringLiteral("green");
    // One person over is enough for amber and hides the comparison below. Otherwise slate needs
    // more idle than doing: 1 doing and 2 idle is slate, 2 and 2 stays green.
    if (dept.over >= 1)
        tone = QStringLiteral("amber");
    else if (doing < idle)
        tone = QStringLiteral("slate");
    auto *right = new V2Column;
    right->stretch = true;
    right->add(figures);
    right->add(toBar(tone, people_v2::pctOf(exec, worked)));

    PeopleBlocks::RowArgs row;
    row.cells = m_blocks.cells(
        {{1, 0, m_blocks.main(name, counts)}, {0, VaduMetrics::clamp(110, m.vw(9), 170), right}});
    row.selected = selected;
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTtDept, dept);
}

V2Item *PeopleOpsBoards::ttReconRow(const VaduMetrics &m, const people_v2::TimeRecon &recon,
                                    bool selected)
{
    const PeoplePalette &c = m_view.c();
    V2Text *name = people_v2::line(recon.name, m.fs(), c.ink, 800);
    V2Text *meta = people_v2::line(recon.meta, m.fsS(), c.muted, 600);
    auto *gap =
        new V2Text(recon.gap, people_v2::style(m.fs(), QColor::fromRgba(ptt::kRed), 900, true));
    gap->setAlignment(Qt::AlignRight);
    gap->setObjectName(QStringLiteral("tv-pv2-tt-gap"));
    auto *right = new V2Column;
    right->stretch = true;
    right->add(gap);
    // The share arrives ready in the record, unlike the bars for people and departments, which are
    // computed from two durations.
    right->add(toBar(QStringLiteral("red"), recon.coverageGap));
    PeopleBlocks::RowArgs row;
    row.cells = m_blocks.cells(
        {{0, m.av() + 6, m_blocks.av(m, person(recon.name, recon.photo, recon.initial))},
         {1, 0, m_blocks.main(name, meta)},
         {0, VaduMetrics::clamp(80, m.vw(6.4), 120), right}});
    row.selected = selected;
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTtRecon, recon);
}

V2Item *PeopleOpsBoards::ttDailyRow(const VaduMetrics &m, const people_v2::TimeDay &day,
                                    bool selected)
{
    const PeoplePalette &c = m_view.c();
    auto *date =
        new V2Text(day.date, people_v2::style(m.fs(), QColor::fromRgba(ptt::kDate), 900, true));
    V2Text *meta = people_v2::line(day.meta, m.fsS(), c.muted, 600);
    auto *middle = new V2Column;
    middle->stretch = true;
    middle->add(meta);
    // Whatever tone the record names, the bar shows green or amber: any value other than "green",
    // an empty one included, becomes amber.
    middle->add(toBar(day.tone == QLatin1String("green") ? QStringLiteral("green")
                                                         : QStringLiteral("amber"),
                      day.pct));
    middle->flex = 1;
    auto *gap =
        new V2Text(day.gap, people_v2::style(m.fs(), QColor::fromRgba(ptt::kIdleInk), 900, true));
    gap->setAlignment(Qt::AlignRight);
    PeopleBlocks::RowArgs row;
    row.cells = m_blocks.cells({{0, VaduMetrics::clamp(50, m.vw(3.8), 70), date},
                                {1, 0, middle},
                                {0, VaduMetrics::clamp(54, m.vw(4), 80), gap}});
    row.selected = selected;
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openTtDaily, day);
}

// ---- board

V2Item *PeopleOpsBoards::time(const VaduMetrics &m)
{
    const people_v2::TimeTaskingPage &p = m_view.timeTasking();
    QPointer<PeopleV2View> view(&m_view);
    // Copies of the lists, because the line builders below keep them and can run after this method
    // has returned, when a reference into the page might no longer hold. Qt shares the data
    // between copies, so this is cheap.
    const QStringList order = p.order;
    const QList<people_v2::TimeDept> depts = p.depts;
    const QList<people_v2::TimeRecon> recon = p.recon;
    const QList<people_v2::TimeDay> daily = p.daily;

    // A block's lines: each built by `rowOf` (selected on the cursor's cell), opened by
    // `openOf`, as high as `height` gives for its record; nothing once the view is gone.
    const auto linesOf =
        [view, m]<typename Record>(
            const QList<Record> &list,
            V2Item *(PeopleOpsBoards::*rowOf)(const VaduMetrics &, const Record &, bool),
            void (PeopleOpsBoards::*openOf)(const Record &),
            const std::function<qreal(const Record &)> &height) {
            // `Record` is deduced from the list, the two member pointers and the height function
            // together, so mixing one block's list with another's row method does not compile.
            return people_v2::boardLines(view, m, list, rowOf, openOf, height);
        };
    // A generic lambda, since it serves three record types; the conversion to std::function at
    // each use fixes which one.
    const auto standard = [m](const auto &) { return m.row(); };

    const TtCols cols = ttCols(m);
    PeopleBlocks::BlockArgs now;
    now.id = QStringLiteral("tt_now");
    now.title = m_view.t(QStringLiteral("tt_now"));
    now.icon = named("helmet-safety", ptt::kHelmet);
    now.count = qint64(order.size());
    now.cols = {{0, cols.avatar, {}},
                {cols.person, 0, m_view.t(QStringLiteral("tt_col_person"))},
                {cols.doing, 0, m_view.t(QStringLiteral("tt_col_doing"))},
                {0, cols.timer, m_view.t(QStringLiteral("tt_col_timer"))},
                {0, cols.day, m_view.t(QStringLiteral("tt_col_day"))}};
    const QString emptyNow = m_view.t(QStringLiteral("tt_empty_now"));
    const VaduIcon moon = named("moon", ptt::kMoon);
    now.empty = emptyNow;
    now.emptyIcon = moon;
    // Makes its own blocks from the view instead of capturing `m_blocks`, which belongs to a board
    // that may be gone when the empty state is drawn.
    now.emptyView = [view, m, emptyNow, moon](QSizeF) -> V2Item * {
        if (!view)
            return new V2Item;
        return PeopleBlocks(*view).emptyBig(m, emptyNow, {}, moon);
    };
    now.lines = [view, m, order, linesOf](qreal) {
        if (!view)
            return QList<V2Line>();
        // Unlike the side blocks, which draw the records copied above, this one keeps the order of
        // ids and fetches each person from the view when the lines are made. An id without a
        // record is skipped, and the rest close up in order.
        QList<people_v2::TimePerson> known;
        for (const QString &id : order) {
            if (const people_v2::TimePerson *record = view->timeTasking().person(id))
                known.append(*record);
        }
        // The explicit std::function is needed: template deduction does not consider conversions,
        // so a bare lambda in this place would not match the parameter.
        return linesOf(known, &PeopleOpsBoards::ttRow, &PeopleOpsBoards::openTtPerson,
                       std::function<qreal(const people_v2::TimePerson &)>(
                           [m](const people_v2::TimePerson &record) {
                               // Three lines of text when the day cell shows overtime, two
                               // otherwise. It has to be decided from the record, as the height is
                               // asked for without the cell at hand.
                               return toRowH(m, record.zangyo > 0 ? 3 : 2);
                           }));
    };

    const VaduIcon sitemap = named("sitemap", VaduIcon{0xF0E8});
    PeopleBlocks::BlockArgs deptBlock;
    deptBlock.id = QStringLiteral("tt_depts");
    deptBlock.title = m_view.t(QStringLiteral("tt_depts"));
    deptBlock.icon = sitemap;
    deptBlock.count = depts.size();
    deptBlock.empty = m_view.t(QStringLiteral("tt_empty_dept"));
    deptBlock.emptyIcon = sitemap;
    deptBlock.lines = [depts, linesOf, standard](qreal) {
        return linesOf(depts, &PeopleOpsBoards::ttDeptRow, &PeopleOpsBoards::openTtDept,
                       std::function<qreal(const people_v2::TimeDept &)>(standard));
    };

    PeopleBlocks::BlockArgs reconBlock;
    reconBlock.id = QStringLiteral("tt_recon");
    reconBlock.title = m_view.t(QStringLiteral("tt_recon"));
    reconBlock.icon = named("scale-unbalanced", VaduIcon{0xF515});
    reconBlock.count = recon.size();
    reconBlock.empty = m_view.t(QStringLiteral("tt_empty_recon"));
    reconBlock.emptyIcon = ptt::kCircleCheck;
    reconBlock.lines = [recon, linesOf, standard](qreal) {
        return linesOf(recon, &PeopleOpsBoards::ttReconRow, &PeopleOpsBoards::openTtRecon,
                       std::function<qreal(const people_v2::TimeRecon &)>(standard));
    };

    PeopleBlocks::BlockArgs dailyBlock;
    dailyBlock.id = QStringLiteral("tt_daily");
    dailyBlock.title = m_view.t(QStringLiteral("tt_daily"));
    dailyBlock.icon = named("calendar-week", VaduIcon{0xF784});
    dailyBlock.count = daily.size();
    dailyBlock.empty = m_view.t(QStringLiteral("tt_empty_daily"));
    dailyBlock.emptyIcon = named("calendar", ptt::kCalendar);
    dailyBlock.lines = [daily, linesOf, standard](qreal) {
        return linesOf(daily, &PeopleOpsBoards::ttDailyRow, &PeopleOpsBoards::openTtDaily,
                       std::function<qreal(const people_v2::TimeDay &)>(standard));
    };

    // The weights share out the height of the side column: of 2.75 parts, departments and
    // uncovered time get 1 each, about 36 percent, and the days 0.75, about 27.
    V2Item *side = m_blocks.side({{1.0, m_blocks.block(m, std::move(deptBlock))},
                                  {1.0, m_blocks.block(m, std::move(reconBlock))},
                                  {0.75, m_blocks.block(m, std::move(dailyBlock))}});
    return m_blocks.grid(m_blocks.block(m, std::move(now)), side, ttMainFlex(m));
}

// ---- sheets

QList<PeopleBlocks::Fact> PeopleOpsBoards::monthFacts() const
{
    QList<PeopleBlocks::Fact> out;
    // The sheets for a day and for uncovered time both call this as they open, so they show the
    // month as it stood at that moment and do not follow later data.
    for (const people_v2::TimeFact &fact : m_view.timeTasking().month)
        out.append({fact.label, PeopleBlocks::fv(fact.value)});
    return out;
}

VaduPart PeopleOpsBoards::kv(VaduModalKit &kit, const QString &label, const QString &value)
{
    Q_UNUSED(kit)
    return [label, value](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *name =
            new V2Text(label, people_v2::style(14, QColor::fromRgba(ptt::kCardLabel), 800), parent);
        name->setObjectName(QStringLiteral("tv-pv2-tt-kv-label"));
        auto *text = new V2Text(
            value, people_v2::style(16.8, QColor::fromRgba(ptt::kCardValue), 800), parent);
        text->setObjectName(QStringLiteral("tv-pv2-tt-kv-value"));
        // Short labels share a least width, which lines up the values of neighbouring lines; a
        // longer label pushes just its own value to the right. In a box of 300 a label of 60 is
        // given 83.2, leaving 300 - 83.2 - 10 = 206.8 for the value.
        const qreal labelWidth = std::max<qreal>(83.2, name->naturalWidth());
        name->resize({labelWidth, name->size().height()});
        text->resize({std::max<qreal>(0, box.width() - labelWidth - 10), text->size().height()});
        // The two texts share their baseline.
        const qreal labelAscent = QFontMetricsF(name->fontOf(0)).ascent();
        const qreal valueAscent = QFontMetricsF(text->fontOf(0)).ascent();
        // Assumes the text is centred in its item's height, so half of the spare height lies above
        // the font's own box.
        const qreal labelTop =
            (name->size().height() - QFontMetricsF(name->fontOf(0)).height()) / 2;
        const qreal valueTop =
            (text->size().height() - QFontMetricsF(text->fontOf(0)).height()) / 2;
        // The lower of the two baselines wins, so neither text is moved above the top. Say the
        // label is 20 high with font height 16 and ascent 12, and the value 24 high with 20 and
        // 16: the baselines are 14 and 18, the label moves down 4, the value stays, and the height
        // is 24.
        const qreal baseline = std::max(labelTop + labelAscent, valueTop + valueAscent);
        name->setPos(0, baseline - labelTop - labelAscent);
        text->setPos(labelWidth + 10, baseline - valueTop - valueAscent);
        return std::max(name->pos().y() + name->size().height(),
                        text->pos().y() + text->size().height());
    };
}

VaduPart PeopleOpsBoards::card(QList<VaduPart> lines, bool alert)
{
    return [lines, alert](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *frame = new V2Box(parent);
        frame->fill = QColor::fromRgba(alert ? ptt::kAlertFill : ptt::kRowFill);
        frame->border = QColor::fromRgba(alert ? ptt::kAlertBorder : ptt::kRowBorder);
        frame->borderWidth = 1;
        frame->radius = 12;
        frame->setObjectName(QStringLiteral("tv-pv2-tt-card"));
        qreal y = 12;
        // The lines get the width inside a margin of 14 on both sides. The height is passed as 0,
        // so a line used in a card must find its height itself, as `kv` does.
        const QSizeF inner(std::max<qreal>(0, box.width() - 28), 0);
        for (const VaduPart &line : lines) {
            auto *holder = new V2Item(frame);
            holder->setPos(14, y);
            y += line(holder, inner) + 6;
        }
        // Takes back the gap added after the last line before adding the bottom margin. Two lines
        // of 20 give 12 + 26 + 26 - 6 + 12 = 70; an empty card has no gap to take back and is 24
        // high.
        const qreal height = y - (lines.isEmpty() ? 0 : 6) + 12;
        // The frame can be sized only now, after its lines have told their heights.
        frame->resize({box.width(), height});
        return height;
    };
}

void PeopleOpsBoards::openTtDaily(const people_v2::TimeDay &day)
{
    VaduV2Head head = iconHead(named("calendar-day", VaduIcon{0xF783}),
                               m_view.t(QStringLiteral("tt_daily")), day.date, day.meta);
    const QList<PeopleBlocks::Fact> facts{
        {m_view.t(QStringLiteral("tt_m_gap")), ptt::tinted(day.gap, ptt::kIdleInk)}};
    const QList<PeopleBlocks::Fact> month = monthFacts();
    const QString heading = m_view.t(QStringLiteral("tt_m_recon"));
    // The builder holds finished values and no view, so it needs no check that the view still
    // exists.
    m_blocks.info(std::move(head), [facts, month, heading](VaduModalKit &) {
        return QList<VaduPart>{PeopleBlocks::facts(facts), PeopleBlocks::mh(heading),
                               PeopleBlocks::facts(month, 3)};
    });
}

void PeopleOpsBoards::openTtRecon(const people_v2::TimeRecon &recon)
{
    const QString &meta = recon.meta;
    VaduV2Head head;
    head.person = person(recon.name, recon.photo, recon.initial);
    head.kicker = m_view.t(QStringLiteral("tt_m_recon"));
    head.title = recon.name;
    head.lines = {meta};
    // The last piece of the line becomes the days fact, so its place in the text matters: "A · B ·
    // 3" gives "3". `constLast` needs a list that is not empty, and splitting even an empty string
    // gives one empty piece, so an empty line yields an empty fact.
    const QStringList parts = meta.split(QStringLiteral(" · "));
    const QList<PeopleBlocks::Fact> facts{
        {m_view.t(QStringLiteral("tt_m_gap")), ptt::tinted(recon.gap, ptt::kRed)},
        {m_view.t(QStringLiteral("tt_m_days")), PeopleBlocks::fv(parts.constLast())}};
    const QList<PeopleBlocks::Fact> month = monthFacts();
    const QString heading = m_view.t(QStringLiteral("tt_m_recon"));
    m_blocks.info(std::move(head), [facts, month, heading](VaduModalKit &) {
        return QList<VaduPart>{PeopleBlocks::facts(facts), PeopleBlocks::mh(heading),
                               PeopleBlocks::facts(month, 3)};
    });
}

void PeopleOpsBoards::openTtDept(const people_v2::TimeDept &dept)
{
    const qint64 doing = dept.doing;
    const qint64 idle = dept.idle;
    VaduV2Head head = iconHead(
        named("sitemap", VaduIcon{0xF0E8}), m_view.t(QStringLiteral("tt_depts")), dept.name,
        m_view.fmt(QStringLiteral("tt_n_people"), dept.present) + QStringLiteral(" · ") +
            m_view.fmt(QStringLiteral("tt_n_doing"), doing) + QStringLiteral(" · ") +
            m_view.fmt(QStringLiteral("tt_n_idle"), idle));
    const QList<PeopleBlocks::Fact> facts{
        {m_view.t(QStringLiteral("tt_m_worked")),
         PeopleBlocks::fv(people_v2::minText(dept.worked))},
        {m_view.t(QStringLiteral("tt_m_exec")), PeopleBlocks::fv(people_v2::minText(dept.exec))},
        {m_view.t(QStringLiteral("tt_k_doing")), PeopleBlocks::fv(QString::number(doing))},
        {m_view.t(QStringLiteral("tt_k_idle")), PeopleBlocks::fv(QString::number(idle))},
    };
    // Ids and not records are kept; the people are looked up when the sheet is built, so their
    // state is the one the view has then and not the one at the time the row was drawn.
    const QStringList ids = dept.people;
    const QString heading = m_view.t(QStringLiteral("tt_m_people"));
    QPointer<PeopleV2View> view(&m_view);
    m_blocks.info(std::move(head), [view, facts, ids, heading](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts), PeopleBlocks::mh(heading)};
        // With the view gone the sheet still gets its facts and heading, as those were put
        // together beforehand.
        if (!view)
            return parts;
        qsizetype shown = 0;
        for (const QString &id : ids) {
            const people_v2::TimePerson *found = view->timeTasking().person(id);
            if (!found)
                continue;
            // A copy, because `found` points into the view's data while the tap handler below may
            // run much later, after that data has been replaced.
            const people_v2::TimePerson who = *found;
            ++shown;
            const QString &state = who.state;
            const people_v2::TimeAct &act = who.act;
            QString status;
            // Goes by the activity first, so a person on a break with an activity still open is
            // listed with that activity, while the cyan edge tells of the break.
            if (!who.hasAct) {
                status = view->t(state == QLatin1String("break") ? QStringLiteral("tt_break")
                                                                 : QStringLiteral("tt_idle"));
            } else {
                QString label = act.stage;
                if (label.isEmpty())
                    label = act.kindLabel;
                status = label + QStringLiteral(" · ") + act.title;
            }
            // This list's tones follow the state alone.
            QRgb tone = ptt::kAmber;
            if (state == QLatin1String("task"))
                tone = ptt::kGreen;
            else if (state == QLatin1String("break"))
                tone = ptt::kCyan;
            PeopleBlocks::ItemArgs item;
            item.title = who.name;
            item.trailing = status;
            const kjson::Object face = person(who.name, who.photo, who.initial);
            item.lead = [face]() -> V2Item * {
                VaduAvatar::Options options;
                options.ring = QColor::fromRgba(ptt::kFaceRing);
                return new V2Wrap(new VaduAvatar(&face, 34, options));
            };
            item.edge = QColor::fromRgba(tone);
            item.onTap = [view, who] {
                if (!view)
                    return;
                view->closeModal();
                PeopleOpsBoards(*view).openTtPerson(who);
            };
            parts.append(PeopleBlocks::mitem(std::move(item)));
        }
        // Counts the people found, not the ids, so a department whose ids are all unknown to the
        // view shows the dash instead of an empty list.
        if (shown == 0)
            parts.append(PeopleBlocks::mempty(QStringLiteral("—")));
        return parts;
    });
}

void PeopleOpsBoards::openTtPerson(const people_v2::TimePerson &who)
{
    const QString state = who.state;
    // Idle is the starting value, so a state that is neither task nor break is labelled idle too.
    QString stateLabel = m_view.t(QStringLiteral("tt_idle"));
    if (state == QLatin1String("task"))
        stateLabel = m_view.t(QStringLiteral("tt_legend_task"));
    else if (state == QLatin1String("break"))
        stateLabel = m_view.t(QStringLiteral("tt_break"));
    VaduV2Head head;
    head.person = person(who.name, who.photo, who.initial);
    head.kicker = m_view.t(QStringLiteral("tt_m_kicker")) + QStringLiteral(" · ") + stateLabel;
    head.title = who.name;
    head.lines = {who.dept};
    QPointer<PeopleV2View> view(&m_view);
    // Keeps its own copy of the person, as the reference passed in need not last until the sheet
    // is built. With no `this` captured, `kv` and `card` are reached as static methods and have to
    // remain so.
    m_blocks.info(std::move(head), [view, who, state](VaduModalKit &kit) {
        QList<VaduPart> parts;
        if (!view)
            return parts;
        PeopleOpsBoards board(*view);
        const auto t = [&view](const char *key) { return view->t(QLatin1String(key)); };
        // The figures of the moment the sheet is built; the pulse does not move them.
        QString entry = who.entry;
        if (entry.isEmpty())
            entry = QStringLiteral("--");
        parts << PeopleBlocks::facts({
            {t("tt_m_entry"), PeopleBlocks::fv(entry)},
            {t("tt_m_worked"), PeopleBlocks::fv(people_v2::minText(board.ttWorked(who)))},
            {t("tt_m_exec"), PeopleBlocks::fv(people_v2::minText(double(who.exec)))},
            {t("tt_m_dept"), PeopleBlocks::fv(who.dept)},
        });
        parts << PeopleBlocks::mh(t("tt_m_doing"));
        const people_v2::TimeAct &act = who.act;
        if (!who.hasAct) {
            parts << PeopleBlocks::mempty(
                t(state == QLatin1String("break") ? "tt_break" : "tt_idle"));
        } else {
            const QString &ref = act.ref;
            const QString &title = act.title;
            // The kind is the label here and the stage has a line of its own, where the row shows
            // one or the other. Without a reference the title stands alone, so there are no
            // leading spaces.
            QList<VaduPart> lines{
                kv(kit, act.kindLabel, ref.isEmpty() ? title : ref + QStringLiteral("  ") + title)};
            const QString &stage = act.stage;
            if (!stage.isEmpty())
                lines << kv(kit, t("tt_m_stage"), stage);
            // Depends on there being an activity and not on the state, so the time since the start
            // can show here while the row's timer cell has a dash.
            lines << kv(kit, t("tt_col_timer"), board.ttTimer(who));
            // Planned stands before the slash and worked after it, the reverse of the timer cell's
            // text. The line is left out when the activity has no plan.
            if (const std::optional<TtSt> st = board.ttSt(act.plan))
                lines << kv(kit, t("tt_m_st"),
                            people_v2::minText(st->planned) + QStringLiteral(" / ") +
                                people_v2::minText(st->total));
            // The alert colours follow the same flag that turns the row red.
            parts << card(lines, who.over);
        }
        parts << PeopleBlocks::mh(t("tt_m_split"));
        const KToneColors blue = kToneOn(QColor::fromRgba(people_style::kBlueChipInk),
                                         QColor::fromRgba(people_style::kBlueChipGround));
        QList<VaduPart> chips{PeopleBlocks::mchip(t("tt_m_reports") + QLatin1Char(' ') +
                                                      people_v2::minText(double(who.splitReports)),
                                                  named("bug", VaduIcon{0xF188}), blue),
                              PeopleBlocks::mchip(t("tt_m_tickets") + QLatin1Char(' ') +
                                                      people_v2::minText(double(who.splitTickets)),
                                                  ptt::kWrench),
                              PeopleBlocks::mchip(t("tt_m_tasks") + QLatin1Char(' ') +
                                                      people_v2::minText(double(who.splitTasks)),
                                                  ptt::kListCheck, blue)};
        const qint64 zangyo = who.zangyo;
        // The overtime chip appears under the same condition as the overtime line in the day cell,
        // so the sheet and the row agree.
        if (zangyo > 0)
            chips << PeopleBlocks::mchip(
                ptt::replaced(t("tt_zangyo"), "{t}", people_v2::minText(double(zangyo))),
                ptt::kFire,
                kToneOn(QColor::fromRgba(people_style::kFireChipInk),
                        QColor::fromRgba(people_style::kFireChipGround)));
        // The chips differ in width with language and figures, so they flow onto further lines
        // instead of sitting in fixed columns.
        parts << ptt::wrapped(chips, 8);
        parts << PeopleBlocks::mh(t("tt_m_last"));
        // The last-done fields are read under this flag alone; without it the heading is followed
        // by the "none" text and not by an item of blanks.
        if (!who.hasLastDone) {
            parts << PeopleBlocks::mempty(t("tt_m_none"));
        } else {
            PeopleBlocks::ItemArgs item;
            item.icon = ptt::kCircleCheck;
            item.title = who.lastKind + QLatin1Char(' ') + who.lastRef;
            item.trailing = who.lastTime;
            parts << PeopleBlocks::mitem(std::move(item));
        }
        return parts;
    });
}
