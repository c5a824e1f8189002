// The production board: today's and the month's key figures over the shift list of the coming
// days (today's shifts with their live attendance) and the to-do list of open alerts, and the
// shift and alert details they open. Everything is drawn from the view's `ZvrPage`, read when the
// page arrives.
#include "core/json_read.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_monitor/zvr_fenlo_style.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"

using namespace Qt::StringLiterals;

namespace zvr_fenlo_board {

using zvr_fenlo_style::board::kAppChip;
using zvr_fenlo_style::board::kAppFact;
using zvr_fenlo_style::board::kAppInk;
using zvr_fenlo_style::board::kChip;
using zvr_fenlo_style::board::kDayEdge;
using zvr_fenlo_style::board::kDayFill;
using zvr_fenlo_style::board::kDayNavy;
using zvr_fenlo_style::board::kGreen;
using zvr_fenlo_style::board::kInk;
using zvr_fenlo_style::board::kNavy;
using zvr_fenlo_style::board::kNotePale;
using zvr_fenlo_style::board::kOrange;
using zvr_fenlo_style::board::kRed;
using zvr_fenlo_style::board::kSaturday;
using zvr_fenlo_style::board::kSlate;
using zvr_fenlo_style::board::kTeal;
using zvr_fenlo_style::board::kTodayRow;
using zvr_fenlo_style::board::kZero;
// Applied to a whole shift row whose status is "canceled", so text, chips and stripe fade together
// while the row stays listed.
constexpr qreal kCanceledOpacity = 0.55;
// Handed to hold() by openShift() and openTodo() before their modal opens, so both kinds of detail
// use the same time.
constexpr int kDetailHoldMs = 30000;

using ops_parts::sized;

/// The tone of a live state.
QString stateTone(const QString &state)
{
    // "late" and "no_show" share red here, just as stripeOf() gives both the red stripe. A state
    // without a branch of its own, "finished" among them, ends in slate, so an unknown word from
    // the page still gets a valid tone.
    if (state == u"late" || state == u"no_show")
        return QStringLiteral("red");
    if (state == u"en_route")
        return QStringLiteral("amber");
    if (state == u"working")
        return QStringLiteral("green");
    if (state == u"break")
        return QStringLiteral("cyan");
    return QStringLiteral("slate");
}

// How an alert is drawn. The tone name goes through vaduTone() or v2Tag(), the icon is the
// fallback for typeIcon(), and the stripe is the accent at the row's edge. The icon is a bare
// pointer, so it must point to a string literal or other text that lives as long as the program.
struct Severity {
    QString tone;
    const char *icon;
    QColor stripe;
};

// Turns the page's severity word into its look. Just "critical" and "warning" get a coloured
// stripe. A word that is not listed looks like a warning, amber with the triangle, but with a
// transparent stripe, so it can be told apart from a real "warning".
Severity severityOf(const QString &severity)
{
    if (severity == u"critical")
        return {QStringLiteral("red"), "fa-circle-exclamation", QColor(kRed)};
    if (severity == u"warning")
        return {QStringLiteral("amber"), "fa-triangle-exclamation", QColor(kOrange)};
    if (severity == u"info")
        return {QStringLiteral("cyan"), "fa-circle-info", Qt::transparent};
    return {QStringLiteral("amber"), "fa-triangle-exclamation", Qt::transparent};
}

// Picks the icon by alert type first and falls back to the severity's icon for a type that is not
// in the table. So "gps_outside" gives the crosshairs at any severity, while an unlisted type
// marked "info" gives fa-circle-info.
QString typeIcon(const QString &type, const Severity &severity)
{
    // Built once on the first call and then kept, since this runs for each alert row that is
    // drawn. Several types share an icon on purpose of meaning: a computed alert such as
    // "calc_late" looks like its recorded counterpart "late_checkin".
    static const QHash<QString, QString> icons{
        {QStringLiteral("calc_late"), QStringLiteral("fa-user-clock")},
        {QStringLiteral("calc_no_checkout"), QStringLiteral("fa-door-open")},
        {QStringLiteral("calc_unconfirmed"), QStringLiteral("fa-calendar-xmark")},
        {QStringLiteral("calc_invite"), QStringLiteral("fa-envelope-open")},
        {QStringLiteral("late_checkin"), QStringLiteral("fa-user-clock")},
        {QStringLiteral("late_checkout"), QStringLiteral("fa-door-open")},
        {QStringLiteral("late_lunch"), QStringLiteral("fa-mug-hot")},
        {QStringLiteral("gps_outside"), QStringLiteral("fa-location-crosshairs")},
        {QStringLiteral("suspicious_data"), QStringLiteral("fa-hand-pointer")},
        {QStringLiteral("admin_schedule_cancel"), QStringLiteral("fa-ban")},
        {QStringLiteral("day_before_cancel"), QStringLiteral("fa-ban")},
        {QStringLiteral("last_minute_cancel"), QStringLiteral("fa-ban")},
        {QStringLiteral("attendance_declined"), QStringLiteral("fa-user-xmark")},
        {QStringLiteral("invite_declined"), QStringLiteral("fa-user-xmark")},
        {QStringLiteral("renraku_question"), QStringLiteral("fa-comment-dots")},
        {QStringLiteral("renraku_announce_reply"), QStringLiteral("fa-reply")},
    };
    return icons.value(type, QLatin1String(severity.icon));
}

/// The accent stripe of a shift row.
QColor stripeOf(const zvr_fenlo::ZvrShift &row, int day,
                const std::optional<zvr_fenlo::ZvrLive> &live)
{
    // With a live record, attendance alone decides and the planning values below are not looked
    // at. The red test comes first, so a shift that is "working" but carries the flag "late_in"
    // stays red instead of turning green.
    if (live) {
        const QString &state = live->state;
        if (state == u"late" || state == u"no_show" || live->flags.contains(u"late_in"_s))
            return QColor(kRed);
        if (state == u"en_route")
            return QColor(kOrange);
        if (state == u"working" || state == u"break")
            return QColor(kGreen);
        return Qt::transparent;
    }
    // Tested before the invitation and confirmation, so a cancelled shift asks for no attention
    // even if its invitation is still "sent" or it was never confirmed.
    if (row.status == u"canceled")
        return Qt::transparent;
    // Orange marks a shift that still waits for an answer: an open invitation on whichever day, or
    // a missing confirmation for day index 1. From index 2 on, a missing confirmation leaves the
    // stripe transparent.
    if (row.invite == u"sent" || (day == 1 && !row.conf1))
        return QColor(kOrange);
    return Qt::transparent;
}

} // namespace zvr_fenlo_board

