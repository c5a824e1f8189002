// The office's events (Dadi hub, "Escritório" → "Eventos"):
//   GET  dadi_events.php?show=upcoming|past|all  the list: Portuguese copy, counts per filter,
//        eight events (one in Lisboa, one the user may not edit, metrics with a text entry).
//   GET  dadi_events.php?new=1  or  ?id=N&edit=1  the editor: a schema in two sections with
//        every field kind, whose values hold the stored event, and the record itself.
//   POST dadi_events.php {"action":"save",…}  stores the payload (a new event gets the next
//        id) and answers {"ok":true,"id":N}; the list then shows it.
//   GET  dadi_events.php?id=N  the event's page (record and copy) for its detail.
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dadi_events_sample {

const QString kStateKey = QStringLiteral("dadi_events.events");

QJsonObject copy()
{
    return QJsonObject{
        {"page_title", "Eventos"},
        {"subtitle", "Feiras, visitas e eventos da empresa, fase a fase."},
        {"add", "Novo evento"},
        {"filter_upcoming", "Próximos"},
        {"filter_past", "Passados"},
        {"filter_all", "Todos"},
        {"search", "Buscar por título, cidade ou responsável"},
        {"reload", "Tentar de novo"},
        {"empty_list", "Nenhum evento neste filtro."},
        {"team", "Responsável"},
        {"show_details", "Ver detalhes"},
        {"urgent_pending", "Urgentes"},
        {"overdue_items", "Atrasados"},
        {"items_done", "Concluídos"},
        {"dates", "Datas"},
        {"edit_event", "Editar evento"},
        {"form_hint", "Preencha os dados do evento. Os textos podem ser escritos em cada idioma."},
        {"form_more", "Fases, roteiro e impressão ficam na página do evento."},
        {"saving", "Salvando…"},
        {"saved", "Salvar evento"},
        {"cf_leave_title", "Sair sem salvar?"},
        {"cf_leave_msg", "As alterações deste evento ainda não foram salvas."},
        {"cf_leave_btn", "Sair sem salvar"},
        {"end_before_start", "A data final é anterior à data inicial."},
    };
}

QJsonObject event(int id, const char *title, const char *city, const char *start, const char *end,
                  const char *status, int owner, QJsonObject metrics)
{
    QJsonObject document{{"title", title},  {"title_i18n", QJsonObject{{"pt", title}}},
                         {"city", city},    {"city_i18n", QJsonObject{{"pt", city}}},
                         {"type", "Feira"}, {"venue", ""},
                         {"notes", ""},     {"rows", QJsonArray()}};
    return QJsonObject{{"id", id},         {"revision", 1},          {"title", title},
                       {"city", city},     {"start_date", start},    {"end_date", end},
                       {"status", status}, {"owner_user_id", owner}, {"team", QJsonArray{owner}},
                       {"can_edit", true}, {"document", document},   {"metrics", metrics}};
}

QJsonArray initialEvents()
{
    QJsonArray out;
    out << event(41, "Feira Industrial de Hamamatsu", "Hamamatsu", "2026-12-28", "2026-12-30",
                 "planning", 7, QJsonObject{{"urgent", 2}, {"done", 5}, {"total", 12}});
    QJsonObject lisboa =
        event(42, "Visita técnica em Portugal", "Lisboa", "2027-01-12", "2027-01-16", "confirmed",
              8, QJsonObject{{"done", 3}, {"total", 8}, {"late", 1}, {"note", "x"}});
    out << lisboa;
    out << event(43, "Treinamento de segurança", "Toyohashi", "2027-01-20", "2027-01-20",
                 "planning", 7, QJsonObject{{"overdue", 1}, {"done", 0}, {"total", 4}});
    QJsonObject locked = event(44, "Auditoria do cliente", "Nagoya", "2027-02-03", "2027-02-04",
                               "confirmed", 9, QJsonObject{{"done", 6}, {"total", 6}});
    locked["can_edit"] = false;
    out << locked;
    out << event(45, "Confraternização de fim de ano", "Hamamatsu", "2026-12-20", "2026-12-20",
                 "done", 7, QJsonObject{{"done", 9}, {"total", 9}});
    out << event(46, "Feira de Máquinas de Osaka", "Osaka", "2026-10-07", "2026-10-09", "done", 8,
                 QJsonObject{{"done", 14}, {"total", 14}});
    out << event(47, "Visita ao fornecedor de aço", "Shizuoka", "2026-11-18", "2026-11-18", "done",
                 9, QJsonObject{{"done", 3}, {"total", 3}});
    out << event(48, "Recepção de novos colaboradores", "Hamamatsu", "2027-03-02", "2027-03-02",
                 "planning", 7, QJsonObject{{"urgent", 1}, {"done", 1}, {"total", 5}});
    return out;
}

QJsonArray eventsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialEvents();
}

void store(KSampleServer &server, const QJsonArray &events)
{
    server.state().insert(kStateKey, QJsonDocument(events).toJson(QJsonDocument::Compact));
}

QString ownerName(int id)
{
    switch (id) {
    case 7:
        return QStringLiteral("Ana Lima");
    case 8:
        return QStringLiteral("Carlos Souza");
    case 9:
        return QStringLiteral("Mariana Costa");
    default:
        return QStringLiteral("—");
    }
}

QString statusLabel(const QString &status)
{
    if (status == u"confirmed")
        return QStringLiteral("Confirmado");
    if (status == u"done")
        return QStringLiteral("Concluído");
    return QStringLiteral("Em planejamento");
}

QString datesOf(const QJsonObject &e)
{
    const QString start = e.value("start_date").toString();
    const QString end = e.value("end_date").toString();
    return end.isEmpty() || end == start ? start : start + QStringLiteral(" – ") + end;
}

/// Past once its last day is before the demo's today.
bool isPast(const QJsonObject &e)
{
    const QString end = e.value("end_date").toString().isEmpty() ? e.value("start_date").toString()
                                                                 : e.value("end_date").toString();
    return end < QDate::currentDate().toString(Qt::ISODate);
}

QJsonObject summary(const QJsonObject &e)
{
    return QJsonObject{{"id", e.value("id")},
                       {"title", e.value("title")},
                       {"status_label", statusLabel(e.value("status").toString())},
                       {"city", e.value("city")},
                       {"dates", datesOf(e)},
                       {"owner", ownerName(e.value("owner_user_id").toInt())},
                       {"metrics", e.value("metrics")}};
}

QJsonArray userOptions()
{
    return QJsonArray{
        QJsonObject{{"value", "7"}, {"label", "Ana Lima"}},
        QJsonObject{{"value", "8"}, {"label", "Carlos Souza"}},
        QJsonObject{{"value", "9"}, {"label", "Mariana Costa"}},
        QJsonObject{{"value", "10"}, {"label", "João Pereira (afastado)"}, {"disabled", true}}};
}

QJsonObject field(const char *name, const char *type, const char *label, const char *section,
                  QJsonValue value)
{
    return QJsonObject{
        {"name", name}, {"type", type}, {"label", label}, {"section", section}, {"value", value}};
}

QJsonArray schemaFor(const QJsonObject &e)
{
    const QJsonObject document = e.value("document").toObject();
    const char *basics = "Dados do evento";
    const char *more = "Equipe e extras";
    QJsonObject title = field("title", "i18n", "Título", basics, document.value("title"));
    title["required"] = true;
    title["i18n"] = document.value("title_i18n");
    QJsonObject city = field("city", "i18n", "Cidade", basics, document.value("city"));
    city["i18n"] = document.value("city_i18n");
    QJsonObject start = field("start_date", "date", "Início", basics, e.value("start_date"));
    start["required"] = true;
    QJsonObject end = field("end_date", "date", "Término", basics, e.value("end_date"));
    QJsonObject status = field("status", "select", "Situação", basics, e.value("status"));
    status["options"] = QJsonArray{QJsonObject{{"value", "planning"}, {"label", "Em planejamento"}},
                                   QJsonObject{{"value", "confirmed"}, {"label", "Confirmado"}},
                                   QJsonObject{{"value", "done"}, {"label", "Concluído"}}};
    QJsonObject owner = field("owner_user_id", "radio", "Responsável", basics,
                              QString::number(e.value("owner_user_id").toInt()));
    owner["options"] = userOptions();
    QJsonArray teamIds;
    for (const QJsonValue &id : e.value("team").toArray())
        teamIds << QString::number(id.toInt());
    QJsonObject team = field("team[]", "checkbox", "Equipe", more, teamIds);
    team["multiple"] = true;
    team["options"] = userOptions();
    QJsonObject notes = field("notes", "i18n", "Observações", more, document.value("notes"));
    notes["i18n"] = document.value("notes_i18n");
    QJsonObject budget = field("budget", "number", "Orçamento (¥)", more, "");
    budget["min"] = 0;
    budget["placeholder"] = "Ex.: 250000";
    QJsonObject guests = field("guests", "number", "Convidados", more, "");
    guests["min"] = 1;
    guests["max"] = 500;
    QJsonObject contact = field("contact_email", "email", "E-mail de contato", more, "");
    QJsonObject phone = field("contact_phone", "tel", "Telefone", more, "");
    QJsonObject meet = field("meeting_at", "datetime-local", "Reunião de preparação", more, "");
    QJsonObject brief = field("brief", "textarea", "Resumo", more, "");
    brief["max_length"] = 400;
    brief["placeholder"] = "Objetivo, público e o que levar.";
    QJsonObject transport = field("transport", "checkbox", "Transporte da empresa", more, false);
    QJsonObject plan = field("plan", "file", "Planta do local", more, QJsonValue());
    plan["accept"] = "image";
    QJsonObject code = field("access_code", "password", "Código de acesso", more, "");
    QJsonObject sign =
        field("approval_signature", "signature", "Assinatura do responsável", more, "");
    return QJsonArray{title,
                      city,
                      start,
                      end,
                      status,
                      owner,
                      team,
                      notes,
                      budget,
                      guests,
                      contact,
                      phone,
                      meet,
                      brief,
                      transport,
                      plan,
                      code,
                      sign,
                      field("id", "hidden", "", "", e.value("id"))};
}

