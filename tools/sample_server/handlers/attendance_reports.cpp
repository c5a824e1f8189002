// The demo user's month reports, computed for any month asked:
//   GET  time_report_page.php[?month=YYYY-MM]   punched against task time per working day
//                         (open, awaiting and accepted days; `next_month` empty at the
//                         current month), categories and texts
//   GET  time_report_page.php?action=export_csv&month=   the month as a BOM-led CSV file
//   GET  time_report_page.php?action=day&work_date=      the blocks recorded for a day
//   POST time_report_page.php {action:"justify", work_date, blocks}   records the blocks (kept
//                         per server run and host); a day justified short of its target is
//                         "partial"; unknown categories and more than 16 hours are refused
//   GET  attendance_report_page.php[?month&target&category]   the team list (two categories,
//                         eight people) or one person's days (weekend, holiday, late and
//                         overtime rows)
//   GET  summary.php?month=YYYY-MM   the personal summary with all three blocks
// Texts, labels and weekday names in pt, ja or en by ui_lang.
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kAttendanceReportPhrases[] = {
    {"Ponto", "勤怠", "Time clock"},
    {"Tarefas", "タスク", "Tasks"},
    {"Diferença", "差", "Difference"},
    {"A explicar", "要説明", "To explain"},
    {"Em análise", "確認中", "Under review"},
    {"Aceito", "承認済み", "Accepted"},
    {"Pendentes", "未処理", "Pending"},
    {"Aceitos", "承認済み", "Accepted"},
    {"Nenhum dia para mostrar.", "表示する日はありません。", "No days to show."},
    {"Justificar", "説明する", "Explain"},
    {"Justificado", "説明済み", "Explained"},
    {"A justificar", "説明が必要", "To be explained"},
    {"Categoria", "区分", "Category"},
    {"Duração", "時間", "Duration"},
    {"Observação", "メモ", "Note"},
    {"Adicionar bloco", "ブロックを追加", "Add block"},
    {"Enviar justificativa", "説明を送信", "Send explanation"},
    {"Justificativa enviada para análise.", "説明を確認に回しました。",
     "Explanation sent for review."},
    {"Justificativa enviada. Ainda faltam {m}.", "説明を送信しました。あと {m} 不足しています。",
     "Explanation sent. {m} still missing."},
    {"Escolha uma categoria da lista.", "一覧から区分を選んでください。",
     "Choose a category from the list."},
    {"Os blocos passam de 16 horas.", "ブロックが16時間を超えています。",
     "The blocks go over 16 hours."},
    {"Há blocos sobrepostos.", "重なっているブロックがあります。", "Some blocks overlap."},
    {"Reunião", "会議", "Meeting"},
    {"Treinamento", "研修", "Training"},
    {"Limpeza e 5S", "清掃と5S", "Cleaning and 5S"},
    {"Espera de material", "材料待ち", "Waiting for material"},
    {"Outro", "その他", "Other"},
    {"Justificado em blocos.", "ブロックで説明済み。", "Explained in blocks."},
    {"Treinamento de segurança no galpão 2.", "第2倉庫での安全研修。",
     "Safety training in shed 2."},
    {"Ponto × tarefas", "勤怠 × タスク", "Time clock × tasks"},
    {"Compare o tempo do ponto com o lançado nas tarefas e explique as diferenças.",
     "勤怠の時間とタスクに入力した時間を比べ、差を説明してください。",
     "Compare the clocked time with the time entered on tasks and explain the differences."},
    {"Trabalhado", "勤務", "Worked"},
    {"Extras", "残業", "Overtime"},
    {"Atraso", "遅刻", "Late"},
    {"Faltas", "欠勤", "Absences"},
    {"Intervalo", "休憩", "Break"},
    {"Deslocamento de evento", "イベントへの移動", "Event travel"},
    {"Feriado da empresa", "会社休日", "Company holiday"},
    {"Trabalho em folga", "休日出勤", "Work on a day off"},
    {"Trabalhando", "勤務中", "Working"},
    {"Hora extra", "残業", "Overtime"},
    {"Carga do caminhão para Nagoya.", "名古屋行きトラックの積み込み。",
     "Loading the truck for Nagoya."},
    {"Normal", "通常", "Normal"},
    {"Feira de Nagoya", "名古屋の展示会", "Nagoya fair"},
    {"Relatório mensal da equipe", "チームの月次レポート", "Team monthly report"},
    {"Efetivos", "正社員", "Staff"},
    {"Terceirizados", "外注", "Outsourced"},
    {"Relatório mensal", "月次レポート", "Monthly report"},
    {"Sem escala cadastrada para este mês: as faltas não são calculadas.",
     "今月のシフトが登録されていないため、欠勤は計算されません。",
     "No schedule registered for this month: absences are not worked out."},
    {"Suporte de motor — lote 12", "モーターブラケット — ロット 12", "Motor bracket — lot 12"},
    {"Painel lateral em aço inox", "ステンレスのサイドパネル", "Stainless steel side panel"},
    {"Eixo usinado para esteira", "コンベヤー用の加工シャフト", "Machined shaft for the conveyor"},
    {"Pessoa não encontrada.", "該当者が見つかりません。", "Person not found."},
};

