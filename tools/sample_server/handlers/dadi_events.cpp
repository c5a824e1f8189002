// The office's events (Dadi hub, "Escritório" → "Eventos"):
//   GET  dadi_events.php?show=upcoming|past|all  the list: Portuguese copy, counts per filter,
//        eight events (one in Lisboa, one the user may not edit, metrics with a text entry).
//   GET  dadi_events.php?new=1  or  ?id=N&edit=1  the editor: a schema in two sections with
//        every field kind, whose values hold the stored event, and the record itself.
//   POST dadi_events.php {"action":"save",…}  stores the payload (a new event gets the next
//        id) and answers {"ok":true,"id":N}; the list then shows it.
//   GET  dadi_events.php?id=N[&phase=P]  the event's page in the asked language: the record,
//        its phases (setup, show, teardown; "show" unless another is asked), the run-sheet row
//        form, the row kinds and the page's texts; an unknown event answers {"not_found":true}.
//        Event 42 (Lisboa) has rows in every phase: urgent, done, cancelled, one without a time.
//   POST dadi_events.php {"action":"row_update","id","revision","row_id","status"}  ticks a row
//        off or reopens it; {"action":"sheet","id","phase"} prepares the field sheets of a
//        phase and answers their print link (none for the setup phase). Every change raises
//        the event's `revision`.
#include "handlers/dadi_events.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace dadi_events_sample {

// The whole list lies under this one key as compact JSON bytes. The key is absent until the first
// store(), and eventsOf() takes that absence to mean the initial events.
const QString kStateKey = QStringLiteral("dadi_events.events");

// Portuguese only: page() translates the finished answer with kEventsPhrases, whose first column
// repeats these texts. A text changed here has to be changed there too, or it loses its
// translation.
QJsonObject copy()
{
    return QJsonObject{
        {"page_title", "Eventos"},
        {"subtitle", "Feiras, visitas e eventos da empresa, fase a fase."},
        {"add", "Novo evento"},
        {"filter_upcoming", "Próximos"},
        {"filter_past", "Passados"},
        {"filter_all", "Todos"},
        {"search", "Buscar por título, cidade ou responsável"},
        {"reload", "Tentar de novo"},
        {"empty_list", "Nenhum evento neste filtro."},
        {"team", "Responsável"},
        {"show_details", "Ver detalhes"},
        {"urgent_pending", "Urgentes"},
        {"overdue_items", "Atrasados"},
        {"items_done", "Concluídos"},
        {"dates", "Datas"},
        {"edit_event", "Editar evento"},
        {"form_hint", "Preencha os dados do evento. Os textos podem ser escritos em cada idioma."},
        {"form_more", "Fases, roteiro e impressão ficam na página do evento."},
        {"saving", "Salvando…"},
        {"saved", "Salvar evento"},
        {"cf_leave_title", "Sair sem salvar?"},
        {"cf_leave_msg", "As alterações deste evento ainda não foram salvas."},
        {"cf_leave_btn", "Sair sem salvar"},
        {"end_before_start", "A data final é anterior à data inicial."},
    };
}

// Builds both the sample events and the blank record of the "new" editor. The team starts with the
// owner alone, and callers overwrite what differs, such as `revision`, `document` or `can_edit`.
QJsonObject event(int id, const char *title, const char *city, const char *start, const char *end,
                  const char *status, int owner, QJsonObject metrics)
{
    // Title and city are held twice, on the record and in its document. The list reads the record;
    // the editor's text fields and the event's page read the document. The `_i18n` maps get
    // Portuguese only, so other languages fall back to the plain entry in textIn().
    QJsonObject document{{"title", title},  {"title_i18n", QJsonObject{{"pt", title}}},
                         {"city", city},    {"city_i18n", QJsonObject{{"pt", city}}},
                         {"type", "Feira"}, {"venue", ""},
                         {"notes", ""},     {"rows", QJsonArray()}};
    return QJsonObject{{"id", id},         {"revision", 1},          {"title", title},
                       {"city", city},     {"start_date", start},    {"end_date", end},
                       {"status", status}, {"owner_user_id", owner}, {"team", QJsonArray{owner}},
                       {"can_edit", true}, {"document", document},   {"metrics", metrics}};
}

/// A text in the three languages, under `key` and `key_i18n`.
void putText(QJsonObject &into, const char *key, const char *pt, const char *jp, const char *en)
{
    // The key is plain ASCII, but the texts hold accents and Japanese, so they must be read as
    // UTF-8; Latin-1 would garble them.
    into.insert(QString::fromLatin1(key), QString::fromUtf8(pt));
    into.insert(QString::fromLatin1(key) + QStringLiteral("_i18n"),
                QJsonObject{{"pt", QString::fromUtf8(pt)},
                            {"jp", QString::fromUtf8(jp)},
                            {"en", QString::fromUtf8(en)}});
}

// One run-sheet task as a plain aggregate. The detail texts stand last and default to "", so a row
// without details simply ends after its titles.
struct SampleRow {
    const char *id;
    // One of the keys in kPhases. Rows are picked by this exact text, so a differing spelling
    // would drop the task from its phase.
    const char *phase;
    const char *status;
    const char *priority;
    // Local time as "yyyy-MM-ddTHH:mm", or "" for a task without a time. The fixed width lets
    // times be compared as plain text, which lisboaDocument() and metricsOf() rely on.
    const char *when;
    const char *until;
    // One of the keys in kKinds, which supplies the label in each language.
    const char *kind;
    // A user id that ownerName() knows: 7, 8 or 9.
    int owner;
    const char *pt;
    const char *jp;
    const char *en;
    const char *detailsPt = "";
    const char *detailsJp = "";
    const char *detailsEn = "";
};

// Row ids have to differ across all phases, not just within one, because change() looks a row up
// by id alone and stops at the first match.
const SampleRow kLisboaRows[] = {
    {"s1", "setup", "done", "normal", "2026-12-21T10:00", "", "logistics", 8,
     "Reservar voos e hotel em Lisboa", "リスボンの航空券とホテルを予約",
     "Book flights and hotel in Lisbon"},
    {"s2", "setup", "pending", "urgent", "2027-01-08T09:00", "2027-01-08T17:00", "material", 7,
     "Preparar amostras de perfis de aço", "鋼材プロファイルのサンプルを準備",
     "Prepare the steel profile samples", "Tubos 50×30 e cantoneiras, com etiquetas de lote.",
     "50×30 角パイプとアングル、ロットラベル付き。", "50×30 tubes and angles, with batch labels."},
    {"s3", "setup", "pending", "normal", "", "", "contact", 9, "Confirmar intérprete", "通訳を手配",
     "Confirm the interpreter"},
    {"r1", "show", "pending", "urgent", "2027-01-12T09:00", "2027-01-12T10:30", "meeting", 8,
     "Recepção na fábrica do cliente", "顧客工場での受付", "Welcome at the customer's plant"},
    {"r2", "show", "done", "normal", "2027-01-13T14:00", "2027-01-13T16:00", "demo", 7,
     "Demonstração da linha de solda", "溶接ラインの実演", "Welding line demonstration"},
    {"r3", "show", "cancelled", "normal", "2027-01-14T19:30", "", "meal", 8,
     "Jantar com a diretoria", "役員との会食", "Dinner with the board"},
    {"r4", "show", "pending", "normal", "", "", "report", 9, "Enviar relatório diário à matriz",
     "本社へ日報を送る", "Send the daily report to head office",
     "Fotos da visita e pedidos do cliente.", "訪問の写真と顧客の要望。",
     "Photos of the visit and the customer's requests."},
    {"r5", "show", "pending", "normal", "2027-01-15T08:30", "2027-01-15T12:00", "visit", 8,
     "Visita à obra em Setúbal", "セトゥーバルの現場訪問", "Site visit in Setúbal"},
    {"t1", "teardown", "pending", "normal", "2027-01-16T11:00", "", "logistics", 9,
     "Devolver o carro alugado", "レンタカーを返却", "Return the rental car"},
    {"t2", "teardown", "pending", "normal", "2027-01-18T09:00", "", "report", 8,
     "Registrar as despesas da viagem", "出張経費を登録", "Record the travel expenses"},
};

// Built from the table and the clock at each call. Until something is stored, eventsOf() comes
// here for every request, so the statuses follow the clock; after the first store() they stay as
// written.
QJsonObject lisboaDocument()
{
    QJsonObject document;
    putText(document, "title", "Visita técnica em Portugal", "ポルトガル技術訪問",
            "Technical visit to Portugal");
    putText(document, "city", "Lisboa", "リスボン", "Lisbon");
    putText(document, "type", "Visita técnica a cliente", "顧客への技術訪問",
            "Technical visit to a customer");
    putText(document, "venue", "Fábrica da Metalúrgica Tejo, Alverca do Ribatejo",
            "メタルルジカ・テージョ工場（アルヴェルカ）",
            "Metalúrgica Tejo plant, Alverca do Ribatejo");
    putText(document, "notes", "Levar catálogo em português e crachás da equipe.",
            "ポルトガル語のカタログとチームの名札を持参。",
            "Bring the Portuguese catalogue and the team's badges.");
    // A task whose time has not come yet is not done yet, whenever the sample runs.
    const QString now = kSampleJapanNow().toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    QJsonArray rows;
    for (const SampleRow &r : kLisboaRows) {
        // An empty time sorts before any other text, so a task without a time never counts as
        // ahead. Row r2, "done" at 2027-01-13T14:00, reads as pending on 2027-01-10 and as done
        // from 14:00 on the 13th.
        const bool ahead = QString::fromLatin1(r.when) > now;
        // Only "done" is turned back; cancelled and pending rows keep their status whatever the
        // time. qstrcmp compares the characters, where == would compare the pointers.
        const char *status = ahead && qstrcmp(r.status, "done") == 0 ? "pending" : r.status;
        // The names match those of itemSchema(), apart from `id` and `status`, which the row form
        // does not offer.
        QJsonObject row{
            {"id", r.id},     {"phase", r.phase}, {"status", status}, {"priority", r.priority},
            {"when", r.when}, {"until", r.until}, {"kind", r.kind},   {"owner", r.owner}};
        putText(row, "title", r.pt, r.jp, r.en);
        putText(row, "details", r.detailsPt, r.detailsJp, r.detailsEn);
        rows << row;
    }
    document["rows"] = rows;
    return document;
}

/// The company's events (sample_company.h) with what this page adds to each: its checklist's
/// figures, the Lisboa visit's whole document, the audit the user may not edit.
QJsonArray initialEvents()
{
    // Stored figures for the list. The function metricsOf() further down shows them as they are
    // for events without a run sheet. The sets differ, with or without `urgent` or `overdue`, so
    // no entry can be taken for granted.
    const auto metricsOf = [](int id) -> QJsonObject {
        switch (id) {
        case 41:
            return {{"urgent", 2}, {"done", 5}, {"total", 12}};
        case 42:
            return {{"note", "x"}}; // its figures are counted from its run sheet
        case 43:
            return {{"overdue", 1}, {"done", 0}, {"total", 4}};
        case 44:
            return {{"done", 6}, {"total", 6}};
        case 45:
            return {{"done", 9}, {"total", 9}};
        case 46:
            return {{"done", 14}, {"total", 14}};
        case 47:
            return {{"done", 3}, {"total", 3}};
        // Covers an id the company's list may hold beyond those named above, so each event has
        // figures.
        default:
            return {{"urgent", 1}, {"done", 1}, {"total", 5}};
        }
    };
    QJsonArray out;
    for (const KSampleEvent &company : kSampleEvents()) {
        // event() takes plain character pointers, so the ISO dates are kept in named arrays that
        // outlive the call.
        const QByteArray start = company.start.toString(Qt::ISODate).toLatin1();
        const QByteArray end = company.end.toString(Qt::ISODate).toLatin1();
        QJsonObject e =
            event(company.id, company.title.pt, company.city.pt, start.constData(), end.constData(),
                  company.status, company.ownerId, metricsOf(company.id));
        // The run sheet comes in with this document, which replaces the one event() made. Starting
        // at revision 7 lets a change show as 8, apart from the other events, which start at 1.
        if (company.id == 42) {
            e["revision"] = 7;
            e["document"] = lisboaDocument();
        }
        // Makes both change() and save() refuse this event with 403.
        if (company.id == 44)
            e["can_edit"] = false;
        out << e;
    }
    return out;
}

