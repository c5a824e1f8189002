/*
 * Tracks which operator is signed in at a stock station, signs them out after idle time, and runs
 * stock actions under their badge. StockOperator holds the process-wide state: badge, person,
 * server rules, idle timer and at most one pending waiter. withStockOperator() sends an action
 * and, when a badge is needed, suspends on that waiter or opens a scan page. A station feeds scans
 * to the server; an accepted badge goes through identify(), which resumes the suspended action.
 * Changes come back to the stations through changed(), and each station then redraws from the
 * shared state.
 */
#include "dadi/dadi.h"

#include "core/detach.h"
#include "core/session.h"
#include "core/timers.h"
#include "dadi/dadi_device_texts.h"
#include "dadi/dadi_look.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/dadi_theme.h"
#include "dadi/dadi_type.h"
#include "dadi/model/dadi_api.h"
#include "ui/image/image.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

const QString kOperatorStockPath = QStringLiteral("/api/mobile/v1/stock.php");
constexpr QColor kOperatorTeal = DadiTokens::kRoutine.fg;
constexpr QColor kOperatorRed = KRole::kDangerStrong;
constexpr QColor kOperatorWarm = KRole::kAttentionSoft;
constexpr QColor kOperatorCool = KRole::kAccentSoft;
// The idle menu pairs its entries with these values by index, so idleEntries() has to walk this
// array in the same order.
constexpr int kOperatorIdleChoices[] = {60, 120, 300, 600};

// One clock for the whole process, empty until setClock() fills it; now() then falls back to the
// steady clock, which does not jump when the system time is changed.
StockOperator::Clock &operatorClock()
{
    static StockOperator::Clock clock;
    return clock;
}

// Empty without a session. Comparing this value before and after a request tells whether the
// session changed in between.
QString operatorToken()
{
    return KSession::hasInstance() ? KSession::instance().bearer() : QString();
}

/// The teal circle with a badge icon behind the operator's photo.
class OperatorAvatar final : public QWidget {
public:
    explicit OperatorAvatar(QWidget *parent) : QWidget(parent) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kOperatorTeal);
        painter.drawEllipse(rect());
        KFaIcons::paintSolid(painter, QStringLiteral("fas fa-id-card"), QRectF(rect()), 18,
                             Qt::white);
    }
};

/// The bar that paints its animated colour.
class OperatorBar final : public QWidget {
public:
    explicit OperatorBar(QWidget *parent) : QWidget(parent) {}
    QColor color;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), color);
        painter.fillRect(QRect(0, height() - 1, width(), 1), KRole::kFloorBorder);
    }
};

} // namespace

// ---- The process-wide state.

StockOperator::StockOperator(QObject *parent) : QObject(parent) {}

// A suspended action must be resumed even when the state goes away; it receives no badge and gives
// up instead of waiting forever.
StockOperator::~StockOperator()
{
    if (std::optional<Waiter> waiter = takeWaiter())
        waiter->complete(std::nullopt);
}

void StockOperator::setClock(Clock clock)
{
    operatorClock() = std::move(clock);
}

