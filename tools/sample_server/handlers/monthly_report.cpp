// The demo company's monthly management report, in Portuguese, for a quarter: March 2025
// (open, the month the server picks), February 2025 (confirmed) and January 2025 (open, no
// labour cost export).
//   GET  monthly_report_page.php[?month=YYYY-MM]   the month's report: labels, months, PDF
//        languages, stamp, five key-figure cards (changes up, down, flat and missing, the sales
//        card split while an override is in force), the sales and outgoings override, the
//        money in and out with their donuts and six largest items each, the alerts, the
//        department summary (no target yet in March), the labour allocation (not active) and
//        the notes
//   GET  monthly_report_page.php?op=pdf|labor_pdf&month&pdf_lang   a small PDF of the report or
//        of the labour cost
//   POST monthly_report_page.php {"action":"save_override"|"save_notes"|"save_opening"|
//        "save_personnel_amount"|"save_personnel_breakdown"|"save_dept_targets"|
//        "save_labor_alloc", …,"month":…}   changes the month in memory and answers
//        {"message":"Salvo"}; a confirmed month takes only the notes, the opening balance and
//        documents and answers 422 "Mês fechado" to the rest; an override whose sales or
//        outgoings are no number answers 422 "Valor inválido"
//   POST monthly_report_page.php multipart action=upload_expense_doc, month, category_code,
//        doc_file (a PDF)   keeps the document's name for the month
//   GET  monthly_report_list_page.php?month&side&scope&dept&cat&status   the lines of a month's
//        outgoings ("out", the default) or income ("in"), filtered, grouped, counted and
//        totalled, with the filter options
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace sample_monthly_report {

const QString kCurrent = QStringLiteral("2025-03");
const QString kStateKey = QStringLiteral("monthly_report.");

struct Month {
    const char *value;
    const char *label;
    bool confirmed;
    qint64 sales;
    qint64 out;
    qint64 prevSales;
    qint64 prevOut;
    qint64 cashOpen;
};
const Month kMonths[] = {
    {"2025-03", "Março de 2025", false, 11'920'000, 9'350'000, 10'480'000, 9'620'000, 19'760'000},
    {"2025-02", "Fevereiro de 2025", true, 10'480'000, 9'620'000, 10'910'000, 9'120'000,
     18'900'000},
    {"2025-01", "Janeiro de 2025", false, 10'910'000, 9'120'000, 12'340'000, 9'880'000, 17'110'000},
};

const Month *findMonth(const QString &value)
{
    for (const Month &m : kMonths) {
        if (value == QLatin1String(m.value))
            return &m;
    }
    return nullptr;
}

QString yen(qint64 amount)
{
    const QString digits = QLocale(QLocale::English).toString(std::abs(amount));
    return (amount < 0 ? QStringLiteral("-¥") : QStringLiteral("¥")) + digits;
}

QJsonObject labels()
{
    return {
        {"page_title", "Demonstrativo mensal"},
        {"status_confirmed", "Mês confirmado"},
        {"status_draft", "Em aberto"},
        {"confirm_note", "Um mês confirmado não aceita mais ajustes."},
        {"last_update", "Última atualização"},
        {"updated_by", "Por"},
        {"vs_prev", "vs. mês anterior"},
        {"pdf_lang", "Idioma do PDF"},
        {"download_pdf", "Baixar PDF"},
        {"labor_pdf_button", "Custo de mão de obra (PDF)"},
        {"override_title", "Ajuste manual de vendas e saídas"},
        {"override_active", "Ajuste em vigor"},
        {"override_prev_active", "Ajuste do mês anterior em vigor"},
        {"override_hint", "Os valores informados substituem as vendas e as saídas calculadas "
                          "deste mês. Deixe os dois em branco para voltar ao cálculo."},
        {"override_source", "Fonte"},
        {"override_source_ph", "Ex.: planilha do contador"},
        {"card_sales", "Vendas"},
        {"card_out", "Saídas"},
        {"card_profit", "Resultado"},
        {"card_margin", "Margem"},
        {"save_plain", "Salvar"},
        {"save", "Salvar observações"},
        {"see_all", "Ver tudo"},
        {"total", "Total"},
        {"empty", "Sem lançamentos"},
        {"block_in", "Entradas do mês"},
        {"block_out", "Saídas do mês"},
        {"donut_in", "Entradas por área"},
        {"donut_out", "Saídas por tipo"},
        {"in_list_title", "Maiores clientes"},
        {"out_list_title", "Maiores fornecedores"},
        {"col_partner", "Parceiro"},
        {"col_dept", "Departamento"},
        {"col_in_date", "Recebimento"},
        {"col_out_date", "Pagamento"},
        {"col_amount", "Valor"},
        {"col_status", "Situação"},
        {"block_alerts", "Alertas"},
        {"alert_overdue", "Vencidos"},
        {"alert_due_soon", "Vencem em breve"},
        {"alert_low_margin", "Margem baixa"},
        {"alert_deadline", "Vencimento"},
        {"alert_detail", "Detalhes"},
        {"alert_none", "Nenhum alerta neste mês."},
        {"block_notes", "Observações do mês"},
        {"notes_ph", "Anote aqui o que o fechamento deste mês precisa lembrar."},
    };
}

/// One slice of a side panel's donut and the lines it stands for.
struct Slice {
    const char *label;
    const char *color;
    double share; // of the block's total
    const char *scope;
};
const Slice kInSlices[] = {
    {"Peças automotivas", "#2563EB", 0.46, "auto"},
    {"Náutica", "#0EA5E9", 0.18, "marine"},
    {"Instrumentos musicais", "#8B5CF6", 0.24, "music"},
    {"Outros", "#94A3B8", 0.12, "other"},
};
// Colours as the books send them: with and without "#", one with its own alpha.
const Slice kOutSlices[] = {
    {"Materiais", "#F97316", 0.31, "materials"},
    {"Pessoal", "DC2626", 0.44, "personnel"},
    {"Terceirização", "#0D9488", 0.14, "outsourcing"},
    {"Aluguel e energia", "#CC7C3AED", 0.08, "utilities"},
    {"Cartão corporativo", "#64748B", 0.03, "card"},
};

struct Item {
    const char *name;
    const char *dept;
    int day;
    double share;
    int status; // 0 settled, 1 pending, 2 late
};
const Item kInTop[] = {
    {"Suzuki Autopeças", "Comercial", 5, 0.32, 0},   {"Yamaha Marine", "Comercial", 8, 0.18, 0},
    {"Roland Hamamatsu", "Engenharia", 19, 0.12, 1}, {"Honda Lock", "Engenharia", 12, 0.11, 1},
    {"Enshu Máquinas", "Produção", 25, 0.09, 2},     {"Kawai Pianos", "Produção", 15, 0.08, 0},
};
const Item kOutTop[] = {
    {"Folha de pagamento", "Todos", 7, 0.44, 0},
    {"Aço Brasil Comércio", "Produção", 3, 0.14, 0},
    {"Imobiliária Hamamatsu", "Administrativo", 5, 0.07, 0},
    {"Nakamura Usinagem", "Produção", 10, 0.06, 1},
    {"Tokai Denki", "Produção", 4, 0.04, 0},
    {"Manutenção Fuji", "Produção", 26, 0.03, 2},
};

QJsonObject sideBlock(const Month &m, bool in, qint64 total)
{
    const QString month = QLatin1String(m.value);
    const QString side = in ? QStringLiteral("in") : QStringLiteral("out");
    QJsonArray slices;
    const auto addSlices = [&](const Slice *begin, const Slice *end) {
        for (const Slice *s = begin; s != end; ++s) {
            const qint64 amount = qRound64(double(total) * s->share / 1000.0) * 1000;
            slices.append(
                QJsonObject{{"label", s->label},
                            {"color", s->color},
                            {"value", amount},
                            {"value_label", yen(amount)},
                            {"pct_label", QString::asprintf("%.0f%%", s->share * 100)},
                            {"link", QJsonObject{{"route", "monthly_report_list"},
                                                 {"args", QJsonObject{{"month", month},
                                                                      {"side", side},
                                                                      {"scope", s->scope}}}}}});
        }
    };
    if (in)
        addSlices(std::begin(kInSlices), std::end(kInSlices));
    else
        addSlices(std::begin(kOutSlices), std::end(kOutSlices));
    const char *const inStatus[] = {"Recebido", "A receber", "Atrasado"};
    const char *const outStatus[] = {"Pago", "A pagar", "Atrasado"};
    const char *const tones[] = {"success", "warning", "danger"};
    QJsonArray top;
    const auto addTop = [&](const Item *begin, const Item *end) {
        for (const Item *i = begin; i != end; ++i) {
            // A closed month has settled everything but what is late.
            const int status = m.confirmed && i->status == 1 ? 0 : i->status;
            top.append(QJsonObject{
                {"name", i->name},
                {"dept", i->dept},
                {"date", QStringLiteral("%1-%2").arg(month).arg(i->day, 2, 10, QLatin1Char('0'))},
                {"amount_label", yen(qRound64(double(total) * i->share / 100.0) * 100)},
                {"status_label", in ? inStatus[status] : outStatus[status]},
                {"status_tone", tones[status]}});
        }
    };
    if (in)
        addTop(std::begin(kInTop), std::end(kInTop));
    else
        addTop(std::begin(kOutTop), std::end(kOutTop));
    return {{"slices", slices},
            {"top", top},
            {"total_label", yen(total)},
            {"link", QJsonObject{{"route", "monthly_report_list"},
                                 {"args", QJsonObject{{"month", month}, {"side", side}}}}}};
}

QJsonObject alertsOf(const Month &m)
{
    const QString month = QLatin1String(m.value);
    if (month == u"2025-01")
        return {
            {"overdue", QJsonArray{}}, {"due_soon", QJsonArray{}}, {"low_margin", QJsonArray{}}};
    const auto entry = [&](const char *name, const char *dept, qint64 amount, int day) {
        return QJsonObject{
            {"name", name},
            {"dept", dept},
            {"amount_label", yen(amount)},
            {"date", QStringLiteral("%1-%2").arg(month).arg(day, 2, 10, QLatin1Char('0'))}};
    };
    const auto job = [&](const char *label, const char *margin, int id) {
        return QJsonObject{{"label", label},
                           {"margin_label", margin},
                           {"link", QJsonObject{{"route", "sales_order"}, {"id", id}}}};
    };
    QJsonArray overdue{entry("Enshu Máquinas", "Produção", 1'760'000, 10),
                       entry("Manutenção Fuji", "Produção", 321'000, 12)};
    QJsonArray dueSoon{entry("Roland Hamamatsu", "Engenharia", 1'420'000, 28),
                       entry("Nakamura Usinagem", "Produção", 540'000, 29),
                       entry("Transportes Kobayashi", "Comercial", 96'000, 31)};
    QJsonArray low{job("Pedido 2025-0312 · Suporte de motor", "4,8%", 312),
                   job("Pedido 2025-0298 · Eixo usinado", "6,1%", 298)};
    if (m.confirmed)
        return {{"overdue", QJsonArray{entry("Parafusos Iwata", "Produção", 131'200, 14)}},
                {"due_soon", QJsonArray{}},
                {"low_margin", QJsonArray{job("Pedido 2025-0241 · Carcaça", "5,2%", 241)}}};
    return {{"overdue", overdue}, {"due_soon", dueSoon}, {"low_margin", low}};
}

QByteArray reportPdf(const Month &m, bool labor, const QString &lang)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        const QString title =
            labor ? QStringLiteral("Custo de mão de obra") : QStringLiteral("Demonstrativo mensal");
        writer.setTitle(title);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Sans"), 16));
        int y = 500;
        painter.drawText(400, y, title + QStringLiteral(" · ") + QLatin1String(m.label));
        painter.setFont(QFont(QStringLiteral("Sans"), 10));
        const QStringList lines = {
            QStringLiteral("Vendas: %1").arg(yen(m.sales)),
            QStringLiteral("Saídas: %1").arg(yen(m.out)),
            QStringLiteral("Resultado: %1").arg(yen(m.sales - m.out)),
            QStringLiteral("Idioma: %1").arg(lang.isEmpty() ? QStringLiteral("ja") : lang)};
        for (const QString &line : lines) {
            y += 320;
            painter.drawText(400, y, line);
        }
    }
    return buffer.data();
}

/// What was saved for a month.
QJsonObject saved(KSampleServer &server, const QString &month)
{
    return server.state().value(kStateKey + month).toJsonObject();
}

void save(KSampleServer &server, const QString &month, const QJsonObject &changes)
{
    QJsonObject stored = saved(server, month);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        stored.insert(it.key(), it.value());
    server.state().insert(kStateKey + month, stored);
}

QJsonObject defaultOverride(const Month &m)
{
    if (QLatin1String(m.value) != kCurrent)
        return {{"current", false}, {"prev", false}, {"sales", ""}, {"out", ""},
                {"source", ""},     {"at", ""},      {"by", ""}};
    return {{"current", true},
            {"prev", false},
            {"sales", "12480000"},
            {"out", "9350000"},
            {"source", "Planilha do contador"},
            {"at", "2025-03-10"},
            {"by", "Ana Souza"}};
}

QJsonObject card(const char *key, const char *label, const char *tone, qint64 value, qint64 prev,
                 bool lowerIsBetter = false)
{
    const double change = prev ? (double(value) - double(prev)) * 100.0 / double(prev) : 0.0;
    return {{"key", key},
            {"label", label},
            {"tone", tone},
            {"value_label", yen(value)},
            {"delta", QJsonObject{{"value", QString::number(change, 'f', 1)},
                                  {"label", QString::asprintf("%+.1f%%", change)}}},
            {"lower_is_better", lowerIsBetter}};
}

QJsonObject reportPage(KSampleServer &server, const Month &m)
{
    const QJsonObject stored = saved(server, QLatin1String(m.value));
    const QJsonObject override =
        stored.contains("override") ? stored.value("override").toObject() : defaultOverride(m);
    const bool current = override.value("current").toBool();
    const qint64 sales = current && !override.value("sales").toString().isEmpty()
                             ? override.value("sales").toString().toLongLong()
                             : m.sales;
    const qint64 out = current && !override.value("out").toString().isEmpty()
                           ? override.value("out").toString().toLongLong()
                           : m.out;
    const qint64 profit = sales - out;
    const double margin = sales ? double(profit) * 100.0 / double(sales) : 0.0;

    QJsonArray months;
    for (const Month &each : kMonths)
        months.append(QJsonObject{{"value", each.value}, {"label", each.label}});
    QJsonObject total{
        {"sales_label", yen(sales)}, {"out_label", yen(out)}, {"profit_label", yen(profit)}};
    if (stored.contains("dept_target"))
        total.insert("target", stored.value("dept_target"));
    else if (m.confirmed)
        total.insert("target", yen(11'000'000));
    const double prevMargin =
        m.prevSales ? double(m.prevSales - m.prevOut) * 100.0 / double(m.prevSales) : 0.0;
    QJsonObject marginCard = card("margin", "Margem", "purple", 0, 0);
    marginCard.insert("value_label", QString::asprintf("%.1f%%", margin));
    marginCard.insert("delta",
                      QJsonObject{{"value", QString::number(margin - prevMargin, 'f', 1)},
                                  {"label", QString::asprintf("%+.1f pp", margin - prevMargin)}});
    QJsonObject salesCard = card("sales", "Vendas", "blue", sales, m.prevSales);
    if (current)
        salesCard.insert("split_label", "Ajuste manual em vigor");
    // The cash balance moved too little to count; the margin has no comparable month.
    QJsonObject cashCard = card("cash", "Saldo de caixa", "green", m.cashOpen + profit, m.cashOpen);
    cashCard.insert("delta", QJsonObject{{"value", "0.03"}, {"label", "+0,0%"}});
    marginCard.insert("delta", QJsonObject{{"value", QJsonValue::Null}, {"label", ""}});
    QJsonObject labels = sample_monthly_report::labels();
    if (QLatin1String(m.value) == u"2025-01")
        labels.insert("labor_pdf_button", "");

    return {
        {"month", m.value},
        {"months", months},
        {"labels", labels},
        {"pdf_lang", "ja"},
        {"pdf_langs", QJsonArray{QJsonObject{{"value", "ja"}, {"label", "日本語"}},
                                 QJsonObject{{"value", "pt"}, {"label", "Português"}},
                                 QJsonObject{{"value", "en"}, {"label", "English"}}}},
        {"stamp",
         QJsonObject{
             {"updated_at", stored.value("updated_at")
                                .toString(m.confirmed ? "2025-03-05 09:12" : "2025-03-18 17:42")},
             {"updated_by", stored.value("updated_by")
                                .toString(m.confirmed ? "Ricardo Tanaka" : "Mariana Costa")}}},
        {"confirmed", m.confirmed},
        {"can_edit", true},
        {"cards", QJsonArray{salesCard, card("out", "Saídas", "red", out, m.prevOut, true),
                             card("profit", "Resultado", "teal", profit, m.prevSales - m.prevOut),
                             marginCard, cashCard}},
        {"override", override},
        {"in", sideBlock(m, true, sales)},
        {"out", sideBlock(m, false, out)},
        {"alerts", alertsOf(m)},
        {"dept_summary",
         QJsonObject{{"rows", QJsonArray{QJsonObject{{"key", "1"}, {"name", "Produção"}},
                                         QJsonObject{{"key", "2"}, {"name", "Comercial"}},
                                         QJsonObject{{"key", "3"}, {"name", "Engenharia"}}}},
                     {"total", total}}},
        {"labor_alloc", QJsonObject{{"active", false}, {"members", QJsonArray{}}}},
        {"notes", stored.value("notes").toString(
                      m.confirmed ? QStringLiteral("Fechamento conferido com o contador.\n"
                                                   "Parafusos Iwata renegociado para abril.")
                                  : QString())},
        {"expense_docs", stored.value("expense_docs").toArray()},
    };
}

bool isAmount(const QString &text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(',')).remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    digits.remove(QStringLiteral("¥"));
    if (digits.isEmpty())
        return text.trimmed().isEmpty();
    bool ok = false;
    digits.toLongLong(&ok);
    return ok;
}

void answerAction(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QString action;
    QString month;
    QJsonObject body;
    std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    if (parts) {
        action = kSampleFormField(request, QStringLiteral("action"));
        month = kSampleFormField(request, QStringLiteral("month"));
    } else {
        body = QJsonDocument::fromJson(request.body).object();
        action = body.value("action").toString();
        month = body.value("month").toString();
    }
    const Month *m = findMonth(month);
    if (!m) {
        kSampleJson(exchange, 404, R"({"message":"Mês não encontrado"})");
        return;
    }
    const bool openAction =
        action == u"save_notes" || action == u"save_opening" || action == u"upload_expense_doc";
    if (m->confirmed && !openAction) {
        kSampleJson(
            exchange, 422,
            QJsonDocument(QJsonObject{{"message", "Mês fechado"}}).toJson(QJsonDocument::Compact));
        return;
    }
    QJsonObject changes{{"updated_at", QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm")},
                        {"updated_by", "Ana Souza"}};
    if (action == u"save_override") {
        const QString sales = body.value("override_sales").toString();
        const QString out = body.value("override_out").toString();
        if (!isAmount(sales) || !isAmount(out)) {
            kSampleJson(exchange, 422,
                        QJsonDocument(QJsonObject{{"message", "Valor inválido"}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        const auto plain = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        };
        const bool any = !plain(sales).isEmpty() || !plain(out).isEmpty();
        changes.insert("override",
                       QJsonObject{{"current", any},
                                   {"prev", false},
                                   {"sales", plain(sales)},
                                   {"out", plain(out)},
                                   {"source", body.value("override_source").toString().trimmed()},
                                   {"at", any ? QDate::currentDate().toString(Qt::ISODate) : ""},
                                   {"by", any ? "Ana Souza" : ""}});
    } else if (action == u"save_notes") {
        changes.insert("notes", body.value("notes").toString());
    } else if (action == u"save_dept_targets") {
        qint64 sum = 0;
        const QJsonObject targets = body.value("dept_target").toObject();
        for (auto it = targets.begin(); it != targets.end(); ++it)
            sum += it.value().toString().remove(QRegularExpression("[^0-9]")).toLongLong();
        changes.insert("dept_target", yen(sum));
    } else if (action == u"upload_expense_doc") {
        const KSamplePart *file = parts ? kSamplePart(*parts, QStringLiteral("doc_file")) : nullptr;
        if (!file || !file->value.startsWith("%PDF")) {
            kSampleJson(exchange, 422,
                        QJsonDocument(QJsonObject{{"message", "Envie um arquivo PDF"}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        QJsonArray docs = saved(server, month).value("expense_docs").toArray();
        docs.append(QJsonObject{
            {"category_code", kSampleFormField(request, QStringLiteral("category_code"))},
            {"name", file->fileName}});
        changes.insert("expense_docs", docs);
    } else if (action == u"save_opening" || action == u"save_personnel_amount" ||
               action == u"save_personnel_breakdown" || action == u"save_labor_alloc") {
        body.remove("action");
        body.remove("month");
        changes.insert(action, body);
    } else {
        kSampleJson(exchange, 400, R"({"message":"Ação desconhecida"})");
        return;
    }
    save(server, month, changes);
    kSampleJson(exchange, 200, R"({"message":"Salvo"})");
}

const KSampleRoute reportRoute(
    "*", "/api/mobile/brisel/v1/monthly_report_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        if (request.method == "POST") {
            answerAction(server, exchange);
            return;
        }
        const Month *m = findMonth(request.queryValue(QStringLiteral("month")));
        const QString op = request.queryValue(QStringLiteral("op"));
        if (op == u"pdf" || op == u"labor_pdf") {
            if (!m) {
                kSampleJson(exchange, 404, R"({"message":"Mês não encontrado"})");
                return;
            }
            exchange->respond(
                200, {{"Content-Type", "application/pdf"}},
                reportPdf(*m, op == u"labor_pdf", request.queryValue(QStringLiteral("pdf_lang"))));
            return;
        }
        const QJsonObject page = reportPage(server, m ? *m : *findMonth(kCurrent));
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

// ---- line list

struct Option {
    const char *value;
    const char *label;
};
const Option kDepts[] = {
    {"1", "Produção"}, {"2", "Comercial"}, {"3", "Engenharia"}, {"4", "Administrativo"}};
const Option kCats[] = {{"materials", "Materiais"}, {"outsourcing", "Terceirização"},
                        {"personnel", "Pessoal"},   {"utilities", "Energia e água"},
                        {"rent", "Aluguel"},        {"card", "Cartão corporativo"}};
const Option kOutStatus[] = {{"paid", "Pago"}, {"pending", "A pagar"}, {"late", "Atrasado"}};
const Option kInStatus[] = {
    {"received", "Recebido"}, {"pending", "A receber"}, {"late", "Atrasado"}};

struct Line {
    int day;
    const char *partner;
    int dept;   // index into kDepts
    int cat;    // index into kCats (outgoings)
    int status; // index into the side's statuses
    qint64 amount;
};
const Line kOut[] = {
    {3, "Aço Brasil Comércio", 0, 0, 0, 1'284'000},
    {4, "Tokai Denki", 0, 3, 0, 412'300},
    {5, "Imobiliária Hamamatsu", 3, 4, 0, 680'000},
    {7, "Folha de pagamento", 0, 2, 0, 3'150'000},
    {7, "Folha de pagamento", 1, 2, 0, 980'000},
    {7, "Folha de pagamento", 2, 2, 0, 1'120'000},
    {10, "Nakamura Usinagem", 0, 1, 1, 540'000},
    {11, "Metalúrgica Sato", 2, 1, 0, 275'000},
    {12, "VISA corporativo", 1, 5, 1, 86'400},
    {14, "Parafusos Iwata", 0, 0, 2, 131'200},
    {17, "Transportes Kobayashi", 1, 1, 1, 96'000},
    {18, "Gás Shizuoka", 0, 3, 1, 58'900},
    {20, "JCB corporativo", 3, 5, 1, 42'700},
    {21, "Tintas Yamada", 0, 0, 1, 73'500},
    {24, "Escritório Contábil Lima", 3, 1, 2, 99'000},
    {26, "Manutenção Fuji", 0, 1, 1, 321'000},
};
const Line kIn[] = {
    {5, "Suzuki Autopeças", 1, 0, 0, 3'860'000},  {8, "Yamaha Marine", 1, 0, 0, 2'140'000},
    {12, "Honda Lock", 2, 0, 1, 1'780'000},       {15, "Kawai Pianos", 0, 0, 0, 960'000},
    {19, "Roland Hamamatsu", 2, 0, 1, 1'420'000}, {25, "Enshu Máquinas", 0, 0, 2, 1'760'000},
};

QJsonArray options(const Option *begin, const Option *end)
{
    QJsonArray list;
    for (const Option *o = begin; o != end; ++o)
        list.append(QJsonObject{{"value", o->value}, {"label", o->label}});
    return list;
}

QJsonObject listPage(const KLocalHttpRequest &request)
{
    const Month *m = findMonth(request.queryValue(QStringLiteral("month")));
    if (!m)
        m = findMonth(kCurrent);
    const bool in = request.queryValue(QStringLiteral("side")) == u"in";
    const QString dept = request.queryValue(QStringLiteral("dept"));
    const QString cat = in ? QString() : request.queryValue(QStringLiteral("cat"));
    const QString status = request.queryValue(QStringLiteral("status"));
    const Option *statuses = in ? kInStatus : kOutStatus;
    // February's lines are March's, a little lower.
    const double scale = m->confirmed ? 0.94 : 1.0;

    QJsonArray groups;
    qint64 total = 0;
    int count = 0;
    const auto addLine = [&](const Line &line, QJsonArray &rows) {
        if (!dept.isEmpty() && dept != QLatin1String(kDepts[line.dept].value))
            return 0LL;
        if (!cat.isEmpty() && cat != QLatin1String(kCats[line.cat].value))
            return 0LL;
        const Option &st = statuses[line.status];
        if (!status.isEmpty() && status != QLatin1String(st.value))
            return 0LL;
        const qint64 amount = qRound64(double(line.amount) * scale / 100.0) * 100;
        rows.append(QJsonObject{{"date", QStringLiteral("%1-%2")
                                             .arg(QLatin1String(m->value))
                                             .arg(line.day, 2, 10, QLatin1Char('0'))},
                                {"partner", line.partner},
                                {"dept_label", kDepts[line.dept].label},
                                {"cat_label", in ? "" : kCats[line.cat].label},
                                {"status_label", st.label},
                                {"status_tone", line.status == 0   ? "success"
                                                : line.status == 2 ? "danger"
                                                                   : "warning"},
                                {"amount_label", yen(amount)}});
        ++count;
        return amount;
    };
    if (in) {
        for (int d = 0; d < int(std::size(kDepts)); ++d) {
            QJsonArray rows;
            qint64 sum = 0;
            for (const Line &line : kIn)
                if (line.dept == d)
                    sum += addLine(line, rows);
            if (!rows.isEmpty())
                groups.append(QJsonObject{{"key", kDepts[d].value},
                                          {"label", kDepts[d].label},
                                          {"total_label", yen(sum)},
                                          {"rows", rows}});
            total += sum;
        }
    } else {
        for (int c = 0; c < int(std::size(kCats)); ++c) {
            QJsonArray rows;
            qint64 sum = 0;
            for (const Line &line : kOut)
                if (line.cat == c)
                    sum += addLine(line, rows);
            if (!rows.isEmpty())
                groups.append(QJsonObject{{"key", kCats[c].value},
                                          {"label", kCats[c].label},
                                          {"total_label", yen(sum)},
                                          {"rows", rows}});
            total += sum;
        }
    }
    QJsonArray months;
    for (const Month &each : kMonths)
        months.append(QJsonObject{{"value", each.value}, {"label", each.label}});
    return {
        {"title", in ? "Entradas do mês" : "Saídas do mês"},
        {"month", m->value},
        {"month_label", m->label},
        {"side", in ? "in" : "out"},
        {"scope", request.queryValue(QStringLiteral("scope"))},
        {"count", count},
        {"total_label", yen(total)},
        {"filters", QJsonObject{{"dept", dept}, {"cat", cat}, {"status", status}}},
        {"month_filter_label", "Mês"},
        {"months", months},
        {"dept_options", options(std::begin(kDepts), std::end(kDepts))},
        {"cat_options", options(std::begin(kCats), std::end(kCats))},
        {"status_options", options(statuses, statuses + 3)},
        {"groups", groups},
        {"report_route",
         QJsonObject{{"route", "monthly_report"}, {"args", QJsonObject{{"month", m->value}}}}},
        {"labels", QJsonObject{{"block_out", "Saídas"},
                               {"block_in", "Entradas"},
                               {"back", "Voltar"},
                               {"list_rows_label", "Lançamentos"},
                               {"total", "Total"},
                               {"col_dept", "Departamento"},
                               {"col_expense_kind", "Tipo de despesa"},
                               {"col_status", "Situação"},
                               {"filter_clear", "Limpar filtros"},
                               {"filter_apply", "Aplicar"},
                               {"filter_all", "Todos"},
                               {"empty", "Nenhum lançamento com estes filtros"}}},
    };
}

const KSampleRoute listRoute(
    "GET", "/api/mobile/brisel/v1/monthly_report_list_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        kSampleJson(exchange, 200,
                    QJsonDocument(listPage(exchange->request())).toJson(QJsonDocument::Compact));
    });

} // namespace sample_monthly_report
