// The floor's work-order ticket.
//   GET  station.php?id=<order>[&step=…]   the ticket's answer: order 1003 from the data file
//        dadi/ticket_1003.json with the statuses the posts made; the orders of the cutting
//        station's queue (dadi/station_cut.json) as small answers; any other id is refused.
//   GET  station.php?op=lookup&q=<code>     an order's id by its code ("OS-1002", also inside a
//        scanned address); anything else is refused with a sentence.
//   POST station.php (ticket_id, step_key, step_action, step_notes, operator_payload): the badge
//        "EMP-0042" is Ana Lima, any other is refused; start, pause, problem and complete move
//        the step's status; starting order 1003's "cut" creates print job 57 of 12 labels.
//   GET  cut_labels.php?ticket_id=&step_key=  whether a step still to start has cut labels
//        (order 1003's "cut": 12).
//   POST cut_labels.php action=mark_printed    marks print job 57 as printed.
#include "handlers/auth.h"
#include "handlers/dadi_phrases.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

// Serves the ticket by laying the changes made by posts over data files that are themselves never
// written. Those changes, step statuses and one print job for order 1003, sit in the server's
// state; ticketState reads them and saveTicketState replaces them. The gate answers station GETs
// that carry an operation or an id, while the routes take the posts and the cut-label requests.
// Print id 0 means labels are still to be made, starting "cut" sets the job number, and
// mark_printed adds the printed text, so the three label answers follow from two fields.
const QString kTicketPath = QStringLiteral("/api/mobile/v1/station.php");
const QString kTicketCutPath = QStringLiteral("/api/mobile/v1/cut_labels.php");
// Compared with the form value as sent, case and spaces included.
const QString kTicketBadge = QStringLiteral("EMP-0042");
// The one order whose changes are kept. Posts for other orders are answered but store nothing.
constexpr qint64 kTicketDemo = 1003;
// A fixed number, so marking can compare the sent print id with it directly. It has to stay above
// 0, since 0 stands for no job.
constexpr int kTicketPrintJob = 57;
constexpr int kTicketLabels = 12;

QByteArray ticketJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Decodes a form body. QUrlQuery leaves "+" alone, so it is turned into a space first, before
// percent decoding; the other way round a real plus sent as "%2B" would be lost. "a+b%2Bc" becomes
// "a b+c". When a name repeats, the last value wins.
QHash<QString, QString> ticketForm(const KLocalHttpRequest &request)
{
    QHash<QString, QString> fields;
    QByteArray body = request.body;
    body.replace('+', ' ');
    for (const auto &[name, value] :
         QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded))
        fields.insert(name, value);
    return fields;
}

/// The state of order 1003: step statuses by key and the cut record of "cut".
struct TicketState {
    // Holds just the steps a post has changed. A step missing here keeps the status from the data
    // file.
    QHash<QString, QString> statuses;
    // 0 until the cut step is started or its labels are marked as printed.
    int printId = 0;
    // Empty while the labels are ready but not printed; demoTicket derives the label status from
    // that.
    QString printedText;
};

// With nothing saved yet the maps read as empty, which gives no changed steps, print id 0 and no
// printed text. That is the starting state, so no seeding is needed.
TicketState ticketState(KSampleServer &server)
{
    const QVariantMap saved = server.state().value(QStringLiteral("dadi_ticket_1003")).toMap();
    TicketState state;
    const QVariantMap statuses = saved.value(QStringLiteral("statuses")).toMap();
    for (auto it = statuses.begin(); it != statuses.end(); ++it)
        state.statuses.insert(it.key(), it.value().toString());
    state.printId = saved.value(QStringLiteral("print_id")).toInt();
    state.printedText = saved.value(QStringLiteral("printed_text")).toString();
    return state;
}

// Writes all three fields at once and replaces the old entry. Callers therefore load the state,
// change it and save it whole. The key names must match those in ticketState.
void saveTicketState(KSampleServer &server, const TicketState &state)
{
    QVariantMap statuses;
    for (auto it = state.statuses.begin(); it != state.statuses.end(); ++it)
        statuses.insert(it.key(), it.value());
    server.state().insert(QStringLiteral("dadi_ticket_1003"),
                          QVariantMap{{QStringLiteral("statuses"), statuses},
                                      {QStringLiteral("print_id"), state.printId},
                                      {QStringLiteral("printed_text"), state.printedText}});
}

