/*
 * Runs the calendar page: it loads the entries, holds the selected day and redraws the whole page
 * from that state after each change. load() stores the answer and calls rebuild(), which makes a
 * new toolbar and the view for the current mode; the views report back through hooks() that change
 * the state or start an editor or menu coroutine. The mode and the weekdays switch are
 * process-wide, so a new screen opens as the last one was left. Duplicating, deleting and saving
 * end in a reload, not in a change to the loaded entries. A coroutine that uses the screen after
 * waiting checks first that it is still there.
 */
#include "kits/mail/calendar_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/mail/calendar_dates.h"
#include "kits/mail/calendar_views.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/event_editor.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace calendar_screen_detail {

/// The view mode and the weekdays-only switch for the run.
QString &calModeValue()
{
    // A function-local static, so the choice outlives the screen and starts again at "month" with
    // the next run of the program.
    static QString value = QStringLiteral("month");
    return value;
}

bool &calWorkdaysValue()
{
    static bool value = false;
    return value;
}

/// A line across the page.
QWidget *calDivider(QWidget *parent)
{
    return velmail::kitRule(parent, velmail::currentTokens().line);
}

QPushButton *calOutlined(const QString &text, const QString &key, QWidget *parent)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *button = new QPushButton(text, parent);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(36);
    // Radius 18 is half the minimum height of 36, which makes the ends round; the two numbers
    // belong together. The colours are written into the style sheet, so a button keeps the palette
    // it was built with.
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:1px "
                                         "solid %2;border-radius:18px;padding:0 14px;}")
                              .arg(tokens.accent.name(), tokens.border.name()));
    return button;
}

/// One calSegment of the view switch.
QPushButton *calSegment(const QString &text, bool current, const QString &key, QWidget *parent)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *button = new QPushButton(text, parent);
    button->setObjectName(key);
    // The segments are not in an exclusive group, so a click toggles just the one pressed. The
    // click handler in toolbar() rebuilds the page, and the new segments take their checked state
    // from the mode; pressing the current segment therefore leaves it lit.
    button->setCheckable(true);
    button->setChecked(current);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(32);
    button->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;background:transparent;border:none;padding:0 12px;}"
                       "QPushButton:checked{color:%2;background:%3;}")
            .arg(tokens.ink.name(), velmail::palette::kOnAccent.name(),
                 velmail::palette::kCalToday.name()));
    return button;
}

/// A row of a sheet: icon and text, in `colour`.
QPushButton *calSheetRow(const QString &iconName, const QString &text, const QColor &colour,
                         const QString &key, QWidget *parent)
{
    auto *button = new QPushButton(velmail::icon(iconName, colour), text, parent);
    button->setObjectName(key);
    button->setIconSize(QSize(20, 20));
    button->setMinimumHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    // The colour goes in first and the number by a second arg(), which fills the lowest
    // placeholder still open, %2.
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;"
                                         "text-align:left;padding:0 16px;font-size:%2px;}")
                              .arg(colour.name())
                              .arg(mail_type::kCalendarMenuButtonCssPx));
    return button;
}

QLabel *calBadge(const QString &text, QWidget *parent)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *label = new QLabel(text, parent);
    // The text can be an agenda's name from the service; as plain text, any markup in it shows as
    // typed.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:10px;"
                                        "padding:2px 10px;font-size:%3px;font-weight:600;}")
                             .arg(tokens.accentInk.name(), tokens.accentWeak.name())
                             .arg(mail_type::kCalendarBadgeCssPx));
    // Maximum stops the layout from stretching the badge beyond its text, so it stays a small pill
    // in a wide column.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

} // namespace calendar_screen_detail

