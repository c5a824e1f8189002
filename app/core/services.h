#pragma once

#include "core/secure_box.h"

#include <QString>

#include <memory>

class HidScanner;
class KApi;
class KPrefs;
class KSession;
class KSessionExpiryBus;
class KWorkspaceStore;

/// The composition root: creates the process-wide services in dependency order after
/// `QApplication` exists and destroys them in reverse. Each service's static `instance()`
/// points at the one made here. The program makes one at start; tests make one pointed at a
/// temporary data directory and the in-memory secure store. UI thread.
class KServices final {
public:
    struct Options {
        /// Where "prefs.sqlite" lives; empty: the application data directory.
        QString dataDir;
        /// The secure store's backend; null: the system keychain.
        std::unique_ptr<KSecureBackend> secureBackend;
    };

    explicit KServices(Options options);
    ~KServices();
    KServices(const KServices &) = delete;
    KServices &operator=(const KServices &) = delete;

    [[nodiscard]] static KServices &instance();
    [[nodiscard]] static bool hasInstance();

    /// A root for tests: `dataDir` and an in-memory secure store.
    [[nodiscard]] static std::unique_ptr<KServices> forTests(const QString &dataDir);

    [[nodiscard]] KPrefs &prefs() { return *m_prefs; }
    [[nodiscard]] KSecureBox &secureBox() { return *m_secureBox; }
    [[nodiscard]] KWorkspaceStore &workspaces() { return *m_workspaces; }
    [[nodiscard]] KSession &session() { return *m_session; }
    [[nodiscard]] KSessionExpiryBus &expiryBus() { return *m_expiryBus; }
    [[nodiscard]] KApi &api() { return *m_api; }
    /// The keyboard-wedge 2D reader (its key filter installs with the first scan target).
    [[nodiscard]] HidScanner &scanner() { return *m_scanner; }

private:
    std::unique_ptr<KPrefs> m_prefs;
    std::unique_ptr<KSecureBox> m_secureBox;
    std::unique_ptr<KWorkspaceStore> m_workspaces;
    std::unique_ptr<KSession> m_session;
    std::unique_ptr<KSessionExpiryBus> m_expiryBus;
    std::unique_ptr<KApi> m_api;
    std::unique_ptr<HidScanner> m_scanner;
};
