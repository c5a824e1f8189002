#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QString>

namespace area::pages {

/// An action or a link target of a page (the page's `actions`, a row, a cell, a card): what
/// the page does with it, read once. Texts as `kjson::plainStr`; `primary`, `attachment` and
/// `reload` the JSON true; `params` and `args` a map (anything else an empty one) that is sent
/// or handed on as the server wrote it; `id` as `kjson::integer`. Reading fails nothing.
/// Value type.
struct NativePageAction {
    QString key;
    QString kind; ///< "route", "web", "download", else a post
    QString label;
    QString title;
    QString icon;
    QString confirm;   ///< the question asked before a post ("" asks none)
    QString transport; ///< "native_action" posts to page_action.php
    QString route;
    QString webUrl;
    QString url;
    QString filename;
    QString tone; ///< "red" marks a card menu's action as a warning
    qint64 id = 0;
    bool primary = false;
    bool attachment = false;
    bool reload = false;
    kjson::Object params;
    kjson::Object args;

    [[nodiscard]] static NativePageAction fromJson(const kjson::Object &action);
};

} // namespace area::pages
