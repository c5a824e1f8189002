/*
 * Strict readers take a missing or null value as empty but throw on a wrong kind, while the
 * by-reference reader answers both with an empty map.
 */
#include "core/json_shape.h"

namespace kjson {

Object shapeMap(const Value *value, const char *what)
{
    if (!value || value->is_null())
        return {};
    if (!value->is_object())
        throw KShapeError(std::string("not an object: ") + what);
    return value->get_object();
}

QList<Object> shapeList(const Value *value, const char *what)
{
    if (!value || value->is_null())
        return {};
    if (!value->is_array())
        throw KShapeError(std::string("not a list: ") + what);
    return objects(value);
}

const Object &mapRef(const Object &object, std::string_view key)
{
    // Static, so the returned reference outlives the call.
    static const Object none;
    const Object *found = obj(at(object, key));
    return found ? *found : none;
}

} // namespace kjson
