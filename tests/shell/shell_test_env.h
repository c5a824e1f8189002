#pragma once

#include "test_support.h"

#include "core/json.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "core/session.h"
#include "loopback_server.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "shell/brisel_app.h"
#include "shell/mobile_shell.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/motion.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

/// What the root view and shell tests share: a test composition root in the core workspace,
/// a loopback server for its host, the in-memory secure store and a window to build the root
/// view in.
class ShellTestEnv {
public:
    static constexpr char kMenuPath[] = "/api/mobile/menu.php";
    static constexpr char kModulesPath[] = "/api/mobile/brisel/v1/modules.php";
    static constexpr char kHubWithClock[] =
        R"({"modules":[{"key":"approvals"}],"badges":{"approvals":100,"notifications":3},)"
        R"("clock":{"button":true}})";
    static constexpr char kHubWithoutClock[] =
        R"({"modules":[{"key":"approvals"}],"badges":{"approvals":100,"notifications":3},)"
        R"("clock":{"button":false}})";

    /// The server answers the permissions with `menuStatus` and the hub with `hub`.
    explicit ShellTestEnv(int menuStatus = 200, const QByteArray &hub = kHubWithClock)
    {
        KMotion::setFactor(0);
        m_root = KServices::forTests(m_dir.path());
        server = std::make_unique<KLoopbackServer>();
        server->mapHosts({"core.brisel.test"});
        server->on("GET", kMenuPath,
                   KScript::json(menuStatus, menuStatus == 200
                                                 ? R"({"permissions":{"reports":true}})"
                                                 : R"({"error":"unauthenticated"})"));
        server->on("GET", kModulesPath, KScript::json(200, hub));
    }
    ~ShellTestEnv() { window.reset(); }

    [[nodiscard]] static KMemorySecureBackend &secure()
    {
        return static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
    }

    /// Stores a session as a former run left it, then loads it. Each one is another user, so
    /// that page snapshots written late by an earlier test never reach this one.
    void loadSession(const QString &token, const QString &lang = QStringLiteral("en"))
    {
        static int userId = 7;
        if (!token.isEmpty()) {
            secure().items().insert(QStringLiteral("brisel_token"), token);
            secure().items().insert(QStringLiteral("brisel_user"),
                                    QStringLiteral(R"({"id":%1})").arg(++userId));
        }
        if (!lang.isEmpty())
            KPrefs::instance().setString(QStringLiteral("brisel_lang"), lang);
        kAwait(KSession::instance().load());
    }

    /// The root view in a window `width` wide, shown.
    BriselApp *showApp(int width = 899)
    {
        window = std::make_unique<QWidget>();
        window->resize(width, 700);
        app = new BriselApp(false, window.get());
        app->resize(width, 700);
        window->show();
        return app;
    }

    [[nodiscard]] KMobileShell *shell() const
    {
        return window ? window->findChild<KMobileShell *>() : nullptr;
    }

    [[nodiscard]] QStringList barLabels() const
    {
        QStringList labels;
        for (KNavDestination *d : shell()->destinations())
            labels << d->text();
        return labels;
    }

    std::unique_ptr<KLoopbackServer> server;
    std::unique_ptr<QWidget> window;
    QPointer<BriselApp> app;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
};
