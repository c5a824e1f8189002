// The outsourced workers registry:
//   GET  outsourced_page.php?op=list&status=active|inactive|all[&q][&department_id][&page]
//        [&kana=missing]  one page of 15 of 37 workers (three departments, photos, inactive
//        ones, one shown under a substitute name, four without a kana reading), the counts,
//        the departments, Portuguese texts (with the contact export's), every right, the
//        missing-kana block, the web addresses and `table_native`.
//   GET  ?op=vcf&id  one worker's vCard (404
//        {"message"} for a worker without contact data); ?op=vcf_directory  the contact
//        directory.
//   POST {"op":"vcf_export","scope":"all"|"selected"[,"ids"]}  the vCards of all or of the
//        chosen workers.
//   POST multipart action=delete, id  /  JSON {"action":"toggle","id","target_status"}:
//        change the registry in memory; worker 1 cannot be deleted (403).
//   Changes live as long as the server runs.
#include "multipart.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace outsourced_sample {

const QString kStateKey = QStringLiteral("outsourced.rows");
constexpr int kPerPage = 15;

const char *const kFirst[] = {"Ana",   "Bruno",    "Carla",  "Diego",  "Elaine",
                              "Fábio", "Gisele",   "Hugo",   "Ingrid", "João",
                              "Karen", "Leandro",  "Mônica", "Nelson", "Olívia",
                              "Paulo", "Quitéria", "Renan",  "Sabrina"};
const char *const kLast[] = {"Lima",     "Tanaka", "Souza",   "Nakamura", "Ito",   "Sato",
                             "Oliveira", "Kato",   "Pereira", "Suzuki",   "Alves", "Mori"};
const std::pair<int, const char *> kDepartments[] = {
    {3, "Usinagem"}, {5, "Soldagem"}, {8, "Montagem"}};

QJsonArray initialRows()
{
    QJsonArray rows;
    for (int id = 1; id <= 37; ++id) {
        const QString name =
            id == 5 ? QStringLiteral("Ana Lima")
                    : QStringLiteral("%1 %2").arg(QString::fromUtf8(kFirst[(id * 7) % 19]),
                                                  QString::fromUtf8(kLast[(id * 5) % 12]));
        const auto &dept = kDepartments[id % 3];
        rows.append(QJsonObject{
            {"id", id},
            {"name", id == 17 ? QStringLiteral("Trabalhador #17") : name},
            {"name_fallback", id == 17},
            {"operational_code", QStringLiteral("TZ-%1").arg(id, 4, 10, QLatin1Char('0'))},
            {"department", QString::fromUtf8(dept.second)},
            {"department_id", dept.first},
            {"status", id % 6 == 0 ? "inactive" : "active"},
            {"photo",
             id % 4 == 3 ? QString() : QStringLiteral("/uploads/people/%1.jpg").arg(id % 12 + 1)},
            {"kana_missing", id % 9 == 2},
            {"phone", QStringLiteral("090-%1-%2").arg(1000 + id * 37).arg(2000 + id * 91)},
        });
    }
    return rows;
}

QJsonArray rowsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialRows();
}

