#include "shell/services.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/http_transport.h"
#include "core/lang.h"
#include "core/media_cache.h"
#include "core/platform_channels.h"
#include "core/prefs.h"
#include "core/reader_translation_events.h"
#include "core/secure_box.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "core/support_paths.h"
#include "core/workspace.h"
#include "desktop/desk_tray.h"
#include "desktop/desktop_notify.h"
#include "desktop/desktop_updater.h"
#include "desktop/doorbell.h"
#include "desktop/file_drop.h"
#include "desktop/platform_brightness.h"
#include "desktop/qa_shot.h"
#include "desktop/window_state.h"
#include "desktop/work_habits.h"
#include "foundation/store_update.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/qr_links.h"
#include "shell/areas.h"
#include "ui/runtime/navigator.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/reduced_motion.h"
#include "ui/theme/text_scale.h"
#include "ui/timers/tab_focus.h"

#include "brisel_build_config.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

namespace {

/// The application's locale speaks the session's language: the default for widgets built from
/// now on, and the windows already open with their children (except those given a locale of
/// their own).
void followLanguage(const QString &code)
{
    QLocale::setDefault(KLang::locale(code));
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->testAttribute(Qt::WA_SetLocale))
            window->unsetLocale();
    }
}

} // namespace

KServices::KServices(Options options)
{
    const QString dataDir = options.dataDir.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                : options.dataDir;
    KAreaRegistry &areas = m_areas.make();
    m_platformChannels.make();
    m_qaShot.make();
    m_transport.make().setDevHosts(qEnvironmentVariable("BRISEL_DEV_HOSTS"));
    m_supportPaths.make(dataDir);
    m_prefs.make(dataDir);
    m_secureBox.make(options.secureBackend ? std::move(options.secureBackend)
                                           : std::make_unique<KKeychainBackend>(QString::fromUtf8(
                                                 brisel::build::kKeychainService)));
    m_workspaces.make();
    KSession &session = m_session.make();
    m_expiryBus.make();
    m_api.make();
    m_translationEvents.make();
    m_appUpdate.make();
    m_textScale.make();
    m_reducedMotion.make();
    m_routeObserver.make();
    m_tabFocus.make();
    m_hub.make();
    m_nav.make();
    m_qrLinks.make();
    m_deskTray.make();
    m_windowState.make();
    m_scanner.make();
    m_doorbell.make();
    m_workHabits.make();
    m_updater.make();
    m_desktopNotify.make();
    m_brightness.make();
    m_fileDrop.make();

    // The areas' screens, routes and hooks, and the services they own (made here, after the
    // root's own, and destroyed before them).
    kRegisterAreas(areas, std::move(options.extraAreas));
    KConfig::setAreaEndpoints(areas.endpoints());
    for (const KAreaRegistry::SignOutStep &step : areas.signOutSteps())
        session.addSignOutStep(step.stage, step.run);
    // A sign-out leaves no pictures of the previous user on disk.
    session.addSignOutStep(KSession::SignOutStage::AfterForget, &KCachedImage::clearDisk);

    // Texts and the application's locale always speak the session's language.
    S::setLang(session.lang());
    followLanguage(session.lang());
    QObject::connect(&session, &KSession::langChanged, &session, [s = &session] {
        S::setLang(s->lang());
        followLanguage(s->lang());
    });
}

namespace services_detail {

/// Runs the areas' quit steps and waits, at most `KAreaRegistry::kQuitWait`, for them to end.
void runQuitSteps(const QList<KAreaRegistry::QuitStep> &steps)
{
    if (steps.isEmpty())
        return;
    QEventLoop loop;
    auto left = std::make_shared<int>(int(steps.size()));
    QPointer<QEventLoop> waiting(&loop);
    for (const KAreaRegistry::QuitStep &step : steps) {
        kDetach(
            [](KAreaRegistry::QuitStep run, std::shared_ptr<int> count,
               QPointer<QEventLoop> done) -> QCoro::Task<void> {
                try {
                    QCoro::Task<void> running = run();
                    co_await std::move(running);
                } catch (...) {
                    // A step that fails has ended all the same.
                }
                if (--*count == 0 && done)
                    done->quit();
            }(step, left, waiting),
            QStringLiteral("finishing before quitting"));
    }
    if (*left == 0)
        return;
    QTimer::singleShot(KAreaRegistry::kQuitWait, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace services_detail

KServices::~KServices()
{
    // Work that must not be lost (mail waiting to go out) ends first, while everything stands.
    if (KAreaRegistry *areas = m_areas.get())
        services_detail::runQuitSteps(areas->quitSteps());
    // Requests still in flight end now, while the services their callers use still stand;
    // otherwise their coroutines would wait for answers that never come.
    if (KHttpTransport *transport = m_transport.get())
        transport->abortAll();
    // The areas' services go first: they use the root's.
    if (KAreaRegistry *areas = m_areas.get())
        areas->releaseServices();
    m_fileDrop.reset();
    m_brightness.reset();
    m_desktopNotify.reset();
    m_updater.reset();
    m_workHabits.reset();
    m_doorbell.reset();
    m_scanner.reset();
    m_windowState.reset();
    m_deskTray.reset();
    m_qrLinks.reset();
    m_nav.reset();
    m_hub.reset();
    m_tabFocus.reset();
    m_routeObserver.reset();
    m_reducedMotion.reset();
    m_textScale.reset();
    m_appUpdate.reset();
    m_translationEvents.reset();
    m_api.reset();
    m_expiryBus.reset();
    m_session.reset();
    m_workspaces.reset();
    m_secureBox.reset();
    m_prefs.reset();
    m_supportPaths.reset();
    m_transport.reset();
    m_qaShot.reset();
    m_platformChannels.reset();
    m_areas.reset();
}

std::unique_ptr<KServices> KServices::forTests(const QString &dataDir)
{
    Options options;
    options.dataDir = dataDir;
    options.secureBackend = std::make_unique<KMemorySecureBackend>();
    return std::make_unique<KServices>(std::move(options));
}
