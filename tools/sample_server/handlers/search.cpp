// Workspace-wide search: GET search.php?q=<text>&engine=web. The page's texts come with every
// answer (Portuguese, as the demo company's server writes them); a query of two or more
// characters gets the groups whose items' titles, subtitles or scopes hold it.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

struct SearchHit {
    const char *group;
    const char *title;
    const char *subtitle;
    const char *scope;
    const char *route;
    int id;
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

QJsonObject searchLabels()
{
    return {{"title", "Busca geral"},    {"subtitle", "Tarefas, relatos, clientes e caixas Rudazo"},
            {"results", "resultados"},   {"modules", "módulos"},
            {"scope", "Onde"},           {"all", "Tudo"},
            {"empty", "Nada encontrado"}};
}

const KSampleRoute searchRoute(
    "GET", "/api/mobile/brisel/v1/search.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        const QString base =
            QStringLiteral("https://") +
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        QJsonObject answer{{"labels", searchLabels()}};
        QJsonArray groups;
        if (q.size() >= 2) {
            const QList<std::pair<QString, QString>> kinds = {{"tasks", "Tarefas"},
                                                              {"reports", "Relatos"},
                                                              {"clients", ""},
                                                              {"rudazo", "Rudazo"}};
            for (const auto &[key, label] : kinds) {
                QJsonArray items;
                for (const SearchHit &hit : kSearchHits) {
                    if (key != QLatin1String(hit.group))
                        continue;
                    const QString text = QString::fromUtf8(hit.title) + QLatin1Char(' ') +
                                         QString::fromUtf8(hit.subtitle) + QLatin1Char(' ') +
                                         QString::fromUtf8(hit.scope);
                    if (!text.contains(q, Qt::CaseInsensitive))
                        continue;
                    items.append(QJsonObject{{"title", QString::fromUtf8(hit.title)},
                                             {"subtitle", QString::fromUtf8(hit.subtitle)},
                                             {"scope", QString::fromUtf8(hit.scope)},
                                             {"route", QString::fromLatin1(hit.route)},
                                             {"id", hit.id},
                                             {"web_url", base + QLatin1String(hit.webPath)}});
                }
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
        answer["groups"] = groups;
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace
