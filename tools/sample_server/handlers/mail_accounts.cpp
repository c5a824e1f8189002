// The linked mailboxes of the sample mail service, in memory for the server's life.
//   ana@velmar.test: herself (primary, last sign-in two hours ago from 187.45.12.9), the
//     shared archive "arquivo@velmar.test" (not removable, never signed in, imap.velmar.test),
//     "vendas@velmar.test" (removable) and the free account "livre@velmar.test" (removable;
//     handlers/mail_my_account.cpp answers as it while it is active); bruno@velmar.test: only
//     himself.
//   GET  accounts                  the list, the active mailbox marked
//   POST accounts/switch {"email"} the token works in that mailbox from now on
//   POST accounts/add {"email","password",…} links a mailbox (up to five; the password "errada"
//        answers 422 "auth_failed"; one already linked 409 "exists")
//   POST accounts/remove {"email"} unlinks a removable one
//   POST free/discover {"email","lang"} (no token) the servers of a provider: "gmail.test"
//        found, "provedor.test" a guess without a provider name, anything else nothing
//   GET  free/me                   the account as a free account with its mailboxes
//   GET  saas/me                   the hosted plan and its limits
#include "handlers/mail_accounts.h"
#include "handlers/mail_my_account.h"

#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantList>

namespace sample_mail_accounts {

// Checked only when a mailbox is added, against the whole list including the owner's own row.
// Ana's list is seeded with four rows, so one more fits and the next is refused; Bruno's starts
// with one and has room for four.
constexpr int kLimit = 5;

// One list per signed-in address. The address goes into the key exactly as given, so the same
// account must arrive in the same spelling each time to find its list again.
QString listKey(const QString &email)
{
    return QStringLiteral("mail/accounts.") + email;
}

// The keys here are also the JSON field names of GET accounts, which turns the map into an object
// unchanged; renaming one changes the answer. lastLogin is in milliseconds since the epoch, and 0
// with an empty lastIp marks a mailbox that has never signed in.
QVariantMap row(const QString &email, const QString &name, const QString &imapHost,
                qint64 lastLogin, const QString &lastIp, bool removable)
{
    return {{"email", email},         {"displayName", name}, {"imapHost", imapHost},
            {"lastLogin", lastLogin}, {"lastIp", lastIp},    {"removable", removable}};
}

// Returns a copy of the account's list, seeding it on first use. An address other than Bruno's
// gets Ana's set with itself as the first row. Callers that change the copy must insert it back
// under listKey() for the change to last.
QVariantList rowsOf(KSampleServer &server, const QString &email)
{
    const QString key = listKey(email);
    // Tests for the key, not for an empty list, so seeding happens once and later additions and
    // removals are not overwritten.
    if (server.state().contains(key))
        return server.state().value(key).toList();
    QVariantList rows;
    if (email == u"bruno@velmar.test") {
        rows.append(row(email, QStringLiteral("Bruno Tanaka"), QStringLiteral("imap.velmar.test"),
                        QDateTime::currentMSecsSinceEpoch() - 86'400'000, QString(), false));
    } else {
        const QString own = email.isEmpty() ? QStringLiteral("ana@velmar.test") : email;
        rows.append(row(own, QStringLiteral("Ana Lima"), QStringLiteral("imap.velmar.test"),
                        QDateTime::currentMSecsSinceEpoch() - 7'200'000,
                        QStringLiteral("187.45.12.9"), false));
        rows.append(row(QStringLiteral("arquivo@velmar.test"), QStringLiteral("Arquivo VELMAR"),
                        QStringLiteral("imap.velmar.test"), 0, QString(), false));
        // 5 * 86'400'000 is 432,000,000 ms, which still fits an int. From 25 days on the product
        // would overflow and need a 64-bit literal.
        rows.append(row(QStringLiteral("vendas@velmar.test"), QStringLiteral("Vendas VELMAR"),
                        QStringLiteral("imap.velmar.test"),
                        QDateTime::currentMSecsSinceEpoch() - 5 * 86'400'000,
                        QStringLiteral("187.45.12.9"), true));
        // A free account (mail through the user's own providers) linked here.
        rows.append(row(kMailFreeAddress, QStringLiteral("Livre Silva"),
                        QStringLiteral("imap.gmail.test"), 0, QString(), true));
    }
    // Storing the seeded rows also freezes their sign-in times: they are worked out from the clock
    // once and do not move with later requests.
    server.state().insert(key, rows);
    return rows;
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The mailbox this token works in. A token that has not switched has no entry, which reads as an
// empty string and falls back to the signed-in address; removing the entry is therefore enough to
// go back.
QString activeOf(KSampleServer &server, const QString &token, const QString &email)
{
    const QString active = server.state().value(QStringLiteral("mail/active.") + token).toString();
    return active.isEmpty() ? email : active;
}

QJsonObject server(const QString &host, int port, const char *security)
{
    return {{"host", host}, {"port", port}, {"security", security}};
}

} // namespace sample_mail_accounts

// Addresses in list order, the account's own first. It goes through rowsOf(), so even this read
// may seed the list in the server's state.
QStringList kMailAccountsOf(KSampleServer &server, const QString &email)
{
    QStringList out;
    for (const QVariant &entry : sample_mail_accounts::rowsOf(server, email))
        out.append(entry.toMap().value("email").toString());
    return out;
}

// Looks at the address alone, whichever account linked it. accounts/add writes the flag; seeding
// does not, so the two removable seeded addresses are named here. The archive mailbox gives false.
bool kMailIsLinkedBox(KSampleServer &server, const QString &address)
{
    return server.state().value(QStringLiteral("mail/linked.") + address).toBool() ||
           address == u"vendas@velmar.test" || address == kMailFreeAddress;
}

// Takes no server state or account, since it runs without a token. False means that nothing was
// sent and the request is still open for another handler.
bool kMailDiscoverAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QString &path)
{
    using namespace sample_mail_accounts;
    if (exchange->request().method != "POST" || path != u"free/discover")
        return false;
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString email = body.value("email").toString().trimmed().toLower();
    const QString domain = email.section(QLatin1Char('@'), 1);
    if (domain == u"gmail.test") {
        answer(exchange, 200,
               {{"email", email},
                {"source", "known"},
                {"provider", QJsonObject{{"name", "Gmail"}}},
                {"username", email},
                {"imap", server(QStringLiteral("imap.gmail.test"), 993, "ssl")},
                {"smtp", server(QStringLiteral("smtp.gmail.test"), 465, "ssl")},
                {"appPassword", true}});
    } else if (domain == u"provedor.test") {
        // A guess leaves the provider's name empty and gives no SMTP port, so that object is built
        // by hand instead of through server().
        answer(exchange, 200,
               {{"email", email},
                {"source", "guess"},
                {"provider", QJsonObject{{"name", ""}}},
                {"username", email},
                {"imap", server(QStringLiteral("imap.provedor.test"), 993, "ssl")},
                {"smtp", QJsonObject{{"host", "smtp.provedor.test"}, {"security", "starttls"}}}});
    } else {
        // An unknown provider is a normal result with status 200; the client tells the cases apart
        // by "source".
        answer(exchange, 200, {{"email", email}, {"source", "none"}});
    }
    return true;
}

