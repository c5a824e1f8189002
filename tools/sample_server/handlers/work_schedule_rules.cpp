// The company's work-schedule rules:
//   GET  work_schedule_rules_page.php   labels in pt, ja or en by ui_lang, the figures and six
//   rules
//        (department and person rules, one open-ended, one inactive, one whose person's
//        profile lives on a foreign host, one without break)
//   GET  ?action=form&id   the guided form of a rule (id 0: a new one) with its `form_nonce`
//   POST {"action":"save","id","nonce","fields"}   adds or changes a rule (a wrong nonce: 422)
//   POST {"action":"delete","id","nonce"}   removes a rule (a wrong nonce: 422)
//   The form's and the messages' texts follow ui_lang too; the rules read as the company named
//   them. Changes live as long as the server runs, per workspace host.
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace work_schedule_rules_sample {

// Serves a workspace's schedule rules as JSON and lets a client add, change or remove them. The
// rules sit in the server's state as one JSON array per host; page reads it for the list or for
// one rule's form, and act reads it, changes its copy and writes the whole array back. Until the
// first successful write nothing is stored, so each read builds the starting set anew. A client
// opens the form before saving and reads the list before deleting, since those answers carry the
// nonces that act compares.
QString key(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    return QStringLiteral("work_schedule_rules.") + exchange->request().host();
}

// Gives the same destination twice: as a web address on the given host and as a route name with
// its arguments. Both carry the same user id, so a change to one has to be made to the other.
QJsonObject profile(const QString &host, int user)
{
    return {{"url", QStringLiteral("https://%1/modules/cadastros/ponto/view_profile?user_id=%2")
                        .arg(host)
                        .arg(user)},
            {"route", "attendance_profile"},
            {"args", QJsonObject{{"user_id", user}}}};
}

// Works in two passes: the plain rows come first, then the person rules gain their user_profile.
// The host matters to the second pass alone, where it becomes part of the profile address.
QJsonArray initial(const QString &host)
{
    // User 0 means the rule belongs to no person, and an empty `to` means it has no last day.
    // Times are plain text and nothing here compares them, so a night shift such as 22:00 to
    // 06:00, with its end before its start, is a valid row. The delete nonce comes from the id, so
    // rule 3 gets "d3".
    const auto rule = [](int id, const char *name, const char *label, const char *scope, int user,
                         const char *from, const char *to, const char *start, const char *end,
                         int rest, bool active) {
        return QJsonObject{
            {"id", id},       {"name", name},     {"label", label},
            {"scope", scope}, {"user_id", user},  {"from", from},
            {"to", to},       {"start", start},   {"end", end},
            {"break", rest},  {"active", active}, {"delete_nonce", QStringLiteral("d%1").arg(id)}};
    };
    QJsonArray rows{
        rule(1, "Usinagem — turno A", "Segunda a sexta", "department", 0, "2025-01-01",
             "2025-12-31", "08:00", "17:00", 60, true),
        rule(2, "Soldagem — turno B", "Escala 6x1", "department", 0, "2025-04-01", "", "14:00",
             "23:00", 60, true),
        rule(3, "Ana Lima", "Horário reduzido", "user", 12, "2025-03-01", "2025-08-31", "09:00",
             "15:00", 0, true),
        rule(4, "Montagem — sábado", "", "department", 0, "2024-01-01", "2024-12-31", "08:00",
             "12:00", 0, false),
        rule(5, "Bruno Tanaka", "Plantão noturno", "user", 15, "2025-02-01", "", "22:00", "06:00",
             45, true),
        rule(6, "Carla Souza", "Meio período", "user", 18, "2025-05-01", "2025-10-31", "13:00",
             "18:00", 15, true),
    };
    // A department rule has user 0 and gets no user_profile key at all, so a reader must expect it
    // to be absent. User 15 is the one sent to the foreign host; users 12 and 18 get the host of
    // the request.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QJsonObject row = rows[i].toObject();
        const int user = row.value("user_id").toInt();
        if (user > 0)
            row.insert("user_profile", user == 15 ? profile(QStringLiteral("evil.example"), user)
                                                  : profile(host, user));
        // toObject gave a copy, so the changed row has to be put back or the profile would be
        // lost.
        rows[i] = row;
    }
    return rows;
}

