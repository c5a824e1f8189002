/*
 * Shows the punch clock from two server pages and runs what the user starts from it: punches,
 * requests, links and further screens. loadPages() fetches both pages, stores them together and
 * calls redraw(), which builds a new body from the stored state; location readings, the busy flag
 * and the request card's tab reach the page the same way. The longer actions run as detached
 * coroutines on copies of their data, since a reload can replace the page, and the screen can be
 * destroyed, before they resume. After a request, a punch answer or a followed link the pages are
 * fetched again without a loading view.
 */
#include "screens/attendance/attendance_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/session.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/approvals/model/approvals_args.h"
#include "screens/attendance/attendance_palette.h"
#include "screens/attendance/attendance_type.h"
#include "screens/attendance/attendance_widgets.h"
#include "screens/attendance/clock_result_flow.h"
#include "screens/attendance/commute_map_panel.h"
#include "screens/attendance/model/attendance_args.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/attendance/model/punch_answer.h"
#include "screens/requests/requests.h"
#include "ui/clock/clock_confirm_modal.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The widget owns the effect, both as its parent and through setGraphicsEffect(), which also
// deletes an effect set earlier; keep no pointer to it.
void fade(QWidget *w, qreal opacity)
{
    auto *effect = new QGraphicsOpacityEffect(w);
    effect->setOpacity(opacity);
    w->setGraphicsEffect(effect);
}

// An alert's leave kind and its colours; another alert is a warning.
constexpr KPaletteRow<KToneColors> kAlertKinds[] = {
    {u"rest", attpal::kRest},
    {u"paid", attpal::kPaid},
    {u"trip", attpal::kTrip},
    {u"interval", attpal::kInterval},
};

KToneColors alertTone(const QString &tone)
{
    return kPaletteOf(kAlertKinds, tone, attpal::kAlertWarning);
}

/// A key figure's colour: green, red or amber for a success, danger or warning word; any
/// other word gives none (a navy box with white text).
std::optional<QColor> kpiTone(QStringView tone)
{
    // There is no default label, so the compiler's switch warning can point at a KToneKind that is
    // missing here. Kinds without a colour of their own leave the switch and give nullopt.
    switch (kToneKindOf(tone)) {
    case KToneKind::Success:
        return attpal::kGreen;
    case KToneKind::Danger:
        return attpal::kDanger;
    case KToneKind::Warning:
        return attpal::kAmber;
    case KToneKind::Neutral:
    case KToneKind::Accent:
    case KToneKind::Info:
    case KToneKind::Severe:
        break;
    }
    return std::nullopt;
}

/// A titled section of the page: eyebrow and title of the server's object over `body`.
QWidget *sectionPanel(const ClockSection &section, QWidget *body, std::optional<QColor> accent,
                      const QString &name)
{
    KPanelParams params;
    params.eyebrow = section.eyebrow;
    params.title = section.title;
    params.accent = accent;
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(name);
    return panel;
}

// A named coroutine instead of a coroutine lambda: `prefill` is moved into the coroutine's own
// frame, so it stays alive across the await even when the callback that started it is gone.
QCoro::Task<void> openRequestFor(kjson::Object prefill)
{
    co_await openNewAttendanceRequest(std::move(prefill));
}

// Holds the screen weakly, because the result flow may follow a link after the screen was
// destroyed; the link is then dropped. Both parameters are taken by value so that they live in the
// coroutine's frame.
QCoro::Task<void> openLinkFor(QPointer<AttendanceScreen> screen, QString link)
{
    if (screen)
        co_await screen->openDestination(std::move(link));
}

} // namespace

// m_scroll has to exist before the closing redraw(), which puts the first body into it. No page is
// fetched here; that is left to load().
AttendanceScreen::AttendanceScreen(LocationReader locationReader, QWidget *parent)
    : KScreen(parent), m_reader(std::move(locationReader))
{
    setObjectName(QStringLiteral("AttendanceScreen"));
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = attPageScroll(QStringLiteral("att-scroll"), this);
    outer->addWidget(m_scroll);
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    setFocusTab(1);
    // With `this` as the context object the connection ends with the screen, although the
    // application object outlives it.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &AttendanceScreen::onApplicationState);
    redraw();
}

AttendanceScreen::~AttendanceScreen() = default;

QString AttendanceScreen::lang() const
{
    return KSession::instance().lang();
}

// Before the first successful load this is an empty object, so the month sheet can be opened at
// any time without a check by the caller.
kjson::Object AttendanceScreen::attendanceOrEmpty() const
{
    return m_attendancePage.value_or(kjson::Object());
}

// Computed anew on each call from the gate, the running reading and the held reading. Nothing is
// cached, so a change to m_locating or m_geo shows up with the next redraw().
attpage::GateState AttendanceScreen::gateState() const
{
    return attpage::gateState(gate(), m_locating, m_geo.has_value());
}

// Called from a click on the card's head, which sits in the very body that redraw() replaces.
// Touch nothing of the old body after the call.
void AttendanceScreen::setRequestsOpen(bool open)
{
    m_requestsOpen = open;
    redraw();
}

// `tab` can refer to the key held by the clicked tab button's handler, and that button belongs to
// the body being replaced. It is therefore stored before redraw() runs.
void AttendanceScreen::setRequestsTab(const QString &tab)
{
    m_requestsTab = tab;
    redraw();
}

// Loading --------------------------------------------------------------------------------------

QCoro::Task<void> AttendanceScreen::load(KLoadTicket ticket)
{
    // Not silent, so a first load shows the loading view, and with the location refresh allowed.
    co_await loadPages(ticket, false, true);
}

void AttendanceScreen::reloadOnTabFocus()
{
    startSilentLoad(true);
}

// Starts the reload and returns at once; the caller neither waits for it nor sees its outcome. Use
// silentLoad() where the next step must come after the new page.
void AttendanceScreen::startSilentLoad(bool refreshGeo)
{
    kDetach(silentLoad(refreshGeo), QStringLiteral("reloading the punch clock"));
}

QCoro::Task<void> AttendanceScreen::silentLoad(bool refreshGeo)
{
    // Taking a new ticket supersedes a load that is still running, whose answer is then dropped in
    // loadPages().
    const KLoadTicket ticket = nextTicket();
    co_await loadPages(ticket, true, refreshGeo);
}