/// Answers `page` in the asked language.
void answerIn(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &page)
{
    // The pages are built with the Portuguese texts, the first column of kAttendanceReportPhrases,
    // and turned into the asked language here, as the last step. A handler that adds a text to its
    // page needs a row for it in that table.
    kSampleJson(exchange, status,
                QJsonDocument(kSampleInLanguage(page, kSampleLangOf(exchange->request()),
                                                kAttendanceReportPhrases))
                    .toJson(QJsonDocument::Compact));
}

/// The locale of the asked language, for weekday names.
QLocale localeOf(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // Portuguese leaves the switch and shares the return at the end, so the function has a result
    // on every path and Portuguese is the fallback.
    switch (kSampleLangOf(exchange->request())) {
    case KSampleLang::Ja:
        return QLocale(QLocale::Japanese, QLocale::Japan);
    case KSampleLang::En:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case KSampleLang::Pt:
        break;
    }
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

// Writes minutes as hours and two-digit minutes: 495 gives "8:15" and 45 gives "0:45". Hours are
// neither padded nor cut at a day, so a month's total of 9000 gives "150:00". The count must not
// be negative, because the sign would show up in both parts.
QString hmText(int minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

/// The month asked ("YYYY-MM"), or the current one.
QDate monthOf(const QString &asked)
{
    // Static, so the pattern is compiled once and shared by all later requests.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = pattern.match(asked);
    // "Today" is the company's day from kSampleCompanyToday, not the clock of the machine the
    // server runs on. The loops over days below use the same source, so month limits and day
    // limits agree.
    const QDate today = kSampleCompanyToday();
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), 1);
        // Month 00 or 13 passes the pattern but makes an invalid date, and a later month starts
        // after today. Both fall through to the current month, as does text of another shape. The
        // result is therefore the first day of a month that has begun, which the loops starting at
        // `first` count on.
        if (d.isValid() && d <= today)
            return d;
    }
    return QDate(today.year(), today.month(), 1);
}

// The same form that monthOf reads, so a client can send prev_month or next_month back unchanged
// as ?month=.
QString monthKey(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM"));
}

/// The working days of a month up to yesterday.
QList<QDate> workDays(const QDate &first)
{
    // The walk ends at the month's last day or at yesterday, whichever comes first. On the first
    // day of the current month the list is empty, and the page and the CSV then have no day rows.
    QList<QDate> days;
    const QDate today = kSampleCompanyToday();
    for (QDate d = first; d.month() == first.month() && d < today; d = d.addDays(1)) {
        // Qt numbers the weekdays from Monday as 1 to Sunday as 7, so this keeps Monday to Friday.
        if (d.dayOfWeek() <= 5)
            days.append(d);
    }
    return days;
}

// Time report ----------------------------------------------------------------------------------

struct TrDay {
    // One day's figures. The three counts are in minutes, and trDay keeps gap equal to ponto minus
    // task.
    QDate date;
    int ponto = 0;
    int task = 0;
    int gap = 0;
};

// Works the figures out from the day of the month alone, with nothing stored or random. The page,
// the CSV and justify can each call it and get the same numbers for the same date. For the 10th:
// 480 + 1 * 15 = 495 minutes, gap kGaps[3] = 45, task 450.
TrDay trDay(const QDate &d)
{
    // Picked by the day of the month modulo 7, so the index stays within the seven entries.
    // Against the page's 60-minute limit, 95, 135, 75 and 180 need an explanation, while 20, 45
    // and 0 pass.
    static const int kGaps[] = {95, 20, 135, 45, 75, 0, 180};
    TrDay day{d, 480 + (d.day() % 3) * 15, 0, kGaps[d.day() % 7]};
    // Derived rather than chosen, so the three figures always add up. It cannot go below zero:
    // ponto is at least 480 and the largest gap is 180.
    day.task = day.ponto - day.gap;
    return day;
}

// The host keeps the blocks of different workspaces apart. The date goes in as text, so a reader
// finds the blocks only with the spelling they were stored under; timeReportPage looks them up as
// yyyy-MM-dd.
QString blocksKey(const std::shared_ptr<KLocalHttpExchange> &exchange, const QString &date)
{
    return QStringLiteral("timereport.") + exchange->request().host() + QLatin1Char('.') + date;
}

