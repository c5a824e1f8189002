#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace tvb {

/// A row of one of the stock board's lists (movements, alerts, purchases, orders): each list
/// reads the members it shows. Quantities read as numbers or texts holding one (0 otherwise).
struct StockRow {
    QString name;
    QString photo;
    QString person;
    QString unit;
    QString order;
    /// A movement's time and direction ("out", any other word reads "in"), its event id.
    QString at;
    QString direction;
    QString eventId;
    /// An alert's level, a purchase's state and arrival, an order's due day.
    QString level;
    QString state;
    QString eta;
    QString due;
    double quantity = 0;
    double after = 0;
    double balance = 0;
    double minimum = 0;
    bool overdue = false;
    bool shortage = false;
    bool sameUnit = false;

    [[nodiscard]] static StockRow fromJson(const kjson::Object &row);
};

/// The stock board's map (`kind` "stock"): the logo and language beside the board's own block
/// `data` with its texts, key figures, purchase stages, data time and four lists. No map fails:
/// texts read as `textOrJson` (a number as its digits, a list or map as its JSON, "" for none or
/// null); `data`, `copy`, `kpi` and `stages` that are no maps read as empty ones; lists that
/// are no lists read as empty and their entries that are not maps are skipped; figures read as
/// numbers or texts holding one (0 otherwise); flags are true only for the boolean true. The
/// first movement is the spotlight (`latest`); the movements list holds the others, and none
/// when there is only one. Value type.
struct StockPage {
    /// The lists in the order of `tvb::production::Panel`.
    enum List { Movements, Alerts, Purchases, Orders };

    QString logo;
    QString lang;
    /// The board's texts (`data.copy`), a missing one reading "" (`text`).
    QHash<QString, QString> copy;
    /// The key figures by key ("in", "out", "zero", "low", "purchases").
    QHash<QString, double> kpi;
    /// The purchase stages' counts ("analysis", "buying", "transit", "partial").
    QHash<QString, double> stages;
    /// The data time as sent (`data.at`).
    QString at;
    std::optional<StockRow> latest;
    std::array<QList<StockRow>, 4> lists{};
    /// The paging period: `page_ms` truncated; 12000 when not above 0; kept to 4000..120000.
    qint64 pageMs = 12000;

    [[nodiscard]] QString text(const QString &key) const { return copy.value(key); }

    [[nodiscard]] static StockPage fromJson(const kjson::Object &map);
};

} // namespace tvb
