/*
 * Turns menu JSON into plain records, from the section down through its groups to the items, and
 * maps module keys to icon names. Badges are added up on the way, so a section's total and its
 * fold flag are fixed when it is read and do not follow later edits of the lists. Odd members fall
 * back to defaults instead of stopping the read.
 */
#include "screens/menus/model/menu_records.h"
#include "core/json_fields.h"

KMenuItem KMenuItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{kfield::text(&KMenuItem::key, "key"),
                                               kfield::text(&KMenuItem::label, "label"),
                                               kfield::text(&KMenuItem::url, "url"),
                                               kfield::text(&KMenuItem::icon, "icon"),
                                               kfield::text(&KMenuItem::sub, "sub"),
                                               kfield::map(&KMenuItem::args, "args"),
                                               kfield::isTrue(&KMenuItem::external, "external"),
                                               kfield::isTrue(&KMenuItem::hidden, "hidden")};
    KMenuItem out = kfield::read<KMenuItem>(item, kFields);
    const kjson::Value *route = kjson::at(item, "route");
    // Only an absent route becomes "web". One that is present but null or a list reads as "", so
    // the two cases stay distinguishable.
    out.route = route ? kjson::str(route) : QStringLiteral("web");
    const kjson::Value *id = kjson::at(item, "id");
    // The kind is tested first, so a numeric text such as "12" gives 0 here, not 12. The badge
    // below follows the same rule.
    out.id = id && id->is_number() ? kjson::integer(id) : 0;
    const kjson::Value *badge = kjson::at(item, "badge");
    out.badge = badge && badge->is_number() ? kjson::integer(badge) : 0;
    // Keeps the whole object, including members that have no field here, because opening an item
    // works on the source and not on the parsed fields.
    out.source = item;
    return out;
}

QList<KMenuItem> KMenuItem::listOf(const QList<kjson::Object> &items)
{
    QList<KMenuItem> out;
    out.reserve(items.size());
    for (const kjson::Object &item : items)
        out.append(fromJson(item));
    return out;
}

QList<KMenuItem> KMenuSection::items() const
{
    QList<KMenuItem> out;
    for (const KMenuGroup &group : groups)
        out += group.items;
    return out;
}

qsizetype KMenuSection::itemCount() const
{
    qsizetype count = 0;
    for (const KMenuGroup &group : groups)
        count += group.items.size();
    return count;
}

KMenuSection KMenuSection::fromJson(const kjson::Object &section)
{
    static constexpr auto kFields = std::tuple{kfield::text(&KMenuSection::label, "label"),
                                               kfield::text(&KMenuSection::icon, "icon"),
                                               kfield::text(&KMenuSection::color, "color"),
                                               kfield::isTrue(&KMenuSection::hidden, "hidden")};
    KMenuSection out = kfield::read<KMenuSection>(section, kFields);
    const kjson::Value *id = kjson::at(section, "id");
    out.id = kjson::str(id);
    // With id 7 the identity is the id's text; with a null or absent id and the label "Stock" it
    // is "Stock". An id that is present but empty still wins over the label.
    out.identity = id && !id->is_null() ? out.id : out.label;
    int labelled = 0;
    qsizetype count = 0;
    // A group without items is still kept, and its label still counts towards folding.
    for (const kjson::Object &entry : kjson::objects(kjson::at(section, "groups"))) {
        KMenuGroup group;
        group.label = kjson::str(entry, "label");
        group.items = KMenuItem::listOf(kjson::objects(kjson::at(entry, "items")));
        for (const KMenuItem &item : group.items)
            group.badge += item.badge;
        // Added after the group's own sum is complete. Items with badges 2 and 3 in one group and
        // 4 in another give group badges 5 and 4 and a section badge of 9.
        out.badge += group.badge;
        labelled += group.label.isEmpty() ? 0 : 1;
        count += group.items.size();
        out.groups.append(std::move(group));
    }
    // Hidden items count too. Nine items under two labelled groups fold; twelve items with one
    // labelled and one unlabelled group do not, and neither do eight items in three labelled
    // groups.
    out.folds = count >= 9 && labelled >= 2;
    return out;
}

QList<KMenuSection> KMenuSection::listOf(const QList<kjson::Object> &sections)
{
    QList<KMenuSection> out;
    out.reserve(sections.size());
    for (const kjson::Object &section : sections)
        out.append(fromJson(section));
    return out;
}

namespace {

struct ModuleIcon {
    const char *key;
    const char *icon;
};
// Keys are compared whole, so "attendance" and "attendance_report" do not shadow each other and
// the order of rows is free. If a key were repeated, the first row would win.
constexpr ModuleIcon kModuleIcons[] = {
    {"dadi", "bolt"},
    {"cleaning", "cleaning_services"},
    {"attendance_report", "summarize"},
    {"attendance_control", "fact_check"},
    {"attendance", "fingerprint"},
    {"time_report", "more_time"},
    {"stock", "warehouse"},
    {"purchases", "shopping_cart"},
    {"quotations", "price_check"},
    {"quotes", "request_quote"},
    {"notifications", "notifications"},
    {"approvals", "approval"},
    {"calendar", "calendar_month"},
    {"tickets", "assignment"},
    {"projects", "construction"},
    {"rudazo", "inventory_2"},
    {"suppliers", "local_shipping"},
    {"clients", "business"},
    {"summary", "insights"},
    {"finance", "account_balance_wallet"},
    {"announcements", "campaign"},
    {"meetings", "handshake"},
    {"staff", "groups"},
    {"receipts", "move_to_inbox"},
    {"shipping", "local_shipping"},
    {"locations", "place"},
    {"assets", "precision_manufacturing"},
    {"daily_report", "summarize"},
    {"registrations", "how_to_reg"},
    {"payments", "receipt_long"},
    {"invoices", "request_page"},
    {"events", "event_available"},
    {"pm_projects", "account_tree"},
    {"reports_panel", "insights"},
    {"directors_time", "query_stats"},
    {"office", "apartment"},
    {"site_report", "support_agent"},
    {"gyoumu_receiving", "move_to_inbox"},
    {"gyoumu_delivery", "local_shipping"},
    {"gyoumu_billing", "request_quote"},
    {"mfg_delivery_notes", "description"},
    {"mfg_invoices", "receipt_long"},
    {"attendance_hub", "dashboard_customize"},
    {"outsourced", "groups_2"},
    {"mfg_payments", "currency_yen"},
    {"factory_list", "account_tree"},
    {"quotation_history", "inventory_2"},
    {"project_library", "menu_book"},
};

} // namespace

QString kModuleIcon(const QString &key, const QString &fallback)
{
    // A linear, case-sensitive scan: "stock" gives "warehouse", while "Stock" or an empty key runs
    // through the table and gives the fallback.
    for (const ModuleIcon &row : kModuleIcons) {
        if (key == QLatin1String(row.key))
            return QLatin1String(row.icon);
    }
    return fallback;
}
