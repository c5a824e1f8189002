/*
 * Keeps the two throwing exits and the shared empty map out of the header's field-reading
 * templates.
 */
#include "core/json_fields.h"

namespace kfield {

void missing(std::string_view key)
{
    throw KShapeError("missing: " + std::string(key));
}

void notAList(std::string_view key)
{
    throw KShapeError("not a list: " + std::string(key));
}

const kjson::Object &emptyMap()
{
    static const kjson::Object none;
    return none;
}

} // namespace kfield
