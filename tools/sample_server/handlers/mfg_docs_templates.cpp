// The Excel templates of the demo company's manufacturing documents.
//   GET  mfg_docs_page.php?doc=inv|dn&op=templates                the active template, its scan,
//        the last draft, the sample, two earlier templates, eight placeholders, texts by ui_lang
//   GET  mfg_docs_page.php?doc=…&op=template_file&mode=preview|download|draft|sample[&id=]
//        a PDF for the preview, the workbook otherwise
//   POST {"doc":…,"action":"enable_template"|"disable_template","template_id":…}
//   POST multipart doc, action=upload_template, template_file (.xlsx; "bad.xlsx" is refused)
// A template id that is not the current one answers 422 {"code":"template_changed"}.
// bruno@velmar.test may not manage templates.
#include "handlers/mfg_docs_templates.h"
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_company.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace mfgdocs_sample {

namespace {

// Serves the template side of the two document kinds, told apart by the `dn` flag: it reports the
// template in use, switches it, takes uploads and hands out the files. What changes lives in the
// server's state under the keys built here, such as "mfg.tpl.dn.active", so the two kinds never
// share a value. Posts and uploads write the active id, and the page and list answers are derived
// from it on each request. Id 0 stands for no template, 1 to 3 for the built-in ones and 11
// upwards for uploads.
QString stateKey(bool dn, const char *what)
{
    return QStringLiteral("mfg.tpl.%1.%2").arg(dn ? "dn" : "inv", what);
}

// Gives the fixed record of a built-in template, or an empty object for any other id. Callers take
// that emptiness as "not built in", so a new case here must stay clear of the upload ids, which
// start at 11.
QJsonObject known(bool dn, int id)
{
    const QString base =
        dn ? QStringLiteral("forms/DeliveryNote") : QStringLiteral("forms/Invoice");
    switch (id) {
    case 1:
        return {{"id", 1},
                {"name", base + QStringLiteral(".v1.xlsx")},
                {"created", "2025-04-02"},
                {"layout", "A4 縦 · 明細10行"}};
    case 2:
        return {{"id", 2},
                {"name", base + QStringLiteral(".v2.xlsx")},
                {"created", "2025-11-18"},
                {"layout", "A4 縦 · 明細12行"}};
    case 3:
        return {{"id", 3},
                {"name", base + QStringLiteral(".final.xlsx")},
                {"created", "2026-06-30"},
                {"layout", "A4 縦 · 明細12行 · 印影あり"}};
    default:
        return {};
    }
}

// Falls back to 3 just when nothing was stored. A stored 0 is still a valid variant, so a disabled
// kind stays at 0 and does not jump back to 3.
int activeId(KSampleServer &server, bool dn)
{
    const QVariant held = server.state().value(stateKey(dn, "active"));
    return held.isValid() ? held.toInt() : 3;
}

// Builds the record from the active id: the built-in data where known() has it, else a record
// around the name kept by the last upload, dated with the company's today. Empty when the kind is
// disabled.
QJsonObject activeTemplate(KSampleServer &server, bool dn)
{
    const int id = activeId(server, dn);
    if (id <= 0)
        return {};
    QJsonObject active = known(dn, id);
    if (active.isEmpty())
        active = {{"id", id},
                  {"name", server.state().value(stateKey(dn, "uploaded")).toString()},
                  {"created", kSampleCompanyToday().toString(Qt::ISODate)},
                  {"layout", "A4 縦"}};
    active.insert(QStringLiteral("has_file"), true);
    // The scan is the same fixed answer for every template. Its keys mix strings with the number
    // 3, so a reader of the answer can't count on each entry being text.
    active.insert(QStringLiteral("scan"),
                  QJsonObject{{"readable", true},
                              {"keys", QJsonArray{"client_name", "bank_accont", 3, "total_amount"}},
                              {"unknown", QJsonArray{"bank_accont"}}});
    return active;
}

// Both "jp" and "ja" select Japanese; a missing or other language falls through to the Portuguese
// set at the end. The three sets have to carry the same keys, as the page gets only one of them.
QJsonObject labels(const QString &lang)
{
    if (lang == u"jp" || lang == u"ja")
        return {{"disable", "無効にする"},
                {"standard_warning", "差込項目が見つかりません"},
                {"detected", "検出した差込項目"},
                {"unknown", "不明な差込項目"},
                {"view", "PDFで見る"},
                {"download", "ダウンロード"},
                {"upload", "新しいテンプレート"},
                {"history", "履歴"},
                {"placeholders", "使える差込項目"},
                {"copy", "コピー"}};
    if (lang == u"en")
        return {{"disable", "Disable"},
                {"standard_warning", "No placeholders found: the built-in layout is used"},
                {"detected", "Detected"},
                {"unknown", "Unknown"},
                {"view", "View as PDF"},
                {"download", "Download"},
                {"upload", "Upload new"},
                {"history", "History"},
                {"placeholders", "Placeholders"},
                {"copy", "Copy"}};
    return {{"disable", "Desativar"},
            {"standard_warning", "Nenhum campo encontrado: sai o layout padrão"},
            {"detected", "Encontrados"},
            {"unknown", "Desconhecidos"},
            {"view", "Ver em PDF"},
            {"download", "Baixar"},
            {"upload", "Enviar novo"},
            {"history", "Histórico"},
            {"placeholders", "Campos disponíveis"},
            {"copy", "Copiar"}};
}

QJsonArray fields()
{
    static const char *kFields[][3] = {
        {"client_name", "顧客名", "顧客マスタ"},    {"client_address", "住所", "顧客マスタ"},
        {"invoice_number", "請求書番号", "請求書"}, {"issue_date", "請求日", "請求書"},
        {"due_date", "支払期限", "請求書"},         {"period", "対象期間", "請求書"},
        {"total_amount", "合計金額", "請求書"},     {"item_name", "品名（明細）", "納品書"},
    };
    QJsonArray out;
    for (const auto &field : kFields)
        out.append(QJsonObject{{"key", field[0]},
                               {"label", QString::fromUtf8(field[1])},
                               {"source", QString::fromUtf8(field[2])}});
    return out;
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &o)
{
    kSampleJson(exchange, status, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

QJsonObject listTemplate(KSampleServer &server, bool dn)
{
    const QJsonObject active = activeTemplate(server, dn);
    if (active.isEmpty())
        return {};
    return {{"id", active.value(QStringLiteral("id"))},
            {"name", active.value(QStringLiteral("name"))}};
}

QJsonObject templatesPage(KSampleServer &server, const KLocalHttpRequest &request, bool dn,
                          bool canManage)
{
    const QString base = dn ? QStringLiteral("DeliveryNote") : QStringLiteral("Invoice");
    return {
        {"active", activeTemplate(server, dn)},
        {"draft", QJsonObject{{"name", base + QStringLiteral(".draft.xlsx")},
                              {"created", "2026-12-10 14:02"},
                              {"message", "差込項目に未対応のものがあります"},
                              {"missing", QJsonArray{"{{bank_accont}}", "{{seal_image}}"}},
                              {"has_file", true}}},
        {"sample", QJsonObject{{"name", base + QStringLiteral(".sample.xlsx")}}},
        {"history", QJsonArray{known(dn, 2), known(dn, 1)}},
        {"fields", fields()},
        {"labels", labels(request.queryValue(QStringLiteral("ui_lang")))},
        {"can_manage", canManage},
        {"item_slots", 12},
    };
}

bool answerTemplatePost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                        const QJsonObject &body)
{
    const QString action = body.value(QStringLiteral("action")).toString();
    if (action != u"enable_template" && action != u"disable_template")
        return false;
    // Anything but "inv", a missing doc included, counts as a delivery note.
    const bool dn = body.value(QStringLiteral("doc")).toString() != u"inv";
    const int id = body.value(QStringLiteral("template_id")).toInt();
    const int active = activeId(server, dn);
    if (action == u"disable_template") {
        // The id must name the template in use, so a page loaded before a switch is refused: with
        // 2 active, disabling 3 gives 422. The `id <= 0` test is needed for a kind already
        // disabled, where a missing template_id reads as 0 and would equal the active 0.
        if (id != active || id <= 0) {
            answer(exchange, 422, {{"code", "template_changed"}, {"message", "template_changed"}});
            return true;
        }
        server.state().insert(stateKey(dn, "active"), 0);
    } else {
        // Only ids 1 to 3 can be switched on, and not the one in use. An uploaded template is
        // unknown to known(), so once it was disabled or replaced its id is refused and it comes
        // back by a new upload.
        if (known(dn, id).isEmpty() || id == active) {
            answer(exchange, 422, {{"code", "template_changed"}, {"message", "template_changed"}});
            return true;
        }
        server.state().insert(stateKey(dn, "active"), id);
    }
    answer(exchange, 200, {{"message", "保存しました"}});
    return true;
}

void answerTemplateUpload(KSampleServer &server,
                          const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    const KSamplePart *file =
        parts ? kSamplePart(*parts, QStringLiteral("template_file")) : nullptr;
    const KSamplePart *doc = parts ? kSamplePart(*parts, QStringLiteral("doc")) : nullptr;
    // The null test comes first, since a body that isn't multipart or lacks the file part leaves
    // `file` null. The extension is compared with its case, so "A.XLSX" is refused like an empty
    // file.
    if (!file || !file->fileName.endsWith(QLatin1String(".xlsx")) ||
        file->fileName == u"bad.xlsx" || file->value.isEmpty()) {
        answer(exchange, 422,
               {{"code", "invalid_template_upload"}, {"message", "invalid_template_upload"}});
        return;
    }
    const bool dn = !doc || doc->value != "inv";
    const int n = server.state().value(stateKey(dn, "count")).toInt() + 1;
    server.state().insert(stateKey(dn, "count"), n);
    // Uploads are numbered per kind: the first gets 11, the second 12. Starting above 10 keeps
    // them apart from the built-in ids, which is what makes activeTemplate read the uploaded name.
    // Only the name is kept, not the bytes.
    server.state().insert(stateKey(dn, "active"), 10 + n);
    server.state().insert(stateKey(dn, "uploaded"), QStringLiteral("forms/") + file->fileName);
    answer(exchange, 200, {{"message", "保存しました"}});
}

void answerTemplateFile(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                        const QByteArray &pdf)
{
    const QString mode = exchange->request().queryValue(QStringLiteral("mode"));
    if (mode == u"preview") {
        exchange->respond(200, {{"Content-Type", "application/pdf"}}, pdf);
        return;
    }
    // Every mode but the preview gets the same workbook from the data folder, whatever id was
    // asked for. A file that can't be opened gives an empty body, still with status 200.
    QFile file(server.dataDir() + QStringLiteral("/files/mfg_docs/invoice.xlsx"));
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    KHeaderList headers{
        {"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}};
    if (mode == u"draft")
        headers.append(std::pair<QByteArray, QByteArray>("Content-Disposition",
                                                         "attachment; filename=\"draft.xlsx\""));
    exchange->respond(200, headers, bytes);
}

} // namespace mfgdocs_sample
