#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

namespace area::field_pages {

/// What a pill of the delivery shows: its text and the server's tone word.
struct ShippingLabel {
    QString label;
    QString tone;
};

/// One item of the delivery.
struct ShippingItem {
    QString name;
    QString notes;
    QString qty;
};

/// One step of the delivery's history.
struct ShippingStep {
    QString label;
    QString when;
    QString who;
    QString notes;
    QString photo;
};

/// One delivery as its detail shows it (`selected` of the shipping answer; the body of
/// "ShippingDetail"). Texts as they come (`str`: a number as its digits, "" for none); `id`
/// read with `kjson::integerOrHex`, the `can_*` flags only for the JSON literal true. A `selected`,
/// `status`, `priority` or `labels` that is no map reads as an empty one; `parts` or `history` that
/// is neither a list nor null throws `KShapeError` (the page's answer is refused for that before,
/// `ShippingPage`); their entries that are not maps are skipped. Value type.
struct ShippingDetailPage {
    /// Whether `selected` holds anything: an empty one shows "Nothing here" alone.
    bool hasSelected = false;
    qint64 id = 0;
    ShippingLabel status;
    ShippingLabel priority;
    QString title;
    QString client;
    bool canAccept = false;
    bool canComplete = false;
    QString recipient;
    QString address;
    QString contact;
    QString deadline;
    QString dispatchDate;
    QString provider;
    QString mode;
    QString distance;
    QString minutes;
    QString serviceNote;
    QString deliveredAt;
    QString deliveryPhoto;
    QList<ShippingItem> parts;
    QList<ShippingStep> history;
    /// The page's texts; `label` gives "" for a key without one.
    QHash<QString, QString> labels;

    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static ShippingDetailPage fromJson(const kjson::Object &payload);
};

} // namespace area::field_pages