std::chrono::milliseconds StockOperator::now() const
{
    if (const Clock &clock = operatorClock())
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Brings the state up to date before it is read; the getters call it first. On the first call, or
// when the session token differs from the one last seen, the operator, the requirement and the
// idle span are all forgotten, so one login never inherits the operator of another.
void StockOperator::check()
{
    const QString token = operatorToken();
    if (!m_checked || m_tokenSeen != token) {
        m_checked = true;
        clear();
        m_required.reset();
        m_idle = kDefaultIdle;
        m_tokenSeen = token;
    }
    // Expires by the clock as well as by the timer, so a late timer cannot keep a badge alive.
    // With an idle span of 120 s and activity at second 10, a check at second 130 signs out.
    if (m_lastActivity && now() - *m_lastActivity >= m_idle)
        clear();
}

// Takes over the server's rules. A missing or non-boolean flag, or a missing number, leaves the
// earlier value in place. A running idle timer keeps its old length until the next touch(), while
// check() uses the new span at once.
void StockOperator::remember(const kjson::Object &meta)
{
    check();
    if (const kjson::Value *flag = kjson::at(meta, "operator_required"); flag && flag->is_bool())
        m_required = flag->as_bool();
    if (const std::optional<double> seconds =
            kjson::number(kjson::at(meta, "operator_idle_seconds"))) {
        const double whole = std::trunc(*seconds);
        // Clamped while still a double, so a huge number is cut to the upper limit before the
        // conversion to an integer. Fractions are dropped first: 90.7 counts as 90.
        const double kept =
            std::clamp(whole, double(kLeastIdle.count()), double(kMostIdle.count()));
        m_idle = std::chrono::seconds(qint64(kept));
    }
}

std::optional<QString> StockOperator::code()
{
    check();
    return m_code;
}

std::optional<kjson::Object> StockOperator::person()
{
    check();
    return m_person;
}

// Empty means not known yet: neither the server's rules nor a refused action has settled it for
// this session.
std::optional<bool> StockOperator::required()
{
    check();
    return m_required;
}

void StockOperator::setRequired(bool required)
{
    m_required = required;
}

std::chrono::seconds StockOperator::idle()
{
    check();
    return m_idle;
}

void StockOperator::chooseIdle(std::chrono::seconds idle)
{
    m_idle = idle;
    // touch() checks against the new span before it restarts the timer. Choosing 60 s when the
    // last activity lies 90 s back therefore signs the operator out.
    touch();
    notify();
}

void StockOperator::identify(const QString &code, const kjson::Object &person)
{
    // Must come before the new badge is stored. It clears an expired predecessor; otherwise the
    // check inside touch() would still see the old activity time and wipe the badge just set.
    check();
    m_code = code;
    m_person = person;
    touch();
    // The waiter is taken out before listeners are told, so they no longer see a pending request,
    // and completed last, so the resumed action finds the badge and person in place.
    std::optional<Waiter> waiter = takeWaiter();
    notify();
    if (waiter)
        waiter->complete(code);
}

// Records activity and restarts the idle span. Does nothing while nobody is signed in.
void StockOperator::touch()
{
    check();
    if (!m_code)
        return;
    m_lastActivity = now();
    delete m_idleTimer;
    m_idleTimer = KTimers::make(this);
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &KTimer::timeout, this, &StockOperator::clear);
    m_idleTimer->start(std::chrono::duration_cast<std::chrono::milliseconds>(m_idle));
}

// Signs the operator out and ends a pending request with no badge. The requirement and the idle
// span stay, since they belong to the session and not to the person.
void StockOperator::clear()
{
    if (m_idleTimer) {
        m_idleTimer->stop();
        // clear() is also the slot of this timer's timeout, so the timer may be in the middle of
        // emitting; deleting it directly would destroy the sender during its own signal.
        m_idleTimer->deleteLater();
        m_idleTimer = nullptr;
    }
    m_lastActivity.reset();
    m_code.reset();
    m_person.reset();
    if (std::optional<Waiter> waiter = takeWaiter())
        waiter->complete(std::nullopt);
    // A station may be drawing right now: it hears of this after the current event.
    QMetaObject::invokeMethod(this, &StockOperator::notify, Qt::QueuedConnection);
}

// Drops the badge but, unlike clear(), leaves a pending waiter alone, so an action waiting for a
// badge can still be served by the next scan.
void StockOperator::forgetRefused()
{
    m_code.reset();
    m_person.reset();
    notify();
}

std::optional<StockOperator::Waiter> StockOperator::takeWaiter()
{
    std::optional<Waiter> waiter = std::move(m_waiter);
    // Moving from an optional leaves it engaged, so it has to be reset by hand. Emptying the
    // member before anyone completes the waiter also means that code resumed by the completion
    // cannot complete it twice.
    m_waiter.reset();
    return waiter;
}

std::optional<StockOperator::Waiter> StockOperator::request()
{
    check();
    // No result means that no visible station can take the badge; the caller then opens its own
    // scan page.
    if (!currentStation())
        return std::nullopt;
    // Only one action can wait at a time. A second one gets a waiter that is already completed
    // without a badge, so it gives up at once and the first keeps its place.
    if (m_waiter) {
        Waiter done;
        done.complete(std::nullopt);
        return done;
    }
    m_waiter = Waiter();
    notify();
    // The caller awaits a copy while identify() and clear() complete the member, so both copies
    // must refer to the same completion.
    return m_waiter;
}

