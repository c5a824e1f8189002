#pragma once

#include "core/secure_box.h"
#include "core/single_instance.h"
#include "shell/areas.h"

#include <QString>

#include <memory>
#include <vector>

class HidScanner;
class KAppUpdate;
class KDeskTray;
class KFileDrop;
class KPlatformBrightness;
class KPlatformChannels;
class KQaShot;
class KReaderTranslationEvents;
class KReducedMotion;
class KRouteObserver;
class KTabFocus;
class KDesktopNotify;
class KDoorbell;
class KDesktopUpdater;
class BriselWorkHabits;
class KAreaRegistry;
class KApi;
class KHttpTransport;
class KHub;
class KNav;
class KPrefs;
class KQrLinks;
class KSession;
class KSessionExpiryBus;
class KSupportPaths;
class KTextScale;
class KWindowState;
class KWorkspaceStore;

/// The composition root: creates the program's own process-wide services in dependency order after
/// `QApplication` exists and destroys them in reverse. Each service's `instance()` reaches the
/// one made here (`KSingleInstance`), so a root that is gone leaves nothing behind: the next
/// root starts from clean services. The program makes one at start; tests make one pointed at
/// a temporary data directory and the in-memory secure store. One root at a time; UI thread.
class KServices final : public KSingleInstance<KServices> {
public:
    struct Options {
        /// Where "prefs.sqlite" lives; empty: the application data directory.
        QString dataDir;
        /// The secure store's backend; null: the system keychain.
        std::unique_ptr<KSecureBackend> secureBackend;
        /// Areas registered after the program's own (a test build's areas).
        std::vector<KAreaRegister> extraAreas;
    };

    explicit KServices(Options options);
    ~KServices();
    KServices(const KServices &) = delete;
    KServices &operator=(const KServices &) = delete;

    /// A root for tests: `dataDir` and an in-memory secure store.
    [[nodiscard]] static std::unique_ptr<KServices> forTests(const QString &dataDir);

    /// Every area's screens, routes, web links, QA entries, hooks and services (registered
    /// last, once the root's own services exist).
    [[nodiscard]] KAreaRegistry &areas() { return *m_areas; }
    [[nodiscard]] KHttpTransport &transport() { return *m_transport; }
    [[nodiscard]] KSupportPaths &supportPaths() { return *m_supportPaths; }
    [[nodiscard]] KPrefs &prefs() { return *m_prefs; }
    [[nodiscard]] KSecureBox &secureBox() { return *m_secureBox; }
    [[nodiscard]] KWorkspaceStore &workspaces() { return *m_workspaces; }
    [[nodiscard]] KSession &session() { return *m_session; }
    [[nodiscard]] KSessionExpiryBus &expiryBus() { return *m_expiryBus; }
    [[nodiscard]] KApi &api() { return *m_api; }
    [[nodiscard]] KTextScale &textScale() { return *m_textScale; }
    [[nodiscard]] KHub &hub() { return *m_hub; }
    [[nodiscard]] KNav &nav() { return *m_nav; }
    [[nodiscard]] KQrLinks &qrLinks() { return *m_qrLinks; }
    [[nodiscard]] KWindowState &windowState() { return *m_windowState; }
    /// The keyboard-wedge 2D reader (its key filter installs with the first scan target).
    [[nodiscard]] HidScanner &scanner() { return *m_scanner; }
    [[nodiscard]] KDoorbell &doorbell() { return *m_doorbell; }
    [[nodiscard]] KDesktopUpdater &updater() { return *m_updater; }
    /// The runner's platform plug-ins and channels.
    [[nodiscard]] KPlatformChannels &platformChannels() { return *m_platformChannels; }

private:
    Scope m_live{this};
    // In dependency order; the destructor resets them from the bottom up.
    KSingleInstance<KAreaRegistry>::Owner m_areas;
    KSingleInstance<KPlatformChannels>::Owner m_platformChannels;
    KSingleInstance<KQaShot>::Owner m_qaShot;
    KSingleInstance<KHttpTransport>::Owner m_transport;
    KSingleInstance<KSupportPaths>::Owner m_supportPaths;
    KSingleInstance<KPrefs>::Owner m_prefs;
    KSingleInstance<KSecureBox>::Owner m_secureBox;
    KSingleInstance<KWorkspaceStore>::Owner m_workspaces;
    KSingleInstance<KSession>::Owner m_session;
    KSingleInstance<KSessionExpiryBus>::Owner m_expiryBus;
    KSingleInstance<KApi>::Owner m_api;
    KSingleInstance<KReaderTranslationEvents>::Owner m_translationEvents;
    KSingleInstance<KAppUpdate>::Owner m_appUpdate;
    KSingleInstance<KTextScale>::Owner m_textScale;
    KSingleInstance<KReducedMotion>::Owner m_reducedMotion;
    KSingleInstance<KRouteObserver>::Owner m_routeObserver;
    KSingleInstance<KTabFocus>::Owner m_tabFocus;
    KSingleInstance<KHub>::Owner m_hub;
    KSingleInstance<KNav>::Owner m_nav;
    KSingleInstance<KQrLinks>::Owner m_qrLinks;
    KSingleInstance<KDeskTray>::Owner m_deskTray;
    KSingleInstance<KWindowState>::Owner m_windowState;
    KSingleInstance<HidScanner>::Owner m_scanner;
    KSingleInstance<KDoorbell>::Owner m_doorbell;
    KSingleInstance<BriselWorkHabits>::Owner m_workHabits;
    KSingleInstance<KDesktopUpdater>::Owner m_updater;
    KSingleInstance<KDesktopNotify>::Owner m_desktopNotify;
    KSingleInstance<KPlatformBrightness>::Owner m_brightness;
    KSingleInstance<KFileDrop>::Owner m_fileDrop;
};