// Fetches both pages and applies them as a pair or not at all. `silent` skips the redraw before
// the requests; `refreshGeo` allows a location reading after a successful load. Failures of the
// two requests are caught and reported here, so a caller awaiting this does not get them as
// exceptions.
QCoro::Task<void> AttendanceScreen::loadPages(KLoadTicket ticket, bool silent, bool refreshGeo)
{
    if (!silent) {
        // The loading view is for a screen with nothing to show yet: without a page this is true,
        // while a reload over a loaded page gives false and leaves that page visible. Clearing the
        // error also takes away the error pane during a retry.
        m_loading = !m_clockPage.has_value();
        m_loadError = nullptr;
        redraw();
    }
    const QString clockUrl = area::attendance::endpoints::kClock.url();
    const QString attendanceUrl = area::attendance::endpoints::kAttendance.url();
    // Both pages at once; the load waits for both.
    QCoro::Task<kjson::Object> clockCall = KApi::instance().get(clockUrl);
    // QCoro tasks start when they are called, so both requests are under way before the first
    // await. Moving this call below that await would fetch the pages one after the other.
    QCoro::Task<kjson::Object> attendanceCall = KApi::instance().get(attendanceUrl);
    // kAttempt() turns an exception into an outcome, so a failed clock request does not leave the
    // function before the second answer has been awaited.
    KOutcome<kjson::Object> clock = co_await kAttempt(std::move(clockCall));
    KOutcome<kjson::Object> attendance = co_await kAttempt(std::move(attendanceCall));
    // Must come before members are touched: a newer load may have taken over during the awaits.
    // Returning without resetting m_loading is fine here because the newer load sets it when it
    // ends.
    if (!ticket)
        co_return;
    // The clock's failure goes first, as the two were asked for together.
    if (const std::exception_ptr failure = clock ? attendance.failure() : clock.failure()) {
        KErrorHook::report(QStringLiteral("carregando o ponto"), failure);
        // The failure is kept only while there is no clock page. A later one is reported, but the
        // figures already loaded stay on the page instead of giving way to the error pane.
        if (!m_clockPage)
            m_loadError = failure;
        m_loading = false;
        redraw();
        co_return;
    }
    // From here to redraw() nothing is awaited, so the page is not drawn with a new clock page
    // beside an old attendance page. m_punch is read from the attendance page and has to follow
    // its assignment.
    m_clockPage = ClockPage::fromJson(clock.take());
    m_attendancePage = attendance.take();
    m_punch = AttendancePunchOptions::fromJson(*m_attendancePage);
    m_loadError = nullptr;
    m_loading = false;
    // Changes only when a load is applied. The commute panel gets it as its reload token, so a
    // redraw for a tab, the busy flag or a location reading hands over the same value as before.
    ++m_pageToken;
    ++m_loadsApplied;
    redraw();
    // Without an assigned site one held reading is enough and the load ends here; with one, the
    // position is read again. `ask` is true only while no reading is held: a first load passes
    // true, a later load for an assigned site passes false.
    if (refreshGeo && gate()) {
        if (m_geo && !gate()->assignedSite)
            co_return;
        kDetach(readGeo(!m_geo.has_value()), QStringLiteral("reading the location"));
    }
}

QCoro::Task<void> AttendanceScreen::readGeo(bool ask)
{
    // One reading at a time, and none while a punch is being posted. The call then returns without
    // a new reading, so a caller must look at m_geo again instead of assuming that it changed.
    if (!gate() || m_locating || m_busy)
        co_return;
    // The screen can be destroyed while the coroutine is suspended. The QPointer becomes null
    // then, and it has to be checked after an await before a member is used.
    QPointer<AttendanceScreen> guard(this);
    m_locating = true;
    redraw();
    const bool assigned = gate()->assignedSite;
    // Copied into the coroutine's frame because m_reader goes away with the screen, while the
    // function object must outlive the task it has started.
    const LocationReader reader = m_reader;
    PunchGeoResult reading = co_await reader(ask, assigned);
    if (!guard)
        co_return;
    m_locating = false;
    m_geo = std::move(reading);
    redraw();
}

void AttendanceScreen::onApplicationState(Qt::ApplicationState state)
{
    // Coming back to the application may mean that the device has moved or that its location
    // settings have changed, so the position is read again. This is done only for an assigned site
    // on a visible screen, and with `ask` false, as the user has not requested anything.
    if (state != Qt::ApplicationActive)
        return;
    if (!gate() || !gate()->assignedSite || !isShownToUser())
        return;
    kDetach(readGeo(false), QStringLiteral("reading the location"));
}

// Punching -------------------------------------------------------------------------------------

QCoro::Task<void> AttendanceScreen::confirm(QString action)
{
    // Leads from a tap or an alert to the modal and, once a choice is made, to post(). The action
    // that is posted is the one the modal returns, which need not be the one passed in.
    QPointer<AttendanceScreen> guard(this);
    const bool assigned = gate() && gate()->assignedSite;
    // A disabled tile cannot be clicked, but an alert's "punch" action gets here without passing
    // through a tile. The position is then read, asking if needed, and the call ends; the user has
    // to start the punch again.
    if (assigned && !geoAllowsPunch()) {
        co_await readGeo(true);
        co_return;
    }
    // Copies, because a silent load may replace m_clockPage while the modal is open. Without a
    // clock page the modal gets no warnings and no dialog texts.
    const QStringList warnings = m_clockPage ? m_clockPage->panel.warnings : QStringList();
    const QHash<QString, QString> dialogs =
        m_clockPage ? m_clockPage->dialogs : QHash<QString, QString>();
    const bool breakChoice = m_punch.offersBreak(action);
    auto choice = co_await showClockConfirmModal(this, action, assigned, dialogs, breakChoice,
                                                 lang(), attpage::locations(m_punch), warnings);
    // An empty choice means that the modal was left without one, so nothing is posted.
    if (!guard || !choice)
        co_return;
    co_await post(choice->action, choice->location);
}

