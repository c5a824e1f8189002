#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// Where a pending pill or an action of the attendance profile leads: a route with its record
/// id, web address and the server's free-form route arguments (`args`, handed on as sent).
struct AttendanceProfileDestination {
    QString route;
    QString url;
    qint64 id = 0;
    kjson::Object args;
};

/// A pending pill or an action button of the profile: its label, icon and destination (none
/// when `destination` is not a map or has no members: the pill does nothing).
struct AttendanceProfileLink {
    QString label;
    QString icon;
    std::optional<AttendanceProfileDestination> destination;
};

/// A label and its value (a tile, an identity line, a contact with its icon name, a chip with
/// its `primary` flag as `marked`), with an optional hint.
struct AttendanceProfileItem {
    QString label;
    QString value;
    QString hint;
    bool marked = false;
};

/// A titled group of tiles of a general tab.
struct AttendanceProfileGroup {
    QString title;
    QList<AttendanceProfileItem> items;
};

/// One tab of the profile, read by the members of every kind of tab: a general tab (`label`,
/// `hint`, `items`, `groups`), the pay tab (`title`, `month`, `hint`, `cards`, `hours`, the
/// `months` and `rates` tables with their column titles) or the month's punches (`label`,
/// `month`, `hint`, `rows` with `columns` and the `totals` row). `present` says whether the
/// answer's `tabs` has the key at all (its chip is then shown, even for a value that is no map).
struct AttendanceProfileTab {
    QString key;
    bool present = false;
    QString label;
    QString title;
    QString month;
    QString hint;
    QString empty;
    QList<AttendanceProfileItem> items;
    QList<AttendanceProfileGroup> groups;
    QList<AttendanceProfileItem> cards;
    QList<AttendanceProfileItem> hours;
    QStringList monthsColumns;
    QList<QStringList> months;
    QStringList ratesColumns;
    QList<QStringList> rates;
    QStringList columns;
    QList<QStringList> rows;
    /// The punches' totals row: label, worked, late, overtime.
    QStringList totals;
};

/// The answer of a person's attendance profile (`attendance_profile_page.php`). No answer fails
/// the load: every member is read tolerantly. Texts read as `kjson::str` does (a number as its
/// digits; missing or another kind as a null text, so that a missing `month` shows no pill);
/// `primary` only as the literal true; a destination's `id` as a JSON number cut to a whole
/// number (else 0). Blocks and lists of another kind read as empty and list entries that are not
/// maps are skipped; column titles read every entry by the text rule. `tabs` keeps the four
/// tabs the screen knows ("info", "hr", "financial", "history"), in that order. Value type.
struct AttendanceProfilePage {
    QString title;
    QString eyebrow;
    QString photo;
    QString initial;
    QString linkedLabel;
    QList<AttendanceProfileLink> actions;
    QList<AttendanceProfileLink> pending;
    QList<AttendanceProfileItem> chips;
    /// Contacts: `label` is the icon name ("email", "phone", other), `value` the text.
    QList<AttendanceProfileItem> contacts;
    QList<AttendanceProfileItem> summary;
    QString identityEyebrow;
    QList<AttendanceProfileItem> identity;
    struct Qr {
        QString eyebrow;
        QString payload;
        QString codeLabel;
        QString code;
        QString employmentLabel;
        QString employment;
        QString emptyTitle;
        QString emptyText;
    } qr;
    QList<AttendanceProfileTab> tabs;

    /// The tab of `key`; an empty tab for a key the page lacks.
    [[nodiscard]] const AttendanceProfileTab &tab(const QString &key) const;

    [[nodiscard]] static AttendanceProfilePage fromJson(const kjson::Object &answer);
};
