// The company mail service on its own host (mail.brisel.test), as the embedded mail kit sees it:
//   POST /api/mobile/v1/auth/sso/exchange  {"ott":…,"deviceId":…} → {"token":…}; each ticket of
//        mail_ticket.php is taken once (a used or unknown one: 401 {"error":"invalid_code"})
//   GET  /api/mobile/v1/me                 the mailbox user of the token (ana's two mailboxes, the
//        archive read-only; bruno's one)
//   GET  /api/mobile/v1/meta               the service's brand
//   POST /api/mobile/v1/auth/logout        ends the token
//   …                                       the mailbox itself: handlers/mail_mailbox.cpp
//   share, ai                               the reader's link and AI: handlers/mail_reader.cpp
//   free/profile…                           the staff profile: handlers/mail_profile.cpp
//   accounts…, free/discover, free/me, saas/me   linked mailboxes: handlers/mail_accounts.cpp
//   auth/devices…, account/delete, the free account   handlers/mail_my_account.cpp
// Requests without a token of this service are refused 401 {"error":"unauthorized"}; any other
// path on the host answers 404 {"error":"not_found"}. The workspace's tokens mean nothing here.
#include "handlers/mail_accounts.h"
#include "handlers/mail_mailbox.h"
#include "handlers/mail_my_account.h"
#include "handlers/mail_profile.h"
#include "handlers/mail_reader.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace {

// Claims each request for the mail host and passes it through a fixed sequence: sign-in, brand and
// discovery first, then the token check, then the operations that need a user. The exchange turns
// a ticket into a token and stores the user's email under it; `userOf` reads that same entry on
// later requests, and logout removes it. What the gate does not answer itself goes to the handlers
// one after another until one returns true, and a 404 closes the sequence. Tickets, tokens and
// emails are all kept in the server state.
const QString kMailHost = QStringLiteral("mail.brisel.test");
const QString kApi = QStringLiteral("/api/mobile/v1/");

// Drops the port and the letter case, so "Mail.Brisel.test:8080" compares equal to `kMailHost`.
QString hostOf(const KLocalHttpRequest &request)
{
    return QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0).toLower();
}

/// The mailbox user of the request's bearer, or "" when the token is none of this service's.
QString userOf(KSampleServer &server, const KLocalHttpRequest &request)
{
    const QByteArray header = request.header("Authorization");
    if (!header.startsWith("Bearer "))
        return {};
    // Skips the seven characters of "Bearer ". A token without an entry in the state reads as an
    // empty string, which callers take as not signed in.
    const QString token = QString::fromUtf8(header.mid(7)).trimmed();
    return server.state().value(QStringLiteral("mail/token.") + token).toString();
}

