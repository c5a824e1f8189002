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
// Texts in pt, ja or en by ui_lang (people's names, codes and amounts as written).
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTimeZone>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kAttendancePhrases[] = {
    {"Fora do expediente", "勤務時間外", "Off duty"},
    {"em serviço", "勤務中", "on duty"},
    {"encerrado", "退勤済み", "clocked out"},
    {"hoje", "今日", "today"},
    {"ontem", "昨日", "yesterday"},
    {"Trabalhando", "勤務中", "Working"},
    {"Em intervalo", "休憩中", "On break"},
    {"Dia encerrado", "本日終了", "Day ended"},
    {"Entrada", "出勤", "Clock in"},
    {"Início do expediente", "勤務開始", "Start of the workday"},
    {"Disponível", "利用可能", "Available"},
    {"Registrada", "登録済み", "Registered"},
    {"Saída", "退勤", "Clock out"},
    {"Intervalo ou fim do dia", "休憩または終業", "Break or end of day"},
    {"Indisponível", "利用不可", "Unavailable"},
    {"Você já encerrou o dia. Até amanhã!", "本日の勤務は終了しています。また明日!",
     "You have already ended the day. See you tomorrow!"},
    {"Lembre-se do intervalo de 60 min.", "60分の休憩を忘れずに。",
     "Remember the 60-minute break."},
    {"Relatório de horas", "時間レポート", "Hours report"},
    {"Quando voltar, registre o retorno do intervalo.", "戻ったら休憩終了を登録してください。",
     "When you are back, register the end of the break."},
    {"Voltar do intervalo", "休憩から戻る", "Back from break"},
    {"Feira de Nagoya", "名古屋の展示会", "Nagoya fair"},
    {"Home office", "在宅勤務", "Home office"},
    {"Empresa", "会社", "Company"},
    {"Deslocamento de evento", "イベントへの移動", "Event travel"},
    {"Entrada registrada", "出勤を登録しました", "Clock-in registered"},
    {"Intervalo iniciado", "休憩を開始しました", "Break started"},
    {"Retorno registrado", "休憩終了を登録しました", "Return registered"},
    {"Saída registrada", "退勤を登録しました", "Clock-out registered"},
    {"Até amanhã! Hoje você passou {1} min do horário.", "また明日! 本日は定時を{1}分超えました。",
     "See you tomorrow! Today you went {1} min past your hours."},
    {"Até amanhã!", "また明日!", "See you tomorrow!"},
    {"Pedir hora extra", "残業を申請", "Request overtime"},
    {"Agora não", "今はしない", "Not now"},
    {"Fora do horário", "時間外です", "Outside working hours"},
    {"Já existe um pedido de trabalho em feriado para hoje.",
     "本日の休日出勤申請はすでにあります。", "There is already a holiday work request for today."},
    {"Pedido enviado", "申請を送信しました", "Request sent"},
    {"Seu pedido de trabalho em feriado foi enviado ao gestor para aprovação.",
     "休日出勤の申請を上長に承認依頼しました。",
     "Your holiday work request was sent to your manager for approval."},
    {"Ponto", "勤怠", "Time clock"},
    {"Segunda-feira", "月曜日", "Monday"},
    {"Meu espelho", "自分の勤怠表", "My timesheet"},
    {"Saída pendente ontem", "昨日の退勤が未登録", "Clock-out missing yesterday"},
    {"Faltam 45 min de registro em {1}. Justifique ou peça correção.",
     "{1} の記録が45分不足しています。理由を入力するか修正を申請してください。",
     "45 min of records are missing on {1}. Explain or ask for a correction."},
    {"Pedir correção", "修正を申請", "Ask for a correction"},
    {"Férias aprovadas", "休暇が承認されました", "Vacation approved"},
    {"Você tem 3 dias de férias aprovados em abril.", "4月に3日間の休暇が承認されています。",
     "You have 3 days of vacation approved in April."},
    {"Ver pedido", "申請を見る", "See request"},
    {"Meus pedidos", "自分の申請", "My requests"},
    {"Este mês", "今月", "This month"},
    {"Agendados", "予定", "Scheduled"},
    {"Hora extra", "残業", "Overtime"},
    {"Aprovado", "承認済み", "Approved"},
    {"Correção", "修正", "Correction"},
    {"Pendente", "保留中", "Pending"},
    {"Férias", "休暇", "Vacation"},
    {"Trabalhado no mês", "今月の勤務時間", "Worked this month"},
    {"Atrasos", "遅刻", "Late arrivals"},
    {"Pendências", "未処理", "Pending items"},
    {"Férias restantes", "残りの休暇", "Vacation left"},
    {"12 dias", "12日", "12 days"},
    {"Você", "あなた", "You"},
    {"Meu dia", "今日の自分", "My day"},
    {"Horário da empresa", "会社の時刻", "Company time"},
    {"Escala", "シフト", "Schedule"},
    {"Horário de hoje", "今日の勤務時間", "Today's hours"},
    {"Intervalo de 60 min · 8 h de trabalho", "休憩60分 · 勤務8時間", "60 min break · 8 h of work"},
    {"Hora extra a partir de", "残業の開始", "Overtime from"},
    {"Regra", "ルール", "Rule"},
    {"Fábrica — turno A", "工場 — A勤", "Factory — shift A"},
    {"Tolerância de 5 min na entrada", "出勤時5分の猶予", "5 min tolerance at clock-in"},
    {"Registrar ponto", "打刻する", "Clock in or out"},
    {"Escolha entrada ou saída. O registro usa o horário da empresa.",
     "出勤か退勤を選んでください。記録には会社の時刻が使われます。",
     "Choose clock in or out. The record uses the company's time."},
    {"Atalhos", "ショートカット", "Shortcuts"},
    {"O que você precisa?", "何をしますか?", "What do you need?"},
    {"Espelho do mês", "今月の勤怠表", "Month's timesheet"},
    {"Dias e totais", "日ごとと合計", "Days and totals"},
    {"Histórico de pedidos", "申請履歴", "Request history"},
    {"Acompanhe seus pedidos", "申請の状況を確認", "Follow your requests"},
    {"Pedir férias", "休暇を申請", "Request vacation"},
    {"Confirmar registro", "登録の確認", "Confirm record"},
    {"Registrar a entrada agora?", "今すぐ出勤を登録しますか?", "Clock in now?"},
    {"Registrar a saída agora?", "今すぐ退勤を登録しますか?", "Clock out now?"},
    {"Você vai sair para o intervalo ou encerrar o dia?", "休憩に入りますか、それとも終業しますか?",
     "Are you going on a break or ending the day?"},
    {"Iniciar intervalo", "休憩を開始", "Start break"},
    {"Encerrar o dia", "終業する", "End the day"},
    {"Onde você está?", "どこにいますか?", "Where are you?"},
    {"Escolha o local de trabalho de hoje.", "今日の勤務場所を選んでください。",
     "Choose today's place of work."},
    {"Cancelar", "キャンセル", "Cancel"},
    {"Registrar", "登録", "Register"},
    {"Ponto da equipe", "チームの勤怠", "Team time clock"},
    {"Presença, escalas e registros de hoje", "今日の出勤・シフト・記録",
     "Today's presence, schedules and records"},
    {"Gráfico do mês", "今月のグラフ", "Month chart"},
    {"Presença no mês", "今月の出勤", "Presence this month"},
    {"Quiosque", "キオスク", "Kiosk"},
    {"Bater ponto", "打刻", "Clock in"},
    {"Hoje", "今日", "Today"},
    {"Controle de ponto", "勤怠管理", "Attendance control"},
    {"Acompanhe a equipe, corrija registros e ajuste as escalas.",
     "チームを見守り、記録を修正し、シフトを調整します。",
     "Follow the team, correct records and adjust schedules."},
    {"Controle de registros", "記録の管理", "Records control"},
    {"Relatório mensal", "月次レポート", "Monthly report"},
    {"Quiosque de ponto", "打刻キオスク", "Time clock kiosk"},
    {"Regras de escala", "シフトのルール", "Schedule rules"},
    {"Horas no mês", "今月の時間", "Hours this month"},
    {"limite 45 h por pessoa", "1人あたり上限45時間", "limit 45 h per person"},
    {"Presentes", "出勤", "Present"},
    {"Pedidos pendentes", "未処理の申請", "Pending requests"},
    {"para aprovar", "承認待ち", "to approve"},
    {"Banco de horas", "時間貯金", "Hour bank"},
    {"saldo da equipe", "チームの残高", "team balance"},
    {"Escala de hoje", "今日のシフト", "Today's schedule"},
    {"Quem trabalha hoje e de onde vem o horário", "今日の勤務者と勤務時間の出どころ",
     "Who works today and where their hours come from"},
    {"Regras", "ルール", "Rules"},
    {"Controle", "管理", "Control"},
    {"Horários de regra substituem a escala base do cadastro.",
     "ルールの勤務時間は登録の基本シフトより優先されます。",
     "Rule hours replace the registry's base schedule."},
    {"Ninguém escalado hoje.", "今日のシフトに入っている人はいません。",
     "Nobody is scheduled today."},
    {"Pessoa", "氏名", "Person"},
    {"Setor", "部署", "Department"},
    {"Identificação", "ID", "ID"},
    {"Origem", "出どころ", "Source"},
    {"Situação", "状況", "Status"},
    {"Produção", "製造", "Production"},
    {"Turno A", "A勤", "Shift A"},
    {"Tolerância 5 min", "猶予5分", "5 min tolerance"},
    {"Logística", "物流", "Logistics"},
    {"Base", "基本", "Base"},
    {"Qualidade", "品質", "Quality"},
    {"Folga", "休み", "Day off"},
    {"Descanso semanal", "週休", "Weekly rest"},
    {"Registros recentes", "最近の記録", "Recent records"},
    {"últimas 24 h", "過去24時間", "last 24 h"},
    {"Ver todos", "すべて見る", "See all"},
    {"Nenhum registro recente.", "最近の記録はありません。", "No recent records."},
    {"Marcas", "打刻", "Punches"},
    {"Trabalhado", "勤務", "Worked"},
    {"Registrado em casa", "自宅で登録", "Registered at home"},
    {"Entrada após a tolerância", "猶予後の出勤", "Clock-in after the tolerance"},
    {"Resumo de hoje", "今日のまとめ", "Today's summary"},
    {"Atualizado agora", "たった今更新", "Updated just now"},
    {"ao vivo", "ライブ", "live"},
    {"Atrasados", "遅刻", "Late"},
    {"Ausentes", "欠勤", "Absent"},
    {"Perfil da Ana", "Ana のプロフィール", "Ana's profile"},
    {"Política de hora extra", "残業ポリシー", "Overtime policy"},
    {"45 h / mês", "45時間 / 月", "45 h / month"},
    {"Acima disso, pedido aprovado pelo gestor", "それを超える場合は上長の承認が必要",
     "Above that, a request approved by the manager"},
    {"Perfil de ponto", "勤怠プロフィール", "Time clock profile"},
    {"Hora extra a aprovar", "承認待ちの残業", "Overtime to approve"},
    {"Fábrica de Nagoya", "名古屋工場", "Nagoya factory"},
    {"Relatório do mês", "今月のレポート", "Month's report"},
    {"Abrir no navegador", "ブラウザーで開く", "Open in the browser"},
    {"Código", "コード", "Code"},
    {"Admissão", "入社日", "Hire date"},
    {"Cargo", "職種", "Position"},
    {"Operadora de máquinas", "機械オペレーター", "Machine operator"},
    {"Gestor", "上長", "Manager"},
    {"Crachá", "社員証", "Badge"},
    {"Vínculo", "雇用形態", "Employment"},
    {"Sem código", "コードなし", "No code"},
    {"Esta pessoa ainda não tem um código de ponto.", "この人にはまだ打刻コードがありません。",
     "This person has no time clock code yet."},
    {"Geral", "一般", "General"},
    {"Dados do cadastro de ponto.", "勤怠登録のデータ。", "Time clock registry data."},
    {"Local", "場所", "Place"},
    {"Jornada", "勤務形態", "Workday"},
    {"Horário", "勤務時間", "Hours"},
    {"Intervalo", "休憩", "Break"},
    {"Pessoal", "個人", "Personal"},
    {"Dados de RH.", "人事データ。", "HR data."},
    {"Nascimento", "生年月日", "Birth date"},
    {"Nacionalidade", "国籍", "Nationality"},
    {"Brasileira", "ブラジル", "Brazilian"},
    {"Documentos", "書類", "Documents"},
    {"Zairyu card", "在留カード", "Residence card"},
    {"Validade", "有効期限", "Valid until"},
    {"Pagamento", "給与", "Pay"},
    {"Pagamento e horas", "給与と時間", "Pay and hours"},
    {"Valores do mês corrente.", "今月の金額。", "This month's amounts."},
    {"Bruto", "総支給額", "Gross"},
    {"Líquido", "差引支給額", "Net"},
    {"Horas normais", "所定時間", "Regular hours"},
    {"Horas extras", "残業時間", "Overtime hours"},
    {"Mês", "月", "Month"},
    {"Descontos fixos", "固定控除", "Fixed deductions"},
    {"Dias", "日数", "Days"},
    {"Desde", "開始", "Since"},
    {"Tipo", "種類", "Type"},
    {"Valor", "金額", "Amount"},
    {"Hora", "時刻", "Time"},
    {"Sem dados.", "データがありません。", "No data."},
    {"Registros", "記録", "Records"},
    {"Registros de ponto do mês.", "今月の打刻記録。", "The month's time clock records."},
    {"Dia", "日", "Day"},
    {"Atraso", "遅刻", "Late"},
    {"Total", "合計", "Total"},
    {"Nenhum registro no mês.", "今月の記録はありません。", "No records this month."},
    {"Bom descanso. Intervalo desde {1}.", "ゆっくり休んでください。{1} から休憩中です。",
     "Enjoy your break. On break since {1}."},
    {"Bom trabalho! Entrada às {1}.", "お疲れさまです! {1} に出勤しました。",
     "Have a good day! Clocked in at {1}."},
    {"Intervalo encerrado às {1}.", "{1} に休憩を終了しました。", "Break ended at {1}."},
    {"Correção pendente em {1}", "{1} の修正が保留中", "Correction pending on {1}"},
    {"Em intervalo desde {1}", "{1} から休憩中", "On break since {1}"},
    {"Conta vinculada: {1}", "連携アカウント: {1}", "Linked account: {1}"},
    {"{1} além da escala", "シフト超過 {1}", "{1} beyond the schedule"},
    {"Atraso {1} min", "遅刻 {1} 分", "{1} min late"},
    {"{1} presentes", "出勤 {1} 名", "{1} present"},
    {"{1} atrasados", "遅刻 {1} 名", "{1} late"},
    {"{1} na equipe", "チーム {1} 名", "{1} in the team"},
    {"vencem em {1}", "{1} に期限", "expire in {1}"},
    {"{1} ausente", "欠勤 {1} 名", "{1} absent"},
    {"{1} pessoas", "{1} 名", "{1} people"},
    {"limite {1}", "上限 {1}", "limit {1}"},
    {"meta {1}", "目標 {1}", "target {1}"},
    {"{1} dias", "{1}日", "{1} days"},
    {"de {1}", "/ {1}", "of {1}"},
};