// Hands a scanned text to the station in front; without one the text is dropped.
QCoro::Task<void> StockOperator::scan(QString text)
{
    QPointer<StockOperatorStation> station = currentStation();
    if (!station)
        co_return;
    QCoro::Task<void> handled = station->scanText(text);
    co_await std::move(handled);
}

void StockOperator::feedback(bool)
{
    // The same click for a recognised and a refused badge.
    if (HidScanner::hasInstance())
        HidScanner::instance().playCue(false);
}

void StockOperator::notify()
{
    ++m_changes;
    Q_EMIT changed(m_changes);
}

void StockOperator::addStation(StockOperatorStation *station)
{
    m_stations.removeAll(nullptr);
    m_stations.append(station);
}

void StockOperator::removeStation(StockOperatorStation *station)
{
    m_stations.removeAll(station);
    m_stations.removeAll(nullptr);
}

StockOperatorStation *StockOperator::currentStation() const
{
    // Searched from the newest to the oldest, so of two stations that both qualify the one added
    // last wins.
    for (auto it = m_stations.crbegin(); it != m_stations.crend(); ++it) {
        StockOperatorStation *station = *it;
        if (station && station->isVisible() && kIsTopmost(station))
            return station;
    }
    return nullptr;
}

// ---- Running an action under an operator.

QCoro::Task<std::optional<kjson::Object>> withStockOperator(QPointer<QWidget> context, DadiS texts,
                                                            StockOperatorAction action)
{
    const StockOperatorAction run = std::move(action);
    QString error;
    // Each round either sends the action or obtains a badge. Example: with the requirement
    // unknown, the first round sends without a badge; if the answer asks for an operator, a badge
    // is requested, and the second round sends the action again with it. The action must therefore
    // tolerate being called more than once.
    while (context && StockOperator::hasInstance()) {
        StockOperator *op = &StockOperator::instance();
        op->check();
        const std::optional<QString> badge = op->code();
        // An unknown requirement counts as not required. A known badge is passed along even when
        // none is demanded.
        if (op->required() != true || badge) {
            QCoro::Task<kjson::Object> sending = run(badge);
            const kjson::Object answer = co_await std::move(sending);
            // The shared state may have been destroyed during the wait, so it is looked up again
            // and the old pointer is not reused.
            if (!StockOperator::hasInstance())
                co_return std::nullopt;
            op = &StockOperator::instance();
            // Any answer that does not ask for an operator ends the loop and goes to the caller,
            // failures included; only a successful one counts as activity and names the operator.
            if (!kjson::isTrue(kjson::at(answer, "operator_required"))) {
                if (kjson::isTrue(kjson::at(answer, "ok"))) {
                    op->touch();
                    op->feedback();
                    QString name = kjson::str(kjson::at(answer, "operator_name"));
                    if (name.isEmpty()) {
                        if (const std::optional<kjson::Object> person = op->person())
                            name = kjson::str(kjson::at(*person, "name"));
                    }
                    if (context && !name.isEmpty()) {
                        QString toast =
                            dadiDeviceTextEn(texts, QStringLiteral("dadi.operator.recordedAs"));
                        toast.replace(QStringLiteral("{name}"), name);
                        KSnackBar::hide(context);
                        KSnackBar::show(context, toast, KSnackTone::Teal, 2000);
                    }
                }
                co_return answer;
            }
            // The requirement is stored so that later actions ask for a badge before sending.
            // clear() then drops the badge that was not accepted and leaves the requirement set.
            op->setRequired(true);
            op->clear();
            error = kjson::str(kjson::at(answer, "error"));
        }
        if (!context)
            co_return std::nullopt;
        // A scanner that types like a keyboard would otherwise write the badge into the focused
        // input field.
        if (QWidget *focused = context->window()->focusWidget())
            focused->clearFocus();
        if (std::optional<StockOperator::Waiter> pending = op->request()) {
            const std::optional<QString> scanned = co_await *pending;
            // An empty result means the request was cancelled, the operator state was cleared, or
            // another action was already waiting. After a real scan identify() has stored the
            // badge, and the next round reads it from there.
            if (!scanned || !context)
                co_return std::nullopt;
            continue;
        }
        DadiScanOptions options;
        options.error = error;
        QCoro::Task<std::optional<QString>> asking =
            scanQr(context, texts, stockOperatorText(texts, QStringLiteral("badge")), options);
        const std::optional<QString> scanned = co_await std::move(asking);
        if (!scanned || !context || !StockOperator::hasInstance())
            co_return std::nullopt;
        // The scan page delivers just the code, so the person stays empty and the toast relies on
        // the name in the answer. If the server asks for an operator again, the loop returns to
        // the scan page with its error text.
        StockOperator::instance().identify(*scanned, kjson::Object());
    }
    co_return std::nullopt;
}

// ---- The station.

StockOperatorStation::StockOperatorStation(DadiS texts, QWidget *content, bool compact,
                                           MaterialHandler onMaterial, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_content(content),
      m_onMaterial(std::move(onMaterial)), m_barColor(kOperatorCool)
{
    setObjectName(QStringLiteral("stock-operator-station"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new OperatorBar(this);
    bar->color = m_barColor;
    bar->setObjectName(QStringLiteral("stock-operator-bar"));
    m_bar = bar;
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    row->setSpacing(KTheme::kSpaceS);
    m_avatar = new OperatorAvatar(m_bar);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(0);
    m_status = new QLabel(m_bar);
    m_status->setObjectName(QStringLiteral("stock-operator-status"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    QFont bold = m_status->font();
    bold.setPixelSize(KTheme::px(dadi_type::kOperatorStatusPx));
    bold.setWeight(QFont::Bold);
    m_status->setFont(bold);
    m_second = new QLabel(m_bar);
    m_second->setObjectName(QStringLiteral("stock-operator-who"));
    m_second->setTextFormat(Qt::PlainText);
    m_second->setWordWrap(true);
    lines->addWidget(m_status);
    lines->addWidget(m_second);
    row->addLayout(lines, 1);
    m_spinner = KLoading::bar(m_bar, 4);
    m_spinner->setFixedWidth(28);
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);

    const auto textButton = [this, row](const QString &name, const QString &text) {
        auto *button = new QToolButton(m_bar);
        button->setObjectName(name);
        button->setText(text);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(
            QStringLiteral("QToolButton{color:" KCSS_ACCENT ";font-weight:bold;}"));
        row->addWidget(button, 0, Qt::AlignVCenter);
        return button;
    };
    m_cancel = textButton(QStringLiteral("stock-operator-cancel"),
                          stockOperatorText(m_texts, QStringLiteral("cancel")));
    // Clearing completes the pending waiter without a badge, which makes the waiting action return
    // nothing.
    connect(m_cancel, &QToolButton::clicked, this, [] {
        if (StockOperator::hasInstance())
            StockOperator::instance().clear();
    });
    m_exit = textButton(QStringLiteral("stock-operator-exit"),
                        stockOperatorText(m_texts, QStringLiteral("exit")));
    connect(m_exit, &QToolButton::clicked, this, &StockOperatorStation::signOut);

    m_idleButton = new QToolButton(m_bar);
    m_idleButton->setObjectName(QStringLiteral("stock-operator-idle"));
    m_idleButton->setAutoRaise(true);
    m_idleButton->setIcon(KIcons::of(QStringLiteral("fas fa-stopwatch"), KRole::kTextBody));
    m_idleButton->setToolTip(stockOperatorText(m_texts, QStringLiteral("idle")));
    m_idleButton->setAccessibleName(m_idleButton->toolTip());
    m_idleButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_idleButton);
    // Rebuilt at each opening, because the current idle span, and with it the tick, can change
    // through the server's rules or another station.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        const QStringList entries = idleEntries();
        for (int i = 0; i < entries.size(); ++i) {
            const int seconds = kOperatorIdleChoices[i];
            menu->addAction(entries.at(i), this, [this, seconds] { chooseIdle(seconds); });
        }
    });
    m_idleButton->setMenu(menu);
    row->addWidget(m_idleButton, 0, Qt::AlignVCenter);

    m_camera = new QToolButton(m_bar);
    m_camera->setObjectName(QStringLiteral("stock-operator-camera"));
    m_camera->setAutoRaise(true);
    m_camera->setIcon(KIcons::of(QStringLiteral("fas fa-camera"), KRole::kTextBody));
    m_camera->setToolTip(stockOperatorText(m_texts, QStringLiteral("camera")));
    m_camera->setAccessibleName(m_camera->toolTip());
    connect(m_camera, &QToolButton::clicked, this, [this] {
        kDetach(scanWithCamera(), QStringLiteral("scanning a badge with the camera"));
    });
    row->addWidget(m_camera, 0, Qt::AlignVCenter);
    column->addWidget(m_bar);

    if (m_content) {
        if (compact)
            m_content->setSizePolicy(m_content->sizePolicy().horizontalPolicy(),
                                     QSizePolicy::Minimum);
        column->addWidget(m_content, compact ? 0 : 1);
    }
    if (compact)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    m_barMotion = new QVariantAnimation(this);
    connect(m_barMotion, &QVariantAnimation::valueChanged, this,
            [this, bar](const QVariant &value) {
                bar->color = value.value<QColor>();
                m_bar->update();
            });

    HidScanTarget::Options target;
    target.id = QStringLiteral("stock-operator-station");
    for (const char *lang : {"pt", "jp", "en"}) {
        const QString code = QString::fromLatin1(lang);
        target.labels.insert(code,
                             dadiDeviceText(DadiS(code), QStringLiteral("dadi.operator.station")));
    }
    // The target's own feedback is off because scanText() plays the cue once the server has
    // answered. Scans are refused while one is being handled.
    target.priority = 20;
    target.feedback = false;
    target.acceptWhen = [this] { return !m_busy; };
    m_target = new HidScanTarget(
        this, target, [this](QString text, ScanRead) { return scanText(std::move(text)); });

    // Paused or detached: the program hidden, suspended or quitting.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
                    paused();
            });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &StockOperatorStation::paused);
    // Installed on the application because a press on a child widget goes to that child, and work
    // inside the content should count as activity too.
    qApp->installEventFilter(this);

    if (StockOperator::hasInstance()) {
        StockOperator &op = StockOperator::instance();
        op.addStation(this);
        connect(&op, &StockOperator::changed, this, &StockOperatorStation::refresh);
        if (!op.required().has_value())
            kDetach(loadMeta(), QStringLiteral("loading the stock operator rules"));
    }
    // Runs last: it uses the bar's widgets and the colour animation, which must exist by now.
    refresh();
}

StockOperatorStation::~StockOperatorStation()
{
    // Makes a scan still under way stale, so its answer is ignored.
    m_scans.drop();
    if (qApp)
        qApp->removeEventFilter(this);
    if (StockOperator::hasInstance()) {
        StockOperator &op = StockOperator::instance();
        // Disconnected before clear(), so no change signal reaches a station that is being
        // destroyed. The operator is signed out only when a request is pending; otherwise the
        // badge outlives this station and the next one can use it.
        op.disconnect(this);
        op.removeStation(this);
        if (op.waiting())
            op.clear();
    }
}

void StockOperatorStation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The native window may not exist yet in the constructor, so it is looked up when the station
    // shows. Remembering it avoids a second connection at each show and moves the connection when
    // the station lands in another window.
    QWindow *handle = window()->windowHandle();
    if (handle && handle != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->disconnect(this);
        m_watchedWindow = handle;
        connect(handle, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
            if (visibility == QWindow::Minimized || visibility == QWindow::Hidden)
                paused();
        });
    }
}

bool StockOperatorStation::eventFilter(QObject *watched, QEvent *event)
{
    // The type test protects the cast, since the application filter also sees events of objects
    // that are not widgets. The event is only observed and goes on to its receiver.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if ((widget == this || isAncestorOf(widget)) && StockOperator::hasInstance())
            StockOperator::instance().touch();
    }
    return QWidget::eventFilter(watched, event);
}

// Drops the running scan before signing out, so a badge answer that arrives later cannot sign
// someone in at a station nobody is looking at.
void StockOperatorStation::paused()
{
    m_scans.drop();
    if (StockOperator::hasInstance())
        StockOperator::instance().clear();
}

void StockOperatorStation::signOut()
{
    m_scans.drop();
    if (StockOperator::hasInstance())
        StockOperator::instance().clear();
}

