#pragma once

#include "core/json.h"

#include <QByteArray>

/// A JSON fixture read as an answer: its object, or an empty object when the text is no JSON or
/// no map (a test of a broken answer passes either).
inline kjson::Object answerOf(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->get_object() : kjson::Object();
}
