// Filing a new report, and the assistant Pellix who talks the problem through first:
//   GET  /api/mobile/brisel/v1/report_form.php     the types, labels (pt, jp or en by ui_lang),
//                                                  departments, default department and today
//   POST /api/mobile/brisel/v1/report_submit.php   multipart; kept under "filed_reports" in the
//                                                  server state → {"ok":true,"report_id":n}
//   POST /api/mobile/brisel/v1/pellix.php          JSON "new_chat" → {"chat_id":55}; multipart
//                                                  "send_message" → {"content":…}; JSON
//                                                  "peek_reply" → {"state":"ready"|"not_sent"}
// Pellix answers from a script by keyword: a problem that sounds like a fault files a bug, an
// idea files an idea, a "how do I" files a guide request, an accident offers the incident form,
// a forgotten punch a time correction and a day off an absence request; anything else gets a
// question back; a message with "demora" loses its first answer (a later peek gives it). A
// report titled "recusar" is refused (422 with a message), one titled "sem id" is accepted
// without an id. The filed reports (id, type, title, description, department_id, created_at,
// status "open", files) are a list of JSON objects that the report list and detail can show.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Handed out for each new_chat, so two chats share it. That does no harm to the lookup in
// pellix.php: stored answers are found by message text and the handler never reads a chat id.
constexpr int kComposeChatId = 55;
// Used only while the state holds no "filed_reports_next_id"; after the first filing the stored
// counter takes over.
constexpr int kComposeFirstReportId = 301;

// The result indexes ComposeText::text, so it must stay within 0 to 2. Matching is by prefix and
// case-sensitive: "ja" and "jp" both give 1, "en-US" gives 2, and a missing, unknown or upper-case
// value falls back to 0, Portuguese.
int composeLang(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang.startsWith(u'j'))
        return 1;
    if (lang.startsWith(QLatin1String("en")))
        return 2;
    return 0;
}

// One string in the three languages, in the order composeLang() numbers them; swapping columns
// would swap languages everywhere. The pointers refer to string literals, so nothing is owned or
// freed. Keys are read as Latin-1 and texts as UTF-8, so keys should stay plain ASCII.
struct ComposeText {
    const char *key;
    const char *text[3]; // pt, jp, en
};