/// Answers `page` in the asked language.
void answerIn(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &page)
{
    // Pages are built in Portuguese and translated here, at the very end, with kAttendancePhrases.
    // A new text for these pages therefore needs its row in that table, with {1} where a value
    // goes.
    kSampleJson(exchange, status,
                QJsonDocument(
                    kSampleInLanguage(page, kSampleLangOf(exchange->request()), kAttendancePhrases))
                    .toJson(QJsonDocument::Compact));
}

// Steps of the demo day.
enum Step { Before = 0, Working = 1, OnBreak = 2, Back = 3, Done = 4 };

// The demo user's day is the company's (sample_company.h): planned up to the company's time,
// or as she punched it here.
int stepOf(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &)
{
    // The day is worked out anew on each call, so a step read before a punch does not change with
    // it. punch() relies on that when it picks its answer.
    const KSampleWorkDay day = kSampleDemoDay(server);
    switch (day.state) {
    case KSampleClockState::Before:
        return Before;
    case KSampleClockState::Working:
        // The company's day has one Working state for both halves of the day; a valid end of the
        // break tells them apart. With a break from 12:00 to 13:00, the morning is Working and the
        // afternoon is Back.
        return day.breakEnd.isValid() ? Back : Working;
    case KSampleClockState::OnBreak:
        return OnBreak;
    case KSampleClockState::Done:
        return Done;
    }
    // Reached only with a state outside the four above, which then counts as a day not yet
    // started.
    return Before;
}

