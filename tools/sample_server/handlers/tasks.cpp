// The signed-in user's tasks, as the mobile tasks page describes them:
//   GET  tasks_page.php?tab=<mine|all|personal|official>&period=<all|today|week|month>
//        [&due_bucket=<overdue|today|next7|done>][&q=…]&page=N&translation_watch=1
//        {title, can_create, new_official, new_personal, tabs (with counts), recurring (web
//         page), period_label, periods, kpis, labels, total, total_label, sections, items,
//         empty, page, total_pages}
//   GET  task_create.php?task_scope=<official|personal>   the creation form
//   POST task_create.php {task_scope, title, …}           answers {"task_id":N,"message":…}
// 45 tasks over the four due buckets, twenty a page. Every label, title, message and choice
// follows `ui_lang` (pt, jp, en); the tasks' own texts stay as their authors wrote them. Tasks 7
// and 18 were written in Japanese: their translation into the asked language is pending until
// the workspace's translation event (POST /rt/emit) has come. Created tasks are kept while the
// server runs, newest first. The tasks are written around 19 December 2026 and answered around
// the company's today (a task of the "today" bucket is due today).
//   GET  task_view.php?id=N&translation_watch=1   one task's page: facts, people, source and
//        ticket links, comments (one written in Japanese), attachments, viewers, history, next
//   POST task_view.php {id, action:add_comment, comment_body} | {id, action:complete_task,
//        actual_minutes}   comments are appended, completion marks the task done
//   GET  task_editor_page.php?id=N   the editor's form; 422 unsupported_task for recurring
//        tasks (every fifth), 403 for bruno
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tasks_sample {

// Answers the sample server's task and project requests from fixed tables plus what POST requests
// leave in the server state. The list, view and editor handlers go through allTasks(), which puts
// created tasks before the seeds and labels the seeds in the asked language; findTask() searches
// that list, taskView() widens one entry into a page, and onTheCompanysDays() moves the dates just
// before sending. Creating, commenting and completing write under `tasks.` keys, which later
// requests read back. The project handler stands apart and filters its own table. This constant
// sets the page length of the tasks list.
constexpr int kPageSize = 20;

// One built-in task before translation. Titles and excerpts are UTF-8 and the codes plain ASCII,
// so allTasks() decodes them differently. A seed has no id of its own; its position in kSeeds
// gives it one.
struct TaskSeed {
    const char *title;
    // May be empty; taskView() then sends an empty description.
    const char *excerpt;
    // One of overdue, today, next7 and later. It selects the due date in dueText() and drives the
    // period filter, the counters and the sections; it is not worked out from a date.
    const char *bucket;
    const char *status;
    // low, normal, high or urgent, the codes priorityLabel() and priorityColor() know.
    const char *priority;
    // An index into kPeople, so it must stay within 0 to 12; allTasks() uses it without a range
    // check, and also as the number of the photo file.
    int person; // 0: nobody
    // Decides the scope. The personal seeds have person 0 and get the reader's own name from
    // selfName().
    bool personal;
};

// The 1-based position is the task's id, so a row inserted in the middle renumbers the later ones.
// Other code relies on particular ids: 7 and 18 are the Japanese texts, 4 has a reason not to be
// completed, and multiples of 5 count as recurring. New rows belong at the end. The buckets hold 6
// overdue, 6 today, 11 next7 and 22 later tasks; 10 tasks are personal.
const TaskSeed kSeeds[] = {
    {"Revisar orçamento da obra Jardim Sul", "Conferir quantitativos do aço e do concreto.",
     "overdue", "doing", "high", 3, false},
    {"Enviar relatório de medição à Construtora Alfa", "Medição de novembro, com as fotos.",
     "overdue", "todo", "urgent", 2, false},
    {"Renovar o seguro da van", "", "overdue", "todo", "normal", 0, true},
    {"Ligar para o fornecedor de cimento", "Confirmar a entrega de sexta.", "overdue", "waiting",
     "high", 5, false},
    {"Atualizar a planilha de horas extras", "", "overdue", "doing", "low", 4, false},
    {"Agendar exame periódico", "Clínica do centro, período da manhã.", "overdue", "todo", "normal",
     0, true},
    {"安全書類の提出", "現場の安全書類を今週中に提出してください。", "today", "todo", "high", 6,
     false},
    {"Conferir a nota fiscal 4821", "Valor diverge do pedido em R$ 320,00.", "today", "doing",
     "urgent", 1, false},
    {"Reunião de alinhamento com a equipe de campo", "", "today", "todo", "normal", 7, false},
    {"Comprar material de escritório", "Papel, toner e pastas.", "today", "todo", "low", 0, true},
    {"Aprovar as férias de janeiro", "Três pedidos aguardando.", "today", "waiting", "normal", 8,
     false},
    {"Revisar o contrato de locação do depósito", "", "today", "doing", "high", 9, false},
    {"Vistoria da obra Residencial Aurora", "Levar o checklist de segurança.", "next7", "todo",
     "high", 10, false},
    {"Preparar a apresentação para a diretoria", "Resultados do trimestre.", "next7", "doing",
     "normal", 11, false},
    {"Pagar o IPVA", "", "next7", "todo", "normal", 0, true},
    {"Treinamento de NR-35 para os novos", "Turma de oito pessoas.", "next7", "todo", "high", 12,
     false},
    {"Cotar andaimes para a fachada", "Três orçamentos no mínimo.", "next7", "waiting", "normal", 2,
     false},
    {"資材の在庫確認", "倉庫の資材を数えてください。", "next7", "todo", "normal", 3, false},
    {"Atualizar o cronograma da obra Vila Nova", "", "next7", "doing", "high", 4, false},
    {"Organizar os arquivos do projeto", "", "next7", "todo", "low", 0, true},
    {"Calibrar a estação total", "Levar ao laboratório parceiro.", "next7", "todo", "normal", 5,
     false},
    {"Revisar os EPIs do almoxarifado", "Validade dos capacetes.", "next7", "todo", "normal", 6,
     false},
    {"Responder ao cliente sobre o aditivo", "", "next7", "waiting", "urgent", 7, false},
    {"Trocar o óleo do caminhão 3", "", "later", "todo", "low", 8, false},
    {"Planejar a confraternização", "Orçamento até R$ 3.000,00.", "later", "todo", "low", 0, true},
    {"Inventário das ferramentas", "", "later", "todo", "normal", 9, false},
    {"Revisar o manual de integração", "Incluir as novas regras de uniforme.", "later", "doing",
     "normal", 10, false},
    {"Negociar o contrato de manutenção", "", "later", "todo", "high", 11, false},
    {"Estudar a norma de acessibilidade", "", "later", "todo", "low", 0, true},
    {"Fechar o orçamento de 2027", "", "later", "todo", "high", 12, false},
    {"Digitalizar as plantas antigas", "Caixas 1 a 6.", "later", "todo", "low", 1, false},
    {"Avaliar o novo software de orçamento", "", "later", "waiting", "normal", 2, false},
    {"Mapear os fornecedores da região", "", "later", "todo", "normal", 3, false},
    {"Renovar a CNH", "", "later", "todo", "normal", 0, true},
    {"Atualizar o cadastro no portal da prefeitura", "", "later", "todo", "low", 4, false},
    {"Revisar o plano de manutenção das betoneiras", "", "later", "todo", "normal", 5, false},
    {"Pesquisar cursos de liderança", "", "later", "todo", "low", 0, true},
    {"Conferir o ponto de novembro", "", "later", "todo", "normal", 6, false},
    {"Treinar o novo estagiário", "Apresentar as obras em andamento.", "later", "doing", "normal",
     7, false},
    {"Preparar a auditoria interna", "", "later", "todo", "high", 8, false},
    {"Revisar os contratos de terceirizados", "", "later", "todo", "normal", 9, false},
    {"Montar o kit de primeiros socorros", "", "later", "todo", "low", 10, false},
    {"Agendar a dedetização do canteiro", "", "later", "todo", "low", 11, false},
    {"Atualizar a foto do crachá", "", "later", "todo", "low", 0, true},
    {"Levantar o consumo de energia das obras", "", "later", "todo", "normal", 12, false},
};

// Index 0 is a filler, so that people count from 1 and match their photo files. Entry 1 is the
// demo user, with whom the tasks page compares to find the `mine` tasks.
const char *const kPeople[] = {"",
                               "Ana Lima",
                               "Bruno Sato",
                               "Carla Mendes",
                               "Diego Lima",
                               "Eva Nakamura",
                               "Felipe Rocha",
                               "Gabriela Ito",
                               "Hugo Alves",
                               "Isabela Kato",
                               "João Pereira",
                               "Karina Ueda",
                               "Lucas Martins"};

// The codes match the branches of statusColor(); a new status needs one in both.
QString statusLabel(KSampleLang lang, const QString &status)
{
    if (status == u"doing")
        return kSamplePick(lang, "Em andamento", "進行中", "In progress");
    if (status == u"waiting")
        return kSamplePick(lang, "Aguardando", "保留中", "Waiting");
    if (status == u"done")
        return kSamplePick(lang, "Concluída", "完了", "Done");
    // Also the answer for an unknown or empty code, so such a task still gets a label.
    return kSamplePick(lang, "A fazer", "未着手", "To do");
}

// taskCreateGet writes the same colours out again for its choices, so a change here has to be
// repeated there.
QString statusColor(const QString &status)
{
    if (status == u"doing")
        return QStringLiteral("#2563eb");
    if (status == u"waiting")
        return QStringLiteral("#d97706");
    if (status == u"done")
        return QStringLiteral("#16a34a");
    return QStringLiteral("#64748b");
}

// Created tasks bring the priority as the client sent it, so codes outside the four can arrive
// here; they and an empty one are shown as normal.
QString priorityLabel(KSampleLang lang, const QString &priority)
{
    if (priority == u"urgent")
        return kSamplePick(lang, "Urgente", "緊急", "Urgent");
    if (priority == u"high")
        return kSamplePick(lang, "Alta", "高", "High");
    if (priority == u"low")
        return kSamplePick(lang, "Baixa", "低", "Low");
    return kSamplePick(lang, "Normal", "普通", "Normal");
}

// Falls back to the colour of `normal`, in step with priorityLabel(), so label and colour agree
// for an unknown code too.
QString priorityColor(const QString &priority)
{
    if (priority == u"urgent")
        return QStringLiteral("#dc2626");
    if (priority == u"high")
        return QStringLiteral("#ea580c");
    if (priority == u"low")
        return QStringLiteral("#64748b");
    return QStringLiteral("#2563eb");
}

// Works out a due date from the bucket and the 1-based id `i`; the remainders spread the tasks
// over several days or hours. The dates lie around 19 December 2026 and are moved later by
// onTheCompanysDays().
QString dueText(const QString &bucket, int i)
{
    // Gives the 10th to the 17th, which is before the 19th for any id: task 1 is due on
    // 11/12/2026, task 6 on 16/12/2026.
    if (bucket == u"overdue")
        return QStringLiteral("%1/12/2026 18:00").arg(10 + i % 8, 2, 10, QLatin1Char('0'));
    // Hours 14 to 18: task 7 gives 14 + 7 % 5 = 16:00.
    if (bucket == u"today")
        return QStringLiteral("19/12/2026 %1:00").arg(14 + i % 5);
    // The 20th to the 25th, one to six days after the day the tasks are written around: task 13
    // gives 20 + 13 % 6 = 21, so 21/12/2026.
    if (bucket == u"next7")
        return QStringLiteral("%1/12/2026 09:00").arg(20 + i % 6);
    // Ids divisible by 3 have no date, which is what inPeriod() tests for `month`: task 24 has
    // none. The others fall between 5 and 24 January, without a time: task 25 gives 5 + 25 % 20 =
    // 10, so 10/01/2027.
    return i % 3 == 0 ? QString()
                      : QStringLiteral("%1/01/2027").arg(5 + i % 20, 2, 10, QLatin1Char('0'));
}

/// The day the tasks are written around: their "today" bucket is due on it.
const QDate kWrittenToday(2026, 12, 19);

/// `value` with every date in it ("19/12/2026 14:00", "2026-12-19") moved from the day the
/// tasks are written around to the company's today, at any depth, so that a task due "today"
/// is due today.
QJsonValue onTheCompanysDays(const QJsonValue &value, const KSampleServer &server)
{
    // The same number of days is added to all dates, so the distances between them stay as
    // written. It is negative when the company's today lies before 19 December 2026.
    const qint64 days = kWrittenToday.daysTo(kSampleCompanyToday(server));
    // A lambda has no name inside its own body, so it takes itself as `self` to recurse into
    // arrays and objects.
    const auto move = [days](const auto &self, const QJsonValue &v) -> QJsonValue {
        if (v.isArray()) {
            QJsonArray out;
            for (const QJsonValue &item : v.toArray())
                out.append(self(self, item));
            return out;
        }
        // toObject() gives a copy; its values are replaced in place and the keys are left alone.
        if (v.isObject()) {
            QJsonObject out = v.toObject();
            for (auto it = out.begin(); it != out.end(); ++it)
                it.value() = self(self, it.value());
            return out;
        }
        // Matches a day-first date at the very start of a string, with a four-digit year that no
        // further digit follows. One that comes later in a text, or has no year, such as `18/12
        // 10:02`, does not match. The pattern is compiled once.
        static const QRegularExpression dayFirst(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}(?![0-9])"));
        const QString text = v.toString();
        // Numbers, booleans and strings without such a start are handed on as the original value
        // and not as `text`, which is empty for anything but a string.
        if (!v.isString() || !dayFirst.match(text).hasMatch())
            return kSampleShiftIsoDates(v, days);
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("dd/MM/yyyy"));
        // The pattern checks digits, not the calendar: 45/13/2026 gets this far and is returned
        // unchanged.
        if (!date.isValid())
            return v;
        // The first 10 characters are the date, and the rest is put back as it was. With the
        // company's today two days later, `19/12/2026 14:00` becomes `21/12/2026 14:00`.
        return date.addDays(days).toString(QStringLiteral("dd/MM/yyyy")) + text.mid(10);
    };
    return move(move, value);
}

