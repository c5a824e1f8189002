#pragma once

#include "core/json.h"
#include "screens/dadi_factory/model/factory_site_page.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace area::dadi_factory {

/// One planned step of a work order on a planning card: its key (the ticket opens on it), label,
/// planned minutes, responsible staff, status and the status's Bootstrap tone, each as `str`.
/// Value type.
struct FactoryOrderStep {
    QString key;
    QString label;
    QString minutes;
    QString responsible;
    QString status;
    QString tone;

    [[nodiscard]] static FactoryOrderStep fromJson(const kjson::Object &step);
};

/// One work order of the production panel (an entry of the answer's `items`). Its texts read as
/// `str` (a number as its digits, "" for null or a container); `urgent` and `read_only` are true
/// only for the literal true; `id` reads as `integer`. Three blocks go on as they came to the
/// widgets of other areas that draw them: `drawing` (the work orders' drawing thumb), `gyoumu`
/// (the floor's business-case line) and `deadline_editor` (the deadline button); `row` is the
/// whole entry, which the manufacturing plan opens with. Value type.
struct FactoryOrder {
    /// The entry as it came, handed to the manufacturing plan.
    kjson::Object row;
    qint64 id = 0;
    /// The id as the server wrote it (`ticket_id` of an action).
    QString idText;
    QString ref;
    QString title;
    /// "activate", "plan", ...: the planning filter's bucket.
    QString bucket;
    bool urgent = false;
    bool readOnly = false;
    QString workflowStatus;
    QString client;
    QString endUser;
    QString dueLabel;
    QString plannedTime;
    QString workedTime;
    QString pieceQuantity;
    QString responsible;
    QString cutListUrl;
    QString editUrl;
    /// The plain card's facts: `due`, `step`, `remaining`, `completed_at` and `completed_by`.
    QString due;
    QString step;
    QString remaining;
    QString completedAt;
    QString completedBy;
    /// The status of the "completed", "transit" and "rudazo" tabs.
    QString completionLabel;
    QString completionMode;
    QString deliveryLabel;
    QString deliveryClass;
    QString siteStatus;
    /// The planning table's cells in its column order (workflow status, ref, title, end user,
    /// due label, planned and worked time); a missing member reads "—".
    QStringList tableCells;
    QList<FactoryOrderStep> planSteps;
    std::optional<kjson::Object> drawing;
    std::optional<kjson::Object> gyoumu;
    /// The deadline editor; empty when the entry has none that is a map.
    kjson::Object deadlineEditor;
    /// The stored shipment's facts by key ("" for a missing one) and its id (0 for none).
    QHash<QString, QString> shipment;
    qint64 shipmentId = 0;
    /// The stored site plan (`rudazo_plan`) and the texts of its chosen steps and toolboxes.
    FactorySitePlan sitePlan;
    QStringList siteStepLabels;
    QStringList siteBoxLabels;

    /// Whether the planning filter `bucket` ("all", "activate", "plan", "urgent") keeps it.
    [[nodiscard]] bool keptBy(const QString &filter) const;
    /// The plan summary as put on the clipboard.
    [[nodiscard]] QString planSummary() const;

    [[nodiscard]] static FactoryOrder fromJson(const kjson::Object &entry);
};

/// The accepted answer of a production panel's tab (`factory_panel.php`, one whose `ok` is true;
/// the panel shows any other as refused before it reads this): its work orders, texts and
/// permissions and the paging facts. No accepted answer fails the load: `items` that is no list
/// reads as none (entries that are not maps are skipped), `texts` or `permissions` that is no
/// map as empty, a permission counts only when it is the literal true; `page` counts only when
/// it is a JSON number within 64 bits (then as a whole number from 1 to 1,000,000), `total` as a
/// figure only when it is a JSON number, `pages` as a whole number of at least 1. Value type.
struct FactoryPanelPage {
    QList<FactoryOrder> items;
    /// The server's texts by key ("" for a missing one).
    QHash<QString, QString> texts;
    /// The permissions granted ("edit", "approve", "logistics", ...).
    QSet<QString> permissions;
    /// The texts the drawing thumbs take (`texts.drawing`); empty when no map.
    kjson::Object drawingTexts;
    std::optional<int> page;
    std::optional<qint64> total;
    /// `total` as written ("" when missing).
    QString totalText;
    qint64 pages = 1;

    [[nodiscard]] static FactoryPanelPage fromJson(const kjson::Object &answer);
};

} // namespace area::dadi_factory