// Returns a copy of the whole list: a change to it is lost unless it goes back through store().
// Reading stores nothing, so before the first change each call builds the initial events anew.
QJsonArray eventsOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialEvents();
}

// Replaces the whole list, so callers have to pass everything they got from eventsOf() with their
// change in it, not just the changed event.
void store(KSampleServer &server, const QJsonArray &events)
{
    server.state().insert(kStateKey, QJsonDocument(events).toJson(QJsonDocument::Compact));
}

// The names have to agree with userOptions(), which lists them again for the editor. An id not
// named here, including the 0 that an absent owner reads as, gives a dash.
QString ownerName(int id)
{
    switch (id) {
    case 7:
        return QStringLiteral("Ana Lima");
    case 8:
        return QStringLiteral("Carlos Souza");
    case 9:
        return QStringLiteral("Mariana Costa");
    default:
        return QStringLiteral("—");
    }
}

// An event without an end, or ending on the day it starts, shows one date; otherwise "2027-01-12"
// and "2027-01-16" give "2027-01-12 – 2027-01-16".
QString datesOf(const QJsonObject &e)
{
    const QString start = e.value("start_date").toString();
    const QString end = e.value("end_date").toString();
    return end.isEmpty() || end == start ? start : start + QStringLiteral(" – ") + end;
}

/// Past once its last day is before the demo's today.
bool isPast(const QJsonObject &e)
{
    // Without an end date the start counts as the last day.
    const QString end = e.value("end_date").toString().isEmpty() ? e.value("start_date").toString()
                                                                 : e.value("end_date").toString();
    // ISO dates sort as text in calendar order. The comparison is strict, so an event whose last
    // day is today is still upcoming and becomes past tomorrow.
    return end < kSampleCompanyToday().toString(Qt::ISODate);
}

/// An event's state on the company's today, told as the management's events page tells it.
QString stateLabel(const QJsonObject &e, KSampleLang lang)
{
    // Uses the same company day as isPast(), so label and filter go by one calendar. An empty end
    // date arrives as an invalid QDate.
    return kSampleEventStateLabel(
        kSampleEventStateOn(QDate::fromString(e.value("start_date").toString(), Qt::ISODate),
                            QDate::fromString(e.value("end_date").toString(), Qt::ISODate),
                            e.value("status").toString(), kSampleCompanyToday()),
        lang);
}

/// An event's checklist figures as the list shows them: counted from its run sheet where it
/// has one, so that the list says what the event's page holds (a cancelled task counts for
/// nothing, an open one whose time has gone by is late); other entries stay as stored.
QJsonValue metricsOf(const QJsonObject &e)
{
    // A new event saved without rows also takes the early return and shows the zeros save() gave
    // it.
    const QJsonArray rows = e.value("document").toObject().value("rows").toArray();
    if (rows.isEmpty())
        return e.value("metrics");
    QJsonObject out;
    const QJsonObject stored = e.value("metrics").toObject();
    // Stored numbers are dropped because they are counted anew below, and an old one would stand
    // beside the fresh figures. Event 42 keeps its text entry `note` this way.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (!it.value().isDouble())
            out.insert(it.key(), it.value());
    }
    const QString now = kSampleJapanNow().toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
    int done = 0;
    int total = 0;
    int urgent = 0;
    int late = 0;
    // As an example, the untouched Lisboa sheet on 2027-01-10 at 00:00: ten rows less the
    // cancelled r3 give total 9; s1 is done, so done is 1; s2 and r1 are urgent, so urgent is 2;
    // only s2 has an open time gone by, so late is 1.
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const QString status = row.value("status").toString();
        if (status == u"cancelled")
            continue;
        ++total;
        // Leaves the loop early, so a finished task is neither urgent nor late, whatever its
        // priority and time.
        if (status == u"done") {
            ++done;
            continue;
        }
        // Urgent and late are counted apart from each other, so one open task can add to both.
        urgent += row.value("priority").toString() == u"urgent" ? 1 : 0;
        const QString when = row.value("when").toString();
        // A task without a time is never late, and one due in this very minute is not late yet.
        late += !when.isEmpty() && when < now ? 1 : 0;
    }
    out.insert("done", done);
    out.insert("total", total);
    // `urgent` and `late` are left out when zero, while `done` and `total` are always there once
    // there is a run sheet.
    if (urgent > 0)
        out.insert("urgent", urgent);
    if (late > 0)
        out.insert("late", late);
    return out;
}

// What the list needs of an event, without its document. The state label is asked for in
// Portuguese whatever the request's language, since page() translates the whole list afterwards.
QJsonObject summary(const QJsonObject &e)
{
    return QJsonObject{{"id", e.value("id")},
                       {"title", e.value("title")},
                       {"status_label", stateLabel(e, KSampleLang::Pt)},
                       {"city", e.value("city")},
                       {"dates", datesOf(e)},
                       {"owner", ownerName(e.value("owner_user_id").toInt())},
                       {"metrics", metricsOf(e)}};
}

// The values are text, and schemaFor() turns the owner and team ids into text to match them. The
// label with "(afastado)" is covered by the pattern "{1} (afastado)" in kEventsPhrases, which
// keeps the name.
QJsonArray userOptions()
{
    return QJsonArray{
        QJsonObject{{"value", "7"}, {"label", "Ana Lima"}},
        QJsonObject{{"value", "8"}, {"label", "Carlos Souza"}},
        QJsonObject{{"value", "9"}, {"label", "Mariana Costa"}},
        QJsonObject{{"value", "10"}, {"label", "João Pereira (afastado)"}, {"disabled", true}}};
}

