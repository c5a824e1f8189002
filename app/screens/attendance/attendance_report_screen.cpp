/*
 * Shows a month's attendance report, either as a list of people or as one person's days. The
 * answer decides the form: body() asks isList() and passes the page to listView() or detailView().
 * The month bar and the category chips change a member and call reload(); load() then stores the
 * new page and redraw() rebuilds the body from it. Tapping a person pushes a screen for that
 * person's target. Two widgets need care beyond the rebuild: the commute panel is carried from one
 * body to the next, and the people list has its height fitted after layout.
 */
#include "screens/attendance/attendance_report_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_type.h"
#include "screens/attendance/commute_map_panel.h"
#include "screens/attendance/model/attendance_args.h"
#include "screens/attendance/model/endpoints.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QColor kArBlue = KTone::kChosen;
// The colours keep their meaning across figures and chips: teal for time worked, orange for
// overtime, amber for lateness, red for absence and shortfall. Change a use in one place and the
// others should follow.
constexpr QColor kArTeal = KTone::kTeal600;
constexpr QColor kArViolet = KTone::kViolet600;
constexpr QColor kArOrange = KRole::kAttention;
constexpr QColor kArAmber = KRole::kWarning;
constexpr QColor kArRed = KRole::kDanger;
constexpr QColor kArGrey = KRole::kTextMuted;

// The unit comes from the translation and is appended directly, so any space before it has to be
// part of the translated text.
QString arMin(int minutes)
{
    return QString::number(minutes) + S::t(QStringLiteral("attr_min"));
}

} // namespace

