// The home page of the demo user:
//   GET dashboard.php   data/api/mobile/brisel/v1/dashboard.php.json with the company's day
//                       (sample_company.h): the greeting and date of the company's clock, her
//                       role and department, her clock state, and the clock-in banner only
//                       while she has not clocked in; the overtime to check is the month just
//                       closed. Texts in pt, ja or en by ui_lang.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

// Answers one request by taking a stored JSON page, turning its texts into the caller's language
// and laying the live values over it. The phrase table serves the fixed texts, one row giving the
// same text in Portuguese, Japanese and English; {1} marks a part that varies, such as a month or
// a time. The order matters: the month is written into the raw bytes first, the page is then
// translated, and the hero's values, already in the right language, go in last. The handler edits
// its own copy of the page and stores nothing.
const KSamplePhrase kHomePhrases[] = {
    {"Você ainda não bateu o ponto hoje", "本日はまだ打刻していません",
     "You have not clocked in today"},
    {"Toque para registrar a entrada do turno das 08:00.",
     "タップして 08:00 のシフトの出勤を登録します。", "Tap to clock in for the 08:00 shift."},
    {"Painel pessoal", "個人ダッシュボード", "Personal dashboard"},
    {"Você tem 6 itens urgentes e 3 reuniões hoje.",
     "本日は至急の項目が 6 件、会議が 3 件あります。",
     "You have 6 urgent items and 3 meetings today."},
    {"Ponto", "勤怠", "Time clock"},
    {"Tarefas", "タスク", "Tasks"},
    {"Agenda", "予定", "Calendar"},
    {"Relatos", "報告", "Reports"},
    {"Chamados abertos", "未対応のチケット", "Open tickets"},
    {"Horas no mês", "今月の勤務時間", "Hours this month"},
    {"Atrasos", "遅刻", "Late arrivals"},
    {"Eventos hoje", "本日の予定", "Events today"},
    {"Notificações", "通知", "Notifications"},
    {"Minhas tarefas", "マイタスク", "My tasks"},
    {"Relatos abertos", "未対応の報告", "Open reports"},
    {"PRIORIDADES", "優先事項", "PRIORITIES"},
    {"O que precisa de você", "あなたの対応が必要なこと", "What needs you"},
    {"Urgente", "至急", "Urgent"},
    {"Aprovar férias de Bruno Sato", "Bruno Sato の休暇を承認", "Approve Bruno Sato's leave"},
    {"Pedido de ausência · 3 dias", "休暇申請 · 3 日", "Leave request · 3 days"},
    {"Aprovação", "承認", "Approval"},
    {"Revisar desenho da peça 88", "部品 88 の図面を確認", "Review the drawing of part 88"},
    {"Ordem 42 · prazo hoje", "指示 42 · 本日期限", "Order 42 · due today"},
    {"Hoje", "今日", "Today"},
    {"Relato de segurança sem resposta", "未回答の安全報告", "Safety report without an answer"},
    {"Linha 2 · aberto há 2 dias", "ライン 2 · 2 日前から未対応", "Line 2 · open for 2 days"},
    {"Estoque baixo de parafusos M8", "M8 ボルトの在庫不足", "Low stock of M8 bolts"},
    {"Matéria-prima · 12 un.", "原材料 · 12 個", "Raw material · 12 pcs"},
    {"Conferir horas extras de {1}", "{1}の残業を確認", "Check {1} overtime"},
    {"Equipe de solda", "溶接チーム", "Welding team"},
    {"Assinar contrato de manutenção", "保守契約に署名", "Sign the maintenance contract"},
    {"Compras · vence amanhã", "購買 · 明日期限", "Purchasing · due tomorrow"},
    {"Responder cotação da Acme", "Acme の見積に回答", "Answer Acme's quotation"},
    {"Vendas · cliente aguardando", "営業 · 顧客が回答待ち", "Sales · customer waiting"},
    {"Nada urgente — tudo em dia!", "至急の項目はありません。すべて順調です!",
     "Nothing urgent — all up to date!"},
    {"Próximos", "今後の予定", "Coming up"},
    {"Preencher relatório diário", "日報を記入", "Fill in the daily report"},
    {"Produção · turno A", "製造 · A 勤", "Production · shift A"},
    {"Treinamento de empilhadeira", "フォークリフト講習", "Forklift training"},
    {"Quinta-feira, 14:00", "木曜日 14:00", "Thursday, 14:00"},
    {"Atualizar ficha da máquina 3", "3 号機の台帳を更新", "Update the record of machine 3"},
    {"Manutenção", "保守", "Maintenance"},
    {"Nenhuma pendência", "保留中の項目はありません", "Nothing pending"},
    {"Agenda de hoje", "本日の予定", "Today's calendar"},
    {"Reunião de produção", "製造会議", "Production meeting"},
    {"Visita do cliente Acme", "Acme 様ご来社", "Visit from customer Acme"},
    {"Auditoria interna (dia todo)", "内部監査(終日)", "Internal audit (all day)"},
    {"Nenhum evento hoje", "本日の予定はありません", "No events today"},
    {"Últimas notificações", "最新の通知", "Latest notifications"},
    {"Ver todas", "すべて表示", "See all"},
    {"Nova política de uniformes a partir de abril", "4 月からの新しい制服規定",
     "New uniform policy from April"},
    {"Bruno Sato comentou no relato #5", "Bruno Sato が報告 #5 にコメントしました",
     "Bruno Sato commented on report #5"},
    {"Sua solicitação de férias foi aprovada", "休暇申請が承認されました",
     "Your leave request was approved"},
    {"Tarefa 'Revisar desenho da peça 88' atribuída a você",
     "タスク「部品 88 の図面を確認」があなたに割り当てられました",
     "Task 'Review the drawing of part 88' assigned to you"},
    {"Manutenção preventiva agendada para sexta", "金曜日に予防保全を予定",
     "Preventive maintenance booked for Friday"},
    {"Reunião geral na segunda às 8h", "月曜 8 時に全体会議", "All-hands meeting on Monday at 8"},
    {"Inventário mensal começa amanhã", "月次棚卸は明日から", "Monthly stocktake starts tomorrow"},
    {"Sem notificações", "通知はありません", "No notifications"},
    {"Aprovações pendentes", "承認待ち", "Pending approvals"},
    {"Pedidos da sua equipe aguardando decisão", "判断待ちのチームの申請",
     "Your team's requests awaiting a decision"},
    {"Férias de Bruno Sato", "Bruno Sato の休暇", "Bruno Sato's leave"},
    {"3 dias · 22 a 24 de dezembro", "3 日 · 12 月 22 日〜24 日", "3 days · 22 to 24 December"},
    {"Ausência", "休暇", "Absence"},
    {"Hora extra de Carla Mendes", "Carla Mendes の残業", "Carla Mendes's overtime"},
    {"2h30 · sábado", "2 時間 30 分 · 土曜日", "2h30 · Saturday"},
    {"Correção de ponto de Diego Lima", "Diego Lima の打刻修正", "Diego Lima's clock correction"},
    {"Saída esquecida ontem", "昨日の退勤打刻忘れ", "Forgot to clock out yesterday"},
    {"DEPARTAMENTOS", "部門", "DEPARTMENTS"},
    {"Situação das áreas", "各部門の状況", "How the departments stand"},
    {"Atualizado às {1}", "{1} 更新", "Updated at {1}"},
    {"Tudo em dia", "すべて順調", "All up to date"},
    {"Nenhum departamento", "部門はありません", "No departments"},
    {"Produção", "製造", "Production"},
    {"Fábrica 1", "第1工場", "Factory 1"},
    {"ordens atrasadas", "遅延中の指示", "late orders"},
    {"Em andamento", "進行中", "In progress"},
    {"Paradas", "停止中", "Stopped"},
    {"Concluídas hoje", "本日完了", "Done today"},
    {"Eficiência", "効率", "Efficiency"},
    {"7 dias", "7 日間", "7 days"},
    {"Ordem 42 — suporte soldado", "指示 42 — 溶接ブラケット", "Order 42 — welded bracket"},
    {"Atraso de 2 dias", "2 日遅れ", "2 days late"},
    {"Atrasada", "遅延", "Late"},
    {"Ordem 57 — chapa cortada", "指示 57 — 切断板", "Order 57 — cut sheet"},
    {"Aguardando material", "材料待ち", "Waiting for material"},
    {"Material", "材料", "Material"},
    {"Meta semanal: 40 ordens", "週目標: 40 件", "Weekly target: 40 orders"},
    {"Qualidade", "品質", "Quality"},
    {"Inspeção", "検査", "Inspection"},
    {"não conformidades", "不適合", "nonconformities"},
    {"Inspeções", "検査", "Inspections"},
    {"Pendentes", "保留中", "Pending"},
    {"Semana", "今週", "Week"},
    {"Estoque", "在庫", "Stock"},
    {"Almoxarifado", "資材倉庫", "Storeroom"},
    {"itens", "品目", "items"},
    {"Baixo", "不足", "Low"},
    {"Zerado", "在庫切れ", "Out of stock"},
    {"Entradas", "入庫", "Receipts"},
    {"Parafusos M8", "M8 ボルト", "M8 bolts"},
    {"12 un. · mínimo 50", "12 個 · 最低 50", "12 pcs · minimum 50"},
    {"Chapa 2 mm", "2 mm 板", "2 mm sheet"},
    {"EMPRESA", "会社", "COMPANY"},
    {"Atalhos da empresa", "会社のショートカット", "Company shortcuts"},
    {"Calendário", "カレンダー", "Calendar"},
    {"Comunicados", "お知らせ", "Announcements"},
    {"Contatos", "連絡先", "Contacts"},
    {"Manual do colaborador", "社員ハンドブック", "Employee handbook"},
    {"Meus relatos", "自分の報告", "My reports"},
};

