/*
 * Holds the table of tabs the stock panel supports and reads the server's page against it. The
 * answer decides which tabs appear, their order and their labels; the table only decides which
 * keys are accepted.
 */
#include "screens/stock/model/stock_panel_page.h"

#include <QStringList>

const QList<KStockPanelTab> &KStockPanelTab::known()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QList<KStockPanelTab> tabs = {
        {QStringLiteral("dashboard"), QString(), false},
        {QStringLiteral("utensils"), QStringLiteral("utensils"), true},
        {QStringLiteral("raw"), QStringLiteral("raw_material"), true},
        {QStringLiteral("reuse"), QStringLiteral("material_reuse"), true},
        {QStringLiteral("boxes"), QStringLiteral("rudazo_boxes"), true},
    };
    return tabs;
}

std::optional<KStockPanelTab> KStockPanelTab::of(const QString &key)
{
    for (const KStockPanelTab &tab : known()) {
        if (tab.key == key)
            return tab;
    }
    return std::nullopt;
}

QStringList StockPanelPage::keys() const
{
    QStringList out;
    for (const StockPanelPageTab &tab : tabs)
        out.append(tab.key);
    return out;
}

StockPanelPage StockPanelPage::fromJson(const kjson::Object &answer)
{
    StockPanelPage page;
    // An empty text still sets the title, which keeps it distinct from a missing or null one.
    if (const kjson::Value *title = kjson::at(answer, "title"); title && !title->is_null())
        page.title = kjson::str(title);
    QStringList seen;
    for (const kjson::Object &entry : kjson::objects(answer, "tabs")) {
        const QString key = kjson::str(entry, "key");
        if (!KStockPanelTab::of(key) || seen.contains(key))
            continue;
        seen.append(key);
        page.tabs.append({key, kjson::str(entry, "label")});
    }
    // Tested after filtering, so a list holding only unknown keys fails just like an empty one.
    if (page.tabs.isEmpty())
        throw KStockPanelNoTabs();
    return page;
}
