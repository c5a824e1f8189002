// The deadline of a work order.
//   POST ticket_deadline.php action=prepare (ticket_id, qr_payload): order 1003 needs the badge
//        "EMP-0042" (any other is refused with a sentence); answers the stored due date, the
//        editor, the order's copy, an edit token and version 3.
//   POST ticket_deadline.php action=save (ticket_id, edit_token, version, due_date): another
//        version than 3 or an unknown token answers 409; a good save keeps the date in memory
//        ("" clears it).
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "sample_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

const QString kDeadlineBadge = QStringLiteral("EMP-0042");
const QString kDeadlineToken = QStringLiteral("dl-1003-7f3a");
// Key of the saved due date in the server's shared state. An absent key and an empty value differ:
// absent gives the stock date 2025-07-15, empty means that a save cleared the date.
const QString kDeadlineStateKey = QStringLiteral("dadi_ticket_1003_due");
constexpr qint64 kDeadlineOrder = 1003;

// Reads the request body as an HTML form. A plus sign becomes a space before the percent decoding,
// so an encoded plus survives: "a+b%2Bc" gives "a b+c". When a name comes twice, the later value
// replaces the earlier one.
QHash<QString, QString> deadlineForm(const KLocalHttpRequest &request)
{
    QHash<QString, QString> fields;
    QByteArray body = request.body;
    body.replace('+', ' ');
    for (const auto &[name, value] :
         QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}

QByteArray deadlineJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

static const KSampleRoute ticketDeadline(
    "POST", "/api/mobile/v1/ticket_deadline.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QHash<QString, QString> form = deadlineForm(exchange->request());
        // A missing or unreadable ticket_id becomes 0 in toLongLong() and gets the same 404 as an
        // unknown order.
        if (form.value(QStringLiteral("ticket_id")).toLongLong() != kDeadlineOrder) {
            dadiAnswerJson(exchange, 404, R"({"ok":false,"error":"OS não encontrada."})");
            return;
        }
        const QString due =
            server.state().value(kDeadlineStateKey, QStringLiteral("2025-07-15")).toString();
        const QString action = form.value(QStringLiteral("action"));
        if (action == QLatin1String("prepare")) {
            if (form.value(QStringLiteral("qr_payload")) != kDeadlineBadge) {
                dadiAnswerJson(exchange, 200,
                               R"({"ok":false,"error":"Crachá inválido para alterar o prazo."})");
                return;
            }
            // A missing object on the way down reads as an empty one, and the last step then gives
            // an undefined value. QJsonObject drops a key set to undefined, so the answer has no
            // "copy" in that case, not a null.
            const QJsonObject ticket =
                QJsonDocument::fromJson(server.dataFile(exchange->request().host(),
                                                        QStringLiteral("/dadi/ticket_1003")))
                    .object()
                    .value(QStringLiteral("ticket"))
                    .toObject();
            const QJsonValue copy = ticket.value(QStringLiteral("deadline_editor"))
                                        .toObject()
                                        .value(QStringLiteral("copy"));
            QJsonObject answer{{"ok", true},
                               {"editor", QJsonObject{{"name", "Ana Lima"}}},
                               {"copy", copy},
                               {"edit_token", kDeadlineToken},
                               {"version", 3}};
            // A cleared deadline leaves due_date out of the answer; it is not sent as an empty
            // text.
            if (!due.isEmpty())
                answer.insert(QStringLiteral("due_date"), due);
            dadiAnswerJson(exchange, 200, deadlineJson(answer));
            return;
        }
        if (action == QLatin1String("save")) {
            // The version is compared as text, so "3" passes and "03" does not. A save changes
            // neither the version nor the token, so the pair from one prepare also serves for a
            // second save.
            if (form.value(QStringLiteral("version")) != QLatin1String("3") ||
                form.value(QStringLiteral("edit_token")) != kDeadlineToken) {
                dadiAnswerJson(exchange, 409, R"({"ok":false,"error":"Prazo alterado"})");
                return;
            }
            const QString next = form.value(QStringLiteral("due_date")).trimmed();
            static const QRegularExpression isoDay(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
            // An empty date skips the pattern because it is the request to clear the deadline.
            // Trimming comes first, so a field of blanks counts as empty too.
            if (!next.isEmpty() && !isoDay.match(next).hasMatch()) {
                dadiAnswerJson(exchange, 422, R"({"ok":false,"error":"Data inválida."})");
                return;
            }
            server.state().insert(kDeadlineStateKey, next);
            dadiAnswerJson(exchange, 200, deadlineJson({{"ok", true}, {"due_date", next}}));
            return;
        }
        dadiAnswerJson(exchange, 400, R"({"ok":false,"error":"Ação desconhecida."})");
    });
