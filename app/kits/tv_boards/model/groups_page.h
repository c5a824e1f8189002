#pragma once

#include "core/json.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tvb {

/// An activity of a "staff" card.
struct GroupsAct {
    QString tone;
    QString icon;
    QString verb;
    QString title;
    QString time;
};

/// A person of a "meeting" card; `resp` marks the one responsible.
struct GroupsPerson {
    QString photo;
    QString initials;
    bool resp = false;
};

/// One card of a group. Each card kind (the board's variant) shows the members it names; the
/// others read as empty. Texts read as `kjson::textOrJson`; `off`, `muted`, `live` and a person's
/// `resp` only as the boolean true; the counts and times as `kjson::real` (the counts truncated);
/// the site's `steps` and `boxes` keep every entry as text (no list: none); `acts` and `people`
/// skip entries that are not maps; `pill`, `tag` and the card's `labels` that are no maps read
/// as empty ones.
struct GroupsCard {
    QString accent;
    QString title;
    QString ref;
    QString client;
    /// Site jobs.
    QString status;
    QString statusLabel;
    QString due;
    qint64 stepCount = 0;
    qint64 boxCount = 0;
    QStringList steps;
    QStringList boxes;
    QString install;
    /// Service orders.
    QString dueLabel;
    QString dueDate;
    double startedTs = 0;
    QString waiting;
    QString resp;
    QString respPhoto;
    QString initial;
    /// People at work.
    bool off = false;
    bool muted = false;
    QString kind;
    QString loc;
    QString interval;
    QString dot;
    QString name;
    QString photo;
    QString offLabel;
    /// The card's own texts (`entry`, `exit`, `worked`), a missing one reading "".
    QHash<QString, QString> labels;
    double workedOpenTs = 0;
    double workedBase = 0;
    QString worked;
    QString entry;
    QString exit;
    QList<GroupsAct> acts;
    QString place;
    /// Meetings.
    bool live = false;
    QString pillMode;
    QString pillText;
    QString date;
    QString weekday;
    QString time;
    QString duration;
    QString room;
    QString roomNo;
    QString mode;
    QString tagKind;
    QString tagText;
    QList<GroupsPerson> people;
    qint64 more = 0;
    /// Calendar events.
    QString type;
    QString owner;
    QString location;
    QString desc;

    [[nodiscard]] static GroupsCard fromJson(const kjson::Object &card);
};

} // namespace tvb

/// The groups board's reading rules: its variants, page period, urgent timing and groups, read
/// from the board map. Pure; any thread.
namespace tvb::groups {

/// The card kind of a variant.
enum class Card { Site, Calendar, Meeting, Staff, Services };

/// What the `variant` text decides: the card kind, the text unit, whether slices go without
/// group frames, the bars' heights and gap, and whether elapsed times run.
struct Variant {
    QString name;
    Card card = Card::Site;
    qreal rem = 17;
    bool bare = false;
    qreal footer = 30;
    qreal gap = 8;
    bool elapsed = false;
    /// The minimum tile width of a non-compact group.
    qreal minCard = 208;

    [[nodiscard]] bool rudazo() const { return bare; }
    /// The header height (80; in "rudazo" grown with the text unit).
    [[nodiscard]] qreal header() const;
};

/// The variant of a board map. `font_px` counts only in "rudazo" (when above 0), kept to 120.
[[nodiscard]] Variant variantOf(const kjson::Object &map);

/// The page period: `page_ms` truncated (numeric text read too), 11000 when not above 0,
/// then kept to 4000..120000.
[[nodiscard]] qint64 pageMs(const kjson::Object &map);

/// How long the urgent notice shows and how often it comes back.
struct UrgentTiming {
    qint64 display = 5000;
    qint64 interval = 10000;
    bool operator==(const UrgentTiming &) const = default;
};
/// The timing of an `urgent` map: display 5000..600000; interval at least display + 1000,
/// then 10000..3600000.
[[nodiscard]] UrgentTiming urgentTiming(const kjson::Object &urgent);

/// One entry of `groups`: its name, `more` text, colour (`tvb::hexColor`, light slate by
/// default), count (truncated), whether it is compact (only the boolean true) and its cards.
struct Group {
    QString name;
    QString more;
    QColor color;
    qint64 count = 0;
    bool compact = false;
    QList<tvb::GroupsCard> cards;

    /// The cards plus the more tile.
    [[nodiscard]] qsizetype tiles() const { return cards.size() + (more.isEmpty() ? 0 : 1); }
};
/// The groups of a board map; entries that are not maps are skipped, as are such cards.
[[nodiscard]] QList<Group> groupsOf(const kjson::Object &map);

} // namespace tvb::groups

namespace tvb {

/// A header key figure or a legend entry: its label, value and colour text.
struct GroupsFigure {
    QString label;
    QString value;
    QString color;
};

/// The groups board's map (`kind` "groups"): the variant, the page period and the groups; the
/// background colour text `bg`, the `header` (logo, platform, title, subtitle), the `kpis`, the
/// clock's `weekday`, the `legend`, the footer's texts (`live`, `updated_label`, `footer`), the
/// board's `labels`, the `empty` state and the `maintenance` and `urgent` notices (shown while
/// they are maps with members). No map fails: texts read as `kjson::textOrJson` (a number as its
/// digits, a list or map as its JSON, "" for none or null); members that should be maps and are not
/// read as empty ones; lists that are no lists read as empty and their entries that are not maps
/// are skipped. Value type.
struct GroupsPage {
    groups::Variant variant;
    qint64 pageMs = 11'000;
    QList<groups::Group> groups;
    QString bg;
    QString logo;
    QString platform;
    QString title;
    QString subtitle;
    QList<GroupsFigure> kpis;
    QString weekday;
    /// Whether `legend` is a map with members.
    bool legend = false;
    QString legendTitle;
    QList<GroupsFigure> legendItems;
    QString live;
    QString updatedLabel;
    QString footer;
    /// The board's texts, a missing one reading "".
    QHash<QString, QString> labels;
    QString emptyTitle;
    QString emptyText;
    bool maintenance = false;
    QString maintenanceTitle;
    QString maintenanceText;
    /// The urgent notice's timing while the map has one.
    std::optional<groups::UrgentTiming> urgent;
    QString urgentTitle;
    QString urgentText;

    [[nodiscard]] static GroupsPage fromJson(const kjson::Object &map);
};

} // namespace tvb
