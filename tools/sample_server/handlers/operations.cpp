// The demo company's operations cases:
//   GET  operations_page.php?view=…&hide_closed=0|1&page=N[&per_page=20|50|100][&sort_by=…&
//        sort_dir=asc|desc][&status=all|<status>|flow:<key>][&client=all|<id>][&product_no=…]
//        [&title_q=…][&client_no=…][&month=YYYY-MM]
//        60 cases (types, flow tags of every tone, fixed tags, progress, the dialog's detail and
//        a route to the tickets' work orders 42 and beyond), filtered, sorted and paged; five
//        board buckets (the last one always empty), the status and client options, the month
//        with its 42 calendar cells and the schedule with each case's steps.
// Texts follow `ui_lang` (pt, ja/jp, else English). Web addresses point at the asking host.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sample_operations {

// Sixty divides evenly by 3, 5 and 6, so the remainders taken in cases() spread without gaps: ten
// cases per flow, twelve per client, twenty per type. The same number goes out as the `orders`
// count, whatever the filters leave over.
constexpr int kCount = 60;

QString hostBase(const KLocalHttpRequest &request)
{
    // The port is dropped by keeping the text before the first colon, and the scheme is https
    // whatever the request came in on.
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

/// 0 Portuguese, 1 Japanese, 2 English.
int langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    // The comparison is exact, so `PT` or `pt-BR` does not match and ends up as English.
    if (lang == u"pt")
        return 0;
    if (lang == u"ja" || lang == u"jp")
        return 1;
    return 2;
}

QString pick(int lang, const char *pt, const char *ja, const char *en)
{
    // Any number other than 0 and 1 gives the English text. The tables hold UTF-8 bytes, so
    // decoding them as Latin-1 would garble the Japanese and the accented Portuguese.
    return QString::fromUtf8(lang == 0 ? pt : lang == 1 ? ja : en);
}

// One text in the three languages. What `key` holds depends on the table: a JSON name in kLabels,
// a colour in kTypes, a wire value in kPriorities. Some tables leave it empty because only the
// texts are read there.
struct Text {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
};

// Each key becomes a member of the `labels` object in the answer, so renaming one changes what the
// receiver has to look up. Keys must be unique, since inserting a key twice into a QJsonObject
// keeps the later text.
const Text kLabels[] = {
    {"title", "Operações", "業務", "Operations"},
    {"subtitle", "Casos da fábrica por etapa, cliente e prazo", "工場の案件（工程・顧客・納期）",
     "Factory cases by stage, client and due date"},
    {"create", "Novo caso", "新規案件", "New case"},
    {"graph", "Gráfico", "グラフ", "Chart"},
    {"print", "Imprimir", "印刷", "Print"},
    {"board", "Quadro", "ボード", "Board"},
    {"list", "Lista", "一覧", "List"},
    {"calendar", "Calendário", "カレンダー", "Calendar"},
    {"schedule", "Cronograma", "工程表", "Schedule"},
    {"orders", "Pedidos", "受注", "Orders"},
    {"tasks", "Tarefas", "タスク", "Tasks"},
    {"filters", "Filtros", "絞り込み", "Filters"},
    {"search", "Buscar", "検索", "Search"},
    {"reset", "Limpar", "リセット", "Reset"},
    {"product_no", "Nº do produto", "製品番号", "Product no."},
    {"title_q", "Título", "件名", "Title"},
    {"client_no", "Nº do cliente", "顧客番号", "Client no."},
    {"status", "Situação", "状況", "Status"},
    {"client", "Cliente", "顧客", "Client"},
    {"results", "resultados", "件", "results"},
    {"hide_on", "Ocultando encerrados", "完了を非表示中", "Hiding closed"},
    {"hide_off", "Ocultar encerrados", "完了を隠す", "Hide closed"},
    {"page", "Página", "ページ", "Page"},
    {"previous", "Anterior", "前へ", "Previous"},
    {"next", "Próxima", "次へ", "Next"},
    {"empty", "Nenhum caso encontrado", "案件がありません", "No cases found"},
    {"priority", "Prioridade", "優先度", "Priority"},
    {"number", "Número", "番号", "Number"},
    {"demand", "Demanda", "案件内容", "Demand"},
    {"customer", "Cliente", "顧客", "Customer"},
    {"due", "Prazo", "納期", "Due"},
    {"delivered", "Entregue", "納品日", "Delivered"},
    {"progress", "Progresso", "進捗", "Progress"},
    {"details", "Detalhes", "詳細", "Details"},
    {"close", "Fechar", "閉じる", "Close"},
    {"open", "Abrir", "開く", "Open"},
    {"calendar_desc", "Casos pelo prazo de cada dia", "納期ごとの案件", "Cases by their due day"},
    {"calendar_empty", "Sem casos", "案件なし", "No cases"},
    {"schedule_desc", "Etapas de cada caso no mês", "今月の各案件の工程",
     "Each case's steps this month"},
};

// `key` is what the status filter and the board compare against; `tone` is a style name passed on
// as it is, separate from the hex colours in kFlowColors.
struct Flow {
    const char *key;
    const char *tone;
    const char *pt;
    const char *ja;
    const char *en;
};

// The position is the flow number stored in Case, so the order matters in several places.
// kFlowColors and kShortStages are parallel to it, index 3 is treated as finished in cases() and
// row(), and the board takes the first five entries.
const Flow kFlows[] = {
    {"received", "primary", "Recebido", "受付", "Received"},
    {"design", "info", "Projeto", "設計", "Design"},
    {"production", "warning", "Produção", "製造", "Production"},
    {"done", "success", "Concluído", "完了", "Done"},
    {"blocked", "danger", "Bloqueado", "保留", "Blocked"},
    {"archived", "secondary", "Arquivado", "保管", "Archived"},
};

struct Client {
    const char *id;
    const char *name;
};

// cases() picks an entry with i % 5, so the table must keep at least five. The `id` is matched by
// the `client` filter, while the CL number in a row comes from the position: index 0 gives CL-001.
const Client kClients[] = {
    {"c1", "Metalúrgica Andrade"}, {"c2", "Toyohashi Parts"},   {"c3", "Ribeiro & Filhos"},
    {"c4", "Kanto Kogyo"},         {"c5", "Usinagem Paulista"},
};

// Here `key` carries the accent colour, which row() sends unchanged as the type's `accent`.
const Text kTypes[] = {
    {"#2563eb", "Fabricação", "製作", "Fabrication"},
    {"#a855f7", "Reparo", "修理", "Repair"},
    {"dc3545", "Urgente", "特急", "Rush"},
};

// Only the texts are read, as the case title. Five entries are needed because cases() computes the
// index modulo 5.
const Text kDemands[] = {
    {"", "Suporte soldado para esteira", "コンベア用溶接ブラケット", "Welded conveyor bracket"},
    {"", "Eixo usinado 40 mm", "40mm 加工シャフト", "Machined 40 mm shaft"},
    {"", "Painel de aço inox", "ステンレスパネル", "Stainless steel panel"},
    {"", "Flange de bomba", "ポンプ用フランジ", "Pump flange"},
    {"", "Gabarito de montagem", "組立治具", "Assembly jig"},
};

// The keys are sent in each row as `priority`, and the sort below ranks rows by comparing with the
// same words, so both places must change together.
const Text kPriorities[] = {
    {"high", "Alta", "高", "High"},
    {"medium", "Média", "中", "Medium"},
    {"low", "Baixa", "低", "Low"},
};

/// The status colours of the flows, as the board's buckets and the calendar show them.
const char *const kFlowColors[] = {"#2563eb", "#0891b2", "#d97706",
                                   "#198754", "#dc3545", "#6c757d"};

/// Short stage names, for the calendar and the schedule.
const Text kShortStages[] = {
    {"", "Receb.", "受付", "Recv."}, {"", "Proj.", "設計", "Design"},
    {"", "Prod.", "製造", "Prod."},  {"", "Concl.", "完了", "Done"},
    {"", "Bloq.", "保留", "Hold"},   {"", "Arq.", "保管", "Arch."},
};

// One generated case before translation. `flow`, `client`, `type`, `demand` and `priority` are
// indexes into the tables above and are used without a range check, so cases() has to keep them
// inside the table sizes.
struct Case {
    int id;
    int flow;
    int client;
    int type;
    int demand;
    int priority;
    QDate created;
    QDate due;
    // Completed steps out of `total`; cases() keeps it between 0 and `total`.
    int done;
    int total;
};

