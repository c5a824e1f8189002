// The demo company's monthly sales revenue.
//   GET  sales_revenue_page.php?year=<y>&month=<m>   the month's page: labels in pt, ja or en
//        by ui_lang (workers, stores and notes as the office wrote them, in Japanese), the
//        key figures, actual and forecast totals, the sales settings (one inactive, one for
//        "card:12"), the month's fixed costs, a row per working day (a worker and service each,
//        one losing money) holding the company's sales of that day (sample_company.h: the days
//        up to today are actual and add up to the month's booked sales, the later ones are
//        forecast), the key figures of what is actual, the settings' history, the service, mode and
//        staff choices and the invoices link; an unreadable or missing period is the current month
//   GET  sales_revenue_page.php?op=pdf&year=<y>&month=<m>   a two-page PDF of the month
//   POST sales_revenue_page.php {"action":"save_sales_setting"|"save_fixed_cost"|
//        "deactivate_sales_setting"|"deactivate_fixed_cost",…,"year":…,"month":…}
//        changes the settings or the month's fixed costs in memory and answers
//        {"message"} ("Salvo", "保存しました", "Saved"); a setting whose period overlaps an active
//        one of the same service and target answers 422
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace samplesalesrevenue {

// These are keys into server.state(), where changes are kept in memory. An entry that is absent
// means the seed data is still in force, so nothing has to be stored at start-up.
const QString kSettingsKey = QStringLiteral("sales_revenue.settings");
const QString kHistoryKey = QStringLiteral("sales_revenue.history");
// A prefix, not a whole key: year and month follow without padding, as in
// sales_revenue.fixed.2025-3. fixedOf() and the branch that saves fixed costs both build it and
// must do so identically, or a saved list would not be found again.
const QString kFixedKey = QStringLiteral("sales_revenue.fixed.");
// One counter serves settings, fixed costs and history entries alike, so the ids within any one
// list can have gaps.
const QString kNextIdKey = QStringLiteral("sales_revenue.next_id");

// The keys are what a client looks the texts up by, so renaming one changes the answer's format,
// while rewording a text does not.
QJsonObject labels(KSampleLang lang)
{
    // Each entry holds the key and then Portuguese, Japanese and English, the same order
    // kSamplePick() is called with throughout. The texts of "default_all" are repeated in
    // allStaff() and need changing in both places.
    static const KSampleText kLabels[] = {
        {"title", "Vendas, pagamentos e lucro bruto (mensal)", "売上・支払・粗利（月次）",
         "Sales, payments and gross profit (monthly)"},
        {"internal_info", "Informação interna", "社内情報", "Internal information"},
        {"sub", "Vendas do mês", "月次の売上", "Monthly sales"},
        {"payment", "Pagamentos", "支払", "Payments"},
        {"gross", "Lucro bruto", "粗利", "Gross profit"},
        {"print_report", "Imprimir relatório", "レポート印刷", "Print report"},
        {"pdf_report", "Relatório em PDF", "PDFレポート", "PDF report"},
        {"internal", "Uso interno", "社内限定", "Internal only"},
        {"year", "Ano", "年", "Year"},
        {"month", "Mês", "月", "Month"},
        {"search", "Mostrar", "表示", "Show"},
        {"forecast_note", "O que ainda não fechou no mês é somado como previsão.",
         "当月の未確定分は見込みとして集計しています。",
         "What is not yet final this month is counted as forecast."},
        {"actual_only", "Só realizado", "実績のみ", "Actual only"},
        {"forecast", "Previsão", "見込み", "Forecast"},
        {"revenue", "Vendas", "売上", "Sales"},
        {"individual", "Ajuste individual", "個別設定", "Individual setting"},
        {"settings", "Ajustes de venda", "売上設定", "Sales settings"},
        {"no_edit_perm", "Você não tem permissão para editar.", "編集権限がありません。",
         "You may not edit."},
        {"current_settings", "Ajustes atuais", "現在の設定", "Current settings"},
        {"service_type", "Serviço", "サービス", "Service"},
        {"calc", "Cálculo", "計算方法", "Calculation"},
        {"price", "Preço unitário", "単価", "Unit price"},
        {"target", "Para quem", "対象", "Applies to"},
        {"period", "Período", "期間", "Period"},
        {"no_settings", "Nenhum ajuste.", "設定がありません。", "No settings."},
        {"edit", "Editar", "編集", "Edit"},
        {"confirm_deactivate", "Desativar?", "無効にしますか？", "Deactivate?"},
        {"fixed_cost", "Custos fixos", "固定費", "Fixed costs"},
        {"fixed_cost_hint", "Registre os custos de todo mês, como aluguel e leasing.",
         "家賃やリース料など、月ごとにかかる費用を登録します。",
         "Record the costs of every month, such as rent and leases."},
        {"fixed_cost_label", "Item", "項目", "Item"},
        {"fixed_cost_amount", "Valor", "金額", "Amount"},
        {"internal_memo", "Nota interna", "社内メモ", "Internal note"},
        {"fixed_cost_none", "Nenhum custo fixo.", "固定費はありません。", "No fixed costs."},
        {"rev_pay_profit", "Vendas, pagamentos e lucro bruto", "売上・支払・粗利",
         "Sales, payments and gross profit"},
        {"date", "Data", "日付", "Date"},
        {"service", "Serviço", "サービス", "Service"},
        {"store", "Loja", "店舗", "Store"},
        {"qty_hours", "Qtd. / horas", "数量・時間", "Qty / hours"},
        {"unit_price", "Preço unit.", "単価", "Unit price"},
        {"no_month_data", "Nenhum dado neste mês.", "この月のデータはありません。",
         "No data for this month."},
        {"change_history", "Histórico de alterações", "変更履歴", "Change history"},
        {"no_history", "Nenhuma alteração registrada.", "変更履歴はありません。",
         "No changes recorded."},
        {"datetime", "Data e hora", "日時", "Date and time"},
        {"changed_by", "Alterado por", "変更者", "Changed by"},
        {"new_value", "Depois", "変更後", "After"},
        {"old_value", "Antes", "変更前", "Before"},
        {"default", "Todos (padrão)", "全員（標準）", "Everyone (default)"},
        {"view_details", "Ver detalhes", "詳細を表示", "Show details"},
        {"hist_field", "Campo", "項目", "Field"},
        {"calc_method", "Cálculo", "計算方法", "Calculation"},
        {"std_hours", "Horas padrão", "標準時間", "Standard hours"},
        {"eff_from", "Início", "開始日", "From"},
        {"eff_to", "Fim", "終了日", "To"},
        {"status", "Situação", "状態", "Status"},
        {"default_all", "Toda a equipe", "全スタッフ", "All staff"},
        {"target_staff", "Pessoa", "対象スタッフ", "Staff member"},
        {"individual_priority", "O ajuste individual vale antes do geral",
         "個別設定は全体設定より優先されます", "An individual setting goes before the general one"},
        {"staff_switch_hint", "Ao trocar o serviço, a lista de pessoas muda junto",
         "サービスを変えると対象スタッフの一覧も切り替わります",
         "Changing the service changes the list of staff too"},
        {"save", "Salvar", "保存", "Save"},
        {"cancel", "Cancelar", "キャンセル", "Cancel"},
    };
    return kSampleTexts(lang, kLabels);
}

// The services are keyed by the names the office gave them; their labels follow the language.
QJsonObject serviceOptions(KSampleLang lang)
{
    // The keys are the values stored as "service_type" in the settings, the history and the table
    // rows. Translating a key, not just its label, would cut it off from those records.
    return QJsonObject{
        {"カード", kSamplePick(lang, "Cartões", "カード", "Cards")},
        {"ポスティング", kSamplePick(lang, "Panfletagem", "ポスティング", "Posting")},
        {"店頭", kSamplePick(lang, "Venda na loja", "店頭販売", "In-store sales")}};
}

QJsonObject calcOptions(KSampleLang lang)
{
    // The keys are the values of "calc_mode". dressed() compares against "per_hour" by name, so
    // that key can't be renamed here alone.
    return QJsonObject{
        {"per_case", kSamplePick(lang, "Casos × preço", "件数 × 単価", "Cases × price")},
        {"per_hour", kSamplePick(lang, "Horas × preço", "時間 × 単価", "Hours × price")},
        {"fixed", kSamplePick(lang, "Valor fixo", "定額", "Fixed amount")}};
}

// The outer keys are the first half of a worker reference and the ids the second: "card:12" is the
// person with id 12 in the "card" list. They differ from the service names used in "service_type".
QJsonObject staff()
{
    auto person = [](int id, const char *code, const char *name) {
        return QJsonObject{{"id", id}, {"code", code}, {"name", name}};
    };
    return QJsonObject{
        {"card", QJsonArray{person(12, "C-012", "佐藤 花子"), person(15, "C-015", "鈴木 一郎"),
                            person(21, "C-021", "高橋 美咲")}},
        {"posting", QJsonArray{person(31, "P-031", "田中 健"), person(34, "P-034", "伊藤 さくら")}},
    };
}

QString calcLabel(KSampleLang lang, const QString &mode)
{
    // A mode missing from the options is shown as its raw key, since value() is then undefined and
    // toString() returns its default.
    return calcOptions(lang).value(mode).toString(mode);
}

QString yenText(double amount)
{
    // Rounding comes before grouping, with halves going away from zero: 1234.4 is shown as ¥1,234
    // and 1234.5 as ¥1,235. The sign is taken from the rounded number, so -0.4 is ¥0 with no
    // minus.
    const qint64 whole = qint64(std::llround(amount));
    QString digits = QString::number(std::llabs(whole));
    // Commas go in from the right, so an insertion never shifts a position still to come. For
    // 1234567 they go in at 4 and then at 1, giving 1,234,567. Stopping above 0 keeps a comma from
    // the front of a number such as 123.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (whole < 0 ? QStringLiteral("¥-") : QStringLiteral("¥")) + digits;
}

QString allStaff(KSampleLang lang)
{
    return kSamplePick(lang, "Toda a equipe", "全スタッフ", "All staff");
}

QString workerLabel(const QString &ref, KSampleLang lang = KSampleLang::Ja)
{
    // An empty reference is the stored form of "everyone", not an error.
    if (ref.isEmpty())
        return allStaff(lang);
    // "card:12" splits into the list name and the id. An id that isn't a number reads as 0, which
    // no person in staff() has.
    const QString source = ref.section(QLatin1Char(':'), 0, 0);
    const int id = ref.section(QLatin1Char(':'), 1).toInt();
    for (const QJsonValue &item : staff().value(source).toArray()) {
        const QJsonObject person = item.toObject();
        // The result is the code, one space and the name, as in "C-012 佐藤 花子". saveSetting() takes
        // it apart again at the first space, so a code must not contain one.
        if (person.value("id").toInt() == id)
            return person.value("code").toString() + QLatin1Char(' ') +
                   person.value("name").toString();
    }
    // A reference to an unknown list or person ends with the same text as no reference at all.
    return allStaff(lang);
}

// Fills the display fields of a setting from its values, in the asked language.
QJsonObject dressed(QJsonObject setting, KSampleLang lang)
{
    // Only display fields are written, and they are worked out from the raw ones each time. A
    // setting already dressed in one language can therefore be dressed again in another, which
    // page() relies on.
    const QString ref = setting.value("worker_ref").toString();
    setting["calc_label"] = calcLabel(lang, setting.value("calc_mode").toString());
    // The price is stored as text and converted here, so "1100" with per_hour becomes "¥1,100 /
    // hour" in English. Text that isn't a number converts to 0 and shows as ¥0.
    setting["price_label"] = yenText(setting.value("unit_price").toString().toDouble()) +
                             (setting.value("calc_mode").toString() == u"per_hour"
                                  ? kSamplePick(lang, " / hora", " / 時", " / hour")
                                  : QString());
    setting["worker_label"] = workerLabel(ref, lang);
    // 0 stands for everyone, here as in the history entries.
    setting["worker_id"] = ref.isEmpty() ? 0 : ref.section(QLatin1Char(':'), 1).toInt();
    return setting;
}

QJsonArray seedSettings()
{
    // The seeds are dressed in Japanese so that they have the same fields as settings saved later.
    // page() replaces the labels with those of the language asked for.
    auto make = [](int id, const char *service, const char *mode, const char *price,
                   const char *hours, const char *ref, const char *from, const char *to,
                   const char *status, const char *note) {
        return dressed(QJsonObject{{"id", id},
                                   {"service_type", service},
                                   {"calc_mode", mode},
                                   {"unit_price", price},
                                   {"standard_hours", hours},
                                   {"worker_ref", ref},
                                   {"effective_from", from},
                                   {"effective_to", to},
                                   {"status", status},
                                   {"internal_note", note}},
                       KSampleLang::Ja);
    };
    // The first two share a service and have periods that overlap, yet don't conflict, because
    // their worker references differ: one is for everyone and one for card:12. The ids stay below
    // 100, where nextId() starts.
    return QJsonArray{
        make(5, "カード", "per_case", "1200", "", "", "2025-01-01", "", "active", "標準単価"),
        make(6, "カード", "per_case", "1500", "", "card:12", "2025-04-01", "", "active",
             "ベテラン単価"),
        make(7, "ポスティング", "per_hour", "1100", "8", "", "2025-01-01", "", "active", ""),
        make(8, "店頭", "fixed", "9000", "6", "", "2024-04-01", "2024-12-31", "inactive", "旧契約"),
    };
}

QJsonArray seedHistory()
{
    // The old and new values travel as JSON text inside a string, not as nested objects. An empty
    // old object becomes an empty string, which marks the entry as a creation with nothing before
    // it.
    auto entry = [](int id, const char *at, const char *service, int worker, const char *code,
                    const char *name, const char *from, const char *by, const QJsonObject &old,
                    const QJsonObject &now) {
        return QJsonObject{
            {"id", id},
            {"changed_at", at},
            {"service_type", service},
            {"worker_id", worker},
            {"worker_code", code},
            {"worker_name", name},
            {"effective_from", from},
            {"effective_to", ""},
            {"changed_by_name", by},
            {"changed_by", "admin"},
            {"old_value_json",
             old.isEmpty() ? QString()
                           : QString::fromUtf8(QJsonDocument(old).toJson(QJsonDocument::Compact))},
            {"new_value_json",
             QString::fromUtf8(QJsonDocument(now).toJson(QJsonDocument::Compact))},
        };
    };
    // These are the same seven members that valuesOf() picks from a real setting. Keeping the two
    // lists alike lets seeded and recorded entries be compared field by field.
    auto values = [](const char *mode, const char *price, const char *hours, const char *from,
                     const char *status, const char *note) {
        return QJsonObject{{"calc_mode", mode},       {"unit_price", price},
                           {"standard_hours", hours}, {"effective_from", from},
                           {"effective_to", ""},      {"status", status},
                           {"internal_note", note}};
    };
    // Newest first, an order saveSetting() keeps by prepending.
    return QJsonArray{
        entry(903, "2025-04-01 09:15:42", "カード", 12, "C-012", "佐藤 花子", "2025-04-01",
              "山本 課長", values("per_case", "1400", "", "2025-04-01", "active", ""),
              values("per_case", "1500", "", "2025-04-01", "active", "ベテラン単価")),
        entry(902, "2025-01-06 14:02:10", "ポスティング", 0, "", "", "2025-01-01", "山本 課長",
              values("per_hour", "1050.5", "7.5", "2025-01-01", "active", ""),
              values("per_hour", "1100", "8", "2025-01-01", "active", "")),
        entry(901, "2024-12-20 10:30:00", "カード", 0, "", "", "2025-01-01", "", QJsonObject(),
              values("per_case", "1200", "", "2025-01-01", "active", "標準単価")),
    };
}

QJsonArray settingsOf(KSampleServer &server)
{
    // An invalid QVariant means nothing was ever stored, which differs from a stored empty list:
    // that one is returned empty and doesn't bring the seeds back. The array returned is a copy,
    // so a change counts only once it is inserted into the state again.
    const QVariant stored = server.state().value(kSettingsKey);
    return stored.isValid() ? stored.toJsonArray() : seedSettings();
}

QJsonArray historyOf(KSampleServer &server)
{
    // The history follows the same rule as the settings: seeds until the first insert, and from
    // then on just what was stored.
    const QVariant stored = server.state().value(kHistoryKey);
    return stored.isValid() ? stored.toJsonArray() : seedHistory();
}

QJsonArray fixedOf(KSampleServer &server, int year, int month)
{
    // Each month has its own entry, so a cost changed in March stays as it was in April.
    const QString key = kFixedKey + QStringLiteral("%1-%2").arg(year).arg(month);
    const QVariant stored = server.state().value(key);
    if (stored.isValid())
        return stored.toJsonArray();
    // Every month without a stored list starts from these same two costs. The second amount is not
    // a whole yen: the sum of 181234.4 is shown as ¥181,234, rounded only when displayed.
    return QJsonArray{
        QJsonObject{{"id", 41},
                    {"label", "事務所家賃"},
                    {"amount", 180000},
                    {"status", "active"},
                    {"internal_note", "毎月25日払い"}},
        QJsonObject{{"id", 42},
                    {"label", "車両リース"},
                    {"amount", 1234.4},
                    {"status", "active"},
                    {"internal_note", ""}},
    };
}

int nextId(KSampleServer &server)
{
    // The current value is handed out and the next one stored, beginning at 100. Each call uses a
    // number up, so call it only when the record is really going to be created.
    const int id = server.state().value(kNextIdKey, 100).toInt();
    server.state().insert(kNextIdKey, id + 1);
    return id;
}

// A row of the sample table. page() takes from it the people, the price and the ratio of pay to
// qty × price, while monthPdf() prints the product itself.
struct MonthRow {
    const char *worker;
    const char *code;
    const char *service;
    const char *store;
    // Hours for ポスティング and cases for the other service. Neither this nor the price may be 0,
    // because page() divides by them.
    double qty;
    double price;
    // The payment for the whole row, not per unit: the first row pays 16200 on 18 × 1500 = 27000,
    // a share of 60%.
    double pay;
    // Set on the rows with the price of 1500, the one the seeded setting for card:12 gives that
    // worker.
    bool individual;
};

// Twenty rows, handed out in this order to the days with sales. The tenth is the one that loses
// money: it pays 9200 on 8 × 1100 = 8800. The table names five different people, the number page()
// writes as fixed text in its staff figure.
const MonthRow kRows[] = {
    {"佐藤 花子", "C-012", "カード", "梅田店", 18, 1500, 16200, true},
    {"鈴木 一郎", "C-015", "カード", "梅田店", 14, 1200, 10080, false},
    {"高橋 美咲", "C-021", "カード", "難波店", 11, 1200, 7920, false},
    {"田中 健", "P-031", "ポスティング", "北区", 8, 1100, 6400, false},
    {"伊藤 さくら", "P-034", "ポスティング", "中央区", 7.5, 1100, 6000, false},
    {"佐藤 花子", "C-012", "カード", "難波店", 16, 1500, 14400, true},
    {"鈴木 一郎", "C-015", "カード", "京橋店", 9, 1200, 6480, false},
    {"田中 健", "P-031", "ポスティング", "西区", 6, 1100, 4800, false},
    {"高橋 美咲", "C-021", "カード", "梅田店", 13, 1200, 9360, false},
    {"伊藤 さくら", "P-034", "ポスティング", "北区", 8, 1100, 9200, false},
    {"佐藤 花子", "C-012", "カード", "京橋店", 12, 1500, 10800, true},
    {"鈴木 一郎", "C-015", "カード", "難波店", 15, 1200, 10800, false},
    {"田中 健", "P-031", "ポスティング", "中央区", 7, 1100, 5600, false},
    {"高橋 美咲", "C-021", "カード", "京橋店", 10, 1200, 7200, false},
    {"伊藤 さくら", "P-034", "ポスティング", "西区", 6.5, 1100, 5200, false},
    {"佐藤 花子", "C-012", "カード", "梅田店", 17, 1500, 15300, true},
    {"鈴木 一郎", "C-015", "カード", "梅田店", 12, 1200, 8640, false},
    {"田中 健", "P-031", "ポスティング", "北区", 8, 1100, 6400, false},
    {"高橋 美咲", "C-021", "カード", "難波店", 14, 1200, 10080, false},
    {"伊藤 さくら", "P-034", "ポスティング", "中央区", 7, 1100, 5600, false},
};

// Sums for one group of rows. Everything starts at zero, so a month with no rows in a group still
// gives a complete answer.
struct Totals {
    int rows = 0;
    double sales = 0;
    double payment = 0;
};

QJsonObject totalsJson(const Totals &t)
{
    // Profit is derived here and not stored, so it can't drift from the two sums. It is gross:
    // fixed costs are subtracted only in the operating profit figure of page().
    return QJsonObject{{"rows", t.rows},
                       {"sales", t.sales},
                       {"payment", t.payment},
                       {"profit", t.sales - t.payment}};
}

QJsonObject page(KSampleServer &server, int year, int month, KSampleLang lang)
{
    // The year and month must form a real date, and the GET branch of the route sees to that
    // before calling.
    const QDate first(year, month, 1);
    const QDate today = kSampleCompanyToday(server);
    QJsonArray rows;
    Totals actual;
    Totals forecast;
    int workday = 0;
    // The loop stops when addDays() crosses into the next month, so the length of the month never
    // has to be known.
    for (QDate day = first; day.month() == month; day = day.addDays(1)) {
        const qint64 booked = kSampleDaySales(day).yen;
        // Days without sales give no row and, because the table index moves further down, don't
        // use up a worker's turn. On the 21st day with sales the index wraps back to the first
        // row.
        if (booked <= 0)
            continue;
        // The day's worker and service take turns; each pays the share its row of the table
        // pays (one of them more than the day brings in).
        const MonthRow &r = kRows[workday++ % int(std::size(kRows))];
        // The comparison is strict, so today itself already counts as actual.
        const bool isForecast = day > today;
        const double sales = double(booked);
        // The row's share is applied to the day's sales and rounded to whole yen. On 50,000 yen
        // the first row pays 30,000. The tenth pays 50,000 × 9200 / 8800, rounded to 52,273, and
        // the profit is -2,273.
        const double pay = std::round(sales * r.pay / (r.qty * r.price));
        const double profit = sales - pay;
        // The unit is recognised by the service's stored name, so renaming the service in the
        // table without this line would turn its hours into cases.
        const bool hours = QString::fromUtf8(r.service) == u"ポスティング";
        // The quantity is worked back from the sales, to half hours or whole cases. 50,000 yen at
        // 1100 an hour is 45.45, shown as 45.5h; at 1500 a case it is 33. Quantity times price is
        // therefore only close to the sales amount in the same row.
        const double qty =
            hours ? std::round(sales / r.price * 2) / 2 : std::round(sales / r.price);
        QJsonObject row{
            {"work_date", day.toString(Qt::ISODate)},
            {"worker_name", r.worker},
            {"worker_code", r.code},
            {"service_type", r.service},
            {"is_individual", r.individual},
            {"is_forecast", isForecast},
            {"store_name", r.store},
            {"qty_label", hours
                              ? QString::number(qty) + QStringLiteral("h")
                              : QString::number(qty) + kSamplePick(lang, " casos", "件", " cases")},
            {"price_label", yenText(r.price)},
            {"sales_amount_label", yenText(sales)},
            {"payment_amount_label", yenText(pay)},
            {"gross_profit_label", yenText(profit)},
            {"gross_profit", profit},
        };
        rows.append(row);
        // The reference picks the group once, so each row is counted in exactly one of them and
        // the two can be added below without overlap.
        Totals &bucket = isForecast ? forecast : actual;
        bucket.rows += 1;
        bucket.sales += sales;
        bucket.payment += pay;
    }
    // The forecast box holds the whole month: what is done and what is planned.
    Totals whole = actual;
    // `whole` began as a copy, which leaves `actual` unchanged for the key figures and its own
    // total.
    whole.rows += forecast.rows;
    whole.sales += forecast.sales;
    whole.payment += forecast.payment;
    // Inactive costs are left out of the sum but stay in the list that is sent, so a client can
    // still show them.
    double fixedTotal = 0;
    const QJsonArray fixed = fixedOf(server, year, month);
    for (const QJsonValue &item : fixed)
        if (item.toObject().value("status").toString() == u"active")
            fixedTotal += item.toObject().value("amount").toDouble();
    // The key figures are what is actual, the month's booked sales; the forecast box holds the
    // whole month.
    const double profit = actual.sales - actual.payment - fixedTotal;
    // The tone is a word for the client to style the figure by, and the value is finished text,
    // already rounded and with its unit.
    const auto kpi = [lang](const char *pt, const char *ja, const char *en, const QString &value,
                            const char *tone) {
        return QJsonObject{{"label", kSamplePick(lang, pt, ja, en)},
                           {"value", value},
                           {"tone", QString::fromLatin1(tone)}};
    };
    // The margin is gross profit over sales, with one decimal: 20,000 on 50,000 gives 40.0%. A
    // month still ahead has no actual sales, and the test avoids dividing by zero and shows 0.0%.
    const QString margin = QStringLiteral("%1%").arg(
        actual.sales > 0 ? (actual.sales - actual.payment) * 100 / actual.sales : 0, 0, 'f', 1);
    // Gross profit leaves the fixed costs out and operating profit takes them off. With the seeded
    // costs, a month that has no actual sales yet shows an operating profit of ¥-181,234 in
    // orange.
    QJsonArray kpis{
        kpi("Vendas", "売上", "Sales", yenText(actual.sales), "blue"),
        kpi("Pagamentos", "支払", "Payments", yenText(actual.payment), "orange"),
        kpi("Lucro bruto", "粗利", "Gross profit", yenText(actual.sales - actual.payment), "green"),
        kpi("Custos fixos", "固定費", "Fixed costs", yenText(fixedTotal), "red"),
        kpi("Lucro operacional", "営業利益", "Operating profit", yenText(profit),
            profit < 0 ? "orange" : "green"),
        kpi("Margem bruta", "粗利率", "Gross margin", margin, "purple"),
        kpi("Pessoas trabalhando", "稼働スタッフ", "Staff working",
            kSamplePick(lang, "5 pessoas", "5名", "5 people"), "teal"),
        kpi("Casos", "件数", "Cases",
            QString::number(actual.rows) + kSamplePick(lang, " casos", "件", " cases"), ""),
        kpi("Linhas previstas", "見込み行", "Forecast rows",
            QString::number(forecast.rows) + kSamplePick(lang, " linhas", "行", " rows"), "blue"),
    };
    // Stored settings carry Japanese labels, so each is dressed again in the language of this
    // request. The stored copies are not changed.
    QJsonArray settings;
    for (const QJsonValue &setting : settingsOf(server))
        settings.append(dressed(setting.toObject(), lang));
    // The choices are this year and the two before: 2023, 2024 and 2025 when today is in 2025.
    // They follow today and not the month shown, and the route accepts years outside them.
    QJsonArray years;
    for (int y = today.year() - 2; y <= today.year(); ++y)
        years.append(y);
    // The forecast total is sent as zeros when the month has no forecast rows, as in a past month,
    // so it doesn't repeat the actual figures. The defaults for a new setting start on the first
    // day of the month shown. History is sent as stored, without translation.
    return QJsonObject{
        {"labels", labels(lang)},
        {"year", year},
        {"month", month},
        {"years", years},
        {"kpis", kpis},
        {"actual", totalsJson(actual)},
        {"forecast", totalsJson(forecast.rows > 0 ? whole : Totals{})},
        {"can_edit", true},
        {"defaults", QJsonObject{{"service_type", "カード"},
                                 {"calc_mode", "per_case"},
                                 {"unit_price", ""},
                                 {"standard_hours", ""},
                                 {"worker_ref", ""},
                                 {"effective_from", first.toString(Qt::ISODate)},
                                 {"status", "active"},
                                 {"internal_note", ""}}},
        {"fixed_defaults",
         QJsonObject{{"label", ""}, {"amount", ""}, {"status", "active"}, {"internal_note", ""}}},
        {"settings", settings},
        {"fixed_costs", fixed},
        {"rows", rows},
        {"history", historyOf(server)},
        {"service_options", serviceOptions(lang)},
        {"calc_options", calcOptions(lang)},
        {"staff", staff()},
        {"invoice_route",
         QJsonObject{{"route", "mfg_docs"}, {"id", 0}, {"args", QJsonObject{{"doc", "inv"}}}}},
        {"invoice_url", "/modules/fabricacao/invoices.php"},
    };
}

QByteArray monthPdf(int year, int month)
{
    // The document is built in memory, as the route sends it in one piece.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block is needed for its end: the painter is destroyed first and then the
        // writer, which completes the PDF. Reading the buffer while they are alive could return an
        // unfinished document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("売上・支払・粗利 %1/%2").arg(year).arg(month));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Sans"), 14));
        p.drawText(300, 400, QStringLiteral("売上・支払・粗利 %1/%2").arg(year).arg(month));
        p.setFont(QFont(QStringLiteral("Sans"), 9));
        int y = 400;
        for (const MonthRow &r : kRows) {
            y += 260;
            // These amounts are the table's own products, such as 7.5 × 1100 = ¥8,250, and not the
            // daily sales that page() scales its rows to.
            p.drawText(300, y,
                       QString::fromUtf8(r.worker) + QStringLiteral(" · ") +
                           QString::fromUtf8(r.service) + QStringLiteral(" · ") +
                           yenText(r.qty * r.price));
        }
        // The painter stays active across the page break and keeps its font, so the heading size
        // has to be set again after the smaller rows.
        writer.newPage();
        p.setFont(QFont(QStringLiteral("Sans"), 14));
        p.drawText(300, 400, QStringLiteral("固定費・変更履歴"));
    }
    return buffer.data();
}

bool overlaps(const QJsonObject &a, const QJsonObject &b)
{
    auto from = [](const QJsonObject &s) {
        return QDate::fromString(s.value("effective_from").toString(), Qt::ISODate);
    };
    // An empty or unreadable end date means the setting has no end, and the far date lets it take
    // part in the same comparison as the others.
    auto to = [](const QJsonObject &s) {
        const QDate d = QDate::fromString(s.value("effective_to").toString(), Qt::ISODate);
        return d.isValid() ? d : QDate(9999, 12, 31);
    };
    // Both ends belong to the period. One ending 2025-03-31 and one starting 2025-04-01 don't
    // overlap, but if the second started on 03-31 they would. Swapping the two arguments gives the
    // same result.
    return from(a) <= to(b) && from(b) <= to(a);
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QString &message)
{
    // Success and failure share the same one-member body, so a client has to tell them apart by
    // the status.
    kSampleJson(exchange, status,
                QJsonDocument(QJsonObject{{"message", message}}).toJson(QJsonDocument::Compact));
}

QString jsonText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject valuesOf(const QJsonObject &s)
{
    QJsonObject v;
    // The id, the service, the worker and the display labels are left out: the history entry has
    // its own members for who and what, and labels can be worked out again.
    for (const char *key : {"calc_mode", "unit_price", "standard_hours", "effective_from",
                            "effective_to", "status", "internal_note"})
        v[key] = s.value(key);
    return v;
}

QString savedText(KSampleLang lang)
{
    // The one reply for every change that succeeds, so the four actions can't differ in wording.
    return kSamplePick(lang, "Salvo", "保存しました", "Saved");
}

void saveSetting(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                 const QJsonObject &body, KSampleLang lang)
{
    // Work is done on a copy, and the state is written only at the very end. A refused save thus
    // leaves the settings, the history and the id counter as they were.
    QJsonArray settings = settingsOf(server);
    const int id = body.value("id").toInt();
    QJsonObject setting;
    // Only these members are taken over, and any others in the body are dropped. Each must arrive
    // as a string: toString() turns a JSON number into empty text, so a price has to be sent as
    // "1200" and not 1200.
    for (const char *key :
         {"service_type", "calc_mode", "unit_price", "standard_hours", "worker_ref",
          "effective_from", "effective_to", "status", "internal_note"})
        setting[key] = body.value(key).toString();
    // -1 means a new setting. An id of 0, a missing id and an id not in the list all end that way,
    // and an unknown id isn't kept: the setting gets a fresh one.
    int at = -1;
    for (int i = 0; i < settings.size(); ++i)
        if (settings.at(i).toObject().value("id").toInt() == id && id > 0)
            at = i;
    for (int i = 0; i < settings.size(); ++i) {
        const QJsonObject other = settings.at(i).toObject();
        // A setting is not compared with its own earlier version, or no edit could keep its
        // period. Inactive ones never conflict on either side, so saving a setting as inactive is
        // not refused for its dates.
        if (i == at || other.value("status").toString() != u"active" ||
            setting.value("status").toString() != u"active")
            continue;
        // The worker reference must be equal, not merely cover the same person. A setting for
        // everyone and one for card:12 may therefore run at the same time.
        if (other.value("service_type") == setting.value("service_type") &&
            other.value("worker_ref") == setting.value("worker_ref") && overlaps(other, setting)) {
            answer(exchange, 422,
                   kSamplePick(lang,
                               "O período se sobrepõe a um ajuste ativo do mesmo serviço e pessoa.",
                               "同じ対象の有効な設定と期間が重なっています。",
                               "The period overlaps an active setting of the same service and "
                               "target."));
            return;
        }
    }
    // The earlier values have to be read before replace() below overwrites them, as the history
    // entry needs them.
    const QJsonObject old = at >= 0 ? settings.at(at).toObject() : QJsonObject();
    // An edit keeps its id. A new number is drawn only now, after the overlap check, so a refused
    // save uses none up.
    setting["id"] = at >= 0 ? id : nextId(server);
    // This fills worker_id, which the history entry below reads, along with the labels that page()
    // later redoes for each language.
    setting = dressed(setting, KSampleLang::Ja);
    if (at >= 0)
        settings.replace(at, setting);
    else
        settings.append(setting);
    QJsonArray history = historyOf(server);
    const QString ref = setting.value("worker_ref").toString();
    QString code;
    QString name;
    if (!ref.isEmpty()) {
        // The label "C-012 佐藤 花子" is cut at its first space, giving the code "C-012" and the name
        // "佐藤 花子", with the space inside the name kept. For a setting that covers everyone both
        // stay empty, as in the seeded entries.
        code = workerLabel(ref).section(QLatin1Char(' '), 0, 0);
        name = workerLabel(ref).section(QLatin1Char(' '), 1);
    }
    // Placed at the front to keep the newest entry first. Creating the very first setting uses two
    // ids: 100 for the setting and 101 for this entry. A creation has empty text as its old value.
    history.prepend(QJsonObject{
        {"id", nextId(server)},
        {"changed_at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {"service_type", setting.value("service_type")},
        {"worker_id", setting.value("worker_id")},
        {"worker_code", code},
        {"worker_name", name},
        {"effective_from", setting.value("effective_from")},
        {"effective_to", setting.value("effective_to")},
        {"changed_by_name", "アナ・デモ"},
        {"changed_by", "ana"},
        {"old_value_json", old.isEmpty() ? QString() : jsonText(valuesOf(old))},
        {"new_value_json", jsonText(valuesOf(setting))},
    });
    // Settings and history are stored together, so each saved change has its entry. The first save
    // also writes the seeds into the state, and from then on the seed functions are no longer used
    // for these two.
    server.state().insert(kSettingsKey, settings);
    server.state().insert(kHistoryKey, history);
    answer(exchange, 200, savedText(lang));
}

// The route is declared with "*" and the handler sorts the methods itself, which lets it answer an
// unsupported one with a message in the caller's language.
const KSampleRoute salesRevenueRoute(
    "*", "/api/mobile/brisel/v1/sales_revenue_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        const QDate today = kSampleCompanyToday(server);
        if (request.method == "GET") {
            int year = request.queryValue(QStringLiteral("year")).toInt();
            int month = request.queryValue(QStringLiteral("month")).toInt();
            // A missing or non-numeric parameter converts to 0 and fails these ranges. Year and
            // month are replaced together: year=2024&month=13 shows the current month of the
            // current year, not one of 2024. page() depends on the month being 1 to 12.
            if (year < 2000 || year > 2100 || month < 1 || month > 12) {
                year = today.year();
                month = today.month();
            }
            // Tested after the period is settled, so the PDF falls back to the current month just
            // as the page does.
            if (request.queryValue(QStringLiteral("op")) == u"pdf") {
                exchange->respond(200, {{"Content-Type", "application/pdf"}},
                                  monthPdf(year, month));
                return;
            }
            kSampleJson(
                exchange, 200,
                QJsonDocument(page(server, year, month, lang)).toJson(QJsonDocument::Compact));
            return;
        }
        if (request.method != "POST") {
            answer(exchange, 405,
                   kSamplePick(lang, "Método não aceito", "この方法は使えません",
                               "Method not allowed"));
            return;
        }
        // A body that isn't a JSON object gives an empty one. Its action is then empty, matches
        // nothing below, and ends in the 400 at the bottom.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString action = body.value("action").toString();
        // These have to be JSON numbers, since a string such as "3" reads as 0. They matter only
        // to the fixed costs, where they choose the month's list; settings are not tied to a
        // month.
        const int year = body.value("year").toInt();
        const int month = body.value("month").toInt();
        if (action == u"save_sales_setting") {
            saveSetting(server, exchange, body, lang);
            return;
        }
        // The setting stays in the list with its status changed, and no history entry is written.
        // An id that isn't found changes nothing and gets the same reply.
        if (action == u"deactivate_sales_setting") {
            QJsonArray settings = settingsOf(server);
            for (int i = 0; i < settings.size(); ++i) {
                // at() yields a copy, so the changed object has to be put back with replace().
                QJsonObject s = settings.at(i).toObject();
                if (s.value("id").toInt() == body.value("setting_id").toInt()) {
                    s["status"] = "inactive";
                    settings.replace(i, s);
                }
            }
            server.state().insert(kSettingsKey, settings);
            answer(exchange, 200, savedText(lang));
            return;
        }
        // Both actions work on the month's list and share the lookup and the store. They differ in
        // the member carrying the id: "id" when saving, "fixed_cost_id" when deactivating.
        if (action == u"save_fixed_cost" || action == u"deactivate_fixed_cost") {
            QJsonArray fixed = fixedOf(server, year, month);
            const int id = action == u"save_fixed_cost" ? body.value("id").toInt()
                                                        : body.value("fixed_cost_id").toInt();
            // As with the settings, -1 stands for not found, and an id of 0 never matches.
            int at = -1;
            for (int i = 0; i < fixed.size(); ++i)
                if (id > 0 && fixed.at(i).toObject().value("id").toInt() == id)
                    at = i;
            if (action == u"deactivate_fixed_cost") {
                // Deactivating keeps the label, amount and note, and only takes the cost out of
                // the sum in page(). An unknown id leaves the list as it was.
                if (at >= 0) {
                    QJsonObject cost = fixed.at(at).toObject();
                    cost["status"] = "inactive";
                    fixed.replace(at, cost);
                }
            } else {
                // The amount arrives as text and is stored as a number, the form page() adds up:
                // "180000" becomes 180000, and text that isn't a number becomes 0. nextId() is
                // called only for a new cost, so an edit uses no number.
                QJsonObject cost{{"id", at >= 0 ? id : nextId(server)},
                                 {"label", body.value("label").toString()},
                                 {"amount", body.value("amount").toString().toDouble()},
                                 {"status", body.value("status").toString()},
                                 {"internal_note", body.value("internal_note").toString()}};
                if (at >= 0)
                    fixed.replace(at, cost);
                else
                    fixed.append(cost);
            }
            // The whole list is stored, including seeds that weren't touched, and replaces the
            // seeds for this month from now on. The key must match the one fixedOf() builds.
            server.state().insert(kFixedKey + QStringLiteral("%1-%2").arg(year).arg(month), fixed);
            answer(exchange, 200, savedText(lang));
            return;
        }
        // Reached by a POST whose action is missing or matches none of the four above. Nothing has
        // been changed by then.
        answer(exchange, 400,
               kSamplePick(lang, "Operação desconhecida.", "不明な操作です。", "Unknown action."));
    });

} // namespace samplesalesrevenue
