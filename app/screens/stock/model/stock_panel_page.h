#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

/// A stock panel page that names no tab this program knows: the load fails with this message.
class KStockPanelNoTabs final : public std::runtime_error {
public:
    KStockPanelNoTabs() : std::runtime_error("No stock panel tabs") {}
};

/// One tab the stock panel knows: its key, the stock type its list shows ("" every type) and
/// whether that list may change its type.
struct KStockPanelTab {
    QString key;
    QString stockType;
    bool lockType = true;

    /// The tabs the panel knows, in table order.
    [[nodiscard]] static const QList<KStockPanelTab> &known();
    /// The known tab of `key`, or nothing.
    [[nodiscard]] static std::optional<KStockPanelTab> of(const QString &key);
};

/// One tab of the panel's page: a known key and its chip's label.
struct StockPanelPageTab {
    QString key;
    QString label;
};

/// The answer of the stock panel (`stock_panel.php`). `title` missing or null reads as none
/// (the screen then shows its own stock text), any other value as its text. `tabs` keeps the
/// entries whose `key` is a known tab, in the answer's order; entries that are not maps, keys
/// the panel does not know and a key given twice (its first label wins) are skipped; a `tabs`
/// that is not a list reads as none. A page left without a tab fails the load: `fromJson`
/// throws `KStockPanelNoTabs`. Value type.
struct StockPanelPage {
    std::optional<QString> title;
    QList<StockPanelPageTab> tabs;

    /// The tabs' keys, in order.
    [[nodiscard]] QStringList keys() const;

    [[nodiscard]] static StockPanelPage fromJson(const kjson::Object &answer);
};
