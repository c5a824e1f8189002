// The demo user's profile:
//   GET profile_page.php   data/api/mobile/brisel/v1/profile_page.php.json with the company's
//                          day (sample_company.h): her role and department, and the attendance
//                          card's state, last punch, next punch and minutes worked by the
//                          company's clock. Texts in pt, ja or en by ui_lang.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const KSamplePhrase kProfilePhrases[] = {
    {"Situação agora", "現在の状況", "Status now"},
    {"Próximo registro", "次の打刻", "Next punch"},
    {"Trabalhado hoje", "本日の勤務", "Worked today"},
    {"Jornada prevista: 8 h", "所定労働: 8 時間", "Planned day: 8 h"},
    {"Meu crachá", "社員証", "My badge"},
    {"Meus dados na empresa", "会社に登録された情報", "My records at the company"},
    {"Confira os dados do seu cadastro. Para corrigir, fale com o RH.",
     "登録情報を確認してください。修正は人事部へご連絡ください。",
     "Check your records. To correct them, talk to HR."},
    {"Matrícula", "社員番号", "Employee number"},
    {"Turno", "シフト", "Shift"},
    {"Diurno — 08:00 às 17:00", "日勤 — 08:00〜17:00", "Day — 08:00 to 17:00"},
    {"Férias disponíveis", "有給残日数", "Leave available"},
    {"12 dias", "12 日", "12 days"},
    {"Exame periódico", "定期健康診断", "Periodic check-up"},
    {"Vence em 20/04", "4/20 期限", "Due on 20/04"},
    {"Meu holerite", "給与明細", "My payslip"},
    {"Regulamento interno", "就業規則", "Company rules"},
    {"Página externa", "外部ページ", "External page"},
    {"Meu relatório de ponto", "自分の勤怠レポート", "My attendance report"},
    {"Entrada às {1} · Portaria 1", "{1} 出勤 · 第1ゲート", "Clocked in at {1} · Gate 1"},
    {"Intervalo desde {1} · Portaria 1", "{1} から休憩 · 第1ゲート", "On break since {1} · Gate 1"},
    {"Saída às {1} · Portaria 1", "{1} 退勤 · 第1ゲート", "Clocked out at {1} · Gate 1"},
    {"Ainda sem entrada hoje", "本日はまだ出勤していません", "Not clocked in yet"},
    {"Entrada do turno", "シフト開始", "Start of the shift"},
    {"Saída para o almoço", "昼休憩", "Out for lunch"},
    {"Volta do almoço", "昼休憩から戻る", "Back from lunch"},
    {"Fim do expediente", "終業", "End of the day"},
    {"Amanhã, entrada do turno", "明日のシフト開始", "Tomorrow, start of the shift"},
};

const QStringList kProfileKeep = {QStringLiteral("web_url"),      QStringLiteral("target"),
                                  QStringLiteral("payload"),      QStringLiteral("code"),
                                  QStringLiteral("display_name"), QStringLiteral("name")};

// The attendance card as the company's day has it (written in Portuguese, put in the asked
// language with the rest of the page).
QJsonObject clockCard(QJsonObject card, const KSampleWorkDay &day)
{
    const auto hm = [](QTime t) { return t.toString(QStringLiteral("HH:mm")); };
    card.insert(QStringLiteral("status"), kSampleClockStatus(day, KSampleLang::Pt));
    QString sub;
    QString next;
    QString nextSub;
    switch (day.state) {
    case KSampleClockState::Before:
        sub = QStringLiteral("Ainda sem entrada hoje");
        next = QStringLiteral("08:00");
        nextSub = QStringLiteral("Entrada do turno");
        break;
    case KSampleClockState::Working:
        sub = QStringLiteral("Entrada às %1 · Portaria 1").arg(hm(day.in));
        next = day.breakEnd.isValid() ? QStringLiteral("17:00") : QStringLiteral("12:00");
        nextSub = day.breakEnd.isValid() ? QStringLiteral("Fim do expediente")
                                         : QStringLiteral("Saída para o almoço");
        break;
    case KSampleClockState::OnBreak:
        sub = QStringLiteral("Intervalo desde %1 · Portaria 1").arg(hm(day.breakStart));
        next = QStringLiteral("13:00");
        nextSub = QStringLiteral("Volta do almoço");
        break;
    case KSampleClockState::Done:
        sub = QStringLiteral("Saída às %1 · Portaria 1").arg(hm(day.out));
        next = QStringLiteral("08:00");
        nextSub = QStringLiteral("Amanhã, entrada do turno");
        break;
    }
    card.insert(QStringLiteral("status_sub"), sub);
    card.insert(QStringLiteral("next"), next);
    card.insert(QStringLiteral("next_sub"), nextSub);
    card.insert(QStringLiteral("worked"), day.workedMinutes);
    card.insert(QStringLiteral("state"), day.stateKey());
    return card;
}

const KSampleRoute kProfileOwnPage(
    "GET", "/api/mobile/brisel/v1/profile_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const KLocalHttpRequest &request = exchange->request();
        const QByteArray file = server.dataFile(request.host(), request.path);
        if (file.isNull()) {
            exchange->respondJson(404, R"({"error":"not_found"})");
            return;
        }
        QJsonObject page = QJsonDocument::fromJson(file).object();
        const KSampleWorkDay day = kSampleDemoDay(server);
        page.insert(QStringLiteral("clock"),
                    clockCard(page.value(QStringLiteral("clock")).toObject(), day));
        const KSampleLang lang = kSampleLangOf(request);
        page = kSampleInLanguageKeeping(page, lang, kProfilePhrases, kProfileKeep);
        // Her role and department are the company's, in the asked language.
        const KSamplePerson &person = kSampleDemoPerson();
        QJsonObject card = page.value(QStringLiteral("card")).toObject();
        card.insert(QStringLiteral("role"), kSampleRoleOf(person, lang));
        card.insert(QStringLiteral("department"), kSampleDepartmentOf(person, lang));
        page.insert(QStringLiteral("card"), card);
        QJsonObject clock = page.value(QStringLiteral("clock")).toObject();
        clock.insert(QStringLiteral("status"), kSampleClockStatus(day, lang));
        page.insert(QStringLiteral("clock"), clock);
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace
