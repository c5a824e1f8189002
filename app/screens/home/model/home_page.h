#pragma once

#include "core/json.h"
#include "screens/home/model/desk_home_page.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::home {

/// The clock banner over the page: its texts, grey on a day off.
struct HomeBanner {
    QString title;
    QString copy;
    bool offday = false;

    [[nodiscard]] bool operator==(const HomeBanner &) const = default;
};

/// The approvals card of both layouts, shown only while it lists items: title, hint, its count
/// (`count` as `wholeNumber`, the number of items when it is no number) and the items as work
/// rows.
struct HomeApprovals {
    QString label;
    QString hint;
    qint64 count = 0;
    QList<DeskWorkRow> items;

    [[nodiscard]] bool operator==(const HomeApprovals &) const = default;
};

/// What the narrow hero shows beside the desktop hero's texts.
struct HomeHeroExtras {
    QString initials;
    QString avatar;
    QString summary;
    /// The date line of the narrow hero: the desktop hero's line, then " / " and the department
    /// when there is one.
    QString line;

    [[nodiscard]] bool operator==(const HomeHeroExtras &) const = default;
};

/// A notification of the narrow card: its title and where a tap leads. `route` is the item's,
/// "notification" when missing or null; for "web", `url` is its `web_url` when that is there
/// and not null, else its `url`.
struct HomeNotice {
    QString title;
    QString route;
    qint64 id = 0;
    QString url;

    [[nodiscard]] bool operator==(const HomeNotice &) const = default;
};

/// The dashboard page ("dashboard.php" with the department block) as both home layouts show it,
/// read once when the answer (or the cached copy) arrives. `desk` is what the desktop home
/// draws (see `DeskHomePage` for its rules); the narrow list draws the banner, the approvals,
/// the hero with its extras, the key figures of `kpis` alone (the desktop prefers
/// `personal_kpis`), the desktop's work boxes, today and notices' labels, and its own notices.
/// `attentionEntries` is what the narrow head counts: every entry of both work lists, maps or
/// not, less the urgent approvals the approvals card shows. No answer fails the load: a member
/// of another kind reads as empty. Equal pages draw the same, so an answer equal to the page on
/// show builds nothing. Value type.
struct HomePage {
    std::optional<HomeBanner> banner;
    HomeApprovals approvals;
    HomeHeroExtras hero;
    QList<DeskKpi> kpis;
    qsizetype attentionEntries = 0;
    QList<HomeNotice> notices;
    DeskHomePage desk;

    /// The page as a cached copy shows it: never with its clock banner.
    [[nodiscard]] HomePage withoutBanner() const;

    [[nodiscard]] static HomePage fromJson(const kjson::Object &answer);

    [[nodiscard]] bool operator==(const HomePage &) const = default;
};

} // namespace area::home