// Gives the fixed part of the user's answer. Any address other than Bruno's gets Ana's data, so a
// further user needs a branch here. The accounts and the active account are starting values that
// the `me` branch overwrites.
QJsonObject meOf(const QString &email)
{
    if (email == u"bruno@velmar.test") {
        return {{"email", email},
                {"displayName", "Bruno Tanaka"},
                {"initials", "BT"},
                {"signature", "Bruno Tanaka\nProdução · VELMAR"},
                {"aiEnabled", false},
                {"chatEnabled", true},
                {"accounts", QJsonArray{email}},
                {"readOnlyAccounts", QJsonArray()},
                {"activeAccount", email},
                {"singleInbox", true}};
    }
    return {
        {"email", "ana@velmar.test"},
        {"displayName", "Ana Lima"},
        {"initials", "AL"},
        {"signature", "Ana Lima\nSupervisora de produção · VELMAR"},
        {"assistant", QJsonObject{{"name", "Ilo"}, {"icon", "✨"}}},
        {"aiEnabled", true},
        {"autoTranslate", false},
        {"hasAvatar", false},
        {"chatEnabled", true},
        {"accounts", QJsonArray{"ana@velmar.test", "arquivo@velmar.test"}},
        {"readOnlyAccounts", QJsonArray{"arquivo@velmar.test"}},
        {"activeAccount", "ana@velmar.test"},
        {"accountIdentities",
         QJsonObject{{"ana@velmar.test", QJsonObject{{"name", "Ana Lima"}, {"color", "#1A73E8"}}},
                     {"arquivo@velmar.test",
                      QJsonObject{{"name", "Arquivo VELMAR"}, {"color", "#0F9D58"}}}}},
        {"singleInbox", false},
        {"free", false}};
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleGate kMailService([](KSampleServer &server,
                                  const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    // The one place where the gate returns false; once the host matches, each path below ends in
    // an answer.
    if (hostOf(request) != kMailHost)
        return false;
    // A path outside the API prefix becomes empty, which matches none of the comparisons made in
    // this gate.
    const QString path = request.path.startsWith(kApi) ? request.path.mid(kApi.size()) : QString();

    if (request.method == "POST" && path == u"auth/sso/exchange") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString ticket = body.value("ott").toString();
        QStringList tickets = server.state().value(QStringLiteral("mail/tickets")).toStringList();
        // `removeOne` both tests and takes the ticket: it returns false when the ticket is not in
        // the list. The empty check comes first, so a body without "ott" is refused the same way.
        if (ticket.isEmpty() || !tickets.removeOne(ticket)) {
            answer(
                exchange, 401,
                {{"error", "invalid_code"}, {"message", "This sign-in link is no longer valid."}});
            return true;
        }
        // The shortened list has to be written back, since `tickets` is a copy; without this the
        // same ticket could be exchanged again.
        server.state().insert(QStringLiteral("mail/tickets"), tickets);
        const QString email =
            server.state().value(QStringLiteral("mail/ticket.") + ticket).toString();
        // "vm-" followed by 32 hexadecimal digits of a new UUID, so each sign-in gets a token of
        // its own and logging out of one leaves the others working.
        const QString token = QStringLiteral("vm-") + QUuid::createUuid().toString(QUuid::Id128);
        server.state().insert(QStringLiteral("mail/token.") + token, email);
        answer(exchange, 200, {{"token", token}});
        return true;
    }
    // The brand and the discovery call below stand before the token check, so a client can ask for
    // them before signing in.
    if (request.method == "GET" && path == u"meta") {
        answer(exchange, 200,
               {{"brand", QJsonObject{{"appName", "VelMail"},
                                      {"name", "Vel"},
                                      {"nameAccent", "Mail"},
                                      {"company", "VELMAR"},
                                      {"tagline", "Seu e-mail Velmar, simples e seguro."},
                                      {"accent", "#142A44"},
                                      {"accent2", "#D8A33B"}}},
                {"pushEnabled", false}});
        return true;
    }
    if (kMailDiscoverAnswer(exchange, path))
        return true;
    const QString email = userOf(server, request);
    // Operations below this line rely on a known user. An empty path is let through, so that an
    // address outside the API can reach the 404 at the end instead of a 401.
    if (email.isEmpty() && !path.isEmpty()) {
        answer(exchange, 401, {{"error", "unauthorized"}});
        return true;
    }
    // Cut and trimmed exactly as in `userOf`, so it names the same session; the active mailbox is
    // looked up by this token together with the email.
    const QString token = QString::fromUtf8(request.header("Authorization").mid(7)).trimmed();
    if (request.method == "GET" && path == u"me") {
        QJsonObject me = meOf(email);
        // The order matters: the fixed values are overwritten first, the mailbox's changes apply
        // only while the user's own address is active, and the free account's patch comes last, so
        // its values win.
        me.insert("activeAccount", kMailboxActive(server, token, email));
        me.insert("accounts", QJsonArray::fromStringList(kMailAccountsOf(server, email)));
        if (kMailboxActive(server, token, email) == email)
            kMailboxPatchMe(server, email, me);
        kMailMyAccountPatchMe(me, kMailboxActive(server, token, email));
        answer(exchange, 200, me);
        return true;
    }
    if (request.method == "POST" && path == u"auth/logout") {
        const QByteArray header = request.header("Authorization");
        // With the entry gone, `userOf` finds no email for this token and the next request that
        // needs a user gets 401. The tokens of other sessions stay.
        server.state().remove(QStringLiteral("mail/token.") +
                              QString::fromUtf8(header.mid(7)).trimmed());
        answer(exchange, 200, {{"ok", true}});
        return true;
    }
    // The first handler that returns true has already answered, so the gate must stop there, or a
    // second reply would go out on the same exchange. Where two handlers accept the same path, the
    // earlier one wins.
    if (kMailProfileAnswer(server, exchange, email, path))
        return true;
    if (kMailMyAccountAnswer(server, exchange, email, kMailboxActive(server, token, email), token,
                             path))
        return true;
    if (kMailAccountsAnswer(server, exchange, email, token, path))
        return true;
    if (kMailReaderAnswer(server, exchange, path))
        return true;
    if (kMailboxAnswer(server, exchange, email, token, path))
        return true;
    // Reached when no handler took the path, including the empty path of an address outside the
    // API.
    answer(exchange, 404, {{"error", "not_found"}});
    return true;
});

} // namespace
