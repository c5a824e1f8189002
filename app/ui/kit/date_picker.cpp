/*
 * Lets the user pick a day, a range of days, a month or a time of day in a dialog inside the
 * window. The picker stacks three pages (calendar, months, years) over one shared state: the
 * chosen day, the range end and the shown month. Clicks and keys change that state through the
 * choose and move methods, which then call refresh() to bring the label, the month buttons and OK
 * into line. Accepting or cancelling closes the overlay once, and the awaiting coroutine receives
 * the value or nullopt. The free functions ask for a time alone, or for a day and then a time.
 */
#include "ui/kit/date_picker.h"

#include "core/lang.h"
#include "l10n/s.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCharFormat>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The values double as indexes in the page stack, so the constructor must insert the pages in this
// order.
enum Page { CalendarPage, MonthsPage, YearsPage };

QDate firstOfMonth(QDate d)
{
    return QDate(d.year(), d.month(), 1);
}

// Only the filled form has a disabled look, as OK is the button that refresh() turns on and off.
QPushButton *textButton(const QString &text, bool filled, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    button->setFont(KKitStyle::font(kit_type::kTextButtonPx, QFont::DemiBold));
    const QString css =
        filled ? QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                " border-radius: 8px; padding: 0 18px; }"
                                "QPushButton:disabled { background: %2; }")
                     .arg(KTheme::kPrimary.name(), KTheme::kCardBorder.name())
               : QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                " padding: 0 12px; }")
                     .arg(KTheme::kPrimary.name());
    button->setStyleSheet(css);
    return button;
}

} // namespace

