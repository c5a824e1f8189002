// The company drive's inbox and filing log:
//   GET drive_page.php?workspace=drive&action=inbox        the inbox batches by day (one of
//       them without a date, which the client leaves out) and the drive's labels;
//   GET drive_page.php?workspace=drive&action=log&folder=<date>
//       what the automatic filing did with each file of that day: filed files and files that
//       need a person, sizes before and after (one shrunk to a quarter, one stored larger, one
//       stored as nothing), links to records made by a person and by the assistant, one without
//       a record id. An unknown day answers an empty log.
// Labels "velmar_drive_*" in pt, ja or en by ui_lang; another workspace answers 404.
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace drive_sample {

enum Lang { Pt, Ja, En };

Lang langOf(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return Ja;
    if (uiLang.startsWith(u'e'))
        return En;
    return Pt;
}

struct Text {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

const Text kLabels[] = {
    {"log_title", "Registro de arquivamento", "整理ログ", "Filing log"},
    {"log_pick", "Dia", "日付", "Day"},
    {"files", "arquivos", "件", "files"},
    {"log_files", "Arquivos", "ファイル", "Files"},
    {"log_empty", "Nenhum arquivo neste dia.", "この日のファイルはありません。",
     "No files on this day."},
    {"log_links", "Vínculos", "リンク", "Links"},
    {"kpi_filed", "Arquivado", "整理済み", "Filed"},
    {"reason_dup", "Duplicado", "重複", "Duplicate"},
    {"reason_unknown_client", "Cliente não reconhecido", "取引先不明", "Client not recognised"},
    {"st_linked", "Vinculado", "リンク済み", "Linked"},
    {"st_proposed", "Sugerido", "提案", "Suggested"},
    {"by_human", "Por uma pessoa", "担当者", "By a person"},
    {"by_ai", "Pelo assistente", "AI", "By the assistant"},
    {"ctx_new_folder", "Nova pasta", "新しいフォルダ", "New folder"},
    {"ctx_new_folder_prompt", "Nome da pasta", "フォルダ名", "Folder name"},
    {"ctx_rename", "Renomear", "名前を変更", "Rename"},
    {"ctx_rename_prompt", "Novo nome", "新しい名前", "New name"},
};

QJsonObject labels(Lang lang)
{
    QJsonObject out;
    for (const Text &text : kLabels)
        out.insert(QStringLiteral("velmar_drive_") + QLatin1String(text.key),
                   QString::fromUtf8(lang == Ja   ? text.ja
                                     : lang == En ? text.en
                                                  : text.pt));
    return out;
}

QJsonObject link(const char *label, const char *tool, const char *type, const QJsonValue &id,
                 const char *status, const char *by, const char *at)
{
    QJsonObject out{{"target_label", label}, {"tool_name", tool}, {"target_type", type},
                    {"status", status},      {"decided_by", by},  {"created_at", at}};
    if (!id.isNull())
        out.insert("target_id", id);
    return out;
}

QJsonArray files(const QString &folder)
{
    if (folder == QLatin1String("2024-05-01")) {
        return QJsonArray{
            QJsonObject{{"original_name", "scan_0001.pdf"},
                        {"dest_rel_path", "Clientes/Acme/Notas"},
                        {"final_name", "2024-05-01 Nota fiscal 1182.pdf"},
                        {"status", "filed"},
                        {"ai_doc_class", "invoice"},
                        {"original_bytes", 1000000},
                        {"stored_bytes", 250000},
                        {"links", QJsonArray{link("Acme Ltda.", "client_match", "client", 42,
                                                  "linked", "ai", "2024-05-01 09:12"),
                                             link("", "order_match", "order", QJsonValue(),
                                                  "proposed", "human", "2024-05-01 09:40")}}},
            QJsonObject{{"original_name", "IMG_2231.jpg"},
                        {"dest_rel_path", "Obras/Galpão 3"},
                        {"final_name", ""},
                        {"status", "filed"},
                        {"ai_doc_class", "photo"},
                        {"original_bytes", 524288},
                        {"stored_bytes", 600000}},
            QJsonObject{{"original_name", "contrato (1).pdf"},
                        {"dest_rel_path", ""},
                        {"final_name", ""},
                        {"status", "needs_review"},
                        {"review_reason", "dup"},
                        {"original_bytes", 2048},
                        {"stored_bytes", 0}},
            QJsonObject{{"original_name", "recibo.heic"},
                        {"status", "needs_review"},
                        {"review_reason", "unknown_client"},
                        {"original_bytes", 0}},
        };
    }
    if (folder == QLatin1String("2024-04-30")) {
        return QJsonArray{QJsonObject{{"original_name", "pedido_778.xlsx"},
                                      {"dest_rel_path", "Clientes/Norte/Pedidos"},
                                      {"final_name", "Pedido 778.xlsx"},
                                      {"status", "filed"},
                                      {"ai_doc_class", "order"},
                                      {"original_bytes", 48213},
                                      {"stored_bytes", 20110}}};
    }
    return {};
}

void serve(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const Lang lang = langOf(request.queryValue(QStringLiteral("ui_lang")));
    const QString workspace = request.queryValue(QStringLiteral("workspace"));
    const QString action = request.queryValue(QStringLiteral("action"));
    if (workspace != QLatin1String("drive")) {
        kSampleJson(exchange, 404, R"({"error":"workspace"})");
        return;
    }
    if (action == QLatin1String("inbox")) {
        const QJsonArray batches{
            QJsonObject{{"date", "2024-05-01"}, {"files", 12}},
            QJsonObject{{"date", "2024-04-30"}, {"files", 3}},
            QJsonObject{{"files", 1}},
            QJsonObject{{"date", "2024-04-29"}, {"files", 0}},
        };
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"schema", "brisel-drive/1"},
                                              {"batches", batches},
                                              {"labels", labels(lang)}})
                        .toJson(QJsonDocument::Compact));
        return;
    }
    if (action == QLatin1String("log")) {
        const QString folder = request.queryValue(QStringLiteral("folder"));
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"schema", "brisel-drive/1"},
                                              {"folder", folder},
                                              {"files", files(folder)}})
                        .toJson(QJsonDocument::Compact));
        return;
    }
    kSampleJson(exchange, 400, R"({"error":"action"})");
}

} // namespace drive_sample

namespace {
const KSampleRoute kDriveRoute("GET", "/api/mobile/brisel/v1/drive_page.php", drive_sample::serve);
} // namespace