// A status other than the three named ones counts as waiting in the queue; statusTone falls back
// in the same way, so label and colour stay in step.
QString statusLabel(const QString &status)
{
    if (status == QLatin1String("in_progress"))
        return QStringLiteral("Em andamento");
    if (status == QLatin1String("paused"))
        return QStringLiteral("Pausada");
    if (status == QLatin1String("done"))
        return QStringLiteral("Concluída");
    return QStringLiteral("Na fila");
}

QString statusTone(const QString &status)
{
    if (status == QLatin1String("in_progress"))
        return QStringLiteral("primary");
    if (status == QLatin1String("paused"))
        return QStringLiteral("warning");
    if (status == QLatin1String("done"))
        return QStringLiteral("success");
    return QStringLiteral("secondary");
}

/// Order 1003's answer as the posts left it.
QJsonObject demoTicket(KSampleServer &server, const KLocalHttpRequest &request)
{
    // Read afresh on each call and changed in memory only, so the file's own values show again for
    // whatever the state does not cover.
    QJsonObject answer = QJsonDocument::fromJson(
                             server.dataFile(request.host(), QStringLiteral("/dadi/ticket_1003")))
                             .object();
    const TicketState state = ticketState(server);
    QJsonArray steps;
    for (const QJsonValue &value : answer.value(QStringLiteral("steps")).toArray()) {
        QJsonObject step = value.toObject();
        const QString key = step.value(QStringLiteral("key")).toString();
        // Status, label and tone are replaced together; changing the status alone would leave the
        // file's old wording and colour beside it.
        if (state.statuses.contains(key)) {
            const QString status = state.statuses.value(key);
            step.insert(QStringLiteral("status"), status);
            step.insert(QStringLiteral("status_label"), statusLabel(status));
            step.insert(QStringLiteral("tone"), statusTone(status));
            // A started step needs somebody working on it. People already listed in the file are
            // kept, and the badge holder is added only when the list is empty.
            if (status == QLatin1String("in_progress") &&
                step.value(QStringLiteral("active_people")).toArray().isEmpty()) {
                step.insert(QStringLiteral("active_people"),
                            QJsonArray{QJsonObject{{"name", "Ana Lima"},
                                                   {"photo", "/uploads/people/7.jpg"}}});
            }
            // Nobody works on a paused or finished step, so the file's people are cleared as well.
            if (status == QLatin1String("done") || status == QLatin1String("paused"))
                step.insert(QStringLiteral("active_people"), QJsonArray());
        }
        steps.append(step);
    }
    // The loop worked on copies, so the rebuilt array has to replace the one from the file.
    answer.insert(QStringLiteral("steps"), steps);
    // Without a print job the answer is left as the file has it. With one, "cut" is "ready" until
    // the printed text is set and "printed" from then on.
    if (state.printId > 0) {
        QJsonObject cut{{"label", "Etiquetas de corte"},
                        {"labels", kTicketLabels},
                        {"print_id", state.printId},
                        {"status", state.printedText.isEmpty() ? "ready" : "printed"},
                        {"printed_text", state.printedText}};
        answer.insert(QStringLiteral("cut_labels"),
                      QJsonObject{{"steps", QJsonObject{{"cut", cut}}}});
    }
    return answer;
}

/// The orders of the cutting station's queue.
QJsonArray queueTickets(KSampleServer &server, const KLocalHttpRequest &request)
{
    return QJsonDocument::fromJson(
               server.dataFile(request.host(), QStringLiteral("/dadi/station_cut")))
        .object()
        .value(QStringLiteral("tickets"))
        .toArray();
}

