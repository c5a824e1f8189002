/*
 * Shows the calendar page that the server computes for a view, a focus date and a set of people,
 * and keeps it current. User actions change the view, focus or filters, redraw at once from the
 * page at hand and then reload; load() stores the answer and renders again. Beside that runs a
 * light check that compares the page's range stamp with the server's and reloads only on a
 * difference. Timer ticks, the live stream, a return to the foreground and route changes all lead
 * to that one check, and m_pendingCheck remembers a request that cannot run yet. Coroutines hold
 * the screen through a QPointer wherever they touch it after a wait.
 */
#include "screens/calendar/calendar_screen.h"
#include "screens/calendar/calendar_palette.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/lang.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/timing_scale.h"
#include "desktop/work_habits.h"
#include "kits/calendar/calendar.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/calendar/calendar_live.h"
#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_type.h"
#include "screens/calendar/event_sheet.h"
#include "screens/calendar/filter_sheet.h"
#include "screens/calendar/model/calendar_args.h"
#include "screens/calendar/model/endpoints.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "screens/tasks/model/tasks_args.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/timers/app_lifecycle.h"
#include "ui/timers/screen_visibility.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Below this width the legend is compact: 519 px gives the compact one, 520 px the full one.
constexpr int kCompactLegendWidth = 520;
// Half of this is also the corner radius in the style sheet, which makes the button a circle: 56
// px wide, 28 px radius.
constexpr int kAddSize = 56;

// The live refresh's rhythm: the fallback check, the retry of a check put off under a sheet,
// how long a live stream spares the fallback, and how soon after a check a (re)connection
// does not check again.
constexpr std::chrono::milliseconds kCalLiveFreshness{60'000};
constexpr std::chrono::milliseconds kCalLivePostpone{3'000};
// Longer than two fallback ticks: with the stream up and the last check made on a tick, the ticks
// 60 s and 120 s later are skipped and the one at 180 s checks again. Changing either value
// changes that rhythm.
constexpr std::chrono::milliseconds kCalLiveStreamQuiet{170'000};
constexpr std::chrono::milliseconds kCalLiveReconnectQuiet{5'000};

// Builds an icon button without a parent; renderToolbar() passes it on in the bar's inputs. The
// tip doubles as the accessible name, since the button has no text.
QToolButton *toolbarButton(const QString &icon, const QString &tip, const QString &key)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon, calpal::kSlate));
    button->setIconSize(QSize(20, 20));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(34, 34);
    return button;
}

/// The slot a finder handed back: a map of texts, or nothing.
QVariantMap slotOf(const QVariant &result)
{
    // A finder closed without a choice gives no value; the empty map then tells openAvailability()
    // to stop.
    if (!result.isValid() || result.isNull())
        return {};
    if (result.canConvert<QVariantMap>())
        return result.toMap();
    return {};
}

} // namespace

// ---- requested view

void KCalRequestedView::request(const QString &view)
{
    // Stored before the signal, because onRequestedView() takes the value while the signal is
    // being delivered.
    m_value = view;
    Q_EMIT requested();
}

// ---- screen

