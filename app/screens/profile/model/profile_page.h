#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

#include <optional>

/// Today's clock block of the profile page: three rows (status, next step, minutes worked),
/// each a title, a figure and a note. `worked` missing or null reads "0".
struct ProfileClock {
    QString statusTitle;
    QString status;
    QString statusSub;
    QString nextTitle;
    QString next;
    QString nextSub;
    QString workedTitle;
    QString worked;
    QString workedSub;
};

/// The personal QR code: what it encodes, its title and the code shown beside it.
struct ProfileQr {
    QString payload;
    QString title;
    QString code;
};

/// One information field of the profile page: caption, value and tone word.
struct ProfileInfoField {
    QString label;
    QString value;
    QString tone;
};

/// One link of the profile page, as the server sends it (the screen keeps only trusted ones).
struct ProfileLink {
    QString webUrl;
    QString icon;
    QString label;
};

/// The server's blocks of the profile tab (`profile_page.php`). Every text is read with
/// `kjson::textOrJson` (a number as its digits, a list or map as its JSON, missing or null as
/// ""); `clock` and `qr` count only when they are maps, `info` and its `fields`, `links` and
/// `attendance_report` of another kind read as none, list entries that are not maps are
/// skipped. No answer fails: the tab shows the blocks it could read (a failed request shows
/// none). Value type.
struct ProfilePage {
    std::optional<ProfileClock> clock;
    std::optional<ProfileQr> qr;
    QString infoHint;
    QString infoTitle;
    QList<ProfileInfoField> infoFields;
    QList<ProfileLink> links;
    /// Whose attendance report the tab offers ("staff:12") and its caption.
    QString reportTarget;
    QString reportLabel;

    [[nodiscard]] static ProfilePage fromJson(const kjson::Object &answer);
};

/// The account answer of the profile (`account.php`): the person's name, e-mail, role,
/// department and photo (empty ones fall back to the session's on the card), when a deletion of
/// the account was asked for (`delete_request`, counted only when it is a map; its `created_at`
/// as sent), and the account's privacy and web pages. Texts read with `kjson::textOrJson`; a
/// `profile` that is no map reads as an empty one. No answer fails: a failed request keeps the
/// session's values. Value type.
struct ProfileAccount {
    QString name;
    QString email;
    QString roleLabel;
    QString department;
    QString photoUrl;
    std::optional<QString> deleteRequestedAt;
    QString privacyUrl;
    QString webUrl;

    [[nodiscard]] static ProfileAccount fromJson(const kjson::Object &answer);
};