/// A small answer for another order of the queue: its code, title and steps.
std::optional<QJsonObject> queueTicket(KSampleServer &server, const KLocalHttpRequest &request,
                                       qint64 id)
{
    // Searches the queue by id and builds the answer from the first match. An id that is not in
    // the queue gives nullopt, which callers turn into a refusal.
    for (const QJsonValue &value : queueTickets(server, request)) {
        const QJsonObject ticket = value.toObject();
        if (ticket.value(QStringLiteral("id")).toInteger() != id)
            continue;
        QJsonArray steps;
        for (const QJsonValue &step : ticket.value(QStringLiteral("steps")).toArray()) {
            QJsonObject copy = step.toObject();
            // These steps come from the cutting station's queue, so each gets the cutting label
            // and the focus mark whatever the file holds.
            copy.insert(QStringLiteral("label"), QStringLiteral("Corte"));
            copy.insert(QStringLiteral("is_station_focus"), true);
            steps.append(copy);
        }
        return QJsonObject{
            {"ok", true},
            {"ticket", QJsonObject{{"id", id},
                                   {"ref", ticket.value(QStringLiteral("ref"))},
                                   {"title", ticket.value(QStringLiteral("title"))}}},
            {"labels", QJsonObject{{"scan_other", "Ler outra OS"}}},
            {"summary", QJsonObject{{"released_count", steps.size()}}},
            {"steps", steps},
            {"reasons", QJsonObject{{"pause", QJsonArray{"Falta de material", "Intervalo"}},
                                    {"problem", QJsonArray{"Máquina parada"}}}},
        };
    }
    return std::nullopt;
}

void answerTicket(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    if (request.queryValue(QStringLiteral("op")) == QLatin1String("lookup")) {
        // Not anchored, so the code is found inside a longer text too. Nine digits at most keep
        // the number well within the range of toLongLong.
        static const QRegularExpression code(QStringLiteral("OS-(\\d{1,9})"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = code.match(request.queryValue(QStringLiteral("q")));
        // 0 stands for no code found, and the test below needs an id above 0 before it searches
        // the queue.
        const qint64 id = match.hasMatch() ? match.captured(1).toLongLong() : 0;
        // Confirms an id only if the ticket request further down could open it: order 1003 or one
        // from the queue.
        if (id == kTicketDemo || (id > 0 && queueTicket(server, request, id))) {
            dadiAnswerJson(exchange, 200, ticketJson({{"ok", true}, {"ticket_id", id}}));
            return;
        }
        dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Nenhuma OS encontrada"})");
        return;
    }
    // A missing or non-numeric id reads as 0 and takes the same path as an unknown order.
    const qint64 id = request.queryValue(QStringLiteral("id")).toLongLong();
    if (id == kTicketDemo) {
        dadiAnswerJson(exchange, 200, ticketJson(demoTicket(server, request)));
        return;
    }
    // Order 1003 is handled before this, so its stored changes show even if the queue lists it
    // too.
    if (const std::optional<QJsonObject> other = queueTicket(server, request, id)) {
        dadiAnswerJson(exchange, 200, ticketJson(*other));
        return;
    }
    dadiAnswerJson(exchange, 200, R"({"ok":false,"message":"OS não encontrada."})");
}

// Station GETs with an order or an operation are the ticket's; the queue's own route answers
// the rest.
const KSampleGate ticketGate([](KSampleServer &server,
                                const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.method != "GET" || request.path != kTicketPath)
        return false;
    if (request.queryValue(QStringLiteral("op")).isNull() &&
        request.queryValue(QStringLiteral("id")).isNull())
        return false;
    // The gate returns true either way: once the request is known to be the ticket's, a failed
    // authorization must not let it reach the queue's route.
    if (kSampleAuthorized(server, exchange))
        answerTicket(server, exchange);
    return true;
});

