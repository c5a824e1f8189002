/*
 * Builds a calendar screen from fixed data: a toolbar above a calendar body, both filled from the
 * same labels, view and anchor date. The helpers at the top make the items, the day marks and the
 * year's counts once, in the constructor. After that each change of view or date, whether from the
 * toolbar, a tapped day or month, or a resize across the legend's threshold, goes through
 * showPeriod, which stores the new state and hands fresh inputs to both children. The clock is
 * never read, so the page shows the same day and time on each run.
 */
#include "kits/calendar/calendar.h"

#include "core/session.h"
#include "ui/theme/roles.h"

#include <QVBoxLayout>

namespace {

// The items of the anchor week are placed by offsets from this Sunday, so addDays(1) is Monday 29
// April.
const QDate kSunday(2024, 4, 28);
// Three days after kSunday. Move the two dates together, since spring() places most of the week
// from kSunday but one task directly on today.
const QDate kToday(2024, 5, 1);
// Compared with the page's own width in resizeEvent: at 519 the legend loses its texts, at 520 it
// keeps them.
constexpr int kCompactLegendWidth = 520;

// Makes a timed item that starts and ends on the same day. The title doubles as the id, so two
// items with one title would share an id. Callers change the returned copy for what the parameters
// can't express, such as a later end day, a task or a visitor count.
KCalItem entry(const QString &title, QDate day, QTime from, QTime to, const char *accent,
               const char *scope = "internal")
{
    KCalItem item;
    item.id = title;
    item.title = title;
    item.start = QDateTime(day, from);
    item.end = QDateTime(day, to);
    item.timed = true;
    item.accent = QColor(QLatin1String(accent));
    item.scope = QLatin1String(scope);
    item.icon = QStringLiteral("fa-solid fa-calendar-day");
    return item;
}

/// An item over whole days, from `first` to `last`.
KCalItem days(const QString &title, QDate first, QDate last, const char *accent,
              const char *scope = "internal")
{
    // The end set here is still on the first day; it is moved to 23:59 on the last day below,
    // which keeps that day inside the item.
    KCalItem item = entry(title, first, QTime(0, 0), QTime(23, 59), accent, scope);
    item.timed = false;
    item.allDay = true;
    item.end = QDateTime(last, QTime(23, 59));
    return item;
}

// Returns the items in a fixed order, not sorted by date. Dates near today are offsets from
// kSunday, while the rest of the month is written out, so changing kSunday moves only part of the
// data.
QList<KCalItem> spring()
{
    QList<KCalItem> items;
    // Three Monday meetings overlap in a chain: the first two share 9:30 to 10:00, the second and
    // third share 10:00 to 10:30, and the first and third only touch at 10:00.
    items << entry(QStringLiteral("Weekly planning"), kSunday.addDays(1), QTime(9, 0), QTime(10, 0),
                   KCSS_CHOSEN);
    items << entry(QStringLiteral("Supplier call"), kSunday.addDays(1), QTime(9, 30), QTime(10, 30),
                   KCSS_ATTENTION, "external");
    items << entry(QStringLiteral("Line 2 review"), kSunday.addDays(1), QTime(10, 0), QTime(11, 0),
                   KCSS_TEAL_700);
    KCalItem visit = entry(QStringLiteral("Visit: Acme Steel"), kSunday.addDays(3), QTime(13, 0),
                           QTime(15, 30), KCSS_ACCENT_STRONG, "visitor");
    visit.visitorCount = 3;
    visit.subtitle = QStringLiteral("Visit · Meeting room A");
    items << visit;
    items << entry(QStringLiteral("Stand-up"), kSunday.addDays(3), QTime(8, 30), QTime(8, 45),
                   KCSS_VIOLET_600);
    items << entry(QStringLiteral("Site survey in Hamamatsu"), kSunday.addDays(2), QTime(14, 0),
                   QTime(17, 0), KCSS_ATTENTION, "external");
    items << entry(QStringLiteral("Safety training"), kSunday.addDays(4), QTime(16, 0),
                   QTime(18, 30), KCSS_SUCCESS);
    KCalItem overnight = entry(QStringLiteral("Night shift handover"), kSunday.addDays(4),
                               QTime(22, 0), QTime(2, 0), KCSS_TEXT_SECONDARY);
    // entry() puts both times on one day, which would end this shift at 02:00 before its start at
    // 22:00. The end is replaced with 02:00 on the following day.
    overnight.end = QDateTime(kSunday.addDays(5), QTime(2, 0));
    items << overnight;
    items << days(QStringLiteral("Trip to Osaka"), kSunday.addDays(1), kSunday.addDays(2),
                  KCSS_WARNING_STRONG, "external");
    // A task with equal start and end, so it has a due time but no length. The empty scope gives
    // it no badge.
    KCalItem task = entry(QStringLiteral("Send the May invoices"), kToday, QTime(17, 0),
                          QTime(17, 0), KCSS_DANGER, "");
    task.task = true;
    task.icon = QStringLiteral("fa-solid fa-list-check");
    items << task;
    KCalItem done = entry(QStringLiteral("Order welding wire"), kSunday.addDays(2), QTime(0, 0),
                          QTime(0, 0), KCSS_TEXT_MUTED, "");
    // Clearing timed makes the midnight passed to entry() a placeholder: the item line then draws
    // an icon where it would otherwise print 00:00.
    done.timed = false;
    done.closed = true;
    done.icon = QStringLiteral("fa-solid fa-cart-shopping");
    items << done;

    // The rest of the month: bars that overlap and cross weeks, a busy day, a closed all-day
    // item and a visit over two days.
    items << days(QStringLiteral("Quality week"), QDate(2024, 4, 28), QDate(2024, 4, 30),
                  KCSS_TEAL_700);
    items << days(QStringLiteral("Spring sales campaign"), QDate(2024, 4, 24), QDate(2024, 5, 2),
                  KCSS_VIOLET_600);
    KCalItem audit = days(QStringLiteral("Supplier audit tour"), QDate(2024, 5, 14),
                          QDate(2024, 5, 23), KCSS_ATTENTION, "external");
    audit.subtitle = QStringLiteral("Trip · Shizuoka, Aichi and Gifu");
    items << audit;
    items << days(QStringLiteral("Trade fair Nagoya"), QDate(2024, 5, 14), QDate(2024, 5, 16),
                  KCSS_WARNING_STRONG, "external");
    items << days(QStringLiteral("Line 3 shutdown"), QDate(2024, 5, 20), QDate(2024, 5, 22),
                  KCSS_TEXT_SECONDARY);
    KCalItem guests = days(QStringLiteral("Visitors from Hokuriku Tools"), QDate(2024, 5, 28),
                           QDate(2024, 5, 29), KCSS_ACCENT_STRONG, "visitor");
    guests.visitorCount = 3;
    items << guests;
    KCalItem inventory =
        days(QStringLiteral("Inventory count"), QDate(2024, 5, 9), QDate(2024, 5, 9), KCSS_SUCCESS);
    // The end is optional. Dropping it covers an all-day item that has only a start, and this one
    // is closed as well.
    inventory.end.reset();
    inventory.closed = true;
    items << inventory;
    const QDate busy(2024, 5, 8);
    const char *accents[] = {KCSS_CHOSEN,     KCSS_TEAL_700, KCSS_ATTENTION,
                             KCSS_VIOLET_600, KCSS_SUCCESS,  KCSS_TEXT_SECONDARY};
    const char *titles[] = {"Morning briefing", "Press line check", "Customer call: Kato",
                            "Budget review",    "Forklift check",   "Shift planning"};
    // Six one-hour meetings back to back, from 8:00 to 9:00 up to 13:00 to 14:00. The loop bound
    // must match the length of both arrays; index 2, the customer call, is the external one.
    for (int i = 0; i < 6; ++i)
        items << entry(QLatin1String(titles[i]), busy, QTime(8 + i, 0), QTime(9 + i, 0), accents[i],
                       i == 2 ? "external" : "internal");
    items << entry(QStringLiteral("Board meeting"), QDate(2024, 5, 27), QTime(14, 0), QTime(16, 0),
                   KCSS_CHOSEN);
    items << entry(QStringLiteral("Tooling supplier visit"), QDate(2024, 5, 17), QTime(10, 0),
                   QTime(11, 30), KCSS_ATTENTION, "external");
    KCalItem report = entry(QStringLiteral("Monthly report"), QDate(2024, 5, 31), QTime(17, 0),
                            QTime(17, 0), KCSS_DANGER, "");
    report.task = true;
    report.icon = QStringLiteral("fa-solid fa-list-check");
    items << report;
    return items;
}

// Marks are keyed by kcalYmd, and yearCountsOf looks them up with the same function. Inserting a
// second mark for a day would replace the first.
QHash<QString, KCalDayMark> marksOf()
{
    QHash<QString, KCalDayMark> marks;
    const QColor red = KRole::kDanger;
    const std::pair<QDate, const char *> holidays[] = {
        {{2024, 1, 1}, "New Year's Day"},
        {{2024, 1, 8}, "Coming of Age Day"},
        {{2024, 2, 11}, "National Foundation Day"},
        {{2024, 2, 12}, "Substitute holiday"},
        {{2024, 2, 23}, "Emperor's Birthday"},
        {{2024, 3, 20}, "Vernal Equinox Day"},
        {{2024, 4, 29}, "Shōwa Day"},
        {{2024, 5, 3}, "Constitution Day"},
        {{2024, 5, 5}, "Children's Day"},
        {{2024, 5, 6}, "Substitute holiday"},
        {{2024, 7, 15}, "Marine Day"},
        {{2024, 8, 12}, "Substitute holiday"},
        {{2024, 9, 16}, "Respect for the Aged Day"},
        {{2024, 9, 23}, "Substitute holiday"},
        {{2024, 10, 14}, "Sports Day"},
        {{2024, 11, 4}, "Substitute holiday"},
    };
    // The names are decoded as UTF-8 because one of them contains a letter outside ASCII.
    for (const auto &[day, name] : holidays)
        marks.insert(kcalYmd(day), {QString::fromUtf8(name), true, red});
    // The flag is false here, so these Saturdays carry a mark without being holidays. Two of them
    // have no name, which covers a mark without text.
    marks.insert(kcalYmd(QDate(2024, 5, 4)), {QString(), false, red});
    marks.insert(kcalYmd(QDate(2024, 5, 18)), {QStringLiteral("Stocktaking Saturday"), false, red});
    marks.insert(kcalYmd(QDate(2024, 10, 19)), {QString(), false, red});
    return marks;
}

/// Counts per day for the year: the items' own days, and on working days a steady pattern of
/// zero to five more, so every shade shows.
QHash<QString, int> yearCountsOf(const QList<KCalItem> &items,
                                 const QHash<QString, KCalDayMark> &marks)
{
    QHash<QString, int> counts;
    // Both end days are included, so an item from 14 to 16 May adds one to each of three days.
    for (const KCalItem &item : items)
        for (QDate day = item.startDay(); day <= item.endDay(); day = day.addDays(1))
            counts[kcalYmd(day)] += 1;
    for (QDate day(2024, 1, 1); day.year() == 2024; day = day.addDays(1)) {
        const QString key = kcalYmd(day);
        const KCalDayMark mark = marks.value(key);
        // Weekdays run from 1 for Monday to 7 for Sunday, so anything above 5 is a weekend day.
        const bool off = day.dayOfWeek() > 5 || (marks.contains(key) && mark.holiday);
        // May is left out of the pattern, so its counts come from the items alone. Elsewhere the
        // day's number decides: 5 January is day 5, and 35 % 6 adds 5, while day 12 gives 84 % 6
        // and adds 0.
        if (!off && (day.month() != 5))
            counts[key] += (day.dayOfYear() * 7) % 6;
    }
    return counts;
}

} // namespace

