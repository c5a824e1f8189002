#pragma once

#include "core/json.h"
#include "screens/organisation/model/org_common.h"

#include <QList>
#include <QString>

/// One figure of the index's hero: a `value` that is missing or null reads as "0", any other
/// value as its text (a number as its digits, a list or map as its JSON).
struct MastersMetric {
    QString label;
    QString value;
};

/// One quick action: its label, icon name and where it leads (an empty route reads as "web").
struct MastersAction {
    QString label;
    QString icon;
    OrgDestination to;
};

/// One master list's card. `count` missing or null reads as "0", else as its text; the card
/// opens a native screen when its route is none of "web", "browser", "none" or empty.
struct MastersEntry {
    QString icon;
    QString title;
    QString description;
    QString count;
    QString countLabel;
    /// `url` as sent; the card's name carries it.
    QString url;
    bool native = false;
    /// Where the card leads, labelled with its title.
    OrgDestination to;

    [[nodiscard]] static MastersEntry fromJson(const kjson::Object &card);
};

/// The answer of the master data index (`masters_page.php`) as the screen reads it. Texts are
/// read as they come (a number as its digits, a missing member or another kind as ""); `metrics`,
/// `actions` and `cards` that are not lists read as none, and their entries that are not maps
/// are skipped. Value type.
struct MastersPage {
    QString title;
    QString subtitle;
    QString webUrl;
    QList<MastersMetric> metrics;
    QList<MastersAction> actions;
    QList<MastersEntry> cards;

    [[nodiscard]] static MastersPage fromJson(const kjson::Object &answer);
};
