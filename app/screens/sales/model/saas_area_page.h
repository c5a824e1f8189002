#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One key-figure tile of the overview.
struct SaasTile {
    QString key;
    QString label;
    QString value;
    QString sub;
};

/// One product of the overview. `ok` false: its figures could not be read by the server.
/// `clientsText` is the count as shown, `clientsGiven` whether the answer had it (not null);
/// the numbers are finite (0 when they do not read).
struct SaasProduct {
    QString name;
    bool ok = false;
    QString clientsText;
    bool clientsGiven = false;
    double clients = 0;
    QString activeText;
    QString trialText;
    QString otherText;
    double active = 0;
    double trial = 0;
    double other = 0;
    double mrr = 0;
};

/// One period of the evolution: its name, and the new entries and cancellations as shown ("—"
/// beyond their list or for null) and as JSON numbers (none otherwise).
struct SaasPeriod {
    QString period;
    QString addedText;
    QString cancelledText;
    std::optional<double> added;
    std::optional<double> cancelled;
};

/// The hosted-service overview (`saas_area_page.php`'s `overview`). It is `valid` only as a map
/// whose `schema` is the JSON number 1; anything else reads as the missing overview (the panel
/// then shows its own message). Within it a member that is missing or of another kind reads as
/// empty, lists that are no list as none and their entries that are not maps are skipped;
/// texts are shown as the server writes them, figures are finite numbers (a status count none
/// when it does not read). `labels` keeps its non-empty texts. Value type.
struct SaasOverview {
    bool valid = false;
    QString partialMessage;
    QString source;
    QList<SaasTile> tiles;
    QList<SaasProduct> products;
    /// One entry per `series.full` period, in order.
    QList<SaasPeriod> periods;
    /// The largest new or cancelled count of the whole series, at least 1.
    double periodsMost = 1;
    double paying = 0;
    /// The counts by status ("active", "trial", "pending", "suspended", "cancelled").
    QHash<QString, std::optional<double>> statusCounts;
    /// Each recent entry's texts (when, product, name, plan), the empty ones left out.
    QList<QStringList> recent;
    QHash<QString, QString> labels;

    /// The label for `key`; empty when there is none.
    [[nodiscard]] QString l(const char *key) const;

    [[nodiscard]] static SaasOverview fromJson(const kjson::Value *overview);
};

/// The answer of the hosted-service area (`saas_area_page.php`): `title` missing or null reads
/// as none (the screen shows its own title), any other value as its text; `overview` as
/// `SaasOverview` reads it. No answer fails the load here. Value type.
struct SaasAreaPage {
    std::optional<QString> title;
    SaasOverview overview;

    [[nodiscard]] static SaasAreaPage fromJson(const kjson::Object &answer);
};