// A date with nothing stored gives empty bytes, which parse to no document and so to an empty
// array. Callers need no separate check for a day that was never justified.
QJsonArray storedBlocks(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &ex,
                        const QString &date)
{
    return QJsonDocument::fromJson(server.state().value(blocksKey(ex, date)).toByteArray()).array();
}

// The {m} in the `partial` text is left as it is here; the missing minutes travel separately, as
// `remaining` in justify's answer. The error keys `category` and `too_long` are the endings of the
// codes trx_err_category and trx_err_too_long that justify sends.
QJsonObject trLabels()
{
    return {{"ponto", "Ponto"},
            {"task", "Tarefas"},
            {"gap", "Diferença"},
            {"to_explain", "A explicar"},
            {"under_review", "Em análise"},
            {"accepted_hours", "Aceito"},
            {"pending", "Pendentes"},
            {"accepted", "Aceitos"},
            {"empty", "Nenhum dia para mostrar."},
            {"justify", "Justificar"},
            {"justified", "Justificado"},
            {"target", "A justificar"},
            {"category", "Categoria"},
            {"minutes", "Duração"},
            {"note", "Observação"},
            {"add", "Adicionar bloco"},
            {"save", "Enviar justificativa"},
            {"saved", "Justificativa enviada para análise."},
            {"partial", "Justificativa enviada. Ainda faltam {m}."},
            {"errors", QJsonObject{{"category", "Escolha uma categoria da lista."},
                                   {"too_long", "Os blocos passam de 16 horas."},
                                   {"overlap", "Há blocos sobrepostos."}}}};
}

// Used twice: the page offers this list and justify accepts only its keys, so a category added
// here is shown and allowed at once. Its label also needs a row in the phrase table.
QJsonArray trCategories()
{
    return {QJsonObject{{"key", "meeting"}, {"label", "Reunião"}, {"icon", "fas fa-users"}},
            QJsonObject{
                {"key", "training"}, {"label", "Treinamento"}, {"icon", "fas fa-graduation-cap"}},
            QJsonObject{{"key", "cleaning"}, {"label", "Limpeza e 5S"}, {"icon", "fas fa-broom"}},
            QJsonObject{{"key", "waiting"},
                        {"label", "Espera de material"},
                        {"icon", "fas fa-hourglass-half"}},
            QJsonObject{{"key", "other"}, {"label", "Outro"}, {"icon", "fas fa-ellipsis"}}};
}

