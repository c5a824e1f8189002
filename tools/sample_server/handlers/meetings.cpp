// The demo company's meetings and scheduling polls.
//   GET  meetings_page.php?time_scope=upcoming|past|all[&search=…]   the meetings of a scope,
//        titles matching the search
//   GET  schedule_poll_page.php?poll=5|6|7      an open, a decided and an expired poll
//   POST schedule_poll_page.php {"poll":5,"action":"vote",…}   keeps the demo user's answer in
//        memory and answers the whole page with "Resposta salva"
// Web addresses point at the asking host.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString hostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

// A data file of this folder with "{base}" replaced by the asking host's web address.
QJsonObject meetingsData(KSampleServer &server, const QString &name,
                         const KLocalHttpRequest &request)
{
    QFile file(server.dataDir() + QStringLiteral("/meetings/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    bytes.replace("{base}", hostBase(request).toUtf8());
    return QJsonDocument::fromJson(bytes).object();
}

const KSampleRoute meetingsRoute(
    "GET", "/api/mobile/brisel/v1/meetings_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        QJsonObject page = meetingsData(server, QStringLiteral("meetings.json"), request);
        const QString scope = request.queryValue(QStringLiteral("time_scope"));
        const QString search = request.queryValue(QStringLiteral("search")).trimmed();
        QJsonArray items;
        for (const QJsonValue &entry : page.value(QStringLiteral("items")).toArray()) {
            QJsonObject item = entry.toObject();
            const QString itemScope = item.take(QStringLiteral("scope")).toString();
            if (scope != u"all" && itemScope != (scope == u"past" ? u"past" : u"upcoming"))
                continue;
            if (!search.isEmpty() && !item.value(QStringLiteral("title"))
                                          .toString()
                                          .contains(search, Qt::CaseInsensitive))
                continue;
            items.append(item);
        }
        page.insert(QStringLiteral("items"), items);
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

QString voteKey(const QString &poll)
{
    return QStringLiteral("meetings.vote.") + poll;
}

// The poll page with the demo user's stored answer applied to "me" and the member list.
QJsonObject pollPage(KSampleServer &server, const QString &poll, const KLocalHttpRequest &request)
{
    const QJsonObject polls = meetingsData(server, QStringLiteral("polls.json"), request);
    QJsonObject page = polls.value(poll).toObject();
    const QJsonObject vote = server.state().value(voteKey(poll)).toJsonObject();
    if (page.isEmpty() || vote.isEmpty())
        return page;
    QJsonObject me = page.value(QStringLiteral("me")).toObject();
    for (const char *key : {"choice1", "choice2", "choice3", "anytime", "comment"})
        me.insert(QLatin1String(key), vote.value(QLatin1String(key)));
    me.insert(QStringLiteral("responded"), true);
    page.insert(QStringLiteral("me"), me);

    QHash<qint64, QString> whenOf;
    for (const QJsonValue &option : page.value(QStringLiteral("choice_options")).toArray())
        whenOf.insert(option[QStringLiteral("id")].toInteger(),
                      option[QStringLiteral("when")].toString());
    QJsonArray members = page.value(QStringLiteral("members")).toArray();
    for (qsizetype i = 0; i < members.size(); ++i) {
        QJsonObject member = members.at(i).toObject();
        if (member.value(QStringLiteral("name")).toString() != u"Demo")
            continue;
        QJsonArray choices;
        for (int rank = 1; rank <= 3; ++rank) {
            const qint64 id = vote.value(QStringLiteral("choice%1").arg(rank)).toInteger();
            if (id != 0)
                choices.append(QJsonObject{{"label", QStringLiteral("%1ª").arg(rank)},
                                           {"when", whenOf.value(id)},
                                           {"rank", rank}});
        }
        member.insert(QStringLiteral("responded"), true);
        member.insert(QStringLiteral("anytime"), vote.value(QStringLiteral("anytime")));
        member.insert(QStringLiteral("choices"), choices);
        member.insert(QStringLiteral("comment"), vote.value(QStringLiteral("comment")));
        members.replace(i, member);
    }
    page.insert(QStringLiteral("members"), members);
    return page;
}

const KSampleRoute pollRoute(
    "*", "/api/mobile/brisel/v1/schedule_poll_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.method == "POST") {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const QString poll = QString::number(body.value(QStringLiteral("poll")).toInteger());
            QJsonObject page = pollPage(server, poll, request);
            if (page.isEmpty()) {
                kSampleJson(exchange, 404,
                            R"({"error":"not_found","message":"Enquete não encontrada"})");
                return;
            }
            const bool open =
                page.value(QStringLiteral("me"))[QStringLiteral("voting_open")].toBool();
            if (body.value(QStringLiteral("action")).toString() != u"vote" || !open) {
                kSampleJson(exchange, 409,
                            R"({"error":"closed","message":"A votação está encerrada."})");
                return;
            }
            const bool anytime = body.value(QStringLiteral("anytime")).toInteger() == 1;
            QJsonObject vote;
            for (const char *key : {"choice1", "choice2", "choice3"})
                vote.insert(QLatin1String(key),
                            anytime ? 0 : body.value(QLatin1String(key)).toInteger());
            vote.insert(QStringLiteral("anytime"), anytime);
            vote.insert(QStringLiteral("comment"),
                        body.value(QStringLiteral("comment")).toString().left(500));
            server.state().insert(voteKey(poll), vote);
            page = pollPage(server, poll, request);
            page.insert(QStringLiteral("message"), QStringLiteral("Resposta salva"));
            kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
            return;
        }
        const QJsonObject page =
            pollPage(server, request.queryValue(QStringLiteral("poll")), request);
        if (page.isEmpty()) {
            kSampleJson(exchange, 404,
                        R"({"error":"not_found","message":"Enquete não encontrada"})");
            return;
        }
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace
