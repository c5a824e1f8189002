#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace area::logistics {

/// A key figure of the delivery report: its label, value and hint, as texts.
struct DeliveryHistoryFigure {
    QString label;
    QString value;
    QString hint;
};

/// An entry of the period comparison: its label, this period's value, the previous period's
/// and the same period a year before, as texts.
struct DeliveryHistoryComparison {
    QString label;
    QString value;
    QString previous;
    QString previousYear;
};

/// A bar of a distribution card: its label, its count as it is shown ("0" when there is none),
/// the count it scales by (a number or numeric text, its whole part; anything else 0) and its
/// tone.
struct DeliveryHistoryBar {
    QString label;
    QString shownCount;
    qint64 count = 0;
    QString tone;
};

/// The answer of the delivery report: the words (`t`), the period (month, year, label), the
/// filters as applied (priority and photo, "all" when the answer names none), the choices of
/// the filters, the key figures, the comparison, the points of the annual and throughput
/// charts, the four distributions, the delivered shipments and the web address. No answer fails the
/// load: texts read as `str` (a number as its digits,
/// "" for none), a list member that is no list reads as empty (entries that are not maps
/// skipped), a map member that is no map as an empty one, the throughput activity only from
/// the literal true. Value type.
/// A point of the annual or throughput chart: its label (`str`) and value (a JSON number, 0
/// for anything else).
struct DeliveryChartPoint {
    QString label;
    double value = 0;

    [[nodiscard]] static DeliveryChartPoint fromJson(const kjson::Object &point);
};

/// One delivered shipment of the history's table: its texts as `str` reads them (a number as its
/// digits, "" for none), the photo proof only from the literal true and the print address
/// without surrounding blanks. Value type.
struct DeliveryShipment {
    QString shipmentId;
    QString code;
    QString recipient;
    QString title;
    QString priorityLabel;
    QString priorityTone;
    QString client;
    QString deliveredAt;
    QString mode;
    QString provider;
    QString route;
    QString distance;
    QString lead;
    bool hasPhoto = false;
    QString printUrl;

    [[nodiscard]] static DeliveryShipment fromJson(const kjson::Object &row);
};

struct DeliveryHistoryPage {
    QHash<QString, QString> texts;
    QString month;
    QString year;
    QString periodLabel;
    QString priority = QStringLiteral("all");
    QString photo = QStringLiteral("all");
    QList<std::pair<QString, QString>> months;
    QList<QString> years;
    QList<std::pair<QString, QString>> priorities;
    QList<std::pair<QString, QString>> photos;
    QList<DeliveryHistoryFigure> kpis;
    QList<DeliveryHistoryComparison> comparison;
    QList<DeliveryChartPoint> annualCurrent;
    QList<DeliveryChartPoint> annualPrevious;
    QList<DeliveryChartPoint> throughput;
    bool throughputHasActivity = false;
    /// The distributions by member ("priority", "provider", "weekday", "evidence").
    QHash<QString, QList<DeliveryHistoryBar>> distributions;
    QList<DeliveryShipment> rows;
    QString webUrl;

    /// The word `key` of `t`; the key itself when the answer has none (or an empty one).
    [[nodiscard]] QString t(const QString &key) const;

    [[nodiscard]] static DeliveryHistoryPage fromJson(const kjson::Object &answer);
};

} // namespace area::logistics
