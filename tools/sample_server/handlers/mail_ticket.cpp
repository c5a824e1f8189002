// One-time sign-in tickets of the company mail:
//   POST mail_ticket.php   {"ott":"<fresh ticket>"} on core.brisel.test, for a signed-in user;
//                          403 {"error":"forbidden"} on any other host
// Every ticket issued is kept under "mail/tickets" (with the e-mail address it was issued to
// under "mail/ticket.<ticket>"), so that the sample mail service can take each one once.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QUuid>

namespace {

const KSampleRoute
    kMailTicket("POST", "/api/mobile/brisel/v1/mail_ticket.php",
                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                    const QString host = QString::fromLatin1(exchange->request().header("Host"))
                                             .section(QLatin1Char(':'), 0, 0)
                                             .toLower();
                    if (host != u"core.brisel.test") {
                        kSampleJson(exchange, 403, R"({"error":"forbidden"})");
                        return;
                    }
                    if (!kSampleAuthorized(server, exchange))
                        return;
                    const QString ticket = QStringLiteral("ott-") +
                                           QUuid::createUuid().toString(QUuid::Id128).left(24);
                    QStringList tickets =
                        server.state().value(QStringLiteral("mail/tickets")).toStringList();
                    tickets.append(ticket);
                    server.state().insert(QStringLiteral("mail/tickets"), tickets);
                    QString email = kSampleSignedInEmail(server, exchange->request());
                    if (email.isEmpty())
                        email = QStringLiteral("ana@velmar.test");
                    server.state().insert(QStringLiteral("mail/ticket.") + ticket, email);
                    kSampleJson(exchange, 200, QByteArray(R"({"ott":")") + ticket.toUtf8() + "\"}");
                });

} // namespace