QVariantMap dayOf(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &)
{
    // The times of the day as texts for the page. Only the start of the break is given, as that is
    // what the break alert shows.
    const KSampleWorkDay day = kSampleDemoDay(server);
    // A punch not made yet is an invalid QTime and becomes an empty text.
    const auto hm = [](QTime t) {
        return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
    };
    return {{QStringLiteral("in"), hm(day.in)},
            {QStringLiteral("break"), hm(day.breakStart)},
            {QStringLiteral("out"), hm(day.out)}};
}

QString companyNow(KSampleServer &server)
{
    return kSampleCompanyNow(server).toString(QStringLiteral("HH:mm"));
}

// One punch button of the panel. The state text and the enabled flag are separate arguments, so
// callers must derive both from the same step.
QJsonObject tile(const QString &label, const QString &hint, const QString &state, bool enabled)
{
    return {{"enabled", enabled}, {"label", label}, {"hint", hint}, {"state", state}};
}

// Starts from the stored page and lays the day's state over it section by section: profile, panel,
// alerts, hero and shortcuts. Sections of the file that are not touched here go out as they are,
// apart from the translation.
void clockPage(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // Read again for each request, so a change to the file shows without a restart.
    QFile file(server.dataDir() + QStringLiteral("/attendance/clock.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 500, R"({"message":"no clock page"})");
        return;
    }
    QJsonObject page = QJsonDocument::fromJson(file.readAll()).object();
    // The step decides texts and buttons, the day gives the times; both come from the same company
    // day.
    const int step = stepOf(server, exchange);
    const QVariantMap day = dayOf(server, exchange);
    // Qt hands out JSON objects and arrays by value, so each section is taken out, changed and put
    // back. Without the final insert the change would be lost.
    QJsonObject profile = page.value("profile").toObject();
    // Seconds since 1970 in UTC, taken from the server's clock and not from the machine's
    // directly.
    profile.insert("server_epoch", server.now().toSecsSinceEpoch());
    page.insert("profile", profile);
    QJsonObject panel = page.value("panel").toObject();
    // Indexed by Step, so the order and number of the texts must follow the enum. Working and Back
    // share a text: the page does not tell the two halves of the day apart here.
    static const char *kStatus[] = {"Fora do expediente", "Trabalhando", "Em intervalo",
                                    "Trabalhando", "Dia encerrado"};
    // fromLatin1 is enough because the four different texts are plain ASCII; one with an accent
    // would have to be read as UTF-8.
    panel.insert("status", QString::fromLatin1(kStatus[step]));
    // Empty until the punch exists, so before the workday both times are empty texts.
    panel.insert("in_time", day.value("in").toString());
    panel.insert("out_time", day.value("out").toString());
    // Open only before the first punch. The return from a break is not offered on this tile but by
    // the alert added further down.
    panel.insert("in", tile("Entrada", "Início do expediente",
                            step == Before ? "Disponível" : "Registrada", step == Before));
    // Open in both halves of the workday and closed during the break, as punch() refuses an "out"
    // there: the return has to come first.
    panel.insert("out", tile("Saída", "Intervalo ou fim do dia",
                             step == Working || step == Back ? "Disponível" : "Indisponível",
                             step == Working || step == Back));
    if (step == Done)
        panel.insert("error", "Você já encerrou o dia. Até amanhã!");
    // Only before the break: after it the step is Back, and the reminder is gone.
    if (step == Working)
        panel.insert("warnings", QJsonArray{"Lembre-se do intervalo de 60 min."});
    page.insert("panel", panel);
    // The missing clock-out the page warns of is yesterday's.
    const QDate yesterday = kSampleCompanyToday(server).addDays(-1);
    QJsonArray alerts = page.value("alerts").toArray();
    // The file's text carries the fixed date 16/03, which becomes yesterday's: on 30 December it
    // reads 29/12. This happens before the translation, where the date fills the {1} of the
    // phrase. Each alert is a copy, hence the replace() at the end of the loop.
    for (qsizetype i = 0; i < alerts.size(); ++i) {
        QJsonObject alert = alerts.at(i).toObject();
        alert.insert("body",
                     alert.value("body").toString().replace(
                         QStringLiteral("16/03"), yesterday.toString(QStringLiteral("dd/MM"))));
        alerts.replace(i, alert);
    }
    page.insert("alerts", alerts);
    QJsonObject hero = page.value("hero").toObject();
    hero.insert("status", QString::fromLatin1(kStatus[step]));
    // The company's weekday in the asked language; the card's Japanese reading only on a
    // Japanese screen.
    const KSampleLang lang = kSampleLangOf(exchange->request());
    // Any language other than Japanese and English gets the Portuguese names, the language the
    // pages are written in.
    const QLocale locale = lang == KSampleLang::Ja ? QLocale(QLocale::Japanese, QLocale::Japan)
                           : lang == KSampleLang::En
                               ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale(QLocale::Portuguese, QLocale::Brazil);
    QString weekday = locale.dayName(kSampleCompanyToday(server).dayOfWeek(), QLocale::LongFormat);
    // The Portuguese locale gives "segunda-feira" in small letters, shown as "Segunda-feira". The
    // check keeps the index off an empty text.
    if (!weekday.isEmpty())
        weekday[0] = weekday[0].toUpper();
    hero.insert("sub", weekday);
    if (lang != KSampleLang::Ja)
        hero.remove("kana");
    page.insert("hero", hero);
    QJsonObject shortcuts = page.value("shortcuts").toObject();
    QJsonArray items = shortcuts.value("items").toArray();
    const QDate today = kSampleCompanyToday(server);
    // Goes after the shortcuts of the file. The link is built on the host the request came in on,
    // so each workspace is sent to its own report, with the company's date as yyyy-MM-dd.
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
        // Read back from the page, so the dates corrected above are kept. This inner array hides
        // the outer one of the same name, and it too has to be inserted again.
        QJsonArray alerts = page.value("alerts").toArray();
        // Put first, ahead of the file's alerts. Its action carries "interval_return", the same
        // word punch() accepts during a break. The title must keep the form "Em intervalo desde
        // {1}" to match its phrase.
        alerts.prepend(
            QJsonObject{{"tone", "interval"},
                        {"icon", "fa-solid fa-mug-hot"},
                        {"title", "Em intervalo desde " + day.value("break").toString()},
                        {"body", "Quando voltar, registre o retorno do intervalo."},
                        {"cta", "Voltar do intervalo"},
                        {"action", QJsonObject{{"route", "punch"}, {"punch", "interval_return"}}}});
        page.insert("alerts", alerts);
    }
    // Last step, as the translation has to see all the texts added above.
    answerIn(exchange, 200, page);
}