/// Answers {"message"} (with "ok" true on success).
void answerMessage(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                   const QString &message)
{
    // The status decides about `ok`: 200 adds it, another status sends the message alone. Callers
    // pass the text already in the reader's language.
    QJsonObject body{{"message", message}};
    if (status == 200)
        body.insert(QStringLiteral("ok"), true);
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

bool translated(KSampleServer &server)
{
    // Reads a counter; a missing value converts to 0, so this is false until the event has been
    // counted. From then on allTasks() gives the translations.
    return server.state().value(QStringLiteral("events.data_translation")).toInt() > 0;
}

QJsonArray createdTasks(KSampleServer &server)
{
    // Kept as a QJsonArray inside the variant; a missing key converts to an empty array. The
    // result is a copy, so taskCreatePost writes it back after changing it.
    return server.state().value(QStringLiteral("tasks.created")).toJsonArray();
}

/// What the demo user is called where a task is their own.
QString selfName(KSampleLang lang)
{
    return kSamplePick(lang, "Você", "あなた", "You");
}

// Builds the full list anew for each call: the created tasks first, then the seeds in table order.
// Seeds are labelled in `lang`, while created tasks keep the labels of the language they were
// created in, because those were stored as text. Dates are still the written ones; the handlers
// move them when they answer.
QJsonArray allTasks(KSampleServer &server, KSampleLang lang)
{
    QJsonArray out = createdTasks(server);
    const bool done = translated(server);
    int i = 0;
    for (const TaskSeed &seed : kSeeds) {
        // Incremented before use, so the seeds' ids run from 1 to 45 and stay below those of the
        // created tasks, which start at 100.
        ++i;
        const QString bucket = QString::fromLatin1(seed.bucket);
        // The creation day, 1 + i % 28, stays between 1 and 28: task 27 gives 28/11/2026 and task
        // 28 gives 01/11/2026.
        QJsonObject task{
            {"id", i},
            {"title", QString::fromUtf8(seed.title)},
            {"excerpt", QString::fromUtf8(seed.excerpt)},
            {"scope", seed.personal ? "personal" : "official"},
            {"bucket", bucket},
            {"status", seed.status},
            {"status_label", statusLabel(lang, QString::fromLatin1(seed.status))},
            {"status_color", statusColor(QString::fromLatin1(seed.status))},
            {"priority", seed.priority},
            {"priority_label", priorityLabel(lang, QString::fromLatin1(seed.priority))},
            {"priority_color", priorityColor(QString::fromLatin1(seed.priority))},
            {"due_at", dueText(bucket, i)},
            {"created_at", QStringLiteral("%1/11/2026").arg(1 + i % 28, 2, 10, QLatin1Char('0'))}};
        // Tasks of the other two buckets go without the `bucket_label` key.
        if (bucket == u"overdue")
            task["bucket_label"] = kSamplePick(lang, "Atrasada", "期限切れ", "Overdue");
        else if (bucket == u"today")
            task["bucket_label"] = kSamplePick(lang, "Hoje", "今日", "Today");
        // A person wins over the personal flag. A task without a person has no photo, and
        // taskView() then leaves out the assignee.
        if (seed.person > 0) {
            task["assigned_name"] = QString::fromUtf8(kPeople[seed.person]);
            task["assigned_photo"] = QStringLiteral("/uploads/people/%1.jpg").arg(seed.person);
        } else if (seed.personal) {
            // This text depends on the language, so a comparison with it has to use selfName() in
            // the same language, as the tasks page does.
            task["assigned_name"] = selfName(lang);
        }
        // Tasks written in Japanese: their translation comes with the translation event (a
        // reader of Japanese reads them as written).
        if ((i == 7 || i == 18) && lang != KSampleLang::Ja) {
            // Saved before the title and excerpt are overwritten below; in the other order the
            // originals would be lost. Both keys are present whether or not the translation has
            // come.
            task["title_original"] = task["title"];
            task["excerpt_original"] = task["excerpt"];
            if (done) {
                // The Japanese slot is empty because this block is skipped for a reader of
                // Japanese.
                task["title"] = i == 7 ? kSamplePick(lang, "Entregar os documentos de segurança",
                                                     "", "Hand in the safety documents")
                                       : kSamplePick(lang, "Conferir o estoque de materiais", "",
                                                     "Check the stock of materials");
                task["excerpt"] =
                    i == 7 ? kSamplePick(lang,
                                         "Entregue os documentos de segurança da obra ainda esta "
                                         "semana.",
                                         "", "Hand in the site's safety documents this week.")
                           : kSamplePick(lang, "Conte os materiais do depósito.", "",
                                         "Count the materials in the warehouse.");
                task["translation_pending"] = false;
            } else {
                // Until the event the title equals title_original: the text is still the Japanese
                // one, and this flag says that a translation is awaited.
                task["translation_pending"] = true;
            }
        }
        out.append(task);
    }
    return out;
}

// Judges by the bucket for today and week, and by whether a date is set for month. For the seeds
// the periods nest: today holds 12 of them, week 23, month 37 and any other value all 45.
bool inPeriod(const QJsonObject &task, const QString &period)
{
    const QString bucket = task.value("bucket").toString();
    // Overdue tasks count as due today as well.
    if (period == u"today")
        return bucket == u"today" || bucket == u"overdue";
    if (period == u"week")
        return bucket != u"later";
    // Any task with a due date passes, the January ones included. The 8 `later` seeds with an id
    // divisible by 3 have none and drop out.
    if (period == u"month")
        return !task.value("due_at").toString().isEmpty();
    // `all`, an empty and an unknown period do not filter.
    return true;
}

// The key names the counter; `overdue`, `today` and `next7` equal the bucket names that a
// `due_bucket` query uses.
QJsonObject kpi(const char *key, const QString &label, int value, const char *tone)
{
    return {{"key", QString::fromLatin1(key)},
            {"label", label},
            {"value", value},
            {"tone", QString::fromLatin1(tone)}};
}

// Answers one page of the list. Its numbers come from different stages: the tab counts from all
// tasks, the bucket counters from those left after tab, period and search, and the total from
// those that also match `due_bucket`.
const KSampleRoute tasksPageGet(
    "GET", "/api/mobile/brisel/v1/tasks_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString base =
            QStringLiteral("https://") +
            QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
        const QString tab = request.queryValue(QStringLiteral("tab"));
        const QString period = request.queryValue(QStringLiteral("period"));
        const QString dueBucket = request.queryValue(QStringLiteral("due_bucket"));
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        // A missing or unreadable page reads as 0 and is raised to 1, as is a negative one;
        // otherwise the slice below would start before the list.
        const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
        const KSampleLang lang = kSampleLangOf(request);
        const QJsonArray all = allTasks(server, lang);
        // The demo user's own tasks: the personal ones and those assigned to Ana Lima.
        const QString self = selfName(lang);
        // Goes by name: personal seeds carry the translated `You`, official ones a name from
        // kPeople. That makes 12 of the seeds, the 10 personal ones and tasks 8 and 31.
        const auto isMine = [&self](const QJsonObject &task) {
            const QString who = task.value("assigned_name").toString();
            return who == self || who == QString::fromUtf8(kPeople[1]);
        };
        // Counted in a loop of their own over all tasks, so the numbers on the tabs stay put while
        // the list is filtered. The comparisons add 1 or 0.
        int personal = 0;
        int mine = 0;
        for (const QJsonValue &v : all) {
            personal += v.toObject().value("scope").toString() == u"personal";
            mine += isMine(v.toObject());
        }
        QJsonArray matching;
        int overdue = 0, today = 0, next7 = 0;
        for (const QJsonValue &v : all) {
            const QJsonObject task = v.toObject();
            const QString scope = task.value("scope").toString();
            // `all`, an empty and an unknown tab let everything through.
            if ((tab == u"personal" && scope != u"personal") ||
                (tab == u"official" && scope != u"official") || (tab == u"mine" && !isMine(task)))
                continue;
            if (!inPeriod(task, period))
                continue;
            // Searches the texts as they are sent, so a translated title is found in the reader's
            // language and not by its original. The space keeps the end of the title and the start
            // of the excerpt from running into one word.
            if (!q.isEmpty() && !(task.value("title").toString() + QLatin1Char(' ') +
                                  task.value("excerpt").toString())
                                     .contains(q, Qt::CaseInsensitive))
                continue;
            const QString bucket = task.value("bucket").toString();
            // After tab, period and search but before the bucket filter: asking for `overdue`
            // narrows the list and leaves the other counters as they were.
            overdue += bucket == u"overdue";
            today += bucket == u"today";
            next7 += bucket == u"next7";
            if (!dueBucket.isEmpty() && bucket != dueBucket)
                continue;
            matching.append(task);
        }
        // Rounds up: 45 tasks give (45 + 19) / 20 = 3 pages. An empty list still counts as one
        // page.
        const int pages = std::max(1, int((matching.size() + kPageSize - 1) / kPageSize));
        QJsonArray items;
        // The end is cut to what is there: page 3 of 45 tasks runs from index 40 to 44. A page
        // past the end gives no items, and `page` is echoed as asked.
        for (int i = (page - 1) * kPageSize;
             i < std::min<int>(int(matching.size()), page * kPageSize); ++i)
            items.append(matching[i]);
        const auto tabEntry = [](const char *key, const QString &label, const char *icon,
                                 int count) {
            return QJsonObject{{"key", QString::fromLatin1(key)},
                               {"label", label},
                               {"icon", QString::fromLatin1(icon)},
                               {"count", count}};
        };
        const auto option = [](const char *value, const QString &label) {
            return QJsonObject{{"value", QString::fromLatin1(value)}, {"label", label}};
        };
        const auto section = [](const char *key, const QString &label, const char *accent) {
            return QJsonObject{{"key", QString::fromLatin1(key)},
                               {"label", label},
                               {"accent", QString::fromLatin1(accent)}};
        };
        static const KSampleText kLabels[] = {
            {"search", "Buscar tarefas", "タスクを検索", "Search tasks"},
            {"created_at", "Criada em", "作成日", "Created"},
            {"due", "Prazo", "期限", "Due"},
            {"priority", "Prioridade", "優先度", "Priority"},
            {"status", "Situação", "状態", "Status"},
        };
        // Shared by the counter and the section, so the two read alike.
        const QString next7Label = kSamplePick(lang, "Próximos 7 dias", "7日以内", "Next 7 days");
        // The section keys are the four bucket names, so a new bucket needs a section here; all
        // four are sent even when no item falls into one. The official count is the total less the
        // personal tasks, 45 - 10 = 35 for the seeds alone.
        const QJsonObject answer{
            {"title", kSamplePick(lang, "Minhas tarefas", "マイタスク", "My tasks")},
            {"can_create", true},
            {"new_official",
             kSamplePick(lang, "Nova tarefa oficial", "新しい業務タスク", "New official task")},
            {"new_personal",
             kSamplePick(lang, "Nova tarefa pessoal", "新しい個人タスク", "New personal task")},
            {"tabs",
             QJsonArray{tabEntry("mine", kSamplePick(lang, "Minhas", "自分", "Mine"),
                                 "fa-solid fa-user", mine),
                        tabEntry("all", kSamplePick(lang, "Todas", "すべて", "All"),
                                 "fa-solid fa-list", int(all.size())),
                        tabEntry("official", kSamplePick(lang, "Oficiais", "業務", "Official"),
                                 "fa-solid fa-building", int(all.size()) - personal),
                        tabEntry("personal", kSamplePick(lang, "Pessoais", "個人", "Personal"),
                                 "fa-solid fa-user-lock", personal)}},
            {"recurring",
             QJsonObject{{"label", kSamplePick(lang, "Recorrentes", "定期タスク", "Recurring")},
                         {"count", 6},
                         {"url", base + "/modules/tasks/recurring.php"}}},
            {"period_label", kSamplePick(lang, "Período", "期間", "Period")},
            {"periods", QJsonArray{option("all", kSamplePick(lang, "Tudo", "すべて", "All")),
                                   option("today", kSamplePick(lang, "Hoje", "今日", "Today")),
                                   option("week", kSamplePick(lang, "Semana", "今週", "Week")),
                                   option("month", kSamplePick(lang, "Mês", "今月", "Month"))}},
            {"kpis",
             QJsonArray{kpi("overdue", kSamplePick(lang, "Atrasadas", "期限切れ", "Overdue"),
                            overdue, "danger"),
                        kpi("today", kSamplePick(lang, "Para hoje", "今日まで", "Due today"), today,
                            "warning"),
                        kpi("next7", next7Label, next7, "primary"),
                        kpi("done",
                            kSamplePick(lang, "Concluídas no mês", "今月の完了", "Done this month"),
                            23, "success")}},
            {"labels", kSampleTexts(lang, kLabels)},
            {"total", matching.size()},
            {"total_label", kSamplePick(lang, "tarefas", "件のタスク", "tasks")},
            {"sections",
             QJsonArray{section("overdue", kSamplePick(lang, "Atrasadas", "期限切れ", "Overdue"),
                                "danger"),
                        section("today", kSamplePick(lang, "Hoje", "今日", "Today"), "warning"),
                        section("next7", next7Label, "primary"),
                        section("later", kSamplePick(lang, "Mais tarde", "それ以降", "Later"),
                                "secondary")}},
            {"items", items},
            {"empty", kSamplePick(lang, "Nenhuma tarefa por aqui.", "タスクはありません。",
                                  "No tasks here.")},
            {"page", page},
            {"total_pages", pages}};
        // Dates are moved last, on the finished answer, so the code above deals with the written
        // ones throughout.
        kSampleJson(exchange, 200,
                    QJsonDocument(onTheCompanysDays(answer, server).toObject())
                        .toJson(QJsonDocument::Compact));
    });

// The `color` key is present just when a colour is given; the recurrence choices go without it.
QJsonObject choice(const char *value, const QString &label, const char *color = nullptr)
{
    QJsonObject o{{"value", QString::fromLatin1(value)}, {"label", label}};
    if (color)
        o["color"] = QString::fromLatin1(color);
    return o;
}

// Both scopes are sent with their help texts. The answer holds no dates, so it is not passed
// through onTheCompanysDays().
const KSampleRoute taskCreateGet(
    "GET", "/api/mobile/brisel/v1/task_create.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KSampleLang lang = kSampleLangOf(exchange->request());
        QJsonArray assignees;
        const char *const subs[] = {"Engenharia", "Comercial", "Obras", "Financeiro"};
        // People 1 to 8 get ids two higher, 3 to 10, so an assignee's id is not an index into
        // kPeople. The department follows i % 4, as in personOf(): person 1 gets Comercial, person
        // 4 Engenharia.
        for (int i = 1; i <= 8; ++i)
            assignees.append(
                QJsonObject{{"id", i + 2},
                            {"name", QString::fromUtf8(kPeople[i])},
                            {"sub", subs[i % 4]},
                            {"photo", QStringLiteral("/uploads/people/%1.jpg").arg(i)}});
        // choice() takes no help text, so it is added to the object afterwards, here and for the
        // personal scope.
        QJsonObject scopeOfficial =
            choice("official", kSamplePick(lang, "Oficial", "業務", "Official"), "#1e5dc8");
        scopeOfficial["help"] =
            kSamplePick(lang, "Tarefa da empresa, com responsável e setor.",
                        "担当者と部署のある会社のタスクです。",
                        "A company task, with a responsible person and a department.");
        QJsonObject scopePersonal =
            choice("personal", kSamplePick(lang, "Pessoal", "個人", "Personal"), "#7c3aed");
        scopePersonal["help"] =
            kSamplePick(lang, "Só você vê esta tarefa.", "このタスクはあなただけに表示されます。",
                        "Only you see this task.");
        static const KSampleText kLabels[] = {
            {"scope", "Tipo", "種類", "Type"},
            {"name", "Título", "タイトル", "Title"},
            {"status", "Situação", "状態", "Status"},
            {"priority", "Prioridade", "優先度", "Priority"},
            {"estimated", "Tempo estimado", "予定時間", "Estimated time"},
            {"estimated_help", "Quanto tempo a tarefa deve levar.",
             "タスクにかかる見込みの時間です。", "How long the task should take."},
            {"estimated_placeholder", "Ex.: 30", "例: 30", "E.g. 30"},
            {"minutes", "min", "分", "min"},
            {"description", "Descrição", "説明", "Description"},
            {"optional", "Opcional", "任意", "Optional"},
            {"people", "Pessoas", "担当者", "People"},
            {"responsible", "Responsável", "担当", "Responsible"},
            {"responsible_placeholder", "Buscar pessoa", "担当者を検索", "Search for a person"},
            {"secondary", "Envolvidos", "関係者", "Involved"},
            {"secondary_help", "Quem acompanha a tarefa.", "タスクを一緒に確認する人です。",
             "Who follows the task."},
            {"secondary_placeholder", "Adicionar", "追加", "Add"},
            {"schedule", "Agenda", "日程", "Schedule"},
            {"start", "Início", "開始", "Start"},
            {"due", "Prazo", "期限", "Due"},
            {"department", "Setor", "部署", "Department"},
            {"recurrence", "Repetição", "繰り返し", "Repeat"},
            {"submit", "Salvar tarefa", "タスクを保存", "Save task"},
        };
        // The status and priority codes are those statusLabel() and priorityLabel() know, and the
        // defaults must be among them. `done` is not offered: a task gets there through the
        // completion action.
        const QJsonObject answer{
            {"title", kSamplePick(lang, "Nova tarefa", "新しいタスク", "New task")},
            {"subtitle",
             kSamplePick(lang, "Preencha os dados e salve.", "内容を入力して保存します。",
                         "Fill in the details and save.")},
            {"labels", kSampleTexts(lang, kLabels)},
            {"defaults", QJsonObject{{"status", "todo"}, {"priority", "normal"}, {"start_at", ""}}},
            {"scopes", QJsonArray{scopeOfficial, scopePersonal}},
            {"statuses",
             QJsonArray{
                 choice("todo", statusLabel(lang, QStringLiteral("todo")), "#64748b"),
                 choice("doing", statusLabel(lang, QStringLiteral("doing")), "#2563eb"),
                 choice("waiting", statusLabel(lang, QStringLiteral("waiting")), "#d97706")}},
            {"priorities",
             QJsonArray{
                 choice("low", priorityLabel(lang, QStringLiteral("low")), "#64748b"),
                 choice("normal", priorityLabel(lang, QStringLiteral("normal")), "#2563eb"),
                 choice("high", priorityLabel(lang, QStringLiteral("high")), "#ea580c"),
                 choice("urgent", priorityLabel(lang, QStringLiteral("urgent")), "#dc2626")}},
            {"departments", QJsonArray{"Engenharia", "Obras", "Comercial", "Financeiro"}},
            {"recurrences",
             QJsonArray{choice("none", kSamplePick(lang, "Não repete", "繰り返さない", "Never")),
                        choice("daily", kSamplePick(lang, "Todo dia", "毎日", "Every day")),
                        choice("weekly", kSamplePick(lang, "Toda semana", "毎週", "Every week")),
                        choice("monthly", kSamplePick(lang, "Todo mês", "毎月", "Every month"))}},
            {"assignees", assignees}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

// Checks the title, then stores the new task at the front of the created ones. What it stores is a
// finished list entry in the shape allTasks() gives the seeds, so a key that the list or the view
// comes to need has to be set in both places.
const KSampleRoute taskCreatePost(
    "POST", "/api/mobile/brisel/v1/task_create.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KSampleLang lang = kSampleLangOf(exchange->request());
        // A body that is not a JSON object becomes an empty one and ends in the 422 below for want
        // of a title.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const QString title = body.value("title").toString().trimmed();
        // Tested after trimming, so a title of spaces is refused as well. Nothing has been stored
        // at this point.
        if (title.isEmpty()) {
            answerMessage(exchange, 422,
                          kSamplePick(lang, "Informe o título da tarefa.",
                                      "タスクのタイトルを入力してください。",
                                      "Give the task a title."));
            return;
        }
        QJsonArray created = createdTasks(server);
        // Tasks are added and not removed, so the size gives an unused number: the first is 100,
        // the second 101, clear of the seeds' 1 to 45.
        const int id = 100 + int(created.size());
        // Anything but `personal`, a missing scope included, makes an official task.
        const bool personal = body.value("task_scope").toString() == u"personal";
        // Labels are stored in the creator's language and stay so for later readers. The bucket is
        // `next7` whatever the due date, so the task lands in that section. A `T` between date and
        // time becomes a space: `2026-12-24T18:00` is stored as `2026-12-24 18:00`.
        created.prepend(QJsonObject{
            {"id", id},
            {"title", title},
            {"excerpt", body.value("description").toString()},
            {"scope", personal ? "personal" : "official"},
            {"bucket", "next7"},
            {"status", "todo"},
            {"status_label", statusLabel(lang, QStringLiteral("todo"))},
            {"status_color", statusColor(QStringLiteral("todo"))},
            {"priority", body.value("priority").toString()},
            {"priority_label", priorityLabel(lang, body.value("priority").toString())},
            {"priority_color", priorityColor(body.value("priority").toString())},
            {"due_at", body.value("due_at").toString().replace(QLatin1Char('T'), QLatin1Char(' '))},
            {"created_at", "19/12/2026"}});
        // `created` is a copy, so the whole array goes back; without this line the next request
        // would not know the task.
        server.state()[QStringLiteral("tasks.created")] = created;
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"ok", true},
                                              {"task_id", id},
                                              {"message", kSamplePick(lang, "Tarefa criada.",
                                                                      "タスクを作成しました。",
                                                                      "Task created.")}})
                        .toJson(QJsonDocument::Compact));
    });

// Walks the list allTasks() builds, created tasks included. An empty object means there is no such
// task, which callers test with isEmpty(). The default language will do when just the existence
// matters, as in taskViewPost; for texts that are shown, pass the reader's.
QJsonObject findTask(KSampleServer &server, int id, KSampleLang lang = KSampleLang::Pt)
{
    for (const QJsonValue &v : allTasks(server, lang))
        if (v.toObject().value("id").toInt() == id)
            return v.toObject();
    return {};
}

QJsonObject personOf(int person)
{
    // Keeps the index inside kPeople and off its filler entry 0; a number outside 1 to 12 gives an
    // empty object.
    if (person < 1 || person > 12)
        return {};
    const char *const subs[] = {"Engenharia", "Comercial", "Obras", "Financeiro"};
    return {{"name", QString::fromUtf8(kPeople[person])},
            {"photo", QStringLiteral("/uploads/people/%1.jpg").arg(person)},
            {"sub", subs[person % 4]}};
}

QString notFound(KSampleLang lang)
{
    return kSamplePick(lang, "Tarefa não encontrada.", "タスクが見つかりません。",
                       "Task not found.");
}

QString stateKey(const char *what, int id)
{
    // Keeps the state of one task apart from that of another: `done` and 7 give `tasks.done.7`.
    // Writer and reader must use the same word, `done` or `comments`.
    return QStringLiteral("tasks.%1.%2").arg(QString::fromLatin1(what)).arg(id);
}

