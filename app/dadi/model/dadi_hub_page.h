#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace area::dadi {

/// The map entries of `object[key]` read as `Record`s (a member that is no list reads as none;
/// entries that are not maps are skipped).
template <typename Record>
[[nodiscard]] QList<Record> dadiRecords(const kjson::Object &object, std::string_view key)
{
    QList<Record> out;
    for (const kjson::Object &entry : kjson::objects(object, key))
        out.append(Record::fromJson(entry));
    return out;
}

/// One shortcut of the floor hub: a shelf's action card or a personal tile. Texts read as `str`
/// ("" for none or a value of another kind); `args` that is no map reads as none; a `metric`
/// that is no text reads as none. `accent` is the server's CSS colour as it came (the look
/// turns it into a colour with the accent as fallback). Value type.
struct DadiShortcut {
    QString label;
    QString icon;
    QString accent;
    /// A photo shown in the icon box, fetched with the floor's credentials.
    QString photo;
    /// A picture shown in a framed box instead of the icon.
    QString image;
    /// "station" for a work station (its metric is the queue).
    QString kind;
    QString metric;
    QString metricLabel;
    QString desc;
    QString role;
    /// Where a tap goes: a route of the route table, or "" / "web" for the link `url`.
    QString route;
    QString url;
    /// The route's arguments, passed on as they came.
    kjson::Object args;
    /// A station whose metric reads as a whole number above 0.
    bool hot = false;

    [[nodiscard]] static DadiShortcut fromJson(const kjson::Object &item);
};

/// A shelf of an area section: its label, icon and shortcuts (entries of `items` that are not
/// maps are skipped, a non-list reads as none).
struct DadiShelf {
    QString label;
    QString icon;
    QList<DadiShortcut> items;

    [[nodiscard]] static DadiShelf fromJson(const kjson::Object &shelf);
};

/// A section of an area: label, icon, tone (a whole number, 0 for none), the count the server
/// gives and its shelves (read as the shelf's items are).
struct DadiSection {
    QString label;
    QString icon;
    qint64 tone = 0;
    qint64 count = 0;
    QList<DadiShelf> shelves;

    [[nodiscard]] static DadiSection fromJson(const kjson::Object &section);
};

/// A work area as the hub lists it: `id` as text, its label, icon, accent colour text, and its
/// second line (`description` when `mode` is true, else the shortcut `count`).
struct DadiArea {
    QString id;
    QString label;
    QString icon;
    QString accent;
    QString description;
    bool mode = false;
    qint64 count = 0;

    [[nodiscard]] static DadiArea fromJson(const kjson::Object &area);
};

/// A notice of an area's board: title, body (with the server's image markers), author, date
/// and the author's photo, all texts.
struct DadiNotice {
    QString title;
    QString body;
    QString author;
    QString date;
    QString authorPhoto;

    [[nodiscard]] static DadiNotice fromJson(const kjson::Object &notice);
};

/// An entry of an area's mural: icon, title and body texts.
struct DadiMuralEntry {
    QString icon;
    QString title;
    QString body;

    [[nodiscard]] static DadiMuralEntry fromJson(const kjson::Object &entry);
};

/// The floor hub's page (dadi_page.php without `workspace`): its title, the areas' heading and
/// intro and the work areas. No answer fails the load: texts read as `str`, an `areas` that is
/// no list reads as none and its entries that are not maps are skipped. Value type.
struct DadiHubPage {
    QString title;
    QString areasTitle;
    QString areasIntro;
    QList<DadiArea> areas;

    /// The area with `id`, or none.
    [[nodiscard]] const DadiArea *area(const QString &id) const;

    [[nodiscard]] static DadiHubPage fromJson(const kjson::Object &answer);
};

} // namespace area::dadi
