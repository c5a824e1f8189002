#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// One hit of a search group: the record's id (a whole number, 0 when it does not read), title,
/// scope and subtitle texts, and where it opens (`route`, `web_url`, the route's `args` as sent
/// when they are a map). Texts read as `kjson::str` does. Value type.
struct SearchHit {
    qint64 id = 0;
    QString title;
    QString scope;
    QString subtitle;
    QString route;
    QString webUrl;
    kjson::Object args;
};

/// One result group: its key, label and icon word, and its hits (an `items` that is no list
/// reads as none; entries that are not maps are skipped). Value type.
struct SearchGroup {
    QString key;
    QString label;
    QString icon;
    QList<SearchHit> items;
};

/// The search page's own texts (`labels`): title, subtitle, the counters' words, the scope
/// caption, "all" and the empty line; "" when missing. `sent` is whether the map held any
/// member (the page's texts have come). Value type.
struct SearchTexts {
    bool sent = false;
    QString title;
    QString subtitle;
    QString results;
    QString modules;
    QString scope;
    QString all;
    QString empty;
};

/// The answer of `search.php`: its texts and result groups. A `labels` that is no map, a
/// `groups` that is no list or a group that is no map fails the search (`KShapeError`);
/// missing or null they read as none. Value type.
struct SearchPage {
    SearchTexts texts;
    QList<SearchGroup> groups;

    /// The number of hits over all groups.
    [[nodiscard]] int total() const;

    [[nodiscard]] static SearchPage fromJson(const kjson::Object &answer);
};