// Builds the list from arithmetic on i alone, without randomness or a clock, so every request sees
// identical cases and paging stays consistent between calls. For i = 1 it gives id 101, flow 1,
// client 1, demand 2, priority 2, created 2026-11-28, due 2026-12-07 and 2 of 4 steps done.
QList<Case> cases()
{
    QList<Case> out;
    // The dates are laid around this fixed day, which lies before the handler's fixed `today`, so
    // some due dates are past and others are still to come.
    const QDate base(2026, 12, 1);
    for (int i = 1; i <= kCount; ++i) {
        Case c;
        c.id = 100 + i;
        c.flow = i % 6;
        c.client = i % 5;
        c.type = i % 3;
        c.demand = (i * 7) % 5;
        c.priority = (i * 5) % 3;
        // Goes back 0 to 39 days, so the earliest possible creation day is 2026-10-23 and none is
        // later than the base day.
        c.created = base.addDays(-((i * 3) % 40));
        // The remainder runs from 0 to 44, which puts due dates between 2026-11-26 and 2027-01-09.
        // They therefore touch three months, and the neighbours of December have something to
        // show.
        c.due = base.addDays((i * 11) % 45 - 5);
        c.total = 3 + i % 5;
        // Flow 3 is the finished one and must show full progress. For the others the modulo by
        // total + 1 allows every value from 0 up to and including the total.
        c.done = c.flow == 3 ? c.total : (i * 2) % (c.total + 1);
        out.append(c);
    }
    return out;
}

