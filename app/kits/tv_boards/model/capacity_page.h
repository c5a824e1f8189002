#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tvb {

/// A key figure of the capacity board's situation row.
struct CapacityMetric {
    QString label;
    QString value;
    QString sub;
    /// The strip's tone word and the figure's ("positive", "negative", …).
    QString tone;
    QString valueTone;
};

/// A tag of an order ("weight", "cube" or another icon word, its text, a warning tone).
struct CapacityTag {
    QString icon;
    QString text;
    bool warn = false;
};

/// A person shown with a photo (`photo` a picture link or "").
struct CapacityPerson {
    QString photo;
    QString name;
};

/// The overtime note beside an order's due label.
struct CapacityOvertime {
    QString text;
    bool need = false;
};

/// One order of the queue.
struct CapacityOrder {
    QString risk;
    QString riskLabel;
    QString ref;
    QString title;
    QList<CapacityTag> tags;
    QString due;
    bool late = false;
    /// None when `zangyo` is no map or an empty one.
    std::optional<CapacityOvertime> overtime;
    QString forecast;
    QString step;
    QString remaining;
    /// The step's progress in percent (0 when it does not read as a number).
    double progress = 0;
    QList<CapacityPerson> people;
};

/// A scenario card of the decision panel.
struct CapacityScenario {
    QString key;
    QString label;
    QString date;
    QString workers;
    QString workersLabel;
    QString overtime;
    QString overtimeLabel;
};

/// A coverage chip of the crew.
struct CapacityCoverage {
    QString label;
    QString value;
};

/// The capacity board's map (`kind` "capacity"): every text comes ready from the server. No
/// map fails: a text reads as `textOrJson` (a number as its digits, a list or map as its JSON,
/// "" for none or null); a block that is no map (`signal`, `queue`, `decision`, `scenarios`,
/// `crew`, `footer`, a queue's `labels`) reads as an empty one; a list that is no list reads as
/// empty and its entries that are not maps are skipped. The situation is good only when
/// `signal.ok` is the boolean true, an order is late and its overtime needed only for true;
/// `progress` reads as a number or a text holding one (0 otherwise). Value type.
struct CapacityPage {
    QString logo;
    QString title;
    QString subtitle;
    QString date;

    bool signalOk = false;
    QString signalLabel;
    QString signalValue;
    QString signalText;
    QList<CapacityMetric> metrics;

    QString queueTitle;
    QString queueSub;
    QString queueEmpty;
    /// Rows a page of the queue: the queue's `page_size` truncated; 5 when not above 0; kept to
    /// 1..10.
    int pageSize = 5;
    /// The queue's column labels.
    QString dueLabel;
    QString stageLabel;
    QString recommendLabel;
    QList<CapacityOrder> orders;

    QString decisionTitle;
    QString decisionSub;
    QString headline;
    QString decisionText;
    QString overtimeLabel;
    QString overtimeValue;

    QString scenariosTitle;
    QList<CapacityScenario> scenarios;

    QString crewTitle;
    QList<CapacityPerson> crew;
    QList<CapacityCoverage> coverage;

    QString updated;
    QString method;

    /// The paging period: `page_ms` truncated; 12000 when not above 0; kept to 4000..120000.
    qint64 pageMs = 12000;

    [[nodiscard]] static CapacityPage fromJson(const kjson::Object &map);
};

} // namespace tvb