namespace velmail {

using namespace calendar_screen_detail;

QString CalendarScreen::viewMode()
{
    return calModeValue();
}

// Stores the mode without redrawing: the caller must rebuild afterwards. Values other than "year"
// and "list" are drawn as the month view.
void CalendarScreen::setViewMode(const QString &value)
{
    calModeValue() = value;
}

bool CalendarScreen::workdaysOnly()
{
    return calWorkdaysValue();
}

// Like setViewMode(), this changes nothing on the page until the next rebuild.
void CalendarScreen::setWorkdaysOnly(bool on)
{
    calWorkdaysValue() = on;
}

// Builds the parts that last as long as the screen: the frame, the refresh button and the floating
// button. The page itself comes from rebuild(), first called when a load succeeds.
CalendarScreen::CalendarScreen(QWidget *parent)
    : KitScreen(parent), m_selected(QDate::currentDate())
{
    setObjectName(QStringLiteral("velmail-calendar"));
    // A failed load shows only the error pane.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    const L l = L::app();
    KScreenFrameOptions options;
    options.busyBar = true;
    // A heap copy that belongs to this object and has no Qt parent, so the destructor has to
    // delete it.
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-calendar"), options));
    m_frame->bar->setTitle(l.t(QStringLiteral("cal_title")));
    m_refresh = kitIconButton(QStringLiteral("refresh"), currentTokens().ink,
                              l.t(QStringLiteral("app_retry")),
                              QStringLiteral("velmail-cal-refresh"), m_frame->bar);
    connect(m_refresh, &QToolButton::clicked, this, &KScreen::reload);
    m_frame->bar->addTrailing(m_refresh);
    // Runs at the start and at the end of a load. The second rebuild matters for an empty day: the
    // one made inside load() can still see a load running and leaves the empty state out.
    connect(this, &KScreen::loadingChanged, this, [this](bool loading) {
        m_refresh->setEnabled(!loading);
        // The day list shows its empty state only when no load runs.
        if (m_loaded)
            rebuild();
    });

    // A child of the screen and not of the page, so it survives rebuild() replacing the page;
    // placeFab() positions it by hand because no layout holds it.
    m_fab = new QToolButton(this);
    m_fab->setObjectName(QStringLiteral("velmail-cal-new"));
    m_fab->setIcon(icon(QStringLiteral("plus"), palette::kOnAccent));
    m_fab->setIconSize(QSize(24, 24));
    m_fab->setFixedSize(56, 56);
    m_fab->setCursor(Qt::PointingHandCursor);
    // Qt tooltips may be read as rich text, so the label is escaped here; the accessible name is
    // plain text and is not.
    m_fab->setToolTip(l.t(QStringLiteral("cal_new_event")).toHtmlEscaped());
    m_fab->setAccessibleName(l.t(QStringLiteral("cal_new_event")));
    m_fab->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;border:none;border-radius:28px;}")
            .arg(currentTokens().accent.name()));
    connect(m_fab, &QToolButton::clicked, this,
            [this] { kDetach(edit(std::nullopt), QStringLiteral("opening the event editor")); });
    // Hidden until there is content: the first rebuild() shows it, so no entry can be started from
    // it before the audiences are loaded.
    m_fab->hide();
}

CalendarScreen::~CalendarScreen()
{
    delete m_frame;
}

// Before the first load the day is only stored; the rebuild at the end of load() then draws it.
// All day changes from the toolbar and the views come through here.
void CalendarScreen::setSelected(QDate day)
{
    m_selected = day;
    if (m_loaded)
        rebuild();
}

// Fixes the day and minute that dayList() takes as the present. An invalid date or a negative
// minute hands that part back to the system clock.
void CalendarScreen::setNow(QDate today, int minute)
{
    m_today = today;
    m_nowMinute = minute;
    if (m_loaded)
        rebuild();
}

QCoro::Task<void> CalendarScreen::load(KLoadTicket ticket)
{
    // Only the first load replaces the page with the loading state; a reload leaves the old
    // content standing while it waits.
    if (!m_loaded)
        m_frame->showLoading();
    MailApi api;
    QCoro::Task<CalendarPage> reading = api.events();
    // A failure is thrown out of here before any member has changed, so the loaded state is never
    // a mix of two answers.
    CalendarPage page = co_await std::move(reading);
    // Must come before the first use of a member after the wait: a load that is no longer wanted
    // ends here without touching the screen.
    if (!ticket.alive())
        co_return;
    m_entries = std::move(page.events);
    m_audiences = std::move(page.audiences);
    m_offline = page.fromCache;
    // Set before rebuild(), and from now on setSelected(), setNow() and the loading handler redraw
    // as well.
    m_loaded = true;
    loadCycle().setHasContent(true);
    rebuild();
}