// Sets the five entries common to all fields; schemaFor() adds the rest, such as `required`,
// `options` or limits. `value` is a QJsonValue because fields hold text, lists, a boolean or null.
QJsonObject field(const char *name, const char *type, const char *label, const char *section,
                  QJsonValue value)
{
    return QJsonObject{
        {"name", name}, {"type", type}, {"label", label}, {"section", section}, {"value", value}};
}

// Texts come from the event's document, while dates, status, owner and team come from the record
// itself. The labels are Portuguese and are translated by page(), so each new label needs its line
// in kEventsPhrases.
QJsonArray schemaFor(const QJsonObject &e)
{
    const QJsonObject document = e.value("document").toObject();
    const char *basics = "Dados do evento";
    const char *more = "Equipe e extras";
    QJsonObject title = field("title", "i18n", "Título", basics, document.value("title"));
    title["required"] = true;
    // An i18n field carries its text twice: `value` holds the plain one and `i18n` the map by
    // language.
    title["i18n"] = document.value("title_i18n");
    QJsonObject city = field("city", "i18n", "Cidade", basics, document.value("city"));
    city["i18n"] = document.value("city_i18n");
    QJsonObject start = field("start_date", "date", "Início", basics, e.value("start_date"));
    start["required"] = true;
    QJsonObject end = field("end_date", "date", "Término", basics, e.value("end_date"));
    QJsonObject status = field("status", "select", "Situação", basics, e.value("status"));
    status["options"] = QJsonArray{QJsonObject{{"value", "planning"}, {"label", "Em planejamento"}},
                                   QJsonObject{{"value", "confirmed"}, {"label", "Confirmado"}},
                                   QJsonObject{{"value", "done"}, {"label", "Concluído"}}};
    // The id is a number in the record but text in the options, so it is converted: 8 becomes "8".
    QJsonObject owner = field("owner_user_id", "radio", "Responsável", basics,
                              QString::number(e.value("owner_user_id").toInt()));
    owner["options"] = userOptions();
    QJsonArray teamIds;
    // Same conversion as for the owner, one entry per member; an event without a team gives an
    // empty list.
    for (const QJsonValue &id : e.value("team").toArray())
        teamIds << QString::number(id.toInt());
    QJsonObject team = field("team[]", "checkbox", "Equipe", more, teamIds);
    team["multiple"] = true;
    team["options"] = userOptions();
    QJsonObject notes = field("notes", "i18n", "Observações", more, document.value("notes"));
    notes["i18n"] = document.value("notes_i18n");
    QJsonObject budget = field("budget", "number", "Orçamento (¥)", more, "");
    budget["min"] = 0;
    budget["placeholder"] = "Ex.: 250000";
    QJsonObject guests = field("guests", "number", "Convidados", more, "");
    guests["min"] = 1;
    guests["max"] = 500;
    QJsonObject contact = field("contact_email", "email", "E-mail de contato", more, "");
    QJsonObject phone = field("contact_phone", "tel", "Telefone", more, "");
    QJsonObject meet = field("meeting_at", "datetime-local", "Reunião de preparação", more, "");
    QJsonObject brief = field("brief", "textarea", "Resumo", more, "");
    brief["max_length"] = 400;
    brief["placeholder"] = "Objetivo, público e o que levar.";
    QJsonObject transport = field("transport", "checkbox", "Transporte da empresa", more, false);
    // A file field has no text to show, so its value is an explicit null.
    QJsonObject plan = field("plan", "file", "Planta do local", more, QJsonValue());
    plan["accept"] = "image";
    QJsonObject code = field("access_code", "password", "Código de acesso", more, "");
    QJsonObject sign =
        field("approval_signature", "signature", "Assinatura do responsável", more, "");
    // The order here is the order of the fields in the answer. The hidden `id` closes the list: it
    // is 0 for a new event, and save() creates an event when the payload's id is 0.
    return QJsonArray{title,
                      city,
                      start,
                      end,
                      status,
                      owner,
                      team,
                      notes,
                      budget,
                      guests,
                      contact,
                      phone,
                      meet,
                      brief,
                      transport,
                      plan,
                      code,
                      sign,
                      field("id", "hidden", "", "", e.value("id"))};
}