CalendarScreen::CalendarScreen(const QString &view, QWidget *parent)
    : KScreen(parent), m_view(view.isEmpty() ? QStringLiteral("week") : view),
      m_focus(kcalpage::ymd(QDate::currentDate()))
{
    setObjectName(QStringLiteral("CalendarScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KTheme::kSurface);
    setPalette(palette);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *stackHost = new QWidget(this);
    // Two pages share this stack: the loading view until a first page has arrived, the content
    // from then on. render() picks between them.
    m_stack = new QStackedLayout(stackHost);
    m_loadingView = new KLoading;
    m_loadingView->setObjectName(QStringLiteral("cal-loading"));
    m_stack->addWidget(m_loadingView);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("cal-content"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_noticeSlot = new QVBoxLayout;
    m_noticeSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_noticeSlot);
    // The toolbar and the body start with placeholder inputs; render() fills both as soon as there
    // is a page.
    m_toolbar = new KCalToolbar({}, m_content);
    column->addWidget(m_toolbar);
    VelmarCalendarInputs initial;
    initial.view = kcalpage::viewOf(m_view);
    initial.anchor = QDateTime::currentDateTime();
    initial.today = QDate::currentDate();
    initial.now = initial.anchor;
    m_body = new VelmarCalendarBody(std::move(initial), m_content);
    column->addWidget(m_body, 1);
    m_stack->addWidget(m_content);
    outer->addWidget(stackHost, 1);

    // A direct child of the screen outside every layout, so it floats over the content.
    // placeAddButton() has to position it after each resize.
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("cal-add"));
    m_add->setIcon(KIcons::named(QStringLiteral("add"), Qt::white));
    m_add->setIconSize(QSize(28, 28));
    m_add->setFixedSize(kAddSize, kAddSize);
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setAccessibleName(S::t(QStringLiteral("cal_new_event")));
    m_add->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: none; border-radius: %2px; }"
                       "QToolButton:hover { background: %3; }")
            .arg(calpal::kChosen.name())
            .arg(kAddSize / 2)
            .arg(calpal::kChosen.darker(115).name()));
    m_add->hide();
    connect(m_add, &QToolButton::clicked, this,
            [this] { kDetach(create(), QStringLiteral("new event")); });

    if (KCalRequestedView::hasInstance())
        connect(&KCalRequestedView::instance(), &KCalRequestedView::requested, this,
                &CalendarScreen::onRequestedView);

    m_lifecycle = new KAppLifecycle(this);
    // Read before the signal is connected, since onLifecycle() compares the new state with this
    // one to detect a return to the foreground.
    m_appActive = m_lifecycle->isActive();
    connect(m_lifecycle, &KAppLifecycle::activeChanged, this, &CalendarScreen::onLifecycle);
    connect(KScreenVisibility::of(this), &KScreenVisibility::visibilityChanged, this,
            &CalendarScreen::onDependencies);
    if (KRouteObserver *observer = KRouteObserver::instance())
        connect(observer, &KRouteObserver::changed, this, &CalendarScreen::onDependencies);
    // Ticks independently of visibility and stream state; onFreshnessTick() and checkStamp()
    // decide whether a tick leads to a request.
    m_freshness = KTimers::make(this);
    connect(m_freshness, &KTimer::timeout, this, &CalendarScreen::onFreshnessTick);
    m_freshness->start(std::chrono::milliseconds(KTimingScale::ms(kCalLiveFreshness)));
    // There is no page yet, so this shows the loading view and keeps the add button hidden.
    render();
}

CalendarScreen::~CalendarScreen()
{
    // Silenced first: stopping the stream reports its loss, and hiding the widgets on the way
    // out must not reach the hooks of a screen being torn down.
    m_closing = true;
    if (KCalRequestedView::hasInstance())
        disconnect(&KCalRequestedView::instance(), nullptr, this, nullptr);
    disconnect(m_lifecycle, nullptr, this, nullptr);
    disconnect(KScreenVisibility::of(this), nullptr, this, nullptr);
    if (KRouteObserver *observer = KRouteObserver::instance())
        disconnect(observer, nullptr, this, nullptr);
    m_freshness->stop();
    // This timer exists only while a check is put off.
    if (m_postpone)
        m_postpone->stop();
    if (m_live)
        m_live->stop();
}

QString CalendarScreen::lang() const
{
    return KSession::instance().lang();
}

QDateTime CalendarScreen::anchor() const
{
    // m_focus is the one stored date; the anchor is worked out from it on each call, so the two
    // cannot drift apart.
    return kcalpage::anchorOf(m_focus, QDateTime::currentDateTime());
}

// ---- loading