// Builds each day from trDay, gives it one of four states by its gap, its stored blocks and its
// age, and adds up the totals on the way. Nothing is written to the server's state here.
void timeReportPage(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QDate first = monthOf(exchange->request().queryValue(QStringLiteral("month")));
    // An empty text does not match the pattern, so this is the first day of the current month. It
    // is compared with `first` below to decide whether there is a next month to offer.
    const QDate current = monthOf(QString());
    QJsonArray days;
    // ponto and task add up every listed day. The others grow only in the branch of their own
    // state: pending and accepted count days, while toExplain, review and acceptedMin count
    // minutes.
    int ponto = 0, task = 0, toExplain = 0, review = 0, acceptedMin = 0, pending = 0, accepted = 0;
    const QList<QDate> dates = workDays(first);
    // workDays lists the oldest day first; walking it backwards puts the newest day at the top of
    // the page.
    for (auto it = dates.crbegin(); it != dates.crend(); ++it) {
        const TrDay d = trDay(*it);
        ponto += d.ponto;
        task += d.task;
        const QString date = d.date.toString(Qt::ISODate);
        // Times go out twice, as text for display and as minutes for reckoning. The weekday name
        // comes from the locale, because the phrase table has no weekday names.
        QJsonObject day{
            {"day", date},
            {"label", d.date.toString(QStringLiteral("dd/MM")) + QStringLiteral(" (") +
                          localeOf(exchange).dayName(d.date.dayOfWeek(), QLocale::ShortFormat) +
                          QLatin1Char(')')},
            {"ponto", hmText(d.ponto)},
            {"task", hmText(d.task)},
            {"gap", hmText(d.gap)},
            {"gap_min", d.gap},
            {"target", hmText(d.gap)},
            {"target_min", d.gap}};
        const QJsonArray blocks = storedBlocks(server, exchange, date);
        int justified = 0;
        QStringList notes;
        for (const QJsonValue &b : blocks) {
            // A block whose minutes are missing or not a number counts as 0.
            justified += b[QStringLiteral("minutes")].toInt();
            if (!b[QStringLiteral("note")].toString().isEmpty())
                notes.append(b[QStringLiteral("note")].toString());
        }
        // Counted back from the company's today: a day 46 days ago is old, one 45 days ago is not
        // yet.
        const bool old = d.date.daysTo(kSampleCompanyToday()) > 45;
        // The order of the tests matters. A gap of up to 60 minutes is fine whatever was stored
        // for it, so 60 passes and 75 does not. Stored blocks come before age, so a day of an old
        // month that has just been justified shows as under review and not as accepted.
        if (d.gap <= 60) {
            day.insert("status", "ok");
            day.insert("status_label", "OK");
            day.insert("status_icon", "fas fa-check");
            day.insert("status_color", "#475569");
        } else if (!blocks.isEmpty()) {
            // Adds the minutes explained, not the gap. With 60 minutes of blocks on a gap of 95,
            // the total under review grows by 60 and the other 35 are not added to toExplain.
            review += justified;
            day.insert("status", "await");
            day.insert("status_label", "Em análise");
            day.insert("status_icon", "fas fa-hourglass-half");
            day.insert("status_color", "#1E5DC8");
            // A day under review stays open to a new explanation; justify then replaces the blocks
            // stored before.
            day.insert("can_justify", true);
            day.insert("justified_min", justified);
            day.insert("just", notes.isEmpty() ? QStringLiteral("Justificado em blocos.")
                                               : notes.join(QStringLiteral(" · ")));
        } else if (old) {
            // Here the whole gap counts as accepted. The day carries no can_justify, unlike the
            // days under review and the open ones.
            ++accepted;
            acceptedMin += d.gap;
            day.insert("status", "accepted");
            day.insert("status_label", "Aceito");
            day.insert("status_icon", "fas fa-circle-check");
            day.insert("status_color", "#16A34A");
            day.insert("accepted_by", "Sato Kenji");
            day.insert("just", "Treinamento de segurança no galpão 2.");
        } else {
            // Only days that nobody has explained come here, so these two totals shrink as soon as
            // justify stores blocks for one of them.
            ++pending;
            toExplain += d.gap;
            day.insert("status", "open");
            day.insert("status_label", "A explicar");
            day.insert("status_icon", "fas fa-triangle-exclamation");
            day.insert("status_color", "#D97706");
            day.insert("can_justify", true);
            day.insert("justified_min", 0);
        }
        days.append(day);
    }
    // The link is always built with https on the host the request named, however the request
    // itself arrived.
    const QString base = QStringLiteral("https://") + exchange->request().host();
    // threshold_min repeats the 60 that the day test above uses, and the two must change together
    // or the client is told another limit than the one applied. The total gap is ponto minus task
    // over all days, so it also holds the small gaps that need no explanation and can exceed
    // to_explain.
    QJsonObject page{
        {"title", "Ponto × tarefas"},
        {"subtitle",
         "Compare o tempo do ponto com o lançado nas tarefas e explique as diferenças."},
        {"month", monthKey(first)},
        {"prev_month", monthKey(first.addMonths(-1))},
        {"next_month", first < current ? monthKey(first.addMonths(1)) : QString()},
        {"web_url", base + QStringLiteral("/modules/tasks/time_report?month=") + monthKey(first)},
        {"csv_export", true},
        {"threshold_min", 60},
        {"categories", trCategories()},
        {"labels", trLabels()},
        {"totals", QJsonObject{{"ponto", hmText(ponto)},
                               {"task", hmText(task)},
                               {"gap", hmText(ponto - task)},
                               {"to_explain", hmText(toExplain)},
                               {"under_review", hmText(review)},
                               {"accepted_hours", hmText(acceptedMin)},
                               {"pending", pending},
                               {"accepted", accepted}}},
        {"days", days}};
    answerIn(exchange, 200, page);
}

// Answers the file directly and not through answerIn, so the heading row stays in Portuguese
// whatever ui_lang asks for. The figures are the same as on the page, since both come from trDay.
void timeReportCsv(const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QDate first = monthOf(exchange->request().queryValue(QStringLiteral("month")));
    // The UTF-8 byte order mark must be the very first bytes. Spreadsheet programs use it to
    // recognise the encoding; without it some would garble the ç in the heading.
    QByteArray csv("\xEF\xBB\xBF");
    csv += "Data,Ponto,Tarefas,Diferença\r\n";
    // Oldest day first, the reverse of the page's order.
    for (const QDate &d : workDays(first)) {
        const TrDay day = trDay(d);
        // The fields are an ISO date and three H:MM texts, none of which can hold a comma or a
        // quote, so they are joined without quoting. The 10th gives its date followed by
        // 8:15,7:30,0:45.
        csv += d.toString(Qt::ISODate).toUtf8() + ',' + hmText(day.ponto).toUtf8() + ',' +
               hmText(day.task).toUtf8() + ',' + hmText(day.gap).toUtf8() + "\r\n";
    }
    exchange->respond(200, {{"Content-Type", "text/csv; charset=utf-8"}}, csv);
}

