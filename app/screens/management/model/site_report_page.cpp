#include "screens/management/model/site_report_page.h"
#include "core/json_fields.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QDate>
#include <QStringList>

namespace area::management {

namespace site_report_page {

constexpr qsizetype kStampLength = 16;
constexpr qsizetype kTimeFrom = 11;
constexpr qsizetype kTimeLength = 5;

QList<SiteReportCount> counts(const kjson::Object &answer, std::string_view key)
{
    QList<SiteReportCount> out;
    for (const kjson::Object &row : kjson::objects(answer, key))
        out.append({kjson::str(row, "key"), kjson::integer(row, "count")});
    return out;
}

} // namespace site_report_page

QString siteReportEndpoint()
{
    return area::management::endpoints::kSiteReportPage.url();
}

bool siteDayShaped(const QString &text)
{
    if (text.size() != 10)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool dash = i == 4 || i == 7;
        if (dash ? c != u'-' : !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

std::optional<QString> siteShiftDay(const QString &date, int delta)
{
    if (!siteDayShaped(date))
        return std::nullopt;
    const QDate day(date.left(4).toInt(), date.mid(5, 2).toInt(), date.mid(8, 2).toInt());
    if (!day.isValid())
        return std::nullopt;
    const QDate moved = day.addDays(delta);
    if (!moved.isValid() || moved.year() < 1 || moved.year() > 9999)
        return std::nullopt;
    return QStringLiteral("%1-%2-%3")
        .arg(moved.year())
        .arg(moved.month(), 2, 10, QLatin1Char('0'))
        .arg(moved.day(), 2, 10, QLatin1Char('0'));
}

kjson::Object siteReportQuery(const QString &date)
{
    kjson::Object query;
    if (!date.isEmpty())
        query["date"] = kjson::jstr(date);
    return query;
}

std::optional<QString> SiteReportPage::stepped(int delta) const
{
    return siteShiftDay(date, delta);
}

bool SiteReportPage::canStepForward() const
{
    return siteShiftDay(date, 1).has_value() && date < today;
}

SiteReportPage SiteReportPage::fromJson(const kjson::Object &answer)
{
    using namespace site_report_page;
    static constexpr auto kFields =
        std::tuple{kfield::text(&SiteReportPage::date, "date"),
                   kfield::text(&SiteReportPage::today, "today"),
                   kfield::text(&SiteReportPage::yesterday, "yesterday"),
                   kfield::text(&SiteReportPage::error, "error"),
                   kfield::text(&SiteReportPage::insight, "insight"),
                   kfield::text(&SiteReportPage::webUrl, "web_url")};
    static constexpr auto kKpiFields =
        std::tuple{kfield::integer(&SiteReportPage::total, "total"),
                   kfield::integer(&SiteReportPage::leads, "leads"),
                   kfield::text(&SiteReportPage::leadRate, "lead_rate"),
                   kfield::integer(&SiteReportPage::handoffs, "handoffs"),
                   kfield::text(&SiteReportPage::handoffRate, "handoff_rate"),
                   kfield::integer(&SiteReportPage::aiOnly, "ai_only"),
                   kfield::text(&SiteReportPage::aiRate, "ai_rate")};
    static constexpr auto kConversationFields =
        std::tuple{kfield::isTrue(&SiteConversation::lead, "is_lead"),
                   kfield::isTrue(&SiteConversation::handoff, "is_handoff"),
                   kfield::isTrue(&SiteConversation::aiOnly, "ai_only"),
                   kfield::text(&SiteConversation::locale, "locale"),
                   kfield::integer(&SiteConversation::messages, "messages"),
                   kfield::text(&SiteConversation::assigned, "assigned")};
    SiteReportPage page = kfield::read<SiteReportPage>(answer, kFields);
    page.labels = V19Labels(kjson::at(answer, "labels"));
    kfield::fill(kjson::object(answer, "kpis"), kKpiFields, page);
    page.byLang = counts(answer, "by_lang");
    page.byDept = counts(answer, "by_dept");
    for (const kjson::Object &row : kjson::objects(answer, "conversations")) {
        SiteConversation conversation = kfield::read<SiteConversation>(row, kConversationFields);
        QStringList names;
        for (const QString &part : {kjson::str(row, "visitor"), kjson::str(row, "company")}) {
            if (!part.isEmpty())
                names << part;
        }
        conversation.title = names.isEmpty() ? u'#' + QString::number(kjson::integer(row, "id"))
                                             : names.join(QStringLiteral(" · "));
        conversation.subtitle = kjson::str(row, "summary");
        if (conversation.subtitle.isEmpty())
            conversation.subtitle = kjson::str(row, "first_message");
        const QString created = kjson::str(row, "created_at");
        if (created.size() >= kStampLength)
            conversation.time = created.mid(kTimeFrom, kTimeLength);
        page.conversations.append(std::move(conversation));
    }
    return page;
}

} // namespace area::management