CalHooks CalendarScreen::hooks()
{
    // The callbacks are copied into the views and may be called late; the guarded pointer turns
    // them into no-ops once the screen is gone.
    QPointer<CalendarScreen> self(this);
    CalHooks out;
    out.select = [self](QDate day) {
        if (self)
            self->setSelected(day);
    };
    out.openMonth = [self](QDate day) {
        if (!self)
            return;
        // The mode goes first because setSelected() rebuilds at once; the other way round the page
        // would be drawn in the old mode.
        setViewMode(QStringLiteral("month"));
        self->setSelected(day);
    };
    out.edit = [self](const CalEntry &entry) {
        if (self)
            kDetach(self->edit(entry), QStringLiteral("opening an entry"));
    };
    out.menu = [self](const CalEntry &entry) {
        if (self)
            kDetach(self->menuFor(entry), QStringLiteral("opening an entry's menu"));
    };
    out.createOn = [self](QDate day) {
        // The day is passed along instead of being selected, so the page behind the editor stays
        // on its own day.
        if (self)
            kDetach(self->edit(std::nullopt, day), QStringLiteral("opening the event editor"));
    };
    return out;
}

// Built anew by each rebuild(), so title, lit segment and switch are read from the current state
// once and need no updating in place.
QWidget *CalendarScreen::toolbar(QWidget *parent)
{
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const QString current = viewMode();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("velmail-cal-toolbar"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);

    auto *first = new QHBoxLayout;
    first->setSpacing(4);
    QPushButton *today =
        calOutlined(l.t(QStringLiteral("ag_today")), QStringLiteral("velmail-cal-today"), box);
    connect(today, &QPushButton::clicked, this, [this] { setSelected(QDate::currentDate()); });
    first->addWidget(today);
    const bool year = current == u"year";
    QToolButton *prev =
        kitIconButton(QStringLiteral("back"), tokens.ink, l.t(QStringLiteral("cal_prev")),
                      QStringLiteral("velmail-cal-prev"), box, 40);
    connect(prev, &QToolButton::clicked, this,
            [this, year] { setSelected(calStep(m_selected, -1, year)); });
    first->addWidget(prev);
    QToolButton *next =
        kitIconButton(QStringLiteral("back"), tokens.ink, l.t(QStringLiteral("cal_next")),
                      QStringLiteral("velmail-cal-next"), box, 40);
    // The same arrow, mirrored.
    next->setIcon(QIcon(next->icon().pixmap(20, 20).transformed(QTransform().scale(-1, 1))));
    connect(next, &QToolButton::clicked, this,
            [this, year] { setSelected(calStep(m_selected, 1, year)); });
    first->addWidget(next);
    auto *title =
        kitLabel(calTitle(current, m_selected, l.code()), 17, tokens.ink, box, QFont::DemiBold);
    title->setObjectName(QStringLiteral("velmail-cal-title"));
    title->setMinimumWidth(0);
    // Ignored lets the title shrink below its text and take what the buttons leave, so a long
    // month name cannot widen the page.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(title, 1);
    column->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(8);
    auto *group = new QFrame(box);
    group->setObjectName(QStringLiteral("velmail-cal-views"));
    group->setStyleSheet(QStringLiteral("QFrame#velmail-cal-views{border:1px solid %1;"
                                        "border-radius:6px;}")
                             .arg(tokens.border.name()));
    auto *segments = new QHBoxLayout(group);
    segments->setContentsMargins(1, 1, 1, 1);
    segments->setSpacing(0);
    const std::pair<const char *, const char *> modes[] = {
        {"month", "cal_month"}, {"list", "cal_view_list"}, {"year", "cal_view_year"}};
    // Any other stored value lights the month segment, matching the fallback in rebuild().
    const QString shown =
        current == u"year" || current == u"list" ? current : QStringLiteral("month");
    for (const auto &[value, key] : modes) {
        const QString name = QString::fromLatin1(value);
        QPushButton *button = calSegment(l.t(QString::fromLatin1(key)), shown == name,
                                         QStringLiteral("velmail-cal-view-") + name, group);
        connect(button, &QPushButton::clicked, this, [this, name] {
            // The mode has to be stored before rebuild(), which reads it to choose the view.
            setViewMode(name);
            rebuild();
        });
        segments->addWidget(button);
    }
    second->addWidget(group);
    const bool on = workdaysOnly();
    const CalTheme theme = CalTheme::of(tokens.dark);
    auto *chip = new QPushButton((on ? QStringLiteral("■ ") : QStringLiteral("□ ")) +
                                     l.t(QStringLiteral("cal_workdays_only")),
                                 box);
    chip->setObjectName(QStringLiteral("velmail-cal-workdays"));
    chip->setCheckable(true);
    chip->setChecked(on);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(32);
    chip->setToolTip(l.t(QStringLiteral("cal_workdays_hint")).toHtmlEscaped());
    chip->setStyleSheet(
        on ? QStringLiteral("QPushButton{color:%1;background:%2;border:1px solid %3;"
                            "border-radius:16px;padding:0 12px;}")
                 .arg(theme.chipOn.fg.name(), theme.chipOn.bg.name(), theme.chipOn.line.name())
           : QStringLiteral("QPushButton{color:%1;background:transparent;border:1px solid %2;"
                            "border-radius:16px;padding:0 12px;}")
                 .arg(tokens.ink.name(), tokens.border.name()));
    connect(chip, &QPushButton::clicked, this, [this] {
        // Reads the stored value at the click and flips it; the button's own checked state is not
        // consulted, and the rebuild draws a new chip from the result.
        setWorkdaysOnly(!workdaysOnly());
        rebuild();
    });
    second->addWidget(chip);
    second->addStretch(1);
    column->addLayout(second);
    return box;
}