// Splits the GET requests by `action`. A missing or unknown action gets the page, so no value
// leads to an error.
void timeReportGet(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QString action = exchange->request().queryValue(QStringLiteral("action"));
    if (action == u"export_csv") {
        timeReportCsv(exchange);
    } else if (action == u"day") {
        // The date is only used as part of the key, without being parsed. An empty or unknown one
        // finds nothing and is answered with an empty list.
        const QString date = exchange->request().queryValue(QStringLiteral("work_date"));
        // Sent without the phrase table, so the notes come back exactly as they were stored.
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"blocks", storedBlocks(server, exchange, date)}})
                        .toJson(QJsonDocument::Compact));
    } else {
        timeReportPage(server, exchange);
    }
}

// Every check comes before the single write, so a refused request leaves the blocks stored earlier
// untouched. A malformed request gets a 400, while a refusal of the blocks is a 200 with ok false
// and an error code.
void justify(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // A body that is not a JSON object becomes an empty object; the action is then missing and the
    // request ends in the 400 below.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString date = body.value("work_date").toString();
    const QDate day = QDate::fromString(date, Qt::ISODate);
    if (body.value("action").toString() != u"justify" || !day.isValid()) {
        kSampleJson(exchange, 400, R"({"ok":false,"error":"trx_err_bad_request"})");
        return;
    }
    QSet<QString> known;
    for (const QJsonValue &c : trCategories())
        known.insert(c[QStringLiteral("key")].toString());
    const QJsonArray blocks = body.value("blocks").toArray();
    int total = 0;
    for (const QJsonValue &b : blocks) {
        // One unknown category refuses the whole request, including the blocks before it in the
        // list.
        if (!known.contains(b[QStringLiteral("category")].toString())) {
            kSampleJson(exchange, 200, R"({"ok":false,"error":"trx_err_category"})");
            return;
        }
        total += b[QStringLiteral("minutes")].toInt();
    }
    // 960 minutes are the 16 hours: a total of exactly 960 passes and 961 is refused. An empty
    // list is refused with the same code.
    if (blocks.isEmpty() || total > 960) {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"trx_err_too_long"})");
        return;
    }
    // Replaces whatever was stored for the day instead of adding to it, so the client must send
    // the full list of blocks each time. They are kept as JSON text, which storedBlocks parses
    // back.
    server.state().insert(blocksKey(exchange, date), QJsonDocument(blocks).toJson());
    // Compared with the gap the page shows for the day. On the 9th the gap is 135: blocks of 90
    // minutes leave 45, answered as partial with remaining 45, while 135 or more is answered with
    // ok alone. A partial explanation has been stored all the same.
    const int remaining = trDay(day).gap - total;
    QJsonObject answer{{"ok", true}};
    if (remaining > 0) {
        answer.insert("partial", true);
        answer.insert("remaining", remaining);
    }
    answerIn(exchange, 200, answer);
}

// Monthly attendance report --------------------------------------------------------------------

struct ArPerson {
    // The source text is UTF-8 and some names have letters beyond Latin-1, so the name must be
    // read with fromUtf8.
    const char *name;
    // The list hands this out, and the client sends it back as ?target= to open the person's days.
    // It is compared as a whole, so it must be unique in the table.
    const char *target;
    const char *category;
    const char *photo;
};

// The order carries meaning: a person's place, counted from 1, is the seed that shapes their month
// in arRows. Putting somebody in the middle changes the figures of everyone after them.
const ArPerson kArPeople[] = {
    {"Ana Lima", "staff:5", "staff", ""},
    {"Bruno Lima", "staff:6", "staff", ""},
    {"Carla Mendes", "staff:7", "staff", ""},
    {"Diego Ferreira", "staff:8", "staff", ""},
    {"Érica Nakamura", "staff:9", "staff", ""},
    {"Fábio Tanaka", "outsourced:21", "outsourced", ""},
    {"Gustavo Ito", "outsourced:22", "outsourced", ""},
    {"佐藤 花子", "outsourced:23", "outsourced", ""},
};

QJsonObject arLabels()
{
    return {{"worked", "Trabalhado"}, {"overtime", "Extras"},
            {"late", "Atraso"},       {"absence", "Faltas"},
            {"break", "Intervalo"},   {"event_travel", "Deslocamento de evento"}};
}

// The fields that the list and the detail view share; attendanceReport adds its own to them. The
// next month is left empty at the current one, because monthOf would turn a later month back into
// the current one.
QJsonObject arMonth(const QDate &first)
{
    const QDate current = monthOf(QString());
    return {{"month", monthKey(first)},
            {"current_month", monthKey(current)},
            {"month_label", first.toString(QStringLiteral("MM/yyyy"))},
            {"prev_month", monthKey(first.addMonths(-1))},
            {"next_month", first < current ? monthKey(first.addMonths(1)) : QString()},
            {"labels", arLabels()}};
}

/// The demo rows of one person: every day of the month up to today.
QJsonArray arRows(const QDate &first, int seed, int *worked, int *lateDays, int *late,
                  int *overtime, int *recorded)
{
    // Days follow fixed patterns of the day number and the seed, so the same person and month give
    // the same rows again. The five counters are added to, not reset: callers must pass valid
    // pointers to variables that start at 0.
    QJsonArray rows;
    const QDate today = kSampleCompanyToday();
    // Includes today, unlike workDays, because the running day gets a row of its own.
    for (QDate d = first; d.month() == first.month() && d <= today; d = d.addDays(1)) {
        // Turns Qt's Sunday, 7, into 0 and leaves Monday to Saturday as 1 to 6. summary relies on
        // Saturday being 6 to close a week.
        const int weekday = d.dayOfWeek() % 7;
        QJsonObject row{{"day", QString::number(d.day())}, {"weekday", weekday}};
        // A holiday row has no times and adds nothing to the counters. When the 20th falls on a
        // weekend it is treated as an ordinary day off instead.
        if (d.day() == 20 && weekday != 0 && weekday != 6) {
            row.insert("holiday", "Feriado da empresa");
            rows.append(row);
            continue;
        }
        if (weekday == 0 || weekday == 6) {
            // Picks the few days off that were worked. With seed 1 these are the 1st, 14th and
            // 27th, if they fall on a weekend. The other days off get a bare row, so the list has
            // no holes.
            if (d.day() % 13 == (seed % 13)) {
                row.insert("status",
                           QJsonObject{{"label", "Trabalho em folga"}, {"color", "#7C3AED"}});
                row.insert("in", "09:00");
                // If this day is today, the shift is still running: no clock-out and 0 minutes. On
                // a past day it is 240 minutes, from 09:00 to 13:00.
                row.insert("out", d == today ? QString() : QStringLiteral("13:00"));
                row.insert("worked", d == today ? 0 : 240);
                *worked += d == today ? 0 : 240;
                ++*recorded;
            }
            rows.append(row);
            continue;
        }
        // Two separate patterns that can meet. With seed 1 the 5th is late (6 % 6), the 3rd has
        // overtime (4 % 4), and the 11th has both, since 12 divides by 6 and by 4.
        const int lateMin = (d.day() + seed) % 6 == 0 ? 18 : 0;
        const int extra = (d.day() + seed) % 4 == 0 ? 75 : 0;
        // A working day in progress shows only its clock-in. It leaves before the sums, so it adds
        // to neither the minutes nor the recorded days.
        if (d == today) {
            row.insert("status", QJsonObject{{"label", "Trabalhando"}, {"color", "#0D9488"}});
            row.insert("in", "08:02");
            rows.append(row);
            continue;
        }
        // A normal day gives 480, a late one 462, one with overtime 555, and one with both 480 -
        // 18 + 75 = 537.
        const int dayWorked = 480 - lateMin + extra;
        // The clock times are fixed texts picked by the same two tests. The minutes worked are not
        // calculated from them, so a change to one needs a matching change to the other.
        row.insert("in", lateMin ? "08:18" : "07:57");
        row.insert("out", extra ? "18:15" : "17:01");
        row.insert("worked", dayWorked);
        row.insert("break", 60);
        // Being late is tested first and decides the status. A day with both keeps its extra
        // minutes in the time worked, but gets no overtime field and adds nothing to the overtime
        // total.
        if (lateMin) {
            row.insert("late", lateMin);
            row.insert("status", QJsonObject{{"label", "Atraso"}, {"color", "#D97706"}});
            ++*lateDays;
            *late += lateMin;
        } else if (extra) {
            row.insert("overtime", extra);
            row.insert("status", QJsonObject{{"label", "Hora extra"}, {"color", "#EA580C"}});
            row.insert("notes", "Carga do caminhão para Nagoya.");
            *overtime += extra;
        } else {
            row.insert("status", QJsonObject{{"label", "Normal"}, {"color", "#16A34A"}});
        }
        // Runs after the status so that the fair's note replaces the overtime note when both
        // apply, as for seed 6, where 16 divides by 4. Days off and today have already left the
        // loop, so they are never marked.
        if (d.day() == 10) {
            row.insert("event_day", true);
            row.insert("notes", "Feira de Nagoya");
        }
        *worked += dayWorked;
        ++*recorded;
        rows.append(row);
    }
    return rows;
}

