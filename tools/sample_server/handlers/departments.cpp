// The company's departments:
//   GET departments_page.php[?q=<text>]   data/api/mobile/brisel/v1/departments_page.php.json,
//       its rows narrowed to the departments whose name, parent or path holds the search, in
//       pt, ja or en by ui_lang (searched as shown). A member the company knows is listed in
//       the department and with the role the company gives that person.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace departments_sample {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kDepartmentPhrases[] = {
    {"Departamentos", "部門", "Departments"},
    {"Total", "合計", "Total"},
    {"Ativo", "有効", "Active"},
    {"Ativos", "有効", "Active"},
    {"Estrutura", "構成", "Structure"},
    {"Limite de custo", "費用上限", "Cost limit"},
    {"Meta anual de receita", "年間売上目標", "Yearly revenue goal"},
    {"Sem limite definido", "上限なし", "No limit set"},
    {"Sem meta definida", "目標なし", "No goal set"},
    {"Buscar departamento…", "部門を検索…", "Search departments…"},
    {"Buscar", "検索", "Search"},
    {"Nenhum departamento encontrado.", "部門が見つかりません。", "No department found."},
    {"Novo departamento", "新しい部門", "New department"},
    {"Nome", "名称", "Name"},
    {"Gestores", "責任者", "Managers"},
    {"Vínculos", "所属", "Members"},
    {"Situação", "状態", "Status"},
    {"Ver membros", "メンバーを見る", "See members"},
    {"Editar no navegador", "ブラウザーで編集", "Edit in the browser"},
    {"Membros de %s", "%s のメンバー", "Members of %s"},
    {"Nenhum membro neste departamento.", "この部門にメンバーはいません。",
     "No members in this department."},
    {"Fechar", "閉じる", "Close"},
    {"Ordens de serviço", "作業指示", "Work orders"},
    {"Colaboradores", "従業員", "Employees"},
    {"Terceirizados", "外注", "Outsourced"},
    {"Vinculado a um departamento superior", "上位部門に所属", "Under a parent department"},
    {"Departamento raiz", "最上位部門", "Root department"},
    {"Superior", "上位", "Parent"},
    {"Inativo", "無効", "Inactive"},
    {"Diretoria", "役員", "Board"},
    {"Administração", "管理", "Administration"},
    {"Produção", "製造", "Production"},
    {"Presidente", "社長", "President"},
    {"Diretora", "取締役", "Director"},
    {"Financeiro", "経理", "Finance"},
    {"Gerente", "マネージャー", "Manager"},
    {"Assistente", "アシスタント", "Assistant"},
    {"Analista", "アナリスト", "Analyst"},
    {"Usinagem", "機械加工", "Machining"},
    {"Pintura", "塗装", "Painting"},
    {"Montagem", "組立", "Assembly"},
    {"Supervisor", "監督者", "Supervisor"},
    {"Operador", "オペレーター", "Operator"},
    {"Operadora", "オペレーター", "Operator"},
    {"Líder", "リーダー", "Leader"},
    {"Montadora", "組立作業者", "Assembler"},
    {"Logística", "物流", "Logistics"},
    {"Logística (antiga)", "物流 (旧)", "Logistics (old)"},
    {"sem dados", "データなし", "no data"},
    {"{1} níveis", "{1} 階層", "{1} levels"},
};

/// `people` (a row's members or managers) without the company's people of another department
/// (`department`, as the data writes it), each of the company's people with their role in `lang`.
QJsonArray asTheCompanyHasThem(const QJsonArray &people, const QString &department,
                               KSampleLang lang)
{
    // Someone the company does not know passes through just as the file has them, and the order of
    // `people` is kept.
    QJsonArray out;
    for (const QJsonValue &value : people) {
        QJsonObject member = value.toObject();
        // Null when the company has no person of that name, which is why both tests below check
        // the pointer first.
        const KSamplePerson *person =
            kSamplePersonNamed(member.value(QStringLiteral("name")).toString());
        // The comparison is with the Portuguese name, so `department` has to come from the
        // untranslated page: "Financeiro", not "Finance" or "経理".
        if (person && QString::fromUtf8(person->department.pt) != department)
            continue;
        // Only an entry that already has a role gets the company's one, so a list written without
        // roles keeps its shape.
        if (person && member.contains(QStringLiteral("role")))
            member.insert(QStringLiteral("role"), kSampleRoleOf(*person, lang));
        out.append(member);
    }
    return out;
}

// Whether `row` answers the search, by its own name, its parent's or a step of its path, ignoring
// case. Fields absent from the row read as empty text and match nothing, provided `search` is not
// empty: an empty one would be found in every name.
bool matches(const QJsonObject &row, const QString &search)
{
    if (row.value(QStringLiteral("name")).toString().contains(search, Qt::CaseInsensitive) ||
        row.value(QStringLiteral("parent")).toString().contains(search, Qt::CaseInsensitive))
        return true;
    // The search is looked for inside one part at a time, so text that runs across two parts of
    // the path is not found.
    for (const QJsonValue &part : row.value(QStringLiteral("path")).toArray()) {
        if (part.toString().contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const KSampleRoute departmentsRoute(
    "GET", "/api/mobile/brisel/v1/departments_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // Read anew for each request, so an edited data file shows in the next answer without a
        // restart.
        QFile file(server.dataDir() +
                   QStringLiteral("/api/mobile/brisel/v1/departments_page.php.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            kSampleJson(exchange, 500, R"({"message":"sem dados"})");
            return;
        }
        const KSampleLang lang = kSampleLangOf(exchange->request());
        // Both forms are kept: `written` has the Portuguese names the company's people are
        // compared by, `page` the texts to be sent.
        const QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject page = kSampleInLanguage(written, lang, kDepartmentPhrases);
        {
            const QJsonArray writtenRows = written.value(QStringLiteral("rows")).toArray();
            QJsonArray rows = page.value(QStringLiteral("rows")).toArray();
            // Row i of `page` is paired with row i of `written`, which holds only while no row has
            // been removed; the search therefore has to come after this loop.
            for (qsizetype i = 0; i < rows.size() && i < writtenRows.size(); ++i) {
                const QString department =
                    writtenRows.at(i).toObject().value(QStringLiteral("name")).toString();
                QJsonObject row = rows.at(i).toObject();
                // A row without one of these keys gets it as an empty array, since a missing value
                // reads as one.
                for (const QString &key : {QStringLiteral("members"), QStringLiteral("managers")})
                    row.insert(key,
                               asTheCompanyHasThem(row.value(key).toArray(), department, lang));
                // `row` and `rows` are copies, as Qt's JSON values are, so each change has to be
                // put back: the row into the array here, the array into the page below.
                rows.replace(i, row);
            }
            page.insert(QStringLiteral("rows"), rows);
        }
        // A search of nothing but spaces becomes empty here and leaves the rows whole.
        const QString search = exchange->request().queryValue(QStringLiteral("q")).trimmed();
        if (!search.isEmpty()) {
            QJsonArray rows;
            for (const QJsonValue &row : page.value(QStringLiteral("rows")).toArray()) {
                // The row is already in the asked language, so with English "finan" finds
                // "Finance" while "produç" does not find "Production".
                if (matches(row.toObject(), search))
                    rows.append(row);
            }
            page.insert(QStringLiteral("rows"), rows);
        }
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace departments_sample