// With 120 s in force the entries read "60 s", "120 s ✓", "300 s" and "600 s". A server span
// outside these choices leaves all of them without a tick.
QStringList StockOperatorStation::idleEntries() const
{
    const qint64 current =
        StockOperator::hasInstance() ? StockOperator::instance().idle().count() : 0;
    QStringList entries;
    for (const int seconds : kOperatorIdleChoices) {
        QString entry = QStringLiteral("%1 s").arg(seconds);
        if (seconds == current)
            entry += QStringLiteral(" ✓");
        entries.append(entry);
    }
    return entries;
}

void StockOperatorStation::chooseIdle(int seconds)
{
    if (StockOperator::hasInstance())
        StockOperator::instance().chooseIdle(std::chrono::seconds(seconds));
    refresh();
}

QString StockOperatorStation::statusText() const
{
    // An error hides the normal status until the next scan resets it.
    if (m_error)
        return *m_error;
    const bool waiting = StockOperator::hasInstance() && StockOperator::instance().waiting();
    return stockOperatorText(m_texts, waiting ? QStringLiteral("badge") : QStringLiteral("ready"));
}

QColor StockOperatorStation::statusColor() const
{
    return m_error ? kOperatorRed : kOperatorTeal;
}

QString StockOperatorStation::secondText() const
{
    if (!StockOperator::hasInstance())
        return stockOperatorText(m_texts, QStringLiteral("hint"));
    const std::optional<kjson::Object> person = StockOperator::instance().person();
    if (!StockOperator::instance().code())
        return stockOperatorText(m_texts, QStringLiteral("hint"));
    const QString name = person ? kjson::str(kjson::at(*person, "name")) : QString();
    return stockOperatorText(m_texts, QStringLiteral("operator")) + QStringLiteral(": ") + name;
}

void StockOperatorStation::setBusy(bool busy)
{
    m_busy = busy;
    // Has to follow the assignment, because the target's accept condition reads m_busy.
    m_target->refresh();
    refresh();
}

void StockOperatorStation::refresh()
{
    StockOperator *op = StockOperator::hasInstance() ? &StockOperator::instance() : nullptr;
    // May sign the operator out. clear() queues its notification, so this does not call refresh()
    // again from within itself.
    if (op)
        op->check();
    const bool waiting = op && op->waiting();
    const bool identified = op && op->code().has_value();
    m_status->setText(statusText());
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, statusColor());
    m_status->setPalette(palette);
    m_second->setText(secondText());
    m_spinner->setVisible(m_busy);
    m_cancel->setVisible(waiting);
    m_exit->setVisible(identified);
    m_camera->setEnabled(!m_busy);

    // The photo in front of the avatar.
    const std::optional<kjson::Object> person = op ? op->person() : std::nullopt;
    const QString url = person ? kjson::str(kjson::at(*person, "photo_url")) : QString();
    // refresh() runs on every state change, so the photo is rebuilt only for a new address;
    // otherwise it would be loaded again each time.
    if (url != m_photoUrl) {
        m_photoUrl = url;
        delete m_photo;
        m_photo = nullptr;
        if (!url.isEmpty() && DadiApi::hasInstance()) {
            KImage::Options options;
            options.url = url;
            options.width = 40;
            options.height = 40;
            options.radius = 20;
            options.headers = DadiApi::instance().imageHeaders(url);
            options.fallback = new QWidget; // errors leave the badge icon visible
            m_photo = new KImage(options, m_avatar);
            m_photo->setObjectName(QStringLiteral("stock-operator-photo"));
            m_photo->setGeometry(m_avatar->rect());
            m_photo->show();
        }
    }

    const QColor wanted = waiting ? kOperatorWarm : kOperatorCool;
    // Starts a fade only when the target colour changes, so further refreshes do not restart one
    // in progress. The end value is invalid on the first call, which sets the animation up.
    // m_barColor holds the target of the last fade, not the colour painted at the moment.
    if (wanted != m_barMotion->endValue().value<QColor>() || !m_barMotion->endValue().isValid()) {
        m_barMotion->stop();
        m_barMotion->setStartValue(m_barColor);
        m_barMotion->setEndValue(wanted);
        m_barMotion->setDuration(std::max(1, KMotion::ms(200)));
        m_barColor = wanted;
        if (KMotion::enabled()) {
            m_barMotion->start();
        } else {
            static_cast<OperatorBar *>(m_bar)->color = wanted;
            m_bar->update();
        }
    }
}

