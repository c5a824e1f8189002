#pragma once

#include "core/json.h"
#include "ui/theme/tone_map.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string_view>

namespace area::floor_requests {

/// The floor's purchase endpoint: the page, its searches, the requester by badge, the order
/// detail and the request itself ("epr_create").
inline constexpr char kPurchasePath[] = "/api/mobile/v1/purchase.php";
/// The station endpoint, asked for a work order by its code (`op` "lookup").
inline constexpr char kStationPath[] = "/api/mobile/v1/station.php";
/// The sentinel of a value typed by hand (the quantity, the location).
inline constexpr char kPurchaseOther[] = "__other__";

/// A purchase answer that cannot be shown: `ok` not true, or a page of the wrong shape.
class PurchasePageError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One entry of the page's choice lists (origins, units, types, urgencies, destinations).
struct PurchaseChoice {
    QString key;
    QString label;
};

/// A colour choice: its key, label and the server's swatch text ("#RRGGBB", "transparent").
struct PurchaseColor {
    QString key;
    QString label;
    QString hex;
};

/// A destination place: its id (as text) and label.
struct PurchaseZone {
    QString id;
    QString label;
};

struct PurchaseDepartment {
    qint64 id = 0;
    QString name;
};

/// The default dates of one urgency ("yyyy-MM-dd" as the server writes them).
struct PurchaseDeadline {
    QString purchase;
    QString delivery;
};

/// What the page offers to fill the form from one stock item (the stock card's values too).
struct PurchasePrefill {
    QString partName;
    qint64 stockItemId = 0;
    /// The item's origin; "stock" when the server names none.
    QString origin;
    QString unitType;
    /// The quantity to suggest; 1 when absent.
    double suggestedQuantity = 1;
    qint64 supplierId = 0;
    QString supplierName;
    QString purchaseLink;
    QString unitPrice;
    QString note;
    QString code;
    QString currentLabel;
    QString minimumLabel;
    /// The open request for this item, when one exists.
    QString activeRequestLabel;

    [[nodiscard]] static PurchasePrefill fromJson(const kjson::Object &object);
};

/// One purchase request of the orders lists.
struct PurchaseOrder {
    QString id;
    QString photo;
    QString name;
    QString qtyLabel;
    QString supplier;
    QString requester;
    QString createdLabel;
    QString section;
    QString sectionLabel;
    bool urgent = false;
    QString dueText;
    QString dueTone;
    QString amountLabel;

    [[nodiscard]] static PurchaseOrder fromJson(const kjson::Object &object);
};

/// The purchase page: the form's texts and lists, the requester rule of the workspace, the
/// stock item to prefill from and the three order lists.
///
/// Reading: `ok` must be true and `texts`, when present, a map, else the page is refused
/// (`PurchasePageError`, a failed load). A missing list reads as empty, entries of map lists
/// that are no maps are skipped, numbers are truncated to integers, texts are read as text
/// (a number as its decimal text). `prefill` counts only when it is a map. `deadlines` maps
/// an urgency key to its two dates; entries that are no maps are left out.
struct PurchasePage {
    /// The page's own texts by key (the labels of every control).
    QHash<QString, QString> texts;
    bool consumptionAccount = false;
    qint64 myDepartmentId = 0;
    QList<PurchaseDepartment> departments;
    std::optional<PurchasePrefill> prefill;
    QStringList recentNames;
    QList<PurchaseChoice> origins;
    QStringList quantityChips;
    QList<PurchaseChoice> units;
    QList<PurchaseChoice> types;
    QList<PurchaseColor> colors;
    QList<PurchaseChoice> urgencies;
    QHash<QString, PurchaseDeadline> deadlines;
    QList<PurchaseChoice> destinations;
    QList<PurchaseZone> zones;
    QList<PurchaseOrder> mine;
    QList<PurchaseOrder> team;
    QList<PurchaseOrder> rejected;

    /// The page text of `key`; empty when absent.
    [[nodiscard]] QString t(std::string_view key) const;
    [[nodiscard]] QString tKey(const QString &key) const;
    /// The orders of a scope ("mine", "team", "rejected"; any other: none).
    [[nodiscard]] const QList<PurchaseOrder> &orders(const QString &scope) const;

    [[nodiscard]] static PurchasePage fromJson(const kjson::Object &answer);
};

/// One step of an order's timeline.
struct PurchaseTimelineStep {
    QString key;
    bool expected = false;
    QString atLabel;
    QString by;
};

/// The detail of one order (`action` "epr_order_detail"). Refused (`PurchasePageError`) unless
/// `ok` is true; `routing`, `ticket` and `due_tag` read as empty when they are no maps, and
/// timeline entries that are no maps are skipped. `partId` is the answer order's `id`, else
/// the list order's.
struct PurchaseOrderDetail {
    QString partId;
    QString partName;
    QString ref;
    QString section;
    QString dueText;
    QString dueTone;
    QString quantityLabel;
    QString supplier;
    QString amountLabel;
    QString requester;
    QString department;
    QString routingKindLabel;
    QString routingLocation;
    QString routingLabel;
    QString ticketLabel;
    QString notes;
    QList<PurchaseTimelineStep> timeline;

    /// True when the order has a part to print labels for (an id that is not "0").
    [[nodiscard]] bool printable() const;

    [[nodiscard]] static PurchaseOrderDetail fromJson(const kjson::Object &answer,
                                                      const QString &listId);
};

/// The server's asset-class suggestion for the request being typed.
struct PurchaseClassification {
    /// The destination kind the server suggests ("stock" when it names none).
    QString kind;
    bool mandatory = false;
    QString reason;
    /// The hint that came with the suggestion.
    QString hint;

    /// The suggestion of an answer, or none when its `classification` is no map.
    [[nodiscard]] static std::optional<PurchaseClassification>
    fromJson(const kjson::Object &answer);
};

/// The tone of an order's status pill: "waiting" warning, "buying" and "transit" accent,
/// "arrived" success, "rejected" danger, any other neutral.
[[nodiscard]] KToneKind purchaseSectionTone(const QString &section);

} // namespace area::floor_requests