// Starts from the list entry, turns the excerpt into a description, adds fixed facts, then applies
// what the server state holds for this id: the completion and the added comments. An unknown id
// gives an empty object, which taskViewGet answers with 404. Dates leave here as written.
QJsonObject taskView(KSampleServer &server, int id, const QString &base, KSampleLang lang)
{
    QJsonObject task = findTask(server, id, lang);
    if (task.isEmpty())
        return {};
    const bool done = server.state().value(stateKey("done", id)).toBool();
    const QString bucket = task.value("bucket").toString();
    // The fixed sentence is added on a new line after a non-empty excerpt; a task without an
    // excerpt gets an empty description instead of that sentence alone.
    task["description"] = task.value("excerpt").toString().isEmpty()
                              ? QString()
                              : task.value("excerpt").toString() +
                                    QStringLiteral("\nCombinar com a equipe antes de começar.");
    // Must run before the removals below, which drop its source. The key exists for tasks 7 and 18
    // when the reader's language is not Japanese.
    if (task.contains("excerpt_original"))
        task["description_original"] = task.value("excerpt_original");
    task.remove("excerpt");
    task.remove("excerpt_original");
    task["overdue"] = bucket == u"overdue";
    task["start_at"] = QStringLiteral("01/12/2026 08:00");
    task["department"] =
        task.value("scope").toString() == u"personal" ? QString() : QStringLiteral("Obras");
    task["estimated"] = QStringLiteral("2 h");
    task["estimated_minutes"] = 120;
    task["actual_minutes"] = 0;
    task["created_by"] = QStringLiteral("Carla Mendes");
    task["updated_at"] = QStringLiteral("18/12/2026 16:20");
    // Overrides values set above, so it has to follow them. `overdue` is cleared too, or a
    // finished task from that bucket would still be flagged as late.
    if (done) {
        task["status"] = "done";
        task["status_label"] = statusLabel(lang, QStringLiteral("done"));
        task["status_color"] = statusColor(QStringLiteral("done"));
        task["completed_at"] = QStringLiteral("19/12/2026 17:00");
        task["completed_by"] = QStringLiteral("Ana Lima");
        task["overdue"] = false;
    }
    // Gives 1 to 12 for any id found, and so do the two sums below. Task 7 has 8 here, and the
    // people involved are (8 + 3) % 12 + 1 = 12 and (8 + 6) % 12 + 1 = 3. The offsets differ by 3,
    // so the two are never the same person.
    const int person = (id % 12) + 1;
    // The list entry holds no person number, so it is taken from the file name:
    // `/uploads/people/3.jpg` gives `3.jpg`, then 3. Personal and created tasks have no photo and
    // get no `assignee`.
    if (task.contains("assigned_photo"))
        task["assignee"] = personOf(
            task.value("assigned_photo").toString().section('/', -1).section('.', 0, 0).toInt());
    task["secondary"] =
        QJsonArray{personOf((person + 3) % 12 + 1), personOf((person + 6) % 12 + 1)};
    task["source"] = QJsonObject{{"label", "Relato #7 · Ruído na prensa 3"},
                                 {"web_url", base + "/modules/reports/bug_report_view.php?id=7"}};
    // The same project as the entry with id 41 in kProjects below; keep id, title and client in
    // step.
    task["ticket"] =
        QJsonObject{{"id", 41}, {"title", "Residencial Aurora"}, {"client", "Construtora Alfa"}};
    // These three are the same for all tasks and are not stored. The second carries its Japanese
    // original beside the Portuguese text, whatever the state of the translation event.
    QJsonArray comments{
        QJsonObject{{"id", 1},
                    {"author", "Carla Mendes"},
                    {"photo", "/uploads/people/3.jpg"},
                    {"created_at", "17/12/2026 09:12"},
                    {"body", "Já pedi o material ao fornecedor."},
                    {"mine", false},
                    {"attachments", 1}},
        QJsonObject{{"id", 2},
                    {"author", "Eva Nakamura"},
                    {"photo", "/uploads/people/5.jpg"},
                    {"created_at", "17/12/2026 11:40"},
                    {"body", "Amanhã confirmo o horário da entrega."},
                    {"body_original", QStringLiteral("明日、納品の時間を確認します。")},
                    {"mine", false},
                    {"attachments", 0}},
        QJsonObject{{"id", 3},
                    {"author", "Ana Lima"},
                    {"created_at", "18/12/2026 08:05"},
                    {"body", "Combinado, obrigado!"},
                    {"mine", true},
                    {"attachments", 0}}};
    // Added comments follow the fixed three in the order they were sent. A missing key gives an
    // empty array, and the loop does nothing.
    for (const QJsonValue &extra : server.state().value(stateKey("comments", id)).toJsonArray())
        comments.append(extra);
    // The rule by which taskEditorGet refuses a task; the two must agree, or the page would
    // describe a task differently from how the editor treats it.
    const bool recurring = id % 5 == 0;
    static const KSampleText kLabels[] = {
        {"eyebrow", "Tarefa", "タスク", "Task"},
        {"personal", "Pessoal", "個人", "Personal"},
        {"official", "Oficial", "業務", "Official"},
        {"complete", "Concluir", "完了にする", "Complete"},
        {"edit", "Editar", "編集", "Edit"},
        {"responsible", "Responsável", "担当", "Responsible"},
        {"secondary", "Envolvidos", "関係者", "Involved"},
        {"info", "Informações", "情報", "Details"},
        {"department", "Setor", "部署", "Department"},
        {"start", "Início", "開始", "Start"},
        {"due", "Prazo", "期限", "Due"},
        {"estimated", "Estimativa", "予定時間", "Estimate"},
        {"source", "Origem", "発生元", "Source"},
        {"ticket", "Obra", "案件", "Project"},
        {"what", "O que fazer", "やること", "What to do"},
        {"no_description", "Sem descrição.", "説明はありません。", "No description."},
        {"created_by", "Criada por", "作成者", "Created by"},
        {"created_at", "Criada em", "作成日", "Created"},
        {"updated_at", "Atualizada em", "更新日", "Updated"},
        {"completed_by", "Concluída por", "完了者", "Completed by"},
        {"viewers", "Visualizações", "閲覧者", "Viewed by"},
        {"history", "Histórico", "履歴", "History"},
        {"history_empty", "Nada registrado.", "記録はありません。", "Nothing recorded."},
        {"next", "Próximas tarefas", "次のタスク", "Next tasks"},
        {"next_empty", "Nenhuma tarefa depois desta.", "このあとのタスクはありません。",
         "No task after this one."},
        {"comments", "Comentários", "コメント", "Comments"},
        {"attachments", "Anexos", "添付ファイル", "Attachments"},
        {"no_comments", "Nenhum comentário.", "コメントはありません。", "No comments."},
        {"comment", "Comentar", "コメントする", "Comment"},
        {"comment_placeholder", "Escreva um comentário", "コメントを入力", "Write a comment"},
        {"comment_save", "Enviar", "送信", "Send"},
        {"complete_body", "A tarefa será marcada como concluída.", "タスクを完了にします。",
         "The task will be marked as done."},
        {"complete_time", "Tempo gasto", "かかった時間", "Time spent"},
        {"complete_time_hint", "Deixe em branco se não souber.",
         "わからない場合は空欄のままにします。", "Leave it empty if you do not know."},
        {"complete_time_skip", "Sem tempo", "時間なし", "No time"},
        {"minutes", "min", "分", "min"},
    };
    // `can_complete` turns false once the task is done. `complete_blocked` is a reason in words
    // and empty when there is none; task 4 alone has one.
    return {
        {"task", task},
        {"labels", kSampleTexts(lang, kLabels)},
        {"can_edit", true},
        {"can_complete", !done},
        {"edit_url", base + QStringLiteral("/modules/tasks/edit.php?id=%1").arg(id)},
        {"web_url", base + QStringLiteral("/modules/tasks/view.php?id=%1").arg(id)},
        {"complete_blocked",
         id == 4 ? kSamplePick(lang, "Aguardando a aprovação do orçamento.",
                               "見積もりの承認待ちです。", "Waiting for the quote's approval.")
                 : QString()},
        {"comments", comments},
        {"attachments",
         QJsonArray{QJsonObject{{"name", "orcamento-aurora.pdf"}, {"by", "Carla Mendes"}},
                    QJsonObject{{"name", "foto-fachada.jpg"}, {"by", "Diego Lima"}}}},
        {"viewers", QJsonArray{QJsonObject{{"name", "Carla Mendes"},
                                           {"photo", "/uploads/people/3.jpg"},
                                           {"at", "18/12 10:02"}},
                               QJsonObject{{"name", "Bruno Sato"},
                                           {"photo", "/uploads/people/2.jpg"},
                                           {"at", "18/12 14:31"}}}},
        {"history", QJsonArray{QJsonObject{{"label", kSamplePick(lang, "Tarefa criada",
                                                                 "タスクを作成", "Task created")},
                                           {"actor", "Carla Mendes"},
                                           {"at", "01/12/2026 08:00"}},
                               QJsonObject{{"label", kSamplePick(lang, "Prazo alterado",
                                                                 "期限を変更", "Due date changed")},
                                           {"actor", "Ana Lima"},
                                           {"at", "10/12/2026 15:30"}}}},
        {"next",
         QJsonArray{
             QJsonObject{{"id", id + 1},
                         {"title", findTask(server, id + 1, lang).value("title").toString()},
                         {"due_at", findTask(server, id + 1, lang).value("due_at").toString()}},
             QJsonObject{{"id", id + 2},
                         {"title", findTask(server, id + 2, lang).value("title").toString()},
                         {"due_at", "-"}}}},
        {"recurring", recurring}};
}