// Makes up the month from the calendar alone: the working days from the 1st up to yesterday. The
// same date gives the same days each time, and on the 1st the list is empty.
QJsonArray monthDays(QDate today)
{
    QJsonArray days;
    for (QDate d(today.year(), today.month(), 1); d < today; d = d.addDays(1)) {
        // Qt counts Monday as 1, so 6 and 7 are the weekend.
        if (d.dayOfWeek() > 5)
            continue;
        // Late on the 7th, 14th, 21st and 28th.
        const int late = d.day() % 7 == 0 ? 12 : 0;
        // Overtime on the days divisible by five. No day of a month is divisible by both five and
        // seven, so a day is never late and long at once.
        const int overtime = d.day() % 5 == 0 ? 45 : 0;
        // 08:12 agrees with the 12 late minutes when counted from 08:00; a change to one of them
        // needs the other.
        const QTime in = late ? QTime(8, 12) : QTime(7, 58);
        // 17:45 likewise stands for 45 minutes past 17:00.
        const QTime out = overtime ? QTime(17, 45) : QTime(17, 2);
        // The 60 taken off is the break. A plain day from 07:58 to 17:02 is 544 minutes, so 484
        // worked; a late one gives 470 and one with overtime 527. The 10th, the day of the fair,
        // is also an overtime day.
        days.append(QJsonObject{{"date", d.toString(Qt::ISODate)},
                                {"in_time", in.toString(QStringLiteral("HH:mm"))},
                                {"out_time", out.toString(QStringLiteral("HH:mm"))},
                                {"worked_minutes", in.secsTo(out) / 60 - 60},
                                {"late_minutes", late},
                                {"overtime_minutes", overtime},
                                {"event_note", d.day() == 10 ? "Feira de Nagoya" : ""},
                                {"event_day", d.day() == 10}});
    }
    return days;
}

// Tells what the next punch is and sums up the month. The action names and conditions mirror the
// rules in punch(), so the two have to be changed together.
void attendancePage(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const int step = stepOf(server, exchange);
    const QDate today = kSampleCompanyToday(server);
    const QJsonArray days = monthDays(today);
    int worked = 0, late = 0, overtime = 0;
    // The totals are added up from the very days that are sent, so they agree with the list. Today
    // is in neither.
    for (const QJsonValue &d : days) {
        worked += d[QStringLiteral("worked_minutes")].toInt();
        late += d[QStringLiteral("late_minutes")].toInt();
        overtime += d[QStringLiteral("overtime_minutes")].toInt();
    }
    // A break can be started only in the Working step, so after the return interval_eligible is
    // false and there is no second one. Before leads to "in", OnBreak to "interval_return", and
    // the remaining steps share "out". The travel amount is a fixed sample value, not part of the
    // sums.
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
    answerIn(exchange, 200, page);
}

// Handled apart from the punches: it neither reads nor changes the step of the day.
void holidayWork(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // The company's date is part of the key, so the next day starts with a new key and a request
    // is possible again.
    const QString key = QStringLiteral("attendance.holiday_work.") +
                        kSampleCompanyToday(server).toString(Qt::ISODate);
    // Only the presence of the key counts, not the value stored under it.
    if (server.state().contains(key)) {
        // A repeated request is refused with status 409, unlike a punch out of order, which
        // punch() answers with 200 and "ok" false.
        answerIn(exchange, 409,
                 {{"ok", false},
                  {"error", "already_requested"},
                  {"message", "Já existe um pedido de trabalho em feriado para hoje."}});
        return;
    }
    server.state().insert(key, true);
    answerIn(exchange, 200,
             {{"ok", true},
              {"success_title", "Pedido enviado"},
              {"success_body",
               "Seu pedido de trabalho em feriado foi enviado ao gestor para aprovação."}});
}

// Checks the action against the current step, records it, then words the answer by the step the
// day was in before the punch.
void punch(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // A body that is not valid JSON gives an empty action, which fits no step and is refused like
    // any other punch out of order.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value(QStringLiteral("action")).toString();
    // Comes before the step is looked at, so the request can be made at any time of the day.
    if (action == QLatin1String("create_holiday_work_request")) {
        holidayWork(server, exchange);
        return;
    }
    // Must be read before kSampleDemoPunch: the answers below depend on the step she came from,
    // which the punch itself changes.
    const int step = stepOf(server, exchange);
    const QString now = companyNow(server);
    const QString today = kSampleCompanyToday(server).toString(Qt::ISODate);
    QJsonObject answer{{"ok", true}, {"action", action}, {"event_date", today}};
    // The whole order of the day: in, then interval_out, then the return, then out, with the break
    // optional as "out" is also allowed in Working. During a break a plain "in" counts as the
    // return. In the Done step nothing is allowed.
    const bool allowed =
        (action == QLatin1String("in") && step == Before) ||
        (action == QLatin1String("interval_out") && step == Working) ||
        ((action == QLatin1String("interval_return") || action == QLatin1String("in")) &&
         step == OnBreak) ||
        (action == QLatin1String("out") && (step == Working || step == Back));
    // The punch is recorded only when the order is right, since || stops at the first true. It can
    // still be turned down by kSampleDemoPunch, with the same answer. The status stays 200, so a
    // client has to look at "ok".
    if (!allowed || !kSampleDemoPunch(server, action)) {
        answerIn(exchange, 200, {{"ok", false}, {"error", "Fora do horário"}});
        return;
    }
    // The step is needed as well, because "in" also arrives from a break, where it must get the
    // answer for a return.
    if (action == QLatin1String("in") && step == Before) {
        answer.insert("success_title", "Entrada registrada");
        // Glued together so that it matches the phrase "Bom trabalho! Entrada às {1}."; a change
        // of wording here needs the same change in the table.
        answer.insert("success_body", "Bom trabalho! Entrada às " + now + ".");
    } else if (action == QLatin1String("interval_out")) {
        answer.insert("success_title", "Intervalo iniciado");
        answer.insert("success_body", "Bom descanso. Intervalo desde " + now + ".");
    } else if (step == OnBreak) {
        // Reached with either "interval_return" or "in", as both end the break.
        answer.insert("success_title", "Retorno registrado");
        answer.insert("success_body", "Intervalo encerrado às " + now + ".");
        answer.insert("success_variant", "interval");
    } else {
        // What she worked beyond the eight-hour day, as the company's clock counts it.
        const int beyond = std::max(0, kSampleDemoDay(server).workedMinutes - 480);
        // Only "out" is left at this point. The day was read again just above, after the punch, so
        // its worked minutes belong to the ended day.
        answer.insert("success_title", "Saída registrada");
        // 527 minutes worked are 47 beyond the 480, which gives the text with the number; 480 or
        // fewer give the plain goodbye and no follow-up.
        if (beyond > 0) {
            answer.insert("success_body", QStringLiteral("Até amanhã! Hoje você passou %1 min do "
                                                         "horário.")
                                              .arg(beyond));
            // Describes the question that follows the clock-out, with the same minutes as the text
            // above it.
            answer.insert("modal_flow", QJsonObject{{"type", "overtime_request"},
                                                    {"minutes", beyond},
                                                    {"confirm_label", "Pedir hora extra"},
                                                    {"cancel_label", "Agora não"}});
        } else {
            answer.insert("success_body", "Até amanhã!");
        }
    }
    answerIn(exchange, 200, answer);
}