QCoro::Task<bool> CalendarScreen::restoreSnapshotAsync(KLoadTicket ticket)
{
    // The calendar keeps no copy of its page; the stored filters come first, so that the first
    // load already asks for the chosen people.
    if (ticket)
        m_filters = KCalFilters::load();
    co_return false;
}

// Fetches the page for the current view, focus and people, and stores it if the ticket still
// holds. Loads may overlap, so m_loadsInFlight counts them rather than being a flag.
QCoro::Task<void> CalendarScreen::load(KLoadTicket ticket)
{
    ++m_loadsInFlight;
    // Ends the load's count on every way out: answer, failure, or a newer load's supersession.
    struct Ended {
        // The coroutine can outlive the screen, so the guard must not call loadEnded() through a
        // bare pointer.
        QPointer<CalendarScreen> screen;
        ~Ended()
        {
            if (screen)
                screen->loadEnded();
        }
    } ended{this};

    kjson::Object query;
    query["lite"] = "1";
    query["view"] = kjson::jstr(m_view);
    // Without a focus the parameter is left out instead of being sent empty.
    if (!m_focus.isEmpty())
        query["focus"] = kjson::jstr(m_focus);
    query["people"] = kjson::jstr(m_filters.peopleQuery());
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::calendar::endpoints::kCalendarPage.url(), std::move(query));
    const kjson::Object answer = co_await std::move(pending);
    // A superseded load leaves without touching the page or the focus, so a late answer cannot
    // overwrite a newer one. The guard still counts it as ended.
    if (!ticket)
        co_return;
    CalendarPage page = CalendarPage::fromJson(answer);
    // The focus in the answer replaces the one asked for, so later queries and steps start from
    // the date the server settled on. It is copied before the page is moved away.
    m_focus = page.focus;
    m_page = std::move(page);
    render();
    // A new page may gain or lose its range stamp, which decides whether the stream runs. Before
    // the first sync this is left to onDependencies() or onLifecycle().
    if (m_liveSynced)
        syncLive();
    // The exchange comes first in the condition, so the wish is used up even when the page does
    // not allow creating, and a later load does not open the form unexpectedly.
    if (std::exchange(m_createWhenLoaded, false) && m_page->canCreate)
        kDetach(create(), QStringLiteral("new event"));
}

// Acts only for the last of overlapping loads: with two in flight the first end takes the count
// from 2 to 1 and returns, the second reaches 0 and reports that loading has settled.
void CalendarScreen::loadEnded()
{
    if (--m_loadsInFlight != 0)
        return;
    // A receiver of the signal may delete the screen, so members are read afterwards only if it
    // still exists.
    QPointer<CalendarScreen> self(this);
    Q_EMIT loadsSettled();
    // A check asked for during the loads runs once, now that they are over.
    if (self && m_pendingCheck && !m_postpone) {
        m_pendingCheck = false;
        // Queued because this runs from a destructor inside load(); the check starts after that
        // coroutine has unwound. With a postponed check waiting, this branch is skipped and the
        // timer asks instead.
        QMetaObject::invokeMethod(
            this, [this] { askCheck(); }, Qt::QueuedConnection);
    }
}

void CalendarScreen::onRequestedView()
{
    // Only the live instance's signal calls it.
    const std::optional<QString> view = KCalRequestedView::instance().take();
    if (!view)
        return;
    m_view = *view;
    // Shows the requested view with the page already loaded, while the reload fetches the matching
    // one.
    render();
    reload();
}

// ---- live refresh

void CalendarScreen::askCheck()
{
    kDetach(checkStamp(), QStringLiteral("calendar stamp check"));
}