namespace zfb = zvr_fenlo_board;

// ---- small parts

QString ZvrFenloView::f(const QString &key, const QList<std::pair<QString, QString>> &values) const
{
    // Fills named placeholders in a translated text: the template "{a} / {b}" with a = 3 and b = 1
    // becomes "3 / 1". Each pair replaces all occurrences of its name, in list order, and a
    // placeholder without a pair stays in the text as it is.
    QString out = t(key);
    for (const auto &[name, value] : values)
        out.replace(u'{' + name + u'}', value);
    return out;
}

// Leaves the size optional so that callers get the metrics' extra small font size unless they ask
// for another one.
V2Item *ZvrFenloView::pill(const VaduMetrics &m, const QString &text, const QString &tone,
                           std::optional<qreal> size)
{
    return v2Tag(text, tone, size.value_or(m.fsXs()), 999);
}

QString ZvrFenloView::st(const QString &state) const
{
    // Looks the state up under the key "st_" plus its word. When that text is empty the raw word
    // is shown, so a state without a translation is still readable on the board.
    const QString own = t(QStringLiteral("st_") + state);
    return own.isEmpty() ? state : own;
}

// Returns a builder, not an item: the text is created when the fact is laid out under its parent.
// Text and colour are captured by value because the builder outlives this call.
VaduPart ZvrFenloView::factText(const QString &text, std::optional<QColor> color)
{
    return [text, color](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *value =
            new V2Text(text, v2Style(17, 900, color.value_or(QColor(zfb::kInk)), true), parent);
        // Takes the natural width up to the width on offer: in a box of 300 a text of 120 stays
        // 120 wide, and one of 400 is cut down to 300. The returned height tells the caller how
        // much room the part took.
        value->resize({std::min(box.width(), value->naturalWidth()), value->size().height()});
        return value->size().height();
    };
}

// Shrinks an item to a width and never enlarges it. A child of 200 by 40 in a width of 150 is
// scaled by 0.75, and the holder becomes 150 by 30. A child that already fits keeps scale 1.
V2Item *ZvrFenloView::fitted(V2Item *child, qreal width)
{
    const QSizeF natural = child->size();
    const qreal scale =
        natural.width() > width && natural.width() > 0 ? width / natural.width() : 1;
    // Scaling a graphics item leaves its own reported size unchanged, so the child goes into a
    // holder that has the scaled size. Callers must lay out the holder, not the child. The holder
    // becomes the child's parent and with that its owner.
    auto *holder = new V2Item;
    child->setParentItem(holder);
    child->setScale(scale);
    holder->resize({natural.width() * scale, natural.height() * scale});
    return holder;
}

// Wraps one row for a block's line list. The row is not built here: the content function is kept
// in the line and called for each build, so whatever it captures must stay valid until then.
V2Line ZvrFenloView::rowLine(qreal height, std::function<void()> action,
                             std::function<V2Item *(bool selected)> content)
{
    V2Line out;
    out.height = height;
    // A line has one cell when there is an action and no cell without one, so a line without an
    // action has nothing to select.
    if (action)
        out.cells = {action};
    out.builder = [content](std::optional<int> cell, QSizeF size,
                            QGraphicsItem *owner) -> QGraphicsItem * {
        // The comparison is false for an empty optional as well as for another cell, so the row is
        // drawn as selected just when its single cell, index 0, is the current one.
        V2Item *item = content(cell == 0);
        item->setParentItem(owner);
        item->resize(size);
        return item;
    };
    return out;
}

// Gives the label and tone for a shift by its planning data, used where no live record exists. The
// order is the rule: a cancellation beats the invitation, and an open or declined invitation beats
// the confirmations. A cancelled shift with a "sent" invitation therefore reads "st_canceled" in
// slate.
std::pair<QString, QString> ZvrFenloView::conf(const zvr_fenlo::ZvrShift &row, int day) const
{
    const QString &invite = row.invite;
    if (row.status == u"canceled")
        return {t(QStringLiteral("st_canceled")), QStringLiteral("slate")};
    if (invite == u"declined")
        return {t(QStringLiteral("invite_declined")), QStringLiteral("red")};
    if (invite == u"sent")
        return {t(QStringLiteral("invite_sent")), QStringLiteral("amber")};
    // Day index 1 names both outcomes, because a missing confirmation matters there: green if
    // confirmed, amber if not. Day index 2 names just the positive one, and an unconfirmed shift
    // falls through to the neutral "st_scheduled".
    if (day == 1) {
        if (row.conf1)
            return {t(QStringLiteral("confirmed_1")), QStringLiteral("green")};
        return {t(QStringLiteral("not_confirmed")), QStringLiteral("amber")};
    }
    if (day == 2 && row.conf2)
        return {t(QStringLiteral("confirmed_2")), QStringLiteral("cyan")};
    return {t(QStringLiteral("st_scheduled")), QStringLiteral("slate")};
}

// Searches the page held now, day by day, and returns the first row with this id together with its
// day index and label. If an id is listed twice, the earlier day wins. The result holds the row
// itself, so callers need not keep the page's lists.
std::optional<zvr_fenlo::FoundShift> ZvrFenloView::findShift(qint64 id) const
{
    // Rows without a positive id are nobody's match: each stands for itself.
    if (id < 1)
        return std::nullopt;
    const QList<zvr_fenlo::ZvrDay> &days = m_zvr.days;
    for (int i = 0; i < days.size(); ++i) {
        for (const zvr_fenlo::ZvrShift &row : days[i].rows) {
            if (row.id == id)
                return zvr_fenlo::FoundShift{row, i, days[i].label};
        }
    }
    return std::nullopt;
}

// Indexes the live records by shift id for zvrBoard() and openShift(). Records with an id below 1
// are dropped, since they can belong to no row, and of two records with the same id the later one
// replaces the earlier.
QHash<qint64, zvr_fenlo::ZvrLive> ZvrFenloView::todayById() const
{
    QHash<qint64, zvr_fenlo::ZvrLive> out;
    for (const zvr_fenlo::ZvrLive &live : m_zvr.shifts) {
        if (live.id >= 1)
            out.insert(live.id, live);
    }
    return out;
}

// Gives the short time text of an alert row. A recorded alert shows its own text unchanged. A
// computed one shows just the time if it is from today, otherwise month and day with the time
// after it.
QString ZvrFenloView::todoWhen(const zvr_fenlo::ZvrTodo &item) const
{
    if (!item.calc)
        return item.at;
    QString date = item.date;
    const QString &time = item.time;
    // Compared as text, so both dates must be written in the same form for an alert of today to
    // lose its date.
    if (date == m_zvr.date)
        return time;
    // Cuts the year and its dash off a full date: what is left, such as "03-07", becomes "03/07",
    // and with the time "09:15" the row shows "03/07 09:15". A date shorter than ten characters is
    // shown as it came, so the cut cannot eat into it.
    if (date.size() >= 10) {
        date = date.mid(5);
        const qsizetype dash = date.indexOf(u'-');
        if (dash >= 0)
            date.replace(dash, 1, u'/');
    }
    return time.isEmpty() ? date : date + u' ' + time;
}

// ---- the board

V2Item *ZvrFenloView::dayHead(const VaduMetrics &m, const zvr_fenlo::ZvrDay &day) const
{
    const bool today = day.isToday;
    const qint64 dow = day.dow;
    // Today is tested first, because its head has a dark teal ground: a Sunday that is today gets
    // white ink, not the red used for other Sundays.
    const QColor ink = today      ? QColor(Qt::white)
                       : dow == 0 ? QColor(zfb::kRed)
                       : dow == 6 ? QColor(zfb::kSaturday)
                                  : QColor(zfb::kDayNavy);
    QString title = day.label;
    if (today)
        title = t(QStringLiteral("today")) + u' ' + title;
    else if (day.isTomorrow)
        title = t(QStringLiteral("tomorrow")) + u' ' + title;

    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("zft-day-head"));
    strip->add(new V2Glyph(fa(QStringLiteral("fa-calendar-day")), m.fs(), ink));
    auto *label = new V2Text(title, v2Style(m.fs(), 900, ink));
    label->setObjectName(QStringLiteral("zft-day-title"));
    strip->add(label, 8);
    const QColor noteInk = today ? QColor(zfb::kNotePale) : QColor(zfb::kSlate);
    // The page's note and the text for an empty day can both appear, joined by a dot. Whether the
    // day is empty is judged by its rows, while the badge at the end shows the page's own count,
    // so the two come from different values.
    QStringList notes;
    if (!day.note.isEmpty())
        notes << day.note;
    if (day.rows.isEmpty())
        notes << t(QStringLiteral("empty_day"));
    auto *note = new V2Text(notes.join(QStringLiteral(" · ")), v2Style(m.fsS(), 700, noteInk));
    note->setObjectName(QStringLiteral("zft-day-note"));
    note->flex = 1;
    strip->add(note, 10);

    auto *count = new V2Box;
    count->setObjectName(QStringLiteral("zft-day-count"));
    count->fill = today ? QColor(Qt::white) : QColor(zfb::kNavy);
    count->radius = 999;
    count->padding = QMarginsF(9, 1, 9, 1);
    count->setChild(
        new V2Text(QString::number(day.count),
                   v2Style(m.count(), 900, today ? QColor(zfb::kTeal) : QColor(Qt::white), true)));
    count->fit();
    strip->add(count, 8);

    V2Row::Config config;
    config.child = strip;
    config.background = today ? QColor(zfb::kTeal) : QColor(zfb::kDayFill);
    config.accent = today ? QColor(zfb::kTeal) : QColor(zfb::kDayEdge);
    config.padding = QMarginsF(m.padX(), 0, m.padX(), 0);
    auto *head = new V2Row(config);
    head->setObjectName(QStringLiteral("zft-day"));
    return head;
}

