// The day's cleaning rota of the demo user's department (Produção):
//   GET  cleaning_page.php  the page: progress, labels, five tasks (11 done by others,
//        12 the user's own with a report, 13 a municipal duty already done, 14 a rotating duty
//        without time, 15 "08:00–08:30" still open), people and photo counts, a team of four.
//        On the acme host the user has no department and the rota no tasks.
//   POST multipart schedule_id, report_note, photos[]  stores the note and the photo count on
//        the task, marks it done and the user's own, and answers {"message":"Limpeza
//        registrada"}; an empty note is stored too and answered {"message":"","warning":true}.
// Texts in pt, ja or en by ui_lang.
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cleaning_sample {

// One key holds the whole rota, with no user or host in it. Only confirm writes it, so any
// registration it stores shows up the next time page reads the tasks.
const QString kStateKey = QStringLiteral("cleaning.tasks");
const QString kAcme = QStringLiteral("acme.brisel.test");

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kCleaningPhrases[] = {
    {"Equipe de hoje", "今日のメンバー", "Today's team"},
    {"Confirmar limpeza", "清掃を確認", "Confirm cleaning"},
    {"Conte como ficou e anexe fotos do local, se puder.",
     "仕上がりを書き、できれば場所の写真を添付してください。",
     "Say how it turned out and attach photos of the place if you can."},
    {"Observação", "メモ", "Note"},
    {"O que foi feito, o que ficou faltando…", "やったこと、残っていること…",
     "What was done, what is still missing…"},
    {"Fotos", "写真", "Photos"},
    {"Até 6 fotos do local limpo.", "清掃した場所の写真を6枚まで。",
     "Up to 6 photos of the clean place."},
    {"Produção", "製造", "Production"},
    {"Logística", "物流", "Logistics"},
    {"Manutenção", "保全", "Maintenance"},
    {"Pendente", "未完了", "Pending"},
    {"Concluída", "完了", "Done"},
    {"Também participei", "自分も参加した", "I took part too"},
    {"Banheiros do 1º andar", "1階のトイレ", "1st floor restrooms"},
    {"Bloco A · 1º andar", "A棟 · 1階", "Block A · 1st floor"},
    {"Lavar pias e vasos, repor papel e sabonete, esvaziar lixeiras.",
     "洗面台と便器を洗い、紙と石けんを補充し、ごみ箱を空にする。",
     "Wash sinks and toilets, refill paper and soap, empty the bins."},
    {"Refeitório — mesas e piso", "食堂 — テーブルと床", "Canteen — tables and floor"},
    {"Refeitório", "食堂", "Canteen"},
    {"Limpar as mesas depois do almoço e passar pano no piso.",
     "昼食後にテーブルを拭き、床をモップがけする。",
     "Wipe the tables after lunch and mop the floor."},
    {"Mesas e piso limpos. O sabão do refeitório está acabando.",
     "テーブルと床はきれいです。食堂の石けんが残りわずかです。",
     "Tables and floor clean. The canteen's soap is running out."},
    {"Editar meu relato", "自分の報告を編集", "Edit my report"},
    {"Calçada e coleta municipal", "歩道と市のごみ収集", "Sidewalk and municipal collection"},
    {"Frente da fábrica", "工場の正面", "Front of the factory"},
    {"Varrer a calçada e deixar os sacos no ponto da coleta da prefeitura até as 9h.",
     "歩道を掃き、9時までにごみ袋を市の集積所に出す。",
     "Sweep the sidewalk and leave the bags at the council's collection point by 9 am."},
    {"Lixeiras e coleta seletiva", "ごみ箱と分別収集", "Bins and recycling"},
    {"Galpão 2", "第2倉庫", "Shed 2"},
    {"Separar recicláveis, trocar os sacos e lavar as lixeiras de orgânicos.",
     "資源ごみを分け、袋を替え、生ごみ用のごみ箱を洗う。",
     "Sort the recyclables, change the bags and wash the organic waste bins."},
    {"Vestiário", "更衣室", "Locker room"},
    {"Bloco B", "B棟", "Block B"},
    {"Varrer, passar pano e limpar os espelhos.", "掃き掃除とモップがけをし、鏡を拭く。",
     "Sweep, mop and clean the mirrors."},
    {"Limpeza de hoje", "今日の清掃", "Today's cleaning"},
    {"Confirme cada tarefa com uma observação e fotos. Quem ajudou também pode registrar.",
     "各作業をメモと写真で確認してください。手伝った人も登録できます。",
     "Confirm each task with a note and photos. Whoever helped can register too."},
    {"Você ainda não está em um departamento. Peça ao RH para incluir você na escala.",
     "まだ部署に所属していません。当番表に入れてもらうよう人事に依頼してください。",
     "You are not in a department yet. Ask HR to add you to the rota."},
    {"Envie o formulário da limpeza.", "清掃のフォームを送ってください。",
     "Send the cleaning form."},
    {"Tarefa não encontrada na escala de hoje.", "今日の当番表に作業が見つかりません。",
     "Task not found in today's rota."},
    {"Limpeza registrada", "清掃を登録しました", "Cleaning registered"},
    {"{1} de {2} tarefas concluídas", "{2} 件中 {1} 件完了", "{1} of {2} tasks done"},
};

/// Answers `body` in the asked language (a report the user typed matches no phrase and stays).
void answerIn(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &body)
{
    // Translation happens here, on the way out. The stored rows stay in Portuguese, so a rota
    // saved during a Japanese request can still be answered in English by the next one.
    kSampleJson(
        exchange, status,
        QJsonDocument(kSampleInLanguage(body, kSampleLangOf(exchange->request()), kCleaningPhrases))
            .toJson(QJsonDocument::Compact));
}

// The values have to match the first text of an entry in kCleaningPhrases word for word. If a
// label is reworded here but not there, it finds no phrase and goes out in Portuguese whatever
// language was asked for.
QJsonObject labels()
{
    return QJsonObject{
        {"team", "Equipe de hoje"},
        {"confirm_title", "Confirmar limpeza"},
        {"confirm_subtitle", "Conte como ficou e anexe fotos do local, se puder."},
        {"note", "Observação"},
        {"note_placeholder", "O que foi feito, o que ficou faltando…"},
        {"photos", "Fotos"},
        {"photos_hint", "Até 6 fotos do local limpo."},
    };
}

// Builds a row that is still open. It leaves out done, mine, time, people and photos, and the
// readers below rely on that: toBool() on a missing key gives false and toInt() gives 0, so a
// fresh row counts as not done and starts with no photos.
QJsonObject task(int id, const char *title, const char *area, const char *instructions)
{
    return QJsonObject{
        {"schedule_id", id},
        {"title", title},
        {"area", area},
        {"departments", QJsonArray{"Produção"}},
        {"instructions", instructions},
        {"status_label", "Pendente"},
        {"action_label", "Confirmar limpeza"},
    };
}

// Reads "mine" to choose the button text, so a caller that sets "mine" has to do it first. Task 11
// has no "mine" and gets "Também participei". On a row of the user's own the label is left as it
// was, and the caller then sets the edit text itself.
void markDone(QJsonObject &row)
{
    row["done"] = true;
    row["status_label"] = "Concluída";
    if (!row.value("mine").toBool())
        row["action_label"] = "Também participei";
}

// Rebuilt on each call until something is stored. Tasks 11, 12 and 13 pass through markDone and 14
// and 15 do not, so a fresh rota gives 3 done out of 5.
QJsonArray initialTasks()
{
    QJsonObject restrooms = task(11, "Banheiros do 1º andar", "Bloco A · 1º andar",
                                 "Lavar pias e vasos, repor papel e sabonete, esvaziar lixeiras.");
    restrooms["time"] = "07:00–07:30";
    restrooms["people"] = QJsonArray{QJsonObject{{"name", "Carlos Lima"}}};
    restrooms["photos"] = 2;
    markDone(restrooms);

    QJsonObject canteen = task(12, "Refeitório — mesas e piso", "Refeitório",
                               "Limpar as mesas depois do almoço e passar pano no piso.");
    canteen["time"] = "12:40";
    canteen["departments"] = QJsonArray{"Produção", "Logística"};
    canteen["people"] =
        QJsonArray{QJsonObject{{"name", "Ana Lima"}}, QJsonObject{{"name", "Mariana Costa"}}};
    canteen["photos"] = 1;
    // Has to come before markDone, which would otherwise label the task as somebody else's. It
    // also makes the user's entry in the page's team list start as done.
    canteen["mine"] = true;
    canteen["my_report"] = "Mesas e piso limpos. O sabão do refeitório está acabando.";
    markDone(canteen);
    // markDone leaves the label of an own task alone, so without this line the finished task would
    // still offer "Confirmar limpeza".
    canteen["action_label"] = "Editar meu relato";

    QJsonObject sidewalk = task(13, "Calçada e coleta municipal", "Frente da fábrica",
                                "Varrer a calçada e deixar os sacos no ponto da coleta da "
                                "prefeitura até as 9h.");
    sidewalk["time"] = "08:30";
    sidewalk["municipal"] = true;
    sidewalk["departments"] = QJsonArray{"Produção", "Manutenção"};
    sidewalk["people"] = QJsonArray{QJsonObject{{"name", "João Pereira"}}};
    markDone(sidewalk);

    QJsonObject bins = task(14, "Lixeiras e coleta seletiva", "Galpão 2",
                            "Separar recicláveis, trocar os sacos e lavar as lixeiras de "
                            "orgânicos.");
    // This row gets neither "time" nor "people", so a client has to cope with both keys being
    // absent.
    bins["rotation"] = true;

    QJsonObject lockers = task(15, "Vestiário", "Bloco B",
                               "Varrer, passar pano e limpar os "
                               "espelhos.");
    lockers["time"] = "08:00–08:30";
    lockers["people"] = QJsonArray{QJsonObject{{"name", "Mariana Costa"}}};

    return QJsonArray{restrooms, canteen, sidewalk, bins, lockers};
}

// Falls back to the initial rota while the key is absent, which value() reports as an invalid
// QVariant. Reading stores nothing: the first successful confirm writes all five rows, and from
// then on initialTasks is no longer consulted.
QJsonArray tasksOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kStateKey);
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initialTasks();
}