/// The list's and the editor's texts (the copy, the fields, the statuses, the sample events'
/// titles) in the languages the workspace answers in.
const KSamplePhrase kEventsPhrases[] = {
    {"Eventos", "イベント", "Events"},
    {"Feiras, visitas e eventos da empresa, fase a fase.",
     "展示会・訪問・社内イベントをフェーズごとに。",
     "The company's fairs, visits and events, phase by phase."},
    {"Novo evento", "新しいイベント", "New event"},
    {"Próximos", "今後", "Upcoming"},
    {"Passados", "過去", "Past"},
    {"Todos", "すべて", "All"},
    {"Buscar por título, cidade ou responsável", "タイトル・都市・担当者で検索",
     "Search by title, city or owner"},
    {"Tentar de novo", "再読み込み", "Try again"},
    {"Nenhum evento neste filtro.", "この条件のイベントはありません。",
     "No events in this filter."},
    {"Responsável", "担当", "Owner"},
    {"Ver detalhes", "詳細を見る", "See details"},
    {"Urgentes", "至急", "Urgent"},
    {"Atrasados", "遅延", "Overdue"},
    {"Concluídos", "完了", "Done"},
    {"Datas", "日程", "Dates"},
    {"Editar evento", "イベントを編集", "Edit event"},
    {"Preencha os dados do evento. Os textos podem ser escritos em cada idioma.",
     "イベントの情報を入力してください。文章は言語ごとに書けます。",
     "Fill in the event's details. The texts can be written in each language."},
    {"Fases, roteiro e impressão ficam na página do evento.",
     "フェーズ、進行表、印刷はイベントのページにあります。",
     "Phases, run sheet and printing are on the event's page."},
    {"Salvando…", "保存中…", "Saving…"},
    {"Salvar evento", "イベントを保存", "Save event"},
    {"Sair sem salvar?", "保存せずに閉じますか?", "Leave without saving?"},
    {"As alterações deste evento ainda não foram salvas.",
     "このイベントの変更はまだ保存されていません。",
     "The changes to this event are not saved yet."},
    {"Sair sem salvar", "保存せずに閉じる", "Leave without saving"},
    {"A data final é anterior à data inicial.", "終了日が開始日より前です。",
     "The end date is before the start date."},
    {"Confirmado", "確定", "Confirmed"},
    {"Concluído", "完了", "Done"},
    {"Em planejamento", "計画中", "Planning"},
    {"Em andamento", "開催中", "Running"},
    {"Encerrado", "終了", "Ended"},
    {"Dados do evento", "イベント情報", "Event details"},
    {"Equipe e extras", "チームとその他", "Team and extras"},
    {"Título", "タイトル", "Title"},
    {"Cidade", "都市", "City"},
    {"Início", "開始", "Start"},
    {"Término", "終了", "End"},
    {"Situação", "状況", "Status"},
    {"Equipe", "チーム", "Team"},
    {"Observações", "備考", "Notes"},
    {"Orçamento (¥)", "予算(円)", "Budget (¥)"},
    {"Ex.: 250000", "例: 250000", "E.g. 250000"},
    {"Convidados", "招待者", "Guests"},
    {"E-mail de contato", "連絡先メール", "Contact e-mail"},
    {"Telefone", "電話", "Phone"},
    {"Reunião de preparação", "準備会議", "Preparation meeting"},
    {"Resumo", "概要", "Summary"},
    {"Objetivo, público e o que levar.", "目的、対象、持ち物。",
     "Aim, audience and what to bring."},
    {"Transporte da empresa", "社用車での移動", "Company transport"},
    {"Planta do local", "会場の図面", "Floor plan of the venue"},
    {"Código de acesso", "入館コード", "Access code"},
    {"Assinatura do responsável", "担当者の署名", "Owner's signature"},
    {"{1} (afastado)", "{1}(休職中)", "{1} (on leave)"},
    {"Feira Industrial de Hamamatsu", "浜松産業展", "Hamamatsu Industrial Fair"},
    {"Visita técnica em Portugal", "ポルトガル技術訪問", "Technical visit to Portugal"},
    {"Treinamento de segurança", "安全研修", "Safety training"},
    {"Auditoria do cliente", "顧客監査", "Customer audit"},
    {"Confraternização de fim de ano", "忘年会", "Year-end party"},
    {"Feira de Máquinas de Osaka", "大阪機械展", "Osaka Machinery Fair"},
    {"Visita ao fornecedor de aço", "鋼材仕入先の訪問", "Visit to the steel supplier"},
    {"Recepção de novos colaboradores", "新入社員の歓迎会", "Welcome for new employees"},
    {"Lisboa", "リスボン", "Lisbon"},
    {"Evento não encontrado.", "イベントが見つかりません。", "Event not found."},
};

// ---- the event's page

const KSampleText kDetailCopy[] = {
    {"reload", "Tentar de novo", "再読み込み", "Try again"},
    {"not_found", "Evento não encontrado, ou você não tem acesso a ele.",
     "イベントが見つからないか、閲覧する権限がありません。",
     "Event not found, or you have no access to it."},
    {"edit_event", "Editar evento", "イベントを編集", "Edit event"},
    {"print_title", "Impressão", "印刷", "Printing"},
    {"print_hint", "Documentos da fase escolhida, prontos para a equipe.",
     "選んだフェーズの書類をチーム用に印刷します。",
     "Documents of the chosen phase, ready for the team."},
    {"doc_runsheet", "Roteiro", "進行表", "Run sheet"},
    {"doc_planner", "Planejamento", "計画表", "Planner"},
    {"doc_load", "Lista de carga", "積込リスト", "Load list"},
    {"doc_sheet", "Folhas de campo", "現場シート", "Field sheets"},
    {"checklist_title", "Roteiro da fase", "フェーズの進行表", "Run sheet of the phase"},
    {"checklist_hint", "Marque o que foi feito; o lápis muda uma tarefa.",
     "終わった項目にチェックを入れ、鉛筆で内容を変更します。",
     "Tick off what is done; the pencil changes a task."},
    {"checklist_readonly", "Somente leitura: você não pode alterar este evento.",
     "閲覧のみ：このイベントは変更できません。", "Read only: you cannot change this event."},
    {"add", "Nova tarefa", "タスクを追加", "New task"},
    {"no_items_phase", "Nenhuma tarefa nesta fase.", "このフェーズにタスクはありません。",
     "No tasks in this phase."},
    {"edit_item", "Editar tarefa", "タスクを編集", "Edit task"},
    {"remove", "Remover", "削除", "Remove"},
    {"cf_complete_title", "Concluir a tarefa?", "タスクを完了にしますか？", "Complete the task?"},
    {"cf_complete_msg", "A tarefa fica marcada como feita para toda a equipe.",
     "チーム全員に完了として表示されます。", "The task shows as done for the whole team."},
    {"cf_complete_btn", "Concluir", "完了にする", "Complete"},
    {"cf_reopen_title", "Reabrir a tarefa?", "タスクを再開しますか？", "Reopen the task?"},
    {"cf_reopen_msg", "A tarefa volta para a lista de pendentes.", "タスクは未完了に戻ります。",
     "The task goes back to the open list."},
    {"cf_reopen_btn", "Reabrir", "再開する", "Reopen"},
    {"cf_remove_row_title", "Remover a tarefa?", "タスクを削除しますか？", "Remove the task?"},
    {"delete_msg", "A tarefa sai do roteiro. Isto não pode ser desfeito.",
     "タスクは進行表から消えます。元に戻せません。",
     "The task leaves the run sheet. This cannot be undone."},
    {"until_before", "O fim precisa ser depois do início.", "終了は開始より後にしてください。",
     "The end must be after the start."},
    {"i18n_required", "Escreva o título em pelo menos um idioma.",
     "少なくとも1つの言語でタイトルを入力してください。",
     "Write the title in at least one language."},
    {"empty_sheet", "Nenhuma folha de campo para esta fase.",
     "このフェーズの現場シートはありません。", "No field sheets for this phase."},
};

