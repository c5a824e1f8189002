// The company's events and fairs with their production checklists.
//   GET events_page.php?status=active|all   the company's events (sample_company.h, the ones
//       the office's events page lists), running, coming, past or done on the company's today
//       (active: the running and coming ones; all: the past and done ones too), the four
//       counts and their captions
//   GET events_page.php?id=<id>             one event: summary, tasks (ids of the sample
//       tasks), its meeting (a sample meeting), its files (35 for the fair, 20 listed) and,
//       for all but one, its production checklist (every status, two kinds, urgent and
//       task-linked rows, dated around the event: a row is done only once its day has come and
//       overdue only while open after it); an unknown id answers 404
// Labels follow ui_lang (pt, jp, en).
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sampleevents {

// One caption in the page's three languages, always in the order pt, jp, en, because the brace
// initialisers below fill it by position. It only points at the characters and owns nothing, so
// the text must outlive it: literals do, and the event titles rely on the records behind
// kSampleEvents().
struct Text {
    const char *pt;
    const char *jp;
    const char *en;
};

// The order matters: serveList() uses the value as an index into its four counters, Today 0,
// Upcoming 1, Past 2, Done 3. Adding or moving a value means changing that array and the totals
// object with it.
enum class When { Today, Upcoming, Past, Done };

// One event as both the list and the detail page need it. events() builds it afresh for each
// request, so the fields that depend on the day are never carried over.
struct Event {
    int id;
    Text title;
    Text city;
    QString owner;
    // Display text without a year. Code that needs the real days uses start and end, which are ISO
    // text.
    QString dates;
    QString start;
    QString end;
    // The coarse group used for counting and filtering. The state below keeps the finer
    // distinction for the chip, since several states can share Upcoming.
    When when;
    KSampleEventState state;
    // Decides both whether the detail page lists tasks and whether it carries a checklist.
    bool production;
    // Id of the linked meeting, 0 when there is none. The 0 is sent as it is.
    int meeting;
    // Full number of files, which may be larger than the number the detail page lists.
    int files;
    QStringList team;
    QString status; ///< "planning", "confirmed" or "done"
};

/// "28–30/12", "20/01", "30/12–02/01".
QString datesText(QDate start, QDate end)
{
    // A missing end is treated like a one-day event, so 20 January gives "20/01" either way.
    if (!end.isValid() || end == start)
        return start.toString(QStringLiteral("dd/MM"));
    // The month is written once only when both ends share it. The year is compared too, otherwise
    // the same month of two different years would be shortened as if it were one stay.
    if (start.month() == end.month() && start.year() == end.year())
        return start.toString(QStringLiteral("dd")) + QStringLiteral("–") +
               end.toString(QStringLiteral("dd/MM"));
    // Different months need both dates in full, as in "30/12–02/01".
    return start.toString(QStringLiteral("dd/MM")) + QStringLiteral("–") +
           end.toString(QStringLiteral("dd/MM"));
}

/// The company's events (sample_company.h), the ones the office's events page lists, as this
/// page tells them on the company's today: running, coming, past or done, with the production
/// checklist, meeting and files this page adds.
QList<Event> events()
{
    // Read once, so that every event in the list is judged against the same day.
    const QDate today = kSampleCompanyToday();
    QList<Event> all;
    for (const KSampleEvent &company : kSampleEvents()) {
        Event e;
        e.id = company.id;
        // The company records call the Japanese text ja and this file calls it jp; the position in
        // the braces is what pairs them.
        e.title = {company.title.pt, company.title.ja, company.title.en};
        e.city = {company.city.pt, company.city.ja, company.city.en};
        e.owner = QString::fromUtf8(company.owner);
        e.dates = datesText(company.start, company.end);
        e.start = company.start.toString(Qt::ISODate);
        e.end = company.end.toString(Qt::ISODate);
        // The state comes from the dates and the stored status together, so the stored word alone
        // does not tell how an event is shown.
        e.state = kSampleEventStateOn(company.start, company.end,
                                      QString::fromLatin1(company.status), today);
        // Running, Ended and Done each have their own group; every other state, Confirmed
        // included, falls through to Upcoming and so stays in the active list.
        e.when = e.state == KSampleEventState::Running ? When::Today
                 : e.state == KSampleEventState::Ended ? When::Past
                 : e.state == KSampleEventState::Done  ? When::Done
                                                       : When::Upcoming;
        // The fairs and the visit have a production checklist; the fair its meeting and files.
        e.production = company.id == 41 || company.id == 42 || company.id == 46;
        e.meeting = company.id == 41 ? 43 : 0;
        // Event 41 has more files than the 20 the detail page lists, which exercises the gap
        // between list and total. Events not named here get 0 and an empty file list.
        e.files = company.id == 41 ? 35 : company.id == 42 ? 4 : company.id == 46 ? 3 : 0;
        e.team = {e.owner};
        e.status = QString::fromLatin1(company.status);
        all.append(e);
    }
    return all;
}

// Overload for texts kept in a struct; the one below takes loose literals. Both hand over pt, jp,
// en in that order.
QString pick(KSampleLang lang, const Text &text)
{
    return kSamplePick(lang, text.pt, text.jp, text.en);
}

QString pick(KSampleLang lang, const char *pt, const char *jp, const char *en)
{
    return kSamplePick(lang, pt, jp, en);
}

/// An event's chip: its state on the company's today (sample_company.h), as the office's
/// events page tells it.
QJsonObject statusOf(KSampleLang lang, KSampleEventState state)
{
    // Grey is the fallback: it covers Ended and any state without a colour of its own here.
    const char *color = state == KSampleEventState::Running     ? "#DC2626"
                        : state == KSampleEventState::Confirmed ? "#1E5DC8"
                        : state == KSampleEventState::Done      ? "#16A34A"
                                                                : "#64748B";
    return {{"label", kSampleEventStateLabel(state, lang)}, {"color", color}};
}

// Builds the link on the host the request came in with. The result ends right after the id, which
// lets productionOf() append its "#production" fragment.
QString webOf(const KLocalHttpRequest &request, int id)
{
    return QStringLiteral("https://") + request.host() +
           QStringLiteral("/modules/events/view.php?id=") + QString::number(id);
}

// A checklist row as written, before it is fitted to an event. Its status and when should reach a
// page only through rowOnDay(). The translated texts and the owner may hold accents; id, status,
// kind, quantity, when and priority are read as Latin-1 and must stay plain ASCII.
struct Row {
    const char *id;
    Text title;
    // One of done, doing, confirmed, pending or cancelled. Only done and cancelled count as
    // closed.
    const char *status;
    const char *kind;
    // Text, not a number; empty when the row has no quantity.
    const char *quantity;
    Text unit;
    // ISO date relative to kRowsWrittenFor, or empty for a row without a day.
    const char *when;
    const char *owner;
    // May be empty: the page then shows the Normal label while the raw key stays empty.
    const char *priority;
    // Id of the linked sample task, 0 for none.
    int task;
    Text details;
};

// Built on the first call and shared afterwards by reference, so callers must not expect a copy of
// their own. The list has to keep at least one row, because productionOf() divides by its size.
const QList<Row> &rows()
{
    static const QList<Row> all = {
        {"r1",
         {"Painéis do estande", "ブースパネル", "Booth panels"},
         "done",
         "assembly",
         "12",
         {"peças", "枚", "pieces"},
         "2025-03-05",
         "Kenji Sato",
         "normal",
         0,
         {"Entregues com dois dias de atraso pela gráfica.", "印刷所から2日遅れで納品。",
          "Delivered two days late by the printer."}},
        {"r2",
         {"Iluminação e tomadas", "照明とコンセント", "Lighting and sockets"},
         "doing",
         "assembly",
         "",
         {"", "", ""},
         "2025-03-11",
         "Rafael Souza",
         "urgent",
         12,
         {"Confirmar a potência com a organização da feira.", "主催者に電力容量を確認する。",
          "Confirm the power rating with the fair's organisers."}},
        {"r3",
         {"Transporte da máquina demonstração", "デモ機の輸送", "Demo machine transport"},
         "confirmed",
         "logistics",
         "1",
         {"caminhão", "台", "truck"},
         "2025-03-10",
         "Tomás Ribeiro",
         "urgent",
         13,
         {"", "", ""}},
        {"r4",
         {"Folhetos em japonês", "日本語パンフレット", "Leaflets in Japanese"},
         "pending",
         "assembly",
         "500",
         {"unid.", "部", "copies"},
         "",
         "Luiza Prado",
         "normal",
         16,
         {"Texto revisado pelo comercial.", "営業部が文章を確認済み。",
          "Text checked by the sales team."}},
        {"r5",
         {"Credenciais da equipe", "スタッフ入場証", "Team passes"},
         "done",
         "logistics",
         "6",
         {"", "", ""},
         "2025-03-01",
         "Carla Mendes",
         "urgent",
         0,
         {"", "", ""}},
        {"r6",
         {"Mesa e cadeiras extras", "追加の机と椅子", "Extra table and chairs"},
         "cancelled",
         "logistics",
         "4",
         {"conj.", "セット", "sets"},
         "2025-03-09",
         "",
         "urgent",
         0,
         {"A organização fornece o mobiliário.", "家具は主催者が用意する。",
          "The organisers supply the furniture."}},
        {"r7",
         {"Hotel da equipe", "スタッフのホテル", "Team hotel"},
         "pending",
         "logistics",
         "",
         {"", "", ""},
         "2025-03-08",
         "Ana Lima",
         "high",
         17,
         {"", "", ""}},
        {"r8",
         {"Amostras de peças usinadas", "加工サンプル", "Machined part samples"},
         "doing",
         "assembly",
         "30",
         {"peças", "個", "pieces"},
         "2025-03-11",
         "Kenji Sato",
         "normal",
         0,
         {"", "", ""}},
        {"r9",
         {"Seguro dos equipamentos", "機材保険", "Equipment insurance"},
         "pending",
         "logistics",
         "",
         {"", "", ""},
         "",
         "",
         "",
         0,
         {"", "", ""}},
    };
    return all;
}

// The day the checklist's dates are written around (the fair's first day).
const QDate kRowsWrittenFor(2025, 3, 12);

/// A checklist row as the company's today finds it: its date moved with the event, done only
/// once its day has come (a row ticked ahead of the clock is still open), overdue only while
/// open with its day gone by.
struct RowOnDay {
    // Kept as text so that a row without a day can stay empty.
    QString when;
    QString status;
    bool overdue = false;
};

// Fits one written row to one event. For an event starting on 2025-06-20 the shift is 100 days, so
// the row written for 2025-03-11 lands on 2025-06-19, still the day before the opening.
RowOnDay rowOnDay(const Row &row, QDate eventStart, QDate today)
{
    RowOnDay out;
    // The shift is signed: an event that starts before the written day moves the rows back, and
    // one that starts on it leaves them alone.
    out.when =
        kSampleShiftIsoDates(QString::fromLatin1(row.when), kRowsWrittenFor.daysTo(eventStart))
            .toString();
    // Only the first ten characters, yyyy-MM-dd, are parsed. An empty date gives an invalid QDate,
    // so an undated row keeps its written status and is never overdue.
    const QDate day = QDate::fromString(out.when.left(10), Qt::ISODate);
    out.status = QString::fromLatin1(row.status);
    // Strictly later than today: a done row whose day is today stays done. A row set seven days
    // before the opening reads pending while the opening is ten days off, as its day is still
    // three days ahead.
    if (out.status == u"done" && day.isValid() && day > today)
        out.status = QStringLiteral("pending");
    // Worked out after the status may have changed, so it describes the row as shown. Doing,
    // confirmed and pending all count as open.
    const bool open = out.status != u"done" && out.status != u"cancelled";
    // Strictly before today, so a row due today is not yet late.
    out.overdue = open && day.isValid() && day < today;
    return out;
}

// Merges the two sources of a row: status, date and overdue come from onDay, everything else from
// the written row. Raw keys are sent beside their translated labels.
QJsonObject rowJson(KSampleLang lang, const Row &row, const RowOnDay &onDay)
{
    // Taken from onDay and not from row.status, otherwise a row ticked ahead of its day would read
    // as done here while productionOf() counts it as pending.
    const QString status = onDay.status;
    // Pending is the last branch, so it also catches any status not listed.
    const Text statusText = status == u"done"        ? Text{"Feito", "完了", "Done"}
                            : status == u"doing"     ? Text{"Em curso", "進行中", "In progress"}
                            : status == u"confirmed" ? Text{"Confirmado", "確定", "Confirmed"}
                            : status == u"cancelled" ? Text{"Cancelado", "中止", "Cancelled"}
                                                     : Text{"Pendente", "未着手", "Pending"};
    const QString kind = QString::fromLatin1(row.kind);
    const QString priority = QString::fromLatin1(row.priority);
    const Text priorityText = priority == u"urgent" ? Text{"Urgente", "至急", "Urgent"}
                              : priority == u"high" ? Text{"Alta", "高", "High"}
                                                    : Text{"Normal", "通常", "Normal"};
    // The task label is fixed here: task 12 is in progress, any other linked task is to do, and 0
    // gives an empty label. serveEvent() states the same for tasks 12 and 13, so a change must be
    // made in both places.
    QJsonObject out{
        {"id", QString::fromLatin1(row.id)},
        {"title", pick(lang, row.title)},
        {"status", status},
        {"status_label", pick(lang, statusText)},
        {"kind", kind},
        {"kind_label", kind == u"assembly" ? pick(lang, "Montagem", "設営", "Assembly")
                                           : pick(lang, "Logística", "物流", "Logistics")},
        {"quantity", QString::fromLatin1(row.quantity)},
        {"unit", pick(lang, row.unit)},
        {"when", onDay.when},
        {"owner", QString::fromUtf8(row.owner)},
        {"priority", priority},
        {"priority_label", pick(lang, priorityText)},
        {"overdue", onDay.overdue},
        {"task_id", row.task},
        {"task_status_label", row.task == 12 ? pick(lang, "Em curso", "進行中", "In progress")
                              : row.task > 0 ? pick(lang, "A fazer", "未着手", "To do")
                                             : QString()},
        {"details", pick(lang, row.details)}};
    return out;
}

// Builds the checklist block for one event. A single pass fills both the rows and the counters, so
// the figures always agree with the rows sent beside them.
QJsonObject productionOf(const KLocalHttpRequest &request, KSampleLang lang, int id, QDate start)
{
    QJsonArray list;
    int done = 0;
    int pending = 0;
    int urgent = 0;
    int overdue = 0;
    int assembly = 0;
    // Read once before the loop, so all rows are measured against the same day.
    const QDate today = kSampleCompanyToday();
    for (const Row &row : rows()) {
        const RowOnDay onDay = rowOnDay(row, start, today);
        list.append(rowJson(lang, row, onDay));
        const QString &status = onDay.status;
        // The same rule as in rowOnDay(), applied to the adjusted status. Once every dated row's
        // day has gone by, the nine rows give 2 done, 1 cancelled and 6 open, 4 of them overdue.
        const bool open = status != u"done" && status != u"cancelled";
        done += status == u"done" ? 1 : 0;
        pending += open ? 1 : 0;
        // Closed rows do not count, and "high" is not urgent. With all the days past this gives 2;
        // while the passes, an urgent row, still lie ahead, that row is open again and makes it 3.
        urgent += open && QLatin1String(row.priority) == u"urgent" ? 1 : 0;
        overdue += onDay.overdue ? 1 : 0;
        // Whatever is not assembly is taken as logistics, here through the subtraction below and
        // in rowJson() through its label.
        assembly += QLatin1String(row.kind) == u"assembly" ? 1 : 0;
    }
    // Values are passed as text because progress carries a percent sign. The lambda captures by
    // reference and is only used within this call.
    const auto kpi = [&](const char *pt, const char *jp, const char *en, const QString &value) {
        return QJsonObject{{"label", pick(lang, pt, jp, en)}, {"value", value}};
    };
    // Counts every row, cancelled ones too, and is the divisor for progress. The multiplication
    // comes first because the division is on integers: 2 done of 9 gives 200 / 9 = 22%, where 2 /
    // 9 would already be 0.
    const int total = int(rows().size());
    // The two kind counts always add up to the number of rows: 4 assembly leaves 9 - 4 = 5
    // logistics.
    return {
        {"title", pick(lang, "Produção", "制作チェックリスト", "Production")},
        {"rows", list},
        {"kpis",
         QJsonObject{
             {"progress", kpi("Progresso", "進捗", "Progress",
                              QString::number(done * 100 / total) + QStringLiteral("%"))},
             {"pending_items", kpi("Pendentes", "未完了", "Pending", QString::number(pending))},
             {"urgent", kpi("Urgentes", "至急", "Urgent", QString::number(urgent))},
             {"overdue", kpi("Atrasados", "期限超過", "Overdue", QString::number(overdue))}}},
        {"labels",
         QJsonObject{{"all_categories", pick(lang, "Todas", "すべて", "All")},
                     {"empty", pick(lang, "Nenhum item neste filtro", "該当する項目はありません",
                                    "No items for this filter")},
                     {"overdue", pick(lang, "Atrasado", "期限超過", "Overdue")},
                     {"when", pick(lang, "Quando", "期日", "When")},
                     {"owner", pick(lang, "Responsável", "担当", "Owner")},
                     {"quantity", pick(lang, "Quantidade", "数量", "Quantity")}}},
        {"filters",
         QJsonArray{
             QJsonObject{{"key", "all"}, {"label", pick(lang, "Todos", "すべて", "All")}},
             QJsonObject{{"key", "pending"}, {"label", pick(lang, "Pendentes", "未完了", "Open")}},
             QJsonObject{{"key", "urgent"}, {"label", pick(lang, "Urgentes", "至急", "Urgent")}},
             QJsonObject{{"key", "overdue"},
                         {"label", pick(lang, "Atrasados", "期限超過", "Overdue")}},
             QJsonObject{{"key", "done"}, {"label", pick(lang, "Feitos", "完了", "Done")}}}},
        {"kinds", QJsonArray{QJsonObject{{"key", "assembly"},
                                         {"label", pick(lang, "Montagem", "設営", "Assembly")},
                                         {"count", assembly}},
                             QJsonObject{{"key", "logistics"},
                                         {"label", pick(lang, "Logística", "物流", "Logistics")},
                                         {"count", total - assembly}}}},
        {"web_url", webOf(request, id) + QStringLiteral("#production")}};
}

void serveList(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    // Only the exact word "all" widens the list; a missing or different status gives the active
    // one.
    const bool all = request.queryValue(QStringLiteral("status")) == u"all";
    QJsonArray items;
    // One slot for each value of When, in its order.
    int counts[4] = {0, 0, 0, 0};
    for (const Event &event : events()) {
        // Counted before the filter below, so the totals cover past and done events even when the
        // active list leaves them out.
        ++counts[int(event.when)];
        if (!all && event.when != When::Today && event.when != When::Upcoming)
            continue;
        items.append(QJsonObject{{"id", event.id},
                                 {"title", pick(lang, event.title)},
                                 {"city", pick(lang, event.city)},
                                 {"owner", event.owner},
                                 {"status", statusOf(lang, event.state)},
                                 {"live", event.when == When::Today},
                                 {"dates", event.dates}});
    }
    // The totals are read back by position, which must match the order of When.
    const QJsonObject page{
        {"title", pick(lang, "Eventos e feiras", "イベント・展示会", "Events and fairs")},
        {"subtitle", pick(lang, "Feiras, visitas e eventos da empresa com a produção de cada um",
                          "展示会・訪問・社内行事と、その制作チェックリスト",
                          "Fairs, visits and company events with their production")},
        {"totals", QJsonObject{{"today", counts[0]},
                               {"upcoming", counts[1]},
                               {"past", counts[2]},
                               {"done", counts[3]}}},
        {"total_labels", QJsonObject{{"today", pick(lang, "Hoje", "本日", "Today")},
                                     {"upcoming", pick(lang, "Próximos", "今後", "Upcoming")},
                                     {"past", pick(lang, "Passados", "過去", "Past")},
                                     {"done", pick(lang, "Concluídos", "完了", "Done")}}},
        {"items", items},
        {"web_url",
         QStringLiteral("https://") + request.host() + QStringLiteral("/modules/events/")}};
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// Answers one event by id, or 404 when no event has it. The optional parts follow the event's own
// fields: tasks and checklist its production flag, files its count.
void serveEvent(const std::shared_ptr<KLocalHttpExchange> &exchange, int id)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    // Kept in a named list because found points into it; the pointer is used until the end of the
    // method.
    const QList<Event> all = events();
    const Event *found = nullptr;
    for (const Event &event : all) {
        // The loop does not stop at a match, so with repeated ids the last one would win.
        if (event.id == id)
            found = &event;
    }
    // Has to return here, as everything below dereferences found. The message follows the
    // request's language, like the page itself.
    if (!found) {
        kSampleJson(exchange, 404,
                    QJsonDocument(QJsonObject{{"message", pick(lang, "Evento não encontrado",
                                                               "イベントが見つかりません",
                                                               "Event not found")}})
                        .toJson(QJsonDocument::Compact));
        return;
    }
    const Event &event = *found;
    QJsonObject summary{{"title", pick(lang, event.title)},
                        {"dates", event.dates},
                        {"status", statusOf(lang, event.state)},
                        {"city", pick(lang, event.city)},
                        {"start_date", event.start},
                        {"end_date", event.end},
                        {"owner", event.owner},
                        {"meeting_id", event.meeting}};
    // With an empty team the key is left out altogether, not sent as an empty array.
    if (!event.team.isEmpty())
        summary.insert(QStringLiteral("team"), QJsonArray::fromStringList(event.team));
    QJsonArray tasks;
    // These two ids are also the ones the checklist rows for lighting and transport link to.
    // Without production the page still carries a tasks array, an empty one.
    if (event.production) {
        // The sample tasks 12 and 13, titled as the tasks pages title them in each language.
        tasks.append(
            QJsonObject{{"id", 12},
                        {"title", pick(lang, "Revisar o contrato de locação do depósito",
                                       "倉庫の賃貸契約を見直す", "Review the warehouse lease")},
                        {"status", "doing"},
                        {"status_label", pick(lang, "Em curso", "進行中", "In progress")}});
        tasks.append(QJsonObject{{"id", 13},
                                 {"title", pick(lang, "Vistoria da obra Residencial Aurora",
                                                "Residencial Aurora 現場の検査",
                                                "Inspection of the Residencial Aurora site")},
                                 {"status", "todo"},
                                 {"status_label", pick(lang, "A fazer", "未着手", "To do")}});
    }
    QJsonArray files;
    const char *const authors[] = {"Ana Lima", "Kenji Sato", "Luiza Prado"};
    // At most 20 entries, while files_total below reports the full count: 35 files list 20. For
    // event 41 the first is evento-41-01.pdf, dated 28 days before the start, and the twentieth is
    // dated 9 days before it. The cap stays under 28, so the dates rise without wrapping and all
    // precede the event. Authors repeat every three files.
    for (int i = 0; i < event.files && i < 20; ++i)
        files.append(QJsonObject{
            {"name",
             QStringLiteral("evento-%1-%2.pdf").arg(event.id).arg(i + 1, 2, 10, QLatin1Char('0'))},
            {"author", QString::fromLatin1(authors[i % 3])},
            {"created_at", QDate::fromString(event.start, Qt::ISODate)
                               .addDays(-28 + i % 28)
                               .toString(Qt::ISODate)}});
    QJsonObject page{
        {"event", summary},
        {"labels", QJsonObject{{"city", pick(lang, "Cidade", "都市", "City")},
                               {"start", pick(lang, "Início", "開始", "Start")},
                               {"end", pick(lang, "Fim", "終了", "End")},
                               {"owner", pick(lang, "Responsável", "担当", "Owner")},
                               {"team", pick(lang, "Equipe", "チーム", "Team")},
                               {"files", pick(lang, "Arquivos", "ファイル", "Files")}}},
        {"tasks", tasks},
        {"files", files},
        {"files_total", event.files},
        {"web_url", webOf(request, event.id)}};
    // The key is missing for events without a checklist, so its presence tells them apart. The
    // start is parsed back from its ISO text because productionOf() needs a date to shift the rows
    // by.
    if (event.production)
        page.insert(
            QStringLiteral("production"),
            productionOf(request, lang, event.id, QDate::fromString(event.start, Qt::ISODate)));
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// One route serves both pages; the id parameter alone decides which.
const KSampleRoute kEvents("GET", "/api/mobile/brisel/v1/events_page.php",
                           [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                               // Checked before the query is read, so neither page is built for a
                               // request that does not pass.
                               if (!kSampleAuthorized(server, exchange))
                                   return;
                               const QString id =
                                   exchange->request().queryValue(QStringLiteral("id"));
                               // An absent and an empty id both mean the list. A given id wins
                               // over status, which serveEvent() never reads. Text that is not a
                               // number turns into 0 in toInt() and is looked up like any other
                               // id.
                               if (id.isEmpty())
                                   serveList(exchange);
                               else
                                   serveEvent(exchange, id.toInt());
                           });

} // namespace sampleevents
