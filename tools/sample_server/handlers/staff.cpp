// The company's staff list:
//   GET staff_page.php?status=active|leave|inactive|all[&department_id=<id>][&q=<text>]&page=<n>
//       labels in pt, ja or en by ui_lang, four counters ("active", "departments", "results" and
//       "leave"), three statuses and "all", four departments, and the 45 people of the demo company
//       in pages of 20: photos from media/uploads/people/, some without code, reading, phone or
//       e-mail, web pages on the core host. The search matches name, reading and code. Names and
//       departments stay as the company registered them.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace staff_sample {

// Used both for the number of pages and for the slice that is sent, so the two cannot drift apart.
constexpr int kPageSize = 20;

// `id` is what `department_id` is compared with. Ids start at 1 because `matches` reads 0 as "no
// department filter".
struct Department {
    int id;
    const char *name;
};
// Person `i` belongs to entry `i % 4`. That 4 is written out in `person`, in `matches` and in the
// "departments" counter, so a change in the length of this table must be carried to all three.
constexpr Department kDepartments[] = {
    {1, "Produção"}, {2, "Administração"}, {3, "Logística"}, {4, "Fabricação"}};

struct Name {
    const char *name;
    const char *kana;
};
// The position is the person's identity: the id is the index plus one, and status, department,
// code, photo and phone are worked out from the index too. A name put in the middle shifts all of
// that for everyone after it, so new names go at the end. An empty `kana` means no reading.
constexpr Name kNames[] = {
    {"Ana Paula Sato", "サトウ アナ パウラ"},
    {"Bruno Tanaka", "タナカ ブルーノ"},
    {"Carla Mendes", ""},
    {"Daniel Suzuki", "スズキ ダニエル"},
    {"Eduardo Lima", ""},
    {"Fernanda Kobayashi", "コバヤシ フェルナンダ"},
    {"Gabriel Nakamura", "ナカムラ ガブリエル"},
    {"Helena Costa", ""},
    {"Igor Yamamoto", "ヤマモト イゴール"},
    {"Juliana Watanabe", "ワタナベ ジュリアナ"},
    {"Kenji Ito", "イトウ ケンジ"},
    {"Larissa Souza", ""},
    {"Marcos Takahashi", "タカハシ マルコス"},
    {"Natália Kato", "カトウ ナタリア"},
    {"Otávio Pereira", ""},
    {"Patrícia Yoshida", "ヨシダ パトリシア"},
    {"Rafael Matsumoto", "マツモト ハファエル"},
    {"Sabrina Oliveira", ""},
    {"Thiago Inoue", "イノウエ チアゴ"},
    {"Vanessa Kimura", "キムラ バネッサ"},
    {"William Hayashi", "ハヤシ ウィリアム"},
    {"山田 太郎", "山田 太郎"},
    {"Yuri Saito", "サイトウ ユリ"},
    {"Adriana Shimizu", "シミズ アドリアナ"},
    {"Bernardo Rocha", ""},
    {"Camila Mori", "モリ カミラ"},
    {"Diego Ikeda", "イケダ ジエゴ"},
    {"Elisa Ferreira", ""},
    {"Felipe Hashimoto", "ハシモト フェリペ"},
    {"Giovana Ishikawa", "イシカワ ジョヴァナ"},
    {"Henrique Alves", ""},
    {"Isabela Ogawa", "オガワ イザベラ"},
    {"João Fujita", "フジタ ジョアン"},
    {"Karina Okada", "オカダ カリーナ"},
    {"Leonardo Ribeiro", ""},
    {"Mariana Goto", "ゴトウ マリアナ"},
    {"Nelson Hasegawa", "ハセガワ ネルソン"},
    {"Olívia Martins", ""},
    {"Paulo Murakami", "ムラカミ パウロ"},
    {"Renata Kondo", "コンドウ ヘナタ"},
    {"Sérgio Ueda", "ウエダ セルジオ"},
    {"Tatiane Gomes", ""},
    {"Vitor Endo", "エンドウ ヴィトル"},
    {"佐藤 花子", "サトウ ハナコ"},
    {"Wagner Aoki", "アオキ ヴァグネル"},
};
constexpr int kPeople = int(std::size(kNames));

/// The status of person `i`: most are active, every ninth is on leave, every eleventh left.
QString statusOf(int i)
{
    // Indexes 10, 21, 32 and 43 have left; 8, 17, 26, 35 and 44 are on leave; the other 36 are
    // active. The order of the two tests would first matter at index 98, which fits both.
    if (i % 11 == 10)
        return QStringLiteral("inactive");
    if (i % 9 == 8)
        return QStringLiteral("leave");
    return QStringLiteral("active");
}

// Any status other than "inactive" and "leave" gets the active label, so a new status needs its
// own branch here.
QString statusLabel(KSampleLang lang, const QString &status)
{
    if (status == u"inactive")
        return kSamplePick(lang, "Desligado", "退職", "Left");
    if (status == u"leave")
        return kSamplePick(lang, "Afastado", "休職中", "On leave");
    return kSamplePick(lang, "Ativo", "在籍", "Active");
}

// `i` must be a valid index of `kNames`; nothing is checked here. The default language serves
// `matches`, which reads just the fields that are the same in each language.
QJsonObject person(int i, KSampleLang lang = KSampleLang::Pt)
{
    const int id = i + 1;
    const Department &department = kDepartments[i % 4];
    const QString status = statusOf(i);
    // A person without a code (index 3, 10, 17 and so on) still has the key, with an empty text.
    // Photo, phone and e-mail are left out of the object instead. Codes are padded to four digits:
    // index 0 gives "C0001".
    QJsonObject out{
        {"id", id},
        {"name", QString::fromUtf8(kNames[i].name)},
        {"kana", QString::fromUtf8(kNames[i].kana)},
        {"code_label", kSamplePick(lang, "Matrícula", "社員番号", "Employee no.")},
        {"code", i % 7 == 3 ? QString() : QStringLiteral("C%1").arg(id, 4, 10, QLatin1Char('0'))},
        {"department", QString::fromUtf8(department.name)},
        {"status_label", statusLabel(lang, status)},
        {"active", status == u"active"},
        {"web_url",
         QStringLiteral("https://core.brisel.test/modules/staff/view.php?id=%1").arg(id)},
    };
    // The remainder 3 is also the fourth department, so nobody there has a photo. Twelve pictures
    // are shared in turn: index 12 shows 1.jpg again, like index 0.
    if (i % 4 != 3)
        out.insert(QStringLiteral("photo"),
                   QStringLiteral("/uploads/people/%1.jpg").arg(i % 12 + 1));
    // Index 1 gives "(054) 407-1037"; indexes 4, 9, 14 and so on have no phone.
    if (i % 5 != 4)
        out.insert(
            QStringLiteral("phone"),
            QStringLiteral("(0%1) %2-%3").arg(53 + i % 3).arg(400 + i * 7).arg(1000 + i * 37));
    if (i % 6 != 5)
        out.insert(QStringLiteral("email"),
                   QStringLiteral("pessoa%1@velmar.test").arg(id, 2, 10, QLatin1Char('0')));
    return out;
}