// Settles the limits and the starting state first, then builds the pages, since the calendar, the
// year list and the labels all read them. All three pages are built in every mode; the mode and
// yearFirst only decide which one shows.
KDatePicker::KDatePicker(KDatePickerOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    qRegisterMetaType<KDatePick>();
    setObjectName(m_options.objectName);
    const QString key = m_options.objectName;
    if (!m_options.minimum.isValid())
        m_options.minimum = QDate(1900, 1, 1);
    // Keeps minimum <= maximum, which clamp() relies on. With a minimum of 2300-01-01 and no
    // maximum, both limits become that day.
    if (!m_options.maximum.isValid() || m_options.maximum < m_options.minimum)
        m_options.maximum = std::max(m_options.minimum, QDate(2200, 12, 31));
    m_locale = m_options.locale.value_or(KLang::locale(S::lang()));
    setLocale(m_locale);

    // Validity is tested before clamping because an invalid date compares as the smallest and
    // would turn into the minimum instead of today.
    m_day = clamp(m_options.initial.isValid() ? m_options.initial : QDate::currentDate());
    // An end before the first day is lifted to it: 10 May with an end of 3 May opens as 10 May to
    // 10 May. The flag m_rangeStarted stays false, so the first choice by the user begins a new
    // range.
    if (m_options.mode == KDatePickerOptions::Mode::Range && m_options.initialEnd.isValid())
        m_end = std::max(m_day, clamp(m_options.initialEnd));
    m_month = firstOfMonth(m_day);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(KTheme::kSpaceS);
    if (!m_options.title.isEmpty()) {
        auto *title = new QLabel(m_options.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setFont(KKitStyle::font(kit_type::kKDatePickerTitlePx, QFont::DemiBold));
        title->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kHint.name()));
        column->addWidget(title);
    }
    m_value = new QLabel(this);
    m_value->setObjectName(key + QStringLiteral("-value"));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setFont(KKitStyle::font(kit_type::kKDatePickerPx, QFont::DemiBold));
    column->addWidget(m_value);

    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages, 1);

    // Days (Day and Range).
    m_calendar = new QCalendarWidget(m_pages);
    m_calendar->setObjectName(key + QStringLiteral("-calendar"));
    m_calendar->setLocale(m_locale);
    m_calendar->setFirstDayOfWeek(m_locale.firstDayOfWeek());
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(m_options.minimum, m_options.maximum);
    // Set before the signals are connected: selectionChanged would run refresh(), which needs
    // labels and buttons that do not exist yet.
    m_calendar->setSelectedDate(m_day);
    m_calendar->installEventFilter(this);
    // Key events go to the inner view that has the focus, not to the calendar itself, so the
    // filter must sit on the children too for Ctrl+Enter to be seen.
    for (QWidget *child : m_calendar->findChildren<QWidget *>())
        child->installEventFilter(this);
    connect(m_calendar, &QCalendarWidget::clicked, this,
            [this](QDate day) { chooseDay(day, false); });
    // Enter and a double click both arrive here, which is why this path may also accept.
    connect(m_calendar, &QCalendarWidget::activated, this,
            [this](QDate day) { chooseDay(day, true); });
    // Moving with the arrow keys changes the selection without a click, so Day mode follows it
    // here. In Range mode the selection is only a cursor, and chooseDay() alone sets the ends.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_options.mode == KDatePickerOptions::Mode::Day) {
            m_day = m_calendar->selectedDate();
            refresh();
        }
    });
    m_pages->insertWidget(CalendarPage, m_calendar);

    // Months (Month).
    m_months = new QWidget(m_pages);
    m_months->setObjectName(key + QStringLiteral("-months"));
    m_months->setFocusPolicy(Qt::StrongFocus);
    m_months->installEventFilter(this);
    auto *monthsColumn = new QVBoxLayout(m_months);
    monthsColumn->setContentsMargins(0, 0, 0, 0);
    auto *yearRow = new QHBoxLayout;
    auto *previousYear = new QToolButton(m_months);
    previousYear->setArrowType(Qt::LeftArrow);
    previousYear->setAutoRaise(true);
    // The arrows and the month buttons take no focus, so the keys stay with m_months, where
    // eventFilter() expects them.
    previousYear->setFocusPolicy(Qt::NoFocus);
    auto *nextYear = new QToolButton(m_months);
    nextYear->setArrowType(Qt::RightArrow);
    nextYear->setAutoRaise(true);
    nextYear->setFocusPolicy(Qt::NoFocus);
    m_monthsYear = new QLabel(m_months);
    m_monthsYear->setObjectName(key + QStringLiteral("-months-year"));
    m_monthsYear->setAlignment(Qt::AlignCenter);
    m_monthsYear->setFont(KKitStyle::font(kit_type::kKDatePickerMonthsYearPx, QFont::DemiBold));
    yearRow->addWidget(previousYear);
    yearRow->addWidget(m_monthsYear, 1);
    yearRow->addWidget(nextYear);
    monthsColumn->addLayout(yearRow);
    connect(previousYear, &QToolButton::clicked, this, [this] { moveMonth(-12); });
    connect(nextYear, &QToolButton::clicked, this, [this] { moveMonth(12); });
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    for (int m = 1; m <= 12; ++m) {
        auto *button =
            new QPushButton(m_locale.standaloneMonthName(m, QLocale::ShortFormat), m_months);
        // refresh() finds the buttons again by this name, so both places must build it the same
        // way.
        button->setObjectName(key + QStringLiteral("-month-%1").arg(m));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(40);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; }"
                           "QPushButton:checked { background: %2; color: white; border: none; }"
                           "QPushButton:disabled { color: %1; }")
                .arg(KTheme::kCardBorder.name(), KTheme::kPrimary.name()));
        // No clamping is needed, as refresh() disables the months that lie wholly outside the
        // limits.
        connect(button, &QPushButton::clicked, this, [this, m] {
            m_month = QDate(m_month.year(), m, 1);
            refresh();
        });
        // Three columns, so May (5) lands in row 1, column 1. The Up and Down keys move by three
        // months to match this grid.
        grid->addWidget(button, (m - 1) / 3, (m - 1) % 3);
    }
    monthsColumn->addLayout(grid, 1);
    m_pages->insertWidget(MonthsPage, m_months);

    // Years (year first).
    m_years = new QListWidget(m_pages);
    m_years->setObjectName(key + QStringLiteral("-years"));
    for (int y = m_options.minimum.year(); y <= m_options.maximum.year(); ++y) {
        auto *item = new QListWidgetItem(QString::number(y));
        item->setData(Qt::UserRole, y);
        item->setTextAlignment(Qt::AlignCenter);
        m_years->addItem(item);
    }
    // Rows start at the minimum's year: with a minimum in 1900, the year 2024 is row 124.
    m_years->setCurrentRow(m_day.year() - m_options.minimum.year());
    m_years->installEventFilter(this);
    connect(m_years, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { chooseYear(item->data(Qt::UserRole).toInt()); });
    m_pages->insertWidget(YearsPage, m_years);

    // In the other modes m_time stays null, and current() tests for that.
    if (m_options.withTime && m_options.mode == KDatePickerOptions::Mode::Day) {
        m_time = new QTimeEdit(this);
        m_time->setObjectName(key + QStringLiteral("-time"));
        m_time->setDisplayFormat(QStringLiteral("HH:mm"));
        const QTime now = QTime::currentTime();
        m_time->setTime(m_options.initialTime.isValid() ? m_options.initialTime
                                                        : QTime(now.hour(), now.minute()));
        m_time->installEventFilter(this);
        // Connected after setTime() because refresh() uses m_ok, which is created further down.
        connect(m_time, &QTimeEdit::timeChanged, this, [this] { refresh(); });
        column->addWidget(m_time);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancelButton = textButton(KKitStyle::tr(QStringLiteral("common_cancel")), false, this);
    cancelButton->setObjectName(key + QStringLiteral("-cancel"));
    m_ok = textButton(KKitStyle::tr(QStringLiteral("common_ok")), true, this);
    m_ok->setObjectName(key + QStringLiteral("-ok"));
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_ok);
    column->addLayout(buttons);
    connect(cancelButton, &QPushButton::clicked, this, &KDatePicker::cancel);
    connect(m_ok, &QPushButton::clicked, this, &KDatePicker::accept);

    // yearFirst wins over the mode; chooseYear() later leads to the months or the days.
    const Page first = m_options.yearFirst                                 ? YearsPage
                       : m_options.mode == KDatePickerOptions::Mode::Month ? MonthsPage
                                                                           : CalendarPage;
    m_pages->setCurrentIndex(first);
    // Focus given to the picker goes to the visible page; chooseYear() must renew this when it
    // changes the page.
    setFocusProxy(m_pages->currentWidget());
    showRange();
    refresh();
}