const KSampleRoute
    taskViewGet("GET", "/api/mobile/brisel/v1/task_view.php",
                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                    if (!kSampleAuthorized(server, exchange))
                        return;
                    const auto &request = exchange->request();
                    const QString base =
                        QStringLiteral("https://") +
                        QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
                    const KSampleLang lang = kSampleLangOf(request);
                    // An id that is missing or not a number reads as 0, which no task has, so the
                    // view comes back empty and ends in the 404.
                    const QJsonObject view = taskView(
                        server, request.queryValue(QStringLiteral("id")).toInt(), base, lang);
                    if (view.isEmpty()) {
                        answerMessage(exchange, 404, notFound(lang));
                        return;
                    }
                    kSampleJson(exchange, 200,
                                QJsonDocument(onTheCompanysDays(view, server).toObject())
                                    .toJson(QJsonDocument::Compact));
                });

// Adds a comment or marks the task done. The task is looked up before the action is judged, so an
// unknown id gives 404 whatever the action, and an unknown action on a known task gives 400.
const KSampleRoute taskViewPost(
    "POST", "/api/mobile/brisel/v1/task_view.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KSampleLang lang = kSampleLangOf(exchange->request());
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        // Has to be a JSON number; the string "7" reads as 0 and ends in the 404.
        const int id = body.value("id").toInt();
        const QString action = body.value("action").toString();
        if (findTask(server, id).isEmpty()) {
            answerMessage(exchange, 404, notFound(lang));
            return;
        }
        if (action == u"add_comment") {
            const QString text = body.value("comment_body").toString().trimmed();
            // Tested after trimming, so a comment of spaces is refused and the stored ones stay as
            // they are.
            if (text.isEmpty()) {
                answerMessage(exchange, 422,
                              kSamplePick(lang, "Escreva o comentário.",
                                          "コメントを入力してください。", "Write the comment."));
                return;
            }
            // Just the added comments are kept under this key; taskView() puts the fixed three in
            // front.
            QJsonArray extra = server.state().value(stateKey("comments", id)).toJsonArray();
            // Ids count from 100, clear of the fixed comments' 1 to 3. The date is a written one
            // and is moved with the others when the task is read.
            extra.append(QJsonObject{{"id", 100 + extra.size()},
                                     {"author", "Ana Lima"},
                                     {"created_at", "19/12/2026 17:05"},
                                     {"body", text},
                                     {"mine", true},
                                     {"attachments", 0}});
            // `extra` is a copy, so the comment is lost unless the array is put back.
            server.state()[stateKey("comments", id)] = extra;
            answerMessage(exchange, 200,
                          kSamplePick(lang, "Comentário enviado.", "コメントを送信しました。",
                                      "Comment sent."));
            return;
        }
        if (action == u"complete_task") {
            // Kept as a flag beside the task, since the seeds live in a constant table. taskView()
            // turns it into the done status, the completion facts and `can_complete`. Setting it
            // again changes nothing.
            server.state()[stateKey("done", id)] = true;
            answerMessage(exchange, 200,
                          kSamplePick(lang, "Tarefa concluída.", "タスクを完了しました。",
                                      "Task completed."));
            return;
        }
        answerMessage(
            exchange, 400,
            kSamplePick(lang, "Ação desconhecida.", "不明な操作です。", "Unknown action."));
    });