// The keys tie several places together: the rows' `phase`, the "show" that detail() falls back to,
// and the phases change() tests for sheets. The order is also the order of the choices offered.
const KSampleText kPhases[] = {
    {"setup", "Preparação", "準備", "Preparation"},
    {"show", "Dias do evento", "本番", "Event days"},
    {"teardown", "Encerramento", "撤収", "Wrap-up"},
};

// Feeds both the choices of the row form and the `kind_labels` of the page, so a kind added here
// appears in both.
const KSampleText kKinds[] = {
    {"logistics", "Logística", "手配", "Logistics"}, {"material", "Material", "資材", "Material"},
    {"contact", "Contato", "連絡", "Contact"},       {"meeting", "Reunião", "会議", "Meeting"},
    {"demo", "Demonstração", "実演", "Demo"},        {"meal", "Refeição", "会食", "Meal"},
    {"report", "Relatório", "報告", "Report"},       {"visit", "Visita", "訪問", "Visit"},
};

// The table arrives as a bare pointer, so its length has to come along; callers pass std::size of
// the same array. Only the label follows the language, the value stays the key.
QJsonArray optionsOf(KSampleLang lang, const KSampleText *table, std::size_t count)
{
    QJsonArray out;
    for (std::size_t i = 0; i < count; ++i)
        out << QJsonObject{{"value", table[i].key},
                           {"label", kSamplePick(lang, table[i].pt, table[i].ja, table[i].en)}};
    return out;
}

// Describes an empty row form, not a given row. The labels are picked in the asked language right
// here, because detail() does not send its answer through kEventsPhrases as page() does.
QJsonArray itemSchema(KSampleLang lang)
{
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    QJsonObject title{{"name", "title"},
                      {"type", "i18n"},
                      {"label", pick("Tarefa", "タスク", "Task")},
                      {"i18n", QJsonObject()}};
    QJsonObject details{{"name", "details"},
                        {"type", "i18n"},
                        {"label", pick("Detalhes", "詳細", "Details")},
                        {"i18n", QJsonObject()}};
    QJsonObject when{
        {"name", "when"}, {"type", "datetime-local"}, {"label", pick("Início", "開始", "Start")}};
    QJsonObject until{
        {"name", "until"}, {"type", "datetime-local"}, {"label", pick("Fim", "終了", "End")}};
    QJsonObject phase{{"name", "phase"},
                      {"type", "select"},
                      {"label", pick("Fase", "フェーズ", "Phase")},
                      {"options", optionsOf(lang, kPhases, std::size(kPhases))}};
    // Kind, owner and priority carry a starting value and the phase does not, so a new row begins
    // as logistics, owner 7 and normal.
    QJsonObject kind{{"name", "kind"},
                     {"type", "select"},
                     {"label", pick("Tipo", "種類", "Kind")},
                     {"value", "logistics"},
                     {"options", optionsOf(lang, kKinds, std::size(kKinds))}};
    QJsonArray owners;
    // Only the three active users are offered; user 10, shown as disabled in the editor, is left
    // out. The values are text although the rows hold the owner as a number.
    for (int id : {7, 8, 9})
        owners << QJsonObject{{"value", QString::number(id)}, {"label", ownerName(id)}};
    QJsonObject owner{{"name", "owner"},
                      {"type", "select"},
                      {"label", pick("Responsável", "担当", "Owner")},
                      {"value", "7"},
                      {"options", owners}};
    QJsonObject priority{
        {"name", "priority"},
        {"type", "radio"},
        {"label", pick("Prioridade", "優先度", "Priority")},
        {"value", "normal"},
        {"options",
         QJsonArray{
             QJsonObject{{"value", "normal"}, {"label", pick("Normal", "通常", "Normal")}},
             QJsonObject{{"value", "urgent"}, {"label", pick("Urgente", "至急", "Urgent")}}}}};
    return QJsonArray{title, details, when, until, phase, kind, owner, priority};
}

/// The plain text of a document entry in the asked language.
QString textIn(const QJsonObject &document, const char *key, KSampleLang lang)
{
    // Works on anything putText() filled, documents and single rows alike. The Japanese entry is
    // stored under "jp", so the language has to be mapped to that code.
    const QJsonObject texts = document.value(QString::fromLatin1(key) + "_i18n").toObject();
    const char *code = lang == KSampleLang::Ja ? "jp" : lang == KSampleLang::En ? "en" : "pt";
    const QString own = texts.value(QString::fromLatin1(code)).toString();
    // Falls back to the plain entry when the language has no text: an event with only a "pt" city
    // gives that city in English too.
    return own.isEmpty() ? document.value(QString::fromLatin1(key)).toString() : own;
}

// Answers for one event in the request's language. It only reads, so opening the page neither
// stores the events nor raises a revision.
void detail(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange, int id)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    QJsonObject found;
    for (const QJsonValue &e : eventsOf(server))
        if (e.toObject().value("id").toInt() == id)
            found = e.toObject();
    // Fetched before the event is checked, since the `not_found` answer carries these texts as
    // well.
    const QJsonObject copy = kSampleTexts(lang, kDetailCopy);
    if (found.isEmpty()) {
        // An unknown event gets status 200 here and is told by `not_found`, whereas the editor in
        // page() answers 404.
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"not_found", true}, {"copy", copy}})
                        .toJson(QJsonDocument::Compact));
        return;
    }
    QString phase = request.queryValue(QStringLiteral("phase"));
    // Only an absent or empty phase is replaced; any other text goes back as it was asked.
    if (phase.isEmpty())
        phase = QStringLiteral("show");
    const QJsonObject document = found.value("document").toObject();
    QJsonObject kinds;
    for (const KSampleText &kind : kKinds)
        kinds.insert(QString::fromLatin1(kind.key), kSamplePick(lang, kind.pt, kind.ja, kind.en));
    // `record` goes out as stored, with the rows of all phases; `phase` only names the chosen one
    // and filters nothing. Since the record is not translated, `display` adds the city in the
    // asked language. A record without `can_edit` counts as editable.
    const QJsonObject out{{"copy", copy},
                          {"record", found},
                          {"display", QJsonObject{{"city", textIn(document, "city", lang)}}},
                          {"phases", optionsOf(lang, kPhases, std::size(kPhases))},
                          {"phase", phase},
                          {"can_edit", found.value("can_edit").toBool(true)},
                          {"item_schema", itemSchema(lang)},
                          {"kind_labels", kinds}};
    kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
}