// Builds one line of the shift list: time, staff, site, state and results. With a live record the
// state cell shows attendance and the last cell shows the result chips; without one the state
// comes from conf() and the results stay blank. The three widths come from zvrBoard(), which sizes
// the column heads with the same values.
V2Item *ZvrFenloView::shiftRow(const VaduMetrics &m, const zvr_fenlo::ZvrShift &row, int day,
                               const std::optional<zvr_fenlo::ZvrLive> &live, bool selected,
                               qreal timeW, qreal stateW, qreal resultW)
{
    QList<V2Item *> cells;
    auto *time = new V2Column;
    time->setObjectName(QStringLiteral("zft-shift-time"));
    time->add(new V2Text(row.start, v2Style(m.fs(), 900, QColor(zfb::kInk), true)));
    time->add(new V2Text(QStringLiteral("– ") + row.end,
                         v2Style(m.fsXs(), 700, QColor(zfb::kSlate), true)));
    cells << zfb::sized(time, timeW, false);

    // Empty without a live record, so the test for "finished" below fails and the avatar of a
    // merely planned shift is not greyed.
    const QString state = live ? live->state : QString();
    VaduAvatar::Options face;
    if (state == u"finished") {
        face.opacity = 0.75;
        face.greyed = true;
    }
    kjson::Object person;
    person["name"] = kjson::jstr(row.name);
    person["initial"] = kjson::jstr(row.initial);
    auto *staff = new V2Strip;
    staff->setObjectName(QStringLiteral("zft-shift-staff"));
    staff->add(new V2Wrap(new VaduAvatar(&person, m.av(), face)));
    V2MainOptions staffMain;
    staffMain.sub = {V2Span{row.code, {}, {}, {}}};
    V2Item *name = v2Main(m, row.name, staffMain);
    name->flex = 1;
    staff->add(name, 8);
    // The flex values 105 here and 150 for the site repeat those of the header cells in
    // zvrBoard(). They must be changed together, or the headings no longer stand over their
    // columns.
    staff->flex = 105;
    cells << staff;

    V2MainOptions siteMain;
    siteMain.sub = {V2Span{row.service, {}, {}, {}}};
    V2Item *site = v2Main(m, row.site, siteMain);
    site->setObjectName(QStringLiteral("zft-shift-site"));
    site->flex = 150;
    cells << site;

    auto *stateCell = new V2Column;
    stateCell->setObjectName(QStringLiteral("zft-shift-state"));
    stateCell->stretch = false;
    stateCell->alignment = Qt::AlignHCenter;
    if (live) {
        stateCell->add(pill(m, st(state), zfb::stateTone(state)));
        const QStringList &flags = live->flags;
        QString detail;
        QColor detailInk(zfb::kSlate);
        // One detail line is shown, and the most urgent one wins: lateness, then a missing
        // check-out, then the check-in time, then the departure. The flag "late_in" counts on its
        // own, so a shift that has moved on to "working" still shows by how many minutes it was
        // late.
        if (state == u"late" || flags.contains(u"late_in"_s)) {
            detail = f(QStringLiteral("late_by"),
                       {{QStringLiteral("n"), QString::number(live->lateMin)}});
            detailInk = QColor(zfb::kRed);
        } else if (flags.contains(u"no_checkout"_s)) {
            detail = t(QStringLiteral("no_checkout"));
            // With a check-in at "09:02" and no check-out the line ends in "09:02"; once a
            // check-out at "18:00" exists it ends in "09:02 – 18:00". Departure is shown just
            // while there is no check-in time.
            detailInk = QColor(zfb::kRed);
        } else if (const QString &in = live->in; !in.isEmpty()) {
            const QString &out = live->out;
            detail = t(QStringLiteral("m_checkin")) + u' ' + in +
                     (out.isEmpty() ? QString() : QStringLiteral(" – ") + out);
        } else if (const QString &departed = live->departed; !departed.isEmpty()) {
            detail = t(QStringLiteral("m_departed")) + u' ' + departed;
        }
        if (!detail.isEmpty()) {
            auto *line = new V2Text(detail, v2Style(m.fsXs(), 800, detailInk));
            line->setObjectName(QStringLiteral("zft-shift-detail"));
            // The detail is capped at the cell's width before it joins the column. Otherwise a
            // long text would widen the column, and fitted() would then shrink the state tag along
            // with it.
            line->resize({std::min(line->naturalWidth(), stateW), line->size().height()});
            stateCell->add(line, 2);
        }
    } else {
        const auto [label, tone] = conf(row, day);
        stateCell->add(pill(m, label, tone));
    }
    cells << zfb::sized(fitted(stateCell, stateW), stateW);

    if (live) {
        const qreal labelSize = VaduMetrics::clamp(8, m.vw(0.5), 10);
        // Builds one result chip. The metrics are captured by reference, which holds because the
        // lambda is called within this method and never stored.
        const auto chip = [&m, labelSize](qint64 value, const QString &label, bool app) {
            auto *box = new V2Box;
            box->setObjectName(app ? QStringLiteral("zft-chip-app") : QStringLiteral("zft-chip"));
            box->fill = app ? QColor(zfb::kAppChip) : QColor(zfb::kChip);
            box->radius = 6;
            box->padding = QMarginsF(5, 2, 5, 2);
            box->minSize = {40, 0};
            auto *column = new V2Column;
            column->stretch = false;
            column->alignment = Qt::AlignHCenter;
            // Zero is tested before the kind of chip, so an applications chip with 0 is as muted
            // as the others and coloured figures stand for real results.
            const QColor ink = value == 0 ? QColor(zfb::kZero)
                               : app      ? QColor(zfb::kAppInk)
                                          : QColor(zfb::kNavy);
            auto *figure = new V2Text(QString::number(value), v2Style(m.fs(), 900, ink, true));
            figure->setObjectName(QStringLiteral("zft-chip-value"));
            column->add(figure);
            column->add(new V2Text(label, v2Style(labelSize, 800, QColor(zfb::kSlate))));
            box->setChild(column);
            box->fit();
            return box;
        };
        auto *chips = new V2Strip;
        chips->setObjectName(QStringLiteral("zft-shift-results"));
        chips->add(chip(live->approach, t(QStringLiteral("approaches")), false));
        chips->add(chip(live->conversation, t(QStringLiteral("conversations")), false), 4);
        chips->add(chip(live->applications, t(QStringLiteral("applications")), true), 4);
        auto *results = new V2Strip;
        results->add(v2Gap(0));
        // The chips are shrunk if they are wider than the column. When they are narrower, the
        // flexible spacer before them takes up the rest and pushes them to the right edge.
        V2Item *fit = fitted(chips, resultW);
        auto *spacer = v2Gap(0);
        spacer->flex = 1;
        results->add(spacer);
        results->add(fit);
        results->resize({resultW, fit->size().height()});
        cells << zfb::sized(results, resultW, false);
    } else {
        // Keeps the column's width for rows without attendance, so that their other cells line up
        // with the header and with today's rows.
        cells << v2Gap(resultW);
    }

    V2Row::Config config;
    config.child = v2Cells(cells);
    config.child->flex = 1;
    config.selected = selected;
    config.accent = zfb::stripeOf(row, day, live);
    config.background = day == 0 ? QColor(zfb::kTodayRow) : QColor(Qt::white);
    config.padding = QMarginsF(m.padX(), 2, m.padX(), 2);
    // The row and its day are captured by value, so the tap does not depend on the list this row
    // was built from. No label is passed: openShift() takes it from findShift() when the id is on
    // the current page.
    config.onTap = [this, row, day] { openShift(row, day, QString()); };
    auto *item = new V2Row(config);
    item->setObjectName(QStringLiteral("zft-shift"));
    if (row.status == u"canceled")
        item->setOpacity(zfb::kCanceledOpacity);
    return item;
}