// The test is whether a value exists, not whether it has rows. Once the last rule is deleted the
// stored text is "[]", which is valid and reads as an empty list, so the starting set does not
// come back.
QJsonArray rulesOf(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QVariant stored = server.state().value(key(exchange));
    if (stored.isValid())
        return QJsonDocument::fromJson(stored.toByteArray()).array();
    return initial(exchange->request().host());
}

// Replaces the host's whole list, so callers pass every row and not just the changed one. From the
// first call on, rulesOf stops using the starting set for this host.
void store(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
           const QJsonArray &rows)
{
    server.state().insert(key(exchange), QJsonDocument(rows).toJson(QJsonDocument::Compact));
}

void reply(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QJsonObject &o)
{
    kSampleJson(exchange, status, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Makes one form entry with the five keys shared by the simple inputs. The select in page is
// written out by hand because it also needs its options.
QJsonObject field(const char *name, const char *type, const QString &label, const QJsonValue &value,
                  bool required = false)
{
    return {
        {"name", name}, {"type", type}, {"label", label}, {"value", value}, {"required", required}};
}

// Each row is a key followed by the text in pt, ja and en; the order matters because the columns
// have no names here. These go out with the list, while the form's own texts are picked where it
// is built.
const KSampleText kLabels[] = {
    {"work_schedule_rules_kpi_total", "Regras", "ルール", "Rules"},
    {"active", "Ativa", "有効", "Active"},
    {"inactive", "Inativa", "無効", "Inactive"},
    {"work_schedule_rules_scope_department", "Departamento", "部署", "Department"},
    {"work_schedule_rules_scope_user", "Pessoa", "個人", "Person"},
    {"work_schedule_rules_legacy_note",
     "Regras de pessoa valem antes das do departamento. As escalas antigas continuam no módulo web "
     "até serem migradas.",
     "個人のルールは部署のルールより優先されます。旧シフトは移行されるまで Web "
     "モジュールに残ります。",
     "Person rules come before department rules. The old schedules stay in the web module until "
     "they are moved."},
    {"work_schedule_rules_add", "Nova regra", "ルールを追加", "New rule"},
    {"work_schedule_rules_empty", "Nenhuma regra cadastrada.", "ルールは登録されていません。",
     "No rules yet."},
    {"break_minutes", "Intervalo (min)", "休憩(分)", "Break (min)"},
    {"edit", "Editar", "編集", "Edit"},
    {"user", "Ver pessoa", "個人を表示", "View person"},
    {"delete", "Excluir", "削除", "Delete"},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
    {"work_schedule_rules_delete_title", "Excluir regra", "ルールを削除", "Delete rule"},
    {"work_schedule_rules_delete_confirm", "Excluir a regra",
     "次のルールを削除:", "Delete the rule"},
    {"work_schedule_rules_delete_hint", "Os registros já calculados não mudam.",
     "計算済みの記録は変わりません。", "Records already worked out do not change."},
};

// Answers with either the form or the list, depending on `action`; any value other than "form"
// gives the list. It changes nothing in the state.
void page(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonArray rows = rulesOf(server, exchange);
    const QString action = exchange->request().queryValue(QStringLiteral("action"));
    const KSampleLang lang = kSampleLangOf(exchange->request());
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    if (action == u"form") {
        // A missing or unreadable id becomes 0, which is the id of a new rule.
        const int id = exchange->request().queryValue(QStringLiteral("id")).toInt();
        QJsonObject rule;
        // With no match the rule stays an empty object, and the defaults below fill the form:
        // department, 08:00 to 17:00, 60 minutes of break. A stored break of 0 is still a number,
        // so it shows as 0 and not as 60.
        for (const QJsonValue &v : rows)
            if (v.toObject().value("id").toInt() == id)
                rule = v.toObject();
        const QJsonArray fields{
            field("name", "text", pick("Nome da regra", "ルール名", "Rule name"),
                  rule.value("name").toString(), true),
            field("label", "text", pick("Descrição", "説明", "Description"),
                  rule.value("label").toString()),
            QJsonObject{
                {"name", "scope"},
                {"type", "select"},
                {"label", pick("Aplica-se a", "対象", "Applies to")},
                {"value", rule.value("scope").toString("department")},
                {"options",
                 QJsonArray{
                     QJsonObject{{"value", "department"},
                                 {"label", pick("Departamento", "部署", "Department")}},
                     QJsonObject{{"value", "user"}, {"label", pick("Pessoa", "個人", "Person")}}}}},
            field("from", "date", pick("Válida de", "適用開始", "Valid from"),
                  rule.value("from").toString(), true),
            field("to", "date", pick("Válida até", "適用終了", "Valid until"),
                  rule.value("to").toString()),
            field("start", "time", pick("Início", "開始", "Start"),
                  rule.value("start").toString("08:00"), true),
            field("end", "time", pick("Fim", "終了", "End"), rule.value("end").toString("17:00"),
                  true),
            field("break", "number", pick("Intervalo (min)", "休憩(分)", "Break (min)"),
                  rule.value("break").toInt(60)),
        };
        // The nonce is tied to the id by adding one: a new rule (id 0) gets "f-1" and rule 4 gets
        // "f-5". The save branch of act repeats this sum, so both have to change together.
        reply(exchange, 200,
              {{"title",
                id > 0 ? pick("Editar regra de escala", "勤務ルールを編集", "Edit schedule rule")
                       : pick("Nova regra de escala", "勤務ルールを追加", "New schedule rule")},
               {"form_nonce", QStringLiteral("f-%1").arg(id + 1)},
               {"sections", QJsonArray{QJsonObject{{"title", pick("Regra", "ルール", "Rule")},
                                                   {"fields", fields}}}}});
        // Without this return the list would be sent as a second answer to the same request.
        return;
    }
    // Scope and activity are counted apart, so an inactive rule still counts under its scope. The
    // starting set gives total 6, active 5, department 3 and user 3.
    int active = 0;
    int department = 0;
    int user = 0;
    for (const QJsonValue &v : rows) {
        const QJsonObject r = v.toObject();
        active += r.value("active").toBool() ? 1 : 0;
        department += r.value("scope").toString() == u"department" ? 1 : 0;
        user += r.value("scope").toString() == u"user" ? 1 : 0;
    }
    reply(exchange, 200,
          {{"title", pick("Regras de escala", "勤務ルール", "Schedule rules")},
           {"subtitle", pick("Horários, intervalos e validade por departamento ou pessoa",
                             "部署・個人ごとの勤務時間、休憩、適用期間",
                             "Hours, breaks and validity by department or person")},
           {"stats", QJsonObject{{"total", int(rows.size())},
                                 {"active", active},
                                 {"department", department},
                                 {"user", user}}},
           {"labels", kSampleTexts(lang, kLabels)},
           {"rows", rows}});
}

// Works on a copy of the list and stores it just before the success message, so a refused request
// leaves the state as it was. A body that is not a JSON object reads as an empty one, has no
// action and ends in the 400 at the bottom.
void act(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    QJsonArray rows = rulesOf(server, exchange);
    const QString action = body.value("action").toString();
    // Going through QVariant accepts both 3 and "3"; toInt on the JSON value itself would turn the
    // text into 0.
    const int id = body.value("id").toVariant().toInt();
    const KSampleLang lang = kSampleLangOf(exchange->request());
    const auto pick = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Stays -1 when no row has this id, as with id 0. Deleting refuses that case, while saving
    // takes it as a rule to append.
    qsizetype at = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].toObject().value("id").toInt() == id)
            at = i;
    if (action == u"delete") {
        // The expected nonce is worked out from the id sent, so id 3 needs "d3". Deleting the same
        // rule twice fails the second time on the position, before the nonce counts; that test
        // also keeps -1 away from removeAt.
        if (at < 0 || body.value("nonce").toString() != QStringLiteral("d%1").arg(id)) {
            reply(exchange, 422,
                  {{"message", pick("A regra mudou; recarregue a lista.",
                                    "ルールが変更されました。一覧を再読み込みしてください。",
                                    "The rule has changed; reload the list.")}});
            return;
        }
        rows.removeAt(at);
        store(server, exchange, rows);
        reply(exchange, 200,
              {{"message", pick("Regra excluída.", "ルールを削除しました。", "Rule deleted.")}});
        return;
    }
    if (action == u"save") {
        // Must match the form_nonce made in page: id 0 expects "f-1" and id 4 expects "f-5".
        if (body.value("nonce").toString() != QStringLiteral("f-%1").arg(id + 1)) {
            reply(exchange, 422,
                  {{"message", pick("O formulário expirou; abra-o de novo.",
                                    "フォームの期限が切れました。もう一度開いてください。",
                                    "The form has expired; open it again.")}});
            return;
        }
        const QJsonObject fields = body.value("fields").toObject();
        // A name of spaces alone is refused. Trimming serves this test only; the name is stored as
        // it was sent.
        if (fields.value("name").toString().trimmed().isEmpty()) {
            reply(exchange, 422,
                  {{"message", pick("Informe o nome da regra.", "ルール名を入力してください。",
                                    "Enter the rule's name.")}});
            return;
        }
        // One above the highest id in the list, or 1 for an empty list. Counting rows would not
        // do: with rules 1, 2 and 6 left it would give 4, then 5, then 6 again, while this gives
        // 7.
        int next = 1;
        for (const QJsonValue &v : rows)
            next = std::max(next, v.toObject().value("id").toInt() + 1);
        // Starting from the existing row keeps what the form does not send, such as user_id and
        // user_profile.
        QJsonObject rule = at >= 0 ? rows[at].toObject() : QJsonObject{{"id", next}};
        // A field that was not sent keeps its old value, and one sent empty is stored empty, which
        // is how an end date is cleared.
        for (const char *name : {"name", "label", "scope", "from", "to", "start", "end"})
            if (fields.contains(name))
                rule.insert(name, fields.value(name).toString());
        // Unlike the text fields this one is written on every save; a missing or unreadable value
        // becomes 0. Both 45 and "45" give 45.
        rule.insert("break", fields.value("break").toVariant().toInt());
        // The form has no such field: a new rule starts active, and an inactive one stays inactive
        // after an edit.
        rule.insert("active", rule.value("active").toBool(true));
        rule.insert("user_id", rule.value("user_id").toInt(0));
        // Built from the rule's own id and not the one sent, because a new rule arrives with id 0
        // but is stored under `next`. A seventh rule therefore gets "d7", which the delete branch
        // will expect.
        rule.insert("delete_nonce", QStringLiteral("d%1").arg(rule.value("id").toInt()));
        if (at >= 0)
            rows[at] = rule;
        else
            rows.append(rule);
        store(server, exchange, rows);
        reply(exchange, 200,
              {{"message", pick("Regra salva.", "ルールを保存しました。", "Rule saved.")}});
        return;
    }
    reply(exchange, 400,
          {{"message", pick("Ação desconhecida.", "不明な操作です。", "Unknown action.")}});
}

} // namespace work_schedule_rules_sample

namespace {
// Both routes share one path and differ by method: GET reads through page and POST changes through
// act.
const KSampleRoute kRulesPage("GET", "/api/mobile/brisel/v1/work_schedule_rules_page.php",
                              work_schedule_rules_sample::page);
const KSampleRoute kRulesAct("POST", "/api/mobile/brisel/v1/work_schedule_rules_page.php",
                             work_schedule_rules_sample::act);
} // namespace
