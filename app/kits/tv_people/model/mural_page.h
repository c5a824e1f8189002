#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// The mural board's page (kind "mural_v2_tv" of tv_people_v2_page.php), read once when the
/// page arrives and drawn by `PeopleMuralBoard`. Nothing in the payload fails the load: a list
/// that is no list reads as empty, a map that is no map as an empty map, a record that is no map
/// is left out; texts read numbers and flags as written. Value types; any thread.
namespace people_v2 {

/// One language version of a card (`blocks`).
struct MuralBlock {
    QString lang;
    QString title;
    QString body;
};

/// A card of the week (`cards`).
struct MuralCard {
    QString id;
    /// A Font Awesome class text.
    QString icon;
    QString title;
    QString body;
    QString author;
    QString photo;
    QString image;
    /// "YYYY-MM-DD" texts of the card's period.
    QString startsOn;
    QString endsOn;
    /// The author's role pill (`role`: tone word and label), when `role` is a map with members.
    bool hasRole = false;
    QString roleTone;
    QString roleLabel;
    QList<MuralBlock> blocks;
};

struct MuralPage {
    QList<MuralCard> cards;
    /// The week shown (`week`: from, to).
    QString weekFrom;
    QString weekTo;
    /// The language of the cards' own texts (`content_lang`).
    QString contentLang;

    [[nodiscard]] static MuralPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
