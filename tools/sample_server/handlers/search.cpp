// Workspace-wide search: GET search.php?q=<text>&engine=web. The page's texts come with every
// answer; a query of two or more characters gets the groups whose items' titles, subtitles or
// scopes hold it. Texts in pt, ja or en by ui_lang, and searched as shown.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kSearchPhrases[] = {
    {"Revisar desenho da ordem 42", "指示 42 の図面確認", "Review the drawing of order 42"},
    {"Tarefas da engenharia", "設計のタスク", "Engineering tasks"},
    {"Conferir estoque do corredor C", "通路 C の在庫確認", "Check the stock of aisle C"},
    {"Concluída ontem", "昨日完了", "Done yesterday"},
    {"Treinamento de empilhadeira", "フォークリフト研修", "Forklift training"},
    {"Sala 2 · sexta-feira", "会議室 2 · 金曜日", "Room 2 · Friday"},
    {"Segurança", "安全", "Safety"},
    {"Relato de segurança na linha 2", "ライン2の安全報告", "Safety report on line 2"},
    {"Piso escorregadio perto da prensa", "プレス機の近くの床が滑りやすい",
     "Slippery floor near the press"},
    {"Relatório semanal de estoque", "週次在庫レポート", "Weekly stock report"},
    {"Semana 50", "第50週", "Week 50"},
    {"Estoque", "在庫", "Stock"},
    {"São Paulo · cliente desde 2019", "サンパウロ · 2019年からの顧客",
     "São Paulo · client since 2019"},
    {"Clientes ativos", "有効な顧客", "Active clients"},
    {"Caixa RZ-0042 · parafusos M8", "箱 RZ-0042 · M8 ボルト", "Box RZ-0042 · M8 bolts"},
    {"Corredor C, prateleira 3", "通路 C、棚 3", "Aisle C, shelf 3"},
    {"Busca geral", "全体検索", "Search"},
    {"Tarefas, relatos, clientes e caixas Rudazo", "タスク・報告・顧客・Rudazo の箱",
     "Tasks, reports, clients and Rudazo boxes"},
    {"resultados", "件", "results"},
    {"módulos", "モジュール", "modules"},
    {"Onde", "場所", "Where"},
    {"Tudo", "すべて", "Everything"},
    {"Nada encontrado", "見つかりませんでした", "Nothing found"},
    {"Tarefas", "タスク", "Tasks"},
    {"Relatos", "報告", "Reports"},
    {"Prazo {1} · {2}", "期限 {1} · {2}", "Due {1} · {2}"},
};

// One row of the fixed result table. All members are raw pointers to string literals, so the table
// can be constexpr. The three text fields hold the Portuguese wording, which is also the key for
// looking up the other languages.
struct SearchHit {
    // Has to equal one of the keys in the handler's `kinds` list; a row with some other group
    // would never be compared with the query.
    const char *group;
    const char *title;
    const char *subtitle;
    // Empty when the hit has no scope; the answer then still carries the key, with an empty text.
    const char *scope;
    const char *route;
    // Goes out unchanged next to `route`; the rows with the "web" route carry 0.
    int id;
    // Starts with a slash because it is appended directly to a base that ends in the host name.
    const char *webPath;
};

// Native hits open their screens; "web" hits open the workspace's page.
constexpr SearchHit kSearchHits[] = {
    {"tasks", "Revisar desenho da ordem 42", "Prazo 18/12 · Bruno Sato", "Tarefas da engenharia",
     "task", 3, "/modules/tasks/view.php?id=3"},
    {"tasks", "Conferir estoque do corredor C", "Concluída ontem", "", "task", 8,
     "/modules/tasks/view.php?id=8"},
    {"tasks", "Treinamento de empilhadeira", "Sala 2 · sexta-feira", "Segurança", "web", 0,
     "/modules/tasks/view.php?id=11"},
    {"reports", "Relato de segurança na linha 2", "Piso escorregadio perto da prensa", "", "report",
     5, "/modules/reports/view.php?id=5"},
    {"reports", "Relatório semanal de estoque", "Semana 50", "Estoque", "web", 0,
     "/modules/reports/weekly.php?week=50"},
    {"clients", "Acme Metais Ltda.", "São Paulo · cliente desde 2019", "", "client", 12,
     "/modules/clients/view.php?id=12"},
    {"clients", "Metalúrgica Sato", "Campinas", "Clientes ativos", "web", 0,
     "/modules/clients/view.php?id=31"},
    {"rudazo", "Caixa RZ-0042 · parafusos M8", "Corredor C, prateleira 3", "", "rudazo", 42,
     "/modules/rudazo/box.php?id=42"},
};

// Every value here is also a Portuguese entry of kSearchPhrases, and the handler translates the
// set together with the rest of the answer. A new label needs its own entry there to be shown in
// the other languages.
QJsonObject searchLabels()
{
    return {{"title", "Busca geral"},    {"subtitle", "Tarefas, relatos, clientes e caixas Rudazo"},
            {"results", "resultados"},   {"modules", "módulos"},
            {"scope", "Onde"},           {"all", "Tudo"},
            {"empty", "Nada encontrado"}};
}

// Built during static initialization with the method, path and handler; nothing else in the file
// refers to it by name.
const KSampleRoute searchRoute(
    "GET", "/api/mobile/brisel/v1/search.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Comes before the query is read, so a refused request gets no labels or groups from this
        // handler.
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        // Trimming comes before the length test, so blanks cannot make up the minimum: " a "
        // counts as one character.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        const QString base =
            QStringLiteral("https://") +
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        const KSampleLang lang = kSampleLangOf(request);
        QJsonObject answer{{"labels", searchLabels()}};
        QJsonArray groups;
        // The size is in UTF-16 units, so a single kanji is still too short. Such a query is no
        // error: it gets the labels and an empty list of groups.
        if (q.size() >= 2) {
            // The order of this list is the order of the groups in the answer, whatever the order
            // of the hit table. The first text is the group key, the second its Portuguese label.
            const QList<std::pair<QString, QString>> kinds = {{"tasks", "Tarefas"},
                                                              {"reports", "Relatos"},
                                                              {"clients", ""},
                                                              {"rudazo", "Rudazo"}};
            for (const auto &[key, label] : kinds) {
                QJsonArray items;
                // The whole table is scanned once per kind, so hits keep their table order inside
                // a group.
                for (const SearchHit &hit : kSearchHits) {
                    if (key != QLatin1String(hit.group))
                        continue;
                    // The table holds UTF-8, so the accented texts must be read with fromUtf8; the
                    // plain ASCII routes and paths can use the Latin-1 conversions.
                    const auto shown = [lang](const char *text) {
                        return kSamplePhraseIn(QString::fromUtf8(text), lang, kSearchPhrases);
                    };
                    // The three texts are matched as one, so a query may run across a boundary: in
                    // Portuguese "42 Prazo" finds the first task, whose title ends in 42 and whose
                    // subtitle begins with "Prazo". With English asked, "stock" finds one task and
                    // one report.
                    const QString text = shown(hit.title) + QLatin1Char(' ') + shown(hit.subtitle) +
                                         QLatin1Char(' ') + shown(hit.scope);
                    // Ignores case but not accents: "seguranca" does not find "Segurança".
                    if (!text.contains(q, Qt::CaseInsensitive))
                        continue;
                    items.append(QJsonObject{{"title", shown(hit.title)},
                                             {"subtitle", shown(hit.subtitle)},
                                             {"scope", shown(hit.scope)},
                                             {"route", QString::fromLatin1(hit.route)},
                                             {"id", hit.id},
                                             {"web_url", base + QLatin1String(hit.webPath)}});
                }
                // A kind without hits is left out entirely, so the client never receives a group
                // with an empty item list.
                if (items.isEmpty())
                    continue;
                QJsonObject group{{"key", key}, {"items", items}};
                // The clients group comes without a label: the program names it itself.
                if (!label.isEmpty())
                    group["label"] = label;
                if (key == u"rudazo")
                    group["icon"] = "fas fa-box-open";
                groups.append(group);
            }
        }
        // Set even when nothing was searched or found, so `groups` is an array in every answer
        // sent from here.
        answer["groups"] = groups;
        // This last pass is what translates the page labels and the group labels; the hits' own
        // texts were already translated for the search.
        kSampleJson(exchange, 200,
                    QJsonDocument(kSampleInLanguage(answer, lang, kSearchPhrases))
                        .toJson(QJsonDocument::Compact));
    });

} // namespace
