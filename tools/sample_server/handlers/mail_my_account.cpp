// The signed-in user's own account on the sample mail service, in memory for the server's life.
//   GET  auth/devices                 where the mailbox is open: this desktop ("BRISEL · macos",
//        current), ana's "iPhone" on "iOS 17" (used yesterday from 177.12.40.8) and a web
//        session without a name
//   POST auth/devices/<id>/revoke {}  disconnects one; this device's token ends with it
//   POST account/delete {"reason"}    {"ok":true}; the request is kept, the token ends
// While "livre@velmar.test" (linked to ana) is the active mailbox the service answers as that
// free account: `me` has `free` true, and
//   GET  free/me                      the account without `maxMailboxes`: its Gmail mailbox
//        (primary, SSL/TLS) and an Outlook one whose SMTP uses STARTTLS
//   POST accounts/add {"email","password","imap","smtp","username","lang"}  connects an outside
//        mailbox (the password "errada" answers 400 "imap_failed")
//   POST accounts/remove {"email"}    disconnects one that is not the main one
#include "handlers/mail_my_account.h"

#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantList>

namespace sample_mail_my_account {

void myAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

QJsonObject serverAt(const QString &host, int port, const char *security)
{
    return {{"host", host}, {"port", port}, {"security", security}};
}

QString devicesKey(const QString &email)
{
    return QStringLiteral("mail/devices.") + email;
}

QJsonArray devicesOf(KSampleServer &server, const QString &email)
{
    const QString key = devicesKey(email);
    if (server.state().contains(key))
        return server.state().value(key).toJsonArray();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QJsonArray devices{
        QJsonObject{{"id", "d-desk"},
                    {"deviceName", "BRISEL · macos"},
                    {"platform", "macOS"},
                    {"appVersion", "1.0.0"},
                    {"current", true},
                    {"lastUsedAt", now}},
        QJsonObject{{"id", "d-phone"},
                    {"deviceName", "iPhone"},
                    {"platform", "iOS 17"},
                    {"appVersion", "3.4.1"},
                    {"lastIp", "177.12.40.8"},
                    {"lastUsedAt", now - 86'400'000}},
        QJsonObject{{"id", "d-web"}, {"deviceName", ""}, {"platform", "Web"}, {"lastUsedAt", 0}}};
    server.state().insert(key, devices);
    return devices;
}

QString freeKey()
{
    return QStringLiteral("mail/free.") + kMailFreeAddress;
}

QJsonArray freeMailboxesOf(KSampleServer &server)
{
    if (server.state().contains(freeKey()))
        return server.state().value(freeKey()).toJsonArray();
    const QJsonArray boxes{
        QJsonObject{{"email", "livre.silva@gmail.test"},
                    {"primary", true},
                    {"imap", serverAt(QStringLiteral("imap.gmail.test"), 993, "ssl")},
                    {"smtp", serverAt(QStringLiteral("smtp.gmail.test"), 465, "ssl")}},
        QJsonObject{{"email", "livre@outlook.test"},
                    {"imap", serverAt(QStringLiteral("outlook.office365.test"), 993, "ssl")},
                    {"smtp", serverAt(QStringLiteral("smtp.office365.test"), 587, "starttls")}}};
    server.state().insert(freeKey(), boxes);
    return boxes;
}

/// Ends the token: the next request of that client signs in again.
void endToken(KSampleServer &server, const QString &token)
{
    server.state().remove(QStringLiteral("mail/token.") + token);
    server.state().remove(QStringLiteral("mail/active.") + token);
}

} // namespace sample_mail_my_account

void kMailMyAccountPatchMe(QJsonObject &me, const QString &active)
{
    if (active != kMailFreeAddress)
        return;
    me.insert("free", true);
    me.insert("aiEnabled", false);
    me.insert("displayName", "Livre Silva");
    me.insert("initials", "LS");
}

bool kMailMyAccountAnswer(KSampleServer &server,
                          const std::shared_ptr<KLocalHttpExchange> &exchange, const QString &email,
                          const QString &active, const QString &token, const QString &path)
{
    using namespace sample_mail_my_account;
    const KLocalHttpRequest &request = exchange->request();
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();

    if (get && path == u"auth/devices") {
        myAnswer(exchange, 200, {{"devices", devicesOf(server, email)}});
        return true;
    }
    if (post && path.startsWith(u"auth/devices/") && path.endsWith(u"/revoke")) {
        const QString id = path.section(QLatin1Char('/'), 2, 2);
        QJsonArray devices = devicesOf(server, email);
        for (qsizetype i = 0; i < devices.size(); ++i) {
            const QJsonObject device = devices.at(i).toObject();
            if (device.value("id").toString() != id)
                continue;
            devices.removeAt(i);
            server.state().insert(devicesKey(email), devices);
            if (device.value("current").toBool()) {
                // This device again on its next sign-in.
                server.state().remove(devicesKey(email));
                endToken(server, token);
            }
            myAnswer(exchange, 200, {{"ok", true}});
            return true;
        }
        myAnswer(exchange, 404, {{"error", "not_found"}, {"message", "Aparelho não encontrado."}});
        return true;
    }
    if (post && path == u"account/delete") {
        QVariantList requests = server.state().value(QStringLiteral("mail/deletions")).toList();
        requests.append(
            QVariantMap{{"email", active}, {"reason", body.value("reason").toString()}});
        server.state().insert(QStringLiteral("mail/deletions"), requests);
        endToken(server, token);
        myAnswer(exchange, 200, {{"ok", true}});
        return true;
    }
    if (active != kMailFreeAddress)
        return false;
    if (get && path == u"free/me") {
        myAnswer(exchange, 200,
                 {{"account", QJsonObject{{"email", kMailFreeAddress},
                                          {"mailboxes", freeMailboxesOf(server)}}}});
        return true;
    }
    if (post && path == u"accounts/add") {
        const QString address = body.value("email").toString().trimmed().toLower();
        if (body.value("password").toString() == u"errada") {
            myAnswer(exchange, 400,
                     {{"error", "imap_failed"},
                      {"message", "Não foi possível conectar ao servidor de e-mail."}});
            return true;
        }
        QJsonArray boxes = freeMailboxesOf(server);
        if (!address.contains(QLatin1Char('@')) || boxes.size() >= 3) {
            myAnswer(exchange, 400, {{"error", "bad_request"}});
            return true;
        }
        boxes.append(QJsonObject{{"email", address},
                                 {"imap", body.value("imap").toObject()},
                                 {"smtp", body.value("smtp").toObject()}});
        server.state().insert(freeKey(), boxes);
        myAnswer(exchange, 200, {{"ok", true}, {"email", address}});
        return true;
    }
    if (post && path == u"accounts/remove") {
        const QString address = body.value("email").toString().toLower();
        QJsonArray boxes = freeMailboxesOf(server);
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            const QJsonObject box = boxes.at(i).toObject();
            if (box.value("email").toString() != address)
                continue;
            if (box.value("primary").toBool()) {
                myAnswer(exchange, 403, {{"error", "primary"}});
                return true;
            }
            boxes.removeAt(i);
            server.state().insert(freeKey(), boxes);
            myAnswer(exchange, 200, {{"ok", true}});
            return true;
        }
        // Not an outside mailbox: the linked mailboxes answer.
        return false;
    }
    return false;
}