// Handles the paths that need a signed-in account: `email` is the login address and stays the
// primary one, while `token` selects the active mailbox. True means that an answer was sent,
// errors included.
bool kMailAccountsAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                         const QString &email, const QString &token, const QString &path)
{
    using namespace sample_mail_accounts;
    const KLocalHttpRequest &request = exchange->request();
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QVariantList rows = rowsOf(server, email);
    const QString active = activeOf(server, token, email);

    if (get && path == u"accounts") {
        QJsonArray out;
        // Active and primary are worked out per request and not stored. After a switch to the
        // archive, Ana's own row is still primary but no longer active.
        for (const QVariant &entry : rows) {
            QJsonObject account = QJsonObject::fromVariantMap(entry.toMap());
            account.insert("active", account.value("email").toString() == active);
            account.insert("primary", account.value("email").toString() == email);
            out.append(account);
        }
        answer(exchange, 200, {{"accounts", out}});
        return true;
    }
    if (post && path == u"accounts/switch") {
        const QString to = body.value("email").toString().toLower();
        // Only a mailbox on this account's own list can be chosen. The comparison is
        // case-sensitive, hence the lower-casing above.
        if (!kMailAccountsOf(server, email).contains(to)) {
            answer(exchange, 404, {{"error", "no_account"}, {"message", "Conta não encontrada."}});
            return true;
        }
        // Kept per token, so another session of the same account stays in its own mailbox.
        server.state().insert(QStringLiteral("mail/active.") + token, to);
        answer(exchange, 200, {{"ok", true}, {"activeAccount", to}});
        return true;
    }
    if (post && path == u"accounts/add") {
        const QString address = body.value("email").toString().trimmed().toLower();
        if (!address.contains(QLatin1Char('@')) || body.value("password").toString().isEmpty()) {
            answer(exchange, 400,
                   {{"error", "bad_request"}, {"message", "Informe o e-mail e a senha."}});
            return true;
        }
        // The checks run in a fixed order: missing fields, refused password, duplicate, limit.
        // Linking an existing address to a full list thus answers "exists", not "limit". Any other
        // non-empty password is accepted, and no mail server is contacted.
        if (body.value("password").toString() == u"errada") {
            answer(
                exchange, 422,
                {{"error", "auth_failed"}, {"message", "O servidor recusou o e-mail ou a senha."}});
            return true;
        }
        if (kMailAccountsOf(server, email).contains(address)) {
            answer(exchange, 409, {{"error", "exists"}, {"message", "Esta conta já está ligada."}});
            return true;
        }
        if (rows.size() >= kLimit) {
            answer(exchange, 409,
                   {{"error", "limit"}, {"message", "Limite de 5 contas atingido."}});
            return true;
        }
        // The IMAP host may come flat as "imapHost" or nested as "imap.host", the shape
        // free/discover returns. The flat one wins, and the default applies when both are empty.
        const QJsonObject imap = body.value("imap").toObject();
        QString imapHost = body.value("imapHost").toString();
        if (imapHost.isEmpty())
            imapHost = imap.value("host").toString();
        if (imapHost.isEmpty())
            imapHost = QStringLiteral("imap.velmar.test");
        QString name = address.section(QLatin1Char('@'), 0, 0);
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        rows.append(row(address, name, imapHost, 0, QString(), true));
        // `rows` is a copy, so the new row counts only once it is stored. The flag beside it is
        // what kMailIsLinkedBox() reads.
        server.state().insert(listKey(email), rows);
        server.state().insert(QStringLiteral("mail/linked.") + address, true);
        answer(exchange, 200, {{"ok", true}, {"email", address}});
        return true;
    }
    if (post && path == u"accounts/remove") {
        const QString address = body.value("email").toString().toLower();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QVariantMap entry = rows.at(i).toMap();
            if (entry.value("email").toString() != address)
                continue;
            // Refused before anything changes. The account's own row is seeded as not removable,
            // so a list never becomes empty.
            if (!entry.value("removable").toBool()) {
                answer(
                    exchange, 403,
                    {{"error", "not_removable"}, {"message", "Esta conta não pode ser removida."}});
                return true;
            }
            // Removing shifts the later indexes, which is harmless because the loop is left in
            // this same pass.
            rows.removeAt(i);
            server.state().insert(listKey(email), rows);
            // Without this, activeOf() would go on returning the unlinked mailbox for this token;
            // now it falls back to the login address.
            if (active == address)
                server.state().remove(QStringLiteral("mail/active.") + token);
            answer(exchange, 200, {{"ok", true}});
            return true;
        }
        answer(exchange, 404, {{"error", "no_account"}, {"message", "Conta não encontrada."}});
        return true;
    }
    if (get && path == u"free/me") {
        QJsonArray mailboxes;
        for (const QVariant &entry : rows) {
            const QVariantMap account = entry.toMap();
            const QString address = account.value("email").toString();
            const QString domain = address.section(QLatin1Char('@'), 1);
            mailboxes.append(QJsonObject{
                {"email", address},
                {"primary", address == email},
                {"imap",
                 sample_mail_accounts::server(QStringLiteral("imap.") + domain, 993, "ssl")},
                {"smtp",
                 sample_mail_accounts::server(QStringLiteral("smtp.") + domain, 587, "starttls")}});
        }
        answer(exchange, 200,
               {{"account",
                 QJsonObject{{"email", email}, {"maxMailboxes", 3}, {"mailboxes", mailboxes}}}});
        return true;
    }
    if (get && path == u"saas/me") {
        // ana's mailbox is hosted: 900 MiB of 1000 MiB (as its storage box says), amber.
        if (email != u"ana@velmar.test") {
            answer(exchange, 200, {{"saas", false}});
            return true;
        }
        // The quota figures are separate literals that must agree: 943,718,400 of 1,048,576,000
        // bytes is 0.9, hence pct 90. Nothing recalculates them, nor the sending counters.
        answer(
            exchange, 200,
            {{"saas", true},
             {"email", email},
             {"company", "Acme"},
             {"plan", QJsonObject{{"name", QJsonObject{{"pt", "Empresa"}, {"en", "Business"}}},
                                  {"label", "Plano"}}},
             {"quota", QJsonObject{{"level", "warn"},
                                   {"pct", 90},
                                   {"used", 943'718'400LL},
                                   {"limit", 1'048'576'000LL}}},
             {"sendLimit",
              QJsonObject{{"perHour", 100}, {"perDay", 500}, {"usedHour", 3}, {"usedDay", 41}}}});
        return true;
    }
    // Also reached by a known path with the wrong method, such as GET accounts/switch.
    return false;
}