// Each key becomes a member name of the form's "labels" object, so renaming one changes the JSON
// the client receives. Keys must be unique, since a later duplicate would replace the earlier
// entry in the QJsonObject.
const ComposeText kComposeLabels[] = {
    {"open_button", {"Relatar", "報告する", "Report"}},
    {"modal_title", {"Novo relato", "新しい報告", "New report"}},
    {"cancel", {"Cancelar", "キャンセル", "Cancel"}},
    {"details_step", {"Detalhes", "詳細", "Details"}},
    {"next", {"Avançar", "次へ", "Next"}},
    {"done_title", {"Relato enviado", "報告を送信しました", "Report sent"}},
    {"submit_error",
     {"Não foi possível enviar o relato.", "報告を送信できませんでした。",
      "The report could not be sent."}},
    {"type_step", {"Que tipo de relato?", "報告の種類は？", "What kind of report?"}},
    {"back", {"Trocar tipo", "種類を変更", "Change type"}},
    {"subject", {"Assunto", "件名", "Subject"}},
    {"subject_placeholder", {"Resumo em uma linha", "一行で要約", "One-line summary"}},
    {"page_relevance",
     {"É sobre a tela atual?", "今の画面についてですか？", "Is it about the current screen?"}},
    {"page_yes", {"Sim", "はい", "Yes"}},
    {"page_no", {"Não", "いいえ", "No"}},
    {"link", {"Endereço da página", "ページのアドレス", "Page address"}},
    {"link_help",
     {"Cole o endereço da página do BRISEL em questão, se souber.",
      "分かる場合は、該当する BRISEL ページのアドレスを貼り付けてください。",
      "Paste the address of the BRISEL page concerned, if you know it."}},
    {"incident_department", {"Departamento", "部署", "Department"}},
    {"incident_department_placeholder",
     {"Escolha o departamento", "部署を選択", "Choose the department"}},
    {"incident_sector", {"Setor", "セクター", "Sector"}},
    {"incident_sector_placeholder",
     {"Ex.: linha de corte 2", "例：切断ライン2", "E.g. cutting line 2"}},
    {"incident_date", {"Data da ocorrência", "発生日", "Date of occurrence"}},
    {"incident_attachment", {"Anexar arquivo", "ファイルを添付", "Attach a file"}},
    {"incident_attachment_help",
     {"Um arquivo: foto, relatório ou planilha.", "1ファイル：写真、報告書、表など。",
      "One file: a photo, a report or a spreadsheet."}},
    {"incident_reason", {"Causa", "原因", "Cause"}},
    {"incident_reason_placeholder",
     {"O que provocou a ocorrência?", "何が原因でしたか？", "What caused it?"}},
    {"incident_objective", {"Objetivo", "目的", "Objective"}},
    {"incident_objective_placeholder",
     {"O que se quer evitar ou alcançar?", "何を防ぎたい・達成したいですか？",
      "What should be prevented or achieved?"}},
    {"incident_solution", {"Solução recomendada", "推奨される対策", "Recommended solution"}},
    {"incident_solution_placeholder",
     {"Como resolver ou prevenir?", "どのように解決・予防しますか？",
      "How can it be solved or prevented?"}},
    {"photo", {"Fotos e arquivos", "写真とファイル", "Photos and files"}},
    {"submit", {"Enviar relato", "報告を送信", "Send report"}},
    {"pellix_intro",
     {"Olá! Sou a Pellix. Conte o que aconteceu — pode anexar fotos ou arquivos. Eu registro o "
      "relato para você ou indico o formulário certo.",
      "こんにちは、Pellix "
      "です。何があったか教えてください。写真やファイルも添付できます。報告はこちらで"
      "登録するか、適切なフォームをご案内します。",
      "Hi! I'm Pellix. Tell me what happened — you can attach photos or files. I'll file the "
      "report "
      "for you or point you to the right form."}},
    {"pellix_title", {"Novo relato pelo app", "アプリからの新しい報告", "New report from the app"}},
    {"pellix_error",
     {"Não consegui falar com a Pellix", "Pellix に接続できませんでした",
      "Could not reach Pellix"}},
    {"pellix_opening",
     {"Certo, estou registrando o relato…", "了解しました。報告を登録しています…",
      "Right, I'm filing the report…"}},
    {"pellix_attach",
     {"Anexar fotos ou arquivos", "写真・ファイルを添付", "Attach photos or files"}},
    {"pellix_placeholder",
     {"Descreva o problema…", "問題を説明してください…", "Describe the problem…"}},
    {"pellix_send", {"Enviar", "送信", "Send"}},
    {"action_other", {"Preencher o formulário", "フォームに入力", "Fill in the form"}},
    {"action_incident",
     {"Abrir formulário de ocorrência", "インシデントフォームを開く", "Open the incident form"}},
    {"action_time_correction",
     {"Pedir correção do ponto", "打刻の修正を申請", "Request a time correction"}},
    {"action_absence_request", {"Pedir ausência", "休暇を申請", "Request an absence"}},
};

// A report type as the form offers it. The outer key is sent to the client and later compared with
// "report_type"; the keys inside the nested ComposeText members are not read, because
// composeForm() spells out those JSON names itself.
struct ComposeType {
    const char *key;
    const char *icon;
    ComposeText title;
    ComposeText desc;
    ComposeText help;
    ComposeText descriptionLabel;
    ComposeText descriptionPlaceholder;
};