void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QJsonArray events = eventsOf(server);
    // An absent or non-numeric id becomes 0. The tests below therefore treat ids from 1 up as real
    // and anything lower as none.
    const int id = request.queryValue(QStringLiteral("id")).toInt();
    const bool editing = request.queryValue(QStringLiteral("edit")) == u"1";
    // The three answers are tried in turn: an id without edit=1 gives the event's page, an id with
    // it or new=1 gives the editor, and the rest gives the list. An id outranks `new`, so
    // ?new=1&id=42 shows event 42.
    if (id >= 1 && !editing) {
        detail(server, exchange, id);
        return;
    }
    if (request.queryValue(QStringLiteral("new")) == u"1" || id >= 1) {
        QJsonObject found;
        for (const QJsonValue &e : events)
            if (e.toObject().value("id").toInt() == id)
                found = e.toObject();
        // Only an asked id can be unknown; for new=1 the record is still empty at this point and
        // is filled just below.
        if (id >= 1 && found.isEmpty()) {
            kSampleJson(exchange, 404, R"({"message":"Evento não encontrado."})");
            return;
        }
        // A blank record that starts on the company's today, without an end, in planning and owned
        // by user 7. It is not stored; its id 0 makes save() give it a real one.
        if (id < 1)
            found =
                event(0, "", "", kSampleCompanyToday().toString(Qt::ISODate).toUtf8().constData(),
                      "", "planning", 7, QJsonObject());
        QJsonObject out{{"copy", copy()},
                        {"record", found},
                        {"can_create", true},
                        {"can_edit", found.value("can_edit").toBool(true)}};
        if (editing || id < 1)
            out["schema"] = schemaFor(found);
        // The stored record and the fields' values go back as written.
        out = kSampleInLanguageKeeping(
            out, kSampleAskedLang(request), kEventsPhrases,
            {QStringLiteral("record"), QStringLiteral("value"), QStringLiteral("i18n")});
        kSampleJson(exchange, 200, QJsonDocument(out).toJson(QJsonDocument::Compact));
        return;
    }
    const QString show = request.queryValue(QStringLiteral("show"));
    int upcoming = 0;
    int past = 0;
    QJsonArray items;
    for (const QJsonValue &e : events) {
        // Counted before the filter is applied, so the three counts are the same whichever filter
        // is asked.
        const bool gone = isPast(e.toObject());
        (gone ? past : upcoming) += 1;
        // Any `show` other than "all" and "past", an empty one included, means upcoming. For
        // "past" the left side is true and past events pass; otherwise it is false and those not
        // past do.
        if (show == u"all" || (show == u"past") == gone)
            items << summary(e.toObject());
    }
    QJsonObject out{
        {"copy", copy()},
        {"can_create", true},
        {"counts",
         QJsonObject{{"upcoming", upcoming}, {"past", past}, {"all", int(events.size())}}},
        {"items", items}};
    // The whole list is translated, the sample events' titles too, whereas the editor keeps the
    // stored record and values as written.
    kSampleJson(exchange, 200,
                QJsonDocument(kSampleInLanguage(out, kSampleAskedLang(request), kEventsPhrases))
                    .toJson(QJsonDocument::Compact));
}

