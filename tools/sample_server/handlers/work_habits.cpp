// Work-habit consent and uploads on the core host. Each user starts "unasked" and is asked once;
// choices and uploads change the user's status for as long as the server runs, so a "Not now"
// holds over a sign-out and a new sign-in (a new token of the same e-mail). A token that names
// no e-mail (the built-in demo and QA tokens) is its own user. The sign-in gate covers only
// /api/mobile/, so this endpoint checks the bearer itself.
#include "auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Sent to the client in the status answer; the POST actions do not compare it with anything.
constexpr char kHabitsVersion[] = "2026-12-03b";

// The scheme must be written exactly "Bearer " (7 characters, which mid() cuts off). Any other
// header, or none, gives an empty string.
QString habitsBearer(const KLocalHttpRequest &request)
{
    const QByteArray header = request.header("Authorization");
    return header.startsWith("Bearer ") ? QString::fromUtf8(header.mid(7)).trimmed() : QString();
}

// The defaults are the state of a user about whom nothing is stored yet. `ask` turns false with
// the first choice or deletion and is not set back to true; `events` is a plain count, the events
// themselves are not kept.
struct HabitsAccount {
    QString status = QStringLiteral("unasked");
    bool ask = true;
    int events = 0;
};

// storeAccount() writes all three members, so an empty map can only mean that the user has no
// entry. Loading does not create one.
HabitsAccount loadAccount(KSampleServer &server, const QString &key)
{
    const QVariantMap stored = server.state().value(key).toMap();
    HabitsAccount account;
    if (stored.isEmpty())
        return account;
    account.status = stored.value(QStringLiteral("status")).toString();
    account.ask = stored.value(QStringLiteral("ask")).toBool();
    account.events = stored.value(QStringLiteral("events")).toInt();
    return account;
}

// Replaces the whole entry. The three names must stay the same as those loadAccount() reads, or a
// value would come back as empty, false or 0.
void storeAccount(KSampleServer &server, const QString &key, const HabitsAccount &account)
{
    server.state().insert(key, QVariantMap{{QStringLiteral("status"), account.status},
                                           {QStringLiteral("ask"), account.ask},
                                           {QStringLiteral("events"), account.events}});
}

QByteArray habitsAnswer(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Serves both methods: the account is loaded first, GET reports it, and POST changes the local
// copy, which lasts only once storeAccount() has run.
void serveHabits(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    if (!kSampleAuthorized(server, exchange))
        return;
    const KLocalHttpRequest &request = exchange->request();
    // The statistics live in the core workspace only.
    if (!request.queryValue(QStringLiteral("tenant")).isNull()) {
        kSampleJson(exchange, 400, R"({"ok":false,"error":"core_only"})");
        return;
    }
    const QString email = kSampleSignedInEmail(server, request);
    // The e-mail goes before the token, so two tokens of one user lead to the same entry. The
    // "user." part keeps e-mail keys apart from keys made of a bare token.
    const QString key = QStringLiteral("work_habits.") +
                        (email.isEmpty() ? habitsBearer(request) : QStringLiteral("user.") + email);
    HabitsAccount account = loadAccount(server, key);
    // "on" is the one status that collects; "unasked", "later", "paused" and "off" do not. The
    // value is taken before any change, which is fine for its two uses, as neither the status
    // answer nor ingest alters the status.
    const bool collecting = account.status == u"on";

    if (request.method == "GET") {
        if (request.queryValue(QStringLiteral("action")) != u"status") {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"unknown_action"})");
            return;
        }
        kSampleJson(exchange, 200,
                    habitsAnswer({{QStringLiteral("ok"), true},
                                  {QStringLiteral("status"), account.status},
                                  {QStringLiteral("ask"), account.ask},
                                  {QStringLiteral("collect"), collecting},
                                  {QStringLiteral("consent_version"), kHabitsVersion},
                                  {QStringLiteral("page"),
                                   QStringLiteral("https://") + request.host() +
                                       QStringLiteral("/modules/profile/work_habits")}}));
        return;
    }

    // A body that is not a JSON object gives an empty action and ends in the "unknown_action"
    // answer below.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString action = body.value(QStringLiteral("action")).toString();
    if (action == u"consent") {
        const QString choice = body.value(QStringLiteral("choice")).toString();
        // "resume" is a choice but not a status: it is stored as "on". The other choices are
        // stored under their own names.
        static const QHash<QString, QString> kStatusOf{
            {QStringLiteral("on"), QStringLiteral("on")},
            {QStringLiteral("later"), QStringLiteral("later")},
            {QStringLiteral("paused"), QStringLiteral("paused")},
            {QStringLiteral("resume"), QStringLiteral("on")},
            {QStringLiteral("off"), QStringLiteral("off")}};
        // Tested before the lookup, because value() would give an empty status for an unknown
        // choice.
        if (!kStatusOf.contains(choice)) {
            kSampleJson(exchange, 400, R"({"ok":false,"error":"unknown_choice"})");
            return;
        }
        account.status = kStatusOf.value(choice);
        // Every accepted choice ends the asking, "later" included.
        account.ask = false;
        // "paused" and "later" keep the count: 5 events, then "paused" and "resume", still make 5.
        // After "off" and "on" it starts from 0.
        if (choice == u"off")
            account.events = 0;
    } else if (action == u"delete_all") {
        // Leaves the account as the choice "off" does.
        account.status = QStringLiteral("off");
        account.ask = false;
        account.events = 0;
    } else if (action == u"ingest") {
        // With 2 events stored, a batch of 3 gives 5 while the status is "on". Otherwise the batch
        // is dropped, yet the answer is still 200, and "collect" false tells the client so.
        if (collecting)
            account.events += int(body.value(QStringLiteral("events")).toArray().size());
        storeAccount(server, key, account);
        kSampleJson(exchange, 200,
                    habitsAnswer({{QStringLiteral("ok"), true},
                                  {QStringLiteral("collect"), collecting},
                                  {QStringLiteral("status"), account.status}}));
        return;
    } else {
        kSampleJson(exchange, 400, R"({"ok":false,"error":"unknown_action"})");
        return;
    }
    // Reached by consent and delete_all; ingest has stored and answered already, and refused
    // requests returned without storing.
    storeAccount(server, key, account);
    kSampleJson(
        exchange, 200,
        habitsAnswer({{QStringLiteral("ok"), true}, {QStringLiteral("status"), account.status}}));
}

// One function behind both routes; it tells them apart by the request's method.
const KSampleRoute kHabitsGet("GET", "/api/work_habits.php", serveHabits);
const KSampleRoute kHabitsPost("POST", "/api/work_habits.php", serveHabits);

} // namespace
