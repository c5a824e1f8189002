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
//   GET  ?op=form[&id]  a worker's form (or an empty one): identity, four tabs (numbered blocks
//        with a split "identity", a section with a group card, a panel tab, files), every
//        field kind, 60 city suggestions, `hidden` values, rights and Portuguese texts.
//   POST {"action":"save"|"create",["id"],"fields"}  stores the values (an e-mail without "@"
//        is refused with 422); create answers the new `id`. {"action":"transfer_to_staff","id"}
//        removes the worker (worker 1: 409).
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

/// A worker's own address from the name: "Mônica Sato" → "monica.sato@mail.test".
QString personalMail(const QString &name)
{
    QString local;
    for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower()) {
        if (c.isSpace())
            local += QLatin1Char('.');
        else if (c.unicode() < 0x80 && c.isLetterOrNumber())
            local += c;
    }
    return local + QStringLiteral("@mail.test");
}

QJsonArray initialRows()
{
    QJsonArray rows;
    for (int id = 1; id <= 37; ++id) {
        const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(kFirst[(id * 7) % 19]),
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

const QString kFormKey = QStringLiteral("outsourced.form.");

QJsonObject option(const char *value, const char *label)
{
    return QJsonObject{{"value", value}, {"label", QString::fromUtf8(label)}};
}

QJsonObject formField(const char *name, const char *kind, const char *label, QJsonValue value,
                      const char *pp = "", QJsonObject more = {})
{
    QJsonObject f{{"name", name},
                  {"kind", kind},
                  {"label", QString::fromUtf8(label)},
                  {"value", value},
                  {"pp", pp}};
    for (auto it = more.begin(); it != more.end(); ++it)
        f.insert(it.key(), it.value());
    return f;
}

QJsonArray cities()
{
    const char *const names[] = {"Hamamatsu", "Toyohashi",  "Toyota",        "Okazaki",
                                 "Nagoya",    "Kariya",     "Anjo",          "Kosai",
                                 "Iwata",     "Fukuroi",    "Kakegawa",      "Shizuoka",
                                 "Fuji",      "Numazu",     "Gifu",          "Ogaki",
                                 "Kani",      "Minokamo",   "Seki",          "Yokkaichi",
                                 "Suzuka",    "Tsu",        "Kameyama",      "Iga",
                                 "Ota",       "Isesaki",    "Oizumi",        "Kumagaya",
                                 "Honjo",     "Fukaya",     "Utsunomiya",    "Moka",
                                 "Oyama",     "Tochigi",    "Ashikaga",      "Hitachi",
                                 "Tsukuba",   "Joso",       "Koga",          "Mito",
                                 "Kawasaki",  "Yokohama",   "Atsugi",        "Ebina",
                                 "Ayase",     "Fujisawa",   "Hiratsuka",     "Odawara",
                                 "Hadano",    "Sagamihara", "Ueda",          "Matsumoto",
                                 "Nagano",    "Saku",       "Ina",           "Kosai-Shirasuka",
                                 "Hamakita",  "Tenryu",     "Kosai-Washizu", "Arai"};
    QJsonArray out;
    for (const char *n : names)
        out.append(QString::fromLatin1(n));
    return out;
}

/// The form of one worker (`id` 0: a new one), with what the server stored for it.
QJsonObject form(KSampleServer &server, int id)
{
    QJsonObject row;
    for (const QJsonValue &v : rowsOf(server))
        if (v.toObject().value("id").toInt() == id)
            row = v.toObject();
    const QJsonObject saved =
        QJsonDocument::fromJson(server.state().value(kFormKey + QString::number(id)).toByteArray())
            .object();
    const bool existing = id > 0;
    auto val = [&](const char *name, QJsonValue fallback) -> QJsonValue {
        const QJsonValue stored = saved.value(QLatin1String(name));
        return stored.isUndefined() ? (existing ? fallback : QJsonValue(QString())) : stored;
    };
    const QString name = row.value("name").toString();
    const QJsonArray photos =
        row.value("photo").toString().isEmpty()
            ? QJsonArray{}
            : QJsonArray{QJsonObject{{"url", row.value("photo")}, {"name", "foto.jpg"}}};
    const QString web = QStringLiteral("https://sample.brisel.example/modules/cadastros/"
                                       "outsourced/form?id=%1")
                            .arg(id);
    QJsonArray general{
        formField("name", "text", "Nome completo", val("name", name), "identity",
                  {{"placeholder", "Nome e sobrenome"}}),
        formField("name_kana", "text", "Nome em katakana", val("name_kana", QString()), "identity",
                  {{"help", "Como aparece no cartão de residência."}}),
        formField("email", "email", "E-mail", val("email", personalMail(name)), "contact"),
        formField("phone", "tel", "Celular", val("phone", row.value("phone")), "contact"),
        formField("city", "text", "Cidade", val("city", "Hamamatsu"), "contact",
                  {{"suggestions", cities()}}),
        formField("address", "textarea", "Endereço", val("address", "Naka-ku, Sumiyoshi 2-14-7"),
                  "contact"),
        formField("birth_date", "date", "Data de nascimento", val("birth_date", "1991-07-23"),
                  "identity"),
        formField("gender", "radios", "Sexo", val("gender", "f"), "identity",
                  {{"options", QJsonArray{option("f", "Feminino"), option("m", "Masculino"),
                                          option("x", "Não informar")}}}),
        formField("nationality", "select", "Nacionalidade", val("nationality", "BR-old"),
                  "identity",
                  {{"options", QJsonArray{option("BR", "Brasil"), option("PE", "Peru"),
                                          option("PH", "Filipinas"), option("VN", "Vietnã"),
                                          option("JP", "Japão")}}}),
    };
    QJsonArray rh{
        formField("department_id", "select", "Departamento",
                  val("department_id", QString::number(row.value("department_id").toInt())),
                  "employment",
                  {{"options", QJsonArray{option("3", "Usinagem"), option("5", "Soldagem"),
                                          option("8", "Montagem")}}}),
        formField("contract", "radios", "Contrato", val("contract", "haken"), "employment",
                  {{"options", QJsonArray{option("haken", "Haken"), option("ukeoi", "Ukeoi"),
                                          option("arubaito", "Arubaito")}}}),
        formField("admission", "date", "Admissão", val("admission", "2023-04-01"), "employment"),
        formField("code", "text", "Código operacional", row.value("operational_code"), "employment",
                  {{"readonly", true}}),
        formField("hourly", "number", "Valor por hora (¥)", val("hourly", "1450"), "pay",
                  {{"inputmode", "decimal"}}),
        formField("pay_from", "date", "Vigência", val("pay_from", "2024-05-01"), "pay"),
        formField("workdays", "checks", "Dias de trabalho",
                  val("workdays", QJsonArray{"mon", "tue", "wed", "thu", "fri"}), "schedule",
                  {{"options",
                    QJsonArray{option("mon", "Seg"), option("tue", "Ter"), option("wed", "Qua"),
                               option("thu", "Qui"), option("fri", "Sex"), option("sat", "Sáb")}}}),
        formField("start", "time", "Entrada", val("start", "8:30"), "schedule"),
        formField("end", "time", "Saída", val("end", "17:30"), "schedule"),
        formField("night", "check", "Turno noturno", val("night", ""), "schedule",
                  {{"on_value", "1"}}),
        QJsonObject{{"name", "portal_user"},
                    {"kind", "text"},
                    {"label", "Usuário do portal"},
                    {"value", val("portal_user", "ana.lima")},
                    {"section", "Acesso"},
                    {"group", "Portal do colaborador"}},
        QJsonObject{{"name", "portal_password"},
                    {"kind", "password"},
                    {"label", "Senha do portal"},
                    {"value", val("portal_password", "Brisel#2024")},
                    {"section", "Acesso"},
                    {"group", "Portal do colaborador"}},
    };
    QJsonArray docs{
        QJsonObject{{"name", "photo"},
                    {"kind", "file"},
                    {"label", "Fotos e documentos"},
                    {"section", "Documentos"},
                    {"section_sub", "Cartão de residência e contrato"},
                    {"files", existing ? photos + QJsonObject{{"url", "/uploads/docs/contrato.pdf"},
                                                              {"name", "contrato.pdf"}}
                                       : QJsonArray{}}},
        QJsonObject{{"name", "license"},
                    {"kind", "file"},
                    {"label", "Carteira de motorista"},
                    {"section", "Documentos"}},
        QJsonObject{{"name", "notes"},
                    {"kind", "textarea"},
                    {"label", "Observações"},
                    {"value", val("notes", "")},
                    {"section", "Documentos"},
                    {"placeholder", "Anotações internas"}},
    };
    QJsonObject identity{
        {"name", existing ? saved.value("name").toString(name) : QString()},
        {"photo", row.value("photo")},
        {"employment_type", existing ? "Haken" : ""},
        {"employee_code", row.value("operational_code")},
        {"qr_payload", existing ? QStringLiteral("BRISEL-OS:%1").arg(id) : QString()},
        {"linked_user", id == 5 ? QJsonValue() : QJsonValue(100 + id)}};
    return QJsonObject{
        {"identity", identity},
        {"tabs",
         QJsonArray{
             QJsonObject{{"id", "person-general"},
                         {"label", "Dados gerais"},
                         {"web_url", web},
                         {"fields", general}},
             QJsonObject{{"id", "person-rh"},
                         {"label", "RH e jornada"},
                         {"web_url", web + "#rh"},
                         {"fields", rh}},
             QJsonObject{{"id", "person-financial"},
                         {"label", "Financeiro"},
                         {"panel", true},
                         {"web_url", web + "#financial"}},
             QJsonObject{{"id", "docs"},
                         {"label", "Documentos"},
                         {"web_url", web + "#docs"},
                         {"fields", docs}},
         }},
        {"can", QJsonObject{{"edit", true}, {"create", 1}, {"transfer", "1"}, {"delete", true}}},
        {"hidden",
         QJsonObject{{"status", row.value("status").toString("active")}, {"form_token", "f3a9c1"}}},
        {"t", QJsonObject{{"add_new", "Novo terceirizado"},
                          {"ai_record_button_title", "Assistente do cadastro"},
                          {"person_record_edit_mode", "Modo de edição"},
                          {"cancel", "Cancelar"},
                          {"save", "Salvar"},
                          {"edit", "Editar"},
                          {"generate_card", "Gerar crachá"},
                          {"business_card_generate", "Cartão de visita"},
                          {"create_linked_user", "Criar usuário"},
                          {"open_linked_user", "Abrir usuário"},
                          {"person_record_more_actions", "Mais ações"},
                          {"transfer_to_staff", "Transferir para funcionários"},
                          {"transfer_to_staff_confirm_title", "Transferir para funcionários?"},
                          {"transfer_to_staff_confirm_body",
                           "O cadastro sai dos terceirizados e passa ao quadro de funcionários."},
                          {"delete", "Excluir"},
                          {"delete_confirm", "Excluir este cadastro?"},
                          {"cannot_undo_action", "Esta ação não pode ser desfeita."},
                          {"qr_identity", "QR de identificação"},
                          {"qr_manual_code", "Código"}}},
        {"web", QJsonObject{{"card_print", web + "&print=card"},
                            {"business_card", web + "&print=business"},
                            {"linked_user",
                             QStringLiteral("https://sample.brisel.example/modules/users/%1")
                                 .arg(id == 5 ? QStringLiteral("new?outsourced=5")
                                              : QString::number(100 + id))}}},
    };
}

void saveForm(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange,
              const QJsonObject &body)
{
    const QJsonObject fields = body.value("fields").toObject();
    const QString email = fields.value("email").toString();
    if (!email.isEmpty() && !email.contains(u'@')) {
        kSampleJson(exchange, 422,
                    R"({"error":"invalid","message":"E-mail inválido: falta o @."})");
        return;
    }
    QJsonArray rows = rowsOf(server);
    int id = body.value("id").toVariant().toInt();
    const bool creating = body.value("action").toString() == u"create";
    if (creating) {
        for (const QJsonValue &v : rows)
            id = std::max(id, v.toObject().value("id").toInt());
        ++id;
        rows.append(QJsonObject{
            {"id", id},
            {"name", fields.value("name").toString()},
            {"name_fallback", false},
            {"operational_code", QStringLiteral("TZ-%1").arg(id, 4, 10, QLatin1Char('0'))},
            {"department", "Usinagem"},
            {"department_id", 3},
            {"status", "active"},
            {"photo", ""},
            {"kana_missing", fields.value("name_kana").toString().isEmpty()},
            {"phone", fields.value("phone").toString()}});
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        if (row.value("id").toInt() != id)
            continue;
        if (!fields.value("name").toString().isEmpty())
            row.insert("name", fields.value("name").toString());
        rows[i] = row;
    }
    store(server, rows);
    server.state().insert(kFormKey + QString::number(id),
                          QJsonDocument(fields).toJson(QJsonDocument::Compact));
    QJsonObject answer{{"message", creating ? "Cadastro criado." : "Salvo"}};
    if (creating)
        answer.insert("id", id);
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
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
    if (op == u"form") {
        kSampleJson(exchange, 200, QJsonDocument(form(server, id)).toJson(QJsonDocument::Compact));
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
    if (action == u"save" || action == u"create") {
        saveForm(server, exchange, body);
        return;
    }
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
    if (action == u"transfer_to_staff") {
        if (id == 1) {
            kSampleJson(
                exchange, 409,
                R"({"error":"conflict","message":"Já existe um funcionário com este CPF."})");
            return;
        }
        rows.removeAt(at);
        store(server, rows);
        kSampleJson(exchange, 200, R"({"message":"Transferido para o quadro de funcionários."})");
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
