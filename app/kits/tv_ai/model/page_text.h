#pragma once

#include "core/json.h"

#include <QString>

/// The text rule the AI views' answers share for identifiers and labels. Pure; any thread.
namespace ai_page {

/// The text form of a JSON value: a text as it is, another scalar converted ("12", "0.5",
/// "true"), a list or object as compact JSON, and "null" when absent or null (so an identifier
/// the server left out still reads as a key of its own).
[[nodiscard]] inline QString textForm(const kjson::Value *value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    return kjson::textOrJson(value);
}

} // namespace ai_page
