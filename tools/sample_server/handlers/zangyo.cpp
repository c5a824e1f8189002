// The month's overtime against the company cap:
//   GET zangyo_page.php[?month=YYYY-MM]   the asked month (default: the current one; a month
//       that does not read is the current one) with the cap "45:00", the counts of the tiles
//       and eight people of the floor: two over the cap, two near it, four within, two with
//       absences, one without a photo; each with daily figures, requests of every status and
//       absences (the first of those within the cap has none at all)
// Texts in pt, ja or en by ui_lang; all need the bearer. The figures shift a little by month.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
namespace zangyo_sample {

using Lang = KSampleLang;

// Builds one month's overtime page from a fixed table of people, without storing anything. The
// route checks the caller, then pageOf settles the month and language and has personOf turn each
// table row into its figures, status and lists. The tile counts come from those same results, so
// they agree with the people shown. Amounts stay in whole minutes until hm writes them as text, so
// sums and comparisons belong before that step.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Goes through the table and keeps one language per key. Keys have to be unique, since inserting
// the same key again would replace the earlier text.
QJsonObject labelsOf(Lang lang)
{
    const struct {
        const char *key, *pt, *ja, *en;
    } rows[] = {
        {"cap", "Limite mensal", "月間上限", "Monthly cap"},
        {"people", "Pessoas", "人数", "People"},
        {"over", "Acima do limite", "上限超過", "Over the cap"},
        {"near", "Perto do limite", "上限間近", "Near the cap"},
        {"absence", "Faltas", "欠勤", "Absences"},
        {"no_results", "Ninguém neste filtro.", "該当者はいません。", "Nobody in this filter."},
        {"overtime", "Extra", "残業", "Overtime"},
        {"early", "Antecipado", "早出", "Early"},
        {"holiday", "Feriado", "休日", "Holiday"},
        {"total", "Total", "合計", "Total"},
        {"remaining", "Restante", "残り", "Remaining"},
        {"exceeded", "Excedido", "超過", "Exceeded"},
        {"daily", "Por dia", "日別", "By day"},
        {"no_daily", "Sem horas extras neste mês.", "今月の残業はありません。",
         "No overtime this month."},
        {"requests", "Pedidos", "申請", "Requests"},
        {"no_requests", "Nenhum pedido.", "申請はありません。", "No requests."},
        {"absences", "Faltas", "欠勤", "Absences"},
        {"no_absence", "Nenhuma falta.", "欠勤はありません。", "No absences."},
        {"approved", "Aprovado", "承認済み", "Approved"},
        {"rejected", "Recusado", "却下", "Rejected"},
        {"pending", "Pendente", "承認待ち", "Pending"},
    };
    QJsonObject out;
    for (const auto &row : rows)
        out.insert(QLatin1String(row.key), pick(lang, row.pt, row.ja, row.en));
    return out;
}

// Hours are neither padded nor wrapped at a day: 125 gives "2:05" and 2700 gives "45:00". It
// expects zero or more, so callers clamp a difference before passing it.
QString hm(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

struct Person {
    const char *name;
    const char *initials;
    const char *photo;
    const char *deptPt, *deptJa, *deptEn;
    bool outsourced;
    int overtime, early, holiday; // minutes
    int absences;
};

// The totals are chosen to keep the tile counts steady. Before the monthly shift they are 3060,
// 2880, 2400, 2160, 0, 960, 1080 and 690 minutes against a cap of 2700, and the shift adds 20 at
// most. The fourth sits exactly on the 80 percent line (2160 of 2700), so taking even a minute
// from it would drop it from "near" in months without a shift.
const Person kPeople[] = {
    {"Diego Ferreira", "DF", "/media/uploads/people/4.jpg", "Usinagem", "機械加工", "Machining",
     false, 2520, 240, 300, 0},
    {"Bruno Lima", "BL", "", "Montagem", "組立", "Assembly", false, 2460, 180, 240, 1},
    {"Carla Mendes", "CM", "/media/uploads/people/3.jpg", "Qualidade", "品質管理", "Quality", false,
     2040, 120, 240, 0},
    {"Fábio Tanaka", "FT", "/media/uploads/people/6.jpg", "Manutenção", "保全", "Upkeep", true,
     2100, 60, 0, 0},
    {"Ana Lima", "AL", "/media/uploads/staff/ana-lima.png", "Usinagem", "機械加工", "Machining",
     false, 0, 0, 0, 0},
    {"Érica Nakamura", "EN", "/media/uploads/people/5.jpg", "Expedição", "出荷", "Shipping", false,
     840, 120, 0, 2},
    {"Gustavo Ito", "GI", "/media/uploads/people/7.jpg", "Montagem", "組立", "Assembly", true, 1080,
     0, 0, 0},
    {"佐藤 花子", "佐", "/media/uploads/people/8.jpg", "Qualidade", "品質管理", "Quality", false,
     600, 90, 0, 0},
};

constexpr int kCapMinutes = 45 * 60;

// Expects `month` to be the first of the month, because the dates below are made by adding days to
// it. The shift goes into the total and what follows from it: percentage, status, remaining and
// over.
QJsonObject personOf(const Person &p, Lang lang, const QDate &month, int shift)
{
    // A person without overtime gets no shift, so the all-zero row stays at 0 in every month and
    // keeps its empty lists.
    const int total = p.overtime + p.early + p.holiday + (p.overtime > 0 ? shift * 10 : 0);
    const double pct = 100.0 * total / kCapMinutes;
    // The higher limit is tested first, otherwise everyone over the cap would read as "near". 2400
    // minutes is 88.9 percent and "near"; 2880 is 106.7 percent and "over".
    const QString status = pct >= 100 ? "over" : pct >= 80 ? "near" : "within";
    QJsonArray daily;
    QJsonArray requests;
    QJsonArray absences;
    if (total > 0) {
        int left = p.overtime;
        // Deals out the overtime in pieces of up to 150 minutes on days 2, 5, 8 and so on. 840
        // minutes makes five full rows and one of 90, ending on day 17. Larger amounts stop at the
        // month's end: 2520 fills 10 rows in a 31-day month, 1500 minutes in all, so the rows need
        // not add up to the month's overtime.
        for (int day = 2; day <= month.daysInMonth() && left > 0; day += 3) {
            const int minutes = std::min(left, 150);
            left -= minutes;
            // Early time falls on the even days of the series (2, 8, 14 and so on) and only for
            // people who have some.
            const int early = day % 2 == 0 && p.early > 0 ? 30 : 0;
            daily.append(QJsonObject{{"date", month.addDays(day - 1).toString("MM/dd")},
                                     {"overtime", hm(minutes)},
                                     {"early", hm(early)},
                                     {"holiday", hm(0)},
                                     {"total", hm(minutes + early)}});
        }
        const char *statuses[] = {"approved", "pending", "rejected"};
        // One request per status, on the 5th, 12th and 19th, lasting 1:00, 1:30 and 2:00. The
        // bound has to match the length of `statuses`.
        for (int i = 0; i < 3; ++i)
            requests.append(QJsonObject{{"date", month.addDays(4 + i * 7).toString("MM/dd")},
                                        {"duration", hm(60 + i * 30)},
                                        {"status", statuses[i]}});
    }
    // Stands outside the test on the total, so absences do not depend on overtime. The first falls
    // on the 10th as a full day with a reason, the second on the 15th as a morning with an empty
    // reason.
    for (int i = 0; i < p.absences; ++i)
        absences.append(QJsonObject{
            {"date", month.addDays(9 + i * 5).toString("MM/dd")},
            {"period_label", i == 0 ? pick(lang, "Dia inteiro", "全日", "Full day")
                                    : pick(lang, "Manhã", "午前", "Morning")},
            {"reason",
             i == 0 ? pick(lang, "Consulta médica", "通院", "Doctor's appointment") : QString()}});
    return QJsonObject{
        {"status", status},
        {"bar_pct", pct},
        {"pct", pct},
        {"photo", p.photo},
        {"initials", QString::fromUtf8(p.initials)},
        {"name", QString::fromUtf8(p.name)},
        {"department", pick(lang, p.deptPt, p.deptJa, p.deptEn)},
        {"type", p.outsourced ? pick(lang, "Terceirizado", "外部委託", "Outsourced")
                              : pick(lang, "Efetivo", "正社員", "Staff")},
        {"total", hm(total)},
        {"overtime", hm(p.overtime)},
        {"early", hm(p.early)},
        {"holiday", hm(p.holiday)},
        {"absence_count", p.absences},
        {"absence_days", pick(lang, "%1 dia(s)", "%1日", "%1 day(s)").arg(p.absences)},
        {"remaining", hm(std::max(0, kCapMinutes - total))},
        {"over", hm(std::max(0, total - kCapMinutes))},
        {"daily", daily},
        {"request_items", requests},
        {"absence_items", absences},
    };
}

// Reads the month, builds every person and counts the tiles in one pass.
QJsonObject pageOf(const KLocalHttpRequest &request)
{
    const Lang lang = kSampleLangOf(request);
    const QDate today = kSampleCompanyToday();
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}$"));
    const QString asked = request.queryValue(QStringLiteral("month"));
    // The pattern checks the shape and the date parser checks the value. "2025-13" has the right
    // shape but gives no valid date, so it falls back to the current month just as "May" or an
    // empty value does.
    QDate month = shape.match(asked).hasMatch()
                      ? QDate::fromString(asked + QStringLiteral("-01"), Qt::ISODate)
                      : QDate();
    if (!month.isValid())
        month = QDate(today.year(), today.month(), 1);
    // Runs through 0, 1 and 2: March gives 0, April 1 and May 2, worth 0, 10 and 20 minutes in
    // personOf.
    const int shift = month.month() % 3;
    QJsonArray people;
    int over = 0;
    int near = 0;
    int absent = 0;
    for (const Person &p : kPeople) {
        const QJsonObject person = personOf(p, lang, month, shift);
        // Reads the status back from the result, so the limits are kept in personOf alone and the
        // words here must match the ones it writes.
        over += person.value("status").toString() == u"over" ? 1 : 0;
        near += person.value("status").toString() == u"near" ? 1 : 0;
        absent += p.absences > 0 ? 1 : 0;
        people.append(person);
    }
    return QJsonObject{
        {"title", pick(lang, "Controle de 残業", "残業コントロール", "Overtime control")},
        {"month", month.toString(QStringLiteral("yyyy-MM"))},
        {"limit", hm(kCapMinutes)},
        {"labels", labelsOf(lang)},
        {"stats",
         QJsonObject{
             {"people", int(people.size())}, {"over", over}, {"near", near}, {"absence", absent}}},
        {"people", people},
    };
}

const KSampleRoute kPage(
    "GET", "/api/mobile/brisel/v1/zangyo_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Comes before any work, so a request that fails the check ends here and no page is built
        // for it.
        if (!kSampleAuthorized(server, exchange))
            return;
        kSampleJson(exchange, 200,
                    QJsonDocument(pageOf(exchange->request())).toJson(QJsonDocument::Compact));
    });

} // namespace zangyo_sample
} // namespace
