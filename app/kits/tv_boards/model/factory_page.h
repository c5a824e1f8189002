#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tvb::production {

/// The page period: `rotateMs` truncated and kept to 5000..120000; 15000 when missing, null or
/// not a finite number.
[[nodiscard]] qint64 rotateMs(const kjson::Object &config);

} // namespace tvb::production

namespace tvb {

/// A stage of a work order: its key, state ("done", "in_progress", "paused", any other reads as
/// not started), name, problem mark and people.
struct FactoryStage {
    QString key;
    QString status;
    QString label;
    bool problem = false;
    /// Who works on it now (`active_people[].name`) and who is assigned (`assigned`), blanks
    /// left out.
    QStringList activePeople;
    QStringList assigned;
};

/// A work-order card of the grid. Minutes and units read as numbers or texts holding one (0
/// otherwise).
struct FactoryCard {
    QString code;
    QString status;
    QString due;
    QString title;
    QString client;
    bool overdue = false;
    bool missing = false;
    double plannedMinutes = 0;
    double workedMinutes = 0;
    double remainingMinutes = 0;
    double required = 0;
    double completed = 0;
    QList<FactoryStage> stages;
};

/// A notice over the counters (`type` "urgent" or another word that names its label).
struct FactoryNotice {
    QString type;
    QString message;
};

/// The factory board's map (`kind` "factory"). No map fails: texts read as `textOrJson` (a
/// number as its digits, a list or map as its JSON, "" for none or null); `config`, `payload`,
/// its `kpi` and `copy` that are no maps read as empty ones; lists that are no lists read as
/// empty and their entries that are not maps are skipped; flags are true only for the boolean
/// true; counters, minutes and units read as numbers or texts holding one (0 otherwise); the
/// grid's wanted columns and rows are whole numbers read the same way (0: the default). Value
/// type.
struct FactoryPage {
    QString logo;
    /// `lang` is "pt": numbers and dates the Portuguese way.
    bool pt = false;
    /// The board's texts (`copy`), a missing one reading "" (`text`).
    QHash<QString, QString> copy;
    QList<FactoryNotice> notices;
    /// The counters by key ("all", "in_progress", "paused", "overdue", "missing").
    QHash<QString, double> kpi;
    qint64 columns = 0;
    qint64 rows = 0;
    qint64 rotateMs = 15000;
    QList<FactoryCard> cards;
    /// The data time (`payload.updated`).
    QString updated;

    [[nodiscard]] QString text(const QString &key) const { return copy.value(key); }

    [[nodiscard]] static FactoryPage fromJson(const kjson::Object &map);
};

} // namespace tvb