// Without a target it answers the list of one category, with a target the days of one person. Both
// use arRows with the same seed, so a person's time worked, overtime and lateness in the list
// match the sums of their own page.
void attendanceReport(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QDate first = monthOf(request.queryValue(QStringLiteral("month")));
    const QString target = request.queryValue(QStringLiteral("target"));
    QJsonObject page = arMonth(first);
    if (target.isEmpty()) {
        // A missing category means staff. An unknown one is not refused: nobody matches, and the
        // answer is an empty list with a count of 0.
        QString category = request.queryValue(QStringLiteral("category"));
        if (category.isEmpty())
            category = QStringLiteral("staff");
        QJsonArray people;
        int worked = 0, overtime = 0, late = 0, count = 0;
        int seed = 0;
        for (const ArPerson &p : kArPeople) {
            // Counted before the category test, so people who are skipped still use up a number.
            // The first outsourced person therefore has seed 6, the same as in the detail view.
            ++seed;
            if (category != QLatin1String(p.category))
                continue;
            // Declared inside the loop because arRows only adds; shared variables would carry one
            // person's sums over to the next.
            int w = 0, lateDays = 0, l = 0, o = 0, recorded = 0;
            // Called for its counters only; the rows themselves are dropped.
            arRows(first, seed, &w, &lateDays, &l, &o, &recorded);
            // Absences and zangyo do not come from arRows but are set by the seed: one absence for
            // seeds 4 and 8, and 30 zangyo for seed 2.
            people.append(QJsonObject{{"name", QString::fromUtf8(p.name)},
                                      {"photo", QString::fromUtf8(p.photo)},
                                      {"target", QString::fromLatin1(p.target)},
                                      {"worked_days", recorded},
                                      {"worked", w},
                                      {"overtime", o},
                                      {"zangyo", seed == 2 ? 30 : 0},
                                      {"late", l},
                                      {"absence_days", seed % 4 == 0 ? 1 : 0}});
            worked += w;
            overtime += o;
            late += l;
            ++count;
        }
        page.insert("view", "list");
        page.insert("title", "Relatório mensal da equipe");
        page.insert("category", category);
        page.insert("categories",
                    QJsonArray{QJsonObject{{"key", "staff"}, {"label", "Efetivos"}},
                               QJsonObject{{"key", "outsourced"}, {"label", "Terceirizados"}}});
        page.insert("people", people);
        // The average is the minutes per person over a fixed 20 days, in whole numbers: 48000
        // minutes for 5 people give 480. The test on count avoids a division by zero for an
        // unknown category. count / 3 gives 1 for the five staff and for the three outsourced,
        // which matches the one absence listed in each group.
        page.insert("totals", QJsonObject{{"people", count},
                                          {"worked", worked},
                                          {"day_average", count ? worked / count / 20 : 0},
                                          {"overtime", overtime},
                                          {"zangyo", 0},
                                          {"late", late},
                                          {"absence_days", count / 3},
                                          {"event_travel_yen", 12800}});
    } else {
        // Starts at 1 and grows only after a failed comparison, so at the match it equals the
        // place in the table, as in the list branch.
        int seed = 1;
        const ArPerson *person = nullptr;
        for (const ArPerson &p : kArPeople) {
            if (target == QLatin1String(p.target)) {
                person = &p;
                break;
            }
            ++seed;
        }
        // Must come before `person` is used below, as it is still null when no target matched. The
        // month fields already gathered in `page` are dropped.
        if (!person) {
            answerIn(exchange, 404,
                     {{"error", "not_found"}, {"message", "Pessoa não encontrada."}});
            return;
        }
        int worked = 0, lateDays = 0, late = 0, overtime = 0, recorded = 0;
        const QJsonArray rows =
            arRows(first, seed, &worked, &lateDays, &late, &overtime, &recorded);
        page.insert("view", "detail");
        page.insert("title", "Relatório mensal");
        page.insert("person", QJsonObject{{"name", QString::fromUtf8(person->name)},
                                          {"target", QString::fromLatin1(person->target)}});
        // The fourth person shows the notice about a missing schedule next to the rows, which are
        // still sent.
        if (seed == 4)
            page.insert("error",
                        "Sem escala cadastrada para este mês: as faltas não são calculadas.");
        page.insert("rows", rows);
        // The average is per recorded day, and 0 when there is none, as on the first day of a
        // month that is a working day. The shortfall counts 18 minutes per late day, the figure
        // arRows uses; both must change together.
        page.insert("totals", QJsonObject{{"worked", worked},
                                          {"recorded_days", recorded},
                                          {"day_average", recorded ? worked / recorded : 0},
                                          {"overtime", overtime},
                                          {"zangyo", 0},
                                          {"late", late},
                                          {"late_days", lateDays},
                                          {"shortfall", lateDays * 18},
                                          {"event_travel_yen", 0}});
    }
    answerIn(exchange, 200, page);
}