// Suspends until the overlay ends. A null widget gives nullopt at once, without a dialog.
QCoro::Task<std::optional<KDatePick>> KDatePicker::pick(QWidget *anyInWindow,
                                                        KDatePickerOptions options)
{
    if (!anyInWindow)
        co_return std::nullopt;
    KOverlayHost *host = KOverlayHost::of(anyInWindow);
    auto *picker = new KDatePicker(std::move(options));
    KOverlayOptions overlay;
    overlay.maxWidth = 420;
    // The name is read back from the picker because options has been moved from by now.
    overlay.objectName = picker->objectName() + QStringLiteral("-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(picker, overlay);
    // accept() closes with a KDatePick in a QVariant, so the type asked for here must stay the
    // same as the one stored there.
    const std::optional<KDatePick> result = co_await kOverlayAs<KDatePick>(std::move(shown));
    co_return result;
}

// Builds a small dialog on the spot instead of a class: each button closes the box, OK with the
// time in the field and Cancel with nullopt.
QCoro::Task<std::optional<QTime>> kPickTime(QWidget *anyInWindow, QTime initial)
{
    if (!anyInWindow)
        co_return std::nullopt;
    if (!initial.isValid()) {
        const QTime now = QTime::currentTime();
        initial = QTime(now.hour(), now.minute());
    }
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("time-picker"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    auto *edit = new QTimeEdit(initial);
    edit->setObjectName(QStringLiteral("time-picker-edit"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    column->addWidget(edit);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("time-picker-cancel"));
    auto *ok = new QPushButton(S::t(QStringLiteral("common_ok")));
    ok->setObjectName(QStringLiteral("time-picker-ok"));
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, std::nullopt); });
    // The time is read when OK is pressed and is stored as a QTime, the type kOverlayAs unpacks
    // below.
    QObject::connect(ok, &QPushButton::clicked, box,
                     [box, edit] { KOverlayHost::close(box, QVariant::fromValue(edit->time())); });
    KOverlayOptions options;
    options.objectName = QStringLiteral("time-picker-dialog");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(anyInWindow)->showDialog(box, options);
    const std::optional<QTime> picked = co_await kOverlayAs<QTime>(std::move(shown));
    co_return picked;
}

// Runs the two dialogs in turn; the second opens only after the first gave a valid day.
QCoro::Task<std::optional<QDateTime>> kPickMoment(QWidget *anyInWindow, KDatePickerOptions options,
                                                  QTime initialTime)
{
    // The widget may be destroyed while either dialog is open, so the guard is tested again after
    // each wait.
    QPointer<QWidget> guard(anyInWindow);
    if (!guard)
        co_return std::nullopt;
    QCoro::Task<std::optional<KDatePick>> askedDay = KDatePicker::pick(guard, std::move(options));
    const std::optional<KDatePick> day = co_await std::move(askedDay);
    if (!guard || !day || !day->date.isValid())
        co_return std::nullopt;
    // Seconds are cut off. An invalid time has hour and minute -1, which makes another invalid
    // time, and kPickTime() then opens at the present minute.
    QCoro::Task<std::optional<QTime>> askedTime =
        kPickTime(guard, QTime(initialTime.hour(), initialTime.minute()));
    const std::optional<QTime> time = co_await std::move(askedTime);
    if (!guard || !time || !time->isValid())
        co_return std::nullopt;
    // Only the date of the first answer is used, so a time picked there through withTime has no
    // effect.
    co_return QDateTime(day->date, QTime(time->hour(), time->minute()));
}

// Needs minimum <= maximum, which the constructor ensures. An invalid date comes out as the
// minimum.
QDate KDatePicker::clamp(QDate date) const
{
    return std::clamp(date, m_options.minimum, m_options.maximum);
}

// Builds the result from the state of the active mode, for accept() and the label alike; fields
// the mode does not use stay invalid.
KDatePick KDatePicker::current() const
{
    KDatePick pick;
    switch (m_options.mode) {
    case KDatePickerOptions::Mode::Day:
        pick.date = m_day;
        if (m_time)
            pick.time = m_time->time();
        break;
    case KDatePickerOptions::Mode::Range:
        pick.date = m_day;
        // With only a first day chosen the range is that single day, so the end is never missing
        // or before the start.
        pick.end = m_end.isValid() ? m_end : m_day;
        break;
    case KDatePickerOptions::Mode::Month:
        // This is the 1st even when the minimum falls later in that month: a minimum of 15 March
        // still gives 1 March.
        pick.date = m_month;
        break;
    }
    return pick;
}

// The day is valid from the constructor on, so in practice the year list is what holds OK back: a
// year must first lead on to a month or day.
bool KDatePicker::canAccept() const
{
    return m_day.isValid() && m_pages->currentIndex() != YearsPage;
}

void KDatePicker::accept()
{
    if (m_done || !canAccept())
        return;
    // Set before the signal, so a slot that calls accept() or cancel() again does nothing and the
    // picker ends only once.
    m_done = true;
    const KDatePick pick = current();
    emit picked(pick);
    KOverlayHost::close(this, QVariant::fromValue(pick));
}

void KDatePicker::cancel()
{
    if (m_done)
        return;
    m_done = true;
    emit cancelled();
    KOverlayHost::close(this, std::nullopt);
}

// In Range mode choices alternate between first and last day. Choosing 10, 15 and then 12 gives 10
// to 15, then a new range from 12; choosing 10 and then 8 simply moves the first day to 8. The
// same day twice makes a range of one day.
void KDatePicker::chooseDay(QDate day, bool fromEnter)
{
    day = clamp(day);
    if (m_options.mode == KDatePickerOptions::Mode::Day) {
        m_day = day;
        refresh();
        if (fromEnter)
            accept();
        return;
    }
    // Range: the first choice marks the first day, the next one (not before it) the last.
    if (!m_rangeStarted || day < m_day) {
        m_day = day;
        m_end = QDate();
        m_rangeStarted = true;
    } else {
        m_end = day;
        m_rangeStarted = false;
    }
    showRange();
    refresh();
    // The end was just cleared if this choice was a first day, so Enter accepts only on the second
    // one.
    if (fromEnter && m_end.isValid())
        accept();
}

// Keeps month and day while changing the year, then moves on to the page that refines the choice.
// In Range mode it only turns the calendar to that year and leaves both ends alone.
void KDatePicker::chooseYear(int year)
{
    const QDate base = m_options.mode == KDatePickerOptions::Mode::Month ? m_month : m_day;
    // Shortens the day where the month is shorter: 29 February 2024 moved to 2023 becomes 28
    // February, as the 29th would make an invalid date.
    const QDate moved(year, base.month(),
                      std::min(base.day(), QDate(year, base.month(), 1).daysInMonth()));
    // The year may be only partly allowed: with a minimum of 15 May 2020, March 2020 becomes 15
    // May, and Month mode then takes 1 May.
    const QDate day = clamp(moved);
    if (m_options.mode == KDatePickerOptions::Mode::Month) {
        m_month = firstOfMonth(day);
        m_pages->setCurrentIndex(MonthsPage);
    } else {
        if (m_options.mode == KDatePickerOptions::Mode::Day)
            m_day = day;
        m_calendar->setSelectedDate(day);
        m_calendar->setCurrentPage(day.year(), day.month());
        m_pages->setCurrentIndex(CalendarPage);
    }
    setFocusProxy(m_pages->currentWidget());
    m_pages->currentWidget()->setFocus();
    refresh();
}

// Drops a step that would leave the limits instead of stopping at the nearest month.
void KDatePicker::moveMonth(int months)
{
    const QDate moved = m_month.addMonths(months);
    // A month counts as allowed when any of its days is. With a minimum of 15 March 2024, March
    // passes because its 31st is late enough, while February fails.
    if (moved > m_options.maximum ||
        QDate(moved.year(), moved.month(), moved.daysInMonth()) < m_options.minimum)
        return;
    m_month = moved;
    refresh();
}

void KDatePicker::showRange()
{
    if (m_options.mode != KDatePickerOptions::Mode::Range)
        return;
    // A null date clears every day format, so the marks of the previous range vanish before the
    // new ones are set.
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat inside;
    inside.setBackground(KKitStyle::withAlpha(KTheme::kPrimary, 0.18));
    QTextCharFormat edge;
    edge.setBackground(KTheme::kPrimary);
    edge.setForeground(Qt::white);
    const QDate last = m_end.isValid() ? m_end : m_day;
    // The first and last day get the solid colour, the days between a faint one; without an end
    // the loop marks just the first day.
    for (QDate d = m_day; d.isValid() && d <= last; d = d.addDays(1))
        m_calendar->setDateTextFormat(d, d == m_day || d == last ? edge : inside);
}

QString KDatePicker::valueText() const
{
    const KDatePick pick = current();
    switch (m_options.mode) {
    case KDatePickerOptions::Mode::Day: {
        QString text = m_locale.toString(pick.date, QLocale::ShortFormat);
        if (pick.time.isValid())
            text += QLatin1Char(' ') + pick.time.toString(QStringLiteral("HH:mm"));
        return text;
    }
    case KDatePickerOptions::Mode::Range:
        // Tests m_end, not pick.end, because current() fills in a missing end and the open range
        // could not be told apart.
        if (!m_end.isValid())
            return m_locale.toString(pick.date, QLocale::ShortFormat) + QStringLiteral(" – …");
        return m_locale.toString(pick.date, QLocale::ShortFormat) + QStringLiteral(" – ") +
               m_locale.toString(pick.end, QLocale::ShortFormat);
    case KDatePickerOptions::Mode::Month:
        return m_locale.standaloneMonthName(pick.date.month()) + QLatin1Char(' ') +
               QString::number(pick.date.year());
    }
    return {};
}

// Must run after each change of state, and only once all widgets exist, as it uses the labels, the
// month buttons and OK without null checks.
void KDatePicker::refresh()
{
    m_value->setText(valueText());
    m_monthsYear->setText(QString::number(m_month.year()));
    for (int m = 1; m <= 12; ++m) {
        auto *button = m_months->findChild<QPushButton *>(m_options.objectName +
                                                          QStringLiteral("-month-%1").arg(m));
        const QDate first(m_month.year(), m, 1);
        button->setEnabled(first <= m_options.maximum &&
                           QDate(first.year(), m, first.daysInMonth()) >= m_options.minimum);
        // A click on the checked button unchecks it, so the mark is set again from m_month.
        // setChecked() does not emit clicked, so this cannot loop back here.
        button->setChecked(m == m_month.month());
    }
    m_ok->setEnabled(canAccept());
}

void KDatePicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // After whoever shows the picker has placed the focus: the keys belong to the page.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call runs later from the event loop, when the picker may already be hidden
            // again.
            if (QWidget *page = m_pages->currentWidget(); page && isVisible())
                page->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

// Sends keys that reach the picker itself through the same rules as those caught on its parts.
void KDatePicker::keyPressEvent(QKeyEvent *event)
{
    if (eventFilter(this, event))
        return;
    QWidget::keyPressEvent(event);
}

// Returns true for keys it has used, which keeps them from the widget they were meant for.
// Anything else passes on, so arrows and Enter in the calendar keep their Qt behaviour and come
// back as signals.
bool KDatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Tested before the page rules so it works from every watched part. The key is used up even
    // where accept() refuses, as on the year list.
    if (enter && (key->modifiers() & Qt::ControlModifier)) {
        accept();
        return true;
    }
    switch (m_pages->currentIndex()) {
    case MonthsPage:
        // The picker itself counts as well, for keys that keyPressEvent() hands over.
        if (watched != m_months && watched != this)
            break;
        switch (key->key()) {
        case Qt::Key_Left:
            moveMonth(-1);
            return true;
        case Qt::Key_Right:
            moveMonth(1);
            return true;
        case Qt::Key_Up:
            moveMonth(-3);
            return true;
        case Qt::Key_Down:
            moveMonth(3);
            return true;
        case Qt::Key_PageUp:
            moveMonth(-12);
            return true;
        case Qt::Key_PageDown:
            moveMonth(12);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        default:
            break;
        }
        break;
    case YearsPage:
        // With no current row there is no year to read, so Enter is passed on.
        if (watched == m_years && enter && m_years->currentItem()) {
            chooseYear(m_years->currentItem()->data(Qt::UserRole).toInt());
            return true;
        }
        break;
    default:
        if (watched == m_time && enter) {
            accept();
            return true;
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}
