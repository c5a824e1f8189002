#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// The rail's profile part (rail_menu.php, part "profile"): the user's name, its romaji, the
/// position, the photo and the badge (a QR code as a data address or an image address). Every
/// member reads as a text (`kjson::str`: a missing one, null, a list or a map as ""). A failed
/// first load is the part with `failed` set and every text empty. Value type.
struct KRailProfile {
    bool failed = false;
    QString name;
    QString romaji;
    QString position;
    QString photo;
    QString badge;

    [[nodiscard]] static KRailProfile fromJson(const kjson::Object &answer);
    [[nodiscard]] static KRailProfile failure();
};

/// One module of the marketplace summary. `inPlan` is `in_plan` or `is_free` the JSON true,
/// `lifetime` a `cycle` of "one_time"; texts as `kjson::str`.
struct KRailMarketModule {
    QString key;
    QString label;
    QString icon;
    QString category;
    QString price;
    bool inPlan = false;
    bool lifetime = false;
};

/// The rail's marketplace part (rail_menu.php, part "marketplace"): whether the workspace is
/// the maker's own (`core` the JSON true), its marketplace address, the account's billing
/// status (lower-cased), plan and next due day, and the modules (entries that are no map
/// skipped). An `account` that is no map reads as empty. An answer whose `ok` is not the JSON
/// true is a failed load: `fromJson` gives the failure part then. Value type.
struct KRailMarket {
    bool failed = false;
    bool core = false;
    QString url;
    QString billingStatus;
    QString plan;
    QString nextDueOn;
    QList<KRailMarketModule> modules;

    [[nodiscard]] static KRailMarket fromJson(const kjson::Object &answer);
    [[nodiscard]] static KRailMarket failure();
};
