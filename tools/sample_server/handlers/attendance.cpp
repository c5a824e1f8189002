// The punch clock of the demo user: the clock page, the attendance page and the punches of one
// demo day, kept per server run and workspace host.
//   GET  clock.php        data/attendance/clock.json with the day's state: the company clock at
//                         the server's time (UTC+9), the punch tiles and their times
//   GET  attendance.php   locations, what comes next and the month's days
//   POST attendance.php   {action, location}: "in" → "interval_out" → "interval_return" →
//                         "out" (with the overtime follow-up); any other order is refused
//                         with {"ok":false}; "create_holiday_work_request" once per day
//   GET  attendance_hub_page.php, attendance_profile_page.php   data/attendance/hub_page.json
//                         and profile_page.json, their web links on the asking workspace's host
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace {

// Steps of the demo day.
enum Step { Before = 0, Working = 1, OnBreak = 2, Back = 3, Done = 4 };

QString dayKey(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    return QStringLiteral("attendance.day.") + exchange->request().host();
}

int stepOf(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    return server.state().value(dayKey(exchange)).toMap().value(QStringLiteral("step")).toInt();
}

QVariantMap dayOf(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    return server.state().value(dayKey(exchange)).toMap();
}

QString companyNow()
{
    return QDateTime::currentDateTimeUtc().addSecs(9 * 3600).toString(QStringLiteral("HH:mm"));
}

QJsonObject tile(const QString &label, const QString &hint, const QString &state, bool enabled)
{
    return {{"enabled", enabled}, {"label", label}, {"hint", hint}, {"state", state}};
}

void clockPage(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    QFile file(server.dataDir() + QStringLiteral("/attendance/clock.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 500, R"({"message":"no clock page"})");
        return;
    }
    QJsonObject page = QJsonDocument::fromJson(file.readAll()).object();
    const int step = stepOf(server, exchange);
    const QVariantMap day = dayOf(server, exchange);
    QJsonObject profile = page.value("profile").toObject();
    profile.insert("server_epoch", QDateTime::currentSecsSinceEpoch());
    page.insert("profile", profile);
    QJsonObject panel = page.value("panel").toObject();
    static const char *kStatus[] = {"Fora do expediente", "Trabalhando", "Em intervalo",
                                    "Trabalhando", "Dia encerrado"};
    panel.insert("status", QString::fromLatin1(kStatus[step]));
    panel.insert("in_time", day.value("in").toString());
    panel.insert("out_time", day.value("out").toString());
    panel.insert("in", tile("Entrada", "Início do expediente",
                            step == Before ? "Disponível" : "Registrada", step == Before));
    panel.insert("out", tile("Saída", "Intervalo ou fim do dia",
                             step == Working || step == Back ? "Disponível" : "Indisponível",
                             step == Working || step == Back));
    if (step == Done)
        panel.insert("error", "Você já encerrou o dia. Até amanhã!");
    if (step == Working)
        panel.insert("warnings", QJsonArray{"Lembre-se do intervalo de 60 min."});
    page.insert("panel", panel);
    QJsonObject hero = page.value("hero").toObject();
    hero.insert("status", QString::fromLatin1(kStatus[step]));
    page.insert("hero", hero);
    QJsonObject shortcuts = page.value("shortcuts").toObject();
    QJsonArray items = shortcuts.value("items").toArray();
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date();
    items.append(QJsonObject{
        {"icon", "fa-solid fa-file-lines"},
        {"label", "Relatório de horas"},
        {"sub", today.toString(QStringLiteral("MM/yyyy"))},
        {"key", "time_report"},
        {"web_url", "https://" + exchange->request().host() +
                        "/modules/tasks/time_report?date=" + today.toString(Qt::ISODate)}});
    shortcuts.insert("items", items);
    page.insert("shortcuts", shortcuts);
    if (step == OnBreak) {
        QJsonArray alerts = page.value("alerts").toArray();
        alerts.prepend(
            QJsonObject{{"tone", "interval"},
                        {"icon", "fa-solid fa-mug-hot"},
                        {"title", "Em intervalo desde " + day.value("break").toString()},
                        {"body", "Quando voltar, registre o retorno do intervalo."},
                        {"cta", "Voltar do intervalo"},
                        {"action", QJsonObject{{"route", "punch"}, {"punch", "interval_return"}}}});
        page.insert("alerts", alerts);
    }
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

QJsonArray monthDays()
{
    QJsonArray days;
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date();
    for (QDate d(today.year(), today.month(), 1); d < today; d = d.addDays(1)) {
        if (d.dayOfWeek() > 5)
            continue;
        const int late = d.day() % 7 == 0 ? 12 : 0;
        const int overtime = d.day() % 5 == 0 ? 45 : 0;
        days.append(QJsonObject{{"date", d.toString(Qt::ISODate)},
                                {"in_time", late ? "08:12" : "07:58"},
                                {"out_time", overtime ? "17:45" : "17:02"},
                                {"worked_minutes", 480 + overtime - late},
                                {"late_minutes", late},
                                {"overtime_minutes", overtime},
                                {"event_note", d.day() == 10 ? "Feira de Nagoya" : ""},
                                {"event_day", d.day() == 10}});
    }
    return days;
}

void attendancePage(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const int step = stepOf(server, exchange);
    const QJsonArray days = monthDays();
    int worked = 0, late = 0, overtime = 0;
    for (const QJsonValue &d : days) {
        worked += d[QStringLiteral("worked_minutes")].toInt();
        late += d[QStringLiteral("late_minutes")].toInt();
        overtime += d[QStringLiteral("overtime_minutes")].toInt();
    }
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date();
    QJsonObject page{
        {"clock_gate", QJsonObject{{"enabled", false}}},
        {"next_action", QJsonObject{{"interval_eligible", step == Working},
                                    {"has_open_interval", step == OnBreak},
                                    {"action", step == Before    ? "in"
                                               : step == OnBreak ? "interval_return"
                                                                 : "out"}}},
        {"locations", QJsonArray{QJsonObject{{"value", "HOME_OFFICE"}, {"label", "Home office"}},
                                 QJsonObject{{"value", "EMPRESA"}, {"label", "Empresa"}}}},
        {"can_approve", true},
        {"month", today.toString(QStringLiteral("MM/yyyy"))},
        {"month_totals", QJsonObject{{"worked_minutes", worked},
                                     {"days", days.size()},
                                     {"late_minutes", late},
                                     {"overtime_minutes", overtime},
                                     {"event_travel_yen", 3200}}},
        {"event_travel_label", "Deslocamento de evento"},
        {"labels", QJsonObject{{"event_travel", "Deslocamento de evento"}}},
        {"month_days", days}};
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

void holidayWork(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QString key =
        QStringLiteral("attendance.holiday_work.") + QDate::currentDate().toString(Qt::ISODate);
    if (server.state().contains(key)) {
        kSampleJson(
            exchange, 409,
            R"({"ok":false,"error":"already_requested","message":"Já existe um pedido de trabalho em feriado para hoje."})");
        return;
    }
    server.state().insert(key, true);
    kSampleJson(
        exchange, 200,
        R"({"ok":true,"success_title":"Pedido enviado","success_body":"Seu pedido de trabalho em feriado foi enviado ao gestor para aprovação."})");
}

void punch(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value(QStringLiteral("action")).toString();
    if (action == QLatin1String("create_holiday_work_request")) {
        holidayWork(server, exchange);
        return;
    }
    QVariantMap day = dayOf(server, exchange);
    const int step = day.value(QStringLiteral("step")).toInt();
    const QString now = companyNow();
    const QString today =
        QDateTime::currentDateTimeUtc().addSecs(9 * 3600).date().toString(Qt::ISODate);
    QJsonObject answer{{"ok", true}, {"action", action}, {"event_date", today}};
    if (action == QLatin1String("in") && step == Before) {
        day.insert("step", Working);
        day.insert("in", now);
        answer.insert("success_title", "Entrada registrada");
        answer.insert("success_body", "Bom trabalho! Entrada às " + now + ".");
    } else if (action == QLatin1String("interval_out") && step == Working) {
        day.insert("step", OnBreak);
        day.insert("break", now);
        answer.insert("success_title", "Intervalo iniciado");
        answer.insert("success_body", "Bom descanso. Intervalo desde " + now + ".");
    } else if ((action == QLatin1String("interval_return") || action == QLatin1String("in")) &&
               step == OnBreak) {
        day.insert("step", Back);
        answer.insert("success_title", "Retorno registrado");
        answer.insert("success_body", "Intervalo encerrado às " + now + ".");
        answer.insert("success_variant", "interval");
    } else if (action == QLatin1String("out") && (step == Working || step == Back)) {
        day.insert("step", Done);
        day.insert("out", now);
        answer.insert("success_title", "Saída registrada");
        answer.insert("success_body", "Até amanhã! Hoje você passou 45 min do horário.");
        answer.insert("modal_flow", QJsonObject{{"type", "overtime_request"},
                                                {"minutes", 45},
                                                {"confirm_label", "Pedir hora extra"},
                                                {"cancel_label", "Agora não"}});
    } else {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Fora do horário"})");
        return;
    }
    server.state().insert(dayKey(exchange), day);
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

/// A data file of the folder with "{host}" replaced by the workspace host that asked.
void hostedPage(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/attendance/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return;
    }
    QByteArray page = file.readAll();
    page.replace("{host}", exchange->request().host().toUtf8());
    kSampleJson(exchange, 200, page);
}

const KSampleRoute kHubPage("GET", "/api/mobile/brisel/v1/attendance_hub_page.php",
                            [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                hostedPage(server, e, QStringLiteral("hub_page.json"));
                            });
const KSampleRoute kProfilePage("GET", "/api/mobile/brisel/v1/attendance_profile_page.php",
                                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                    hostedPage(server, e, QStringLiteral("profile_page.json"));
                                });
const KSampleRoute kClockPage("GET", "/api/mobile/brisel/v1/clock.php", clockPage);
const KSampleRoute kAttendancePage("GET", "/api/mobile/brisel/v1/attendance.php", attendancePage);
const KSampleRoute kPunch("POST", "/api/mobile/brisel/v1/attendance.php", punch);

} // namespace