// The selected day under the month grid: a heading, then either its rows, or nothing more while a
// load runs, or the empty state with a button for a new entry.
QWidget *CalendarScreen::dayList(QWidget *parent)
{
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("velmail-cal-day"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(6);
    // The formatted date may begin in lower case in some languages, hence the capital; a holiday's
    // name follows after a dot.
    QString heading = _cap(_fmt(QStringLiteral("EEEE, d MMMM"), m_selected, l.code()));
    const QString holiday = _holName(_ymd(m_selected), l.code());
    if (!holiday.isEmpty())
        heading += QStringLiteral(" · ") + holiday;
    auto *title = new KSectionTitle(heading, box);
    title->setObjectName(QStringLiteral("velmail-cal-day-title"));
    column->addWidget(title);
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    const QTime now = QTime::currentTime();
    // Minutes since midnight, so 14:25 gives 14 * 60 + 25 = 865. A value from setNow() wins over
    // the clock, and 0, midnight, counts as set.
    const int minute = m_nowMinute >= 0 ? m_nowMinute : now.hour() * 60 + now.minute();
    const QList<CalDayItem> items = calDayItems(m_entries, m_selected, today, minute);
    // Asked of the entries and not of `items`, so that only real entries decide whether the day is
    // empty.
    const bool hasEntries = !calForDay(m_entries, _ymd(m_selected)).isEmpty();
    // During a load an empty day shows its heading alone, since entries may still arrive.
    if (hasEntries || loadCycle().isLoading()) {
        if (hasEntries)
            column->addWidget(new CalDayRows(items, hooks(), box));
        return box;
    }
    auto *none = kitLabel(l.t(QStringLiteral("app_cal_no_events")), 14, tokens.muted, box);
    none->setObjectName(QStringLiteral("velmail-cal-no-events"));
    none->setContentsMargins(16, 4, 16, 4);
    column->addWidget(none);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    QPushButton *create = calOutlined(l.t(QStringLiteral("cal_new_event")),
                                      QStringLiteral("velmail-cal-day-new"), box);
    create->setIcon(icon(QStringLiteral("plus"), tokens.accent));
    connect(create, &QPushButton::clicked, this,
            [this] { kDetach(edit(std::nullopt), QStringLiteral("opening the event editor")); });
    row->addWidget(create);
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

// Draws the page from the members and the two process-wide switches. It makes new widgets each
// time, so whatever must survive a redraw has to be kept in those and not in a widget.
void CalendarScreen::rebuild()
{
    auto *page = new CardGround;
    page->setObjectName(QStringLiteral("velmail-cal-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Set when the answer came from the cache, so old entries are marked as such.
    if (m_offline) {
        auto *banner = new OfflineBanner(page);
        banner->setObjectName(QStringLiteral("velmail-cal-offline"));
        column->addWidget(banner);
    }
    column->addWidget(toolbar(page));
    column->addWidget(calDivider(page));
    const QString current = viewMode();
    const bool workdaysShown = workdaysOnly();
    if (current == u"year") {
        column->addWidget(new CalYearView(m_entries, m_selected, workdaysShown, hooks(), page));
    } else if (current == u"list") {
        column->addWidget(new CalMonthList(m_entries, m_selected, workdaysShown, hooks(), page));
    } else {
        // The month view alone has the day list below it, and it also catches any mode that is
        // neither "year" nor "list".
        column->addWidget(new CalMonthGrid(m_entries, m_selected, workdaysShown, hooks(), page));
        column->addWidget(calDivider(page));
        column->addWidget(dayList(page));
        // Room for the floating button.
        column->addSpacing(88);
    }
    column->addStretch(1);
    m_frame->showContent(page);
    m_fab->show();
    // Comes after the new content is in place, so that the button is raised above it.
    placeFab();
}

void CalendarScreen::resizeEvent(QResizeEvent *event)
{
    KitScreen::resizeEvent(event);
    placeFab();
}

void CalendarScreen::placeFab()
{
    // Covers a resize that arrives before the button exists.
    if (!m_fab)
        return;
    // 20 pixels from the right and bottom edges: on a 400 by 800 screen the 56 pixel button sits
    // at 324, 724. It reaches 76 pixels up, within the 88 that rebuild() leaves free below the day
    // list.
    m_fab->move(width() - m_fab->width() - 20, height() - m_fab->height() - 20);
    m_fab->raise();
}

// Opens the read-only sheet or the editor, and reloads once the editor reports a change. The
// arguments are taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<void> CalendarScreen::edit(std::optional<CalEntry> entry, std::optional<QDate> day)
{
    QPointer<CalendarScreen> self(this);
    // Every way of opening an entry passes through here, so the menu can offer edit for a
    // read-only entry as well and still end in the sheet.
    if (entry && entry->readonly()) {
        QCoro::Task<void> showing = showReadOnly(*entry);
        co_await std::move(showing);
        co_return;
    }
    QPointer<KNavigator> navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    // Everything the editor needs is read before the wait. Without a given day it starts on the
    // selected one.
    auto *editor = new EventEditorPage(std::move(entry), day.value_or(m_selected), m_audiences);
    QCoro::Task<QVariant> pushing = navigator->push(editor);
    const QVariant result = co_await std::move(pushing);
    // The screen may have closed while the editor was open, so `self` is tested before the reload;
    // a result that is not true leaves the page as it is.
    if (self && result.toBool())
        self->reload();
}

// Shows the sheet, waits for a row to be pressed and then runs that action. Each row closes the
// sheet with its value, and that value is what the wait returns.
QCoro::Task<void> CalendarScreen::menuFor(CalEntry entry)
{
    QPointer<CalendarScreen> self(this);
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("velmail-cal-menu"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(0);
    // `text` is the key of the label, while `value` is the sheet's answer and also the end of the
    // button's object name; a new row needs a matching branch below.
    struct Row {
        const char *icon;
        const char *text;
        const char *value;
    };
    QList<Row> rows = {{"edit", "edit", "edit"},
                       {"copy", "cal_duplicate", "duplicate"},
                       {"send", "cal_send_mail", "mail"}};
    for (const Row &row : rows) {
        const QString value = QString::fromLatin1(row.value);
        QPushButton *button =
            calSheetRow(QString::fromLatin1(row.icon), l.t(QString::fromLatin1(row.text)),
                        tokens.ink, QStringLiteral("velmail-cal-menu-") + value, sheet);
        // The value is captured by copy, since the loop's variable is gone by the time of the
        // click.
        connect(button, &QPushButton::clicked, sheet,
                [sheet, value] { KOverlayHost::close(sheet, QVariant(value)); });
        column->addWidget(button);
    }
    // A read-only entry gets no delete row, so the delete branch below cannot be reached for it.
    if (!entry.readonly()) {
        column->addWidget(calDivider(sheet));
        QPushButton *trash =
            calSheetRow(QStringLiteral("trash"), l.t(QStringLiteral("act_trash")), palette::kDanger,
                        QStringLiteral("velmail-cal-menu-delete"), sheet);
        connect(trash, &QPushButton::clicked, sheet,
                [sheet] { KOverlayHost::close(sheet, QVariant(QStringLiteral("delete"))); });
        column->addWidget(trash);
    }
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = QStringLiteral("velmail-cal-menu-sheet");
    options.surface = tokens.card;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showSheet(sheet, options);
    const std::optional<QVariant> choice = co_await std::move(showing);
    // The two cases differ: a vanished screen must not be touched at all, while a dismissed sheet
    // still reports that the action has ended.
    if (!self || !choice) {
        if (self)
            Q_EMIT self->actionEnded();
        co_return;
    }
    const QString value = choice->toString();
    if (value == u"edit") {
        // The entry is a copy held by this coroutine, so it stays valid through the sheet and the
        // action, even if a reload replaces the loaded list meanwhile.
        QCoro::Task<void> editing = edit(entry);
        co_await std::move(editing);
    } else if (value == u"duplicate") {
        QCoro::Task<void> copying = duplicate(entry);
        co_await std::move(copying);
    } else if (value == u"mail") {
        sendByMail(entry);
    } else if (value == u"delete") {
        QCoro::Task<void> removing = remove(entry);
        co_await std::move(removing);
    }
}

// Shows an entry without any way to change it. Optional fields get a line only when they have
// text. The coroutine uses nothing of the screen after its wait, so it keeps no guarded pointer.
QCoro::Task<void> CalendarScreen::showReadOnly(CalEntry entry)
{
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("velmail-cal-readonly"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 8, 20, 16);
    column->setSpacing(8);
    QLabel *title = kitLabel(entry.event.title, 18, tokens.ink, sheet, QFont::DemiBold, true);
    title->setObjectName(QStringLiteral("velmail-cal-ro-title"));
    column->addWidget(title);
    QLabel *agenda =
        calBadge(entry.calendarName().isEmpty() ? l.t(QStringLiteral("cal_readonly_shared"))
                                                : entry.calendarName(),
                 sheet);
    agenda->setObjectName(QStringLiteral("velmail-cal-ro-agenda"));
    column->addWidget(agenda);
    const std::optional<QDate> day = _parseYmd(entry.event.date);
    // A date that does not parse is shown as it came. calTimeLabel() brings its own separator, so
    // a timed entry reads like "Monday, 3 June 2030 · 09:00–10:00".
    const QString date =
        (day ? _fmt(QStringLiteral("EEEE, d MMMM y"), *day, l.code()) : entry.event.date) +
        calTimeLabel(entry);
    QLabel *when = kitLabel(date, 14, tokens.ink, sheet, QFont::Normal, true);
    when->setObjectName(QStringLiteral("velmail-cal-ro-when"));
    column->addWidget(when);
    if (!entry.calendarOwner().isEmpty()) {
        QLabel *owner = kitLabel(entry.calendarOwner(), 13, tokens.muted, sheet);
        owner->setObjectName(QStringLiteral("velmail-cal-ro-owner"));
        column->addWidget(owner);
    }
    if (!entry.event.location.isEmpty()) {
        auto *row = new QHBoxLayout;
        auto *mark = new QLabel(sheet);
        mark->setPixmap(icon(QStringLiteral("info"), tokens.muted).pixmap(16, 16));
        row->addWidget(mark);
        QLabel *place = kitLabel(entry.event.location, 14, tokens.ink, sheet, QFont::Normal, true);
        place->setObjectName(QStringLiteral("velmail-cal-ro-location"));
        row->addWidget(place, 1);
        column->addLayout(row);
    }
    if (!entry.event.notes.isEmpty()) {
        QLabel *notes = kitLabel(entry.event.notes, 14, tokens.ink, sheet, QFont::Normal, true);
        notes->setObjectName(QStringLiteral("velmail-cal-ro-notes"));
        column->addWidget(notes);
    }
    auto *buttons = new QHBoxLayout;
    const QString url = entry.url();
    // The link button exists only when the entry carries an address; the close button is there in
    // both cases.
    if (!url.isEmpty()) {
        auto *open = new QPushButton(icon(QStringLiteral("external"), tokens.accent),
                                     l.t(QStringLiteral("cal_open_brisel")), sheet);
        open->setObjectName(QStringLiteral("velmail-cal-ro-open"));
        open->setCursor(Qt::PointingHandCursor);
        connect(open, &QPushButton::clicked, sheet, [url] { kOpenWeb(url); });
        buttons->addWidget(open);
    }
    buttons->addStretch(1);
    auto *close = new QPushButton(l.t(QStringLiteral("close")), sheet);
    close->setObjectName(QStringLiteral("velmail-cal-ro-close"));
    close->setProperty("kind", "text");
    connect(close, &QPushButton::clicked, sheet,
            [sheet] { KOverlayHost::close(sheet, std::nullopt); });
    buttons->addWidget(close);
    column->addLayout(buttons);
    KOverlayOptions options;
    options.dragHandle = true;
    options.objectName = QStringLiteral("velmail-cal-readonly-sheet");
    options.surface = tokens.card;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showSheet(sheet, options);
    co_await std::move(showing);
}

// Asks first and sends nothing unless the answer is yes. The entry is held by value, so its id
// outlasts the question.
QCoro::Task<void> CalendarScreen::remove(CalEntry entry)
{
    QPointer<CalendarScreen> self(this);
    const L l = L::app();
    QCoro::Task<bool> asking =
        confirmAction(this, l.t(QStringLiteral("cal_ev_del_m")), l.t(QStringLiteral("act_trash")),
                      l.t(QStringLiteral("cal_ev_del_t")));
    if (!co_await std::move(asking))
        co_return;
    MailApi api;
    QCoro::Task<kjson::Object> deleting = api.deleteEvent(entry.event.id);
    // kAttempt hands a failure back as a value, so one call to actionDone() serves both outcomes.
    const KOutcome<kjson::Object> deleted = co_await kAttempt(std::move(deleting));
    // The request has run by now whether or not the screen is still open; only the report is
    // dropped when it is gone.
    if (self)
        actionDone(QStringLiteral("cal_ev_deleted"), deleted.failure());
}

// Saves a copy without asking. The body has no id, so the service makes a new entry and the
// original stays as it is.
QCoro::Task<void> CalendarScreen::duplicate(CalEntry entry)
{
    QPointer<CalendarScreen> self(this);
    const L l = L::app();
    MailApi api;
    // The body is built before the wait, so nothing of the entry or the texts is needed from the
    // screen later.
    QCoro::Task<CalEvent> saving = api.saveEvent(calDuplicateBody(entry, l));
    const KOutcome<CalEvent> saved = co_await kAttempt(std::move(saving));
    if (self)
        actionDone(QStringLiteral("cal_ev_dup"), saved.failure());
}

// The common end of remove() and duplicate(): a null `failure` means success. Only success
// reloads, since after a failure the loaded entries have not been changed from here.
void CalendarScreen::actionDone(const QString &doneKey, const std::exception_ptr &failure)
{
    const L l = L::app();
    if (failure) {
        toast(this, l.t(QStringLiteral("fail_prefix")) + errText(failure), true);
    } else {
        toast(this, l.t(doneKey));
        reload();
    }
    // Emitted in both cases and after the toast; on success the reload has been started by then
    // but need not have finished.
    Q_EMIT actionEnded();
}

void CalendarScreen::sendByMail(const CalEntry &entry)
{
    // Without a navigator there is nowhere to open the mail, so nothing is built.
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    const L l = L::app();
    ComposeInput input;
    // The subject is plain text, while calInviteHtml() returns a body that is already escaped.
    input.subject = calInviteSubject(entry, l);
    input.bodyHtml = calInviteHtml(entry, l);
    input.mode = ComposeMode::NewMail;
    // Detached, so the call returns at once; the signal that follows means the composer was
    // opened, not that the mail was sent.
    kDetach(navigator->push(new ComposeScreen(std::move(input))),
            QStringLiteral("writing an invitation"));
    Q_EMIT actionEnded();
}

} // namespace velmail