QCoro::Task<void> AttendanceScreen::post(QString action, QString location)
{
    // The flag is set before the first await, so a second punch started while one is under way
    // ends here. The redraw that follows disables both tiles.
    if (m_busy)
        co_return;
    QPointer<AttendanceScreen> guard(this);
    m_busy = true;
    redraw();
    if (const std::optional<AttendanceClockGate> shown = gate()) {
        // A reading without a position refuses a gated punch: nothing is posted.
        const LocationReader reader = m_reader;
        PunchGeoResult reading = co_await reader(true, shown->assignedSite);
        if (!guard)
            co_return;
        m_geo = std::move(reading);
        const QString &noGps = shown->noGpsText;
        KSnackBar::show(this, noGps.isEmpty() ? S::t(QStringLiteral("common_error")) : noGps,
                        attpal::kSnackRed);
        m_busy = false;
        redraw();
        co_return;
    }
    kjson::Object body;
    body["action"] = kjson::jstr(action);
    body["location"] = kjson::jstr(location);
    const QString url = area::attendance::endpoints::kAttendance.url();
    try {
        kjson::Object answer = co_await KApi::instance().post(url, body);
        if (!guard)
            co_return;
        // Read before `answer` is moved into the result flow further down. An answer can arrive
        // without an exception and still refuse the punch; `ok` decides that.
        const PunchAnswer punch = PunchAnswer::fromJson(answer);
        if (!punch.ok) {
            const QString &error = punch.error;
            KSnackBar::show(this, error.isEmpty() ? S::t(QStringLiteral("common_error")) : error,
                            attpal::kSnackRed);
            // After a refusal the tiles stay locked until the reload has ended, so that the next
            // tap is made on the state the server now reports.
            co_await silentLoad(false);
            if (guard) {
                m_busy = false;
                redraw();
            }
            co_return;
        }
        // Unlocked before the result flow is awaited; otherwise the tiles would stay disabled for
        // as long as that flow runs.
        m_busy = false;
        redraw();
        // Runs beside the result flow, so that the page behind it already shows the new punch. The
        // location is not read again for it.
        startSilentLoad(false);
        ClockOpenRequest openRequest = [](kjson::Object prefill) {
            return openRequestFor(std::move(prefill));
        };
        // The callback is a plain lambda that passes its weak pointer on to openLinkFor(). The
        // coroutine keeps its own copy and never reads the lambda's capture after a suspension.
        QPointer<AttendanceScreen> self = guard;
        ClockOpenUrl openUrl = [self](QString link) { return openLinkFor(self, std::move(link)); };
        co_await runClockResultFlow(this, std::move(answer), lang(), std::move(openRequest),
                                    std::move(openUrl));
        if (!guard)
            co_return;
        // A second reload, because the flow may have opened a request or a link that changed the
        // day after the first reload was started.
        co_await silentLoad(false);
    } catch (const KApiError &error) {
        // An API error is shown to the user and ends here; m_busy is cleared below the handlers.
        // Other exceptions clear it themselves and are passed on, because a rethrow does not reach
        // that last block.
        if (!guard)
            co_return;
        KSnackBar::show(this, kFailureText(error), attpal::kSnackRed);
    } catch (...) {
        if (guard) {
            m_busy = false;
            redraw();
        }
        throw;
    }
    // Reached with the flag still set when the POST failed with a KApiError, which jumps over the
    // unlocking inside the try block.
    if (guard && m_busy) {
        m_busy = false;
        redraw();
    }
}

// Links and actions ----------------------------------------------------------------------------

QCoro::Task<void> AttendanceScreen::openDestination(QString link)
{
    QPointer<AttendanceScreen> guard(this);
    QString target = link;
    // A date link is exchanged for its monthly form only when that form leads to the native
    // "time_report" screen. In other cases, such as a link without a monthly form or one with a
    // different route, the link is opened as it came.
    if (const std::optional<QString> monthly = attpage::dateToMonthLink(link)) {
        const std::optional<WebNativeRoute> route = kWebNativeRoute(*monthly);
        if (route && route->route == QLatin1String("time_report"))
            target = *monthly;
    }
    const bool opened = co_await KNav::instance().openDestination(target, QStringLiteral("clock"));
    // A link that could not be opened has changed nothing, so the reload is skipped.
    if (opened && guard)
        co_await silentLoad(true);
}

// Takes a task that is already running: the screen is pushed while the argument is evaluated, and
// this waits for its end. The result is ignored, so the pages are fetched again whether or not the
// user changed something.
QCoro::Task<void> AttendanceScreen::reloadAfter(QCoro::Task<QVariant> opened)
{
    QPointer<AttendanceScreen> guard(this);
    co_await std::move(opened);
    if (guard)
        co_await silentLoad(true);
}

// Follows the server's action object by its "route". `action` is taken by value because the object
// it was copied from may be replaced by a reload during the awaits.
QCoro::Task<void> AttendanceScreen::openAction(kjson::Object action)
{
    const QString route = kjson::str(action, "route");
    if (route == QLatin1String("punch")) {
        // An action without a "punch" value counts as "out"; one with a value passes it on as it
        // stands.
        const kjson::Value *punch = kjson::at(action, "punch");
        co_await confirm(punch ? kjson::str(punch) : QStringLiteral("out"));
        co_return;
    }
    QPointer<AttendanceScreen> guard(this);
    if (route == QLatin1String("new_request")) {
        // The whole action serves as the prefill, including its "route" key.
        co_await openNewAttendanceRequest(action);
        if (guard)
            co_await silentLoad(true);
        co_return;
    }
    if (route == QLatin1String("request")) {
        co_await reloadAfter(kPushScreen(AttendanceRequestDetailArgs{
            kjson::str(action, "kind"), kjson::wholeNumber(action, "id", 0)}));
        co_return;
    }
    if (route == QLatin1String("web")) {
        co_await openDestination(kjson::str(action, "web_url"));
        co_return;
    }
    // A route that is not known here, or a missing one, opens nothing and just fetches the pages
    // again.
    co_await silentLoad(true);
}

QCoro::Task<void> AttendanceScreen::openShortcut(ClockShortcut item)
{
    const QString key = item.key;
    QPointer<AttendanceScreen> guard(this);
    // The month sheet gets the attendance data already loaded, and the pages are not fetched again
    // when it closes, unlike after the history or a new request.
    if (key == QLatin1String("month")) {
        co_await kPushScreen(MonthSheetArgs{attendanceOrEmpty()});
        co_return;
    }
    if (key == QLatin1String("history")) {
        co_await reloadAfter(kPushScreen(RequestHistoryArgs{}));
        co_return;
    }
    kjson::Object prefill;
    if (key == QLatin1String("correction") || key == QLatin1String("overtime") ||
        key == QLatin1String("absence")) {
        // These three keys are request kinds themselves. The two below are types of absence:
        // "paid_leave" becomes kind "absence" with attendance_type "paid_leave".
        prefill["kind"] = kjson::jstr(key);
    } else if (key == QLatin1String("paid_leave") || key == QLatin1String("business_trip")) {
        prefill["kind"] = "absence";
        prefill["attendance_type"] = kjson::jstr(key);
    } else {
        // A key without a case of its own falls back to its web link. openDestination() does the
        // reload, so none follows here.
        co_await openDestination(item.webUrl);
        co_return;
    }
    co_await openNewAttendanceRequest(std::move(prefill));
    if (guard)
        co_await silentLoad(true);
}