void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const bool acme = exchange->request().host() == kAcme;
    // The acme host gets an empty list without touching the state, so registrations made on other
    // hosts never show there and its counts are 0 of 0.
    const QJsonArray tasks = acme ? QJsonArray() : tasksOf(server);
    int done = 0;
    bool mine = false;
    // Both totals are worked out from the rows on each request and not stored, so they cannot
    // drift from the tasks. With the initial rota this gives done = 3 and mine = true, the latter
    // from task 12.
    for (const QJsonValue &row : tasks) {
        done += row.toObject().value("done").toBool() ? 1 : 0;
        mine = mine || row.toObject().value("mine").toBool();
    }
    // The progress label has to keep the wording of the "{1} de {2} tarefas concluídas" entry in
    // the phrase table. With the initial rota it reads "3 de 5 tarefas concluídas".
    QJsonObject out{
        {"title", "Limpeza de hoje"},
        {"done", done},
        {"total", tasks.size()},
        {"progress_label",
         QStringLiteral("%1 de %2 tarefas concluídas").arg(done).arg(tasks.size())},
        {"help", "Confirme cada tarefa com uma observação e fotos. Quem ajudou também pode "
                 "registrar."},
        {"has_department", !acme},
        {"no_department_message",
         "Você ainda não está em um departamento. Peça ao RH para incluir você na escala."},
        {"tasks", tasks},
        {"labels", labels()},
    };
    // Without a department the keys "department" and "team" are left out altogether, not sent
    // empty.
    if (!acme) {
        out["department"] = "Produção";
        // Only the first member follows the tasks, through mine. The other three flags are fixed
        // and do not change when a task is registered.
        out["team"] = QJsonArray{
            QJsonObject{{"name", "Ana Lima"}, {"done", mine}},
            QJsonObject{{"name", "Carlos Lima"}, {"done", true}},
            QJsonObject{{"name", "Mariana Costa"}, {"done", false}},
            QJsonObject{{"name", "João Pereira"}, {"done", true}},
        };
    }
    answerIn(exchange, 200, out);
}

