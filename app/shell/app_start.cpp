/*
 * Takes the program from its command line to the first frame of the root view. The coroutine run()
 * reads the QA switches, awaits the preference migration, picks the intro's language and installs
 * the intro as the window's content; the intro then calls back into bootstrap() for the loading
 * work, into the builder for the root view, and into afterAppFrame(). The coroutines hold a
 * QPointer to this object and test it after a suspension before they touch members again. The
 * replaceable quit and text-scale functions live at file level, apart from any start object.
 */
#include "shell/app_start.h"

#include "core/api_error.h"
#include "core/error_hook.h"
#include "core/lang.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/workspace.h"
#include "desktop/desktop_updater.h"
#include "desktop/desktop_window.h"
#include "desktop/preferences_migration.h"
#include "desktop/qa_shot.h"
#include "kits/report/report.h"
#include "kits/whats_new/whats_new.h"
#include "shell/brisel_app.h"
#include "shell/shell_log.h"
#include "ui/runtime/runtime_input.h"
#include "ui/theme/motion.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QCoreApplication>
#include <QHash>
#include <QMainWindow>
#include <QRegularExpression>

#include <algorithm>

namespace brisel {

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
KAppStart *s_current = nullptr;

KAppStart::TextScaleLoader &textScaleLoader()
{
    // Built at the first call, so a replacement can be set before any KAppStart exists. An empty
    // function means the default loading in loadTextScale().
    static KAppStart::TextScaleLoader loader;
    return loader;
}

KAppStart::Quit &quitFn()
{
    static KAppStart::Quit quit;
    return quit;
}

// Posted, so that it also ends a program whose event loop has not started yet.
void quitProgram(int status)
{
    // A replacement takes over completely: nothing is posted to the event loop then.
    if (quitFn()) {
        quitFn()(status);
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [status] { QCoreApplication::exit(status); },
        Qt::QueuedConnection);
}

// Language codes that ISO replaced, read as their current ones.
QString canonicalIso(QString locale)
{
    static const QHash<QString, QString> replaced = {{QStringLiteral("in"), QStringLiteral("id")},
                                                     {QStringLiteral("iw"), QStringLiteral("he")},
                                                     {QStringLiteral("ji"), QStringLiteral("yi")},
                                                     {QStringLiteral("jw"), QStringLiteral("jv")},
                                                     {QStringLiteral("mo"), QStringLiteral("ro")}};
    // Only the part before the first separator is compared and replaced, so "iw_IL" becomes
    // "he_IL" and the territory stays. Without a separator indexOf gives -1 and the whole string
    // counts as the language.
    const qsizetype end = locale.indexOf(QRegularExpression(QStringLiteral("[_.@-]")));
    const QString language = locale.left(end < 0 ? locale.size() : end).toLower();
    if (const auto it = replaced.constFind(language); it != replaced.cend())
        locale.replace(0, language.size(), *it);
    return locale;
}

// The session whose changes reload the text scale; one listener per session object, however
// often the bootstrap runs.
QPointer<KSession> s_textScaleSession;

} // namespace

QString briselIntroIso(const QString &code)
{
    return KLang::isoCode(code);
}

QString briselIntroLang(const QString &deviceLocale)
{
    // Stays empty when there is no preference store, which then leads to the same device-language
    // path as an unknown stored code.
    std::optional<QString> stored;
    if (KPrefs::hasInstance())
        stored = KPrefs::instance().getString(QStringLiteral("brisel_lang"));
    if (stored && KLang::isKnown(*stored))
        return briselIntroIso(*stored);
    // The fallback "jp" is the program's own code, so it too has to pass through briselIntroIso
    // before the intro gets it.
    const QString code = KLang::fromIso(canonicalIso(deviceLocale)).value_or(QStringLiteral("jp"));
    return briselIntroIso(code);
}

QCoro::Task<void> initializeReportProblem()
{
    VelmarErrorLog::instance().install();
    co_return;
}

VelmarReportConfig reportConfig()
{
    return briselReportConfig();
}

QString startFailureCode(std::exception_ptr error)
{
    // Rethrowing is what lets the catch clauses select by the exception's real type. The pointer
    // must not be null, since std::rethrow_exception requires an exception.
    try {
        std::rethrow_exception(error);
    } catch (const KQaError &qa) {
        return QString::fromUtf8(qa.what());
    } catch (const KApiError &api) {
        // An API error with status 503 and an empty code gives "http_503"; a code that is present
        // wins over the status.
        return api.code().isEmpty() ? QStringLiteral("http_%1").arg(api.status()) : api.code();
    } catch (...) {
        return VelmarErrorLog::typeNameOf(error);
    }
}

} // namespace brisel

using namespace brisel;

KAppStart::KAppStart(QMainWindow *window, QStringList arguments)
    : QObject(window), m_window(window), m_arguments(std::move(arguments))
{
    s_current = this;
    KDesktopWindow::setWindow(window);
}

KAppStart::~KAppStart()
{
    // A start created later may already have taken the place, and its pointer must survive this
    // destructor.
    if (s_current == this)
        s_current = nullptr;
}

KAppStart *KAppStart::current()
{
    return s_current;
}

QCoro::Task<void> KAppStart::run()
{
    // The window owns this object and can delete it while the coroutine is suspended, so each
    // co_await below is followed by a test of the guard before members are used.
    QPointer guard(this);
    try {
        // Started before anything else, so that elapsedMs() covers the whole start, including the
        // migration and the loading.
        m_stopwatch.start();
        co_await initializeReportProblem();
        if (!guard)
            co_return;

        try {
            // On a failure here m_qaShot is still false, so stopQaRun() is called directly instead
            // of depending on that flag. No intro is created in that case.
            KQaShot::instance().parse(m_arguments);
        } catch (...) {
            stopQaRun(std::current_exception());
            co_return;
        }
        m_qaShot = KQaShot::instance().enabled();
        m_qaMode = KQaShot::instance().qaMode();

        try {
            co_await KMacPreferencesMigration::initialize(true, m_qaMode);
        } catch (...) {
            // The program goes on with its own directories and preferences.
            KErrorHook::report(QStringLiteral("taking over a former installation"),
                               std::current_exception());
        }
        if (!guard)
            co_return;
        // Read only once the migration step has ended. A screenshot run is fixed to Japanese, so
        // its pictures do not vary with the device or the stored preference.
        const QString language = m_qaShot ? QStringLiteral("ja") : briselIntroLang();
        // The desktop window is initialised once per start, at a point that depends on the mode:
        // here before the intro, or at the end of runBootstrap() in a screenshot run.
        if (!m_qaShot) {
            co_await KDesktopWindow::init();
            if (!guard || !m_window)
                co_return;
        }

        VelmarIntroSettings settings;
        settings.mode = VelmarIntroMode::desktop;
        // The intro and this start both belong to the window, so the intro never outlives it.
        settings.bootstrap = [this](std::shared_ptr<VelmarIntroProgress> progress) {
            return bootstrap(std::move(progress));
        };
        settings.builder = [](QWidget *parent) {
            // Evaluated when the root view is built, not when the settings are filled in, because
            // the session's user is known only after the bootstrap.
            const bool workHabitsQa = KSession::hasInstance() &&
                                      KQaShot::instance().workHabitsQa(KSession::instance().user());
            return new BriselApp(workHabitsQa, parent);
        };
        settings.language = language;
        settings.minimumDuration = std::chrono::milliseconds(800);
        settings.fadeDuration = std::chrono::milliseconds(250);
        settings.motionFactor = KMotion::factor();
        settings.enabled = !m_qaShot;
        settings.effects = VelmarIntroEffects::full;
        settings.sound = VelmarIntroSound{0};
        settings.onAppFirstFrame = [this](const VelmarIntroTimings &timings) {
            afterAppFrame(timings);
        };
        m_intro = new VelmarIntro(std::move(settings), m_window);
        // QMainWindow takes ownership of its central widget; m_intro is a QPointer and turns null
        // once the intro is deleted.
        m_window->setCentralWidget(m_intro);
        KTextScale::installShortcuts(m_window);
    } catch (...) {
        // Reported and not rethrown, so whoever awaits run() sees it complete normally even when
        // no intro was installed.
        KErrorHook::report(QStringLiteral("starting the app"), std::current_exception());
    }
}

QCoro::Task<void> KAppStart::bootstrap(std::shared_ptr<VelmarIntroProgress> progress)
{
    QPointer guard(this);
    try {
        co_await runBootstrap(std::move(progress));
    } catch (...) {
        // The guard comes first because m_qaShot is itself a member. The exception goes on to the
        // intro in either mode.
        if (guard && m_qaShot)
            stopQaRun(std::current_exception());
        throw;
    }
}

QCoro::Task<void> KAppStart::runBootstrap(std::shared_ptr<VelmarIntroProgress> progress)
{
    QPointer guard(this);
    // The application takes the back action itself (Esc, Alt+Left, the mouse back button).
    kEnsureBackButtonRouting();
    progress->report(0.2);
    if (!m_qaShot)
        VelmarWhatsNew::instance().prime();
    progress->report(0.4);
    if (m_qaShot) {
        co_await KQaShot::instance().prepare();
    } else {
        // The two loads run one after the other: the session begins to load only when the
        // workspace store has finished.
        co_await KWorkspaceStore::instance().load();
        if (!guard)
            co_return;
        progress->report(0.6);
        co_await KSession::instance().load();
    }
    if (!guard)
        co_return;
    progress->report(0.8);
    // Called directly for the session as loaded; the connection below covers the later changes
    // only.
    loadTextScale();
    KSession *session = &KSession::instance();
    // A retry finds the same session and adds no second listener. As a QPointer it becomes null
    // when the session dies, so a new session is connected even at the same address. The session
    // is also the connection's context, which keeps the listener independent of this object's
    // life.
    if (s_textScaleSession != session) {
        s_textScaleSession = session;
        connect(session, &KSession::changed, session, [] { loadTextScale(); });
    }
    if (m_qaShot)
        co_await KDesktopWindow::init();
}

void KAppStart::afterAppFrame(const VelmarIntroTimings &timings)
{
    Q_UNUSED(timings);
    KDesktopUpdater::acknowledgeLaunch(m_arguments, !m_qaShot);
    if (m_qaShot)
        KQaShot::instance().run(elapsedMs());
}

void KAppStart::loadTextScale()
{
    if (textScaleLoader()) {
        textScaleLoader()();
        return;
    }
    KTextScale::instance().load();
    KTextScale::instance().apply();
}

void KAppStart::setTextScaleLoader(TextScaleLoader loader)
{
    // An empty function brings the default load and apply back.
    textScaleLoader() = std::move(loader);
}

void KAppStart::setQuit(Quit quit)
{
    quitFn() = std::move(quit);
}

void KAppStart::stopQaRun(std::exception_ptr error)
{
    m_stopped = true;
    const QString code = startFailureCode(error);
    qCWarning(lcAppShell).noquote() << "[app] execução de QA falhou:" << code;
    KQaShot::instance().log(QStringLiteral("falhou: ") + code);
    // Set before the quit is posted, because the event loop may still run for a moment and show
    // the window.
    if (m_window)
        m_window->setAttribute(Qt::WA_DontShowOnScreen);
    // With the default quit this returns before the program ends, so callers still go on: run()
    // returns and bootstrap() rethrows.
    quitProgram(0);
}