// Draws one alert. The item passed in decides the look, while the index serves the tap alone.
V2Item *ZvrFenloView::todoRow(const VaduMetrics &m, const zvr_fenlo::ZvrTodo &item, int index,
                              bool selected)
{
    const zfb::Severity severity = zfb::severityOf(item.severity);
    const QString &type = item.type;
    const auto [back, fore] = vaduTone(severity.tone);
    // The icon's measures all follow from this side, held between 28 and 38: a side of 32 gives a
    // corner radius of 8 and a glyph of 14.4.
    const qreal side = VaduMetrics::clamp(28, m.vw(2), 38);
    auto *icon = new V2Box;
    icon->setObjectName(QStringLiteral("zft-todo-icon"));
    icon->fill = back;
    icon->radius = side / 4;
    icon->minSize = {side, side};
    icon->setChild(new V2Glyph(fa(zfb::typeIcon(type, severity)), side * 0.45, fore));
    icon->fit();
    // The alert's title is looked up by type, and an empty text falls back to the raw type, so an
    // alert of a new type still has a title.
    const QString own = t(QStringLiteral("a_") + type);
    V2MainOptions main;
    main.sub = v2Join({v2Bold(item.name), v2Plain(todoWhen(item))});
    V2Item *title = v2Main(m, own.isEmpty() ? type : own, main);
    title->flex = 1;

    V2Row::Config config;
    config.child = v2Cells({icon, title});
    config.child->flex = 1;
    config.selected = selected;
    config.accent = severity.stripe;
    config.padding = QMarginsF(m.padX(), 2, m.padX(), 2);
    // The tap finds the item again in the list shown now.
    config.onTap = [this, index] { openTodo(index); };
    auto *row = new V2Row(config);
    row->setObjectName(QStringLiteral("zft-todo"));
    return row;
}

