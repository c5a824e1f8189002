// The directors' finance page: the data file of the path told on the company's month.
//   GET director_finance_page.php   the file's page with its month (the subtitle) the company's
//       current month, the month's sales (the first key figure) the sales book's figure of that
//       month (sample_company.h), so the same as the monthly finance and the sales pages, its
//       orders shared out over the divisions' bars (values, invoice counts and each bar's share
//       of the month), and the comparison's year the year before. Amounts are written as the
//       asked language writes them ("¥1.234.000" in Portuguese, "¥1,234,000" otherwise); the
//       page's other texts go through its page-texts table as a data page's do.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace director_finance_sample {

/// "¥1.234.000" (Portuguese) or "¥1,234,000".
QString yenText(qint64 yen, KSampleLang lang)
{
    QString digits = QString::number(std::llabs(yen));
    const QChar group = lang == KSampleLang::Pt ? QLatin1Char('.') : QLatin1Char(',');
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, group);
    return (yen < 0 ? QStringLiteral("-¥") : QStringLiteral("¥")) + digits;
}

/// The whole yen of a written amount ("¥29.950.000"), or -1 for a text that is none.
qint64 yenOf(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^¥[0-9.,]+$"));
    if (!amount.match(text).hasMatch())
        return -1;
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return digits.toLongLong();
}

/// Every amount of `value` (at any depth) written as `lang` writes it.
QJsonValue amountsIn(const QJsonValue &value, KSampleLang lang)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(amountsIn(item, lang));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = amountsIn(it.value(), lang);
        return out;
    }
    const qint64 yen = value.isString() ? yenOf(value.toString()) : -1;
    return yen < 0 ? value : QJsonValue(yenText(yen, lang));
}

QJsonObject page(KSampleServer &server, const KLocalHttpRequest &request)
{
    QJsonObject page =
        QJsonDocument::fromJson(server.dataFile(request.host(), request.path)).object();
    if (page.isEmpty())
        return page;
    const KSampleLang lang = kSampleLangOf(request);
    const QDate today = kSampleCompanyToday(server);
    const qint64 sales = kSampleMonthSales(server, today).yen;

    const QString month = lang == KSampleLang::Ja ? kSampleMonthTitle(today, QStringLiteral("ja"))
                          : lang == KSampleLang::En
                              ? kSampleMonthTitle(today, QStringLiteral("en"))
                              : kSampleMonthTitle(today, QStringLiteral("pt"))
                                    .replace(QLatin1Char(' '), QStringLiteral(" de "));
    page.insert(QStringLiteral("subtitle"),
                month + kSamplePick(lang, " · valores até hoje, em ienes", " · 本日までの金額(円)",
                                    " · figures up to today, in yen"));

    QJsonArray kpis = page.value(QStringLiteral("kpis")).toArray();
    if (!kpis.isEmpty()) {
        QJsonObject first = kpis.at(0).toObject();
        first.insert(QStringLiteral("value"), yenText(sales, KSampleLang::Pt));
        kpis.replace(0, first);
    }
    for (qsizetype i = 0; i < kpis.size(); ++i) {
        QJsonObject kpi = kpis.at(i).toObject();
        const QString label = kpi.value(QStringLiteral("label")).toString();
        if (label.startsWith(QStringLiteral("Contra o mesmo mês de "))) {
            kpi.insert(QStringLiteral("label"),
                       QStringLiteral("Contra o mesmo mês de %1").arg(today.year() - 1));
            kpis.replace(i, kpi);
        }
    }
    page.insert(QStringLiteral("kpis"), kpis);

    // The divisions' bars hold the month's orders: each order goes to one division, picked
    // by a stable draw weighted by the file's shares, so the bars and their invoice counts
    // add up to the month's sales and orders.
    QJsonObject revenue = page.value(QStringLiteral("revenue")).toObject();
    QJsonArray bars = revenue.value(QStringLiteral("bars")).toArray();
    QList<qint64> shares;
    qint64 written = 0;
    for (const QJsonValue &bar : std::as_const(bars)) {
        shares << std::max<qint64>(yenOf(bar.toObject().value(QStringLiteral("value")).toString()),
                                   0);
        written += shares.last();
    }
    QList<qint64> yen(bars.size(), 0);
    QList<qint64> invoices(bars.size(), 0);
    const QDate first(today.year(), today.month(), 1);
    for (QDate day = first; written > 0 && day <= today; day = day.addDays(1)) {
        for (int i = 0; kSampleOrderYen(day, i) > 0; ++i) {
            const qint64 draw =
                qint64((quint64(day.toJulianDay()) * 2'654'435'761u + quint64(i) * 40'503u) %
                       quint64(written));
            qint64 below = 0;
            qsizetype to = 0;
            while (to + 1 < shares.size() && draw >= below + shares.at(to))
                below += shares.at(to++);
            yen[to] += kSampleOrderYen(day, i);
            invoices[to] += 1;
        }
    }
    for (qsizetype i = 0; written > 0 && i < bars.size(); ++i) {
        QJsonObject bar = bars.at(i).toObject();
        bar.insert(QStringLiteral("value"), yenText(yen.at(i), KSampleLang::Pt));
        // The bar's length is its share of the month.
        bar.insert(QStringLiteral("percent"),
                   sales > 0 ? std::round(double(yen.at(i)) * 1000 / double(sales)) / 10 : 0.0);
        const qint64 n = invoices.at(i);
        bar.insert(QStringLiteral("count"),
                   QString::number(n) +
                       (lang == KSampleLang::Ja ? QStringLiteral(" 件の請求書")
                        : lang == KSampleLang::En
                            ? (n == 1 ? QStringLiteral(" invoice") : QStringLiteral(" invoices"))
                            : (n == 1 ? QStringLiteral(" nota") : QStringLiteral(" notas"))));
        bars.replace(i, bar);
    }
    revenue.insert(QStringLiteral("bars"), bars);
    page.insert(QStringLiteral("revenue"), revenue);
    return amountsIn(page, lang).toObject();
}

const KSampleRoute
    kDirectorFinance("GET", "/api/mobile/brisel/v1/director_finance_page.php",
                     [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                         if (!kSampleAuthorized(server, exchange))
                             return;
                         const QJsonObject answer = page(server, exchange->request());
                         if (answer.isEmpty()) {
                             server.serveFile(exchange);
                             return;
                         }
                         kSampleJson(exchange, 200,
                                     QJsonDocument(answer).toJson(QJsonDocument::Compact));
                     });

} // namespace director_finance_sample
