// The demo company's factory projects:
//   GET factory_list_page.php?[q=…&]status=all|open|closed[&responsible=<user>][&priority=low|
//       normal|high|urgent][&date_from=YYYY-MM-DD][&date_to=YYYY-MM-DD][&sort=code_asc|
//       updated_desc|updated_asc|due_desc|due_asc][&page=N]
//       45 projects (the company's first work orders, sample_company.h: a row's id, code,
//       step, person, parts and files are those of the work order it opens), 15 a
//       page, filtered by the code, title and client text, status, responsible person,
//       priority and the day of the last update, sorted; every tone of the tags, a client "—",
//       the people with their photos under /media/uploads/people/, the web addresses of the
//       four modes and of each project's editor on the asking host, and the labels in `t`.
// Texts follow `ui_lang` (pt, ja/jp, else English).
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sample_factory_list {

// An upper limit, not a promise: `projects` takes at most this many orders, so a company with 30
// orders lists 30.
constexpr int kCount = 45;
// Both the page count and the slice of rows shown are worked out from this, so the two agree on
// where a page ends.
constexpr int kPerPage = 15;

QString hostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

/// 0 Portuguese, 1 Japanese, 2 English.
int langOf(const KLocalHttpRequest &request)
{
    // The comparison is exact, so "PT" or a missing parameter falls through to English.
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang == u"pt")
        return 0;
    if (lang == u"ja" || lang == u"jp")
        return 1;
    return 2;
}

