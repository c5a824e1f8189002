#pragma once

#include "core/json.h"

#include <QString>

/// What the TV sources read of a page answer themselves, beside the page their kits read: its
/// signature (`sig` as `str`: a number as its digits, "" for none) and whether the server says
/// the page is unchanged since the signature asked about (`same`, only the boolean true).
/// Nothing fails. Value type.
struct TvPageSignature {
    QString sig;
    bool same = false;

    [[nodiscard]] static TvPageSignature fromJson(const kjson::Object &answer);
};
