#include "core/services.h"

#include "core/api.h"
#include "core/media_cache.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "core/workspace.h"
#include "l10n/s.h"
#include "ui/scan/hid_scanner.h"

#include "brisel_build_config.h"

#include <QStandardPaths>

namespace {
KServices *s_services = nullptr;
} // namespace

KServices::KServices(Options options)
{
    Q_ASSERT_X(!s_services, "KServices", "one composition root at a time");
    s_services = this;
    const QString dataDir =
        options.dataDir.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : options.dataDir;
    m_prefs = std::make_unique<KPrefs>(dataDir);
    m_secureBox = std::make_unique<KSecureBox>(
        options.secureBackend ? std::move(options.secureBackend)
                              : std::make_unique<KKeychainBackend>(
                                    QString::fromUtf8(brisel::build::kKeychainService)));
    m_workspaces = std::make_unique<KWorkspaceStore>();
    m_session = std::make_unique<KSession>();
    m_expiryBus = std::make_unique<KSessionExpiryBus>();
    m_api = std::make_unique<KApi>();
    m_scanner = std::make_unique<HidScanner>();

    // A sign-out leaves no pictures of the previous user on disk.
    KSession::setCacheClearHook(&KCachedImage::clearDisk);

    // Texts always speak the session's language.
    S::setLang(m_session->lang());
    QObject::connect(m_session.get(), &KSession::changed, m_session.get(),
                     [session = m_session.get()] { S::setLang(session->lang()); });
}

KServices::~KServices()
{
    m_scanner.reset();
    m_api.reset();
    m_expiryBus.reset();
    m_session.reset();
    m_workspaces.reset();
    m_secureBox.reset();
    m_prefs.reset();
    if (s_services == this)
        s_services = nullptr;
}

KServices &KServices::instance()
{
    Q_ASSERT_X(s_services, "KServices::instance", "no composition root");
    return *s_services;
}

bool KServices::hasInstance()
{
    return s_services != nullptr;
}

std::unique_ptr<KServices> KServices::forTests(const QString &dataDir)
{
    Options options;
    options.dataDir = dataDir;
    options.secureBackend = std::make_unique<KMemorySecureBackend>();
    return std::make_unique<KServices>(std::move(options));
}