// Creates the bar and the scroll area once; redraws only change the title and the scrolled
// content. The target is fixed from here on, while the month can be changed by go().
AttendanceReportScreen::AttendanceReportScreen(QString target, QString month, QWidget *parent)
    : KScreen(parent), m_target(std::move(target)), m_month(std::move(month))
{
    setObjectName(QStringLiteral("AttendanceReportScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = attAppBar(this, QStringLiteral("ar"), titleText());
    outer->addWidget(m_bar);
    m_scroll = attPageScroll(QStringLiteral("ar-scroll"), this);
    outer->addWidget(m_scroll, 1);
    // load() does not catch its failures, so the screen names the area for the failure pane. The
    // bar lies outside that area.
    setFailurePaneArea(m_scroll);
    // Needs m_bar and m_scroll to exist, so it stays at the end. No page is held yet, and the body
    // is the one for the waiting state.
    redraw();
}

// A person's name is used only if the screen was opened for a target and the answer is not a list.
// When a detail page arrives without a target having been asked for, the bar keeps the page's
// title and detailView() shows the name as a heading instead.
QString AttendanceReportScreen::titleText() const
{
    if (!m_page)
        return S::t(QStringLiteral("mod_attendance_report"));
    if (!m_target.isEmpty() && !m_page->isList())
        return m_page->personName;
    return m_page->title;
}

// Empty values are left out, not sent as empty strings. A first load without target and month
// therefore sends an empty query, and the answer brings the month to show.
kjson::Object AttendanceReportScreen::pageQuery() const
{
    kjson::Object query;
    if (!m_month.isEmpty())
        query["month"] = kjson::jstr(m_month);
    if (!m_target.isEmpty())
        query["target"] = kjson::jstr(m_target);
    if (!m_category.isEmpty())
        query["category"] = kjson::jstr(m_category);
    return query;
}

// A failed request leaves this coroutine at the co_await, before a member is written, so m_page
// and m_shownLoad still describe the last answer that was drawn.
QCoro::Task<void> AttendanceReportScreen::load(KLoadTicket ticket)
{
    const kjson::Object query = pageQuery();
    const QString url = area::attendance::endpoints::kAttendanceReportPage.url();
    kjson::Object answer = co_await KApi::instance().get(url, query);
    // An answer whose ticket no longer holds is dropped. Without this test, tapping through months
    // quickly could let a slow earlier month replace the later one.
    if (!ticket)
        co_return;
    m_page = AttendanceReportPage::fromJson(answer);
    // Must be set before redraw(), because detailView() hands this number to the commute panel as
    // its reload token.
    m_shownLoad = ticket.seq();
    redraw();
}

// Only the month changes, so the chosen category stays in the next query. m_page is not touched
// here, and the old month remains in it until load() replaces it.
void AttendanceReportScreen::go(const QString &month)
{
    m_month = month;
    reload();
}

// Keeps the month as it is. From now on m_category is not empty, so listView() marks this key and
// no longer the page's own category.
void AttendanceReportScreen::chooseCategory(const QString &key)
{
    m_category = key;
    reload();
}

// Works on whole code points, not on QChar units. A character outside the basic plane, such as
// U+20BB7, takes two units, and cutting after the first would leave half a character. An empty
// name gives a question mark.
QString AttendanceReportScreen::initial(const QString &name)
{
    const QList<uint> points = name.toUcs4();
    if (points.isEmpty())
        return QStringLiteral("?");
    const char32_t first = points.first();
    return QString::fromUcs4(&first, 1);
}

// Returns nothing if the page has no sum, if the label is blank after trimming, or if the sum is 0
// and eventDays is false. So a sum of 0 is hidden in the list, which passes false, but shown in
// the detail view when one of the days is an event day.
std::optional<AttFigure> AttendanceReportScreen::travelFigure(const AttendanceReportPage &page,
                                                              bool eventDays)
{
    const std::optional<double> yen = page.totals.eventTravelYen;
    const QString label = page.labels.eventTravel.trimmed();
    if (!yen || label.isEmpty() || (*yen == 0 && !eventDays))
        return std::nullopt;
    return AttFigure{QStringLiteral("ar-travel"), label, kYen(*yen), QStringLiteral("route"),
                     kArTeal};
}

// Figures for the whole group. Lateness is given as a duration here, whereas detailFigures() puts
// the number of late days in front of it.
QList<AttFigure> AttendanceReportScreen::listFigures(const AttendanceReportPage &page)
{
    const AttendanceReportTotals &totals = page.totals;
    const AttendanceReportLabels &labels = page.labels;
    return {
        {QStringLiteral("ar-people"), S::t(QStringLiteral("attr_people")),
         QString::number(totals.people), QStringLiteral("group"), kArBlue},
        {QStringLiteral("ar-worked"), labels.worked, kHm(totals.worked), QStringLiteral("schedule"),
         kArTeal},
        {QStringLiteral("ar-average"), S::t(QStringLiteral("attr_day_avg")), kHm(totals.dayAverage),
         QStringLiteral("timer"), kArViolet},
        {QStringLiteral("ar-overtime"), labels.overtime,
         kHm(qint64(totals.overtime) + totals.zangyo), QStringLiteral("more_time"), kArOrange},
        {QStringLiteral("ar-late"), labels.late, kHm(totals.late), QStringLiteral("alarm"),
         kArAmber},
        {QStringLiteral("ar-absence"), labels.absence, QString::number(totals.absenceDays),
         QStringLiteral("event_busy"), kArRed},
    };
}

// Figures for one person. The late entry joins two values: with 3 late days the text starts with
// "3 / " and ends with the total late time. Overtime is widened to 64 bits before zangyo is added,
// so the sum is not limited to the range of int.
QList<AttFigure> AttendanceReportScreen::detailFigures(const AttendanceReportPage &page)
{
    const AttendanceReportTotals &totals = page.totals;
    const AttendanceReportLabels &labels = page.labels;
    return {
        {QStringLiteral("ar-worked"), labels.worked, kHm(totals.worked), QStringLiteral("schedule"),
         kArTeal},
        {QStringLiteral("ar-recorded"), S::t(QStringLiteral("attr_recorded")),
         QString::number(totals.recordedDays), QStringLiteral("calendar_today"), kArBlue},
        {QStringLiteral("ar-average"), S::t(QStringLiteral("attr_day_avg")), kHm(totals.dayAverage),
         QStringLiteral("timer"), kArViolet},
        {QStringLiteral("ar-overtime"), labels.overtime,
         kHm(qint64(totals.overtime) + totals.zangyo), QStringLiteral("more_time"), kArOrange},
        {QStringLiteral("ar-late"), labels.late,
         QString::number(totals.lateDays) + QStringLiteral(" / ") + kHm(totals.late),
         QStringLiteral("alarm"), kArAmber},
        {QStringLiteral("ar-shortfall"), S::t(QStringLiteral("attr_shortfall")),
         kHm(totals.shortfall), QStringLiteral("trending_down"), kArRed},
    };
}

// The days and worked chips appear for each person, even at zero. Overtime, lateness and absence
// get a chip only above zero, so a row without them stays short.
KRecordRowData AttendanceReportScreen::personRow(const AttendanceReportPerson &person,
                                                 const AttendanceReportLabels &labels, int index)
{
    KRecordRowData row;
    // The key is the person's position in page.people, and openPerson() uses it as an index into
    // the same list. Sorting or filtering the rows without adapting the key would open the wrong
    // person.
    row.key = QString::number(index);
    const QString name = person.name;
    row.title = name;
    row.leadingImage = person.photo;
    row.leadingRound = true;
    row.leadingText = initial(name);
    row.leadingColor = kArBlue;
    row.leadingSide = 40;
    row.tappable = true;
    row.chips.append({S::f(QStringLiteral("attr_days"),
                           {{QStringLiteral("n"), QString::number(person.workedDays)}}),
                      KIcons::named(QStringLiteral("calendar_today"), KTheme::kSlate),
                      std::nullopt});
    row.chips.append(
        {kHm(person.worked), KIcons::named(QStringLiteral("schedule"), kArTeal), kArTeal});
    // Both kinds count as one figure: 90 and 30 show as a single chip for 120. The widening to 64
    // bits happens before the addition.
    const qint64 overtime = qint64(person.overtime) + person.zangyo;
    if (overtime > 0)
        row.chips.append({labels.overtime + QLatin1Char(' ') + kHm(overtime), {}, kArOrange});
    const int late = person.late;
    if (late > 0)
        row.chips.append({labels.late + QLatin1Char(' ') + arMin(late), {}, kArAmber});
    const int absence = person.absenceDays;
    if (absence > 0)
        row.chips.append(
            {labels.absence + QLatin1Char(' ') + QString::number(absence), {}, kArRed});
    return row;
}

void AttendanceReportScreen::redraw()
{
    m_bar->setTitle(titleText());
    if (m_commute) {
        // The panel loads its own page and lives across redraws: keep it out of the old body.
        m_commute->hide();
        m_commute->setParent(this);
    }
    // body() runs before attSetBody(), so the new body is complete, with the panel already in it
    // if it has one, when it replaces the old. On a list page the panel is not placed anywhere and
    // stays a hidden child of the screen.
    attSetBody(m_scroll, body());
}

// Puts the month bar on top and one of the two views below it. The closing stretch keeps short
// content at the top.
QWidget *AttendanceReportScreen::body()
{
    QVBoxLayout *column = nullptr;
    QWidget *content = attPageBody(QStringLiteral("ar-body"), column, !m_page);
    // Without a page, attPageBody() leaves column null and its widget is already the whole
    // content. Past this test m_page is filled, which the dereference below needs.
    if (!column)
        return content;
    const AttendanceReportPage &page = *m_page;
    const QString month = page.month;
    // The handlers capture these copies by value, because page refers into m_page, which the next
    // load replaces.
    const QString prev = page.prevMonth;
    const QString next = page.nextMonth;
    // The last argument is false only while the page shows its current month. It tests for
    // difference, not for order, so a later month gives true just as an earlier one does.
    column->addWidget(attMonthBar(
        QStringLiteral("ar"), page.monthLabel, [this, prev] { go(prev); },
        [this, next] { go(next); }, month != page.currentMonth));
    if (page.isList())
        column->addWidget(listView(page));
    else
        column->addWidget(detailView(page));
    column->addStretch();
    return content;
}

// Stacks the group figures, the travel figure if there is one, the category chips and the people.
// An empty list of people still shows all that comes before it, so another category can be chosen
// from there.
QWidget *AttendanceReportScreen::listView(const AttendanceReportPage &page)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 12);
    column->addWidget(attFigureGrid(listFigures(page)));
    if (const std::optional<AttFigure> travel = travelFigure(page, false))
        column->addWidget(attFigureGrid({*travel}));

    const QList<AttendanceReportCategory> &categories = page.categories;
    // With a single category there is nothing to choose, so the strip appears from two on.
    if (categories.size() >= 2) {
        // Until a chip has been tapped, the page tells which category it shows; after that the
        // tapped key wins.
        const QString chosen = m_category.isEmpty() ? page.category : m_category;
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("ar-categories"));
        auto *row = new QHBoxLayout(chips);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        for (const AttendanceReportCategory &c : categories) {
            const QString key = c.key;
            auto *chip = new QPushButton(kPlainButtonText(c.label));
            chip->setObjectName(QStringLiteral("ar-category-") + key);
            chip->setCheckable(true);
            chip->setChecked(key == chosen);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setFixedHeight(30);
            chip->setStyleSheet(
                QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 15px;"
                               " padding: 0 12px; min-height: 0; background: white; color: %2; }"
                               "QPushButton:checked { background: %3; color: white;"
                               " border-color: %3; }")
                    .arg(KTheme::kCardBorder.name(), KTheme::kInk.name(), kArBlue.name()));
            connect(chip, &QPushButton::clicked, this, [this, key] { chooseCategory(key); });
            row->addWidget(chip);
        }
        row->addStretch();
        auto *strip = new QScrollArea;
        strip->setWidget(chips);
        strip->setWidgetResizable(true);
        strip->setFrameShape(QFrame::NoFrame);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The 10 above the chips' own height leaves space for the horizontal bar, which appears
        // when the chips are wider than the strip.
        strip->setFixedHeight(chips->sizeHint().height() + 10);
        strip->setStyleSheet(QStringLiteral("background: transparent;"));
        column->addWidget(strip);
    }

    const QList<AttendanceReportPerson> &people = page.people;
    if (people.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("attr_empty")),
                                 KIcons::named(QStringLiteral("inbox"), KTheme::kMuted));
        empty->setObjectName(QStringLiteral("ar-empty"));
        column->addWidget(empty);
        return host;
    }
    QList<KRecordRowData> rows;
    rows.reserve(people.size());
    // The index goes along as the row's key, so the rows must be added in the order of
    // page.people.
    for (int i = 0; i < people.size(); ++i)
        rows.append(personRow(people.at(i), page.labels, i));
    auto *list = new KRecordListView;
    list->setObjectName(QStringLiteral("ar-people"));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setRows(std::move(rows));
    // The filter sits on the viewport, not on the list, because the viewport's width is the one
    // that the rows are laid out in.
    list->viewport()->installEventFilter(this);
    connect(list, &KRecordListView::activated, this,
            [this](const QString &key) { openPerson(key.toInt()); });
    m_people = list;
    column->addWidget(list);
    // Posted instead of called directly: the list has not been laid out yet, so its width, on
    // which the height of the rows depends, is not final.
    QTimer::singleShot(0, this, &AttendanceReportScreen::fitList);
    return host;
}