// Values the client keys on or links to stay as written.
const QStringList kHomeKeep = {QStringLiteral("key"),  QStringLiteral("route"),
                               QStringLiteral("url"),  QStringLiteral("web_url"),
                               QStringLiteral("kind"), QStringLiteral("clock_state")};

// The lambda captures nothing: the server and the exchange come with each call, and besides them
// it reads the two tables above. Those are defined earlier in the same translation unit, so they
// are initialised before the route; keep them above it.
const KSampleRoute kDashboard(
    "GET", "/api/mobile/brisel/v1/dashboard.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // The shared_ptr parameter keeps the exchange, and with it the request, alive until the
        // handler returns.
        const KLocalHttpRequest &request = exchange->request();
        const QByteArray file = server.dataFile(request.host(), request.path);
        // Only a null array counts as a missing page. An empty but non-null one passes this test
        // and goes on to the parser, which makes an empty object of it.
        if (file.isNull()) {
            exchange->respondJson(404, R"({"error":"not_found"})");
            return;
        }
        // Read once and used for the month name, the phrases and the hero's texts, so that one
        // answer does not mix languages.
        const KSampleLang lang = kSampleLangOf(request);
        // The overtime to check is that of the month just closed.
        const QDate closed = kSampleCompanyToday(server).addMonths(-1);
        // Shares its bytes with file until replace changes them. The edit is made on the text,
        // before parsing, so the sentence is found wherever it stands in the page without walking
        // the JSON.
        QByteArray written = file;
        // With 10 January as today, closed falls in December: Portuguese gets "dezembro", Japanese
        // "12 月", English "December". addMonths may also clamp the day (31 March goes to the end
        // of February), which does no harm as only the month is read. The rest of the sentence
        // stays Portuguese here whatever the language, because the {1} row of the phrase table has
        // yet to match it; the month itself must already be in the target language. A file without
        // this exact text is left unchanged.
        written.replace(
            "Conferir horas extras de março",
            QStringLiteral("Conferir horas extras de %1")
                .arg(kSamplePick(
                    lang, QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(closed.month()),
                    QStringLiteral("%1 月").arg(closed.month()),
                    QLocale(QLocale::English).monthName(closed.month())))
                .toUtf8());
        // Has to run after the month is written and before the hero is filled. The values under
        // the kHomeKeep keys are left out of the translation, so a route or a key is not mistaken
        // for a text. Malformed JSON gives a null document and object() then an empty object, so
        // it raises no error here.
        QJsonObject page = kSampleInLanguageKeeping(QJsonDocument::fromJson(written).object(), lang,
                                                    kHomePhrases, kHomeKeep);
        // One reading of the day feeds the greeting, the date, the clock state and the banner, so
        // they agree within an answer even if the clock moves on meanwhile.
        const KSampleWorkDay day = kSampleDemoDay(server);
        const KSamplePerson &person = kSampleDemoPerson();
        // This is a copy, so the edits below reach the page only through the insert that puts it
        // back. Stored hero fields not named below stay as they are; a page without a hero gets a
        // new one, as toObject then gives an empty object.
        QJsonObject hero = page.value(QStringLiteral("hero")).toObject();
        // insert replaces a key that is already there, so the file's own values for these fields
        // never go out.
        hero.insert(QStringLiteral("greeting"), kSampleGreeting(day.now, lang));
        hero.insert(QStringLiteral("date"), kSampleLongDate(day.date, lang));
        hero.insert(QStringLiteral("role"), kSampleRoleOf(person, lang));
        hero.insert(QStringLiteral("department"), kSampleDepartmentOf(person, lang));
        // Takes no lang: the initials are the same in all three languages.
        hero.insert(QStringLiteral("initials"), QString::fromUtf8(person.initials));
        // The state goes out twice: as a key that does not depend on the language, for the client
        // to work with, and below as a label to show. Both come from the same day.
        hero.insert(QStringLiteral("clock_state"), day.stateKey());
        hero.insert(QStringLiteral("clock_state_label"), kSampleClockLabel(day, lang));
        // Writes the edited copy over the stored hero. The banner below works the other way round:
        // it comes from the file and is taken out in any state but Before; remove does nothing if
        // the key is absent.
        page.insert(QStringLiteral("hero"), hero);
        // The clock-in banner asks only while she has not clocked in.
        if (day.state != KSampleClockState::Before)
            page.remove(QStringLiteral("clock_banner"));
        // toJson writes UTF-8, so accents and Japanese texts go out as they are, not as escapes.
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace
