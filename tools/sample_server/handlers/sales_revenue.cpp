// The demo company's monthly sales revenue.
//   GET  sales_revenue_page.php?year=<y>&month=<m>   the month's page: Japanese labels, the
//        key figures, actual and forecast totals, the sales settings (one inactive, one for
//        "card:12"), the month's fixed costs, twenty rows per worker and service (one losing
//        money), the settings' history, the service, mode and staff choices and the invoices
//        link; an unreadable or missing period is the current month
//   GET  sales_revenue_page.php?op=pdf&year=<y>&month=<m>   a two-page PDF of the month
//   POST sales_revenue_page.php {"action":"save_sales_setting"|"save_fixed_cost"|
//        "deactivate_sales_setting"|"deactivate_fixed_cost",…,"year":…,"month":…}
//        changes the settings or the month's fixed costs in memory and answers
//        {"message":"保存しました"}; a setting whose period overlaps an active one of the same
//        service and target answers 422
#include "handlers/auth.h"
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

const QString kSettingsKey = QStringLiteral("sales_revenue.settings");
const QString kHistoryKey = QStringLiteral("sales_revenue.history");
const QString kFixedKey = QStringLiteral("sales_revenue.fixed.");
const QString kNextIdKey = QStringLiteral("sales_revenue.next_id");

QJsonObject labels()
{
    return QJsonObject{
        {"title", "売上・支払・粗利（月次）"},
        {"internal_info", "社内情報"},
        {"sub", "月次の売上"},
        {"payment", "支払"},
        {"gross", "粗利"},
        {"print_report", "レポート印刷"},
        {"pdf_report", "PDFレポート"},
        {"internal", "社内限定"},
        {"year", "年"},
        {"month", "月"},
        {"search", "表示"},
        {"forecast_note", "当月の未確定分は見込みとして集計しています。"},
        {"actual_only", "実績のみ"},
        {"forecast", "見込み"},
        {"revenue", "売上"},
        {"individual", "個別設定"},
        {"settings", "売上設定"},
        {"no_edit_perm", "編集権限がありません。"},
        {"current_settings", "現在の設定"},
        {"service_type", "サービス"},
        {"calc", "計算方法"},
        {"price", "単価"},
        {"target", "対象"},
        {"period", "期間"},
        {"no_settings", "設定がありません。"},
        {"edit", "編集"},
        {"confirm_deactivate", "無効にしますか？"},
        {"fixed_cost", "固定費"},
        {"fixed_cost_hint", "家賃やリース料など、月ごとにかかる費用を登録します。"},
        {"fixed_cost_label", "項目"},
        {"fixed_cost_amount", "金額"},
        {"internal_memo", "社内メモ"},
        {"fixed_cost_none", "固定費はありません。"},
        {"rev_pay_profit", "売上・支払・粗利"},
        {"date", "日付"},
        {"service", "サービス"},
        {"store", "店舗"},
        {"qty_hours", "数量・時間"},
        {"unit_price", "単価"},
        {"no_month_data", "この月のデータはありません。"},
        {"change_history", "変更履歴"},
        {"no_history", "変更履歴はありません。"},
        {"datetime", "日時"},
        {"changed_by", "変更者"},
        {"new_value", "変更後"},
        {"old_value", "変更前"},
        {"default", "全員（標準）"},
        {"view_details", "詳細を表示"},
        {"hist_field", "項目"},
        {"calc_method", "計算方法"},
        {"std_hours", "標準時間"},
        {"eff_from", "開始日"},
        {"eff_to", "終了日"},
        {"status", "状態"},
        {"default_all", "全スタッフ"},
        {"target_staff", "対象スタッフ"},
        {"individual_priority", "個別設定は全体設定より優先されます"},
        {"staff_switch_hint", "サービスを変えると対象スタッフの一覧も切り替わります"},
        {"save", "保存"},
        {"cancel", "キャンセル"},
    };
}

QJsonObject serviceOptions()
{
    return QJsonObject{
        {"カード", "カード"}, {"ポスティング", "ポスティング"}, {"店頭", "店頭販売"}};
}

QJsonObject calcOptions()
{
    return QJsonObject{{"per_case", "件数 × 単価"}, {"per_hour", "時間 × 単価"}, {"fixed", "定額"}};
}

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