// Asks the server for the stamp of the page's range and reloads when it differs from the page's
// own. At most one check runs at a time, and none beside a load; a request that comes too early is
// remembered in m_pendingCheck.
QCoro::Task<void> CalendarScreen::checkStamp()
{
    // In the background, while hidden or before the first page the request is dropped, not
    // remembered; becoming active or visible again asks anew.
    if (m_closing || !m_appActive || !m_tickerOn || !m_page)
        co_return;
    const std::optional<CalendarLiveRange> live = m_page->live;
    if (!live)
        co_return; // a page without a range stamp changes only through the user's actions
    if (m_loadsInFlight > 0 || m_checking) {
        m_pendingCheck = true;
        co_return;
    }
    // Reloading under an open sheet or pushed screen would change the page behind it, so the check
    // waits until this screen is topmost.
    if (!onTop()) {
        deferCheck();
        co_return;
    }
    // Set before the wait, so that a trigger arriving during the request is noted as pending
    // instead of starting a second one.
    m_checking = true;
    m_pendingCheck = false;
    // Taken when the question is sent, not when the answer comes, so a failed check also counts
    // for the quiet spells.
    m_lastCheck = KCalendarLive::now();
    // The stamp the answer is held against is the one of the range asked about.
    const QString known = live->stamp;
    kjson::Object query;
    query["from"] = kjson::jstr(live->from);
    query["to"] = kjson::jstr(live->to);

    QPointer<CalendarScreen> self(this);
    bool changed = false;
    try {
        QCoro::Task<kjson::Object> asking =
            KApi::instance().get(KCalendarLive::stampUrl(), std::move(query));
        const kjson::Object answer = co_await std::move(asking);
        const QString stamp = kjson::str(answer, "stamp");
        // An answer without a stamp counts as unchanged; otherwise it would cause a reload at
        // every check.
        changed = !stamp.isEmpty() && stamp != known;
    } catch (...) {
        changed = false; // silent: the next trigger asks again
    }
    // The screen may have gone during the request, so this test precedes any access to a member.
    if (!self)
        co_return;
    m_checking = false;
    if (m_closing)
        co_return;
    if (changed) {
        // Tested again because a sheet may have opened during the request. When deferred, the page
        // keeps its old stamp, so the later check finds the difference again. A request noted
        // meanwhile stays pending on both paths; after a reload, loadEnded() picks it up.
        if (onTop())
            reload();
        else
            deferCheck();
        co_return;
    }
    // Triggers that came during this check are answered by a single further one, however many
    // there were.
    if (m_pendingCheck && !m_postpone) {
        m_pendingCheck = false;
        askCheck();
    }
}

// Marks a check as pending and makes sure one timer is waiting to retry it; further calls while it
// waits add no second timer.
void CalendarScreen::deferCheck()
{
    m_pendingCheck = true;
    if (m_postpone)
        return;
    m_postpone = KTimers::make(this);
    // Returning early keeps the timer in place, and m_postpone stays set, which also holds back
    // the follow-up checks in loadEnded() and checkStamp().
    connect(m_postpone, &KTimer::timeout, this, [this] {
        if (m_closing || !m_appActive || !m_tickerOn || !onTop())
            return;
        // The member is cleared before asking, so that checkStamp() can defer again with a fresh
        // timer. The old one is released with deleteLater() because it is still emitting its own
        // signal.
        KTimer *done = std::exchange(m_postpone, nullptr);
        done->stop();
        done->deleteLater();
        askCheck();
    });
    m_postpone->start(std::chrono::milliseconds(KTimingScale::ms(kCalLivePostpone)));
}

bool CalendarScreen::onTop() const
{
    return kIsTopmost(this);
}

// Brings the stream in line with the current state: it runs while the app is active, the screen
// visible and the page stamped, and is stopped otherwise. Call it after changing any of these
// three.
void CalendarScreen::syncLive()
{
    m_liveSynced = true;
    // Only a page with a range stamp has anything for the stream to keep current.
    const bool stamped = m_page && m_page->live;
    if (m_appActive && m_tickerOn && stamped) {
        // Created at the first need and kept from then on; later changes only start or stop it.
        if (!m_live)
            m_live = new KCalendarLive([this] { onLiveSignal(); },
                                       [this](bool connected) { onLiveState(connected); }, this);
        m_live->start();
    } else if (m_live) {
        m_live->stop();
    }
}

void CalendarScreen::onLiveSignal()
{
    if (!m_closing)
        askCheck();
}

// A lost connection needs no action, as the fallback timer goes on. A new one may have missed
// signals, so it checks, unless a check was made just before: one 3 s ago suppresses it, one 8 s
// ago does not.
void CalendarScreen::onLiveState(bool connected)
{
    if (m_closing || !connected)
        return;
    if (!m_lastCheck ||
        KCalendarLive::now() - *m_lastCheck > KTimingScale::ms(kCalLiveReconnectQuiet))
        askCheck();
}

void CalendarScreen::onLifecycle(bool active)
{
    const bool was = m_appActive;
    m_appActive = active;
    syncLive();
    // Only the change from inactive to active asks, since signals may have been missed while the
    // stream was stopped.
    if (active && !was)
        askCheck();
}

// Reacts to both visibility and route changes, so it may run without the visibility having
// changed; the comparison with m_tickerOn filters those calls out.
void CalendarScreen::onDependencies()
{
    if (m_closing)
        return;
    const bool ticker = KScreenVisibility::of(this)->isVisible();
    if (ticker != m_tickerOn || !m_liveSynced) {
        const bool firstSync = !m_liveSynced;
        m_tickerOn = ticker;
        syncLive();
        // The first sync merely establishes the state; later returns to visibility check for
        // changes made while the screen was hidden.
        if (ticker && !firstSync)
            askCheck();
    }
    // Closing a sheet changes the route, which lets a waiting check run at once instead of at the
    // next retry.
    if (m_pendingCheck && onTop()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Several route changes can queue several of these calls; once one check has
                // started, the flag is cleared and the rest do nothing.
                if (m_pendingCheck)
                    askCheck();
            },
            Qt::QueuedConnection);
    }
}

void CalendarScreen::onFreshnessTick()
{
    // With a live stream the fallback waits for a quiet spell since the last check.
    const bool streamUp = m_live && m_live->connected();
    // A pending check overrides the quiet spell, so a request that is still open is not held back
    // by the stream being up.
    if (!m_pendingCheck && streamUp && m_lastCheck &&
        KCalendarLive::now() - *m_lastCheck < KTimingScale::ms(kCalLiveStreamQuiet))
        return;
    askCheck();
}

// ---- actions

void CalendarScreen::setKView(KCalView view, std::optional<QDate> day)
{
    m_view = kcalpage::viewText(view);
    if (day)
        m_focus = kcalpage::ymd(*day);
    render();
    reload();
}

void CalendarScreen::go(const QString &focus)
{
    m_focus = focus;
    render();
    reload();
}

void CalendarScreen::shift(int delta)
{
    // The step depends on the view as well as on delta, and starts from the current anchor.
    go(kcalpage::shiftedFocus(kcalpage::viewOf(m_view), anchor(), delta));
}

// Opens an item by its route: tasks and tickets as pushed screens, events as a sheet, anything
// else by its web address. An item with neither a known route nor an address does nothing.
void CalendarScreen::openItem(const kjson::Object &raw)
{
    CalendarItemDetail item = CalendarItemDetail::fromJson(raw);
    const QString &route = item.route;
    const qint64 routeId = item.routeId;
    if (route == u"task") {
        kDetach(openScreen(kMakeScreen(TaskDetailArgs{routeId})), QStringLiteral("calendar task"));
        return;
    }
    if (route == u"ticket") {
        kDetach(openScreen(kMakeScreen(TicketDetailArgs{routeId, QString(), 0})),
                QStringLiteral("calendar ticket"));
        return;
    }
    if (route == u"event") {
        // `route` refers into `item`, which is moved away here, so it must not be read after this
        // call.
        kDetach(showEventSheet(std::move(item)), QStringLiteral("calendar event"));
        return;
    }
    if (!item.webUrl.isEmpty())
        kDetach(KNav::instance().openDestination(item.webUrl, QStringLiteral("calendar")),
                QStringLiteral("calendar link"));
}

QCoro::Task<void> CalendarScreen::openScreen(QWidget *screen)
{
    QPointer<CalendarScreen> self(this);
    QCoro::Task<QVariant> pushed = KNav::instance().push(screen);
    const QVariant result = co_await std::move(pushed);
    Q_UNUSED(result);
    // Reloads whatever the screen returned, because the task or ticket may have been changed
    // there.
    if (self)
        self->reload();
}

QCoro::Task<void> CalendarScreen::showEventSheet(CalendarItemDetail item)
{
    QCoro::Task<void> shown = kShowCalendarEventSheet(this, std::move(item));
    co_await std::move(shown);
}

// The texts are taken by value because the coroutine outlives the caller's arguments while the
// form is open. Empty ones open the form without a preset slot.
QCoro::Task<void> CalendarScreen::create(QString start, QString end, QString rb, QString rbLabel)
{
    QPointer<CalendarScreen> self(this);
    kjson::Object form = m_page ? m_page->form.value_or(kjson::Object()) : kjson::Object();
    QCoro::Task<QVariant> pushed =
        kPushScreen(CalendarEventCreateArgs{std::move(form), start, end, rb, rbLabel});
    const QVariant saved = co_await std::move(pushed);
    // Only a boolean true counts as saved; an empty result or another type leaves the page as it
    // is.
    if (self && saved.typeId() == QMetaType::Bool && saved.toBool())
        self->reload();
}

// Opens one of the two finder screens at the current focus and, if it hands back a slot, continues
// into the event form with that slot filled in.
QCoro::Task<void> CalendarScreen::openAvailability(QString screenClass)
{
    QPointer<CalendarScreen> self(this);
    kjson::Object values;
    values["focus"] = kjson::jstr(m_focus);
    QCoro::Task<QVariant> pushed =
        KNav::instance().push(KScreenRegistry::make(screenClass, values));
    const QVariant result = co_await std::move(pushed);
    const QVariantMap slot = slotOf(result);
    // The page is consulted after the wait, as a reload may have replaced it meanwhile and changed
    // whether creating is allowed.
    if (!self || slot.isEmpty() || !self->m_page || !self->m_page->canCreate)
        co_return;
    QCoro::Task<void> creating = self->create(slot.value(QStringLiteral("start")).toString(),
                                              slot.value(QStringLiteral("end")).toString(),
                                              slot.value(QStringLiteral("rb")).toString(),
                                              slot.value(QStringLiteral("rb_label")).toString());
    co_await std::move(creating);
}

QCoro::Task<void> CalendarScreen::openFilters()
{
    QPointer<CalendarScreen> self(this);
    // Copied out of the page, so the sheet keeps its own data even if a reload replaces m_page
    // while it is open.
    std::optional<CalendarPeopleFilter> peopleFilter;
    QList<CalendarTool> tools;
    if (m_page) {
        peopleFilter = m_page->peopleFilter;
        tools = m_page->tools;
    }
    const auto onTool = [self](const CalendarTool &tool) {
        if (self)
            self->runTool(tool);
    };
    QCoro::Task<std::optional<KCalFilters>> sheet = showCalendarFilterSheet(
        this, m_filters, lang(), onTool, std::move(peopleFilter), std::move(tools));
    const std::optional<KCalFilters> chosen = co_await std::move(sheet);
    if (!self || !chosen)
        co_return;
    // Compared before the old filters are overwritten. The people are part of the server query and
    // need a reload; the other filters act on the loaded items, so rendering is enough for them.
    const bool peopleChanged = chosen->peopleQuery() != self->m_filters.peopleQuery();
    self->m_filters = *chosen;
    self->m_filters.save();
    self->render();
    if (peopleChanged)
        self->reload();
}

void CalendarScreen::runTool(const CalendarTool &tool)
{
    const QString &key = tool.key;
    if (key == u"availability") {
        kDetach(openAvailability(QStringLiteral("CalendarAvailabilityScreen")),
                QStringLiteral("availability"));
        return;
    }
    if (key == u"resources") {
        kDetach(openAvailability(QStringLiteral("CalendarResourcesScreen")),
                QStringLiteral("resources"));
        return;
    }
    const qint64 routeId = tool.routeId;
    // A guide without a positive id, or with another route, falls through to the web address
    // below.
    if (key == u"guide" && tool.route == u"wiki_topic" && routeId > 0) {
        KOpenParams params;
        params.id = routeId;
        kDetach(KNav::instance().open(QStringLiteral("wiki_topic"), params),
                QStringLiteral("calendar guide"));
        return;
    }
    if (!tool.webUrl.isEmpty())
        kDetach(KNav::instance().openDestination(tool.webUrl, QStringLiteral("calendar")),
                QStringLiteral("calendar tool"));
}

// ---- showing

bool CalendarScreen::refreshable() const
{
    const KCalView view = kcalpage::viewOf(m_view);
    return view == KCalView::List || view == KCalView::Year;
}

void CalendarScreen::keyPressEvent(QKeyEvent *event)
{
    // F5 counts with any modifiers, but R needs exactly Ctrl: Ctrl+Shift+R is passed on.
    const bool reloadKey = event->key() == Qt::Key_F5 ||
                           (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier);
    if (reloadKey) {
        // Refreshing by hand belongs to the list and the year; the other views page instead.
        if (refreshable() && m_page)
            reload();
        // Accepted even when nothing is reloaded, so the key does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    KScreen::keyPressEvent(event);
}

void CalendarScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    placeAddButton();
    const bool compact = width() < kCompactLegendWidth;
    // Rebuilds the toolbar only when the width crosses the threshold, not at every step of a
    // resize. Without a page the flag alone is kept, and the first render uses it.
    if (compact != m_compactLegend) {
        m_compactLegend = compact;
        if (m_page)
            renderToolbar();
    }
}

void CalendarScreen::placeAddButton()
{
    m_add->move(width() - kAddSize - KTheme::kSpaceL, height() - kAddSize - KTheme::kSpaceL);
    // Sibling widgets could otherwise cover the button, as no layout keeps it apart from them.
    m_add->raise();
}

// Redraws everything from m_page, m_view, m_focus and m_filters without asking the server, so it
// may be called after any change to them.
void CalendarScreen::render()
{
    if (!m_page) {
        m_stack->setCurrentWidget(m_loadingView);
        m_add->hide();
        return;
    }
    const CalendarPage &page = *m_page;
    m_stack->setCurrentWidget(m_content);

    // takeAt() hands over the layout item but not its widget, so both are released separately;
    // otherwise notices would pile up with each render.
    while (QLayoutItem *item = m_noticeSlot->takeAt(0)) {
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    const QString &notice = page.notice;
    if (page.reviewFixture && !notice.isEmpty()) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("cal-notice"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL, KTheme::kSpaceS);
        row->setSpacing(KTheme::kSpaceS);
        row->addWidget(
            new KIconView(KIcons::named(QStringLiteral("info")), 16, calpal::kChosen, line));
        auto *text = new KKitLabel(notice, calendar_type::kCalendarScreenTextNormalPx,
                                   QFont::Normal, KTheme::kText, line);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        m_noticeSlot->addWidget(line);
    }

    renderToolbar();

    // Tagalog is passed as it is, while other languages are reduced to their base code;
    // renderToolbar() must choose the same way to keep the labels alike.
    const KCalLabels labels = KCalLabels::of(lang() == u"tl" ? lang() : KLang::baseCode(lang()));
    VelmarCalendarInputs inputs;
    inputs.view = kcalpage::viewOf(m_view);
    inputs.anchor = anchor();
    inputs.today = QDate::currentDate();
    inputs.now = QDateTime::currentDateTime();
    inputs.items = kcalpage::items(page, m_filters);
    inputs.labels = labels;
    inputs.marks = kcalpage::marks(page);
    inputs.yearCounts = page.yearCounts;
    // These callbacks capture the bare screen, which is sound because the body is its descendant
    // and is destroyed with it.
    inputs.onItem = [this](const KCalItem &item) { openItem(item.raw); };
    inputs.onDay = [this](QDate day) { setKView(KCalView::Day, day); };
    inputs.onMonth = [this](QDate first) { setKView(KCalView::Month, first); };
    m_body->setInputs(std::move(inputs));

    m_add->setVisible(page.canCreate);
    placeAddButton();
    if (BriselWorkHabits::hasInstance())
        BriselWorkHabits::instance().ready(this, HabitPage::calendar);
}