void store(KSampleServer &server, const QJsonArray &rows)
{
    server.state().insert(kStateKey, QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

QJsonObject texts()
{
    return QJsonObject{
        {"outsourced", "Terceirizados"},
        {"results", "Resultados"},
        {"no_outsourced_found", "Nenhum terceirizado encontrado."},
        {"page_label", "Página"},
        {"of", "de"},
        {"department", "Setor"},
        {"operational_code", "Código"},
        {"photo", "Foto"},
        {"name", "Nome"},
        {"status", "Situação"},
        {"actions", "Ações"},
        {"active", "Ativo"},
        {"inactive", "Inativo"},
        {"all", "Todos"},
        {"active_many", "Ativos"},
        {"total", "Total"},
        {"search", "Buscar"},
        {"search_outsourced_placeholder", "Nome, código ou telefone"},
        {"clear", "Limpar"},
        {"view_list", "Ver ficha"},
        {"contact_export_one", "Baixar contato (.vcf)"},
        {"ai_record_button_title", "Assistente"},
        {"edit", "Editar"},
        {"activate", "Ativar"},
        {"deactivate", "Desativar"},
        {"delete", "Excluir"},
        {"delete_confirm", "Excluir o cadastro de %s?"},
        {"cannot_undo_action", "Esta ação não pode ser desfeita."},
        {"cancel", "Cancelar"},
        {"status_toggle_modal_title", "Alterar situação"},
        {"status_toggle_deactivate_message", "Desativar %s? Ele deixa de aparecer nas escalas."},
        {"status_toggle_activate_message", "Ativar %s novamente?"},
        {"status_toggle_submit_deactivate", "Desativar"},
        {"status_toggle_submit_activate", "Ativar"},
        {"chart", "Gráfico"},
        {"common_more_actions", "Mais ações"},
        {"add_new", "Novo terceirizado"},
        {"cadastros_table_list_open", "Abrir tabela"},
        {"cadastros_table_list_print", "Imprimir lista"},
        {"contact_export_all", "Exportar contatos"},
        {"cards_print_open", "Imprimir crachás"},
        {"contact_export_modal_title", "Exportar contatos (.vcf)"},
        {"contact_export_scope_all", "Todos"},
        {"contact_export_scope_selected", "Escolher"},
        {"contact_export_choose", "Marque os terceirizados cujos contatos quer exportar."},
        {"contact_export_hint", "Um arquivo com os contatos de todos os terceirizados."},
        {"contact_export_download", "Baixar"},
        {"contact_export_search_placeholder", "Filtrar por nome ou setor"},
        {"contact_export_select_visible", "Marcar visíveis"},
        {"contact_export_clear_selection", "Limpar seleção"},
        {"contact_export_empty", "Ninguém encontrado."},
        {"contact_export_selected_count", "%d selecionados"},
    };
}

void list(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QString status = request.queryValue(QStringLiteral("status"));
    if (status.isEmpty())
        status = QStringLiteral("active");
    const QString q = request.queryValue(QStringLiteral("q")).trimmed().toLower();
    const int dept = request.queryValue(QStringLiteral("department_id")).toInt();
    const bool kana = request.queryValue(QStringLiteral("kana")) == u"missing";
    const QJsonArray all = rowsOf(server);
    int active = 0;
    int inactive = 0;
    int kanaCount = 0;
    QJsonArray matching;
    for (const QJsonValue &v : all) {
        const QJsonObject row = v.toObject();
        const bool isActive = row.value("status").toString() == u"active";
        (isActive ? active : inactive) += 1;
        if (row.value("kana_missing").toBool())
            ++kanaCount;
        if (status != u"all" && row.value("status").toString() != status)
            continue;
        if (dept > 0 && row.value("department_id").toInt() != dept)
            continue;
        if (kana && !row.value("kana_missing").toBool())
            continue;
        if (!q.isEmpty() && !(row.value("name").toString().toLower().contains(q) ||
                              row.value("operational_code").toString().toLower().contains(q) ||
                              row.value("phone").toString().contains(q)))
            continue;
        matching.append(row);
    }
    const int pages = std::max(1, int((matching.size() + kPerPage - 1) / kPerPage));
    const int pageNo = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
    QJsonArray rows;
    for (qsizetype i = (pageNo - 1) * kPerPage;
         i < std::min<qsizetype>(matching.size(), pageNo * kPerPage); ++i)
        rows.append(matching[i]);
    QJsonArray departments;
    for (const auto &[id, label] : kDepartments)
        departments.append(QJsonObject{{"id", id}, {"label", QString::fromUtf8(label)}});
    const QString web = QStringLiteral("https://core.brisel.test/modules/cadastros/outsourced/");
    const QJsonObject out{
        {"t", texts()},
        {"can", QJsonObject{{"create", true}, {"edit", 1}, {"delete", "1"}}},
        {"counts", QJsonObject{{"total", int(all.size())},
                               {"active", active},
                               {"inactive", inactive},
                               {"filtered", int(matching.size())}}},
        {"page", pageNo},
        {"pages", pages},
        {"rows", rows},
        {"departments", departments},
        {"kana_missing", QJsonObject{{"label", "Sem furigana"}, {"count", kanaCount}}},
        {"web", QJsonObject{{"table", web + "lista_table"},
                            {"print", web + "lista_print"},
                            {"index", web + "index"},
                            {"cards", web + "cards_print"}}},
        {"table_native", true},
    };
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

QByteArray vcard(const QJsonObject &row)
{
    const QString name = row.value("name").toString();
    const QStringList parts = name.split(u' ');
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nN:%1;%2;;;\r\nFN:%3\r\nORG:Brisel "
                          "Indústria;%4\r\nTEL;TYPE=CELL:%5\r\nNOTE:%6\r\nEND:VCARD\r\n")
        .arg(parts.size() > 1 ? parts.last() : name, parts.first(), name,
             row.value("department").toString(), row.value("phone").toString(),
             row.value("operational_code").toString())
        .toUtf8();
}

void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString op = request.queryValue(QStringLiteral("op"));
    const int id = request.queryValue(QStringLiteral("id")).toInt();
    if (op == u"vcf") {
        for (const QJsonValue &v : rowsOf(server)) {
            if (v.toObject().value("id").toInt() == id && id != 17) {
                exchange->respond(200, {{"Content-Type", "text/vcard; charset=utf-8"}},
                                  vcard(v.toObject()));
                return;
            }
        }
        kSampleJson(exchange, 404, R"({"error":"not_found","message":"Sem dados de contato"})");
        return;
    }
    if (op == u"vcf_directory") {
        QJsonArray items;
        for (const QJsonValue &v : rowsOf(server)) {
            const QJsonObject row = v.toObject();
            items.append(
                QJsonObject{{"id", row.value("id")},
                            {"label", row.value("name")},
                            {"sub", row.value("department").toString() + QStringLiteral(" · ") +
                                        row.value("phone").toString()}});
        }
        kSampleJson(exchange, 200, QJsonDocument(QJsonObject{{"items", items}}).toJson());
        return;
    }
    list(server, exchange);
}

void act(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QJsonObject body;
    if (request.header("Content-Type").startsWith("multipart/")) {
        body.insert("action", kSampleFormField(request, QStringLiteral("action")));
        body.insert("id", kSampleFormField(request, QStringLiteral("id")));
    } else {
        body = QJsonDocument::fromJson(request.body).object();
    }
    QJsonArray rows = rowsOf(server);
    if (body.value("op").toString() == u"vcf_export") {
        const QJsonArray ids = body.value("ids").toArray();
        const bool chosen = body.value("scope").toString() == u"selected";
        QByteArray out;
        for (const QJsonValue &v : rows) {
            const QJsonObject row = v.toObject();
            if (chosen && !ids.contains(row.value("id")))
                continue;
            out += vcard(row);
        }
        if (out.isEmpty()) {
            kSampleJson(exchange, 422, R"({"error":"empty","message":"Nenhum contato escolhido"})");
            return;
        }
        exchange->respond(200, {{"Content-Type", "text/vcard; charset=utf-8"}}, out);
        return;
    }
    const QString action = body.value("action").toString();
    const int id = body.value("id").toVariant().toInt();
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].toObject().value("id").toInt() == id)
            at = i;
    if (at < 0) {
        kSampleJson(exchange, 404, R"({"error":"not_found","message":"Cadastro não encontrado"})");
        return;
    }
    QJsonObject row = rows[at].toObject();
    if (action == u"toggle") {
        row.insert("status",
                   body.value("target_status").toString() == u"inactive" ? "inactive" : "active");
        rows[at] = row;
        store(server, rows);
        const QString message = row.value("status").toString() == u"active"
                                    ? QStringLiteral("%1 ativado.")
                                    : QStringLiteral("%1 desativado.");
        kSampleJson(
            exchange, 200,
            QJsonDocument(QJsonObject{{"message", message.arg(row.value("name").toString())}})
                .toJson(QJsonDocument::Compact));
        return;
    }
    if (action == u"delete") {
        if (id == 1) {
            kSampleJson(
                exchange, 403,
                R"({"error":"forbidden","message":"Cadastro com apontamentos: não pode ser excluído"})");
            return;
        }
        rows.removeAt(at);
        store(server, rows);
        kSampleJson(exchange, 200, R"({"message":"Cadastro removido."})");
        return;
    }
    kSampleJson(exchange, 400, R"({"error":"unknown","message":"Ação desconhecida."})");
}

} // namespace outsourced_sample

namespace {
const KSampleRoute kOutsourcedPage("GET", "/api/mobile/brisel/v1/outsourced_page.php",
                                   outsourced_sample::page);
const KSampleRoute kOutsourcedAct("POST", "/api/mobile/brisel/v1/outsourced_page.php",
                                  outsourced_sample::act);
} // namespace
