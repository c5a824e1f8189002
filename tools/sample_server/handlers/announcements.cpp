// The company's announcements, as the mobile announcements page describes them:
//   GET  announcements_page.php?lite=1&translation_watch=1&scope=<all|company|individual>
//        [&read=<all|unread|read>][&q=…]   the list (the first answer says "read":"all")
//   POST announcements_page.php {"action":"mark_read","id":N}
//   GET  announcements_page.php?id=N&translation_watch=1   one announcement, in full
//   GET  announcements_page.php?id=N&attachment=1          a native attachment's bytes
// Texts are Portuguese; one announcement was written in Japanese and comes translated. Read
// marks are kept per signed-in token while the server runs.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

QByteArray announcementPdf()
{
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
           "trailer<</Root 1 0 R>>\n%%EOF\n";
}

QJsonArray announcementRecords(const QString &base)
{
    const auto rec = [&](int id, const char *title, const char *body, bool individual,
                         const char *scope, const char *created, const char *creator, int photo,
                         int readers, int audience) {
        QJsonObject r{
            {"id", id},
            {"title", QString::fromUtf8(title)},
            {"body", QString::fromUtf8(body)},
            {"individual", individual},
            {"scope_label", QString::fromUtf8(scope)},
            {"created_at", QString::fromUtf8(created)},
            {"creator", QString::fromUtf8(creator)},
            {"readers", readers},
            {"audience", audience},
            {"web_url", base + QStringLiteral("/modules/announcements/view.php?id=%1").arg(id)}};
        if (photo > 0)
            r["creator_photo"] = QStringLiteral("/uploads/people/%1.jpg").arg(photo);
        return r;
    };
    QJsonArray all;
    QJsonObject inventory =
        rec(1, "Inventário geral na sexta-feira",
            "O estoque fecha às 15h para a contagem anual.\nSepare as devoluções até quinta-feira.",
            false, "Toda a empresa", "17/12/2026 08:10", "Carla Mendes", 3, 41, 58);
    inventory["expires_at"] = "20/12/2026";
    inventory["blocks"] = QJsonArray{
        QJsonObject{{"type", "text"}, {"text", "O estoque fecha às 15h para a contagem anual."}},
        QJsonObject{{"type", "image"}, {"url", "/uploads/records/pallet.jpg"}},
        QJsonObject{{"type", "text"}, {"text", "Separe as devoluções até quinta-feira."}},
        QJsonObject{{"type", "video"}, {"url", "x"}}};
    all.append(inventory);
    QJsonObject manual = rec(7, "Novo manual de segurança", "Leia o manual antes do próximo turno.",
                             false, "Produção", "16/12/2026 17:45", "Bruno Sato", 2, 12, 30);
    manual["attachment_name"] = "manual-seguranca.pdf";
    manual["attachment_url"] = base + "/modules/announcements/file.php?id=7";
    manual["attachment_size"] = 48213;
    manual["native_attachment"] = true;
    all.append(manual);
    QJsonObject uniform = rec(9, "A partir de abril começam as novas regras de uniforme",
                              "Dúvidas com o setor administrativo.", false, "Toda a empresa",
                              "16/12/2026 09:00", "Eva Nakamura", 6, 50, 58);
    uniform["title_original"] = QStringLiteral("4月から新しい制服規定が始まります");
    uniform["body_original"] = QStringLiteral("詳細は総務部までお問い合わせください。");
    all.append(uniform);
    QJsonObject photo = rec(12, "Foto da confraternização", "Obrigado a todos pela presença!",
                            false, "Toda a empresa", "15/12/2026 19:30", "Diego Lima", 4, 33, 58);
    photo["attachment_name"] = "confraternizacao.jpg";
    photo["attachment_url"] = "/uploads/records/site.jpg";
    photo["attachment_is_image"] = true;
    all.append(photo);
    all.append(rec(14, "Seu crachá novo está pronto", "Retire na portaria com o seu documento.",
                   true, "Para você", "15/12/2026 11:12", "Recursos Humanos", 0, 1, 1));
    QJsonObject link = rec(15, "Treinamento de empilhadeira", "Inscrições até o dia 20.", false,
                           "Logística", "14/12/2026 10:00", "Bruno Sato", 2, 8, 14);
    link["attachment_name"] = "lista-de-presenca.xlsx";
    link["attachment_url"] = "";
    all.append(link);
    const char *more[][3] = {
        {"Manutenção do sistema no sábado", "O sistema fica fora do ar das 22h às 23h.", "TI"},
        {"Horário de fim de ano", "A fábrica para de 24/12 a 02/01.", "Diretoria"},
        {"Campanha de vacinação", "Enfermaria aberta das 8h às 12h na quarta.", "Saúde"},
        {"Estacionamento interditado", "Use o portão 2 até sexta.", "Facilities"},
        {"Resultado da auditoria ISO", "Nenhuma não conformidade maior.", "Qualidade"},
        {"Meta de produção batida", "Parabéns à linha 3!", "Produção"}};
    int id = 20;
    for (const auto &m : more)
        all.append(
            rec(id++, m[0], m[1], false, "Toda a empresa", "10/12/2026 08:00", m[2], 0, 20, 58));
    return all;
}