void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QJsonArray events = eventsOf(server);
    const int id = request.queryValue(QStringLiteral("id")).toInt();
    const bool editing = request.queryValue(QStringLiteral("edit")) == u"1";
    if (request.queryValue(QStringLiteral("new")) == u"1" || id >= 1) {
        QJsonObject found;
        for (const QJsonValue &e : events)
            if (e.toObject().value("id").toInt() == id)
                found = e.toObject();
        if (id >= 1 && found.isEmpty()) {
            kSampleJson(exchange, 404, R"({"message":"Evento não encontrado."})");
            return;
        }
        if (id < 1)
            found =
                event(0, "", "", QDate::currentDate().toString(Qt::ISODate).toUtf8().constData(),
                      "", "planning", 7, QJsonObject());
        QJsonObject out{{"copy", copy()},
                        {"record", found},
                        {"can_create", true},
                        {"can_edit", found.value("can_edit").toBool(true)}};
        if (editing || id < 1)
            out["schema"] = schemaFor(found);
        kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
        return;
    }
    const QString show = request.queryValue(QStringLiteral("show"));
    int upcoming = 0;
    int past = 0;
    QJsonArray items;
    for (const QJsonValue &e : events) {
        const bool gone = isPast(e.toObject());
        (gone ? past : upcoming) += 1;
        if (show == u"all" || (show == u"past") == gone)
            items << summary(e.toObject());
    }
    QJsonObject out{
        {"copy", copy()},
        {"can_create", true},
        {"counts",
         QJsonObject{{"upcoming", upcoming}, {"past", past}, {"all", int(events.size())}}},
        {"items", items}};
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

void save(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    if (body.value("action").toString() != u"save") {
        kSampleJson(exchange, 400, R"({"message":"Ação desconhecida."})");
        return;
    }
    QJsonArray events = eventsOf(server);
    QJsonObject saved = body;
    saved.remove("action");
    int id = saved.value("id").toInt();
    qsizetype at = -1;
    int next = 0;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const int own = events[i].toObject().value("id").toInt();
        next = std::max(next, own);
        if (id >= 1 && own == id)
            at = i;
    }
    if (at >= 0 && !events[at].toObject().value("can_edit").toBool(true)) {
        kSampleJson(exchange, 403, R"({"message":"Você não pode alterar este evento."})");
        return;
    }
    if (at < 0) {
        id = next + 1;
        saved["id"] = id;
        saved["can_edit"] = true;
        saved["metrics"] = QJsonObject{{"done", 0}, {"total", 0}};
        events << saved;
    } else {
        saved["revision"] = saved.value("revision").toInt() + 1;
        saved["metrics"] = events[at].toObject().value("metrics");
        events[at] = saved;
    }
    store(server, events);
    kSampleJson(
        exchange, 200,
        QJsonDocument(QJsonObject{{"ok", true}, {"id", id}}).toJson(QJsonDocument::Compact));
}

} // namespace dadi_events_sample

namespace {
const KSampleRoute kDadiEventsPage("GET", "/api/mobile/v1/dadi_events.php",
                                   dadi_events_sample::page);
const KSampleRoute kDadiEventsSave("POST", "/api/mobile/v1/dadi_events.php",
                                   dadi_events_sample::save);
} // namespace