// Read by composeForm() to offer the types and by the submit handler to accept them, so an entry
// added here is both shown and fileable. An idea is submitted as "criativo", although Pellix's
// action block calls that type "idea". "incident" is also compared literally in the submit
// handler, which stores extra fields for it.
const ComposeType kComposeTypes[] = {
    {"bug",
     "fa-bug",
     {"title", {"Erro no sistema", "システムの不具合", "System error"}},
     {"desc",
      {"Algo não funciona como deveria", "正しく動作しない",
       "Something does not work as it should"}},
     {"help",
      {"Diga o que fez, o que esperava e o que aconteceu. Uma captura de tela ajuda muito.",
       "操作内容、期待した結果、実際の結果を書いてください。スクリーンショットがあると助かります。",
       "Say what you did, what you expected and what happened. A screenshot helps a lot."}},
     {"description_label", {"O que aconteceu", "発生した内容", "What happened"}},
     {"description_placeholder",
      {"Passo a passo até o erro…", "エラーまでの手順…", "Step by step up to the error…"}}},
    {"criativo",
     "fa-lightbulb",
     {"title", {"Ideia de melhoria", "改善のアイデア", "Improvement idea"}},
     {"desc",
      {"Uma sugestão para o dia a dia", "日々の業務への提案", "A suggestion for everyday work"}},
     {"help", {"", "", ""}},
     {"description_label", {"Sua ideia", "あなたのアイデア", "Your idea"}},
     {"description_placeholder",
      {"O que mudaria e por quê?", "何をなぜ変えたいですか？", "What would you change, and why?"}}},
    {"guide",
     "fa-book-open",
     {"title", {"Pedido de guia", "ガイドの依頼", "Guide request"}},
     {"desc",
      {"Não sabe como fazer algo no sistema", "システムの使い方が分からない",
       "You don't know how to do something"}},
     {"help", {"", "", ""}},
     {"description_label", {"O que quer aprender", "知りたいこと", "What you want to learn"}},
     {"description_placeholder",
      {"Ex.: como lançar horas extras", "例：残業の申請方法", "E.g. how to enter overtime"}}},
    {"incident",
     "fa-triangle-exclamation",
     {"title", {"Ocorrência", "インシデント", "Incident"}},
     {"desc",
      {"Acidente, quase-acidente ou falha no processo", "事故・ヒヤリハット・工程の不具合",
       "Accident, near miss or process failure"}},
     {"help",
      {"Ocorrências vão para a equipe de segurança e qualidade do departamento escolhido.",
       "インシデントは選択した部署の安全・品質チームに届きます。",
       "Incidents go to the safety and quality team of the chosen department."}},
     {"description_label",
      {"Descrição da ocorrência", "インシデントの内容", "Description of the incident"}},
     {"description_placeholder",
      {"Onde, quem estava envolvido, o que aconteceu…", "場所、関係者、発生内容…",
       "Where, who was involved, what happened…"}}},
};

// Here the key is the department's number as text. composeForm() converts it with toInt(), which
// would turn a non-numeric key into id 0, the value that reports other than incidents carry as
// their department.
const ComposeText kComposeDepartments[] = {
    {"1", {"Produção", "製造部", "Production"}},
    {"2", {"Qualidade", "品質保証部", "Quality"}},
    {"3", {"Manutenção", "保全部", "Maintenance"}},
};
// Must equal one of the ids above, or the form would preselect a department that is not in its own
// list.
constexpr int kComposeDefaultDepartment = 1;

// No range check on lang: callers pass what composeLang() returned.
QString composeText(const ComposeText &text, int lang)
{
    return QString::fromUtf8(text.text[lang]);
}

// Builds the whole form answer afresh for each request. "today" comes from kSampleCompanyToday(),
// the same source as the days Pellix proposes, so the form and the chat agree on the date.
QJsonObject composeForm(int lang)
{
    QJsonObject labels;
    for (const ComposeText &label : kComposeLabels)
        labels.insert(QString::fromLatin1(label.key), composeText(label, lang));
    QJsonArray types;
    for (const ComposeType &type : kComposeTypes) {
        types.append(QJsonObject{
            {"key", QString::fromLatin1(type.key)},
            {"icon", QString::fromLatin1(type.icon)},
            {"title", composeText(type.title, lang)},
            {"desc", composeText(type.desc, lang)},
            {"help", composeText(type.help, lang)},
            {"description_label", composeText(type.descriptionLabel, lang)},
            {"description_placeholder", composeText(type.descriptionPlaceholder, lang)}});
    }
    QJsonArray departments;
    for (const ComposeText &department : kComposeDepartments)
        departments.append(QJsonObject{{"id", QString::fromLatin1(department.key).toInt()},
                                       {"name", composeText(department, lang)}});
    return {{"types", types},
            {"labels", labels},
            {"departments", departments},
            {"default_department_id", kComposeDefaultDepartment},
            {"today", kSampleCompanyToday().toString(Qt::ISODate)}};
}

// Plain substring search without word boundaries, ignoring case. That lets a stem cover its forms
// ("quebr" finds "quebrou" and "quebrado"), but a short word also matches inside a longer one, so
// check new entries against ordinary words. An empty text matches nothing.
bool composeMentions(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Wraps an action in a fenced block that follows the prose of the answer. The leading newline puts
// the fence at the start of its own line, and compact JSON escapes line breaks inside strings, so
// the action stays on a single line even when the description has several.
QString composeBlock(const QJsonObject &action)
{
    return QStringLiteral("\n```pellix-action\n") +
           QString::fromUtf8(QJsonDocument(action).toJson(QJsonDocument::Compact)) +
           QStringLiteral("\n```");
}

/// Pellix's scripted answer to one message.
QString composeReply(const QString &message, int files, int lang)
{
    // Any lang other than 1 or 2 yields Portuguese, the same fallback as composeLang().
    const auto pick = [lang](const char *pt, const char *jp, const char *en) {
        return QString::fromUtf8(lang == 1 ? jp : lang == 2 ? en : pt);
    };
    // Cuts to 60 characters first, then keeps the first line: "Prensa parada\nlinha 2" gives
    // "Prensa parada". The message must arrive trimmed, as the handler passes it, because a
    // leading line break would leave the subject empty.
    const QString subject = message.left(60).section(QLatin1Char('\n'), 0, 0);
    // A suffix for the description, empty without files; with two files in English it reads "
    // (with 2 attachment(s))". Only the idea and fault branches append it.
    const QString withFiles =
        files > 0
            ? pick(" (com %1 anexo(s))", "（添付 %1 件）", " (with %1 attachment(s))").arg(files)
            : QString();
    if (composeMentions(message, {"acidente", "accident", "injur", "ferid", "incident", "事故",
                                  "けが", "怪我", "ヒヤリ"})) {
        return pick(
                   "Sinto muito. Ocorrências têm um formulário próprio, para a segurança "
                   "acompanhar.",
                   "大変でしたね。インシデントは安全担当が追跡できるよう専用フォームで報告します。",
                   "I'm sorry to hear that. Incidents have their own form, so safety can follow "
                   "up.") +
               composeBlock({{"type", "incident"}});
    }
    // Tested before the fault words, so "error at clock in" becomes a time correction and not a
    // bug.
    if (composeMentions(message,
                        {"ponto", "punch", "clock in", "clock out", "forgot", "esqueci", "打刻"})) {
        // The day before the sample company's today. The same string goes into the sentence and
        // into the action, so the two cannot disagree; arg() applies to the picked sentence alone,
        // before the block is appended.
        const QString day = kSampleCompanyToday().addDays(-1).toString(Qt::ISODate);
        return pick("Isso se resolve com uma **correção de ponto** para %1.",
                    "%1 の**打刻修正**で対応できます。", "That is a **time correction** for %1.")
                   .arg(day) +
               composeBlock({{"type", "time_correction"}, {"date", day}});
    }
    if (composeMentions(message,
                        {"folga", "absence", "day off", "sick", "doente", "休み", "休暇"})) {
        // Proposes the day after today. The attendance type is fixed, whichever of the words
        // matched.
        const QString day = kSampleCompanyToday().addDays(1).toString(Qt::ISODate);
        return pick("Para isso, peça uma ausência.", "休暇申請をしてください。",
                    "For that, request an absence.") +
               composeBlock(
                   {{"type", "absence_request"}, {"date", day}, {"attendance_type", "paid_leave"}});
    }
    // Comes ahead of the guide and fault tests, so "Idea: how to stop the crash" is filed as an
    // idea although it contains words of both.
    if (composeMentions(message, {"ideia", "idea", "suggest", "sugest", "提案", "アイデア"})) {
        return pick("Boa ideia! Vou registrar para a equipe avaliar.",
                    "良いアイデアですね。チームが検討できるよう登録します。",
                    "Good idea! I'll file it for the team to look at.") +
               composeBlock(
                   {{"type", "idea"}, {"subject", subject}, {"description", message + withFiles}});
    }
    if (composeMentions(message,
                        {"how do i", "how to", "como faço", "como fazer", "使い方", "方法"})) {
        return pick("Vou pedir um guia passo a passo sobre isso.", "手順ガイドを依頼します。",
                    "I'll ask for a step-by-step guide on that.") +
               composeBlock({{"type", "guide"}, {"subject", subject}, {"description", message}});
    }
    // Last of the keyword tests, so it takes a message only when no earlier branch did. "Prensa
    // travou" with one file, in Portuguese, gives the description "Prensa travou (com 1
    // anexo(s))".
    if (composeMentions(message, {"erro", "error", "bug", "crash", "trava", "travou", "jam",
                                  "broken", "quebr", "não funciona", "doesn't work", "not working",
                                  "エラー", "動かない", "詰ま"})) {
        return pick("Entendi, parece um **erro**. Vou registrar o relato com o que você contou.",
                    "了解しました。**不具合**のようです。内容を報告として登録します。",
                    "Got it, that sounds like a **fault**. I'll file the report with what you told "
                    "me.") +
               composeBlock(
                   {{"type", "bug"}, {"subject", subject}, {"description", message + withFiles}});
    }
    // The one answer without an action block, so the client has nothing to file and the talk goes
    // on. An empty message ends here too.
    return pick(
        "Pode me contar mais? Onde aconteceu, o que você esperava e o que aconteceu de fato? "
        "Fotos ajudam.",
        "もう少し詳しく教えてください。どこで起き、何を期待し、実際に何が起きましたか？写真があると"
        "助かります。",
        "Can you tell me more? Where did it happen, what did you expect and what happened "
        "instead? Photos help.");
}

// A body that is not valid JSON, or whose top level is not an object, gives an empty object. The
// caller then reads an empty action and answers 400, so no separate parse check is needed.
QJsonObject composeJsonBody(const KLocalHttpRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Read-only: it builds its answer from the tables and touches no server state. As in the other two
// handlers, the authorisation check comes first, and on failure the handler returns at once.
const KSampleRoute
    kComposeForm("GET", "/api/mobile/brisel/v1/report_form.php",
                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                     if (!kSampleAuthorized(server, exchange))
                         return;
                     kSampleJson(exchange, 200,
                                 QJsonDocument(composeForm(composeLang(exchange->request())))
                                     .toJson(QJsonDocument::Compact));
                 });

// The checks run before any state is changed, so a refused report neither uses up an id nor
// appears in the list.
const KSampleRoute kComposeSubmit(
    "POST", "/api/mobile/brisel/v1/report_submit.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(exchange->request());
        if (!parts) {
            kSampleJson(exchange, 400, R"({"ok":false,"message":"multipart expected"})");
            return;
        }
        // Reads a text part by name. A missing part and a file part of that name both give an
        // empty string, and trimming makes a field of blanks count as empty in the checks below.
        const auto field = [&parts](const char *name) {
            const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
            return part && !part->file ? QString::fromUtf8(part->value).trimmed() : QString();
        };
        // Compared exactly, case included, with the keys of kComposeTypes.
        const QString type = field("report_type");
        bool known = false;
        for (const ComposeType &t : kComposeTypes)
            known = known || type == QLatin1String(t.key);
        const QString subject = field("subject");
        const QString description = field("description");
        // Scripted outcomes of the floor's report: a refusal with the server's words, and an
        // answer that carries no id.
        if (subject.compare(QLatin1String("recusar"), Qt::CaseInsensitive) == 0) {
            // Decided before the type is checked, so this subject is refused with any type or
            // description. Case and surrounding blanks do not matter: " Recusar " is refused as
            // well.
            kSampleJson(exchange, 422, R"({"message":"Falta descrição"})");
            return;
        }
        // Either a subject or a description is enough. This refusal travels with status 200, so a
        // client has to look at "ok" in the body and cannot rely on the HTTP status.
        if (!known || (subject.isEmpty() && description.isEmpty())) {
            kSampleJson(exchange, 200, R"({"ok":false,"message":"Unknown type or empty report."})");
            return;
        }
        // Takes file parts under any name but keeps only part name, file name and size; the
        // contents are not stored with the report.
        QJsonArray files;
        for (const KSamplePart &part : *parts) {
            if (part.file)
                files.append(QJsonObject{
                    {"part", part.name}, {"name", part.fileName}, {"size", part.value.size()}});
        }
        // A reference, so the inserts below change the server's own state and later requests see
        // them.
        QHash<QString, QVariant> &state = server.state();
        const int id =
            state.value(QStringLiteral("filed_reports_next_id"), kComposeFirstReportId).toInt();
        // The counter is stored apart from the list, so ids do not depend on how many reports the
        // list holds. The first report gets 301 and leaves 302 for the next.
        state.insert(QStringLiteral("filed_reports_next_id"), id + 1);
        // Without a subject the title is the first 80 characters of the description; the check
        // above ensures one of them is filled. department_id is 0 for other types, and also for an
        // incident whose department is missing or not a number. "page_related" is true only for
        // the exact text "1".
        QJsonObject report{
            {"id", id},
            {"type", type},
            {"title", subject.isEmpty() ? description.left(80) : subject},
            {"description", description},
            {"department_id", type == u"incident" ? field("incident_department_id").toInt() : 0},
            {"created_at", kSampleJapanNow().toString(Qt::ISODate)},
            {"status", "open"},
            {"page_related", field("current_page_related") == u"1"},
            {"files", files}};
        // These members exist only on incidents, so readers must expect them to be absent
        // elsewhere. Fields left out of the request are stored as empty strings, and the date is
        // kept as sent, without being parsed.
        if (type == u"incident") {
            report.insert("sector", field("incident_sector"));
            report.insert("occurrence_date", field("incident_occurrence_date"));
            report.insert("reason", field("incident_reason"));
            report.insert("objective", field("incident_objective"));
            report.insert("recommended_solution", field("incident_recommended_solution"));
        }
        // toJsonArray() returns a copy, empty if nothing was filed yet, so the array must be
        // inserted again after the append or the report would be lost.
        QJsonArray filed = state.value(QStringLiteral("filed_reports")).toJsonArray();
        filed.append(report);
        state.insert(QStringLiteral("filed_reports"), filed);
        // By now the report is stored and its id used; only the answer leaves the id out, and it
        // says "success" where the normal one says "ok".
        if (subject.compare(QLatin1String("sem id"), Qt::CaseInsensitive) == 0) {
            kSampleJson(exchange, 200, R"({"success":true})");
            return;
        }
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"ok", true}, {"report_id", id}})
                        .toJson(QJsonDocument::Compact));
    });

// The kind of body selects the path: multipart is a message to Pellix, anything else is read as
// JSON with an "action". The language comes from the query string in both cases, but a peek
// returns the stored text in the language of the original send.
const KSampleRoute kComposePellix(
    "POST", "/api/mobile/brisel/v1/pellix.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = composeLang(request);
        // Every multipart request is handled as a message; no action field is looked at.
        if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
            // A missing "content" part counts as an empty message, which gets the question back.
            const KSamplePart *content = kSamplePart(*parts, QStringLiteral("content"));
            const QString message =
                content ? QString::fromUtf8(content->value).trimmed() : QString();
            // Counts only file parts named exactly "pellix_attachments[]". The number is all that
            // reaches the answer; names and contents are not used.
            int files = 0;
            for (const KSamplePart &part : *parts)
                files += part.file && part.name == u"pellix_attachments[]" ? 1 : 0;
            const QString reply = composeReply(message, files, lang);
            // Kept so that a client whose answer got lost can ask for it again.
            QVariantMap replies = server.state().value(QStringLiteral("pellix_replies")).toMap();
            // Keyed by the trimmed message text, so sending the same text again replaces the
            // earlier answer, for example when the number of files has changed. toMap() gives a
            // copy, hence the insert back into the state.
            replies.insert(message, reply);
            server.state().insert(QStringLiteral("pellix_replies"), replies);
            // "demora": the first such send loses its answer (and the transport's one retry of
            // it), so the client peeks for it.
            const int dropped = server.state().value(QStringLiteral("pellix_dropped")).toInt();
            if (message.contains(QLatin1String("demora"), Qt::CaseInsensitive) && dropped < 2) {
                // Counts requests over all messages containing the word, not per message: the
                // counter goes from 0 to 1 to 2, and from the third such request on the answer is
                // sent.
                server.state().insert(QStringLiteral("pellix_dropped"), dropped + 1);
                // The reply must already be in the state at this point, or the later peek would
                // report "not_sent" for a message that did arrive.
                exchange->drop();
                return;
            }
            kSampleJson(
                exchange, 200,
                QJsonDocument(QJsonObject{{"content", reply}}).toJson(QJsonDocument::Compact));
            return;
        }
        // Reached only when the body was not multipart.
        const QJsonObject body = composeJsonBody(request);
        const QString action = body.value("action").toString();
        if (action == u"new_chat") {
            kSampleJson(exchange, 200,
                        QJsonDocument(QJsonObject{{"chat_id", kComposeChatId}})
                            .toJson(QJsonDocument::Compact));
        } else if (action == u"peek_reply") {
            // Looks the answer up without removing it, so a client may peek repeatedly and get the
            // same text.
            const QVariantMap replies =
                server.state().value(QStringLiteral("pellix_replies")).toMap();
            // The client repeats its message text here. It is trimmed just as on sending,
            // otherwise a trailing blank would make the lookup miss.
            const QString content = body.value("content").toString().trimmed();
            // "not_sent" means that no message with this text is on record, which lets a client
            // tell a lost request from a lost answer.
            const QJsonObject answer =
                replies.contains(content)
                    ? QJsonObject{{"state", "ready"},
                                  {"content", replies.value(content).toString()}}
                    : QJsonObject{{"state", "not_sent"}};
            kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
        } else {
            // Also the outcome for a missing action and for a body that could not be parsed.
            kSampleJson(exchange, 400, R"({"error":"unknown action"})");
        }
    });

} // namespace