// Runs from a timer, so the list it was posted for may be gone or replaced by then. It always
// measures the list that m_people refers to at that moment and does nothing if there is none.
void AttendanceReportScreen::fitList()
{
    if (m_people)
        m_people->setFixedHeight(m_people->contentHeight());
}

bool AttendanceReportScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The list shows all its rows and the page scrolls them; a new width measures again.
    if (m_people && watched == m_people->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // Only a new width counts. fitList() changes the height, which resizes the viewport again,
        // and reacting to that as well would keep the two calling each other.
        if (resize->size().width() != resize->oldSize().width())
            QTimer::singleShot(0, this, &AttendanceReportScreen::fitList);
    }
    // The event is only watched, never consumed, so the list still handles its own resizing.
    return KScreen::eventFilter(watched, event);
}

// The index comes from a row key turned back into a number. It is checked against the page held
// now, and a position outside the list is ignored.
void AttendanceReportScreen::openPerson(int index)
{
    if (!m_page)
        return;
    const QList<AttendanceReportPerson> &people = m_page->people;
    if (index < 0 || index >= people.size())
        return;
    // Passes the month of the page on show, not m_month, which may be empty or may already name a
    // month that is still loading.
    kDetach(kPushScreen(AttendanceReportArgs{people.at(index).target, m_page->month}),
            QStringLiteral("opening a person's report"));
}