// An unknown or empty key falls through to the week, so a mistyped route still opens a page.
KCalView KCalCheckPage::viewOf(const QString &key)
{
    if (key == QLatin1String("day"))
        return KCalView::Day;
    if (key == QLatin1String("month"))
        return KCalView::Month;
    if (key == QLatin1String("list"))
        return KCalView::List;
    if (key == QLatin1String("year"))
        return KCalView::Year;
    return KCalView::Week;
}

// The toolbar starts with empty inputs and the body as null, because the body needs its data at
// construction. The closing showPeriod call gives the toolbar its real inputs.
KCalCheckPage::KCalCheckPage(KCalView view, QWidget *parent)
    : QWidget(parent), m_labels(KCalLabels::of(KSession::instance().lang())), m_view(view),
      m_anchor(kToday), m_toolbar(new KCalToolbar({}, this)), m_body(nullptr)
{
    setObjectName(QStringLiteral("cal-check"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);

    VelmarCalendarInputs inputs;
    inputs.view = view;
    inputs.anchor = QDateTime(kToday, QTime(0, 0));
    inputs.today = kToday;
    inputs.now = QDateTime(kToday, QTime(10, 30));
    inputs.items = spring();
    inputs.labels = m_labels;
    inputs.marks = marksOf();
    // Reads the items and marks out of the same struct, so both must be filled before this line.
    inputs.yearCounts = yearCountsOf(inputs.items, inputs.marks);
    // The callbacks capture this page. The body is its child and is destroyed with it.
    inputs.onDay = [this](QDate day) { showPeriod(KCalView::Day, day); };
    inputs.onMonth = [this](QDate first) { showPeriod(KCalView::Month, first); };
    m_body = new VelmarCalendarBody(std::move(inputs), this);
    column->addWidget(m_body, 1);
    // Must follow the creation of the body, whose inputs showPeriod reads back.
    showPeriod(view, kToday);
}

// The single way to change view or date. The members are stored first because the toolbar's
// callbacks read m_view and m_anchor when they are called, not when they are made.
void KCalCheckPage::showPeriod(KCalView view, QDate anchor)
{
    m_view = view;
    m_anchor = anchor;
    KCalToolbarInputs bar;
    bar.view = view;
    bar.anchor = QDateTime(anchor, QTime(0, 0));
    bar.labels = m_labels;
    bar.onView = [this](KCalView next) { showPeriod(next, m_anchor); };
    bar.onToday = [this] { showPeriod(m_view, kToday); };
    bar.onPrev = [this] { step(-1); };
    bar.onNext = [this] { step(1); };
    // The legend takes its compact form only at construction, so a new one is made on each call.
    bar.trailing = {new KCalScopeLegend(m_labels, m_compact)};
    m_toolbar->setInputs(std::move(bar));
    // Starts from a copy of the body's current inputs and changes only view and anchor; items,
    // marks, counts and callbacks carry over.
    VelmarCalendarInputs inputs = m_body->inputs();
    inputs.view = view;
    inputs.anchor = QDateTime(anchor, QTime(0, 0));
    m_body->setInputs(std::move(inputs));
}

void KCalCheckPage::step(int direction)
{
    switch (m_view) {
    case KCalView::Day:
        showPeriod(m_view, m_anchor.addDays(direction));
        return;
    case KCalView::Week:
        // Whole weeks keep the anchor on its weekday.
        showPeriod(m_view, m_anchor.addDays(7 * direction));
        return;
    case KCalView::Month:
    case KCalView::List:
        // Qt clamps to the last day of a shorter month: 31 May goes forward to 30 June, and going
        // back from there gives 30 May. The list pages by month as well.
        showPeriod(m_view, m_anchor.addMonths(direction));
        return;
    case KCalView::Year:
        showPeriod(m_view, m_anchor.addYears(direction));
        return;
    }
}

void KCalCheckPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = width() < kCompactLegendWidth;
    // Rebuilds only when the threshold is crossed, not on each pixel of a drag. The flag is
    // updated before showPeriod, which reads it to build the legend.
    if (compact != m_compact) {
        m_compact = compact;
        showPeriod(m_view, m_anchor);
    }
}
