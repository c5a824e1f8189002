// The drivers' shift calendar, laid out by the server for any month:
//   GET driver_shift_calendar_page.php[?month=YYYY-MM][&driver=ID]
//       three drivers with their own weekly patterns (days off and a leave day included),
//       the month grid of the month asked (the current one by default), the shifts of every
//       day and arrows from twelve months back to three months ahead; texts in pt, jp or en
//       by ui_lang. An unknown driver answers 404.
#include "sample_company.h"
#include "sample_server.h"

#include "auth.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// One driver and a fixed weekly pattern. The weekday range does not wrap, so the first day has to
// be no later than the last. The id also sets the leave day in worksOn(), and 0 must stay unused
// because it means all drivers in the filter.
struct ShiftDriver {
    int id;
    const char *name;
    const char *color;
    // Indexed directly with the number from shiftLang(), so the order of the texts has to match
    // its results.
    const char *route[3];   // pt, jp, en
    const char *vehicle[3]; // pt, jp, en
    int firstWeekday;       // 1 Monday … 7 Sunday
    int lastWeekday;
    const char *hours;
};

const ShiftDriver kShiftDrivers[] = {
    {3,
     "Carlos Mendes",
     "#1e5dc8",
     {"Rota Norte · Porto ↔ Braga", "北ルート · ポルト ↔ ブラガ", "North route · Porto ↔ Braga"},
     {"Caminhão VL-2041", "トラック VL-2041", "Truck VL-2041"},
     1,
     5,
     "06:00–14:00"},
    {5,
     "Joana Ribeiro",
     "#16a34a",
     {"Rota Sul · Lisboa ↔ Setúbal", "南ルート · リスボン ↔ セトゥーバル",
      "South route · Lisbon ↔ Setúbal"},
     {"Van VL-1187", "バン VL-1187", "Van VL-1187"},
     2,
     6,
     "13:00–21:00"},
    {8,
     "Kenji Sato",
     "#d97706",
     {"Entregas urbanas · Centro", "市内配送 · 中心部", "City deliveries · Centre"},
     {"Furgão VL-0932", "ワゴン VL-0932", "Box van VL-0932"},
     3,
     7,
     "08:00–17:00"},
};

// Returns the index used for the text arrays: 0 pt, 1 jp, 2 en. A leading "j" is enough for
// Japanese, and anything unknown or empty is Portuguese, so the result is always a valid index.
int shiftLang(const QString &uiLang)
{
    if (uiLang.startsWith(u'j'))
        return 1;
    if (uiLang.startsWith(QLatin1String("en")))
        return 2;
    return 0;
}

QString shiftText(int lang, const char *pt, const char *jp, const char *en)
{
    return QString::fromUtf8(lang == 1 ? jp : lang == 2 ? en : pt);
}

// Decides a day from the pattern alone, with nothing stored, so any month can be laid out and
// gives the same result each time.
bool worksOn(const ShiftDriver &driver, const QDate &day)
{
    const int weekday = day.dayOfWeek();
    const bool inWeek = driver.firstWeekday <= weekday && weekday <= driver.lastWeekday;
    // One leave day a month each, on a different day per driver.
    const bool onLeave = day.day() == 4 + driver.id * 2;
    return inWeek && !onLeave;
}

// Writes 2024-05-01 as "1 mai 2024", "May 1, 2024" or "2024年5月1日". The date has to be valid,
// because its month is used as an index into the names.
QString periodDate(int lang, const QDate &day)
{
    static const char *const ptMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                           "jul", "ago", "set", "out", "nov", "dez"};
    static const char *const enMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (lang == 1)
        return QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
    const char *month = (lang == 2 ? enMonths : ptMonths)[day.month() - 1];
    if (lang == 2)
        return QStringLiteral("%1 %2, %3").arg(QLatin1String(month)).arg(day.day()).arg(day.year());
    return QStringLiteral("%1 %2 %3").arg(day.day()).arg(QLatin1String(month)).arg(day.year());
}

// An arrow of the calendar. When closed it keeps its label but has no route or args, so the client
// can show it with nowhere to go.
QJsonObject monthTarget(int lang, bool previous, const QDate &month, bool open)
{
    QJsonObject target{{"label", previous
                                     ? shiftText(lang, "Mês anterior", "前の月", "Previous month")
                                     : shiftText(lang, "Próximo mês", "次の月", "Next month")}};
    if (open) {
        target.insert(QStringLiteral("route"), QStringLiteral("driver_shift_calendar"));
        // The month is written in the same form that the route's pattern reads back.
        target.insert(QStringLiteral("args"),
                      QJsonObject{{"month", month.toString(QStringLiteral("yyyy-MM"))}});
    }
    return target;
}