// Stacks the commute panel, the name, an error text, the figures and one card per day. An error
// from the page is shown together with the figures, not in place of them.
QWidget *AttendanceReportScreen::detailView(const AttendanceReportPage &page)
{
    QVBoxLayout *column = nullptr;
    QWidget *host = attColumn(column, 12);
    const QString target = page.personTarget;
    if (!target.isEmpty()) {
        // An existing panel is reused, so it outlives the bodies it is shown in. On the first
        // detail page m_commute is null, the cast gives null as well, and a new panel is made.
        auto *panel = qobject_cast<CommuteMapPanel *>(m_commute.data());
        if (!panel) {
            panel = new CommuteMapPanel(target, QVariant(m_shownLoad));
            panel->setObjectName(QStringLiteral("ar-commute"));
            m_commute = panel;
        } else {
            panel->setTarget(target);
            panel->setReloadToken(QVariant(m_shownLoad));
        }
        column->addWidget(panel);
        // redraw() has hidden the panel explicitly, and putting it into a layout does not undo
        // that.
        panel->show();
    } else if (m_commute) {
        // This answer names no person for the panel. It is deleted later, from the event loop, and
        // no longer belongs to a body by now because redraw() has taken it out.
        m_commute->deleteLater();
    }
    const QString name = page.personName;
    // With a target the name is already in the bar, so the heading is added only without one.
    if (m_target.isEmpty() && !name.isEmpty()) {
        KKitLabel *heading =
            attLabel(name, attendance_type::kDetailViewHeadingBoldPx, QFont::Bold, KTheme::kInk);
        heading->setObjectName(QStringLiteral("ar-person-name"));
        column->addWidget(heading);
    }
    const QString error = page.error;
    if (!error.isEmpty()) {
        auto *alert = new KAlert(error, kArRed, KIcons::named(QStringLiteral("info"), kArRed));
        alert->setObjectName(QStringLiteral("ar-error"));
        column->addWidget(alert);
    }
    column->addWidget(attFigureGrid(detailFigures(page)));
    const QList<AttendanceReportDay> &rows = page.rows;
    // One event day in the month is enough to let travelFigure() show a sum of zero.
    bool eventDays = false;
    for (const AttendanceReportDay &row : rows)
        eventDays = eventDays || row.eventDay;
    if (const std::optional<AttFigure> travel = travelFigure(page, eventDays))
        column->addWidget(attFigureGrid({*travel}));
    for (int i = 0; i < rows.size(); ++i)
        column->addWidget(dayRow(rows.at(i), page.labels, i));
    return host;
}