// Checks the form, finds the task, changes a copy of its row and stores the whole list again. Both
// refusals return before the state is written, so a rejected form leaves the rota as it was.
void confirm(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
    if (!parts) {
        answerIn(exchange, 400, {{"message", "Envie o formulário da limpeza."}});
        return;
    }
    const KSamplePart *id = kSamplePart(*parts, QStringLiteral("schedule_id"));
    const KSamplePart *note = kSamplePart(*parts, QStringLiteral("report_note"));
    int photos = 0;
    // Counts only file parts, so a plain text field named photos[] adds nothing. The images
    // themselves are not kept.
    for (const KSamplePart &part : *parts)
        photos += part.name == QLatin1String("photos[]") && part.file ? 1 : 0;
    QJsonArray tasks = exchange->request().host() == kAcme ? QJsonArray() : tasksOf(server);
    // Stays -1 when schedule_id is missing, when no row matches, or on the acme host, whose list
    // is empty. All three end in the 404 below.
    qsizetype at = -1;
    for (qsizetype i = 0; id && i < tasks.size(); ++i) {
        // The ids are compared as text, so "12" finds task 12 while "012" or "12 " finds nothing.
        if (QString::number(tasks[i].toObject().value("schedule_id").toInteger()) ==
            QString::fromUtf8(id->value))
            at = i;
    }
    if (at < 0) {
        answerIn(exchange, 404, {{"message", "Tarefa não encontrada na escala de hoje."}});
        return;
    }
    QJsonObject row = tasks[at].toObject();
    const QString text = note ? QString::fromUtf8(note->value) : QString();
    row["my_report"] = text;
    row["mine"] = true;
    // Adds to the earlier count instead of replacing it: task 12 starts with 1 photo, so
    // registering it again with 2 more gives 3. The note, in contrast, is overwritten each time.
    row["photos"] = row.value("photos").toInt() + photos;
    // Runs after "mine" is set, so it does not write "Também participei". The next line then
    // replaces whatever label the row had.
    markDone(row);
    row["action_label"] = "Editar meu relato";
    // row is a copy, so the change is lost unless it is put back into the array before the array
    // is serialized.
    tasks[at] = row;
    server.state().insert(kStateKey, QJsonDocument(tasks).toJson(QJsonDocument::Compact));
    // Tested after the insert, so the task is already stored as done in either case. A missing
    // report_note part and an empty one are treated alike, while a note made only of spaces counts
    // as text and gets the normal message.
    if (text.isEmpty())
        kSampleJson(exchange, 200, R"({"message":"","warning":true})");
    else
        answerIn(exchange, 200, {{"message", "Limpeza registrada"}});
}

} // namespace cleaning_sample

namespace {
// The two routes share one path and differ only in the method. They are namespace-scope objects,
// so they are constructed during static initialization and no function here has to be called to
// set them up.
const KSampleRoute kCleaningPage("GET", "/api/mobile/brisel/v1/cleaning_page.php",
                                 cleaning_sample::page);
const KSampleRoute kCleaningConfirm("POST", "/api/mobile/brisel/v1/cleaning_page.php",
                                    cleaning_sample::confirm);
} // namespace
