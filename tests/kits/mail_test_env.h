#pragma once

// What the mail kit's tests share: a test root whose loopback server answers the mail host,
// and the kit signed in there as ana (host owner "velmar:42") with token "K1".

#include "screen_test_env.h"

#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"

#include <QTest>

namespace mail_test {

inline const QString kApi = QStringLiteral("/api/mobile/v1/");

/// A host whose tickets are "T1", "T2" …
class Host final : public VelmailHost {
public:
    QString owner() const override { return ownerName; }
    QCoro::Task<QString> mintTicket() override
    {
        ++minted;
        co_return QStringLiteral("T") + QString::number(minted);
    }
    QString ownerName = QStringLiteral("velmar:42");
    int minted = 0;
};

inline velmail::ApiError failureOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const velmail::ApiError &failure) {
        return failure;
    } catch (...) {
    }
    return velmail::ApiError(-1, QStringLiteral("not an ApiError"));
}

class MailEnv : public KScreenTestEnv {
public:
    explicit MailEnv(bool signIn = true, QSize size = QSize(420, 860), const char *lang = "en")
        : KScreenTestEnv(
              size, {QStringLiteral("core.brisel.test"), QStringLiteral("mail.brisel.test")}, lang)
    {
        host = std::make_shared<Host>();
        if (!signIn)
            return;
        server->on("POST", kApi + "auth/sso/exchange", KScript::json(200, "{\"token\":\"K1\"}"));
        server->on("GET", kApi + "me", [this](const KLocalHttpRequest &) {
            return KScript::json(
                200, "{\"email\":\"ana@velmar.test\",\"activeAccount\":\"" + account.toUtf8() +
                         "\",\"free\":" + (free ? "true" : "false") + meExtra + "}");
        });
        kAwait(state().startEmbedded(host));
    }
    velmail::AppState &state() { return velmail::AppState::instance(); }
    velmail::Api &api() { return state().api(); }
    /// The requests to one path under the API root.
    [[nodiscard]] QList<KLocalHttpRequest> to(const QString &path) const
    {
        return server->requestsTo(kApi + path);
    }

    std::shared_ptr<Host> host;
    QString account = QStringLiteral("ana@velmar.test");
    /// More fields of the `me` answer (each with its leading comma).
    QByteArray meExtra;
    /// `me` answers a free account.
    bool free = false;
};

} // namespace mail_test
