// The floor's factory: the overview (GET /api/mobile/v1/station.php?op=overview, from the data
// file dadi/factory_overview) and the production panel, /api/mobile/v1/factory_panel.php.
// GET ?tab=<tab>&q=&page=&page_size=: the tab's data file dadi/factory_<tab>, filtered by the
// search text over code, title and client; "completed" holds 47 generated orders paged by
// `page` and `page_size` (the other tabs answer all their orders). ?tab=plan&id=<id>: the
// manufacturing plan (data file dadi/factory_plan, the same for every order); ?tab=rudazo_options:
// the site steps and toolboxes. POST (form) with `action` "toggle_ticket_urgent",
// "complete_ticket_manufacturing", "reopen_ticket_planning", "complete_transit_delivery",
// "save_planning", "activate_project_manufacturing", "save_rudazo_plan" or
// "save_transit_delivery" answers ok, except for ticket 13, which is locked.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// The delivery list's leader authorisation (dadi_delivery.cpp).
bool dadiSampleLeaderAction(KSampleServer &server,
                            const std::shared_ptr<KLocalHttpExchange> &exchange,
                            const QHash<QString, QString> &fields);

namespace {

/// The panel's texts in the languages the floor answers in (codes, people's and companies'
/// names stay as written).
const KSamplePhrase kFactoryPhrases[] = {
    {"Em produção", "製作中", "In production"},
    {"Aguardando ativação", "稼働待ち", "Awaiting activation"},
    {"Planejamento", "計画", "Planning"},
    {"Revisão do projeto", "設計見直し", "Design review"},
    {"Corte", "切断", "Cutting"},
    {"Solda", "溶接", "Welding"},
    {"Pintura", "塗装", "Painting"},
    {"Serra de fita", "バンドソー", "Band saw"},
    {"Solda MIG", "MIG 溶接", "MIG welding"},
    {"Esmerilhamento", "研削", "Grinding"},
    {"Transporte", "輸送", "Transport"},
    {"Feito", "完了", "Done"},
    {"Aguardando", "待機中", "Waiting"},
    {"Pausada", "一時停止", "Paused"},
    {"Em andamento", "進行中", "In progress"},
    {"Planejada", "計画済み", "Planned"},
    {"Alterar prazo", "納期を変更", "Change due date"},
    {"Prazo da OS", "作業指示の納期", "Work order due date"},
    {"Base frame", "ベースフレーム", "Base frame"},
    {"Guarda-corpo da escada externa", "外階段の手すり", "Outdoor stair guardrail"},
    {"Suporte de aço", "鋼製ブラケット", "Steel bracket"},
    {"Escada helicoidal", "らせん階段", "Spiral staircase"},
    {"Guarda-corpo da cobertura", "屋上の手すり", "Roof guardrail"},
    {"Estrutura da marquise", "庇の骨組み", "Canopy frame"},
    {"Corrimãos do bloco C", "C 棟の手すり", "Block C handrails"},
    {"Cobertura metálica do galpão B", "B 倉庫の金属屋根", "Warehouse B metal roof"},
    {"Escada marinheiro com guarda-corpo", "背かご付きタラップ", "Caged access ladder"},
    {"Mezanino do almoxarifado", "資材倉庫の中二階", "Storeroom mezzanine"},
    {"Portão deslizante 6 m", "引き戸門扉 6 m", "Sliding gate 6 m"},
    {"Plataforma de manutenção", "保守用プラットフォーム", "Maintenance platform"},
    {"Corrimão inox da recepção", "受付のステンレス手すり", "Reception stainless handrail"},
    {"Suportes de tubulação", "配管サポート", "Pipe supports"},
    {"Grade de proteção de máquina", "機械の安全柵", "Machine guard fence"},
    {"Base para compressor", "コンプレッサー架台", "Compressor base"},
    {"Passarela metálica", "金属製通路", "Metal walkway"},
    {"Reforço de viga W200", "W200 梁の補強", "W200 beam reinforcement"},
    {"Tampa de canaleta", "側溝の蓋", "Gutter cover"},
    {"Escada de acesso", "昇降階段", "Access stair"},
    {"Guarda-corpo", "手すり", "Guardrail"},
    {"Base de máquina", "機械架台", "Machine base"},
    {"Portão basculante", "跳ね上げ門扉", "Up-and-over gate"},
    {"Mezanino", "中二階", "Mezzanine"},
    {"Cobertura", "屋根", "Roof"},
    {"Obra Sul", "南現場", "South site"},
    {"Bloco A", "A 棟", "Block A"},
    {"Portaria 2", "第2守衛所", "Gatehouse 2"},
    {"Caldeira 3", "3 号ボイラー", "Boiler 3"},
    {"Linha 4", "4 号ライン", "Line 4"},
    {"Pátio", "構内", "Yard"},
    {"Concluída", "完了", "Completed"},
    {"Enviada para transporte", "輸送へ送付", "Sent to transport"},
    {"Enviada para obra", "現場へ送付", "Sent to site"},
    {"Fábrica · Velmar Metais", "工場 · Velmar Metais", "Factory · Velmar Metais"},
    {"Estações ativas", "稼働中のステーション", "Active stations"},
    {"Aguardando início", "開始待ち", "Awaiting start"},
    {"Sem plano", "計画なし", "No plan"},
    {"Prontas p/ liberar", "リリース可能", "Ready to release"},
    {"Sistema", "システム", "System"},
    {"Iniciou a etapa", "工程を開始", "Started the step"},
    {"Replanejou a fila", "キューを再計画", "Replanned the queue"},
    {"Pausou a etapa", "工程を一時停止", "Paused the step"},
    {"Fila da semana 10 recalculada", "第10週のキューを再計算", "Week 10 queue recalculated"},
    {"3 ordens mudaram de posição.", "3 件の指示の順番が変わりました。",
     "3 orders changed position."},
    {"Aguardando chapa de 6 mm do estoque.", "在庫の 6 mm 板待ち。",
     "Waiting for 6 mm plate from stock."},
    {"Hoje {1}", "今日 {1}", "Today {1}"},
    {"Ontem {1}", "昨日 {1}", "Yesterday {1}"},
    {"Tablet da solda", "溶接のタブレット", "Welding tablet"},
    {"Tablet do corte", "切断のタブレット", "Cutting tablet"},
    {"Agendador", "スケジューラー", "Scheduler"},
    {"Caso C-2041 · Base de máquina", "案件 C-2041 · 機械架台", "Case C-2041 · Machine base"},
    {"Tempos do caso de negócio (revisão 3)", "業務案件の時間(改訂 3)",
     "Business case times (revision 3)"},
    {"Inspeção final", "最終検査", "Final inspection"},
    {"Embalagem", "梱包", "Packing"},
    {"Sem etapa", "工程なし", "No step"},
    {"Aplicar tempos do caso", "案件の時間を適用", "Apply the case's times"},
    {"Marca as etapas com tempo no caso; as outras ficam como estão.",
     "案件に時間がある工程を選択します。他の工程はそのままです。",
     "Marks the steps that have a time in the case; the others stay as they are."},
    {"Tempos aplicados", "時間を適用しました", "Times applied"},
    {"Instalação agendada", "設置予定あり", "Installation scheduled"},
    {"Aguardando planejamento", "計画待ち", "Awaiting planning"},
    {"Equipe de obra 1", "現場チーム 1", "Site crew 1"},
    {"Equipe de obra 2", "現場チーム 2", "Site crew 2"},
    {"{1} dias", "{1} 日", "{1} days"},
    {"Instalação", "設置", "Installation"},
    {"Acabamento", "仕上げ", "Finishing"},
    {"Vistoria", "検査", "Inspection"},
    {"Caixa 1 · Montagem", "工具箱 1 · 組立", "Box 1 · Assembly"},
    {"Caixa 2 · Solda", "工具箱 2 · 溶接", "Box 2 · Welding"},
    {"Caixa 3 · Fixação", "工具箱 3 · 固定", "Box 3 · Fastening"},
    {"Caixa 4 · Acabamento", "工具箱 4 · 仕上げ", "Box 4 · Finishing"},
    {"Caixa 5 · Elétrica", "工具箱 5 · 電気", "Box 5 · Electrical"},
    {"Caixa 6 · Altura", "工具箱 6 · 高所", "Box 6 · Work at height"},
    {"Caixa 7 · Medição", "工具箱 7 · 計測", "Box 7 · Measuring"},
    {"Peças longas amarradas em pallet", "長尺部品はパレットに固定",
     "Long parts strapped to a pallet"},
    {"Descarregar pelo portão 3", "3 番ゲートで荷降ろし", "Unload at gate 3"},
    {"Em rota", "配送中", "On the way"},
    {"Aguardando transportadora", "運送会社待ち", "Awaiting carrier"},
    {"Recepção Hotel Mirante", "Hotel Mirante 受付", "Hotel Mirante reception"},
};

// Both paths are matched whole and case-sensitively by the gate at the end. They are defined ahead
// of it, so they are already built when the gate object is constructed at program start.
const QString kFactoryPanelPath = QStringLiteral("/api/mobile/v1/factory_panel.php");
const QString kFactoryStationPath = QStringLiteral("/api/mobile/v1/station.php");

// Qt writes an object's keys in sorted order, not in the order they were inserted. That suits
// answers read by key; where the order itself matters, as with the site steps, the JSON is put
// together by hand.
QByteArray factoryJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Used for the "completed" tab alone, whose answer is built in code. The tabs backed by a data
// file answer with whatever that file holds.
QJsonObject factoryPermissions()
{
    return {{"edit", true}, {"approve", true}, {"logistics", true}};
}

/// The completed orders: 47 of them, newest first, in the three completion modes.
QJsonArray factoryCompleted(KSampleLang lang)
{
    // Spelt exactly as in the first column of kFactoryPhrases, the text the translation starts
    // from. A title changed here needs its row in the table changed too.
    static const char *const titles[] = {"Escada de acesso",  "Guarda-corpo", "Base de máquina",
                                         "Portão basculante", "Mezanino",     "Cobertura"};
    static const char *const clients[] = {"Acme", "Construtora Horizonte", "Hotel Mirante",
                                          "Usina Rio Claro"};
    QJsonArray items;
    // Everything in an order derives from `i`, so each request gets the same 47 orders and paging
    // stays consistent between calls. The cycles have different lengths (6 titles, 4 clients, 3
    // modes), which mixes the combinations: i = 7 gives title 1, client 3 and mode 1.
    for (int i = 0; i < 47; ++i) {
        const int mode = i % 3;
        // Runs from 28 down to 2 and starts again at 28 when i = 27; the last order, i = 46, gets
        // 28 - 19 = 9. The result is a valid day of February, the month written into both dates
        // below.
        const int day = 28 - (i % 27);
        // Ids run from 100 to 146 and refs from OS-900 down to OS-854, so no id here meets the
        // locked ticket 13. The running number is added after the title is translated, because the
        // table holds the title without it. The minutes, 10 + i % 40, stay between 10 and 49 and
        // so need no padding, unlike the day.
        items.append(QJsonObject{
            {"id", 100 + i},
            {"ref", QStringLiteral("OS-%1").arg(900 - i)},
            {"title", kSamplePhraseIn(QString::fromUtf8(titles[i % 6]), lang, kFactoryPhrases) +
                          QStringLiteral(" %1").arg(i + 1)},
            {"client", QString::fromUtf8(clients[i % 4])},
            {"end_user", i % 2 ? kSamplePick(lang, "Obra Sul", "南現場", "South site") : QString()},
            {"due", QStringLiteral("%1/02").arg(day, 2, 10, QLatin1Char('0'))},
            {"completion_label",
             kSamplePhraseIn(mode == 0   ? QStringLiteral("Concluída")
                             : mode == 1 ? QStringLiteral("Enviada para transporte")
                                         : QStringLiteral("Enviada para obra"),
                             lang, kFactoryPhrases)},
            {"completion_mode", mode == 0   ? QStringLiteral("general")
                                : mode == 1 ? QStringLiteral("transport")
                                            : QStringLiteral("rudazo")},
            {"completed_at",
             QStringLiteral("%1/02 17:%2").arg(day, 2, 10, QLatin1Char('0')).arg(10 + i % 40)},
            {"completed_by", i % 2 ? QStringLiteral("Ana Lima") : QStringLiteral("Marcos Lima")},
        });
    }
    return items;
}

/// The site steps, in the site's order (written out: a JSON object of Qt sorts its keys), and
/// the seven toolboxes of the construction sites.
QByteArray factorySiteOptions(KSampleLang lang)
{
    QJsonArray boxes;
    // Seven labels for the loop's seven rounds: a box added here needs the bound raised as well.
    // The id is i + 1, which matches the number written in the label.
    static const char *const labels[] = {
        "Caixa 1 · Montagem", "Caixa 2 · Solda",  "Caixa 3 · Fixação", "Caixa 4 · Acabamento",
        "Caixa 5 · Elétrica", "Caixa 6 · Altura", "Caixa 7 · Medição"};
    for (int i = 0; i < 7; ++i)
        boxes.append(QJsonObject{
            {"id", i + 1},
            {"label", kSamplePhraseIn(QString::fromUtf8(labels[i]), lang, kFactoryPhrases)}});
    // The steps' texts hold no quotes or backslashes: written out as they stand.
    const auto step = [lang](const char *key, const char *pt) {
        // Starting from a QByteArray makes each + a concatenation; two plain C strings can't be
        // added. One call yields a single pair without a comma, such as "install":"Installation"
        // for an English reader.
        return QByteArray("\"") + key + "\":\"" +
               kSamplePhraseIn(QString::fromUtf8(pt), lang, kFactoryPhrases).toUtf8() + '"';
    };
    // The commas between the steps are written here by hand, so a further step needs its own. The
    // boxes can go through Qt, since an array keeps its order and their labels are then escaped
    // properly.
    return "{\"ok\":true,\"steps\":{" + step("install", "Instalação") + ',' +
           step("finish", "Acabamento") + ',' + step("inspect", "Vistoria") +
           "},\"boxes\":" + QJsonDocument(boxes).toJson(QJsonDocument::Compact) + '}';
}

// Looks at the item after translation, so the search text has to be in the reader's language: in
// English "mezz" finds "Mezzanine 5", while "mezanino" finds nothing. Case is ignored but accents
// are not, so "portao" does not find "Portão".
bool factoryMatches(const QJsonObject &item, const QString &q)
{
    if (q.isEmpty())
        return true;
    // One matching field is enough. A field the item lacks reads as an empty string and can't
    // match, as the search text is not empty at this point.
    for (const char *key : {"ref", "title", "client"}) {
        if (item.value(QLatin1String(key)).toString().contains(q, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// "plan" and "rudazo_options" are answered at once in their own shape. The other tabs all build
// `page`, then share the search and paging below. Refusals also go out with status 200, so a
// client has to read "ok" rather than the status.
void factoryPanelGet(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString tab = request.queryValue(QStringLiteral("tab"));
    // Trimmed so that a search of nothing but spaces counts as empty and keeps all the orders.
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    const KSampleLang lang = kSampleAskedLang(request);
    if (tab == QLatin1String("plan")) {
        // One plan for every work order: the steps of a machine base.
        if (request.queryValue(QStringLiteral("id")).toLongLong() <= 0) {
            // A missing or non-numeric id converts to 0 and ends here together with negative ones.
            // Any positive id gets the plan, whether or not a tab lists such an order.
            kSampleJson(exchange, 200, R"({"ok":false,"message":"OS não encontrada."})");
            return;
        }
        kSampleJson(exchange, 200,
                    kSampleJsonInLanguage(
                        server.dataFile(request.host(), QStringLiteral("/dadi/factory_plan")), lang,
                        kFactoryPhrases));
        return;
    }
    if (tab == QLatin1String("rudazo_options")) {
        kSampleJson(exchange, 200, factorySiteOptions(lang));
        return;
    }
    QJsonObject page;
    if (tab == QLatin1String("completed")) {
        page = {{"ok", true},
                {"items", factoryCompleted(lang)},
                {"permissions", factoryPermissions()},
                {"texts", QJsonObject{{"previous", "previous"}, {"next", "next"}}}};
    } else {
        // The tab name becomes part of the data file's path below, so this check has to come
        // before the read. A new tab with its own data file must be added to the pattern, or it is
        // answered as unknown.
        static const QRegularExpression safe(QStringLiteral("^(live|workflow|transit|rudazo)$"));
        if (!safe.match(tab).hasMatch()) {
            kSampleJson(exchange, 200, R"({"ok":false,"error":"Aba desconhecida."})");
            return;
        }
        // Translated before the filter runs, so the search sees what the reader sees. A file that
        // does not parse gives an empty object, which ends as page 1 of 1 with no items. Other
        // keys of the file pass through to the answer.
        page = kSampleInLanguage(
            QJsonDocument::fromJson(
                server.dataFile(request.host(), QStringLiteral("/dadi/factory_") + tab))
                .object(),
            lang, kFactoryPhrases);
    }
    // Filtering comes before paging, so that the pages and the total count the matches and not the
    // whole list.
    QJsonArray kept;
    for (const QJsonValue &item : page.value(QStringLiteral("items")).toArray()) {
        if (factoryMatches(item.toObject(), q))
            kept.append(item);
    }
    // Only "completed" pages; the other tabs answer all their orders.
    const bool paged = tab == QLatin1String("completed");
    // A missing or non-numeric page_size reads as 0 and is raised to 1; 500 is cut to 100. An
    // unpaged tab takes its whole list as one page, with at least 1 so that an empty list does not
    // divide by zero on the next line.
    const int size = paged ? qBound(1, request.queryValue(QStringLiteral("page_size")).toInt(), 100)
                           : int(qMax<qsizetype>(1, kept.size()));
    // Rounds up: 47 orders at 20 a page give (47 + 19) / 20 = 3 pages. An empty result still
    // counts as one page, which also keeps the upper bound of qBound below from falling under its
    // lower one.
    const int pages = qMax(1, int((kept.size() + size - 1) / size));
    // A page outside the range moves to the nearest one: of 3 pages, 9 becomes 3, and a missing or
    // zero page becomes 1.
    const int at = paged ? qBound(1, request.queryValue(QStringLiteral("page")).toInt(), pages) : 1;
    QJsonArray shown;
    // Page 3 at 20 a page starts at index 40 and stops at the end of the list, showing 7 of the 47
    // orders.
    for (qsizetype i = qsizetype(at - 1) * size; i < kept.size() && i < qsizetype(at) * size; ++i)
        shown.append(kept.at(i));
    // Replaces the full list that `page` was built with. `at` is the page really shown, which can
    // differ from the one asked for, and the total is the number of matches over all pages.
    page.insert(QStringLiteral("items"), shown);
    page.insert(QStringLiteral("page"), at);
    page.insert(QStringLiteral("pages"), pages);
    page.insert(QStringLiteral("total"), kept.size());
    kSampleJson(exchange, 200, factoryJson(page));
}

// Nothing is stored by the actions listed here: they are checked and acknowledged, and the next
// GET lists the same orders as before.
void factoryPanelPost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QHash<QString, QString> fields = kSampleUrlEncodedFields(exchange->request().body);
    // Goes first because the leader's actions are not in the list below and would be refused as
    // unknown. A true result means the request has been dealt with, so nothing more may be sent on
    // this exchange.
    if (dadiSampleLeaderAction(server, exchange, fields))
        return;
    const QString action = fields.value(QStringLiteral("action"));
    static const QStringList known{
        QStringLiteral("toggle_ticket_urgent"),   QStringLiteral("complete_ticket_manufacturing"),
        QStringLiteral("reopen_ticket_planning"), QStringLiteral("complete_transit_delivery"),
        QStringLiteral("save_planning"),          QStringLiteral("activate_project_manufacturing"),
        QStringLiteral("save_rudazo_plan"),       QStringLiteral("save_transit_delivery")};
    // A form without an action gives an empty string, which is not in the list either and is
    // refused here.
    if (!known.contains(action)) {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Ação desconhecida."})");
        return;
    }
    // Applies to every known action, but after the name check: an unknown action on ticket 13 is
    // reported as unknown, not as locked. The id is compared as text, and a form without ticket_id
    // passes.
    if (fields.value(QStringLiteral("ticket_id")) == QLatin1String("13")) {
        kSampleJson(exchange, 200, R"({"ok":false,"message":"OS bloqueada"})");
        return;
    }
    kSampleJson(exchange, 200, R"({"ok":true})");
}

// The result says whether the request is finished: true once it has been answered or refused,
// false with nothing sent when it belongs to another handler.
const KSampleGate factoryGate([](KSampleServer &server,
                                 const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    const bool get = request.method == "GET";
    // The station path serves more than this one operation: with another `op` or method the
    // request falls through to the path check below and is left to others.
    if (request.path == kFactoryStationPath && get &&
        request.queryValue(QStringLiteral("op")) == QLatin1String("overview")) {
        if (kSampleAuthorized(server, exchange))
            kSampleJson(
                exchange, 200,
                kSampleJsonInLanguage(
                    server.dataFile(request.host(), QStringLiteral("/dadi/factory_overview")),
                    kSampleAskedLang(request), kFactoryPhrases));
        // Returned for a refused caller too, so that no other handler goes on with the request.
        return true;
    }
    if (request.path != kFactoryPanelPath)
        return false;
    // Checked before the method, so an unauthorised caller is turned away in the same manner
    // whatever the method, and the 405 below is seen by authorised callers alone.
    if (!kSampleAuthorized(server, exchange))
        return true;
    if (get)
        factoryPanelGet(server, exchange);
    else if (request.method == "POST")
        factoryPanelPost(server, exchange);
    else
        kSampleJson(exchange, 405, R"({"ok":false,"error":"Método não permitido."})");
    return true;
});

} // namespace
