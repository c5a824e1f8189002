#pragma once

#include "loopback_server.h"
#include "test_support.h"

#include "core/json.h"
#include "core/session.h"
#include "core/workspace.h"
#include "desktop/work_habits.h"
#include "shell/services.h"
#include "ui/theme/motion.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

/// The compact JSON of a request body.
inline QByteArray kHabitsBody(const KLocalHttpRequest &request)
{
    const auto parsed = kjson::parse(request.body);
    return parsed ? kjson::serialize(*parsed) : QByteArray();
}

/// What the work-habit tests share: a test composition root signed in to the core workspace
/// (token `token`, language "en"), a loopback server for the core host and for "acme", and an
/// empty cache folder (where the queue file lives).
class KHabitsEnv {
public:
    static constexpr char kPath[] = "/api/work_habits.php";

    /// `keepCache`: the cache folder stays as an earlier root left it (a restart).
    explicit KHabitsEnv(const QString &token = QStringLiteral("T1"), bool keepCache = false)
    {
        KMotion::setFactor(0);
        if (!keepCache)
            QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                .removeRecursively();
        m_root = KServices::forTests(m_dir.path());
        server = std::make_unique<KLoopbackServer>();
        server->mapHosts({QStringLiteral("core.brisel.test"), QStringLiteral("acme.brisel.test")});
        useCore();
        if (!token.isEmpty())
            kAwait(KSession::instance().signIn(token, kjson::parse("{\"id\":7}")->as_object()));
        kAwait(KSession::instance().setLang(QStringLiteral("en")));
    }
    ~KHabitsEnv()
    {
        server.reset();
        m_root.reset();
    }
    KHabitsEnv(const KHabitsEnv &) = delete;
    KHabitsEnv &operator=(const KHabitsEnv &) = delete;

    static void useCore()
    {
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(*kjson::parse(
            "{\"key\":\"velmar\",\"name\":\"VELMAR\",\"host\":\"core.brisel.test\"}")));
    }
    static void useAcme()
    {
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            *kjson::parse("{\"key\":\"acme\",\"name\":\"Acme\",\"host\":\"acme.brisel.test\"}")));
    }

    /// A status answer: `status`, `ask`, `collect`, the notice version and the page.
    static QByteArray
    status(const char *status, bool ask, bool collect,
           const char *version = WorkHabitsConsent::kConsentVersion,
           const char *page = "https://core.brisel.test/modules/profile/work_habits")
    {
        kjson::Object answer;
        answer["ok"] = true;
        answer["status"] = status;
        answer["ask"] = ask;
        answer["collect"] = collect;
        answer["consent_version"] = version;
        if (page)
            answer["page"] = page;
        return kjson::serialize(answer);
    }

    /// The requests to the endpoint whose body (POST) or query (GET) holds `action`.
    [[nodiscard]] QList<KLocalHttpRequest> calls(const QByteArray &method,
                                                 const QString &action) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : server->requestsTo(QString::fromLatin1(kPath))) {
            if (request.method != method)
                continue;
            if (method == "GET" ? request.queryValue(QStringLiteral("action")) == action
                                : kjson::str(*kjson::parse(request.body), "action") == action)
                out.append(request);
        }
        return out;
    }

    /// The queue file's decoded content, or null.
    [[nodiscard]] static kjson::Value queueFile()
    {
        QFile file(KWorkHabitsCollector::applicationCacheFile());
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return kjson::parse(file.readAll()).value_or(nullptr);
    }

    std::unique_ptr<KLoopbackServer> server;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
};