// Personal summary -----------------------------------------------------------------------------

void summary(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // Uses seed 1, the first person of the table, so the totals agree with that person's page in
    // the attendance report. Only my_month's sums and weeks follow the month asked; the rest of
    // the answer is fixed.
    const QDate first = monthOf(exchange->request().queryValue(QStringLiteral("month")));
    int worked = 0, late = 0, overtime = 0, recorded = 0, lateDays = 0;
    const QJsonArray rows = arRows(first, 1, &worked, &lateDays, &late, &overtime, &recorded);
    QJsonArray weeks;
    int week = 0, weekMinutes = 0;
    // Weeks run from Sunday to Saturday, so the first and the last may be short. Rows without a
    // `worked` field, such as holidays, free days and today, add 0. The Saturday rows must be in
    // the list even when empty, since they close the week.
    for (const QJsonValue &row : rows) {
        weekMinutes += row[QStringLiteral("worked")].toInt();
        if (row[QStringLiteral("weekday")].toInt() == 6) {
            weeks.append(QJsonObject{{"week", ++week}, {"worked_minutes", weekMinutes}});
            weekMinutes = 0;
        }
    }
    // Adds the week still open when the rows ran out, after a month's end or today in mid-week. It
    // is left out if it has no minutes, whereas a week closed by a Saturday is listed even with 0.
    if (weekMinutes > 0)
        weeks.append(QJsonObject{{"week", ++week}, {"worked_minutes", weekMinutes}});
    QJsonObject page{
        {"my_month", QJsonObject{{"worked_minutes", worked},
                                 {"days", recorded},
                                 {"overtime_minutes", overtime},
                                 {"late_minutes", late},
                                 {"paid_leave", QJsonObject{{"remaining_days", 7.5},
                                                            {"next_grant_date", "2026-10-01"}}},
                                 {"weeks", weeks}}},
        {"team_today",
         QJsonObject{
             {"present", 5},
             {"on_leave", 1},
             {"people",
              QJsonArray{
                  QJsonObject{{"name", "Ana Lima"}, {"state", "in"}, {"in_time", "07:55"}},
                  QJsonObject{{"name", "Bruno Lima"}, {"state", "in"}, {"in_time", "08:03"}},
                  QJsonObject{{"name", "Carla Mendes"},
                              {"state", "out"},
                              {"in_time", "06:00"},
                              {"out_time", "15:02"}},
                  QJsonObject{{"name", "Diego Ferreira"}, {"state", "leave"}},
                  QJsonObject{{"name", "佐藤 花子"}, {"state", "in"}, {"in_time", "08:30"}}}}}},
        {"production",
         QJsonObject{{"steps_started", 14},
                     {"steps_completed", 11},
                     {"orders_in_production", 6},
                     {"tickets", QJsonArray{QJsonObject{{"id", 77},
                                                        {"code", "T-0077"},
                                                        {"title", "Suporte de motor — lote 12"},
                                                        {"steps", "3/5"}},
                                            QJsonObject{{"id", 78},
                                                        {"code", "T-0078"},
                                                        {"title", "Painel lateral em aço inox"},
                                                        {"steps", "1/4"}},
                                            QJsonObject{{"id", 81},
                                                        {"code", "T-0081"},
                                                        {"title", "Eixo usinado para esteira"},
                                                        {"steps", "5/5"}}}}}}};
    answerIn(exchange, 200, page);
}

// One path with two handlers, chosen by the method, so neither timeReportGet nor justify looks at
// the method itself.
const KSampleRoute kTimeReport("GET", "/api/mobile/brisel/v1/time_report_page.php", timeReportGet);
const KSampleRoute kJustify("POST", "/api/mobile/brisel/v1/time_report_page.php", justify);
const KSampleRoute kAttendanceReport("GET", "/api/mobile/brisel/v1/attendance_report_page.php",
                                     attendanceReport);
const KSampleRoute kSummary("GET", "/api/mobile/brisel/v1/summary.php", summary);

} // namespace
