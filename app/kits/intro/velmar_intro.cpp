/*
 * Runs the application's bootstrap behind a splash and swaps in the application once it succeeds.
 * The first show event calls start(), which decides whether the splash shows, builds the overlay
 * and launches the bootstrap coroutine. maybeLeave() opens the way out once m_ready,
 * m_minimumPassed and m_settled are all true. The phase then moves from intro through leaving to
 * app, or straight to app without a splash. rebuild() fits the child widgets to the phase, m_ready
 * and m_error, so these must be set before it is called. A failed bootstrap stays in the intro
 * phase until retry().
 */
#include "kits/intro/intro.h"

#include "core/attempt.h"
#include "core/error_hook.h"
#include "kits/intro/velmar_desktop_intro_view.h"
#include "kits/intro/velmar_light_field.h"
#include "ui/runtime/load_cycle.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLoggingCategory>
#include <QPainter>

Q_LOGGING_CATEGORY(lcVelmarIntro, "brisel.velmar_intro")

namespace {

/// The splash shows at most once per process, however many intros are made.
bool g_shownBefore = false;

/// The white page under the splash and the error view.
class Overlay final : public QWidget {
public:
    Overlay(QColor background, QWidget *parent) : QWidget(parent), m_background(background)
    {
        setObjectName(QStringLiteral("velmar-intro-overlay"));
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_background); }
    void resizeEvent(QResizeEvent *) override
    {
        // No layout is used: the splash and the error view both fill the overlay, and hiding one
        // reveals the other.
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setGeometry(rect());
    }

private:
    QColor m_background;
};

} // namespace

QString toString(VelmarIntroMode)
{
    return QStringLiteral("VelmarIntroMode.desktop");
}

QString toString(VelmarIntroEffects)
{
    return QStringLiteral("VelmarIntroEffects.full");
}

QString VelmarIntroTimings::toString() const
{
    // The sound text goes in last, so a percent sign followed by a digit inside it is not taken
    // for a placeholder by a later arg().
    return QStringLiteral("VelmarIntroTimings(shown: %1, bootstrap: %2 ms, onScreen: %3 ms, "
                          "sound: %4)")
        .arg(shown ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(bootstrap.count())
        .arg(onScreen.count())
        .arg(sound);
}

VelmarIntro::VelmarIntro(VelmarIntroSettings settings, QWidget *parent)
    : QWidget(parent), m_settings(std::move(settings)),
      m_progress(std::make_shared<VelmarIntroProgress>())
{
    setObjectName(QStringLiteral("velmar-intro"));
    m_cycle = new KLoadCycle(this);
    m_cycle->setFollowsContext(false);
    // Coarse timers may fire up to 5 % early; the splash's minimum time is a lower bound.
    for (QTimer *timer : {&m_minimumTimer, &m_settleTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    // If the bootstrap is still running or has failed, maybeLeave() returns because m_ready is
    // false; the flag stays set, so a retry does not wait for the minimum time again.
    connect(&m_minimumTimer, &QTimer::timeout, this, [this] {
        m_minimumPassed = true;
        maybeLeave();
    });
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        m_settled = true;
        maybeLeave();
    });
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_opacity)
            m_opacity->setOpacity(v.toDouble());
    });
    connect(&m_fade, &QVariantAnimation::finished, this, [this] { finish(); });
}

VelmarIntro::~VelmarIntro()
{
    m_minimumTimer.stop();
    m_settleTimer.stop();
    // stop() does not emit finished(), so destroying the intro during the fade does not run
    // finish().
    m_fade.stop();
    m_progress->dispose();
}

VelmarDesktopIntroView *VelmarIntro::desktopView() const
{
    return m_desktop;
}

VelmarIntroErrorView *VelmarIntro::errorView() const
{
    return m_errorView;
}

void VelmarIntro::resetShownForTests()
{
    g_shownBefore = false;
}