// Builds one day as a card: the date at the left, and at the right a line with status, holiday and
// times, then the chips, then the notes. Parts without content are left out. The index serves only
// to make the object names unique, such as ar-day-0-times for the first row.
QWidget *AttendanceReportScreen::dayRow(const AttendanceReportDay &row,
                                        const AttendanceReportLabels &labels, int index)
{
    const QString prefix = QStringLiteral("ar-day-%1").arg(index);
    const QString &in = row.in;
    const QString &out = row.out;
    const QString &holiday = row.holiday;
    const int weekday = row.weekday;
    // One of the two times is enough, so a day with an arrival and no departure yet counts as
    // punched.
    const bool punched = !in.isEmpty() || !out.isEmpty();
    // Weekdays 0 and 6 and any named holiday get a red date, whether or not there was work on that
    // day.
    const bool dayOff = weekday == 0 || weekday == 6 || !holiday.isEmpty();
    const QString &statusLabel = row.statusLabel;
    // kArGrey is handed over as the fallback colour. The result is used for both the status pill
    // and the card's accent.
    const QColor colour = KTheme::fromCss(row.statusColor, kArGrey);
    const int worked = row.worked;

    auto *content = new QWidget;
    auto *line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    QVBoxLayout *dayColumn = nullptr;
    QWidget *dayBox = attColumn(dayColumn, 0);
    // A fixed width makes the second column start at the same place in all day cards, whatever the
    // length of the weekday's name.
    dayBox->setFixedWidth(44);
    KKitLabel *day = attLabel(row.day, attendance_type::kDayRowBlackPx, QFont::Black,
                              dayOff ? kArRed : KTheme::kInk, 1);
    day->setObjectName(prefix + QStringLiteral("-day"));
    KKitLabel *weekdayName = attLabel(S::t(QStringLiteral("attr_wd_") + QString::number(weekday)),
                                      attendance_type::kDayRowWeekdayNameMediumPx, QFont::Medium,
                                      dayOff ? kArRed : KTheme::kHint, 1);
    dayColumn->addWidget(day, 0, Qt::AlignHCenter);
    dayColumn->addWidget(weekdayName, 0, Qt::AlignHCenter);
    line->addWidget(dayBox, 0, Qt::AlignTop);

    QVBoxLayout *column = nullptr;
    QWidget *main = attColumn(column, 6);
    auto *head = new QWidget;
    auto *headFlow = new KFlowLayout(head, 8, 4);
    if (!statusLabel.isEmpty()) {
        // Works on a copy, so that only the pill's background becomes translucent at 0.12 and its
        // text keeps the full colour.
        QColor tint = colour;
        tint.setAlphaF(0.12);
        headFlow->addWidget(attPill(statusLabel, tint, colour));
    }
    if (!holiday.isEmpty())
        headFlow->addWidget(
            attLabel(holiday, attendance_type::kDayRowDemiBoldPx, QFont::DemiBold, kArRed, 1));
    if (punched) {
        // A missing half is filled in: an arrival at 09:00 without a departure reads "09:00 –
        // --:--".
        const QString times = (in.isEmpty() ? QStringLiteral("--:--") : in) +
                              QStringLiteral(" – ") +
                              (out.isEmpty() ? QStringLiteral("--:--") : out);
        KKitLabel *label =
            attLabel(times, attendance_type::kDayRowLabelBoldPx, QFont::Bold, KTheme::kInk, 1);
        label->setObjectName(prefix + QStringLiteral("-times"));
        headFlow->addWidget(label);
    }
    column->addWidget(head);
    // Worked time alone also opens the chip row, for days that have time but no punches. The
    // worked chip is then always present, even at zero, while the other values get a chip only
    // above zero.
    if (punched || worked > 0) {
        auto *chips = new QWidget;
        chips->setObjectName(prefix + QStringLiteral("-chips"));
        auto *flow = new KFlowLayout(chips, 6, 6);
        flow->addWidget(kMetaChip({labels.worked + QLatin1Char(' ') + kHm(worked), {}, kArTeal}));
        const int pause = row.breakTime;
        if (pause > 0)
            flow->addWidget(
                kMetaChip({labels.breakTime + QLatin1Char(' ') + arMin(pause), {}, std::nullopt}));
        const int late = row.late;
        if (late > 0)
            flow->addWidget(
                kMetaChip({labels.late + QLatin1Char(' ') + arMin(late), {}, kArAmber}));
        const qint64 overtime = qint64(row.overtime) + row.zangyo;
        if (overtime > 0)
            flow->addWidget(
                kMetaChip({labels.overtime + QLatin1Char(' ') + kHm(overtime), {}, kArOrange}));
        const int shortfall = row.shortfall;
        if (shortfall > 0)
            flow->addWidget(kMetaChip(
                {S::t(QStringLiteral("attr_shortfall")) + QLatin1Char(' ') + arMin(shortfall),
                 {},
                 kArRed}));
        column->addWidget(chips);
    }
    const QString &notes = row.notes;
    if (!notes.isEmpty())
        column->addWidget(
            attLabel(notes, attendance_type::kDayRowNormalPx, QFont::Normal, KTheme::kHint));
    line->addWidget(main, 1);

    // Days with neither a punch nor a status get no accent colour, which sets them apart from
    // recorded days.
    const bool accent = punched || !statusLabel.isEmpty();
    auto *card = new KAccentCard(content, accent ? std::optional<QColor>(colour) : std::nullopt,
                                 QMargins(12, 10, 12, 10));
    card->setObjectName(prefix);
    return card;
}
