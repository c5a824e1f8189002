// The company's projects as the project-management page lists them.
//   GET pm_page.php?status=open|closed|all[&q=<text>]&page=<n>   one page of 25 projects of
//       the status (the company's 24 projects fit on one), searched by title and code
//       (case-insensitive), with the five stages of the board (one of them with a three-digit
//       colour, which the client shows in slate), the status choices and the total; each project is
//       a sample work order (its id opens it)
// Labels follow ui_lang (pt, jp, en).
#include "handlers/auth.h"
#include "sample_lang.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace samplepm {

// One label in the three languages of the sample server. The member order is pt, jp, en, and every
// brace list in this namespace relies on it: swapping two members would compile and silently show
// the wrong language. The pointers refer to string literals, so copying a Text is cheap and its
// contents outlive every request.
struct Text {
    const char *pt;
    const char *jp;
    const char *en;
};

// A column of the board. `key` is the stable value sent in a project's `stage` and compared by the
// status filter, while `label` is only for display and changes with the language.
struct Stage {
    const char *key;
    const char *step;
    Text label;
    // Passed on exactly as written. The table mixes spellings on purpose-neutral terms: six digits
    // with "#", six digits without it, and three digits, so a reader of the answer has to cope
    // with each form.
    const char *color;
};

// The order is the order of the board's columns, and stageOf addresses the entries by position.
// Inserting a stage in the middle shifts the projects behind it to another stage unless `spread`
// is adapted too.
const Stage kStages[] = {
    {"briefing", "1", {"Briefing", "ヒアリング", "Briefing"}, "#2563EB"},
    {"design", "2", {"Projeto", "設計", "Design"}, "7C3AED"},
    {"production", "3", {"Produção", "製作", "Production"}, "#D97706"},
    {"install", "4", {"Instalação", "据付", "Installation"}, "#FFF"},
    {"closed", "5", {"Encerrado", "完了", "Closed"}, "#16A34A"},
};

// Twelve titles serve 24 projects: project() takes the title at index % 12 and marks the second
// round with a number.
const char *const kTitles[] = {
    "Linha de solda robotizada", "Estrutura do mezanino",     "Cobertura do galpão norte",
    "Esteira de paletes",        "Cabine de pintura",         "Guarda-corpos da plataforma",
    "Suportes de bandeja",       "Tanque de água industrial", "Reforma da portaria",
    "Prensa hidráulica 80 t",    "Escada marinheiro",         "Silo de grãos",
};
// The last entry is empty, so every sixth project (index 5, 11, 17, 23) carries an empty `client`
// string. The key itself is still sent.
const char *const kClients[] = {"Acme Logistics", "Kobe Steel Works", "Nakamura Foods",
                                "Velmar Parts",   "Construtora Alfa", ""};
// Runs in step with the clients, as both are taken at index % 6. Here the empty last entry makes
// project() leave the key out instead of sending an empty string.
const char *const kPeople[] = {"Ana Lima",      "Kenji Sato",   "Luiza Prado",
                               "Tomás Ribeiro", "Carla Mendes", ""};
// The company's projects: few enough that one page holds every status, so the board's columns
// hold every project the total counts.
constexpr int kCount = 24;
// Must stay at or above kCount for the whole list to fit on one page; with 24 projects and 25 per
// page, page 1 holds them all.
constexpr int kPageSize = 25;

QString pick(KSampleLang lang, const Text &text)
{
    return kSamplePick(lang, text.pt, text.jp, text.en);
}

/// The sample work order behind project `index`: 42, 43, then 102 onwards.
int ticketOf(int index)
{
    // For example, index 2 gives 102 and the last index, 23, gives 123.
    return index == 0 ? 42 : index == 1 ? 43 : 100 + index;
}

const Stage &stageOf(int index)
{
    // Most projects are under way; a few are closed.
    static const int spread[] = {0, 1, 2, 2, 3, 1, 2, 4, 0, 2, 3, 1};
    // The table repeats after twelve projects, and its values must stay below the five entries of
    // kStages. Only position 7 holds 4, the closed stage, so of 24 projects those at index 7 and
    // 19 are closed and 22 are open.
    return kStages[spread[index % 12]];
}

