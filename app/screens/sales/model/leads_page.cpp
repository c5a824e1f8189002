#include "screens/sales/model/leads_page.h"
#include "core/json_fields.h"

#include <QStringList>

#include <algorithm>

namespace {

QHash<QString, qint64> countsOf(const kjson::Object &block, std::string_view key,
                                std::initializer_list<const char *> names)
{
    const kjson::Object counts = kjson::object(block, key);
    QHash<QString, qint64> out;
    for (const char *name : names)
        out.insert(QLatin1String(name), kjson::integer(counts, name));
    return out;
}

/// Appends (key, label), or gives an earlier entry of the key the new label.
void putLabel(QList<std::pair<QString, QString>> &out, const QString &key, const QString &label)
{
    auto found = std::find_if(out.begin(), out.end(),
                              [&key](const auto &pair) { return pair.first == key; });
    if (found != out.end())
        found->second = label;
    else
        out.append({key, label});
}

LeadsLead listedLeadOf(const kjson::Object &l)
{
    static constexpr auto kLeadsLeadFields =
        std::tuple{kfield::text(&LeadsLead::id, "id"),
                   kfield::text(&LeadsLead::name, "name"),
                   kfield::text(&LeadsLead::status, "status"),
                   kfield::text(&LeadsLead::statusLabel, "status_label"),
                   kfield::text(&LeadsLead::source, "source"),
                   kfield::text(&LeadsLead::email, "email"),
                   kfield::text(&LeadsLead::phone, "phone"),
                   kfield::text(&LeadsLead::companyName, "company_name"),
                   kfield::text(&LeadsLead::companyTypeLabel, "company_type_label"),
                   kfield::text(&LeadsLead::createdByName, "created_by_name"),
                   kfield::text(&LeadsLead::date, "date"),
                   kfield::text(&LeadsLead::needs, "needs"),
                   kfield::text(&LeadsLead::idea, "idea"),
                   kfield::text(&LeadsLead::pain, "pain"),
                   kfield::integer(&LeadsLead::projectPhotos, "project_photos"),
                   kfield::text(&LeadsLead::visitMode, "visit_mode"),
                   kfield::text(&LeadsLead::visitAddress, "visit_address"),
                   kfield::text(&LeadsLead::expectedDelivery, "expected_delivery"),
                   kfield::integer(&LeadsLead::visitPhotos, "visit_photos"),
                   kfield::integer(&LeadsLead::accessCount, "access_count"),
                   kfield::text(&LeadsLead::lastAccessAt, "last_access_at"),
                   kfield::integer(&LeadsLead::previewCount, "preview_count"),
                   kfield::text(&LeadsLead::archivedAge, "archived_age"),
                   kfield::isTrue(&LeadsLead::canConvertClient, "can_convert_client"),
                   kfield::integer(&LeadsLead::convertedClientId, "converted_client_id"),
                   kfield::text(&LeadsLead::budgetUrl, "budget_url"),
                   kfield::text(&LeadsLead::demandUrl, "demand_url")};
    LeadsLead out = kfield::read<LeadsLead>(l, kLeadsLeadFields);
    out.search =
        QStringList{out.name, out.email, out.phone,        out.companyName,      out.needs,
                    out.idea, out.pain,  out.visitAddress, out.expectedDelivery, out.lastAccessAt}
            .join(QLatin1Char(' '))
            .toLower();
    return out;
}

SiteQuoteItem siteQuoteItemOf(const kjson::Object &item)
{
    static constexpr auto kSiteQuoteItemFields =
        std::tuple{kfield::integer(&SiteQuoteItem::id, "id"),
                   kfield::text(&SiteQuoteItem::idText, "id"),
                   kfield::text(&SiteQuoteItem::title, "title"),
                   kfield::text(&SiteQuoteItem::summary, "summary"),
                   kfield::integer(&SiteQuoteItem::partsCount, "pd3_count"),
                   kfield::integer(&SiteQuoteItem::materialsCount, "mat_count"),
                   kfield::text(&SiteQuoteItem::status, "status"),
                   kfield::text(&SiteQuoteItem::statusLabel, "status_label"),
                   kfield::integer(&SiteQuoteItem::linkedSalesRecordId, "linked_sales_record_id"),
                   kfield::text(&SiteQuoteItem::typeKey, "type_key"),
                   kfield::text(&SiteQuoteItem::typeLabel, "type_label"),
                   kfield::text(&SiteQuoteItem::companyName, "company_name"),
                   kfield::text(&SiteQuoteItem::requesterName, "requester_name"),
                   kfield::text(&SiteQuoteItem::createdAt, "created_at")};
    SiteQuoteItem out = kfield::read<SiteQuoteItem>(item, kSiteQuoteItemFields);
    out.search = QStringList{out.title,         out.summary,   out.companyName,
                             out.requesterName, out.typeLabel, out.status}
                     .join(QLatin1Char(' '))
                     .toLower();
    return out;
}

} // namespace

QString LeadsBlock::statusLabel(const QString &status) const
{
    QString label = status;
    for (const auto &[key, text] : statusCatalog) {
        if (key == status)
            label = text;
    }
    return label;
}

LeadsPage LeadsPage::fromJson(const kjson::Object &answer)
{
    LeadsPage page;
    const kjson::Object leads = kjson::object(answer, "leads");
    LeadsBlock &b = page.leads;
    b.canManage = kjson::isTrue(leads, "can_manage");
    b.newUrl = kjson::str(leads, "new_url");
    b.counts = countsOf(leads, "counts", {"all", "site", "manual", "converted_clients"});
    b.siteStatus = countsOf(leads, "site_status", {"new", "approved", "archived"});
    b.manualStatus = countsOf(leads, "manual_status", {"new", "approved", "archived"});
    for (const char *tab : {"site", "leads", "archived"}) {
        QList<LeadsLead> list;
        for (const kjson::Object &lead : kjson::objects(leads, tab))
            list.append(listedLeadOf(lead));
        b.lists.insert(QLatin1String(tab), list);
    }
    for (const kjson::Object &entry : kjson::objects(leads, "status_catalog"))
        b.statusCatalog.append({kjson::str(entry, "key"), kjson::str(entry, "label")});
    const kjson::Object latest = kjson::object(leads, "latest");
    for (const char *key : {"site", "manual", "archived"})
        b.latest.insert(QLatin1String(key), kjson::str(latest, key));

    const kjson::Object quotes = kjson::object(answer, "site_quotes");
    SiteQuotesBlock &q = page.quotes;
    q.canDelete = kjson::isTrue(quotes, "can_delete");
    const kjson::Object counts = kjson::object(quotes, "counts");
    for (const auto &member : counts)
        q.counts.insert(kjson::qstr(member.key()), kjson::integer(&member.value()));
    for (const kjson::Object &entry : kjson::objects(quotes, "status_catalog"))
        putLabel(q.statusLabels, kjson::str(entry, "key"), kjson::str(entry, "label"));
    for (const kjson::Object &item : kjson::objects(quotes, "items")) {
        SiteQuoteItem one = siteQuoteItemOf(item);
        if (!one.typeKey.isEmpty())
            putLabel(q.typeLabels, one.typeKey, one.typeLabel);
        q.items.append(std::move(one));
    }
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    return page;
}
