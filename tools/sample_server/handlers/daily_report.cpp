// The day's operations report:
//   GET daily_report_page.php[?date=YYYY-MM-DD]   the asked day (default and latest: today) with
//       prev, next ("" on today) and today; the day totals, six people of the floor (one still
//       clocked in, idle shares of 29 % and 30 %, one with nothing overdue) and the six areas'
//       counters (the accepted quotes worth "1500000.4" yen); the labels leave "zvr" out, so the
//       page shows that key
// Texts in pt, ja or en by ui_lang; all need the bearer. The figures shift a little by the day.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace daily_report_sample {

using Lang = KSampleLang;

QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Turns the local table into one object of key and text in the asked language. The client finds a
// text by its key, so the order of the rows carries no meaning, and a key written twice would keep
// the later text. A new label needs its text in the three languages, because the row is picked by
// language with no check for a gap here.
QJsonObject labelsOf(Lang lang)
{
    const struct {
        const char *key, *pt, *ja, *en;
    } rows[] = {
        {"prev_day", "Dia anterior", "前日", "Previous day"},
        {"next_day", "Próximo dia", "翌日", "Next day"},
        {"today", "Hoje", "今日", "Today"},
        {"kpi_people", "Pessoas presentes", "出勤者", "People present"},
        {"kpi_overdue_people", "Com atraso", "遅延あり", "With overdue work"},
        {"kpi_idle", "Ociosas ≥ 30%", "待機30%以上", "Idle ≥ 30%"},
        {"kpi_gap", "Tempo sem apontamento", "未記録時間", "Unrecorded time"},
        {"kpi_tickets_od", "Chamados atrasados", "遅延チケット", "Overdue tickets"},
        {"kpi_reports_pend", "Relatórios pendentes", "未処理の報告", "Pending reports"},
        {"kpi_tasks_od", "Tarefas atrasadas", "遅延タスク", "Overdue tasks"},
        {"people_title", "Pessoas do dia", "本日のメンバー", "People of the day"},
        {"no_people", "Ninguém registrou ponto neste dia.", "この日の打刻はありません。",
         "Nobody clocked in on this day."},
        {"still_open", "em aberto", "勤務中", "still in"},
        {"col_company", "Empresa", "会社", "Company"},
        {"col_service", "Serviço", "業務", "Service"},
        {"col_overdue", "Atrasos", "遅延", "Overdue"},
        {"col_done", "Concluídos", "完了", "Done"},
        {"area_tickets", "Chamados", "チケット", "Tickets"},
        {"area_reports", "Relatórios de problema", "不具合報告", "Issue reports"},
        {"area_commerce", "Comercial", "営業", "Sales"},
        {"area_logistica", "Logística", "物流", "Logistics"},
        {"area_compras", "Compras", "購買", "Purchasing"},
        {"area_tasks", "Tarefas", "タスク", "Tasks"},
        {"new", "Novos", "新規", "New"},
        {"in_progress", "Em andamento", "対応中", "In progress"},
        {"done", "Concluídos", "完了", "Done"},
        {"open", "Abertos", "未完了", "Open"},
        {"overdue", "Atrasados", "遅延", "Overdue"},
        {"resolved", "Resolvidos", "解決", "Resolved"},
        {"pending", "Pendentes", "保留", "Pending"},
        {"quotes_new", "Orçamentos novos", "新規見積", "New quotes"},
        {"quotes_won", "Aceitos", "受注", "Won"},
        {"quotes_value", "Valor aceito", "受注額", "Won value"},
        {"posting", "Posting", "ポスティング", "Posting"},
        {"reports_count", "Relatórios", "報告", "Reports"},
        {"orders", "Pedidos", "発注", "Orders"},
        {"received", "Baixas", "入荷", "Received"},
        {"created", "Criadas", "作成", "Created"},
        {"completed", "Concluídas", "完了", "Completed"},
    };
    QJsonObject out;
    for (const auto &row : rows)
        out.insert(QLatin1String(row.key), pick(lang, row.pt, row.ja, row.en));
    return out;
}

// The demo user's punches on `day`: the company's day today, her usual day before.
QJsonObject demoUserOn(KSampleServer &server, QDate day, Lang lang, int shift)
{
    // An invalid time, such as a punch not made yet, becomes an empty text.
    const auto hm = [](QTime t) {
        return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
    };
    const KSampleWorkDay today = kSampleDemoDay(server);
    // The punches of the demo company's state belong to its current day, so an earlier day shows
    // the fixed 07:58 and 17:02. Today "still_open" needs a punch in and no punch out: before she
    // arrives both times are empty and the flag is false, and after she leaves it is false again.
    const bool isToday = day == today.date;
    const KSamplePerson &person = kSampleDemoPerson();
    // With a shift of 0 to 4 the idle share runs from 12 to 16, so it stays below the 30 % that
    // the idle counter in pageOf() is about.
    return QJsonObject{{"name", QString::fromUtf8(person.name)},
                       {"photo", "/media/uploads/staff/ana-lima.png"},
                       {"first_in", isToday ? hm(today.in) : QStringLiteral("07:58")},
                       {"last_out", isToday ? hm(today.out) : QStringLiteral("17:02")},
                       {"still_open", isToday && today.in.isValid() && !today.out.isValid()},
                       {"dept", kSampleDepartmentOf(person, lang)},
                       {"ocioso_pct", 12 + shift},
                       {"company", "VELMAR"},
                       {"service", pick(lang, "Torno CNC", "CNC旋盤", "CNC lathe")},
                       {"overdue_total", 0},
                       {"done_total", 6}};
}

QJsonArray peopleOf(KSampleServer &server, QDate day, Lang lang, int shift)
{
    const auto dept = [lang](const char *pt, const char *ja, const char *en) {
        return pick(lang, pt, ja, en);
    };
    const QString machining = dept("Usinagem", "機械加工", "Machining");
    const QString assembly = dept("Montagem", "組立", "Assembly");
    const QString quality = dept("Qualidade", "品質管理", "Quality");
    // The counters in pageOf() are written by hand and must agree with these rows: six people,
    // four with an overdue_total above 0 (2, 1, 3 and 1), and two with an idle share of at least
    // 30 (30 and 41; the 29 falls just short). Changing a row means changing "kpis" as well. The
    // last row has an empty department, another company and no "done_total", so a client meets an
    // absent number there.
    return QJsonArray{
        demoUserOn(server, day, lang, shift),
        QJsonObject{{"name", "Bruno Lima"},
                    {"photo", ""},
                    {"first_in", "08:03"},
                    {"last_out", ""},
                    {"still_open", true},
                    {"dept", assembly},
                    {"ocioso_pct", 29},
                    {"company", "VELMAR"},
                    {"service", dept("Montagem de eixos", "軸組立", "Shaft assembly")},
                    {"overdue_total", 2},
                    {"done_total", 4}},
        QJsonObject{{"name", "Carla Mendes"},
                    {"photo", "/media/uploads/people/3.jpg"},
                    {"first_in", "06:00"},
                    {"last_out", "15:02"},
                    {"still_open", false},
                    {"dept", quality},
                    {"ocioso_pct", 30},
                    {"company", "VELMAR"},
                    {"service", dept("Inspeção final", "最終検査", "Final inspection")},
                    {"overdue_total", 1},
                    {"done_total", 9}},
        QJsonObject{{"name", "Diego Ferreira"},
                    {"photo", "/media/uploads/people/4.jpg"},
                    {"first_in", "08:10"},
                    {"last_out", "17:30"},
                    {"still_open", false},
                    {"dept", machining},
                    {"ocioso_pct", 41},
                    {"company", "VELMAR"},
                    {"service", dept("Fresadora", "フライス盤", "Milling")},
                    {"overdue_total", 3},
                    {"done_total", 2}},
        QJsonObject{{"name", "Érica Nakamura"},
                    {"photo", "/media/uploads/people/5.jpg"},
                    {"first_in", "07:40"},
                    {"last_out", "16:45"},
                    {"still_open", false},
                    {"dept", dept("Expedição", "出荷", "Shipping")},
                    {"ocioso_pct", 8},
                    {"company", "VELMAR"},
                    {"service", dept("Embalagem", "梱包", "Packing")},
                    {"overdue_total", 0},
                    {"done_total", 11}},
        QJsonObject{{"name", "Fábio Tanaka"},
                    {"photo", "/media/uploads/people/6.jpg"},
                    {"first_in", "08:00"},
                    {"last_out", "17:00"},
                    {"still_open", false},
                    {"dept", ""},
                    {"ocioso_pct", 18},
                    {"company", "Tokai Denki"},
                    {"service", dept("Manutenção elétrica", "電気保全", "Electrical upkeep")},
                    {"overdue_total", 1}},
    };
}

// Builds the whole page answer. The day is settled first, because the shift, the people, the
// counters and the links to the neighbouring days follow from it.
QJsonObject pageOf(KSampleServer &server, const KLocalHttpRequest &request)
{
    const Lang lang = kSampleLangOf(request);
    const QDate today = kSampleCompanyToday(server);
    QDate day = QDate::fromString(request.queryValue(QStringLiteral("date")), Qt::ISODate);
    // A missing or unreadable date gives an invalid QDate and falls back to today, and so does a
    // day still to come. From here on the day is never later than today, which the test for "next"
    // below relies on.
    if (!day.isValid() || day > today)
        day = today;
    // A small offset from 0 to 4, the same each time a given day is asked for. For 2025-01-20 the
    // Julian day is 2460696, so the shift is 1: the gap is 125 + 15 = 140 minutes, the overdue
    // tickets are 3 + 1 = 4 and the demo user's idle share is 12 + 1 = 13.
    const int shift = int(day.toJulianDay() % 5);
    const QString iso = QStringLiteral("yyyy-MM-dd");
    // Some figures appear twice and have to stay equal: the overdue tickets (3 + shift), the
    // pending reports (2) and the overdue tasks (5) stand both in "kpis" and under their area.
    // "next" is an empty text on today, so there is no step into the future, while "prev" has no
    // lower end. The accepted value goes out as text with a decimal part, unlike the plain numbers
    // around it.
    return QJsonObject{
        {"title",
         pick(lang, "Relatório diário da operação", "日次業務レポート", "Daily operations report")},
        {"date", day.toString(iso)},
        {"today", today.toString(iso)},
        {"prev", day.addDays(-1).toString(iso)},
        {"next", day < today ? day.addDays(1).toString(iso) : QString()},
        {"labels", labelsOf(lang)},
        {"kpis", QJsonObject{{"pessoas_presentes", 6},
                             {"pessoas_com_atraso", 4},
                             {"pessoas_ociosas_30", 2},
                             {"gap_total_min", 125 + shift * 15},
                             {"tickets_atrasados", 3 + shift},
                             {"reports_pendentes", 2},
                             {"tasks_atrasadas", 5}}},
        {"people", peopleOf(server, day, lang, shift)},
        {"areas",
         QJsonObject{
             {"tickets", QJsonObject{{"novos", 4 + shift},
                                     {"andamento", 7},
                                     {"concluidos", 5},
                                     {"abertos", 12},
                                     {"atrasados", 3 + shift}}},
             {"reports", QJsonObject{{"novos", 2}, {"resolvidos", 3}, {"pendentes", 2}}},
             {"commerce", QJsonObject{{"orcamentos_novos", 5},
                                      {"orcamentos_aceitos", 2},
                                      {"valor_aceito", "1500000.4"},
                                      {"posting_relatorios", 1},
                                      {"zvr_aproximacoes", 3},
                                      {"zvr_aplicacoes", 1}}},
             {"logistica", QJsonObject{{"relatorios", 4}, {"valor", 86400}}},
             {"compras", QJsonObject{{"pedidos", 6}, {"baixas", 4}, {"atrasados", 1}}},
             {"tasks", QJsonObject{{"criadas", 9}, {"concluidas", 7}, {"atrasadas", 5}}},
         }},
    };
}

// A constant at namespace scope, so its constructor gets the method, the path and the handler at
// program start without a call from elsewhere. After a failed authorization the handler returns
// and writes nothing itself. The exchange is held by a shared pointer, and the page is built from
// its request before the answer is sent through it.
const KSampleRoute kPage("GET", "/api/mobile/brisel/v1/daily_report_page.php",
                         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                             if (!kSampleAuthorized(server, exchange))
                                 return;
                             kSampleJson(exchange, 200,
                                         QJsonDocument(pageOf(server, exchange->request()))
                                             .toJson(QJsonDocument::Compact));
                         });

} // namespace daily_report_sample
} // namespace
