// The people who registered with the company and wait for a decision.
//   GET  registrations_page.php   the pending registrations (kana and romaji, a roster match,
//        documents, the server's fields), the counts of pending, approved and rejected ones,
//        the kinds and departments an approval chooses from, labels in the asked language
//        (pt, jp, en)
//   POST registrations_page.php  {"action":"approve","reg_id","registration_kind",
//        "department_id","review_note"} or {"action":"reject","reg_id","review_note"}: the
//        registration leaves the list and the counts follow; an unknown registration answers
//        404, an approval without a known department or kind 422
// One id is a text ("R-18"), the others numbers, as the web sends them. Decisions are kept per
// workspace host as long as the server runs; the hub's and the approvals inbox's counts follow.
#include "handlers/registrations.h"

#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sampleregistrations {

// One line of an applicant's form: its label in three languages and the value as typed. The rows
// in people() fill it by position, so the order of the members must not change.
struct Field {
    const char *pt;
    const char *jp;
    const char *en;
    const char *value;
};

// One registration as first received; whether it has been decided is kept in the server's state,
// not here. The id is a JSON value because it may be a number or a text, and it must go out and
// come back with the same type. Filled by position, like Field.
struct Person {
    QJsonValue id;
    const char *name;
    const char *kana;
    const char *romaji;
    const char *typePt;
    const char *typeJp;
    const char *typeEn;
    // Either a key of kKinds or empty. The internship has no counterpart there, so it is empty and
    // the approval has to name a kind itself.
    const char *kind;
    // Served as written in whatever language is asked; empty when the roster has no match.
    const char *dupRoster;
    int docs;
    bool photo;
    const char *createdAt;
    QList<Field> fields;
};

// The list is built on first use and is not changed afterwards, so pointers into it stay valid
// while the server runs. decide() relies on that when it keeps the address of the person it found.
const QList<Person> &people()
{
    static const QList<Person> all = {
        {QJsonValue(17),
         "Mariana Costa",
         "マリアナ・コスタ",
         "Mariana Costa",
         "Temporário",
         "派遣・短期",
         "Temporary",
         "temporary",
         "",
         2,
         true,
         "2024-06-03 09:12",
         {{"E-mail", "メール", "E-mail", "mariana.costa@example.com"},
          {"Telefone", "電話", "Phone", "090-4412-7781"},
          {"Nascimento", "生年月日", "Born", "1996-08-14"},
          {"Nacionalidade", "国籍", "Nationality", "Brasil"},
          {"Endereço", "住所", "Address", "愛知県豊田市高岡町 2-14"},
          {"Visto", "在留資格", "Visa", "定住者 (2027-03-31)"}}},
        {QJsonValue(QStringLiteral("R-18")),
         "Hiroshi Tanaka",
         "タナカ ヒロシ",
         "Tanaka Hiroshi",
         "Motorista terceirizado",
         "委託ドライバー",
         "Contract driver",
         "outsourced_driver",
         "Hiroshi Tanaka (2022, Logística)",
         1,
         false,
         "2024-06-04 14:40",
         {{"E-mail", "メール", "E-mail", "h.tanaka@example.jp"},
          {"Telefone", "電話", "Phone", "080-2290-3316"},
          {"CNH", "運転免許", "Driving licence", "中型 (2026-11-02)"},
          {"Endereço", "住所", "Address", "愛知県刈谷市相生町 5-8"}}},
        {QJsonValue(19),
         "Paula Nunes",
         "",
         "",
         "Estágio",
         "インターン",
         "Internship",
         "",
         "",
         0,
         true,
         "2024-06-05 08:03",
         {{"E-mail", "メール", "E-mail", "paula.nunes@example.com"},
          {"Curso", "学科", "Course", "Engenharia de Produção"},
          {"Observação", "備考", "Note", ""}}},
    };
    return all;
}

// The key first, then the labels in the order pick() takes them. serve() offers these rows and
// decide() accepts just these keys, so a new row is at once both offered and accepted.
const char *const kKinds[][4] = {
    {"temporary", "Temporário", "派遣・短期", "Temporary"},
    {"employee", "Funcionário efetivo", "正社員", "Employee"},
    {"outsourced_driver", "Motorista terceirizado", "委託ドライバー", "Contract driver"},
};
// The ids are text because the table holds C strings; both the page and the approval check convert
// them to numbers. No id may be 0, since a missing department_id reads as 0 and has to be refused.
const char *const kDepartments[][4] = {
    {"1", "Logística", "物流部", "Logistics"},
    {"2", "Produção", "製造部", "Production"},
    {"3", "Administrativo", "総務部", "Administration"},
    {"4", "Qualidade", "品質保証部", "Quality"},
};
// The page adds the decisions made while running to these starting figures: after two approvals it
// shows 12 + 2 = 14.
constexpr int kApprovedBefore = 12;
constexpr int kRejectedBefore = 3;

// Anything other than exactly "jp" or "en", a missing parameter included, becomes "pt", so the
// code below deals with three values.
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

// The order of the texts is pt, jp, en throughout this code. A swapped pair would compile without
// complaint and show the wrong language.
QString pick(const QString &lang, const char *pt, const char *jp, const char *en)
{
    return QString::fromUtf8(lang == u"jp" ? jp : lang == u"en" ? en : pt);
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The values of the forms that are words rather than what the applicant typed (a country, a
// residence status, a licence class, a course), in the page's language; the rest stay.
QString valueIn(const QString &lang, const QString &value)
{
    // The first column must equal the value in people() character for character, as it is the key
    // of the search. It is the value as stored, not necessarily Portuguese: the residence status
    // is stored in Japanese and differs just in the English column.
    static const char *const kValues[][3] = {
        {"Brasil", "ブラジル", "Brazil"},
        {"定住者 (2027-03-31)", "定住者 (2027-03-31)", "Long-term resident (2027-03-31)"},
        {"中型 (2026-11-02)", "中型 (2026-11-02)", "Medium vehicle (2026-11-02)"},
        {"Engenharia de Produção", "生産工学", "Production engineering"},
    };
    for (const auto &row : kValues) {
        if (value == QString::fromUtf8(row[0]))
            return pick(lang, row[0], row[1], row[2]);
    }
    // An e-mail address, a phone number or an empty note matches no row and passes through as it
    // is.
    return value;
}

// The host is part of the key, so decisions in one workspace do not show in another.
QString stateKey(const QString &host)
{
    return QStringLiteral("registrations.") + host;
}

/// What was decided so far: the decided ids (as JSON text) and the two counts.
QJsonObject stateOf(KSampleServer &server, const QString &host)
{
    // Before the first decision there is no entry, which converts to an empty object: nobody
    // decided and both counts 0. The result is a copy, so a change takes effect when it is
    // inserted again.
    return server.state().value(stateKey(host)).toJsonObject();
}

// The prefix keeps a number and a text of the same digits apart: 17 becomes "n:17", "R-18" becomes
// "s:R-18", and "17" sent as text would be "s:17" and match nobody. A number that is not whole,
// such as 17.5, becomes "n:0".
QString idKey(const QJsonValue &id)
{
    return id.isString() ? QStringLiteral("s:") + id.toString()
                         : QStringLiteral("n:") + QString::number(id.toInteger());
}

// Looks at whether the id is present, not at the action stored under it, so approved and rejected
// registrations leave the list alike.
bool decided(const QJsonObject &state, const Person &person)
{
    return state.value(QStringLiteral("decided")).toObject().contains(idKey(person.id));
}

// Builds the whole page from a single copy of the state, so the list and the counts in one answer
// agree.
void serve(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString lang = langOf(request);
    const QJsonObject state = stateOf(server, request.host());
    QJsonArray items;
    // The registrations came in over the last days: written on 3 to 5 June 2024, they arrived as
    // many days before the company's today as those days lie before 6 June 2024.
    const qint64 waited = QDate(2024, 6, 6).daysTo(kSampleCompanyToday(server));
    for (const Person &person : people()) {
        // Skipping here also makes the size of items the pending count further down.
        if (decided(state, person))
            continue;
        QJsonArray fields;
        for (const Field &field : person.fields)
            fields.append(QJsonObject{{"label", pick(lang, field.pt, field.jp, field.en)},
                                      {"value", valueIn(lang, text(field.value))}});
        // The id goes out with its own JSON type, which the page must send back unchanged for
        // decide() to find the person.
        QJsonObject item{{"id", person.id},
                         {"name", text(person.name)},
                         {"kana", text(person.kana)},
                         {"romaji", text(person.romaji)},
                         {"type_label", pick(lang, person.typePt, person.typeJp, person.typeEn)},
                         {"dup_roster", text(person.dupRoster)},
                         {"docs_count", person.docs},
                         {"has_photo", person.photo},
                         {"created_at", kSampleShiftIsoDates(text(person.createdAt), waited)},
                         {"kind", text(person.kind)},
                         {"fields", fields}};
        items.append(item);
    }
    QJsonArray kinds;
    for (const auto &kind : kKinds)
        kinds.append(
            QJsonObject{{"key", kind[0]}, {"label", pick(lang, kind[1], kind[2], kind[3])}});
    QJsonArray departments;
    for (const auto &department : kDepartments)
        departments.append(
            QJsonObject{{"id", QString::fromLatin1(department[0]).toInt()},
                        {"name", pick(lang, department[1], department[2], department[3])}});
    // The "kind" of an item refers to a key in "kinds", and the counts are the starting figures
    // plus what the state holds for this host.
    const QJsonObject page{
        {"title", pick(lang, "Novos cadastros", "新規登録の承認", "New registrations")},
        {"labels",
         QJsonObject{
             {"approve_hint", pick(lang, "Confira os dados e os documentos antes de aprovar.",
                                   "内容と書類を確認してから承認してください。",
                                   "Check the details and documents before approving.")},
             {"tab_pending", pick(lang, "Pendentes", "未処理", "Pending")},
             {"dup_roster",
              pick(lang, "Já no cadastro", "名簿に登録済み", "Already on the roster")},
             {"docs", pick(lang, "Documentos", "書類", "Documents")},
             {"empty", pick(lang, "Nenhum cadastro pendente", "未処理の登録はありません",
                            "No registrations waiting")},
             {"empty_note",
              pick(lang, "Os novos cadastros aparecem aqui.", "新しい登録はここに表示されます。",
                   "New registrations show here.")},
             {"reg_date", pick(lang, "Data do cadastro", "登録日時", "Registered")},
             {"approve", pick(lang, "Aprovar", "承認", "Approve")},
             {"reject", pick(lang, "Recusar", "却下", "Reject")},
             {"note", pick(lang, "Observação", "メモ", "Note")},
             {"target_type", pick(lang, "Tipo de cadastro", "登録区分", "Kind of registration")},
             {"department", pick(lang, "Departamento", "部署", "Department")}}},
        {"counts",
         QJsonObject{
             {"pending", items.size()},
             {"approved", kApprovedBefore + state.value(QStringLiteral("approved")).toInt()},
             {"rejected", kRejectedBefore + state.value(QStringLiteral("rejected")).toInt()}}},
        {"items", items},
        {"can_edit", true},
        {"kinds", kinds},
        {"departments", departments},
        {"web_url", QStringLiteral("https://") + request.host() +
                        QStringLiteral("/modules/staff/registrations.php")}};
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// Checks the action, then the registration, then the choices of an approval, and writes the state
// after the last check, so a refused request changes nothing. The answers are 400, 404 and 422 in
// that order.
void decide(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString lang = langOf(request);
    // A body that is not a JSON object gives an empty object, hence an empty action and the 400
    // below.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString action = body.value(QStringLiteral("action")).toString();
    const auto answer = [&](int status, const QString &message) {
        kSampleJson(
            exchange, status,
            QJsonDocument(QJsonObject{{"message", message}}).toJson(QJsonDocument::Compact));
    };
    QJsonObject state = stateOf(server, request.host());
    const QJsonValue regId = body.value(QStringLiteral("reg_id"));
    const Person *found = nullptr;
    for (const Person &person : people()) {
        // The type test keeps a missing or null reg_id out, which idKey() would otherwise turn
        // into "n:0". A registration decided earlier is not found again, so sending the same
        // decision twice gives a 404 and does not raise the count a second time.
        if ((regId.isString() || regId.isDouble()) && idKey(person.id) == idKey(regId) &&
            !decided(state, person))
            found = &person;
    }
    // Tested before the result of the search is used, so a bad action answers 400 even when the
    // registration is unknown.
    if (action != u"approve" && action != u"reject") {
        answer(400, pick(lang, "Pedido inválido", "不正なリクエストです", "Invalid request"));
        return;
    }
    if (!found) {
        answer(404, pick(lang, "Cadastro não encontrado ou já decidido",
                         "登録が見つからないか、処理済みです",
                         "Registration not found or already decided"));
        return;
    }
    if (action == u"approve") {
        // toInt() reads JSON numbers here: a department sent as the text "2" gives 0, like a
        // missing one, and is refused.
        const int department = body.value(QStringLiteral("department_id")).toInt();
        const QString kind = body.value(QStringLiteral("registration_kind")).toString();
        bool knownDepartment = false;
        for (const auto &entry : kDepartments)
            knownDepartment =
                knownDepartment || QString::fromLatin1(entry[0]).toInt() == department;
        bool knownKind = false;
        for (const auto &entry : kKinds)
            knownKind = knownKind || kind == QLatin1String(entry[0]);
        // Both choices must be known; department 5 with the kind "employee" is refused. A
        // rejection does not come this way and needs neither.
        if (!knownDepartment || !knownKind) {
            answer(422, pick(lang, "Escolha o tipo e o departamento", "区分と部署を選んでください",
                             "Choose the kind and the department"));
            return;
        }
    }
    // Values taken from a QJsonObject are copies, so the changed object has to be put back into
    // the state, and the state back into the server.
    QJsonObject done = state.value(QStringLiteral("decided")).toObject();
    done[idKey(found->id)] = action;
    state[QStringLiteral("decided")] = done;
    const QString count =
        action == u"approve" ? QStringLiteral("approved") : QStringLiteral("rejected");
    state[count] = state.value(count).toInt() + 1;
    // One insert stores the decided id and the raised count together. From here on the page and
    // kSampleRegistrationsPending() see the decision.
    server.state().insert(stateKey(request.host()), state);
    if (action == u"approve")
        answer(200, pick(lang, "Cadastro aprovado: ", "承認しました: ", "Registration approved: ") +
                        text(found->name));
    else
        answer(200, pick(lang, "Cadastro recusado: ", "却下しました: ", "Registration rejected: ") +
                        text(found->name));
}

// The route takes any method: a POST decides and everything else gets the page. The check in front
// covers both.
const KSampleRoute kRegistrations("*", "/api/mobile/brisel/v1/registrations_page.php",
                                  [](KSampleServer &server,
                                     std::shared_ptr<KLocalHttpExchange> exchange) {
                                      if (!kSampleAuthorized(server, exchange))
                                          return;
                                      if (exchange->request().method == "POST")
                                          decide(server, exchange);
                                      else
                                          serve(server, exchange);
                                  });

} // namespace sampleregistrations

// Reads the same state that decide() writes, so the figure equals the page's pending count for
// that host: three before any decision, one less after each.
int kSampleRegistrationsPending(KSampleServer &server, const QString &host)
{
    using namespace sampleregistrations;
    // The host must have the form request.host() gives, because the decisions are stored under
    // that text; another spelling finds no state and counts everybody as waiting.
    const QJsonObject state = stateOf(server, host);
    int count = 0;
    for (const Person &person : people()) {
        if (!decided(state, person))
            ++count;
    }
    return count;
}