// One label in three languages. The texts are UTF-8 and are decoded by `pick`; the key is read as
// Latin-1, so keep it plain ASCII.
struct Text {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

// The whole table is sent with each answer as the object `t`. Its order does not reach the client,
// but keys must be unique: a repeated key would overwrite the earlier label.
const Text kTexts[] = {
    {"factory_management_menu_list", "Lista de fabricação", "製造一覧", "Manufacturing list"},
    {"project_management_index_intro",
     "Projetos da fábrica com materiais, arquivos e responsáveis.",
     "工場の案件を材料・ファイル・担当者とともに一覧します。",
     "The factory's projects with their materials, files and people responsible."},
    {"project_management_menu_list", "Projetos", "案件一覧", "Projects"},
    {"tickets_mode_kanban_menu", "Kanban", "かんばん", "Kanban"},
    {"tickets_mode_table_menu", "Tabela", "テーブル", "Table"},
    {"project_management_menu_schedule", "Cronograma", "スケジュール", "Schedule"},
    {"search", "Buscar", "検索", "Search"},
    {"project_management_search_placeholder", "Código, título ou cliente", "コード・件名・顧客",
     "Code, title or client"},
    {"status", "Situação", "状態", "Status"},
    {"all", "Todos", "すべて", "All"},
    {"ticket_status_open", "Em aberto", "未完了", "Open"},
    {"ticket_status_done", "Concluído", "完了", "Done"},
    {"responsible", "Responsável", "担当者", "Responsible"},
    {"priority", "Prioridade", "優先度", "Priority"},
    {"priority_low", "Baixa", "低", "Low"},
    {"priority_normal", "Normal", "通常", "Normal"},
    {"priority_high", "Alta", "高", "High"},
    {"priority_urgent", "Urgente", "緊急", "Urgent"},
    {"pm_period_from", "De", "開始日", "From"},
    {"pm_period_to", "Até", "終了日", "To"},
    {"pm_sort_label", "Ordenar", "並び順", "Sort"},
    {"pm_sort_code_desc", "Código (decrescente)", "コード（降順）", "Code (descending)"},
    {"pm_sort_code_asc", "Código (crescente)", "コード（昇順）", "Code (ascending)"},
    {"pm_sort_updated_desc", "Atualizado (recente)", "更新日（新しい順）", "Updated (newest)"},
    {"pm_sort_updated_asc", "Atualizado (antigo)", "更新日（古い順）", "Updated (oldest)"},
    {"pm_sort_due_desc", "Prazo (distante)", "納期（遅い順）", "Due (latest)"},
    {"pm_sort_due_asc", "Prazo (próximo)", "納期（早い順）", "Due (soonest)"},
    {"clear", "Limpar", "クリア", "Clear"},
    {"no_records", "Nenhum projeto encontrado.", "該当する案件はありません。",
     "No projects found."},
    {"tickets_table_col_id", "Código", "コード", "Code"},
    {"title", "Título", "件名", "Title"},
    {"client", "Cliente", "顧客", "Client"},
    {"ticket_materials_tab", "Materiais", "材料", "Materials"},
    {"ticket_project_files_tab", "Arquivos", "ファイル", "Files"},
    {"updated_at", "Atualizado", "更新日時", "Updated"},
    {"actions", "Ações", "操作", "Actions"},
    {"pagination", "Toque numa linha para abrir o ticket.", "行をタップするとチケットを開きます。",
     "Tap a row to open its ticket."},
    {"edit", "Editar", "編集", "Edit"},
    {"project_management_open_full_ticket", "Abrir o ticket completo", "チケットを開く",
     "Open the full ticket"},
};

// The tone of each step's tag, in the order of `KSampleOrderStep`.
const char *const kStepTones[] = {"primary", "review", "progress", "warning", "success"};

// A coloured label: `tone` goes to the client unchanged, while one of the three texts is chosen by
// `pick`.
struct Tag {
    const char *tone;
    const char *pt;
    const char *ja;
    const char *en;
};
// Indexed directly by an order's `priority`, which must therefore lie in 0 to 3. The order of
// entries has to match `kPriorityKeys`, or the filter would select rows that show another label.
const Tag kPriorities[] = {
    {"info", "Baixa", "低", "Low"},
    {"neutral", "Normal", "通常", "Normal"},
    {"warning", "Alta", "高", "High"},
    {"danger", "Urgente", "緊急", "Urgent"},
};
// The query's spelling of each priority, at the same index as its tag in `kPriorities`: 2 is
// "high" here and "High" there.
const char *const kPriorityKeys[] = {"low", "normal", "high", "urgent"};

/// The company's first work orders are the factory's projects (the work order model,
/// sample_company.h): a row names the work order it opens, with its code, step, person, parts
/// and files.
QList<KSampleWorkOrder> projects(const KSampleServer &server)
{
    return kSampleWorkOrders(server).mid(0, kCount);
}

// Handles a request in a fixed sequence: read the parameters, filter the projects while gathering
// the people, sort what is left, clamp the page number, then build rows for that page only.
// Sorting must precede slicing, and the page count needs the filtered total.
const KSampleRoute page(
    "GET", "/api/mobile/brisel/v1/factory_list_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Checked before any parameter or order is read; a refused request goes no further here.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = langOf(request);
        // The step labels take a `KSampleLang` while this file's tables go by number. Both come
        // from `lang`, so one answer never mixes languages between them.
        const KSampleLang sampleLang = lang == 0   ? KSampleLang::Pt
                                       : lang == 1 ? KSampleLang::Ja
                                                   : KSampleLang::En;
        const auto pick = [lang](const char *pt, const char *ja, const char *en) {
            return QString::fromUtf8(lang == 0 ? pt : lang == 1 ? ja : en);
        };
        const QString base = hostBase(request);
        // Trimmed so that a search of blanks alone counts as no search.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        // Only "open" and "closed" filter; "all", an empty value or an unknown word keeps both
        // kinds.
        const QString status = request.queryValue(QStringLiteral("status"));
        // Missing or non-numeric text converts to 0, which the loop below treats as "anyone".
        const int responsible = request.queryValue(QStringLiteral("responsible")).toInt();
        // Unlike the status, an unknown non-empty value is not ignored: it equals no key, so the
        // list comes back empty.
        const QString priority = request.queryValue(QStringLiteral("priority"));
        // A missing or malformed date, such as 2026-02-30, gives an invalid `QDate`, and that end
        // of the period is then left open.
        const QDate from = QDate::fromString(request.queryValue(QStringLiteral("date_from")),
                                             QStringLiteral("yyyy-MM-dd"));
        const QDate to = QDate::fromString(request.queryValue(QStringLiteral("date_to")),
                                           QStringLiteral("yyyy-MM-dd"));
        const QString sort = request.queryValue(QStringLiteral("sort"));

        QList<KSampleWorkOrder> rows;
        QList<std::pair<int, QString>> people;
        for (const KSampleWorkOrder &p : projects(server)) {
            // Must stay ahead of the filters: the choice of people has to cover all the projects,
            // or picking one person would remove the others from it. Each id is kept once, in
            // order of first appearance; ids of 0 or below are left out.
            if (p.responsibleId > 0 &&
                std::none_of(people.begin(), people.end(),
                             [&p](const auto &known) { return known.first == p.responsibleId; }))
                people.append({p.responsibleId, p.responsible});
            const bool closed = p.closed();
            if ((status == u"open" && closed) || (status == u"closed" && !closed))
                continue;
            if (responsible > 0 && p.responsibleId != responsible)
                continue;
            if (!priority.isEmpty() && priority != QLatin1String(kPriorityKeys[p.priority]))
                continue;
            // Whole days are compared and both ends are included: with `date_to` 2026-03-05, a
            // project updated that day at 23:59 stays.
            if ((from.isValid() && p.updated.date() < from) ||
                (to.isValid() && p.updated.date() > to))
                continue;
            // A row is dropped only when the code, title and client all lack the text; one match
            // is enough.
            if (!q.isEmpty() && !p.number.contains(q, Qt::CaseInsensitive) &&
                !p.title.contains(q, Qt::CaseInsensitive) &&
                !p.client.contains(q, Qt::CaseInsensitive))
                continue;
            rows.append(p);
        }
        // Stable, so projects that tie, for example on the same due date, keep their work order
        // sequence and do not jump between pages from one request to the next.
        std::stable_sort(rows.begin(), rows.end(),
                         [&sort](const KSampleWorkOrder &a, const KSampleWorkOrder &b) {
                             if (sort == u"code_asc")
                                 return a.number < b.number;
                             if (sort == u"updated_desc")
                                 return a.updated > b.updated;
                             if (sort == u"updated_asc")
                                 return a.updated < b.updated;
                             if (sort == u"due_desc")
                                 return a.due > b.due;
                             if (sort == u"due_asc")
                                 return a.due < b.due;
                             // The default, code descending, also serves a missing or unknown
                             // `sort`. Comparisons here must stay strict, since the sort requires
                             // that equal items compare false both ways.
                             return a.number > b.number;
                         });
        // Rounds up: 30 rows give 44 / 15 = 2 pages, 31 give 45 / 15 = 3. No rows would give 0, so
        // it is raised to 1, which also keeps the clamp's upper bound from falling below its lower
        // one.
        const int pages = std::max(1, int((rows.size() + kPerPage - 1) / kPerPage));
        // A missing or unreadable page reads as 0 and becomes 1; page 9 of 3 becomes 3.
        const int current =
            std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);