// Turns a Case into the complete JSON row with its texts already in the request's language. The
// handler filters, sorts and groups by reading fields back out of this object, so `title`, `code`,
// `flow.key`, `due`, `created`, `priority` and `progress` are inputs to later steps as well as
// output.
QJsonObject row(const Case &c, int lang, const QString &base, const QDate &today)
{
    const Flow &flow = kFlows[c.flow];
    const Text &type = kTypes[c.type];
    const Text &prio = kPriorities[c.priority];
    // Pads the id to four digits, so 101 becomes OP-0101. The `product_no` filter searches in this
    // string.
    const QString code = QStringLiteral("OP-%1").arg(c.id, 4, 10, QLatin1Char('0'));
    const QString title =
        pick(lang, kDemands[c.demand].pt, kDemands[c.demand].ja, kDemands[c.demand].en);
    // Integer division rounds down, so 2 of 7 gives 28. The check for zero guards the division,
    // although cases() never produces a total below 3.
    const int percent = c.total ? c.done * 100 / c.total : 0;
    // A case due on `today` itself is not overdue yet, and flow 3 is exempt however old its due
    // date is.
    const bool overdue = c.due < today && c.flow != 3;
    // Work orders 42 and up exist in the tickets sample.
    const int ticket = 42 + (c.id - 101);
    QJsonObject progress{{"percent", percent}, {"completed_count", c.done}, {"total", c.total}};
    // The list has three entries for every case, while `total` runs from 3 to 7. A step counts as
    // done when its index is below c.done, so a case with 5 of 7 done shows all three as finished.
    QJsonArray steps;
    const Text stepNames[] = {{"", "Projeto", "設計", "Design"},
                              {"", "Usinagem", "加工", "Machining"},
                              {"", "Montagem", "組立", "Assembly"}};
    for (int s = 0; s < 3; ++s)
        steps.append(
            QJsonObject{{"label", pick(lang, stepNames[s].pt, stepNames[s].ja, stepNames[s].en)},
                        {"done", s < c.done}});
    // Remainders of the id switch optional parts on and off, so the list contains rows with and
    // without them. Id 140 is divisible by 4, 5 and 7 and so has `show_status` set, a fixed tag
    // and an empty `secondary`. `delivered` is filled for flow 3 only, with the day before the due
    // date.
    return QJsonObject{
        {"id", c.id},
        {"code", code},
        {"type", QJsonObject{{"label", pick(lang, type.pt, type.ja, type.en)},
                             {"accent", QString::fromLatin1(type.key)}}},
        {"flow", QJsonObject{{"label", pick(lang, flow.pt, flow.ja, flow.en)},
                             {"tone", QString::fromLatin1(flow.tone)},
                             {"key", QString::fromLatin1(flow.key)}}},
        {"show_status", c.id % 4 == 0},
        {"status", pick(lang, flow.pt, flow.ja, flow.en)},
        {"fixed", c.id % 7 == 0 ? pick(lang, "Fixo", "固定", "Fixed") : QString()},
        {"title", title},
        {"secondary", c.id % 5 == 0 ? QString() : title + QStringLiteral(" · ") + code},
        {"owner", QString::fromUtf8(c.id % 2 ? "Ana Lima" : "Kenji Sato")},
        {"created", c.created.toString(Qt::ISODate)},
        {"due", c.due.toString(Qt::ISODate)},
        {"due_state", overdue ? "overdue" : "ok"},
        {"delivered", c.flow == 3 ? c.due.addDays(-1).toString(Qt::ISODate) : QString()},
        {"number", c.id},
        {"customer", QString::fromUtf8(kClients[c.client].name)},
        {"client_no", QStringLiteral("CL-%1").arg(c.client + 1, 3, 10, QLatin1Char('0'))},
        {"priority", QString::fromLatin1(prio.key)},
        {"priority_label", pick(lang, prio.pt, prio.ja, prio.en)},
        {"stage", QJsonObject{{"label", pick(lang, flow.pt, flow.ja, flow.en)},
                              {"short", pick(lang, kShortStages[c.flow].pt, kShortStages[c.flow].ja,
                                             kShortStages[c.flow].en)},
                              {"accent", QString::fromLatin1(kFlowColors[c.flow])}}},
        {"status_theme", QJsonObject{{"text", QString::fromLatin1(kFlowColors[c.flow])}}},
        {"progress", progress},
        {"steps", steps},
        {"detail",
         QJsonObject{{"title", code + QStringLiteral(" · ") + title},
                     {"ticket_code", code},
                     {"stage_label", pick(lang, flow.pt, flow.ja, flow.en)},
                     {"status_label", pick(lang, flow.pt, flow.ja, flow.en)},
                     {"priority_label", pick(lang, prio.pt, prio.ja, prio.en)},
                     {"responsible", QString::fromUtf8(c.id % 2 ? "Ana Lima" : "Kenji Sato")},
                     {"due_date", c.due.toString(Qt::ISODate)},
                     {"updated_at", c.created.addDays(2).toString(Qt::ISODate)},
                     {"department", pick(lang, "Produção", "製造部", "Production")},
                     {"description", title}}},
        {"route", QJsonObject{{"route", "ticket"},
                              {"id", QString::number(ticket)},
                              {"web_url", base + QStringLiteral("/modules/tickets/v2/view?id=") +
                                              QString::number(ticket)}}},
    };
}