QString calcLabel(const QString &mode)
{
    return calcOptions().value(mode).toString(mode);
}

QString yenText(double amount)
{
    const qint64 whole = qint64(std::llround(amount));
    QString digits = QString::number(std::llabs(whole));
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (whole < 0 ? QStringLiteral("¥-") : QStringLiteral("¥")) + digits;
}

QString workerLabel(const QString &ref)
{
    if (ref.isEmpty())
        return QStringLiteral("全スタッフ");
    const QString source = ref.section(QLatin1Char(':'), 0, 0);
    const int id = ref.section(QLatin1Char(':'), 1).toInt();
    for (const QJsonValue &item : staff().value(source).toArray()) {
        const QJsonObject person = item.toObject();
        if (person.value("id").toInt() == id)
            return person.value("code").toString() + QLatin1Char(' ') +
                   person.value("name").toString();
    }
    return QStringLiteral("全スタッフ");
}

// Fills the display fields of a setting from its values.
QJsonObject dressed(QJsonObject setting)
{
    const QString ref = setting.value("worker_ref").toString();
    setting["calc_label"] = calcLabel(setting.value("calc_mode").toString());
    setting["price_label"] =
        yenText(setting.value("unit_price").toString().toDouble()) +
        (setting.value("calc_mode").toString() == u"per_hour" ? QStringLiteral(" / 時")
                                                              : QString());
    setting["worker_label"] = workerLabel(ref);
    setting["worker_id"] = ref.isEmpty() ? 0 : ref.section(QLatin1Char(':'), 1).toInt();
    return setting;
}

QJsonArray seedSettings()
{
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
                                   {"internal_note", note}});
    };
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
    auto values = [](const char *mode, const char *price, const char *hours, const char *from,
                     const char *status, const char *note) {
        return QJsonObject{{"calc_mode", mode},       {"unit_price", price},
                           {"standard_hours", hours}, {"effective_from", from},
                           {"effective_to", ""},      {"status", status},
                           {"internal_note", note}};
    };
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
    const QVariant stored = server.state().value(kSettingsKey);
    return stored.isValid() ? stored.toJsonArray() : seedSettings();
}

QJsonArray historyOf(KSampleServer &server)
{
    const QVariant stored = server.state().value(kHistoryKey);
    return stored.isValid() ? stored.toJsonArray() : seedHistory();
}

QJsonArray fixedOf(KSampleServer &server, int year, int month)
{
    const QString key = kFixedKey + QStringLiteral("%1-%2").arg(year).arg(month);
    const QVariant stored = server.state().value(key);
    if (stored.isValid())
        return stored.toJsonArray();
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
    const int id = server.state().value(kNextIdKey, 100).toInt();
    server.state().insert(kNextIdKey, id + 1);
    return id;
}

struct MonthRow {
    const char *worker;
    const char *code;
    const char *service;
    const char *store;
    double qty;
    double price;
    double pay;
    bool individual;
};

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

struct Totals {
    int rows = 0;
    double sales = 0;
    double payment = 0;
};

QJsonObject totalsJson(const Totals &t)
{
    return QJsonObject{{"rows", t.rows},
                       {"sales", t.sales},
                       {"payment", t.payment},
                       {"profit", t.sales - t.payment}};
}

