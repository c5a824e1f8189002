#include "screens/sales/model/leads_page.h"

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
    LeadsLead out;
    out.id = kjson::str(l, "id");
    out.name = kjson::str(l, "name");
    out.status = kjson::str(l, "status");
    out.statusLabel = kjson::str(l, "status_label");
    out.source = kjson::str(l, "source");
    out.email = kjson::str(l, "email");
    out.phone = kjson::str(l, "phone");
    out.companyName = kjson::str(l, "company_name");
    out.companyTypeLabel = kjson::str(l, "company_type_label");
    out.createdByName = kjson::str(l, "created_by_name");
    out.date = kjson::str(l, "date");
    out.needs = kjson::str(l, "needs");
    out.idea = kjson::str(l, "idea");
    out.pain = kjson::str(l, "pain");
    out.projectPhotos = kjson::integer(l, "project_photos");
    out.visitMode = kjson::str(l, "visit_mode");
    out.visitAddress = kjson::str(l, "visit_address");
    out.expectedDelivery = kjson::str(l, "expected_delivery");
    out.visitPhotos = kjson::integer(l, "visit_photos");
    out.accessCount = kjson::integer(l, "access_count");
    out.lastAccessAt = kjson::str(l, "last_access_at");
    out.previewCount = kjson::integer(l, "preview_count");
    out.archivedAge = kjson::str(l, "archived_age");
    out.canConvertClient = kjson::isTrue(l, "can_convert_client");
    out.convertedClientId = kjson::integer(l, "converted_client_id");
    out.budgetUrl = kjson::str(l, "budget_url");
    out.demandUrl = kjson::str(l, "demand_url");
    out.search =
        QStringList{out.name, out.email, out.phone,        out.companyName,      out.needs,
                    out.idea, out.pain,  out.visitAddress, out.expectedDelivery, out.lastAccessAt}
            .join(QLatin1Char(' '))
            .toLower();
    return out;
}

SiteQuoteItem siteQuoteItemOf(const kjson::Object &item)
{
    SiteQuoteItem out;
    out.id = kjson::integer(item, "id");
    out.idText = kjson::str(item, "id");
    out.title = kjson::str(item, "title");
    out.summary = kjson::str(item, "summary");
    out.partsCount = kjson::integer(item, "pd3_count");
    out.materialsCount = kjson::integer(item, "mat_count");
    out.status = kjson::str(item, "status");
    out.statusLabel = kjson::str(item, "status_label");
    out.linkedSalesRecordId = kjson::integer(item, "linked_sales_record_id");
    out.typeKey = kjson::str(item, "type_key");
    out.typeLabel = kjson::str(item, "type_label");
    out.companyName = kjson::str(item, "company_name");
    out.requesterName = kjson::str(item, "requester_name");
    out.createdAt = kjson::str(item, "created_at");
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