const KSampleRoute ticketPost(
    "POST", "/api/mobile/v1/station.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QHash<QString, QString> form = ticketForm(exchange->request());
        // Checked before the order and step are looked at, so a wrong badge changes nothing and
        // learns nothing about the step.
        if (form.value(QStringLiteral("operator_payload")) != kTicketBadge) {
            dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Crachá inválido"})");
            return;
        }
        const QString key = form.value(QStringLiteral("step_key"));
        const QString action = form.value(QStringLiteral("step_action"));
        // The step's key serves as label unless order 1003 supplies a better one below.
        QString stepLabel = key;
        const qint64 id = form.value(QStringLiteral("ticket_id")).toLongLong();
        QJsonObject done{{"operator_name", "Ana Lima"}};
        if (id == kTicketDemo) {
            // Used to check that the step exists and to find its label. Without this check, a
            // mistyped key would be stored as a status that no step ever shows.
            const QJsonObject answer = demoTicket(server, exchange->request());
            bool known = false;
            for (const QJsonValue &step : answer.value(QStringLiteral("steps")).toArray()) {
                if (step.toObject().value(QStringLiteral("key")).toString() == key) {
                    stepLabel = step.toObject().value(QStringLiteral("label")).toString();
                    known = true;
                }
            }
            if (!known) {
                dadiAnswerJson(exchange, 200, R"({"ok":false,"error":"Etapa desconhecida."})");
                return;
            }
            // The handler loads the state, changes one status and saves the whole, so statuses of
            // other steps and the print job are carried over.
            TicketState state = ticketState(server);
            if (action == QLatin1String("start")) {
                state.statuses.insert(key, QStringLiteral("in_progress"));
                // The job is created on the first start only. Starting "cut" again after a pause
                // finds print id 57 and does not announce labels a second time.
                if (key == QLatin1String("cut") && state.printId == 0) {
                    state.printId = kTicketPrintJob;
                    done.insert(
                        QStringLiteral("cut_labels"),
                        QJsonObject{{"print_id", kTicketPrintJob}, {"labels", kTicketLabels}});
                }
            } else if (action == QLatin1String("pause")) {
                state.statuses.insert(key, QStringLiteral("paused"));
            } else if (action == QLatin1String("complete")) {
                state.statuses.insert(key, QStringLiteral("done"));
            }
            saveTicketState(server, state);
        }
        // The action object now has the operator and the step label, plus cut_labels if this very
        // post created the job.
        done.insert(QStringLiteral("step_label"), stepLabel);
        dadiAnswerJson(exchange, 200, ticketJson({{"ok", true}, {"action", done}}));
    });

const KSampleRoute ticketCutCheck(
    "GET", "/api/mobile/v1/cut_labels.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // True for order 1003's "cut" while no print job exists, which answers 12 labels. After
        // the start the print id is 57, so the same question gets cut false and 0 labels.
        const bool demoCut =
            request.queryValue(QStringLiteral("ticket_id")).toLongLong() == kTicketDemo &&
            request.queryValue(QStringLiteral("step_key")) == QLatin1String("cut") &&
            ticketState(server).printId == 0;
        dadiAnswerJson(exchange, 200,
                       demoCut
                           ? ticketJson({{"ok", true}, {"cut", true}, {"labels", kTicketLabels}})
                           : QByteArray(R"({"ok":true,"cut":false,"labels":0})"));
    });

const KSampleRoute ticketCutMark(
    "POST", "/api/mobile/v1/cut_labels.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const QHash<QString, QString> form = ticketForm(exchange->request());
        // Both the action and the job number must fit. A missing print id parses as 0 and is
        // refused.
        if (form.value(QStringLiteral("action")) != QLatin1String("mark_printed") ||
            form.value(QStringLiteral("print_id")).toInt() != kTicketPrintJob) {
            dadiAnswerJson(exchange, 200,
                           R"({"ok":false,"error":"Trabalho de impressão desconhecido."})");
            return;
        }
        TicketState state = ticketState(server);
        // Set here as well, so the printed text always comes with a job; demoTicket shows the
        // labels only when the print id is above 0.
        state.printId = kTicketPrintJob;
        // The fixed words keep this text non-empty even when no printer name is sent, and
        // non-empty is what counts as printed. Marking again replaces the time and printer.
        state.printedText = QStringLiteral("Impressas às %1 em %2")
                                .arg(kSampleJapanNow().toString(QStringLiteral("HH:mm")),
                                     form.value(QStringLiteral("printer")));
        saveTicketState(server, state);
        dadiAnswerJson(exchange, 200, R"({"ok":true})");
    });

} // namespace