// Lays out one month. `first` has to be the first day of it, since the loop, the last day and the
// arrow limits all start from there. A driver id of 0 means no filter.
QJsonObject shiftPage(const QDate &first, int driverId, int lang)
{
    const QDate today = kSampleCompanyToday();
    const QDate thisMonth(today.year(), today.month(), 1);
    QJsonArray days;
    // Runs until the month number changes, which handles months of any length and the step from
    // December to January.
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        QJsonArray events;
        for (const ShiftDriver &driver : kShiftDrivers) {
            // Days on which nobody works are still added below, with a count of 0 and an empty
            // list, so the grid has no gaps.
            if ((driverId != 0 && driver.id != driverId) || !worksOn(driver, day))
                continue;
            events.append(QJsonObject{
                {"id", QStringLiteral("%1-%2").arg(driver.id).arg(day.toString(Qt::ISODate))},
                {"title", QStringLiteral("%1 · %2").arg(QString::fromUtf8(driver.name),
                                                        QString::fromUtf8(driver.hours))},
                {"subtitle",
                 QStringLiteral("%1 · %2").arg(QString::fromUtf8(driver.route[lang]),
                                               QString::fromUtf8(driver.vehicle[lang]))},
                {"color", QString::fromLatin1(driver.color)}});
        }
        days.append(QJsonObject{{"date", day.toString(Qt::ISODate)},
                                {"label", QString::number(day.day())},
                                {"count", events.size()},
                                {"events", events}});
    }
    // One month on and one day back gives the last day without a table: from 2024-02-01 through
    // 2024-03-01 to 2024-02-29.
    const QDate last = first.addMonths(1).addDays(-1);
    // Opens on today in the current month and on the first day in any other, so the focus lies
    // within the month shown.
    const QDate focus = first == thisMonth ? today : first;
    // The headings start on Sunday, while the drivers' patterns count from Monday as 1. The two
    // are not linked by index.
    const QJsonArray weekdays = lang == 1 ? QJsonArray{"日", "月", "火", "水", "木", "金", "土"}
                                : lang == 2
                                    ? QJsonArray{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}
                                    : QJsonArray{"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    const QJsonObject labels{
        {"previous", shiftText(lang, "Mês anterior", "前の月", "Previous month")},
        {"next", shiftText(lang, "Próximo mês", "次の月", "Next month")},
        {"empty", shiftText(lang, "Nenhum turno neste dia.", "この日のシフトはありません。",
                            "No shifts on this day.")},
        {"event_count", shiftText(lang, "turnos", "件", "shifts")},
        {"weekdays", weekdays}};
    const QJsonObject calendar{
        {"mode", "month"},
        {"from", periodDate(lang, first)},
        {"to", periodDate(lang, last)},
        {"focus", focus.toString(Qt::ISODate)},
        {"previous",
         monthTarget(lang, true, first.addMonths(-1), first > thisMonth.addMonths(-12))},
        {"next", monthTarget(lang, false, first.addMonths(1), first < thisMonth.addMonths(3))},
        {"labels", labels},
        {"days", days}};
    QJsonArray drivers;
    // Lists all drivers even when one is selected, so the client can switch from one to another.
    for (const ShiftDriver &driver : kShiftDrivers)
        drivers.append(QJsonObject{{"id", driver.id}, {"label", QString::fromUtf8(driver.name)}});
    return QJsonObject{
        {"title", shiftText(lang, "Escala de motoristas", "ドライバー勤務表", "Driver shifts")},
        {"filter_label", shiftText(lang, "Motorista", "ドライバー", "Driver")},
        {"all_drivers", shiftText(lang, "Todos os motoristas", "全ドライバー", "All drivers")},
        {"driver", driverId},
        {"month", first.toString(QStringLiteral("yyyy-MM"))},
        {"drivers", drivers},
        {"calendar", calendar}};
}

const KSampleRoute driverShiftRoute(
    "GET", "/api/mobile/brisel/v1/driver_shift_calendar_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Comes before the query is read, and the handler adds no answer of its own when the check
        // fails.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = shiftLang(request.queryValue(QStringLiteral("ui_lang")));
        // Static, so the pattern is compiled once and used for all requests.
        static const QRegularExpression monthPattern(QStringLiteral("^(\\d{4})-(\\d{2})$"));
        const QRegularExpressionMatch asked =
            monthPattern.match(request.queryValue(QStringLiteral("month")));
        QDate first(kSampleCompanyToday().year(), kSampleCompanyToday().month(), 1);
        if (asked.hasMatch()) {
            const QDate chosen(asked.captured(1).toInt(), asked.captured(2).toInt(), 1);
            // "2024-13" fits the pattern but is no date. It keeps the current month set above, as
            // does a text that does not match, such as "2024-5".
            if (chosen.isValid())
                first = chosen;
        }
        const QString driverText = request.queryValue(QStringLiteral("driver"));
        const int driverId = driverText.isEmpty() ? 0 : driverText.toInt();
        // toInt() gives 0 for text that is no number, so 0 alone does not prove that all drivers
        // were meant. An absent value or "0" is accepted, while "abc" becomes 0, stays unknown and
        // answers 404.
        bool known = driverId == 0 && (driverText.isEmpty() || driverText == u"0");
        for (const ShiftDriver &driver : kShiftDrivers)
            known = known || driver.id == driverId;
        if (!known) {
            kSampleJson(
                exchange, 404,
                QJsonDocument(QJsonObject{{"error", "not_found"},
                                          {"message", shiftText(lang, "Motorista não encontrado.",
                                                                "ドライバーが見つかりません。",
                                                                "Driver not found.")}})
                    .toJson(QJsonDocument::Compact));
            return;
        }
        kSampleJson(exchange, 200,
                    QJsonDocument(shiftPage(first, driverId, lang)).toJson(QJsonDocument::Compact));
    });

} // namespace