// Views ----------------------------------------------------------------------------------------

void AttendanceScreen::redraw()
{
    // page() takes the panel into the new body only when it gets as far as the full page. In the
    // loading and error views it returns earlier, and the panel would otherwise stay a child of
    // the old body and share its fate.
    if (m_commute) {
        // The panel lives across redraws (it loads its own page): keep it out of the old body.
        m_commute->hide();
        m_commute->setParent(this);
    }
    attSetBody(m_scroll, page());
}

// Builds a body without a parent and leaves it to attSetBody(). The checks run in a fixed order:
// loading, error, nothing loaded, full page.
QWidget *AttendanceScreen::page()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("att-body"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    if (m_loading) {
        column->addWidget(new KLoading);
        column->addStretch();
        return content;
    }
    if (m_loadError) {
        try {
            // Rethrowing is the way to get the type back out of an exception_ptr. Status 404 and
            // 409 become the "no context" view without a retry; other statuses and other exception
            // types fall through to the error pane.
            std::rethrow_exception(m_loadError);
        } catch (const KApiError &e) {
            if (e.status() == 404 || e.status() == 409) {
                auto *empty =
                    new KEmpty(S::t(QStringLiteral("att_no_context")),
                               KIcons::named(QStringLiteral("person_off"), KTheme::kIconMuted));
                empty->setObjectName(QStringLiteral("att-no-context"));
                column->addWidget(empty);
                column->addStretch();
                return content;
            }
        } catch (...) {
        }
        auto *pane = new KErrorPane(m_loadError, [this] { reload(); });
        pane->setObjectName(QStringLiteral("att-error"));
        column->addWidget(pane);
        column->addStretch();
        return content;
    }
    if (!m_clockPage)
        return content;
    // The section builders below dereference m_clockPage without checking it, so they may be
    // called only after the test above.
    const ClockPage &clock = *m_clockPage;
    column->addWidget(header());
    for (const ClockAlert &alert : clock.alerts)
        column->addWidget(alertCard(alert));
    if (!clock.requests.month.isEmpty() || !clock.requests.scheduled.isEmpty())
        column->addWidget(requestsCard());
    column->addWidget(profileCard());
    column->addWidget(scheduleCard());
    column->addWidget(kpiGrid());
    column->addWidget(punchPanel());
    // Created once and then moved from body to body. A later redraw only passes the token on:
    // after a second applied load the number is one higher, after a change of tab it is unchanged.
    if (!m_commute) {
        m_commute = new CommuteMapPanel(QString(), QVariant(m_pageToken));
        m_commute->setObjectName(QStringLiteral("att-commute"));
    } else {
        static_cast<CommuteMapPanel *>(m_commute)->setReloadToken(QVariant(m_pageToken));
    }
    column->addWidget(m_commute);
    // redraw() hid the panel explicitly, and Qt keeps such a widget hidden when its new parent is
    // shown, so it has to be shown again.
    m_commute->show();
    column->addWidget(shortcuts());
    column->addStretch();
    return content;
}

QWidget *AttendanceScreen::header()
{
    const ClockHero &hero = m_clockPage->hero;
    QList<KHeroAction> actions;
    // Either page can grant the approvals button; it is left out only when both say no.
    if (m_clockPage->canApprove || m_punch.canApprove) {
        actions.append(
            {S::t(QStringLiteral("att_approvals")),
             KIcons::named(QStringLiteral("approval"), Qt::white),
             [] { kDetach(kPushScreen(ApprovalsArgs{}), QStringLiteral("opening the approvals")); },
             KActionKind::Dark});
    }
    actions.append({hero.myReportLabel,
                    KIcons::named(QStringLiteral("receipt_long"), KTheme::kNavyText),
                    [this] {
                        // The attendance page is read at the click and not when the header is
                        // built, so the sheet gets the data held at that moment.
                        kDetach(kPushScreen(MonthSheetArgs{attendanceOrEmpty()}),
                                QStringLiteral("opening the month sheet"));
                    },
                    KActionKind::Outline});
    QVBoxLayout *col = nullptr;
    auto *bottom = attColumn(col, 4);
    const QString kana = hero.kana;
    if (!kana.isEmpty()) {
        auto *k = attLabel(kana, attendance_type::kHeaderNormalPx, QFont::Normal, KTheme::kHint);
        k->setLetterSpacing(1.5);
        col->addWidget(k);
    }
    auto *dot = new AttBox({attpal::kGreen, std::nullopt, false, std::nullopt, 1, 4, std::nullopt});
    dot->setFixedSize(8, 8);
    auto *status =
        attLabel(hero.status, attendance_type::kHeaderStatusBoldPx, QFont::Bold, attpal::kGreen, 1);
    status->setObjectName(QStringLiteral("att-hero-status"));
    auto *line =
        attRow({attLabel(hero.sub + QStringLiteral(" · "), attendance_type::kHeaderLineNormalPx,
                         QFont::Normal, KTheme::kSlate, 1),
                dot, status},
               4);
    // addStretch() is not part of QLayout, hence the cast. It holds only as long as attRow() lays
    // its widgets out with a QHBoxLayout.
    static_cast<QHBoxLayout *>(line->layout())->addStretch();
    col->addWidget(line);
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("schedule"), Qt::white);
    params.title = hero.title;
    params.accent = attpal::kBlue;
    params.actions = actions;
    params.bottom = bottom;
    auto *head = new KPageHero(params);
    head->setObjectName(QStringLiteral("att-hero"));
    return head;
}

QWidget *AttendanceScreen::alertCard(const ClockAlert &alert)
{
    const QString &toneName = alert.tone;
    // The tone word chooses the colours twice: here for the card, where an unknown word gives the
    // warning palette, and below for the button, which tests the word itself.
    const KToneColors tone = alertTone(toneName);
    QColor border = tone.fg;
    border.setAlphaF(0.28f);
    auto *box = new AttBox({tone.bg, std::nullopt, false, border, 1.5, 12, std::nullopt});
    box->setObjectName(QStringLiteral("att-alert"));
    box->column()->addWidget(
        attRow({new KIconView(KIcons::of(alert.icon, tone.fg), 18, tone.fg),
                attLabel(alert.title, attendance_type::kAlertCardBoldPx, QFont::Bold, tone.fg)}));
    // A site notice takes the place of the alert's body and also suppresses the button below, even
    // when the server sent an action and a caption for it.
    const QString &unavailable = alert.nativeSiteUnavailable;
    const QString message =
        attpage::minutes(unavailable.isEmpty() ? alert.body : unavailable, lang());
    if (!message.isEmpty())
        box->column()->addWidget(
            attLabel(message, attendance_type::kAlertCardNormalPx, QFont::Normal, KTheme::kInk));
    const std::optional<kjson::Object> &action = alert.action;
    const QString &cta = alert.cta;
    if (unavailable.isEmpty() && action && !cta.isEmpty()) {
        // By default the button has white text on the card's foreground colour. "interval" turns
        // it green, and a word of the warning kind gives amber with dark text. A word unknown to
        // both tests keeps the default, although its card has the warning colours.
        QColor fill = tone.fg;
        QColor ink = Qt::white;
        if (toneName == QLatin1String("interval")) {
            fill = attpal::kGreen;
        } else if (kToneKindOf(toneName) == KToneKind::Warning) {
            fill = attpal::kAmberButton;
            ink = KTheme::kInk;
        }
        auto *button = new QPushButton(KIcons::named(QStringLiteral("arrow_forward"), ink), cta);
        button->setObjectName(QStringLiteral("att-alert-cta"));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                                             "border-radius:" KCSS_RADIUS_SMALL
                                             ";padding:8px 14px;font-weight:600}")
                                  .arg(fill.name(), ink.name()));
        button->setProperty("fill", fill);
        button->setProperty("ink", ink);
        // `alert` refers into m_clockPage, which a reload replaces, so the handler keeps a copy of
        // the action. The request rows and the shortcuts do the same.
        const kjson::Object copy = *action;
        connect(button, &QPushButton::clicked, this,
                [this, copy] { kDetach(openAction(copy), QStringLiteral("following an alert")); });
        box->column()->addWidget(button, 0, Qt::AlignLeft);
    }
    return box;
}

QWidget *AttendanceScreen::requestsCard()
{
    const ClockRequests &requests = m_clockPage->requests;
    // References into m_clockPage that are used only while the card is built. Do not capture them
    // in a click handler.
    const QList<ClockRequestRow> &month = requests.month;
    const QList<ClockRequestRow> &scheduled = requests.scheduled;
    const KToneColors &tone = attpal::kRequests;
    QColor border = tone.line;
    border.setAlphaF(0.3f);
    auto *box = new AttBox({tone.bg, QColor(Qt::white), false, border, 1, 14, std::nullopt});
    box->setObjectName(QStringLiteral("att-requests"));
    // The badge adds up both lists, so 3 rows of the month and 2 scheduled ones show 5. It does
    // not compare them: a request found in both counts twice.
    auto *headRow =
        attRow({new KIconView(KIcons::named(QStringLiteral("checklist"), tone.fg), 18, tone.fg),
                attLabel(requests.title, attendance_type::kRequestsCardHeadRowBoldPx, QFont::Bold,
                         KTheme::kInk),
                attPill(QString::number(month.size() + scheduled.size()), tone.fg, Qt::white)});
    auto *headLayout = static_cast<QHBoxLayout *>(headRow->layout());
    headLayout->addStretch();
    headLayout->addWidget(
        new KIconView(KIcons::named(m_requestsOpen ? QStringLiteral("expand_more")
                                                   : QStringLiteral("chevron_right"),
                                    tone.fg),
                      20, tone.fg));
    auto *head = new AttTap(headRow);
    head->setObjectName(QStringLiteral("att-requests-head"));
    connect(head, &QAbstractButton::clicked, this, [this] { setRequestsOpen(!m_requestsOpen); });
    box->column()->addWidget(head);
    // A closed card is just its head. The tabs and rows are built only when it is open, and the
    // open state and the tab survive redraws because they are kept in members.
    if (!m_requestsOpen)
        return box;
    auto tab = [this](const QString &key, const QString &caption, qsizetype count) {
        const bool chosen = m_requestsTab == key;
        auto *b = new QPushButton(caption + QStringLiteral(" (") + QString::number(count) +
                                  QStringLiteral(")"));
        b->setObjectName(QStringLiteral("att-req-tab-") + key);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-bottom:2px solid %1;"
                           "color:%2;font-weight:600;padding:4px 6px}")
                .arg(chosen ? attpal::kIndigoTab.name() : QStringLiteral("transparent"),
                     chosen ? attpal::kIndigoTab.name() : KTheme::kSlate.name()));
        connect(b, &QPushButton::clicked, this, [this, key] { setRequestsTab(key); });
        return b;
    };
    auto *tabs = attRow({tab(QStringLiteral("month"), requests.monthLabel, month.size())});
    // The month tab is present even with no rows, as in "(0)" after its caption; the scheduled tab
    // appears only when it has some.
    if (!scheduled.isEmpty())
        tabs->layout()->addWidget(
            tab(QStringLiteral("scheduled"), requests.scheduledLabel, scheduled.size()));
    static_cast<QHBoxLayout *>(tabs->layout())->addStretch();
    box->column()->addWidget(tabs);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:%1").arg(KTheme::kCardBorder.name()));
    box->column()->addWidget(line);
    // Any tab key other than "month" selects the scheduled list.
    const QList<ClockRequestRow> &rows =
        m_requestsTab == QLatin1String("month") ? month : scheduled;
    // page() shows this card when at least one list has rows, so the chosen one can still be
    // empty: 0 for the month and 2 scheduled gives a dash under the month tab.
    if (rows.isEmpty()) {
        auto *dash = attLabel(QStringLiteral("—"), attendance_type::kRequestsCardDashNormalPx,
                              QFont::Normal, KTheme::kHint);
        dash->setObjectName(QStringLiteral("att-req-none"));
        box->column()->addWidget(dash);
    }
    for (const ClockRequestRow &r : rows)
        box->column()->addWidget(requestRow(r));
    return box;
}

