#pragma once

#include "core/json.h"
#include "kits/profile/profile.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>

namespace velmail {

class AppState;

/// One mail server of an outside mailbox: its host, port and security ("ssl" or "starttls").
struct FreeServer {
    QString host;
    int port = 993;
    QString security = QStringLiteral("ssl");

    /// Read from a JSON value (anything but a map counts as an empty one). Without a usable
    /// port: incoming 993 with "ssl" and 143 with "starttls", outgoing 465 and 587.
    [[nodiscard]] static FreeServer fromJson(const kjson::Value *value, bool incoming);
    /// {"host": host trimmed, "port", "security"}.
    [[nodiscard]] kjson::Object toJson() const;
};

/// An outside mailbox connected to a free account.
struct FreeMailbox {
    QString email;
    bool primary = false;
    FreeServer imap;
    FreeServer smtp{QString(), 465, QStringLiteral("ssl")};
    [[nodiscard]] static FreeMailbox fromJson(const kjson::Object &json);
};

/// The free account ("account" of "free/me") with its connected mailboxes.
struct FreeAccount {
    QString email;
    int maxMailboxes = 3;
    QList<FreeMailbox> mailboxes;
    [[nodiscard]] static FreeAccount fromJson(const kjson::Object &json);
};

/// The server settings the mail service found for an address ("free/discover").
struct FreeDiscovery {
    QString email;
    QString source = QStringLiteral("none");
    QString provider;
    QString username;
    FreeServer imap;
    FreeServer smtp{QString(), 465, QStringLiteral("ssl")};
    bool appPassword = false;

    /// The settings are a likely guess.
    [[nodiscard]] bool guess() const { return source == u"guess"; }
    /// Nothing was found: the user types the servers.
    [[nodiscard]] bool manual() const { return source == u"none"; }
    [[nodiscard]] static FreeDiscovery fromJson(const kjson::Object &json);
};

/// The free account's services on the mail service: discovering a provider's servers, reading
/// the account and adding or removing an outside mailbox. Failures are the kit client's
/// `ApiError`, unchanged. Holds only the session; UI thread.
class FreeApi final {
public:
    static constexpr std::chrono::milliseconds kAddTimeout{90'000};

    /// Over `AppState::instance()`.
    FreeApi();
    explicit FreeApi(AppState &state) : m_state(&state) {}

    /// The service language of a kit language: "fil" → "tl"; "ja", "pt", "en" stay; else "en".
    [[nodiscard]] static QString langOf(const QString &kitCode);

    /// POST "free/discover" without the bearer: {"email": trimmed, "lang"}.
    QCoro::Task<FreeDiscovery> discover(QString email, QString lang);
    QCoro::Task<FreeAccount> me();
    /// POST "accounts/add" (90 s). The password goes out unchanged and is never logged.
    QCoro::Task<kjson::Object> addMailbox(QString email, QString password, FreeServer imap,
                                          FreeServer smtp, QString username, QString lang);
    QCoro::Task<kjson::Object> removeMailbox(QString email);

private:
    AppState *m_state;
};

/// The plan and limits of a hosted mailbox (GET "saas/me"), the answer as it came.
QCoro::Task<kjson::Object> saasMailboxInfo();

/// The profile kit's way to the mail service: its requests go through the kit's client (bearer,
/// time-outs, 401 handling) under the API root. JSON requests turn an `ApiError` into a
/// `VelmarProfileException` (the code, and the message unless no answer came); byte downloads
/// fail with `ApiError`. Holds only the session; UI thread.
class FreeProfileTransport final : public VelmarProfileTransport {
public:
    FreeProfileTransport();
    explicit FreeProfileTransport(AppState &state) : m_state(&state) {}

    QCoro::Task<boost::json::object> getJson(QString path, ProfileMap query) override;
    QCoro::Task<boost::json::object> postJson(QString path, boost::json::object body) override;
    /// The file goes as the part "file" under the name "photo.jpg", after the text fields.
    QCoro::Task<boost::json::object> postFile(QString path, ProfileMap fields,
                                              QString filePath) override;
    QCoro::Task<QByteArray> getBytes(QString path) override;

private:
    AppState *m_state;
};

/// The profile kit's client of the free account: a new `FreeProfileTransport` under
/// "free/profile".
[[nodiscard]] VelmarProfileClient freeProfileClient();

} // namespace velmail