QJsonObject page(KSampleServer &server, int year, int month)
{
    const QDate first(year, month, 1);
    const QDate today = QDate::currentDate();
    const bool current = today.year() == year && today.month() == month;
    QJsonArray rows;
    Totals actual;
    Totals forecast;
    const int days = first.daysInMonth();
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        const MonthRow &r = kRows[i];
        const QDate day = first.addDays((i * days) / int(std::size(kRows)));
        const bool isForecast = current && day > today;
        const double sales = r.qty * r.price;
        const double profit = sales - r.pay;
        const bool hours = QString::fromUtf8(r.service) == u"ポスティング";
        QJsonObject row{
            {"work_date", day.toString(Qt::ISODate)},
            {"worker_name", r.worker},
            {"worker_code", r.code},
            {"service_type", r.service},
            {"is_individual", r.individual},
            {"is_forecast", isForecast},
            {"store_name", r.store},
            {"qty_label", hours ? QString::number(r.qty) + QStringLiteral("h")
                                : QString::number(r.qty) + QStringLiteral("件")},
            {"price_label", yenText(r.price)},
            {"sales_amount_label", yenText(sales)},
            {"payment_amount_label", yenText(r.pay)},
            {"gross_profit_label", yenText(profit)},
            {"gross_profit", profit},
        };
        rows.append(row);
        Totals &bucket = isForecast ? forecast : actual;
        bucket.rows += 1;
        bucket.sales += sales;
        bucket.payment += r.pay;
    }
    // The forecast box holds the whole month: what is done and what is planned.
    Totals whole = actual;
    whole.rows += forecast.rows;
    whole.sales += forecast.sales;
    whole.payment += forecast.payment;
    double fixedTotal = 0;
    const QJsonArray fixed = fixedOf(server, year, month);
    for (const QJsonValue &item : fixed)
        if (item.toObject().value("status").toString() == u"active")
            fixedTotal += item.toObject().value("amount").toDouble();
    const double profit = whole.sales - whole.payment - fixedTotal;
    QJsonArray kpis{
        QJsonObject{{"label", "売上"}, {"value", yenText(whole.sales)}, {"tone", "blue"}},
        QJsonObject{{"label", "支払"}, {"value", yenText(whole.payment)}, {"tone", "orange"}},
        QJsonObject{
            {"label", "粗利"}, {"value", yenText(whole.sales - whole.payment)}, {"tone", "green"}},
        QJsonObject{{"label", "固定費"}, {"value", yenText(fixedTotal)}, {"tone", "red"}},
        QJsonObject{{"label", "営業利益"},
                    {"value", yenText(profit)},
                    {"tone", profit < 0 ? "orange" : "green"}},
        QJsonObject{
            {"label", "粗利率"},
            {"value", QStringLiteral("%1%").arg(
                          whole.sales > 0 ? (whole.sales - whole.payment) * 100 / whole.sales : 0,
                          0, 'f', 1)},
            {"tone", "purple"}},
        QJsonObject{{"label", "稼働スタッフ"}, {"value", "5名"}, {"tone", "teal"}},
        QJsonObject{
            {"label", "件数"}, {"value", QStringLiteral("%1件").arg(whole.rows)}, {"tone", ""}},
        QJsonObject{{"label", "見込み行"},
                    {"value", QStringLiteral("%1行").arg(forecast.rows)},
                    {"tone", "blue"}},
    };
    QJsonArray years;
    for (int y = today.year() - 2; y <= today.year(); ++y)
        years.append(y);
    return QJsonObject{
        {"labels", labels()},
        {"year", year},
        {"month", month},
        {"years", years},
        {"kpis", kpis},
        {"actual", totalsJson(actual)},
        {"forecast", totalsJson(current ? whole : Totals{})},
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
        {"settings", settingsOf(server)},
        {"fixed_costs", fixed},
        {"rows", rows},
        {"history", historyOf(server)},
        {"service_options", serviceOptions()},
        {"calc_options", calcOptions()},
        {"staff", staff()},
        {"invoice_route",
         QJsonObject{{"route", "mfg_docs"}, {"id", 0}, {"args", QJsonObject{{"doc", "inv"}}}}},
        {"invoice_url", "/modules/fabricacao/invoices.php"},
    };
}

QByteArray monthPdf(int year, int month)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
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
            p.drawText(300, y,
                       QString::fromUtf8(r.worker) + QStringLiteral(" · ") +
                           QString::fromUtf8(r.service) + QStringLiteral(" · ") +
                           yenText(r.qty * r.price));
        }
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
    auto to = [](const QJsonObject &s) {
        const QDate d = QDate::fromString(s.value("effective_to").toString(), Qt::ISODate);
        return d.isValid() ? d : QDate(9999, 12, 31);
    };
    return from(a) <= to(b) && from(b) <= to(a);
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const QString &message)
{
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
    for (const char *key : {"calc_mode", "unit_price", "standard_hours", "effective_from",
                            "effective_to", "status", "internal_note"})
        v[key] = s.value(key);
    return v;
}