QWidget *AttendanceScreen::requestRow(const ClockRequestRow &r)
{
    // The server sends both colours as CSS text, and the second argument stands in for text that
    // gives no colour. The chips' fills and borders are the same colours with a lower alpha, so
    // each row needs just these two.
    const QColor colour = KTheme::fromCss(r.color, attpal::kRowDefault);
    const QColor status = KTheme::fromCss(r.statusColor, attpal::kAmber);
    QColor chipFill = colour;
    chipFill.setAlphaF(0.10f);
    QColor chipBorder = colour;
    chipBorder.setAlphaF(0.25f);
    QColor statusFill = status;
    statusFill.setAlphaF(0.12f);
    auto *box = new AttBox(
        {KRole::kSurfaceSubtle, std::nullopt, false, KTheme::kCardBorder, 1, 10, std::nullopt});
    box->column()->setContentsMargins(10, 8, 10, 8);
    auto *flow = new KFlowLayout(nullptr, 8, 6);
    flow->addWidget(attPill(r.label, chipFill, colour, KIcons::of(r.icon, colour), chipBorder));
    flow->addWidget(
        attLabel(r.period, attendance_type::kRequestRowNormalPx, QFont::Normal, KTheme::kInk, 1));
    flow->addWidget(attPill(r.statusLabel, statusFill, status));
    box->column()->addLayout(flow);
    auto *tap = new AttTap(box);
    tap->setObjectName(QStringLiteral("att-req-row"));
    // The handler outlives `r`, so it takes its own copy of the action.
    const kjson::Object copy = r.action;
    connect(tap, &QAbstractButton::clicked, this,
            [this, copy] { kDetach(openAction(copy), QStringLiteral("following a request row")); });
    return tap;
}

QWidget *AttendanceScreen::profileCard()
{
    const ClockProfile &profile = m_clockPage->profile;
    QVBoxLayout *col = nullptr;
    auto *body = attColumn(col, 12);
    QWidget *avatar = nullptr;
    const QString &photo = profile.avatar;
    const KToneColors &look = attpal::kAvatar;
    // Made before it is known whether it is needed. With a photo it is handed to KImage as the
    // fallback; without one it has no parent and no other owner, so that branch has to delete it.
    auto *personIcon = new KIconView(KIcons::named(QStringLiteral("person"), look.fg), 28, look.fg);
    if (photo.isEmpty()) {
        avatar = attIconBox(KIcons::named(QStringLiteral("person"), look.fg), 54, 28, look.bg,
                            look.fg, 12);
        delete personIcon;
    } else {
        KImage::Options o;
        o.url = photo;
        o.width = 54;
        o.height = 54;
        o.radius = 12;
        o.fallback = personIcon;
        o.background = look.bg;
        avatar = new KImage(std::move(o));
        avatar->setFixedSize(54, 54);
    }
    avatar->setObjectName(QStringLiteral("att-avatar"));
    QVBoxLayout *nameCol = nullptr;
    auto *names = attColumn(nameCol, 2);
    nameCol->addWidget(
        attLabel(profile.name, attendance_type::kProfileCardBoldPx, QFont::Bold, KTheme::kInk));
    nameCol->addWidget(attLabel(profile.email, attendance_type::kProfileCardNormalPx, QFont::Normal,
                                KTheme::kHint));
    col->addWidget(attRow({avatar, names}, 12));
    auto *clock =
        new AttLiveClock(this, profile.timeLabel, profile.serverEpoch, profile.tzOffsetSeconds);
    // Points at the clock of the newest body. Each redraw builds another one, so do not keep this
    // pointer elsewhere across a redraw.
    m_clock = clock;
    col->addWidget(clock);
    return sectionPanel(profile.section, body, attpal::kBlue, QStringLiteral("att-profile"));
}

QWidget *AttendanceScreen::scheduleCard()
{
    const ClockSchedule &s = m_clockPage->schedule;
    QVBoxLayout *col = nullptr;
    auto *body = attColumn(col, 6);
    col->addWidget(
        attLabel(s.window, attendance_type::kScheduleCardBlackPx, QFont::Black, KTheme::kInk));
    col->addWidget(
        attLabel(s.meta, attendance_type::kScheduleCardNormalPx, QFont::Normal, KTheme::kHint));
    const QString &overtime = s.overtimeLabel;
    if (!overtime.isEmpty()) {
        col->addWidget(attRow(
            {new KIconView(KIcons::named(QStringLiteral("more_time"), KTheme::kSlate), 16,
                           KTheme::kSlate),
             attLabel(QStringLiteral(" ") + overtime + QStringLiteral(": "),
                      attendance_type::kScheduleCardNormalPx, QFont::Normal, KTheme::kSlate, 1),
             attLabel(s.overtimeStart, attendance_type::kScheduleCardBoldPx, QFont::Bold,
                      KTheme::kInk, 1)},
            0));
    }
    const QString &sourceType = s.sourceType;
    const QString &source = s.source;
    const QString &sourceName = s.sourceName;
    // Only the source type "base" gives the slate chip; any other type, an empty one included,
    // gives the blue one.
    auto *chip =
        attPill(source, sourceType == QLatin1String("base") ? KTheme::kSlate : attpal::kSourceBlue,
                Qt::white);
    chip->setObjectName(QStringLiteral("att-source"));
    QWidget *sourceRow = attRow({chip});
    // The name is added only when it says more than the chip: with the same text in both, only the
    // chip is shown.
    if (!sourceName.isEmpty() && sourceName != source) {
        auto *n = attLabel(sourceName, attendance_type::kScheduleCardNormalPx2, QFont::Normal,
                           KTheme::kHint, 1);
        n->setObjectName(QStringLiteral("att-source-name"));
        sourceRow->layout()->addWidget(n);
    }
    static_cast<QHBoxLayout *>(sourceRow->layout())->addStretch();
    col->addWidget(sourceRow);
    const QString &rule = s.ruleLabel;
    if (!rule.isEmpty())
        col->addWidget(
            attLabel(rule, attendance_type::kScheduleCardNormalPx2, QFont::Normal, KTheme::kHint));
    return sectionPanel(s.section, body, KTheme::kSlate, QStringLiteral("att-schedule"));
}

