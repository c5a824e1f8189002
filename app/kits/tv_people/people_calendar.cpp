// The calendar board: the two-week grid beside today's and the coming events, and their sheets.
#include "kits/tv_people/ops_boards.h"
#include "kits/tv_people/people_boards.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"
#include "ui/theme/palette_table.h"

#include <QDate>

#include <cmath>

namespace people_calendar {

using people_style::calendar::kAmber;
using people_style::calendar::kAmberInk;
using people_style::calendar::kBlue;
using people_style::calendar::kChipRule;
using people_style::calendar::kGreen;
using people_style::calendar::kHalo;
using people_style::calendar::kHeadFill;
using people_style::calendar::kHeadFillDark;
using people_style::calendar::kRed;
using people_style::calendar::kRespFill;
using people_style::calendar::kRespRule;
using people_style::calendar::kViolet;

// The first two icons head the side lists of today's and the coming events, and the next two stand
// in when those lists are empty. The circle marks the pill of a live event, and the last two head
// the sheet of an event, the handshake for meetings and the calendar for every other type.
const VaduIcon kSun{0xF185};
const VaduIcon kForward{0xF04E};
const VaduIcon kMug{0xF7B6};
const VaduIcon kCalendarCheck{0xF274};
const VaduIcon kCircle{0xF111};
const VaduIcon kHandshake{0xF2B5};
const VaduIcon kCalendar{0xF133};

/// The avatar's record of someone taking part.
kjson::Object faceOf(const people_v2::CalendarPerson &person)
{
    // Both the overlapping stack in the lists and the chips in the event sheet build their avatars
    // from this record, so the same person looks alike in both. VaduAvatar takes it by pointer, so
    // callers keep the object in a local variable while they construct the avatar.
    kjson::Object face;
    face["name"] = kjson::jstr(person.name);
    face["photo"] = kjson::jstr(person.photo);
    face["initial"] = kjson::jstr(person.initial);
    return face;
}

/// The weekday names of the built-in table, Sunday first.
QStringList weekdays(const QString &lang)
{
    // The table is built once, on first use. It serves dates outside the loaded page, since days
    // on the page bring their own label in dowLabel.
    static const QHash<QString, QStringList> names{
        {"jp", {"日", "月", "火", "水", "木", "金", "土"}},
        {"pt", {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"}},
        {"en", {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {"tl", {"Lin", "Lun", "Mar", "Miy", "Huw", "Biy", "Sab"}}};
    // A language without a row falls back to English, so the result has seven names whatever lang
    // is.
    return names.value(lang, names.value(QStringLiteral("en")));
}

/// The grid: the weekday header over two weeks of cells made for their size, with the rules
/// between weeks and days.
class MonthGrid final : public V2Item {
public:
    using CellMaker = std::function<V2Item *(int index, QSizeF size)>;
    // The widgets arrive ready made, and the constructor only hangs them under one another: frame
    // in this item, header row in the frame, weekday texts in the header row. Day cells do not
    // exist until resize() runs, because their content depends on their height.
    MonthGrid(V2Box *frame, QList<V2Text *> heads, V2Box *headRow, QColor rule, CellMaker make)
        : m_frame(frame), m_heads(std::move(heads)), m_headRow(headRow), m_rule(rule),
          m_make(std::move(make))
    {
        setObjectName(QStringLiteral("tv-pv2-cal-month"));
        frame->setParentItem(this);
        headRow->setParentItem(frame);
        for (V2Text *head : m_heads)
            head->setParentItem(headRow);
    }
    void resize(QSizeF size) override
    {
        // Each resize discards the old cells and rules and asks the maker for fourteen new ones.
        // Stretching the old cells would not do, as the number of event lines a day shows is
        // worked out from its height when the cell is made. The lists are cleared straight after
        // the delete so that no dangling pointers remain for the next resize.
        setSize(size);
        m_frame->resize(size);
        qDeleteAll(m_cells);
        m_cells.clear();
        qDeleteAll(m_rules);
        m_rules.clear();
        // Seven columns leave six 1-px gaps for the rules. A width of 706 gives columns of 100
        // that start at 0, 101, 202 and so on, and the last runs from 606 to 706. The max keeps a
        // very narrow frame from producing negative widths.
        const qreal column = std::max<qreal>(0, (size.width() - 6) / 7);
        // The 10 px are 5 above and 5 below the weekday text, which matches the y of 5 given to
        // the heads further down. All heads share one style, so the first stands for the height of
        // the row.
        const qreal headHeight = (m_heads.isEmpty() ? 0 : m_heads.first()->size().height()) + 10;
        m_headRow->resize({size.width(), headHeight});
        for (int i = 0; i < m_heads.size(); ++i) {
            m_heads[i]->resize({column, m_heads[i]->size().height()});
            m_heads[i]->setPos(i * (column + 1), 5);
        }
        const qreal top = headHeight + 1;
        // One pixel is taken off for the rule between the two weeks. With a height of 431 and top
        // at 30, each week is 200 high: the first covers 30 to 230, the rule lies at 230 and the
        // second starts at 231.
        const qreal week = std::max<qreal>(0, (size.height() - top - 1) / 2);
        for (int w = 0; w < 2; ++w) {
            for (int d = 0; d < 7; ++d) {
                const QSizeF cellSize(column, week);
                // The index runs from 0 to 13, row by row, and is the same index into the list of
                // days and into the cursor comparison in month().
                V2Item *cell = m_make(w * 7 + d, cellSize);
                cell->setParentItem(m_frame);
                cell->setPos(d * (column + 1), top + w * (week + 1));
                m_cells.append(cell);
            }
        }
        // The rule between the weeks and those between the days.
        addRule({0, top + week, size.width(), 1});
        // Each vertical rule sits in the pixel just left of column d, so with columns of 100 the
        // first is at x 100. Its height of 2 * week + 1 carries it across the rule between the
        // weeks.
        for (int d = 1; d < 7; ++d)
            addRule({d * (column + 1) - 1, top, 1, 2 * week + 1});
    }

private:
    void addRule(const QRectF &box)
    {
        auto *rule = new V2Box(m_frame);
        rule->fill = m_rule;
        rule->resize(box.size());
        rule->setPos(box.topLeft());
        // The rules are siblings of the cells, so the higher z value keeps them visible above the
        // cell backgrounds whatever the order of creation.
        rule->setZValue(10);
        m_rules.append(rule);
    }

    V2Box *m_frame;
    QList<V2Text *> m_heads;
    V2Box *m_headRow;
    QColor m_rule;
    CellMaker m_make;
    QList<V2Item *> m_cells;
    QList<V2Box *> m_rules;
};

/// Avatars overlapping by 8 px, then "+N" for the others.
class AvatarStack final : public V2Item {
public:
    // The caller passes at least one person: calLine() leaves the stack out when the list is
    // empty, and the width formula below counts on a first avatar.
    AvatarStack(const QList<people_v2::CalendarPerson> &people, qreal side, V2TextStyle more)
    {
        setObjectName(QStringLiteral("tv-pv2-cal-stack"));
        const qsizetype shown = std::min<qsizetype>(4, people.size());
        VaduAvatar::Options options;
        options.ring = QColor::fromRgba(kHalo);
        for (qsizetype i = 0; i < shown; ++i) {
            const kjson::Object face = faceOf(people[i]);
            auto *avatar = new VaduAvatar(&face, side, options, this);
            avatar->setPos(qreal(i) * (side - 8), 0);
        }
        // The first avatar takes its full side and each further one adds side - 8. Four avatars of
        // 40 px give 3 * 32 + 40 = 136.
        qreal width = qreal(shown - 1) * (side - 8) + side;
        if (people.size() > 4) {
            auto *text =
                new V2Text(QStringLiteral("+") + QString::number(people.size() - 4), more, this);
            text->setObjectName(QStringLiteral("tv-pv2-cal-more-people"));
            // The counter gets 26 px to the right of the avatars and is aligned to their far edge.
            // Six people at 40 px show four faces and "+2", and the stack becomes 162 wide.
            width += 26;
            text->setPos(width - text->size().width(), (side - text->size().height()) / 2);
        }
        setSize({width, side});
    }
    // The size follows from the people alone, so a layout that offers another size changes nothing
    // here.
    void resize(QSizeF) override {}
};

} // namespace people_calendar

namespace pcal = people_calendar;

// ---- labels

QColor PeopleCalendarBoard::typeColor(const QString &type)
{
    // An event's type is a category, not a state: a palette by name.
    static constexpr KPaletteRow<QRgb> kTypes[] = {
        {u"meeting", pcal::kViolet},
        {u"absence", pcal::kAmber},
    };
    // Types without a row in the table, including an empty one, get blue. typeLabel() treats the
    // same types as a plain event, so colour and wording agree.
    return QColor::fromRgba(kPaletteOf(kTypes, type, pcal::kBlue));
}

QString PeopleCalendarBoard::typeLabel(const people_v2::CalendarEvent &event) const
{
    const QString &type = event.type;
    if (type == QLatin1String("meeting"))
        return m_view.t(QStringLiteral("cal_meeting"));
    if (type == QLatin1String("absence"))
        return m_view.t(QStringLiteral("cal_absence"));
    return m_view.t(QStringLiteral("cal_event"));
}

QString PeopleCalendarBoard::timeOf(const people_v2::CalendarEvent &event) const
{
    // An all-day event ignores start and end even if they are filled in. Otherwise a missing end
    // gives the start alone, as in "09:00", while both give "09:00–10:30".
    if (event.allDay)
        return m_view.t(QStringLiteral("cal_all_day"));
    QString out = event.start;
    if (!event.end.isEmpty())
        out += QStringLiteral("–") + event.end;
    return out;
}

QString PeopleCalendarBoard::dayLabel(const QString &date) const
{
    // From an ISO date such as "2024-03-09" the year and its dash are cut, leaving "03-09", and
    // the remaining dash becomes a slash: "03/09". A string shorter than ten characters is kept as
    // it is.
    QString shortDate = date;
    if (date.size() >= 10) {
        shortDate = date.mid(5);
        const qsizetype dash = shortDate.indexOf(QLatin1Char('-'));
        if (dash >= 0)
            shortDate[dash] = QLatin1Char('/');
    }
    // A day on the loaded page supplies its own weekday label, so the text matches the header of
    // the grid. Coming events can lie beyond the two weeks, and for those the weekday is computed
    // below.
    for (const people_v2::CalendarDay &day : m_view.calendarPage().days) {
        if (day.date == date)
            return shortDate + QStringLiteral(" (") + day.dowLabel + QLatin1Char(')');
    }
    // A date that cannot be parsed is still shown, just without a weekday.
    const QDate parsed = QDate::fromString(date, Qt::ISODate);
    if (!parsed.isValid())
        return shortDate;
    // Qt counts Monday as 1 and Sunday as 7, while the name table starts with Sunday. The
    // remainder by 7 turns Sunday into 0 and leaves the other days unchanged.
    return shortDate + QStringLiteral(" (") +
           pcal::weekdays(m_view.lang()).value(parsed.dayOfWeek() % 7) + QLatin1Char(')');
}

QList<people_v2::CalendarDay> PeopleCalendarBoard::days() const
{
    // At most fourteen days are returned. A shorter page yields a shorter list, so month() checks
    // the length before it indexes.
    return m_view.calendarPage().days.mid(0, 14);
}

qreal PeopleCalendarBoard::dayNumberSize(const VaduMetrics &m)
{
    // This size drives the badge, the height of the cell's head and, through it, the room left for
    // events. dayCell() and fitLines() both call this method so that they reckon with the same
    // value.
    return VaduMetrics::clamp(13.6, m.vw(1), 18.4);
}

std::pair<int, bool> PeopleCalendarBoard::fitLines(const VaduMetrics &m, qreal height, int events)
{
    // The result is the number of event lines to draw and whether a "more" line follows. It has to
    // repeat the measures of dayCell() and evLine(): change a padding or line height there and the
    // sums here must change too, or lines run over the edge or leave a gap.
    const qreal d = dayNumberSize(m);
    // Subtracted are 4 px above the head, the head of 1.9 times the number size, 3 px between head
    // and events, and 3 px at the bottom.
    const qreal room = height - 4 - 3 - 1.9 * d - 3;
    const qreal line = 1.35 * m.fsS() + 4;
    const qreal more = 1.3 * m.fsXs() + 2;
    const int fit = std::max(0, int(std::floor(room / line)));
    if (events <= fit)
        return {events, false};
    // Once events are left over, the "more" line needs room first. In the example (159.6 - 17.6) /
    // 22.9 still gives six, so eight events show six lines and a remainder of two.
    return {std::max(0, int(std::floor((room - more) / line))), true};
}

// ---- cells and lines

V2Item *PeopleCalendarBoard::evLine(const VaduMetrics &m, const people_v2::CalendarEvent &event,
                                    const QString &cellDate)
{
    const PeoplePalette &c = m_view.c();
    const bool live = event.live;
    const bool allDay = event.allDay;
    const QString &date = event.date;
    // A timed event counts as a single-day event only when its end date equals its date. Spanning
    // events are drawn as a solid bar in the type colour with a white title, and single-day ones
    // as dot, time and title on a clear ground. Being live overrides both looks with red on a soft
    // red ground, and also gives a spanning event its dot.
    const bool spanning = allDay || date != event.endDate;
    const bool startsHere = !allDay && date == cellDate;
    const QColor type = typeColor(event.type);
    const QColor red = QColor::fromRgba(pcal::kRed);
    auto *strip = new V2Strip;
    if (!spanning || live) {
        auto *dot = new V2Box;
        dot->fill = live ? red : type;
        dot->radius = 4;
        dot->minSize = {8, 8};
        dot->fit();
        dot->setObjectName(QStringLiteral("tv-pv2-cal-dot"));
        strip->add(dot);
        strip->space(5);
    }
    // The start time appears only in the cell of the day the event begins, and not on bars, where
    // it would be read as the time for each day covered.
    if (startsHere && !spanning) {
        V2TextStyle timeStyle = people_v2::style(m.fsS(), live ? red : c.timeInk, 900, true);
        timeStyle.lineHeight = 1.35;
        auto *time = new V2Text(event.start, timeStyle);
        time->setObjectName(QStringLiteral("tv-pv2-cal-time"));
        strip->add(time);
        strip->space(5);
    }
    V2TextStyle titleStyle =
        people_v2::style(m.fsS(), live ? red : (spanning ? QColor(Qt::white) : c.ink), 700);
    // This factor, here and in the time style, is the 1.35 that fitLines() and dayCell() use for
    // the height of a line.
    titleStyle.lineHeight = 1.35;
    auto *title = new V2Text(event.title, titleStyle);
    // The title takes the width that dot and time leave over.
    title->flex = 1;
    title->setObjectName(QStringLiteral("tv-pv2-cal-title"));
    strip->add(title);
    strip->flex = 1;
    auto *box = new V2Box;
    box->fill = live ? c.redSoft : (spanning ? type : QColor(Qt::transparent));
    box->radius = 6;
    box->padding = QMarginsF(4, 1, 4, 1);
    box->centre = false;
    box->setChild(strip);
    box->flex = 1;
    box->setObjectName(QStringLiteral("tv-pv2-cal-event"));
    // The outer box exists for the 2 px below the event. Together with the 1 px of padding above
    // and below the text inside the coloured box, it makes up the 4 px that the line height in
    // fitLines() adds to the text.
    auto *margin = new V2Box;
    margin->padding = QMarginsF(0, 0, 0, 2);
    margin->centre = false;
    margin->setChild(box);
    return margin;
}

V2Item *PeopleCalendarBoard::dayCell(const VaduMetrics &m, const people_v2::CalendarDay &day,
                                     bool selected, bool first, QSizeF size)
{
    const PeoplePalette &c = m_view.c();
    const qint64 dow = day.dow;
    const QString &holiday = day.holiday;
    const bool today = day.today;
    const bool off = dow == 0 || !holiday.isEmpty();
    QColor background = c.surface;
    QColor number = c.ink;
    // The order decides when several apply: today wins over a day off, and a day off over
    // Saturday. A holiday on a Saturday is therefore red rather than blue, and today keeps its own
    // colours even on a Sunday.
    if (today) {
        background = c.todayDay;
        number = Qt::white;
    } else if (off) {
        background = c.offDay;
        number = QColor::fromRgba(pcal::kRed);
    } else if (dow == 6) {
        background = c.satDay;
        number = QColor::fromRgba(pcal::kBlue);
    }
    auto *cell = new V2Box;
    cell->fill = background;
    cell->centre = false;
    cell->setObjectName(QStringLiteral("tv-pv2-cal-day"));
    cell->resize(size);

    const qreal d = dayNumberSize(m);
    auto *head = new V2Strip(cell);
    auto *badge = new V2Box;
    badge->fill = today ? QColor::fromRgba(pcal::kBlue) : QColor(Qt::transparent);
    // The badge is a square with a radius of half its side, hence a circle. It is made for all
    // days and merely left transparent on those other than today, so that the numbers line up.
    badge->minSize = {1.9 * d, 1.9 * d};
    badge->radius = 0.95 * d;
    auto *dayNumber = new V2Text(QString::number(day.day), people_v2::style(d, number, 900, true));
    dayNumber->setObjectName(QStringLiteral("tv-pv2-cal-number"));
    badge->setChild(dayNumber);
    badge->setObjectName(QStringLiteral("tv-pv2-cal-badge"));
    head->add(badge);
    const qint64 dayOfMonth = day.day;
    // The month is written out in the first cell of the grid and wherever a new month begins. If
    // the grid starts on 24 June, that cell also reads "6/24", and the cell of 1 July reads "7/1".
    if (dayOfMonth == 1 || first) {
        auto *md =
            new V2Text(QString::number(day.month) + QLatin1Char('/') + QString::number(dayOfMonth),
                       people_v2::style(m.fsXs(), c.muted, 800));
        md->setObjectName(QStringLiteral("tv-pv2-cal-md"));
        head->add(md, 6);
    }
    const QString &workday = day.workday;
    // Only one note fits beside the number, and the holiday name comes first. The workday note is
    // limited to weekends on frames wider than 1300, where there is room for it.
    if (!holiday.isEmpty()) {
        auto *label =
            new V2Text(holiday, people_v2::style(m.fsXs(), QColor::fromRgba(pcal::kRed), 900));
        label->setShrink(true);
        label->flex = 1;
        label->loose = true;
        label->setObjectName(QStringLiteral("tv-pv2-cal-holiday"));
        head->add(label, 6);
    } else if (!workday.isEmpty() && (dow == 0 || dow == 6) && m.w > 1300) {
        auto *label =
            new V2Text(workday, people_v2::style(m.fsXs(), QColor::fromRgba(pcal::kGreen), 900));
        label->flex = 1;
        label->loose = true;
        label->setObjectName(QStringLiteral("tv-pv2-cal-workday"));
        head->add(label, 6);
    }
    // The content keeps 5 px clear on the left and right. A cell narrower than that gets a width
    // of zero instead of a negative one.
    const qreal inner = std::max<qreal>(0, size.width() - 10);
    head->resize({inner, 1.9 * d});
    head->setPos(5, 4);

    // The events that fit, counted from the heights before any line is made.
    const QList<people_v2::CalendarEvent> &events = day.events;
    const auto [shown, more] = fitLines(m, size.height(), int(events.size()));
    // This start and the step below mirror the sums in fitLines(), which is why the loop needs no
    // check of its own against the bottom edge.
    qreal y = 4 + 1.9 * d + 3;
    const qreal line = 1.35 * m.fsS() + 4;
    const QString &date = day.date;
    for (int i = 0; i < shown; ++i) {
        V2Item *item = evLine(m, events[i], date);
        item->setParentItem(cell);
        item->resize({inner, item->size().height()});
        item->setPos(5, y);
        y += line;
    }
    if (more) {
        V2Text *label =
            people_v2::line(m_view.fmt(QStringLiteral("cal_more"), qint64(events.size() - shown)),
                            m.fsXs(), QColor::fromRgba(pcal::kBlue), 900);
        label->setObjectName(QStringLiteral("tv-pv2-cal-more"));
        label->setParentItem(cell);
        // The label starts at 9, which is the 5 px of the cell plus the 4 px of padding inside an
        // event box, so it lines up with the event contents. It gives up the same 4 px on the
        // right.
        label->resize({std::max<qreal>(0, inner - 8), label->size().height()});
        label->setPos(9, y);
    }

    // The cover lies above the head and the event lines, so that ring and fade apply to the whole
    // cell. It accepts no mouse buttons, which lets a tap pass through to the cell and its
    // handler.
    auto *cover = new V2Box(cell);
    cover->setZValue(5);
    cover->setAcceptedMouseButtons(Qt::NoButton);
    // The ring has priority over the fade, so a past day under the cursor is framed and stays at
    // full strength. The fade is the surface colour at half opacity laid over everything in the
    // cell.
    if (selected || today) {
        cover->border = QColor::fromRgba(pcal::kBlue);
        cover->borderWidth = 3;
        cover->setObjectName(QStringLiteral("tv-pv2-cal-ring"));
    } else if (day.past) {
        QColor fade = c.surface;
        fade.setAlphaF(0.5);
        cover->fill = fade;
        cover->setObjectName(QStringLiteral("tv-pv2-cal-fade"));
    }
    cover->resize(size);
    QPointer<PeopleV2View> view(&m_view);
    cell->setOnTap(people_v2::opener(view, &PeopleCalendarBoard::openDay, day));
    return cell;
}

V2Item *PeopleCalendarBoard::month(const VaduMetrics &m)
{
    const QList<people_v2::CalendarDay> shown = days();
    // Everything below indexes fourteen days, so a shorter page gives an empty item, and the
    // "month" block is not laid out in that case.
    if (shown.size() < 14)
        return new V2Item;
    QPointer<PeopleV2View> view(&m_view);
    // The weeks are the lines of the block "month", one cell a day, always on one page.
    QList<V2Line> weeks;
    for (int w = 0; w < 2; ++w) {
        V2Line line;
        // The height is nominal: with a limit of a thousand million in layout(), two lines of
        // height 1 cannot fill a page.
        line.height = 1;
        for (int d = 0; d < 7; ++d) {
            const people_v2::CalendarDay day = shown[w * 7 + d];
            line.cells.append(people_v2::opener(view, &PeopleCalendarBoard::openDay, day));
        }
        // These lines only tell the block which cells exist and what each one opens. The visible
        // cells come from MonthGrid, so the builder returns an empty item.
        line.builder = [](std::optional<int>, QSizeF, QGraphicsItem *) -> QGraphicsItem * {
            return new V2Item;
        };
        weeks.append(std::move(line));
    }
    m_view.block(QStringLiteral("month")).layout(weeks, 1'000'000'000);

    const PeoplePalette &c = m_view.c();
    auto *frame = new V2Box;
    frame->fill = c.surface;
    frame->border = c.line;
    frame->borderWidth = 1;
    frame->radius = 12;
    frame->centre = false;
    frame->setClip(true);
    auto *headRow = new V2Box;
    headRow->fill = QColor::fromRgba(m_view.dark() ? pcal::kHeadFillDark : pcal::kHeadFill);
    headRow->bottomRule = c.line;
    QList<V2Text *> heads;
    for (int d = 0; d < 7; ++d) {
        // The header takes names and colours from the first seven days of the data, so it stays
        // right whichever weekday the page starts on.
        const qint64 dow = shown[d].dow;
        const QColor color = dow == 0   ? QColor::fromRgba(pcal::kRed)
                             : dow == 6 ? QColor::fromRgba(pcal::kBlue)
                                        : c.sub;
        V2Text *head = people_v2::line(shown[d].dowLabel, m.fsS(), color, 900, Qt::AlignHCenter);
        head->setObjectName(QStringLiteral("tv-pv2-cal-dow"));
        heads.append(head);
    }
    const std::optional<V2Cursor> &cursor = m_view.cursor();
    std::optional<std::pair<int, int>> selected;
    if (cursor && cursor->block == QLatin1String("month"))
        selected = std::pair{cursor->line, cursor->cell};
    // MonthGrid keeps the maker and calls it on each resize, long after this method has returned.
    // It therefore captures copies, and builds a fresh board from the guarded view instead of
    // using this one.
    const VaduMetrics metrics = m;
    return new pcal::MonthGrid(
        frame, heads, headRow, c.line,
        [view, metrics, shown, selected](int index, QSizeF size) -> V2Item * {
            if (!view)
                return new V2Item;
            const bool isSelected = selected && selected->first * 7 + selected->second == index;
            return PeopleCalendarBoard(*view).dayCell(metrics, shown[index], isSelected, index == 0,
                                                      size);
        });
}

V2Item *PeopleCalendarBoard::calLine(const VaduMetrics &m, const people_v2::CalendarEvent &event,
                                     bool dateLeads, bool selected)
{
    const PeoplePalette &c = m_view.c();
    const bool live = event.live;
    const QString &type = event.type;
    const QString time = timeOf(event);
    // The list of coming events leads with the date and puts the time below it. In today's list
    // the date would repeat itself, so the time leads and the type stands below.
    V2Text *first = people_v2::line(dateLeads ? dayLabel(event.date) : time, m.fs(), c.ink, 900);
    first->setObjectName(QStringLiteral("tv-pv2-cal-lead"));
    V2Text *second = people_v2::line(dateLeads ? time : typeLabel(event), m.fsXs(), c.muted, 800);
    auto *left = new V2Column;
    left->stretch = true;
    left->add(first);
    left->add(second);

    V2Text *title = people_v2::line(event.title, m.fs(), c.ink, 800);
    title->setObjectName(QStringLiteral("tv-pv2-cal-line-title"));
    QStringList parts;
    for (const QString *part : {&event.where, &event.owner, &event.client}) {
        // The comparison is between addresses: it asks whether the loop has reached the owner
        // field, not whether two texts are equal. Meetings leave the owner out of this line.
        if (part == &event.owner && type == QLatin1String("meeting"))
            continue;
        if (!part->isEmpty())
            parts << *part;
    }
    V2Text *meta =
        people_v2::line(parts.isEmpty() ? QStringLiteral("—") : parts.join(QStringLiteral(" · ")),
                        m.fsS(), c.muted, 600);

    auto *strip = new V2Strip;
    auto *leftBox = new V2Box;
    leftBox->centre = false;
    // The minimum width lets the titles of successive rows start at the same place.
    leftBox->minSize = {VaduMetrics::clamp(104, m.vw(8.4), 150), 0};
    leftBox->setChild(left);
    leftBox->fit();
    left->resize({leftBox->size().width(), left->size().height()});
    strip->add(leftBox);
    strip->add(m_blocks.main(title, meta), 8);
    const QList<people_v2::CalendarPerson> &people = event.people;
    if (!people.isEmpty()) {
        strip->add(
            new pcal::AvatarStack(people, 0.82 * m.av(), people_v2::style(m.fsXs(), c.muted, 900)),
            8);
        strip->space(8);
    } else {
        strip->space(8);
    }
    // The pill starts as a plain event in blue and the first matching case replaces it. Live
    // outranks soon, and both outrank the type, so a meeting about to begin shows its minutes in
    // amber and not the violet meeting pill.
    QString label = typeLabel(event);
    KToneColors tone = kToneOn(QColor::fromRgba(pcal::kBlue), c.blueSoft);
    std::optional<VaduIcon> icon;
    if (live) {
        label = m_view.t(QStringLiteral("cal_live"));
        tone = kToneOn(Qt::white, QColor::fromRgba(pcal::kRed));
        icon = pcal::kCircle;
    } else if (event.soon) {
        label = m_view.fmt(QStringLiteral("cal_in_min"), event.inMin);
        tone = kToneOn(QColor::fromRgba(pcal::kAmberInk), c.amberSoft);
    } else if (type == QLatin1String("meeting")) {
        tone = kToneOn(QColor::fromRgba(pcal::kViolet), c.violetSoft);
    } else if (type == QLatin1String("absence")) {
        tone = kToneOn(QColor::fromRgba(pcal::kAmberInk), c.amberSoft);
    }
    V2Item *pill = m_blocks.pill(m, label, tone, icon);
    pill->setObjectName(QStringLiteral("tv-pv2-cal-pill"));
    strip->add(pill);
    strip->flex = 1;

    PeopleBlocks::RowArgs row;
    row.cells = strip;
    row.selected = selected;
    row.edge = live ? QColor::fromRgba(pcal::kRed) : typeColor(type);
    if (live) {
        V2Box::Gradient wash;
        wash.from = c.liveRow;
        wash.to = c.surface;
        wash.begin = {-1, 0};
        // On a scale from -1 to 1 this end point is -0.1, which is 45 percent of the way across.
        // The tint of a live row thus fades out before the middle.
        wash.end = {-1 + 2 * 0.45, 0};
        row.gradient = wash;
    }
    return m_blocks.openingRow(std::move(row), &PeopleCalendarBoard::openItem, event);
}

// ---- board

V2Item *PeopleCalendarBoard::calendar(const VaduMetrics &m)
{
    const people_v2::CalendarPage &page = m_view.calendarPage();
    QPointer<PeopleV2View> view(&m_view);
    // The helper itself runs at once, so it may use this board. The lines closure it stores in the
    // arguments can run later and so holds only the guarded view and copies.
    const auto listBlock = [this, view, m](const char *id, const char *title,
                                           const QList<people_v2::CalendarEvent> &events,
                                           qsizetype ids, VaduIcon icon, const char *empty,
                                           VaduIcon emptyIcon, bool dateLeads) {
        PeopleBlocks::BlockArgs args;
        args.id = QLatin1String(id);
        args.title = m_view.t(QLatin1String(title));
        args.icon = icon;
        // The count comes from the page's own total and not from the number of events passed in,
        // so the two may differ.
        args.count = qint64(ids);
        args.empty = m_view.t(QLatin1String(empty));
        args.emptyIcon = emptyIcon;
        args.lines = [view, m, events, dateLeads](qreal) {
            QList<V2Line> lines;
            if (!view)
                return lines;
            for (const people_v2::CalendarEvent &event : events) {
                V2Line line;
                line.height = m.row();
                line.cells = {people_v2::opener(view, &PeopleCalendarBoard::openItem, event)};
                line.builder = [view, m, event, dateLeads](std::optional<int> cell, QSizeF,
                                                           QGraphicsItem *) -> QGraphicsItem * {
                    if (!view)
                        return new V2Item;
                    // Each row has a single cell. The comparison is true only when the optional
                    // holds 0; an empty optional compares unequal, which leaves the row
                    // unselected.
                    return PeopleCalendarBoard(*view).calLine(m, event, dateLeads, cell == 0);
                };
                lines.append(std::move(line));
            }
            return lines;
        };
        return m_blocks.block(m, std::move(args));
    };
    V2Item *side =
        m_blocks.side({{1.0, listBlock("today", "cal_today", page.today, page.todayIds, pcal::kSun,
                                       "cal_empty_today", pcal::kMug, false)},
                       {1.0, listBlock("next", "cal_next", page.next, page.nextIds, pcal::kForward,
                                       "cal_empty_next", pcal::kCalendarCheck, true)}});
    return m_blocks.grid(month(m), side);
}

// ---- sheets

void PeopleCalendarBoard::openDay(const people_v2::CalendarDay &day)
{
    // The sheet's head expects a person, so the day number is passed as both name and initial and
    // appears where a face would be.
    const QString number = QString::number(day.day);
    kjson::Object face;
    face["name"] = kjson::jstr(number);
    face["initial"] = kjson::jstr(number);
    VaduV2Head head;
    head.person = face;
    head.accent = QColor::fromRgba(pcal::kBlue);
    head.kicker = m_view.t(QStringLiteral("cal_m_day"));
    head.title = dayLabel(day.date);
    head.lines = {day.holiday.isEmpty() ? day.workday : day.holiday};
    const QList<people_v2::CalendarEvent> events = day.events;
    // The text and the flag are settled now, because the closure below must be able to show them
    // even when the view no longer exists.
    const bool none = day.ids == 0;
    const QString noneText = m_view.t(QStringLiteral("cal_m_none"));
    QPointer<PeopleV2View> view(&m_view);
    m_blocks.info(std::move(head), [view, events, none, noneText](VaduModalKit &) {
        QList<VaduPart> parts;
        if (none)
            parts << PeopleBlocks::mempty(noneText);
        if (!view)
            return parts;
        PeopleCalendarBoard board(*view);
        for (const people_v2::CalendarEvent &event : events) {
            PeopleBlocks::ItemArgs item;
            const QString time = board.timeOf(event);
            item.lead = [time]() -> V2Item * {
                auto *text = new V2Text(
                    time,
                    people_v2::style(16, QColor::fromRgba(people_colors::kSheetValue), 900, true));
                text->setObjectName(QStringLiteral("tv-pv2-cal-sheet-time"));
                auto *box = new V2Box;
                box->centre = false;
                // A fixed minimum width puts the titles of the day's events in one column, whether
                // the lead is a single time or a range.
                box->minSize = {120, 0};
                box->setChild(text);
                box->fit();
                return box;
            };
            item.title = event.title;
            QStringList trailing{board.typeLabel(event)};
            if (!event.where.isEmpty())
                trailing << event.where;
            // An empty type label would otherwise leave a separator with nothing before it.
            trailing.removeAll(QString());
            item.trailing = trailing.join(QStringLiteral(" · "));
            item.edge = typeColor(event.type);
            item.onTap = [view, event] {
                if (!view)
                    return;
                // The day's sheet is closed first, so that closeModal() acts on it and not on the
                // event's sheet opened next.
                view->closeModal();
                PeopleCalendarBoard(*view).openItem(event);
            };
            parts << PeopleBlocks::mitem(std::move(item));
        }
        return parts;
    });
}

void PeopleCalendarBoard::openItem(const people_v2::CalendarEvent &event)
{
    const QString &type = event.type;
    const bool meeting = type == QLatin1String("meeting");
    const QString date = dayLabel(event.date);
    const QString time = timeOf(event);
    VaduV2Head head;
    head.icon = meeting ? pcal::kHandshake : pcal::kCalendar;
    head.accent = typeColor(type);
    head.kicker = typeLabel(event);
    if (event.live)
        head.kicker += QStringLiteral(" · ") + m_view.t(QStringLiteral("cal_live"));
    head.title = event.title;
    head.lines = {date + QStringLiteral(" · ") + time};

    // This helper uses the board and is called only while the method runs. Boards are often
    // temporaries, as in dayCell's maker and the sheet of a day, so the closure below receives
    // finished texts instead.
    const auto t = [this](const char *key) { return m_view.t(QLatin1String(key)); };
    QList<PeopleBlocks::Fact> facts{
        {t("cal_m_when"), PeopleBlocks::fv(date + QLatin1Char(' ') + time), true}};
    // Meetings list room, mode and client. One without a client is labelled as internal and
    // carries a tick in place of a name. Other types list place and owner.
    if (meeting) {
        const QString &client = event.client;
        facts << PeopleBlocks::Fact{t("cal_m_room"), PeopleBlocks::fv(event.where)}
              << PeopleBlocks::Fact{t("cal_m_mode"), PeopleBlocks::fv(event.mode)}
              << PeopleBlocks::Fact{
                     t(client.isEmpty() ? "cal_m_internal" : "cal_m_client"),
                     PeopleBlocks::fv(client.isEmpty() ? QStringLiteral("✓") : client), true};
    } else {
        facts << PeopleBlocks::Fact{t("cal_m_where"), PeopleBlocks::fv(event.where)}
              << PeopleBlocks::Fact{t("cal_m_who"), PeopleBlocks::fv(event.owner)};
    }
    const QList<people_v2::CalendarPerson> people = event.people;
    const QString text = event.desc;
    const QString peopleHeading = t("cal_m_people");
    const QString descHeading = t("cal_m_desc");
    m_blocks.info(std::move(head), [facts, people, text, peopleHeading,
                                    descHeading](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts)};
        if (!people.isEmpty()) {
            parts << PeopleBlocks::mh(peopleHeading);
            // This part places the chips itself, left to right with wrapping, and returns the
            // height it used so that the sheet can put the next part below.
            parts << [people](QGraphicsItem *parent, QSizeF box) -> qreal {
                qreal x = 0;
                qreal y = 0;
                qreal line = 0;
                for (const people_v2::CalendarPerson &who : people) {
                    const bool resp = who.resp;
                    const kjson::Object face = pcal::faceOf(who);
                    auto *strip = new V2Strip;
                    VaduAvatar::Options options;
                    options.ring = QColor::fromRgba(pcal::kHalo);
                    strip->add(new V2Wrap(new VaduAvatar(&face, 34, options)));
                    strip->add(
                        new V2Text(who.name,
                                   people_v2::style(
                                       15, QColor::fromRgba(people_colors::kSheetValue), 800)),
                        8);
                    auto *chip = new V2Box(parent);
                    chip->padding = QMarginsF(4, 4, 12, 4);
                    chip->border = QColor::fromRgba(resp ? pcal::kRespRule : pcal::kChipRule);
                    chip->borderWidth = 1;
                    chip->fill = resp ? QColor::fromRgba(pcal::kRespFill) : QColor(Qt::transparent);
                    chip->setChild(strip);
                    // Half the height gives fully round ends. The height is known only after
                    // setChild(), since it comes from the strip inside.
                    chip->radius = chip->size().height() / 2;
                    chip->setObjectName(QStringLiteral("tv-pv2-cal-person"));
                    const qreal width = chip->size().width();
                    // In a box 400 wide, chips of 150 go to x 0 and 160; the third would reach 470
                    // and moves to the next row. The test on x keeps a chip wider than the box
                    // from leaving an empty row before it, and the half pixel absorbs rounding.
                    if (x > 0 && x + width > box.width() + 0.5) {
                        x = 0;
                        y += line + 10;
                        line = 0;
                    }
                    chip->setPos(x, y);
                    x += width + 10;
                    line = std::max(line, chip->size().height());
                }
                // y is the top of the last row, so its height is added. Two rows of chips 40 high
                // return 50 + 40 = 90.
                return y + line;
            };
        }
        if (!text.isEmpty())
            parts << PeopleBlocks::mh(descHeading) << PeopleOpsBoards::desc(text);
        return parts;
    });
}