// The refusals come in a fixed order: 404 for an unknown task, 403 for a user who may not edit,
// 422 for a recurring task. A user without permission therefore gets 403 for task 10, not 422.
const KSampleRoute taskEditorGet(
    "GET", "/api/mobile/brisel/v1/task_editor_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        const KSampleLang lang = kSampleLangOf(request);
        const QJsonObject task = findTask(server, id, lang);
        if (task.isEmpty()) {
            answerMessage(exchange, 404, notFound(lang));
            return;
        }
        // Goes by the beginning of the signed-in address, so any address that starts with this
        // word is refused.
        if (kSampleSignedInEmail(server, request).startsWith(QStringLiteral("bruno"))) {
            answerMessage(exchange, 403,
                          kSamplePick(lang, "Sem permissão para editar.",
                                      "編集する権限がありません。", "You may not edit this task."));
            return;
        }
        // Judged by the id alone: tasks 5, 10 and so on, and the first created one, 100, as well.
        // The answer carries a `code` besides the message, which answerMessage() cannot add, so it
        // is built here.
        if (id % 5 == 0) {
            kSampleJson(exchange, 422,
                        QJsonDocument(QJsonObject{{"code", "unsupported_task"},
                                                  {"message",
                                                   kSamplePick(lang,
                                                               "Tarefas recorrentes são editadas "
                                                               "no navegador.",
                                                               "定期タスクはブラウザで編集します。",
                                                               "Recurring tasks are edited in the "
                                                               "browser.")}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        // Takes the label from priorityLabel(), so the form and the list name a priority alike.
        const auto option = [&lang](const char *value) {
            return QJsonObject{{"value", QString::fromLatin1(value)},
                               {"label", priorityLabel(lang, QString::fromLatin1(value))}};
        };
        // The values come from the list entry in the reader's language: for task 7 the title is
        // the translation once it has come and the Japanese text before that, except for a reader
        // of Japanese, who gets the text as written.
        const QJsonObject form{
            {"title", kSamplePick(lang, "Editar tarefa", "タスクを編集", "Edit task")},
            {"submit_label", kSamplePick(lang, "Salvar", "保存", "Save")},
            {"fields",
             QJsonArray{
                 QJsonObject{{"key", "title"},
                             {"type", "text"},
                             {"label", kSamplePick(lang, "Título", "タイトル", "Title")},
                             {"value", task.value("title")},
                             {"required", true}},
                 QJsonObject{{"key", "due_at"},
                             {"type", "datetime"},
                             {"label", kSamplePick(lang, "Prazo", "期限", "Due")},
                             {"value", ""}},
                 QJsonObject{
                     {"key", "priority"},
                     {"type", "select"},
                     {"label", kSamplePick(lang, "Prioridade", "優先度", "Priority")},
                     {"value", task.value("priority")},
                     {"options", QJsonArray{option("low"), option("normal"), option("high")}}}}}};
        kSampleJson(exchange, 200,
                    QJsonDocument(onTheCompanysDays(form, server).toObject())
                        .toJson(QJsonDocument::Compact));
    });

} // namespace tasks_sample

// The company's site projects:
//   GET projects.php?status=<open|done|all>&q=…&per_page=50
//       {title, subtitle, stats (open, done, cancelled), items}
// 14 projects over open, done and cancelled; every project opens as its ticket. Labels follow
// ui_lang (pt, jp, en); the projects' names, clients and addresses stay as registered.
namespace projects_sample {

// One project as registered. Title, client and address are UTF-8, while code, status and due date
// are ASCII, and projectsGet decodes them accordingly.
struct ProjectSeed {
    // taskView() names the project with id 41 as the ticket of a task.
    int id;
    const char *code;
    const char *title;
    // open, done, resolved or cancelled. `resolved` counts as done in the label, the counter and
    // the filter.
    const char *status;
    const char *client;
    // Finished stages out of `total`, so it must not exceed it.
    int done;
    // 0 means the project has no stages, and both numbers are then left out of the answer.
    int total;
    // Day first, or empty when no date is set. It is sent as written and not moved to the
    // company's today, as the tasks' dates are.
    const char *due;
    const char *address;
};

// Sent in this order. The table holds 8 open projects, 4 that count as done, one of them
// `resolved`, and 2 cancelled.
const ProjectSeed kProjects[] = {
    {41, "OB-2026-041", "Residencial Aurora", "open", "Construtora Alfa", 3, 7, "28/02/2027",
     "Rua das Flores, 120 - Curitiba"},
    {42, "OB-2026-042", "Galpão Logístico Norte", "open", "Transportes Beta", 5, 6, "15/01/2027",
     "Rod. BR-116, km 98 - Colombo"},
    {43, "OB-2026-043", "Reforma da Escola Municipal", "open", "Prefeitura de Pinhais", 1, 5,
     "30/03/2027", "Av. Camilo di Lellis, 455 - Pinhais"},
    {44, "OB-2026-044", "Clínica Vida", "open", "Grupo Vida Saúde", 0, 4, "", ""},
    {45, "OB-2026-045", "Condomínio Jardim Sul", "open", "Construtora Alfa", 6, 9, "10/06/2027",
     "Rua Nicarágua, 800 - Curitiba"},
    {46, "OB-2026-046", "Ampliação da Fábrica Sato", "open", "Sato Metalúrgica", 2, 3, "20/12/2026",
     "Rua Japão, 33 - São José dos Pinhais"},
    {47, "OB-2026-047", "Loja Centro", "open", "Varejo Gama", 0, 0, "", "Rua XV de Novembro, 1000"},
    {48, "OB-2026-048", "Estacionamento do Hospital", "open", "Hospital Esperança", 4, 8,
     "01/05/2027", "Av. Sete de Setembro, 2700 - Curitiba"},
    {31, "OB-2025-031", "Sede Administrativa Delta", "done", "Delta Energia", 6, 6, "30/09/2026",
     "Rua Marechal Deodoro, 500 - Curitiba"},
    {32, "OB-2025-032", "Creche Pequeno Príncipe", "resolved", "Prefeitura de Curitiba", 5, 5,
     "15/08/2026", "Rua Tibagi, 70 - Curitiba"},
    {33, "OB-2025-033", "Posto Rodovia", "done", "Combustíveis Ômega", 4, 4, "01/07/2026", ""},
    {34, "OB-2025-034", "Quadra Poliesportiva", "done", "Clube Atlético", 3, 3, "20/05/2026",
     "Rua Brasílio Itiberê, 3400"},
    {35, "OB-2025-035", "Hotel Serra Verde", "cancelled", "Serra Verde Turismo", 1, 6, "",
     "Estrada da Graciosa, km 12 - Quatro Barras"},
    {36, "OB-2025-036", "Mercado Bairro Alto", "cancelled", "Varejo Gama", 0, 5, "", ""},
};

// Folds `resolved` into done for the reader; the raw status is sent unchanged beside the label.
QString projectStatusLabel(KSampleLang lang, const QString &status)
{
    if (status == u"done" || status == u"resolved")
        return kSamplePick(lang, "Concluída", "完了", "Done");
    if (status == u"cancelled")
        return kSamplePick(lang, "Cancelada", "中止", "Cancelled");
    // For open projects, and for any code not handled above.
    return kSamplePick(lang, "Em andamento", "進行中", "In progress");
}

// Counts and filters in one pass over the table; a project is counted first and may then be
// skipped as a row.
const KSampleRoute projectsGet(
    "GET", "/api/mobile/brisel/v1/projects.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const auto &request = exchange->request();
        const QString status = request.queryValue(QStringLiteral("status"));
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        const KSampleLang lang = kSampleLangOf(request);
        int open = 0, done = 0, cancelled = 0;
        QJsonArray items;
        for (const ProjectSeed &seed : kProjects) {
            const QString s = QString::fromLatin1(seed.status);
            const bool isDone = s == u"done" || s == u"resolved";
            // Counted before the filters, so the three numbers stay 8, 4 and 2 whatever status or
            // search is asked for.
            open += s == u"open";
            done += isDone;
            cancelled += s == u"cancelled";
            // Just `open` and `done` filter; `all` or another value keeps the whole table, the
            // cancelled projects with it.
            if ((status == u"open" && s != u"open") || (status == u"done" && !isDone))
                continue;
            const QString title = QString::fromUtf8(seed.title);
            const QString code = QString::fromLatin1(seed.code);
            // Title, code and client are searched as one text; the address is not. The spaces keep
            // neighbouring fields from joining. q=042 finds project 42 by its code.
            if (!q.isEmpty() && !(title + QLatin1Char(' ') + code + QLatin1Char(' ') +
                                  QString::fromUtf8(seed.client))
                                     .contains(q, Qt::CaseInsensitive))
                continue;
            QJsonObject project{{"id", seed.id},
                                {"code", code},
                                {"title", title},
                                {"status", s},
                                {"status_label", projectStatusLabel(lang, s)},
                                {"client", QString::fromUtf8(seed.client)},
                                {"due_date", QString::fromLatin1(seed.due)},
                                {"address", QString::fromUtf8(seed.address)}};
            // Project 47 has no stages and goes without both keys, while project 44 sends 0 of 4;
            // that keeps having no stages apart from having finished none.
            if (seed.total > 0) {
                project["stages_done"] = seed.done;
                project["stages_total"] = seed.total;
            }
            items.append(project);
        }
        const QJsonObject answer{
            {"title", kSamplePick(lang, "Obras", "案件", "Projects")},
            {"subtitle",
             kSamplePick(lang, "Obras da empresa e as etapas de cada uma", "会社の案件と各工程",
                         "The company's projects and their stages")},
            {"stats",
             QJsonArray{
                 QJsonObject{{"key", "open"},
                             {"label", kSamplePick(lang, "Em andamento", "進行中", "In progress")},
                             {"value", open}},
                 QJsonObject{{"key", "done"},
                             {"label", kSamplePick(lang, "Concluídas", "完了", "Done")},
                             {"value", done}},
                 QJsonObject{{"key", "cancelled"},
                             {"label", kSamplePick(lang, "Canceladas", "中止", "Cancelled")},
                             {"value", cancelled}}}},
            {"items", items}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace projects_sample
