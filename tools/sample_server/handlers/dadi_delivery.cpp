// The factory's "awaiting delivery" list on /api/mobile/v1/field_delivery.php?leader_capable=1.
// Until a leader's badge was accepted for the caller's token, GET answers `leader_required`
// with the prompt texts; afterwards five finished work orders (batch limit 3), filtered by `q`.
// POST op=deliver_batch records every order but OS-9 ("Prazo vencido"), gives the delivery ids
// 812 and 813 and reports the print job as failed; op=reprint_batch succeeds; GET &pdf=… gives
// a one-page PDF. The leader actions themselves arrive on factory_panel.php (its handler hands
// them to `dadiSampleLeaderAction`): badge "LEAD-1" is accepted, any other refused.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "multipart.h"
#include "sample_server.h"

#include <QMutex>
#include <QSet>

namespace {

// The gate below compares the whole path with this text, so a trailing slash or another script
// name is left for other handlers.
const QString kDeliveryPath = QStringLiteral("/api/mobile/v1/field_delivery.php");

// Held for every read and write of `leaders`, and only for that: answers are sent after it is
// released.
QMutex leaderLock;
// One entry per accepted caller, in the form leaderKey() builds. Being a set, it takes a second
// `leader_start` from the same caller without change, and one `leader_end` is enough to undo both.
QSet<QString> leaders;

// Ties a leader to one server object and one authorization header. The address keeps several
// servers in the same process apart; it serves only as a number and is never turned back into a
// pointer.
QString leaderKey(KSampleServer &server, const KLocalHttpRequest &request)
{
    return QString::number(reinterpret_cast<quintptr>(&server)) + QLatin1Char('|') +
           QString::fromLatin1(request.header("authorization"));
}

// Takes `leaderLock` itself, and a QMutex is not recursive, so calling this with the lock already
// held would hang.
bool leaderHeld(KSampleServer &server, const KLocalHttpRequest &request)
{
    const QMutexLocker locker(&leaderLock);
    return leaders.contains(leaderKey(server, request));
}

struct DeliveryRow {
    int id;
    // A complete JSON object in UTF-8. listAnswer() pastes it in unparsed, so a slip in one row
    // makes the whole answer unreadable.
    const char *json;
};

// The dates differ on purpose of coverage: OS-12 has none and OS-14 has "31/03" instead of the ISO
// form, so a client meets both cases.
const DeliveryRow kRows[] = {
    {5,
     R"({"id":5,"ref":"OS-5","title":"Armário de aço 2 portas","client":"Construtora Vale Azul","default_date":"2025-03-05"})"},
    {9,
     R"({"id":9,"ref":"OS-9","title":"Bancada inox 1,80 m","client":"Restaurante Sabor da Serra","default_date":"2025-03-28"})"},
    {12, R"({"id":12,"ref":"OS-12","title":"Estante industrial","client":"Depósito Central"})"},
    {14,
     R"({"id":14,"ref":"OS-14","title":"Grade de proteção","client":"Escola Municipal Ipê","default_date":"31/03"})"},
    {21,
     R"({"id":21,"ref":"OS-21","title":"Portão basculante","client":"Condomínio Jardim Sul","default_date":"2025-03-20"})"},
};

// Joins the matching rows as text. With no match the answer is still whole, with `"items":[]`.
QByteArray listAnswer(const QString &q)
{
    QByteArray items;
    for (const DeliveryRow &row : kRows) {
        const QString text = QString::fromUtf8(row.json);
        // The search runs over the row's raw JSON, ignoring case but not accents: "os-1" finds
        // OS-12 and OS-14, while "deposito" does not find "Depósito Central".
        if (!q.isEmpty() && !text.contains(q, Qt::CaseInsensitive))
            continue;
        if (!items.isEmpty())
            items += ',';
        items += row.json;
    }
    // `today` is fixed like the rows' dates, so the answer does not move with the clock; the three
    // ISO dates all lie before it.
    return R"({"ok":true,"can_deliver":true,"batch_limit":3,"today":"2025-03-31",)"
           R"("texts":{"list_empty":"Nenhuma OS aguardando"},"items":[)" +
           items + "]}";
}

// Sent with status 200 and `ok` true, so a client has to look at `leader_required` to tell it from
// the list.
const QByteArray kLeaderPrompt =
    R"({"ok":true,"leader_required":true,"copy":{"title":"Líder: passe o crachá",)"
    R"("placeholder":"Crachá do líder","body":"A entrega precisa de um líder.",)"
    R"("enter":"Identificar líder"}})";

// Reads the orders from the field names alone; the fields' values are not looked at. The results
// come in the hash's order, which is not fixed, so they have to be matched by `ticket_id`.
QByteArray deliverAnswer(const QHash<QString, QString> &fields)
{
    QByteArray results;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("items[")) || !it.key().endsWith(QLatin1Char(']')))
            continue;
        // Cuts the text between the brackets: "items[12]" has 9 characters, so mid(6, 2) gives
        // "12". "items[]" gives an empty text, which fails the number test below and is skipped.
        const QString id = it.key().mid(6, it.key().size() - 7);
        bool number = false;
        const int value = id.toInt(&number);
        if (!number)
            continue;
        if (!results.isEmpty())
            results += ',';
        results +=
            value == 9
                ? QByteArray(R"({"ticket_id":9,"ok":false,"message":"Prazo vencido"})")
                : QByteArray(R"({"ticket_id":)") + QByteArray::number(value) + R"(,"ok":true})";
    }
    // The outer `ok` stays true when a row is refused, so partial success shows only in `results`
    // and `print`.
    return R"({"ok":true,"message":"Entrega registrada.","results":[)" + results +
           R"(],"delivery_ids":[812,813],"print":{"ok":false}})";
}