QWidget *AttendanceScreen::kpiGrid()
{
    QList<QWidget *> cells;
    for (const ClockKpi &k : m_clockPage->kpis) {
        const std::optional<QColor> tone = kpiTone(k.tone);
        // Without a tone the icon sits in white on solid navy. With one, the box is a 14% tint of
        // it, and icon and value take the full colour.
        QColor boxFill = tone.value_or(KTheme::kNavy);
        if (tone)
            boxFill.setAlphaF(0.14f);
        const QColor ink = tone.value_or(QColor(Qt::white));
        QVBoxLayout *tc = nullptr;
        auto *texts = attColumn(tc, 2);
        auto *l =
            attLabel(k.label, attendance_type::kKpiGridNormalPx, QFont::Normal, KTheme::kHint);
        // Limits the label to two lines of text plus 2 px, so that a long caption does not stretch
        // its row: with a line spacing of 16 the limit is 34 px.
        l->setMaximumHeight(l->fontMetrics().lineSpacing() * 2 + 2);
        tc->addWidget(l);
        // The value falls back to the dark ink, not to the white of `ink`, which is meant for the
        // icon on its navy box.
        auto *value = attLabel(attpage::minutes(k.value, lang()), attendance_type::kKpiGridBlackPx,
                               QFont::Black, tone.value_or(KTheme::kInk), 1);
        value->setObjectName(QStringLiteral("att-kpi-value"));
        tc->addWidget(value);
        auto *cell =
            attRow({attIconBox(KIcons::of(k.icon, ink), 30, 16, boxFill, ink, 8), texts}, 10);
        cell->setObjectName(QStringLiteral("att-kpi"));
        cells.append(cell);
    }
    // The column function ignores its argument, so the grid has two columns at any width.
    auto *card = new KAccentCard(attGrid(
                                     cells, [](int) { return 2; }, 14),
                                 std::nullopt, QMargins(12, 12, 12, 12));
    card->setObjectName(QStringLiteral("att-kpis"));
    return card;
}

QWidget *AttendanceScreen::punchPanel()
{
    const ClockPanel &panel = m_clockPage->panel;
    auto *card =
        new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 12, std::nullopt});
    card->setObjectName(QStringLiteral("att-panel"));
    card->column()->setContentsMargins(0, 0, 0, 12);
    card->column()->setSpacing(10);
    auto *head =
        new AttBox({KTheme::kNavy, std::nullopt, false, std::nullopt, 1, 12, std::nullopt});
    head->column()->setContentsMargins(14, 12, 14, 12);
    head->column()->addWidget(
        attLabel(panel.title, attendance_type::kPunchPanelBoldPx, QFont::Bold, Qt::white));
    // The notice is an optional here, so its presence decides and not its length: a present but
    // empty text also replaces the hint. The alert card tests for an empty string instead.
    head->column()->addWidget(attLabel(panel.nativeSiteUnavailable.value_or(panel.hint),
                                       attendance_type::kPunchPanelNormalPx, QFont::Normal,
                                       attpal::kLightGrey));
    const QColor chipFill = kCssColor(KCSS_WHITE, 26);
    const QColor chipBorder = kCssColor(KCSS_WHITE, 40);
    auto *chips = new KFlowLayout(nullptr, 6, 6);
    chips->addWidget(attPill(panel.status, chipFill, Qt::white, {}, chipBorder));
    if (const QString &in = panel.inTime; !in.isEmpty())
        chips->addWidget(attPill(in, chipFill, Qt::white,
                                 KIcons::named(QStringLiteral("login"), Qt::white), chipBorder));
    if (const QString &out = panel.outTime; !out.isEmpty())
        chips->addWidget(attPill(out, chipFill, Qt::white,
                                 KIcons::named(QStringLiteral("logout"), Qt::white), chipBorder));
    head->column()->addLayout(chips);
    card->column()->addWidget(head);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 0, 12, 0);
    body->setSpacing(10);
    // gateBanner() returns null when the gate is off, and a null widget must not go into the
    // layout.
    if (QWidget *banner = gateBanner())
        body->addWidget(banner);
    body->addWidget(actionTile(panel.in, QStringLiteral("in")));
    body->addWidget(actionTile(panel.out, QStringLiteral("out")));
    // The panel's error explains why punching is impossible, so it is shown only when neither tile
    // can be used. A tile enabled by the server does not count while the location does not allow a
    // punch.
    const bool anyEnabled = geoAllowsPunch() && (panel.in.enabled || panel.out.enabled);
    const QString &error = panel.error;
    if (!error.isEmpty() && !anyEnabled) {
        auto *alert = new KAlert(error, attpal::kAmber,
                                 KIcons::named(QStringLiteral("schedule"), attpal::kAmber));
        alert->setObjectName(QStringLiteral("att-panel-error"));
        body->addWidget(alert);
    }
    card->column()->addLayout(body);
    return card;
}

