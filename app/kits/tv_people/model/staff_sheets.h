#pragma once

#include "kits/tv_people/model/staff_map.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

/// The values of the staff sheets, worked out without widgets from a staff block's entries: the
/// person sheet's and the entry sheet's facts, fixed when a sheet opens, and the zone fact's
/// distance and rule. Entries read as the board reads them: a value of the wrong kind reads as
/// empty and nothing throws. Pure; any thread.
namespace staff_sheets {

/// The name of a platform code ("dock" is "BRISEL"; unknown codes as they are).
[[nodiscard]] QString platformName(const QString &code);

/// The person sheet's values, fixed when it opens.
struct PersonFacts {
    QString status;      ///< "live", "online" or "recent"
    QString statusWord;  ///< its text
    QString time;        ///< the live "at" when live, else "last_at"
    QString last;        ///< "<MM/DD HH:mm> · <age>"
    QString accuracy;    ///< " ±<n> m", or ""
    QString precision;   ///< "m_precision_val" with the accuracy
    QString device;      ///< platform name and device, " · " between
    QString department;  ///< department and section, " · " between
    QString liveUntil;   ///< "m_live_val" with the live "until_hm" (live only)
    QString speed;       ///< "kmh" with the rounded live speed, or "—" (live only)
    QString destination; ///< the directions link, or the person's "maps_url", or ""
    QString kicker;
    QStringList lines;
    QString name;  ///< the head's title
    QString place; ///< the place fact
};
[[nodiscard]] PersonFacts personFacts(const kjson::Object &person, const kjson::Object &payload,
                                      qint64 nowMs, const staff_map::Texts &ts);

/// The entry sheet's values (ages at `nowMs`).
struct EntryFacts {
    bool stale = false;
    staff_map::StaffItem item;
    QString lastTime; ///< the last known position's time, or ""
    QString lastPos;  ///< "<hm> · <age>[ · <place>]" when there is a last time
    QString rule;     ///< the stale rule (with the window in minutes) or "app_no_pos_long"
    QString app;      ///< "st_app_online" or "st_app_away" (not stale)
    QString seen;     ///< "<hm> · <age>" of "seen_at" (not stale)
    QString department;
    QString kicker;
    QStringList lines;
    QString name;   ///< the head's title
    QString status; ///< the entry's "status" as text
};
[[nodiscard]] EntryFacts entryFacts(const kjson::Object &entry, const kjson::Object &payload,
                                    qint64 nowMs, const staff_map::Texts &ts);
/// The located person an entry hands over to: the first of "people" with its "key" (as text)
/// when the entry's "on_map" is true.
[[nodiscard]] std::optional<kjson::Object> handOver(const kjson::Object &entry,
                                                    const kjson::Object &payload);

/// The zone fact's distance ("m_zone_dist" with "999 m" or "1.5 km"; none for an entry
/// without a position, without "zone_dist_m", or in the office) and rule ("m_home_rule" at
/// home, else "m_zone_rule" with the geofence's radius while it is enabled).
[[nodiscard]] std::optional<QString> zoneDistance(const staff_map::StaffItem &item,
                                                  const staff_map::Texts &ts);
[[nodiscard]] std::optional<QString> zoneRule(const staff_map::StaffItem &item,
                                              const kjson::Object &payload,
                                              const staff_map::Texts &ts);
/// The colour of an app state: green for "online", amber otherwise.
[[nodiscard]] QColor appColor(const QString &status);

} // namespace staff_sheets
