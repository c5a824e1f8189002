#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

/// What the V2 frame itself reads from an accepted page of any V2 view: the page's own copy
/// (`copy`, ahead of the kit's texts), the logo of the header (`logo`) and the footer's data time
/// (the payload's `updated`). Read once when the page is accepted; the rest of the page is the
/// view's. Nothing fails: a map that is no map reads as empty; every text is any value as its
/// text (a number as written, a list or map as its compact JSON, "" for none or null). Value
/// type; any thread.
struct V2PageHead {
    /// The page's copy by key; a key with an empty text is left to the kit's texts.
    QHash<QString, QString> copy;
    QString logo;
    QString updated;

    [[nodiscard]] static V2PageHead fromJson(const kjson::Object &page,
                                             const kjson::Object &payload);
};