/// The read marks of one signed-in token (some announcements start read).
QSet<int> &readSet(KSampleServer &server, const QByteArray &who)
{
    static QHash<KSampleServer *, QHash<QByteArray, QSet<int>>> marks;
    QHash<QByteArray, QSet<int>> &mine = marks[&server];
    auto it = mine.find(who);
    if (it == mine.end())
        it = mine.insert(who, QSet<int>{12, 20, 21, 22, 23, 24, 25});
    return *it;
}

QJsonObject withRead(QJsonObject record, const QSet<int> &read)
{
    record["read_by_me"] = read.contains(record.value("id").toInt());
    return record;
}

QJsonObject pageLabels()
{
    return {{"empty", "Nenhum comunicado encontrado."},
            {"unread", "Novo"},
            {"expires", "Expira"},
            {"attachment", "Anexo"},
            {"created_by", "Publicado por"},
            {"readers", "Leituras"}};
}

QJsonObject pageFilters()
{
    const auto seg = [](const char *value, const char *label) {
        return QJsonObject{{"value", value}, {"label", QString::fromUtf8(label)}};
    };
    return {{"labels", QJsonObject{{"search", "Buscar comunicados"},
                                   {"scope", "Para quem"},
                                   {"read", "Leitura"}}},
            {"scope", QJsonArray{seg("", "Todos"), seg("company", "Empresa"),
                                 seg("individual", "Para você")}},
            {"read",
             QJsonArray{seg("all", "Todos"), seg("unread", "Não lidos"), seg("read", "Lidos")}}};
}

const KSampleRoute announcementsGet(
    "GET", "/api/mobile/brisel/v1/announcements_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString base =
            QStringLiteral("https://") +
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        const QSet<int> &read = readSet(server, request.header("Authorization"));
        const QJsonArray all = announcementRecords(base);
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        if (id > 0 && request.queryValue(QStringLiteral("attachment")) == u"1") {
            if (id != 7) {
                kSampleJson(exchange, 404, R"({"error":"Anexo não encontrado"})");
                return;
            }
            exchange->respond(
                200,
                {{"Content-Type", "application/pdf"},
                 {"Content-Disposition", "attachment; filename=\"manual-seguranca.pdf\""}},
                announcementPdf());
            return;
        }
        QJsonArray items;
        if (id > 0) {
            for (const QJsonValue &r : all) {
                if (r.toObject().value("id").toInt() == id)
                    items.append(withRead(r.toObject(), read));
            }
            kSampleJson(
                exchange, 200,
                QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact));
            return;
        }
        const QString scope = request.queryValue(QStringLiteral("scope"));
        QString readFilter = request.queryValue(QStringLiteral("read"));
        if (readFilter.isEmpty())
            readFilter = QStringLiteral("all");
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        for (const QJsonValue &value : all) {
            QJsonObject r = withRead(value.toObject(), read);
            const bool individual = r.value("individual").toBool();
            if ((scope == u"company" && individual) || (scope == u"individual" && !individual))
                continue;
            const bool isRead = r.value("read_by_me").toBool();
            if ((readFilter == u"unread" && isRead) || (readFilter == u"read" && !isRead))
                continue;
            if (!q.isEmpty() && !(r.value("title").toString() + r.value("body").toString())
                                     .contains(q, Qt::CaseInsensitive))
                continue;
            r.remove("blocks");
            items.append(r);
        }
        QJsonObject page{
            {"title", "Comunicados"}, {"subtitle", "Avisos da empresa e mensagens para você"},
            {"is_admin", true},       {"web_url", base + "/modules/announcements/index.php"},
            {"read", readFilter},     {"filters", pageFilters()},
            {"labels", pageLabels()}, {"items", items}};
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

const KSampleRoute announcementsPost(
    "POST", "/api/mobile/brisel/v1/announcements_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value("action").toString() != u"mark_read") {
            kSampleJson(exchange, 400, R"({"error":"Ação desconhecida"})");
            return;
        }
        readSet(server, request.header("Authorization")).insert(body.value("id").toInt());
        kSampleJson(exchange, 200, R"({"ok":true})");
    });

} // namespace
