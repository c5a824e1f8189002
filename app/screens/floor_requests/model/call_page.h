#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace area::floor_requests {

/// Someone a help call names: a caller, the boss, a department or a person to call. `id` reads
/// as `integer` (0 when it reads as none) and `idText` as the server wrote it; `searchText` is
/// what a search looks in (a caller's or person's name, romaji name and department, the boss's
/// name and romaji name, a department's name, joined by blanks). Value type.
struct EcaPerson {
    qint64 id = 0;
    QString idText;
    QString name;
    QString photoUrl;
    QString departmentName;
    QString searchText;
};

/// A place a help call comes from (an entry of the catalog's `sources`): "place", "zone" (of
/// the place `placeKey`), "custom", "screen" or another kind. `kind` is "" when the member is
/// null and `hasKind` false when it is missing; `hasColor` tells whether `color` is there at all.
/// `searchText` joins the label, place label, code and full label by blanks. Value type.
struct EcaSource {
    QString key;
    QString kind;
    bool hasKind = false;
    QString label;
    QString fullLabel;
    QString placeKey;
    QString placeLabel;
    QString code;
    QString icon;
    QString photoUrl;
    /// The colours as written ("#RRGGBB" expected; the views fall back on others).
    QString color;
    QString soft;
    bool hasColor = false;
    QString searchText;

    /// The kind a place card draws: `kind`, or "screen" when the member is missing.
    [[nodiscard]] QString cardKind() const { return hasKind ? kind : QStringLiteral("screen"); }
    /// The text a call names the place by: `full_label`, else `label`.
    [[nodiscard]] QString callLabel() const { return fullLabel.isEmpty() ? label : fullLabel; }
};

/// A suggested place: its source's key and why it is suggested.
struct EcaSuggestion {
    QString key;
    QString reason;
};

/// Why someone is called: the reason's key (its tone), label and icon ("" for none).
struct EcaReason {
    QString key;
    QString label;
    QString icon;
};

/// The help call's options (`call.php` without an action): the captions (`widget.strings`), the
/// reasons (`widget.messageTags` when the widget has that member at all, else `messages`), the
/// call's token, the source path (`widget.sourcePath`, "/dadi.php" when missing) and the signed-in
/// user's id. No answer fails: a `widget` or `strings` that is no map reads as empty, a reasons
/// member that is no list as none (entries that are not maps skipped); texts read as `str` (a
/// number as its digits, "" for null or a container) and ids as `integer`. Value type.
struct EcaOptionsPage {
    QHash<QString, QString> strings;
    QList<EcaReason> messages;
    QString csrf;
    QString sourcePath;
    qint64 loggedUserId = 0;

    [[nodiscard]] static EcaOptionsPage fromJson(const kjson::Object &answer);
};

/// A caller's catalog (`call.php?action=catalog`, one whose `ok` is true): the callers, the
/// places with the suggested ones, whom to call (`targets`: a boss that is a map, departments and
/// people) and the defaults. No accepted answer fails: lists that are not lists read as none
/// (entries that are not maps skipped), `targets` that is no map as no one; texts read as `str`,
/// ids as `integer`. Value type.
struct EcaCatalogPage {
    QList<EcaPerson> requesters;
    qint64 defaultRequesterId = 0;
    QList<EcaSource> sources;
    QString defaultSourceKey;
    QList<EcaSuggestion> suggested;
    std::optional<EcaPerson> boss;
    QList<EcaPerson> departments;
    QList<EcaPerson> people;

    [[nodiscard]] bool hasTargets() const
    {
        return boss || !departments.isEmpty() || !people.isEmpty();
    }

    [[nodiscard]] static EcaCatalogPage fromJson(const kjson::Object &answer);
};

} // namespace area::floor_requests