// A person must pass status, department and search together. An unknown status or department id
// fits nobody and gives an empty list, not an error.
bool matches(int i, const QString &status, int department, const QString &search)
{
    if (status != u"all" && statusOf(i) != status)
        return false;
    // Zero and negative ids skip this test.
    if (department > 0 && kDepartments[i % 4].id != department)
        return false;
    if (search.isEmpty())
        return true;
    const QJsonObject p = person(i);
    for (const char *key : {"name", "kana", "code"}) {
        // A part of the text is enough and case is ignored, but accents count: "natalia" does not
        // find "Natália".
        if (p.value(QLatin1String(key)).toString().contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const KSampleRoute staffRoute(
    "GET", "/api/mobile/brisel/v1/staff_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        QString status = request.queryValue(QStringLiteral("status"));
        // Without a status the list shows active people; those on leave or gone appear when asked
        // for by name or with "all".
        if (status.isEmpty())
            status = QStringLiteral("active");
        // Missing or non-numeric text becomes 0, which `matches` takes as every department.
        const int department = request.queryValue(QStringLiteral("department_id")).toInt();
        const KSampleLang lang = kSampleLangOf(request);
        const QString search = request.queryValue(QStringLiteral("q")).trimmed();
        QList<int> found;
        int active = 0;
        int leave = 0;
        // The active and leave counters are taken before the filter, so they stay at 36 and 5
        // whatever is searched; "results" follows `found`.
        for (int i = 0; i < kPeople; ++i) {
            active += statusOf(i) == u"active" ? 1 : 0;
            leave += statusOf(i) == u"leave" ? 1 : 0;
            if (matches(i, status, department, search))
                found.append(i);
        }
        // Rounds up: 36 people give (36 + 19) / 20 = 2 pages. An empty result still counts as one
        // page, which also keeps the upper bound of the clamp below from falling under its lower
        // bound.
        const int totalPages = std::max<int>(1, (int(found.size()) + kPageSize - 1) / kPageSize);
        // A missing page reads as 0 and becomes 1; a page past the end becomes the last one.
        const int page =
            std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, totalPages);
        QJsonArray items;
        // Page 2 of 36 people runs from 20 to 35, so the last page may be short.
        for (int k = (page - 1) * kPageSize; k < std::min<int>(int(found.size()), page * kPageSize);
             ++k)
            items.append(person(found.at(k), lang));

        // The value 0 of the first choice comes back as `department_id` and switches the
        // department filter off.
        QJsonArray departments{QJsonObject{
            {"value", 0},
            {"label", kSamplePick(lang, "Todos os setores", "すべての部署", "All departments")}}};
        for (const Department &d : kDepartments)
            departments.append(QJsonObject{{"value", d.id}, {"label", QString::fromUtf8(d.name)}});
        static const KSampleText kLabels[] = {
            {"search", "Nome, matrícula ou leitura…", "氏名・社員番号・フリガナ…",
             "Name, employee no. or reading…"},
            {"status", "Situação", "在籍状況", "Status"},
            {"department", "Setor", "部署", "Department"},
        };
        // These two labels serve both the counters and the status choices, so the same status
        // reads alike in both places.
        const QString activeLabel = kSamplePick(lang, "Ativos", "在籍", "Active");
        const QString leaveLabel = kSamplePick(lang, "Afastados", "休職中", "On leave");
        const auto stat = [](const char *key, const QString &label, int value) {
            return QJsonObject{
                {"key", QString::fromLatin1(key)}, {"label", label}, {"value", value}};
        };
        const auto choice = [](const char *value, const QString &label) {
            return QJsonObject{{"value", QString::fromLatin1(value)}, {"label", label}};
        };
        const QJsonObject body{
            {"title", kSamplePick(lang, "Colaboradores", "社員一覧", "Employees")},
            {"labels", kSampleTexts(lang, kLabels)},
            {"stats",
             QJsonArray{stat("active", activeLabel, active),
                        stat("departments", kSamplePick(lang, "Setores", "部署", "Departments"), 4),
                        stat("results", kSamplePick(lang, "Resultados", "検索結果", "Results"),
                             int(found.size())),
                        stat("leave", leaveLabel, leave)}},
            {"statuses",
             QJsonArray{choice("active", activeLabel), choice("leave", leaveLabel),
                        choice("inactive", kSamplePick(lang, "Desligados", "退職", "Left")),
                        choice("all", kSamplePick(lang, "Todos", "すべて", "All"))}},
            {"departments", departments},
            {"items", items},
            {"page", page},
            {"total_pages", totalPages},
        };
        kSampleJson(exchange, 200, QJsonDocument(body).toJson(QJsonDocument::Compact));
    });

} // namespace staff_sample