/// A row ticked off or reopened, or the field sheets of a phase prepared.
void change(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
            const QJsonObject &body)
{
    const KSampleLang lang = kSampleLangOf(exchange->request());
    QJsonArray events = eventsOf(server);
    const int id = body.value("id").toInt();
    // The position is kept, not just the event, because the changed copy has to be put back at the
    // same place. A body without an id reads as 0 and matches no event.
    qsizetype at = -1;
    for (qsizetype i = 0; i < events.size(); ++i)
        if (events[i].toObject().value("id").toInt() == id)
            at = i;
    if (at < 0) {
        kSampleJson(
            exchange, 404,
            QJsonDocument(QJsonObject{{"message", kSamplePick(lang, "Evento não encontrado.",
                                                              "イベントが見つかりません。",
                                                              "Event not found.")}})
                .toJson(QJsonDocument::Compact));
        return;
    }
    // A copy, as are the document, the rows and the single row taken from it below. Each level has
    // to be written back into the one above, or the change is lost.
    QJsonObject e = events[at].toObject();
    if (!e.value("can_edit").toBool(true)) {
        kSampleJson(
            exchange, 403,
            QJsonDocument(
                QJsonObject{{"message", kSamplePick(lang, "Você não pode alterar este evento.",
                                                    "このイベントは変更できません。",
                                                    "You cannot change this event.")}})
                .toJson(QJsonDocument::Compact));
        return;
    }
    QJsonObject answer{{"ok", true}};
    if (body.value("action").toString() == u"row_update") {
        // Checked before the row is looked for. Only "done" and "pending" are accepted, so a row
        // cannot be cancelled through this action.
        const QString status = body.value("status").toString();
        if (status != u"done" && status != u"pending") {
            kSampleJson(exchange, 400, R"({"message":"status?"})");
            return;
        }
        QJsonObject document = e.value("document").toObject();
        QJsonArray rows = document.value("rows").toArray();
        bool changed = false;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows[i].toObject();
            // Both ids are compared as text, so a row id sent as the number 5 matches one stored
            // as "5".
            if (row.value("id").toVariant().toString() !=
                body.value("row_id").toVariant().toString())
                continue;
            row["status"] = status;
            rows[i] = row;
            changed = true;
            break;
        }
        // Leaves before the revision is raised and the list stored, as the other refusals here do,
        // so a failed request changes nothing.
        if (!changed) {
            kSampleJson(
                exchange, 404,
                QJsonDocument(QJsonObject{{"message", kSamplePick(lang, "Tarefa não encontrada.",
                                                                  "タスクが見つかりません。",
                                                                  "Task not found.")}})
                    .toJson(QJsonDocument::Compact));
            return;
        }
        // Puts the rows back into the document and the document into the event; the event itself
        // goes back into the list at the end.
        document["rows"] = rows;
        e["document"] = document;
    } else {
        // save() passes on only `row_update` and `sheet`, so this branch is the sheet request.
        const QString phase = body.value("phase").toString();
        // The phase is filled in last, so a percent sign in it is not taken for another
        // placeholder. Event 42 with phase "show" gives a link ending in
        // id=42&phase=show&sheets=1,2.
        QString url = QStringLiteral("/api/mobile/v1/print_pdf.php?kind=event_sheet&id=%1&phase=%2")
                          .arg(id)
                          .arg(phase);
        // The setup phase has no field sheets to print.
        if (phase == u"show")
            url += QStringLiteral("&sheets=1,2");
        else if (phase == u"teardown")
            url += QStringLiteral("&sheets=3");
        answer["url"] = url;
    }
    // Shared by both actions: preparing sheets raises the revision as a ticked row does. The first
    // change to the Lisboa event turns 7 into 8.
    e["revision"] = e.value("revision").toInt() + 1;
    // Read after the raise, so the client gets the number that is now stored.
    answer["revision"] = e.value("revision");
    events[at] = e;
    // Stored before the answer is sent, so a reload that follows it shows the change. The first
    // store also freezes the initial events as they stood at this request.
    store(server, events);
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// Entry for every POST: hands `row_update` and `sheet` to change() and handles `save` itself.
void save(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // A body that is not a JSON object parses to an empty one; its action is then empty and it
    // ends in the 400 answer below.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("action").toString();
    if (action == u"row_update" || action == u"sheet") {
        change(server, exchange, body);
        return;
    }
    if (action != u"save") {
        kSampleJson(exchange, 400, R"({"message":"Ação desconhecida."})");
        return;
    }
    QJsonArray events = eventsOf(server);
    // The payload itself becomes the record: for an existing event it replaces the old one whole,
    // and only the metrics are carried over. `action` is taken out because it belongs to the
    // request and not to the event.
    QJsonObject saved = body;
    saved.remove("action");
    int id = saved.value("id").toInt();
    qsizetype at = -1;
    int next = 0;
    // One pass finds both the event's place and the highest id in use, so it has to run to the end
    // even after a match.
    for (qsizetype i = 0; i < events.size(); ++i) {
        const int own = events[i].toObject().value("id").toInt();
        next = std::max(next, own);
        if (id >= 1 && own == id)
            at = i;
    }
    // Asks the stored event, not the payload, so the sent `can_edit` has no say.
    if (at >= 0 && !events[at].toObject().value("can_edit").toBool(true)) {
        kSampleJson(exchange, 403, R"({"message":"Você não pode alterar este evento."})");
        return;
    }
    // An id that matches no event also ends here and is replaced by the next one: with 47 as the
    // highest, the new event gets 48. An empty list would start at 1.
    if (at < 0) {
        id = next + 1;
        saved["id"] = id;
        saved["can_edit"] = true;
        saved["metrics"] = QJsonObject{{"done", 0}, {"total", 0}};
        events << saved;
    } else {
        // Counts on from the revision in the payload, so a sent 7 is stored as 8; one without a
        // revision becomes 1.
        saved["revision"] = saved.value("revision").toInt() + 1;
        // The figures are kept from the stored event, whatever the payload says about them.
        saved["metrics"] = events[at].toObject().value("metrics");
        events[at] = saved;
    }
    store(server, events);
    kSampleJson(
        exchange, 200,
        QJsonDocument(QJsonObject{{"ok", true}, {"id", id}}).toJson(QJsonDocument::Compact));
}

} // namespace dadi_events_sample

// Reads through eventsOf(), so rows ticked off or saved earlier come out in their present state.
// The tasks keep the order of the run sheet, cancelled ones included, with their status beside
// them. An unknown event, or a phase without rows, gives an empty list.
QList<KSampleEventTask> kSampleEventTasks(KSampleServer &server, int id, const QString &phase,
                                          KSampleLang lang)
{
    QList<KSampleEventTask> out;
    for (const QJsonValue &value : dadi_events_sample::eventsOf(server)) {
        const QJsonObject event = value.toObject();
        if (event.value("id").toInt() != id)
            continue;
        for (const QJsonValue &rowValue :
             event.value("document").toObject().value("rows").toArray()) {
            const QJsonObject row = rowValue.toObject();
            if (row.value("phase").toString() != phase)
                continue;
            // A row without a time gives an invalid QDateTime and so an empty text below;
            // "2027-01-12T09:00" becomes "12/01 09:00".
            const QDateTime when = QDateTime::fromString(row.value("when").toString(), Qt::ISODate);
            out.append({when.isValid() ? when.toString(QStringLiteral("dd/MM HH:mm")) : QString(),
                        dadi_events_sample::textIn(row, "title", lang),
                        row.value("status").toString()});
        }
    }
    return out;
}

// A phase that is not in kPhases comes back as its own key, so the caller has a name to print for
// any non-empty phase.
QString kSampleEventPhaseName(const QString &phase, KSampleLang lang)
{
    for (const KSampleText &known : dadi_events_sample::kPhases) {
        if (phase == QLatin1String(known.key))
            return kSamplePick(lang, known.pt, known.ja, known.en);
    }
    return phase;
}

namespace {
// These two objects are built at program start and bind the path to its handlers; nothing refers
// to them by name. Of the functions above only page() and save() are bound: detail() is reached
// through the first and change() through the second.
const KSampleRoute kDadiEventsPage("GET", "/api/mobile/v1/dadi_events.php",
                                   dadi_events_sample::page);
const KSampleRoute kDadiEventsSave("POST", "/api/mobile/v1/dadi_events.php",
                                   dadi_events_sample::save);
} // namespace