// The page's text names deliveries 812 and 813, the ids deliverAnswer() gives, so the two have to
// change together.
QByteArray notesPdf()
{
    return QByteArrayLiteral(
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R"
        "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
        "4 0 obj<</Length 64>>stream\nBT /F1 18 Tf 60 780 Td (Guias provisorias 812, 813) Tj ET\n"
        "endstream endobj\n5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n");
}

// Returning false passes the request on; true means it is dealt with here. The path is tested
// before the authorization, so requests for other paths are not held up by it.
const KSampleGate deliveryGate([](KSampleServer &server,
                                  const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.path != kDeliveryPath)
        return false;
    if (!kSampleAuthorized(server, exchange))
        return true;
    if (request.method == "GET") {
        // Comes before the leader test, so the PDF does not depend on a badge. Whatever non-empty
        // value `pdf` has, the document is the same.
        if (!request.queryValue(QStringLiteral("pdf")).isEmpty()) {
            exchange->respond(200, {{"Content-Type", "application/pdf"}}, notesPdf());
            return true;
        }
        // The leader is looked up again on each request, so the first list request after
        // `leader_end` gets the prompt.
        dadiAnswerJson(exchange, 200,
                       leaderHeld(server, request)
                           ? listAnswer(request.queryValue(QStringLiteral("q")).trimmed())
                           : kLeaderPrompt);
        return true;
    }
    const QHash<QString, QString> fields = kSampleUrlEncodedFields(request.body);
    const QString op = fields.value(QStringLiteral("op"));
    if (op == QLatin1String("deliver_batch"))
        dadiAnswerJson(exchange, 200, deliverAnswer(fields));
    else if (op == QLatin1String("reprint_batch"))
        dadiAnswerJson(exchange, 200, R"({"ok":true})");
    else
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Operação desconhecida."})");
    return true;
});

} // namespace

/// The leader actions of factory_panel.php; false for any other action.
bool dadiSampleLeaderAction(KSampleServer &server,
                            const std::shared_ptr<KLocalHttpExchange> &exchange,
                            const QHash<QString, QString> &fields)
{
    // A false return leaves the exchange unanswered, and the caller has to answer it; every true
    // return has already sent its answer.
    const QString action = fields.value(QStringLiteral("action"));
    const QString key = leaderKey(server, exchange->request());
    if (action == QLatin1String("leader_end")) {
        {
            // The inner block frees the lock before the answer goes out. Removing a key that is
            // not there does nothing, so ending twice also answers `ok`.
            const QMutexLocker locker(&leaderLock);
            leaders.remove(key);
        }
        dadiAnswerJson(exchange, 200, R"({"ok":true})");
        return true;
    }
    if (action != QLatin1String("leader_start"))
        return false;
    // Outer blanks are dropped but case counts: " LEAD-1 " passes, "lead-1" does not. A refusal
    // leaves a leader accepted earlier in place.
    if (fields.value(QStringLiteral("operator_payload")).trimmed() != QLatin1String("LEAD-1")) {
        dadiAnswerJson(exchange, 200, R"({"ok":false,"message":"Crachá sem permissão"})");
        return true;
    }
    {
        // Entered before the answer is sent, so a list request that follows the answer already
        // finds the leader.
        const QMutexLocker locker(&leaderLock);
        leaders.insert(key);
    }
    dadiAnswerJson(exchange, 200, R"({"ok":true})");
    return true;
}
