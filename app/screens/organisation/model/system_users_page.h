#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

#include <optional>

/// Where a user's detail leads: the route, the record id (0 when it does not read), the
/// route's arguments as sent (a block the opened page reads for itself) and the label.
/// Value type.
struct SystemUserDetail {
    QString route;
    qint64 id = 0;
    kjson::Object args;
    QString label;
};

/// One user of the system users page. Texts as they come (a number as its digits, another
/// kind as ""); `id` a whole number (0 when it does not read); the flags only as the JSON
/// literal true; `locked` when the user is `protected` or the viewer's own (`self`).
/// Value type.
struct SystemUserRecord {
    qint64 id = 0;
    QString name;
    QString romaji;
    QString email;
    QString avatar;
    QString roleLabel;
    QString roleVariant;
    QString kindKey;
    QString kindLabel;
    QString linkLabel;
    QString linkType;
    QString employment;
    QString editUrl;
    bool active = false;
    bool onboarding = false;
    bool locked = false;
    SystemUserDetail detail;

    [[nodiscard]] static SystemUserRecord fromJson(const kjson::Object &record);
};

/// One account tab: key, label and its count when the server sends a JSON number (cut to a
/// whole number). Value type.
struct SystemUsersTab {
    QString key;
    QString label;
    std::optional<int> count;
};

/// One role of the role filter: key, label and count as texts. Value type.
struct SystemUsersRole {
    QString key;
    QString label;
    QString count;
};

/// The counters of `kpis`, whole numbers (0 when absent or not read). Value type.
struct SystemUsersKpis {
    qint64 active = 0;
    qint64 inactive = 0;
    qint64 onboarding = 0;
    qint64 unlinked = 0;
};

/// The answer of the system users page (`system_users_page.php`). Nothing fails the load:
/// members of another kind read as empty, lists that are not lists as none and their entries
/// that are not maps are skipped; a label the texts map `t` lacks reads as its key. Value type.
struct SystemUsersPage {
    kjson::Labels labels;
    QString subtitle;
    QString newUrl;
    QString webUrl;
    SystemUsersKpis kpis;
    QList<SystemUsersTab> tabs;
    QList<SystemUsersRole> roles;
    QList<SystemUserRecord> rows;

    [[nodiscard]] static SystemUsersPage fromJson(const kjson::Object &answer);
};
