#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// Where a card or the approvals button of the request hub leads: the destination map as the
/// server sent it (`go`, handed on to the new-request form or the router) and its `route`.
struct RequestHubDestination {
    QString route;
    QString webUrl;
    kjson::Object go;

    [[nodiscard]] static RequestHubDestination fromJson(const kjson::Object &go);
};

/// One card of a hub section.
struct RequestHubCard {
    QString key;
    QString title;
    QString hint;
    QString icon;
    QString tone;
    RequestHubDestination go;
};

/// One titled section of cards.
struct RequestHubSection {
    QString icon;
    QString title;
    QList<RequestHubCard> cards;
};

/// The answer of the request hub (`request_hub_page.php`). No answer fails the load: texts read
/// as `kjson::str` does; `approval` is shown when it is a map with members; a `go` that is no
/// map is an empty destination; lists of another kind read as empty and their entries that are
/// not maps are skipped. Value type.
struct RequestHubPage {
    QString title;
    QString sub;
    struct Approval {
        QString label;
        RequestHubDestination go;
    };
    std::optional<Approval> approval;
    QList<RequestHubSection> sections;

    [[nodiscard]] static RequestHubPage fromJson(const kjson::Object &answer);
};
