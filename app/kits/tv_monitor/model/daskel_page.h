#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// The logistics board's page (the "daskel" board of zvr_fenlo_page.php: the payload's
/// `daskel`), read once when the page arrives and drawn by `ZvrFenloView::dkBoard` and its
/// detail. Nothing in it fails the load: a list that is no list reads as empty, a record that
/// is no map is left out, a map that is no map reads as an empty one; texts are read as written
/// (numbers as their digits, a list or map as its JSON text, "" for none or null); counts are
/// whole numbers (a number in a text reads as the number, anything else 0). Value types; any
/// thread.
namespace zvr_fenlo {

/// One column of a trend chart: its axis label, the value, the planned value behind it (0
/// without one) and whether it is the current or today's point.
struct ChartPoint {
    QString label;
    qint64 value = 0;
    qint64 track = 0;
    bool current = false;
    bool today = false;
};

/// A key figure of the logistics board (`kpi.<key>`): its value and the line under it, as
/// written.
struct DaskelFigure {
    QString value;
    QString sub;
};

/// One delivery operation (`ops`).
struct DaskelOp {
    QString title;
    QString period;
    QString cargo;
    QString lastEvent;
    QString lastPos;
    /// The state word and its label.
    QString state;
    QString stateLabel;
    qint64 stops = 0;
    qint64 stopsDone = 0;
    qint64 stopsSkipped = 0;
    qint64 drivers = 0;
    qint64 live = 0;
    qint64 receiptsPending = 0;
};

/// A driver (`drivers`).
struct DaskelDriver {
    QString name;
    QString initial;
    QString sub;
    QString team;
    bool live = false;
    bool never = false;
    qint64 opsUpcoming = 0;
};

struct DaskelPage {
    /// Whether the board is offered (`ok`).
    bool ok = false;
    /// The key figures by their key (`kpi`: ops, today, live, stops, receipts, amount, staff,
    /// never); a member that is no map reads as an empty figure.
    QHash<QString, DaskelFigure> figures;
    QString tenant;
    /// The months' done stops and operations (`months`), and the days' done stops against the
    /// planned ones (`days`).
    QList<ChartPoint> monthStops;
    QList<ChartPoint> monthOps;
    QList<ChartPoint> dayStops;
    QList<DaskelOp> ops;
    QList<DaskelDriver> drivers;

    /// The figure of a key (empty when the page has none).
    [[nodiscard]] DaskelFigure figure(const QString &key) const { return figures.value(key); }

    /// Reads the payload's `daskel` map.
    [[nodiscard]] static DaskelPage fromJson(const kjson::Object &payload);
};

} // namespace zvr_fenlo
