#include "screens/management/model/reports_panel_page.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <algorithm>
#include <cmath>

namespace area::management {

namespace reports_panel_page {

/// A bar's number: a finite JSON number of 0 or more, else 0.
double barNumber(const kjson::Value *value)
{
    const std::optional<double> number = kjson::number(value);
    return number && *number > 0 ? *number : 0.0;
}

ReportsTone toneOf(const QString &tone)
{
    if (tone == u"up")
        return ReportsTone::Up;
    if (tone == u"down")
        return ReportsTone::Down;
    return ReportsTone::Flat;
}

} // namespace reports_panel_page

QString reportsPanelEndpoint()
{
    return area::management::endpoints::kReportsPanelPage.url();
}

kjson::Object ReportsPanelQuery::toJson() const
{
    kjson::Object query;
    if (year > 0)
        query["year"] = year;
    if (!month.isEmpty())
        query["month"] = kjson::jstr(month);
    return query;
}

ReportsDestination ReportsDestination::fromJson(const kjson::Object &destination)
{
    static constexpr auto kFields = std::tuple{kfield::text(&ReportsDestination::route, "route"),
                                               kfield::integer(&ReportsDestination::id, "id"),
                                               kfield::map(&ReportsDestination::args, "args")};
    ReportsDestination out = kfield::read<ReportsDestination>(destination, kFields);
    out.given = !destination.empty();
    return out;
}

bool ReportsCard::opensNative() const
{
    const QString where = route();
    return where == u"native_page" || where == u"delivery_history";
}

QString ReportsCard::pillText() const
{
    if (!deltaPercent)
        return {};
    const QString arrow = tone == ReportsTone::Up     ? QStringLiteral("▲")
                          : tone == ReportsTone::Down ? QStringLiteral("▼")
                                                      : QStringLiteral("•");
    return arrow + u' ' + QString::number(std::abs(*deltaPercent), 'f', 1) + u'%';
}

QString ReportsPanelPage::subtitle() const
{
    return periodLabel + QStringLiteral("  ←  ") + previousLabel;
}

int ReportsPanelPage::yearIndex() const
{
    return int(years.indexOf(periodYear));
}

int ReportsPanelPage::monthIndex() const
{
    for (qsizetype i = 0; i < months.size(); ++i) {
        if (months.at(i).key == periodMonth)
            return int(i);
    }
    return -1;
}

double ReportsPanelPage::scale() const
{
    double largest = 1.0;
    for (const ReportsBar &bar : series)
        largest = std::max({largest, bar.value, bar.previous});
    return largest;
}

int ReportsPanelPage::barHeight(double number) const
{
    if (!(number > 0))
        return 0;
    return int(std::lround(number / scale() * kBarSpan));
}

ReportsPanelPage ReportsPanelPage::fromJson(const kjson::Object &answer)
{
    using namespace reports_panel_page;
    ReportsPanelPage page;
    page.title = kjson::str(answer, "title");
    const kjson::Object period = kjson::object(answer, "period");
    page.periodLabel = kjson::str(period, "label");
    page.previousLabel = kjson::str(period, "previous_label");
    page.periodYear = kjson::integer(period, "year");
    page.periodMonth = kjson::str(period, "month");
    if (const kjson::Array *years = kjson::arr(kjson::at(answer, "years"))) {
        for (const kjson::Value &year : *years)
            page.years.append(kjson::integer(&year));
    }
    for (const kjson::Object &month : kjson::objects(answer, "months"))
        page.months.append({kjson::str(month, "key"), kjson::str(month, "label")});
    for (const kjson::Object &row : kjson::objects(answer, "cards")) {
        static constexpr auto kReportsCardFields =
            std::tuple{kfield::text(&ReportsCard::title, "title"),
                       kfield::text(&ReportsCard::value, "value"),
                       kfield::text(&ReportsCard::hint, "hint"),
                       kfield::maybeReal(&ReportsCard::deltaPercent, "delta_percent").numberOnly(),
                       kfield::record(&ReportsCard::destination, "native_destination"),
                       kfield::text(&ReportsCard::webUrl, "web_url")};
        ReportsCard card = kfield::read<ReportsCard>(row, kReportsCardFields);
        card.tone = toneOf(kjson::str(row, "tone"));
        page.cards.append(std::move(card));
    }
    for (const kjson::Object &row : kjson::objects(answer, "series"))
        page.series.append({kjson::str(row, "label"), barNumber(kjson::at(row, "value")),
                            barNumber(kjson::at(row, "previous"))});
    page.webUrl = kjson::str(answer, "web_url");
    return page;
}

} // namespace area::management