// The route is a namespace-scope object, so it is constructed along with the program's other
// static objects. The handler captures nothing and rebuilds the cases on each call, so no state
// carries over between requests.
const KSampleRoute operationsPage(
    "GET", "/api/mobile/brisel/v1/operations_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // The check comes first, so a refused request returns before any parameter is read or any
        // row is built.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = langOf(request);
        const QString base = hostBase(request);
        const auto value = [&request](const char *key) {
            return request.queryValue(QString::fromLatin1(key));
        };
        // The view is only echoed in the answer. List, board, calendar and schedule are built
        // every time, so it selects nothing here.
        const QString view = value("view");
        const bool hideClosed = value("hide_closed") == u"1";
        // toInt() gives 0 for missing or unreadable text, which fails the test below and becomes
        // 20 like any other size that is not offered.
        int perPage = value("per_page").toInt();
        if (perPage != 20 && perPage != 50 && perPage != 100)
            perPage = 20;
        const QString status = value("status");
        const QString client = value("client");
        const QString titleQ = value("title_q").trimmed();
        const QString productNo = value("product_no").trimmed();
        const QString clientNo = value("client_no").trimmed();
        // A fixed day rather than the clock, so the overdue marks, the highlighted calendar cell
        // and the default month do not change with the date of the run.
        const QDate today(2026, 12, 18);
        // Appending the day makes a full ISO date, so a valid month is held as its first day, and
        // the calendar and schedule below rely on that. A missing parameter leaves just "-01",
        // which does not parse and selects the month of `today`.
        QDate month = QDate::fromString(value("month") + QStringLiteral("-01"), Qt::ISODate);
        if (!month.isValid())
            month = QDate(today.year(), today.month(), 1);

        // Holds every row that passes the filters, before paging. The board, calendar and schedule
        // read this list too, so they follow the filters and the sort order but not the page.
        QList<QJsonObject> rows;
        for (const Case &c : cases()) {
            // The row is built before the filters because the title and product tests read the
            // finished text. A title search therefore matches the language of the request, not all
            // three.
            const QJsonObject r = row(c, lang, base, today);
            const QString flowKey = QString::fromLatin1(kFlows[c.flow].key);
            // Removes flows 3 and 5, which is 20 of the 60 cases, so without other filters 40 rows
            // and two pages of 20 remain.
            if (hideClosed && (flowKey == u"done" || flowKey == u"archived"))
                continue;
            // Both spellings compare with the flow key: `flow:design` is cut after its
            // five-character prefix, and plain `design` is used as it is. An unknown key matches
            // no case and leaves the list empty.
            if (status.startsWith(u"flow:")
                    ? status.mid(5) != flowKey
                    : (!status.isEmpty() && status != u"all" && status != flowKey))
                continue;
            if (!client.isEmpty() && client != u"all" &&
                client != QString::fromLatin1(kClients[c.client].id))
                continue;
            // The title test ignores case, while the product number test below is case-sensitive.
            if (!titleQ.isEmpty() && !r["title"].toString().contains(titleQ, Qt::CaseInsensitive))
                continue;
            if (!productNo.isEmpty() && !r["code"].toString().contains(productNo))
                continue;
            if (!clientNo.isEmpty() && QString::fromLatin1(kClients[c.client].id) != clientNo)
                continue;
            rows.append(r);
        }
        const QString sortBy = value("sort_by");
        const bool desc = value("sort_dir") == u"desc";
        // Yields a string whose plain text order is the wanted order. ISO dates work because they
        // run from year to day with fixed widths, and the priorities become the single digits 0 to
        // 2, so ascending order starts with high.
        const auto key = [&sortBy](const QJsonObject &r) {
            if (sortBy == u"due")
                return r["due"].toString();
            if (sortBy == u"priority")
                return QString::number(r["priority"].toString() == u"high"     ? 0
                                       : r["priority"].toString() == u"medium" ? 1
                                                                               : 2);
            if (sortBy == u"created")
                return r["code"].toString();
            return r["created"].toString();
        };
        // Without `sort_by` the rows keep the order of cases(), by rising id, and `sort_dir` alone
        // has no effect.
        if (!sortBy.isEmpty())
            std::stable_sort(rows.begin(), rows.end(),
                             [&](const QJsonObject &a, const QJsonObject &b) {
                                 // Descending order swaps the operands instead of negating the
                                 // result, because a negated comparison would return true for
                                 // equal keys and break the strict ordering std::stable_sort
                                 // requires. Rows with equal keys stay in id order in both
                                 // directions.
                                 return desc ? key(b) < key(a) : key(a) < key(b);
                             });
        const int total = int(rows.size());
        // Rounds up: 60 rows at 50 per page give (60 + 49) / 50 = 2. The minimum of 1 also keeps
        // the clamp below valid when nothing matched, since its upper bound may not be under its
        // lower one.
        const int totalPages = std::max(1, (total + perPage - 1) / perPage);
        // A missing or unreadable page counts as 0 and becomes 1; a page past the end becomes the
        // last one.
        const int page = std::clamp(value("page").toInt(), 1, totalPages);

        QJsonArray pageRows;
        // The upper bound is the smaller of the total and the page's end, so page 2 of 60 rows at
        // 50 per page reads indexes 50 to 59.
        for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
            pageRows.append(rows[i]);

        QJsonArray buckets;
        // Stops after index 4, so archived cases have no bucket and appear only in the other
        // views.
        for (int f = 0; f < 5; ++f) {
            QJsonArray bucketRows;
            // The last bucket ("blocked") stays empty to show its empty text.
            if (f < 4)
                for (const QJsonObject &r : rows)
                    if (r["flow"].toObject()["key"].toString() ==
                            QString::fromLatin1(kFlows[f].key) &&
                        bucketRows.size() < 8)
                        bucketRows.append(r);
            // `count` is the number of rows sent, which is capped at eight. With no filter each of
            // the first four flows has ten cases but reports 8.
            buckets.append(
                QJsonObject{{"label", pick(lang, kFlows[f].pt, kFlows[f].ja, kFlows[f].en)},
                            {"count", f < 4 ? bucketRows.size() : 0},
                            {"color", QString::fromLatin1(kFlowColors[f])},
                            {"empty", pick(lang, "Nada aqui", "ありません", "Nothing here")},
                            {"rows", bucketRows}});
        }

        QJsonArray calendar;
        // QDate counts Monday as 1 and Sunday as 7, so the remainder by 7 is the number of cells
        // before the first in a week that starts on Sunday. 2026-12-01 is a Tuesday, so the grid
        // begins two days earlier, on 2026-11-29.
        const QDate first = month.addDays(-(month.dayOfWeek() % 7));
        // Six full weeks fit any month, as at most 6 leading days plus 31 make 37. The grid keeps
        // one size, and the remaining cells belong to neighbouring months.
        for (int i = 0; i < 42; ++i) {
            const QDate day = first.addDays(i);
            QJsonArray dayRows;
            // At most three rows go into a day, taken in the current sort order, so sorting
            // decides which ones are left out on a crowded day.
            for (const QJsonObject &r : rows)
                if (r["due"].toString() == day.toString(Qt::ISODate) && dayRows.size() < 3)
                    dayRows.append(QJsonObject{{"id", r["id"]},
                                               {"code", r["code"]},
                                               {"secondary", r["title"]},
                                               {"type", r["type"]},
                                               {"stage", r["stage"]},
                                               {"status", r["status"]},
                                               {"status_theme", r["status_theme"]},
                                               {"route", r["route"]}});
            calendar.append(QJsonObject{{"date", day.toString(Qt::ISODate)},
                                        {"day", day.day()},
                                        {"outside", day.month() != month.month()},
                                        {"today", day == today},
                                        {"rows", dayRows}});
        }
        // One bar per case that overlaps the shown month, with columns given as day numbers
        // starting at 1.
        QJsonArray timeline;
        for (const QJsonObject &r : rows) {
            // The limit counts bars already added, not rows looked at, so cases outside the month
            // do not use it up.
            if (timeline.size() >= 25)
                break;
            const QDate due = QDate::fromString(r["due"].toString(), Qt::ISODate);
            const QDate created = QDate::fromString(r["created"].toString(), Qt::ISODate);
            if (due < month || created > month.addMonths(1).addDays(-1))
                continue;
            // A case created before the month starts at column 1, and one due in a later month
            // ends at the last day. Case 101, from 11-28 to 12-07, becomes columns 1 to 7 in
            // December.
            const int start = created < month ? 1 : created.day();
            const int end = due.month() == month.month() ? due.day() : month.daysInMonth();
            QJsonArray children;
            const QJsonArray steps = r["steps"].toArray();
            // Divides the bar among the three steps, with at least one day each so that a very
            // short case still gets usable columns.
            const int span = std::max(1, (end - start + 1) / 3);
            const char *people[] = {"Ana Lima", "Kenji Sato", "Rafael Nunes"};
            const int done = r["progress"].toObject()["completed_count"].toInt();
            for (int s = 0; s < steps.size(); ++s) {
                const bool finished = s < done;
                // Each step covers `span` days and the last one takes the remainder. For case 101
                // the span is 7 / 3 = 2, giving columns 1-2, 3-4 and 5-7; with 2 steps done, the
                // third is the one in progress.
                children.append(QJsonObject{
                    {"label", steps[s].toObject()["label"]},
                    {"responsible_label", QString::fromUtf8(people[(s + r["id"].toInt()) % 3])},
                    {"start_column", std::min(end, start + s * span)},
                    {"end_column",
                     s == steps.size() - 1 ? end : std::min(end, start + (s + 1) * span - 1)},
                    {"accent", finished    ? "#198754"
                               : s == done ? "#d97706"
                                           : "#0f766e"},
                    {"short", steps[s].toObject()["label"]},
                    {"state_label", finished ? pick(lang, "Concluída", "完了", "Done")
                                    : s == done
                                        ? pick(lang, "Em andamento", "進行中", "In progress")
                                        : pick(lang, "A fazer", "未着手", "To do")}});
            }
            QJsonObject ticket{{"id", r["id"]},
                               {"code", r["code"]},
                               {"secondary", r["title"]},
                               {"owner", r["owner"]},
                               {"stage", r["stage"]},
                               {"due", r["due"]},
                               {"status_theme", r["status_theme"]},
                               {"detail", r["detail"]},
                               {"progress", r["progress"]},
                               {"route", r["route"]}};
            timeline.append(QJsonObject{
                {"ticket", ticket}, {"start", start}, {"end", end}, {"children", children}});
        }
        const QString weekdaysPt[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
        const QString weekdaysJa[] = {"日", "月", "火", "水", "木", "金", "土"};
        const QString weekdaysEn[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        // Starts with Sunday to match the first column of the calendar grid.
        QJsonArray weekdays;
        for (int d = 0; d < 7; ++d)
            weekdays.append(lang == 0 ? weekdaysPt[d] : lang == 1 ? weekdaysJa[d] : weekdaysEn[d]);

        QJsonObject labels;
        for (const Text &t : kLabels)
            labels.insert(QLatin1String(t.key), pick(lang, t.pt, t.ja, t.en));
        // The `all` entry is put in front by hand because it is a filter value and not a flow; the
        // client list does the same.
        QJsonArray statusOptions{
            QJsonObject{{"value", "all"}, {"label", pick(lang, "Todas", "すべて", "All")}}};
        for (const Flow &f : kFlows)
            statusOptions.append(QJsonObject{{"value", QString::fromLatin1(f.key)},
                                             {"label", pick(lang, f.pt, f.ja, f.en)}});
        QJsonArray clients{
            QJsonObject{{"id", "all"}, {"name", pick(lang, "Todos", "すべて", "All")}}};
        for (const Client &c : kClients)
            clients.append(QJsonObject{{"id", QString::fromLatin1(c.id)},
                                       {"name", QString::fromUtf8(c.name)}});
        QJsonObject filters{{"status", status.isEmpty() ? QStringLiteral("all") : status},
                            {"client", client.isEmpty() ? QStringLiteral("all") : client}};
        // The month is echoed only when it was asked for, and in its parsed form, so an unreadable
        // value comes back as the default month that was really used.
        if (!value("month").isEmpty())
            filters.insert("month", month.toString(QStringLiteral("yyyy-MM")));

        // `total` and `total_pages` describe the filtered list, while `counts` stays constant. The
        // previous and next months are safe to derive by adding months because `month` is a first
        // day and never needs shortening.
        QJsonObject answer{
            {"labels", labels},
            {"can_create", true},
            {"create_url", base + QStringLiteral("/modules/tickets/gyoumu/operations/new")},
            {"web_url", base + QStringLiteral("/modules/tickets/gyoumu/operations")},
            {"graph_url", base + QStringLiteral("/modules/tickets/gyoumu/operations/chart")},
            {"counts", QJsonObject{{"orders", kCount}, {"tasks", 14}}},
            {"per_page", perPage},
            {"per_page_options", QJsonArray{20, 50, 100}},
            {"filters", filters},
            {"view", view.isEmpty() ? QStringLiteral("list") : view},
            {"page", page},
            {"total_pages", totalPages},
            {"total", total},
            {"hide_closed", hideClosed},
            {"status_options", statusOptions},
            {"clients", clients},
            {"rows", pageRows},
            {"buckets", buckets},
            {"month", QJsonObject{{"label", month.toString(QStringLiteral("yyyy-MM"))},
                                  {"prev", month.addMonths(-1).toString(QStringLiteral("yyyy-MM"))},
                                  {"next", month.addMonths(1).toString(QStringLiteral("yyyy-MM"))},
                                  {"days", month.daysInMonth()}}},
            {"weekdays", weekdays},
            {"calendar", calendar},
            {"timeline", timeline},
        };
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace sample_operations