        QJsonArray shown;
        // With 40 rows, page 3 runs from 30 to 39, because the end is the smaller of 40 and 45.
        for (qsizetype i = qsizetype(current - 1) * kPerPage;
             i < std::min<qsizetype>(rows.size(), qsizetype(current) * kPerPage); ++i) {
            const KSampleWorkOrder &p = rows[i];
            const Tag &pr = kPriorities[p.priority];
            // The step indexes `kStepTones` directly, so a new step needs a tone at the same
            // position.
            QJsonObject row{
                {"id", p.id},
                {"code", p.number},
                {"title", p.title},
                {"client", p.client},
                {"status", QJsonObject{{"label", kSampleOrderStepLabel(p.step, sampleLang)},
                                       {"tone", kStepTones[int(p.step)]}}},
                {"priority", QJsonObject{{"label", pick(pr.pt, pr.ja, pr.en)}, {"tone", pr.tone}}},
                {"responsible", p.responsible.isEmpty() ? QStringLiteral("—") : p.responsible},
                {"parts", p.materials},
                {"media", p.files},
                {"updated_at", p.updated.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                {"edit_url",
                 base + QStringLiteral("/modules/tickets/projects/edit?id=%1").arg(p.id)},
            };
            // Without a photo the key is absent, not empty. The path carries no host, unlike
            // `edit_url`.
            if (p.photo > 0)
                row["responsible_photo"] =
                    QStringLiteral("/media/uploads/people/%1.jpg").arg(p.photo);
            shown.append(row);
        }
        QJsonArray users;
        for (const auto &[id, name] : people)
            users.append(QJsonObject{{"id", id}, {"name", name}});
        QJsonObject labels;
        for (const Text &text : kTexts)
            labels[QLatin1String(text.key)] = pick(text.pt, text.ja, text.en);
        const QString projectsWeb = base + QStringLiteral("/modules/tickets/projects");
        // `total` counts every row that passed the filters, not just those on this page, and
        // `page` is the clamped number, which may differ from the one asked for.
        const QJsonObject answer{
            {"t", labels},
            {"rows", shown},
            {"users", users},
            {"page", current},
            {"pages", pages},
            {"total", rows.size()},
            {"web",
             QJsonObject{{"list", projectsWeb},
                         {"kanban", projectsWeb + QStringLiteral("?mode=kanban")},
                         {"table", projectsWeb + QStringLiteral("?mode=table")},
                         {"schedule", base + QStringLiteral("/modules/tickets/gyoumu/schedule")}}},
        };
        // A search that finds nothing is also a 200, with empty `rows` and page 1 of 1.
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace sample_factory_list
