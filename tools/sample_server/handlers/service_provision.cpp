// The service tickets the demo company handles for its clients:
//   GET service_provision_page.php?q=&status=open|all|cancelled&page=N
// 57 tickets (41 open, 12 done, 4 cancelled), 25 a page, by code. `q` matches code, title
// or client (case-insensitive) as written or as the asked language reads them; an unknown status
// reads as "open"; a page beyond the last is the last. `labels` and texts in the asked language
// (`ui_lang`); `counts` of the whole filtered set: open, overdue ("danger", 0 once nothing late is
// left, e.g. for the cancelled ones) and cancelled. Ticket 1 is late (`overdue` true); ticket 2's
// `overdue` is the number 1 (a late flag the screen ignores). Rows open ticket screens ("ticket")
// and trusted web pages.
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace service_provision_sample {

/// The page's texts in the languages the workspace answers in (codes and the names of people
/// and companies stay as written).
const KSamplePhrase kServicePhrases[] = {
    {"Prestação de serviços", "サービス提供", "Service provision"},
    {"Chamados de serviço dos clientes: manutenção, instalação e assistência técnica.",
     "顧客のサービス依頼: 保守・設置・技術サポート。",
     "Clients' service tickets: maintenance, installation and technical support."},
    {"Abrir no sistema", "システムで開く", "Open in the system"},
    {"Novo chamado", "新規依頼", "New ticket"},
    {"Buscar", "検索", "Search"},
    {"Código, título ou cliente…", "コード・件名・顧客…", "Code, title or client…"},
    {"Situação", "状態", "Status"},
    {"Todos", "すべて", "All"},
    {"Em aberto", "未完了", "Open"},
    {"Cancelados", "キャンセル", "Cancelled"},
    {"Limpar", "クリア", "Clear"},
    {"Nenhum chamado encontrado.", "依頼は見つかりません。", "No tickets found."},
    {"Página", "ページ", "Page"},
    {"Código", "コード", "Code"},
    {"Título", "件名", "Title"},
    {"Cliente", "顧客", "Client"},
    {"Serviço", "サービス", "Service"},
    {"Prioridade", "優先度", "Priority"},
    {"Prazo", "期限", "Due"},
    {"Ações", "操作", "Actions"},
    {"Ver", "表示", "View"},
    {"Editar", "編集", "Edit"},
    {"Manutenção preventiva do compressor", "コンプレッサーの予防保全",
     "Compressor preventive maintenance"},
    {"Troca do painel elétrico", "配電盤の交換", "Electrical panel replacement"},
    {"Instalação de exaustor industrial", "工業用換気扇の設置",
     "Industrial extractor installation"},
    {"Reparo na câmara fria", "冷蔵室の修理", "Cold room repair"},
    {"Calibração das balanças", "はかりの校正", "Scale calibration"},
    {"Revisão do gerador", "発電機の点検", "Generator service"},
    {"Ajuste da esteira de carga", "荷積みコンベヤの調整", "Loading conveyor adjustment"},
    {"Vistoria do sistema de incêndio", "消防設備の点検", "Fire system inspection"},
    {"Reparo do portão automático", "自動門扉の修理", "Automatic gate repair"},
    {"Limpeza dos dutos de ar", "空調ダクトの清掃", "Air duct cleaning"},
    {"Manutenção", "保守", "Maintenance"},
    {"Elétrica", "電気", "Electrical"},
    {"Instalação", "設置", "Installation"},
    {"Refrigeração", "冷凍・冷蔵", "Refrigeration"},
    {"Mecânica", "機械", "Mechanical"},
    {"Assistência técnica", "技術サポート", "Technical support"},
    {"Alta", "高", "High"},
    {"Média", "中", "Medium"},
    {"Baixa", "低", "Low"},
    {"Concluído", "完了", "Done"},
    {"Cancelado", "キャンセル", "Cancelled"},
    {"Em andamento", "進行中", "In progress"},
    {"Aguardando peças", "部品待ち", "Waiting for parts"},
    {"Aberto", "未着手", "Open"},
    {"em aberto", "未完了", "open"},
    {"{1} em aberto", "未完了 {1}", "{1} open"},
    {"atrasados", "遅れ", "late"},
    {"cancelados", "キャンセル", "cancelled"},
    {"resultados", "件", "results"},
};

/// Answers `json` with its texts in the language the request asks for.
void answerServiceInLanguage(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                             const QByteArray &json)
{
    // Takes JSON that is already serialized. The language comes from the same request helper that
    // the page uses for searching, so a text found in one language is also shown in it.
    kSampleJson(
        exchange, status,
        kSampleJsonInLanguage(json, kSampleAskedLang(exchange->request()), kServicePhrases));
}

// One demo ticket before it is turned into JSON. Texts are in Portuguese, while priority and
// status are internal codes that priorityTag and statusTag turn into labels and tones.
struct Ticket {
    // Runs from 901 to 957 and goes into the row's links; the number in `code` is a different one,
    // SV-2401 to SV-2457.
    int id;
    QString code;
    QString title;
    // Can be empty: some tickets have no client.
    QString client;
    // Can be empty, which becomes an empty array in the row.
    QStringList profiles;
    QString priority; // "alta", "media", "baixa"
    QString status;   // "open", "progress", "waiting", "done", "cancelled"
    // Ready-made day/month/year text; nothing compares it with today's date.
    QString due;
    // Only the raw mark. The row reports it as overdue only while the ticket is neither done nor
    // cancelled.
    bool late;
};

// The keys are the names sent to the client, the values Portuguese texts that each have an entry
// in kServicePhrases. They are translated only when the whole answer goes out.
QJsonObject labels()
{
    return QJsonObject{
        {"services_page_title", "Prestação de serviços"},
        {"services_page_subtitle",
         "Chamados de serviço dos clientes: manutenção, instalação e assistência técnica."},
        {"tm_chart_btn_open", "Abrir no sistema"},
        {"new", "Novo chamado"},
        {"search", "Buscar"},
        {"services_search_placeholder", "Código, título ou cliente…"},
        {"status", "Situação"},
        {"all", "Todos"},
        {"open_tickets", "Em aberto"},
        {"ticket_status_cancelled", "Cancelados"},
        {"clear", "Limpar"},
        {"results", "resultados"},
        {"no_results", "Nenhum chamado encontrado."},
        {"page", "Página"},
        {"kanban_code", "Código"},
        {"title", "Título"},
        {"clients", "Cliente"},
        {"demand_type_service", "Serviço"},
        {"priority", "Prioridade"},
        {"due_date", "Prazo"},
        {"actions", "Ações"},
        {"view", "Ver"},
        {"edit", "Editar"},
    };
}

// Builds the same 57 tickets on every call from the running number n, with no randomness or clock,
// so pages and counts agree between requests. Ids and codes rise with n, which gives the list its
// order without a sort.
QList<Ticket> tickets()
{
    // Picked by (n * 3) % 10. As 3 and 10 share no factor, ten tickets in a row visit all ten
    // names. The empty name at index 7 falls to tickets 9, 19, 29, 39 and 49; ticket 9 gives 27 %
    // 10 = 7.
    static const char *const clients[] = {
        "Metalúrgica Andrade", "Padaria Bom Pão",   "Hospital São Lucas", "Transportes Rota Sul",
        "Escola Nova Era",     "Supermercado Lima", "Clínica Vida",       "",
        "Hotel Serra Azul",    "Condomínio Jardins"};
    // Picked by (n - 1) % 10, so ticket 1 gets the first title and ticket 11 gets it again.
    static const char *const titles[] = {"Manutenção preventiva do compressor",
                                         "Troca do painel elétrico",
                                         "Instalação de exaustor industrial",
                                         "Reparo na câmara fria",
                                         "Calibração das balanças",
                                         "Revisão do gerador",
                                         "Ajuste da esteira de carga",
                                         "Vistoria do sistema de incêndio",
                                         "Reparo do portão automático",
                                         "Limpeza dos dutos de ar"};
    // Picked by n % 6, which covers rows with two profiles, one or none: ticket 1 has two, ticket
    // 5 has none.
    static const QStringList profileSets[] = {{"Manutenção"},          {"Elétrica", "Instalação"},
                                              {"Refrigeração"},        {"Mecânica", "Manutenção"},
                                              {"Assistência técnica"}, {}};
    // Picked by n % 4, so "media" comes up twice as often as each of the others in a full round:
    // tickets 1 to 4 are media, baixa, media, alta.
    static const char *const priorities[] = {"alta", "media", "baixa", "media"};
    QList<Ticket> out;
    for (int n = 1; n <= 57; ++n) {
        Ticket t;
        t.id = 900 + n;
        t.code = QStringLiteral("SV-%1").arg(2400 + n);
        t.title = QString::fromUtf8(titles[(n - 1) % 10]);
        t.client = QString::fromUtf8(clients[(n * 3) % 10]);
        t.profiles = profileSets[n % 6];
        t.priority = QString::fromLatin1(priorities[n % 4]);
        // The higher limit must be tested first, or tickets 54 to 57 would count as done. Tickets
        // 42 to 53 are done. Of the first 41, multiples of 5 wait, other multiples of 3 are in
        // progress and the rest are open; ticket 15 waits because 5 is tested before 3.
        if (n > 53)
            t.status = QStringLiteral("cancelled");
        else if (n > 41)
            t.status = QStringLiteral("done");
        else
            t.status = n % 5 == 0   ? QStringLiteral("waiting")
                       : n % 3 == 0 ? QStringLiteral("progress")
                                    : QStringLiteral("open");
        // Multiples of 7 modulo 28 leave only 0, 7, 14 and 21, so the day is 1, 8, 15 or 22 and
        // exists in both months. Ticket 1 is due 08/04/2026; from ticket 30 on the month is 05.
        const int day = 1 + (n * 7) % 28;
        t.due = QStringLiteral("%1/%2/2026")
                    .arg(day, 2, 10, QLatin1Char('0'))
                    .arg(n < 30 ? 4 : 5, 2, 10, QLatin1Char('0'));
        // All three lie among the first 41, so none is done or cancelled. They are set by number
        // and do not follow from the due date.
        t.late = n == 1 || n == 9 || n == 17;
        out.append(std::move(t));
    }
    return out;
}

// The shape shared by the priority and status cells. The tone may be empty, and the key is still
// sent.
QJsonObject tag(const QString &label, const QString &tone)
{
    return QJsonObject{{"label", label}, {"tag_class", tone}};
}

// Turns the code into a label and tone. Whatever is neither "alta" nor "media" reads as low, so a
// new code would need its own branch here.
QJsonObject priorityTag(const QString &priority)
{
    if (priority == u"alta")
        return tag(QStringLiteral("Alta"), QStringLiteral("danger"));
    if (priority == u"media")
        return tag(QStringLiteral("Média"), QStringLiteral("warning"));
    return tag(QStringLiteral("Baixa"), QStringLiteral("success"));
}

// Same scheme for the status. The fallthrough covers "open" as well as unknown codes, and gives a
// label with an empty tone.
QJsonObject statusTag(const QString &status)
{
    if (status == u"done")
        return tag(QStringLiteral("Concluído"), QStringLiteral("success"));
    if (status == u"cancelled")
        return tag(QStringLiteral("Cancelado"), QStringLiteral("danger"));
    if (status == u"progress")
        return tag(QStringLiteral("Em andamento"), QStringLiteral("warning"));
    if (status == u"waiting")
        return tag(QStringLiteral("Aguardando peças"), QStringLiteral("info"));
    return tag(QStringLiteral("Aberto"), QString());
}

// `n` is the ticket's place in the full list counted from 1, not its place on the page or among
// the matches; it decides which ticket gets the odd overdue value.
QJsonObject row(const Ticket &t, int n)
{
    // Titles and labels stay in Portuguese here and are translated with the finished answer. The
    // view link is a path on the site, while the edit link is a full address with the "web" route.
    QJsonObject out{
        {"id", t.id},
        {"code", t.code},
        {"title", t.title},
        {"client", t.client},
        {"profiles", QJsonArray::fromStringList(t.profiles)},
        {"priority", priorityTag(t.priority)},
        {"status", statusTag(t.status)},
        {"due", t.due},
        {"view",
         QJsonObject{{"route", QJsonObject{{"route", "ticket"}, {"id", 42}}},
                     {"url", QStringLiteral("/modules/tickets/v2/view.php?id=%1").arg(t.id)}}},
        {"edit",
         QJsonObject{
             {"route", QJsonObject{{"route", "web"}, {"id", t.id}}},
             {"url", QStringLiteral("https://core.brisel.test/modules/tickets/v2/edit.php?id=%1")
                         .arg(t.id)}}},
    };
    // One late ticket says so with true; another with 1, which is no late flag.
    if (n == 2)
        out["overdue"] = 1;
    else
        out["overdue"] = t.late && t.status != u"done" && t.status != u"cancelled";
    return out;
}

// Goes through the full list once, filtering by status and then by text, and counts and collects
// what is left. Only then does it cut out one page, so the counts and the total do not depend on
// the page asked for.
void page(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    // A query of blanks becomes empty and filters nothing.
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    const KSampleLang lang = kSampleAskedLang(request);
    // Settled before the loop and sent back under `filters`, so the client sees the filter that
    // was applied even if it sent none or an unknown one.
    QString status = request.queryValue(QStringLiteral("status"));
    if (status != u"all" && status != u"cancelled")
        status = QStringLiteral("open");
    const QList<Ticket> all = tickets();
    QJsonArray matching;
    int open = 0;
    int late = 0;
    int cancelled = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const Ticket &t = all[i];
        const bool isCancelled = t.status == u"cancelled";
        // Open covers three codes: open, progress and waiting. Done tickets are therefore neither
        // open nor cancelled, and they show up only under "all".
        const bool isOpen = !isCancelled && t.status != u"done";
        if ((status == u"open" && !isOpen) || (status == u"cancelled" && !isCancelled))
            continue;
        // The title and the client as the user reads them, in the asked language, or as written.
        const auto holds = [&](const QString &text) {
            // Either wording is enough: with English asked, both "portão" and "gate" find the
            // automatic gate repair. An empty client name never matches, as the query is not empty
            // when this runs.
            return text.contains(q, Qt::CaseInsensitive) ||
                   kSamplePhraseIn(text, lang, kServicePhrases).contains(q, Qt::CaseInsensitive);
        };
        // The code is the same in each language, so it is compared only as written; "2401" finds
        // SV-2401.
        if (!q.isEmpty() && !t.code.contains(q, Qt::CaseInsensitive) && !holds(t.title) &&
            !holds(t.client))
            continue;
        // The index runs over the unfiltered list, so ticket 2 keeps its numeric overdue value
        // whatever the filters leave out before it.
        const QJsonObject r = row(t, int(i) + 1);
        // Reached only by tickets that passed both filters. Without a query, "all" gives 41 open
        // and 4 cancelled out of 57; the 12 done ones are only in the total.
        open += isOpen ? 1 : 0;
        cancelled += isCancelled ? 1 : 0;
        // QJsonValue compares type as well as value, so the number 1 of ticket 2 does not equal
        // true and is not counted. With no query, "open" and "all" both give 3 late tickets and
        // "cancelled" gives 0.
        late += r.value("overdue") == QJsonValue(true) ? 1 : 0;
        matching.append(r);
    }
    constexpr int kPageSize = 25;
    // Rounds up: 41 matches give (41 + 24) / 25 = 2 pages and 57 give 3. No matches would give 0,
    // so the result is raised to 1, which the clamp below also relies on.
    const int pages = std::max<int>(1, int((matching.size() + kPageSize - 1) / kPageSize));
    // Absent or non-numeric text reads as 0, which the clamp turns into page 1.
    int pageNumber = request.queryValue(QStringLiteral("page")).toInt();
    // std::clamp needs its lower bound not to exceed the upper one; `pages` is at least 1, so that
    // holds even for an empty result.
    pageNumber = std::clamp(pageNumber, 1, pages);
    QJsonArray rows;
    // Stops at the end of the page or of the matches, whichever comes first. Page 2 of 41 matches
    // takes indexes 25 to 40, which is 16 rows; with no matches the loop does not run.
    for (qsizetype i = qsizetype(pageNumber - 1) * kPageSize;
         i < matching.size() && i < qsizetype(pageNumber) * kPageSize; ++i)
        rows.append(matching[i]);
    // `total` counts all matches rather than the rows sent, and `page` is the clamped number, so a
    // client that asked for page 9 of 2 learns that it got page 2.
    const QJsonObject out{
        {"labels", labels()},
        {"counts",
         QJsonArray{QJsonObject{{"value", open}, {"label", "em aberto"}, {"tone", "info"}},
                    QJsonObject{{"value", late}, {"label", "atrasados"}, {"tone", "danger"}},
                    QJsonObject{{"value", cancelled}, {"label", "cancelados"}, {"tone", ""}}}},
        {"web", QJsonObject{{"route", QJsonObject{{"route", "web"}}},
                            {"url", "https://core.brisel.test/modules/tickets/v2/services.php"}}},
        {"create",
         QJsonObject{{"route", QJsonObject{{"route", "web"}}},
                     {"url", "https://core.brisel.test/modules/tickets/v2/new.php?type=service"}}},
        {"total", int(matching.size())},
        {"rows", rows},
        {"page", pageNumber},
        {"total_pages", pages},
        {"filters", QJsonObject{{"status", status}, {"q", q}}},
    };
    // Serialized first because the language helper works on JSON bytes; every text added above in
    // Portuguese is translated in this one step.
    answerServiceInLanguage(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

} // namespace service_provision_sample

namespace {
// Stands outside the namespace of the page code, hence the qualified name. It is built during
// static initialization, and `page` is handed over as a plain function with the parameters of a
// route handler.
const KSampleRoute kServiceProvisionPage("GET", "/api/mobile/brisel/v1/service_provision_page.php",
                                         service_provision_sample::page);
} // namespace