// Composes the board from the page held now: the figures strip on top, the shift list and the
// to-do list side by side below it. The two lists get builders that make their lines later.
V2Item *ZvrFenloView::zvrBoard(const VaduMetrics &m, QSizeF size, qreal gap)
{
    const zvr_fenlo::ZvrFigures &zvr = m_zvr.figures;
    // The lists are copied because the line builders below capture them and run after this method
    // has returned. Qt lists share their data until one is changed, so the copies are cheap.
    const QList<zvr_fenlo::ZvrDay> days = m_zvr.days;
    const QList<zvr_fenlo::ZvrTodo> todo = m_zvr.todo;
    const auto num = [](qint64 value) { return QString::number(value); };
    // Sums the days' own counts, not the rows listed. The result appears in the "k_next" figure
    // and as the number of the shift list's block, so these two always agree.
    qint64 total = 0;
    for (const zvr_fenlo::ZvrDay &day : days)
        total += day.count;
    const QString &conversion = m_zvr.monthConversion;

    // The late and alert figures change tone with their value: 0 is green, while 1 or more turns
    // lateness red and alerts amber. An empty conversion reads as "0", giving "0%". The range of
    // days is built just when there are days, because first() and last() must not be called on an
    // empty list.
    const QList<zvr_fenlo::Kpi> figures{
        {QStringLiteral("fa-calendar-day"), t(QStringLiteral("k_shifts")), num(zvr.shifts),
         f(QStringLiteral("k_shifts_sub"),
           {{QStringLiteral("a"), num(zvr.sites)}, {QStringLiteral("b"), num(zvr.canceled)}}),
         QStringLiteral("blue"), std::nullopt},
        {QStringLiteral("fa-person-walking"), t(QStringLiteral("k_working")), num(zvr.working),
         f(QStringLiteral("k_working_sub"),
           {{QStringLiteral("a"), num(zvr.enRoute)}, {QStringLiteral("b"), num(zvr.onBreak)}}),
         QStringLiteral("green"), std::nullopt},
        {QStringLiteral("fa-user-clock"), t(QStringLiteral("k_late")), num(zvr.lateAny),
         t(QStringLiteral("k_late_sub")),
         zvr.lateAny < 1 ? QStringLiteral("green") : QStringLiteral("red"), std::nullopt},
        {QStringLiteral("fa-flag-checkered"), t(QStringLiteral("k_finished")), num(zvr.finished),
         f(QStringLiteral("k_finished_sub"), {{QStringLiteral("a"), num(zvr.dailyDone)},
                                              {QStringLiteral("b"), num(zvr.dailyMissing)}}),
         QStringLiteral("slate"), std::nullopt},
        {QStringLiteral("fa-id-card"), t(QStringLiteral("k_results")), num(zvr.applications),
         f(QStringLiteral("k_results_sub"), {{QStringLiteral("a"), num(zvr.approach)},
                                             {QStringLiteral("b"), num(zvr.conversation)}}),
         QStringLiteral("violet"), std::nullopt},
        {QStringLiteral("fa-chart-line"), t(QStringLiteral("k_month_apps")),
         QString::number(m_zvr.monthApplications),
         m_zvr.monthLabel + QStringLiteral(" · ") + t(QStringLiteral("conversion")) + u' ' +
             (conversion.isEmpty() ? QStringLiteral("0") : conversion) + u'%',
         QStringLiteral("cyan"), std::nullopt},
        {QStringLiteral("fa-triangle-exclamation"), t(QStringLiteral("k_alerts")), num(zvr.alerts),
         t(QStringLiteral("k_alerts_sub")),
         zvr.alerts < 1 ? QStringLiteral("green") : QStringLiteral("amber"), std::nullopt},
        {QStringLiteral("fa-calendar-week"), t(QStringLiteral("k_next")), QString::number(total),
         days.isEmpty() ? QString()
                        : days.first().label + QStringLiteral(" – ") + days.last().label,
         QStringLiteral("blue"), std::nullopt},
    };

    // The fixed column widths, each kept between a lower and an upper limit: a computed time width
    // of 64 becomes 70, 96 stays 96, and 128 becomes 100. Header cells and rows both take them
    // from here, which keeps the columns aligned.
    const qreal timeW = VaduMetrics::clamp(70, m.vw(5), 100);
    const qreal stateW = VaduMetrics::clamp(110, m.vw(8.5), 170);
    const qreal resultW = VaduMetrics::clamp(130, m.vw(10), 200);

    // The column header strip over the shift lines.
    QList<V2Item *> heads;
    auto *timeHead = new V2Text(t(QStringLiteral("c_time")), V2TextStyle{});
    timeHead->resize({timeW, timeHead->size().height()});
    heads << timeHead;
    auto *staffHead = new V2Text(t(QStringLiteral("c_staff")), V2TextStyle{});
    staffHead->flex = 105;
    heads << staffHead;
    auto *siteHead = new V2Text(t(QStringLiteral("c_site")), V2TextStyle{});
    siteHead->flex = 150;
    heads << siteHead;
    auto *stateHead = new V2Text(t(QStringLiteral("c_state")), V2TextStyle{});
    stateHead->setAlignment(Qt::AlignHCenter);
    stateHead->resize({stateW, stateHead->size().height()});
    heads << stateHead;
    auto *countHead = new V2Text(t(QStringLiteral("c_count")), V2TextStyle{});
    countHead->setAlignment(Qt::AlignHCenter);
    countHead->resize({resultW, countHead->size().height()});
    heads << countHead;
    V2Item *cols = v2Cols(m, heads);
    cols->setObjectName(QStringLiteral("zft-shift-cols"));

    V2BlockOptions listOptions;
    listOptions.above = {cols};
    V2Item *shiftList = v2Block(
        m, QString::number(total), t(QStringLiteral("empty_shifts")),
        fa(QStringLiteral("fa-table-list")), QStringLiteral("zvrlist"),
        [this, m, days, timeW, stateW, resultW](qreal) {
            // Built once for each run of the line builder, not once for each row. It reads the
            // page held at that moment, whereas the days come from the copy captured above.
            const QHash<qint64, zvr_fenlo::ZvrLive> live = todayById();
            QList<V2Line> out;
            for (int i = 0; i < days.size(); ++i) {
                const zvr_fenlo::ZvrDay day = days[i];
                // The day's head is a line without cells, so it cannot be selected or opened. It
                // is added even for a day without rows, where dayHead() then shows the text for an
                // empty day.
                V2Line head;
                head.height = 1.9 * m.fs() + 6;
                head.builder = [this, m, day](std::optional<int>, QSizeF size,
                                              QGraphicsItem *owner) -> QGraphicsItem * {
                    V2Item *item = dayHead(m, day);
                    item->setParentItem(owner);
                    item->resize(size);
                    return item;
                };
                out << head;
                const QString label = day.label;
                for (const zvr_fenlo::ZvrShift &row : day.rows) {
                    const qint64 id = row.id;
                    std::optional<zvr_fenlo::ZvrLive> record;
                    // Live records describe today, so they are matched with rows of day index 0
                    // alone. The same id on a later day keeps its planning state. Ids below 1 are
                    // excluded, as in todayById().
                    if (i == 0 && id >= 1 && live.contains(id))
                        record = live.value(id);
                    // Selecting the line opens the shift with the day's label at hand. The row,
                    // index and label are copies, so the action still works if the page has
                    // changed; openShift() then looks for the current data.
                    out << rowLine(
                        0.95 * m.row(), [this, row, i, label] { openShift(row, i, label); },
                        [this, m, row, i, record, timeW, stateW, resultW](bool selected) {
                            return shiftRow(m, row, i, record, selected, timeW, stateW, resultW);
                        });
                }
            }
            return out;
        },
        t(QStringLiteral("h_zvr_list")), QColor(zfb::kTeal), std::move(listOptions));
    shiftList->setObjectName(QStringLiteral("zft-zvrlist"));

    V2Item *todoList = v2Block(
        m, QString::number(todo.size()), t(QStringLiteral("empty_alerts")),
        fa(QStringLiteral("fa-triangle-exclamation")), QStringLiteral("todo"),
        [this, m, todo](qreal) {
            QList<V2Line> out;
            for (int i = 0; i < todo.size(); ++i) {
                const zvr_fenlo::ZvrTodo item = todo[i];
                // The row draws the captured alert, but its action carries just the position,
                // which openTodo() checks against the list held at that time.
                out << rowLine(
                    m.row(), [this, i] { openTodo(i); },
                    [this, m, item, i](bool selected) { return todoRow(m, item, i, selected); });
            }
            return out;
        },
        t(QStringLiteral("h_alerts")), QColor(zfb::kRed));
    todoList->setObjectName(QStringLiteral("zft-todo-list"));

    auto *board = new V2Item;
    board->setObjectName(QStringLiteral("zft-zvr-board"));
    V2Item *strip = kpis(m, figures, size.width());
    strip->setParentItem(board);
    strip->setPos(0, 0);
    // The lists start below the strip, so the strip must be built first for its height to be
    // known. On a very low board the remaining height is held at 0 and does not go negative.
    const qreal top = strip->size().height() + gap;
    const qreal height = std::max<qreal>(0, size.height() - top);
    // The space between the lists is gap + 1, and the rest is split three to one. With a width of
    // 1000 and a gap of 12, 987 is free: the shift list is 740.25 wide, the to-do list starts at
    // 753.25 and its 246.75 end exactly at 1000.
    const qreal free = std::max<qreal>(0, size.width() - (gap + 1));
    shiftList->setParentItem(board);
    shiftList->setPos(0, top);
    shiftList->resize({free * 0.75, height});
    todoList->setParentItem(board);
    todoList->setPos(free * 0.75 + gap + 1, top);
    todoList->resize({free * 0.25, height});
    board->resize(size);
    return board;
}

// ---- details

void ZvrFenloView::openShift(const zvr_fenlo::ZvrShift &given, int givenDay,
                             const QString &givenLabel)
{
    // The given values are a fallback. If the id is on the current page, row, day and label are
    // all replaced together, so a tap on an older row shows fresh data. A shift that has left the
    // page, or has no positive id, is shown as it was given.
    zvr_fenlo::ZvrShift row = given;
    int day = givenDay;
    QString label = givenLabel;
    const qint64 id = given.id;
    if (const std::optional<zvr_fenlo::FoundShift> found = findShift(id)) {
        row = found->row;
        day = found->day;
        label = found->label;
    }
    std::optional<zvr_fenlo::ZvrLive> live;
    // Uses the day found above, not the given one. A row drawn as tomorrow's that the current page
    // lists under index 0 therefore gets its live record.
    if (day == 0 && id >= 1) {
        const QHash<qint64, zvr_fenlo::ZvrLive> records = todayById();
        if (records.contains(id))
            live = records.value(id);
    }
    QList<zvr_fenlo::ZvrTodo> alerts;
    // Without this test, alerts that belong to no shift would match a row that has no id either,
    // since both may hold 0.
    if (id >= 1) {
        for (const zvr_fenlo::ZvrTodo &item : m_zvr.todo) {
            if (item.scheduleId == id)
                alerts << item;
        }
    }
    hold(zfb::kDetailHoldMs);

    const QString &code = row.code;
    VaduV2Info info;
    kjson::Object person;
    person["name"] = kjson::jstr(row.name);
    person["initial"] = kjson::jstr(row.initial);
    info.head.person = person;
    info.head.kicker =
        t(QStringLiteral("m_shift")) + (code.isEmpty() ? QString() : QStringLiteral(" · ") + code);
    info.head.title = row.name;
    QStringList lines{label, row.start + u'–' + row.end, row.site};
    // Drops the label or site if it is empty, so the head shows no blank line. The middle line
    // always has its dash and therefore stays even when both times are empty.
    lines.removeAll(QString());
    info.head.lines = lines;
    info.head.webUrl = m_monitor.zvrWeb;

    // Everything the body shows is taken now; the builder runs again on each build of the modal.
    const auto [confLabel, confTone] = conf(row, day);
    const QString stateText = live ? st(live->state) : confLabel;
    const QString stateToneName = live ? zfb::stateTone(live->state) : confTone;
    const QString contract = row.contract;
    const QString contractOwn = t(QStringLiteral("contract_") + contract);
    // Two lists in step: the text and the tone of an alert stand at the same index and must be
    // filled together, because the tags below read both by one index.
    QStringList alertTexts;
    QStringList alertTones;
    for (const zvr_fenlo::ZvrTodo &item : alerts) {
        alertTexts << t(QStringLiteral("a_") + item.type);
        alertTones << zfb::severityOf(item.severity).tone;
    }
    // The body's texts, looked up ahead because its builder does not capture the view. A key newly
    // used in the body must be added here too; otherwise text() finds nothing and the label is
    // empty.
    const QHash<QString, QString> texts{
        {QStringLiteral("m_timeline"), t(QStringLiteral("m_timeline"))},
        {QStringLiteral("m_departed"), t(QStringLiteral("m_departed"))},
        {QStringLiteral("m_checkin"), t(QStringLiteral("m_checkin"))},
        {QStringLiteral("m_lunch"), t(QStringLiteral("m_lunch"))},
        {QStringLiteral("m_checkout"), t(QStringLiteral("m_checkout"))},
        {QStringLiteral("m_results"), t(QStringLiteral("m_results"))},
        {QStringLiteral("approaches"), t(QStringLiteral("approaches"))},
        {QStringLiteral("conversations"), t(QStringLiteral("conversations"))},
        {QStringLiteral("applications"), t(QStringLiteral("applications"))},
        {QStringLiteral("hourly_label"), t(QStringLiteral("hourly_label"))},
        {QStringLiteral("m_shift"), t(QStringLiteral("m_shift"))},
        {QStringLiteral("c_state"), t(QStringLiteral("c_state"))},
        {QStringLiteral("m_site"), t(QStringLiteral("m_site"))},
        {QStringLiteral("m_service"), t(QStringLiteral("m_service"))},
        {QStringLiteral("m_contract"), t(QStringLiteral("m_contract"))},
        {QStringLiteral("m_alerts_shift"), t(QStringLiteral("m_alerts_shift"))},
    };
    QString counted;
    if (live) {
        const QString &at = live->inCounted;
        if (!at.isEmpty())
            counted = f(QStringLiteral("m_counted"), {{QStringLiteral("t"), at}});
    }
    // All captures are copies, so the open modal keeps showing the data it was opened with, even
    // after a new page has arrived.
    info.body = [live, row, texts, counted, stateText, stateToneName, contract, contractOwn,
                 alertTexts, alertTones](VaduModalKit &kit) {
        QList<VaduPart> parts;
        const auto text = [&texts](const char *key) { return texts.value(QLatin1String(key)); };
        // Timeline and results exist just for a shift with a live record. For the others the body
        // begins with the shift's facts.
        if (live) {
            const QString &lunchStart = live->lunchStart;
            const QString &lunchEnd = live->lunchEnd;
            // The start decides: "12:00" alone is shown while lunch goes on, and with an end it
            // becomes "12:00–13:00". An end without a start leaves the box empty.
            const QString lunch =
                lunchStart.isEmpty()
                    ? QString()
                    : lunchStart + (lunchEnd.isEmpty() ? QString() : u'–' + lunchEnd);
            struct Box {
                QString label;
                QString time;
                QString note;
            };
            const QList<Box> boxes{{text("m_departed"), live->departed, {}},
                                   {text("m_checkin"), live->in, counted},
                                   {text("m_lunch"), lunch, {}},
                                   {text("m_checkout"), live->out, {}}};
            parts << kit.sec(text("m_timeline"));
            parts << [boxes](QGraphicsItem *parent, QSizeF box) -> qreal {
                constexpr qreal kGap = 8;
                // Four cards and three gaps fill the width: 424 gives cards of 100 at 0, 108, 216
                // and 324. The divisor and the factor 3 belong to the four entries in boxes, so
                // another entry needs both changed.
                const qreal each = (box.width() - 3 * kGap) / 4;
                QList<V2Box *> items;
                qreal height = 0;
                for (const Box &entry : boxes) {
                    const bool has = !entry.time.isEmpty();
                    auto *card = new V2Box(parent);
                    card->setObjectName(QStringLiteral("zft-tl-box"));
                    card->fill = has ? QColor(zvr_fenlo_style::kTimelineFill)
                                     : QColor(zvr_fenlo_style::kTimelineEmptyFill);
                    card->border = has ? QColor(zvr_fenlo_style::kTimelineBorder)
                                       : QColor(zvr_fenlo_style::kTimelineEmptyBorder);
                    card->borderWidth = 1;
                    card->radius = 10;
                    card->centre = false;
                    card->padding = QMarginsF(10, 8, 10, 8);
                    auto *column = new V2Column;
                    column->add(new V2Text(entry.label, v2Style(12, 800, QColor(zfb::kSlate))));
                    auto *time = new V2Text(has ? entry.time : QStringLiteral("—"),
                                            v2Style(20, 900, QColor(zfb::kInk), true));
                    time->setObjectName(QStringLiteral("zft-tl-time"));
                    column->add(time, 2);
                    if (!entry.note.isEmpty())
                        column->add(new V2Text(entry.note, v2Style(11, 700, QColor(zfb::kSlate))),
                                    2);
                    card->setChild(column);
                    card->fit();
                    // The height of the tallest card is collected first, and the cards are placed
                    // in a second pass. The check-in card may have an extra note line, and all
                    // four should still end level.
                    height = std::max(height, card->size().height());
                    items << card;
                }
                for (int i = 0; i < items.size(); ++i) {
                    items[i]->setPos(i * (each + kGap), 0);
                    items[i]->resize({each, height});
                }
                return height;
            };
            const QString &last = live->hourlyLast;
            // Reads as done over expected with the last entry behind it: 5, 8 and "17:00" give
            // "5/8 (17:00)", and without a last entry just "5/8".
            const QString hourly =
                QString::number(live->hourly) + u'/' + QString::number(live->hourlyExpected) +
                (last.isEmpty() ? QString() : QStringLiteral(" (") + last + u')');
            parts << kit.sec(text("m_results"));
            parts << kit.facts(
                {{text("approaches"), factText(QString::number(live->approach))},
                 {text("conversations"), factText(QString::number(live->conversation))},
                 {text("applications"),
                  factText(QString::number(live->applications), QColor(zfb::kAppFact))},
                 {text("hourly_label"), factText(hourly)}});
        }
        parts << kit.sec(text("m_shift"));
        QList<VaduFact> facts;
        facts << VaduFact{text("c_state"),
                          [stateText, stateToneName](QGraphicsItem *parent, QSizeF) -> qreal {
                              V2Item *tag = v2Tag(stateText, stateToneName, 13, 999);
                              tag->setObjectName(QStringLiteral("zft-state-tag"));
                              tag->setParentItem(parent);
                              return tag->size().height();
                          }};
        // The site is always listed, with a dash if it is empty. Service and contract are left out
        // when empty, and a contract without a translated name shows its raw word.
        const QString &site = row.site;
        facts << VaduFact{text("m_site"), factText(site.isEmpty() ? QStringLiteral("—") : site),
                          true};
        if (const QString &service = row.service; !service.isEmpty())
            facts << VaduFact{text("m_service"), factText(service)};
        if (!contract.isEmpty())
            facts << VaduFact{text("m_contract"),
                              factText(contractOwn.isEmpty() ? contract : contractOwn)};
        parts << kit.facts(facts);
        if (!alertTexts.isEmpty()) {
            parts << kit.sec(text("m_alerts_shift"));
            parts << [alertTexts, alertTones](QGraphicsItem *parent, QSizeF box) -> qreal {
                QList<V2Item *> tags;
                for (int i = 0; i < alertTexts.size(); ++i) {
                    V2Item *tag = v2Tag(alertTexts[i], alertTones[i], 13, 999);
                    tag->setObjectName(QStringLiteral("zft-alert-tag"));
                    tags << tag;
                }
                return ops_parts::flow(parent, tags, box.width(), 6);
            };
        }
        return parts;
    };
    openModal(VaduModalRequest::info(std::move(info)));
}

void ZvrFenloView::openTodo(int index)
{
    const QList<zvr_fenlo::ZvrTodo> &todo = m_zvr.todo;
    // The index was taken when the row was built, and the list may have become shorter since.
    // Position 5 in a list that now has 3 alerts opens nothing.
    if (index < 0 || index >= todo.size())
        return;
    // A copy, so that the rest of the method does not depend on the list in m_zvr staying
    // unchanged.
    const zvr_fenlo::ZvrTodo item = todo[index];
    const qint64 scheduleId = item.scheduleId;
    // An alert whose shift is on the page opens the shift's detail, which lists the alert among
    // the shift's others. An alert without a shift id, or with a shift that is not listed, goes on
    // to its own detail below.
    if (const std::optional<zvr_fenlo::FoundShift> found = findShift(scheduleId)) {
        openShift(found->row, found->day, found->label);
        return;
    }
    // Reached just for the alert's own detail, as openShift() makes this call itself on the other
    // path.
    hold(zfb::kDetailHoldMs);
    const QString &severityWord = item.severity;
    const zfb::Severity severity = zfb::severityOf(severityWord);
    const QString &type = item.type;
    const QString own = t(QStringLiteral("a_") + type);
    VaduV2Info info;
    info.head.icon = fa(zfb::typeIcon(type, severity));
    info.head.accent = vaduTone(severity.tone).second;
    info.head.kicker = t(QStringLiteral("m_alert")) + QStringLiteral(" · ") +
                       t(QStringLiteral("sev_") + severityWord);
    info.head.title = own.isEmpty() ? type : own;
    QStringList lines{item.name, item.site};
    lines.removeAll(QString());
    info.head.lines = lines;
    info.head.webUrl = m_monitor.zvrWeb;

    QString when = item.at;
    if (when.isEmpty())
        when = (item.date.trimmed() + u' ' + item.time).trimmed();
    const QString staffLabel = t(QStringLiteral("c_staff"));
    const QString whenLabel = t(QStringLiteral("m_when"));
    const QString siteLabel = t(QStringLiteral("m_site"));
    const QString messageLabel = t(QStringLiteral("m_message"));
    const QString name = item.name;
    const QString site = item.site;
    const QString message = item.message;
    // Staff and time are always listed, while site and message appear just when they have text, so
    // the section heading for the message never stands over nothing.
    info.body = [=](VaduModalKit &kit) {
        QList<VaduPart> parts;
        QList<VaduFact> facts{{staffLabel, factText(name)}, {whenLabel, factText(when)}};
        if (!site.isEmpty())
            facts << VaduFact{siteLabel, factText(site), true};
        parts << kit.facts(facts);
        if (!message.isEmpty()) {
            parts << kit.sec(messageLabel);
            parts << modalBody(message, QStringLiteral("zft-message"));
        }
        return parts;
    };
    openModal(VaduModalRequest::info(std::move(info)));
}