VelmarIntroStrings VelmarIntro::texts() const
{
    return VelmarIntroStrings::resolve(m_settings.language, m_settings.strings);
}

void VelmarIntro::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event again after being hidden, and the bootstrap must not be launched
    // a second time.
    if (!m_started)
        start();
}

void VelmarIntro::resizeEvent(QResizeEvent *)
{
    if (m_app)
        m_app->setGeometry(rect());
    if (m_overlay)
        m_overlay->setGeometry(rect());
}

void VelmarIntro::start()
{
    m_started = true;
    // A disabled intro leaves g_shownBefore alone, so a later enabled one can still show the
    // splash.
    m_show = m_settings.enabled && !g_shownBefore;
    if (m_show)
        g_shownBefore = true;
    m_onScreen.start();
    if (m_show)
        m_minimumTimer.start(m_settings.minimumDuration);
    else
        m_minimumPassed = true;
    // The overlay has to exist before the bootstrap starts, since a bootstrap that finishes
    // without suspending runs on into the code after its co_await at once.
    rebuild();
    runBootstrap();
}

QCoro::Task<void> VelmarIntro::runBootstrap()
{
    QPointer guard(this);
    const KLoadTicket ticket = m_cycle->nextTicket();
    QElapsedTimer run;
    run.start();
    QCoro::Task<void> bootstrapping = m_settings.bootstrap(m_progress);
    const KOutcome<void> bootstrapped = co_await kAttempt(std::move(bootstrapping));
    // The intro may have been destroyed or the ticket may have lapsed during the await, so no
    // member is touched before this check.
    if (!guard || !ticket)
        co_return;
    try {
        if (const std::exception_ptr failure = bootstrapped.failure()) {
            KErrorHook::report(QStringLiteral("running the app bootstrap"), failure);
            m_error = failure;
            rebuild();
            co_return;
        }
        m_bootstrapTime = std::chrono::milliseconds(run.elapsed());
        // Full progress is reported before the settle delay starts, which leaves the splash that
        // delay to show the finished state.
        m_progress->report(1.0);
        m_ready = true;
        if (m_show) {
            m_settleTimer.start(m_settings.settleDelay);
        } else {
            m_settled = true;
            maybeLeave();
        }
    } catch (...) {
        KErrorHook::report(QStringLiteral("running the app bootstrap"), std::current_exception());
    }
}

void VelmarIntro::maybeLeave()
{
    // Each of the conditions calls in here when it is met, in whatever order; the phase test keeps
    // a late timer from starting a second departure.
    if (!m_ready || !m_minimumPassed || !m_settled || m_phase != Phase::intro)
        return;
    if (m_show)
        leave();
    else
        finish();
}

void VelmarIntro::leave()
{
    m_phase = Phase::leaving;
    // With the phase at leaving, this builds the application beneath the overlay, so the fade
    // reveals it and not an empty widget.
    rebuild();
    // A 400 ms fade with a motion factor of 0.5 lasts 200 ms; a factor of 0 gives 0 and skips the
    // animation.
    const int duration = int(double(m_settings.fadeDuration.count()) * m_settings.motionFactor);
    if (duration <= 0 || !m_overlay) {
        finish();
        return;
    }
    m_opacity = new QGraphicsOpacityEffect(m_overlay);
    m_opacity->setOpacity(1.0);
    // The overlay takes ownership of the effect, which is why rebuild() merely clears m_opacity
    // when the overlay goes.
    m_overlay->setGraphicsEffect(m_opacity);
    m_fade.setDuration(duration);
    m_fade.start();
}

void VelmarIntro::finish()
{
    if (m_phase == Phase::app)
        return;
    m_minimumTimer.stop();
    // Counted from start() up to here, fade included; 0 when no splash was shown.
    const std::chrono::milliseconds onScreen(m_show ? m_onScreen.elapsed() : 0);
    m_phase = Phase::app;
    rebuild();
    qCDebug(lcVelmarIntro).noquote().nospace()
        << "velmar_intro: shown=" << (m_show ? "true" : "false")
        << " bootstrap=" << m_bootstrapTime.count() << "ms onScreen=" << onScreen.count()
        << "ms sound=none";
    // The callback runs once the application's first frame is on screen.
    m_pendingTimings = {m_show, m_bootstrapTime, onScreen, QStringLiteral("none")};
    m_waitingFirstAppFrame = true;
    // The filter sits on the top-level window because that is where the update request arrives;
    // the update() below makes sure one is coming even if nothing else needs painting.
    window()->installEventFilter(this);
    update();
}

void VelmarIntro::retry()
{
    // Progress ignores lower values, so without the reset the new run's reports would have no
    // effect until they passed the old value.
    m_progress->reset();
    m_error = nullptr;
    rebuild();
    runBootstrap();
}

void VelmarIntro::rebuild()
{
    const VelmarIntroStrings strings = texts();
    const bool appVisible = m_ready && (m_phase != Phase::intro || !m_show);
    if (appVisible && !m_app) {
        m_app = m_settings.builder ? m_settings.builder(this) : new QWidget(this);
        // The builder may return a widget with another parent. Moving a widget to a new parent
        // hides it, so show() has to follow, and lower() puts it beneath the overlay.
        m_app->setParent(this);
        m_app->setGeometry(rect());
        m_app->show();
        m_app->lower();
    }

    const bool overlayPresent = m_phase != Phase::app || m_error;
    if (!overlayPresent) {
        if (m_overlay) {
            m_overlay->hide();
            m_overlay->deleteLater();
        }
        m_opacity = nullptr;
        return;
    }
    if (!m_overlay) {
        m_overlay = new Overlay(m_settings.style.background, this);
        m_overlay->setGeometry(rect());
        m_overlay->installEventFilter(this);
        m_overlay->show();
    }
    if (m_error) {
        if (m_desktop)
            m_desktop->hide();
        // Immediate deletion works here: on a retry, the view whose button was pressed has already
        // been detached by the other branch.
        delete m_errorView;
        m_errorView = new VelmarIntroErrorView(m_settings.style, strings, m_overlay);
        m_errorView->setGeometry(m_overlay->rect());
        connect(m_errorView, &VelmarIntroErrorView::retryRequested, this, [this] { retry(); });
        m_errorView->show();
    } else {
        // retry() runs inside a signal of this very view, so its deletion must wait until control
        // is back in the event loop.
        if (m_errorView)
            m_errorView->deleteLater();
        m_errorView = nullptr;
        // The desktop view is built once and merely hidden during an error. It holds the same
        // progress object, so a retry needs no new view.
        if (m_show && !m_desktop) {
            m_desktop = new VelmarDesktopIntroView(
                {m_settings.style, strings, m_settings.appIcon, m_settings.appName, m_progress,
                 m_settings.effects == VelmarIntroEffects::full, m_settings.motionFactor},
                m_overlay);
            m_desktop->setGeometry(m_overlay->rect());
        }
        if (m_desktop)
            m_desktop->show();
    }
    // While the overlay fades, clicks pass through it to the application below.
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents, m_phase == Phase::leaving);
    m_overlay->raise();
}

bool VelmarIntro::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the paint event before the overlay does, but preload() merely queues its
    // work, so the frame is painted first.
    if (event->type() == QEvent::Paint && watched == m_overlay && !m_preloadAsked) {
        // The GL context and the compile wait until the first intro frame is painted.
        m_preloadAsked = true;
        VelmarLightShader::preload();
    } else if (event->type() == QEvent::UpdateRequest && watched == window() &&
               m_waitingFirstAppFrame) {
        // The window paints on this request; the callback is posted to run after that frame.
        m_waitingFirstAppFrame = false;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (m_settings.onAppFirstFrame)
                m_settings.onAppFirstFrame(m_pendingTimings);
        });
    }
    return QWidget::eventFilter(watched, event);
}
