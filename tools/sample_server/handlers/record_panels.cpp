// The record panels of the demo company (report 5's page is served with the other reports, in
// report_view.cpp): the request panelRoadmap (tags, detail with its timeline,
// sheet texts), work order 42's panelFeasibility analysis, and the material panelCatalog
// of stock item 12 narrowed by the filters sent (the tickets themselves: tickets.cpp).
//   GET  /api/mobile/v1/request_roadmap.php parte=tags&ids=…, parte=detail&id=…, parte=copy
//   GET  factory_feasibility.php?ticket_id=42   its texts in pt, ja or en by ui_lang
//   GET  stock_edit_page.php?id=12&action=catalog&source=…&symbol=…&spec=… (the rest of that
//        endpoint is the stock edit form's, in stock_edit.cpp)
// The requests' and the analysis' texts in pt, ja or en by ui_lang (the sheet texts by rr_lang).
#include "handlers/auth.h"
#include "handlers/stock_edit.h"
#include "handlers/ticket_phrases.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kRecordPanelPhrases[] = {
    {"Correção", "修正", "Fix"},
    {"No ar", "公開中", "Live"},
    {"Ponto", "勤怠", "Attendance"},
    {"Melhoria", "改善", "Upgrade"},
    {"Em desenvolvimento", "開発中", "In development"},
    {"Ficha mensal", "月次シート", "Monthly sheet"},
    {"Exportar a ficha mensal pelo celular", "スマホから月次シートをエクスポート",
     "Export the monthly sheet from the phone"},
    {"Layout pronto; a exportação em PDF está em teste nos celulares.",
     "レイアウト完了。PDF エクスポートをスマホで検証中です。",
     "Layout done; the PDF export is being tested on phones."},
    {"Pedido", "依頼済み", "Requested"},
    {"Analisado", "確認済み", "Reviewed"},
    {"Em teste", "テスト中", "Testing"},
    {"Novo", "新規", "New"},
    {"Em espera", "保留", "On hold"},
    {"Portaria", "正門", "Site gate"},
    {"Em análise", "確認中", "Under review"},
    {"Catálogo de peças", "部品カタログ", "Parts catalogue"},
    {"Desenhos em todas as peças de reposição do catálogo", "カタログのすべての交換部品に図面を",
     "Drawings on every spare part of the catalogue"},
    {"A biblioteca de desenhos está sendo ligada aos códigos do catálogo.",
     "図面ライブラリをカタログの部品番号と照合しています。",
     "The drawing library is being matched to the catalogue's part numbers."},
    {"Plano de turnos", "シフト計画", "Shift plan"},
};

// Reads the named file anew on each call, so nothing is cached between requests. A missing file,
// broken JSON or a root that is not an object all end as an empty object, and the callers cannot
// tell these cases apart: with no data, tags answers an empty by_id, detail a 404, and the
// catalogue no rows.
QJsonObject panelData(KSampleServer &server, const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/record_panels/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Translates the finished object as a whole, so the handlers put their answers together without
// thinking of the language. The short error bodies go straight to kSampleJson instead and skip the
// phrase table. A new text in the data files needs its row in that table to be translated.
void panelAnswer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &object,
                 int status = 200)
{
    kSampleJson(exchange, status,
                QJsonDocument(kSampleInLanguage(object, kSampleLangOf(exchange->request()),
                                                kRecordPanelPhrases))
                    .toJson(QJsonDocument::Compact));
}

const KSampleRoute panelRoadmap(
    "GET", "/api/mobile/v1/request_roadmap.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // On a refusal the handler leaves without writing an answer of its own and before any data
        // file is read.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QJsonObject data = panelData(server, QStringLiteral("roadmap.json"));
        const QJsonObject items = data.value(QStringLiteral("items")).toObject();
        const QString part = request.queryValue(QStringLiteral("parte"));
        if (part == u"tags") {
            QJsonObject byId;
            // The ids come as one text, such as "5, 7", and are trimmed one by one. A request
            // without ids splits into a single empty text, which is looked up like the others and
            // normally finds nothing, so the answer is ok with an empty by_id.
            for (const QString &id :
                 request.queryValue(QStringLiteral("ids")).split(QLatin1Char(','))) {
                QJsonObject item = items.value(id.trimmed()).toObject();
                // An unknown id is left out rather than refused, so one stale id does not cost the
                // caller the tags of the others. The test comes before the removals below because
                // it judges the item as stored.
                if (item.isEmpty())
                    continue;
                // These members belong to the detail answer. The removal works on a copy, so the
                // loaded data keeps them, and an id sent twice gives the same entry again.
                for (const char *key : {"title", "progress_text", "requested_at", "timeline"})
                    item.remove(QLatin1String(key));
                byId.insert(id.trimmed(), item);
            }
            panelAnswer(exchange, {{QStringLiteral("ok"), true}, {QStringLiteral("by_id"), byId}});
        } else if (part == u"detail") {
            // The id is looked up exactly as sent, without the trimming the tags get. Here an
            // unknown or missing id is an error, since there is no other item to answer with.
            const QJsonObject item =
                items.value(request.queryValue(QStringLiteral("id"))).toObject();
            if (item.isEmpty()) {
                kSampleJson(exchange, 404, R"({"ok":false,"error":"not_found"})");
                return;
            }
            panelAnswer(exchange, {{QStringLiteral("ok"), true}, {QStringLiteral("item"), item}});
        } else if (part == u"copy") {
            // rr_lang is used directly as the key of the texts. For a language the file does not
            // hold, the lookup gives an undefined value, and QJsonObject drops a member with such
            // a value, so the answer has ok but no "t".
            const QJsonObject copy = data.value(QStringLiteral("copy")).toObject();
            panelAnswer(exchange, {{QStringLiteral("ok"), true},
                                   {QStringLiteral("t"),
                                    copy.value(request.queryValue(QStringLiteral("rr_lang")))}});
        } else {
            // A missing parte ends here too, as it reads as an empty text.
            kSampleJson(exchange, 400, R"({"ok":false,"error":"bad_request"})");
        }
    });

const KSampleRoute panelFeasibility(
    "GET", "/api/mobile/brisel/v1/factory_feasibility.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // A missing or non-numeric ticket_id converts to 0 and so takes this branch as well. Other
        // work orders are no error: they get a 200 with an empty viability.
        if (exchange->request().queryValue(QStringLiteral("ticket_id")).toInt() != 42) {
            kSampleJson(exchange, 200, R"({"ok":true,"data":{"viability":""}})");
            return;
        }
        // Work order 42's texts, in the table its ticket pages share, and its days moved as
        // its page's are (its window ends on the order's due date).
        const QJsonValue told = kSampleShiftIsoDates(
            kSampleInLanguageKeeping(panelData(server, QStringLiteral("feasibility_42.json")),
                                     kSampleLangOf(exchange->request()), kTicketPhrases,
                                     {QStringLiteral("viability")}),
            kSampleOrderDaysMoved(server));
        // The date shift runs last, on the translated texts, and hands back a general JSON value,
        // while the document is built from an object.
        kSampleJson(exchange, 200, QJsonDocument(told.toObject()).toJson(QJsonDocument::Compact));
    });

// The panelCatalog filters and the row member each one narrows.
const QList<std::pair<QString, QString>> &panelFilterFields()
{
    // The order of this list is part of the behaviour, because the handler narrows the rows in
    // this order. The first text is both the request parameter and the key in "options"; the
    // second is the member of the catalogue row, as with "grade", which filters on "material".
    static const QList<std::pair<QString, QString>> fields = {
        {QStringLiteral("symbol"), QStringLiteral("symbol")},
        {QStringLiteral("spec"), QStringLiteral("spec_name")},
        {QStringLiteral("mclass"), QStringLiteral("mclass")},
        {QStringLiteral("grade"), QStringLiteral("material")},
        {QStringLiteral("size"), QStringLiteral("size_spec")},
        {QStringLiteral("thick"), QStringLiteral("thickness_spec")},
        {QStringLiteral("std"), QStringLiteral("standard_length")}};
    return fields;
}

// This route owns the path for both uses of the endpoint and tells them apart by action, so the
// authorization check here covers the stock edit form's GET too.
const KSampleRoute
    panelCatalog("GET", "/api/mobile/brisel/v1/stock_edit_page.php",
                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                     if (!kSampleAuthorized(server, exchange))
                         return;
                     const KLocalHttpRequest &request = exchange->request();
                     if (request.queryValue(QStringLiteral("action")) != u"catalog") {
                         kSampleStockEditPage(server, exchange);
                         return;
                     }
                     const QString source = request.queryValue(QStringLiteral("source"));
                     QJsonArray all;
                     // A request without source compares with an empty text and so keeps just the
                     // rows that have no source text.
                     for (const QJsonValue &row : panelData(server, QStringLiteral("catalog.json"))
                                                      .value(QStringLiteral("rows"))
                                                      .toArray()) {
                         if (row.toObject().value(QStringLiteral("source")).toString() == source)
                             all.append(row);
                     }
                     // Each filter offers the values left by the filters before it.
                     QJsonObject options;
                     QJsonArray rows = all;
                     for (const auto &[name, field] : panelFilterFields()) {
                         QJsonArray values;
                         QSet<QString> seen;
                         for (const QJsonValue &row : std::as_const(rows)) {
                             // Going through a variant turns numbers into text as well; toString()
                             // on a numeric JSON value would give an empty text, and such values
                             // would vanish from the choices. The comparison with the chosen value
                             // below must convert in the same way.
                             const QString value =
                                 row.toObject().value(field).toVariant().toString();
                             // Rows without the member offer no choice. The set removes duplicates
                             // while the array keeps the order of the file.
                             if (!value.isEmpty() && !seen.contains(value)) {
                                 seen.insert(value);
                                 values.append(value);
                             }
                         }
                         // Stored before this filter's own choice is applied, so its other values
                         // stay on offer. With rows (A, x), (A, y) and (B, z) and symbol=A, symbol
                         // still offers A and B, while spec offers x and y.
                         options.insert(name, values);
                         const QString chosen = request.queryValue(name);
                         if (chosen.isEmpty())
                             continue;
                         QJsonArray narrowed;
                         for (const QJsonValue &row : std::as_const(rows)) {
                             if (row.toObject().value(field).toVariant().toString() == chosen)
                                 narrowed.append(row);
                         }
                         // A chosen value that no row has leaves nothing, so the filters after it
                         // offer empty lists and the count is 0.
                         rows = narrowed;
                     }
                     panelAnswer(exchange, {{QStringLiteral("ok"), true},
                                            {QStringLiteral("options"), options},
                                            {QStringLiteral("rows"), rows},
                                            {QStringLiteral("count"), rows.size()}});
                 });

} // namespace