void saveSetting(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                 const QJsonObject &body)
{
    QJsonArray settings = settingsOf(server);
    const int id = body.value("id").toInt();
    QJsonObject setting;
    for (const char *key :
         {"service_type", "calc_mode", "unit_price", "standard_hours", "worker_ref",
          "effective_from", "effective_to", "status", "internal_note"})
        setting[key] = body.value(key).toString();
    int at = -1;
    for (int i = 0; i < settings.size(); ++i)
        if (settings.at(i).toObject().value("id").toInt() == id && id > 0)
            at = i;
    for (int i = 0; i < settings.size(); ++i) {
        const QJsonObject other = settings.at(i).toObject();
        if (i == at || other.value("status").toString() != u"active" ||
            setting.value("status").toString() != u"active")
            continue;
        if (other.value("service_type") == setting.value("service_type") &&
            other.value("worker_ref") == setting.value("worker_ref") && overlaps(other, setting)) {
            answer(exchange, 422, QStringLiteral("同じ対象の有効な設定と期間が重なっています。"));
            return;
        }
    }
    const QJsonObject old = at >= 0 ? settings.at(at).toObject() : QJsonObject();
    setting["id"] = at >= 0 ? id : nextId(server);
    setting = dressed(setting);
    if (at >= 0)
        settings.replace(at, setting);
    else
        settings.append(setting);
    QJsonArray history = historyOf(server);
    const QString ref = setting.value("worker_ref").toString();
    QString code;
    QString name;
    if (!ref.isEmpty()) {
        code = workerLabel(ref).section(QLatin1Char(' '), 0, 0);
        name = workerLabel(ref).section(QLatin1Char(' '), 1);
    }
    history.prepend(QJsonObject{
        {"id", nextId(server)},
        {"changed_at",
         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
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
    server.state().insert(kSettingsKey, settings);
    server.state().insert(kHistoryKey, history);
    answer(exchange, 200, QStringLiteral("保存しました"));
}

const KSampleRoute salesRevenueRoute(
    "*", "/api/mobile/brisel/v1/sales_revenue_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QDate today = QDate::currentDate();
        if (request.method == "GET") {
            int year = request.queryValue(QStringLiteral("year")).toInt();
            int month = request.queryValue(QStringLiteral("month")).toInt();
            if (year < 2000 || year > 2100 || month < 1 || month > 12) {
                year = today.year();
                month = today.month();
            }
            if (request.queryValue(QStringLiteral("op")) == u"pdf") {
                exchange->respond(200, {{"Content-Type", "application/pdf"}},
                                  monthPdf(year, month));
                return;
            }
            kSampleJson(exchange, 200,
                        QJsonDocument(page(server, year, month)).toJson(QJsonDocument::Compact));
            return;
        }
        if (request.method != "POST") {
            answer(exchange, 405, QStringLiteral("Método não aceito"));
            return;
        }
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString action = body.value("action").toString();
        const int year = body.value("year").toInt();
        const int month = body.value("month").toInt();
        if (action == u"save_sales_setting") {
            saveSetting(server, exchange, body);
            return;
        }
        if (action == u"deactivate_sales_setting") {
            QJsonArray settings = settingsOf(server);
            for (int i = 0; i < settings.size(); ++i) {
                QJsonObject s = settings.at(i).toObject();
                if (s.value("id").toInt() == body.value("setting_id").toInt()) {
                    s["status"] = "inactive";
                    settings.replace(i, s);
                }
            }
            server.state().insert(kSettingsKey, settings);
            answer(exchange, 200, QStringLiteral("保存しました"));
            return;
        }
        if (action == u"save_fixed_cost" || action == u"deactivate_fixed_cost") {
            QJsonArray fixed = fixedOf(server, year, month);
            const int id = action == u"save_fixed_cost" ? body.value("id").toInt()
                                                        : body.value("fixed_cost_id").toInt();
            int at = -1;
            for (int i = 0; i < fixed.size(); ++i)
                if (id > 0 && fixed.at(i).toObject().value("id").toInt() == id)
                    at = i;
            if (action == u"deactivate_fixed_cost") {
                if (at >= 0) {
                    QJsonObject cost = fixed.at(at).toObject();
                    cost["status"] = "inactive";
                    fixed.replace(at, cost);
                }
            } else {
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
            server.state().insert(kFixedKey + QStringLiteral("%1-%2").arg(year).arg(month), fixed);
            answer(exchange, 200, QStringLiteral("保存しました"));
            return;
        }
        answer(exchange, 400, QStringLiteral("不明な操作です。"));
    });

} // namespace samplesalesrevenue