// Builds the bar's buttons anew on each call, so their state, such as the number of active
// filters, is fixed at that moment. Call it again when the view, filters, page or legend width
// changes.
void CalendarScreen::renderToolbar()
{
    const QString language = lang();
    const KCalLabels labels =
        KCalLabels::of(language == u"tl" ? language : KLang::baseCode(language));
    KCalToolbarInputs bar;
    bar.view = kcalpage::viewOf(m_view);
    bar.anchor = anchor();
    bar.labels = labels;
    bar.onView = [this](KCalView view) { setKView(view); };
    bar.onToday = [this] { go(kcalpage::ymd(QDate::currentDate())); };
    bar.onPrev = [this] { shift(-1); };
    bar.onNext = [this] { shift(1); };

    auto *filters = new KCalFilterButton(kCalFilterText(language, QStringLiteral("filters")),
                                         m_filters.activeCount());
    connect(filters, &QAbstractButton::clicked, this,
            [this] { kDetach(openFilters(), QStringLiteral("calendar filters")); });
    bar.leading = {filters};

    auto *rooms = toolbarButton(QStringLiteral("meeting_room"),
                                kCalendarText(language, QStringLiteral("rooms")),
                                QStringLiteral("cal-open-resources"));
    connect(rooms, &QToolButton::clicked, this, [this] {
        kDetach(openAvailability(QStringLiteral("CalendarResourcesScreen")),
                QStringLiteral("resources"));
    });
    auto *members =
        toolbarButton(QStringLiteral("groups"), kCalendarText(language, QStringLiteral("members")),
                      QStringLiteral("cal-open-members"));
    connect(members, &QToolButton::clicked, this, [this] {
        kDetach(openAvailability(QStringLiteral("CalendarAvailabilityScreen")),
                QStringLiteral("availability"));
    });
    bar.trailing = {rooms, members, new KCalScopeLegend(labels, m_compactLegend)};
    // Offered under the same condition as the reload keys in keyPressEvent().
    if (refreshable()) {
        auto *refresh =
            toolbarButton(QStringLiteral("refresh"), S::t(QStringLiteral("common_refresh")),
                          QStringLiteral("cal-refresh"));
        connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
        bar.trailing.append(refresh);
    }
    const QString webUrl = m_page ? m_page->webUrl : QString();
    if (!webUrl.isEmpty()) {
        auto *web =
            toolbarButton(QStringLiteral("open_in_new"), S::t(QStringLiteral("common_open_web")),
                          QStringLiteral("cal-open-web"));
        // Captures the address by value, so the button does not depend on m_page, which the next
        // load replaces.
        connect(web, &QToolButton::clicked, this, [webUrl] { kOpenWeb(webUrl); });
        bar.trailing.append(web);
    }
    m_toolbar->setInputs(std::move(bar));
}