// Builds one row purely from its index, so the same index gives the same project on every request
// and nothing has to be stored. Only the labels depend on `lang`; keys, code and counts do not.
QJsonObject project(KSampleLang lang, int index)
{
    const Stage &stage = stageOf(index);
    const char *const priorities[] = {"normal", "high", "normal", "urgent", "normal", "low"};
    const QString priority = QString::fromLatin1(priorities[index % 6]);
    const Text priorityText = priority == u"urgent" ? Text{"Urgente", "至急", "Urgent"}
                              : priority == u"high" ? Text{"Alta", "高", "High"}
                              : priority == u"low"  ? Text{"Baixa", "低", "Low"}
                                                    : Text{"Normal", "通常", "Normal"};
    // Low priority shares the colour of normal, and the colour for high comes without "#", like
    // one of the stage colours.
    const char *priorityColor = priority == u"urgent" ? "#DC2626"
                                : priority == u"high" ? "D97706"
                                                      : "#64748B";
    // The derived values for index 13: the title is entry 1 followed by " · 2" (13 / 12 + 1), the
    // code ends in 014 (index + 1, padded to three digits), `parts` is 91 % 13 = 0 and `media` is
    // 65 % 9 = 2.
    QJsonObject row{
        {"id", ticketOf(index)},
        {"title",
         QString::fromUtf8(kTitles[index % 12]) +
             (index >= 12 ? QStringLiteral(" · ") + QString::number(index / 12 + 1) : QString())},
        {"code", QStringLiteral("PJ-2025-%1").arg(index + 1, 3, 10, QLatin1Char('0'))},
        {"client", QString::fromUtf8(kClients[index % 6])},
        {"stage", QString::fromLatin1(stage.key)},
        {"stage_step", QString::fromLatin1(stage.step)},
        {"stage_label", pick(lang, stage.label)},
        {"stage_color", QString::fromLatin1(stage.color)},
        {"priority", priority},
        {"priority_label", pick(lang, priorityText)},
        {"priority_color", QString::fromLatin1(priorityColor)},
        {"parts", (index * 7) % 13},
        {"media", (index * 5) % 9}};
    // A few projects have nobody responsible yet (the key is left out).
    if (kPeople[index % 6][0] != '\0')
        row.insert(QStringLiteral("responsible"), QString::fromUtf8(kPeople[index % 6]));
    return row;
}

const KSampleRoute kPm(
    "GET", "/api/mobile/brisel/v1/pm_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        QString status = request.queryValue(QStringLiteral("status"));
        // A missing or unknown status counts as "open". Normalising it here also means that the
        // `web_url` built below carries one of the three known values.
        if (status != u"closed" && status != u"all")
            status = QStringLiteral("open");
        // Trimming makes a search of blanks equal to no search at all.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        QJsonArray matching;
        for (int i = 0; i < kCount; ++i) {
            const QJsonObject row = project(lang, i);
            // Compares the stage key and not its label, so the filter works the same in each
            // language.
            const bool closed = row.value(QStringLiteral("stage")).toString() == u"closed";
            if ((status == u"open" && closed) || (status == u"closed" && !closed))
                continue;
            if (!q.isEmpty() &&
                !row.value(QStringLiteral("title")).toString().contains(q, Qt::CaseInsensitive) &&
                !row.value(QStringLiteral("code")).toString().contains(q, Qt::CaseInsensitive))
                continue;
            matching.append(row);
        }
        const int total = int(matching.size());
        // Rounds up, with at least one page: 24 matches give 48 / 25 = 1, and no match gives 24 /
        // 25 = 0, raised to 1. std::clamp below needs this, since its upper bound may not be less
        // than its lower one.
        const int pages = std::max(1, (total + kPageSize - 1) / kPageSize);
        // A missing or non-numeric page converts to 0 and becomes 1; a page past the end becomes
        // the last one.
        const int page = std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, pages);
        QJsonArray items;
        // The smaller bound stops at the last match, so an empty result runs no iteration and
        // `items` stays an empty array.
        for (int i = (page - 1) * kPageSize; i < std::min(total, page * kPageSize); ++i)
            items.append(matching.at(i));
        // Lists all the stages whatever the filter, so that columns without a matching project are
        // still described.
        QJsonArray stages;
        for (const Stage &stage : kStages)
            stages.append(QJsonObject{{"key", QString::fromLatin1(stage.key)},
                                      {"label", pick(lang, stage.label)},
                                      {"color", QString::fromLatin1(stage.color)}});
        const QJsonObject answer{
            {"title", pick(lang, {"Projetos", "プロジェクト一覧", "Projects"})},
            {"labels",
             QJsonObject{
                 {"intro", pick(lang, {"Os projetos da empresa, do briefing ao encerramento",
                                       "ヒアリングから完了までの全プロジェクト",
                                       "The company's projects, from briefing to close"})}}},
            {"total", total},
            {"total_pages", pages},
            {"status_options",
             QJsonArray{
                 QJsonObject{{"key", "open"},
                             {"label", pick(lang, {"Em aberto", "進行中", "Open"})}},
                 QJsonObject{{"key", "closed"},
                             {"label", pick(lang, {"Encerrados", "完了", "Closed"})}},
                 QJsonObject{{"key", "all"}, {"label", pick(lang, {"Todos", "すべて", "All"})}}}},
            {"stages", stages},
            {"items", items},
            {"web_url", QStringLiteral("https://") + request.host() +
                            QStringLiteral("/modules/pm/projects.php?status=") + status}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace samplepm