/// `page` (a profile in the asked language) with the demo user's one role and department as the
/// company has them: the identity's role, the profile's first chip and the general tab's
/// department.
QJsonObject withHerOneRole(QJsonObject page, KSampleLang lang)
{
    // The role and department are asked for in the page's language, so this has to run on a page
    // already translated.
    const KSamplePerson &her = kSampleDemoPerson();
    QJsonObject identity = page.value(QStringLiteral("identity")).toObject();
    QJsonArray items = identity.value(QStringLiteral("items")).toArray();
    // The role is the third fact of the identity. A shorter list is left as it is, since at(2)
    // needs at least three entries.
    if (items.size() > 2) {
        QJsonObject role = items.at(2).toObject();
        role.insert(QStringLiteral("value"), kSampleRoleOf(her, lang));
        items.replace(2, role);
    }
    // Put back whether or not anything was replaced; a page without an identity would gain one
    // with an empty list.
    identity.insert(QStringLiteral("items"), items);
    page.insert(QStringLiteral("identity"), identity);
    QJsonArray chips = page.value(QStringLiteral("chips")).toArray();
    // An empty list has no first chip to rename, and none is added.
    if (!chips.isEmpty()) {
        QJsonObject department = chips.at(0).toObject();
        department.insert(QStringLiteral("label"), kSampleDepartmentOf(her, lang));
        chips.replace(0, department);
    }
    page.insert(QStringLiteral("chips"), chips);
    // The department sits three levels down, in tabs, info and items. Each level is a copy, so
    // they are written back from the inside out at the end.
    QJsonObject tabs = page.value(QStringLiteral("tabs")).toObject();
    QJsonObject info = tabs.value(QStringLiteral("info")).toObject();
    QJsonArray facts = info.value(QStringLiteral("items")).toArray();
    // The general tab opens with the department, so only its first fact is changed.
    if (!facts.isEmpty()) {
        QJsonObject department = facts.at(0).toObject();
        department.insert(QStringLiteral("value"), kSampleDepartmentOf(her, lang));
        facts.replace(0, department);
    }
    info.insert(QStringLiteral("items"), facts);
    tabs.insert(QStringLiteral("info"), info);
    page.insert(QStringLiteral("tabs"), tabs);
    return page;
}

/// A data file of the folder with "{host}" replaced by the workspace host that asked.
void hostedPage(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                const QString &name)
{
    // The name is appended to the folder as it is; both routes below pass a fixed one, not text
    // from the request.
    QFile file(server.dataDir() + QStringLiteral("/attendance/") + name);
    // The answer for a file that cannot be opened is sent as it is, without a translation.
    if (!file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return;
    }
    QByteArray page = file.readAll();
    // Done on the raw bytes before parsing, so the mark is replaced wherever it stands, however
    // deep in the JSON, without walking through the objects.
    page.replace("{host}", exchange->request().host().toUtf8());
    // Pages other than the profile need nothing after the translation and leave through answerIn.
    if (name != u"profile_page.json") {
        answerIn(exchange, 200, QJsonDocument::fromJson(page).object());
        return;
    }
    // The language is needed twice here, for the translation and for the role and department.
    const KSampleLang lang = kSampleLangOf(exchange->request());
    // Translated first, then given her role and department, which come in the right language
    // already.
    const QJsonObject told =
        kSampleInLanguage(QJsonDocument::fromJson(page).object(), lang, kAttendancePhrases);
    // Sent directly and not through answerIn, which would run the translation a second time over
    // finished texts.
    kSampleJson(exchange, 200,
                QJsonDocument(withHerOneRole(told, lang)).toJson(QJsonDocument::Compact));
}

// The two page routes share hostedPage and differ only in the file name, so a small lambda
// supplies it.
const KSampleRoute kHubPage("GET", "/api/mobile/brisel/v1/attendance_hub_page.php",
                            [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                hostedPage(server, e, QStringLiteral("hub_page.json"));
                            });
const KSampleRoute kProfilePage("GET", "/api/mobile/brisel/v1/attendance_profile_page.php",
                                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                    hostedPage(server, e, QStringLiteral("profile_page.json"));
                                });
// clockPage, attendancePage and punch already take the server and the exchange, so they are given
// to their routes as they are.
const KSampleRoute kClockPage("GET", "/api/mobile/brisel/v1/clock.php", clockPage);
const KSampleRoute kAttendancePage("GET", "/api/mobile/brisel/v1/attendance.php", attendancePage);
// Same path as the attendance page; the method alone tells reading the page from making a punch.
const KSampleRoute kPunch("POST", "/api/mobile/brisel/v1/attendance.php", punch);

} // namespace