QWidget *AttendanceScreen::gateBanner()
{
    // Past this check the gate is dereferenced, so attpage::gateState() has to answer Off whenever
    // there is no gate.
    const attpage::GateState state = gateState();
    if (state == attpage::GateState::Off)
        return nullptr;
    const AttendanceClockGate &shown = *gate();
    const bool noGps = state == attpage::GateState::NoGps;
    const KToneColors &tone = noGps ? attpal::kNoGps : attpal::kLocating;
    const QColor bg = tone.bg;
    const QColor fg = tone.fg;
    QVBoxLayout *wc = nullptr;
    auto *wrap = attColumn(wc, 6);
    auto *box = new AttBox({bg, std::nullopt, false, std::nullopt, 1, 10, std::nullopt});
    box->setObjectName(QStringLiteral("att-gate-banner"));
    box->column()->setContentsMargins(10, 8, 10, 8);
    auto *h = new QHBoxLayout;
    h->setSpacing(KTheme::kSpaceS);
    if (noGps)
        h->addWidget(new KIconView(KIcons::named(QStringLiteral("location_off"), fg), 18, fg));
    else
        h->addWidget(new KIconView(KIcons::named(QStringLiteral("progress_activity"), fg), 16, fg));
    auto *message = attLabel(noGps ? shown.noGpsText : QStringLiteral("…"),
                             attendance_type::kGateBannerMessageDemiBoldPx, QFont::DemiBold, fg);
    message->setObjectName(QStringLiteral("att-gate-text"));
    h->addWidget(message, 1);
    // With these two statuses another reading is not offered; the button leads to the settings
    // instead. Other statuses get the retry button, except while a reading runs, when there is no
    // button.
    const QString status = m_geo ? m_geo->status : QString();
    if (noGps &&
        (status == QLatin1String("denied_forever") || status == QLatin1String("service_off"))) {
        auto *settings = new QToolButton;
        settings->setIcon(KIcons::named(QStringLiteral("settings"), fg));
        settings->setAutoRaise(true);
        connect(settings, &QToolButton::clicked, this,
                [] { kDetach(PunchGeo::openSettings(), QStringLiteral("opening the settings")); });
        h->addWidget(settings);
    } else if (state != attpage::GateState::Locating) {
        auto *retry = new QToolButton;
        retry->setObjectName(QStringLiteral("att-gate-retry"));
        retry->setIcon(KIcons::named(QStringLiteral("refresh"), fg));
        // Qt may treat tooltip text as rich text, so the translated string is escaped before it is
        // set.
        retry->setToolTip(S::t(QStringLiteral("common_retry")).toHtmlEscaped());
        retry->setAutoRaise(true);
        retry->setEnabled(!m_locating);
        // The user asked for this reading, so `ask` is true, unlike the readings started when the
        // application becomes active.
        connect(retry, &QToolButton::clicked, this,
                [this] { kDetach(readGeo(true), QStringLiteral("reading the location")); });
        h->addWidget(retry);
    }
    box->column()->addLayout(h);
    wc->addWidget(box);
    // Independent of the button logic above: the label shows in any state with a banner.
    // "approved" takes the colour of the entry tile and "rejected" that of the missing position;
    // any other status takes that of the exit tile.
    if (const QString &todayLabel = shown.todayLabel; !todayLabel.isEmpty()) {
        const QString &s = shown.todayStatus;
        const QColor fill = s == QLatin1String("approved")   ? attpal::kIn.bg
                            : s == QLatin1String("rejected") ? attpal::kNoGps.bg
                                                             : attpal::kOut.bg;
        auto *p = attPill(todayLabel, fill, KTheme::kInk, {}, std::nullopt, true);
        p->setObjectName(QStringLiteral("att-gate-today"));
        wc->addWidget(p, 0, Qt::AlignLeft);
    }
    return wrap;
}

QWidget *AttendanceScreen::actionTile(const ClockTile &tile, const QString &action)
{
    const bool isIn = action == QLatin1String("in");
    const KToneColors &tone = isIn ? attpal::kIn : attpal::kOut;
    const QColor accent = tone.fg;
    const QColor tint = tone.bg;
    // Both must agree: the server enables the tile and the location allows a punch. This decides
    // fill and fading, while m_busy is added only where clicks are blocked.
    const bool enabled = tile.enabled && geoAllowsPunch();
    QColor top = tone.line;
    top.setAlphaF(0.7f);
    QColor fill = tint;
    fill.setAlphaF(0.35f);
    auto *box = new AttBox(
        {enabled ? fill : QColor(Qt::white), std::nullopt, false, KTheme::kCardBorder, 1, 12, top});
    box->column()->setContentsMargins(12, 14, 12, 12);
    QVBoxLayout *tc = nullptr;
    auto *texts = attColumn(tc, 2);
    tc->addWidget(
        attLabel(tile.label, attendance_type::kActionTileBlackPx, QFont::Black, KTheme::kInk));
    tc->addWidget(
        attLabel(tile.hint, attendance_type::kActionTileNormalPx, QFont::Normal, KTheme::kHint));
    if (const QString &state = tile.state; !state.isEmpty())
        tc->addWidget(attPill(state, KTheme::kNeutralFill, KTheme::kSlate), 0, Qt::AlignLeft);
    box->column()->addWidget(
        attRow({attIconBox(KIcons::named(isIn ? QStringLiteral("login") : QStringLiteral("logout"),
                                         accent),
                           42, 22, tint, accent, 10),
                texts},
               12));
    auto *tap = new AttTap(box);
    tap->setObjectName(QStringLiteral("att-tile-") + action);
    // A post in progress blocks the tile without fading it, so the tiles do not dim and brighten
    // again with each punch. Only a tile that is not available is drawn at half opacity.
    tap->setTappable(enabled && !m_busy);
    tap->setEnabled(enabled && !m_busy);
    if (!enabled)
        fade(tap, 0.5);
    // Connected for a disabled tile too, since a disabled button emits no clicked signal. The
    // action is captured by value because the parameter ends with this call.
    connect(tap, &QAbstractButton::clicked, this,
            [this, action] { kDetach(confirm(action), QStringLiteral("punching")); });
    return tap;
}

QWidget *AttendanceScreen::shortcuts()
{
    QList<QWidget *> tiles;
    for (const ClockShortcut &item : m_clockPage->shortcuts) {
        auto *box =
            new AttBox({Qt::white, std::nullopt, false, KTheme::kCardBorder, 1, 12, std::nullopt});
        box->column()->setContentsMargins(10, 10, 10, 10);
        QVBoxLayout *tc = nullptr;
        auto *texts = attColumn(tc, 1);
        auto *title =
            attLabel(item.label, attendance_type::kShortcutsTitleBoldPx, QFont::Bold, KTheme::kInk);
        // The same limit of two lines as for the key figures' labels; the line below the title
        // gets one line.
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        tc->addWidget(title);
        tc->addWidget(attLabel(item.sub, attendance_type::kShortcutsNormalPx, QFont::Normal,
                               KTheme::kHint, 1));
        box->column()->addWidget(attRow({attIconBox(KIcons::of(item.icon, KTheme::kSlate), 34, 18,
                                                    KTheme::kNeutralFill, KTheme::kSlate, 8),
                                         texts},
                                        10));
        auto *tap = new AttTap(box);
        tap->setObjectName(QStringLiteral("att-shortcut-") + item.key);
        // `item` refers into m_clockPage and may be gone by the time of the click. openShortcut()
        // takes its argument by value for the same reason, as it reads the link and the key inside
        // a coroutine.
        const ClockShortcut copy = item;
        connect(tap, &QAbstractButton::clicked, this, [this, copy] {
            kDetach(openShortcut(copy), QStringLiteral("following a shortcut"));
        });
        tiles.append(tap);
    }
    return sectionPanel(m_clockPage->shortcutsSection,
                        attGrid(
                            tiles, [](int) { return 2; }, 10),
                        std::nullopt, QStringLiteral("att-shortcuts"));
}