QCoro::Task<void> StockOperatorStation::loadMeta()
{
    QPointer<StockOperatorStation> self(this);
    const QString token = operatorToken();
    try {
        QCoro::Task<kjson::Object> loading = DadiApi::instance().getJson(
            kOperatorStockPath, {{QStringLiteral("op"), QStringLiteral("meta")}});
        const kjson::Object meta = co_await std::move(loading);
        // Rules requested under another token are discarded; they would otherwise be stored for
        // the session that is current now.
        if (!self || token != operatorToken() || !StockOperator::hasInstance())
            co_return;
        StockOperator::instance().remember(meta);
        self->refresh();
    } catch (...) {
        // A failed meta load changes nothing.
    }
}

// Sends a scanned text to the server, which decides what it is. A badge signs its operator in, a
// refused badge shows an error, and other codes go to the material handler. A scan that arrives
// while another is being handled is ignored.
QCoro::Task<void> StockOperatorStation::scanText(QString text)
{
    if (m_busy || !StockOperator::hasInstance())
        co_return;
    QPointer<StockOperatorStation> self(this);
    const KLoadTicket scan = m_scans.next();
    const QString token = operatorToken();
    m_error.reset();
    setBusy(true);
    StockOperator::instance().touch();
    // Copied into the coroutine, because the station may be destroyed while the handler is
    // suspended.
    const MaterialHandler material = m_onMaterial;
    bool failed = false;
    try {
        QCoro::Task<DadiFormReply> posting = DadiApi::instance().postForm(
            kOperatorStockPath, {{QStringLiteral("action"), QStringLiteral("scan_operator")},
                                 {QStringLiteral("qr_payload"), text}});
        const DadiFormReply reply = co_await std::move(posting);
        // An answer is stale once the station is gone, the scan was dropped by a pause or
        // sign-out, or the session changed. It then changes neither the operator nor the error
        // text.
        const bool stale =
            !self || !scan || token != operatorToken() || !StockOperator::hasInstance();
        if (!stale) {
            StockOperator &op = StockOperator::instance();
            const kjson::Object &answer = reply.body;
            const QString kind = kjson::str(kjson::at(answer, "kind"));
            if (!kjson::isTrue(kjson::at(answer, "ok"))) {
                failed = true;
            } else if (kind == QLatin1String("badge")) {
                const kjson::Object *person = kjson::obj(kjson::at(answer, "operator"));
                if (!person) {
                    failed = true;
                } else {
                    op.identify(text, *person);
                    op.feedback();
                }
            } else if (kind == QLatin1String("badge_error")) {
                op.feedback(false);
                op.forgetRefused();
                const QString error = kjson::str(kjson::at(answer, "error"));
                self->m_error = error.isEmpty()
                                    ? stockOperatorText(self->m_texts, QStringLiteral("unknown"))
                                    : error;
            } else if (!material || op.waiting()) {
                // Without a handler, or while an action waits for its operator, a material code
                // cannot be used; the station asks for a badge and the request stays pending.
                self->m_error = stockOperatorText(self->m_texts, QStringLiteral("badge"));
            } else {
                QCoro::Task<void> handling = material(text);
                co_await std::move(handling);
                if (StockOperator::hasInstance())
                    StockOperator::instance().feedback();
            }
        }
    } catch (...) {
        failed = true;
    }
    // Covers a refused request, a badge answer without a person, and exceptions, including those
    // of the material handler. The operator is signed out, which also ends a pending action.
    if (failed) {
        if (StockOperator::hasInstance())
            StockOperator::instance().clear();
        if (self)
            self->m_error = self->m_texts.loadError();
    }
    // Reached for stale answers too; a station left busy would accept no further scan.
    if (self)
        self->setBusy(false);
}

// The code read by the camera takes the same path as one from the scanner, including the busy
// test, so it is dropped if another scan has started meanwhile.
QCoro::Task<void> StockOperatorStation::scanWithCamera()
{
    QPointer<StockOperatorStation> self(this);
    DadiScanOptions options;
    options.cameraFirst = true;
    QCoro::Task<std::optional<QString>> asking =
        scanQr(self.data(), m_texts, m_texts.scanQr(), options);
    const std::optional<QString> code = co_await std::move(asking);
    if (!self || !code)
        co_return;
    QCoro::Task<void> handling = self->scanText(*code);
    co_await std::move(handling);
}
